// The customers behind the customer trend's counts as the demo service lists them, through the
// real client.
#include "demo/demo_accounts_fixture.h"

#include "entity/report/customer_trend_detail_entity.h"
#include "model/cust_total_model.h"
#include "network/api_request.h"
#include "util/json.h"

#include <QSet>

namespace {

// Signs in as the administrator and asks the demo service for customer lists. Both tests compare
// answers with one another instead of with fixed figures, so they do not depend on particular demo
// data.
class DemoCustomerListTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    // Fetches one page of at most 20 customers. The set comparison below uses page 1 alone, so it
    // holds as long as each list fits on one page. waitFor runs the event loop until the request
    // is finished.
    QList<CustomerTrendDetailData> customers(const char *type, const QDateTime &from, const QDateTime &to, int page = 1)
    {
        Json query{{"page", page}, {"page_size", 20}, {"type", type}};
        query["start_time"] = queryTime(from);
        query["end_time"] = queryTime(to);
        const auto answer = QCoro::waitFor(
            apiRequest<CustomerTrendDetailEntity>(Method::GET, QStringLiteral("report/customer/list"), query));
        EXPECT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
        return dataList(answer);
    }

    // Reduces rows to their ids, so lists can be compared without regard to order. A row without
    // an id counts as 0.
    static QSet<qint64> ids(const QList<CustomerTrendDetailData> &rows)
    {
        QSet<qint64> out;
        for (const CustomerTrendDetailData &r : rows)
            out.insert(r.id.value_or(0));
        return out;
    }
};

} // namespace

// Within one span every customer is either active (with its last trade) or dormant (without), and
// the new ones are those created in the span.
TEST_F(DemoCustomerListTest, ActiveAndDormantCustomersSplitTheCustomersOfASpan)
{
    // Taken once, so that the three lists end at the same moment.
    const QDateTime to = QDateTime::currentDateTime();
    const QDateTime from = to.addDays(-365);
    const QList<CustomerTrendDetailData> active = customers("active", from, to);
    const QList<CustomerTrendDetailData> lazy = customers("lazy", from, to);
    // A span that begins in 2000 makes "new" list the customers created up to now, which serves as
    // the full set.
    const QList<CustomerTrendDetailData> fresh = customers("new", QDateTime(QDate(2000, 1, 1), QTime(0, 0)), to);
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_FALSE(ids(active).intersects(ids(lazy)));
    // With the check above this proves a clean split: active {1, 3} and dormant {2} would have to
    // give {1, 2, 3}.
    EXPECT_EQ(ids(active) + ids(lazy), ids(fresh));
    for (const CustomerTrendDetailData &c : active) {
        EXPECT_TRUE(c.recentDate.has_value());
        EXPECT_TRUE(c.finalTotal.has_value());
    }
    for (const CustomerTrendDetailData &c : lazy)
        EXPECT_FALSE(c.recentDate.has_value());
    for (const CustomerTrendDetailData &c : fresh) {
        EXPECT_FALSE(c.name.value_or(QString()).isEmpty());
        EXPECT_FALSE(c.createTime.isEmpty());
    }
    // Nobody was created before the firm's first customer.
    EXPECT_TRUE(customers("new", QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2000, 12, 31), QTime(0, 0)))
                    .isEmpty());
}

// A customer's summary lists the goods sold, one line per goods and variant, adding up to the
// sales amount.
TEST_F(DemoCustomerListTest, ACustomersSummaryListsTheGoodsSold)
{
    CustTotalModel model;
    model.init30DayRange();
    const std::optional<CustSaleListData> all = QCoro::waitFor(model.getCustSaleList(1, 50, QString()));
    ASSERT_TRUE(all && !all->ls.isEmpty());
    // Without this flag, customers whose details are all empty would pass, as 0 equals 0.
    bool someLines = false;
    for (const CustSaleListDataLs &row : all->ls) {
        SCOPED_TRACE(row.name.value_or(QString()).toStdString());
        const std::optional<CustSaleInfoData> info = QCoro::waitFor(model.getCustSaleInfo(row.id.value_or(0)));
        ASSERT_TRUE(info && info->detail);
        double total = 0;
        QSet<QString> keys;
        for (const CustSaleInfoDataDetail &d : *info->detail) {
            EXPECT_FALSE(d.goodsName.isEmpty());
            total += d.total;
            // The separator keeps the places of empty names, so "L" as variant and "L" as colour
            // give different keys.
            const QString key =
                QStringList{QString::number(d.id.value_or(0)), d.specName, d.colorName, d.sizeName}.join(
                    QLatin1Char('|'));
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
        }
        someLines = someLines || !info->detail->isEmpty();
        // Amounts are summed as doubles, hence the small tolerance.
        EXPECT_NEAR(total, info->saleTotal, 0.01);
    }
    EXPECT_TRUE(someLines);
}
