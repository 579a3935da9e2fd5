// The customer blocks' paths of the demo service: the debtors as their statements read, the
// customers without trade since a moment, and the birthdays of the coming days.
#include "demo_admin_fixture.h"

#include "entity/home/cust_debt_entity.h"
#include "entity/home/customer_lost_entity.h"
#include "entity/report/customer_birthday_entity.h"
#include "entity/report/statement_list_entity.h"
#include "network/api_request.h"
#include "util/json.h"

#include <QDate>
#include <QSet>

#include <cmath>

namespace {

class DemoHomeCustomersTest : public DemoAdminFixture
{
protected:
    // A customer on the books since created, with a birthday.
    qint64 putCustomer(const char *name, const QString &created, const QString &birthday)
    {
        return db->putRecord(QStringLiteral("tp"), Json{{"type", 1},
                                                        {"name", name},
                                                        {"tel", "13900000000"},
                                                        {"create_time", created.toStdString()},
                                                        {"birthday", birthday.toStdString()},
                                                        {"debt", 0.0},
                                                        {"ini_debt", 0.0},
                                                        {"status", 1}});
    }

    template <class E> ApiAnswer<E> get(const char *path, Json query = Json::object())
    {
        return QCoro::waitFor(apiRequest<E>(Method::GET, QString::fromLatin1(path), std::move(query)));
    }
};

} // namespace

// The debtors are the customers whose statement shows a debt, largest first, with that debt.
TEST_F(DemoHomeCustomersTest, DebtorsAreThoseTheStatementsShowOwing)
{
    const auto statements = get<StatementListEntity>("report/statement/list", Json{{"tp_type", 1}, {"page_size", 500}});
    ASSERT_TRUE(statements.ok);
    QMap<qint64, double> owing;
    for (const StatementListData &row : dataList(statements))
        if (row.debt > 0.005)
            owing.insert(row.id.value_or(0), row.debt);
    ASSERT_FALSE(owing.isEmpty());

    const auto debts = get<CustDebtEntity>("home/block/customer_debt");
    ASSERT_TRUE(debts.ok);
    const QList<CustDebtData> rows = dataList(debts);
    ASSERT_EQ(rows.size(), owing.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(owing.contains(rows[i].id.value_or(0)));
        EXPECT_NEAR(rows[i].debt.value_or(0), owing.value(rows[i].id.value_or(0)), 0.005);
        EXPECT_FALSE(rows[i].name.value_or(QString()).isEmpty());
        if (i > 0)
            EXPECT_GE(rows[i - 1].debt.value_or(0), rows[i].debt.value_or(0));
    }
}

// A customer on the books before the moment asked and without a bill since is lost; one that
// came later is not; the page size holds.
TEST_F(DemoHomeCustomersTest, LostAreTheCustomersWithoutTradeSinceTheStart)
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 old = putCustomer("老客户", now.addDays(-400).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), {});
    const qint64 fresh = putCustomer("新客户", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), {});
    const auto answer = get<CustomerLostEntity>(
        "home/block/customer_lost",
        Json{{"start_time", queryTime(now.addDays(-30))}, {"end_time", queryTime(now)}, {"page", 1}, {"page_size", 500}});
    ASSERT_TRUE(answer.ok);
    QSet<qint64> ids;
    for (const CustomerLostData &row : dataList(answer))
        ids.insert(row.id.value_or(0));
    EXPECT_TRUE(ids.contains(old));
    EXPECT_FALSE(ids.contains(fresh));

    const auto page = get<CustomerLostEntity>(
        "home/block/customer_lost",
        Json{{"start_time", queryTime(now.addDays(-30))}, {"end_time", queryTime(now)}, {"page", 1}, {"page_size", 1}});
    EXPECT_EQ(dataList(page).size(), 1);
    EXPECT_FALSE(get<Json>("home/block/customer_lost").ok);
}

// Birthdays within the firm's days ahead (7), the nearest first; a later one and an unreadable
// date are left out.
TEST_F(DemoHomeCustomersTest, BirthdaysWithinTheDaysAhead)
{
    const QDate today = QDate::currentDate();
    const auto bornOn = [&](int days) { return today.addDays(days).addYears(-30).toString(Qt::ISODate); };
    const qint64 inThree = putCustomer("三天后", QStringLiteral("2025-01-01 08:00:00"), bornOn(3));
    const qint64 today0 = putCustomer("今天", QStringLiteral("2025-01-01 08:00:00"), bornOn(0));
    const qint64 inTen = putCustomer("十天后", QStringLiteral("2025-01-01 08:00:00"), bornOn(10));
    const qint64 broken = putCustomer("无日期", QStringLiteral("2025-01-01 08:00:00"), QStringLiteral("不是日期"));
    const auto answer = get<CustomerBirthdayEntity>("home/block/customer_birthday", Json{{"page", 1}, {"page_size", 5}});
    ASSERT_TRUE(answer.ok);
    QList<qint64> ids;
    for (const CustomerBirthdayData &row : dataList(answer))
        ids << row.id.value_or(0);
    EXPECT_EQ(ids.indexOf(today0), 0);
    EXPECT_GT(ids.indexOf(inThree), 0);
    EXPECT_FALSE(ids.contains(inTen));
    EXPECT_FALSE(ids.contains(broken));
}
