/*
 * Picks a customer by SQL, opens the statement in a new tab and checks the grid against that
 * customer's own bills and the header against the form's model. It then switches the details on
 * and expects extra rows without a bill id. Since the customer and the figures come from the data,
 * no fixed id or amount is needed.
 */
#include "app/demo_fixture.h"

#include "forms/report/statement/statement_detail_form.h"
#include "support/eventually.h"
#include "util/pub_function.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

// The demo firm's admin opens the statement of the customer with the most placed sales bills: the
// grid shows the customer's bills and nobody else's, the header the figures of the answer, and
// details put goods lines under the bills.
class DemoStatementDetailTest : public DemoFixture
{
};

TEST_F(DemoStatementDetailTest, TheStatementOfACustomerShowsItsBillsAndFigures)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    // Counts sales bills only (type 4) and takes the highest count: of customers with 3, 7 and 5
    // bills, the one with 7.
    QSqlQuery best = db().exec(QStringLiteral("SELECT tp_id FROM bill WHERE type_id = 4 AND status >= 1 AND tp_id > 0 "
                                              "GROUP BY tp_id ORDER BY count(*) DESC LIMIT 1"));
    ASSERT_TRUE(best.next()) << "the demo firm has placed sales bills";
    const qint64 tpId = best.value(0).toLongLong();
    QSet<qint64> ownBills;
    // No type filter here, as the statement may also list the customer's other bills, such as
    // receipts.
    QSqlQuery own = db().exec(QStringLiteral("SELECT id FROM bill WHERE tp_id = ? AND status >= 1"), {tpId});
    while (own.next())
        ownBills.insert(own.value(0).toLongLong());

    StatementListData partner;
    partner.id = tpId;
    partner.name =
        db().scalar(QStringLiteral("SELECT name FROM record WHERE kind = 'tp' AND id = ?"), {tpId}).toString();
    partner.type = 1;
    FormRoutes::inst().newTab(new StatementDetailForm({.data = partner}),
                              QStringView(StatementDetailForm::routeName).toString(), QVariant(),
                              partner.name.value_or(QString()) + QStringLiteral("对账明细"));
    StatementDetailForm *form = waitList<StatementDetailForm>();
    ASSERT_NE(form, nullptr) << "the statement modules name the detail tab";
    // A copy, so its size is still the count without details after the grid has reloaded.
    const std::vector<DataRowPtr> bills = form->gridCtrl().rows();
    for (const DataRowPtr &row : bills) {
        const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
        ASSERT_TRUE(id.has_value()) << "without details every row is a bill";
        EXPECT_TRUE(ownBills.contains(*id)) << *id;
    }
    const StatementModel &model = *form->model();
    // Without this, an empty answer would pass, because the header would agree with a model full
    // of zeros.
    EXPECT_NE(model.currTotal, 0);
    EXPECT_EQ(form->figureTexts().value(1), QStringLiteral("本期 销售：") + roundToCurrency(model.currTotal));
    EXPECT_EQ(form->figureTexts().value(3), QStringLiteral("本期欠款：") + roundToCurrency(model.currDebt));
    shot(root.get(), QStringLiteral("demo_statement_detail"));

    clickThroughWindow(form->detailBox());
    // The bills stay and their goods lines are added, so the row count has to grow beyond the copy
    // taken before.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() > bills.size());
    int lines = 0;
    // A goods line has no id of its own, which is what tells it from a bill row.
    for (const DataRowPtr &row : form->gridCtrl().rows())
        if (!gridRowInt(row, QStringLiteral("id")))
            ++lines;
    EXPECT_GT(lines, 0) << "the sales bills have goods lines";
    EXPECT_TRUE(form->specBox()->isVisible());
    shot(root.get(), QStringLiteral("demo_statement_detail_lines"));
}
