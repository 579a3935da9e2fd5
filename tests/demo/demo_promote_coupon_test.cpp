// The demo service's shop coupons, as their editor saves them, through the real client.
#include "demo/demo_admin_fixture.h"
#include "model/mall_model.h"
#include "network/api_request.h"

namespace {

const QString kInfo = QStringLiteral("mall/coupon/info");
// The record kind under which the tests read and write coupons directly in the database, past the
// service.
const QString kCoupons = QStringLiteral("mall_coupon");

class DemoPromoteCouponServiceTest : public DemoAdminFixture
{
protected:
    // With the failure left to the caller, a refused request comes back as an answer whose ok is
    // false, which the table of bad saves relies on.
    ApiAnswer<Json> send(Method method, const QString &path, Json query, Json body = Json::object())
    {
        return QCoro::waitFor(apiRequest<Json>(method, path, std::move(query), std::move(body),
                                               RequestOptions{.failure = FailureShown::ByCaller}));
    }

    // A coupon as the editor writes it.
    static Json coupon(Json id, qint64 scope)
    {
        // The id is null for a new coupon and a number for an edit. The scope decides what goods
        // list fits: scope 1 is sent with goods, scope 0 with an empty list.
        return Json{{"begin_date", "2026-03-01 00:00:00"},
                    {"comment", nullptr},
                    {"create_time", nullptr},
                    {"end_date", "2026-03-31 23:59:59"},
                    {"firm_id", nullptr},
                    {"id", id},
                    {"name", "满100减10"},
                    {"reach", 100.0},
                    {"reduce", 10.0},
                    {"expire", nullptr},
                    {"select_goods_type", scope},
                    {"stock", 50},
                    {"tp_count", 0},
                    {"tp_limit", 1},
                    {"tp_list", "2"},
                    {"user_id", nullptr}};
    }
    // The id stands twice, beside the coupon and inside it, and both come from the same argument
    // so that they cannot differ.
    static Json body(Json id, qint64 scope, Json goods)
    {
        return Json{{"id", id}, {"coupon", coupon(id, scope)}, {"goods_id_list", std::move(goods)}};
    }
};

// A new coupon is kept with its goods; its ids come back by "mall/coupon/id_list"; a PUT keeps
// what customers took; a delete removes it. Bad saves change nothing.
TEST_F(DemoPromoteCouponServiceTest, CouponsAreKeptEditedAndDeleted)
{
    auto answer = send(Method::POST, kInfo, Json::object(), body(nullptr, 1, Json::array({3, 4})));
    ASSERT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
    // An answer without data gives id 0 here, so the failure shows at the record look-up and not
    // as an exception on the missing value.
    const qint64 id = dataValue(answer).value_or(Json(0)).get<qint64>();
    std::optional<Json> kept = db->record(kCoupons, id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->value("name", ""), "满100减10");
    EXPECT_EQ(kept->value("tp_list", ""), "2");
    EXPECT_EQ(kept->value("stock", 0), 50);

    answer = send(Method::GET, QStringLiteral("mall/coupon/id_list"), Json{{"id", id}});
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(dataValue(answer).value_or(Json()), Json::array({3, 4}));

    // Customers have taken 5 meanwhile; the editor cannot change that.
    Json taken = *kept;
    // The count is written straight into the database, because it stands for customers' doing and
    // not for a save of the editor.
    taken["tp_count"] = 5;
    db->putRecord(kCoupons, taken);
    // One edit carries two changes that must be treated differently: the stock of -2 is taken
    // over, while the tp_count of 0 is ignored and stays at 5. The goods list shrinks from 3 and 4
    // to 4 alone.
    Json edit = body(id, 1, Json::array({4}));
    edit["coupon"]["stock"] = -2;
    edit["coupon"]["tp_count"] = 0;
    ASSERT_TRUE(send(Method::PUT, kInfo, Json::object(), edit).ok);
    kept = db->record(kCoupons, id);
    EXPECT_EQ(kept->value("stock", 0), -2);
    EXPECT_EQ(kept->value("tp_count", 0), 5);
    EXPECT_EQ(kept->value("goods_ids", Json()), Json::array({4}));

    Json ids1000 = Json::array();
    for (int i = 0; i < 1000; ++i)
        ids1000.push_back(i + 1);
    // The next three bodies start from a valid coupon for all goods and spoil a single field, so a
    // refusal can be traced to that field.
    Json unnamed = body(nullptr, 0, Json::array());
    unnamed["coupon"]["name"] = "";
    Json noReach = body(nullptr, 0, Json::array());
    noReach["coupon"]["reach"] = nullptr;
    Json openDay = body(nullptr, 0, Json::array());
    openDay["coupon"]["end_date"] = "2026-03-31 00:00:00";
    // The method belongs to the case: a PUT must name a coupon that exists and a POST must not
    // carry an id, so the same kind of body can be right for one and wrong for the other.
    const struct
    {
        const char *name;
        Method method;
        Json body;
    } bad[] = {
        {"a PUT without id", Method::PUT, body(nullptr, 0, Json::array())},
        {"a POST with an id", Method::POST, body(id, 0, Json::array())},
        {"an unknown coupon", Method::PUT, body(999, 0, Json::array())},
        {"1000 goods", Method::POST, body(nullptr, 1, ids1000)},
        {"scoped without goods", Method::POST, body(nullptr, 1, Json::array())},
        {"no name", Method::POST, unnamed},
        {"no threshold", Method::POST, noReach},
        {"a last day not ending at 23:59:59", Method::POST, openDay},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(send(b.method, kInfo, Json::object(), b.body).ok);
    }
    // One record means that no refused POST left a coupon behind; the goods list still being 4
    // means that no refused save touched the edited one.
    EXPECT_EQ(db->records(kCoupons).size(), 1);
    EXPECT_EQ(db->record(kCoupons, id)->value("goods_ids", Json()), Json::array({4}));

    EXPECT_TRUE(QCoro::waitFor(MallModel::deleteCoupon(id)));
    EXPECT_FALSE(db->record(kCoupons, id).has_value());
    // The second delete finds no record any more and must report that, not succeed silently.
    EXPECT_FALSE(QCoro::waitFor(MallModel::deleteCoupon(id)));
}

} // namespace
