/*
 * Saves the demo service's points rule together with its list of goods, and checks what is kept
 * and what is refused. Both tests build a complete valid body from rule() and body(), with ids
 * taken from the seeded database, and send it to one path; the goods are read back through a
 * second path. The first test reopens the service between saving and reading, so the rule must
 * come from the database. The second spoils one member of the valid body at a time and expects the
 * refusal to name that member.
 */
#include "demo/demo_admin_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("mall/points/config");
const QString kIdsPath = QStringLiteral("mall/points/id_list");

// The points rule of the demo service through the real client, signed in to firm 1.
class DemoPromotePointsTest : public DemoAdminFixture
{
protected:
    // Gives the first ids of a record kind, up to the count asked. With fewer records the list is
    // shorter, which is why the tests assert its size before they index it.
    QList<qint64> ids(const char *kind, int count)
    {
        QList<qint64> out;
        for (const Json &r : db->records(QString::fromLatin1(kind))) {
            if (out.size() == count)
                break;
            out << r["id"].get<qint64>();
        }
        return out;
    }

    // The firm id is left null for the service to fill in. The price level goes out as text; were
    // none seeded, value(0) would give 0 where indexing an empty list would fail.
    Json rule()
    {
        return Json{{"bonus_points", 2},
                    {"bonus_total", 12},
                    {"bonus_type", "y"},
                    {"comment", "会员"},
                    {"expire_month", 6},
                    {"firm_id", nullptr},
                    {"pay_money", 1.5},
                    {"pay_permit", true},
                    {"pay_rate", 0.3},
                    {"pay_points", 100},
                    {"remind_days", 5},
                    {"remind_permit", false},
                    {"repeat_other_promote", true},
                    {"select_goods_type", 1},
                    {"status", 1},
                    {"tp_list", QString::number(ids("price_level", 1).value(0)).toStdString()}};
    }

    Json body(Json points, const QList<qint64> &goods)
    {
        // Starting from an array matters for an empty goods list: a default Json would be sent as
        // null.
        Json list = Json::array();
        for (const qint64 id : goods)
            list.push_back(id);
        return Json{{"points", std::move(points)}, {"goods_id_list", std::move(list)}};
    }
};

TEST_F(DemoPromotePointsTest, TheSavedRuleAndItsGoodsAreKept)
{
    // Nothing has been saved yet, so these answers are the service's defaults: a rule already
    // marked with the firm, and an empty goods list.
    const std::optional<Json> start = send(Method::GET, kPath);
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["bonus_type"], "y");
    EXPECT_EQ((*start)["firm_id"], 1);
    const std::optional<Json> noGoods = send(Method::GET, kIdsPath);
    ASSERT_TRUE(noGoods);
    EXPECT_EQ(*noGoods, Json::array());

    const QList<qint64> goods = ids("goods", 2);
    ASSERT_EQ(goods.size(), 2);
    ASSERT_TRUE(send(Method::POST, kPath, body(rule(), goods))) << lastMessage.toStdString();
    openService(); // kept across a restart
    const std::optional<Json> back = send(Method::GET, kPath);
    ASSERT_TRUE(back);
    // What comes back must equal what was sent in every member but the firm id, which the service
    // sets to 1.
    Json expected = rule();
    expected["firm_id"] = 1;
    EXPECT_EQ(*back, expected) << back->dump();
    const std::optional<Json> listed = send(Method::GET, kIdsPath);
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, (Json::array({goods[0], goods[1]})));
}

TEST_F(DemoPromotePointsTest, ASaveIsRefusedForAMissingKeyOrAnUnknownValue)
{
    const QList<qint64> goods = ids("goods", 1);
    ASSERT_EQ(goods.size(), 1);
    // A case changes a valid body in place; member is the name that the refusal must give.
    struct Case
    {
        const char *name;
        std::function<void(Json &)> change;
        const char *member;
    };
    // Scope 1 in rule() goes with a goods list. Turning it to 0, all goods, makes that same list
    // wrong, so the refusal names the list and not the scope.
    const Case cases[] = {
        {"missing key", [](Json &b) { b["points"].erase("remind_days"); }, "remind_days"},
        {"unknown earning type", [](Json &b) { b["points"]["bonus_type"] = "x"; }, "bonus_type"},
        {"unknown goods scope", [](Json &b) { b["points"]["select_goods_type"] = 3; }, "select_goods_type"},
        {"unknown price level", [](Json &b) { b["points"]["tp_list"] = "99999"; }, "tp_list"},
        {"unknown goods", [](Json &b) { b["goods_id_list"] = Json::array({99999}); }, "goods_id_list"},
        {"goods under all goods", [](Json &b) { b["points"]["select_goods_type"] = 0; }, "goods_id_list"},
        {"1000 goods",
         [&](Json &b) {
             // The entries repeat one seeded id, so the list holds no unknown goods that could be
             // the ground for the refusal.
             Json many = Json::array();
             for (int i = 0; i < 1000; ++i)
                 many.push_back(goods[0]);
             b["goods_id_list"] = many;
         },
         "goods_id_list"},
        {"no goods list", [](Json &b) { b.erase("goods_id_list"); }, "goods_id_list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json b = body(rule(), goods);
        c.change(b);
        EXPECT_FALSE(send(Method::POST, kPath, b));
        // The whole message is compared, for example 参数错误：remind_days for the erased key.
        EXPECT_EQ(lastMessage, QStringLiteral("参数错误：") + QString::fromLatin1(c.member));
    }
    // After all the refusals there must be no stored rule at all, not even a partly saved one.
    EXPECT_TRUE(db->records(QStringLiteral("mall_points")).isEmpty());
}

} // namespace
