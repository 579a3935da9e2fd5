/*
 * Hooks one event filter into a widget and its descendant widgets, with those added later joining
 * through ChildAdded, and passes their mouse, wheel and key input to a single handler, whose true
 * answer stops the event. A separate helper fills a wrapper with its child and prepares a
 * long-press timer.
 */
#include "widgets/mouse/pointer_watch.h"

#include "widgets/theme/theme.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

PointerWatch::PointerWatch(QWidget *root, Handler handler) : QObject(root), m_handler(std::move(handler))
{
    watch(root);
}

void PointerWatch::watch(QObject *w)
{
    w->removeEventFilter(this);
    w->installEventFilter(this);
    for (QObject *c : w->children())
        if (c->isWidgetType())
            watch(c);
}

bool PointerWatch::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ChildAdded) {
        QObject *c = static_cast<QChildEvent *>(e)->child();
        if (c->isWidgetType())
            watch(c);
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto *me = static_cast<QMouseEvent *>(e);
        // Qt offers an ignored mouse event to the parent next, which is watched too. Type, time
        // and place show that it is the same one, so the handler sees it once, at the innermost
        // widget. Wheel and key events have no such check and can reach the handler again at each
        // parent.
        if (int(e->type()) == m_lastType && me->timestamp() == m_lastAt && me->globalPosition() == m_lastPos)
            return false;
        m_lastType = int(e->type());
        m_lastAt = me->timestamp();
        m_lastPos = me->globalPosition();
        return m_handler(o, e);
    }
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return m_handler(o, e);
    default:
        // Only input reaches the handler: the rest (children leaving, hiding) also comes while
        // the owner is being destroyed, when its handler must not run any more.
        return false;
    }
}

QWidget *holdPressChild(QWidget *wrapper, QWidget *child, QTimer &longPress, std::optional<int> longPressMs)
{
    auto *layout = new QVBoxLayout(wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!child)
        child = new QWidget;
    layout->addWidget(child);
    // The timer is only set up here, not started; without a given time the theme's applies.
    longPress.setSingleShot(true);
    longPress.setInterval(longPressMs.value_or(currentTheme().page.longPressMs));
    return child;
}
