/*
 * Checks the figures of the analysis grid against sums the test reads from the demo database
 * itself. The expected stock, purchases and sales are read before any box is ticked, and the same
 * numbers then serve all three groupings. tick() moves from one grouping to the next and waits for
 * the reload. The order matters, as the second tick adds to the first.
 */
#include "app/demo_fixture.h"

#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "support/eventually.h"
#include "util/prefs.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QSqlQuery>

#include <cmath>

// The demo firm's admin opens the stock-flow analysis: with nothing ticked one row sums the whole
// firm, its closing stock the demo's stock now and its purchases and sales what the placed bills
// of the last 30 days moved; ticked by warehouse, then also by goods, the rows split it, and the
// footer keeps the whole.
class DemoGoodsAnalysisTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        // The ticks must not carry over to the next start: with a remembered group the list would
        // open split, while the test waits for exactly one row.
        Prefs::getInstance().remove(StockAnalysisForm::kGroupKey);
        DemoFixture::TearDown();
    }

    // What placed bills of the types moved since the day.
    double moved(const QString &since, const QString &types)
    {
        // The type list is put into the text because one placeholder binds one value, not a list;
        // the day is bound. Without a matching move, coalesce turns the null sum into 0.
        QSqlQuery q = db().exec(QStringLiteral("SELECT coalesce(sum(m.qty), 0) FROM bill_move m JOIN bill b "
                                               "ON b.id = m.bill_id WHERE b.status >= 1 AND b.date >= ? "
                                               "AND b.type_id IN (%1)")
                                    .arg(types),
                                {since});
        q.next();
        return q.value(0).toDouble();
    }

    // The stock of one warehouse, or of the whole firm for 0: the first half of the condition then
    // holds for every row.
    double stockIn(qint64 whse)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE (? = 0 OR whse_id = ?)"),
                                {whse, whse});
        q.next();
        return q.value(0).toDouble();
    }

    static double number(const DataRowPtr &row, const char *field)
    {
        return gridRowValue(row, QString::fromLatin1(field)).toDouble();
    }

    void tick(StockAnalysisForm *form, int code)
    {
        clickThroughWindow(form->groupBoxes()->item(code));
        // Both are awaited, since the new group alone does not mean its rows have arrived; reading
        // earlier could still meet the old ones.
        EXPECT_EVENTUALLY(form->groups().contains(code) && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }
};

TEST_F(DemoGoodsAnalysisTest, RowsSplitTheFirmsStockAndMovements)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    auto *form = openList<StockAnalysisForm>(QStringLiteral("StockAnalysisForm"), QVariant(), size_t(1));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->filter().begDate);
    const QString since = form->filter().begDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const double stock = stockIn(0), purchased = moved(since, QStringLiteral("1,2")),
                 sold = moved(since, QStringLiteral("4,5"));
    // These guards keep the comparisons from passing on an empty demo, and the sold rate below
    // divides by the purchases.
    ASSERT_GT(stock, 0);
    ASSERT_GT(purchased, 0) << "the demo's purchases of the last weeks";
    ASSERT_LT(sold, 0) << "sales go out";

    const DataRowPtr whole = form->gridCtrl().rows()[0];
    EXPECT_NEAR(number(whole, "final_qty"), stock, 1e-6);
    EXPECT_NEAR(number(whole, "pur_qty"), purchased, 1e-6);
    EXPECT_NEAR(number(whole, "sale_qty"), sold, 1e-6);
    // Sales count as negative, so plain addition closes the balance: 20 opening, 40 bought and -10
    // sold give 50.
    EXPECT_NEAR(number(whole, "up_qty") + number(whole, "pur_qty") + number(whole, "sale_qty") +
                    number(whole, "trans_qty") + number(whole, "adj_qty"),
                stock, 1e-6)
        << "the opening stock and the movements make the closing stock";
    EXPECT_NEAR(number(whole, "avg_qty"), (number(whole, "up_qty") + stock) / 2, 1e-3);
    // The sign is turned to get a positive rate: 10 sold of 40 bought gives 0.25.
    EXPECT_NEAR(number(whole, "sold_rate"), -sold / purchased, 1e-3);
    EXPECT_GT(number(whole, "stock_count"), 0);
    EXPECT_GT(number(whole, "sale_count"), 0);

    auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    // False while the column has no sum, so it can be polled before the footer is filled.
    const auto footerIs = [footer](const char *field, double v) {
        const DataSumColumn *c = footer->cell(QString::fromLatin1(field));
        return c && std::abs(c->total() - v) < 1e-6;
    };
    EXPECT_EVENTUALLY(footerIs("final_qty", stock) && footerIs("pur_qty", purchased));

    // By warehouse: one row for each warehouse holding or moving stock, each its own stock.
    tick(form, StockAnalysisForm::byWhse);
    ASSERT_FALSE(form->gridCtrl().rows().empty());
    double purchases = 0;
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        const qint64 whse = gridRowInt(row, QStringLiteral("whse_id")).value_or(0);
        SCOPED_TRACE(whse);
        // A missing id became 0 above, and stockIn(0) would compare the row with the whole firm.
        EXPECT_NE(whse, 0);
        EXPECT_FALSE(gridRowText(row, QStringLiteral("whse_name")).isEmpty());
        EXPECT_NEAR(number(row, "final_qty"), stockIn(whse), 1e-6);
        purchases += number(row, "pur_qty");
    }
    // A warehouse with purchases but no row would pass the loop unseen and show up only in this
    // sum.
    EXPECT_NEAR(purchases, purchased, 1e-6);

    // Then by goods too: each goods in each warehouse, named by its code and name.
    tick(form, StockAnalysisForm::byGoods);
    // The first box stays ticked, so the rows are now pairs of warehouse and goods.
    EXPECT_EQ(form->groups(), (QList<int>{StockAnalysisForm::byWhse, StockAnalysisForm::byGoods}));
    ASSERT_GT(form->gridCtrl().rows().size(), size_t(1));
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        const qint64 goods = gridRowInt(row, QStringLiteral("goods_id")).value_or(0);
        const qint64 whse = gridRowInt(row, QStringLiteral("whse_id")).value_or(0);
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(goods).arg(whse).toStdString());
        EXPECT_FALSE(gridRowText(row, QStringLiteral("code")).isEmpty());
        EXPECT_NEAR(number(row, "final_qty"), db().stockQty(goods, std::nullopt, whse), 1e-6);
    }
    EXPECT_EVENTUALLY(footerIs("final_qty", stock) && footerIs("pur_qty", purchased));
    shot(root.get(), QStringLiteral("demo_goods_analysis"));
}
