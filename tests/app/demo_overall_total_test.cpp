#include "app/demo_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "support/eventually.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// The demo firm's admin opens the business overview from the left menu: the sales of the last 30
// days by day, with the totals in the footer; grouped by staff too, a sales figure opens that
// staff member's sales bills of that day in the bill list. The demo service answers it all.
class DemoOverallTotalTest : public DemoFixture
{
protected:
    static double sumOf(const std::vector<DataRowPtr> &rows, const char *field)
    {
        double sum = 0;
        for (const DataRowPtr &r : rows)
            sum += gridRowValue(r, QString::fromLatin1(field)).toDouble();
        return sum;
    }
};

TEST_F(DemoOverallTotalTest, SalesByDayAndStaffOpenTheirBills)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    pressMenuEntry(5, QStringLiteral("module_%1").arg(OverallTotalForm::kModule));
    OverallTotalForm *form = waitList<OverallTotalForm>();
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    // The seeded sales and their return fall on four days and one more.
    EXPECT_EQ(ctrl.rows().size(), size_t(5));
    const double sales = sumOf(ctrl.rows(), "sale_total");
    EXPECT_GT(sales, 0);
    auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("sale_total")) &&
                      std::abs(footer->cell(QStringLiteral("sale_total"))->total() - sales) < 0.005);
    shot(root.get(), QStringLiteral("demo_overall_total"));

    QTest::mouseClick(form->dimensionList()->item(4)->box(), Qt::LeftButton);
    EXPECT_EVENTUALLY(!ctrl.isLoading() && !ctrl.rows().empty() &&
                      gridRowInt(ctrl.rows()[0], QStringLiteral("owner_id")).value_or(0) > 0);
    int row = -1;
    for (size_t i = 0; i < ctrl.rows().size() && row < 0; ++i)
        if (gridRowValue(ctrl.rows()[i], QStringLiteral("sale_total")).toDouble() > 0)
            row = int(i);
    ASSERT_GE(row, 0);
    const DataRowPtr picked = ctrl.rows()[size_t(row)];
    const QString day = gridRowText(picked, QStringLiteral("date"));
    const qint64 owner = gridRowInt(picked, QStringLiteral("owner_id")).value_or(0);

    clickGridCell(form->grid(), row, QStringLiteral("sale_total"), Qt::LeftButton, true);
    BillListForm *list = nullptr;
    EXPECT_EVENTUALLY((list = dynamic_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())) &&
                      list->gridCtrl().isInit && !list->gridCtrl().isLoading() && !list->gridCtrl().rows().empty());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, QList<qint64>{4});
    ASSERT_TRUE(list->args().drawerData && list->args().drawerData->owner);
    EXPECT_EQ(list->args().drawerData->owner->id, owner);
    for (const DataRowPtr &bill : list->gridCtrl().rows()) {
        EXPECT_EQ(gridRowInt(bill, QStringLiteral("type_id")), std::optional<qint64>(4));
        EXPECT_TRUE(gridRowText(bill, QStringLiteral("date")).startsWith(day)) << day.toStdString();
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
