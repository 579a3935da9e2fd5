/*
 * Turns scheduler time into animated values: curves shape the progress, a ticker books one timer
 * per frame, and two kinds of animation run on that ticker. Values are computed from the elapsed
 * time instead of being added up per frame, so a late frame does not stretch a run. Callbacks may
 * destroy their caller, so they are copied before the call, and m_alive is checked through a
 * weak_ptr where members are needed afterwards.
 */
#include "widgets/grid/data_grid/helper/grid_animation.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <algorithm>
#include <cmath>

namespace {

// One coordinate of a cubic Bezier curve whose ends are fixed at 0 and 1, so the term for the
// start point drops out. With p1 0.4, p2 0.2 and m 0.5 the result is 0.15 + 0.075 + 0.125 = 0.35.
double bezier(double p1, double p2, double m)
{
    const double n = 1 - m;
    return 3 * p1 * n * n * m + 3 * p2 * n * m * m + m * m * m;
}

// Finds the curve parameter whose x is t by halving (x grows with the parameter for x1, x2 in
// 0..1), then reads y there.
double cubicAt(double x1, double y1, double x2, double y2, double t)
{
    // The ends are answered exactly, since halving only comes close to them.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    double lo = 0, hi = 1, m = t;
    // As x rises at most three times as fast as the parameter, about 32 halvings meet the
    // tolerance; 60 is just a cap.
    for (int i = 0; i < 60; ++i) {
        m = (lo + hi) / 2;
        const double x = bezier(x1, x2, m);
        if (std::abs(x - t) < 1e-9)
            break;
        (x < t ? lo : hi) = m;
    }
    return bezier(y1, y2, m);
}

} // namespace

namespace GridCurves {
double linear(double t)
{
    return std::clamp(t, 0.0, 1.0);
}
double ease(double t)
{
    return cubicAt(0.25, 0.1, 0.25, 1.0, t);
}
double easeOutCirc(double t)
{
    return cubicAt(0.075, 0.82, 0.165, 1.0, t);
}
double fastOutSlowIn(double t)
{
    return cubicAt(0.4, 0.0, 0.2, 1.0, t);
}
GridCurve cubic(double x1, double y1, double x2, double y2)
{
    // Halving needs x to grow steadily, hence the clamp. The y values stay free, so a curve may
    // overshoot 0..1.
    x1 = std::clamp(x1, 0.0, 1.0);
    x2 = std::clamp(x2, 0.0, 1.0);
    return [=](double t) { return cubicAt(x1, y1, x2, y2, t); };
}
} // namespace GridCurves

// ---- GridTicker

GridTicker::GridTicker(GridScheduler &scheduler, std::function<void(qint64)> onTick)
    : m_scheduler(scheduler), m_onTick(std::move(onTick))
{
}

GridTicker::~GridTicker()
{
    // The booked timer task holds this pointer, so it must be cancelled before the ticker goes.
    stop();
}

void GridTicker::start(qint64 lengthMs)
{
    // Only one timer id is kept; without this, a restart would leave the earlier chain of frames
    // running.
    stop();
    m_startMs = m_scheduler.nowMs();
    m_lengthMs = lengthMs;
    scheduleNext();
}

void GridTicker::stop()
{
    if (m_timer) {
        m_scheduler.cancelTimer(m_timer);
        m_timer = 0;
    }
}

void GridTicker::scheduleNext()
{
    qint64 delay = kFrameMs;
    // A negative length means no end. For 300 ms, the frame at 288 leaves 12, so the next delay is
    // 12 instead of 16. Once the length has passed, frames go on until the owner calls stop.
    if (m_lengthMs >= 0) {
        const qint64 remaining = m_lengthMs - (m_scheduler.nowMs() - m_startMs);
        if (remaining > 0)
            delay = std::min<qint64>(delay, remaining);
    }
    m_timer = m_scheduler.startTimer(int(delay), [this] {
        // The next frame is booked before the tick, so that the tick may stop, restart or destroy
        // the ticker (each cancels it) and nothing here runs after it.
        const qint64 elapsed = m_scheduler.nowMs() - m_startMs;
        scheduleNext();
        const auto onTick = m_onTick;
        onTick(elapsed);
    });
}

// ---- GridAnimationController

GridAnimationController::GridAnimationController(GridScheduler &scheduler, int durationMs)
    : m_ticker(scheduler, [this](qint64 ms) { tick(ms); }), m_durationMs(std::max(0, durationMs))
{
}

void GridAnimationController::setValue(double value)
{
    m_ticker.stop();
    const double v = std::clamp(value, 0.0, 1.0);
    const std::weak_ptr<bool> alive = m_alive;
    changeValue(v);
    if (alive.expired())
        return;
    // Between the ends, the status follows the direction last asked for, although nothing is
    // running.
    setStatus(v == 0 ? Status::Dismissed : v == 1 ? Status::Completed : m_forwards ? Status::Forward : Status::Reverse);
}

void GridAnimationController::forward()
{
    m_forwards = true;
    animateTowards(1, Status::Forward);
}

void GridAnimationController::reverse()
{
    m_forwards = false;
    animateTowards(0, Status::Reverse);
}

void GridAnimationController::stop()
{
    m_ticker.stop();
}

void GridAnimationController::animateTowards(double target, Status running)
{
    m_ticker.stop();
    const Status done = target == 1 ? Status::Completed : Status::Dismissed;
    // The time shrinks with the distance left: at 0.75 with a duration of 200 ms, reverse takes
    // 150 ms and forward 50 ms.
    m_runMs = qint64(std::llround(m_durationMs * std::abs(target - m_value)));
    if (m_value == target || m_runMs <= 0) {
        const std::weak_ptr<bool> alive = m_alive;
        changeValue(target);
        if (!alive.expired())
            setStatus(done);
        return;
    }
    m_from = m_value;
    m_target = target;
    // Started before the status is announced, because onStatus may destroy the controller and so
    // has to come last.
    m_ticker.start(m_runMs);
    setStatus(running);
}

void GridAnimationController::tick(qint64 elapsedMs)
{
    if (elapsedMs >= m_runMs) {
        // Stopped before the callbacks, which therefore see isAnimating as false.
        m_ticker.stop();
        const std::weak_ptr<bool> alive = m_alive;
        changeValue(m_target);
        if (!alive.expired())
            setStatus(m_target == 1 ? Status::Completed : Status::Dismissed);
        return;
    }
    changeValue(m_from + (m_target - m_from) * double(elapsedMs) / double(m_runMs));
}

void GridAnimationController::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    // Copied: the callback may destroy this controller.
    if (const auto call = onStatus)
        call(status);
}

void GridAnimationController::changeValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    if (const auto call = onTick)
        call();
}

// ---- GridValueAnimation

GridValueAnimation::GridValueAnimation(GridScheduler &scheduler, double from, double to, int durationMs,
                                       GridCurve curve, std::function<void(double)> onValue,
                                       std::function<void()> onDone)
    : m_ticker(scheduler, [this](qint64 ms) { tick(ms); }), m_from(from), m_to(to),
      m_durationMs(std::max(0, durationMs)), m_curve(curve ? std::move(curve) : GridCurve(GridCurves::linear)),
      m_onValue(std::move(onValue)), m_onDone(std::move(onDone)), m_value(from)
{
}

void GridValueAnimation::start()
{
    m_active = true;
    m_value = m_from;
    m_velocity = 0;
    m_lastMs = 0;
    // Without a duration, the final value and onDone are delivered inside start itself, so the
    // animation may already be destroyed when the call returns.
    if (m_durationMs == 0) {
        tick(0);
        return;
    }
    m_ticker.start(m_durationMs);
}

void GridValueAnimation::stop()
{
    m_active = false;
    m_ticker.stop();
}

void GridValueAnimation::tick(qint64 elapsedMs)
{
    const double t = m_durationMs == 0 ? 1.0 : std::min(1.0, double(elapsedMs) / m_durationMs);
    const double v = t >= 1 ? m_to : m_from + (m_to - m_from) * m_curve(t);
    // Skipped when no time has passed, which would divide by zero. A step from 10 to 14 in 16 ms
    // gives 250 units per second.
    if (elapsedMs > m_lastMs)
        m_velocity = (v - m_value) * 1000.0 / double(elapsedMs - m_lastMs);
    m_lastMs = elapsedMs;
    m_value = v;
    const std::weak_ptr<bool> alive = m_alive;
    if (t >= 1)
        m_ticker.stop();
    if (const auto call = m_onValue)
        call(v);
    // The order matters: m_active may be read only once the animation is known to be alive. It is
    // false here if onValue called stop, and then onDone is not called.
    if (t < 1 || alive.expired() || !m_active)
        return;
    // Cleared first, so that onDone may start the animation again.
    m_active = false;
    if (m_onDone) {
        // The callback may destroy this animation; keep what it needs.
        auto done = m_onDone;
        done();
    }
}
