/*
 * Checks that numbers turn into the shortest text that reads back as the same value, and that the
 * short form leaves out the ".0" of a whole number.
 */
#include "util/real_text.h"

#include <gtest/gtest.h>

struct RealCase
{
    double value;
    const char *text;
    friend void PrintTo(const RealCase &c, std::ostream *os) { *os << c.text; }
};

class RealTextTest : public ::testing::TestWithParam<RealCase>
{
};

TEST_P(RealTextTest, WritesShortestRoundTrip)
{
    EXPECT_EQ(realToText(GetParam().value), GetParam().text);
}

// The rows sit on both sides of the change to exponent form: 0.000001 stays plain but 1e-7 does
// not, and 123456789012345680000.0 stays plain but 1e21 becomes "1e+21". Whole values and zero
// keep their ".0".
INSTANTIATE_TEST_SUITE_P(Table, RealTextTest,
                         ::testing::Values(RealCase{3.0, "3.0"}, RealCase{0.5, "0.5"}, RealCase{12.5, "12.5"},
                                           RealCase{0.00001, "0.00001"}, RealCase{0.000001, "0.000001"},
                                           RealCase{1e-7, "1e-7"}, RealCase{1e21, "1e+21"},
                                           RealCase{1.5e21, "1.5e+21"}, RealCase{123456789012345680000.0, "123456789012345680000.0"},
                                           RealCase{-2.25, "-2.25"}, RealCase{0.1 + 0.2, "0.30000000000000004"},
                                           RealCase{0.0, "0.0"}, RealCase{1234567.0, "1234567.0"},
                                           RealCase{-1.25e-8, "-1.25e-8"}),
                         [](const auto &info) { return "row" + std::to_string(info.index); });

TEST(RealTextTest, ShortFormDropsWholeSuffix)
{
    EXPECT_EQ(realToShortQString(3.0), "3");
    EXPECT_EQ(realToShortQString(2.5), "2.5");
}
