/*
 * Puts short timed messages, or widgets handed in by a caller, over the root window. A message
 * goes from Toast::show to ToastHost::showWidget, which finds or makes the one layer of the
 * current root and puts a new entry on it. The entry sizes and places itself, animates in, and on
 * its timer fades out and deletes itself. No pointer to the layer is kept: it is looked up below
 * the root by object name each time, and its child list is the only record of what is on screen.
 * Handles merely watch an entry and own nothing.
 */
#include "widgets/toast/toast.h"

#include "widgets/dialog/dialog_env.h"
#include "widgets/focus_keeper.h"
#include "widgets/theme/theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace {

const char *const kLayerName = "toastLayer";

// The message toast: white text on the dark rounded box, drawn at the current scale.
class ToastMessage : public QWidget
{
public:
    explicit ToastMessage(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text)
    {
        const auto &s = currentTheme().dialog;
        setFont(sysFont(s.toastTextSize));
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QString text() const { return m_text; }
    // Copied into the toast's own buffer: a caller that changes the text row after row reuses
    // its buffer without a new allocation each time.
    void setText(const QString &text)
    {
        // An unshared buffer is emptied and refilled in place, which keeps its capacity. A shared
        // one must not be written to, so the assignment only takes a reference to the caller's
        // data.
        if (m_text.isDetached()) {
            m_text.resize(0);
            m_text.append(text);
        } else {
            m_text = text;
        }
    }
    void setScale(qreal scale)
    {
        m_scale = scale;
        update();
    }

    QSize sizeHint() const override
    {
        const auto &s = currentTheme().dialog;
        QWidget *root = DialogEnv::root();
        // Leaves 80 pixels of the root's width free: a root 1000 wide allows 920, while one 180
        // wide would give 100 and is held at 120. Without a root the limit is 600.
        const int maxWidth = root ? qMax(120, root->width() - 80) : 600;
        // The text wraps within the width less the padding on both sides, which is added back to
        // the result. The height of 10000 is only a generous bound for the measuring.
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, maxWidth - 2 * s.toastPaddingH, 10000),
                                                   Qt::TextWordWrap | Qt::AlignCenter, m_text);
        return {r.width() + 2 * s.toastPaddingH, r.height() + 2 * s.toastPaddingV};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &s = currentTheme().dialog;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling works from the origin, so the origin is moved to the middle and back again
        // around it. Without the two moves the box would grow out of its top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(m_scale, m_scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(path, s.toastBackground);
        p.setPen(s.toastText);
        // Padding and flags match those in sizeHint(); change them in both places, or the text
        // wraps differently from how it was measured.
        p.drawText(rect().adjusted(s.toastPaddingH, s.toastPaddingV, -s.toastPaddingH, -s.toastPaddingV),
                   Qt::TextWordWrap | Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    qreal m_scale = 1.0;
};

// One toast on the layer: its content, its place and its timer.
class ToastEntry : public QWidget
{
public:
    ToastEntry(QWidget *layer, QWidget *content, ToastPosition position, int durationMs, ToastAnimation animation)
        : QWidget(layer), m_content(content), m_message(dynamic_cast<ToastMessage *>(content)), m_position(position),
          m_durationMs(durationMs)
    {
        setObjectName(QStringLiteral("toast"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        content->setParent(this);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->show();
        place();
        show();
        const int fadeMs = currentTheme().dialog.toastFadeMs;
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setDuration(fadeMs);
        anim->setEasingCurve(QEasingCurve::OutQuint);
        // Only a ToastMessage has a scale to animate. Any other content fades in, even when Scale
        // is asked for.
        if (animation == ToastAnimation::Scale && dynamic_cast<ToastMessage *>(content)) {
            auto *msg = static_cast<ToastMessage *>(content);
            msg->setScale(0.0);
            connect(anim, &QVariantAnimation::valueChanged, msg,
                    [msg](const QVariant &v) { msg->setScale(v.toReal()); });
        } else {
            auto *effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.0);
            setGraphicsEffect(effect);
            connect(anim, &QVariantAnimation::valueChanged, effect,
                    [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
            connect(anim, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
        }
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        // The time runs from construction, so the fade in is part of it and the fade out comes on
        // top. With `this` as the context, the call is dropped if the toast is destroyed earlier.
        QTimer::singleShot(durationMs, this, [this] { expire(); });
    }

    int durationMs() const { return m_durationMs; }

    // The new text is kept at once; the toast is sized and drawn for it once the event loop runs
    // again, however often it changed meanwhile.
    void setMessage(const QString &text)
    {
        if (!m_message)
            return;
        m_message->setText(text);
        if (m_placePending)
            return;
        // Stays set until the queued call runs, so ten changes in a row queue one call, which
        // measures the last text. It is cleared first in that call, so that a later change can
        // queue again.
        m_placePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_placePending = false;
                // A toast taken off its layer meanwhile waits only for its deletion.
                if (!parentWidget())
                    return;
                place();
                m_content->update();
            },
            Qt::QueuedConnection);
    }

    void place()
    {
        auto *layer = parentWidget();
        // Limited to the layer, so x below cannot become negative. On a 400 x 800 layer a 200 x 40
        // toast gets x = 100 and y = 740 at the bottom, 380 in the centre and 10 at the top.
        const QSize size = m_content->sizeHint().boundedTo(layer->size());
        m_content->resize(size);
        resize(size);
        const int x = (layer->width() - size.width()) / 2;
        int y = layer->height() - size.height() - 20;
        if (m_position == ToastPosition::Center)
            y = (layer->height() - size.height()) / 2;
        else if (m_position == ToastPosition::Top)
            y = 10;
        move(x, y);
    }

    void expire()
    {
        if (m_leaving)
            return;
        // Set for good: a leaving toast never comes back, and a second call starts no second fade.
        m_leaving = true;
        auto *effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        anim->setDuration(currentTheme().dialog.toastFadeMs);
        anim->setEasingCurve(QEasingCurve::OutQuint);
        connect(anim, &QVariantAnimation::valueChanged, effect,
                [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
        connect(anim, &QVariantAnimation::finished, this, [this] { removeNow(); });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

    // Unparenting takes the toast out of the layer's entries at once, while the deletion waits for
    // the event loop, because this also runs from a signal of the toast's own animation.
    void removeNow()
    {
        hide();
        setParent(nullptr);
        deleteLater();
    }

private:
    QWidget *m_content;
    ToastMessage *m_message; // the content when it is a text, else none
    ToastPosition m_position;
    int m_durationMs;
    bool m_leaving = false;
    bool m_placePending = false;
};

// The layer follows the root window's size and re-places its toasts.
class ToastLayer : public QWidget
{
public:
    explicit ToastLayer(QWidget *root) : QWidget(root)
    {
        setObjectName(QString::fromLatin1(kLayerName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(root->rect());
        // The layer is a plain child without a layout, so it has to watch the root to learn of a
        // new size.
        root->installEventFilter(this);
        show();
    }

    // Returns a list of its own, in child order, so dismissAll() can unparent the entries while
    // walking it.
    QList<ToastEntry *> entries() const
    {
        QList<ToastEntry *> out;
        for (auto *c : children()) {
            if (auto *e = dynamic_cast<ToastEntry *>(c))
                out.append(e);
        }
        return out;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (auto *e : entries())
                e->place();
        }
        // The event is passed on, so the root still handles its own resize.
        return QWidget::eventFilter(watched, event);
    }
};

ToastLayer *layer(bool create)
{
    QWidget *root = DialogEnv::root();
    if (!root)
        return nullptr;
    // ToastLayer declares no Q_OBJECT, so the lookup by type sees just a QWidget and the name
    // decides. No other direct child of the root may bear that name.
    auto *found = root->findChild<ToastLayer *>(QString::fromLatin1(kLayerName), Qt::FindDirectChildrenOnly);
    if (!found && create)
        found = new ToastLayer(root);
    return found;
}

} // namespace

bool ToastHandle::isShown() const
{
    // The pointer turns null once the toast is deleted; the missing parent covers the time between
    // removal and deletion. A toast that is fading out still counts as shown.
    return m_entry && m_entry->parentWidget() && m_entry->isVisible();
}

void ToastHandle::setMessage(const QString &message)
{
    // The entry is always one of the host's: a text changed row after row costs no type check.
    if (QWidget *entry = m_entry.data())
        static_cast<ToastEntry *>(entry)->setMessage(message);
}

void ToastHandle::dismiss()
{
    if (auto *e = dynamic_cast<ToastEntry *>(m_entry.data()))
        e->removeNow();
}

ToastHandle ToastHost::showWidget(QWidget *content, ToastPosition position, int durationMs, bool dismissOthers,
                                  ToastAnimation animation)
{
    ToastLayer *l = layer(true);
    if (!l) {
        // The content belongs to the host from the call on, even when nothing can be shown.
        delete content;
        return {};
    }
    // Must come before the new entry is made, which would otherwise be dismissed with the rest.
    if (dismissOthers)
        dismissAll();
    l->raise();
    return ToastHandle(new ToastEntry(l, content, position, durationMs, animation));
}

void ToastHost::dismissAll()
{
    if (ToastLayer *l = layer(false)) {
        for (auto *e : l->entries())
            e->removeNow();
    }
}

QList<QWidget *> ToastHost::toasts()
{
    QList<QWidget *> out;
    if (ToastLayer *l = layer(false)) {
        for (auto *e : l->entries())
            out.append(e);
    }
    return out;
}

int ToastHost::durationOf(const QWidget *toast)
{
    // The cast gives null for a null pointer as well as for a foreign widget, and both yield 0.
    auto *e = dynamic_cast<const ToastEntry *>(toast);
    return e ? e->durationMs() : 0;
}

QString ToastHost::messageOf(const QWidget *toast)
{
    if (!toast)
        return {};
    // The entry makes its content a direct child, so one level is enough.
    for (const QObject *child : toast->children()) {
        if (const auto *message = dynamic_cast<const ToastMessage *>(child))
            return message->text();
    }
    return {};
}

void ToastHost::raiseLayer()
{
    if (ToastLayer *l = layer(false))
        l->raise();
}

ToastHandle Toast::show(const QString &message, const ToastOptions &options)
{
    // Tested before the focus is taken away, so a call that shows nothing leaves the focus alone.
    if (message.isEmpty() || !DialogEnv::root())
        return {};
    takeFocusAway();
    const ToastPosition position =
        options.position.value_or(DialogEnv::desktopMode() ? ToastPosition::Center : ToastPosition::Bottom);
    return ToastHost::showWidget(new ToastMessage(message), position, options.durationMs, false, options.animation);
}
