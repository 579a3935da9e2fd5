#include "app/demo_fixture.h"

#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr int kPurchaseGroup = 1;
constexpr int kSalesGroup = 2;

// The demo firm's admin opens the goods purchase totals and then the goods sales totals from the
// left menu: each goods shows what its placed bills of the last 30 days add up to, returns taken
// back, the footer the sums of them all; "明细" asks the SKU lines, and a double click opens the
// goods' detail tab.
class DemoGoodsTotalTest : public DemoFixture
{
protected:
    struct Net
    {
        double qty = 0, total = 0;
    };

    // Per goods, what the placed bills of the type add, less what those of the return type take back.
    QHash<qint64, Net> netPerGoods(qint64 adds, qint64 takesBack)
    {
        QHash<qint64, Net> out;
        QSqlQuery q = db().exec(QStringLiteral("SELECT l.goods_id, b.type_id, l.qty, l.total FROM bill_line l "
                                               "JOIN bill b ON b.id = l.bill_id WHERE b.status >= 1 AND b.type_id IN (?, ?)"),
                                {adds, takesBack});
        while (q.next()) {
            const double sign = q.value(1).toLongLong() == takesBack ? -1 : 1;
            Net &n = out[q.value(0).toLongLong()];
            n.qty += sign * q.value(2).toDouble();
            n.total += sign * q.value(3).toDouble();
        }
        return out;
    }

    static double footer(FormGridController &ctrl, const char *field)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        return -1;
    }

    // Each row against the demo's bills, and the footer against the rows.
    void expectRows(GoodsTotalListForm *form, const QHash<qint64, Net> &expected)
    {
        FormGridController &ctrl = form->gridCtrl();
        EXPECT_EQ(ctrl.rows().size(), size_t(expected.size()));
        double qty = 0, total = 0;
        for (const DataRowPtr &row : ctrl.rows()) {
            const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
            SCOPED_TRACE(id);
            ASSERT_TRUE(expected.contains(id));
            EXPECT_NEAR(cellNumber(row, "qty"), expected[id].qty, 1e-6);
            EXPECT_NEAR(cellNumber(row, "total"), expected[id].total, 1e-6);
            EXPECT_FALSE(gridRowText(row, QStringLiteral("name")).isEmpty());
            qty += expected[id].qty;
            total += expected[id].total;
        }
        EXPECT_EVENTUALLY(std::abs(footer(ctrl, "qty") - qty) < 1e-6);
        EXPECT_NEAR(footer(ctrl, "total"), total, 1e-6);
    }
};

TEST_F(DemoGoodsTotalTest, PurchaseAndSalesTotalsPerGoodsOpenTheDetail)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    FormTabController &tabs = FormRoutes::formTabController();

    pressMenuEntry(kPurchaseGroup, QStringLiteral("module_%1").arg(GoodsTotalListForm::kPurchaseModule));
    auto *purchases = waitList<GoodsTotalListForm>();
    ASSERT_NE(purchases, nullptr) << "the module's route opens the goods purchase totals";
    EXPECT_TRUE(purchases->purchase());
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("货品进货统计"));
    const QHash<qint64, Net> bought = netPerGoods(1, 2);
    ASSERT_FALSE(bought.isEmpty()) << "the demo firm has purchases";
    expectRows(purchases, bought);
    shot(root.get(), QStringLiteral("demo_goods_total_purchase"));

    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(GoodsTotalListForm::kSaleModule));
    GoodsTotalListForm *sales = nullptr;
    EXPECT_EVENTUALLY((sales = qobject_cast<GoodsTotalListForm *>(tabs.selectedContent())) != nullptr &&
                      sales->grid() && sales->gridCtrl().isInit && !sales->gridCtrl().isLoading() &&
                      !sales->gridCtrl().rows().empty());
    ASSERT_NE(sales, nullptr);
    EXPECT_FALSE(sales->purchase());
    const QHash<qint64, Net> sold = netPerGoods(4, 5);
    expectRows(sales, sold);
    double profit = 0, cost = 0, qty = 0;
    for (const DataRowPtr &row : sales->gridCtrl().rows()) {
        profit += cellNumber(row, "profit");
        cost += cellNumber(row, "cost_total");
        qty += cellNumber(row, "qty");
        EXPECT_NEAR(cellNumber(row, "profit"), cellNumber(row, "total") - cellNumber(row, "cost_total"), 0.011);
    }
    EXPECT_GT(profit, 0) << "the demo sells above cost";
    EXPECT_NEAR(footer(sales->gridCtrl(), "profit"), profit, 0.011);
    // The footer (and so the spreadsheet's 合计 row) carries the cost figures of the whole query.
    EXPECT_GT(cost, 0);
    EXPECT_NEAR(footer(sales->gridCtrl(), "cost_total"), cost, 0.011);
    EXPECT_NEAR(footer(sales->gridCtrl(), "cost_price"), cost / qty, 0.011);

    // "明细": the SKU lines of the same bills, one line per goods in the demo.
    const size_t rowCount = sales->gridCtrl().rows().size();
    click(sales->skuBox()->box());
    EXPECT_EVENTUALLY(sales->skuLines() && !sales->gridCtrl().isLoading() &&
                      sales->gridCtrl().rows().size() == rowCount);
    expectRows(sales, sold);
    shot(root.get(), QStringLiteral("demo_goods_total_sale"));

    // A double click on a goods opens its sales detail with the report's model.
    const DataRowPtr first = sales->gridCtrl().rows()[0];
    const qint64 goodsId = gridRowInt(first, QStringLiteral("id")).value_or(0);
    const QString name = gridRowText(first, QStringLiteral("name"));
    clickGridCell(sales->grid(), 0, QStringLiteral("name"), Qt::LeftButton, true);
    GoodsTotalInfoForm *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsTotalInfoForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, goodsId);
    EXPECT_EQ(detail->args().totalType, QStringLiteral("销售"));
    EXPECT_EQ(detail->args().model, sales->model());
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, name + QStringLiteral("销售 详情"));
    // The detail's own requests end before the test does.
    EXPECT_EVENTUALLY(detail->summary().has_value() && detail->grid() && detail->gridCtrl().isInit &&
                      !detail->gridCtrl().isLoading());
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("/list")) && path.contains(QStringLiteral("report/goods_")))
            << path.toStdString();
}

} // namespace
