/*
 * Checks the query strings of the customer totals report: which requests carry the filter in
 * drawerData, which leave it out, and how a detail view takes over the filter of another report. A
 * static call has no model and therefore no filter to send.
 */
#include "model/cust_total_model.h"
#include "model/goods_total_model.h"
#include "model/report_query_support.h"

#include <gtest/gtest.h>

namespace {

class CustTotalModelTest : public HttpFixture
{
protected:
    CustTotalModel model;
};

TEST_F(CustTotalModelTest, SaleListAlwaysAsksTheServersOrder)
{
    server.onJson("GET", "report/cust_sale/list", ok({{"total", 1}}));
    model.drawerData->source = 1;
    QCoro::waitFor(model.getCustSaleList(1, 50, {}));
    QCoro::waitFor(model.getCustSaleList(2, 50, QStringLiteral("张")));
    const auto sent = server.requestsTo("report/cust_sale/list");
    ASSERT_EQ(sent.size(), 2);
    // The desc key is sent with an empty value, and q is missing while the search text is empty.
    EXPECT_EQ(sentQuery(sent[0]), "page=1&page_size=50&desc=&source=1");
    EXPECT_EQ(sentQuery(sent[1]), "page=2&page_size=50&desc=&q=张&source=1");
}

TEST_F(CustTotalModelTest, LevelCountAndTrendSendNoFilter)
{
    server.onJson("GET", "base/customer/level_count", ok(Json::array({{{"level_id", 1}, {"count", 3}}})));
    server.onJson("GET", "home/block/cust_trend", ok(Json::array()));
    // A filter value is set so that the empty query below shows it was left out, not merely
    // absent.
    model.drawerData->comment = "ignored";
    EXPECT_EQ(QCoro::waitFor(CustTotalModel::levelCount()).size(), 1);
    QCoro::waitFor(CustTotalModel::trendList(QStringLiteral("quarter")));
    EXPECT_EQ(onlyQueryTo(server, "base/customer/level_count"), "");
    EXPECT_EQ(onlyQueryTo(server, "home/block/cust_trend"), "date_type=quarter");
}

TEST_F(CustTotalModelTest, DetailOpenedFromAGoodsReportSendsThatReportsFilter)
{
    server.onJson("GET", "report/cust_sale/info", ok({{"tp_id", 8}}));
    server.onJson("GET", "report/cust_sale/history", ok(Json::array()));
    GoodsTotalModel goodsReport;
    goodsReport.drawerData->maxTotal = "100";
    // Built from the goods report's filter, the detail model sends that report's max_total=100
    // after its own tp_id.
    CustTotalModel detail(goodsReport.drawerData);
    QCoro::waitFor(detail.getCustSaleInfo(8));
    QCoro::waitFor(detail.getCustSaleHistory(1, 20, 8));
    EXPECT_EQ(onlyQueryTo(server, "report/cust_sale/info"), "tp_id=8&max_total=100");
    EXPECT_EQ(onlyQueryTo(server, "report/cust_sale/history"), "page=1&page_size=20&tp_id=8&max_total=100");
}

} // namespace
