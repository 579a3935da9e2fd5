#include "demo/demo_admin_fixture.h"
#include "network/api_request.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace {

// The dashboard's figures of the demo service through the real client, signed in to firm 1.
class DemoMallDesktopTest : public DemoAdminFixture
{
protected:
    Json send(Method method, const QString &path, std::optional<Json> body = std::nullopt)
    {
        const auto answer = QCoro::waitFor(apiRequest<Json>(method, path, Json::object(), std::move(body),
                                                            RequestOptions{.failure = FailureShown::ByCaller}));
        EXPECT_TRUE(answer.ok) << path.toStdString() << ": " << answer.msg.value_or(QString()).toStdString();
        return dataValue(answer).value_or(Json());
    }

    Json figures() { return send(Method::GET, QStringLiteral("mall/desktop/info")); }
};

// The fixed figures answer unless a kept record replaces them; the waiting applications, the shop's customers and the
// newly shelved goods follow what the demo does with them.
TEST_F(DemoMallDesktopTest, KeptFiguresAnswerAndLiveCountsFollowTheShop)
{
    const Json first = figures();
    for (const char *key : {"sum_count", "sum_pay", "sum_total", "sum_need_audit", "sum_need_pay", "sum_need_send",
                            "visitor_count", "trade_count", "goods_trade_count", "goods_total"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(first.contains(key) && first[key].is_number());
        EXPECT_GT(first[key].get<double>(), 0);
    }
    EXPECT_FALSE(first.contains("id"));
    EXPECT_GE(first.value("sum_count", 0), first.value("sum_pay", 0));
    const qint64 applying = first.value("visitor_apply", qint64(-1));
    const qint64 registered = first.value("register_count", qint64(-1));
    const qint64 shelved = first.value("goods_count", qint64(-1));
    ASSERT_GT(applying, 0);
    ASSERT_GE(registered, 0);
    ASSERT_GE(shelved, 0);

    // Admitting a waiting visitor makes one application fewer and one shop customer more.
    send(Method::PUT, QStringLiteral("mina/apply/reply"), Json{{"open_id", "wx-open-1"}, {"reply", 2}});
    // Shelving goods not yet on the shelves counts them as new goods.
    std::optional<qint64> unshelved;
    for (const Json &g : db->records(QStringLiteral("goods")))
        if (!g.value("on_shelves", false)) {
            unshelved = g.value("id", qint64(0));
            break;
        }
    ASSERT_TRUE(unshelved);
    send(Method::POST, QStringLiteral("mall/shelves/goods"),
         Json{{"goods_id_list", Json::array({*unshelved})}, {"tp_list", ""}, {"moq", 1}});

    // A kept record replaces the figures it holds, and only those.
    db->putRecord(QStringLiteral("mall_desktop"), Json{{"id", 1}, {"sum_count", 20}});

    const Json after = figures();
    EXPECT_EQ(after.value("visitor_apply", qint64(-1)), applying - 1);
    EXPECT_EQ(after.value("register_count", qint64(-1)), registered + 1);
    EXPECT_EQ(after.value("goods_count", qint64(-1)), shelved + 1);
    EXPECT_EQ(after.value("sum_count", 0), 20);
    EXPECT_EQ(after.value("sum_pay", 0), first.value("sum_pay", 0));
}

} // namespace
