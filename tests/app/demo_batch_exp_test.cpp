/*
 * Checks the batch expiry report against the demo database, first with its opening filter and then
 * with the one for expired batches. The test puts an overdue batch into stock before logging in,
 * so that the report's first load already holds it. The expected rows are worked out from the
 * stock table itself rather than fixed in the test.
 */
#include "app/demo_fixture.h"

#include "forms/report/stock/batch_exp_query_form.h"
#include "support/eventually.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr int kStockGroup = 3;

class DemoBatchExpTest : public DemoFixture
{
protected:
    // The batches on hand of the goods kept with a shelf life.
    qsizetype batchesOnHand()
    {
        qsizetype n = 0;
        // Groups by warehouse too, so a batch lying in two warehouses counts twice, and one whose
        // movements add up to zero not at all.
        QSqlQuery q = db().exec(QStringLiteral("SELECT goods_id FROM stock WHERE batch <> '' GROUP BY goods_id, "
                                               "whse_id, batch HAVING sum(qty) <> 0"));
        while (q.next()) {
            // A goods without a record becomes an empty object and so counts as having no shelf
            // life.
            const Json g = db().record(QStringLiteral("goods"), q.value(0).toLongLong()).value_or(Json::object());
            if (g.value("exp_state", false))
                ++n;
        }
        return n;
    }

    static int rowOfBatch(FormGridController &ctrl, const QString &batch)
    {
        for (size_t i = 0; i < ctrl.rows().size(); ++i)
            if (gridRowText(ctrl.rows()[i], QStringLiteral("batch_code")) == batch)
                return int(i);
        return -1;
    }
};

// The demo firm's admin opens the batch expiry report from the stock menu: every batch on hand of
// the goods with a shelf life, the days left counted from its production date; "过期" keeps the
// batch made 200 days ago with its 180 days' life.
TEST_F(DemoBatchExpTest, TheMenuShowsEveryBatchAndExpiredKeepsTheOverdueOne)
{
    const qint64 goods =
        db().scalar(QStringLiteral("SELECT goods_id FROM stock WHERE batch <> '' ORDER BY goods_id LIMIT 1"))
            .toLongLong();
    ASSERT_GT(goods, 0) << "the demo seeds goods kept in batches";
    const Json g = db().record(QStringLiteral("goods"), goods).value_or(Json::object());
    // The numbers below rest on this life of 180 days; other seed data should stop the test here.
    ASSERT_EQ(g.value("exp_days", 0), 180);
    // Counted back from today, so the days left come out the same whenever the test runs.
    const QDate made = QDate::currentDate().addDays(-200);
    const QString batch = QStringLiteral("B") + made.toString(QStringLiteral("yyyyMMdd"));
    db().moveStock(goods, 0, 1, batch, 3, 5);

    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    pressMenuEntry(kStockGroup, QStringLiteral("module_409"));
    BatchExpQueryForm *form = waitList<BatchExpQueryForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->expState(), 0);
    EXPECT_EQ(form->stateChoices()->selectedIndexes(), QList<int>{0});
    FormGridController &ctrl = form->gridCtrl();
    EXPECT_EQ(qsizetype(ctrl.rows().size()), batchesOnHand());
    int at = rowOfBatch(ctrl, batch);
    ASSERT_GE(at, 0);
    // 180 days of life less 200 days of age leaves -20.
    EXPECT_EQ(gridRowInt(ctrl.rows()[size_t(at)], QStringLiteral("valid_days")), -20);
    EXPECT_EQ(gridRowText(ctrl.rows()[size_t(at)], QStringLiteral("exp_date")),
              made.addDays(180).toString(Qt::ISODate));
    shot(root.get(), QStringLiteral("demo_batch_exp"));

    QTest::mouseClick(form->stateChoices()->item(2)->box(), Qt::LeftButton);
    // Waits for loading to end as well, so that rows from before the filter are not taken for its
    // result.
    EXPECT_EVENTUALLY(!ctrl.isLoading() && ctrl.rows().size() == 1);
    ASSERT_EQ(ctrl.rows().size(), 1u);
    at = rowOfBatch(ctrl, batch);
    // Index 0 of a single row: the one batch left is the one put in above.
    ASSERT_EQ(at, 0);

    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
