/*
 * Slides a row's content aside to uncover an action button, steered by the mouse events of the
 * row's parent button. A press starts tracking, and the first clear direction of the moves decides
 * between the row and the scrolling list. Two filters share that state: DragClaim, on the whole
 * application, marks the button as owner of the drag, while the row's own filter on the button
 * moves the content. The release ends the claim and snaps the row open or shut.
 */
#include "pages/bill/cart/goods_swipe_row.h"

#include "widgets/mouse/mouse_pan_scroll.h"

#include <QCoreApplication>
#include <QMouseEvent>

// Sees the row button's moves before the list does: a drag that goes sideways first is claimed
// for the row, so that the list does not pan it away; one that goes up or down is the list's.
// The mouse sends the moves to the part of the row under the pointer (a text, the card), from
// where they go up to the button: a move to any widget inside the button counts.
class GoodsSwipeRow::DragClaim : public QObject
{
public:
    explicit DragClaim(GoodsSwipeRow *row) : QObject(row), m_row(row) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *button = m_row->m_watched;
        if (event->type() != QEvent::MouseMove || !button || !watched->isWidgetType())
            return false;
        // The result is false throughout, so the filter only looks on and the move still reaches
        // its target. Its position is mapped from global coordinates because the target may be a
        // child, while m_pressAt is in the button's coordinates.
        auto *target = static_cast<QWidget *>(watched);
        if (target == button || button->isAncestorOf(target))
            m_row->claimMove(button->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition()).toPoint());
        return false;
    }

private:
    GoodsSwipeRow *m_row;
};

GoodsSwipeRow::GoodsSwipeRow(QWidget *content, QWidget *action, qreal actionShare, QWidget *parent)
    : QWidget(parent), m_content(content), m_action(action), m_share(actionShare), m_claim(new DragClaim(this))
{
    m_action->setParent(this);
    m_content->setParent(this);
    m_content->raise();
    watchParent();
}

void GoodsSwipeRow::close()
{
    m_offset = 0;
    place();
}

QSize GoodsSwipeRow::sizeHint() const
{
    return m_content->sizeHint();
}

// A width of 0 lets a layout make the row narrower than its content asks for.
QSize GoodsSwipeRow::minimumSizeHint() const
{
    return QSize(0, m_content->minimumSizeHint().height());
}

int GoodsSwipeRow::heightForWidth(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

// A row built without a parent gets one when it is placed, and the watch has to move to that
// button.
bool GoodsSwipeRow::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return QWidget::event(event);
}

void GoodsSwipeRow::watchParent()
{
    if (m_watched == parentWidget())
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
}

void GoodsSwipeRow::resizeEvent(QResizeEvent *)
{
    // A narrower row has a narrower action: at share 0.3, going from 400 to 300 wide brings an
    // open offset of 120 down to 90.
    m_offset = qMin(m_offset, actionWidth());
    place();
}

void GoodsSwipeRow::place()
{
    const int w = actionWidth();
    m_action->setGeometry(width() - w, 0, w, height());
    m_action->setVisible(m_offset > 0);
    m_content->setGeometry(-m_offset, 0, width(), height());
}

// A row deleted in the middle of a drag must not leave its mark on the button, which may live on.
GoodsSwipeRow::~GoodsSwipeRow()
{
    endClaim();
}

void GoodsSwipeRow::claimMove(const QPoint &at)
{
    if (!m_tracking || m_claimed || !m_watched)
        return;
    const QPoint moved = at - m_pressAt;
    // Sideways has to win clearly: a move of (9, 4) claims the drag, while (8, 8) leaves it to the
    // list and ends tracking until the next press.
    if (qAbs(moved.x()) >= kDragStart && qAbs(moved.x()) > qAbs(moved.y())) {
        m_claimed = true;
        m_watched->setProperty(MousePanScroll::kOwnsDrag, true);
    } else if (qAbs(moved.y()) >= kDragStart) {
        m_tracking = false;
        endClaim();
    }
}

void GoodsSwipeRow::endClaim()
{
    qApp->removeEventFilter(m_claim);
    // Setting an invalid QVariant removes the dynamic property again.
    if (m_claimed && m_watched)
        m_watched->setProperty(MousePanScroll::kOwnsDrag, QVariant());
    m_claimed = false;
}

void GoodsSwipeRow::cancelButtonPress()
{
    if (!m_watched)
        return;
    // The flag lets the made-up release pass this row's own filter, which would otherwise take it
    // for the real one and end the drag just begun. sendEvent returns after delivery, so the flag
    // covers this one event.
    m_cancelling = true;
    const QPointF away(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, away, m_watched->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(m_watched, &release);
    m_cancelling = false;
}

bool GoodsSwipeRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched || m_cancelling)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        // The button sees neither this press nor its release, so closing a row does not also tap
        // it.
        if (isOpen()) {
            close();
            m_swallow = true;
            return true;
        }
        m_tracking = true;
        m_dragging = false;
        m_pressAt = e->position().toPoint();
        m_startOffset = m_offset;
        // Installed last, it runs before the list's own watch.
        qApp->installEventFilter(m_claim);
        break;
    }
    case QEvent::MouseMove: {
        if (!m_tracking)
            break;
        const QPoint moved = static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressAt;
        if (!m_dragging && qAbs(moved.x()) >= kDragStart && qAbs(moved.x()) > qAbs(moved.y())) {
            m_dragging = true;
            cancelButtonPress();
        }
        if (!m_dragging)
            break;
        // A drag to the left has a negative x and so raises the offset. With an action 120 wide,
        // -50 uncovers 50, -200 stops at 120 and +30 stays at 0.
        m_offset = qBound(0, m_startOffset - moved.x(), actionWidth());
        place();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        m_tracking = false;
        endClaim();
        if (m_swallow) {
            m_swallow = false;
            return true;
        }
        // The button already had its release from cancelButtonPress, so the real one is kept from
        // it. With an action 120 wide, an offset of 61 opens the row and 60 shuts it.
        if (m_dragging) {
            m_dragging = false;
            // Let go past half the action's width, the row stays open.
            m_offset = m_offset * 2 > actionWidth() ? actionWidth() : 0;
            place();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
