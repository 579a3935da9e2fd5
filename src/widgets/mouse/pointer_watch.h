#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

// Sees the events of a widget and of every widget below it, present and added later, before they
// are delivered: a press lands on the deepest widget under the pointer, so a wrapper that reacts to
// presses anywhere in its content has to look at all of them. A mouse button or move event that
// goes on to the parents (as a copy) reaches the handler once, at the first widget. The handler
// sees input only (mouse, wheel and key events) and answers true to stop an event.
class PointerWatch : public QObject
{
public:
    using Handler = std::function<bool(QObject *target, QEvent *event)>;
    PointerWatch(QWidget *root, Handler handler);
    // Starts watching w and its subtree (a child placed later is watched on arrival by itself).
    void watch(QObject *w);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Handler m_handler;
    // The last mouse event handed on: its type, time and place.
    int m_lastType = 0;
    quint64 m_lastAt = 0;
    QPointF m_lastPos;
};

// Sets up a wrapper that opens something on a right click or a long press on its child: the child
// (an empty widget when there is none) laid over the whole wrapper, and `longPress` as a one-shot
// timer of `longPressMs`, or of the theme's long-press time. Returns the child.
QWidget *holdPressChild(QWidget *wrapper, QWidget *child, QTimer &longPress, std::optional<int> longPressMs);
