/*
 * Checks the mall records: home page widgets, promotions, coupons, shared goods and category
 * pages. Each test feeds short JSON texts through readOk(), then inspects the record's members and
 * what toJson() writes from them. Much of it separates three states that are easy to confuse: a
 * key that was absent, a list that starts empty, and a list entry that is null. It also pins
 * members that keep the received text beside an editable copy, and content that is carried along
 * without being interpreted.
 */
#include "entity/mall/coupon_list_entity.h"
#include "entity/mall/limit_info_entity.h"
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_goods_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "entity/mall/mall_selection_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "entity/mall/recharge_info_entity.h"
#include "entity/mall/share_list_entity.h"
#include "entity/mall/shelves_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_info_entity.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

namespace {

// A failed read is reported but does not stop the caller, because the fatal ASSERT macros need a
// function returning void. The caller goes on with a default-built X, so one bad input may bring
// further failures after the first.
template <class X> X readOk(const char *text)
{
    auto r = X::fromJson(Json::parse(text));
    // The error is asked for only when the read failed; a result that is ok has none to give.
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message.toStdString());
    return r.ok() ? *r : X();
}

// One key fills two members. typeName may be replaced for display, while sourceTypeName keeps the
// received text and is what toJson() writes, so a translated name does not travel back.
TEST(MallHomeRecordTest, KindNameKeepsItsSourceAndTheWidgetTravelsUntouched)
{
    auto row = readOk<MallHomeData>(R"({"type_name":"轮播图"})");
    EXPECT_EQ(row.typeName, "轮播图");
    EXPECT_EQ(row.sourceTypeName, "轮播图");
    row.typeName = "Carousel";
    EXPECT_EQ(row.toJson()["type_name"], "轮播图");

    const auto withWidget = readOk<MallHomeData>(R"({"type_id":2,"widget":{"style":1,"ratio":0.5}})");
    ASSERT_TRUE(withWidget.widget.has_value());
    // The widget keeps its own key order, style before ratio, whereas MallSwiperEntity writes
    // ratio before style. The content was therefore carried as it came, not rebuilt from a typed
    // record.
    EXPECT_EQ(withWidget.toJson()["widget"].dump(), R"({"style":1,"ratio":0.5})");
    // Whatever arrives is kept, also a value that is no object.
    EXPECT_EQ(readOk<MallHomeData>(R"({"widget":"x"})").toJson()["widget"], "x");
    // The kind's reader reads the kept content.
    const auto swiper = MallSwiperEntity::fromJson(*withWidget.widget);
    ASSERT_TRUE(swiper.ok());
    EXPECT_DOUBLE_EQ(*swiper->ratio, 0.5);
}

TEST(MallHomeRecordTest, WidgetContentsFromEmptyMapsAndGoodsEntries)
{
    const auto s = readOk<MallSwiperEntity>("{}");
    // From an empty object the list is written as [] and the other members as null.
    EXPECT_EQ(s.toJson().dump(), R"({"auto_play":null,"id":null,"image_list":[],"ratio":null,"style":null})");
    const auto album = readOk<MallAlbumEntity>("{}");
    EXPECT_TRUE(album.image.isEmpty() && album.name.isEmpty() && album.goodsList.isEmpty());

    // The key must be spelled defPrice. The underscore form is ignored without an error, leaving
    // the price absent.
    EXPECT_FALSE(readOk<MallAlbumGoodsList>(R"({"def_price":9.5})").defPrice.has_value());
    EXPECT_DOUBLE_EQ(*readOk<MallAlbumGoodsList>(R"({"defPrice":9.5})").defPrice, 9.5);
}

// Lists whose entries may be absent keep them; other lists fail the record that holds them.
TEST(MallListRecordTest, AbsentEntriesStayInTheirLists)
{
    DebugCapture capture;
    const auto cat = readOk<MallCategoryEntity>(R"({"goods_list":[null,{"id":7},"x"]})");
    EXPECT_EQ(cat.categoryType, 0);
    ASSERT_TRUE(cat.goodsList.has_value());
    // Three entries in, three out: null and the unreadable "x" hold their places as empty entries,
    // so the record with id 7 stays at index 1.
    ASSERT_EQ(cat.goodsList->size(), 3);
    EXPECT_FALSE(cat.goodsList->at(0).has_value());
    EXPECT_EQ(cat.goodsList->at(1)->id, 7);
    EXPECT_FALSE(cat.goodsList->at(2).has_value()); // unreadable: an empty entry, not a failure
    const Json w = cat.toJson();
    EXPECT_EQ(w["category_type"], 0);
    // Both empty entries are written as null, so the text "x" does not survive a rewrite.
    EXPECT_TRUE(w["goods_list"][0].is_null() && w["goods_list"][2].is_null());
    EXPECT_EQ(w["goods_list"][1]["id"], 7);

    const auto shelves = readOk<ShelvesData>(R"({"tp_list":[null]})");
    ASSERT_EQ(shelves.tpList->size(), 1);
    EXPECT_EQ(shelves.toJson()["tp_list"].dump(), "[null]");

    const auto coupon = readOk<MallCouponEntity>(R"({"color_style":3,"data":[null,{"id":7,"stock":0}]})");
    ASSERT_EQ(coupon.data->size(), 2);
    EXPECT_FALSE(coupon.data->at(0).has_value());
    // A stock of 0 is a real value. The comparison would fail if the member were absent.
    EXPECT_EQ(coupon.data->at(1)->stock, 0);
    EXPECT_TRUE(coupon.showAll); // a widget saved without the choice shows every coupon

    const auto limit = readOk<LimitInfoData>(R"({"discount":[null,{"level_id":2,"discount":0.8}]})");
    // Keys come out in the record's own order, discount before level_id although they arrived the
    // other way round, and the missing level_name is written as null.
    EXPECT_EQ(limit.toJson()["discount"].dump(), R"([null,{"discount":0.8,"level_id":2,"level_name":null}])");

    const auto reach =
        readOk<MallReachEntity>(R"({"reach":[null,{"reach":100,"reach_type":"y","reduce":10,"reduce_type":"y"}]})");
    const Json rw = reach.toJson();
    // The amounts are held as floating-point numbers, so the 100 that was read is written as
    // 100.0.
    EXPECT_EQ(rw["reach"].dump(), R"([null,{"reach":100.0,"reach_type":"y","reduce":10.0,"reduce_type":"y"}])");
    // This goods list is optional: when it was not sent it is written as null, not as [].
    EXPECT_TRUE(rw["goods_list"].is_null());

    // A tier list without that allowance fails its record on a null entry.
    EXPECT_FALSE(ReachInfoData::fromJson(Json::parse(R"({"reach":[null]})")).ok());
}

TEST(MallListRecordTest, ListsThatStartEmptyAndRecordsFromEmptyMaps)
{
    // An explicit null is treated like a missing list and leaves it empty, so it is written as [].
    EXPECT_EQ(readOk<RechargeInfoData>(R"({"recharge":null})").toJson()["recharge"].dump(), "[]");
    EXPECT_EQ(readOk<MallLimitEntity>("{}").toJson()["goods_list"].dump(), "[]");
    EXPECT_TRUE(readOk<MallLimitEntity>("{}").toJson()["name"].is_null());
    const Json r = readOk<ReachInfoData>("{}").toJson();
    EXPECT_EQ(r["reach"].dump(), "[]");
    EXPECT_TRUE(r["name"].is_null() && r["repeat_other_promote"].is_null());

    const auto coupon = readOk<CouponListData>("{}");
    EXPECT_EQ(coupon.stock, 0);
    EXPECT_EQ(coupon.tpCount, 0);
    const Json cw = coupon.toJson();
    EXPECT_EQ(cw.size(), 16u);
    EXPECT_TRUE(cw["name"].is_null() && cw["tp_limit"].is_null());

    const Json goods = readOk<MallGoodsData>("{}").toJson();
    // The count comes first because the loop below would pass without checking anything if no keys
    // were written.
    EXPECT_EQ(goods.size(), 10u);
    for (const auto &item : goods.items())
        EXPECT_TRUE(item.value().is_null()) << item.key();
}

TEST(MallListRecordTest, CouponRowReadBackFromItsWrittenMapIgnoresExtraKeys)
{
    const auto coupon = readOk<CouponListData>(R"({"id":8,"reach":100,"reduce":10,"stock":40,"tp_count":10})");
    Json row = coupon.toJson();
    row["grant_count"] = 50; // added by the list
    // The added key is dropped on reading and takes no part in the comparison. The temporary
    // string behind c_str() lives until the end of the whole expression, long enough for the
    // parse.
    EXPECT_TRUE(readOk<CouponListData>(row.dump().c_str()) == coupon);
}

TEST(PromotionRecordTest, RequiredKeysAndCoercedIds)
{
    const auto goods = readOk<SpecialGoodsData>(R"({"id":5})");
    EXPECT_EQ(goods.id.get(), 5);
    EXPECT_EQ(goods.toJson()["price_list"].dump(), "[]");
    // A missing required key does not fail the read. It leaves the member unset, so code must ask
    // isSet() before get().
    EXPECT_FALSE(readOk<SpecialGoodsData>(R"({"code":"A"})").id.isSet());

    // Text and number ids may be mixed: "3" and 4 give 3 and 4. The parentheses around the
    // expected list keep its comma from splitting the macro's arguments.
    EXPECT_EQ(*readOk<SpecialInfoData>(R"({"goods_id_list":["3",4]})").goodsIdList, (QList<qint64>{3, 4}));

    const auto raw = readOk<RawGoodsData>(R"({"id":"12","price":null})");
    EXPECT_EQ(raw.id.get(), 12);
    EXPECT_FALSE(raw.price.has_value());

    // A share row that lacks a key has it unset; the envelope's list is required too.
    const auto share = readOk<ShareListData>(R"({"count":1,"create_time":"2024-04-02 12:00:00","id":7,"ids":"88",
        "names":"衬衫","owner_id":3,"owner_name":"王五","share_type":1,"code_image":"s.png"})");
    EXPECT_FALSE(share.tips.isSet());
    EXPECT_TRUE(share.shareType.isSet());
    const auto list = readOk<ShareListEntity>(R"({"data":[],"msg":"m","retCode":0})");
    EXPECT_TRUE(list.data.isSet() && list.data->isEmpty());
    EXPECT_EQ(list.toJson().dump(), R"({"data":[],"msg":"m","retCode":0})");
    // A list that was sent empty is set, and one that was not sent is unset, even though neither
    // has entries.
    EXPECT_FALSE(readOk<ShareListEntity>("{}").data.isSet());
}

TEST(MallPageRecordTest, CategoryPageListIsReadUnderLsOnly)
{
    const auto page =
        readOk<MallSelectionData>(R"({"style":1,"ls":[{"list_id":-3,"list_name":"颜色","list_type":1}]})");
    ASSERT_EQ(page.ls.size(), 1);
    // Negative list ids are legal and keep their sign.
    EXPECT_EQ(page.ls[0].listId, -3);
    EXPECT_EQ(page.toJson()["ls"].dump(), R"([{"list_id":-3,"list_name":"颜色","list_type":1}])");
    // The entry under list is readable, but that key is ignored: the page still reads and simply
    // has no lists.
    EXPECT_TRUE(readOk<MallSelectionData>(R"({"list":[{"list_id":1}]})").ls.isEmpty());
}

} // namespace
