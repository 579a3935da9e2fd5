/*
 * Follows a bill's money from SKU lines through goods lines to the bill's deal total, final total
 * and debt, with preferentials, automatic rounding, expenses and cash accounts in between. Tests
 * set the bill type, build lines and subjects on the shared bm, then call refreshTotal, because
 * values written straight into a SKU line reach the totals only there. The later tests go the
 * other way, spreading a discount, a preferential or a target total from the bill back onto its
 * SKU lines. The bill type decides signs, rounding and which amounts make up the totals.
 */
#include "model/bill/bill_lines_fixture.h"

#include "util/pub_function.h"

#include <string>

namespace {

class BillTotalsTest : public BillLinesTest
{
protected:
    // One goods line with one SKU line of the given price and quantity.
    GoodsSku *priced(double price, double qty, double unitRate = 1)
    {
        auto line = addLine({spec(1, price, unitRate)});
        return addSku(*line, 1, qty);
    }

    // The name is part of the code, so different names make separate items. The sums and tips are
    // refreshed here, so a test can read them straight after the call.
    SubjectItem *cashItem(const QString &name, double money)
    {
        SubjectItem *item =
            bm.cash().findAddItem(QStringLiteral("1001") + name, 0, std::nullopt, std::nullopt, money, name);
        bm.cash().refreshMoney();
        return item;
    }
};

TEST_F(BillTotalsTest, LineAndBillFiguresAreRoundedOnTheWay)
{
    bm.typeId = 4;
    GoodsSku *sku = priced(12.345, 3);
    sku->price = 12.345; // unrounded list price, as loaded
    sku->cartPrice = 12.345;
    // 12.345 * 3 is 37.035, which is rounded to 37.04 on the SKU line already; the bill adds up
    // rounded figures. With no cash entered, the whole final total is debt.
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(sku->total, 37.04);
    EXPECT_DOUBLE_EQ(sku->cartTotal, 37.04);
    EXPECT_DOUBLE_EQ(bm.sumTotal, 37.04);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 37.04);
    EXPECT_DOUBLE_EQ(bm.billDebt(), 37.04);
    EXPECT_TRUE(bm.discountTips.isEmpty());

    // List 100, deal 85 after a preferential of 5: the line's rate is 0.9.
    bm.goodsList.clear();
    GoodsSku *s = priced(10, 10);
    s->cartPrice = 9;
    // The deal total is 9 * 10 - 5 = 85. The rate leaves the preferential out, (85 + 5) / 100, but
    // discountTotal includes it, 85 - 100 = -15. The tip shows that figure without its sign.
    s->round = 5;
    bm.refreshTotal();
    const CartGoods &line = *bm.goodsList.first();
    EXPECT_DOUBLE_EQ(line.total, 100);
    EXPECT_DOUBLE_EQ(line.cartTotal, 85);
    EXPECT_DOUBLE_EQ(line.discount, 0.9);
    EXPECT_DOUBLE_EQ(line.priceTotal, 90);
    EXPECT_DOUBLE_EQ(bm.round, 5);
    EXPECT_DOUBLE_EQ(bm.discountTotal, -15);
    EXPECT_EQ(bm.discountTips, QStringLiteral("共:") + roundToTotal(15.0));
}

TEST_F(BillTotalsTest, SecondGridUnitRatesCustomColumnsAndZeroRates)
{
    bm.typeId = 11;
    GoodsSku *raw = priced(2, 2, 12); // two boxes of twelve
    // Custom columns hold free text and are summed as numbers. Text that is no number counts as 0,
    // so columns 2 and 3 end at 0 instead of failing.
    raw->custom1 = QStringLiteral("1.5");
    raw->custom2 = QStringLiteral("***");
    raw->custom3 = QStringLiteral("abc");
    auto finished = addLine({spec(1, 30)});
    // An expanded line belongs to the second grid: its 1 piece and 30 go to expandQty and
    // expandTotal and stay out of sumQty and cartTotal. The custom columns are summed over both
    // grids, 1.5 + 2 = 3.5.
    finished->expand = true;
    GoodsSku *f = addSku(*finished, 1, 1);
    f->custom1 = QStringLiteral("2");
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.sumQty, 24);
    // Two boxes of twelve are 24 in base units, while sumSpecQty counts the 2 boxes as entered.
    EXPECT_DOUBLE_EQ(bm.sumSpecQty, 2);
    EXPECT_DOUBLE_EQ(bm.cartTotal, 4);
    EXPECT_DOUBLE_EQ(bm.expandQty, 1);
    EXPECT_DOUBLE_EQ(bm.expandTotal, 30);
    EXPECT_DOUBLE_EQ(bm.sumCustom1, 3.5);
    EXPECT_DOUBLE_EQ(bm.sumCustom2, 0);
    EXPECT_DOUBLE_EQ(bm.sumCustom3, 0);

    // A unit rate of 0 leaves no price to work out, so both prices become 0. The discount of the
    // line, whose list total is then 0, falls back to 1.
    raw->unitRate = 0;
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(raw->price, 0);
    EXPECT_DOUBLE_EQ(raw->cartPrice, 0);
    EXPECT_DOUBLE_EQ(bm.goodsList.first()->discount, 1);
}

struct AutoRoundBillCase
{
    std::string name;
    qint64 level;
    qint64 roundType;
    double dealTotal;
    // The amount taken off the deal total, so finalTotal is dealTotal less this: 12.56 - 0.56 =
    // 12, and a negative amount rounds up, 12.56 + 0.44 = 13.
    double autoBillRound;
    double finalTotal;
};

void PrintTo(const AutoRoundBillCase &c, std::ostream *os)
{
    *os << c.name;
}

class AutoRoundBillTest : public BillTotalsTest, public ::testing::WithParamInterface<AutoRoundBillCase>
{
};

TEST_P(AutoRoundBillTest, SalesBillsRoundTheirDealTotal)
{
    const AutoRoundBillCase &c = GetParam();
    // The firm's settings are read during refreshTotal, so they have to be in place before it.
    Firm::config->billRound = c.level;
    Firm::config->roundType = c.roundType;
    bm.typeId = 4;
    priced(c.dealTotal, 1);
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.autoBillRound, c.autoBillRound);
    EXPECT_DOUBLE_EQ(bm.finalTotal, c.finalTotal);
    const SubjectItem *item = bm.expenses().findItem(QStringLiteral("640300"));
    // A bill that needs no rounding gets no expense item at all, rather than one with amount 0.
    if (c.autoBillRound == 0) {
        EXPECT_EQ(item, nullptr);
    } else {
        ASSERT_NE(item, nullptr);
        // Payer type 1 lowers the final total of a sale by the item's amount, which is why the
        // rounding can be kept as an ordinary expense with its sign unchanged.
        EXPECT_EQ(item->type, 1);
        EXPECT_EQ(item->name, QStringLiteral("优惠"));
        EXPECT_DOUBLE_EQ(item->money, c.autoBillRound);
    }
}

// Level 0 switches rounding off; levels 2, 3 and 4 round to tenths, whole units and tens. Type 0
// takes the nearest, with 99.5 going up to 100, type 1 goes down and type 2 goes up.
INSTANTIATE_TEST_SUITE_P(Examples, AutoRoundBillTest,
                         ::testing::Values(AutoRoundBillCase{"LevelZeroNeverRounds", 0, 0, 12.56, 0, 12.56},
                                           AutoRoundBillCase{"Nearest_99_5", 3, 0, 99.5, -0.5, 100.0},
                                           AutoRoundBillCase{"Nearest_99_49", 3, 0, 99.49, 0.49, 99.0},
                                           AutoRoundBillCase{"Down_12_56", 3, 1, 12.56, 0.56, 12.0},
                                           AutoRoundBillCase{"Up_12_56", 3, 2, 12.56, -0.44, 13.0},
                                           AutoRoundBillCase{"Tenths_10_37", 2, 0, 10.37, -0.03, 10.4},
                                           AutoRoundBillCase{"Tens_Down", 4, 1, 127.3, 7.3, 120.0}),
                         [](const ::testing::TestParamInfo<AutoRoundBillCase> &i) { return i.param.name; });

TEST_F(BillTotalsTest, RoundingItemFollowsTheDealTotalAndIsNotRoundedOnOtherBills)
{
    Firm::config->billRound = 2;
    Firm::config->roundType = 0;
    bm.typeId = 4;
    GoodsSku *sku = priced(10.37, 1);
    bm.refreshTotal();
    ASSERT_NE(bm.expenses().findItem(QStringLiteral("640300")), nullptr);
    EXPECT_DOUBLE_EQ(bm.expenses().findItem(QStringLiteral("640300"))->money, -0.03);
    // 10.4 is already on a tenth. The item made by the earlier refresh stays and drops to 0,
    // unlike on a new bill, where none would be made.
    sku->cartPrice = 10.4;
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.expenses().findItem(QStringLiteral("640300"))->money, 0);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 10.4);

    bm.cancelAutoBillRound();
    EXPECT_EQ(bm.expenses().findItem(QStringLiteral("640300")), nullptr);

    // The firm's rounding is still on, so the missing item comes from the bill type alone.
    bm.typeId = 1;
    sku->cartPrice = 10.37;
    bm.refreshTotal();
    EXPECT_EQ(bm.expenses().findItem(QStringLiteral("640300")), nullptr);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 10.37);
}

TEST_F(BillTotalsTest, ReturnsStoreTheirDebtNegated)
{
    bm.typeId = 5;
    priced(100, 1);
    // 100 less 30 leaves 70 open. Type 5 reports this as -70 and type 4 as 70, with the same lines
    // and cash.
    cashItem(QStringLiteral("A"), 30);
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.finalTotal, 100);
    EXPECT_DOUBLE_EQ(bm.billDebt(), -70);
    bm.typeId = 4;
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.billDebt(), 70);
    // Order money and other written-off money reduce the debt just as cash does: 100 - 30 - 20 - 5
    // = 45.
    bm.orderMoney = 20;
    bm.otherWriteMoney = 5;
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.billDebt(), 45);
}

struct ExpenseCase
{
    std::string name;
    qint64 billType;
    // 0 means we advanced the expense, 1 that the partner did, and 2 that we bear it ourselves.
    qint64 payer;
    double finalTotal;
};

void PrintTo(const ExpenseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExpenseOnBillTest : public BillTotalsTest, public ::testing::WithParamInterface<ExpenseCase>
{
};

TEST_P(ExpenseOnBillTest, PayerDecidesTheEffectOnTheFinalTotal)
{
    const ExpenseCase &c = GetParam();
    bm.typeId = c.billType;
    priced(100, 1);
    // The two empty arguments are the balance and the link id; the amount follows them.
    bm.expenses().findAddItem(QStringLiteral("640301"), c.payer, std::nullopt, std::nullopt, 10.0,
                              QStringLiteral("运费"));
    bm.expenses().refreshMoney();
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.finalTotal, c.finalTotal);
    // The sum adds plain amounts whoever pays. The sign appears only in the final total and the
    // tips.
    EXPECT_DOUBLE_EQ(bm.expenses().sumMoney, 10);
    // An expense we bear leaves the final total alone but is still shown as 10. For the other
    // payers the tip shows the signed change, such as -10 for 90.
    const double shown = c.payer == 2 ? 10 : c.finalTotal - 100;
    EXPECT_EQ(bm.expenses().tips, QStringLiteral("运费") + roundToTotal(shown));
}

// Purchases mirror sales: an advance by us raises what the customer owes but lowers what we owe
// the supplier. An expense we bear changes neither.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpenseOnBillTest,
    ::testing::Values(ExpenseCase{"Sale_WeAdvanced", 4, 0, 110}, ExpenseCase{"Sale_CustomerAdvanced", 4, 1, 90},
                      ExpenseCase{"Sale_WeBear", 4, 2, 100}, ExpenseCase{"Purchase_WeAdvanced", 1, 0, 90},
                      ExpenseCase{"Purchase_SupplierAdvanced", 1, 1, 110}, ExpenseCase{"Purchase_WeBear", 1, 2, 100}),
    [](const ::testing::TestParamInfo<ExpenseCase> &i) { return i.param.name; });

TEST_F(BillTotalsTest, SubjectTipsAndItems)
{
    bm.typeId = 4;
    cashItem(QStringLiteral("A"), 100);
    cashItem(QStringLiteral("B"), 0);
    // B has amount 0 and is left out of the tips.
    EXPECT_EQ(bm.cash().tips, QStringLiteral("A:") + roundToTotal(100.0));
    cashItem(QStringLiteral("C"), 0.006);
    // 100 + 0.006 is rounded to cents, giving 100.01.
    EXPECT_DOUBLE_EQ(bm.cash().sumMoney, 100.01);

    // An existing code keeps its name and payer type.
    BillSubject &exp = bm.expenses();
    exp.findAddItem(QStringLiteral("6403"), 2, std::nullopt, std::nullopt, 5.0, QStringLiteral("一"));
    // The second call finds the item by its code. It replaces the amount and fills in the balance
    // and the shop name, which the first call left open.
    SubjectItem *again =
        exp.findAddItem(QStringLiteral("6403"), 0, 3.0, std::nullopt, 6.0, QStringLiteral("二"), QStringLiteral("店"));
    EXPECT_EQ(exp.itemList.size(), 1);
    EXPECT_EQ(again->name, QStringLiteral("一"));
    EXPECT_EQ(again->type, 2);
    EXPECT_DOUBLE_EQ(again->money, 6);
    EXPECT_DOUBLE_EQ(again->balance, 3);
    EXPECT_EQ(again->shopName, QStringLiteral("店"));
    // With a link id the match needs it too.
    exp.findAddItem(QStringLiteral("6403"), 0, std::nullopt, 8);
    // The stored item has no link id, so the call with 8 finds no match and adds a second item
    // under the same code.
    EXPECT_EQ(exp.itemList.size(), 2);

    // Selection follows the amount: 0 clears it and any amount entered here sets it.
    exp.setMoney(0, 0);
    EXPECT_FALSE(exp.itemList[0]->isSelect);
    exp.setMoney(0, 4);
    EXPECT_TRUE(exp.itemList[0]->isSelect);

    // A copy shares the items; a reset keeps them with amount 0.
    BillSubject copy(&bm);
    copy.copyFrom(exp);
    // The amount is set through the copy and read through the original, which shows that the two
    // hold the same items.
    copy.setMoney(0, 9);
    EXPECT_DOUBLE_EQ(exp.itemList[0]->money, 9);
    exp.parCode = QStringLiteral("6403");
    exp.init();
    EXPECT_TRUE(exp.parCode.isEmpty());
    EXPECT_EQ(exp.itemList.size(), 2);
    EXPECT_DOUBLE_EQ(exp.itemList[0]->money, 0);
    EXPECT_DOUBLE_EQ(exp.sumMoney, 0);
}

TEST_F(BillTotalsTest, SelectingAnAccountTakesTheRestToPay)
{
    bm.typeId = 4;
    priced(500, 1);
    cashItem(QStringLiteral("A"), 200);
    cashItem(QStringLiteral("B"), 0);
    bm.refreshTotal();
    BillSubject &cash = bm.cash();
    // The account gets what is still open, 500 - 200 = 300. The third argument is a written-off
    // amount, and 0 means that the bill's own rest is used.
    cash.setSelect(1, true, 0, bm);
    EXPECT_DOUBLE_EQ(cash.itemList[1]->money, 300);
    EXPECT_TRUE(cash.itemList[1]->isSelect);
    EXPECT_DOUBLE_EQ(bm.billDebt(), 0);
    // Nothing left: nothing changes.
    cashItem(QStringLiteral("C"), 0);
    // The accounts already cover the 500, so a further selection is refused rather than kept with
    // amount 0.
    cash.setSelect(2, true, 0, bm);
    EXPECT_DOUBLE_EQ(cash.itemList[2]->money, 0);
    EXPECT_FALSE(cash.itemList[2]->isSelect);
    // Deselecting sets the account back to 0, which opens its 300 again.
    cash.setSelect(1, false, 0, bm);
    EXPECT_DOUBLE_EQ(cash.itemList[1]->money, 0);
    EXPECT_FALSE(cash.itemList[1]->isSelect);
    EXPECT_DOUBLE_EQ(bm.billDebt(), 300);
}

TEST_F(BillTotalsTest, ReceiptsSettleThePartnersDebtLessThePreferential)
{
    bm.typeId = 14;
    AcntTotalData account;
    account.debt = 800;
    bm.tpAccount = account;
    cashItem(QStringLiteral("A"), 0);
    // The preferential is kept as an expense under 640300, the code that automatic rounding uses
    // on sales, but here with payer type 0. The account then takes 800 - 50 = 750.
    bm.setPreferential(50);
    const SubjectItem *pref = bm.expenses().findItem(QStringLiteral("640300"));
    ASSERT_NE(pref, nullptr);
    EXPECT_EQ(pref->type, 0);
    bm.cash().setSelect(0, true, 0, bm);
    EXPECT_DOUBLE_EQ(bm.cash().itemList[0]->money, 750);
    // A money bill's totals are its cash sum; its debt is left alone.
    bm.setBillDebt(12);
    // The debt was set to 12 by hand and must survive the refresh, whereas the three totals are
    // taken from the cash accounts.
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.sumTotal, 750);
    EXPECT_DOUBLE_EQ(bm.cartTotal, 750);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 750);
    EXPECT_DOUBLE_EQ(bm.billDebt(), 12);
    // A written-off amount replaces the debt.
    bm.cash().setSelect(0, false, 0, bm);
    // Selecting starts again from an account at 0, now with 300 in place of the partner's 800: 300
    // - 50 = 250.
    bm.cash().setSelect(0, true, 300, bm);
    EXPECT_DOUBLE_EQ(bm.cash().itemList[0]->money, 250);
}

TEST_F(BillTotalsTest, WholeBillDiscountAndPreferentialSpread)
{
    bm.typeId = 4;
    GoodsSku *a = priced(50, 1);
    GoodsSku *b = priced(30, 1);
    GoodsSku *gift = priced(20, 1);
    // Marks the SKU line as a gift. The whole-bill discount skips it, although the goods line that
    // holds it takes the new rate.
    gift->cartState = 1;
    bm.refreshTotal();
    bm.promoteTips = QStringLiteral("p");
    // The rate is rounded to two decimals before it is used. Setting it also drops the promotion
    // text.
    bm.setBillDiscount(0.857);
    EXPECT_DOUBLE_EQ(bm.discount, 0.86);
    EXPECT_DOUBLE_EQ(a->discount, 0.86);
    EXPECT_DOUBLE_EQ(gift->discount, 1);
    EXPECT_TRUE(bm.promoteTips.isEmpty());
    EXPECT_DOUBLE_EQ(bm.goodsList[2]->discount, 0.86);

    // The preferential is spread by list totals, 50, 30 and 20 of 100, so the discount just set
    // does not shift the shares. The gift takes its part as well.
    bm.setGoodsRound(10);
    EXPECT_DOUBLE_EQ(a->round, 5);
    EXPECT_DOUBLE_EQ(b->round, 3);
    EXPECT_DOUBLE_EQ(gift->round, 2);
}

TEST_F(BillTotalsTest, TargetDealTotalIsReachedThroughDealPrices)
{
    bm.typeId = 4;
    GoodsSku *a = priced(60, 1);
    GoodsSku *b = priced(40, 1);
    bm.refreshTotal();
    // The first argument picks the method: 1 reaches the target in the third by changing deal
    // prices, 0 keeps list prices and spreads the preferential in the second. The target is split
    // by deal amounts, 90 * 60 / 100 = 54 and 90 * 40 / 100 = 36.
    bm.setBillRound(1, 0, 90);
    EXPECT_EQ(bm.calcType, 1);
    EXPECT_DOUBLE_EQ(a->cartTotal, 54);
    EXPECT_DOUBLE_EQ(b->cartTotal, 36);
    EXPECT_DOUBLE_EQ(a->price, 60); // the list price stays
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.cartTotal, 90);
    // Back to list prices with a preferential instead.
    bm.setBillRound(0, 10, 0);
    EXPECT_DOUBLE_EQ(a->cartPrice, 60);
    // The 10 is split 60 to 40 into 6 and 4, so the deal total is again 100 - 10 = 90.
    EXPECT_DOUBLE_EQ(a->round, 6);
    EXPECT_DOUBLE_EQ(b->round, 4);
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.cartTotal, 90);

    // A SKU line of three given 10.00 keeps the amount through its rounding residue.
    bm.goodsList.clear();
    GoodsSku *three = priced(5, 3);
    bm.refreshTotal();
    // 10 / 3 gives a price of 3.33, and 3 * 3.33 is 9.99. A preferential of -0.01 adds the missing
    // cent, so the total is exactly 10.
    bm.setBillCartTotal(10);
    EXPECT_DOUBLE_EQ(three->cartPrice, 3.33);
    EXPECT_DOUBLE_EQ(three->round, -0.01);
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.cartTotal, 10);
    // A bill without quantity is left alone.
    three->setQty(0);
    bm.refreshTotal();
    // With quantity 0 no price can produce the target, so the call must leave the earlier 3.33 in
    // place.
    bm.setBillCartTotal(50);
    EXPECT_DOUBLE_EQ(three->cartPrice, 3.33);
}

TEST_F(BillTotalsTest, ClearingTheGoods)
{
    bm.typeId = 4;
    priced(10, 1);
    BillGoodsData cached;
    cached.id = 100;
    bm.goodsDataList = {cached};
    bm.promoteTips = QStringLiteral("p");
    bm.refreshTotal();
    // Removes the lines, the cached goods and the promotion text, and brings the totals up to date
    // itself; no refreshTotal follows before the final total is read.
    bm.deleteAllGoods();
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_TRUE(bm.goodsDataList.isEmpty());
    EXPECT_TRUE(bm.promoteTips.isEmpty());
    EXPECT_DOUBLE_EQ(bm.finalTotal, 0);

    priced(10, 1);
    cashItem(QStringLiteral("A"), 5);
    TpData partner;
    partner.id = 3;
    partner.name = QStringLiteral("P");
    bm.customer = partner;
    // Starts away from 0 so that the reset below can be seen.
    bm.maxAutoId = -7;
    // Goes further than deleteAllGoods: the cash items, the partner and the id counter are reset
    // too, so nothing of the old bill carries over into the next.
    bm.clearCache();
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_TRUE(bm.cash().itemList.isEmpty());
    EXPECT_EQ(bm.maxAutoId, 0);
    EXPECT_FALSE(bm.customer.id.has_value());
    EXPECT_EQ(bm.customer.name, QString());
    EXPECT_EQ(bm.customer.debt, 0.0);
    EXPECT_FALSE(bm.tpAccount.has_value());
}

} // namespace
