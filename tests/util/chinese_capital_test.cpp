/*
 * Checks how amounts are turned into Chinese capital money words. Plain digit texts go straight to
 * toChinese(), which answers words or an error. Amounts of other kinds go through the overload
 * with a number of decimals, and printText() joins the result to a prefix. The later tests cover
 * exact decimal sums and amounts already written in the firm's number style. Tests that read
 * styled text keep a FirmConfigScope alive, because the meaning of commas and dots depends on the
 * configured style.
 */
#include "firm_config_scope.h"
#include "qstring_print.h"

#include "util/chinese_capital.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Words = ConvertNumberToChineseMoneyWords;

// An empty expected text differs from nullptr: the conversion then succeeds and gives no words, as
// for the empty input.
struct DigitsCase
{
    const char *name;
    const char *digits;
    const char *expected; // nullptr: the conversion fails
    friend void PrintTo(const DigitsCase &c, std::ostream *os) { *os << c.name; }
};

class ChineseCapitalDigitsTest : public ::testing::TestWithParam<DigitsCase>
{
};

TEST_P(ChineseCapitalDigitsTest, Converts)
{
    const DigitsCase &c = GetParam();
    const Result<QString> words = Words::toChinese(QString::fromUtf8(c.digits));
    if (!c.expected) {
        // On an unexpected success the words are printed, so the failure shows what the refused
        // text was turned into.
        EXPECT_FALSE(words.ok()) << words.valueOr({}).toStdString();
        return;
    }
    ASSERT_TRUE(words.ok()) << words.error().message.toStdString();
    EXPECT_EQ(*words, QString::fromUtf8(c.expected));
}

// Zeros inside a number shrink to one 零: 1005 gives 壹仟零伍元. Decimals after the third are cut, not
// rounded, so 12.3456 ends in 伍厘. Up to 16 whole digits are put into words, and leading zeros do
// not count: the text of 26 digits has 16 that matter. With 17 digits the input comes back
// unchanged and without an error. Signs, group marks, blanks and full-width digits are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ChineseCapitalDigitsTest,
    ::testing::Values(
        DigitsCase{"Sample", "123.45", "壹佰贰拾叁元肆角伍分"}, DigitsCase{"ZeroInsideThousands", "1005", "壹仟零伍元"},
        DigitsCase{"TenThousands", "100000", "壹拾万元"}, DigitsCase{"HundredMillion", "100000000", "壹亿元"},
        DigitsCase{"HundredMillionAndTenThousand", "100010000", "壹亿零壹万元"},
        DigitsCase{"ZeroBeforeWanGroup", "100001", "壹拾万零壹元"},
        DigitsCase{"SixteenDigits", "1000000000000001", "壹仟万亿零壹元"},
        DigitsCase{"WholeWithZeroDecimals", "12.00", "壹拾贰元"}, DigitsCase{"Whole", "12", "壹拾贰元"},
        DigitsCase{"ThreeDecimals", "12.345", "壹拾贰元叁角肆分伍厘"},
        DigitsCase{"FourthDecimalIgnored", "12.3456", "壹拾贰元叁角肆分伍厘"},
        DigitsCase{"ZeroJiaoBeforeFen", "10.05", "壹拾元伍分"}, DigitsCase{"ZeroFenBeforeLi", "1.105", "壹元壹角伍厘"},
        DigitsCase{"ZeroFenAtEnd", "100.50", "壹佰元伍角"}, DigitsCase{"HalfYuan", "0.5", "伍角"},
        DigitsCase{"HalfYuanWithoutLeadingZero", ".5", "伍角"}, DigitsCase{"FiveFen", "0.05", "伍分"},
        DigitsCase{"FiveLi", "0.005", "伍厘"}, DigitsCase{"UnderOneYuan", "0.15", "壹角伍分"},
        DigitsCase{"Zero", "0", "零元"}, DigitsCase{"ZeroWithDecimals", "0.00", "零元"},
        DigitsCase{"ZeroWithoutLeadingZero", ".0", "零元"}, DigitsCase{"ManyZeros", "000.000", "零元"},
        DigitsCase{"ZeroUpToThreeDecimals", "0.0004", "零元"}, DigitsCase{"LeadingZerosDropped", "007.5", "柒元伍角"},
        DigitsCase{"LeadingZerosDoNotCountAsDigits", "00000000001000000000000000", "壹仟万亿元"},
        DigitsCase{"TrailingDot", "5.", "伍元"}, DigitsCase{"Empty", "", ""},
        DigitsCase{"SeventeenDigitsUnchanged", "12345678901234567.5", "12345678901234567.5"},
        DigitsCase{"Negative", "-5", nullptr}, DigitsCase{"Grouped", "1,005", nullptr},
        DigitsCase{"CurrencySymbol", "¥12", nullptr}, DigitsCase{"Masked", "**", nullptr},
        DigitsCase{"DotOnly", ".", nullptr}, DigitsCase{"TwoDots", "1.2.3", nullptr},
        DigitsCase{"Blank", " 1", nullptr}, DigitsCase{"FullWidthDigit", "１", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// NumArg lets one table mix reals, integers, texts, JSON values, a truth value and nothing at all.
struct AmountCase
{
    const char *name;
    NumArg amount;
    int decimals;
    const char *expected; // the printed text after the prefix "金额："
    friend void PrintTo(const AmountCase &c, std::ostream *os) { *os << c.name; }
};

class ChineseCapitalAmountTest : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(ChineseCapitalAmountTest, PrintsPrefixAndWords)
{
    const AmountCase &c = GetParam();
    // Style 1 groups with commas, which is why the text "1,234.5" is readable here, while the
    // digits form above refuses "1,005". The scope must outlive the conversion.
    FirmConfigScope config(numberConfig(1));
    const QString prefix = QStringLiteral("金额：");
    // A failed conversion prints as the bare prefix, so the cases with an empty expected text
    // stand for errors. No error text reaches the printed line.
    EXPECT_EQ(Words::printText(prefix, Words::toChinese(c.amount, c.decimals)), prefix + QString::fromUtf8(c.expected));
}

// Rounding comes before the words: 9.999 with 2 decimals becomes 10.00 and reads 壹拾元. 0.015 gives
// 贰分 although the stored double lies slightly below it. -0.001 rounds to zero and is accepted,
// while -12.5 is refused. A decimal count of -1 or 16 is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, ChineseCapitalAmountTest,
    ::testing::Values(
        AmountCase{"Real", 123.45, 2, "壹佰贰拾叁元肆角伍分"},
        AmountCase{"RoundedToPrintedDecimals", 10.049, 2, "壹拾元伍分"},
        AmountCase{"RoundedAsTheWritersRound", 0.015, 2, "贰分"}, AmountCase{"RoundedUpToWhole", 9.999, 2, "壹拾元"},
        AmountCase{"NoDecimalsPrinted", 12.6, 0, "壹拾叁元"}, AmountCase{"BinaryNoiseGone", 0.1 + 0.2, 8, "叁角"},
        AmountCase{"Integer", 100010000, 2, "壹亿零壹万元"}, AmountCase{"ZeroReal", 0.0, 2, "零元"},
        AmountCase{"ZeroInteger", 0, 2, "零元"}, AmountCase{"NegativeRoundingToZero", -0.001, 2, "零元"},
        AmountCase{"Under1Yuan", 0.5, 2, "伍角"}, AmountCase{"JsonReal", NumArg(Json(7.05)), 2, "柒元伍分"},
        AmountCase{"PlainText", "1005", 2, "壹仟零伍元"},
        AmountCase{"StyledText", "1,234.5", 2, "壹仟贰佰叁拾肆元伍角"},
        AmountCase{"HugeRealUnchanged", 1e17, 0, "100000000000000000"}, AmountCase{"NegativeReal", -12.5, 2, ""},
        AmountCase{"NegativeInteger", -3, 2, ""}, AmountCase{"NegativeText", "-1,234.5", 2, ""},
        AmountCase{"MaskedText", "**", 2, ""}, AmountCase{"EmptyText", "", 2, ""},
        AmountCase{"Nothing", NumArg(), 2, ""}, AmountCase{"TruthValue", true, 2, ""},
        AmountCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 2, ""},
        AmountCase{"Infinity", std::numeric_limits<double>::infinity(), 2, ""},
        AmountCase{"NegativeDecimalCount", 5.0, -1, ""}, AmountCase{"TooManyDecimals", 5.0, 16, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChineseCapitalTest, ExactSumsRoundHalfAwayFromZero)
{
    // The sum is exactly 10.105. With 2 decimals the half goes up to 10.11, and with 1 decimal it
    // becomes 10.1.
    const Result<Decimal> sum = NumUtil::addDec(0.105, 10.0);
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(Words::toChinese(*sum, 2).valueOr({}), QStringLiteral("壹拾元壹角壹分"));
    EXPECT_EQ(Words::toChinese(*sum, 1).valueOr({}), QStringLiteral("壹拾元壹角"));
    const Result<Decimal> zero = NumUtil::subtractDec(0.1, 0.1);
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(Words::toChinese(*zero, 2).valueOr({}), QStringLiteral("零元"));
    // The difference is -2.5, and a negative amount has no words in the decimal form either.
    const Result<Decimal> negative = NumUtil::subtractDec(1.0, 3.5);
    ASSERT_TRUE(negative.ok());
    EXPECT_FALSE(Words::toChinese(*negative, 2).ok());
    EXPECT_FALSE(Words::toChinese(*sum, -1).ok());
}

// A capital field reads the same words whatever number style the firm writes its amounts in,
// both from the kept amount and from the value already written for display.
class ChineseCapitalStyleTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ChineseCapitalStyleTest, SameWordsInEveryStyle)
{
    FirmConfigScope config(numberConfig(GetParam()));
    const QString expected = QStringLiteral("壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分");
    const double amount = 1234567.89;
    // shown is written in the style under test and read back by toChinese() below, so the same
    // config has to be in force for both steps.
    const QString shown = roundToTotal(amount);
    SCOPED_TRACE(shown.toStdString());
    EXPECT_EQ(Words::toChinese(amount, 2).valueOr({}), expected);
    EXPECT_EQ(Words::toChinese(shown, 2).valueOr({}), expected);
    EXPECT_EQ(Words::toChinese(roundToTotal(10.05), 2).valueOr({}), QStringLiteral("壹拾元伍分"));
    EXPECT_EQ(Words::toChinese(roundToTotal(0.5), 2).valueOr({}), QStringLiteral("伍角"));
    // The minus sign has to be recognised in the styled text too, whichever sign the style writes.
    // If it were dropped, a debt would print as a positive amount.
    EXPECT_FALSE(Words::toChinese(roundToTotal(-amount), 2).ok());
}

// The end of Range is not included, so this runs styles 0 to 6.
INSTANTIATE_TEST_SUITE_P(Styles, ChineseCapitalStyleTest, ::testing::Range(0, 7),
                         [](const auto &info) { return "Style" + std::to_string(info.param); });

} // namespace
