/*
 * Checks the loading wave at two levels. The table test asks single dots for their bar states at
 * chosen points of the cycle, with no animation involved. The widget test looks at layout and
 * controller settings, then halts the controller at a known time and measures the bars in a
 * rendered image.
 */
#include "widgets/paint/dot_container.h"
#include "widgets/paint/staggered_dots_wave.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVariantAnimation>

namespace {

struct BarCase
{
    const char *name;
    int dot;
    qreal value;
    // Each holds opacity, vertical shift (negative is up) and height. A hidden bar has opacity 0
    // but still has a definite place and height, which are compared too.
    DotContainer::Bar rising, falling;
};

void PrintTo(const BarCase &c, std::ostream *os)
{
    *os << c.name;
}

class WaveBars : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(WaveBars, FollowTheDotsIntervals)
{
    const BarCase &c = GetParam();
    StaggeredDotsWave wave;
    // Values between an interval's ends are interpolated linearly. At 0.14 dot 1 is halfway
    // through growing: 6.5 + (35 - 6.5) / 2 = 20.75. At 0.61 it is halfway through falling, so its
    // shift is -5.
    const DotContainer::Bars bars = wave.dot(c.dot)->barsAt(c.value);
    auto expectBar = [](const DotContainer::Bar &got, const DotContainer::Bar &want) {
        EXPECT_DOUBLE_EQ(got.opacity, want.opacity);
        EXPECT_NEAR(got.dy, want.dy, 1e-9);
        EXPECT_NEAR(got.height, want.height, 1e-9);
    };
    {
        SCOPED_TRACE("rising");
        expectBar(bars.rising, c.rising);
    }
    {
        SCOPED_TRACE("falling");
        expectBar(bars.falling, c.falling);
    }
}

// Dot 2 (index 1): rise 0.27–0.37, fall 0.56–0.66, grow 0.09–0.19, shrink 0.37–0.47, peak 35.
// Dot 1 (index 0) peaks at 20 and grows over 0–0.1.
INSTANTIATE_TEST_SUITE_P(Cases, WaveBars,
                         ::testing::Values(BarCase{"AtRest", 1, 0.0, {1, 0, 6.5}, {0, -10, 35}},
                                           BarCase{"HalfGrown", 1, 0.14, {1, 0, 20.75}, {0, -10, 35}},
                                           BarCase{"GrownNotRisen", 1, 0.2, {1, 0, 35}, {0, -10, 35}},
                                           BarCase{"HalfRisen", 1, 0.32, {1, -5, 35}, {0, -10, 35}},
                                           // At the end of the rise both show, one over the other.
                                           BarCase{"TopOfTheRise", 1, 0.37, {1, -10, 35}, {1, -10, 35}},
                                           BarCase{"ShrunkAtTheTop", 1, 0.5, {0, -10, 35}, {1, -10, 6.5}},
                                           BarCase{"HalfFallen", 1, 0.61, {0, -10, 35}, {1, -5, 6.5}},
                                           BarCase{"BackAtRest", 1, 0.9, {0, -10, 35}, {1, 0, 6.5}},
                                           BarCase{"FirstDotPeaksLower", 0, 0.1, {1, 0, 20}, {0, -10, 20}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StaggeredDotsWave, FiveBarsInA50BoxDrivenByOneRepeatingController)
{
    StaggeredDotsWave wave;
    wave.show();
    EXPECT_EQ(wave.size(), QSize(50, 50));
    QVariantAnimation *controller = wave.controller();
    EXPECT_EQ(controller->state(), QAbstractAnimation::Running);
    EXPECT_EQ(controller->duration(), 1600);
    // In Qt a loop count of -1 repeats until stopped.
    EXPECT_EQ(controller->loopCount(), -1);
    // Spread with equal room between and none at the ends.
    EXPECT_EQ(wave.dot(0)->x(), 0);
    // QRect::right() is left + width - 1, hence 49 in a box 50 wide.
    EXPECT_EQ(wave.dot(4)->geometry().right(), 49);
    const int gap1 = wave.dot(1)->x() - wave.dot(0)->geometry().right();
    const int gap3 = wave.dot(3)->x() - wave.dot(2)->geometry().right();
    // Positions are whole pixels, so equal gaps may differ by one after rounding.
    EXPECT_LE(std::abs(gap1 - gap3), 1);

    // Stopped at 0.2 of the cycle, the second bar stands 35 high around the middle and the
    // first has only started to rise.
    controller->pause();
    // 320 of 1600 ms is 0.2. The pause comes first so that the running clock cannot move the value
    // on before the image is taken.
    controller->setCurrentTime(320);
    EXPECT_DOUBLE_EQ(wave.dot(1)->value(), 0.2);
    QImage image(wave.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    wave.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Counts the inked pixels in one column, which for a column through a bar's middle is the
    // bar's height.
    auto inkedRows = [&](int x) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return n;
    };
    const int mid1 = wave.dot(1)->geometry().center().x();
    // At 0.2 this bar has finished growing (0.19) and not begun to rise (0.27). The tolerance of
    // one row allows for antialiased ends.
    EXPECT_NEAR(inkedRows(mid1), 35, 1);
    EXPECT_GT(qAlpha(image.pixel(mid1, 25)), 128);
    EXPECT_NEAR(inkedRows(wave.dot(0)->geometry().center().x()), 20, 1);
}

} // namespace
