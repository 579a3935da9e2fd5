/*
 * Drives the stock and purchase class reports through the demo program's own window and checks
 * them against figures computed from the demo database. readTree must run first, since the
 * expected stock figures come from the maps it fills. The test goes down and back up the stock
 * report, then opens the purchase report in the same session. Each move to another level ends in
 * waitLevel, so rows are read after the drill has named the new class and loading is over.
 */
#include "app/demo_fixture.h"

#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "support/eventually.h"
#include "util/seam_timer.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr int kPurchaseGroup = 1;
constexpr int kStockGroup = 3;

// A field that is absent or not a number reads as 0. The maps lean on this: a class without a
// parent gets parent 0, and a goods without a type counts as type 0.
qint64 intOf(const Json &o, const char *key)
{
    const Json v = o.value(key, Json());
    return v.is_number() ? v.get<qint64>() : 0;
}

} // namespace

// The demo firm's admin opens the class reports from the left menu: each level lists the demo's
// classes with the figures of every goods below them, a double click goes down, Escape back up
// with the class left selected.
class DemoClassTotalTest : public DemoFixture
{
protected:
    // The demo's class tree and goods, with each goods' stock.
    void readTree()
    {
        for (const Json &c : db().records(QStringLiteral("goods_class")))
            parentOf[intOf(c, "id")] = intOf(c, "par_id");
        // Goods of another type stay out of classOf, so they add to neither the expected stock nor
        // the expected count.
        for (const Json &g : db().records(QStringLiteral("goods")))
            if (intOf(g, "type") == 0)
                classOf[intOf(g, "id")] = intOf(g, "class_id");
        // Adds up all stock rows of a goods. One without a row gets no entry, and stockOf.value
        // then gives 0.
        QSqlQuery q = db().exec(QStringLiteral("SELECT goods_id, sum(qty) FROM stock GROUP BY goods_id"));
        while (q.next())
            stockOf[q.value(0).toLongLong()] = q.value(1).toDouble();
    }
    // Whether the class lies in the tree of top (itself included).
    bool under(qint64 cls, qint64 top) const
    {
        // Climbs from cls towards the root. With 饮料 (6) below 食品饮料 (5), under(6, 5) compares 6,
        // steps to 5 and matches. An unknown class has parent 0, which ends the walk, and the
        // depth limit ends it should the parents form a loop.
        for (int depth = 0; cls != 0 && depth < 20; ++depth, cls = parentOf.value(cls))
            if (cls == top)
                return true;
        return false;
    }

    template <class Form> static double footerTotal(Form *form, const char *field)
    {
        // A missing footer or column gives -1. The test compares against a sum it has asserted to
        // be positive, so -1 cannot pass for a match.
        auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
        const DataSumColumn *c = footer ? footer->cell(QString::fromLatin1(field)) : nullptr;
        return c ? c->total() : -1;
    }

    // Gives the first row with that name, or -1. Row numbers hold for the level on show, so look
    // the name up again after each move.
    template <class Form> static int rowNamed(Form *form, const QString &name)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (gridRowText(rows[i], QStringLiteral("name")) == name)
                return int(i);
        return -1;
    }

    // Waits for the level of classId to be listed.
    template <class Form> static void waitLevel(Form *form, qint64 classId)
    {
        // The class id alone does not tell whether its rows have arrived, hence the other two
        // conditions. A level without rows never satisfies this wait.
        EXPECT_EVENTUALLY(form->drill().parId() == classId && !form->gridCtrl().isLoading() &&
                          !form->gridCtrl().rows().empty());
        QApplication::processEvents();
    }

    // parentOf maps a class to its parent, classOf a goods to its class, and stockOf a goods to
    // its summed quantity.
    QHash<qint64, qint64> parentOf, classOf;
    QHash<qint64, double> stockOf;
};

TEST_F(DemoClassTotalTest, StockByClassWalksTheDemoTreeAndPurchasesSumTheBills)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    readTree();
    pressMenuEntry(kStockGroup, QStringLiteral("module_%1").arg(StockTotalClassForm::kModule));
    StockTotalClassForm *stock = waitList<StockTotalClassForm>();
    ASSERT_NE(stock, nullptr) << "the module's route opens the stock report by class";

    // Every top class holds the stock and the goods below it (zero stock included at opening).
    for (const DataRowPtr &row : stock->gridCtrl().rows()) {
        const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
        SCOPED_TRACE(gridRowText(row, QStringLiteral("name")).toStdString());
        ASSERT_TRUE(ReportClassDrill::isClassRow(*row)) << "every demo goods has a class";
        double qty = 0;
        int goods = 0;
        // Takes in the whole subtree, not just goods directly in the class. A goods with no stock
        // adds 0 to qty but still 1 to goods.
        for (auto it = classOf.begin(); it != classOf.end(); ++it)
            if (under(it.value(), id)) {
                qty += stockOf.value(it.key());
                ++goods;
            }
        EXPECT_NEAR(cellNumber(row, "qty"), qty, 1e-6);
        EXPECT_EQ(cellNumber(row, "count"), goods);
    }

    // Down into 食品饮料 and 饮料, up once: 饮料 is current in its 品名 cell.
    int at = rowNamed(stock, QStringLiteral("食品饮料"));
    ASSERT_GE(at, 0);
    clickGridCell(stock->grid(), at, QStringLiteral("name"), Qt::LeftButton, true);
    waitLevel(stock, 5);
    EXPECT_GE(rowNamed(stock, QStringLiteral("零食")), 0);
    at = rowNamed(stock, QStringLiteral("饮料"));
    ASSERT_GE(at, 0);
    clickGridCell(stock->grid(), at, QStringLiteral("name"), Qt::LeftButton, true);
    waitLevel(stock, 6);
    for (const DataRowPtr &row : stock->gridCtrl().rows()) {
        SCOPED_TRACE(gridRowText(row, QStringLiteral("name")).toStdString());
        EXPECT_FALSE(ReportClassDrill::isClassRow(*row)) << "饮料 has no classes below it";
        const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
        // On this level the row's id is a goods id, so it is looked up in classOf and stockOf
        // rather than in the class tree.
        EXPECT_EQ(classOf.value(id), 6);
        EXPECT_NEAR(cellNumber(row, "qty"), stockOf.value(id), 1e-6);
    }
    shot(root.get(), QStringLiteral("demo_stock_class_goods"));
    QWidget *focus = QApplication::focusWidget();
    // The key goes to whichever widget has the focus, so this makes sure Escape reaches the grid
    // and not some other part of the window.
    ASSERT_TRUE(focus && stock->grid()->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Escape);
    waitLevel(stock, 5);
    // The program's timers run on the test clock.
    ManualClock::advance(ReportClassDrill::kSelectDelayMs);
    QApplication::processEvents();
    const int drinks = rowNamed(stock, QStringLiteral("饮料"));
    CellState &cells = stock->gridCtrl().stateManager->cellState();
    // currentColumn() can be null until a cell is current, so it is tested before its field is
    // read.
    EXPECT_EVENTUALLY(cells.currentColumn() && cells.currentColumn()->field == QStringLiteral("name") &&
                      cells.currentRowIdx() == drinks);

    // The purchases by class: the top levels together hold every placed purchase less its returns.
    double bought = 0;
    QSqlQuery q = db().exec(QStringLiteral("SELECT b.type_id, l.qty FROM bill_line l JOIN bill b ON b.id = l.bill_id "
                                           "WHERE b.status >= 1 AND b.type_id IN (1, 2)"));
    // Lines of type 1 add and lines of type 2 subtract: 10 bought and 3 returned give 7.
    while (q.next())
        bought += q.value(0).toInt() == 1 ? q.value(1).toDouble() : -q.value(1).toDouble();
    // Without this, a report totalling 0 would satisfy the footer checks below.
    ASSERT_GT(bought, 0) << "the demo firm has purchases";
    pressMenuEntry(kPurchaseGroup, QStringLiteral("module_%1").arg(GoodsTotalClassForm::kPurchaseModule));
    GoodsTotalClassForm *purchases = waitList<GoodsTotalClassForm>();
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->totalType(), QStringLiteral("进货"));
    EXPECT_EVENTUALLY(std::abs(footerTotal(purchases, "qty") - bought) < 1e-6);
    at = rowNamed(purchases, QStringLiteral("食品饮料"));
    ASSERT_GE(at, 0);
    clickGridCell(purchases->grid(), at, QStringLiteral("name"), Qt::LeftButton, true);
    waitLevel(purchases, 5);
    // The total must stay the same one level down, since no purchase lies outside this class.
    EXPECT_EVENTUALLY(std::abs(footerTotal(purchases, "qty") - bought) < 1e-6) << "every demo purchase is a drink";
    shot(root.get(), QStringLiteral("demo_goods_class_purchases"));
    EXPECT_TRUE(unansweredPaths().filter(QStringLiteral("/class")).isEmpty()) << unansweredPaths().join(u' ').toStdString();
}
