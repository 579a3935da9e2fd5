/*
 * Provides a scheduler on Qt's event loop and one whose clock is moved by hand. In both, a timer
 * is forgotten before its task runs, so the task may cancel its own id without effect or book new
 * timers. Ids start at 1, which lets GridTicker use 0 for no timer.
 */
#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {
class EventLoopScheduler : public GridScheduler
{
public:
    EventLoopScheduler() { m_clock.start(); }
    qint64 nowMs() const override { return m_clock.elapsed(); }
    void post(std::function<void()> task) override
    {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
    }
    void postFrame(std::function<void()> task) override { post(std::move(task)); }
    int startTimer(int ms, std::function<void()> task) override
    {
        const int id = m_nextId++;
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, task = std::move(task)] {
            m_timers.remove(id);
            // Deferred, because the running lambda belongs to this timer's connection.
            timer->deleteLater();
            task();
        });
        m_timers.insert(id, timer);
        timer->start(ms);
        return id;
    }
    void cancelTimer(int id) override
    {
        if (QTimer *t = m_timers.take(id)) {
            t->stop();
            t->deleteLater();
        }
    }

private:
    QElapsedTimer m_clock;
    int m_nextId = 1;
    QHash<int, QTimer *> m_timers;
};
} // namespace

GridScheduler &GridScheduler::eventLoop()
{
    static EventLoopScheduler scheduler;
    return scheduler;
}

int ManualGridScheduler::startTimer(int ms, std::function<void()> task)
{
    const int id = m_nextId++;
    m_timers.emplace(id, Timer{m_now + ms, std::move(task)});
    return id;
}

void ManualGridScheduler::runPosted()
{
    while (!m_posted.empty()) {
        // Taken out first, since a task may post more and grow the vector; the outer loop picks
        // those up.
        auto tasks = std::move(m_posted);
        m_posted.clear();
        for (auto &t : tasks)
            t();
    }
}

void ManualGridScheduler::endFrame()
{
    runPosted();
    // After-frame tasks registered while these run wait for the next endFrame.
    auto tasks = std::move(m_frame);
    m_frame.clear();
    for (auto &t : tasks)
        t();
    runPosted();
}

void ManualGridScheduler::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    runPosted();
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            // The strict comparison lets the lower id, booked earlier, win when two timers are due
            // together.
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        // The task sees its own due time, and timers it books count from there. A 16 ms timer that
        // rebooks itself fires at 16 and 32 during advance(40), after which the clock stands at
        // 40.
        m_now = next->second.due;
        auto task = std::move(next->second.task);
        m_timers.erase(next);
        task();
        runPosted();
    }
    m_now = end;
}
