/*
 * Compares the subject balance report with sums taken straight from the demo database, then
 * follows the cash row into its ledger. The figures are read from the database first and serve as
 * the expected values for both the report's cells and the ledger's footer. Rows are found by
 * subject code, and only after the report has reloaded for the open period. Between the two halves
 * the parent rows are double-clicked to show that no tab is added.
 */
#include "app/demo_fixture.h"

#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "support/eventually.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

constexpr int kMoneyGroup = 4;

// The demo firm's admin opens the subject balances from the left menu: over all time the cash
// account closes on the balance the service keeps for it, the income and expense parents are
// bands that open nothing, and the cash figure opens the cash ledger, whose lines add up to the
// period's movement.
class DemoFinanceBalanceTest : public DemoFixture
{
protected:
    // Returns the index of the first row whose code text equals the given one exactly, or -1. The
    // index holds only for the rows now loaded, so it is looked up again after a reload.
    static int rowOf(AccountBalanceForm *form, const QString &code)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (gridRowText(rows[i], QStringLiteral("subject_code")) == code)
                return int(i);
        return -1;
    }
    // Reads the total that the controller's column carries, not a sum over the rows, so it checks
    // the grid's own adding up. Gives -1 when no column has the field.
    static double footer(FormGridController &ctrl, const char *field)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        return -1;
    }
};

TEST_F(DemoFinanceBalanceTest, CashClosesOnItsKeptBalanceAndOpensItsLedger)
{
    startAsAdmin();
    pressMenuEntry(kMoneyGroup, QStringLiteral("module_%1").arg(AccountBalanceForm::kModule));
    AccountBalanceForm *form = waitList<AccountBalanceForm>();
    ASSERT_NE(form, nullptr);
    FormTabController &tabs = FormRoutes::formTabController();
    ASSERT_EQ(tabs.selectedContent(), form);
    EXPECT_EQ(gridRowText(form->gridCtrl().rows()[0], QStringLiteral("subject_code")), QStringLiteral("10"));
    EXPECT_EQ(gridRowText(form->gridCtrl().rows()[0], QStringLiteral("subject_name")), QStringLiteral("现金银行"));
    // More than one entry means that the institutions have been loaded into the menu.
    EXPECT_EVENTUALLY(form->shopMenu()->items().size() > 1);

    // Two empty ends leave the period open on both sides, which matches the database sums below,
    // as they have no date condition.
    form->setPeriod(std::nullopt, std::nullopt);
    // Waiting for the loading flag alone could pass before the new request has begun, so the wait
    // also asks for an empty start and for a row of the wider period.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && rowOf(form, QStringLiteral("640301")) > 0 && !form->start());
    QApplication::processEvents();
    const int cash = rowOf(form, QStringLiteral("1001"));
    ASSERT_GT(cash, 0);
    const DataRowPtr cashRow = form->gridCtrl().rows()[size_t(cash)];
    // The six leading spaces are part of the cell's text and show the subject's depth; the
    // ledger's tab title further down is built without them.
    EXPECT_EQ(gridRowText(cashRow, QStringLiteral("subject_name")), QStringLiteral("      现金"));
    const double opening =
        db().scalar(QStringLiteral("SELECT sum(ini_total) FROM subject_balance WHERE code = '1001'")).toDouble();
    const double kept =
        db().scalar(QStringLiteral("SELECT sum(total) FROM subject_balance WHERE code = '1001'")).toDouble();
    const double moved =
        db().scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM bill_money WHERE code = '1001'")).toDouble();
    // With no movement the checks on the period's figure and on the ledger's total would compare
    // zero with zero and prove nothing.
    ASSERT_NE(moved, 0) << "the seeded bills moved cash";
    // The tolerance is half of 0.01, so amounts that agree to two decimals pass in spite of binary
    // rounding: 12.30 against 12.3000001 does, 12.30 against 12.31 does not.
    EXPECT_NEAR(cellNumber(cashRow, "init_total"), opening, 0.005);
    EXPECT_NEAR(cellNumber(cashRow, "curr_total"), moved, 0.005);
    EXPECT_NEAR(cellNumber(cashRow, "end_total"), kept, 0.005);

    // The parents stand as bands and open nothing.
    const int tabCount = tabs.count();
    for (const QString &band : {QStringLiteral("6003"), QStringLiteral("6403")}) {
        SCOPED_TRACE(band.toStdString());
        const int row = rowOf(form, band);
        ASSERT_GT(row, 0);
        // Only the first character is compared, which also shows that a parent's name starts
        // without the indent the cash row has.
        EXPECT_EQ(gridRowText(form->gridCtrl().rows()[size_t(row)], QStringLiteral("subject_name")).left(1),
                  band == u"6003" ? QStringLiteral("收") : QStringLiteral("费"));
        clickGridCell(form->grid(), row, QStringLiteral("end_total"), Qt::LeftButton, true);
        QApplication::processEvents();
        EXPECT_EQ(tabs.count(), tabCount);
    }
    QTest::qWait(200);
    shot(root.get(), QStringLiteral("demo_account_balance"));

    // The cash movement opens the cash ledger over all time.
    clickGridCell(form->grid(), cash, QStringLiteral("curr_total"), Qt::LeftButton, true);
    FinanceDetailForm *ledger = nullptr;
    EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(ledger, nullptr);
    // The tab is titled with the bare subject name and the translated suffix, while the line
    // handed to the ledger also names the clicked column in brackets.
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("现金") + tt(QStringLiteral("明细账")));
    EXPECT_EQ(ledger->args().line.subjectName, std::optional<QString>(QStringLiteral("现金（本期发生额）")));
    // Neither end is set, so the ledger took over the report's open period.
    EXPECT_FALSE(ledger->args().start || ledger->args().end);
    EXPECT_EVENTUALLY(ledger->grid() && ledger->gridCtrl().isInit && !ledger->gridCtrl().isLoading() &&
                      !ledger->gridCtrl().rows().empty());
    // The ledger's first page holds every cash line of the demo.
    const qint64 lines =
        db().scalar(QStringLiteral("SELECT count(*) FROM bill_money WHERE code = '1001'")).toLongLong();
    ASSERT_LE(lines, FinanceDetailForm::kPageSize);
    EXPECT_EVENTUALLY(qint64(ledger->gridCtrl().rows().size()) == lines);
    // The total is waited for on its own, because it may settle later than the rows it adds up.
    EXPECT_EVENTUALLY(qAbs(footer(ledger->gridCtrl(), "total") - moved) < 0.005);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
