#include "demo/demo_admin_fixture.h"

#include <gtest/gtest.h>

namespace {

// The category page design of the demo service through the real client, signed in to firm 1.
class DemoMallSelectionTest : public DemoAdminFixture
{
protected:
    std::optional<Json> send(Method method, std::optional<Json> body = std::nullopt)
    {
        return DemoAdminFixture::send(method, QStringLiteral("mall/selection/info"), std::move(body));
    }

    // Signs the client in to another firm of the service.
    void signInToFirm(qint64 firmId)
    {
        service->userOfToken = [firmId](DemoDb &, const QString &) -> std::optional<DemoUser> {
            DemoUser u;
            u.userId = 7;
            u.firmId = firmId;
            u.admin = true;
            return u;
        };
    }

    static Json group(qint64 id, const char *name, qint64 type)
    {
        return Json{{"list_id", id}, {"list_name", name}, {"list_type", type}};
    }
};

// Nothing until saved; a save sent under "list" is answered under "ls", kept per firm and
// replaced whole by the next; a broken save is refused and changes nothing.
TEST_F(DemoMallSelectionTest, DesignIsKeptPerFirmAndBrokenSavesAreRefused)
{
    EXPECT_EQ(send(Method::GET), Json());
    const Json groups = Json::array({group(11, "衬衫", 0), group(-3, "", 1), group(2, "食品饮料", 2)});
    ASSERT_TRUE(send(Method::POST, Json{{"style", 1}, {"list", groups}})) << lastMessage.toStdString();
    const std::optional<Json> kept = send(Method::GET);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["style"], 1);
    EXPECT_EQ((*kept)["firm_id"], 1);
    EXPECT_EQ((*kept)["ls"].dump(), groups.dump());

    signInToFirm(2);
    EXPECT_EQ(send(Method::GET), Json());
    ASSERT_TRUE(send(Method::POST, Json{{"style", 2}, {"list", Json::array()}}));
    EXPECT_EQ((*send(Method::GET))["ls"], Json::array());
    signInToFirm(1);
    EXPECT_EQ((*send(Method::GET))["ls"].dump(), groups.dump());

    struct Case
    {
        const char *name;
        Json body;
        const char *refusal;
    };
    const Case cases[] = {
        {"no style", Json{{"list", groups}}, "参数错误：style"},
        {"an unknown style", Json{{"style", 3}, {"list", groups}}, "参数错误：style"},
        {"no list", Json{{"style", 0}}, "参数错误：list"},
        {"groups under ls", Json{{"style", 0}, {"ls", groups}}, "参数错误：list"},
        {"a group without id", Json{{"style", 0}, {"list", Json::array({Json{{"list_type", 0}}})}}, "参数错误：list_id"},
        {"an unknown kind", Json{{"style", 0}, {"list", Json::array({group(1, "a", 3)})}}, "参数错误：list_type"},
        {"a name of another type",
         Json{{"style", 0}, {"list", Json::array({Json{{"list_id", 1}, {"list_name", 5}, {"list_type", 0}}})}},
         "参数错误：list_name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(send(Method::POST, c.body));
        EXPECT_EQ(lastMessage, QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ((*send(Method::GET))["style"], 1);
}

} // namespace
