/*
 * Checks how BM shares out money: a receipt over the open bills it writes off, and the service fee
 * of an assembly on one item of the cash group. Both rules run from tables of cases through
 * parameterised tests, and the expected amounts are listed in the order of the bills or cash
 * items. Totals are refreshed after lines are added and before a fee is booked, since the fee is
 * the difference between two service totals.
 */
#include "bill_fixture.h"

#include "util/prefs.h"

namespace {

// The amount still open is finalTotal less cashMoney: 100 with 60 paid leaves 40 to write off.
TpAcntBillData openBill(qint64 id, double finalTotal, double cashMoney = 0)
{
    TpAcntBillData b;
    b.id = id;
    b.typeId = 4;
    b.finalTotal = finalTotal;
    b.cashMoney = cashMoney;
    return b;
}

struct WriteOffCase
{
    const char *name;
    double received;
    double preferential;
    QList<std::pair<double, double>> bills; // final total, already paid
    QList<double> written;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const WriteOffCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriteOffTest : public BillFixture, public ::testing::WithParamInterface<WriteOffCase>
{
};

TEST_P(WriteOffTest, SpreadsTheReceiptOverTheOpenBills)
{
    const WriteOffCase &c = GetParam();
    BM bm;
    bm.typeId = 14;
    bm.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, c.received, QStringLiteral("现金"));
    // Sums the group after the item is added, so the received amount is known before the
    // allocation reads it.
    bm.cash().refreshMoney();
    if (c.preferential != 0)
        bm.setPreferential(c.preferential);
    qint64 id = 1;
    for (const auto &[finalTotal, paid] : c.bills) {
        TpAcntBillData b = openBill(id++, finalTotal, paid);
        // Left from an earlier allocation: every run starts from nothing.
        b.writeMoney = 11;
        b.unTotal = 3;
        b.select = true;
        bm.writeOffBills.append(b);
    }
    bm.autoAllocWriteTotal();
    ASSERT_EQ(bm.writeOffBills.size(), c.written.size());
    for (qsizetype i = 0; i < c.written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(bm.writeOffBills[i].writeMoney, c.written[i]);
        // Both leftovers are cleared on every bill, also on those that get no money.
        EXPECT_EQ(bm.writeOffBills[i].unTotal, 0);
        EXPECT_FALSE(bm.writeOffBills[i].select);
    }
}

// In the first case the return of -30 is written off whole and raises the 100 received to 130; the
// first bill takes 100 and the last gets the remaining 30 of its 50. In the last case 50.30 -
// 20.10 uses up 30.20 exactly, and no rounding rest may reach the next bill.
const WriteOffCase kWriteOffs[] = {
    {"ReturnWrittenOffWholeAddsToTheRest", 100, 0, {{100, 0}, {-30, 0}, {50, 0}}, {100, -30, 30}},
    {"NothingReceivedResetsAll", 0, 0, {{100, 0}, {-30, 0}}, {0, 0}},
    {"PreferentialAloneAllocatesNothing", 0, 10, {{100, 0}}, {0}},
    {"PreferentialAddsToTheReceipt", 50, 10, {{100, 40}, {50, 0}}, {60, 0}},
    {"PaidPartCountsAgainstTheOpenAmount", 70, 0, {{100, 60}, {100, 100}, {50, 0}}, {40, 0, 30}},
    {"ExactBalanceLeavesNoCrumb", 30.20, 0, {{50.30, 20.10}, {10, 0}}, {30.2, 0}},
};

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Receipts, WriteOffTest, ::testing::ValuesIn(kWriteOffs),
                         [](const auto &info) { return std::string(info.param.name); });

class BmAllocTest : public BillFixture
{
protected:
    // The preference lives in a shared store and would otherwise decide the cash item in later
    // tests.
    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("defaultServiceCashCode"));
        BillFixture::TearDown();
    }

    // A goods line of the given kind in one of the assembly's lists, worth `amount`.
    static void addGoods(BM &bm, qint64 kind, bool expand, double amount)
    {
        // The id grows with the list, so each line is a different article, and a quantity of 1
        // makes the price the line's amount.
        CartGoods &line = addLine(bm, 100 + bm.goodsList.size(), QStringLiteral("G"), 1, amount);
        line.type = kind;
        line.expand = expand;
    }

    static void addCash(BM &bm, const QString &code, double money = 0)
    {
        bm.cash().findAddItem(code, 0, std::nullopt, std::nullopt, money, code);
    }
};

TEST_F(BmAllocTest, ItemMoneySelectsAndResumsAndTheFirstCashItemHasAnAmount)
{
    BM bm;
    bm.typeId = 4;
    addCash(bm, QStringLiteral("1001"));
    addCash(bm, QStringLiteral("1002"));
    BillSubject &cash = bm.cash();
    // Items without money don't count, so there is no first item yet although two exist.
    EXPECT_EQ(cash.firstCashItem(), nullptr);
    // Setting the money also updates the selection and the group's sum, with no separate refresh.
    cash.setItemMoney(cash.itemList[1].get(), 30);
    EXPECT_TRUE(cash.itemList[1]->isSelect);
    EXPECT_EQ(cash.sumMoney, 30);
    EXPECT_EQ(cash.firstCashItem(), cash.itemList[1].get());
    cash.setItemMoney(cash.itemList[1].get(), 0);
    EXPECT_FALSE(cash.itemList[1]->isSelect);
    EXPECT_EQ(cash.sumMoney, 0);
    EXPECT_EQ(cash.firstCashItem(), nullptr);
}

TEST_F(BmAllocTest, ServiceTotalsCountServiceGoodsOfOneListOnGoodsBills)
{
    BM bm;
    bm.typeId = 11;
    addGoods(bm, 1, false, 10);
    addGoods(bm, 1, false, 2.5);
    addGoods(bm, 0, false, 100);
    addGoods(bm, 1, true, 40);
    addGoods(bm, 2, true, 7);
    bm.refreshTotal();
    // Only lines of type 1 in the chosen list count: 10 + 2.5 here, and 40 in the expanded list.
    // The 100 and the 7 are of other types.
    EXPECT_EQ(bm.getServiceTotal(), 12.5);
    EXPECT_EQ(bm.getServiceTotal(true), 40);
    bm.typeId = 14;
    // The lines are still there, but on a bill of type 14 they give 0.
    EXPECT_EQ(bm.getServiceTotal(true), 0);
}

struct FeeCase
{
    const char *name;
    double rawService;
    double finishedService;
    QList<double> cashBefore; // amounts of the items 1001, 1002, 1003
    QString preferredCode;
    // Index of the cash item that should take the fee, or -1 when none should.
    qsizetype bookedOn;
    std::optional<QString> label;
};

void PrintTo(const FeeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServiceFeeTest : public BmAllocTest, public ::testing::WithParamInterface<FeeCase>
{
};

TEST_P(ServiceFeeTest, BooksTheDifferenceOnOneCashItem)
{
    const FeeCase &c = GetParam();
    if (!c.preferredCode.isEmpty())
        Prefs::getInstance().putString(QStringLiteral("defaultServiceCashCode"), c.preferredCode);
    BM bm;
    bm.typeId = 11;
    addGoods(bm, 1, false, c.rawService);
    addGoods(bm, 1, true, c.finishedService);
    bm.refreshTotal();
    const QStringList codes{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")};
    for (qsizetype i = 0; i < codes.size(); ++i)
        addCash(bm, codes[i], c.cashBefore.value(i));

    // Starts empty, meaning that no cash item has been chosen yet and the booking has to pick one.
    std::weak_ptr<SubjectItem> line;
    const std::optional<BM::ServiceFee> booked = bm.bookServiceFee(line);
    EXPECT_EQ(booked ? std::optional<QString>(booked->label) : std::nullopt, c.label);
    const double fee = c.finishedService - c.rawService;
    if (booked) {
        EXPECT_DOUBLE_EQ(booked->amount, fee);
        EXPECT_EQ(line.lock(), bm.cash().itemList.value(c.bookedOn)) << "the chosen line is handed back";
    } else {
        EXPECT_TRUE(line.expired()) << "nothing is chosen for no fee";
    }
    for (qsizetype i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        // The fee replaces the amount on its item and isn't added to it: in the first case 5
        // becomes 30, not 35. The other items keep theirs.
        EXPECT_DOUBLE_EQ(bm.cash().itemList[i]->money, i == c.bookedOn ? fee : c.cashBefore.value(i));
    }
}

// An item that already has an amount wins over the preferred code, and the preferred code over the
// first item. A code that matches no item falls back to the first. A fee of 10 - 40 = -30 is
// booked as negative and labelled a payment.
const FeeCase kFees[] = {
    {"OnTheFirstItemWithAnAmount", 10, 40, {0, 0, 5}, QStringLiteral("1002"), 2, QStringLiteral("服务费收款")},
    {"OnThePreferredItem", 10, 40, {0, 0, 0}, QStringLiteral("1002"), 1, QStringLiteral("服务费收款")},
    {"OnTheFirstItemWithoutPreference", 10, 40, {0, 0, 0}, QString(), 0, QStringLiteral("服务费收款")},
    {"UnknownPreferenceFallsToTheFirst", 10, 40, {0, 0, 0}, QStringLiteral("9999"), 0, QStringLiteral("服务费收款")},
    {"NegativeIsAPayment", 40, 10, {0, 0, 0}, QString(), 0, QStringLiteral("服务费付款")},
    {"NothingWhenEqual", 20, 20, {0, 3, 0}, QString(), -1, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Assembly, ServiceFeeTest, ::testing::ValuesIn(kFees),
                         [](const auto &info) { return std::string(info.param.name); });

// The line a screen keeps takes the fee at every booking, whichever item has an amount; a fee
// gone to 0 takes the money off it again; a line the cash group no longer holds is chosen anew.
TEST_F(BmAllocTest, AKeptLineFollowsTheFeeAndIsEmptiedWhenTheFeeGoes)
{
    BM bm;
    bm.typeId = 11;
    CartGoods &raw = addLine(bm, 100, QStringLiteral("R"), 1, 10);
    raw.type = 1;
    CartGoods &finished = addLine(bm, 101, QStringLiteral("F"), 1, 40);
    finished.type = 1;
    finished.expand = true;
    bm.refreshTotal();
    addCash(bm, QStringLiteral("1001"), 5);
    addCash(bm, QStringLiteral("1002"));
    addCash(bm, QStringLiteral("1003"));
    BillSubject &cash = bm.cash();
    cash.refreshMoney();

    // The third item is kept from the start, so it must take the fee although the first one
    // already holds 5.
    std::weak_ptr<SubjectItem> line = cash.itemList[2];
    auto amounts = [&] {
        QList<double> out;
        for (const auto &item : cash.itemList)
            out << item->money;
        return out;
    };
    ASSERT_TRUE(bm.bookServiceFee(line));
    EXPECT_EQ(amounts(), (QList<double>{5, 0, 30}));
    EXPECT_EQ(line.lock(), cash.itemList[2]);

    // 40 x 1.5 = 60, less 10 of raw materials, gives a fee of 50 that replaces the 30 booked
    // before.
    finished.itemList.first()->setQty(1.5); // 60
    bm.refreshTotal();
    ASSERT_TRUE(bm.bookServiceFee(line));
    EXPECT_EQ(amounts(), (QList<double>{5, 0, 50}));

    finished.itemList.first()->setQty(0.25); // 10, the raw materials' amount
    bm.refreshTotal();
    // With 10 on both sides nothing is booked, yet the call still has an effect: it takes the old
    // 50 off the kept item.
    EXPECT_FALSE(bm.bookServiceFee(line));
    EXPECT_EQ(amounts(), (QList<double>{5, 0, 0}));
    EXPECT_FALSE(cash.itemList[2]->isSelect);
    EXPECT_EQ(cash.sumMoney, 5) << "the group is summed again";
    EXPECT_EQ(line.lock(), cash.itemList[2]) << "the line stays chosen for the next fee";

    finished.itemList.first()->setQty(1); // 40
    bm.refreshTotal();
    ASSERT_TRUE(bm.bookServiceFee(line));
    EXPECT_EQ(amounts(), (QList<double>{5, 0, 30}));

    // The group loaded again: its items are new, and the first with an amount takes the fee.
    cash.itemList.clear();
    addCash(bm, QStringLiteral("1001"));
    addCash(bm, QStringLiteral("1002"), 7);
    // The kept line went with the old items, so the choice starts over: 1002 has an amount, and
    // its 7 is replaced by the 30.
    ASSERT_TRUE(bm.bookServiceFee(line));
    EXPECT_EQ(amounts(), (QList<double>{0, 30}));
    EXPECT_EQ(line.lock(), cash.itemList[1]);
}

} // namespace
