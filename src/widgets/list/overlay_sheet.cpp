#include "widgets/list/overlay_sheet.h"

#include "widgets/theme/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The card the panel's content sits on.
class SheetCard : public QWidget
{
public:
    SheetCard(double radius, QWidget *parent) : QWidget(parent), m_radius(radius) {}

    // Keeps the anchored corner in place when the content changes size.
    void anchor(QPoint at, bool up, bool left)
    {
        m_at = at;
        m_up = up;
        m_left = left;
        place();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, currentTheme().general.card);
    }

private:
    void place() { move(m_left ? m_at.x() - width() : m_at.x(), m_up ? m_at.y() - height() : m_at.y()); }

    double m_radius;
    QPoint m_at;
    bool m_up = false;
    bool m_left = false;
};

} // namespace

void OverlayEntrySheet::show(QWidget *child, QWidget *context, QPoint globalOffset, const Options &options)
{
    close();
    if (!child || !context || !context->window()) {
        delete child;
        return;
    }
    QWidget *window = context->window();
    const double radius = options.borderRadius.value_or(9);
    auto *card = new SheetCard(radius, window);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setParent(card);
    layout->addWidget(child);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(options.shadowColor.value_or(currentTheme().general.shadow));
    card->setGraphicsEffect(shadow);
    card->adjustSize();

    // Opens upwards or leftwards only when the expected size would pass the window's edge.
    const QPoint at = window->mapFromGlobal(globalOffset);
    const bool up = options.height && at.y() + *options.height > window->height();
    const bool left = options.width && at.x() + *options.width > window->width();
    card->anchor(at, up, left);
    card->show();
    card->raise();
    m_panel = card;
    qApp->installEventFilter(this);
}

void OverlayEntrySheet::close()
{
    if (m_panel) {
        qApp->removeEventFilter(this);
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    key.clear();
}

bool OverlayEntrySheet::eventFilter(QObject *watched, QEvent *event)
{
    if (m_panel && event->type() == QEvent::MouseButtonPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == m_panel->window()) {
            const auto *me = static_cast<QMouseEvent *>(event);
            const QPoint inPanel = m_panel->mapFromGlobal(me->globalPosition().toPoint());
            if (!m_panel->rect().contains(inPanel))
                close();
        }
    }
    return false;
}

OverlayEntrySheet &SysOverlay::overlay()
{
    static OverlayEntrySheet sheet;
    return sheet;
}
