#include "bill_fixture.h"

#include "util/state_notify.h"

namespace {

struct TypeCase
{
    const char *name;
    std::function<bool()> answer;
    bool expected;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillTypeTest : public BillFixture, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(BillTypeTest, Answers)
{
    EXPECT_EQ(GetParam().answer(), GetParam().expected);
}

void setBatchFlow(qint64 v)
{
    FirmDataConfig cfg = *Firm::config;
    cfg.batchGoodsFlow = v;
    Firm::config = cfg;
}

const TypeCase kTypes[] = {
    {"AssemblyAllowsPay", [] { return BT::allowPay(11); }, true},
    {"TransferHasNoPay", [] { return BT::allowPay(7); }, false},
    {"OpeningStockComesIn", [] { return BT::inStockType(0, false); }, true},
    {"AssemblyRawMaterialsGoOut", [] { return BT::inStockType(11, false); }, false},
    {"AssemblyFinishedGoodsComeIn", [] { return BT::inStockType(11, true); }, true},
    {"SaleBatchesOnlyWithBatchFlow", [] { return BT::isSelectBatch(4, false); }, false},
    {"SaleBatchesWithBatchFlow",
     [] {
         setBatchFlow(1);
         return BT::isSelectBatch(4, false);
     },
     true},
    {"Type12AlwaysSelectsBatches", [] { return BT::isSelectBatch(12, false); }, true},
    {"ReturnsAreReturns", [] { return BT::isReturnBill(5) && BT::isReturnBill(2) && !BT::isReturnBill(4); }, true},
};

INSTANTIATE_TEST_SUITE_P(Types, BillTypeTest, ::testing::ValuesIn(kTypes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BillFixture, ActionNamesComeFromTheConfiguredStatusNames)
{
    Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货")));
    Firm::billConfigList.insert(5, billConfig(5, QString()));
    EXPECT_EQ(BS::getActionName(4, 1), QStringLiteral("审核"));
    EXPECT_EQ(BS::getActionName(4, 2), QStringLiteral("发货"));
    EXPECT_EQ(BS::getActionName(4, 3), QString());
    EXPECT_EQ(BS::getActionName(5, 0), QString());
    EXPECT_EQ(BS::getActionName(9, 0), QString());
}

TEST_F(BillFixture, PartnerLevelFallsBackToTheDefaultLevelThenTheFirst)
{
    PriceLevelData a;
    a.id = 3;
    a.type = QStringLiteral("A");
    PriceLevelData p;
    p.id = 4;
    p.type = QStringLiteral("P");
    Firm::priceLevelList = {a, p};
    BM bm;
    bm.customer.levelId = 9;
    EXPECT_EQ(bm.tpLevelId(), 9);
    bm.customer.levelId = 0;
    EXPECT_EQ(bm.tpLevelId(), 4);
    Firm::priceLevelList = {a};
    EXPECT_EQ(bm.tpLevelId(), 3);
}

TEST_F(BillFixture, SettingAWarehouseOfTheSameIdKeepsTheOldRecordAndTheLines)
{
    BM bm;
    bm.typeId = 1;
    bm.setWarehouse(whse(1, QStringLiteral("主仓")));
    CartGoods &line = addLine(bm, 100, QStringLiteral("螺丝"), 1, 1, 1);
    line.whseName = QStringLiteral("行仓");
    bm.setWarehouse(whse(1, QStringLiteral("改名")));
    EXPECT_EQ(bm.warehouse().name, QStringLiteral("主仓"));
    EXPECT_EQ(line.whseName, QStringLiteral("行仓"));
    bm.setWarehouse(whse(2, QStringLiteral("二号仓")));
    EXPECT_EQ(line.whseId, 2);
    EXPECT_EQ(line.whseName, QStringLiteral("二号仓"));
}

TEST_F(BillFixture, ReturnDebtIsStoredNegated)
{
    BM bm;
    bm.typeId = 5;
    bm.setBillDebt(70);
    EXPECT_EQ(bm.billDebt(), -70);
    bm.typeId = 4;
    bm.setBillDebt(70);
    EXPECT_EQ(bm.billDebt(), 70);
}

class BmNewBillTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核"), QStringLiteral("进货")));
        server.onJson(
            "GET", QStringLiteral("base/subject/list"),
            ok(Json::array(
                {Json{{"code", "1001"}, {"name", "现金"}, {"firm_id", 88}, {"sys", true}, {"type_id", 1}, {"id", 1}},
                 Json{
                     {"code", "1002"}, {"name", "银行"}, {"firm_id", 88}, {"sys", true}, {"type_id", 1}, {"id", 2}}})));
        Firm::defaultWarehouse = [] {
            WhseData w = whse(5, QStringLiteral("默认仓"));
            w.address = QStringLiteral("南路");
            return w;
        }();
    }

    void newBill(BM &bm, qint64 type, NewBillArgs args = {}) { QCoro::waitFor(bm.newBillData(type, std::move(args))); }
};

TEST_F(BmNewBillTest, CartStateNamesFollowTheType)
{
    BM sale;
    newBill(sale, 4);
    EXPECT_EQ(sale.cartStateNames,
              QStringList({QStringLiteral("销售"), QStringLiteral("赠送"), QStringLiteral("退换入库")}));
    BM purchase;
    newBill(purchase, 1);
    EXPECT_EQ(purchase.cartStateNames, QStringList({QStringLiteral("进货"), QStringLiteral("赠送")}));
    BM transfer;
    newBill(transfer, 7);
    EXPECT_EQ(transfer.cartStateNames, QStringList({QStringLiteral("销售"), QStringLiteral("赠送")}));
}

TEST_F(BmNewBillTest, GoodsBillTakesTheDefaultWarehouseAndItsCashSubjectsOnce)
{
    BM bm;
    newBill(bm, 4, NewBillArgs{.newComment = QStringLiteral("加急")});
    EXPECT_EQ(bm.warehouse().id, 5);
    EXPECT_EQ(bm.warehouse().address, QStringLiteral("南路"));
    EXPECT_FALSE(bm.warehouseEx().id.has_value());
    EXPECT_EQ(bm.comment, QStringLiteral("加急"));
    ASSERT_EQ(bm.cash().itemList.size(), 2);
    // The accounts paying the expenses are kind-2 copies of the cash accounts.
    ASSERT_EQ(bm.expCash().itemList.size(), 2);
    EXPECT_EQ(bm.expCash().itemList[1]->code, QStringLiteral("1002"));
    EXPECT_EQ(bm.expCash().itemList[1]->type, 2);
    const auto subjects = server.requestsTo(QStringLiteral("base/subject/list"));
    ASSERT_EQ(subjects.size(), 1);
    EXPECT_EQ(subjects[0].query.queryItemValue(QStringLiteral("par_code")), QStringLiteral("10"));
    EXPECT_EQ(bm.makerName, QStringLiteral("张三"));
    EXPECT_EQ(bm.shopName, QStringLiteral("总店"));
    EXPECT_EQ(bm.createTime, QStringLiteral("2026-03-04 09:30"));
    EXPECT_EQ(bm.headJson["type_id"], 4);

    newBill(bm, 4);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/subject/list")).size(), 1);
}

TEST_F(BmNewBillTest, ExpenseAndIncomeBillsLoadTheirOwnSubjects)
{
    BM expense;
    newBill(expense, 15);
    BM income;
    newBill(income, 16);
    QStringList codes;
    for (const auto &r : server.requestsTo(QStringLiteral("base/subject/list")))
        codes << r.query.queryItemValue(QStringLiteral("par_code"));
    EXPECT_EQ(codes, QStringList(
                         {QStringLiteral("10"), QStringLiteral("6403"), QStringLiteral("10"), QStringLiteral("6003")}));
    // Money-side bills get a blank warehouse.
    EXPECT_FALSE(expense.warehouse().id.has_value());
}

TEST_F(BmNewBillTest, AssemblyBillHasBothWarehousesEqual)
{
    BM bm;
    newBill(bm, 11, NewBillArgs{.whse = whse(3, QStringLiteral("装配仓"))});
    EXPECT_EQ(bm.warehouse().id, 3);
    EXPECT_EQ(bm.warehouseEx().id, 3);
    EXPECT_EQ(bm.warehouseEx().name, QStringLiteral("装配仓"));
}

TEST_F(BmNewBillTest, PartnerGivenLoadsItsAccountAndDefaultAddress)
{
    server.onJson("GET", QStringLiteral("base/tp/list"), ok(Json::array({Json{{"id", 55}, {"name", "客户乙"}}})));
    server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 80.0}}));
    server.onJson("GET", QStringLiteral("base/customer/address"),
                  ok(Json::array({Json{{"id", 70}}, Json{{"id", 71}, {"def_address", true}}, Json{{"id", 72}}})));
    BM bm;
    newBill(bm, 4, NewBillArgs{.tpId = 55});
    EXPECT_EQ(bm.customer.name, QStringLiteral("客户乙"));
    EXPECT_EQ(bm.foreDebt, 80.0);
    EXPECT_EQ(bm.selectAddr.id, 71);

    // An address id that is not listed selects the first.
    QCoro::waitFor(bm.refreshCustAddress(99));
    EXPECT_EQ(bm.selectAddr.id, 70);
    QCoro::waitFor(bm.refreshCustAddress(72));
    EXPECT_EQ(bm.selectAddr.id, 72);
}

TEST_F(BmNewBillTest, DraftWriteOffSelectsOpenBillsThatAreFullyWrittenOff)
{
    server.onJson("GET", QStringLiteral("report/account/bill"),
                  ok(Json::array({Json{{"id", 1}, {"type_id", 4}, {"final_total", 100.0}, {"cash_money", 40.0}},
                                  Json{{"id", 2}, {"type_id", 4}, {"final_total", 100.0}, {"cash_money", 10.0}}})));
    BM bm;
    bm.typeId = 14;
    bm.customer.id = 55;
    BillInfoDataWriteOff full;
    full.id = 9;
    full.typeId = 4;
    full.writeBillId = 1;
    full.writeMoney = 60;
    BillInfoDataWriteOff part = full;
    part.writeBillId = 2;
    part.writeMoney = 50;
    bm.writeOffList = {full, part};
    int published = 0;
    QObject context;
    StateNotify::inst().listen(QStringLiteral("refreshWriteOffBill"), &context,
                               [&published](const QVariant &) { ++published; });
    QCoro::waitFor(bm.refreshWriteOffBill());

    const auto sent = server.requestsTo(QStringLiteral("report/account/bill"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("cash_or_pay")), QStringLiteral("false"));
    ASSERT_EQ(bm.writeOffBills.size(), 2);
    EXPECT_EQ(bm.writeOffBills[0].unTotal, 0);
    EXPECT_TRUE(bm.writeOffBills[0].select);
    EXPECT_EQ(bm.writeOffBills[1].unTotal, 40);
    EXPECT_FALSE(bm.writeOffBills[1].select);
    EXPECT_EQ(published, 1);
    StateNotify::inst().cancel(QStringLiteral("refreshWriteOffBill"), &context);
}

TEST_F(BmNewBillTest, WriteOffWithoutPartnerOnlyAsksForOne)
{
    BM bm;
    bm.typeId = 14;
    QCoro::waitFor(bm.refreshWriteOffBill());
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("请先选择客户"));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
