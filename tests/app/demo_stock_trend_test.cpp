/*
 * Recomputes the stock projection from the demo database and checks the form's figures against it.
 * Open orders are first summed per goods and date, then the form is opened and its rows are
 * compared with that map and with the stock table. The map must be built before the form opens,
 * since its size is passed to openList. Last, the switch is unticked and the row count is checked
 * against the goods records.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "forms/report/stock/stock_trend_form.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// The demo firm's admin opens the stock trend by its route: the demo service lists the goods with
// open orders, their stock and orders, and the form projects them; unticking the switch lists all.
using DemoStockTrendTest = DemoFixture;

TEST_F(DemoStockTrendTest, ProjectsTheDemoGoodsFromTheirStockAndOpenOrders)
{
    // The open orders of the demo per goods and date, as the service reads them.
    QMap<qint64, QMap<QString, double>> orders;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if ((b.typeId == 3 || b.typeId == 6) && b.status == 1 && !b.ended)
            for (const Json &g : DemoBills::list(b.doc, "goods")) {
                double qty = 0;
                for (const Json &item : DemoBills::list(g, "item_list"))
                    qty += DemoBills::baseQty(item);
                // The first bill read for a goods and date sets the figure; a later one leaves it
                // as it is. Type 3 counts as plus and type 6 as minus, so 5 units on a type 6 bill
                // give -5.
                QMap<QString, double> &byDate = orders[DemoBills::whole(g, "id")];
                if (!byDate.contains(b.date))
                    byDate[b.date] = b.typeId == 3 ? qty : -qty;
            }
    ASSERT_FALSE(orders.isEmpty()) << "the demo has open orders";

    startAsAdmin();
    auto *form = openList<StockTrendForm>(QStringLiteral("StockTrendForm"), QVariant(), size_t(orders.size()));
    ASSERT_NE(form, nullptr);
    // The ISO text has to match the date text of the bills, as it is the key looked up in the
    // orders.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    for (const DataRowPtr &row : rows) {
        const qint64 id = row->cell(QStringLiteral("id"))->value().toLongLong();
        ASSERT_TRUE(orders.contains(id)) << id;
        // A goods without stock rows sums to NULL, which coalesce turns into 0.
        const double stock = db().scalar(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE goods_id = ?"),
                                         {id})
                                 .toDouble();
        EXPECT_DOUBLE_EQ(cellNumber(row, "stock_qty"), stock) << id;
        const double day0 = stock + orders[id].value(today);
        EXPECT_DOUBLE_EQ(cellNumber(row, "date_0"), day0) << id;
        // A date without orders adds 0. With stock 10, -4 today, an average sale of 2 and +5
        // tomorrow, date_0 is 6 and date_1 is 6 - 2 + 5 = 9.
        EXPECT_DOUBLE_EQ(cellNumber(row, "date_1"), day0 - cellNumber(row, "avg_sale") + orders[id].value(tomorrow))
            << id;
    }
    EXPECT_EVENTUALLY(form->chart() != nullptr);
    shot(root.get(), QStringLiteral("demo_stock_trend"));

    auto *box = form->findChild<ExCheckBox *>(QStringLiteral("stockTrendOnlyOrder"));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->box(), Qt::LeftButton);
    const size_t goods = size_t(db().records(QStringLiteral("goods")).size());
    // The list shows one page at most, so the expected count is the smaller of the goods count and
    // the page size.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == std::min<size_t>(goods, StockTrendForm::kPageSize));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
