#include "widgets/mouse/mouse_extra_click.h"

#include "widgets/mouse/pointer_watch.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QVBoxLayout>

MouseExtraClick::MouseExtraClick(QWidget *child, MouseExtraClickOptions options, QWidget *parent)
    : QWidget(parent), m_child(child), m_options(std::move(options)), m_lastPressAt(now())
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        lay->addWidget(m_child);
    new PointerWatch(this, [this](QObject *, QEvent *e) {
        // A quick second press comes as a double-click event; it is a press all the same.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            onPress(static_cast<QMouseEvent *>(e));
        return false;
    });
}

qint64 MouseExtraClick::now()
{
    if (clock)
        return clock();
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void MouseExtraClick::onPress(QMouseEvent *e)
{
    const bool mouse = e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
    if (mouse && e->buttons() == Qt::RightButton) {
        if (m_options.onRightClick)
            m_options.onRightClick(e);
        return;
    }
    const qint64 at = now();
    if (at - m_lastPressAt < doubleClickMs && m_options.onDoubleClick && m_lastItem == m_options.item)
        m_options.onDoubleClick(e);
    m_lastPressAt = at;
    m_lastItem = m_options.item;
}
