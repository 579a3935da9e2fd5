/*
 * Builds the expected statement of one customer from the saved demo bills, then opens the
 * statement page for that customer and compares the bills and both sums. It then picks the
 * grouping by month from the sort sheet and checks the label of each bill and the number of month
 * headers. The expectation is gathered before the login, and the same bill list serves the plain
 * and the grouped view.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "pages/report/statement/statement_detail_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/flex_list.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QScrollBar>
#include <QSet>

namespace {

// The demo firm's admin opens the statement of the demo customer with the most placed bills: the
// page lists the bills the demo service keeps for that customer with the service's sums, and
// grouped by month it heads each month of them once.
using DemoStatementPageTest = DemoFixture;

TEST_F(DemoStatementPageTest, ACustomersBillsAndSumsGroupedByMonth)
{
    // The demo's placed bills per customer that move the customer's account.
    QMap<qint64, QList<DemoBills::Saved>> perCustomer;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db())) {
        const DemoBills::AccountEffect e = DemoBills::accountEffect(b);
        // Bills that change neither total, cash nor expense are left out, as the statement is not
        // expected to list them.
        if (b.status >= 1 && DemoBills::partnerSide(b.typeId) == 1 && (e.total != 0 || e.cash != 0 || e.expense != 0))
            perCustomer[b.tpId] << b;
    }
    ASSERT_FALSE(perCustomer.isEmpty()) << "the demo firm has sold to its customers";
    qint64 customer = perCustomer.firstKey();
    // The comparison is strict and the keys ascend, so the lowest id wins a tie: with counts 3, 5,
    // 5 the second customer is taken.
    for (auto it = perCustomer.cbegin(); it != perCustomer.cend(); ++it)
        if (it->size() > perCustomer[customer].size())
            customer = it.key();
    const QList<DemoBills::Saved> bills = perCustomer[customer];
    QSet<qint64> ids;
    QSet<QString> months;
    double total = 0, money = 0;
    for (const DemoBills::Saved &b : bills) {
        ids << b.id;
        // The first seven characters are year and month: 2024-03-15 becomes 2024-03.
        months << b.date.left(7);
        const DemoBills::AccountEffect e = DemoBills::accountEffect(b);
        total += e.total;
        // Expenses settle debt just as cash does, so cash of 80 and an expense of 5 add up to 85.
        money += e.cash + e.expense;
    }

    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    // Only the id, name and type are filled in; the bills and sums compared below come from the
    // page's own load.
    StatementListData row;
    row.id = customer;
    row.name = DemoBills::partnerName(db(), 4, customer);
    row.type = 1;
    (void)Routes::inst().to<StatementDetailPage>({row});
    StatementDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = findShown<StatementDetailPage>()) != nullptr && !page->busy() &&
                      !page->model()->billList.isEmpty());
    ASSERT_NE(page, nullptr);
    // With more than 20 bills the first load would not hold them all, and the comparison of ids
    // would fail for that reason alone.
    ASSERT_LE(bills.size(), 20) << "one page holds the customer's bills";
    QSet<qint64> shown;
    for (const StatementDetailDataBillList &b : page->model()->billList)
        shown << b.id.value_or(0);
    EXPECT_EQ(shown, ids);
    EXPECT_EQ(page->sumAmount(1)->text(), roundToCurrency(total));
    EXPECT_EQ(page->sumAmount(2)->text(), roundToCurrency(money));
    EXPECT_EQ(page->sumCaption(1)->text(), "本期 应收");
    shot(page->window(), QStringLiteral("demo_statement_page"));

    clickThroughWindow(page->sortButton());
    ShowListWidget *sheet = nullptr;
    // Waiting for all eight entries also makes sure that index 5 exists.
    EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 8);
    ASSERT_NE(sheet, nullptr);
    clickThroughWindow(sheet->items()[5]);
    EXPECT_EVENTUALLY(page->model()->group && !page->busy() && page->model()->billList.size() == bills.size());
    QSet<QString> labels;
    for (const StatementDetailDataBillList &b : page->model()->billList) {
        const QString label = b.groupKey.value_or(QString());
        SCOPED_TRACE(label.toStdString());
        // The label drops the leading zero of the month and has no separator: 2024-03-15 gives
        // 20243月.
        EXPECT_EQ(label, b.date.left(4) + QString::number(b.date.mid(5, 2).toInt()) + QStringLiteral("月"));
        labels << label;
    }
    EXPECT_EQ(labels.size(), months.size());
    // The list builds its entries as they come into view.
    QScrollBar *bar = page->billView()->verticalScrollBar();
    // Each pass jumps to the current end, which can move as more entries are built. The limit of
    // 100 passes turns a list that stops building into a failure below instead of an endless loop.
    for (int i = 0; i < 100 && page->billView()->builtSlots() < page->billView()->slotCount(); ++i) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    // Headers that are not built yet could not be found, so counting them makes sense only once
    // every slot exists.
    ASSERT_EQ(page->billView()->builtSlots(), page->billView()->slotCount());
    EXPECT_EQ(page->billView()->findChildren<QWidget *>(QStringLiteral("statementGroupHeader")).size(), months.size());
    shot(page->window(), QStringLiteral("demo_statement_page_months"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
