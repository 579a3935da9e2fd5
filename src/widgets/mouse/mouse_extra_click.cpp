/*
 * Sorts pointer presses into single, double and right ones and runs the matching callback.
 * MouseExtraClick feeds each press it watches, with its current item and the time, to its
 * MousePressTracker, which holds the memory of the last press.
 */
#include "widgets/mouse/mouse_extra_click.h"

#include "util/monotonic_clock.h"
#include "widgets/mouse/pointer_watch.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QVBoxLayout>

bool MousePressTracker::isRightAlone(const QMouseEvent *e)
{
    // The event may carry no device, which counts as not a mouse. Touch and pen presses therefore
    // take part in double clicks only.
    const bool mouse = e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
    return mouse && e->buttons() == Qt::RightButton;
}

MousePressTracker::Press MousePressTracker::press(bool rightAlone, const QVariant &item, qint64 nowMs)
{
    if (rightAlone)
        return Press::Right;
    // The limit is exclusive: presses at 1000 and 1299 ms on equal items make a double, at 1000
    // and 1300 two singles. A double is remembered too, so a third press at 1500 is again a
    // double.
    const bool twice = m_lastAt && nowMs - *m_lastAt < doubleClickMs && m_lastItem == item;
    m_lastAt = nowMs;
    m_lastItem = item;
    return twice ? Press::Double : Press::Single;
}

void MousePressTracker::reset()
{
    m_lastAt.reset();
    m_lastItem = QVariant();
}

MouseExtraClick::MouseExtraClick(QWidget *child, MouseExtraClickOptions options, QWidget *parent)
    : QWidget(parent), m_child(child), m_options(std::move(options))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        lay->addWidget(m_child);
    new PointerWatch(this, [this](QObject *, QEvent *e) {
        // A quick second press comes as a double-click event; it is a press all the same.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            onPress(static_cast<QMouseEvent *>(e));
        // False leaves the press to the child.
        return false;
    });
}

qint64 MouseExtraClick::now()
{
    return clock ? clock() : monotonicNs() / 1'000'000;
}

void MouseExtraClick::onPress(QMouseEvent *e)
{
    switch (m_presses.press(MousePressTracker::isRightAlone(e), m_options.item, now())) {
    case MousePressTracker::Press::Right:
        if (m_options.onRightClick)
            m_options.onRightClick(e);
        return;
    case MousePressTracker::Press::Double:
        if (m_options.onDoubleClick)
            m_options.onDoubleClick(e);
        return;
    case MousePressTracker::Press::Single:
        return;
    }
}
