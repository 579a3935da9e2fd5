#include "model/bill/bill_math.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(
    Levels, AutoRoundTest,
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

TEST(BillMathTest, FactorIsBuiltByRepeatedSteps)
{
    EXPECT_DOUBLE_EQ(roundFactor(0), 1);
    EXPECT_DOUBLE_EQ(roundFactor(2), 100);
    EXPECT_EQ(roundFactor(-2), 1.0 / 10 / 10);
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

INSTANTIATE_TEST_SUITE_P(Table, ExpenseEffectTest,
                         ::testing::Values(EffectCase{"Sale_WeAdvanced", 0, 4, 10, 10},
                                           EffectCase{"Sale_TheyAdvanced", 1, 4, -10, -10},
                                           EffectCase{"Sale_WeBear", 2, 4, 0, 10},
                                           EffectCase{"SaleOrder_TheyAdvanced", 1, 6, -10, -10},
                                           EffectCase{"Purchase_WeAdvanced", 0, 1, -10, -10},
                                           EffectCase{"PurchaseReturn_TheyAdvanced", 1, 2, 10, 10},
                                           EffectCase{"Purchase_WeBear", 2, 3, 0, 10},
                                           EffectCase{"Transfer_WeAdvanced", 0, 7, 0, 0},
                                           EffectCase{"Expense_TheyAdvanced", 1, 15, 0, 0},
                                           EffectCase{"Sale_UnknownPayer", 5, 4, 0, 10}),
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
}

} // namespace
