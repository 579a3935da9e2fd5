#include "demo/demo_admin_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("mall/widget/goods");

// The goods page design path of the demo service through the real client, signed in to firm 1.
class DemoMallGoodsDesignTest : public DemoAdminFixture
{
protected:
    std::optional<Json> send(Method method, std::optional<Json> body = std::nullopt)
    {
        return DemoAdminFixture::send(method, kPath, std::move(body));
    }
};

TEST_F(DemoMallGoodsDesignTest, DesignIsNullUntilSavedThenKeptWithTheFirmAndEveryKeyInOrder)
{
    EXPECT_EQ(send(Method::GET), Json());

    // A record from another firm, missing keys and a flag as a number are stored as this firm's.
    const Json sent{{"firm_id", 7}, {"show_stock", nullptr}, {"show_name", false}, {"show_attr", 1}};
    ASSERT_TRUE(send(Method::POST, Json{{"goods_widget", sent}})) << lastMessage.toStdString();
    const Json kept{
        {"firm_id", 1},           {"show_attr", true},          {"show_comment", nullptr}, {"show_name", false},
        {"show_photos", nullptr}, {"show_price", nullptr},      {"show_promote", nullptr}, {"show_stock", nullptr},
        {"show_swiper", nullptr}, {"show_description", nullptr}};
    EXPECT_EQ(send(Method::GET)->dump(), kept.dump());

    struct Case
    {
        const char *name;
        Json body;
        const char *refusal;
    };
    const Case cases[] = {
        {"no record", Json::object(), "参数错误：goods_widget"},
        {"a record of another type", Json{{"goods_widget", "on"}}, "参数错误：goods_widget"},
        {"a switch of another type", Json{{"goods_widget", {{"show_price", "yes"}}}}, "参数错误：show_price"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(send(Method::POST, c.body));
        EXPECT_TRUE(lastMessage.startsWith(QString::fromUtf8(c.refusal))) << lastMessage.toStdString();
    }
    // A refused save changes nothing.
    EXPECT_EQ(send(Method::GET)->dump(), kept.dump());
}

} // namespace
