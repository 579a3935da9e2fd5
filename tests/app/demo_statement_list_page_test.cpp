/*
 * Opens the customer statement list by its route and checks every loaded row, the totals line and
 * the page that a click on the first row leads to. The expected debt is recomputed from each row's
 * own figures, not read from the database, and the running sum of those amounts is what the totals
 * line must show.
 */
#include "app/demo_fixture.h"

#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_list_page.h"
#include "pages/report/statement/statement_list_page_parts.h"
#include "support/eventually.h"
#include "support/list_row.h"
#include "util/pub_function.h"
#include "util/qstring_print.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QApplication>

// The demo firm's admin opens the customer statement list: one row per demo customer with the
// debt the service works out, the totals line over them all, and a row opening that customer's
// statement.
class DemoStatementListPageTest : public DemoFixture
{
protected:
    // Gives null while a page of another type is on top, so it can be polled during navigation.
    template <class T> T *top() const { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }
};

TEST_F(DemoStatementListPageTest, CustomersTheirTotalsAndAStatement)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    (void)Routes::inst().to<StatementListPage>();
    StatementListPage *page = nullptr;
    // The rows and the totals are both waited for, since the row count is checked against the
    // totals.
    EXPECT_EVENTUALLY((page = top<StatementListPage>()) && !page->loading && !page->listData.isEmpty() &&
                      !page->sum().empty());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << (unansweredPaths().join(u',')).toStdString();

    // The totals cover all customers while the list holds only loaded rows. Unless both counts
    // agree, the sum built in the loop would lack the customers of later pages.
    const qint64 count = strToInt(jsonMemberText(page->sum(), "tp_count"));
    ASSERT_EQ(page->listData.size(), count) << "every demo customer fits on the first page";
    double debt = 0;
    for (int i = 0; i < page->listData.size(); ++i) {
        const StatementListData &row = page->listData.at(i);
        SCOPED_TRACE(row.name.value_or(QString()).toStdString());
        EXPECT_EQ(row.type, std::optional<qint64>(1));
        // For example, an opening debt of 100, bills of 50, expenses of 5 and cash of 30 give 125.
        const double amount = row.iniDebt + row.billTotal + row.billExpense - row.billCash;
        EXPECT_NEAR(amount, row.debt, 0.005) << "the service's debt is the figures' own";
        debt += amount;
        QWidget *built = listRow(page, i);
        ASSERT_NE(built, nullptr);
        auto *shown = built->findChild<TotalText *>(QStringLiteral("statementRowDebt"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->amountText(), roundToTotal(amount));
    }
    auto *sum = page->findChild<SuperRichText *>(QStringLiteral("statementSumLine"));
    ASSERT_NE(sum, nullptr);
    // Only the start and the end of the line are compared; the figures between them are left open.
    EXPECT_TRUE(sum->plainText().startsWith(QStringLiteral("共 %1 家 客户，").arg(count)))
        << (sum->plainText()).toStdString();
    EXPECT_TRUE(sum->plainText().endsWith(QStringLiteral("欠款 ") + roundToCurrency(debt)))
        << (sum->plainText()).toStdString();
    shot(page, QStringLiteral("demo_statement_list_page"));

    // A row opens its customer's statement by its route.
    const StatementListData first = page->listData.first();
    QWidget *firstRow = listRow(page, 0);
    ASSERT_NE(firstRow, nullptr);
    auto *swipe = firstRow->findChild<StatementSwipeRow *>();
    ASSERT_NE(swipe, nullptr);
    click(swipe);
    StatementDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = top<StatementDetailPage>()) != nullptr);
    ASSERT_NE(detail, nullptr);
    // Compared with the copy taken before the click, so the check does not lean on the list page's
    // data after navigation.
    EXPECT_EQ(detail->args().data.id, first.id);
    EXPECT_EQ(detail->args().data.name, first.name);
    EXPECT_TRUE(Routes::inst().navigatorKey()->routeNames().last().endsWith(QStringLiteral("StatementDetailPage")))
        << (Routes::inst().navigatorKey()->routeNames().join(u',')).toStdString();
    // The statement it opened is answered before the service stops with the test.
    EXPECT_EVENTUALLY(!detail->busy());
}
