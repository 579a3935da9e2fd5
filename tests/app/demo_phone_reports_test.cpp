#include "app/demo_fixture.h"

#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "pages/report/sale_trend/sale_trend_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

using DemoPhoneReportsTest = DemoFixture;

// The whole program under the phone layout against the demo service: the sales trend totals the
// service's seeded sales day by day, a day's sales amount opens the bills behind it, and the money
// page shows today's accounts; the service answers every path they call.
TEST_F(DemoPhoneReportsTest, TheSalesTrendOpensADaysBillsAndTheMoneyPageItsAccounts)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);

    (void)Routes::inst().toNamed(QStringLiteral("SaleTrendPage"));
    SaleTrendPage *trend = nullptr;
    EXPECT_EVENTUALLY((trend = qobject_cast<SaleTrendPage *>(top())) != nullptr && !trend->rows().isEmpty() &&
                      !trend->paging().loading);
    ASSERT_NE(trend, nullptr);
    EXPECT_GT(trend->saleTotal(), 0) << "the demo firm has sales";
    QTest::qWait(2 * SaleTrendPage::kAnimationMs); // the lines grow in before the picture
    shot(trend->window(), QStringLiteral("demo_phone_sale_trend"));

    // The first day with sales, as its row shows it.
    int day = -1;
    for (int i = 0; i < trend->rows().size() && day < 0; ++i)
        if (trend->rows()[i].saleTotal.value_or(0) > 0)
            day = i;
    ASSERT_GE(day, 0);
    const QList<QWidget *> entries = trend->entries();
    ASSERT_GT(entries.size(), day);
    QWidget *sales = entries[day]->findChild<QWidget *>(QStringLiteral("saleTrendRowSale"));
    tap(sales);
    SaleTrendDetailPage *bills = nullptr;
    EXPECT_EVENTUALLY((bills = qobject_cast<SaleTrendDetailPage *>(top())) != nullptr && !bills->listData.isEmpty());
    ASSERT_NE(bills, nullptr);
    for (const auto &bill : bills->listData)
        EXPECT_GT(bill.id.get(), 0);
    shot(bills->window(), QStringLiteral("demo_phone_sale_trend_day"));
    (void)Routes::inst().back();
    EXPECT_EVENTUALLY(top() == trend);

    (void)Routes::inst().toNamed(QStringLiteral("FinanceCashPage"));
    FinanceCashPage *money = nullptr;
    EXPECT_EVENTUALLY((money = qobject_cast<FinanceCashPage *>(top())) != nullptr && !money->loading() &&
                      money->shops().size() > 1);
    ASSERT_NE(money, nullptr);
    shot(money->window(), QStringLiteral("demo_phone_finance_cash"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
