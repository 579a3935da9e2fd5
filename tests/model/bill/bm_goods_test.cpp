#include "model/bill/bill_edit.h"
#include "model/bill/bill_lines_fixture.h"
#include "model/bill/cart_model.h"
#include "network/http_fixture.h"
#include "support/eventually.h"

#include "entity/report/goods_stock_distribute_entity.h"

#include <qcoro/qcorotask.h>

#include <QSignalSpy>

namespace {

// A goods record as the server sends it. With specs left empty, a line must fall back on the
// default spec 7 with price 4.5 and discount 0.9, and with stock left empty, on the stock_qty of
// 11.
Json goodsJson(qint64 id, Json specs = Json::array(), Json stock = Json::array())
{
    return Json{{"id", id},
                {"name", "G" + std::to_string(id)},
                {"code", "C"},
                {"default_spec_id", 7},
                {"default_spec_name", "个"},
                {"price", 4.5},
                {"discount", 0.9},
                {"stock_qty", 11.0},
                {"unit_type", 0},
                {"spec", std::move(specs)},
                {"stock", std::move(stock)},
                {"description", "d"}};
}

// A bill with warehouse 3 for the first grid and 4 for the second. Members are destroyed in
// reverse order of declaration, so bm goes before the UI seam and the firm data; keep it declared
// last.
class BmGoodsTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // Created once the base fixture is up and removed before that is torn down, so the seam
        // exists just while the server fixture does.
        ui.emplace();
        WhseData w;
        w.id = 3;
        w.name = QStringLiteral("W3");
        bm.setWarehouse(w);
        WhseData x;
        x.id = 4;
        x.name = QStringLiteral("W4");
        bm.setWarehouseEx(x);
    }
    void TearDown() override
    {
        ui.reset();
        HttpFixture::TearDown();
    }

    // Answers the goods data of the asked id with these variants.
    void answerGoods(Json specs = Json::array())
    {
        // The handler runs later, when a request arrives, so it holds specs by value; a reference
        // to the parameter would dangle by then.
        server.on("GET", "bill/goods/info", [specs](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({goodsJson(id, specs)})));
        });
    }

    BillFirmScope firm;
    std::optional<ScriptedUiSeam> ui;
    BM bm;
};

TEST_F(BmGoodsTest, GoodsPagesNeedThePartnerAndTheWarehouse)
{
    bm.typeId = 1;
    // With no partner set, types 1 and 4 end in a toast and an empty page before a request goes
    // out.
    EXPECT_TRUE(QCoro::waitFor(bm.loadSelectGoodsList(1, 20)).isEmpty());
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("为了带入货品报价，请先选择供应商！"));
    bm.typeId = 4;
    EXPECT_TRUE(QCoro::waitFor(bm.loadSelectGoodsList(1, 20)).isEmpty());
    EXPECT_EQ(ui->toasts[1].message, QStringLiteral("为了带入货品报价，请先选择客户！"));
    EXPECT_TRUE(server.requests().isEmpty());

    // A transfer needs no partner; the second grid asks with the second warehouse.
    bm.typeId = 7;
    server.onJson("GET", "bill/goods/list", ok(Json::array({goodsJson(1), goodsJson(2)})));
    BM::SelectGoodsArgs args;
    args.expand = true;
    args.q = QStringLiteral("茶");
    args.sortType = 2;
    args.sortAsc = false;
    const QList<BillGoodsData> page = QCoro::waitFor(bm.loadSelectGoodsList(2, 30, args));
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[1].id.optional(), 2);
    const auto sent = server.requestsTo("bill/goods/list");
    ASSERT_EQ(sent.size(), 1);
    // Compared as an ordered list, so a parameter that is added, dropped or moved fails the test.
    EXPECT_EQ(queryKeys(sent[0]),
              (QStringList{"page", "page_size", "type", "bill_type_id", "whse_id", "q", "sort_type", "sort_asc"}));
    EXPECT_EQ(sent[0].query.queryItemValue("whse_id"), QStringLiteral("4"));
    EXPECT_EQ(sent[0].query.queryItemValue("sort_asc"), QStringLiteral("false"));

    // A partner adds its level and id; the switches of the firm follow.
    Firm::config->openBatch = true;
    TpData tp;
    tp.id = 9;
    tp.levelId = 2;
    bm.customer = tp;
    bm.typeId = 4;
    args.expand = false;
    args.sortType.reset();
    args.sortAsc.reset();
    // Set but empty, which must count as not given: barcode is missing from the keys below. q is
    // still there from the first call.
    args.barcode = QString();
    (void)QCoro::waitFor(bm.loadSelectGoodsList(1, 20, args));
    const auto second = server.requestsTo("bill/goods/list").last();
    EXPECT_EQ(queryKeys(second), (QStringList{"page", "page_size", "type", "bill_type_id", "whse_id", "q", "level_id",
                                              "tp_id", "open_batch"}));
    EXPECT_EQ(second.query.queryItemValue("whse_id"), QStringLiteral("3"));
}

// A cached record belongs to a goods id and a warehouse together. Asking twice for goods 5 in
// warehouse 3 sends one request; asking for warehouse 8 sends another, and both records are kept.
TEST_F(BmGoodsTest, GoodsDataIsCachedPerWarehouse)
{
    answerGoods();
    const BillGoodsData first = QCoro::waitFor(bm.loadGoodsInfo(5, 3));
    EXPECT_EQ(first.id.optional(), 5);
    EXPECT_EQ(first.stockWhseId, 3);
    (void)QCoro::waitFor(bm.loadGoodsInfo(5, 3));
    EXPECT_EQ(server.requestsTo("bill/goods/info").size(), 1);
    (void)QCoro::waitFor(bm.loadGoodsInfo(5, 8));
    EXPECT_EQ(server.requestsTo("bill/goods/info").size(), 2);
    EXPECT_EQ(bm.goodsDataList.size(), 2);
    const auto req = server.requestsTo("bill/goods/info")[0];
    EXPECT_EQ(queryKeys(req), (QStringList{"id", "bill_type_id", "level_id", "whse_id"}));

    // Nothing to be had: an empty record and no line.
    server.onJson("GET", "bill/goods/info", ok(Json::array()));
    EXPECT_FALSE(QCoro::waitFor(bm.loadGoodsInfo(6, 3)).id.isSet());
    EXPECT_EQ(QCoro::waitFor(bm.newCartGoods(false, 6)), nullptr);
    // The attempt that found no goods must not use up an auto id; the first line made would take
    // -1.
    EXPECT_EQ(bm.maxAutoId, 0);
}

TEST_F(BmGoodsTest, LinesAreFilledFromTheGoodsDataWithDefaultSpecAndStock)
{
    answerGoods();
    // newCartGoods builds the line but leaves the bill's list alone; addCartGoods is the step that
    // puts it in.
    const std::shared_ptr<CartGoods> line = QCoro::waitFor(bm.newCartGoods(false, 5));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->autoId, -1);
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_EQ(line->whseId, 3);
    EXPECT_EQ(line->whseName, QStringLiteral("W3"));
    EXPECT_EQ(line->whseExId, 4);
    EXPECT_EQ(line->goodsDescription, QStringLiteral("d"));
    ASSERT_EQ(line->specList.size(), 1);
    EXPECT_EQ(line->specList[0].id.optional(), 7);
    EXPECT_EQ(line->specList[0].name, QStringLiteral("个"));
    EXPECT_DOUBLE_EQ(line->specList[0].price, 4.5);
    EXPECT_DOUBLE_EQ(line->specList[0].discount, 0.9);
    ASSERT_EQ(line->stockList.size(), 1);
    EXPECT_EQ(line->stockList[0].specId, 7);
    EXPECT_EQ(line->stockList[0].colorId, 0);
    EXPECT_DOUBLE_EQ(line->stockList[0].qty, 11);

    // A line of the same auto id replaces the held one in place; phone lines go first.
    bm.addCartGoods(line);
    auto other = std::make_shared<CartGoods>(&bm);
    bm.addCartGoods(other);
    // Carries the auto id of line, so it takes over index 0 and other stays at index 1.
    auto replacement = std::make_shared<CartGoods>(&bm, line->autoId);
    bm.addCartGoods(replacement);
    EXPECT_EQ(bm.goodsList, (QList<std::shared_ptr<CartGoods>>{replacement, other}));
    ENV::desktopMode = false;
    auto phone = std::make_shared<CartGoods>(&bm);
    bm.addCartGoods(phone);
    EXPECT_EQ(bm.goodsList.first(), phone);

    // Lines of the second grid follow the last line of that grid.
    bm.goodsList.last()->expand = true;
    // The last line is other, since the phone line went to the front. Its warehouse 12 must win
    // over the bill's second warehouse 4. Goods 5 is cached for warehouse 3 alone, so this sends
    // the second request.
    bm.goodsList.last()->whseExId = 12;
    const auto second = QCoro::waitFor(bm.newCartGoods(true, 5));
    ASSERT_EQ(server.requestsTo("bill/goods/info").size(), 2);
    EXPECT_EQ(server.requestsTo("bill/goods/info")[1].query.queryItemValue("whse_id"), QStringLiteral("12"));
    EXPECT_TRUE(second->expand);
}

TEST_F(BmGoodsTest, CountsDistinctGoodsPerGrid)
{
    auto a = std::make_shared<CartGoods>(&bm);
    a->id = 5;
    auto gift = std::make_shared<CartGoods>(&bm);
    gift->id = 5;
    // Same goods id with a different cartState. The first grid has two lines but one distinct id,
    // so its count stays 1.
    gift->cartState = 1;
    auto b = std::make_shared<CartGoods>(&bm);
    b->id = 6;
    b->expand = true;
    bm.goodsList = {a, gift, b};
    EXPECT_EQ(bm.getCartGoodsCount(false), 1);
    EXPECT_EQ(bm.getCartGoodsCount(true), 1);
}

TEST_F(BmGoodsTest, FindAddGoodsRefillsAHeldLineOrAddsANewOne)
{
    answerGoods();
    // No line has the auto id -99, so a new one is built and added to the bill.
    const auto added = QCoro::waitFor(bm.findAddGoods(false, -99, 5));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(bm.goodsList.size(), 1);
    // Emptied so that the next call has something to refill. It must return the same object with
    // its spec back, and must not add a second line.
    added->specList.clear();
    const auto found = QCoro::waitFor(bm.findAddGoods(false, added->autoId, 5));
    EXPECT_EQ(found, added);
    EXPECT_EQ(found->specList.size(), 1);
    EXPECT_EQ(bm.goodsList.size(), 1);
}

// One bill type and spec size for the stock refresh. unitRate is the number of base units in the
// spec; counted is the quantity entered on the line, in units of that spec.
struct StockCase
{
    const char *name;
    qint64 billType;
    double unitRate;
    double counted;
    double expectedStock;
    double expectedDiff;
};

void PrintTo(const StockCase &c, std::ostream *os)
{
    *os << c.name;
}

// BmGoodsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class StockRefreshTest : public BmGoodsTest, public ::testing::WithParamInterface<StockCase>
{
};

TEST_P(StockRefreshTest, LinesTakeTheirStockAndCost)
{
    const StockCase &c = GetParam();
    bm.typeId = c.billType;
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = 5;
    line->whseId = 3;
    line->defaultSpecId = 7;
    line->specList = {makeSpec(7, 2, c.unitRate)};
    bm.goodsList = {line};
    // Names the spec alone; colour and size go out as 0 in the request.
    SkuKey key{{0, 7}};
    // This raw pointer survives the append below, because itemList holds shared pointers and not
    // the SKUs themselves.
    GoodsSku *sku = line->findAddSku(key, {});
    sku->setQty(c.counted);
    // Spec 8 has no row in the answer, so its old figures of 5 must be replaced by 0 and not stay
    // as they were.
    auto missing = std::make_shared<GoodsSku>(line.get());
    missing->skuIds = SkuKey{{0, 8}, {1, 0}, {2, 0}};
    missing->stockQty = 5;
    missing->billCostPrice = 5;
    line->itemList.append(missing);
    // A cached record for the same goods and warehouse, to show that the refresh writes the new
    // stock rows into the cache as well as into the line.
    BillGoodsData cached;
    cached.id = 5;
    cached.stockWhseId = 3;
    bm.goodsDataList = {cached};
    // The second row belongs to warehouse 9. It is kept in the stock lists, which end up with two
    // rows, but its 100 must not count for a line in warehouse 3, whose stockQty is 12.
    server.onJson(
        "POST", "bill/goods/stock/info",
        ok(Json::array(
            {Json{{"goods_id", 5},
                  {"whse_id", 3},
                  {"spec_id", 7},
                  {"color_id", 0},
                  {"size_id", 0},
                  {"qty", 12.0},
                  {"dual_qty", 1.0},
                  {"order_qty", 6.0},
                  {"price", 2.5},
                  {"batch_list", Json::array()}},
             Json{{"goods_id", 5}, {"whse_id", 9}, {"spec_id", 7}, {"color_id", 0}, {"size_id", 0}, {"qty", 100.0}}})));
    QCoro::waitFor(bm.refreshBillGoodsStock(false));
    const auto sent = server.requestsTo("bill/goods/stock/info");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson();
    EXPECT_EQ(body["bill_type_id"], c.billType);
    ASSERT_EQ(body["goods_list"].size(), 2);
    EXPECT_EQ(
        body["goods_list"][0],
        (Json{{"whse_id", 3}, {"goods_id", 5}, {"spec_id", 7}, {"stock_spec_id", 7}, {"color_id", 0}, {"size_id", 0}}));
    EXPECT_DOUBLE_EQ(sku->stockQty, c.expectedStock);
    // The cost is taken over as sent, also for the spec of twelve units.
    EXPECT_DOUBLE_EQ(sku->billCostPrice, 2.5);
    EXPECT_DOUBLE_EQ(sku->diffQty, c.expectedDiff);
    EXPECT_DOUBLE_EQ(missing->stockQty, 0);
    EXPECT_DOUBLE_EQ(missing->billCostPrice, 0);
    EXPECT_DOUBLE_EQ(line->stockQty, 12);
    EXPECT_EQ(line->stockList.size(), 2);
    EXPECT_EQ(bm.goodsDataList[0].stock.size(), 2);
}

// The server reports 12 base units in stock and 6 ordered. Type 10 takes the 12 and sets the
// difference to 8 - 12 = -4. Type 6 adds the ordered ones, 12 + 6 = 18, and leaves the difference
// at 0. For a box of twelve the stock is 12 / 12 = 1.
INSTANTIATE_TEST_SUITE_P(Types, StockRefreshTest,
                         ::testing::Values(StockCase{"StockTake", 10, 1, 8, 12, -4},
                                           StockCase{"SalesOrderAddsOrdered", 6, 1, 8, 18, 0},
                                           StockCase{"BoxesOfTwelve", 4, 12, 1, 1, 0}),
                         [](const ::testing::TestParamInfo<StockCase> &i) { return std::string(i.param.name); });

TEST_F(BmGoodsTest, FailedStockRefreshZeroesTheFigures)
{
    bm.typeId = 10;
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = 5;
    line->whseId = 3;
    auto sku = std::make_shared<GoodsSku>(line.get());
    sku->stockQty = 10;
    line->itemList = {sku};
    bm.goodsList = {line};
    // A negative retCode marks a failed answer. The line must not go on showing the old 10, so the
    // figure drops to 0.
    server.onJson("POST", "bill/goods/stock/info", Json{{"retCode", -1}, {"msg", "no"}});
    QCoro::waitFor(bm.refreshBillGoodsStock(false));
    EXPECT_DOUBLE_EQ(sku->stockQty, 0);
    // Lines of the other grid ask nothing.
    server.clearRequests();
    QCoro::waitFor(bm.refreshBillGoodsStock(true));
    EXPECT_TRUE(server.requestsTo("bill/goods/stock/info").isEmpty());
}

TEST_F(BmGoodsTest, StockBatchesAndSubjectsAreLoaded)
{
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = 5;
    // batchState is not set yet, so the call ends without a request.
    QCoro::waitFor(line->fillStockBatchList());
    EXPECT_TRUE(server.requestsTo("report/stock/goods_batch").isEmpty());
    line->batchState = true;
    server.onJson("GET", "report/stock/goods_batch",
                  ok(Json::array({Json{{"id", 1},
                                       {"code", "L1"},
                                       {"qty", 3.0},
                                       {"input_qty", 0.0},
                                       {"prod_date", "2026-02-01"},
                                       {"spec_id", 7}}})));
    // Key 0 is the spec, 1 the size and 2 the colour. The size of 0 means none and is left out of
    // the query. With nullopt for the warehouse, the line's own warehouse 3 is used.
    QCoro::waitFor(line->fillStockBatchList(SkuKey{{0, 7}, {1, 0}, {2, 4}}, std::nullopt));
    ASSERT_EQ(line->stockBatchList.size(), 1);
    const auto req = server.requestsTo("report/stock/goods_batch")[0];
    EXPECT_EQ(queryKeys(req), (QStringList{"goods_id", "whse_id", "spec_id", "color_id"}));
    EXPECT_EQ(req.query.queryItemValue("whse_id"), QStringLiteral("3"));
    // A batch must match in SKU, code and, where one is given, production date. A date one day off
    // finds nothing, and neither does a colour the batch does not have.
    EXPECT_NE(line->getBatchStock(SkuKey{{0, 7}}, QStringLiteral("L1"), QStringLiteral("2026-02-01")), nullptr);
    EXPECT_EQ(line->getBatchStock(SkuKey{{0, 7}}, QStringLiteral("L1"), QStringLiteral("2026-02-02")), nullptr);
    EXPECT_EQ(line->getBatchStock(SkuKey{{0, 7}, {2, 5}}, QStringLiteral("L1"), std::nullopt), nullptr);

    // The second subject comes without sort_id and link_id and must still be read.
    server.onJson("GET", "base/subject/list",
                  ok(Json{{"par_code", "10"},
                          {"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"sort_id", 1}, {"link_id", 5}},
                                              Json{{"code", "1002"}, {"name", "银行"}}})}}));
    BillSubject &cash = bm.cash();
    QCoro::waitFor(cash.loadSubjectList(QStringLiteral("10")));
    EXPECT_EQ(cash.parCode, QStringLiteral("10"));
    ASSERT_EQ(cash.itemList.size(), 2);
    EXPECT_EQ(cash.itemList[0]->linkId, 5);
    EXPECT_EQ(cash.itemList[1]->name, QStringLiteral("银行"));
    EXPECT_EQ(server.requestsTo("base/subject/list")[0].query.queryItemValue("par_code"), QStringLiteral("10"));
}

// The stock batches of warehouse 3 come late: by then the line is in warehouse 4, or a later
// request (for warehouse 4, or for the line's own warehouse) has answered. The line keeps what
// belongs to where it is now.
TEST_F(BmGoodsTest, ALateBatchAnswerNeverOverwritesTheLinesBatches)
{
    server.on("GET", "report/stock/goods_batch", [this](const StandinServer::Request &r) {
        const QString whse = r.query.queryItemValue(QStringLiteral("whse_id"));
        StandinServer::Reply reply = StandinServer::Reply::json(
            ok(Json::array({Json{{"id", 1}, {"code", ("W" + whse).toStdString()}, {"qty", 3.0}, {"input_qty", 0.0}}})));
        // Holds back one answer for warehouse 3, while answers for warehouse 4 go out at once and
        // overtake it. A row releases its held answer before it ends, so heldCount is 0 again when
        // the next one starts.
        reply.held = whse == QStringLiteral("3") && server.heldCount() == 0;
        return reply;
    });
    const struct
    {
        const char *name;
        bool explicitWarehouse; // the warehouse is named by the caller, as the batch picker does
        bool askAgain;          // a second request for warehouse 4 answers first
        QStringList kept;       // the batch codes on the line at the end
    } rows[] = {
        {"MovedToAnotherWarehouse", false, false, {}},
        {"OvertakenForTheNewWarehouse", false, true, {"W4"}},
        {"OvertakenByTheCallersWarehouse", true, true, {"W4"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        auto line = std::make_shared<CartGoods>(&bm);
        line->id = 5;
        line->batchState = true;
        line->whseId = 3;
        // A QCoro task starts running when it is called, so the request is under way although
        // nothing waits for it yet.
        auto first = row.explicitWarehouse ? line->fillStockBatchList(std::nullopt, 3) : line->fillStockBatchList();
        // The request has to be at the server before the line moves on; otherwise there might be
        // nothing to release below.
        EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
        line->whseId = 4;
        if (row.askAgain)
            QCoro::waitFor(row.explicitWarehouse ? line->fillStockBatchList(std::nullopt, 4)
                                                 : line->fillStockBatchList());
        // The answer for warehouse 3 now arrives last, and its code W3 must not show up. Without a
        // second request the list stays empty; with one it keeps W4.
        EXPECT_EQ(server.releaseHeld(), 1);
        QCoro::waitFor(std::move(first));
        QStringList codes;
        for (const StockGoodsBatchData &b : line->stockBatchList)
            codes << b.code;
        EXPECT_EQ(codes, row.kept);
    }
}

TEST_F(BmGoodsTest, RecentAndPinnedGoods)
{
    server.onJson("GET", "bill/goods/tp_recent", ok(Json::array()));
    (void)QCoro::waitFor(bm.loadTpRecentGoods(QStringLiteral("1,2"), false, QStringLiteral("code")));
    const auto recent = server.requestsTo("bill/goods/tp_recent")[0];
    EXPECT_EQ(queryKeys(recent), (QStringList{"tp_id", "skip_goods_id", "desc"}));
    EXPECT_EQ(recent.query.queryItemValue("desc"), QStringLiteral("code"));

    bm.typeId = 4;
    // Types 4 and 1 have no partner at this point and send nothing; type 7 gets its list without
    // one.
    QCoro::waitFor(bm.loadTopGoodsList());
    bm.typeId = 1;
    QCoro::waitFor(bm.loadTopGoodsList());
    EXPECT_TRUE(server.requestsTo("bill/goods/top").isEmpty());
    bm.typeId = 7;
    server.onJson("GET", "bill/goods/top", ok(Json::array({goodsJson(5)})));
    QCoro::waitFor(bm.loadTopGoodsList());
    ASSERT_EQ(bm.topGoodsList.size(), 1);
    // A sales bill with its customer has the customer's pinned goods.
    bm.typeId = 4;
    bm.customer.id = 3;
    // Emptied so that the entry checked next has to come from the new request.
    bm.topGoodsList.clear();
    QCoro::waitFor(bm.loadTopGoodsList());
    ASSERT_EQ(bm.topGoodsList.size(), 1);
    EXPECT_EQ(server.requestsTo("bill/goods/top").last().query.queryItemValue("tp_id"), QStringLiteral("3"));
    // A failed reload keeps the pinned goods already held, unlike the stock refresh, which zeroes
    // its figures.
    server.onJson("GET", "bill/goods/top", Json{{"retCode", -3}, {"msg", "x"}});
    QCoro::waitFor(bm.loadTopGoodsList());
    EXPECT_EQ(bm.topGoodsList.size(), 1);
}

TEST_F(BmGoodsTest, PhoneSkuSheetNeedsThePartnerAndDropsAnEmptyLine)
{
    bm.typeId = 4;
    answerGoods(Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 3.0}}}));
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = 5;
    bm.goodsList = {line};
    // With no customer set, the call ends in a toast, and the sheet is not opened.
    QCoro::waitFor(line->selectSku(false));
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("请先选择客户！"));
    EXPECT_EQ(ui->toasts[0].durationMs, 2000);
    EXPECT_TRUE(ui->routes.isEmpty());

    TpData tp;
    tp.id = 9;
    bm.customer = tp;
    bm.promoteTips = QStringLiteral("p");
    // true stands for the second grid: the goods data is asked for warehouse 4 and expand is set
    // on the line.
    QCoro::waitFor(line->selectSku(true));
    ASSERT_EQ(ui->routes.size(), 1);
    EXPECT_EQ(ui->routes[0].name, QStringLiteral("CartSheetPage"));
    const auto args = ui->routes[0].arguments.value<CartSheetArgs>();
    EXPECT_TRUE(args.isSecond);
    // The test still owns line, so its address can be compared although the bill has dropped it by
    // now.
    EXPECT_EQ(args.goods, line.get());
    EXPECT_EQ(server.requestsTo("bill/goods/info")[0].query.queryItemValue("whse_id"), QStringLiteral("4"));
    EXPECT_TRUE(line->expand);
    EXPECT_EQ(line->specList.size(), 1);
    // Closed without a SKU line: the line leaves the bill.
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_TRUE(bm.promoteTips.isEmpty());
}

class CartModelTest : public BmGoodsTest
{
protected:
    // Goods with one spec, a box of 12 at 30, beside the record's own price of 4.5. value() throws
    // if the record cannot be parsed, which fails the test.
    BillGoodsData record(qint64 id)
    {
        return BillGoodsData::fromJson(
                   goodsJson(id, Json::array({Json{{"id", 7}, {"name", "箱"}, {"price", 30.0}, {"unit_rate", 12.0}}})))
            .value();
    }
};

TEST_F(CartModelTest, TapsAddUpOnOneLinePerGoodsNewestFirst)
{
    bm.typeId = 4;
    answerGoods(Json::array({Json{{"id", 7}, {"name", "箱"}, {"price", 30.0}, {"unit_rate", 12.0}}}));
    // The cart collects lines in a list of its own; the bill's list stays empty until saveToBill.
    CartModel cart(&bm, false);
    // The cart's edits are edits of its bill: each tap is told of once.
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    BillGoodsData five = record(5);
    QCoro::waitFor(cart.addSingleSkuQty(1, five));
    QCoro::waitFor(cart.addSingleSkuQty(1, five));
    ASSERT_EQ(cart.goodsList.size(), 1);
    EXPECT_DOUBLE_EQ(cart.qty, 24); // two boxes of twelve
    EXPECT_DOUBLE_EQ(cart.getCartQty(5), 24);
    // The price of the spec, not the 4.5 of the goods record.
    EXPECT_DOUBLE_EQ(five.price, 30);
    EXPECT_EQ(told.count(), 2);
    BillGoodsData six = record(6);
    QCoro::waitFor(cart.addSingleSkuQty(1, six));
    ASSERT_EQ(cart.goodsList.size(), 2);
    EXPECT_EQ(cart.goodsList.first()->id, 6);
    EXPECT_TRUE(bm.goodsList.isEmpty());

    // Stepping down to 0 keeps the line.
    QCoro::waitFor(cart.addSingleSkuQty(-1, six));
    EXPECT_EQ(cart.goodsList.size(), 2);
    EXPECT_DOUBLE_EQ(cart.qty, 24);
    EXPECT_DOUBLE_EQ(cart.getCartQty(6), 0);
    EXPECT_DOUBLE_EQ(cart.getCartQty(99), 0);

    // Only lines with a quantity join the bill.
    cart.saveToBill();
    // Goods 6 was stepped down to 0 and stays out. Goods 5 brings 2 x 12 = 24 units and 2 x 30 =
    // 60.
    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList.first()->id, 5);
    EXPECT_DOUBLE_EQ(bm.sumQty, 24);
    EXPECT_DOUBLE_EQ(bm.cartTotal, 60);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("正在保存货品信息..."));
    EXPECT_EQ(ui->toastsDismissed, 1);
}

TEST_F(CartModelTest, AssemblyFinishedGoodsCostTheirRawMaterials)
{
    bm.typeId = 11;
    // The price of 1 must not reach the result. The lines take the 30 of the record passed in; at
    // 1 the finished goods would cost 10 / 4 = 2.5.
    answerGoods(Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 1.0}}}));
    CartModel raw(&bm, false);
    BillGoodsData five = record(5);
    QCoro::waitFor(raw.addSingleSkuQty(10, five));
    // The raw materials have to be in the bill before the finished goods are added, because the
    // finished price is worked out from their total.
    raw.saveToBill();
    CartModel finished(&bm, true);
    BillGoodsData six = record(6);
    finished.updateSingleSkuQty(4, six);
    ASSERT_EQ(finished.goodsList.size(), 1);
    EXPECT_TRUE(finished.goodsList.first()->expand);
    finished.saveToBill();
    ASSERT_EQ(bm.goodsList.size(), 2);
    const GoodsSku &sku = *bm.goodsList.last()->itemList.first();
    // Raw materials worth 300 (ten boxes at 30) over 4 finished goods.
    EXPECT_DOUBLE_EQ(sku.price, 75);
    EXPECT_DOUBLE_EQ(sku.cartPrice, 75);
    // 4 x 75 gives back the 300 of the raw materials, so both grids of the assembly are worth the
    // same.
    EXPECT_DOUBLE_EQ(bm.expandTotal, 300);
}

} // namespace
