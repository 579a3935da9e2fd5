/*
 * Checks how numbers are written and read in the seven currency styles, 0 to 6. getFormat() builds
 * a format for a given style, while init() sets the shared one that format() returns, taken from
 * the firm configuration. FirmConfigScope puts a configuration in force for the length of a test,
 * so the shared format changes with it. Reading is tested in two strengths, parse() and the
 * stricter parseStrict(), and a round trip joins writing and reading for every style.
 */
#include "firm_config_scope.h"

#include "util/currency.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// decimals is an upper limit: 1234.5 with 2 decimals stays "1234.5" unless zeroPadding fills it
// up.
struct StyleCase
{
    const char *name;
    int style;
    int decimals;
    bool zeroPadding;
    double value;
    const char *expected;
    friend void PrintTo(const StyleCase &c, std::ostream *os) { *os << c.name; }
};

class CurrencyStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(CurrencyStyleTest, Writes)
{
    const StyleCase &c = GetParam();
    // The padding comes from the configuration, while style and decimals are passed directly. The
    // style 0 set here does not affect the result.
    FirmConfigScope config(numberConfig(0, c.zeroPadding));
    const Result<NumberFormat> f = Currency::getFormat(c.style, c.decimals);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f->format(c.value), QString::fromUtf8(c.expected));
}

// Style 2 groups by four, but 1234.5 stays ungrouped; 12345.5 becomes "1,2345.5". Style 6 has a
// last group of three and groups of two before it. Halves round away from zero, so -0.005 gives
// "-0.01". A negative value that rounds to zero loses its sign, also when padded: -0.004 gives
// "0,00" in style 4.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyStyleTest,
    ::testing::Values(StyleCase{"Style0Sample", 0, 2, false, 12345678.55555, "12345678.56"},
                      StyleCase{"Style1Sample", 1, 2, false, 12345678.55555, "12,345,678.56"},
                      StyleCase{"Style2Sample", 2, 2, false, 12345678.55555, "1234,5678.56"},
                      StyleCase{"Style3Sample", 3, 2, false, 12345678.55555, "12.345.678,56"},
                      StyleCase{"Style4Sample", 4, 2, false, 12345678.55555, "12\u00A0345\u00A0678,56"},
                      StyleCase{"Style5Sample", 5, 2, false, 12345678.55555, "12\u2019345\u2019678.56"},
                      StyleCase{"Style6Sample", 6, 2, false, 12345678.55555, "1,23,45,678.56"},
                      StyleCase{"Style2FourDigits", 2, 2, false, 1234.5, "1234.5"},
                      StyleCase{"Style2FiveDigits", 2, 2, false, 12345.5, "1,2345.5"},
                      StyleCase{"Style6Lakh", 6, 8, false, 1234567, "12,34,567"},
                      StyleCase{"Style6NoSeparator", 6, 8, false, 999, "999"},
                      StyleCase{"Style4Negative", 4, 2, false, -1234.5, "\u22121\u00A0234,5"},
                      StyleCase{"Style1Negative", 1, 2, false, -1234.5, "-1,234.5"},
                      StyleCase{"Style0Padded", 0, 2, true, 3, "3.00"},
                      StyleCase{"Style0PaddedNoDecimals", 0, 0, true, 3, "3"},
                      StyleCase{"Style3Padded", 3, 3, true, 1234.5, "1.234,500"},
                      StyleCase{"EightDecimals", 0, 8, false, 0.1 + 0.2, "0.3"},
                      StyleCase{"NegativeRoundingToZeroHasNoSign", 0, 2, false, -0.001, "0"},
                      StyleCase{"NegativeRoundingToPaddedZero", 4, 2, true, -0.004, "0,00"},
                      StyleCase{"NegativeWholeRoundingToZero", 0, 0, false, -0.4, "0"},
                      StyleCase{"NegativeRoundingAwayKeepsSign", 0, 2, false, -0.005, "-0.01"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CurrencyTest, UnknownStyleIsAnErrorAndKeepsFormat)
{
    FirmConfigScope config(numberConfig(1));
    const Result<NumberFormat> f = Currency::getFormat(7, 2);
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().message, "Unexpected currencyStyle");

    // The configuration now holds a style that does not exist. init() must report it and leave the
    // shared format as it was, so that amounts can still be written.
    config.change([](FirmConfigValues &v) { v.currencyStyle = -1; });
    const Result<void> r = Currency::init();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(Currency::format().groupSeparator, ",");
    EXPECT_EQ(Currency::format().finalGroupingSize, 3); // still style 1
}

TEST(CurrencyTest, InitUsesEightDecimals)
{
    FirmConfigScope config(numberConfig(5));
    // No call to init() is needed here: the shared format is already set once the scope exists.
    EXPECT_EQ(Currency::format().maximumFractionDigits, 8);
    EXPECT_EQ(Currency::format().format(1234.123456789), QString::fromUtf8("1\u2019234.12345679"));
}

TEST(CurrencyTest, DecimalCharAndCode)
{
    for (int style = 0; style <= 6; ++style) {
        FirmConfigValues v = numberConfig(style);
        v.currency = QStringLiteral("EUR");
        // The scope ends with each round, so the next style starts from the defaults, which the
        // two checks after the loop confirm.
        FirmConfigScope config(v);
        EXPECT_EQ(Currency::decimalChar(), (style == 3 || style == 4) ? "," : ".") << "style " << style;
        EXPECT_EQ(Currency::code(), "EUR");
    }
    EXPECT_EQ(Currency::decimalChar(), ".");
    EXPECT_EQ(Currency::code(), "");
}

// Used by both reading suites. An expected nullopt means that the text must be refused, which is
// not the same as reading 0.
struct ReadCase
{
    const char *name;
    int style; // -1: the start format, before any configuration
    const char *text;
    std::optional<double> expected;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

class CurrencyReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CurrencyReadTest, Reads)
{
    const ReadCase &c = GetParam();
    std::optional<FirmConfigScope> config;
    // For style -1 no scope is made, so the start format is in force. This relies on scopes of
    // earlier tests having put it back.
    if (c.style >= 0)
        config.emplace(numberConfig(c.style));
    const std::optional<double> got = Currency::format().parse(QString::fromUtf8(c.text));
    EXPECT_EQ(got, c.expected);
}

// parse() drops group marks and blanks wherever they stand: in style 1 "12,5" reads as 125, and in
// style 3 "1.5" reads as 15. A mark that is neither group nor decimal in the style makes the text
// unreadable, such as the dot in style 4. Percent and per mille signs scale the value, so "50%" is
// 0.5. An exponent needs the capital E.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyReadTest,
    ::testing::Values(
        ReadCase{"StartGrouped", -1, "1,234.5", 1234.5}, ReadCase{"StartCommaIsGroup", -1, "12,5", 125.0},
        ReadCase{"Style1Grouped", 1, "1,234.5", 1234.5}, ReadCase{"Style1Blanks", 1, " 1 234.5 ", 1234.5},
        ReadCase{"Style1NoBreakSpace", 1, "1\u00A0234.5", 1234.5}, ReadCase{"Style1CommaIsGroup", 1, "12,5", 125.0},
        ReadCase{"Style3Grouped", 3, "1.234,5", 1234.5}, ReadCase{"Style3DotIsGroup", 3, "1.5", 15.0},
        ReadCase{"Style4DotUnreadable", 4, "1.5", std::nullopt},
        ReadCase{"Style4OwnMinus", 4, "\u22121\u00A0234,5", -1234.5}, ReadCase{"Style4HyphenMinus", 4, "-12,5", -12.5},
        ReadCase{"Style5CommaUnreadable", 5, "1,5", std::nullopt}, ReadCase{"Style5Grouped", 5, "1\u2019234.5", 1234.5},
        ReadCase{"Style6Grouped", 6, "1,23,45,678.56", 12345678.56}, ReadCase{"Letters", 1, "abc", std::nullopt},
        ReadCase{"TrailingLetters", 1, "12abc", std::nullopt}, ReadCase{"Empty", 1, "", std::nullopt},
        ReadCase{"OnlyPoint", 1, ".", std::nullopt}, ReadCase{"TwoPoints", 1, "1.2.3", std::nullopt},
        ReadCase{"Percent", 1, "50%", 0.5}, ReadCase{"PerMille", 1, "5‰", 0.005},
        ReadCase{"Exponent", 1, "1.5E3", 1500.0}, ReadCase{"LowerExponentUnreadable", 1, "1.5e3", std::nullopt},
        ReadCase{"PlusSign", 1, "+7", 7.0}, ReadCase{"MinusSign", 1, "-7.25", -7.25},
        ReadCase{"SignInMiddle", 1, "7-2", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A text that stands for itself (a spreadsheet cell) reads only when its group marks sit at the
// style's group boundaries: "1,5" is never 15.
class CurrencyStrictReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CurrencyStrictReadTest, Reads)
{
    const ReadCase &c = GetParam();
    std::optional<FirmConfigScope> config;
    if (c.style >= 0)
        config.emplace(numberConfig(c.style));
    EXPECT_EQ(Currency::format().parseStrict(QString::fromUtf8(c.text)), c.expected);
}

// The same marks must now stand at group boundaries: "1,500" is 1500 in style 0, but "1,50" and
// "1,5000" are refused. A blank may replace the mark at a boundary, and blanks around the number
// do not matter. The boundaries follow the style: "1,2345" is right in style 2, where "1,234" is
// refused, and style 6 takes "12,34,567" but not "1,234,567".
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyStrictReadTest,
    ::testing::Values(
        ReadCase{"Style0Plain", 0, "1500.25", 1500.25}, ReadCase{"Style0Thousands", 0, "1,500", 1500.0},
        ReadCase{"Style0Millions", 0, "-12,345,678.5", -12345678.5},
        ReadCase{"Style0CommaInsideAGroup", 0, "1,5", std::nullopt},
        ReadCase{"Style0TwoDigitGroup", 0, "1,50", std::nullopt},
        ReadCase{"Style0FourDigitGroup", 0, "1,5000", std::nullopt},
        ReadCase{"Style0LongFirstGroup", 0, "1500,000", std::nullopt},
        ReadCase{"Style0LeadingMark", 0, ",500", std::nullopt}, ReadCase{"Style0DoubleMark", 0, "1,,500", std::nullopt},
        ReadCase{"Style0MarkInFraction", 0, "1.500,5", std::nullopt},
        ReadCase{"Style0BlankAtThousands", 0, "1 500", 1500.0}, ReadCase{"Style0BlankInsideAGroup", 0, "1 5", std::nullopt},
        ReadCase{"Style0SurroundingBlanks", 0, "  7  ", 7.0}, ReadCase{"Style0Unit", 0, "12 pcs", std::nullopt},
        ReadCase{"Style0Letters", 0, "abc", std::nullopt}, ReadCase{"Style0Empty", 0, "", std::nullopt},
        ReadCase{"Style0Blank", 0, " ", std::nullopt}, ReadCase{"Style0Percent", 0, "50%", 0.5},
        ReadCase{"Style3Grouped", 3, "1.500,5", 1500.5}, ReadCase{"Style3DotInsideAGroup", 3, "1.5", std::nullopt},
        ReadCase{"Style3Decimal", 3, "1,5", 1.5}, ReadCase{"Style2FourDigits", 2, "1,2345", 12345.0},
        ReadCase{"Style2ThreeDigits", 2, "1,234", std::nullopt}, ReadCase{"Style6Lakh", 6, "12,34,567", 1234567.0},
        ReadCase{"Style6Thousands", 6, "1,234,567", std::nullopt},
        ReadCase{"Style4NoBreakSpace", 4, "1\u00A0234,5", 1234.5}),
    [](const auto &info) { return std::string(info.param.name); });

// Every style reads back what it writes.
class CurrencyRoundTripTest : public ::testing::TestWithParam<int>
{
};

TEST_P(CurrencyRoundTripTest, ReadsBackWhatItWrites)
{
    FirmConfigScope config(numberConfig(GetParam()));
    // These values have exact binary fractions and at most three decimals, fewer than the eight
    // the shared format keeps. Nothing is rounded, so the doubles can be compared for equality.
    for (double v : {-1234567.25, 0.5, 98765432.125, -0.75, 1000.0}) {
        const QString text = Currency::format().format(v);
        EXPECT_EQ(Currency::format().parse(text), v) << text.toStdString();
        // The strict reader must accept the style's own output too, so writing and strict reading
        // have to agree on where the group marks go.
        EXPECT_EQ(Currency::format().parseStrict(text), v) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, CurrencyRoundTripTest, ::testing::Range(0, 7),
                         [](const auto &info) { return "Style" + std::to_string(info.param); });

} // namespace
