#include "app/demo_fixture.h"

#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/firm.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTest>

namespace {

constexpr int kStockGroup = 3;

} // namespace

// The demo firm's admin opens the stock query from the left menu: each goods with stock shows
// what the demo's stock table holds for it, the footer the whole stock; the warehouse spread
// splits it per warehouse, and a row opens the goods' stock detail.
class DemoStockQueryTest : public DemoFixture
{
protected:
    // Stock per goods, and per goods and warehouse, as the demo keeps it.
    void readStock()
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT goods_id, whse_id, sum(qty) FROM stock GROUP BY goods_id, whse_id"));
        while (q.next()) {
            const qint64 goods = q.value(0).toLongLong();
            perGoods[goods] += q.value(2).toDouble();
            perWhse[{goods, q.value(1).toLongLong()}] += q.value(2).toDouble();
            total += q.value(2).toDouble();
        }
    }

    QHash<qint64, double> perGoods;
    QHash<std::pair<qint64, qint64>, double> perWhse;
    double total = 0;
};

TEST_F(DemoStockQueryTest, StockPerGoodsAndWarehouseOpensTheDetail)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    readStock();
    ASSERT_GT(total, 0) << "the demo firm has stock";
    pressMenuEntry(kStockGroup, QStringLiteral("module_%1").arg(StockQueryForm::kModule));
    StockQueryForm *form = waitList<StockQueryForm>();
    ASSERT_NE(form, nullptr) << "the module's route opens the stock query itself";
    FormGridController &ctrl = form->gridCtrl();
    ASSERT_FALSE(ctrl.rows().empty());
    for (const DataRowPtr &row : ctrl.rows()) {
        const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
        SCOPED_TRACE(id);
        EXPECT_NEAR(gridRowValue(row, QStringLiteral("stock_qty")).toDouble(), perGoods.value(id), 1e-6);
        EXPECT_NE(perGoods.value(id), 0) << "zero stock is left out while 零库存 is off";
    }
    auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("stock_qty")) &&
                      std::abs(footer->cell(QStringLiteral("stock_qty"))->total() - total) < 1e-6);

    // A double click on the name opens the goods' stock detail in every warehouse.
    const qint64 first = gridRowInt(ctrl.rows()[0], QStringLiteral("id")).value_or(0);
    clickGridCell(form->grid(), 0, QStringLiteral("name"), Qt::LeftButton, true);
    FormTabController &tabs = FormRoutes::formTabController();
    StockQueryInfoForm *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<StockQueryInfoForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, first);
    EXPECT_EQ(detail->args().whseId, 0);
    tabs.removeAt(tabs.indexOfContent(detail));
    tabs.select(tabs.indexOfContent(form));
    QApplication::processEvents();

    // The spread: one column per warehouse holding the goods' stock there.
    const size_t rowCount = ctrl.rows().size();
    click(form->switchBox(StockQueryForm::swWhse)->box());
    ASSERT_FALSE(Firm::warehouseList.isEmpty());
    // Every listed goods has stock somewhere: its row shows a warehouse once the new page is in.
    const auto spread = [&ctrl] {
        for (const WhseData &w : Firm::warehouseList)
            if (!gridRowText(ctrl.rows()[0], QString::number(*w.id)).isEmpty())
                return true;
        return false;
    };
    EXPECT_EVENTUALLY(!ctrl.isLoading() && ctrl.rows().size() == rowCount && spread());
    QApplication::processEvents();
    for (const DataRowPtr &row : ctrl.rows()) {
        const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
        for (const WhseData &w : Firm::warehouseList) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(id).arg(w.name).toStdString());
            EXPECT_NEAR(gridRowValue(row, QString::number(*w.id)).toDouble(), perWhse.value({id, *w.id}), 1e-6);
        }
    }
    shot(root.get(), QStringLiteral("demo_stock_query"));


}
