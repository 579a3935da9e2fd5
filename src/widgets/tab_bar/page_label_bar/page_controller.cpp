/*
 * Converts between the value of a scroll area's horizontal bar and a page position, one page being
 * one viewport width. A move that cannot be completed yet, because the viewport has no width or
 * the bar's range is too short, is kept in m_pending and tried again when the range or the
 * viewport's size changes.
 */
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QAbstractScrollArea>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

PageController::PageController(int initialPage, QObject *parent) : QObject(parent), m_initialPage(initialPage)
{
}

void PageController::attach(QAbstractScrollArea *view)
{
    detach();
    if (!view)
        return;
    m_view = view;
    m_bar = view->horizontalScrollBar();
    m_viewport = view->viewport();
    connect(m_bar, &QScrollBar::valueChanged, this, &PageController::changed);
    connect(m_bar, &QScrollBar::rangeChanged, this, [this] {
        // A view attached or resized before its pages were laid out gets to its page once it can.
        if (m_pending)
            moveTo(*m_pending);
        Q_EMIT changed();
    });
    // The QPointer to the view is already null when destroyed is emitted, so listeners that ask
    // find no clients and no page.
    connect(view, &QObject::destroyed, this, &PageController::changed);
    m_viewport->installEventFilter(this);
    jumpToPage(m_initialPage);
    Q_EMIT changed();
}

void PageController::detach()
{
    if (m_view.isNull())
        return;
    if (m_bar)
        m_bar->disconnect(this);
    m_view->disconnect(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_view = nullptr;
    m_bar = nullptr;
    m_viewport = nullptr;
    Q_EMIT changed();
}

std::optional<qreal> PageController::page() const
{
    if (m_view.isNull() || !m_bar || !m_viewport)
        return std::nullopt;
    const int width = m_viewport->width();
    if (width <= 0)
        return std::nullopt;
    return qreal(m_bar->value()) / width;
}

void PageController::jumpToPage(int page)
{
    if (!m_view.isNull() && m_bar && m_viewport)
        moveTo(page);
}

void PageController::moveTo(qreal page)
{
    if (!m_bar || !m_viewport)
        return;
    QScrollBar *bar = m_bar;
    const int width = m_viewport->width();
    const int target = int(std::lround(page * width));
    m_pending.reset();
    // With a viewport 300 wide, page 2 lies at 600; if the maximum is still 300 the bar stops
    // there, and page 2 stays pending.
    if (width <= 0 || target > bar->maximum())
        m_pending = page;
    bar->setValue(target);
}

bool PageController::eventFilter(QObject *watched, QEvent *event)
{
    // A paged view keeps its page when its width changes, as the pages change width with it.
    if (!m_view.isNull() && m_bar && watched == m_viewport && event->type() == QEvent::Resize) {
        // The bar's value still belongs to the old width: 600 at 300 wide is page 2, which at 400
        // wide lies at 800. A page already pending takes precedence over this one.
        const int oldWidth = static_cast<QResizeEvent *>(event)->oldSize().width();
        if (!m_pending && oldWidth > 0)
            m_pending = qreal(m_bar->value()) / oldWidth;
        if (m_pending)
            moveTo(*m_pending);
        Q_EMIT changed();
    }
    return QObject::eventFilter(watched, event);
}
