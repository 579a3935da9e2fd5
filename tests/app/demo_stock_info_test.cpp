#include "app/demo_fixture.h"

#include "forms/report/stock/stock_query_info_form.h"
#include "support/eventually.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin opens the stock detail of the goods stocked in the most warehouses:
// the stock lines are the service's stock, a card narrows them and the history to its
// warehouse, and a forced cost adjustment typed into the real dialog rewrites the cost there
// once it is a price.
class DemoStockInfoTest : public DemoFixture
{
protected:
    static bool ready(FormGridController &ctrl) { return ctrl.isInit && !ctrl.isLoading(); }

    static double cell(FormGridController &ctrl, int row, const char *field)
    {
        const std::vector<DataRowPtr> rows = ctrl.rows();
        if (row >= int(rows.size()))
            return -1;
        const DataCell *c = rows[size_t(row)]->cell(QString::fromLatin1(field));
        return c ? c->value().toDouble() : -1;
    }
};

TEST_F(DemoStockInfoTest, StockLinesFollowAWarehouseAndACostIsAdjustedToAPriceOnly)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    // A plain goods (no batches, the adjustment is allowed) in more than one warehouse.
    QSqlQuery q = db().exec(QStringLiteral(
        "SELECT s.goods_id, count(DISTINCT s.whse_id) AS n FROM stock s JOIN record r ON r.kind = 'goods' AND r.id = "
        "s.goods_id WHERE s.batch = '' AND s.sku_id = 0 AND json_extract(r.json, '$.batch_state') IS NOT 1 "
        "AND json_extract(r.json, '$.exp_state') IS NOT 1 GROUP BY s.goods_id ORDER BY n DESC, s.goods_id LIMIT 1"));
    ASSERT_TRUE(q.next());
    const qint64 goodsId = q.value(0).toLongLong();
    ASSERT_GT(q.value(1).toInt(), 1);
    QSqlQuery count = db().exec(QStringLiteral("SELECT count(DISTINCT whse_id * 1000000 + sku_id) FROM stock WHERE "
                                               "goods_id = ?"),
                                {goodsId});
    ASSERT_TRUE(count.next());
    const size_t skuLines = size_t(count.value(0).toLongLong());

    FormRoutes::inst().newTab(new StockQueryInfoForm({goodsId, 0}), QStringLiteral("StockQueryInfoForm"));
    StockQueryInfoForm *form = nullptr;
    EXPECT_EVENTUALLY((form = root->findChild<StockQueryInfoForm *>()) != nullptr && form->isVisible() &&
                      form->stockGrid() && ready(form->stockCtrl()) && ready(form->historyCtrl()) &&
                      form->stockCtrl().rows().size() == skuLines);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->stockInfo().has_value());
    EXPECT_EQ(form->stockInfo()->goodsId, goodsId);
    shot(root.get(), QStringLiteral("demo_stock_info"));

    // The first card: the lines and the history of that warehouse only.
    QList<QWidget *> cards = form->findChildren<QWidget *>(QStringLiteral("stockInfoCard"));
    ASSERT_GE(cards.size(), 2);
    const qint64 whse = form->stockInfo()->whseList.first().whseId.value_or(0);
    clickThroughWindow(cards.first());
    EXPECT_EVENTUALLY(form->selectedWhseId() == whse && ready(form->stockCtrl()) && ready(form->historyCtrl()));
    QSqlQuery inWhse =
        db().exec(QStringLiteral("SELECT count(DISTINCT sku_id) FROM stock WHERE goods_id = ? AND whse_id = ?"),
                  {goodsId, whse});
    ASSERT_TRUE(inWhse.next());
    EXPECT_EVENTUALLY_EQ(form->stockCtrl().rows().size(), size_t(inWhse.value(0).toLongLong()));
    for (const DataRowPtr &row : form->historyCtrl().rows())
        EXPECT_EQ(row->cell(QStringLiteral("whse_id")) ? row->cell(QStringLiteral("whse_id"))->value().toLongLong()
                                                        : whse,
                  whse);

    // A new cost price through the real input dialog: the service keeps it, the grid shows it.
    const std::optional<QPoint> at = gridCellPoint(form->stockGrid(), 0, QStringLiteral("price"));
    ASSERT_TRUE(at.has_value());
    QTest::mouseDClick(form->window()->windowHandle(), Qt::LeftButton, {}, *at);
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = root->findChild<TextEditor *>(QStringLiteral("inputField"))) != nullptr &&
                      field->isVisible());
    ASSERT_NE(field, nullptr);
    shot(root.get(), QStringLiteral("demo_stock_info_adjust"));
    QSqlQuery before = db().exec(
        QStringLiteral("SELECT group_concat(cost) FROM stock WHERE goods_id = ? AND whse_id = ? AND sku_id = 0"),
        {goodsId, whse});
    ASSERT_TRUE(before.next());
    const QString costsBefore = before.value(0).toString();

    // An empty entry would rewrite every past cost with 0: it is refused, the dialog stays open
    // with the reason, and the service keeps its costs.
    retype(field, QString(), Ascii::AsKeys);
    QTest::keyClick(field->field(), Qt::Key_Return);
    QLabel *refusal = nullptr;
    EXPECT_EVENTUALLY((refusal = shownNamed<QLabel>("inputError")) != nullptr);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), QStringLiteral("请输入不小于0的成本单价"));
    EXPECT_TRUE(field->isVisible()) << "the input stays open";
    shot(root.get(), QStringLiteral("demo_stock_info_adjust_refused"));
    QSqlQuery kept = db().exec(
        QStringLiteral("SELECT group_concat(cost) FROM stock WHERE goods_id = ? AND whse_id = ? AND sku_id = 0"),
        {goodsId, whse});
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toString(), costsBefore);

    retype(field, QStringLiteral("12.5"), Ascii::AsKeys);
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(ready(form->stockCtrl()) && cell(form->stockCtrl(), 0, "price") == 12.5);
    QSqlQuery cost = db().exec(
        QStringLiteral("SELECT min(cost), max(cost) FROM stock WHERE goods_id = ? AND whse_id = ? AND sku_id = 0"),
        {goodsId, whse});
    ASSERT_TRUE(cost.next());
    EXPECT_EQ(cost.value(0).toDouble(), 12.5);
    EXPECT_EQ(cost.value(1).toDouble(), 12.5);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
