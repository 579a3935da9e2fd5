// A bill screen closed while one of its requests runs destroys the bill (or its cart, or a line):
// the answer that arrives afterwards must change nothing, show nothing and send nothing more.
// Under the sanitizer build a missing guard shows as a use after free.
#include "model/bill/bill_edit.h"
#include "model/bill/bill_fixture.h"
#include "model/bill/cart_model.h"

#include "entity/bill/bill_import_entity.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// The single variant has id 10, the one that importOf() refers to, so an import can find its
// variant in this answer.
Json goodsJson(qint64 id)
{
    return Json{{"id", id},
                {"name", "G" + std::to_string(id)},
                {"default_spec_id", 10},
                {"default_spec_name", "个"},
                {"price", 3.0},
                {"spec", Json::array({Json{{"id", 10}, {"name", "个"}, {"price", 3.0}, {"unit_rate", 1.0}}})}};
}

TpData partner(qint64 id)
{
    TpData tp;
    tp.id = id;
    tp.name = QStringLiteral("客户%1").arg(id);
    tp.levelId = 3;
    return tp;
}

// Both the row and its detail carry quantity 2. With a row quantity of 0 the import would skip the
// goods and send no request that could be held.
QList<BillImportData> importOf(qint64 goodsId)
{
    BillImportDataRowDetail detail;
    detail.specId = 10;
    detail.specName = QStringLiteral("个");
    detail.orderQty = 2;
    detail.price = 3;
    BillImportDataRow row;
    row.id = 1;
    row.goodsId = goodsId;
    row.goodsName = QStringLiteral("G%1").arg(goodsId);
    row.orderQty = 2;
    row.detail = {detail};
    BillImportData record;
    record.id = 40;
    record.typeId = 4;
    record.row = {row};
    return {record};
}

// What lives while the operation runs; the case takes one of them away.
struct Scene
{
    // Members are destroyed in reverse order, so the cart, which was given a raw pointer to the
    // bill, goes before the bill does.
    std::unique_ptr<BM> bm = std::make_unique<BM>();
    std::unique_ptr<CartModel> cart;
    CartGoods *line = nullptr; // owned by the bill only
    // Counts the import's calls back to its caller. It has to stay 0, because the owner is gone
    // before the goods arrive.
    int callbacks = 0;
    QObject listener; // hears the bill's notifier
    int told = 0;
};

// One operation in three steps: prepare sets the scene, start runs the operation up to its held
// request, and remove destroys the owner while the request is open.
struct GoneCase
{
    const char *name;
    QString method;
    QString path; // the request whose answer is held
    // A function and not a ready value, so that an answer kept in a file is read when the test
    // runs and not while the table is being initialized.
    Json (*answer)();
    std::function<void(Scene &, ScriptedUiSeam &)> prepare;
    // The lambdas capture nothing, as a coroutine may outlive the lambda object it was started
    // from. They reach their data through the Scene reference, so the Scene must live until the
    // task has finished.
    std::function<QCoro::Task<void>(Scene &)> start;
    std::function<void(Scene &)> remove;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const GoneCase &c, std::ostream *os)
{
    *os << c.name;
}

// Everything the user has been shown. Taking down a toast or a progress box the operation put up
// itself is not in it: that is tidying up, and it is right even when the bill is gone.
QStringList shown(const ScriptedUiSeam &ui)
{
    QStringList out;
    for (const auto &t : ui.toasts)
        out << QStringLiteral("toast ") + t.message;
    for (const QString &t : ui.tips)
        out << QStringLiteral("tips ") + t;
    for (const QString &t : ui.confirms)
        out << QStringLiteral("confirm ") + t;
    for (const QString &t : ui.certains)
        out << QStringLiteral("certain ") + t;
    for (const QString &t : ui.inputs)
        out << QStringLiteral("input ") + t;
    for (const auto &r : ui.routes)
        out << QStringLiteral("route ") + r.name;
    for (const auto &s : ui.selects)
        out << QStringLiteral("select ") + s.title;
    for (const auto &c : ui.chooses)
        out << QStringLiteral("choose ") + c.title;
    for (const auto &p : ui.progress)
        if (p.kind != QStringLiteral("close"))
            out << QStringLiteral("progress %1 %2").arg(p.kind, p.message);
    // Added even when nothing else was shown, so a change in the loading state alone makes two
    // lists differ.
    out << QStringLiteral("loading %1").arg(ui.loadingShown);
    return out;
}

CartGoods *addBillLine(BM &bm)
{
    CartGoods &line = BillFixture::addLine(bm, 5, QStringLiteral("G5"), 2, 3);
    return &line;
}

// For operations that start from a freshly constructed bill.
void asBuilt(Scene &, ScriptedUiSeam &)
{
}

void dropBill(Scene &s)
{
    s.bm.reset();
}
// The bill holds the line's ownership, so this destroys it while its own coroutine is suspended.
// The pointer in the scene dangles from here on and must not be used again.
void dropLine(Scene &s)
{
    s.bm->deleteCartGoods(s.line);
}

// Each entry names the request at which its operation is to be caught. The test waits for exactly
// one held answer, so a case must not have a second held request open at that moment.
const GoneCase kCases[] = {
    {"NewBillLoadingItsAccounts", "GET", "base/subject/list",
     [] {
         return ok(Json{{"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}}})}});
     },
     asBuilt, [](Scene &s) -> QCoro::Task<void> { co_await s.bm->newBillData(4); }, dropBill},
    {"LoadingABill", "GET", "bill/info", [] { return readAnswer("sale_bill_info.json"); }, asBuilt,
     [](Scene &s) -> QCoro::Task<void> { (void)co_await s.bm->loadBillInfo(900, 4); }, dropBill},
    {"SavingABill", "POST", "bill/info",
     [] {
         return ok(Json{{"id", 901}, {"code", "QT-1"}});
     },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 8;
         addBillLine(*s.bm);
     },
     [](Scene &s) -> QCoro::Task<void> { (void)co_await s.bm->saveBill(0); }, dropBill},
    {"RepricingForANewPartner", "GET", "base/price/track",
     [] {
         return ok(Json::array({Json{{"specId", 10}, {"price", 8.0}}}));
     },
     [](Scene &s, ScriptedUiSeam &ui) {
         s.bm->typeId = 4;
         addBillLine(*s.bm);
         // Queued before the operation starts, since it runs through to its held request without
         // coming back to the test for an answer.
         ui.answerConfirm(true);
     },
     [](Scene &s) -> QCoro::Task<void> { co_await s.bm->changeTp(partner(55)); }, dropBill},
    {"RefreshingTheStock", "POST", "bill/goods/stock/info", [] { return ok(Json::array()); },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 4;
         addBillLine(*s.bm);
     },
     [](Scene &s) -> QCoro::Task<void> { co_await s.bm->refreshBillGoodsStock(false); }, dropBill},
    {"ImportingLines", "GET", "bill/goods/info", [] { return ok(Json::array({goodsJson(5)})); },
     [](Scene &s, ScriptedUiSeam &) { s.bm->typeId = 4; },
     [](Scene &s) -> QCoro::Task<void> {
         co_await s.bm->importGoods(importOf(5), [&s](CartGoods &, GoodsSku &, GoodsBatch *, bool) { ++s.callbacks; });
     },
     dropBill},
    {"CartLookingUpGoods", "GET", "bill/goods/info", [] { return ok(Json::array({goodsJson(5)})); },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 4;
         // This case removes the cart and leaves the bill, so the test can check that the late
         // answer added no line to it.
         s.cart = std::make_unique<CartModel>(s.bm.get(), false);
     },
     [](Scene &s) -> QCoro::Task<void> { (void)co_await s.cart->findAddCartGoods(5); },
     [](Scene &s) { s.cart.reset(); }},
    {"SkuSheetOfADeletedLine", "GET", "bill/goods/info", [] { return ok(Json::array({goodsJson(5)})); },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 4;
         s.bm->customer = partner(55);
         s.line = addBillLine(*s.bm);
     },
     [](Scene &s) -> QCoro::Task<void> { co_await s.line->selectSku(false); }, dropLine},
    {"StockOfADeletedLine", "POST", "bill/goods/stock/info", [] { return ok(Json::array()); },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 4;
         s.line = addBillLine(*s.bm);
         BillGoodsDataSpec spec;
         spec.id = 10;
         spec.unitRate = 1;
         s.line->specList = {spec};
     },
     [](Scene &s) -> QCoro::Task<void> { co_await s.line->refreshStock(); }, dropLine},
    {"BatchesOfADeletedLine", "GET", "report/stock/goods_batch",
     [] {
         return ok(Json::array({Json{{"id", 1}, {"code", "L1"}, {"qty", 3.0}, {"spec_id", 10}}}));
     },
     [](Scene &s, ScriptedUiSeam &) {
         s.bm->typeId = 4;
         s.line = addBillLine(*s.bm);
         s.line->batchState = true;
     },
     [](Scene &s) -> QCoro::Task<void> { co_await s.line->fillStockBatchList(); }, dropLine},
};

class BmLifetimeTest : public BillFixture, public ::testing::WithParamInterface<GoneCase>
{
};

TEST_P(BmLifetimeTest, AnAnswerAfterTheOwnerIsGoneDoesNothing)
{
    const GoneCase &c = GetParam();
    const Json answer = c.answer();
    ASSERT_FALSE(answer.is_null()) << "the answer fixture could not be read";
    // The answer is captured by value, so the handler does not depend on the local variable.
    server.on(c.method, c.path, [answer](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(answer);
        // A held reply stays with the server until releaseHeld(), which opens the gap in which the
        // owner is removed.
        reply.held = true;
        return reply;
    });

    // Declared before the task, so it is destroyed after it. If an assertion ends the test early,
    // the coroutine goes away while the scene it refers to still exists.
    Scene scene;
    c.prepare(scene, *ui);
    // The listener is the connection's context and lives outside the bill. Qt drops the connection
    // when the notifier is destroyed, and the count in the scene remains readable.
    QObject::connect(scene.bm->notifier(), &BillNotifier::changed, &scene.listener, [&scene] { ++scene.told; });
    QCoro::Task<void> running = c.start(scene);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000));
    // Taken once the request is held, because toasts, questions or a progress box from the first
    // half of the operation are legitimate. What is compared later is just what comes after the
    // removal.
    const QStringList shownBefore = shown(*ui);
    const qsizetype requestsBefore = server.requests().size();
    const int toldBefore = scene.told;

    c.remove(scene);
    // A result of 1 shows that the answer was still waiting after the owner had gone, so the
    // coroutine really resumes without it.
    EXPECT_EQ(server.releaseHeld(), 1);
    // Lets the rest of the coroutine run before anything is compared. Checking earlier would miss
    // effects that come after the answer.
    QCoro::waitFor(std::move(running));

    EXPECT_EQ(shown(*ui), shownBefore);
    EXPECT_EQ(server.requests().size(), requestsBefore);
    EXPECT_EQ(scene.callbacks, 0);
    // Where the bill stays, it is as the removal left it: no line came back or was added.
    if (scene.bm)
        EXPECT_TRUE(scene.bm->goodsList.isEmpty());
    else
        EXPECT_EQ(scene.told, toldBefore);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, BmLifetimeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoneCase> &info) { return std::string(info.param.name); });

} // namespace
