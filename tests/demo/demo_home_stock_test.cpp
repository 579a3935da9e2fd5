// The goods and stock blocks' answers from the demo service, against the demo's own reports of
// the same stock and the same batches.
#include "demo_admin_fixture.h"

#include "network/api_request.h"

#include <QSet>

namespace {

class DemoHomeStockTest : public DemoAdminFixture
{
protected:
    Json get(const char *path, Json query = Json::object())
    {
        const auto answer = QCoro::waitFor(apiRequest<Json>(Method::GET, QString::fromLatin1(path), std::move(query)));
        EXPECT_TRUE(answer.ok) << path << ": " << answer.msg.value_or(QString()).toStdString();
        return answer.data ? answer.data->value("data", Json()) : Json();
    }

    // The keys "goods id|warehouse id" of rows.
    static QSet<QString> keys(const Json &rows, const char *goods, const char *whse)
    {
        QSet<QString> out;
        for (const Json &r : rows)
            out << QStringLiteral("%1|%2").arg(r.value(goods, qint64(0))).arg(r.value(whse, qint64(0)));
        return out;
    }
};

} // namespace

// Both rankings hold at most ten goods, largest first by their own measure.
TEST_F(DemoHomeStockTest, TheRankingIsOrderedByTheMeasureAsked)
{
    for (const char *type : {"total", "qty"}) {
        const Json rows = get("home/block/goods_rank", Json{{"rank_type", type}});
        ASSERT_TRUE(rows.is_array());
        EXPECT_FALSE(rows.empty()) << type;
        EXPECT_LE(rows.size(), 10u);
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_GE(rows[i - 1].value(type, 0.0), rows[i].value(type, 0.0)) << type << " at " << i;
        for (const Json &r : rows)
            EXPECT_FALSE(r.value("name", std::string()).empty());
    }
}

// Every class and warehouse pair comes once, and together they hold the stock the stock table holds.
TEST_F(DemoHomeStockTest, TheDistributionHoldsAllTheStockOncePerClassAndWarehouse)
{
    const Json rows = get("home/block/stock_ratio");
    ASSERT_TRUE(rows.is_array());
    ASSERT_FALSE(rows.empty());
    QSet<QString> seen;
    double qty = 0;
    for (const Json &r : rows) {
        const QString key =
            QStringLiteral("%1|%2").arg(r.value("classId", qint64(0))).arg(r.value("whse_id", qint64(0)));
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen << key;
        EXPECT_FALSE(r.value("whse_name", std::string()).empty());
        qty += r.value("stock_qty", 0.0);
    }
    QSqlQuery q = db->exec(QStringLiteral("SELECT sum(qty) FROM stock"), {});
    ASSERT_TRUE(q.next());
    EXPECT_NEAR(qty, q.value(0).toDouble(), 1e-6);
}

// The warnings are the stock warning list's rows of each kind, and the shelf-life warnings the
// batch query's expired or near-expiry batches, with the days left as "expire_days".
TEST_F(DemoHomeStockTest, TheWarningsAreThoseOfTheirLists)
{
    const Json warn = get("home/block/goods_stock_warn");
    ASSERT_TRUE(warn.is_object());
    for (const char *kind : {"upper", "lower"}) {
        const Json list = get("report/stock/warn", Json{{"warn_type", kind}, {"page", 1}, {"page_size", 500}});
        EXPECT_EQ(keys(warn.value(std::string(kind) + "_list", Json::array()), "id", "whse_id"),
                  keys(list, "id", "whse_id"))
            << kind;
    }
    const Json exp = get("home/block/goods_exp_warn");
    const Json batches = get("report/stock/batch_exp", Json{{"exp_state", 1}, {"page", 1}, {"page_size", 500}});
    ASSERT_TRUE(exp.is_array());
    EXPECT_EQ(exp.size(), batches.size());
    for (size_t i = 1; i < exp.size(); ++i)
        EXPECT_LE(exp[i - 1].value("expire_days", qint64(0)), exp[i].value("expire_days", qint64(0)));
    for (const Json &b : batches) {
        const auto it = std::find_if(exp.begin(), exp.end(), [&](const Json &e) {
            return e.value("goods_id", qint64(0)) == b.value("goods_id", qint64(0)) &&
                   e.value("whse_id", qint64(0)) == b.value("whse_id", qint64(0)) &&
                   e.value("batch_code", std::string()) == b.value("batch_code", std::string());
        });
        ASSERT_NE(it, exp.end());
        EXPECT_EQ(it->value("expire_days", qint64(-999)), b.value("valid_days", qint64(0)));
        EXPECT_DOUBLE_EQ(it->value("stock_qty", 0.0), b.value("qty", 0.0));
    }
}
