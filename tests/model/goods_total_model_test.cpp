#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/report_query_support.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

class GoodsTotalModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        server.onJson("GET", "report/goods_sale/list", ok({{"rows", Json::array()}}));
        server.onJson("GET", "report/goods_sale/tp", ok(Json::array()));
    }

    QString saleListQuery(GoodsListQuery query)
    {
        server.clearRequests();
        QCoro::waitFor(model.getGoodsSaleList(1, 20, std::move(query)));
        return onlyQueryTo(server, "report/goods_sale/list");
    }

    GoodsTotalModel model;
};

TEST_F(GoodsTotalModelTest, ChoosingTheSameSortAgainFlipsANewOneStartsDescending)
{
    EXPECT_EQ(saleListQuery({.sortIndex = 0}), "page=1&page_size=20&asc=&expand_sku=false");
    EXPECT_EQ(saleListQuery({.sortIndex = 0}), "page=1&page_size=20&desc=&expand_sku=false");
    EXPECT_EQ(saleListQuery({.sortIndex = 3}), "page=1&page_size=20&desc=total&expand_sku=false");
    EXPECT_EQ(saleListQuery({.sortIndex = 3}), "page=1&page_size=20&asc=total&expand_sku=false");
    // A further page without a choice carries no sort key and keeps the state.
    EXPECT_EQ(saleListQuery({}), "page=1&page_size=20&expand_sku=false");
    EXPECT_EQ(model.sortIndex, 3);
    EXPECT_TRUE(model.sortAsc);
}

TEST_F(GoodsTotalModelTest, PartnerListAndSaleListShareOneSortState)
{
    QCoro::waitFor(model.GoodsTpTotalList(5, 1, QStringLiteral("销售")));
    EXPECT_EQ(onlyQueryTo(server, "report/goods_sale/tp"), "page=1&page_size=30&goods_id=5&tp_type=销售&desc=qty");
    // Index 1 again, now in the sale list: the direction flips.
    EXPECT_EQ(saleListQuery({.q = "tea", .sortIndex = 1}), "page=1&page_size=20&q=tea&asc=qty&expand_sku=false");
}

TEST_F(GoodsTotalModelTest, PurchasePartnersUseThePurchasePath)
{
    server.onJson("GET", "report/goods_pur/tp", ok(Json::array()));
    model.drawerData->settle = 0;
    QCoro::waitFor(model.GoodsTpTotalList(5, 2, QStringLiteral("进货")));
    EXPECT_EQ(onlyQueryTo(server, "report/goods_pur/tp"),
              "page=1&page_size=30&goods_id=5&tp_type=进货&settle=0&desc=profit");
    EXPECT_TRUE(server.requestsTo("report/goods_sale/tp").isEmpty());
}

TEST_F(GoodsTotalModelTest, PartnerListInTheCallersOrderLeavesTheSortStateAlone)
{
    server.onJson("GET", "report/goods_pur/tp", ok(Json::array()));
    model.sortIndex = 2;
    model.sortAsc = true;
    struct Case
    {
        const char *tpType;
        const char *key;
        bool asc;
        const char *path;
        const char *query;
    };
    const Case cases[] = {
        {"销售", "total", false, "report/goods_sale/tp", "page=1&page_size=30&goods_id=7&tp_type=销售&desc=total"},
        {"销售", "total", false, "report/goods_sale/tp", "page=1&page_size=30&goods_id=7&tp_type=销售&desc=total"},
        {"销售", "price", true, "report/goods_sale/tp", "page=1&page_size=30&goods_id=7&tp_type=销售&asc=price"},
        {"进货", "qty", false, "report/goods_pur/tp", "page=1&page_size=30&goods_id=7&tp_type=进货&desc=qty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        server.clearRequests();
        QCoro::waitFor(model.GoodsTpTotalList(7, QString::fromUtf8(c.key), c.asc, QString::fromUtf8(c.tpType)));
        EXPECT_EQ(onlyQueryTo(server, c.path), QString::fromUtf8(c.query));
        EXPECT_EQ(model.sortIndex, 2);
        EXPECT_TRUE(model.sortAsc);
    }
}

TEST_F(GoodsTotalModelTest, GridSortNeedsBothHalves)
{
    EXPECT_EQ(saleListQuery({.gridSortKey = "qty", .gridSortAsc = true, .expandSku = true}),
              "page=1&page_size=20&asc=qty&expand_sku=true");
    EXPECT_EQ(saleListQuery({.gridSortKey = "qty"}), "page=1&page_size=20&expand_sku=false");
}

TEST_F(GoodsTotalModelTest, JxcListSendsAnEmptySearchOnlyWhenGiven)
{
    server.onJson("GET", "report/goods_jxc/list", ok(Json::array({{{"goods_id", 1}}})));
    const auto rows = QCoro::waitFor(model.getGoodsJxcList(9, 1, 50, {.searchStr = QString()}));
    EXPECT_EQ(rows.size(), 1);
    QCoro::waitFor(model.getGoodsJxcList(std::nullopt, 2, 50, {.gridSortField = "qty", .gridSortAsc = false}));
    const auto sent = server.requestsTo("report/goods_jxc/list");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sentQuery(sent[0]), "grp_type=0&page=1&page_size=50&goods_id=9&q=");
    EXPECT_EQ(sentQuery(sent[1]), "grp_type=0&page=2&page_size=50&desc=qty");
}

TEST_F(GoodsTotalModelTest, AnalysisSendsItsRangeAsBareDates)
{
    server.onJson("GET", "report/goods_jxc/analysis", ok(Json::array({{{"qty", 2}}})));
    server.onJson("GET", "report/goods_jxc/analysis/sum", ok({{"qty", 2}}));
    Firm::attrTypeList = {};
    model.drawerData->begDate = at(2024, 3, 1);
    model.drawerData->endDate = at(2024, 3, 9, 23, 59, 59);
    const auto rows = QCoro::waitFor(model.goodsJxcAnalysis(false, QStringLiteral("qty"), {1, 4}, 1, 50));
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(QCoro::waitFor(model.goodsJxcAnalysisSum()), (Json{{"qty", 2}}));
    EXPECT_EQ(onlyQueryTo(server, "report/goods_jxc/analysis"),
              "page=1&page_size=50&grp_month=true&grp_goods=true&desc=qty&start_time=2024-03-01"
              "&end_time=2024-03-09");
    EXPECT_EQ(onlyQueryTo(server, "report/goods_jxc/analysis/sum"),
              "page=1&page_size=50&start_time=2024-03-01&end_time=2024-03-09");

    // Without a range neither key is sent.
    server.clearRequests();
    model.drawerData->begDate.reset();
    model.drawerData->endDate.reset();
    QCoro::waitFor(model.goodsJxcAnalysisSum());
    EXPECT_EQ(onlyQueryTo(server, "report/goods_jxc/analysis/sum"), "page=1&page_size=50");
}

TEST_F(GoodsTotalModelTest, PartnerCountSendsNoFilterButTheOtherGoodsRequestsDo)
{
    server.onJson("GET", "report/goods_sale/tp_count", ok({{"tp_count", 4}}));
    server.onJson("GET", "report/goods_pur/class", ok(Json::array()));
    server.onJson("GET", "report/goods_jxc/history", ok(Json::array()));
    model.drawerData->comment = "c";
    EXPECT_TRUE(QCoro::waitFor(model.getGoodsTpCount(5)).has_value());
    QCoro::waitFor(model.getGoodsPurClassList(2, 1, 50, QStringLiteral("tea"), QStringLiteral("销售")));
    QCoro::waitFor(model.getGoodsJxcHistory(5, 1, 20));
    EXPECT_EQ(onlyQueryTo(server, "report/goods_sale/tp_count"), "id=5");
    EXPECT_EQ(onlyQueryTo(server, "report/goods_pur/class"),
              "page=1&page_size=50&class_id=2&total_type=销售&q=tea&comment=c");
    EXPECT_EQ(onlyQueryTo(server, "report/goods_jxc/history"), "page=1&page_size=20&id=5&grp_index=0&comment=c");
}

TEST_F(GoodsTotalModelTest, FailedSingleRecordGivesNone)
{
    server.onJson("GET", "report/goods_sale/info", Json{{"retCode", -1}, {"msg", "no"}});
    EXPECT_FALSE(QCoro::waitFor(model.getGoodsSaleInfo(5)).has_value());
    EXPECT_EQ(onlyQueryTo(server, "report/goods_sale/info"), "goods_id=5");
}

} // namespace
