/*
 * Runs timers either on a real QTimer or on a clock moved by hand. Timers enter a shared list when
 * constructed and leave it when destroyed; ManualClock walks that list. While the manual clock is
 * installed, start() records a due time and advance() fires what has fallen due.
 */
#include "util/seam_timer.h"

#include <QCoreApplication>
#include <QList>

#include <limits>

namespace {
struct ClockState
{
    bool installed = false;
    qint64 now = 0;
    QList<SeamTimer *> timers;
};

ClockState &seamClock()
{
    static ClockState state;
    return state;
}
} // namespace

SeamTimer::SeamTimer(QObject *parent) : QObject(parent)
{
    seamClock().timers.append(this);
    connect(&m_timer, &QTimer::timeout, this, &SeamTimer::fire);
}

SeamTimer::~SeamTimer()
{
    seamClock().timers.removeOne(this);
}

void SeamTimer::setInterval(int ms)
{
    m_interval = ms;
    m_timer.setInterval(ms);
}

void SeamTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_timer.setSingleShot(singleShot);
}

void SeamTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void SeamTimer::start()
{
    if (seamClock().installed) {
        m_manualActive = true;
        m_due = seamClock().now + m_interval;
        return;
    }
    m_timer.start();
}

void SeamTimer::stop()
{
    m_manualActive = false;
    m_timer.stop();
}

bool SeamTimer::isActive() const
{
    return m_manualActive || m_timer.isActive();
}

// The timer is a child of the context, so destroying the context first cancels the action.
void SeamTimer::singleShot(int ms, QObject *context, std::function<void()> action)
{
    auto *timer = new SeamTimer(context ? context : QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &SeamTimer::timeout, timer, [timer, action = std::move(action)] {
        // The action runs last because it may destroy the context and the timer with it.
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start(ms);
}

void SeamTimer::fire()
{
    Q_EMIT timeout();
}

void ManualClock::install()
{
    ClockState &c = seamClock();
    c.installed = true;
    c.now = 0;
    // Timers already running move over to the manual clock with their full interval ahead.
    for (SeamTimer *timer : std::as_const(c.timers)) {
        if (timer->m_timer.isActive()) {
            timer->m_timer.stop();
            timer->m_manualActive = true;
            timer->m_due = timer->m_interval;
        }
    }
}

void ManualClock::uninstall()
{
    ClockState &c = seamClock();
    c.installed = false;
    // Timers waiting on the manual clock become inactive; they do not resume in real time.
    for (SeamTimer *timer : std::as_const(c.timers))
        timer->m_manualActive = false;
}

bool ManualClock::installed()
{
    return seamClock().installed;
}

qint64 ManualClock::now()
{
    return seamClock().now;
}

void ManualClock::advance(int ms)
{
    ClockState &c = seamClock();
    if (!c.installed)
        return;
    const qint64 target = c.now + ms;
    // The search starts afresh after each firing, since a slot may start, stop or delete timers.
    // For equal due times the strict comparison picks the one created first. A repeating 100 ms
    // timer started at 0 fires at 100 and 200 during advance(250).
    for (;;) {
        SeamTimer *next = nullptr;
        qint64 due = std::numeric_limits<qint64>::max();
        for (SeamTimer *timer : std::as_const(c.timers)) {
            if (timer->m_manualActive && timer->m_due <= target && timer->m_due < due) {
                next = timer;
                due = timer->m_due;
            }
        }
        if (!next)
            break;
        c.now = due;
        // The state is settled before firing, so a slot can stop or restart its timer, or delete
        // it.
        if (next->m_singleShot)
            next->m_manualActive = false;
        else
            next->m_due = due + std::max(1, next->m_interval);
        next->fire();
    }
    c.now = target;
}
