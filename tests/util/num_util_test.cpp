/*
 * Checks decimal arithmetic on doubles and on texts, rounding to a decimal unit, and the way back
 * to the nearest double. Decimals are mostly compared as text, since a double could hide a wrong
 * digit, and tables of named cases feed the two parameterized tests. Unusable input has to come
 * back as a failed result rather than as a number.
 */
#include "util/num_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumUtilTest, AddsAndSubtractsExactly)
{
    // Plain double addition gives 0.30000000000000004 here, which is not equal to the literal 0.3.
    EXPECT_EQ(NumUtil::add(0.1, 0.2).value(), 0.3);
    EXPECT_EQ(NumUtil::subtract(0.3, 0.1).value(), 0.2);
    EXPECT_EQ(NumUtil::add(1e-7, 1).value(), 1.0000001);
    EXPECT_EQ(NumUtil::subtract(-2.5, 0.25).value(), -2.75);
    EXPECT_EQ(NumUtil::addDec(0.1, 0.2)->toString(), "0.3");
    EXPECT_EQ(NumUtil::subtractDec(1, 1)->toString(), "0");
    // The answer has 21 digits, more than a double can hold, so only the Dec form can show it.
    EXPECT_EQ(NumUtil::subtractDec(1e21, 1)->toString(), "999999999999999999999");
}

struct DecCase
{
    const char *name;
    const char *a;
    const char *b;
    const char *sum;
    const char *difference;
    // GoogleTest finds this by argument lookup and prints the case name in messages instead of the
    // raw bytes.
    friend void PrintTo(const DecCase &c, std::ostream *os) { *os << c.name; }
};

class NumUtilTextTest : public ::testing::TestWithParam<DecCase>
{
};

TEST_P(NumUtilTextTest, ExactOnTexts)
{
    const DecCase &c = GetParam();
    const Result<Decimal> sum = NumUtil::addDecStr(c.a, c.b);
    const Result<Decimal> diff = NumUtil::subtractDecStr(c.a, c.b);
    ASSERT_TRUE(sum.ok());
    ASSERT_TRUE(diff.ok());
    EXPECT_EQ(sum->toString(), c.sum);
    EXPECT_EQ(diff->toString(), c.difference);
}

INSTANTIATE_TEST_SUITE_P(Table, NumUtilTextTest,
                         ::testing::Values(DecCase{"Fractions", "1.10", "2.205", "3.305", "-1.105"},
                                           DecCase{"Exponent", "1e2", "0.5", "100.5", "99.5"},
                                           DecCase{"NegativeExponent", "-2.5E-3", "+1", "0.9975", "-1.0025"},
                                           DecCase{"LongDigits", "12345678901234567890.123456789", "0.000000001",
                                                   "12345678901234567890.12345679", "12345678901234567890.123456788"},
                                           DecCase{"Blanks", " 3 ", "4", "7", "-1"},
                                           DecCase{"LeadingPoint", ".5", "5.", "5.5", "-4.5"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RoundCase
{
    const char *name;
    const char *value;
    // Digits kept after the point; negative values round to tens and above, so -2 means units of
    // 100.
    int decimals;
    const char *floor;
    const char *ceiling;
    const char *nearest;
    friend void PrintTo(const RoundCase &c, std::ostream *os) { *os << c.name; }
};

class DecimalRoundTest : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(DecimalRoundTest, OnTheUnit)
{
    const RoundCase &c = GetParam();
    const Decimal d = Decimal::parse(c.value).value();
    EXPECT_EQ(d.rounded(c.decimals, Decimal::Rounding::Floor).toString(), c.floor);
    EXPECT_EQ(d.rounded(c.decimals, Decimal::Rounding::Ceiling).toString(), c.ceiling);
    EXPECT_EQ(d.rounded(c.decimals, Decimal::Rounding::HalfAwayFromZero).toString(), c.nearest);
}

// Floor and ceiling go by value, not by size: -2.675 to two places gives -2.68 and -2.67, and the
// half goes away from zero to -2.68. With 12.5 and -5 the unit is 100000, so the floor is 0 and
// the ceiling 100000. A negative value that rounds to nothing prints as 0, without a sign.
INSTANTIATE_TEST_SUITE_P(Table, DecimalRoundTest,
                         ::testing::Values(RoundCase{"OnUnitUnchanged", "0.29", 2, "0.29", "0.29", "0.29"},
                                           RoundCase{"CoarserThanUnit", "1200", -2, "1200", "1200", "1200"},
                                           RoundCase{"Half", "2.675", 2, "2.67", "2.68", "2.68"},
                                           RoundCase{"NegativeHalf", "-2.675", 2, "-2.68", "-2.67", "-2.68"},
                                           RoundCase{"BelowHalf", "-0.0049", 2, "-0.01", "0", "0"},
                                           RoundCase{"ToHundreds", "-150", -2, "-200", "-100", "-200"},
                                           RoundCase{"UnitAboveEveryDigit", "12.5", -5, "0", "100000", "0"},
                                           RoundCase{"NegativeUnitAboveEveryDigit", "-99999", -5, "-100000", "0",
                                                     "-100000"},
                                           RoundCase{"Zero", "0", -3, "0", "0", "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NumUtilTest, BadInputIsAnError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(NumUtil::add(nan, 1).ok());
    EXPECT_FALSE(NumUtil::subtract(1, inf).ok());
    EXPECT_FALSE(NumUtil::addDec(-inf, 1).ok());
    for (const char *bad : {"", "abc", "1.2.3", "1e", "--1", "1,5", ".", "1e5x"})
        EXPECT_FALSE(NumUtil::addDecStr(bad, "1").ok()) << bad;
    // A huge exponent is refused instead of building a number of that many digits.
    EXPECT_FALSE(NumUtil::addDecStr("1e999999999", "1").ok());
}

TEST(NumUtilTest, NearestDoubleOfExactResult)
{
    // These digits are the start of the exact value of the double 0.1, so it is the nearest one.
    EXPECT_EQ(Decimal::parse("0.1000000000000000055511151231257827").value().toDouble(), 0.1);
    EXPECT_EQ(Decimal::parse("1e400").value().toDouble(), std::numeric_limits<double>::infinity());
    // Too small for a double; the comparison holds for a zero of either sign.
    EXPECT_EQ(Decimal::parse("-1e-400").value().toDouble(), 0.0);
    // Equality goes by value, not by spelling: 2.50 and 25e-1 are both 2.5.
    EXPECT_EQ(Decimal::parse("2.50").value(), Decimal::parse("25e-1").value());
}

} // namespace
