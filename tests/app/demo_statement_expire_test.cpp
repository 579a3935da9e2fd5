/*
 * Works out from the demo database which sales bills are overdue and checks that the overdue list,
 * its footer, the customer's detail tab and the opened bill all agree with it. The same query
 * helper gives the expectation twice: for the list as it first opens and for the list after a
 * number of days has been typed in. The later steps depend on the earlier ones: the days fix the
 * cut-off date, the cut-off fixes the expected map, and that map then judges the list rows, the
 * detail reached from row 0 and the bill list handed on to the bill form.
 */
#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/form_grid_clicks.h"
#include "forms/report/statement/expire_statement_forms.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

namespace {

constexpr int kSalesGroup = 2;
constexpr qint64 kModule = 317;

// The demo firm's admin opens the overdue receivables from the sales menu: with the customers' own
// settlement periods the demo's recent bills are not yet due; days set for all bring the unpaid
// sales bills older than that, per customer, and a customer's bills open from its row.
class DemoStatementExpireTest : public DemoFixture
{
protected:
    // The unpaid part of each placed sales bill dated before the cut-off, by customer and bill.
    QMap<qint64, QMap<qint64, double>> overdueBefore(const QDate &cutoff)
    {
        // A customer without an overdue bill gets no entry, so the outer size is the expected
        // number of list rows and an inner size the expected bill count.
        QMap<qint64, QMap<qint64, double>> out;
        // The date test is strict: a bill dated on the cut-off itself does not count. The cut-off
        // is bound as ISO text, which sorts in date order. The 0.005 floor keeps rounding residue
        // of a paid bill from counting as debt.
        QSqlQuery q = db().exec(QStringLiteral("SELECT tp_id, id, final_total - cash_money FROM bill WHERE type_id = 4 "
                                               "AND status >= 1 AND date < ? AND final_total - cash_money > 0.005"),
                                {cutoff.toString(Qt::ISODate)});
        while (q.next())
            out[q.value(0).toLongLong()][q.value(1).toLongLong()] = q.value(2).toDouble();
        return out;
    }

    template <class T = QWidget> static T *visible(const QString &name)
    {
        // Looks through the top-level windows and passes over hidden widgets of the same name. The
        // null result lets a caller poll until the widget appears.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (T *w : top->findChildren<T *>(name))
                if (w->isVisible())
                    return w;
        return nullptr;
    }
};

} // namespace

TEST_F(DemoStatementExpireTest, DaysSetForAllBringTheOlderUnpaidBills)
{
    // A fatal failure inside a helper only leaves that helper, so the wrapper is what ends the
    // test when the login fails.
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    const QDate today = QDate::currentDate();
    // The opening row count is worked out with 30 days for every customer; it may be zero.
    const size_t due = size_t(overdueBefore(today.addDays(-30)).size());
    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(kModule));
    ExpireStatementListForm *form = waitList<ExpireStatementListForm>(due);
    ASSERT_NE(form, nullptr) << "the module's route opens the overdue list itself";

    // Days for all that the oldest unpaid sales bill has outlived.
    const QDate oldest =
        QDate::fromString(db().scalar(QStringLiteral("SELECT min(date) FROM bill WHERE type_id = 4 AND status >= 1 AND "
                                                     "final_total - cash_money > 0.005"))
                              .toString(),
                          Qt::ISODate);
    ASSERT_TRUE(oldest.isValid()) << "the demo has unpaid sales bills";
    // One day less than the oldest bill's age, because the cut-off is strict. A bill 40 days old
    // gives 39; the cut-off is then today minus 39, and the bill, dated one day earlier, is
    // included. The lower bound of 0 keeps a bill dated today from giving -1.
    const int days = int(std::max<qint64>(oldest.daysTo(today) - 1, 0));
    const QMap<qint64, QMap<qint64, double>> overdue = overdueBefore(today.addDays(-days));
    // The rows are indexed at 0 further down, so at least one overdue customer is required here.
    ASSERT_FALSE(overdue.isEmpty());
    click(form->overrideBox()->box());
    TextEditor *editor = nullptr;
    EXPECT_EVENTUALLY((editor = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
    ASSERT_NE(editor, nullptr);
    typeAsInputMethod(editor->field(), QString::number(days));
    clickThroughWindow(visible(QStringLiteral("inputOk")));
    // The row count is waited for along with the days, so that rows from before the new setting
    // are not taken for the result when their number differs.
    EXPECT_EVENTUALLY(form->expireDays() == days && !form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == size_t(overdue.size()));
    QApplication::processEvents();

    double sum = 0;
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
        SCOPED_TRACE(id);
        ASSERT_TRUE(overdue.contains(id));
        double debt = 0;
        for (const double d : overdue[id])
            debt += d;
        EXPECT_NEAR(cellNumber(row, "debt"), debt, 1e-6);
        EXPECT_EQ(cellNumber(row, "bill_count"), overdue[id].size());
        EXPECT_EQ(formgrid::shownText(form->gridCtrl(), row, QStringLiteral("settle_days")),
                  QString::number(days) + QStringLiteral("天"));
        sum += debt;
    }
    auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    // The footer is polled on its own, and its cell is tested for null before the total is read.
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("debt")) &&
                      std::abs(footer->cell(QStringLiteral("debt"))->total() - sum) < 1e-6);
    shot(root.get(), QStringLiteral("demo_statement_expire_list"));

    // The first customer's overdue bills, with the days set for all.
    const qint64 id = gridRowInt(form->gridCtrl().rows()[0], QStringLiteral("id")).value_or(0);
    clickGridCell(form->grid(), 0, QStringLiteral("xq"));
    FormTabController &tabs = FormRoutes::formTabController();
    ExpireStatementDetailForm *detail = nullptr;
    // The order matters: the cast, then the grid, are tested before the controller is touched. The
    // init flag keeps a grid that has not started loading from passing as finished.
    EXPECT_EVENTUALLY((detail = qobject_cast<ExpireStatementDetailForm *>(tabs.selectedContent())) != nullptr &&
                      detail->grid() && detail->gridCtrl().isInit && !detail->gridCtrl().isLoading() &&
                      detail->gridCtrl().rows().size() == size_t(overdue[id].size()));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().expireDays, days);
    QSet<qint64> shown;
    for (const DataRowPtr &row : detail->gridCtrl().rows()) {
        const qint64 bill = gridRowInt(row, QStringLiteral("bill_id")).value_or(0);
        shown.insert(bill);
        // A bill that is not expected is compared with -1, which no expected debt can equal since
        // each is above 0.005.
        EXPECT_NEAR(cellNumber(row, "debt"), overdue[id].value(bill, -1), 1e-6) << bill;
    }
    // A set hides duplicate rows, but together with the row count waited for above it shows that
    // each expected bill is listed once.
    EXPECT_EQ(shown, QSet<qint64>(overdue[id].keyBegin(), overdue[id].keyEnd()));
    shot(root.get(), QStringLiteral("demo_statement_expire_detail"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();

    const qint64 first = gridRowInt(detail->gridCtrl().rows()[0], QStringLiteral("bill_id")).value_or(0);
    clickGridCell(detail->grid(), 0, QStringLiteral("bill_code"), Qt::LeftButton, true);
    GoodsBillForm *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<GoodsBillForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().billId, first);
    // Must be fatal, as the next line dereferences the optional.
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    EXPECT_EQ(bill->args().nextBillList->size(), overdue[id].size());
}
