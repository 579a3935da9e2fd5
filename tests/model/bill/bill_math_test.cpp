#include "model/bill/bill_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace BillMath;

namespace {

TEST(BillMathTest, LineFigures)
{
    // 37.035 written with two decimals and read back.
    EXPECT_DOUBLE_EQ(skuTotal(12.345, 3, 2), 37.04);
    EXPECT_DOUBLE_EQ(skuCartTotal(3, 12.345, 1, 0, 2), 37.04);
    EXPECT_DOUBLE_EQ(skuCartTotal(4, 10, 0.8, 2.5, 2), 29.5);
    // List 100, deal 85, preferential 5.
    EXPECT_DOUBLE_EQ(lineDiscount(85, 5, 100, 2), 0.9);
    EXPECT_DOUBLE_EQ(lineDiscount(0, 0, 0, 2), 1);
    EXPECT_DOUBLE_EQ(lineDiscount(2, 0, 3, 2), 0.67);
}

struct AutoRoundCase
{
    std::string name;
    double cartTotal;
    int level;
    int roundType;
    double amount;
    double finalTotal;
};

void PrintTo(const AutoRoundCase &c, std::ostream *os)
{
    *os << c.name;
}

class AutoRoundTest : public ::testing::TestWithParam<AutoRoundCase>
{
};

TEST_P(AutoRoundTest, TakesOffWhatTheUnitLeaves)
{
    const AutoRoundCase &c = GetParam();
    const int n = autoRoundDigits(c.level);
    const double amount = autoRoundAmount(c.cartTotal, n, c.roundType, 2);
    EXPECT_DOUBLE_EQ(amount, c.amount);
    EXPECT_DOUBLE_EQ(roundedTotal(c.cartTotal, n, c.roundType), c.finalTotal);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoRoundTest,
                         ::testing::Values(AutoRoundCase{"Down_12_56_ToUnit", 12.56, 3, 1, 0.56, 12.0},
                                           AutoRoundCase{"Up_12_56_ToUnit", 12.56, 3, 2, -0.44, 13.0},
                                           AutoRoundCase{"Nearest_99_5_HalfAwayFromZero", 99.5, 3, 0, -0.5, 100.0},
                                           AutoRoundCase{"Nearest_99_49", 99.49, 3, 0, 0.49, 99.0},
                                           AutoRoundCase{"Nearest_10_37_ToTenth", 10.37, 2, 0, -0.03, 10.4},
                                           AutoRoundCase{"Nearest_10_4_AlreadyOnTenth", 10.4, 2, 0, 0, 10.4},
                                           AutoRoundCase{"Level1_ToCent", 10.456, 1, 0, -0.0, 10.46},
                                           AutoRoundCase{"Level4_ToTen_Down", 127.3, 4, 1, 7.3, 120.0},
                                           AutoRoundCase{"Level5_ToHundred_Up", 127.3, 5, 2, -72.7, 200.0},
                                           AutoRoundCase{"Negative_HalfAwayFromZero", -2.5, 3, 0, 0.5, -3.0},
                                           AutoRoundCase{"RoundType7_IsNearest", 7.6, 3, 7, -0.4, 8.0}),
                         [](const ::testing::TestParamInfo<AutoRoundCase> &i) { return i.param.name; });

// Totals as the bill keeps them: whole cents read as the nearest double. The expected rounding
// is worked out on the integer cents, so a total on the unit must come back unchanged and one off
// it must move to the unit below (type 1), above (type 2) or nearest (halves away from zero).
qint64 roundedCents(qint64 cents, qint64 unit, int roundType)
{
    const qint64 below = cents >= 0 ? cents / unit * unit : -((-cents + unit - 1) / unit * unit);
    const qint64 rest = cents - below;
    switch (roundType) {
    case 1:
        return below;
    case 2:
        return rest == 0 ? below : below + unit;
    default:
        if (2 * rest == unit)
            return cents >= 0 ? below + unit : below;
        return 2 * rest > unit ? below + unit : below;
    }
}

// Every cent from 0.00 to 1000.00 at the cent level; at every level every total on its unit from
// -1000 to 1000 and a spread of cents off it (a step prime to ten meets every remainder).
TEST(BillMathTest, AutoRoundingOfCentsFollowsTheIntegerCents)
{
    for (int level = 1; level <= 5; ++level) {
        const int n = autoRoundDigits(level);
        qint64 unit = 1;
        for (int i = 1; i < level; ++i)
            unit *= 10;
        QList<qint64> totals;
        for (qint64 cents = -100000; cents <= 100000; cents += unit)
            totals.append(cents);
        for (qint64 cents = level == 1 ? 0 : -100000; cents <= 100000; cents += level == 1 ? 1 : 13)
            totals.append(cents);
        for (qint64 cents = -100000; level == 1 && cents < 0; cents += 13)
            totals.append(cents);
        for (int roundType : {0, 1, 2}) {
            int failures = 0;
            for (qint64 cents : totals) {
                const double total = double(cents) / 100;
                const qint64 expected = roundedCents(cents, unit, roundType);
                const double rounded = roundedTotal(total, n, roundType);
                const double amount = autoRoundAmount(total, n, roundType, 2);
                if (rounded != double(expected) / 100 || amount != double(cents - expected) / 100) {
                    ADD_FAILURE() << "level " << level << " type " << roundType << " total " << total << ": " << rounded
                                  << " and " << amount;
                    if (++failures == 5)
                        break;
                }
            }
        }
    }
}

struct OnUnitCase
{
    std::string name;
    double total;
    int level;
};

void PrintTo(const OnUnitCase &c, std::ostream *os)
{
    *os << c.name;
}

class AutoRoundOnUnitTest : public ::testing::TestWithParam<OnUnitCase>
{
};

// Totals whose double lies just below or above the decimal: scaled in binary they used to lose or
// gain a cent (0.29 × 100 is 28.999999999999996).
TEST_P(AutoRoundOnUnitTest, NoRoundingLine)
{
    const OnUnitCase &c = GetParam();
    const int n = autoRoundDigits(c.level);
    for (int roundType : {0, 1, 2}) {
        EXPECT_EQ(roundedTotal(c.total, n, roundType), c.total) << "type " << roundType;
        EXPECT_EQ(autoRoundAmount(c.total, n, roundType, 2), 0) << "type " << roundType;
        EXPECT_EQ(autoRoundAmount(c.total, n, roundType, 3), 0) << "type " << roundType;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Totals, AutoRoundOnUnitTest,
    ::testing::Values(OnUnitCase{"Cent_0_29", 0.29, 1}, OnUnitCase{"Cent_1_15", 1.15, 1},
                      OnUnitCase{"Cent_4_35", 4.35, 1}, OnUnitCase{"Cent_Million_0_07", 1e6 + 0.07, 1},
                      OnUnitCase{"Cent_Minus_0_29", -0.29, 1}, OnUnitCase{"Cent_Minus_4_35", -4.35, 1},
                      OnUnitCase{"Cent_Billion_0_01", 1e9 + 0.01, 1}, OnUnitCase{"Tenth_0_3", 0.3, 2},
                      OnUnitCase{"Tenth_Minus_0_7", -0.7, 2}, OnUnitCase{"Tenth_Million_0_1", 1e6 + 0.1, 2},
                      OnUnitCase{"Unit_Zero", 0.0, 3}, OnUnitCase{"Ten_1e15", 1e15, 4},
                      OnUnitCase{"Hundred_Minus_700", -700.0, 5}),
    [](const ::testing::TestParamInfo<OnUnitCase> &i) { return i.param.name; });

TEST(BillMathTest, AutoRoundingOfThousandthsAndOddValues)
{
    // A total kept with three decimals rounds its written decimal: 1.005 is 1.00499999999999989 as
    // a double, yet the cent nearest to the total the user sees is 1.01.
    EXPECT_EQ(roundedTotal(1.005, autoRoundDigits(1), 0), 1.01);
    EXPECT_EQ(autoRoundAmount(1.005, autoRoundDigits(1), 0, 3), -0.005);
    EXPECT_EQ(roundedTotal(-1.005, autoRoundDigits(1), 0), -1.01);
    EXPECT_EQ(roundedTotal(2.675, autoRoundDigits(1), 1), 2.67);
    EXPECT_EQ(roundedTotal(2.675, autoRoundDigits(1), 2), 2.68);
    EXPECT_EQ(roundedTotal(-2.675, autoRoundDigits(1), 1), -2.68);
    // A unit far above the total: the nearest is 0, down and up go to a whole unit.
    EXPECT_EQ(roundedTotal(12.5, autoRoundDigits(40), 0), 0);
    EXPECT_EQ(roundedTotal(12.5, autoRoundDigits(40), 2), 1e37);
    EXPECT_EQ(roundedTotal(-12.5, autoRoundDigits(40), 1), -1e37);
    // Nothing to round: the total comes back and no rounding line is made.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(roundedTotal(nan, 2, 0)));
    EXPECT_EQ(autoRoundAmount(nan, 2, 0, 2), 0);
    EXPECT_EQ(autoRoundAmount(std::numeric_limits<double>::infinity(), 0, 1, 2), 0);
}

TEST(BillMathTest, DebtOfReturnsIsNegated)
{
    // Final total 100 and 30 received.
    const double debt = billDebtValue(100, 30, 0, 0, 2);
    EXPECT_DOUBLE_EQ(debt, 70);
    EXPECT_TRUE(storesDebtNegated(5));
    EXPECT_TRUE(storesDebtNegated(2));
    EXPECT_FALSE(storesDebtNegated(4));
    EXPECT_DOUBLE_EQ(billDebtValue(100.1, 30.05, 10, 20.02, 2), 40.03);
}

struct EffectCase
{
    std::string name;
    qint64 payer;
    qint64 billType;
    double effect;
    double shown;
};

void PrintTo(const EffectCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExpenseEffectTest : public ::testing::TestWithParam<EffectCase>
{
};

TEST_P(ExpenseEffectTest, SignFollowsPayerAndFamily)
{
    const EffectCase &c = GetParam();
    const ExpenseEffect e = expenseEffect(c.payer, c.billType, 10);
    EXPECT_DOUBLE_EQ(e.effect, c.effect);
    EXPECT_DOUBLE_EQ(e.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpenseEffectTest,
    ::testing::Values(EffectCase{"Sale_WeAdvanced", 0, 4, 10, 10}, EffectCase{"Sale_TheyAdvanced", 1, 4, -10, -10},
                      EffectCase{"Sale_WeBear", 2, 4, 0, 10}, EffectCase{"SaleOrder_TheyAdvanced", 1, 6, -10, -10},
                      EffectCase{"Purchase_WeAdvanced", 0, 1, -10, -10},
                      EffectCase{"PurchaseReturn_TheyAdvanced", 1, 2, 10, 10},
                      EffectCase{"Purchase_WeBear", 2, 3, 0, 10}, EffectCase{"Transfer_WeAdvanced", 0, 7, 0, 0},
                      EffectCase{"Expense_TheyAdvanced", 1, 15, 0, 0}, EffectCase{"Sale_UnknownPayer", 5, 4, 0, 10}),
    [](const ::testing::TestParamInfo<EffectCase> &i) { return i.param.name; });

TEST(BillMathTest, PreferentialSpread)
{
    EXPECT_EQ(spreadPreferential(10, {50, 30, 20}, 100, 3, 2), (QList<double>{5, 3, 2}));
    // The residue of the rounded thirds goes to the last positive line.
    const QList<double> thirds = spreadPreferential(10, {1, 1, 1}, 3, 3, 2);
    ASSERT_EQ(thirds.size(), 3);
    EXPECT_DOUBLE_EQ(thirds[0], 3.33);
    EXPECT_DOUBLE_EQ(thirds[1], 3.33);
    EXPECT_DOUBLE_EQ(thirds[2], 3.34);
    // A later non-positive line does not take the residue.
    const QList<double> withNegative = spreadPreferential(10, {1, 1, 1, -0.0}, 3, 4, 2);
    EXPECT_DOUBLE_EQ(withNegative[2], 3.34);
    // A zero list total weights by goods lines (two goods lines with three SKU lines) and no line
    // takes the residue.
    EXPECT_EQ(spreadPreferential(10, {0, 0, 0}, 0, 2, 2), (QList<double>{5, 5, 5}));
    EXPECT_EQ(spreadPreferential(10, {0}, 0, 3, 2), (QList<double>{3.33}));
}

TEST(BillMathTest, TargetShares)
{
    EXPECT_EQ(targetShares(90, {{1, 60}, {1, 40}}, 2, 100), (QList<double>{54, 36}));
    // Deal amounts all 0: by base-unit quantities.
    EXPECT_EQ(targetShares(90, {{2, 0}, {1, 0}}, 3, 0), (QList<double>{60, 30}));
    // The whole deal amount 0 with parts that cancel out: also by quantities.
    EXPECT_EQ(targetShares(100, {{1, 50}, {3, -50}}, 4, 0), (QList<double>{25, 75}));
    EXPECT_TRUE(targetShares(90, {{0, 0}, {0, 0}}, 2, 0).isEmpty());
    EXPECT_TRUE(targetShares(90, {{1, 60}}, 0, 60).isEmpty());
}

TEST(BillMathTest, SkuTargetKeepsTheAmountThroughTheRoundingResidue)
{
    const SkuTarget t = skuTargetPrice(10, 3, 1, 2, 2);
    EXPECT_TRUE(t.priced);
    EXPECT_DOUBLE_EQ(t.cartPrice, 3.33);
    EXPECT_DOUBLE_EQ(t.round, -0.01);
    EXPECT_DOUBLE_EQ(skuCartTotal(3, t.cartPrice, 1, t.round, 2), 10);
    EXPECT_FALSE(skuTargetPrice(10, 0, 1, 2, 2).priced);
    EXPECT_FALSE(skuTargetPrice(10, 3, 0, 2, 2).priced);
    const SkuTarget discounted = skuTargetPrice(45, 5, 0.9, 2, 2);
    EXPECT_DOUBLE_EQ(discounted.cartPrice, 10);
    EXPECT_DOUBLE_EQ(discounted.round, 0);
}

TEST(BillMathTest, WriteOffAllocation)
{
    EXPECT_EQ(allocateWriteOff(100, {{100, 0}, {-30, 0}, {50, 0}}), (QList<double>{100, -30, 30}));
    EXPECT_EQ(allocateWriteOff(0, {{100, 0}, {-30, 0}}), (QList<double>{0, 0}));
    // Paid parts count: open 60, then 50.
    EXPECT_EQ(allocateWriteOff(70, {{100, 40}, {50, 0}}), (QList<double>{60, 10}));
    // Settled bills take nothing.
    EXPECT_EQ(allocateWriteOff(70, {{100, 100}, {50, 0}}), (QList<double>{0, 50}));
    // Balances are exact decimals: 50.30 less 20.10 is 30.20, and a receipt of 30.20 settles it
    // without a crumb for the next bill.
    EXPECT_EQ(allocateWriteOff(30.20, {{50.30, 20.10}, {10, 0}}), (QList<double>{30.2, 0}));
    EXPECT_EQ(allocateWriteOff(0.3, {{0.1, 0}, {0.2, 0}, {5, 0}}), (QList<double>{0.1, 0.2, 0}));
    EXPECT_EQ(allocateWriteOff(10, {{-0.1, 0.2}, {10.3, 0}}), (QList<double>{-0.3, 10.3}));
}

TEST(BillMathTest, OpenBalanceIsAnExactDifference)
{
    EXPECT_EQ(openBalance(50.30, 20.10), 30.2);
    EXPECT_EQ(openBalance(0.3, 0.1), 0.2);
    EXPECT_EQ(openBalance(100, 100), 0);
    EXPECT_EQ(openBalance(-0.1, 0.2), -0.3);
}

} // namespace
