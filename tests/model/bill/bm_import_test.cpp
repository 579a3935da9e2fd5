/*
 * Runs imports of order records into a bill and checks what they leave behind: goods lines, SKU
 * lines, batches, order money, callbacks, progress steps and server requests. Small builders nest
 * into each other, from a detail to a row to a record, and the fixture's import() hands the
 * records to the bill and waits until the import is over. A scripted server answers the goods
 * lookups, so a test can also count which goods were asked for. The callback results pile up in
 * the fixture in the order the import reports them.
 */
#include "model/bill/bill_fixture.h"

#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_import_goods_entity.h"
#include "util/env.h"

#include <qcoro/qcorotask.h>

namespace {

// The bill data of goods `id` with variants 7 ("个", price 10) and 8 ("箱", price 100, rate 10).
Json importGoodsJson(qint64 id)
{
    Json variants = Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 10.0}, {"unit_rate", 1.0}},
                                 Json{{"id", 8}, {"name", "箱"}, {"price", 100.0}, {"unit_rate", 10.0}}});
    return Json{{"id", id},
                {"name", "G" + std::to_string(id)},
                {"code", "C" + std::to_string(id)},
                {"default_spec_id", 7},
                {"default_spec_name", "个"},
                {"price", 10.0},
                {"spec", std::move(variants)}};
}

// Put into a line's specList, this lets an import of variant 7 find the variant on the bill and go
// without a goods request.
BillGoodsDataSpec variant7()
{
    BillGoodsDataSpec s;
    s.id = 7;
    s.name = QStringLiteral("个");
    s.price = 10;
    return s;
}

// The defaults describe one detail of variant 7 at price 10, so a test names just the fields it is
// about. Designated initializers must follow the order of declaration here, so moving a field can
// break the tests that set several.
struct Detail
{
    qint64 specId = 7;
    double orderQty = 0;
    double price = 10;
    qint64 cartState = 0;
    double discount = 1;
    QString batchCode;
    QString prodDate;
    QString snList;
};

BillImportDataRowDetail detail(const Detail &d)
{
    BillImportDataRowDetail out;
    out.specId = d.specId;
    out.specName = d.specId == 7 ? QStringLiteral("个") : QStringLiteral("箱");
    out.orderQty = d.orderQty;
    out.price = d.price;
    out.cartState = d.cartState;
    out.discount = d.discount;
    out.batchCode = d.batchCode;
    out.prodDate = d.prodDate;
    out.snList = d.snList;
    // Fixed at 0.5 so that merging can be seen: two details added to one SKU line give a round of
    // 1.0.
    out.round = 0.5;
    out.custom1 = QStringLiteral("c1");
    return out;
}

BillImportDataRow row(qint64 goodsId, double orderQty, QList<Detail> details = {})
{
    BillImportDataRow out;
    // Differs from the goods id on purpose of the checks: goods 5 comes from row 50, so a row id
    // taken for a goods id would show up.
    out.id = goodsId * 10;
    out.goodsId = goodsId;
    out.goodsName = QStringLiteral("G%1").arg(goodsId);
    out.defaultSpecId = 7;
    out.defaultSpecName = QStringLiteral("个");
    // The row quantity is given apart from the details, because a row with 0 is skipped even when
    // its details carry quantities.
    out.orderQty = orderQty;
    out.comment = QStringLiteral("备注%1").arg(goodsId);
    for (const Detail &d : details)
        out.detail.append(detail(d));
    return out;
}

// The type decides whether cashMoney counts: with types 3 and 6 it is added to the bill's order
// money, with type 4 it is not.
BillImportData record(qint64 id, qint64 typeId, double cashMoney, QList<BillImportDataRow> rows)
{
    BillImportData out;
    out.id = id;
    out.typeId = typeId;
    out.cashMoney = cashMoney;
    out.row = std::move(rows);
    return out;
}

// Keeps ids and flags instead of the references the callback receives, so the checks do not depend
// on how long those objects live.
struct CallBack
{
    qint64 goodsAutoId;
    qint64 skuAutoId;
    bool withBatch;
    // Speaks of the batch when there is one, otherwise of the SKU line. A second batch on an
    // existing SKU line therefore still reports true.
    bool isNew;
};

class BmImportTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ENV::desktopMode = true;
        bm.typeId = 4;
        bm.setWarehouse(whse(3, QStringLiteral("W3")));
        // Echoes whichever id was asked for, so one handler serves every goods id the tests
        // import.
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({importGoodsJson(id)})));
        });
    }

    // Blocks until the import coroutine has finished, so the checks can follow directly. Calls are
    // appended and never cleared, so a test that imports twice sees both runs in the list.
    void import(QList<BillImportData> records)
    {
        QCoro::waitFor(bm.importGoods(std::move(records), [this](CartGoods &g, GoodsSku &s, GoodsBatch *b, bool isNew) {
            calls.append({g.autoId, s.autoId, b != nullptr, isNew});
        }));
    }

    BM bm;
    QList<CallBack> calls;
};

// Details of goods 5 with quantities 1 and 2 at price 10 merge into 3, the detail with quantity 0
// is dropped despite its price of 99, and the one at price 12 opens a second SKU line. Goods 6 has
// a row quantity of 0 and leaves no line.
TEST_F(BmImportTest, DetailsOfOneSkuAddUpAndAnotherPriceMakesASecondLine)
{
    import({record(
        1, 6, 50,
        {row(5, 4, {{.orderQty = 1}, {.orderQty = 2}, {.orderQty = 0, .price = 99}, {.orderQty = 1, .price = 12}}),
         row(6, 0, {{.orderQty = 3}})})});

    ASSERT_EQ(bm.goodsList.size(), 1);
    const CartGoods &line = *bm.goodsList[0];
    EXPECT_EQ(line.id, 5);
    // A line created by the import gets type 3, while a line that already had type 1 keeps it, as
    // the next test shows.
    EXPECT_EQ(line.type, 3);
    EXPECT_EQ(line.comment, QStringLiteral("备注5"));
    ASSERT_EQ(line.itemList.size(), 2);
    EXPECT_EQ(line.itemList[0]->qty, 3);
    EXPECT_EQ(line.itemList[0]->cartPrice, 10);
    EXPECT_EQ(line.itemList[0]->round, 1.0); // 0.5 from each detail
    EXPECT_EQ(line.itemList[0]->custom1, QStringLiteral("c1"));
    EXPECT_EQ(line.itemList[1]->qty, 1);
    EXPECT_EQ(line.itemList[1]->cartPrice, 12);
    // The goods of the skipped row was never asked for.
    EXPECT_EQ(server.requestsTo("bill/goods/info").size(), 1);

    // Four details give three calls, since the one with quantity 0 is not reported: a new SKU
    // line, an addition to it, then the new line at price 12.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[0].isNew);
    EXPECT_FALSE(calls[1].isNew);
    EXPECT_TRUE(calls[2].isNew);
    EXPECT_EQ(calls[1].skuAutoId, line.itemList[0]->autoId);
    EXPECT_FALSE(calls[0].withBatch);

    // Both rows are counted, the skipped one too; the box closes at the end.
    ASSERT_EQ(ui->progress.size(), 4);
    EXPECT_EQ(ui->progress[0].kind, QStringLiteral("open"));
    EXPECT_EQ(ui->progress[0].message, QStringLiteral("开始引入..."));
    EXPECT_EQ(ui->progress[0].value, 2);
    EXPECT_EQ(ui->progressOptions[0].background, 0xFFFDEBBBu);
    EXPECT_EQ(ui->progress[1].message, QStringLiteral("正在引入 G5 ..."));
    EXPECT_EQ(ui->progress[2].value, 2);
    EXPECT_EQ(ui->progress[2].message, QStringLiteral("正在引入 G6 ..."));
    EXPECT_EQ(ui->progress[3].kind, QStringLiteral("close"));
    EXPECT_TRUE(ui->tips.isEmpty());
}

// Goods 5 stands in the bill twice, with quantities 2 and 1. The imported 2 goes to the first
// line, giving 4, and the second stays at 1.
TEST_F(BmImportTest, GoodsAlreadyInTheBillAddToItsFirstLine)
{
    // The reference stays valid when the second line is added, because the bill's list holds
    // pointers to its lines.
    CartGoods &first = addLine(bm, 5, QStringLiteral("G5"), 2, 10);
    first.type = 1;
    first.specList = {variant7()};
    // These ids must match what the detail resolves to, variant 7 with nothing in the other two
    // slots. Otherwise the import would open a second SKU line instead of adding to this one.
    first.itemList[0]->skuIds = {{0, 7}, {1, 0}, {2, 0}};
    addLine(bm, 5, QStringLiteral("G5"), 1, 10);

    import({record(1, 4, 0, {row(5, 2, {{.orderQty = 2, .snList = QStringLiteral("S1,S2")}})})});

    ASSERT_EQ(bm.goodsList.size(), 2);
    EXPECT_TRUE(server.requestsTo("bill/goods/info").isEmpty());
    EXPECT_EQ(first.type, 1); // only plain lines become order lines
    ASSERT_EQ(first.itemList.size(), 1);
    EXPECT_EQ(first.itemList[0]->qty, 4);
    EXPECT_EQ(first.itemList[0]->snList, (QStringList{"S1", "S2"}));
    EXPECT_EQ(bm.goodsList[1]->itemList[0]->qty, 1);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_FALSE(calls[0].isNew);
}

// The money of a record goes in once per order id, and just when at least one of its details
// reaches the bill.
TEST_F(BmImportTest, AnOrdersMoneyAndIdCountOncePerBillAndOnlyWhenSomethingIsPicked)
{
    struct Case
    {
        const char *name;
        QList<BillImportData> first;
        QList<BillImportData> second;
        double money;
        QList<qint64> ids;
    };
    // In the last case order 11 brings 30, its repetition adds nothing and order 12 brings 5,
    // which makes 35. In the second case one row has quantity 0 and the other has no details, so
    // neither the 30 nor the id is taken.
    const QList<Case> cases = {
        {"picked order", {record(11, 6, 30, {row(5, 1, {{.orderQty = 1}})})}, {}, 30, {11}},
        {"nothing picked", {record(11, 6, 30, {row(5, 0, {{.orderQty = 1}}), row(6, 0)})}, {}, 0, {}},
        {"not an order", {record(11, 4, 30, {row(5, 1, {{.orderQty = 1}})})}, {}, 0, {}},
        {"same order again",
         {record(11, 3, 30, {row(5, 1, {{.orderQty = 1}})})},
         {record(11, 3, 30, {row(5, 1, {{.orderQty = 1}})}), record(12, 3, 5, {row(5, 1, {{.orderQty = 1}})})},
         35,
         {11, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bill and reuse order 11. An id left over from the case before could
        // make its money look already counted.
        bm.clearData();
        bm.orderIdList.clear();
        import(c.first);
        if (!c.second.isEmpty())
            import(c.second);
        EXPECT_EQ(bm.orderMoney, c.money);
        EXPECT_EQ(bm.orderIdList, c.ids);
    }
}

// A batch is matched by code and production date together. The first two details share both and
// give 2 + 3 = 5, the third has the same code but no readable date and becomes a batch of 1.
TEST_F(BmImportTest, BatchDetailsAddToTheirBatchCreatedWhenMissing)
{
    import({record(1, 4, 0,
                   {row(5, 5,
                        {{.orderQty = 2, .batchCode = QStringLiteral("B1"), .prodDate = QStringLiteral("2026-01-02")},
                         {.orderQty = 3, .batchCode = QStringLiteral("B1"), .prodDate = QStringLiteral("2026-01-02")},
                         {.orderQty = 1, .batchCode = QStringLiteral("B1"), .prodDate = QStringLiteral("no date")},
                         {.specId = 8, .orderQty = 4}})})});

    ASSERT_EQ(bm.goodsList.size(), 1);
    const CartGoods &line = *bm.goodsList[0];
    ASSERT_EQ(line.itemList.size(), 2);
    const GoodsSku &batched = *line.itemList[0];
    ASSERT_EQ(batched.batchs.size(), 2);
    EXPECT_EQ(batched.batchs[0]->code, QStringLiteral("B1"));
    EXPECT_EQ(batched.batchs[0]->prodDateText(), QStringLiteral("2026-01-02"));
    EXPECT_EQ(batched.batchs[0]->qty, 5);
    // An unreadable date is a batch without date.
    EXPECT_FALSE(batched.batchs[1]->prodDate.has_value());
    EXPECT_EQ(batched.batchs[1]->qty, 1);
    // The SKU line's quantity is the sum of its batches, 5 + 1.
    EXPECT_EQ(batched.qty, 6);
    EXPECT_TRUE(line.itemList[1]->batchs.isEmpty());
    EXPECT_EQ(line.itemList[1]->qty, 4);

    ASSERT_EQ(calls.size(), 4);
    // The third entry is true although its SKU line already existed, because the undated batch is
    // new. The fourth is the new SKU line of variant 8, which has no batch.
    const bool batchNew[] = {true, false, true, true};
    const bool withBatch[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].isNew, batchNew[i]);
        EXPECT_EQ(calls[i].withBatch, withBatch[i]);
    }
}

TEST_F(BmImportTest, StockTakeQuantitiesKeepTheirDifferenceAndGiftsKeepTheirDiscount)
{
    bm.typeId = 10;
    CartGoods &held = addLine(bm, 5, QStringLiteral("G5"), 0, 10);
    held.specList = {variant7()};
    // The goods line keeps its variant but starts without SKU lines, so both lines checked below
    // come from the import.
    held.itemList.clear();
    import({record(1, 10, 0,
                   {row(5, 3, {{.orderQty = 3, .discount = 0.8}, {.orderQty = 2, .cartState = 1, .discount = 0.5}})})});
    ASSERT_EQ(held.itemList.size(), 2);
    GoodsSku &normal = *held.itemList[0];
    EXPECT_EQ(normal.discount, 0.8);
    EXPECT_EQ(normal.diffQty, 3 - normal.stockQty);
    GoodsSku &gift = *held.itemList[1];
    // Same variant and price as the normal line, yet kept apart from it by the cart state.
    EXPECT_EQ(gift.cartState, 1);
    EXPECT_EQ(gift.qty, 2);
    // The detail came with 0.5, but the gift line ends at 1, while the normal line above takes
    // over its 0.8.
    EXPECT_EQ(gift.discount, 1);
}

TEST_F(BmImportTest, GoodsThatCannotBeLoadedEndTheImportAndKeepWhatCameBefore)
{
    // Takes the place of the handler from SetUp. Goods 6 gets a successful answer with an empty
    // list, so the import fails on the content and not on an error code.
    server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(ok(id == 6 ? Json::array() : Json::array({importGoodsJson(id)})));
    });
    import(
        {record(1, 4, 0, {row(5, 1, {{.orderQty = 1}}), row(6, 1, {{.orderQty = 1}}), row(7, 1, {{.orderQty = 1}})})});

    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList[0]->id, 5);
    // Goods 5 and 6 were asked for. The import stops at 6, so goods 7 is never requested.
    EXPECT_EQ(server.requestsTo("bill/goods/info").size(), 2);
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_TRUE(ui->tips[0].contains(QStringLiteral("G6")));
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_EQ(ui->progress.last().kind, QStringLiteral("close"));
}

TEST_F(BmImportTest, WorkbookRowsAskWhichGoodsExist)
{
    server.onJson(
        "POST", "bill/goods/excel_import",
        ok(Json::array({Json{{"id", 5},
                             {"code", "A1"},
                             {"name", "茶"},
                             {"default_spec_id", 7},
                             {"spec_list", Json::array({Json{{"id", 7}, {"name", "个"}, {"unit_rate", 1.0}}})}}})));
    // Both rows travel in one request, and the answer names just A1, so B2 is absent from the
    // result.
    const QList<Json> rows = {Json{{"code", "A1"}, {"name", "茶"}, {"whse_id", 3}},
                              Json{{"code", "B2"}, {"name", "水"}, {"whse_id", 3}}};
    const QList<BillImportGoodsData> found = QCoro::waitFor(bm.prepareImportGoodsList(rows));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, 5);
    ASSERT_EQ(found[0].specList.size(), 1);
    const auto sent = server.requestsTo("bill/goods/excel_import");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(text(sent[0].bodyJson()),
              QStringLiteral(
                  R"({"import_list":[{"code":"A1","name":"茶","whse_id":3},{"code":"B2","name":"水","whse_id":3}]})"));

    // A refusal leaves every row new, after the client's toast.
    server.onJson("POST", "bill/goods/excel_import", Json{{"retCode", -1}, {"msg", "不行"}});
    EXPECT_TRUE(QCoro::waitFor(bm.prepareImportGoodsList(rows)).isEmpty());
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("不行"));
}

} // namespace
