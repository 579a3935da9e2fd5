/*
 * Pins down how numbers become text and text becomes numbers, how a quantity is split over units,
 * and how a few string and map helpers behave. Tests that depend on number settings create a
 * FirmConfigScope first, and the functions under test pick it up without being passed it; calls
 * outside such a scope show what happens with no configuration. Two ways of rounding are kept
 * apart: numToStr rounds a product computed in double precision, while roundTo goes by the exact
 * binary value. So 0.015 to two places gives "0.02" from the first and 0.01 from the second.
 */
#include "firm_config_scope.h"

#include "util/pub_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct WriteCase
{
    const char *name;
    NumArg value;
    NumToStrOpts opts;
    const char *expected;
    // These two stand last with defaults, so a row gives them only when it departs from style 0
    // without padding.
    int style = 0;
    bool zeroPadding = false;
    friend void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }
};

class NumToStrTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(NumToStrTest, Writes)
{
    const WriteCase &c = GetParam();
    // Has to exist before the call and outlive it: numToStr takes style and padding from it, and a
    // number with len but no configuration gives def.
    FirmConfigScope config(numberConfig(c.style, c.zeroPadding));
    EXPECT_EQ(numToStr(c.value, c.opts), QString::fromUtf8(c.expected));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// 0.015 × 100 comes out as exactly 1.5 in double and rounds to 2, hence "0.02"; 1.005 × 100 stays
// just below 100.5 and gives 1. Trailing zeros are dropped unless padding is on, so that result is
// "1" or "1.00". Null, NaN, infinity and truth values give def, and so does zero with emptyZero.
// Text passes through untouched, even with a mask. Without len there is neither rounding nor
// grouping, so style 1 still writes "1234567".
INSTANTIATE_TEST_SUITE_P(
    Table, NumToStrTest,
    ::testing::Values(
        // f × 10^n in double precision, halves away from zero.
        WriteCase{"HalfUp_0_015", 0.015, {.len = 2}, "0.02"}, WriteCase{"HalfUp_0_125", 0.125, {.len = 2}, "0.13"},
        WriteCase{"HalfUp_8_345", 8.345, {.len = 2}, "8.35"}, WriteCase{"BinaryBelow_1_005", 1.005, {.len = 2}, "1"},
        WriteCase{"BinaryBelow_1_005_Padded", 1.005, {.len = 2}, "1.00", 0, true},
        WriteCase{"BinaryBelow_2_675", 2.675, {.len = 2}, "2.67"}, WriteCase{"Half_2_5_AtZero", 2.5, {.len = 0}, "3"},
        WriteCase{"Half_Minus2_5_AtZero", -2.5, {.len = 0}, "-3"}, WriteCase{"Half_0_5_AtZero", 0.5, {.len = 0}, "1"},
        WriteCase{"CarryIntoWhole", 0.999, {.len = 2}, "1"}, WriteCase{"LeadingZeroKept", 0.05, {.len = 2}, "0.05"},
        WriteCase{"PaddedToLen", 3, {.len = 2}, "3.00", 0, true},
        WriteCase{"TextUnchangedEvenMasked", "12.3456", {.len = 2, .mask = true}, "12.3456"},
        WriteCase{"Masked", 12.5, {.len = 2, .mask = true}, "***"},
        WriteCase{"NullGivesDef", nullptr, {.len = 2, .def = "-"}, "-"},
        WriteCase{"NaNGivesDef", kNaN, {.len = 2, .def = "-"}, "-"},
        WriteCase{"InfinityGivesDef", kInf, {.def = "-"}, "-"},
        WriteCase{"TruthValueGivesDef", Json(true), {.len = 2, .def = "-"}, "-"},
        WriteCase{"EmptyZero", 0.0, {.len = 2, .def = "-", .emptyZero = true}, "-"},
        WriteCase{"ShortestNoLen", 1234.5, {}, "1234.5"}, WriteCase{"WholeRealNoLen", 3.0, {}, "3"},
        WriteCase{"ShortestRoundTrip", 0.1 + 0.2, {}, "0.30000000000000004"},
        WriteCase{"IntegerNoLenNoGrouping", 1234567, {}, "1234567", 1},
        WriteCase{"SignPositive", 5, {.len = 2, .sign = true}, "+5"},
        WriteCase{"SignZero", 0, {.len = 2, .sign = true}, "0"},
        WriteCase{"SignNegative", -5, {.len = 2, .sign = true}, "-5"},
        WriteCase{"GroupedStyle1", 1234567.891, {.len = 2}, "1,234,567.89", 1},
        WriteCase{"JsonReal", Json(2.345), {.len = 2}, "2.35"}, WriteCase{"JsonText", Json("x"), {.len = 2}, "x"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumToStrTest, NeedsConfigurationForDecimals)
{
    // With no scope in force, a number that needs decimals gives def. Without len, numToStr still
    // writes the shortest text, and text still passes through.
    EXPECT_EQ(numToStr(1.5, {.len = 2, .def = "?"}), "?");
    EXPECT_EQ(numToStr(1.5), "1.5");
    EXPECT_EQ(roundToTotal(1.5, {.def = "?"}), "?");
    EXPECT_EQ(roundToTotal("abc"), "abc");
}

TEST(RoundFamilyTest, TotalsSignsAndDefaults)
{
    FirmConfigScope config(numberConfig(0));
    EXPECT_EQ(roundToTotal(5, {.sign = true}), "+5");
    // Zero gets no plus sign even when one is asked for. With emptyZero it gives way to def, and
    // roundToDiscount writes nothing for it when its second argument is true.
    EXPECT_EQ(roundToTotal(0, {.sign = true}), "0");
    EXPECT_EQ(roundToTotal(-5, {.sign = true}), "-5");
    EXPECT_EQ(roundToTotal(0, {.def = "-", .emptyZero = true}), "-");
    EXPECT_EQ(roundToQty(nullptr), "");
    EXPECT_EQ(roundToPrice(2.345), "2.35");
    EXPECT_EQ(roundToDiscount(0, true), "");
}

TEST(RoundFamilyTest, EachKindUsesItsOwnDecimals)
{
    FirmConfigValues v = numberConfig(0);
    // Four different values, so a function that read another kind's decimals would show it:
    // 1.23456 is "1.235" with three, "1.2" with one and "1.23" with two.
    v.decimalQty = 3;
    v.decimalPrice = 1;
    v.decimalTotal = 2;
    v.decimalDiscount = 0;
    FirmConfigScope config(v);
    EXPECT_EQ(roundToQty(1.23456), "1.235");
    EXPECT_EQ(roundToPrice(1.23456), "1.2");
    EXPECT_EQ(roundToTotal(1.23456), "1.23");
    EXPECT_EQ(roundToDiscount(1.5), "2");
}

TEST(RoundFamilyTest, UnsetDecimalsWriteShortestText)
{
    FirmConfigValues v = numberConfig(1);
    // Style 1 would group the digits, yet the expected text has no comma: with its decimals unset,
    // a total is written like numToStr without len.
    v.decimalTotal.reset();
    FirmConfigScope config(v);
    EXPECT_EQ(roundToTotal(1234.5678), "1234.5678");
}

TEST(RoundFamilyTest, CurrencySymbolJoinsTotalText)
{
    FirmConfigValues v = numberConfig(0);
    v.currency = QStringLiteral("¥");
    FirmConfigScope config(v);
    // The symbol is joined to the finished text, so it stays visible beside a mask and stands
    // alone when null gives empty text.
    EXPECT_EQ(roundToCurrency(12.5), "¥12.5");
    EXPECT_EQ(roundToCurrency(12.5, {.mask = true}), "¥***");
    EXPECT_EQ(roundToCurrency(nullptr), "¥");
    // Edits the configuration while the scope is alive, and the next call already follows it:
    // position 1 moves the symbol behind the number, and padding turns 12.5 into 12.50.
    config.change([](FirmConfigValues &v) {
        v.currencyPosition = 1;
        v.zeroPadding = true;
    });
    EXPECT_EQ(roundToCurrency(12.5), "12.50¥");
}

TEST(RoundFamilyTest, IntTextFollowsStyle)
{
    {
        // The braces end this scope before the next begins, so the two configurations do not
        // overlap. 12345.5 is an exact half and goes up to 12346 in both; only style 1 groups it.
        FirmConfigScope config(numberConfig(1));
        EXPECT_EQ(toIntStr(12345.5), "12,346");
    }
    FirmConfigScope config(numberConfig(0));
    EXPECT_EQ(toIntStr(12345.5), "12346");
}

TEST(RoundFamilyTest, StyleFourThroughTotals)
{
    FirmConfigScope config(numberConfig(4));
    EXPECT_EQ(roundToTotal(-1234.5), QString::fromUtf8("\u22121\u00A0234,5"));
}

struct RoundToCase
{
    const char *name;
    // Optional so that the Null row can pass no value, for which roundTo returns 0.
    std::optional<double> value;
    int n;
    double expected;
    friend void PrintTo(const RoundToCase &c, std::ostream *os) { *os << c.name; }
};

class RoundToTest : public ::testing::TestWithParam<RoundToCase>
{
};

TEST_P(RoundToTest, RoundsExactBinaryValue)
{
    const RoundToCase &c = GetParam();
    // EXPECT_EQ compares doubles with ==, so the result must be the very double the expected
    // literal stands for, not one close to it. Since -0.0 equals 0.0, MinusToZero accepts either
    // zero.
    EXPECT_EQ(roundTo(c.value, c.n), c.expected);
}

// The stored double decides: 0.015 lies just below its decimal value and goes to 0.01, 0.135 lies
// just above and goes to 0.14. 0.125 is stored exactly, a true half, and moves away from zero to
// 0.13, as -0.125 does to -0.13. Doubles from 2^52 upwards have no fraction, so 4503599627370497
// and 1.5e21 come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundToTest,
    ::testing::Values(RoundToCase{"BinaryBelow_0_015", 0.015, 2, 0.01}, RoundToCase{"Half_0_125", 0.125, 2, 0.13},
                      RoundToCase{"BinaryBelow_1_005", 1.005, 2, 1.0}, RoundToCase{"BinaryBelow_2_675", 2.675, 2, 2.67},
                      RoundToCase{"Half_2_5", 2.5, 0, 3.0}, RoundToCase{"Half_Minus2_5", -2.5, 0, -3.0},
                      RoundToCase{"Half_Minus0_125", -0.125, 2, -0.13},
                      RoundToCase{"BinaryAbove_0_135", 0.135, 2, 0.14}, RoundToCase{"BinaryBelow_1_45", 1.45, 1, 1.4},
                      RoundToCase{"Null", std::nullopt, 2, 0.0}, RoundToCase{"Integer", 7, 2, 7.0},
                      RoundToCase{"HugeUnchanged", 1.5e21, 2, 1.5e21}, RoundToCase{"TwentyDecimals", 0.1, 20, 0.1},
                      RoundToCase{"NearestDouble", 1.23456789, 4, 1.2346}, RoundToCase{"FarFromHalf", 19.994, 2, 19.99},
                      RoundToCase{"MinusFarFromHalf", -3.14159, 3, -3.142},
                      RoundToCase{"LargeHalf", 123456789.125, 2, 123456789.13},
                      RoundToCase{"BinaryBelow_0_285", 0.285, 2, 0.28}, RoundToCase{"MinusToZero", -0.001, 2, -0.0},
                      RoundToCase{"BeyondExactProducts", 4503599627370497.0, 0, 4503599627370497.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadNumberTest, ConvertsByKind)
{
    // The fraction is cut off towards zero, not rounded, so "-3.9" gives -3. "1E30", far beyond 64
    // bits, gives 0 just like text that is no number.
    EXPECT_EQ(strToInt("7.99"), 7);
    EXPECT_EQ(strToInt("-3.9"), -3);
    EXPECT_EQ(strToInt("abc"), 0);
    EXPECT_EQ(strToInt("1E30"), 0);
    EXPECT_EQ(strToDouble(""), 0.0);
    EXPECT_EQ(strToDouble(7), 7.0);
    EXPECT_EQ(strToDouble(nullptr), 0.0);
    EXPECT_EQ(strToDouble(2.5), 2.5);
    // With no configuration in force, the comma is read as a thousands mark.
    EXPECT_EQ(strToDouble("1,234.5"), 1234.5);
    // A JSON truth value is not taken for 1; like null and empty text it gives 0.
    EXPECT_EQ(dynamicToDouble(Json(true)), 0.0);
    EXPECT_EQ(dynamicToDouble(5), 5.0);
    EXPECT_EQ(dynamicToDouble(""), 0.0);
    EXPECT_EQ(dynamicToDouble(Json("12.5")), 12.5);
    EXPECT_EQ(dynamicToDouble(Json(nullptr)), 0.0);
}

TEST(ReadNumberTest, FollowsConfiguredStyle)
{
    // Style 3 swaps the marks: the dot groups and the comma starts the decimals, so "1.234,9" is
    // 1234.9 and strToInt cuts it to 1234. A value that is already a number is not affected.
    FirmConfigScope config(numberConfig(3));
    EXPECT_EQ(strToDouble("1.234,5"), 1234.5);
    EXPECT_EQ(strToInt("1.234,9"), 1234);
    EXPECT_EQ(dynamicToDouble(1234), 1234.0);
}

TEST(DigitLenTest, CountsShortestDecimals)
{
    EXPECT_EQ(digitLen(0.1), 1);
    EXPECT_EQ(digitLen(100.0), 0);
    EXPECT_EQ(digitLen(1.25), 2);
    // Counts decimals in the shortest text that reads back as the same double, here
    // 0.30000000000000004.
    EXPECT_EQ(digitLen(0.1 + 0.2), 17);
}

struct MultiRateCase
{
    const char *name;
    double quantity;
    int decimalQty;
    const char *divider;
    const char *expected;
    friend void PrintTo(const MultiRateCase &c, std::ostream *os) { *os << c.name; }
};

class MultiRateTest : public ::testing::TestWithParam<MultiRateCase>
{
};

TEST_P(MultiRateTest, SplitsOverUnits)
{
    const MultiRateCase &c = GetParam();
    FirmConfigScope config(numberConfig(0, false, c.decimalQty));
    // The smaller rate goes in first, so the check on units[0] proves that the call reordered the
    // list.
    QList<Json> units = {Json{{"unit_rate", 1}, {"name", "个"}}, Json{{"unit_rate", 12}, {"name", "箱"}}};
    EXPECT_EQ(getMultiRateStr(c.quantity, units, QString::fromUtf8(c.divider)), QString::fromUtf8(c.expected));
    // The caller's list is left sorted, largest rate first.
    EXPECT_EQ(units[0]["name"], "箱");
}

// 30 over the rates 12 and 1 gives 2 boxes for 24 and leaves 6 pieces. A unit with a count of zero
// is left out, so 24 shows boxes only and 0 gives empty text. The minus stands once, in front. A
// fraction stays with the last unit. In double, 24.3 - 24 is about 0.3000000000000007, which 16
// decimals would show, yet the rest must read 0.3. A divider follows each count and each unit
// name.
INSTANTIATE_TEST_SUITE_P(Table, MultiRateTest,
                         ::testing::Values(MultiRateCase{"Thirty", 30, 2, "", "2箱6个"},
                                           MultiRateCase{"MinusThirty", -30, 2, "", "-2箱6个"},
                                           MultiRateCase{"WholeBoxes", 24, 2, "", "2箱"},
                                           MultiRateCase{"Zero", 0, 2, "", ""},
                                           MultiRateCase{"FractionInLastUnit", 30.5, 1, "", "2箱6.5个"},
                                           MultiRateCase{"ExactDecimalRest", 24.3, 16, "", "2箱0.3个"},
                                           MultiRateCase{"Highlighted", 30, 2, "┋", "2┋箱┋6┋个┋"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MultiRateTest, EmptyUnitListGivesEmptyText)
{
    // With no units there is nothing to express the quantity in, and the empty result needs no
    // configuration.
    QList<Json> units;
    EXPECT_EQ(getMultiRateStr(30, units), "");
}

TEST(SmallHelpersTest, TextsAndMaps)
{
    EXPECT_EQ(repeatChar(3, "━"), "━━━");
    EXPECT_EQ(repeatChar(0, "━"), "");
    EXPECT_EQ(repeatChar(-2, "x"), "");
    // Only "\r" is removed: "\r\n" becomes "\n", and a lone "\r" vanishes without leaving a line
    // break.
    EXPECT_EQ(clearEnterChar("a\r\nb\r"), "a\nb");

    // The text is random, so only its length and the kind of its characters can be checked.
    const QString digits = randomNumStr();
    EXPECT_EQ(digits.size(), 6);
    for (QChar c : digits)
        EXPECT_TRUE(c.isDigit());

    LevelMap<qint64> ints;
    // Fills in whichever of the keys 0, 1 and 2 are absent, with 0 or empty text, and keeps an
    // entry that is already there, such as the one at 1 below.
    expandMap(ints);
    EXPECT_EQ(ints, (LevelMap<qint64>{{0, 0}, {2, 0}, {1, 0}}));
    LevelMap<QString> texts = {{1, "红"}};
    expandMap(texts);
    EXPECT_EQ(texts, (LevelMap<QString>{{1, "红"}, {0, ""}, {2, ""}}));

    // Maps match only with the same keys and the same values: an extra entry, another key or
    // another value each makes them differ, while the order in which entries are listed does not
    // matter.
    EXPECT_FALSE(compareMap<qint64>({{1, 5}}, {{1, 5}, {2, 6}}));
    EXPECT_TRUE(compareMap<qint64>({{1, 5}}, {{1, 5}}));
    EXPECT_TRUE(compareMap<qint64>({{1, 5}, {2, 6}}, {{2, 6}, {1, 5}}));
    EXPECT_FALSE(compareMap<qint64>({{1, 5}}, {{2, 5}}));
    EXPECT_FALSE(compareMap<qint64>({{1, 5}}, {{1, 6}}));
}

} // namespace
