/*
 * Lets a title strip drag the floating window it sits in, and makes a right press on it go back. A
 * press records where the pointer is, moves past the drag threshold turn into steps for
 * moveWindow, and a release ends the drag. All of this exists only when the constructor finds the
 * desktop mode active; otherwise the widget merely holds its child, without padding or alignment.
 */
#include "widgets/mouse/mouse_moved_title.h"

#include "util/device_utils.h"
#include "util/env.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QVBoxLayout>

#include <cmath>

MouseMovedTitle::MouseMovedTitle(QWidget *child, MouseMovedTitleOptions options, QWidget *parent)
    : QWidget(parent), m_child(child), m_active(DeviceUtils::isDesktop() && ENV::desktopMode)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(m_active ? options.padding : QMargins());
    lay->setSpacing(0);
    if (m_child) {
        if (m_active && options.alignment)
            lay->addWidget(m_child, 0, *options.alignment);
        else
            lay->addWidget(m_child);
    }
    if (!m_active)
        return;
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    new PointerWatch(this, [this](QObject *, QEvent *e) { return onPointer(e); });
}

void MouseMovedTitle::moveWindow(WindowProvider &provider, qreal dx, qreal dy)
{
    // The limits keep part of the window within reach. With a window 800 wide in an area of 1920 ×
    // 1080, left stays within -400 to 1820 and top within 0 to 980. The upper limits are applied
    // last, so they win in an area too small for both.
    qreal left = provider.left + dx;
    qreal top = provider.top + dy;
    if (left < -provider.windWidth / 2)
        left = -provider.windWidth / 2;
    if (top < 0)
        top = 0;
    if (left > provider.maxWidth() - 100)
        left = provider.maxWidth() - 100;
    if (top > provider.maxHeight() - 100)
        top = provider.maxHeight() - 100;
    provider.left = left;
    provider.top = top;
    provider.notifyListeners();
}

bool MouseMovedTitle::onPointer(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        const bool mouse = me->pointingDevice() && me->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
        // Exactly the right button: with another one held as well, the press does not go back.
        if (mouse && me->buttons() == Qt::RightButton) {
            Routes::inst().back();
            return true;
        }
        // The press is only noted and still reaches the child, since it may turn out to be a plain
        // click.
        if (me->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressPos = m_lastPos = me->globalPosition();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            return false;
        // A title in no floating window has nothing to move: the drag goes on to the parents (a
        // dialog panel that a handle of its own moves).
        WindowProvider *provider = WindowProvider::of(this);
        if (!provider)
            return false;
        // Global positions do not shift when the window moves under the pointer, as local ones
        // would.
        const QPointF pos = me->globalPosition();
        if (!m_dragging) {
            if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                return false;
            // The distance covered before the threshold is dropped so that the window does not
            // jump. If a drag starts at x = 112 after a press at 100, a next move to 115 shifts
            // the window by 3, not 15.
            m_dragging = true;
            m_lastPos = pos;
            return true;
        }
        const QPointF delta = pos - m_lastPos;
        m_lastPos = pos;
        moveWindow(*provider, delta.x(), delta.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Both flags are cleared on the release of any button.
        m_pressed = m_dragging = false;
        return false;
    default:
        return false;
    }
}
