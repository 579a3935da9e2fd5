/*
 * Tests the countdown widget with a timer that fires by hand, so that no test waits for real time.
 * The test and the countdown share that timer: the countdown starts and cancels it, and the test
 * calls tick(). Each tick that gets through makes the countdown work out the time left, call its
 * builder and show the widget it returns. The builders record what they were given, so the order
 * and number of builds can be checked as well as the final text.
 */
#include "widgets/display/countdown.h"

#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include <memory>

using namespace std::chrono;

namespace {

// Ticks when the test says so.
class ManualTimer final : public CountdownTimer
{
public:
    // Keeps the callback instead of scheduling it; starting again replaces both the interval and
    // the callback.
    void start(milliseconds interval, std::function<void()> onTick) override
    {
        m_interval = interval;
        m_onTick = std::move(onTick);
        m_active = true;
    }
    void cancel() override
    {
        m_active = false;
        // Counted even when the timer is already inactive, so that a needless cancel shows up in a
        // test.
        ++cancels;
    }
    bool isActive() const override { return m_active; }

    // One period of the timer; nothing once cancelled.
    void tick()
    {
        // cancel() leaves the callback in place, so the active flag is what keeps a late tick from
        // calling into a countdown that is gone.
        if (m_active && m_onTick)
            m_onTick();
    }
    milliseconds interval() const { return m_interval; }

    int cancels = 0;

private:
    milliseconds m_interval{0};
    std::function<void()> m_onTick;
    bool m_active = false;
};

// A countdown whose builder writes the remaining milliseconds into a label and records them.
struct Counting
{
    // The builder captures `this`, so the object must stay where it was built. It already runs
    // once during construction: `seen` holds one entry before the first tick.
    explicit Counting(milliseconds duration)
    {
        countdown =
            std::make_unique<Countdown>(Countdown::Params{.duration = duration,
                                                          .builder =
                                                              [this](QWidget *, milliseconds left) {
                                                                  seen.append(left.count());
                                                                  return new QLabel(QString::number(left.count()));
                                                              },
                                                          .timer = timer});
    }
    // The cast holds because the builder above returns nothing but a QLabel.
    QString shownText() const { return static_cast<QLabel *>(countdown->shown())->text(); }

    // Members are destroyed in reverse order, so the countdown goes first, while the timer and the
    // list its builder writes to still exist.
    std::shared_ptr<ManualTimer> timer = std::make_shared<ManualTimer>();
    QList<qint64> seen;
    std::unique_ptr<Countdown> countdown;
};

} // namespace

TEST(Countdown, CountsDownInWholeSecondsAndStopsAtZero)
{
    // 2500 is shown as given; the first tick drops the half second and takes one off, 2 - 1 = 1 s.
    // Zero is shown for a full period while the timer still runs, and the next tick builds 0 once
    // more and stops, hence the two zeros in `seen`.
    Counting c(milliseconds(2500));
    EXPECT_EQ(c.timer->interval(), seconds(1));
    EXPECT_EQ(c.shownText(), "2500");
    c.timer->tick();
    EXPECT_EQ(c.shownText(), "1000") << "the fraction is dropped at the first tick";
    c.timer->tick();
    EXPECT_EQ(c.shownText(), "0");
    EXPECT_TRUE(c.countdown->isRunning());
    c.timer->tick();
    EXPECT_FALSE(c.countdown->isRunning()) << "the tick at zero stops the timer";
    EXPECT_EQ(c.countdown->remaining(), milliseconds(0));
    EXPECT_EQ(c.seen, (QList<qint64>{2500, 1000, 0, 0}));
    c.timer->tick();
    EXPECT_EQ(c.seen.size(), 4) << "no tick after the stop";
}

TEST(Countdown, NegativeDurationShowsZeroAndStops)
{
    // A negative duration is raised to 0 at once, so one tick is enough to stop, just as for a
    // duration of zero.
    Counting c(milliseconds(-4000));
    EXPECT_EQ(c.shownText(), "0");
    c.timer->tick();
    EXPECT_FALSE(c.countdown->isRunning());
    EXPECT_EQ(c.seen, (QList<qint64>{0, 0}));
    // A new negative duration from the parent shows zero too.
    c.countdown->setDuration(milliseconds(-1));
    EXPECT_EQ(c.shownText(), "0");
}

TEST(Countdown, NewDurationGoesOnFromItButAStoppedCountdownStaysStopped)
{
    Counting c(milliseconds(5000));
    c.timer->tick();
    EXPECT_EQ(c.shownText(), "4000");
    // The same duration again (an unchanged rebuild of the parent) keeps counting where it is.
    c.countdown->setDuration(milliseconds(5000));
    EXPECT_EQ(c.countdown->remaining(), milliseconds(4000));
    // A different duration replaces the time left straight away, without waiting for a tick: 4000
    // becomes 60000, and the running timer goes on from there.
    c.countdown->setDuration(milliseconds(60000));
    EXPECT_EQ(c.shownText(), "60000");
    c.timer->tick();
    EXPECT_EQ(c.shownText(), "59000");

    // From 1000 it takes two ticks to stop: the first shows 0, the second finds nothing left.
    c.countdown->setDuration(milliseconds(1000));
    c.timer->tick();
    c.timer->tick();
    ASSERT_FALSE(c.countdown->isRunning());
    // The new duration is still shown although the timer stays off, so the text and isRunning()
    // have to be checked separately.
    c.countdown->setDuration(milliseconds(9000));
    EXPECT_EQ(c.shownText(), "9000");
    EXPECT_FALSE(c.countdown->isRunning()) << "a countdown that stopped at zero is not started again";
}

TEST(Countdown, LeavingTheScreenCancelsARunningTimerOnly)
{
    Counting running(milliseconds(3000));
    // Destroying the countdown stands for leaving the screen; the timer survives because the test
    // holds a share of it.
    running.countdown.reset();
    EXPECT_EQ(running.timer->cancels, 1);
    EXPECT_FALSE(running.timer->isActive());
    running.timer->tick();
    EXPECT_EQ(running.seen.size(), 1) << "no tick reaches a countdown that left the screen";

    Counting stopped(milliseconds(0));
    stopped.timer->tick();
    // The stop at zero is itself a cancel, so the count is 1 before the countdown is destroyed and
    // must not grow afterwards.
    ASSERT_EQ(stopped.timer->cancels, 1);
    stopped.countdown.reset();
    EXPECT_EQ(stopped.timer->cancels, 1) << "nothing to cancel once stopped";
}

TEST(Countdown, ShownWidgetIsReplacedAtEachTick)
{
    Counting c(milliseconds(2000));
    QPointer<QWidget> first = c.countdown->shown();
    c.timer->tick();
    // A QPointer turns null when its object is deleted. No event loop runs between the tick and
    // this check, so the old widget must be deleted at once and not by deleteLater().
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(c.countdown->shown()->parentWidget(), c.countdown.get());
    EXPECT_EQ(c.countdown->findChildren<QLabel *>().size(), 1);
}

TEST(Countdown, AWidgetHandedBackAgainIsKept)
{
    auto timer = std::make_shared<ManualTimer>();
    // The builder returns this same label each time, so the countdown must compare the new widget
    // with the shown one before deleting: dropping the old one blindly would destroy the one to be
    // shown.
    auto *label = new QLabel;
    Countdown c({.duration = seconds(3),
                 .builder =
                     [label](QWidget *, milliseconds left) {
                         label->setText(QString::number(left.count()));
                         return label;
                     },
                 .timer = timer});
    QPointer<QLabel> kept(label);
    timer->tick();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(c.shown(), label);
    EXPECT_EQ(label->text(), "2000");
}

TEST(Countdown, WithoutATimerSourceItRunsOnItsOwnTimer)
{
    Countdown c({.duration = seconds(10), .builder = [](QWidget *, milliseconds) { return new QLabel; }});
    EXPECT_TRUE(c.isRunning());
}

TEST(CountdownTexts, HoursMinutesAndSecondsWithTwoDigitsAtLeast)
{
    struct Row
    {
        const char *name;
        milliseconds left;
        CountdownTexts texts;
    };
    // Two digits are a minimum and not a limit, and hours take up everything above the minutes: 26
    // h stays 26, 100 h stays 100. 2500 ms holds 2 whole seconds, so it reads 02, and anything
    // below zero reads as zero.
    const Row rows[] = {
        {"one hour two minutes five seconds", hours(1) + minutes(2) + seconds(5), {"01", "02", "05"}},
        {"hours are not reduced to a day", hours(26), {"26", "00", "00"}},
        {"a hundred hours keep three digits", hours(100) + seconds(59), {"100", "00", "59"}},
        {"fractions dropped", milliseconds(2500), {"00", "00", "02"}},
        {"minutes over ten", minutes(59) + seconds(10), {"00", "59", "10"}},
        {"none left", milliseconds(0), {"00", "00", "00"}},
        {"negative", milliseconds(-5000), {"00", "00", "00"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CountdownTexts::of(r.left), r.texts);
    }
}

TEST(CountdownFormatted, TheBuilderGetsTheThreeTextsAtEveryTick)
{
    auto timer = std::make_shared<ManualTimer>();
    QStringList seen;
    CountdownFormatted c({.duration = hours(1) + minutes(2) + seconds(5),
                          .builder =
                              [&](QWidget *, const QString &h, const QString &m, const QString &s) {
                                  seen << h + ":" + m + ":" + s;
                                  return new QLabel(seen.last());
                              },
                          .timer = timer});
    EXPECT_EQ(timer->interval(), seconds(1));
    timer->tick();
    c.setDuration(seconds(61));
    timer->tick();
    // Four builds come from two ticks: construction gives 01:02:05, a tick 01:02:04,
    // setDuration(61 s) rebuilds at once as 00:01:01, and the last tick gives 00:01:00.
    EXPECT_EQ(seen, (QStringList{"01:02:05", "01:02:04", "00:01:01", "00:01:00"}));
}
