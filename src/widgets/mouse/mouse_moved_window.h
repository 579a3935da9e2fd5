#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Makes a widget and everything in it a handle of the native window it is in: a press and a move
// past the drag distance ask the window manager to move the window with the pointer, and where it
// cannot, the window follows the pointer itself. A press without a move moves nothing.
class WindowDragHandle : public QObject
{
public:
    explicit WindowDragHandle(QWidget *handle);

private:
    bool onPointer(QEvent *e);

    QWidget *m_handle;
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
