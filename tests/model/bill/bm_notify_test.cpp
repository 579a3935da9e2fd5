// A bill's screens redraw from its one notification: each edit made through the model is told of
// once, when it ends, however many operations it runs inside and however long it waits.
#include "model/bill/bill_edit.h"
#include "model/bill/bill_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

const QString kTrack = QStringLiteral("base/price/track");
const QString kAddress = QStringLiteral("base/customer/address");
const QString kAccount = QStringLiteral("report/account/total");
const QString kStock = QStringLiteral("bill/goods/stock/info");

Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

Json goodsJson(qint64 id)
{
    return Json{{"id", id},
                {"name", "G" + std::to_string(id)},
                {"default_spec_id", 10},
                {"default_spec_name", "个"},
                {"price", 3.0},
                {"spec", Json::array({Json{{"id", 10}, {"name", "个"}, {"price", 3.0}, {"unit_rate", 1.0}}})}};
}

Json stockOf(qint64 goodsId, double qty)
{
    return okAnswer(Json::array({Json{{"goods_id", goodsId},
                                      {"whse_id", 1},
                                      {"spec_id", 10},
                                      {"color_id", 0},
                                      {"size_id", 0},
                                      {"qty", qty},
                                      {"price", 1.5}}}));
}

TpData partner(qint64 id)
{
    TpData tp;
    tp.id = id;
    tp.name = QStringLiteral("客户%1").arg(id);
    tp.levelId = 3;
    return tp;
}

// The bill must hold a line, since first() may not be called on an empty list. The reference is
// good only until that line is removed.
CartGoods &firstLine(BM &bm)
{
    return *bm.goodsList.first();
}

GoodsSku &firstSku(BM &bm)
{
    return *firstLine(bm).itemList.first();
}

// Gives an edit that has already run to its end the same Task result as one that waits, so one
// test body can drive both. The edit itself runs before this is called.
QCoro::Task<void> done()
{
    co_return;
}

// The helpers are public for the rows of the table below.
class BmNotifyTest : public BillFixture
{
public:
    // A sales bill with one line of goods 5: 2 at 3, variant 10, warehouse 1.
    static void saleWithLine(BM &bm)
    {
        bm.typeId = 4;
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        CartGoods &line = addLine(bm, 5, QStringLiteral("G5"), 2, 3);
        BillGoodsDataSpec spec;
        spec.id = 10;
        spec.price = 3;
        spec.unitRate = 1;
        line.specList = {spec};
        // Brings the totals in step with the line, 2 × 3 = 6, before a test counts anything. The
        // payment and target total rows start from that 6.
        bm.refreshTotal();
    }

    // The answer is sent only when the test releases it.
    void hold(const QString &method, const QString &path, Json answer)
    {
        server.on(method, path, [answer](const StandinServer::Request &) {
            StandinServer::Reply reply = StandinServer::Reply::json(answer);
            reply.held = true;
            return reply;
        });
    }

    void answer(const QString &method, const QString &path, const Json &json) { server.onJson(method, path, json); }

    bool waitHeld()
    {
        // Runs the event loop until exactly one answer is held, for at most 5 seconds. A second
        // held answer would make this fail, so a case holds one and has the rest answered at once.
        return QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000);
    }
};

// One row of the table: prepare builds the bill unheard, edit is the single change under test, and
// check proves it took effect, so an edit that tells once but does nothing still fails.
struct EditCase
{
    const char *name;
    std::function<void(BmNotifyTest &, BM &)> prepare;
    std::function<QCoro::Task<void>(BM &)> edit;
    std::function<void(BM &)> check; // the edit happened
    bool waits = false;              // prepare holds one answer the edit waits for
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

class BmNotifyEditTest : public BmNotifyTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(BmNotifyEditTest, IsToldOnceWhenItEnds)
{
    const EditCase &c = GetParam();
    BM bm;
    c.prepare(*this, bm);
    // Attached after prepare, so the notifications of building the bill are not counted.
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);

    // A QCoro task starts running when it is called: an edit without a wait has already told by
    // the time this returns, and a waiting one has run up to its first wait.
    QCoro::Task<void> running = c.edit(bm);
    if (c.waits) {
        ASSERT_TRUE(waitHeld());
        // Nothing half done is told while the edit waits.
        EXPECT_EQ(told.count(), 0);
        EXPECT_EQ(server.releaseHeld(), 1);
    }
    QCoro::waitFor(std::move(running));

    EXPECT_EQ(told.count(), 1);
    c.check(bm);
}

void sale(BmNotifyTest &, BM &bm)
{
    BmNotifyTest::saleWithLine(bm);
}

const EditCase kEdits[] = {
    {"LinePriceTyped", sale,
     [](BM &bm) {
         firstLine(bm).updateGoodsPrice(QStringLiteral("8"));
         return done();
     },
     [](BM &bm) { EXPECT_EQ(firstSku(bm).cartPrice, 8); }},
    {"LineQuantitySetAndTotalledAsOneEdit", sale,
     [](BM &bm) {
         // setQty tells nothing by itself and refreshTotal tells on its own; the guard makes both
         // one edit. It is destroyed as the lambda returns, after done() has been called, so the
         // notification comes before the caller gets the task.
         const BillEdit edit(&bm);
         firstSku(bm).setQty(5);
         bm.refreshTotal();
         return done();
     },
     [](BM &bm) { EXPECT_EQ(bm.sumQty, 5); }},
    {"LineRemoved", sale,
     [](BM &bm) {
         bm.deleteCartGoods(&firstLine(bm));
         return done();
     },
     [](BM &bm) {
         EXPECT_TRUE(bm.goodsList.isEmpty());
         EXPECT_EQ(bm.sumQty, 0);
     }},
    {"LastSkuLineRemovedTakesItsLine", sale,
     [](BM &bm) {
         // The line goes with its last SKU line, so this reference must not be used after
         // deleteSku.
         CartGoods &line = firstLine(bm);
         line.deleteSku(line.itemList.first().get());
         return done();
     },
     [](BM &bm) { EXPECT_TRUE(bm.goodsList.isEmpty()); }},
    {"PartnerCleared", [](BmNotifyTest &, BM &bm) { bm.customer = partner(55); },
     [](BM &bm) {
         bm.clearTp();
         return done();
     },
     [](BM &bm) { EXPECT_FALSE(bm.customer.id); }},
    {"WholeBillDiscount", sale,
     [](BM &bm) {
         bm.setBillDiscount(0.8);
         return done();
     },
     [](BM &bm) { EXPECT_EQ(firstSku(bm).discount, 0.8); }},
    {"TargetDealTotal", sale,
     [](BM &bm) {
         // The bill stands at 2 × 3 = 6 and is asked to come to 5. Its only SKU line takes the
         // whole difference, so that line's own total becomes 5.
         bm.setBillRound(1, 0, 5);
         return done();
     },
     [](BM &bm) {
         EXPECT_EQ(bm.calcType, 1);
         EXPECT_EQ(firstSku(bm).cartTotal, 5);
     }},
    {"PaymentAccountSelected",
     [](BmNotifyTest &, BM &bm) {
         BmNotifyTest::saleWithLine(bm);
         bm.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, std::nullopt,
                               QStringLiteral("现金"));
     },
     [](BM &bm) {
         // Selecting the only account puts the whole 2 × 3 = 6 on it, which leaves a debt of 6 − 6
         // = 0.
         bm.cash().setSelect(0, true, 0, bm);
         return done();
     },
     [](BM &bm) {
         EXPECT_EQ(bm.cash().sumMoney, 6);
         EXPECT_EQ(bm.billDebt(), 0);
     }},
    {"GoodsAdded",
     [](BmNotifyTest &t, BM &bm) {
         // No line is added here, so the one line found afterwards must come from the held answer.
         bm.typeId = 4;
         bm.setWarehouse(BillFixture::whse(1, QStringLiteral("主仓")));
         t.hold("GET", QStringLiteral("bill/goods/info"), okAnswer(Json::array({goodsJson(5)})));
     },
     [](BM &bm) -> QCoro::Task<void> { (void)co_await bm.findAddGoods(false, 0, 5); },
     [](BM &bm) {
         ASSERT_EQ(bm.goodsList.size(), 1);
         EXPECT_EQ(firstLine(bm).id, 5);
     },
     true},
    {"BillLoaded",
     [](BmNotifyTest &t, BM &bm) {
         bm.typeId = 4;
         t.hold("GET", QStringLiteral("bill/info"), readAnswer("sale_bill_info.json"));
     },
     [](BM &bm) -> QCoro::Task<void> { (void)co_await bm.loadBillInfo(900, 4); },
     [](BM &bm) {
         EXPECT_EQ(bm.id, 900);
         EXPECT_FALSE(bm.goodsList.isEmpty());
     },
     true},
    {"StockRefreshed",
     [](BmNotifyTest &t, BM &bm) {
         BmNotifyTest::saleWithLine(bm);
         t.hold("POST", kStock, stockOf(5, 7));
     },
     [](BM &bm) { return bm.refreshBillGoodsStock(false); }, [](BM &bm) { EXPECT_EQ(firstSku(bm).stockQty, 7); }, true},
    // Asks, re-prices every line, reloads the address and the account: one edit.
    {"PartnerChangedWithRepricing",
     [](BmNotifyTest &t, BM &bm) {
         BmNotifyTest::saleWithLine(bm);
         // The question has to be answered yes: a refusal keeps the old prices, and the price
         // answer held below is what this edit waits for.
         t.ui->answerConfirm(true);
         t.hold("GET", kTrack, okAnswer(Json::array({Json{{"specId", 10}, {"price", 8.0}}})));
         t.answer("GET", kAddress, okAnswer(Json::array({Json{{"id", 71}, {"def_address", true}}})));
         t.answer("GET", kAccount, okAnswer(Json{{"debt", 80.0}}));
     },
     [](BM &bm) { return bm.changeTp(partner(55)); },
     [](BM &bm) {
         EXPECT_EQ(bm.customer.id, 55);
         EXPECT_EQ(firstSku(bm).cartPrice, 8);
         // The new price times the line's quantity, 2 × 8 = 16, shows that the totals were
         // refreshed inside the same edit.
         EXPECT_EQ(bm.sumTotal, 16);
         EXPECT_EQ(bm.selectAddr.id, 71);
         EXPECT_EQ(bm.foreDebt, 80);
     },
     true},
    // The accounts, the partner, its account and its address, then the reset of the bill.
    {"NewBillForAPartner",
     [](BmNotifyTest &t, BM &) {
         // The bill is left untouched here, as newBillData gives it its type. Of the several
         // requests only the partner's is held, so silence is checked in the middle of the chain.
         t.answer("GET", QStringLiteral("base/subject/list"),
                  okAnswer(Json{{"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}}})}}));
         t.hold("GET", QStringLiteral("base/tp/list"), okAnswer(Json::array({Json{{"id", 55}, {"name", "客户乙"}}})));
         t.answer("GET", kAccount, okAnswer(Json{{"debt", 20.0}}));
         t.answer("GET", kAddress, okAnswer(Json::array({Json{{"id", 72}}})));
     },
     [](BM &bm) {
         NewBillArgs args;
         args.tpId = 55;
         return bm.newBillData(4, args);
     },
     [](BM &bm) {
         EXPECT_EQ(bm.typeId, 4);
         EXPECT_EQ(bm.customer.id, 55);
         EXPECT_EQ(bm.cash().itemList.size(), 1);
         EXPECT_EQ(bm.selectAddr.id, 72);
         EXPECT_EQ(bm.foreDebt, 20);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Edits, BmNotifyEditTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST_F(BmNotifyTest, OperationsInsideACallersEditAreToldOnceWhenItEnds)
{
    BM bm;
    saleWithLine(bm);
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    {
        // The bill operations below would each tell on their own; this outer guard holds them back
        // until the block closes.
        const BillEdit edit(&bm);
        bm.setBillDiscount(0.5);
        bm.refreshTotal();
        firstLine(bm).updateGoodsPrice(QStringLiteral("4"));
        bm.comment = QStringLiteral("加急");
        bm.refreshTotal();
        EXPECT_EQ(told.count(), 0);
    }
    EXPECT_EQ(told.count(), 1);
    // The discount set first survives the later price: 2 × 4 × 0.5 = 4.
    EXPECT_EQ(bm.cartTotal, 4);
}

// These setters store a value and tell nobody. Whoever calls them for a screen has to open a
// BillEdit around them or follow with an operation that tells, such as refreshTotal.
TEST_F(BmNotifyTest, LineSettersJustSet)
{
    BM bm;
    saleWithLine(bm);
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    GoodsSku &sku = firstSku(bm);
    sku.setQty(4);
    sku.setDualQty(1);
    sku.setDiscount(0.9);
    sku.setCartState(1);
    auto batch = std::make_shared<GoodsBatch>(&sku);
    batch->setStockQty(3);
    firstLine(bm).setCartState(0);
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(sku.qty, 4);
    EXPECT_EQ(firstLine(bm).cartState, 0);
}

// A change typed while the stock is asked for is drawn at once, not when the answer comes.
TEST_F(BmNotifyTest, AnEditWhileAnotherWaitsIsToldAtOnce)
{
    BM bm;
    saleWithLine(bm);
    hold("POST", kStock, stockOf(5, 7));
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    // The refresh has begun and is waiting, but this caller has opened no BillEdit, so the
    // discount below counts as an edit of its own.
    QCoro::Task<void> refresh = bm.refreshBillGoodsStock(false);
    ASSERT_TRUE(waitHeld());

    bm.setBillDiscount(0.5);
    EXPECT_EQ(told.count(), 1);

    EXPECT_EQ(server.releaseHeld(), 1);
    QCoro::waitFor(std::move(refresh));
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(firstSku(bm).stockQty, 7);
}

// An operation begun inside an edit but not awaited by it ends later on its own, and says so.
TEST_F(BmNotifyTest, AnOperationOutlivingTheEditItBeganInTellsOfItself)
{
    BM bm;
    saleWithLine(bm);
    hold("POST", kStock, stockOf(5, 7));
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    // Declared outside the block because the task has to outlive the edit in which it is created;
    // optional, as it has no value until then.
    std::optional<QCoro::Task<void>> refresh;
    {
        const BillEdit edit(&bm);
        bm.setBillDiscount(0.5);
        refresh.emplace(bm.refreshBillGoodsStock(false));
    }
    // Read before the event loop runs again, so the one notification can only be that of the
    // closing edit; the refresh has had no answer yet.
    EXPECT_EQ(told.count(), 1);
    ASSERT_TRUE(waitHeld());
    EXPECT_EQ(server.releaseHeld(), 1);
    QCoro::waitFor(std::move(*refresh));
    EXPECT_EQ(told.count(), 2);
}

// A listener that edits while it is told (a screen recomputing before it draws) is not told again.
TEST_F(BmNotifyTest, EditsOfAListenerBeingToldArePartOfTheChange)
{
    BM bm;
    saleWithLine(bm);
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    int heard = 0;
    QObject listener;
    QObject::connect(bm.notifier(), &BillNotifier::changed, &listener, [&] {
        ++heard;
        // Telling again from here would call this same listener again, without end. The new totals
        // count as part of the change being told.
        bm.refreshTotal();
    });
    bm.setBillDiscount(0.5);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(told.count(), 1);
    // The silence lasts only while the bill is telling: a later edit is heard again, taking heard
    // from 1 to 2.
    bm.refreshTotal();
    EXPECT_EQ(heard, 2);
}

// A screen closed by its listener takes the bill with it while the bill is telling.
TEST_F(BmNotifyTest, AListenerMayCloseTheBill)
{
    auto bm = std::make_unique<BM>();
    saleWithLine(*bm);
    QObject listener;
    int heard = 0;
    QObject::connect(bm->notifier(), &BillNotifier::changed, &listener, [&] {
        ++heard;
        // Destroys the bill while setBillDiscount is still on the stack, so nothing that runs
        // after the notification may touch the bill's members.
        bm.reset();
    });
    bm->setBillDiscount(0.5);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bm, nullptr);
}

// A bill closed while it waits tells nothing when the answer comes, and nothing touches it.
TEST_F(BmNotifyTest, NothingIsToldAfterTheBillIsGone)
{
    auto bm = std::make_unique<BM>();
    saleWithLine(*bm);
    ui->answerConfirm(true);
    hold("GET", kTrack, okAnswer(Json::array({Json{{"specId", 10}, {"price", 8.0}}})));
    QObject listener;
    int heard = 0;
    QObject::connect(bm->notifier(), &BillNotifier::changed, &listener, [&heard] { ++heard; });
    QCoro::Task<void> change = bm->changeTp(partner(55));
    ASSERT_TRUE(waitHeld());

    // The waiting coroutine belongs to the task in change, not to the bill, so it outlives the
    // bill and resumes once the answer is released. It has to notice the loss before it prices a
    // line or tells.
    bm.reset();
    EXPECT_EQ(server.releaseHeld(), 1);
    QCoro::waitFor(std::move(change));
    EXPECT_EQ(heard, 0);
}

} // namespace
