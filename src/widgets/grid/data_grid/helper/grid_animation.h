#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class GridScheduler;

// Every animation of the grid ticks through GridScheduler timers, a frame about every 16 ms, and
// computes its value from scheduler.nowMs(); tests drive it with ManualGridScheduler::advance().

// Maps the elapsed share of an animation (0..1) to the share of its change (0..1).
using GridCurve = std::function<double(double)>;

namespace GridCurves {
double linear(double t);
// cubic (0.25, 0.1) (0.25, 1.0)
double ease(double t);
// cubic (0.075, 0.82) (0.165, 1.0)
double easeOutCirc(double t);
// cubic (0.4, 0.0) (0.2, 1.0)
double fastOutSlowIn(double t);
// A timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1); x1 and x2 within 0..1.
GridCurve cubic(double x1, double y1, double x2, double y2);
} // namespace GridCurves

// The frames of one animation: calls onTick with the milliseconds since start() about every 16 ms.
// With a known length the last frame falls on it exactly, so an animation of 300 ms ends at 300 ms.
// onTick may stop, restart or destroy the ticker.
class GridTicker
{
public:
    static constexpr int kFrameMs = 16;

    GridTicker(GridScheduler &scheduler, std::function<void(qint64 elapsedMs)> onTick);
    ~GridTicker();
    GridTicker(const GridTicker &) = delete;
    GridTicker &operator=(const GridTicker &) = delete;

    void start(qint64 lengthMs = -1);
    void stop();
    bool isTicking() const { return m_timer != 0; }
    GridScheduler &scheduler() const { return m_scheduler; }

private:
    void scheduleNext();

    GridScheduler &m_scheduler;
    std::function<void(qint64)> m_onTick;
    qint64 m_startMs = 0;
    qint64 m_lengthMs = -1;
    int m_timer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A value that runs from 0 to 1 over a duration, forwards or backwards, from wherever it stands
// (half-way back takes half the duration).
class GridAnimationController
{
public:
    enum class Status
    {
        Dismissed,
        Forward,
        Reverse,
        Completed
    };

    GridAnimationController(GridScheduler &scheduler, int durationMs);
    GridAnimationController(const GridAnimationController &) = delete;
    GridAnimationController &operator=(const GridAnimationController &) = delete;

    double value() const { return m_value; }
    // Stops any run and puts the value (clamped to 0..1) in place.
    void setValue(double value);
    Status status() const { return m_status; }
    bool isAnimating() const { return m_ticker.isTicking(); }
    int durationMs() const { return m_durationMs; }

    void forward();
    void reverse();
    // Stops where it stands; the status stays as it was.
    void stop();

    std::function<void()> onTick;         // after each change of the value
    std::function<void(Status)> onStatus; // after each change of the status

private:
    void animateTowards(double target, Status running);
    void tick(qint64 elapsedMs);
    void setStatus(Status status);
    void changeValue(double value);

    GridTicker m_ticker;
    int m_durationMs;
    double m_value = 0;
    double m_from = 0;
    double m_target = 0;
    qint64 m_runMs = 0;
    Status m_status = Status::Dismissed;
    bool m_forwards = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// One run of a value from `from` to `to` over durationMs through a curve: onValue at every frame
// (the last one with `to` exactly), then onDone. After stop() or destruction neither is called.
class GridValueAnimation
{
public:
    GridValueAnimation(GridScheduler &scheduler, double from, double to, int durationMs, GridCurve curve,
                       std::function<void(double)> onValue, std::function<void()> onDone = {});
    GridValueAnimation(const GridValueAnimation &) = delete;
    GridValueAnimation &operator=(const GridValueAnimation &) = delete;

    void start();
    void stop();
    bool isRunning() const { return m_active; }
    double value() const { return m_value; }
    // Units per second at the last frame; 0 once ended.
    double velocity() const { return m_active ? m_velocity : 0; }

private:
    void tick(qint64 elapsedMs);

    GridTicker m_ticker;
    double m_from, m_to;
    int m_durationMs;
    GridCurve m_curve;
    std::function<void(double)> m_onValue;
    std::function<void()> m_onDone;
    double m_value;
    double m_velocity = 0;
    qint64 m_lastMs = 0;
    bool m_active = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
