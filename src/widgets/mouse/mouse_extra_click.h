#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QMouseEvent;

// What a pointer press on an item is: a press of the right mouse button alone is a right click;
// any other press is a double click when it follows the previous such press within 300 ms on an
// equal item. Both MouseExtraClick and the grid's painted cells decide their presses here, so a
// double click means the same everywhere.
class MousePressTracker
{
public:
    static constexpr qint64 doubleClickMs = 300;
    enum class Press
    {
        Single,
        Double,
        Right
    };

    // A press from a mouse with exactly the right button down.
    static bool isRightAlone(const QMouseEvent *event);

    // Says what the press is and remembers it; a right press is not remembered, so it does not
    // break a double click around it.
    Press press(bool rightAlone, const QVariant &item, qint64 nowMs);
    // Forgets the last press.
    void reset();

private:
    std::optional<qint64> m_lastAt;
    QVariant m_lastItem;
};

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
    static constexpr qint64 doubleClickMs = MousePressTracker::doubleClickMs;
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
    MousePressTracker m_presses;
};
