/*
 * Checks the queries that the report model sends and the values it gives back, against a local
 * HTTP server. A test first registers an answer for a path, then runs the model's coroutine to its
 * end with QCoro::waitFor, and then checks the query text received, the value returned, or both.
 * Queries are compared as whole strings, so the order of the keys counts as much as their values.
 * The fixture sets one filter field on the model, which is why status=1 stands in the expected
 * queries.
 */
#include "model/bill_total_model.h"
#include "model/firm.h"
#include "model/report_query_support.h"

#include <gtest/gtest.h>

namespace {

class BillTotalModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        model.drawerData->status = 1; // one filter key, to see where the filter lands
        // Filled after the base SetUp. The ids 11 to 13 differ from the list positions 0 to 2, so
        // a test can tell an id from a position.
        Firm::attrTypeList = {attrType(11), attrType(12), attrType(13)};
    }
    void TearDown() override
    {
        // The list is static and outlives the fixture object; left filled, it would leak these
        // types into tests that run later.
        Firm::attrTypeList = {};
        HttpFixture::TearDown();
    }
    static AttrTypeData attrType(qint64 id)
    {
        AttrTypeData a;
        a.id = id;
        return a;
    }

    // Built with the fixture object, so its constructor has finished before SetUp runs.
    BillTotalModel model;
};

TEST_F(BillTotalModelTest, BillTotalSendsOnlyTheTickedGroupingsAndReadsTheRows)
{
    server.onJson("GET", "report/center/bill", ok(Json::array({{{"type_id", 1}, {"total", 5.5}}})));
    // An attribute code is 9 plus a position in the list: code 9 gives position 0 and id 11, code
    // 11 gives position 2 and id 13. Code 12 would be position 3 of a list of three and is dropped
    // without an error. The leading true turns the sort key into asc=total.
    const auto rows = QCoro::waitFor(model.billTotal(true, QStringLiteral("total"), {8, 0, 9, 11, 12}, 2, 50, 7));
    // Codes 9 and 11 are the first and third attribute types; 12 lies beyond the list.
    EXPECT_EQ(onlyQueryTo(server, "report/center/bill"),
              "page=2&page_size=50&type_id=7&grp_date=true&grp_bill=true&grp_attr_types=11,13&asc=total&status=1");
    // Fatal, because the next line indexes the first row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("total", 0.0), 5.5);
}

TEST_F(BillTotalModelTest, HalfASortSendsNoSortKey)
{
    server.onJson("GET", "report/center/bill", ok(Json::array()));
    // The first call names a column without a direction, the second a direction without a column.
    // A sort is sent when both are there, so neither asc nor desc may appear.
    QCoro::waitFor(model.billTotal(std::nullopt, QStringLiteral("total"), {}, 1, 50, 1));
    QCoro::waitFor(model.billTotal(false, std::nullopt, {}, 1, 50, 1));
    const auto sent = server.requestsTo("report/center/bill");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sentQuery(sent[0]), "page=1&page_size=50&type_id=1&status=1");
    EXPECT_EQ(sentQuery(sent[1]), "page=1&page_size=50&type_id=1&status=1");
}

TEST_F(BillTotalModelTest, AnswerWithoutDataGivesEmptyResults)
{
    // A retCode of 0 is a success, yet there is no data key to read rows from; the two list calls
    // must give an empty list for it. The sum is refused instead and must still give an empty
    // object, not null.
    server.onJson("GET", "report/center/bill", Json{{"retCode", 0}, {"msg", "ok"}});
    server.onJson("GET", "report/order/total", Json{{"retCode", 0}, {"msg", "ok"}});
    server.onJson("GET", "report/center/bill/sum", Json{{"retCode", -3}, {"msg", "refused"}});
    EXPECT_TRUE(QCoro::waitFor(model.billTotal(std::nullopt, std::nullopt, {}, 1, 50, 1)).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(model.orderTotal({}, std::nullopt, std::nullopt, 1, 50, 3)).isEmpty());
    EXPECT_EQ(QCoro::waitFor(model.billTotalSum(1)), Json::object());
    // The refusal reached the user through the client's toast.
    EXPECT_TRUE(events.contains("toast:refused:8000"));
}

TEST_F(BillTotalModelTest, SumsCarryTheTypeAndFilterAndGiveTheDataObject)
{
    server.onJson("GET", "report/center/bill/sum", ok({{"total", 12}}));
    server.onJson("GET", "report/order/total/sum", ok({{"qty", 3}}));
    EXPECT_EQ(QCoro::waitFor(model.billTotalSum(4)), (Json{{"total", 12}}));
    EXPECT_EQ(QCoro::waitFor(model.orderTotalSum(6)), (Json{{"qty", 3}}));
    EXPECT_EQ(onlyQueryTo(server, "report/center/bill/sum"), "type_id=4&status=1");
    EXPECT_EQ(onlyQueryTo(server, "report/order/total/sum"), "type_id=6&status=1");
}

TEST_F(BillTotalModelTest, OrderTotalSwitchesInTheirOrder)
{
    server.onJson("GET", "report/order/total", ok(Json::array({{{"id", 1}}})));
    // The flags are set as sku, shop, bill but must be sent as shop, bill, sku: the order is the
    // model's own and not the caller's. The false before the column gives desc=qty.
    OrderTotalGroups g;
    g.sku = true;
    g.shop = true;
    g.bill = true;
    const auto rows = QCoro::waitFor(model.orderTotal(g, false, QStringLiteral("qty"), 1, 50, 6));
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(onlyQueryTo(server, "report/order/total"),
              "page=1&page_size=50&type_id=6&grp_shop=true&grp_bill=true&grp_sku=true&desc=qty&status=1");
}

TEST_F(BillTotalModelTest, OverallSendsNoTypeAndItsSumNoGroupingButTheAttributeType)
{
    server.onJson("GET", "report/center/overall", ok(Json::array()));
    server.onJson("GET", "report/center/overall/sum", ok({{"sale", 1}}));
    OverallTotalGroups g;
    g.date = true;
    g.goodsClass = true;
    OverallShow show;
    // Sale is set before adjust, while show_adjust is expected first. The filter stands before the
    // sort key here, unlike in the bill and order queries. The sum repeats the attribute type and
    // the show flags but drops grp_date and grp_class.
    show.sale = true;
    show.adjust = true;
    QCoro::waitFor(model.overallTotal(g, 21, show, true, QStringLiteral("sale"), 1, 50));
    QCoro::waitFor(model.overallTotalSum(21, show));
    EXPECT_EQ(onlyQueryTo(server, "report/center/overall"),
              "page=1&page_size=50&grp_date=true&grp_class=true&grp_attr_type_id=21&show_adjust=true"
              "&show_sale=true&status=1&asc=sale");
    EXPECT_EQ(onlyQueryTo(server, "report/center/overall/sum"),
              "grp_attr_type_id=21&show_adjust=true&show_sale=true&status=1");
}

TEST_F(BillTotalModelTest, SubjectSearchTravelsAsQAndAsSearchCode)
{
    server.onJson("GET", "report/center/account", ok(Json::array()));
    server.onJson("GET", "report/center/account/sum", ok());
    // The subject 1001 is expected twice, as q and as search_code, while the bill B1 goes out once
    // as search_bill. With empty texts, as in the second call, the three keys are left out rather
    // than sent empty.
    QCoro::waitFor(
        model.accountDetailTotal(false, QStringLiteral("date"), 1, 50, QStringLiteral("B1"), QStringLiteral("1001")));
    QCoro::waitFor(model.accountDetailTotal(std::nullopt, std::nullopt, 1, 50, {}, {}));
    QCoro::waitFor(model.accountDetailTotalSum({}, QStringLiteral("1001")));
    const auto sent = server.requestsTo("report/center/account");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sentQuery(sent[0]), "page=1&page_size=50&q=1001&status=1&desc=date&search_bill=B1&search_code=1001");
    EXPECT_EQ(sentQuery(sent[1]), "page=1&page_size=50&status=1");
    EXPECT_EQ(onlyQueryTo(server, "report/center/account/sum"), "q=1001&status=1&search_code=1001");
}

TEST_F(BillTotalModelTest, DetailSendsLineKindZeroAndLeavesOutWhatIsNotGiven)
{
    server.onJson("GET", "report/center/detail", ok(Json::array()));
    server.onJson("GET", "report/center/detail/sum", ok());
    // The 0 is a given value and must arrive as cart_state=0; testing it for truth would lose it.
    // The three nullopt arguments after it send nothing.
    QCoro::waitFor(model.jxcDetailTotal(QStringLiteral("P1"), 0, std::nullopt, std::nullopt, std::nullopt, 3, 50, {},
                                        QStringLiteral("G1"), QStringLiteral("red"), QStringLiteral("SN9")));
    // Here the line kind is nullopt, so cart_state is missing altogether, and the 2 that follows
    // it becomes goods_type.
    QCoro::waitFor(model.jxcDetailTotalSum({}, std::nullopt, 2, QStringLiteral("B"), {}, {}, {}));
    EXPECT_EQ(onlyQueryTo(server, "report/center/detail"),
              "page=3&page_size=50&q=G1&status=1&cart_state=0&search_sku=red&batch_code=P1&sn_code=SN9");
    EXPECT_EQ(onlyQueryTo(server, "report/center/detail/sum"), "status=1&goods_type=2&search_bill=B");
}

} // namespace
