/*
 * Opens the purchase and sales details of one goods and compares header figures, footer totals and
 * rows with sums taken straight from the saved bills. goodsOfFirstBill picks the goods from a
 * return bill, savedQty works out the expected quantities, and open puts the form in a tab and
 * waits for the expected number of rows. Purchases are bill type 1 and their returns type 2; sales
 * are type 4 and their returns type 5. In the first test the order counts, since the return is
 * redated in the database between the two openings.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "model/goods_total_model.h"
#include "support/eventually.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

namespace {

// The demo firm's admin opens one goods' purchase detail, as the goods reports and the dashboard
// do: with a report's model of the last 30 days, and without one. The demo's saved bills decide
// what the header, the totals and the rows show, and a row opens its bill.
class DemoGoodsTotalInfoTest : public DemoFixture
{
protected:
    // The goods of the first saved bill of the type, as the bill holds it.
    struct Goods
    {
        qint64 id = 0;
        QString name, code;
    };
    Goods goodsOfFirstBill(qint64 type)
    {
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.typeId == type && !DemoBills::list(b.doc, "goods").empty()) {
                const Json &g = DemoBills::list(b.doc, "goods").front();
                return {DemoBills::whole(g, "id"), DemoBills::text(g, "name"), DemoBills::text(g, "code")};
            }
        // Reached when no bill of the type lists any goods; the id stays 0, and the tests stop on
        // that.
        return {};
    }

    // What the saved bills of the type hold of the goods, in base units.
    double savedQty(qint64 type, qint64 goodsId)
    {
        // Bills with a status below 1 do not count, and a goods on several lines is summed over
        // all of them.
        double qty = 0;
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.typeId == type && b.status >= 1)
                for (const Json &g : DemoBills::list(b.doc, "goods"))
                    if (DemoBills::whole(g, "id") == goodsId)
                        for (const Json &item : DemoBills::list(g, "item_list"))
                            qty += DemoBills::baseQty(item);
        return qty;
    }

    // rows is the number of bills expected and is part of the wait, so in the first test a form
    // still holding the 2 rows of the earlier opening cannot pass for the one with 1. The wait is
    // non-fatal, so callers check the returned pointer for null.
    GoodsTotalInfoForm *open(const QString &totalType, const Goods &g, std::shared_ptr<GoodsTotalModel> model,
                             size_t rows)
    {
        FormRoutes::inst().newTab(new GoodsTotalInfoForm({.totalType = totalType,
                                                          .goodsId = g.id,
                                                          .name = g.name,
                                                          .code = g.code,
                                                          .photo = std::nullopt,
                                                          .model = std::move(model)}),
                                  QStringLiteral("GoodsTotalInfoForm"),
                                  QVariantMap{{QStringLiteral("totalType"), totalType}}, g.name + QStringLiteral("详情"));
        GoodsTotalInfoForm *form = nullptr;
        FormTabController &tabs = FormRoutes::formTabController();
        EXPECT_EVENTUALLY((form = qobject_cast<GoodsTotalInfoForm *>(tabs.selectedContent())) != nullptr &&
                          form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows && form->summary().has_value());
        return form;
    }

    // Gives -1 when no column has the field, which cannot be mistaken for a net purchase, since
    // that is asserted to be above 0.
    static double footer(FormGridController &ctrl, const char *field)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        return -1;
    }

    // Keeps the order of the rows, so comparing the list checks the sorting as well as the types;
    // a row without a type gives 0.
    static QList<qint64> types(FormGridController &ctrl)
    {
        QList<qint64> out;
        for (const DataRowPtr &r : ctrl.rows())
            out << gridRowInt(r, QStringLiteral("type_id")).value_or(0);
        return out;
    }
};

TEST_F(DemoGoodsTotalInfoTest, APurchasedAndReturnedGoodsShowsItsBillsWithAndWithoutAReportsPeriod)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    // The goods of the seeded purchase return: bought, then partly sent back.
    const Goods goods = goodsOfFirstBill(2);
    ASSERT_GT(goods.id, 0);
    const double bought = savedQty(1, goods.id), returned = savedQty(2, goods.id);
    // These two checks keep the net above 0 and different from the amount bought, so a total that
    // ignored the return would show up. With 10 bought and 3 returned the footer must come to 7,
    // not 10.
    ASSERT_GT(bought, returned);
    ASSERT_GT(returned, 0);
    // QString::number writes 12.0 as 12, the form the header texts are compared in.
    const auto number = [](double v) { return QString::number(v); };

    // From the dashboard: no period, every bill of the goods.
    GoodsTotalInfoForm *all = open(QStringLiteral("进货"), goods, nullptr, 2);
    ASSERT_NE(all, nullptr);
    QStringList figures = all->figureTexts();
    EXPECT_EQ(figures.value(0), number(bought) + QStringLiteral("\n进货数量")) << figures.join(u'|').toStdString();
    EXPECT_TRUE(figures.contains(number(returned) + QStringLiteral("\n退货数量"))) << figures.join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(footer(all->gridCtrl(), "qty"), bought - returned);
    EXPECT_EQ(types(all->gridCtrl()), QList<qint64>({2, 1})) << "the newest bill first";
    shot(root.get(), QStringLiteral("demo_goods_total_info_purchase"));

    // The return moved back beyond the last 30 days: a report's 30-day period leaves it out.
    const qint64 returnId = gridRowInt(all->gridCtrl().rows()[0], QStringLiteral("id")).value_or(0);
    db().exec(QStringLiteral("UPDATE bill SET date = ? WHERE id = ?"),
              {QDate::currentDate().addDays(-60).toString(Qt::ISODate), returnId});
    auto model = std::make_shared<GoodsTotalModel>();
    model->init30DayRange();
    GoodsTotalInfoForm *recent = open(QStringLiteral("进货"), goods, model, 1);
    ASSERT_NE(recent, nullptr);
    figures = recent->figureTexts();
    // contains compares whole entries, so a figure of 10 with the same caption would not match
    // this 0.
    EXPECT_TRUE(figures.contains(QStringLiteral("0\n退货数量"))) << figures.join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(footer(recent->gridCtrl(), "qty"), bought);
    EXPECT_EQ(types(recent->gridCtrl()), QList<qint64>({1}));

    // The purchase opens in the goods bill form.
    const qint64 billId = gridRowInt(recent->gridCtrl().rows()[0], QStringLiteral("id")).value_or(0);
    clickGridCell(recent->grid(), 0, QStringLiteral("tp_name"), Qt::LeftButton, true);
    FormTabController &tabs = FormRoutes::formTabController();
    GoodsBillForm *bill = nullptr;
    // The form alone is not enough: its bill id must match too, so the wait holds until it shows
    // the bill that was clicked.
    EXPECT_EVENTUALLY((bill = qobject_cast<GoodsBillForm *>(tabs.selectedContent())) != nullptr &&
                      bill->bm().id == billId);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 1);
    // Fatal, since the next line dereferences the optional; the one entry expected there matches
    // the single row in the grid.
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    EXPECT_EQ(bill->args().nextBillList->size(), 1);
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("goods_pur"))) << path.toStdString();
}

TEST_F(DemoGoodsTotalInfoTest, ASoldAndReturnedGoodsShowsItsNetSales)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    const Goods goods = goodsOfFirstBill(5);
    ASSERT_GT(goods.id, 0);
    const double sold = savedQty(4, goods.id), returned = savedQty(5, goods.id);
    ASSERT_GT(returned, 0);
    // The return keeps its seeded date here, so both bills must fall within the 30 days, giving 2
    // rows.
    auto model = std::make_shared<GoodsTotalModel>();
    model->init30DayRange();
    GoodsTotalInfoForm *form = open(QStringLiteral("销售"), goods, model, 2);
    ASSERT_NE(form, nullptr);
    const QStringList figures = form->figureTexts();
    EXPECT_EQ(figures.value(0), QString::number(sold) + QStringLiteral("\n销售数量")) << figures.join(u'|').toStdString();
    EXPECT_TRUE(figures.contains(QString::number(returned) + QStringLiteral("\n退货数量")));
    EXPECT_EVENTUALLY_EQ(footer(form->gridCtrl(), "qty"), sold - returned);
    // The profit total is the summary's: the sales' profit less what the return took back.
    double rowsProfit = 0;
    for (const DataRowPtr &r : form->gridCtrl().rows())
        rowsProfit += gridRowValue(r, QStringLiteral("profit")).toDouble();
    // The tolerance absorbs differences below half a hundredth: 12.504 against 12.50 passes, 12.51
    // does not.
    EXPECT_EVENTUALLY(std::abs(footer(form->gridCtrl(), "profit") - rowsProfit) < 0.005);
    EXPECT_EQ(types(form->gridCtrl()), QList<qint64>({5, 4}));
    shot(root.get(), QStringLiteral("demo_goods_total_info_sales"));
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("goods_sale"))) << path.toStdString();
}

} // namespace
