/*
 * Scrolls one bar of a scroll area from mouse drags, flings, wheel turns and keys. A PointerWatch
 * sends the input of the widget tree to onPointer, which handles wheel and keys first and then
 * runs the pan from press through moves to release, where the measured speed may start a fling.
 * Pan and wheel set the bar directly through jumpTo, while flings and keys go through animateTo,
 * whose steps end in jumpTo too. That one path lets m_moving tell this class's own changes of the
 * bar from foreign ones, which stop the animation.
 */
#include "widgets/mouse/mouse_pan_scroll.h"

#include "util/device_utils.h"
#include "widgets/mouse/pointer_watch.h"

#include <algorithm>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr qreal kArrowStep = 200;
constexpr int kArrowMs = 200;
constexpr qreal kPageStep = 500;
constexpr int kPageMs = 200;
constexpr int kEndsMs = 500;
constexpr int kDownFlingMaxMs = 600;
constexpr qreal kPastEnd = 50;
// The pointer's speed is read over its last 100 ms, within the limits of the toolkit's own fling
// recognition: slower than 50 px/s is no fling, faster than 8000 px/s counts as 8000.
constexpr qint64 kVelocityWindowMs = 100;
constexpr qreal kMinFling = 50;
constexpr qreal kMaxFling = 8000;

bool insideScrollBar(QObject *o)
{
    for (; o; o = o->parent())
        if (qobject_cast<QScrollBar *>(o))
            return true;
    return false;
}

// A widget that drags by itself (a reorder handle) keeps its presses from panning.
bool insideOwnDrag(QObject *o)
{
    // The walk runs on past the pan view to the top, so the mark on an outer widget stops panning
    // in the views inside it too.
    for (; o; o = o->parent())
        if (o->property(MousePanScroll::kOwnsDrag).toBool())
            return true;
    return false;
}
} // namespace

MousePanScroll::MousePanScroll(QWidget *child, QAbstractScrollArea *controller, MousePanScrollOptions options,
                               QWidget *parent)
    : QWidget(parent), m_child(child), m_controller(controller), m_options(std::move(options))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (m_child)
        lay->addWidget(m_child);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { jumpTo(v.toReal()); });
    if (QScrollBar *b = bar())
        // Moving the list another way (a jump to the top, a new page) ends a running animation,
        // as the scrollable itself would.
        connect(b, &QScrollBar::valueChanged, this, [this] {
            // jumpTo raises m_moving, so the animation's own steps do not stop it here.
            if (!m_moving)
                m_animation->stop();
        });
    m_watch = new PointerWatch(this, [this](QObject *o, QEvent *e) { return onPointer(o, e); });
}

MousePanScroll::~MousePanScroll()
{
    m_animation->stop();
}

QScrollBar *MousePanScroll::bar() const
{
    if (!m_controller)
        return nullptr;
    return m_options.axis == Qt::Vertical ? m_controller->verticalScrollBar() : m_controller->horizontalScrollBar();
}

int MousePanScroll::flingDuration(qreal vy)
{
    // At 2000 downward this gives 600 ms, at 400 downward 400 ms, at 2000 upward (-2000) the full
    // 2000 ms.
    return vy > kDownFlingMaxMs ? kDownFlingMaxMs : int(std::abs(vy));
}

void MousePanScroll::fling(QPointF velocity)
{
    QScrollBar *b = bar();
    // Along the axis first: a sideways scrollable flings on the horizontal speed.
    if (m_options.axis == Qt::Horizontal)
        velocity = QPointF(velocity.y(), velocity.x());
    // A zero velocity ends here too, so a release without speed starts no animation.
    if (!b || std::abs(velocity.y()) <= std::abs(velocity.x()))
        return;
    // Half the speed is the distance: at value 1000, a velocity of -800 aims at 1400, and 3000
    // would aim at -500, which is held at 0.
    qreal target = b->value() - velocity.y() / 2;
    if (target < 0)
        target = 0;
    else if (target > b->maximum())
        target = b->maximum() + kPastEnd;
    animateTo(target, flingDuration(velocity.y()), QEasingCurve::OutCirc);
}

void MousePanScroll::jumpTo(qreal value)
{
    QScrollBar *b = bar();
    if (!b)
        return;
    m_moving = true;
    b->setValue(qRound(value));
    m_moving = false;
}

void MousePanScroll::animateTo(qreal value, int ms, int curve)
{
    QScrollBar *b = bar();
    if (!b)
        return;
    m_animation->stop();
    // QVariantAnimation interpolates between values of one type, so the bar's int becomes a qreal
    // like the end. Starting from the present value lets a repeated key take over midway: Page
    // Down at 200 on the way to 500 now aims at 700.
    m_animation->setStartValue(qreal(b->value()));
    m_animation->setEndValue(value);
    m_animation->setDuration(ms);
    m_animation->setEasingCurve(QEasingCurve::Type(curve));
    m_animation->start();
}

bool MousePanScroll::onPointer(QObject *o, QEvent *e)
{
    if (!m_controller)
        return false;
    const bool desktop = DeviceUtils::isDesktop();
    switch (e->type()) {
    case QEvent::KeyPress:
        // An ignored key climbs through the parents, which are watched as well; only the view's
        // own turn may scroll, or one press would act several times.
        return desktop && o == m_controller && onKey(static_cast<QKeyEvent *>(e));
    case QEvent::Wheel:
        if (desktop && (o == m_controller->viewport() || insideScrollBar(o)))
            return onWheel(static_cast<QWheelEvent *>(e));
        return false;
    default:
        break;
    }
    // Wheel and keys are settled above, so these exclusions hold for dragging alone. m_cancelling
    // lets the release sent below reach its widget without ending the pan.
    if (insideScrollBar(o) || insideOwnDrag(o) || m_cancelling)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton)
            return false;
        m_animation->stop();
        m_pressed = true;
        m_panning = false;
        m_pull = 0;
        m_pressPos = m_lastPos = me->globalPosition();
        m_samples = {{me->globalPosition(), qint64(me->timestamp())}};
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPointF pos = me->globalPosition();
        if (!m_panning) {
            // Travel along either axis starts the pan, so a sideways drag over a vertical list
            // also ends the press beneath.
            if (std::abs(pos.y() - m_pressPos.y()) < QApplication::startDragDistance() &&
                std::abs(pos.x() - m_pressPos.x()) < QApplication::startDragDistance())
                return false;
            // The pan wins over the press of whatever lies under the pointer: that press ends
            // outside its widget, so it neither taps nor long-presses.
            m_panning = true;
            // The travel up to here is dropped, so the list does not jump by the drag distance
            // when the pan starts.
            m_lastPos = pos;
            m_cancelling = true;
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                               Qt::NoButton, me->modifiers());
            QCoreApplication::sendEvent(o, &cancel);
            m_cancelling = false;
        }
        const qreal dy = m_options.axis == Qt::Vertical ? pos.y() - m_lastPos.y() : pos.x() - m_lastPos.x();
        m_lastPos = pos;
        const qint64 at = qint64(me->timestamp());
        m_samples.append({pos, at});
        // Only the last moments of the pan tell its speed.
        while (m_samples.size() > 2 && at - m_samples.first().at > kVelocityWindowMs)
            m_samples.removeFirst();
        if (QScrollBar *b = bar()) {
            const qreal pullBefore = m_pull;
            const qreal room = b->value() - b->minimum();
            // Only the part the bar cannot take is pull: at 30 above the start a step of 50 adds
            // 20, and a step back of 5 then leaves 15.
            if (dy > room)
                m_pull += dy - qMax<qreal>(0, room);
            else if (dy < 0 && m_pull > 0)
                m_pull = qMax<qreal>(0, m_pull + dy);
            jumpTo(b->value() - dy);
            if (m_pull != pullBefore)
                Q_EMIT pulling(m_pull);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || !m_pressed)
            return false;
        const bool panned = m_panning;
        const qreal pull = m_pull;
        m_pressed = m_panning = false;
        m_pull = 0;
        if (!panned)
            return false;
        fling(releaseVelocity(me->globalPosition(), qint64(me->timestamp())));
        if (pull > 0) {
            Q_EMIT pulling(0);
            Q_EMIT pulledPastStart(pull);
        }
        // The widget beneath already had its release when the pan began, so the real one is held
        // back.
        return true;
    }
    default:
        return false;
    }
}

QPointF MousePanScroll::releaseVelocity(QPointF pos, qint64 at) const
{
    const Sample *first = nullptr;
    // The speed counts from the oldest sample inside the window: 40 px in 80 ms is 500 px/s. When
    // the last move is older than the window, no sample is left and the speed is zero.
    for (const Sample &s : m_samples)
        if (at - s.at <= kVelocityWindowMs) {
            first = &s;
            break;
        }
    if (!first || at <= first->at)
        return {};
    QPointF v = (pos - first->pos) * (1000.0 / qreal(at - first->at));
    const qreal speed = std::hypot(v.x(), v.y());
    if (speed < kMinFling)
        return {};
    // Scaling both parts alike keeps the direction, on which the axis test in fling relies: 10000
    // becomes 8000 by a factor of 0.8.
    if (speed > kMaxFling)
        v *= kMaxFling / speed;
    return v;
}

bool MousePanScroll::onWheel(QWheelEvent *e)
{
    QScrollBar *b = bar();
    if (!b)
        return false;
    // Only the vertical turn counts; positive is towards the end of the list.
    const int turn = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->pixelDelta().y();
    // Only the sign is used: a small turn and a large one both move by wheelStep.
    const qreal dy = -turn;
    const qreal step = m_options.wheelStep;
    const qreal pixels = b->value();
    // The last notch lands on the end itself, so that a paged list sees its end and loads on.
    if (dy > 0 && pixels < b->maximum())
        jumpTo(std::min<qreal>(pixels + step, b->maximum()));
    else if (dy < 0 && pixels > b->minimum())
        jumpTo(std::max<qreal>(pixels - step, b->minimum()));
    // Taken even at either end, so the surroundings do not start to scroll when the list has run
    // out.
    e->accept();
    return true;
}

bool MousePanScroll::onKey(QKeyEvent *e)
{
    const int key = e->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool ends = key == Qt::Key_Home || key == Qt::Key_End;
    const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!arrow && !page && !ends && !sideways)
        return false;
    QScrollBar *b = bar();
    if (b && m_options.axis == Qt::Vertical) {
        const auto has = [this](KeyType t) { return m_options.keyTypes.contains(t); };
        const qreal pixels = b->value();
        if (arrow && has(KeyType::Arrow))
            animateTo(pixels + (key == Qt::Key_Down ? kArrowStep : -kArrowStep), kArrowMs, QEasingCurve::OutCubic);
        else if (page && has(KeyType::Page))
            animateTo(pixels + (key == Qt::Key_PageDown ? kPageStep : -kPageStep), kPageMs, QEasingCurve::OutCubic);
        else if (ends && has(KeyType::Home))
            animateTo(key == Qt::Key_Home ? b->minimum() : b->maximum(), kEndsMs, QEasingCurve::OutCubic);
    }
    // The view does not scroll by itself, and the key goes on to the widgets around.
    e->ignore();
    // Returning true keeps the event from the view; as it is ignored, Qt still offers it to the
    // parents. This also goes for keys whose group is not listed.
    return true;
}
