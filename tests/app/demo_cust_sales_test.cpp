#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/customer/cust_total_info_form.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "support/eventually.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The demo firm's admin opens the customer sales report of the last 30 days, finds a customer
// who bought and returned, and opens that customer's sales: the header and the footer tell the
// same story as the report's row, and a bill opens from its row. The demo service answers it all.
class DemoCustSalesTest : public DemoFixture
{
protected:
    static int rowNamed(FormGridController &ctrl, const QString &name)
    {
        const std::vector<DataRowPtr> rows = ctrl.rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (gridRowText(rows[i], QStringLiteral("name")) == name)
                return int(i);
        return -1;
    }

    static double footer(FormGridController &ctrl, const char *field)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        return -1;
    }

    static double number(FormGridController &ctrl, int row, const char *field)
    {
        return gridRowValue(ctrl.rows()[size_t(row)], QString::fromLatin1(field)).toDouble();
    }
};

TEST_F(DemoCustSalesTest, ACustomerWhoBoughtAndReturnedOpensItsSales)
{
    startAsAdmin();
    auto *list = openList<CustTotalListForm>(QStringLiteral("CustTotalListForm"));
    ASSERT_NE(list, nullptr);
    FormTabController &tabs = FormRoutes::formTabController();
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("客户统计"));

    // The seeded sale to 上海华联超市: 10 and 3 pieces on one bill, 1 of them returned.
    const QString name = QStringLiteral("上海华联超市");
    const int row = rowNamed(list->gridCtrl(), name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(number(list->gridCtrl(), row, "qty"), 12);
    EXPECT_EQ(number(list->gridCtrl(), row, "count"), 1) << "one sales bill";
    double listQty = 0;
    for (size_t i = 0; i < list->gridCtrl().rows().size(); ++i)
        listQty += number(list->gridCtrl(), int(i), "qty");
    EXPECT_EVENTUALLY_EQ(footer(list->gridCtrl(), "qty"), listQty);
    shot(root.get(), QStringLiteral("demo_cust_total_list"));

    clickGridCell(list->grid(), row, QStringLiteral("name"), Qt::LeftButton, true);
    CustTotalInfoForm *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<CustTotalInfoForm *>(tabs.selectedContent())) != nullptr &&
                      detail->grid() && detail->gridCtrl().isInit && !detail->gridCtrl().isLoading() &&
                      detail->gridCtrl().rows().size() == 2 && detail->summary().has_value());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, name + QStringLiteral("销售详情"));
    const QStringList figures = detail->figureTexts();
    EXPECT_TRUE(figures.contains(QStringLiteral("13\n销售数量"))) << figures.join(u'|').toStdString();
    EXPECT_TRUE(figures.contains(QStringLiteral("1\n退货数量"))) << figures.join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(footer(detail->gridCtrl(), "qty"), 12.0);
    EXPECT_EVENTUALLY_EQ(footer(detail->gridCtrl(), "total"), number(list->gridCtrl(), row, "total"));
    EXPECT_EVENTUALLY_EQ(footer(detail->gridCtrl(), "profit"), number(list->gridCtrl(), row, "profit"));
    // Its bills, the newest first: the return, then the sale.
    QList<qint64> types;
    for (const DataRowPtr &r : detail->gridCtrl().rows())
        types << gridRowInt(r, QStringLiteral("type_id")).value_or(0);
    EXPECT_EQ(types, QList<qint64>({5, 4}));
    shot(root.get(), QStringLiteral("demo_cust_total_info"));

    // The sale opens in the goods bill form, with both bills to step through.
    const qint64 billId = gridRowInt(detail->gridCtrl().rows()[1], QStringLiteral("id")).value_or(0);
    clickGridCell(detail->grid(), 1, QStringLiteral("tp_name"), Qt::LeftButton, true);
    GoodsBillForm *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<GoodsBillForm *>(tabs.selectedContent())) != nullptr &&
                      bill->bm().id == billId);
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    EXPECT_EQ(bill->args().nextBillList->size(), 2);
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("cust_sale"))) << path.toStdString();
}

} // namespace
