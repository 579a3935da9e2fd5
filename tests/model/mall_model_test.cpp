/*
 * Runs MallModel's calls against a local test server and checks both ends: the request line that
 * arrived and the value the caller got back. List calls and deletions are tables of rows, each
 * holding a callable and its expected path or line, and one parameterised body per table walks
 * through success and refusal. Toasts shown on the way collect in the fixture's events list, so a
 * refusal is checked by its text as well as by its result.
 */
#include "model/mall_model.h"
#include "model/sent_request.h"
#include "network/http_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The call is reduced to a row count, so lists with different element types fit into one table.
struct ListCase
{
    const char *name;
    const char *method;
    const char *path;
    std::function<QCoro::Task<qsizetype>()> call;
    const char *line; // what was sent
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

// The reference may bind to the temporary that co_await yields: that list lives until the end of
// the full expression, after its size has been read.
template <class T> qsizetype sizeOf(const QList<T> &l)
{
    return l.size();
}

class MallListTest : public HttpFixture, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(MallListTest, SendsItsRequestAndCopiesTheListOut)
{
    const ListCase &c = GetParam();
    // The rows carry nothing but an id, so each record type has to be readable with its other
    // fields absent.
    server.onJson(c.method, c.path, Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array({{{"id", 1}}, {{"id", 2}}})}});
    EXPECT_EQ(QCoro::waitFor(c.call()), 2);
    // The whole list of requests is compared, so an additional request fails the test as surely as
    // a wrong one.
    EXPECT_EQ(sentLines(server), QStringList{QString::fromUtf8(c.line)});

    // A refusal was shown by the client and gives an empty list.
    server.clearRequests();
    server.onJson(c.method, c.path, Json{{"retCode", -1}, {"msg", "拒绝"}});
    EXPECT_EQ(QCoro::waitFor(c.call()), 0);
    EXPECT_EQ(events, QStringList{"toast:拒绝:8000"});

    // An answer without a list (a page beyond the last) is an empty list too.
    server.onJson(c.method, c.path, Json{{"retCode", 0}, {"msg", "ok"}});
    EXPECT_EQ(QCoro::waitFor(c.call()), 0);
}

// Each row's name becomes part of a test name, so it must be unique in this table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, MallListTest,
    ::testing::Values(
        ListCase{"Points", "GET", "mall/points/list",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getPointsList(2, 20, 7)); },
                 "GET mall/points/list?page=2&page_size=20&tp_id=7"},
        ListCase{"Coupons", "GET", "mall/coupon/list",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getCouponList(1, 10, 2)); },
                 "GET mall/coupon/list?page=1&page_size=10&status=2"},
        ListCase{"Limits", "GET", "mall/limit/list",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getLimitList(1, 10)); },
                 "GET mall/limit/list?page=1&page_size=10"},
        ListCase{"Reaches", "GET", "mall/reach/list",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getReachList(3, 10)); },
                 "GET mall/reach/list?page=3&page_size=10"},
        ListCase{"Specials", "GET", "mall/special/list",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getSpecialList(1, 30)); },
                 "GET mall/special/list?page=1&page_size=30"},
        ListCase{"Shares", "GET", "mina/share/scene",
                 []() -> QCoro::Task<qsizetype> { co_return sizeOf(co_await MallModel::getShareList(1, 20)); },
                 "GET mina/share/scene?page=1&page_size=20"},
        ListCase{"RawGoods", "POST", "base/goods/raw_goods_list",
                 []() -> QCoro::Task<qsizetype> {
                     // As a named local the list sits in the coroutine frame and outlives the
                     // awaited call, even if that call keeps only a reference.
                     const QList<qint64> ids{5, 9};
                     co_return sizeOf(co_await MallModel::getRowGoodsList(ids));
                 },
                 R"(POST base/goods/raw_goods_list {"goods_id_list":[5,9]})"},
        ListCase{"SpecialGoods", "POST", "mall/special/raw_goods_list",
                 []() -> QCoro::Task<qsizetype> {
                     const QList<qint64> ids{5};
                     co_return sizeOf(co_await MallModel::getSpecialGoodsList(3, ids, 11));
                 },
                 R"(POST mall/special/raw_goods_list {"price_level_id":3,"goods_id_list":[5],"promote_id":11})"}),
    [](const auto &info) { return std::string(info.param.name); });

// The id stays an argument of the call, so one row can be run both with and without an id.
struct DeleteCase
{
    const char *name;
    const char *path;
    std::function<QCoro::Task<bool>(std::optional<qint64>)> call;
};

void PrintTo(const DeleteCase &c, std::ostream *os)
{
    *os << c.name;
}

class MallDeleteTest : public HttpFixture, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(MallDeleteTest, DeletesByIdAndNeverWithoutOne)
{
    const DeleteCase &c = GetParam();
    // A missing id is turned down before anything is sent: the result is false and the server has
    // seen no request.
    EXPECT_FALSE(QCoro::waitFor(c.call(std::nullopt)));
    EXPECT_TRUE(server.requests().isEmpty());

    server.onJson("DELETE", c.path, ok());
    EXPECT_TRUE(QCoro::waitFor(c.call(42)));
    // For the Coupon row this expands to "DELETE mall/coupon/info?id=42".
    EXPECT_EQ(sentLines(server), QStringList{QStringLiteral("DELETE %1?id=42").arg(QString::fromUtf8(c.path))});

    server.onJson("DELETE", c.path, Json{{"retCode", -3}, {"msg", "使用中"}});
    EXPECT_FALSE(QCoro::waitFor(c.call(42)));
    // events was not cleared in between, so this single entry also shows that the missing id and
    // the successful deletion raised no toast.
    EXPECT_EQ(events, QStringList{"toast:使用中:8000"});
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, MallDeleteTest,
    ::testing::Values(
        DeleteCase{"Coupon", "mall/coupon/info",
                   [](std::optional<qint64> id) { return MallModel::deleteCoupon(id); }},
        DeleteCase{"Limit", "mall/limit/info", [](std::optional<qint64> id) { return MallModel::deleteLimit(id); }},
        DeleteCase{"Reach", "mall/reach/info", [](std::optional<qint64> id) { return MallModel::deleteReach(id); }},
        DeleteCase{"Special", "mall/special/info",
                   [](std::optional<qint64> id) { return MallModel::deleteSpecial(id); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpFixture, MallShopInfoIsTheAnswersRecordOrNone)
{
    server.onJson("GET", "mall/shop/info", ok(Json{{"name", "小店"}, {"tel", "123"}}));
    const std::optional<MallShopData> shop = QCoro::waitFor(MallModel::getShopInfo());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->toJson().value("name", ""), "小店");
    EXPECT_EQ(sentLines(server), QStringList{"GET mall/shop/info"});

    server.onJson("GET", "mall/shop/info", Json{{"retCode", -1}, {"msg", "无店铺"}});
    // A refusal gives an empty optional, not a record with default fields, so callers can tell the
    // two apart.
    EXPECT_FALSE(QCoro::waitFor(MallModel::getShopInfo()));
    EXPECT_EQ(events, QStringList{"toast:无店铺:8000"});
}

} // namespace
