/*
 * Drives the customer trend report in the running demo program and checks its figures against the
 * partner records in the demo store. The test opens the form from the menu and waits for the
 * customer levels, then compares the last monthly row, the total label, the level counts and the
 * bar series. After that it switches to quarters and checks the last row again. The customer count
 * is read once near the start, so it must not change during the test.
 */
#include "app/demo_fixture.h"

#include "demo/demo_parties.h"
#include "forms/report/customer/customer_trend_form.h"
#include "support/eventually.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QLabel>
#include <QTest>

namespace {

constexpr int kSalesGroup = 2;

// The demo firm's admin opens the customer trend from the left menu: the demo service counts
// its customers per month and per quarter from their creation days and the placed sales.
class DemoCustomerTrendTest : public DemoFixture
{
protected:
    static QString labelText(QWidget *w, const char *name)
    {
        // A missing label gives an empty text, so the caller's comparison fails readably instead
        // of following a null pointer.
        auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
};

TEST_F(DemoCustomerTrendTest, MonthsAndQuartersOfTheDemoCustomers)
{
    startAsAdmin();
    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(CustomerTrendForm::kModule));
    CustomerTrendForm *form = waitList<CustomerTrendForm>(6);
    ASSERT_NE(form, nullptr);
    EXPECT_EVENTUALLY(form->levelsLoaded());
    const qint64 customers = DemoParties::partnersOf(db(), DemoParties::kCustomerSide).size();
    ASSERT_GT(customers, 0);

    // The last month counts every customer; the demo's sales of today make it trade.
    const size_t last = form->gridCtrl().rows().size() - 1;
    EXPECT_EQ(cellNumber(form, last, "all_count"), double(customers));
    EXPECT_GE(cellNumber(form, last, "trade_count"), 1);
    // With 10 customers of whom 3 trade, this column must show 7.
    EXPECT_EQ(cellNumber(form, last, "Lazy_count"),
              cellNumber(form, last, "all_count") - cellNumber(form, last, "trade_count"));
    EXPECT_EQ(labelText(form, "customerTrendTotal"), QStringLiteral("客户总数 %1 家").arg(customers));
    qint64 perLevel = 0;
    // A level without a count adds 0. A customer left out of the levels, or counted in two of
    // them, would make the sum differ from the total.
    for (const CustomerLevelCountData &l : form->levelList())
        perLevel += l.count.value_or(0);
    EXPECT_EQ(perLevel, customers);
    ASSERT_NE(form->barSeries(), nullptr);
    EXPECT_EQ(form->barSeries()->count(), 4);
    QTest::qWait(CustomerTrendForm::kAnimationMs * 3);
    shot(root.get(), QStringLiteral("demo_customer_trend"));

    QTest::mouseClick(form->periodTabs()->tab(1), Qt::LeftButton);
    // Waiting for the date type, the end of loading and the four rows together keeps the checks
    // below from reading the monthly rows.
    EXPECT_EVENTUALLY(form->dateType() == u"quarter" && !form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == 4);
    EXPECT_TRUE(form->gridCtrl().rows().back()->cell(QStringLiteral("date"))->value().toString().contains(u"-Q"));
    EXPECT_EQ(cellNumber(form, 3, "all_count"), double(customers));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
