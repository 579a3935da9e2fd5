/*
 * Runs CartGoods::refreshStock against a scripted HTTP server and checks both sides of the
 * exchange: the entries sent for variants, colours, sizes and warehouses, and the figures the
 * reply leaves on the goods line, its SKU lines, their batches and the bill's cached goods. A test
 * sets the bill type, builds lines in the shared bm, registers the reply and only then waits for
 * the refresh. The bill type matters because it decides whether ordered quantities are added and
 * whether a difference is worked out.
 */
#include "model/bill/bill_lines_fixture.h"
#include "network/http_fixture.h"

#include <qcoro/qcorotask.h>

#include <string>

namespace {

// One stock record of goods 5 as the server would return it, with colour and size 0. Fields in
// extra are merged last, so they add to the record or replace a default of the same name.
Json record(qint64 whse, qint64 spec, double qty, Json extra = Json::object())
{
    Json r{{"goods_id", 5}, {"whse_id", whse}, {"spec_id", spec}, {"color_id", 0}, {"size_id", 0}, {"qty", qty}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// The warehouse is passed as Json and not as a number, so that a test can expect null where the
// line has no second warehouse.
Json entry(Json whse, qint64 spec, qint64 color, qint64 size, qint64 stockSpec)
{
    return Json{{"whse_id", std::move(whse)}, {"goods_id", 5},   {"spec_id", spec},
                {"color_id", color},          {"size_id", size}, {"stock_spec_id", stockSpec}};
}

// Keeps the order of iteration, so comparing the result checks the order of the fields as well as
// their names.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

class BillStockTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the seam is gone before the base fixture
        // ends.
        ui.reset();
        HttpFixture::TearDown();
    }

    // A line of goods 5 in warehouse 3 (second warehouse 4) whose default variant is 7.
    std::shared_ptr<CartGoods> addLine(QList<BillGoodsDataSpec> specs, std::optional<qint64> whseEx = 4)
    {
        auto line = std::make_shared<CartGoods>(&bm);
        line->id = 5;
        line->whseId = 3;
        line->whseExId = whseEx;
        // No test gives a line a variant with id 7, so a stock_spec_id of 7 in a request can come
        // only from this default.
        line->defaultSpecId = 7;
        line->specList = std::move(specs);
        // The bill's list and the caller share the line, so what a test changes through the
        // returned pointer is seen by bm too.
        bm.goodsList.append(line);
        return line;
    }

    static GoodsSku *addSku(CartGoods &line, qint64 specId, double qty)
    {
        // The key names only the variant, under 0. Colour and size are left out and go into the
        // request as 0.
        SkuKey key{{0, specId}};
        GoodsSku *sku = line.findAddSku(key, {});
        sku->setQty(qty);
        return sku;
    }

    // Joins the goods_list entries of all recorded stock requests in the order sent. Requests pile
    // up, so a test with a second refresh has to clear them first.
    QList<Json> sentEntries() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QStringLiteral("bill/goods/stock/info"))) {
            // The body is kept in a local because the loop below iterates over a reference into
            // it; a temporary would be gone before the first entry is read.
            const Json body = r.bodyJson();
            for (const Json &e : body.at("goods_list"))
                out.append(e);
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the firm scope is in place
    // before bm is created and lasts until bm is gone.
    BillFirmScope firm;
    std::optional<ScriptedUiSeam> ui;
    BM bm;
};

struct SkuStockCase
{
    const char *name;
    qint64 billType;
    double unitRate;
    double skuQty;
    // The server's figure in base units, whereas expectedStock is in the unit of the SKU line.
    double stock;
    double ordered;
    double expectedStock;
    double expectedDiff;
};

void PrintTo(const SkuStockCase &c, std::ostream *os)
{
    *os << c.name;
}

class SkuStockTest : public BillStockTest, public ::testing::WithParamInterface<SkuStockCase>
{
};

TEST_P(SkuStockTest, SkuLineAsksBothWarehousesAndShowsItsStock)
{
    const SkuStockCase &c = GetParam();
    bm.typeId = c.billType;
    auto line = addLine({makeSpec(2, 10, c.unitRate)});
    GoodsSku *sku = addSku(*line, 2, c.skuQty);
    // The second warehouse's record comes first and holds 999, so picking a record by position or
    // adding up both warehouses would show at once.
    server.onJson(
        "POST", "bill/goods/stock/info",
        ok(Json::array({record(4, 2, 999),
                        record(3, 2, c.stock, Json{{"order_qty", c.ordered}, {"dual_qty", 2.0}, {"price", 1.25}})})));
    QCoro::waitFor(line->refreshStock(sku));

    const auto sent = server.requestsTo(QStringLiteral("bill/goods/stock/info"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].bodyJson()["bill_type_id"], c.billType);
    const QList<Json> entries = sentEntries();
    // A variant with rate 1 is asked for under its own id; a larger unit such as the box of twelve
    // is asked for under the line's default variant.
    const qint64 stockSpec = c.unitRate == 1 ? 2 : 7;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(keysOf(entries[0]),
              (QStringList{"whse_id", "goods_id", "spec_id", "color_id", "size_id", "stock_spec_id"}));
    EXPECT_EQ(entries[0], entry(3, 2, 0, 0, stockSpec));
    EXPECT_EQ(entries[1], entry(4, 2, 0, 0, stockSpec));

    EXPECT_DOUBLE_EQ(sku->stockQty, c.expectedStock);
    EXPECT_DOUBLE_EQ(sku->stockDualQty, 2);
    EXPECT_DOUBLE_EQ(sku->billCostPrice, 1.25);
    EXPECT_DOUBLE_EQ(sku->diffQty, c.expectedDiff);
    // The goods line keeps the plain base-unit stock: 120 for the boxes and 5 for the sales order,
    // without the ordered 3.
    EXPECT_DOUBLE_EQ(line->stockQty, c.stock);
}

// The boxes show 120 / 12 = 10. Type 6 adds the ordered quantity, 5 + 3 = 8. Type 10 also sets the
// difference, counted less stock: 7 - 10 = -3; for the other two types it stays 0.
INSTANTIATE_TEST_SUITE_P(Bills, SkuStockTest,
                         ::testing::Values(SkuStockCase{"BoxesOfTwelve", 4, 12, 1, 120, 0, 10, 0},
                                           SkuStockCase{"SalesOrderAddsTheOrdered", 6, 1, 1, 5, 3, 8, 0},
                                           SkuStockCase{"StockTakeDifference", 10, 1, 7, 10, 0, 10, -3}),
                         [](const ::testing::TestParamInfo<SkuStockCase> &i) { return std::string(i.param.name); });

TEST_F(BillStockTest, LineWithoutASkuLineAsksEveryVariantColourAndSize)
{
    bm.typeId = 4;
    server.onJson("POST", "bill/goods/stock/info", ok(Json::array()));
    // No colours or sizes: one pair per variant with colour and size 0; no second warehouse.
    auto plain = addLine({makeSpec(1, 10), makeSpec(2, 60, 6)}, std::nullopt);
    QCoro::waitFor(plain->refreshStock());
    // The entry for the absent second warehouse is still sent, with null. The variant with rate 6
    // asks for stock under 7, the one with rate 1 under itself.
    EXPECT_EQ(sentEntries(), (QList<Json>{entry(3, 1, 0, 0, 1), entry(nullptr, 1, 0, 0, 1), entry(3, 2, 0, 0, 7),
                                          entry(nullptr, 2, 0, 0, 7)}));

    // Without this the four entries of the first line would be counted again below.
    server.clearRequests();
    auto dress = addLine({makeSpec(1, 10)});
    BillGoodsDataColor red;
    red.id = 11;
    BillGoodsDataColor blue;
    blue.id = 12;
    BillGoodsDataSize xl;
    xl.id = 21;
    dress->colorList = {red, blue};
    dress->sizeList = {xl};
    QCoro::waitFor(dress->refreshStock());
    // One variant, two colours and one size make two combinations, each asked for in both
    // warehouses before the next colour follows.
    EXPECT_EQ(sentEntries(), (QList<Json>{entry(3, 1, 11, 21, 1), entry(4, 1, 11, 21, 1), entry(3, 1, 12, 21, 1),
                                          entry(4, 1, 12, 21, 1)}));
}

TEST_F(BillStockTest, TransferLineKeepsTheRecordsOfBothWarehouses)
{
    bm.typeId = 7;
    auto line = addLine({makeSpec(1, 10), makeSpec(2, 10)});
    GoodsSku *sku = addSku(*line, 1, 1);
    BillGoodsData cachedHere;
    cachedHere.id = 5;
    cachedHere.stockWhseId = 3;
    BillGoodsData cachedThere = cachedHere;
    cachedThere.stockWhseId = 4;
    // The first entry belongs to the other warehouse and the last two are equal, which shows that
    // the records go to the first match alone.
    bm.goodsDataList = {cachedThere, cachedHere, cachedHere};
    server.onJson("POST", "bill/goods/stock/info",
                  ok(Json::array({record(3, 1, 6, Json{{"dual_qty", 1.0}}), record(4, 1, 4, Json{{"dual_qty", 2.0}}),
                                  record(3, 2, 100)})));
    QCoro::waitFor(line->refreshStock());

    // The line shows the warehouse it leaves; the picker sums what both warehouses hold.
    EXPECT_DOUBLE_EQ(sku->stockQty, 6);
    // Both variants in warehouse 3 count, 6 + 100; the 4 in warehouse 4 does not.
    EXPECT_DOUBLE_EQ(line->stockQty, 106);
    EXPECT_EQ(line->stockList.size(), 3);
    EXPECT_DOUBLE_EQ(line->getGoodsSkuStock(SkuKey{{0, 1}}), 10);
    EXPECT_DOUBLE_EQ(line->getGoodsSkuDualStock(SkuKey{{0, 1}}), 3);
    // A colour or size of 0 in the key matches like one left out, but the 5 in the next key finds
    // no record and gives 0.
    EXPECT_DOUBLE_EQ(line->getGoodsSkuStock(SkuKey{{0, 2}, {2, 0}, {1, 0}}), 100);
    EXPECT_DOUBLE_EQ(line->getGoodsSkuStock(SkuKey{{0, 1}, {2, 5}}), 0);
    EXPECT_TRUE(bm.goodsDataList[0].stock.isEmpty());
    EXPECT_EQ(bm.goodsDataList[1].stock, line->stockList);
    EXPECT_TRUE(bm.goodsDataList[2].stock.isEmpty());
}

TEST_F(BillStockTest, BatchesTakeTheirStockAndTheSkuLineTheirSum)
{
    bm.typeId = 10;
    auto line = addLine({makeSpec(1, 10)});
    GoodsSku *sku = addSku(*line, 1, 0);
    GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-03-01"), 2.0);
    GoodsBatch *b = sku->findAddBatch(QStringLiteral("B"), std::nullopt, QStringLiteral("2026-03-02"), 1.0);
    // Old figures are set so that batch B, which finds no match below, must be cleared and cannot
    // merely keep its value.
    a->setStockQty(9);
    b->setStockQty(4);
    const Json batches = Json::array({Json{{"code", "A"}, {"prod_date", "2026-03-01"}, {"qty", 5.0}, {"price", 1.5}},
                                      Json{{"code", "B"}, {"prod_date", "2026-03-09"}, {"qty", 8.0}, {"price", 2.0}}});
    // A batch matches on code and production date together. A gets 5, a difference of 2 - 5 = -3;
    // B's date differs, so it gets 0 and 1 - 0 = 1. The SKU line sums its batches to 5, not the
    // record's 13, and its difference is 3 - 5 = -2.
    server.onJson("POST", "bill/goods/stock/info", ok(Json::array({record(3, 1, 13, Json{{"batch_list", batches}})})));
    QCoro::waitFor(line->refreshStock(sku));
    EXPECT_DOUBLE_EQ(a->stockQty, 5);
    EXPECT_DOUBLE_EQ(a->billCostPrice, 1.5);
    EXPECT_DOUBLE_EQ(a->diffQty, -3);
    EXPECT_DOUBLE_EQ(b->stockQty, 0);
    EXPECT_DOUBLE_EQ(b->diffQty, 1);
    EXPECT_DOUBLE_EQ(sku->stockQty, 5);
    EXPECT_DOUBLE_EQ(sku->diffQty, -2);

    // A record without batches leaves none of the batches any stock.
    server.onJson("POST", "bill/goods/stock/info", ok(Json::array({record(3, 1, 13)})));
    QCoro::waitFor(line->refreshStock(sku));
    EXPECT_DOUBLE_EQ(a->stockQty, 0);
    EXPECT_DOUBLE_EQ(a->diffQty, 2);
    EXPECT_DOUBLE_EQ(sku->stockQty, 0);
    EXPECT_DOUBLE_EQ(sku->diffQty, 3);
}

TEST_F(BillStockTest, FailedRequestLeavesTheLineWithoutStock)
{
    bm.typeId = 4;
    auto line = addLine({makeSpec(1, 10)});
    GoodsSku *sku = addSku(*line, 1, 1);
    GoodsBatch *batch = sku->findAddBatch(QStringLiteral("A"), std::nullopt, std::nullopt, 1.0);
    batch->setStockQty(3);
    // Each figure checked below starts away from 0, so the zeros prove that a failed reply clears
    // them.
    sku->stockDualQty = 2;
    sku->billCostPrice = 4;
    line->stockQty = 3;
    line->stockList = {BillGoodsDataStock{}};
    server.onJson("POST", "bill/goods/stock/info", Json{{"retCode", -1}, {"msg", "no"}});
    QCoro::waitFor(line->refreshStock());
    // The failed request is not repeated.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/stock/info")).size(), 1);
    EXPECT_DOUBLE_EQ(sku->stockQty, 0);
    EXPECT_DOUBLE_EQ(sku->stockDualQty, 0);
    EXPECT_DOUBLE_EQ(sku->billCostPrice, 0);
    EXPECT_DOUBLE_EQ(batch->stockQty, 0);
    EXPECT_DOUBLE_EQ(line->stockQty, 0);
    EXPECT_TRUE(line->stockList.isEmpty());
}

} // namespace
