/*
 * Moves a scroll offset and reports the stages of each motion. A position owns one activity at a
 * time (resting, dragged, coasting or animated), and beginActivity swaps them, telling End before
 * the old one goes and Start once the new one is in place. Activities move the offset through
 * setPixels, which clamps it and hands back the part it refused; jumpTo and forcePixels do not
 * clamp. goBallistic decides what follows a motion: a spring back into range, a fling or rest.
 * Listeners run in the middle of these calls and may destroy the position or its activity, hence
 * the QPointer checks.
 */
#include "widgets/grid/data_grid/widgets/data_scroll_position.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <algorithm>
#include <cmath>

bool isVerticalAxis(AxisDirection axis)
{
    return axis == AxisDirection::Up || axis == AxisDirection::Down;
}

bool isReversedAxis(AxisDirection axis)
{
    return axis == AxisDirection::Up || axis == AxisDirection::Left;
}

double ScrollMetrics::extentBefore() const
{
    return std::max(pixels - minScrollExtent, 0.0);
}

double ScrollMetrics::extentInside() const
{
    // Takes off the part of the viewport that shows space beyond an extent: with a viewport of
    // 400, a maximum of 1000 and pixels at 1050, 350 is left.
    return viewportDimension - std::clamp(minScrollExtent - pixels, 0.0, viewportDimension) -
           std::clamp(pixels - maxScrollExtent, 0.0, viewportDimension);
}

double ScrollMetrics::extentAfter() const
{
    return std::max(maxScrollExtent - pixels, 0.0);
}

namespace {

// Extents closer together than this count as unchanged, and animateTo treats so short a distance
// as already covered.
constexpr double kDistanceTolerance = 1e-3;
constexpr double kPrecision = 1e-10;
// Below this speed (pixels per second) a coasting position has come to rest.
constexpr double kRestVelocity = 20;
// How fast a fling loses its speed: v(t) = v0 * e^(-kt).
constexpr double kFlingDecay = 4.0;
// The stiffness of the return into range (a critically damped spring).
constexpr double kSpringOmega = 20.0;

// A motion over time in seconds: where, how fast, and whether it has ended.
class ScrollSimulation
{
public:
    virtual ~ScrollSimulation() = default;
    virtual double x(double t) const = 0;
    virtual double dx(double t) const = 0;
    virtual bool isDone(double t) const = 0;
    // Where the motion ends once it is done.
    virtual double endAt(double t) const { return x(t); }
};

// A fling that slows down by friction until it rests.
class FlingSimulation : public ScrollSimulation
{
public:
    FlingSimulation(double from, double velocity) : m_from(from), m_v(velocity) {}
    // The integral of the speed, so the distance tends to v / kFlingDecay: a fling at 1000 tends
    // to 250 pixels and rests after about 245, where its speed falls under kRestVelocity.
    double x(double t) const override { return m_from + m_v / kFlingDecay * (1 - std::exp(-kFlingDecay * t)); }
    double dx(double t) const override { return m_v * std::exp(-kFlingDecay * t); }
    bool isDone(double t) const override { return std::abs(dx(t)) < kRestVelocity; }

private:
    double m_from, m_v;
};

// The way back into range from past an extent.
class SpringBackSimulation : public ScrollSimulation
{
public:
    // m_b is chosen so that dx(0) equals the given velocity, which lets the spring take over a
    // motion without a jump in speed.
    SpringBackSimulation(double from, double to, double velocity)
        : m_to(to), m_a(from - to), m_b(velocity + kSpringOmega * (from - to))
    {
    }
    double x(double t) const override { return m_to + (m_a + m_b * t) * std::exp(-kSpringOmega * t); }
    double dx(double t) const override { return (m_b - kSpringOmega * (m_a + m_b * t)) * std::exp(-kSpringOmega * t); }
    // Both tests are needed, since an offset carried inwards with speed can pass the extent while
    // it is still moving.
    bool isDone(double t) const override { return std::abs(x(t) - m_to) < 0.5 && std::abs(dx(t)) < kRestVelocity; }
    // Lands exactly on the extent. Stopping up to half a pixel outside it would make the
    // goBallistic(0) that follows start another spring.
    double endAt(double) const override { return m_to; }

private:
    double m_to, m_a, m_b;
};

class IdleActivity : public DataScrollActivity
{
public:
    using DataScrollActivity::DataScrollActivity;
    bool isScrolling() const override { return false; }
    bool shouldIgnorePointer() const override { return false; }
    double velocity() const override { return 0; }
    // A resting position left out of range by new extents goes back into range.
    void applyNewDimensions() override { delegate().goBallistic(0); }
};

// Moves nothing itself: the DragHandle does that for as long as the shared token is true. New
// extents do not interrupt a drag, as applyNewDimensions is left empty.
class DragActivity : public DataScrollActivity
{
public:
    DragActivity(DataScrollPosition &delegate, std::shared_ptr<bool> token)
        : DataScrollActivity(delegate), m_token(std::move(token))
    {
    }
    bool isScrolling() const override { return true; }
    bool shouldIgnorePointer() const override { return true; }
    double velocity() const override { return 0; }
    bool isUserDrag() const override { return true; }
    // Makes the handle dead, so a drag still held by its owner after a jump or a newer drag has no
    // effect.
    void dispose() override { *m_token = false; }

private:
    std::shared_ptr<bool> m_token;
};

class BallisticActivity : public DataScrollActivity
{
public:
    BallisticActivity(DataScrollPosition &delegate, std::unique_ptr<ScrollSimulation> simulation)
        : DataScrollActivity(delegate), m_simulation(std::move(simulation)),
          m_ticker(delegate.scheduler(), [this](qint64 ms) { tick(ms); })
    {
        m_ticker.start();
    }
    bool isScrolling() const override { return true; }
    bool shouldIgnorePointer() const override { return true; }
    double velocity() const override { return m_velocity; }
    // Starts over from the current offset at the last ticked speed, because a spring aims at the
    // extent it was built with.
    void applyNewDimensions() override { delegate().goBallistic(m_velocity); }
    void dispose() override { m_ticker.stop(); }

private:
    void tick(qint64 ms)
    {
        const double t = double(ms) / 1000.0;
        const bool done = m_simulation->isDone(t);
        m_velocity = done ? 0 : m_simulation->dx(t);
        DataScrollPosition &p = delegate();
        // setPixels runs listeners, which may replace and delete this activity. The delegate is
        // therefore fetched beforehand, and self is checked before the motion is carried on.
        const QPointer<DataScrollActivity> self(this);
        // Meeting an extent ends the motion there.
        if (p.setPixels(done ? m_simulation->endAt(t) : m_simulation->x(t)) != 0) {
            if (self)
                p.goIdle();
            return;
        }
        // This replaces and deletes the activity, so no member may be touched afterwards.
        if (self && done)
            p.goBallistic(0);
    }

    std::unique_ptr<ScrollSimulation> m_simulation;
    GridTicker m_ticker;
    double m_velocity = 0;
};

class DrivenActivity : public DataScrollActivity
{
public:
    DrivenActivity(DataScrollPosition &delegate, double to, int durationMs, GridCurve curve, std::function<void()> done)
        : DataScrollActivity(delegate), m_done(std::move(done)),
          m_animation(
              delegate.scheduler(), delegate.pixels(), to, durationMs, std::move(curve),
              [this](double v) { moveTo(v); }, [this] { ended(); })
    {
        m_animation.start();
    }
    bool isScrolling() const override { return true; }
    bool shouldIgnorePointer() const override { return true; }
    double velocity() const override { return m_animation.velocity(); }
    // Completion, refusal at an extent and replacement all end up here, which makes it the one
    // place that hands over the callback. Posting it keeps it from running in the middle of
    // beginActivity.
    void dispose() override
    {
        m_animation.stop();
        if (m_done)
            delegate().scheduler().post(std::move(m_done));
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        m_done = nullptr;
    }

private:
    void moveTo(double v)
    {
        DataScrollPosition &p = delegate();
        const QPointer<DataScrollActivity> self(this);
        // An extent refused part of the step, so the animation stops there instead of pushing
        // against it until its time is up.
        if (p.setPixels(v) != 0 && self)
            p.goIdle();
    }
    void ended() { delegate().goBallistic(0); }

    std::function<void()> m_done;
    GridValueAnimation m_animation;
};

class DragHandle : public DataScrollPosition::Drag
{
public:
    DragHandle(DataScrollPosition &position, std::shared_ptr<bool> token) : m_position(&position), m_token(token) {}
    ~DragHandle() override
    {
        if (live())
            cancel();
    }
    void update(double delta) override
    {
        if (!live() || delta == 0)
            return;
        m_position->updateUserScrollDirection(delta > 0 ? ScrollDirection::Reverse : ScrollDirection::Forward);
        m_position->setPixels(m_position->pixels() - delta);
    }
    void end(double velocity) override
    {
        // The content moves against the offset, so end(-500) flings the offset at +500.
        if (live())
            m_position->goBallistic(-velocity);
    }
    void cancel() override
    {
        if (live())
            m_position->goBallistic(0);
    }

private:
    bool live() const
    {
        const auto token = m_token.lock();
        return m_position && token && *token;
    }
    QPointer<DataScrollPosition> m_position;
    // Expires with the DragActivity, which holds the only lasting shared reference once drag() has
    // returned.
    std::weak_ptr<bool> m_token;
};

} // namespace

DataScrollPosition::Drag::~Drag() = default;

DataScrollPosition::DataScrollPosition(GridScheduler &scheduler, AxisDirection axis, double initialPixels)
    : m_scheduler(scheduler), m_axis(axis), m_pixels(initialPixels)
{
    m_activity = std::make_unique<IdleActivity>(*this);
}

DataScrollPosition::~DataScrollPosition()
{
    dropActivity();
}

// m_activity is already null while dispose runs. A running animation still posts its callback from
// here, so the scheduler must outlive the position.
void DataScrollPosition::dropActivity()
{
    if (auto old = std::move(m_activity))
        old->dispose();
}

bool DataScrollPosition::outOfRange() const
{
    return hasContentDimensions() && (m_pixels < *m_min || m_pixels > *m_max);
}

ScrollMetrics DataScrollPosition::metrics() const
{
    return ScrollMetrics{minScrollExtent(), maxScrollExtent(), m_pixels, viewportDimension(), m_axis};
}

bool DataScrollPosition::isAnimating() const
{
    return dynamic_cast<DrivenActivity *>(m_activity.get()) != nullptr;
}

bool DataScrollPosition::applyViewportDimension(double viewport)
{
    // The change is only noted here; the activity hears of it in applyContentDimensions. A layout
    // must therefore report the viewport first and then the extents, even if those are unchanged.
    if (m_viewport != viewport) {
        m_viewport = viewport;
        m_viewportChanged = true;
    }
    return true;
}

bool DataScrollPosition::applyContentDimensions(double minExtent, double maxExtent)
{
    // Keeps the minimum at or below the maximum, which the std::clamp in pointerScroll requires.
    maxExtent = std::max(minExtent, maxExtent);
    // Differences within the tolerance are neither stored nor reported, so rounding in a layout
    // does not restart a spring or a fling.
    const bool changed = !m_min || std::abs(*m_min - minExtent) > kDistanceTolerance ||
                         std::abs(*m_max - maxExtent) > kDistanceTolerance || m_viewportChanged;
    if (changed) {
        m_min = minExtent;
        m_max = maxExtent;
        m_viewportChanged = false;
        if (m_activity)
            m_activity->applyNewDimensions();
    }
    return true;
}

// Returns the part of a move to refuse, signed like the move. With extents 0 to 1000, going from
// 990 to 1015 refuses 15, from 1040 to 1060 refuses all 20, and from 1040 to 1020 refuses nothing,
// which lets a spring return from outside. Until the extents are known nothing is refused.
double DataScrollPosition::applyBoundaryConditions(double value) const
{
    if (!hasContentDimensions())
        return 0;
    const double min = *m_min, max = *m_max;
    if (value < m_pixels && m_pixels <= min) // further below the start
        return value - m_pixels;
    if (max <= m_pixels && m_pixels < value) // further past the end
        return value - m_pixels;
    if (value < min && min < m_pixels) // reaching the start
        return value - min;
    if (m_pixels < max && max < value) // reaching the end
        return value - max;
    return 0;
}

// Going from 990 to 1015 with a maximum of 1000 sets the offset to 1000, emits pixelsChanged,
// tells an Update of 10 and an Overscroll of 15, and returns 15.
double DataScrollPosition::setPixels(double newPixels)
{
    if (newPixels == m_pixels)
        return 0;
    const double overscroll = applyBoundaryConditions(newPixels);
    const double old = m_pixels;
    m_pixels = newPixels - overscroll;
    const QPointer<DataScrollPosition> self(this);
    if (m_pixels != old) {
        notifyListeners();
        if (!self)
            return overscroll;
        didUpdateScrollPositionBy(m_pixels - old);
    }
    // A rounding residue must count as no overscroll, because the activities stop their motion on
    // any result other than 0.
    if (std::abs(overscroll) > kPrecision) {
        if (self)
            didOverscrollBy(overscroll);
        return overscroll;
    }
    return 0;
}

void DataScrollPosition::forcePixels(double value)
{
    m_pixels = value;
    notifyListeners();
}

// Rests first, so the End of a running scroll comes before the Start, Update and End of the jump.
// A jump to 1200 with a maximum of 1000 really lands on 1200, and the closing goBallistic(0)
// springs it back.
void DataScrollPosition::jumpTo(double value)
{
    const QPointer<DataScrollPosition> self(this);
    goIdle();
    if (m_pixels != value && !moveAsOneScroll(value))
        return;
    if (self)
        goBallistic(0);
}

bool DataScrollPosition::moveAsOneScroll(double value)
{
    const QPointer<DataScrollPosition> self(this);
    const double old = m_pixels;
    forcePixels(value);
    if (!self)
        return false;
    // The resting activity tells nothing of its own, so the three stages are sent by hand.
    didStartScroll();
    didUpdateScrollPositionBy(m_pixels - old);
    didEndScroll();
    return bool(self);
}

void DataScrollPosition::animateTo(double to, int durationMs, GridCurve curve, std::function<void()> done)
{
    // The callback is posted on this path too, so it arrives later whether or not an animation
    // ran.
    if (std::abs(to - m_pixels) < kDistanceTolerance || durationMs <= 0) {
        jumpTo(to);
        if (done)
            m_scheduler.post(std::move(done));
        return;
    }
    beginActivity(std::make_unique<DrivenActivity>(*this, to, durationMs, std::move(curve), std::move(done)));
}

void DataScrollPosition::pointerScroll(double delta)
{
    if (delta == 0) {
        goBallistic(0);
        return;
    }
    if (!hasContentDimensions())
        return;
    // A step of 120 from 950 with a maximum of 1000 aims at 1000. The next step finds the target
    // equal to the offset and returns without disturbing the running activity.
    const double target = std::clamp(m_pixels + delta, *m_min, *m_max);
    if (target == m_pixels)
        return;
    // Resting sets the direction to Idle, so the new direction has to be set after it. The
    // goBallistic(0) at the end brings it back to Idle.
    goIdle();
    updateUserScrollDirection(delta > 0 ? ScrollDirection::Forward : ScrollDirection::Reverse);
    if (moveAsOneScroll(target))
        goBallistic(0);
}

std::unique_ptr<DataScrollPosition::Drag> DataScrollPosition::drag()
{
    auto token = std::make_shared<bool>(true);
    // Disposes the activity of an earlier drag, whose handle goes dead before the new one exists.
    beginActivity(std::make_unique<DragActivity>(*this, token));
    return std::make_unique<DragHandle>(*this, token);
}

// Out of range a spring follows. In range a fling follows if the speed reaches kMinFlingVelocity
// and does not push against an extent already reached; otherwise, or while the extents are
// unknown, the position rests.
void DataScrollPosition::goBallistic(double velocity)
{
    std::unique_ptr<ScrollSimulation> simulation;
    if (hasContentDimensions()) {
        const double min = *m_min, max = *m_max;
        if (m_pixels > max || m_pixels < min) {
            const double to = m_pixels > max ? max : min;
            // Only a speed that points back into range carries over.
            const bool inwards = (to - m_pixels) * velocity > 0;
            // At 1040 with a maximum of 1000, a speed of -300 points inwards, as (1000 - 1040) *
            // -300 is positive, and is kept; +300 becomes 0.
            simulation = std::make_unique<SpringBackSimulation>(m_pixels, to, inwards ? velocity : 0);
        } else if (std::abs(velocity) >= kMinFlingVelocity && !(velocity > 0 && m_pixels >= max) &&
                   !(velocity < 0 && m_pixels <= min)) {
            simulation = std::make_unique<FlingSimulation>(m_pixels, velocity);
        }
    }
    if (simulation)
        beginActivity(std::make_unique<BallisticActivity>(*this, std::move(simulation)));
    else
        goIdle();
}

void DataScrollPosition::goIdle()
{
    beginActivity(std::make_unique<IdleActivity>(*this));
}

// One scrolling activity following another tells neither End nor Start, so a drag and the fling
// after it count as a single scroll.
void DataScrollPosition::beginActivity(std::unique_ptr<DataScrollActivity> activity)
{
    if (!activity)
        return;
    const QPointer<DataScrollPosition> self(this);
    const bool wasScrolling = m_activity && m_activity->isScrolling();
    if (wasScrolling && !activity->isScrolling()) {
        // Told while the old activity is still in place, so byUser describes the scroll that is
        // ending.
        didEndScroll();
        if (!self)
            return;
    }
    if (auto old = std::move(m_activity))
        old->dispose();
    m_activity = std::move(activity);
    if (!wasScrolling && m_activity->isScrolling())
        didStartScroll();
    if (self && m_activity && !m_activity->isScrolling())
        updateUserScrollDirection(ScrollDirection::Idle);
}

void DataScrollPosition::updateUserScrollDirection(ScrollDirection direction)
{
    if (m_userDirection == direction)
        return;
    m_userDirection = direction;
    send(ScrollNotification::Kind::UserScroll);
}

void DataScrollPosition::didStartScroll()
{
    send(ScrollNotification::Kind::Start);
}

void DataScrollPosition::didUpdateScrollPositionBy(double delta)
{
    send(ScrollNotification::Kind::Update, delta);
}

void DataScrollPosition::didOverscrollBy(double value)
{
    send(ScrollNotification::Kind::Overscroll, 0, value);
}

void DataScrollPosition::didEndScroll()
{
    send(ScrollNotification::Kind::End);
}

// The metrics are a snapshot of this moment and byUser comes from the activity now in place, so
// callers must get their order right. The emit stays last because a listener may destroy the
// position.
void DataScrollPosition::send(ScrollNotification::Kind kind, double delta, double overscroll)
{
    ScrollNotification n{kind, metrics()};
    n.scrollDelta = delta;
    n.overscroll = overscroll;
    n.direction = m_userDirection;
    n.byUser = m_activity && m_activity->isUserDrag();
    emit notification(n);
}
