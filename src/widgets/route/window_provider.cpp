/*
 * Fixes a floating window's size and centred position at construction, then place() applies the
 * fields to the widget again at each notification.
 */
#include "widgets/route/window_provider.h"

#include <QWidget>

#include <algorithm>

WindowProvider::WindowProvider(std::optional<qreal> height, bool maxWindow, QSizeF area, std::optional<qreal> width,
                               QObject *parent)
    : ChangeNotifier(parent), m_area(area), m_maxWindow(maxWindow), m_width(width), m_height(height)
{
    const qreal w = area.width();
    const qreal h = area.height();
    // maxWindow overrides both requested sizes. With no width given, an area 1000 wide yields 400,
    // raised to 468, and one 2000 wide yields 800, cut to 688.
    if (maxWindow)
        windWidth = w;
    else if (width)
        windWidth = *width;
    else
        windWidth = std::clamp(0.4 * w, 468.0, 688.0);
    windHeight = maxWindow ? h : height.value_or(0.9 * h);
    reSetWindowPosition();
}

void WindowProvider::reSetWindowPosition()
{
    left = (m_area.width() - windWidth) / 2;
    top = (m_area.height() - windHeight) / 2;
}

void WindowProvider::place(QWidget *window)
{
    if (!window)
        return;
    // of() looks only at direct children, so this parenting makes the provider findable, and the
    // window now deletes it.
    setParent(window);
    const auto apply = [this, window] { window->setGeometry(geometry().toRect()); };
    connect(this, &ChangeNotifier::changed, window, apply);
    apply();
}

WindowProvider *WindowProvider::of(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *p = w->findChild<WindowProvider *>(QString(), Qt::FindDirectChildrenOnly))
            return p;
    return nullptr;
}
