/*
 * Checks that the shop settings start from default values, are kept as a whole once saved, and are
 * refused when one key is missing or wrong. Both tests send a GET or POST to the same path and
 * build their bodies from saved(), which fills in ids that exist in the demo database. The first
 * saves a valid body, reopens the service and reads it back; the second spoils one key at a time
 * and reads the refusal from lastMessage.
 */
#include "demo/demo_admin_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("other/config/mall");

// The shop settings of the demo service through the real client, signed in to firm 1.
class DemoMallConfigTest : public DemoAdminFixture
{
protected:
    std::optional<Json> send(Method method, std::optional<Json> body = std::nullopt)
    {
        return DemoAdminFixture::send(method, kPath, std::move(body));
    }

    // Gives 0 when there is no record of the kind, so a caller that needs a real id has to check
    // for 0 first.
    qint64 firstId(const char *kind)
    {
        const QList<Json> all = db->records(QString::fromLatin1(kind));
        return all.isEmpty() ? 0 : all.first()["id"].get<qint64>();
    }

    // A complete body that the service accepts. The ids are looked up at each call, so the
    // database must be open. The two null values are accepted as "none", but their keys still have
    // to be present.
    Json saved()
    {
        return Json{{"online_whse_id", firstId("warehouse")},
                    {"online_bill_flow", 1},
                    {"online_bill_low_total", 20.5},
                    {"freight_type", 1},
                    {"freight", 6},
                    {"open", true},
                    {"new_cust_in", 1},
                    {"new_cust_user_id", nullptr},
                    {"new_cust_price_level", firstId("price_level")},
                    {"visitor_price_level", nullptr},
                    {"select_sku_style", 2},
                    {"bill_debt", 1},
                    {"online_pay", 1},
                    {"insufficient", 1}};
    }
};

TEST_F(DemoMallConfigTest, StartingValuesUntilSavedThenTheSavedSettingsAreKept)
{
    const std::optional<Json> start = send(Method::GET);
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["open"], false);
    EXPECT_EQ((*start)["new_cust_price_level"], 1);
    EXPECT_EQ((*start)["firm_id"], 1);
    EXPECT_FALSE(start->contains("online_whse_id"));

    // Without a warehouse saved() would carry the id 0, and the save below would not test a valid
    // body.
    ASSERT_NE(firstId("warehouse"), 0);
    ASSERT_TRUE(send(Method::POST, saved())) << lastMessage.toStdString();
    // The firm is not part of the body sent; the service adds it to its answer.
    Json expected{{"firm_id", 1}};
    const Json body = saved();
    for (const auto &[key, value] : body.items())
        expected[key] = value;
    expected["freight"] = 6.0;
    // Kept across a restart of the service.
    openService();
    const std::optional<Json> back = send(Method::GET);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, expected) << back->dump();
}

TEST_F(DemoMallConfigTest, ASaveNeedsEveryKeyWithAKnownValue)
{
    struct Case
    {
        const char *key;
        Json value; // null with drop: the key is left out
        // Tells a missing key from one sent as null: new_cust_user_id may be null but not missing,
        // while bill_debt may not be null either.
        bool drop;
    };
    const Case cases[] = {
        {"insufficient", nullptr, true},          {"new_cust_user_id", nullptr, true},
        {"online_bill_flow", 2, false},           {"select_sku_style", 3, false},
        {"online_pay", -1, false},                {"freight", -1, false},
        {"open", "yes", false},                   {"online_whse_id", 99999, false},
        {"new_cust_price_level", 99999, false},   {"visitor_price_level", 0, false},
        {"bill_debt", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh body for each row keeps the previous row's bad value from causing the refusal.
        Json body = saved();
        if (c.drop)
            body.erase(c.key);
        else
            body[c.key] = c.value;
        EXPECT_FALSE(send(Method::POST, body));
        EXPECT_EQ(lastMessage, QStringLiteral("参数错误：") + QString::fromLatin1(c.key));
    }
    // Nothing was kept.
    EXPECT_EQ((*send(Method::GET))["open"], false);
}

} // namespace
