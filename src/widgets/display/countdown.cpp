/*
 * Runs a countdown on a periodic tick and shows what is left through a builder supplied by the
 * owner. The constructor draws the starting value before it starts the timer; each tick then
 * lowers the remaining time and rebuilds, until one that finds less than a second left cancels the
 * timer. CountdownFormatted wraps this countdown and hands its own builder three texts instead of
 * a time.
 */
#include "widgets/display/countdown.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono;

namespace {

class QtCountdownTimer final : public CountdownTimer
{
public:
    void start(milliseconds interval, std::function<void()> onTick) override
    {
        // Without this a second start would leave the earlier callback connected, and each timeout
        // would call both.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
        m_timer.start(interval);
    }
    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

QString twoDigits(qint64 n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

} // namespace

Countdown::Countdown(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_remaining(std::max(m_params.duration, milliseconds(0))),
      m_timer(m_params.timer ? m_params.timer : std::make_shared<QtCountdownTimer>())
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
    m_timer->start(m_params.interval, [this] { tick(); });
}

Countdown::~Countdown()
{
    if (m_timer->isActive())
        m_timer->cancel();
}

void Countdown::setDuration(milliseconds duration)
{
    // The comparison is with the duration last set, not with the time left, so passing the same
    // duration again does not restart the count.
    if (duration == m_params.duration)
        return;
    m_params.duration = duration;
    m_remaining = std::max(duration, milliseconds(0));
    rebuild();
}

void Countdown::tick()
{
    // Fractions of a second are dropped at the first tick: 2.5 s goes on as 1 s.
    const qint64 whole = duration_cast<seconds>(m_remaining).count();
    // A tick takes off one second whatever the interval is. From 3 s the ticks show 2, 1 and 0,
    // and the fourth finds 0 and cancels.
    if (whole > 0)
        m_remaining = seconds(whole - 1);
    else
        m_timer->cancel();
    rebuild();
}

void Countdown::rebuild()
{
    QWidget *next = m_params.builder ? m_params.builder(this, m_remaining) : nullptr;
    // A builder may hand back the widget it made before, updated in place.
    if (next == m_shown)
        return;
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        delete m_shown;
    }
    m_shown = next;
    if (m_shown)
        m_layout->addWidget(m_shown);
}

CountdownTexts CountdownTexts::of(milliseconds remaining)
{
    // 90061 s gives 25 hours, 1501 - 1500 = 1 minute and 90061 - 90060 = 1 second, written "25",
    // "01", "01".
    const qint64 total = std::max<qint64>(0, duration_cast<std::chrono::seconds>(remaining).count());
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 - 60 * hours;
    const qint64 secs = total - 60 * (total / 60);
    return {twoDigits(hours), twoDigits(minutes), twoDigits(secs)};
}

CountdownFormatted::CountdownFormatted(Params params, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Countdown::Builder build;
    // Without a builder, build stays empty and the countdown shows nothing; a wrapper around an
    // empty function would throw when called.
    if (params.builder) {
        build = [builder = std::move(params.builder)](QWidget *context, milliseconds remaining) {
            const CountdownTexts t = CountdownTexts::of(remaining);
            return builder(context, t.hours, t.minutes, t.seconds);
        };
    }
    m_countdown = new Countdown({.duration = params.duration,
                                 .interval = params.interval,
                                 .builder = std::move(build),
                                 .timer = std::move(params.timer)},
                                this);
    layout->addWidget(m_countdown);
}
