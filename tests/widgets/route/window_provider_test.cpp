/*
 * Checks the rectangle computed for a window within an area, first as plain arithmetic over a
 * table of cases, then on real widgets, where a height change must move the placed window.
 */
#include "widgets/route/window_provider.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <optional>

namespace {
struct GeometryCase
{
    // Also the test name suffix, so it must be unique and use only letters, digits or underscores.
    const char *name;
    QSizeF area;
    std::optional<qreal> width;
    std::optional<qreal> height;
    bool maxWindow;
    QRectF expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GeometryCase.
void PrintTo(const GeometryCase &c, std::ostream *os)
{
    *os << c.name;
}
class WindowProviderGeometry : public ::testing::TestWithParam<GeometryCase>
{
};
} // namespace

// A window without a requested size is 40 % of the width (468 to 688) and 90 % of the height,
// centred; a requested size is used as it is.
TEST_P(WindowProviderGeometry, SizeAndCentre)
{
    const GeometryCase &c = GetParam();
    // Height goes first and width last, the reverse of GeometryCase; both are optional reals, so a
    // swap would still compile.
    const WindowProvider p(c.height, c.maxWindow, c.area, c.width);
    EXPECT_EQ(p.geometry(), c.expected);
}

// Default: 40 % of 1000 is 400, raised to 468, so left is (1000 - 468) / 2 = 266. An oversized
// request is not clamped: (1000 - 1200) / 2 = -100.
INSTANTIATE_TEST_SUITE_P(
    Areas, WindowProviderGeometry,
    ::testing::Values(GeometryCase{"Default", {1000, 800}, {}, {}, false, {266, 40, 468, 720}},
                      GeometryCase{"WideArea", {2000, 800}, {}, {}, false, {656, 40, 688, 720}},
                      GeometryCase{"MiddleArea", {1500, 1000}, {}, {}, false, {450, 50, 600, 900}},
                      GeometryCase{"MaxWindow", {1000, 800}, 300, 200, true, {0, 0, 1000, 800}},
                      GeometryCase{"NarrowRequest", {1000, 800}, 300, {}, false, {350, 40, 300, 720}},
                      GeometryCase{"LargerThanTheArea", {1000, 800}, 1200, 1000, false, {-100, -100, 1200, 1000}}),
    [](const auto &info) { return std::string(info.param.name); });

// The window it places follows every notification, and its widgets find it.
TEST(WindowProviderPlace, WindowFollowsAndFindsIt)
{
    QWidget host;
    host.resize(1000, 800);
    auto *window = new QWidget(&host);
    auto *inner = new QWidget(window);
    auto *provider = new WindowProvider(std::nullopt, false, host.size(), std::nullopt);
    provider->place(window);
    EXPECT_EQ(window->geometry(), QRect(266, 40, 468, 720));
    EXPECT_EQ(WindowProvider::of(inner), provider);
    EXPECT_EQ(WindowProvider::of(&host), nullptr);
    // The top becomes (800 - 400) / 2 = 200; left and width stay.
    provider->windHeight = 400;
    provider->reSetWindowPosition();
    provider->notifyListeners();
    EXPECT_EQ(window->geometry(), QRect(266, 200, 468, 400));
    delete window;
}
