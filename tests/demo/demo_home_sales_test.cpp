// The user's own performance of the dashboard, as the block asks the demo service for it.
#include "demo_accounts_fixture.h"

#include "model/home_model.h"
#include "util/time_utils.h"

#include <QDate>

#include <cmath>

namespace {

class DemoHomeSalesTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    std::optional<MyPerformanceEntity> ask(const QDateTime &start, const QDateTime &end, const char *kind, bool list)
    {
        return QCoro::waitFor(HomeModel::myPerformance(start, end, QString::fromLatin1(kind), list));
    }
};

} // namespace

// The period's sum is the entry of its month (or quarter) in the list; the month list runs over
// the twelve months up to the period's, the quarter list over the four quarters of its year; no
// list is sent unless asked for.
TEST_F(DemoHomeSalesTest, TheSumIsThePeriodsEntryOfTheList)
{
    const QDate today = QDate::currentDate();
    const auto month = ask(TimeUtils::monthStart(), TimeUtils::monthEnd(), "month", true);
    ASSERT_TRUE(month && month->data);
    const QList<MyPerformanceDataSaleList> &months = month->data->saleList;
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.last().date, QDate(today.year(), today.month(), 1).toString(Qt::ISODate));
    EXPECT_EQ(months.first().date, QDate(today.year(), today.month(), 1).addMonths(-11).toString(Qt::ISODate));
    EXPECT_LT(std::abs(months.last().total.value_or(0) - month->data->sumTotal.value_or(-1)), 0.005);

    const auto quarter = ask(TimeUtils::quarterStart(), TimeUtils::quarterEnd(), "quarter", true);
    ASSERT_TRUE(quarter && quarter->data);
    const QList<MyPerformanceDataSaleList> &quarters = quarter->data->saleList;
    ASSERT_EQ(quarters.size(), 4);
    const int q = (today.month() - 1) / 3;
    EXPECT_EQ(quarters[q].date, QDate(today.year(), q * 3 + 1, 1).toString(Qt::ISODate));
    EXPECT_LT(std::abs(quarters[q].total.value_or(0) - quarter->data->sumTotal.value_or(-1)), 0.005);
    double months3 = 0;
    for (const auto &m : months)
        if (m.date >= quarters[q].date)
            months3 += m.total.value_or(0);
    EXPECT_LT(std::abs(months3 - quarter->data->sumTotal.value_or(-1)), 0.005);

    const auto bare = ask(TimeUtils::monthStart(), TimeUtils::monthEnd(), "month", false);
    ASSERT_TRUE(bare && bare->data);
    EXPECT_TRUE(bare->data->saleList.isEmpty());
    EXPECT_EQ(bare->data->sumTotal, month->data->sumTotal);
}
