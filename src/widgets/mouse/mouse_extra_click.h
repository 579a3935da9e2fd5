#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

class QMouseEvent;

struct MouseExtraClickOptions
{
    // Called with the press of a double click on one item.
    std::function<void(QMouseEvent *)> onDoubleClick;
    // Called with a press of the right mouse button alone.
    std::function<void(QMouseEvent *)> onRightClick;
    // What the presses belong to (the grid passes its cell): two presses make a double click only
    // on equal items.
    QVariant item;
};

// Wraps an item (a grid cell) and tells a right press and a double click on that item apart,
// looking at the presses without taking them: the child's own taps keep working.
class MouseExtraClick : public QWidget
{
    Q_OBJECT
public:
    // Presses closer than this make a double click.
    static constexpr qint64 doubleClickMs = 300;
    // The clock presses are timed by, in ms; monotonic unless replaced (tests).
    static inline std::function<qint64()> clock;

    MouseExtraClick(QWidget *child, MouseExtraClickOptions options, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // A rebuild by the owner gives the wrapper a new item or callbacks; the last press is kept.
    void setOptions(MouseExtraClickOptions options) { m_options = std::move(options); }
    void setItem(const QVariant &item) { m_options.item = item; }

private:
    static qint64 now();
    void onPress(QMouseEvent *e);

    QWidget *m_child;
    MouseExtraClickOptions m_options;
    qint64 m_lastPressAt;
    QVariant m_lastItem;
};
