/*
 * Checks the rules that depend on a bill's type, the price level fallback and the filling of a new
 * bill. The type rules are called directly from a table, while the other tests put values on a BM,
 * let QCoro::waitFor run its coroutine to the end, and then read both the model and the requests
 * the server recorded. Server replies are scripted and must be registered before the awaited call.
 * Firm holds static settings that the model reads, so a test writes the ones it depends on before
 * it acts.
 */
#include "bill_fixture.h"

#include "util/state_notify.h"

#include <QScopeGuard>

namespace {

// The answer is a callable rather than a plain bool, so the rule is evaluated in the test body
// after the fixture's SetUp, not while the static table is being built.
struct TypeCase
{
    const char *name;
    std::function<bool()> answer;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. With it a failing row is shown by name instead of as a dump of bytes.
void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

// GoogleTest builds a new fixture object for each row, so SetUp runs again before every answer()
// call.
class BillTypeTest : public BillFixture, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(BillTypeTest, Answers)
{
    EXPECT_EQ(GetParam().answer(), GetParam().expected);
}

// Copies the whole config, changes one field and assigns the copy back, so the other settings keep
// their values. Firm::config is dereferenced first and must therefore already hold a value.
void setBatchFlow(qint64 v)
{
    FirmDataConfig cfg = *Firm::config;
    cfg.batchGoodsFlow = v;
    Firm::config = cfg;
}

// The two rows for type 11 differ only in the second argument: false gives outgoing raw materials,
// true gives incoming finished goods. The first row for type 4 expects false from the batch
// setting as the fixture leaves it.
const TypeCase kTypes[] = {
    {"AssemblyAllowsPay", [] { return BT::allowPay(11); }, true},
    {"TransferHasNoPay", [] { return BT::allowPay(7); }, false},
    {"OpeningStockComesIn", [] { return BT::inStockType(0, false); }, true},
    {"AssemblyRawMaterialsGoOut", [] { return BT::inStockType(11, false); }, false},
    {"AssemblyFinishedGoodsComeIn", [] { return BT::inStockType(11, true); }, true},
    {"SaleBatchesOnlyWithBatchFlow", [] { return BT::isSelectBatch(4, false); }, false},
    {"SaleBatchesWithBatchFlow",
     [] {
         // The setting is changed inside the callable, so it takes effect when this row runs and
         // not during static initialization.
         setBatchFlow(1);
         return BT::isSelectBatch(4, false);
     },
     true},
    {"Type12AlwaysSelectsBatches", [] { return BT::isSelectBatch(12, false); }, true},
    {"ReturnsAreReturns", [] { return BT::isReturnBill(5) && BT::isReturnBill(2) && !BT::isReturnBill(4); }, true},
};

// The name becomes the last part of the test name, as in
// Types/BillTypeTest.Answers/TransferHasNoPay. GoogleTest requires such names to be unique and
// made of letters, digits and underscores, so a row name cannot contain spaces.
INSTANTIATE_TEST_SUITE_P(Types, BillTypeTest, ::testing::ValuesIn(kTypes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BillFixture, ActionNamesComeFromTheConfiguredStatusNames)
{
    // The status names are split at the commas and counted from 0: index 1 gives 审核, index 2 gives
    // 发货, and index 3 lies past the end and gives an empty string. Type 5 has an empty list and
    // type 9 is not inserted here; both must also give an empty string.
    Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货")));
    Firm::billConfigList.insert(5, billConfig(5, QString()));
    EXPECT_EQ(BS::getActionName(4, 1), QStringLiteral("审核"));
    EXPECT_EQ(BS::getActionName(4, 2), QStringLiteral("发货"));
    EXPECT_EQ(BS::getActionName(4, 3), QString());
    EXPECT_EQ(BS::getActionName(5, 0), QString());
    EXPECT_EQ(BS::getActionName(9, 0), QString());
}

// Without a partner level a sales bill is never priced at the purchase price: it takes the firm's
// default level unless that is a purchase level, else the first wholesale or retail level. Other
// bills keep the first purchase level, else the first level.
TEST_F(BillFixture, PartnerLevelFallsBackByTheBillsFamily)
{
    const auto level = [](qint64 id, const char *type) {
        PriceLevelData l;
        l.id = id;
        l.type = QString::fromLatin1(type);
        return l;
    };
    const PriceLevelData purchase = level(4, "P"), retail = level(6, "R"), wholesale = level(7, "S"),
                         other = level(3, "A");
    const std::optional<PriceLevelData> keptDefault = Firm::defaultPriceLevel;
    // The guard puts the saved default back on every way out, including the early return of a
    // failed ASSERT_EQ below.
    const auto restore = qScopeGuard([keptDefault] { Firm::defaultPriceLevel = keptDefault; });
    struct Case
    {
        const char *name;
        qint64 type;
        QList<PriceLevelData> levels;
        std::optional<PriceLevelData> defaultLevel;
        std::optional<qint64> partnerLevel;
        qint64 expected;
    };
    // In the first row the partner's level 9 is returned although no listed level has that id. In
    // the sales order row the default is purchase level 4, so it is passed over and the first R or
    // S in list order, 6, wins; with default 7 the answer is 7 although 6 stands earlier in the
    // list. A sale that finds only A and P levels gets 0. A partner level of 0 counts as none,
    // just like nullopt.
    const Case cases[] = {
        {"the partner's own level", 4, {other, purchase, retail}, wholesale, 9, 9},
        {"a sale takes the default level", 4, {other, purchase, retail, wholesale}, wholesale, 0, 7},
        {"a return too, without a partner level", 5, {purchase, retail}, retail, std::nullopt, 6},
        {"a sales order: a purchase default gives the first sales level", 6, {other, purchase, retail, wholesale},
         purchase, 0, 6},
        {"a sale with no default level", 4, {purchase, wholesale}, std::nullopt, 0, 7},
        {"a sale with no sales level", 4, {other, purchase}, purchase, 0, 0},
        {"a purchase keeps the purchase level", 1, {other, purchase, retail}, retail, 0, 4},
        {"a transfer without a purchase level takes the first", 7, {other, retail}, retail, 0, 3},
        {"no levels at all", 8, {}, std::nullopt, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::priceLevelList = c.levels;
        Firm::defaultPriceLevel = c.defaultLevel;
        BM bm;
        bm.typeId = c.type;
        bm.customer.levelId = c.partnerLevel;
        EXPECT_EQ(bm.tpLevelId(), c.expected);
    }

    // What a sales bill without a partner asks the goods' prices at.
    Firm::priceLevelList = {purchase, retail};
    // The list holds P 4 and R 6 and the default is the purchase level, so the fallback gives 6.
    // The level_id in the recorded query shows that loadGoodsInfo asks with this fallback too.
    Firm::defaultPriceLevel = purchase;
    server.onJson("GET", "bill/goods/info", ok(Json::array()));
    BM sale;
    sale.typeId = 4;
    QCoro::waitFor(sale.loadGoodsInfo(100, 1));
    const auto asked = server.requestsTo("bill/goods/info");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("level_id"), QStringLiteral("6"));
}

TEST_F(BillFixture, SettingAWarehouseOfTheSameIdKeepsTheOldRecordAndTheLines)
{
    BM bm;
    bm.typeId = 1;
    bm.setWarehouse(whse(1, QStringLiteral("主仓")));
    CartGoods &line = addLine(bm, 100, QStringLiteral("螺丝"), 1, 1, 1);
    // The line's name is made to differ from the bill's, so a setWarehouse that wrote to the lines
    // in spite of the equal id would be noticed.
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
    // The sign follows typeId, so the type is set before the amount: 70 reads back as -70 on type
    // 5 and as 70 after the switch to type 4.
    bm.typeId = 5;
    bm.setBillDebt(70);
    EXPECT_EQ(bm.billDebt(), -70);
    bm.typeId = 4;
    bm.setBillDebt(70);
    EXPECT_EQ(bm.billDebt(), 70);
}

// Prepares what newBillData draws on: titles and status names for types 4 and 1, two cash accounts
// and a default warehouse with id 5.
class BmNewBillTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核"), QStringLiteral("进货")));
        // This reply is registered by method and path alone, so a request for any par_code gets
        // the same two accounts. Tests that care which subjects were asked for look at the
        // recorded query instead.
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

    // Blocks until the coroutine has finished, so the assertions after it see the finished bill.
    void newBill(BM &bm, qint64 type, NewBillArgs args = {}) { QCoro::waitFor(bm.newBillData(type, std::move(args))); }
};

TEST_F(BmNewBillTest, CartStateNamesFollowTheType)
{
    BM sale;
    newBill(sale, 4);
    // The first name is the title given to billConfig in SetUp, 销售 here and 进货 for type 1. Only
    // the sale has a third name for exchanged goods.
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
    // The address is compared as well because it shows that the default warehouse's whole record
    // arrives, not just its id and name.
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

    // The count covers the whole test, so staying at 1 means the second call on the same BM reused
    // the loaded accounts.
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
    // Order matters here: each bill asks for the cash accounts under 10 first and then for its own
    // subjects, 6403 for type 15 and 6003 for type 16.
    EXPECT_EQ(codes, QStringList(
                         {QStringLiteral("10"), QStringLiteral("6403"), QStringLiteral("10"), QStringLiteral("6003")}));
    // Money-side bills get a blank warehouse.
    EXPECT_FALSE(expense.warehouse().id.has_value());
}

TEST_F(BmNewBillTest, AssemblyBillHasBothWarehousesEqual)
{
    BM bm;
    // The warehouse passed in wins over default warehouse 5 and fills both sides, whereas a sale
    // leaves warehouseEx without an id.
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
    // Address 71 is second in the list, so it can only have been picked for its def_address flag.
    EXPECT_EQ(bm.selectAddr.id, 71);

    // An address id that is not listed selects the first.
    QCoro::waitFor(bm.refreshCustAddress(99));
    EXPECT_EQ(bm.selectAddr.id, 70);
    QCoro::waitFor(bm.refreshCustAddress(72));
    EXPECT_EQ(bm.selectAddr.id, 72);
}

TEST_F(BmNewBillTest, DraftWriteOffSelectsOpenBillsThatAreFullyWrittenOff)
{
    // The open amounts are the total less the money received: 100 - 40 = 60 for bill 1 and 100 -
    // 10 = 90 for bill 2.
    server.onJson("GET", QStringLiteral("report/account/bill"),
                  ok(Json::array({Json{{"id", 1}, {"type_id", 4}, {"final_total", 100.0}, {"cash_money", 40.0}},
                                  Json{{"id", 2}, {"type_id", 4}, {"final_total", 100.0}, {"cash_money", 10.0}}})));
    BM bm;
    bm.typeId = 14;
    bm.customer.id = 55;
    BillInfoDataWriteOff full;
    full.id = 9;
    full.typeId = 4;
    // writeBillId ties the draft's entry to a listed bill. Writing 60 off bill 1 leaves 60 - 60 =
    // 0, so it is selected; writing 50 off bill 2 leaves 90 - 50 = 40, so it is not.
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
    // The callback refers to the local counter, so it is removed before that counter goes out of
    // scope.
    StateNotify::inst().cancel(QStringLiteral("refreshWriteOffBill"), &context);
}

TEST_F(BmNewBillTest, WriteOffWithoutPartnerOnlyAsksForOne)
{
    BM bm;
    bm.typeId = 14;
    // No customer id is set, so the call ends with the toast before any request goes out.
    QCoro::waitFor(bm.refreshWriteOffBill());
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("请先选择客户"));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
