/*
 * Checks a number that counts from a begin to an end value and calls onEnd when it gets there.
 * Most tests pause the underlying animation and set its time by hand, so the values do not depend
 * on the machine's speed; the last one lets it run in real time.
 */
#include "widgets/tab_bar/number_animation.h"

#include "util/firm_config_scope.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVariantAnimation>

namespace {

class NumberAnimationTest : public ::testing::Test
{
protected:
    // The animation held still so that its clock is set by the test alone.
    std::unique_ptr<NumberAnimation> make(double begin, double end)
    {
        NumberAnimation::Params p;
        p.begin = begin;
        p.end = end;
        // Counts into the fixture, which outlives the animations the tests hold as locals.
        p.onEnd = [this] { ++m_ends; };
        auto a = std::make_unique<NumberAnimation>(p);
        a->animation()->pause();
        return a;
    }

    static void at(NumberAnimation &a, int ms)
    {
        // Paused again on every call, so that a clock set going in the meantime cannot move the
        // value on.
        a.animation()->pause();
        a.animation()->setCurrentTime(ms);
    }

    FirmConfigScope m_firm{numberConfig(0)};
    int m_ends = 0;
};

TEST_F(NumberAnimationTest, CountsToTheEndInItsDurationAndTellsOnEveryFrameThere)
{
    auto a = make(0, 100);
    EXPECT_EQ(a->animation()->duration(), NumberAnimation::kDurationMs);
    at(*a, 250);
    EXPECT_GT(a->value(), 50) << "ease-out runs ahead of the clock";
    EXPECT_LT(a->value(), 100);
    EXPECT_EQ(m_ends, 0);
    at(*a, NumberAnimation::kDurationMs);
    EXPECT_DOUBLE_EQ(a->value(), 100);
    EXPECT_EQ(m_ends, 1);
    // Each later frame or rebuild with the same end tells again.
    a->setEnd(100);
    EXPECT_EQ(m_ends, 2);
    TotalText::Params shown;
    shown.total = 100;
    // Compared with a TotalText built for 100, so the test does not fix the number format itself.
    EXPECT_EQ(a->totalText()->amountText(), TotalText(shown).amountText());
}

// Here the value equals the end from the first frame on, yet neither a frame nor setEnd(0) may
// call onEnd.
TEST_F(NumberAnimationTest, FromZeroToZeroNeverTellsTheEnd)
{
    auto a = make(0, 0);
    for (int ms : {0, 250, NumberAnimation::kDurationMs})
        at(*a, ms);
    a->setEnd(0);
    EXPECT_EQ(m_ends, 0);
}

TEST_F(NumberAnimationTest, ANewEndMidRunContinuesFromTheShownValue)
{
    auto a = make(0, 100);
    at(*a, 250);
    const double shown = a->value();
    a->setEnd(200);
    // Time 0 of the new run must give the value shown before setEnd(), not the old begin of 0;
    // otherwise the number would jump back.
    at(*a, 0);
    EXPECT_DOUBLE_EQ(a->value(), shown);
    at(*a, NumberAnimation::kDurationMs);
    EXPECT_DOUBLE_EQ(a->value(), 200);
}

TEST_F(NumberAnimationTest, RunsByItselfToTheEnd)
{
    NumberAnimation::Params p;
    p.end = 8;
    p.onEnd = [this] { ++m_ends; };
    NumberAnimation a(p);
    // The wait keeps the event loop turning, which the animation needs to advance, and gives up
    // after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ends > 0; }, 5000));
    EXPECT_DOUBLE_EQ(a.value(), 8);
}

} // namespace
