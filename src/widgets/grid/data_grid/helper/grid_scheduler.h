#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Where the grid's deferred work runs: posted tasks (after the caller returns), tasks after the
// current frame, and one-shot timers. The event-loop scheduler uses Qt's timers; tests drive a
// manual one whose clock they advance.
class GridScheduler
{
public:
    virtual ~GridScheduler() = default;
    virtual qint64 nowMs() const = 0;
    virtual void post(std::function<void()> task) = 0;
    virtual void postFrame(std::function<void()> task) = 0;
    virtual int startTimer(int ms, std::function<void()> task) = 0;
    virtual void cancelTimer(int id) = 0;

    static GridScheduler &eventLoop();
};

class ManualGridScheduler : public GridScheduler
{
public:
    qint64 nowMs() const override { return m_now; }
    void post(std::function<void()> task) override { m_posted.push_back(std::move(task)); }
    void postFrame(std::function<void()> task) override { m_frame.push_back(std::move(task)); }
    int startTimer(int ms, std::function<void()> task) override;
    void cancelTimer(int id) override { m_timers.erase(id); }

    // Runs posted tasks (and the tasks they post) until none is left.
    void runPosted();
    // Ends the current frame: runs the after-frame tasks registered so far, in order, then posted ones.
    void endFrame();
    // Moves the clock forward, firing due timers in time order (posted tasks run after each).
    void advance(qint64 ms);
    int pendingTimers() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 due;
        std::function<void()> task;
    };
    qint64 m_now = 0;
    int m_nextId = 1;
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_frame;
    std::map<int, Timer> m_timers;
};
