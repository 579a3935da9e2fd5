/*
 * Tests the grid's animation helpers on a manual clock: the easing curves, the ticker that
 * produces frames, the controller that runs a value between 0 and 1, and the animation between two
 * given values. Frames come every 16 ms, with an extra one exactly at the set length, so an end
 * value is reached exactly and not a frame late. The checks therefore stop 1 ms before an end and
 * again on it. The last test destroys animations from inside their own callbacks.
 */
#include "widgets/grid/data_grid/helper/grid_animation.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

// Values worked out apart from the code (Newton's method on the curve's parameter).
TEST(GridAnimationTest, CurvesMeetTheirReferencePointsAndEnds)
{
    // One curve with the values expected a quarter, half and three quarters of the way.
    struct Row
    {
        const char *name;
        double (*curve)(double);
        double at25, at50, at75;
    };
    const Row rows[] = {
        {"ease", GridCurves::ease, 0.408511, 0.802403, 0.960459},
        {"fastOutSlowIn", GridCurves::fastOutSlowIn, 0.236587, 0.775561, 0.959368},
        {"easeOutCirc", GridCurves::easeOutCirc, 0.841332, 0.958586, 0.992819},
        {"linear", GridCurves::linear, 0.25, 0.5, 0.75},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The ends are compared exactly, without a tolerance, since an animation has to finish on
        // its target value.
        EXPECT_EQ(r.curve(0), 0);
        EXPECT_EQ(r.curve(1), 1);
        EXPECT_NEAR(r.curve(0.25), r.at25, 1e-5);
        EXPECT_NEAR(r.curve(0.5), r.at50, 1e-5);
        EXPECT_NEAR(r.curve(0.75), r.at75, 1e-5);
        // Walks the curve in 100 steps. It may stand still but must not run backwards.
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = r.curve(i / 100.0);
            EXPECT_GE(v, last);
            last = v;
        }
    }
    // Control points on the diagonal make the curve a straight line, so the result must equal the
    // input.
    const GridCurve straight = GridCurves::cubic(1 / 3.0, 1 / 3.0, 2 / 3.0, 2 / 3.0);
    EXPECT_NEAR(straight(0.3), 0.3, 1e-6);
}

TEST(GridAnimationTest, TickerFramesEvery16MillisecondsAndLandsOnItsLength)
{
    ManualGridScheduler clock;
    std::vector<qint64> frames;
    // The callback is given the milliseconds since the start, not the time since the last frame.
    GridTicker ticker(clock, [&](qint64 ms) { frames.push_back(ms); });
    ticker.start(40);
    clock.advance(60);
    // Nothing stops it at its length: it ticks on at 16 ms frames after the exact landing.
    EXPECT_EQ(frames, (std::vector<qint64>{16, 32, 40, 56}));
    ticker.stop();
    clock.advance(100);
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(GridAnimationTest, ControllerRunsForwardsAndBackFromWhereItStands)
{
    ManualGridScheduler clock;
    // 250 ms is the time for the whole way from 0 to 1; a shorter way takes its share of it.
    GridAnimationController c(clock, 250);
    std::vector<GridAnimationController::Status> statuses;
    int ticks = 0;
    c.onStatus = [&](GridAnimationController::Status s) { statuses.push_back(s); };
    c.onTick = [&] { ++ticks; };

    c.forward();
    EXPECT_TRUE(c.isAnimating());
    // 128 ms is exactly eight frames, so the value is that of a frame just drawn.
    clock.advance(128);
    EXPECT_NEAR(c.value(), 128 / 250.0, 1e-9);
    // At 249 ms the last frame was the one at 240, so the value is still below 1.
    clock.advance(121);
    EXPECT_LT(c.value(), 1);
    clock.advance(1);
    EXPECT_EQ(c.value(), 1);
    EXPECT_FALSE(c.isAnimating());
    EXPECT_EQ(ticks, 16); // 15 frames of 16 ms and the landing at 250
    using S = GridAnimationController::Status;
    EXPECT_EQ(statuses, (std::vector<S>{S::Forward, S::Completed}));

    c.forward(); // already there: nothing runs, nothing is told
    EXPECT_FALSE(c.isAnimating());
    EXPECT_EQ(statuses.size(), 2u);

    c.setValue(0.5);
    EXPECT_EQ(c.status(), S::Forward);
    // From 0.5 the way back takes 125 of the 250 ms, so 124 ms are one too few.
    c.reverse(); // half the way back takes half the time
    clock.advance(124);
    EXPECT_GT(c.value(), 0);
    clock.advance(1);
    EXPECT_EQ(c.value(), 0);
    EXPECT_EQ(c.status(), S::Dismissed);

    c.forward();
    clock.advance(50);
    c.stop();
    const double stoppedAt = c.value();
    clock.advance(500);
    EXPECT_EQ(c.value(), stoppedAt);
    EXPECT_EQ(c.status(), S::Forward); // stopping keeps the status
}

TEST(GridAnimationTest, ValueAnimationEndsExactlyAndStoppingSilencesIt)
{
    ManualGridScheduler clock;
    std::vector<double> values;
    int done = 0;
    GridValueAnimation a(
        clock, 10, 110, 100, GridCurves::linear, [&](double v) { values.push_back(v); }, [&] { ++done; });
    a.start();
    clock.advance(99);
    EXPECT_TRUE(a.isRunning());
    EXPECT_NEAR(a.velocity(), 1000, 1e-6); // 100 units in 100 ms
    EXPECT_EQ(done, 0);
    clock.advance(1);
    EXPECT_EQ(values.back(), 110);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(a.velocity(), 0);

    values.clear();
    a.start();
    // Time for the frames at 16 and 32 ms, which give the two values counted below. After stop
    // neither a value nor the end is reported, so done stays at 1 from the first run.
    clock.advance(32);
    a.stop();
    clock.advance(500);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(done, 1);
}

TEST(GridAnimationTest, AnAnimationMayBeDestroyedFromItsOwnCallback)
{
    ManualGridScheduler clock;
    auto controller = std::make_unique<GridAnimationController>(clock, 100);
    // Destroys the controller while it is still running this callback. After calling it, the
    // controller must not touch its own members again.
    controller->onTick = [&] { controller.reset(); };
    controller->forward();
    clock.advance(16);
    EXPECT_EQ(controller, nullptr);

    std::unique_ptr<GridValueAnimation> value;
    int done = 0;
    // Here the destruction comes in the last frame, between reporting the value and reporting the
    // end. The value lands exactly on 1, so the comparison in the callback can be an exact one.
    value = std::make_unique<GridValueAnimation>(
        clock, 0, 1, 32, GridCurves::ease,
        [&](double v) {
            if (v == 1)
                value.reset();
        },
        [&] { ++done; });
    value->start();
    clock.advance(100);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(done, 0); // destroyed in its last frame: the end is not reported
    EXPECT_EQ(clock.pendingTimers(), 0);
}
