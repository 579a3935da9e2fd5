#include "app/demo_fixture.h"

#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "support/eventually.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <QVariantAnimation>

namespace {

constexpr int kStockGroup = 3;

// The demo firm's admin opens the purchase-sale-stock report from the stock menu: over the last
// 30 days every goods closes on what the demo's stock table holds, its opening and four movements
// adding up to it. A double click opens the goods' detail on the row's figures and its bills; a
// period chosen there asks the goods' figures for it, which the list then reports over too.
class DemoGoodsJxcTest : public DemoFixture
{
protected:
    double stockOf(qint64 goodsId)
    {
        return db()
            .scalar(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE goods_id = ?"), {goodsId})
            .toDouble();
    }

    // What the placed bills of the types dated from `from` on moved of the goods.
    double movedSince(qint64 goodsId, const QDate &from, const QString &types)
    {
        return db()
            .scalar(QStringLiteral("SELECT coalesce(sum(m.qty), 0) FROM bill_move m JOIN bill b ON b.id = "
                                   "m.bill_id WHERE m.goods_id = ? AND b.status >= 1 AND b.date >= ? AND "
                                   "b.type_id IN (%1)")
                        .arg(types),
                    {goodsId, from.toString(Qt::ISODate)})
            .toDouble();
    }

    static int rowWithGoods(const std::vector<DataRowPtr> &rows, qint64 goodsId)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (gridRowInt(rows[i], QStringLiteral("goods_id")) == goodsId)
                return int(i);
        return -1;
    }

    // Picks an entry of the period picker's menu, as the user does.
    static void pickPeriod(DateScopeCombo *combo, const QString &text)
    {
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo->pickerButton(), Qt::LeftButton);
        ASSERT_NE(combo->menuSheet().panel(), nullptr);
        if (QVariantAnimation *grow = combo->menuSheet().growAnimation())
            grow->setCurrentTime(grow->duration());
        QApplication::processEvents();
        ExButton *found = nullptr;
        for (ExButton *entry : combo->menuEntries())
            if (qobject_cast<QLabel *>(entry->label())->text() == text)
                found = entry;
        ASSERT_NE(found, nullptr) << text.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
};

TEST_F(DemoGoodsJxcTest, TheListClosesOnTheStockAndItsDetailFollowsAPeriodChosenThere)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    pressMenuEntry(kStockGroup, QStringLiteral("module_%1").arg(GoodsJxcListForm::kModule));
    GoodsJxcListForm *list = waitList<GoodsJxcListForm>();
    ASSERT_NE(list, nullptr) << "the module's route opens the report itself";
    FormGridController &ctrl = list->gridCtrl();
    int moving = -1;
    const std::vector<DataRowPtr> rows = ctrl.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DataRowPtr &row = rows[i];
        const qint64 id = gridRowInt(row, QStringLiteral("goods_id")).value_or(0);
        SCOPED_TRACE(id);
        const double closing = cellNumber(row, "final_qty");
        EXPECT_NEAR(closing, stockOf(id), 1e-6);
        EXPECT_NEAR(cellNumber(row, "up_qty") + cellNumber(row, "pur_qty") + cellNumber(row, "sale_qty") +
                        cellNumber(row, "trans_qty") + cellNumber(row, "adj_qty"),
                    closing, 1e-6);
        if (moving < 0 && cellNumber(row, "pur_qty") != 0 && cellNumber(row, "sale_qty") != 0)
            moving = int(i);
    }
    ASSERT_GE(moving, 0) << "the demo's bills bought and sold some goods in the last 30 days";
    const DataRowPtr row = rows[size_t(moving)];
    const qint64 goodsId = gridRowInt(row, QStringLiteral("goods_id")).value_or(0);
    const QString name = gridRowText(row, QStringLiteral("goods_name"));
    EXPECT_NEAR(cellNumber(row, "sale_qty"), movedSince(goodsId, QDate::currentDate().addDays(-30), "4, 5"), 1e-6);
    // The footer's sums follow the first page.
    EXPECT_EVENTUALLY(!list->totals().empty());
    shot(root.get(), QStringLiteral("demo_goods_jxc_list"));

    clickGridCell(list->grid(), moving, QStringLiteral("goods_name"), Qt::LeftButton, true);
    FormTabController &tabs = FormRoutes::formTabController();
    GoodsJxcInfoForm *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsJxcInfoForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, name + QStringLiteral("进销存详情"));
    EXPECT_EQ(detail->model(), list->model());
    EXPECT_EQ(detail->totalItem().goodsId, goodsId);
    EXPECT_EQ(detail->totalItem().purQty, cellNumber(row, "pur_qty"));
    EXPECT_EVENTUALLY(detail->grid() && detail->gridCtrl().isInit && !detail->gridCtrl().isLoading() &&
                      !detail->gridCtrl().rows().empty());
    for (const DataRowPtr &bill : detail->gridCtrl().rows())
        EXPECT_GE(gridRowText(bill, QStringLiteral("date")), QDate::currentDate().addDays(-30).toString(Qt::ISODate));

    // Today: the goods' sums for today become the header, the history keeps today's bills.
    pickPeriod(detail->periodPicker(), QStringLiteral("今天"));
    const QDate today = QDate::currentDate();
    const double soldToday = movedSince(goodsId, today, "4, 5");
    EXPECT_EVENTUALLY(!detail->gridCtrl().isLoading() && std::abs(detail->totalItem().saleQty - soldToday) < 1e-6 &&
                      std::abs(detail->totalItem().purQty - movedSince(goodsId, today, "1, 2")) < 1e-6);
    const GoodsJxcListData &t = detail->totalItem();
    EXPECT_NEAR(t.upQty + t.purQty + t.saleQty + t.transQty + t.adjQty, stockOf(goodsId), 1e-6);
    for (const DataRowPtr &bill : detail->gridCtrl().rows())
        EXPECT_EQ(gridRowText(bill, QStringLiteral("date")), today.toString(Qt::ISODate));
    ASSERT_TRUE(list->filter().begDate.has_value());
    EXPECT_EQ(list->filter().begDate->date(), today) << "the list shares the detail's filter";
    shot(root.get(), QStringLiteral("demo_goods_jxc_detail"));

    // Back in the list, its next reload reports over today.
    tabs.select(tabs.indexOfContent(list));
    QApplication::processEvents();
    list->reload();
    EXPECT_EVENTUALLY(
        !ctrl.isLoading() && rowWithGoods(ctrl.rows(), goodsId) >= 0 &&
        std::abs(cellNumber(ctrl.rows()[size_t(rowWithGoods(ctrl.rows(), goodsId))], "sale_qty") - soldToday) < 1e-6);
    // The sums of the reload cover the whole query over today: all of today's sales, and
    // closing on all the stock there is.
    const double soldByAll = db().scalar(QStringLiteral("SELECT coalesce(sum(m.qty), 0) FROM bill_move m JOIN bill b "
                                                        "ON b.id = m.bill_id WHERE b.status >= 1 AND b.date >= ? AND "
                                                        "b.type_id IN (4, 5)"),
                                         {today.toString(Qt::ISODate)})
                                 .toDouble();
    const double allStock = db().scalar(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock")).toDouble();
    EXPECT_EVENTUALLY(
        std::abs(GoodsJxcListForm::totalOf(list->totals(), QStringLiteral("sale_qty")) - soldByAll) < 1e-6 &&
        std::abs(GoodsJxcListForm::totalOf(list->totals(), QStringLiteral("final_qty")) - allStock) < 1e-6);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
