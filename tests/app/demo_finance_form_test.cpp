/*
 * Opens the balance sheet and the profit statement through the same route and checks which
 * subjects stand on which side. Both come from one form class and differ in the title passed to
 * the route, so the opening helper waits for the right title as well as for loaded grids. The cash
 * row's total is compared with the sum of the booked movements, and the ledger it opens must show
 * as many lines and the same total. The other helpers read codes and column totals from either
 * side's grid controller.
 */
#include "app/demo_fixture.h"

#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/finance/finance_form.h"
#include "model/finance_model.h"
#include "support/eventually.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// The demo firm's admin reads the statements of all time from the module table's routes: every
// subject on its side by code, each total what the placed bills booked on it, and a line opens
// its ledger, whose lines add up to the line's total.
class DemoFinanceFormTest : public DemoFixture
{
protected:
    // Returns the selected statement once it has loaded. After a time-out the result can be null,
    // so callers assert on it before use.
    FinanceForm *openStatement(const QString &title)
    {
        (void)Routes::inst().toNamed(QStringView(FinanceForm::routeName).toString(),
                                     QVariantMap{{QStringLiteral("title"), title}});
        FinanceForm *form = nullptr;
        // The title is part of the wait because a statement opened earlier is also a FinanceForm
        // and could still be the selected tab. The left side must have rows; the right side only
        // has to be loaded.
        EXPECT_EVENTUALLY((form = qobject_cast<FinanceForm *>(FormRoutes::formTabController().selectedContent())) &&
                          form->pageTitle() == title && form->shops().size() > 1 && form->leftGrid() &&
                          form->leftCtrl().isInit && !form->leftCtrl().isLoading() &&
                          !form->leftCtrl().rows().empty() && form->rightCtrl().isInit &&
                          !form->rightCtrl().isLoading());
        return form;
    }

    // Gives the codes as the cells show them, with the indent of sub-subjects, so callers trim
    // them before looking at the leading digits.
    static QStringList codes(FormGridController &ctrl)
    {
        QStringList out;
        for (const DataRowPtr &r : ctrl.rows())
            out << gridRowText(r, QStringLiteral("subject_code"));
        return out;
    }

    // The match is exact: a sub-subject is found only with its indent in front. Gives -1 when the
    // code is not on this side.
    static int rowOfCode(FormGridController &ctrl, const QString &code)
    {
        return int(codes(ctrl).indexOf(code));
    }

    // Takes the total held by the "total" column and not a sum of the rows. Gives -1 when the grid
    // has no such column.
    static double columnTotal(FormGridController &ctrl)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String("total"))
                return c->totalValue;
        return -1;
    }
};

TEST_F(DemoFinanceFormTest, TheStatementsSplitTheBookedSubjectsAndALineOpensItsLedger)
{
    startAsAdmin();
    FinanceForm *balance = openStatement(QStringLiteral("资产负债表"));
    ASSERT_NE(balance, nullptr);
    for (const QString &code : codes(balance->leftCtrl()))
        EXPECT_TRUE(code.trimmed().startsWith(u'1')) << code.toStdString();
    for (const QString &code : codes(balance->rightCtrl()))
        EXPECT_TRUE(code.trimmed().startsWith(u'2')) << code.toStdString();

    // Cash stands at what the seeded bills moved on it, as the balances booked it.
    const double moved =
        db().scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM bill_money WHERE code = '1001'")).toDouble();
    const qint64 moves = db().scalar(QStringLiteral("SELECT count(*) FROM bill_money WHERE code = '1001'")).toLongLong();
    // The ledger is later awaited by this number of lines, so a seed with hardly any cash movement
    // is turned away here.
    ASSERT_GT(moves, 2);
    const int cash = rowOfCode(balance->leftCtrl(), QStringLiteral("1001"));
    ASSERT_GE(cash, 0);
    const DataRowPtr cashRow = balance->leftCtrl().rows()[size_t(cash)];
    EXPECT_NEAR(gridRowValue(cashRow, QStringLiteral("total")).toDouble(), moved, 0.005);
    EXPECT_EQ(gridRowText(cashRow, QStringLiteral("subject_name")), QStringLiteral("现金"));
    const FinanceModel &model = balance->financeModel();
    // Equity is what is left of the assets after the liabilities: assets of 500 and liabilities of
    // 200 give 300.
    EXPECT_NEAR(model.equity(), model.assetTotal() - model.liabilityTotal(), 0.005);
    EXPECT_NEAR(columnTotal(balance->leftCtrl()), model.assetTotal(), 0.005);
    shot(root.get(), QStringLiteral("demo_finance_balance"));

    clickGridCell(balance->leftGrid(), cash, QStringLiteral("subject_name"), Qt::LeftButton, true);
    FinanceDetailForm *ledger = nullptr;
    // Waiting for the exact number of lines covers the whole load, so the ledger is not read while
    // it is still filling.
    EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailForm *>(FormRoutes::formTabController().selectedContent())) &&
                      ledger->grid() && ledger->gridCtrl().isInit && !ledger->gridCtrl().isLoading() &&
                      qint64(ledger->gridCtrl().rows().size()) == moves);
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->args().line.subjectCode, QStringLiteral("1001"));
    // The expected value is an optional that holds 0; an empty optional would not pass.
    EXPECT_EQ(ledger->args().shopId, std::optional<qint64>(0));
    EXPECT_EVENTUALLY(qAbs(columnTotal(ledger->gridCtrl()) - moved) < 0.005);

    // The profit statement of the same answer: income and expense subjects, sub-subjects indented.
    FinanceForm *profit = openStatement(QStringLiteral("利润表"));
    ASSERT_NE(profit, nullptr);
    QStringList both = codes(profit->leftCtrl());
    both << codes(profit->rightCtrl());
    for (const QString &code : both) {
        const QString bare = code.trimmed();
        // A code of up to four characters stands bare and a longer one gets the indent: "6003"
        // stays as it is, "600301" is shown with kIndent in front.
        EXPECT_EQ(code, bare.size() > 4 ? FinanceForm::kIndent + bare : bare);
    }
    for (const QString &code : codes(profit->leftCtrl()))
        EXPECT_TRUE(code.trimmed().startsWith(QStringLiteral("60"))) << code.toStdString();
    for (const QString &code : codes(profit->rightCtrl()))
        EXPECT_TRUE(code.trimmed().startsWith(QStringLiteral("64"))) << code.toStdString();
    // Makes sure that the left side really has an indented row, since the loop above would also
    // pass with parents alone.
    EXPECT_GE(rowOfCode(profit->leftCtrl(), FinanceForm::kIndent + QStringLiteral("600301")), 0);
    shot(root.get(), QStringLiteral("demo_finance_profit"));
    // Only paths of the finance API count here; other unanswered requests do not fail this test.
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("finance/"))) << path.toStdString();
}

} // namespace
