// The demo service's promotions and category bar, as the home page's widget editors save them,
// through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_mall.h"
#include "model/mall_model.h"
#include "network/api_request.h"

namespace {

class DemoMallPromoteTest : public DemoAdminFixture
{
protected:
    // Returns the whole answer, so that tests can look at ok and msg. Failures are left to the
    // caller because several calls here are meant to be refused.
    ApiAnswer<Json> send(Method method, const QString &path, Json query, Json body = Json::object())
    {
        return QCoro::waitFor(apiRequest<Json>(method, path, std::move(query), std::move(body),
                                               RequestOptions{.failure = FailureShown::ByCaller}));
    }

    // Reads the stored row directly from the database, so the checks see what was kept and not
    // what an answer reports.
    std::optional<Json> row(qint64 id) { return db->record(DemoMall::kWidgetKind, id); }
};

// Each kind lists its seeded promotions; a widget links one of them and keeps the promotion's own
// record with its goods as the previews read them; a PUT on the row changes only that row.
TEST_F(DemoMallPromoteTest, PromotionWidgetsKeepThePromotionWithItsGoods)
{
    const QList<LimitListData> limits = QCoro::waitFor(MallModel::getLimitList(1, 100));
    // The entries are indexed below, so a wrong size has to stop the test here.
    ASSERT_EQ(limits.size(), 2);
    EXPECT_EQ(limits[0].status, 0); // the stopped one, newest first
    EXPECT_EQ(QCoro::waitFor(MallModel::getReachList(1, 100)).size(), 2);
    EXPECT_EQ(QCoro::waitFor(MallModel::getSpecialList(1, 100)).size(), 2);

    // The list is newest first, so index 1 is the older promotion, not the stopped one at index 0.
    const qint64 promotion = limits[1].id.value_or(0);
    // A null home_id asks for a new row, and the answer's data is that row's id.
    auto answer = send(Method::POST, QStringLiteral("mall/limit/widget_info"), Json::object(),
                       Json{{"home_id", nullptr}, {"id", promotion}, {"goods_cols", 2}, {"goods_rows", 1}});
    ASSERT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
    const qint64 rowId = dataValue(answer).value_or(Json(0)).get<qint64>();
    std::optional<Json> kept = row(rowId);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->value("type_id", 0), 10);
    const Json widget = kept->value("widget", Json::object());
    EXPECT_EQ(widget.value("id", 0), promotion);
    // The request carried no name, so this one can only come from the promotion's own record.
    EXPECT_EQ(widget.value("name", ""), "春季限时折扣");
    // The promotion's list of ids gives way to goods_list, which holds the goods themselves.
    EXPECT_FALSE(widget.contains("goods_ids"));
    const Json goods = widget.value("goods_list", Json::array());
    ASSERT_EQ(goods.size(), 4u);
    EXPECT_TRUE(goods[0].contains("def_price"));
    EXPECT_TRUE(goods[0].contains("photo"));

    // The same promotion is sent with the row's id and a new grid, 3 by 6 in place of 2 by 1. The
    // row count afterwards shows that no second row was added.
    answer = send(Method::PUT, QStringLiteral("mall/limit/widget_info"), Json::object(),
                  Json{{"home_id", rowId}, {"id", promotion}, {"goods_cols", 3}, {"goods_rows", 6}});
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(row(rowId)->value("goods_cols", 0), 3);
    EXPECT_EQ(DemoMall::widgetRows(*db).size(), 1);

    struct Bad
    {
        const char *name;
        QString path;
        Json body;
    };
    // Two or three columns were accepted above, four are not. The last entry names a row that
    // holds a limit promotion, which the path for special ones must not take over.
    const QList<Bad> bad{
        {"no promotion", QStringLiteral("mall/reach/widget_info"), Json{{"goods_cols", 2}, {"goods_rows", 1}}},
        {"unknown promotion", QStringLiteral("mall/special/widget_info"),
         Json{{"id", 999}, {"goods_cols", 2}, {"goods_rows", 1}}},
        {"four columns", QStringLiteral("mall/limit/widget_info"),
         Json{{"id", promotion}, {"goods_cols", 4}, {"goods_rows", 1}}},
        {"another kind's row", QStringLiteral("mall/special/widget_info"),
         Json{{"home_id", rowId}, {"id", 1}, {"goods_cols", 2}, {"goods_rows", 1}}},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(send(Method::POST, b.path, Json::object(), b.body).ok);
    }
    // Still the one row from the first POST, so none of the refused requests left a row behind.
    EXPECT_EQ(DemoMall::widgetRows(*db).size(), 1);
}

// A class's goods not on the shelves are reported until a save that forces them there; the bar
// keeps the class's goods with "def_price" and is known by its widget id.
TEST_F(DemoMallPromoteTest, CategoryBarShelvesItsGoodsWhenForced)
{
    // Asks whether a class still has goods off the shelves. The lambda returns a value, so it uses
    // EXPECT_TRUE: a fatal ASSERT works only in a function returning void. An answer without data
    // reads as false.
    const auto unShelved = [this](qint64 classId) {
        const auto a = send(Method::GET, QStringLiteral("mall/category/un_shelves_goods"),
                            Json{{"category_id", classId}, {"category_type", 0}});
        EXPECT_TRUE(a.ok);
        return dataValue(a).value_or(Json(false)).get<bool>();
    };
    // Both classes must report unshelved goods first, so that the change after the save can be put
    // down to it. Class 2 takes in the goods of the classes below it.
    EXPECT_TRUE(unShelved(4));
    EXPECT_TRUE(unShelved(2));

    // Null for home_id and id creates a new bar; force_shelves puts the class's goods on the
    // shelves in the same save.
    const auto answer = send(Method::POST, QStringLiteral("mall/category/info"), Json::object(),
                             Json{{"home_id", nullptr},
                                  {"id", nullptr},
                                  {"name", "裤子"},
                                  {"category_id", 4},
                                  {"category_type", 0},
                                  {"goods_cols", 2},
                                  {"goods_rows", 1},
                                  {"force_shelves", true}});
    ASSERT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
    EXPECT_FALSE(unShelved(4));
    EXPECT_TRUE(unShelved(2)); // the tops under 服装 are still off the shelves

    // If the row is missing this becomes an empty object, and the checks below fail instead of
    // reading an empty optional.
    const Json kept = row(dataValue(answer).value_or(Json(0)).get<qint64>()).value_or(Json::object());
    EXPECT_EQ(kept.value("type_id", 0), 4);
    const Json widget = kept.value("widget", Json::object());
    // The defaults differ on purpose, null against 0, so two missing keys do not pass as equal.
    EXPECT_EQ(widget.value("id", Json(nullptr)), kept.value("widget_id", Json(0)));
    EXPECT_EQ(widget.value("name", ""), "裤子");
    const Json goods = widget.value("goods_list", Json::array());
    // Checked before goods[0] is read, because indexing a constant empty array is undefined.
    ASSERT_EQ(goods.size(), 3u);
    EXPECT_TRUE(goods[0].contains("def_price"));

    // The bodies lack the class, name an unknown class and give an unknown category_type; the grid
    // of 2 by 1 is one accepted above, so it is not the cause of the refusal.
    for (const Json &body : {Json{{"category_type", 0}, {"goods_cols", 2}, {"goods_rows", 1}},
                             Json{{"category_id", 999}, {"category_type", 0}, {"goods_cols", 2}, {"goods_rows", 1}},
                             Json{{"category_id", 4}, {"category_type", 5}, {"goods_cols", 2}, {"goods_rows", 1}}})
        EXPECT_FALSE(send(Method::POST, QStringLiteral("mall/category/info"), Json::object(), body).ok);
}

} // namespace
