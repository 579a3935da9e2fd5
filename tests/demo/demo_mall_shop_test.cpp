/*
 * Drives the service with raw JSON bodies and then checks two sides: the answer or refusal text
 * the client receives, and the row the service left in db. Widgets of different kinds share one
 * record kind, DemoMall::kWidgetKind, and are told apart by type_id, so a request must name a row
 * of the kind its path handles. A POST answers with the new row's id, which the tests pass back in
 * a PUT. Rows are also planted directly with DemoMall::putWidget where a test needs one of a given
 * kind.
 */
#include "demo/demo_admin_fixture.h"
#include "demo/demo_mall.h"

#include <gtest/gtest.h>

namespace {

// The shop information, carousel and coupon widget paths of the demo service through the real
// client, signed in to firm 1.
class DemoMallShopTest : public DemoAdminFixture
{
protected:
    // An id without a record gives a null Json, so the field checks that follow fail on null
    // instead of dereferencing an empty optional.
    Json rowOf(qint64 id) { return db->record(DemoMall::kWidgetKind, id).value_or(Json()); }
};

const QString kShop = QStringLiteral("mall/shop/info");

TEST_F(DemoMallShopTest, ShopRecordIsNullUntilSavedAndAPutNeedsTheIntroductionRow)
{
    // This needs a successful answer holding null; a refused request gives an empty optional,
    // which does not equal Json().
    EXPECT_EQ(send(Method::GET, kShop), Json());

    const Json shop{{"address", "一路1号"}, {"firm_id", nullptr}, {"logo", nullptr}, {"name", "小店"},
                    {"profile", ""},         {"shop_image", "mall/1/a.png"},         {"tel", "123"}};
    ASSERT_TRUE(send(Method::POST, kShop, Json{{"home_id", nullptr}, {"shop_info", shop}}));
    // The service fills firm_id from the signed-in firm, so the null sent comes back as 1.
    // Comparing dumps also tells 1 from 1.0, which == on Json treats as equal.
    Json expected = shop;
    expected["firm_id"] = 1;
    EXPECT_EQ(send(Method::GET, kShop)->dump(), expected.dump());
    EXPECT_TRUE(DemoMall::widgetRows(*db).isEmpty()); // a save adds no widget

    // One row of another kind and one introduction row, so that the cases below can tell a wrong
    // kind from a missing row.
    const qint64 carousel = DemoMall::putWidget(*db, 2, std::nullopt, Json::object());
    const qint64 intro = DemoMall::putWidget(*db, 5, std::nullopt, Json::object());
    struct Case
    {
        const char *name;
        Method method;
        Json body;
        const char *refusal; // none: accepted
    };
    const Case cases[] = {
        {"put to the introduction row", Method::PUT, Json{{"home_id", intro}, {"shop_info", shop}}, nullptr},
        {"put without a row", Method::PUT, Json{{"home_id", nullptr}, {"shop_info", shop}}, "参数错误：home_id"},
        {"put to another kind", Method::PUT, Json{{"home_id", carousel}, {"shop_info", shop}}, "组件类型不符"},
        {"put to no row", Method::PUT, Json{{"home_id", 999}, {"shop_info", shop}}, "组件不存在：999"},
        {"no record", Method::POST, Json{{"home_id", nullptr}, {"shop_info", "x"}}, "参数错误：shop_info"},
        {"a name of another type", Method::POST, Json{{"home_id", nullptr}, {"shop_info", {{"name", 5}}}},
         "参数错误：name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = send(c.method, kShop, c.body);
        if (!c.refusal) {
            EXPECT_TRUE(answer.has_value()) << lastMessage.toStdString();
            continue;
        }
        // Only the start of the message is compared, so a refusal may go on with details after the
        // given text.
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(lastMessage.startsWith(QString::fromUtf8(c.refusal))) << lastMessage.toStdString();
    }
}

TEST_F(DemoMallShopTest, CarouselRowCarriesItsItemIdAndIsReplacedInPlace)
{
    const auto image = [](const char *url) {
        return Json{{"image_id", nullptr}, {"image_url", url}, {"link_id", nullptr}, {"link_type", nullptr}};
    };
    const Json swiper{{"auto_play", nullptr},
                      {"id", nullptr},
                      {"image_list", Json::array({image("mall/1/a.png"), image("mall/1/b.png")})},
                      {"ratio", 0.33},
                      {"style", 0}};
    // Id 0 asks for a new row; the answer is the bare row id.
    const auto added = send(Method::POST, QStringLiteral("mall/swiper"), Json{{"id", 0}, {"status", 1}, {"swiper", swiper}});
    ASSERT_TRUE(added && added->is_number_integer()) << lastMessage.toStdString();
    const qint64 rowId = added->get<qint64>();
    Json row = rowOf(rowId);
    EXPECT_EQ(row["type_id"], 2);
    EXPECT_EQ(row["status"], 1);
    // The swiper was sent with a null id; the stored copy carries the row's widget_id instead.
    EXPECT_EQ(row["widget"]["id"], row["widget_id"]);
    EXPECT_EQ(row["widget"]["image_list"].size(), 2u);

    // The copy still has a null id, so the check after the PUT shows that the id is filled in
    // again on replacement.
    Json changed = swiper;
    changed["image_list"] = Json::array({image("mall/1/c.png")});
    changed["style"] = 1;
    ASSERT_TRUE(send(Method::PUT, QStringLiteral("mall/swiper"), Json{{"id", rowId}, {"status", 1}, {"swiper", changed}}));
    row = rowOf(rowId);
    EXPECT_EQ(DemoMall::widgetRows(*db).size(), 1);
    EXPECT_EQ(row["widget"]["style"], 1);
    EXPECT_EQ(row["widget"]["id"], row["widget_id"]);
    EXPECT_EQ(row["widget"]["image_list"].dump(), Json::array({image("mall/1/c.png")}).dump());

    Json empty = swiper;
    empty["image_list"] = Json::array();
    EXPECT_FALSE(send(Method::POST, QStringLiteral("mall/swiper"), Json{{"id", 0}, {"status", 1}, {"swiper", empty}}));
    EXPECT_EQ(lastMessage, "轮播图为空，不能保存");
    EXPECT_FALSE(send(Method::PUT, QStringLiteral("mall/swiper"), Json{{"id", 999}, {"status", 1}, {"swiper", swiper}}));
    EXPECT_EQ(lastMessage, "组件不存在：999");
    EXPECT_FALSE(send(Method::POST, QStringLiteral("mall/swiper"), Json{{"id", 0}, {"status", 1}}));
    EXPECT_EQ(lastMessage, "参数错误：swiper");
}

TEST_F(DemoMallShopTest, CouponWidgetKeepsItsStyleAndChoice)
{
    const QString path = QStringLiteral("mall/coupon/widget_info");
    const auto added = send(Method::POST, path,
                            Json{{"home_id", nullptr}, {"coupon", {{"color_style", 2}, {"data", nullptr}, {"show_all", false}}}});
    ASSERT_TRUE(added && added->is_number_integer()) << lastMessage.toStdString();
    const qint64 rowId = added->get<qint64>();
    EXPECT_EQ(rowOf(rowId)["type_id"], 12);
    EXPECT_EQ(rowOf(rowId)["widget"].dump(),
              (Json{{"color_style", 2}, {"data", Json::array()}, {"show_all", false}}).dump());

    // The body leaves out show_all. The stored value turns from false to true, so a PUT does not
    // keep the old setting but takes true as the default.
    ASSERT_TRUE(send(Method::PUT, path, Json{{"home_id", rowId}, {"coupon", {{"color_style", 3}, {"data", Json::array()}}}}));
    EXPECT_EQ(rowOf(rowId)["widget"]["color_style"], 3);
    EXPECT_EQ(rowOf(rowId)["widget"]["show_all"], true);

    EXPECT_FALSE(send(Method::PUT, path, Json{{"home_id", rowId}, {"coupon", {{"color_style", 4}}}}));
    EXPECT_EQ(lastMessage, "参数错误：color_style");
    // A carousel row offered to the coupon path: the row exists, but its kind decides.
    const qint64 carousel = DemoMall::putWidget(*db, 2, std::nullopt, Json::object());
    EXPECT_FALSE(send(Method::PUT, path, Json{{"home_id", carousel}, {"coupon", {{"color_style", 1}}}}));
    EXPECT_TRUE(lastMessage.startsWith(QStringLiteral("组件类型不符")));
}

} // namespace
