#include "widgets/mouse/right_or_long_press_menu.h"

#include "widgets/mouse/pointer_watch.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>

RightOrLongPressMenu::RightOrLongPressMenu(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    m_params.child = holdPressChild(this, m_params.child, m_longPress, m_params.longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &RightOrLongPressMenu::open);
    m_watch = new PointerWatch(m_params.child, [this](QObject *, QEvent *e) { return onPointer(e); });
}

RightOrLongPressMenu::~RightOrLongPressMenu()
{
    delete m_watch;
    // A menu left open would point at an item that is gone.
    closeOverlay();
}

void RightOrLongPressMenu::closeOverlay()
{
    m_overlay.close();
}

bool RightOrLongPressMenu::onPointer(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            m_longPress.stop();
            m_rightPressed = true;
        } else if (me->button() == Qt::LeftButton) {
            m_pressGlobal = me->globalPosition().toPoint();
            m_longPress.start();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (m_longPress.isActive() &&
            (me->globalPosition().toPoint() - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
            m_longPress.stop();
        break;
    }
    case QEvent::MouseButtonRelease: {
        m_longPress.stop();
        // A right click opens on its release: the press goes on to the parents, and the open
        // menu takes a press outside it as the end of the menu.
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton && std::exchange(m_rightPressed, false))
            open();
        break;
    }
    default:
        break;
    }
    return false; // the child's own presses go on
}

void RightOrLongPressMenu::open()
{
    if (m_params.onBeforeShow)
        m_params.onBeforeShow();
    const QPoint anchor = mapToGlobal(QPoint(width() / 2, height()));
    closeOverlay();
    if (!m_params.menuBuilder)
        return;
    QWidget *content = m_params.menuBuilder([guard = QPointer(this)] {
        if (guard)
            guard->closeOverlay();
    });
    OverlayEntrySheet::Options options;
    options.borderRadius = 9;
    options.durationMs = growMs;
    m_overlay.show(content, this, anchor, options);
}
