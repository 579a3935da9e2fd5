/*
 * Lets a press and drag anywhere in a widget move the whole window. A PointerWatch passes the
 * input of the widget and its descendants to onPointer, which notes the pointer and window
 * positions at the press and waits for a real drag. It then offers the move to the window manager
 * and, if refused, places the window itself on each move.
 */
#include "widgets/mouse/mouse_moved_window.h"

#include "widgets/mouse/pointer_watch.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

WindowDragHandle::WindowDragHandle(QWidget *handle, Grabs grabs)
    : QObject(handle), m_handle(handle), m_grabs(std::move(grabs))
{
    new PointerWatch(handle, [this](QObject *target, QEvent *e) { return onPointer(target, e); });
}

bool WindowDragHandle::onPointer(QObject *target, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        m_pressed = m_moving = false;
        if (me->button() == Qt::LeftButton && (!m_grabs || m_grabs(target, *me))) {
            m_press = me->globalPosition().toPoint();
            m_windowStart = m_handle->window()->pos();
            m_pressed = true;
            m_moving = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = me->globalPosition().toPoint() - m_press;
        // The distance is horizontal plus vertical: with a limit of 10, (6, 3) still waits and (6,
        // 4) starts the drag.
        if (!m_moving && delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        QWidget *window = m_handle->window();
        if (!m_moving) {
            m_moving = true;
            QWindow *native = window->windowHandle();
            if (native && native->startSystemMove()) {
                // The window manager has the drag from here, so later moves must not place the
                // window as well.
                m_pressed = false;
                return true;
            }
        }
        // Counted from the positions at the press: a window from (100, 50) with the pointer 30 to
        // the right lands at (130, 50).
        window->move(m_windowStart + delta);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = m_moving = false;
        return false;
    default:
        return false;
    }
}

MouseMovedWindow::MouseMovedWindow(QWidget *row, QWidget *parent) : QWidget(parent), m_row(row)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    if (m_row)
        lay->addWidget(m_row, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    new WindowDragHandle(this);
}
