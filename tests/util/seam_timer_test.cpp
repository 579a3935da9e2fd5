/*
 * Drives timers with a clock moved by hand, so that order, repeats and restarts are checked
 * without real waiting. Each test first installs the clock through a scope object, and timers fire
 * inside advance().
 */
#include "util/seam_timer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
// Declared first in a test, it is destroyed last, so the manual clock outlives the timers.
struct ManualClockScope
{
    ManualClockScope() { ManualClock::install(); }
    ~ManualClockScope() { ManualClock::uninstall(); }
};
} // namespace

TEST(SeamTimerTest, ManualClockFiresDueTimersInOrderAndRepeats)
{
    ManualClockScope scope;
    QStringList fired;
    SeamTimer once;
    once.setSingleShot(true);
    SeamTimer repeat;
    SeamTimer chained;
    chained.setSingleShot(true);
    QObject::connect(&once, &SeamTimer::timeout, [&] {
        fired << QStringLiteral("once@%1").arg(ManualClock::now());
        chained.start(10); // started inside a timeout: due 10 later, still inside this advance
    });
    QObject::connect(&repeat, &SeamTimer::timeout, [&] { fired << QStringLiteral("repeat@%1").arg(ManualClock::now()); });
    QObject::connect(&chained, &SeamTimer::timeout, [&] { fired << QStringLiteral("chained@%1").arg(ManualClock::now()); });
    once.start(500);
    repeat.start(200);

    ManualClock::advance(499);
    EXPECT_EQ(fired, (QStringList{"repeat@200", "repeat@400"}));
    EXPECT_TRUE(once.isActive());
    // The clock goes from 499 to 510: once fires at 500 and starts chained, whose 10 end exactly
    // where this step does, so it still fires.
    ManualClock::advance(11);
    EXPECT_EQ(fired, (QStringList{"repeat@200", "repeat@400", "once@500", "chained@510"}));
    EXPECT_FALSE(once.isActive());
    EXPECT_FALSE(chained.isActive());

    repeat.stop();
    ManualClock::advance(1000);
    EXPECT_EQ(fired.size(), 4);
}

TEST(SeamTimerTest, StoppedBeforeItsTimeNeverFires)
{
    ManualClockScope scope;
    int fired = 0;
    SeamTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &SeamTimer::timeout, [&] { ++fired; });
    timer.start(500);
    ManualClock::advance(300);
    timer.stop();
    ManualClock::advance(500);
    timer.start(); // restarted: a full interval from now
    ManualClock::advance(499);
    EXPECT_EQ(fired, 0);
    // 499 + 1 makes the full 500; the 300 that passed before stop() do not count.
    ManualClock::advance(1);
    EXPECT_EQ(fired, 1);
}
