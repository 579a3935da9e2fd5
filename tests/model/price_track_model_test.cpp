/*
 * Checks the requests PriceTrackModel builds, by running its calls against a local test server and
 * comparing the arrived lines, including the order of query and body keys. Reads, saving and
 * deleting go through HttpFixture, which also collects the toast of a refused save. The last test
 * needs no server and steps the sort state of the bill list by itself.
 */
#include "model/price_track_model.h"
#include "model/sent_request.h"
#include "network/http_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(HttpFixture, PriceTrackQueriesCarryTheirKeys)
{
    for (const char *path : {"report/price_track/list", "report/price_track/detail", "report/price_track/bill"})
        server.onJson("GET", path, ok(Json::array({{{"id", 1}}})));

    EXPECT_EQ(QCoro::waitFor(PriceTrackModel::loadListData(1, 50)).size(), 1);
    QCoro::waitFor(PriceTrackModel::loadListData(2, 50, QString("price")));
    // Without a goods id or a partner record, both groups of keys are left out of the query
    // instead of being sent empty.
    EXPECT_EQ(QCoro::waitFor(PriceTrackModel::loadDetailData(std::nullopt, 1, 20)).size(), 1);
    TpData tp;
    tp.id = 6;
    tp.type = 1;
    QCoro::waitFor(PriceTrackModel::loadDetailData(8, 1, 1, tp));
    // The 8 becomes goods_id and the 6 tp_id; desc=id and status=1 are not arguments, the model
    // adds them.
    EXPECT_EQ(QCoro::waitFor(PriceTrackModel::trackBillList(0, 8, 0, 6)).size(), 1);
    QCoro::waitFor(PriceTrackModel::trackBillList(1, 8, 1, 6));

    EXPECT_EQ(sentLines(server), (QStringList{"GET report/price_track/list?page=1&page_size=50",
                                              "GET report/price_track/list?page=2&page_size=50&desc=price",
                                              "GET report/price_track/detail?page=1&page_size=20",
                                              "GET report/price_track/detail?page=1&page_size=1&tp_id=6&tp_type=1"
                                              "&goods_id=8",
                                              "GET report/price_track/bill?goods_id=8&tp_id=6&desc=id&status=1"
                                              "&sort_price=0&asc=0",
                                              "GET report/price_track/bill?goods_id=8&tp_id=6&desc=id&status=1"
                                              "&sort_price=1&asc=1"}));
}

TEST_F(HttpFixture, PriceTrackSavingAndDeleting)
{
    server.onJson("POST", "report/price_track/detail", ok());
    server.onJson("DELETE", "report/price_track/detail", ok());
    PriceTrackDetailDataDetail full;
    full.specId = 4;
    full.price = 10.0;
    full.discount = 0.9;
    full.finalPrice = 9.0;
    // The unset discount must be sent as null, not left out, so each entry in track_data has the
    // same four keys.
    PriceTrackDetailDataDetail noDiscount;
    noDiscount.specId = 5;
    noDiscount.price = 12.0;
    noDiscount.finalPrice = 12.0;
    // This goes into the URL in the order written here, while the price rows alone form the body.
    const Json query{{"tp_id", 6}, {"tp_type", 1}, {"goods_id", 8}, {"level_id", 2}};
    EXPECT_TRUE(QCoro::waitFor(PriceTrackModel::updateTrackPrice({full, noDiscount}, query)));
    // The arguments run goods, level, spec, tp, which is not the order of the keys in the body: 8,
    // 2, 4, 6 is sent as 8, 6, 2, 4.
    EXPECT_TRUE(QCoro::waitFor(PriceTrackModel::deleteTrackPrice(8, 2, 4, 6)));
    EXPECT_EQ(sentLines(server),
              (QStringList{R"(POST report/price_track/detail?tp_id=6&tp_type=1&goods_id=8&level_id=2 )"
                           R"({"track_data":[{"spec_id":4,"price":10.0,"discount":0.9,"final_price":9.0},)"
                           R"({"spec_id":5,"price":12.0,"discount":null,"final_price":12.0}]})",
                           R"(DELETE report/price_track/detail {"goods_id":8,"tp_id":6,"level_id":2,"spec_id":4})"}));

    server.onJson("POST", "report/price_track/detail", Json{{"retCode", -1}, {"msg", "无权限"}});
    EXPECT_FALSE(QCoro::waitFor(PriceTrackModel::updateTrackPrice({full}, query)));
    EXPECT_EQ(events, QStringList{"toast:无权限:8000"});
}

TEST(PriceTrackBillSortTest, PickingTheSameOptionTwiceReversesTheOrder)
{
    PriceTrackBillSort sort;
    // The first pick on a fresh sort counts as a change and starts at asc 1, not as a repeat that
    // reverses.
    sort.pick(1);
    EXPECT_EQ(sort.sortPrice, 1);
    EXPECT_EQ(sort.asc, 1);
    sort.pick(1);
    EXPECT_EQ(sort.asc, 0);
    // Changing the option starts again at asc 1, although the previous option was left at 0.
    sort.pick(0);
    EXPECT_EQ(sort.sortPrice, 0);
    EXPECT_EQ(sort.asc, 1);
}

} // namespace
