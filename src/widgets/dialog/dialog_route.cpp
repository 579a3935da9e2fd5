/*
 * Covers a root window with a modal layer, steers mouse, keys and focus into it, and hands back
 * one result when it ends. The constructor shows the route at once; barrier taps and Esc lead to
 * dismiss, and dismiss to close, unless a handler takes over, and close runs finish a single time.
 * finish marks the route closed, starts its removal, gives the focus back and settles m_outcome,
 * which resumes the awaiting code from the event loop. The free functions at the end find their
 * route by walking up from a widget inside it.
 */
#include "widgets/dialog/dialog_route.h"

#include "widgets/dialog/dialog_env.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

DialogRoute *DialogRoute::open(QWidget *page, QWidget *panel, const Options &options)
{
    return openOver(DialogEnv::root(), page, panel, options);
}

DialogRoute *DialogRoute::openOver(QWidget *root, QWidget *page, QWidget *panel, const Options &options)
{
    if (!root) {
        // The panel lies inside the page or is the page, so deleting the page covers both.
        delete page;
        return nullptr;
    }
    auto *route = new DialogRoute(root, page, panel, options);
    return route;
}

DialogRoute::DialogRoute(QWidget *root, QWidget *page, QWidget *panel, const Options &options)
    : QWidget(root), m_options(options), m_page(page), m_panel(panel ? panel : page)
{
    setObjectName(QStringLiteral("dialogRoute"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // No layout of the root places the route, so it watches the root's resizes in eventFilter to
    // keep covering it.
    root->installEventFilter(this);
    setGeometry(root->rect());
    // Read before the setFocus at the end moves the focus; the QPointer turns null if that widget
    // dies while the dialog is open.
    m_previousFocus = QApplication::focusWidget();
    show();
    raise();
    // Lay the dialog out now, so that it can be looked at and pressed before the next event round.
    layout->activate();
    ToastHost::raiseLayer();
    if (m_options.fadeInMs > 0) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.0);
        setGraphicsEffect(effect);
        auto *fade = new QVariantAnimation(this);
        // Kept so that finish can stop a fade-in still running; the animation deletes itself when
        // it stops, which clears the QPointer.
        m_fade = fade;
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(m_options.fadeInMs);
        fade->setEasingCurve(m_options.fadeInCurve);
        connect(fade, &QVariantAnimation::valueChanged, effect,
                [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
        // The effect goes once the route is fully shown, so later painting takes no detour.
        connect(fade, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // The first match in findChildren order wins: a widget that already has the focus, or a
    // visible, enabled one marked "autofocus" that takes Tab. After that come the page, then a
    // marked panel, and last the route itself, so that Esc still reaches keyPressEvent in a dialog
    // with nothing to focus.
    QWidget *first = nullptr;
    for (auto *w : m_page->findChildren<QWidget *>()) {
        if (w->hasFocus() || (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(this) && w->isEnabled() &&
                              w->property("autofocus").toBool())) {
            first = w;
            break;
        }
    }
    if (!first && (m_page->focusPolicy() & Qt::TabFocus))
        first = m_page;
    if (!first && (m_panel->focusPolicy() & Qt::TabFocus) && m_panel->property("autofocus").toBool())
        first = m_panel;
    (first ? first : this)->setFocus(Qt::OtherFocusReason);
}

DialogRoute::~DialogRoute()
{
    // A route torn down with its window still answers whoever awaits it.
    if (!m_closed) {
        // The awaiting code holds the shared state of m_outcome, so this answer arrives after the
        // route is gone. The closed signal is not emitted on this path.
        m_closed = true;
        m_outcome.settle(QVariant());
    }
}

DialogRoute *DialogRoute::of(const QWidget *widget)
{
    for (auto *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<DialogRoute *>(const_cast<QWidget *>(w)))
            return route;
    }
    return nullptr;
}

QList<DialogRoute *> DialogRoute::openRoutes()
{
    // raise() in the constructor moves a route to the end of the root's children, which gives the
    // bottom-first order. A route that is fading out is still a child, hence the isClosed test.
    QList<DialogRoute *> out;
    if (QWidget *root = DialogEnv::root()) {
        for (auto *child : root->children()) {
            auto *route = qobject_cast<DialogRoute *>(child);
            if (route && !route->isClosed())
                out.append(route);
        }
    }
    return out;
}

void DialogRoute::close(const QVariant &result)
{
    if (m_closed)
        return;
    finish(result);
}

void DialogRoute::dismiss()
{
    if (m_closed)
        return;
    if (m_dismissHandler) {
        // Called through a copy, so the handler may set another one while it runs. The route stays
        // open unless the handler closes it.
        auto handler = m_dismissHandler;
        handler();
        return;
    }
    close();
}

void DialogRoute::finish(const QVariant &result)
{
    // Set before anything is hidden or refocused, so a close or dismiss triggered by those steps
    // returns at once.
    m_closed = true;
    if (m_options.fadeOutMs > 0 && isVisible()) {
        // The screen below takes the input while the route fades.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_fade)
            m_fade->stop();
        // An animation stopped before its end emits no finished signal, so the fade-in's effect is
        // still there to read. A route closed at opacity 0.4 fades from 0.4 to 0 instead of
        // flashing up to 1 first.
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        const qreal from = effect ? effect->opacity() : 1.0;
        effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(from);
        setGraphicsEffect(effect);
        auto *fade = new QVariantAnimation(this);
        fade->setStartValue(from);
        fade->setEndValue(0.0);
        fade->setDuration(m_options.fadeOutMs);
        connect(fade, &QVariantAnimation::valueChanged, effect,
                [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
        connect(fade, &QVariantAnimation::finished, this, [this] {
            hide();
            deleteLater();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        hide();
        deleteLater();
    }
    // A fading route is still visible, so a field in it would go on taking keystrokes; when the
    // earlier widget cannot take the focus back, that field at least gives it up.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    else if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // settle only queues the waiter, so slots connected directly to closed run before the awaiting
    // code goes on.
    m_outcome.settle(result);
    emit closed(result);
}

QCoro::Task<QVariant> DialogRoute::result()
{
    return m_outcome.result();
}

void DialogRoute::paintEvent(QPaintEvent *)
{
    if (m_options.barrier.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_options.barrier);
}

void DialogRoute::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Presses that the panel's widgets ignore also arrive here, so the position decides. A panel
    // at (100, 50) sized 200 by 100 holds x 100 to 299 and y 50 to 149; a press at (90, 60) is a
    // barrier tap.
    const QRect panelRect(m_panel->mapTo(this, QPoint(0, 0)), m_panel->size());
    if (panelRect.contains(event->position().toPoint()) || !m_options.barrierDismissible || m_closed)
        return;
    if (m_barrierTapHandler) {
        auto handler = m_barrierTapHandler;
        handler();
        return;
    }
    dismiss();
}

void DialogRoute::keyPressEvent(QKeyEvent *event)
{
    // Keys never fall through to the screen under the dialog.
    event->accept();
    if (event->key() != Qt::Key_Escape || m_closed)
        return;
    if (m_options.onEscape) {
        auto onEscape = m_options.onEscape;
        onEscape();
    } else if (m_options.barrierDismissible) {
        dismiss();
    }
}

bool DialogRoute::event(QEvent *event)
{
    // The window's shortcuts belong to the screen under the dialog: keys go to the dialog instead.
    if (event->type() == QEvent::ShortcutOverride) {
        if (m_options.ownShortcuts && ownsShortcut(static_cast<QKeyEvent *>(event)))
            return QWidget::event(event);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of triggering a shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool DialogRoute::ownsShortcut(const QKeyEvent *key) const
{
    // One key press is compared, so a shortcut of several strokes, such as Ctrl+K, Ctrl+C, gives a
    // partial match at most and does not count as owned.
    const QKeySequence pressed(key->keyCombination());
    const auto shortcuts = findChildren<QShortcut *>();
    return std::any_of(shortcuts.cbegin(), shortcuts.cend(), [&pressed](const QShortcut *s) {
        return s->isEnabled() && s->key().matches(pressed) == QKeySequence::ExactMatch;
    });
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Returns true even when the focus had nowhere to go, so Qt does not look further in the screen
// below.
bool DialogRoute::focusNextPrevChild(bool next)
{
    // Tab cycles among the route's own widgets only, in the order they are read.
    moveFocusInReadingOrder(this, next);
    return true;
}

void popDialog(const QWidget *inside, const QVariant &result)
{
    if (auto *route = DialogRoute::of(inside))
        route->close(result);
}

void refitDialog(const QWidget *content)
{
    DialogRoute *route = DialogRoute::of(content);
    QWidget *panel = route ? route->panel() : nullptr;
    if (!panel)
        return;
    // Half of the growth goes above the old top edge. From height 200 at y 100, a hint of 300
    // under a maximum of 280 gives height 280 at y 60. The height is read again after the resize
    // because the panel's size limits can change it.
    const int before = panel->height();
    panel->resize(panel->width(), qMin(panel->sizeHint().height(), panel->maximumHeight()));
    panel->move(panel->x(), panel->y() - (panel->height() - before) / 2);
}

void closeScreenOnce(QWidget *screen, bool &closing, const QVariant &result)
{
    if (closing)
        return;
    // Set before the closing call, so a second request raised while the screen closes does
    // nothing.
    closing = true;
    if (DialogRoute::of(screen))
        popDialog(screen, result);
    else
        Routes::inst().back(result);
}
