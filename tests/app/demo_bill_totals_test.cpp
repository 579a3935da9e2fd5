#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/report_columns.h"
#include "util/prefs.h"
#include "support/eventually.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "forms/list_form_toolbar.h"
#include "widgets/module/module_title_bar.h"
#include <QLabel>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QTest>

namespace {

// The demo firm's admin reads the sales totals and the sales order totals from the route table,
// groups them with the boxes, and opens the bills behind a row; the demo service answers from
// its seeded bills.
class DemoBillTotalsTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        for (const char *key : {"billTotalGroup_4", "billTotalGroup_6", "orderTotalGroup_6"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        DemoFixture::TearDown();
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    template <class Form> static void tick(Form *form, int index)
    {
        ExCheckBox *box = form->groupBoxes()->item(index);
        ASSERT_NE(box, nullptr);
        clickThroughWindow(box);
        EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->groupList().contains(index));
        QApplication::processEvents();
    }

    static void selectTab(QWidget *form)
    {
        for (int i = 0; i < tabs().count(); ++i)
            if (tabs().tabs()[i].content == form)
                tabs().select(i);
        QApplication::processEvents();
    }

    // Double-clicks the first row, which names a bill, and waits for that bill to open.
    template <class Form> static GoodsBillForm *openFirstRowsBill(Form *form)
    {
        const std::optional<qint64> billId = gridRowInt(form->gridCtrl().rows()[0], QStringLiteral("bill_id"));
        EXPECT_TRUE(billId.has_value());
        if (!billId)
            return nullptr;
        clickGridCell(form->grid(), 0, QStringLiteral("qty"), Qt::LeftButton, true);
        GoodsBillForm *bill = nullptr;
        EXPECT_EVENTUALLY((bill = dynamic_cast<GoodsBillForm *>(tabs().selectedContent())) != nullptr);
        if (bill)
            EXPECT_EQ(bill->args().billId, billId);
        return bill;
    }

    static double number(const DataRowPtr &row, const char *field)
    {
        return gridRowValue(row, QString::fromLatin1(field)).toDouble();
    }

    // The placed bills of a type in the demo's database.
    QList<DemoBills::Saved> placed(qint64 type)
    {
        QList<DemoBills::Saved> out;
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.typeId == type && b.status >= 1)
                out << b;
        return out;
    }
};

TEST_F(DemoBillTotalsTest, SalesTotalsGroupedByCustomerOpenTheirBills)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    auto *form = openList<BillTotalForm>(QStringLiteral("BillTotalForm"), QVariantMap{{QStringLiteral("typeId"), 4}},
                                         size_t(1));
    ASSERT_NE(form, nullptr);
    // Ungrouped, the one row is the whole period: its shares are 100% and the footer its figures.
    const DataRowPtr all = form->gridCtrl().rows()[0];
    EXPECT_GT(number(all, "qty"), 0);
    EXPECT_EQ(number(all, "qty"), ReportColumns::footerTotal(form->totals(), QStringLiteral("qty")));
    EXPECT_DOUBLE_EQ(number(all, "qty_pct"), 1);
    EXPECT_NEAR(number(all, "price"), number(all, "cart_total") / number(all, "qty"), 0.01);

    // By customer: one row per customer that bought, whose shares add up to the whole.
    tick(form, BillTotalForm::byPartner);
    QSet<qint64> customers;
    for (const DemoBills::Saved &b : placed(4))
        customers.insert(b.tpId);
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(customers.size()));
    // Each row's share is its part of the whole (as the grid rounds it), and the parts make the whole.
    const double whole = ReportColumns::footerTotal(form->totals(), QStringLiteral("qty"));
    double parts = 0;
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        EXPECT_NEAR(number(row, "qty_pct"), number(row, "qty") / whole, 0.005);
        parts += number(row, "qty");
    }
    EXPECT_DOUBLE_EQ(parts, whole);
    shot(form, QStringLiteral("demo_bill_total_by_customer"));

    // A customer's row opens the bill list of sales and returns of that customer.
    const DataRowPtr first = form->gridCtrl().rows()[0];
    const qint64 customer = gridRowInt(first, QStringLiteral("tp_id")).value_or(0);
    const QString name = gridRowText(first, QStringLiteral("tp_name"));
    clickGridCell(form->grid(), 0, QStringLiteral("qty"), Qt::LeftButton, true);
    BillListForm *list = nullptr;
    EXPECT_EVENTUALLY((list = dynamic_cast<BillListForm *>(tabs().selectedContent())) != nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, (QList<qint64>{4, 5}));
    int expected = 0;
    for (const qint64 type : {4, 5})
        for (const DemoBills::Saved &b : placed(type))
            expected += b.tpId == customer;
    EXPECT_EVENTUALLY(!list->gridCtrl().isLoading() && list->gridCtrl().rows().size() == size_t(expected));
    for (const DataRowPtr &row : list->gridCtrl().rows())
        EXPECT_EQ(gridRowText(row, QStringLiteral("tp_name")), name);

    // Grouped by bill as well (a return is a row of its returned amount), a row opens its bill.
    selectTab(form);
    tick(form, BillTotalForm::byBill);
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(placed(4).size() + placed(5).size()));
    GoodsBillForm *bill = openFirstRowsBill(form);
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

TEST_F(DemoBillTotalsTest, SalesOrderTotalsByDeliveryDateThenByOrder)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    const QList<DemoBills::Saved> orders = placed(6);
    ASSERT_FALSE(orders.isEmpty());
    auto *form = openList<OrderTotalForm>(QStringLiteral("OrderTotalForm"), QVariantMap{{QStringLiteral("typeId"), 6}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->groupList(), QList<int>{0});
    ASSERT_NE(form->toolbar()->titleBar(), nullptr);
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("销售订货统计"));
    QSet<QString> days;
    double ordered = 0;
    for (const DemoBills::Saved &b : orders) {
        days.insert(b.date);
        ordered += b.qty;
    }
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(days.size()));
    EXPECT_EVENTUALLY_EQ(ReportColumns::footerTotal(form->totals(), QStringLiteral("qty")), ordered);
    const DataRowPtr day = form->gridCtrl().rows()[0];
    EXPECT_DOUBLE_EQ(number(day, "lack_qty"), number(day, "qty") - number(day, "arrive_total") - number(day, "end_qty"));
    shot(form, QStringLiteral("demo_order_total_sales"));

    tick(form, OrderTotalForm::byBill);
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(orders.size()));
    GoodsBillForm *bill = openFirstRowsBill(form);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 6);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

} // namespace
