#include "model/firm.h"
#include "model/sent_request.h"
#include "model/stock_model.h"
#include "network/http_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

AttrPackageData attrType(qint64 typeId, QList<qint64> valueIds)
{
    AttrPackageData t;
    t.typeId = typeId;
    for (qint64 id : valueIds) {
        AttrPackageDataAttrList v;
        v.id = id;
        t.attrList.append(v);
    }
    return t;
}

struct FilterCase
{
    const char *name;
    std::function<void(GoodsListDrawerData &)> fill;
    const char *query;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class DrawerFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DrawerFilterTest, AddsOnlyTheNarrowingKeysInOrder)
{
    GoodsListDrawerData filter;
    GetParam().fill(filter);
    Json query{{"page", 1}};
    addGoodsFilter(query, filter, GoodsFilterFor::Stock);
    query.erase("page");
    QStringList pairs;
    for (auto it = query.begin(); it != query.end(); ++it)
        pairs << QString::fromStdString(it.key()) + u'=' + QString::fromStdString(it.value().is_string()
                                                                                   ? it.value().get<std::string>()
                                                                                   : it.value().dump());
    EXPECT_EQ(pairs.join(u'&'), QString::fromUtf8(GetParam().query));
}

INSTANTIATE_TEST_SUITE_P(
    Filters, DrawerFilterTest,
    ::testing::Values(
        FilterCase{"NewFilterAddsNothing", [](GoodsListDrawerData &) {}, ""},
        FilterCase{"StatusTwoShelvingAndBlankBoundsAddNothing",
                   [](GoodsListDrawerData &f) {
                       f.status = 2;
                       f.onShelves = 1;
                   },
                   ""},
        FilterCase{"StoppedGoods", [](GoodsListDrawerData &f) { f.status = 0; }, "status=0"},
        FilterCase{"UnknownStatusAddsNothing", [](GoodsListDrawerData &f) { f.status = -1; }, ""},
        FilterCase{"AttributesMapTypeToValueIds",
                   [](GoodsListDrawerData &f) { f.attrList = {attrType(3, {11, 12}), attrType(8, {40})}; },
                   R"(attr_dict={"3":[11,12],"8":[40]})"},
        FilterCase{"EveryKey",
                   [](GoodsListDrawerData &f) {
                       f.endDate = QDate(2026, 2, 9);
                       f.begDate = QDate(2026, 1, 5);
                       f.attrList = {attrType(3, {11})};
                       f.status = 1;
                       f.maxStock = "90";
                       f.minStock = "-2";
                       f.priceMap = Json{{"7", {{"min", "1"}, {"max", "5.5"}}}};
                   },
                   R"(price_list={"7":{"min":"1","max":"5.5"}}&min_stock=-2&max_stock=90&status=1)"
                   R"(&attr_dict={"3":[11]}&min_date=2026-01-05 00:00:00&max_date=2026-02-09 23:59:59)"}),
    [](const auto &info) { return std::string(info.param.name); });

class StockModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
        FirmConfigValues v;
        v.decimalQty = 2;
        v.decimalPrice = 2;
        v.decimalTotal = 2;
        setSessionConfig(v);
        Firm::data = FirmData{};
        Firm::data.viewCostPrice = true;
        Firm::data.ownerId = 9;
    }
    void TearDown() override
    {
        ui.reset();
        setSessionConfig(std::nullopt);
        Firm::data = FirmData{};
        HttpFixture::TearDown();
    }

    void answerList(const char *method, const char *path)
    {
        server.onJson(method, path, ok(Json::array({{{"id", 1}}})));
    }
    void answerDetailQty(double qty)
    {
        server.onJson("GET", "report/stock/detail", ok(Json::array({{{"id", 1}, {"qty", qty}}})));
    }

    std::unique_ptr<ScriptedUiSeam> ui;
};

TEST_F(StockModelTest, StockListAndTotalsLeaveOutAllWarehousesAndClasses)
{
    answerList("GET", "report/stock/list");
    server.onJson("GET", "report/stock/class_total", ok(Json{{"sum_qty", 4.0}}));

    StockModel::StockListQuery q;
    EXPECT_EQ(QCoro::waitFor(StockModel::loadStockList(q)).size(), 1);
    q.whseId = 2;
    q.classId = 5;
    q.searchText = "69 01";
    q.showZero = true;
    q.showSku = true;
    q.sortKey = "qty";
    q.sortAsc = false;
    q.filter.minStock = "1";
    QCoro::waitFor(StockModel::loadStockList(q));
    const auto total = QCoro::waitFor(StockModel::loadStockClassTotal(0, GoodsListDrawerData{}, 0));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->sumQty, 4.0);
    QCoro::waitFor(StockModel::loadStockClassTotal(5, q.filter, 2, "abc", false));

    EXPECT_EQ(sentLines(server),
              (QStringList{"GET report/stock/list?page=1&page_size=20&show_zero=false&show_sku=false"
                           "&show_whse=false&show_package=false",
                           "GET report/stock/list?page=1&page_size=20&whse_id=2&class_id=5&barcode=69 01"
                           "&show_zero=true&show_sku=true&show_whse=false&show_package=false&desc=qty&min_stock=1",
                           "GET report/stock/class_total?show_zero=true",
                           "GET report/stock/class_total?whse_id=2&class_id=5&show_zero=false&barcode=abc"
                           "&min_stock=1"}));
}

TEST_F(StockModelTest, OneGoodsQueries)
{
    server.onJson("GET", "report/stock/info", ok());
    answerList("GET", "report/stock/history");
    server.onJson("GET", "report/stock/history/sum", ok(Json{{"in_qty", 2.0}}));
    answerDetailQty(1.0);
    server.onJson("GET", "report/stock/goods_sn", ok(Json::array({"SN1", "SN2"})));

    // An answer without a record is an empty record, not none.
    EXPECT_TRUE(QCoro::waitFor(StockModel::loadStockInfo(8)));
    EXPECT_EQ(QCoro::waitFor(StockModel::loadStockHistory(8, 1, 20, 0)).size(), 1);
    QCoro::waitFor(StockModel::loadStockHistory(8, 2, 20, 3, QString("x")));
    EXPECT_EQ(QCoro::waitFor(StockModel::loadStockHistorySum(8, 3)), (Json{{"in_qty", 2.0}}));
    EXPECT_EQ(QCoro::waitFor(StockModel::getStockDetail(8)).size(), 1);
    QCoro::waitFor(StockModel::getStockDetail(8, 3, 4, 5, 6));
    EXPECT_EQ(QCoro::waitFor(StockModel::loadSnStock(8, {{2, 15}}, 0)), (QStringList{"SN1", "SN2"}));

    EXPECT_EQ(sentLines(server),
              (QStringList{"GET report/stock/info?goods_id=8",
                           "GET report/stock/history?page=1&page_size=20&goods_id=8",
                           "GET report/stock/history?page=2&page_size=20&goods_id=8&whse_id=3&q=x",
                           "GET report/stock/history/sum?goods_id=8&whse_id=3",
                           "GET report/stock/detail?goods_id=8",
                           "GET report/stock/detail?goods_id=8&whse_id=3&spec_id=4&color_id=5&size_id=6",
                           // Missing SKU types go as bare keys; the warehouse is always sent.
                           "GET report/stock/goods_sn?whse_id=0&goods_id=8&spec_id&color_id=15&size_id"}));

    server.onJson("GET", "report/stock/info", Json{{"retCode", -1}, {"msg", "no"}});
    EXPECT_FALSE(QCoro::waitFor(StockModel::loadStockInfo(8)));
}

TEST_F(StockModelTest, ReportQueries)
{
    for (const char *path : {"report/stock/warn", "report/stock/class", "report/stock/trend", "report/stock/batch_exp",
                             "bill/goods/sn_track"})
        answerList("GET", path);

    QCoro::waitFor(StockModel::getWarnList(1, 40, ""));
    QCoro::waitFor(StockModel::getWarnList(1, 40, "lower", 0));
    QCoro::waitFor(StockModel::getWarnList(2, 40, "upper", 3));
    QCoro::waitFor(StockModel::loadStockClassList(0, 1, 50, "", true, 0));
    QCoro::waitFor(StockModel::loadStockClassList(4, 1, 50, "钉", false, 2));
    QCoro::waitFor(StockModel::stockTrendList(std::nullopt, QString("qty"), false, 1, 50, "", 0));
    QCoro::waitFor(StockModel::stockTrendList(true, QString("qty"), true, 1, 50, "a", 2));
    QCoro::waitFor(StockModel::getBatchExpList("", 0, "", 1, 50));
    QCoro::waitFor(StockModel::getBatchExpList("B1", 2, "钉子", 1, 50, 3, false, QString("exp_date")));
    EXPECT_TRUE(QCoro::waitFor(StockModel::snTrackList(1, 20, "")).isEmpty());
    EXPECT_EQ(QCoro::waitFor(StockModel::snTrackList(1, 20, "SN9")).size(), 1);

    EXPECT_EQ(sentLines(server),
              (QStringList{"GET report/stock/warn?page=1&page_size=40&warn_type=",
                           "GET report/stock/warn?page=1&page_size=40&warn_type=lower",
                           "GET report/stock/warn?page=2&page_size=40&warn_type=upper&whse_id=3",
                           "GET report/stock/class?page=1&page_size=50&class_id=0&show_zero=true",
                           "GET report/stock/class?page=1&page_size=50&class_id=4&show_zero=false&whse_id=2&q=钉",
                           "GET report/stock/trend?page=1&page_size=50",
                           "GET report/stock/trend?page=1&page_size=50&asc=qty&only_order=true&whse_id=2&q=a",
                           "GET report/stock/batch_exp?page=1&page_size=50&exp_state=0",
                           "GET report/stock/batch_exp?page=1&page_size=50&exp_state=2&whse_id=3&goods_str=钉子"
                           "&batch_str=B1&desc=exp_date",
                           "GET bill/goods/sn_track?page=1&page_size=20&sn_code=SN9"}));
}

TEST_F(StockModelTest, ASkuWithStockIsKeptUnlessTheUserConfirms)
{
    EXPECT_FALSE(QCoro::waitFor(StockModel::checkGoodsSkuStockQuit(std::nullopt, "钉子", "红", "个")));
    EXPECT_TRUE(server.requests().isEmpty());

    answerDetailQty(0);
    EXPECT_FALSE(QCoro::waitFor(StockModel::checkGoodsSkuStockQuit(8, "钉子", "红", "个", std::nullopt, 5)));
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(sentLines(server), QStringList{"GET report/stock/detail?goods_id=8&color_id=5"});

    answerDetailQty(3.456);
    ui->answerConfirm(false);
    EXPECT_TRUE(QCoro::waitFor(StockModel::checkGoodsSkuStockQuit(8, "钉子", "红", "个", std::nullopt, 5)));
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0],
              "【钉子】存在【红】的库存【3.46】个，取消后会导致成为垃圾库存，无法与后续出入库进行匹配，确认要取消吗？\n\n"
              "如必须要取消，建议返回去【库存查询】模块核实下【红】涉及库存详情。回溯相关单据或清零后再取消。");
    EXPECT_FALSE(ui->confirmOptions[0].defOk);

    ui->answerConfirm(true);
    EXPECT_FALSE(QCoro::waitFor(StockModel::checkGoodsSkuStockQuit(8, "钉子", "红", "个")));
}

StockModel::CostTarget costTarget()
{
    StockModel::CostTarget t;
    t.goodsId = 8;
    t.goodsName = "钉子";
    t.specName = "大";
    t.colorId = 5;
    t.colorName = "红";
    t.costPrice = 2.5;
    t.whseId = 3;
    t.whseName = "总仓";
    return t;
}

TEST_F(StockModelTest, ForcedCostAdjustmentAsksAndSends)
{
    server.onJson("POST", "bill/adjust_cost", ok());

    // Dismissed input, and an unchanged price not confirmed, send nothing.
    EXPECT_FALSE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    ui->answerInput(QString("2.5"));
    ui->answerConfirm(false);
    EXPECT_FALSE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_EQ(ui->inputs.size(), 2);
    EXPECT_EQ(ui->inputs[0], "‡强制调整成本‡\n\n请输入 ┋钉子-大-红- 总仓┋ 的成本单价，确认保存后，将更新货品相关所有历史成本，"
                             "并重算利润等。\n\n警告：请谨慎核对成本后再行调整。");
    EXPECT_EQ(ui->inputOptions[0].iniValue, "2.5");
    EXPECT_EQ(ui->inputOptions[0].maxLength, 7);
    EXPECT_EQ(ui->confirms, QStringList{"价格没有变化，确认继续吗？"});

    // An unchanged price that the user confirms is still sent; a new one directly.
    ui->answerInput(QString("2.5"));
    ui->answerConfirm(true);
    EXPECT_TRUE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    ui->answerInput(QString("3.1"));
    EXPECT_TRUE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    EXPECT_EQ(sentLines(server),
              (QStringList{R"(POST bill/adjust_cost {"goods_id":8,"whse_id":3,"spec_id":null,"color_id":5,)"
                           R"("size_id":null,"cost_price":2.5,"owner_id":9})",
                           R"(POST bill/adjust_cost {"goods_id":8,"whse_id":3,"spec_id":null,"color_id":5,)"
                           R"("size_id":null,"cost_price":3.1,"owner_id":9})"}));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.back().message, "货品成本调整成功！");
    EXPECT_EQ(ui->toasts.front().message, "正在调整货品成本，请稍后...");
    EXPECT_EQ(ui->toasts.front().durationMs, 1000000);
}

// The price rewrites every past cost of the SKU: an entry that is no price, or is below 0, is
// refused with its reason while the input stays open, and only the price then given is sent.
TEST_F(StockModelTest, ForcedCostAdjustmentSendsOnlyAPrice)
{
    server.onJson("POST", "bill/adjust_cost", ok());
    const QStringList refused{"", " ", "abc", "12 pcs", "-1", "1,5", "1..2"};
    for (const QString &entry : refused)
        ui->answerInput(entry);
    EXPECT_FALSE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget()))) << "then dismissed";
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ui->inputs.size(), 1) << "one input, kept open through the refusals";
    EXPECT_EQ(ui->inputRefusals, QStringList(refused.size(), QStringLiteral("请输入不小于0的成本单价")));

    ui->answerInput(QString("abc"));
    ui->answerInput(QString("0"));
    EXPECT_TRUE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    EXPECT_EQ(sentLines(server), QStringList{R"(POST bill/adjust_cost {"goods_id":8,"whse_id":3,"spec_id":null,)"
                                             R"("color_id":5,"size_id":null,"cost_price":0.0,"owner_id":9})"});
}

TEST_F(StockModelTest, CostAdjustmentRefusalsAreShownInTips)
{
    Firm::data.viewCostPrice = false;
    EXPECT_FALSE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, "没有成本查看权限，无法进行成本调整");
    EXPECT_TRUE(ui->inputs.isEmpty());

    Firm::data.viewCostPrice = true;
    server.onJson("POST", "bill/adjust_cost", Json{{"retCode", -1}, {"msg", "已结账"}});
    ui->answerInput(QString("4"));
    EXPECT_FALSE(QCoro::waitFor(StockModel::forceAdjustCostPrice(costTarget())));
    EXPECT_EQ(ui->tips, QStringList{"已结账"});
    EXPECT_NE(ui->toasts.back().message, "货品成本调整成功！");
}

} // namespace
