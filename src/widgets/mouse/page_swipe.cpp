/*
 * Turns mouse events seen by an outside filter into page swipes on a scroll area's horizontal bar.
 * filter picks the mouse events on the strip, and handle keeps the gesture between calls: the
 * press stores the pointer and the bar value, moves drag from these, and the release snaps to a
 * page.
 */
#include "widgets/mouse/page_swipe.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSwipeStart = 12;
} // namespace

bool PageSwipe::filter(QObject *watched, QEvent *event, bool enabled)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (auto *w = qobject_cast<QWidget *>(watched); w && (w == m_strip || m_strip->isAncestorOf(w)))
            return handle(event, enabled);
        return false;
    default:
        return false;
    }
}

bool PageSwipe::handle(QEvent *event, bool enabled)
{
    const auto *me = static_cast<QMouseEvent *>(event);
    QScrollBar *bar = m_strip->horizontalScrollBar();
    const QPoint at = me->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = me->button() == Qt::LeftButton;
        m_swiping = false;
        m_pressAt = at;
        m_pressValue = bar->value();
        return false;
    }
    if (!m_pressed)
        return false;
    const QPoint moved = at - m_pressAt;
    if (event->type() == QEvent::MouseMove) {
        if (!(me->buttons() & Qt::LeftButton)) {
            m_pressed = m_swiping = false;
            return false;
        }
        // enabled counts only at the start, so a swipe under way goes on without it. A move of
        // (-20, 5) starts one; (13, 14) does not, being mostly vertical.
        if (!m_swiping && enabled && std::abs(moved.x()) > kSwipeStart && std::abs(moved.x()) > std::abs(moved.y()))
            m_swiping = true;
        if (m_swiping)
            bar->setValue(std::clamp(m_pressValue - moved.x(), bar->minimum(), bar->maximum()));
        return m_swiping;
    }
    // Let go: the strip settles on the page nearest to where it stands.
    const bool swiped = m_swiping;
    m_pressed = m_swiping = false;
    if (swiped) {
        // With pages 400 wide, 500 is 1.25 pages and settles at 400, while 620 is 1.55 and settles
        // at 800. The lower limit of 1 keeps a strip without width from dividing by zero.
        const int width = std::max(1, m_strip->viewport()->width());
        bar->setValue(int(std::lround(double(bar->value()) / width)) * width);
    }
    return swiped;
}
