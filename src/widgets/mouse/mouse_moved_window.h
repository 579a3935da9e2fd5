#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;

// Makes a widget and everything in it a handle of the native window it is in: a press and a move
// past the drag distance ask the window manager to move the window with the pointer, and where it
// cannot, the window follows the pointer itself. A press without a move moves nothing. With
// grabs, only the presses it answers true for (the target under the pointer, the press) start a
// drag.
class WindowDragHandle : public QObject
{
public:
    using Grabs = std::function<bool(QObject *target, const QMouseEvent &press)>;
    explicit WindowDragHandle(QWidget *handle, Grabs grabs = {});

private:
    bool onPointer(QObject *target, QEvent *e);

    QWidget *m_handle;
    Grabs m_grabs;
    QPoint m_press;
    QPoint m_windowStart;
    bool m_pressed = false;
    bool m_moving = false;
};

// A row that drags the main window: full width, 10 px of padding, the row centred.
class MouseMovedWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MouseMovedWindow(QWidget *row, QWidget *parent = nullptr);
    QWidget *row() const { return m_row; }

private:
    QWidget *m_row;
};
