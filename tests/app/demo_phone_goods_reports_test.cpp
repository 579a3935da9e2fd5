/*
 * Follows the goods sales report from the totals down to a single bill: goods list, goods detail,
 * its customers, one customer's sales, the bill. The test first stores its own goods and a bill
 * selling them, before logging in, so that the first report request already counts them. Each page
 * is opened by tapping a row or line of the one before, and the ids stored at the start identify
 * the right row on the way.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

namespace {

// Clicks the centre of the widget. A null widget fails the test but returns only from this helper.
void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

using DemoPhoneGoodsReportsTest = DemoFixture;

// The phone goods sales totals against the demo service: 25 goods sold today page past the first
// 20; a goods' detail counts its customer, whose list of one opens that customer's sales of the
// period, and a sale there opens its bill.
TEST_F(DemoPhoneGoodsReportsTest, SalesTotalsPageOnAndLeadToAGoodsCustomerAndItsBill)
{
    // Today's seeded sale, its first line copied onto 25 new goods in one placed bill.
    const QList<DemoBills::Saved> seeded = DemoBills::savedBills(db());
    const DemoBills::Saved *latest = nullptr;
    // Picks the placed sale with the latest date, the higher id deciding between equal dates: of
    // bills 8 and 9 on one day, 9 is taken. The pointer refers into the seeded list, which has to
    // outlive its last use in the customer check.
    for (const DemoBills::Saved &b : seeded)
        if (b.typeId == 4 && b.status >= 1 &&
            (!latest || b.date > latest->date || (b.date == latest->date && b.id > latest->id)))
            latest = &b;
    ASSERT_NE(latest, nullptr);
    const Json templateLine = latest->doc["goods"][0];
    const std::optional<Json> templateGoods =
        db().record(QStringLiteral("goods"), DemoBills::whole(templateLine, "id"));
    ASSERT_TRUE(templateGoods);
    Json doc = latest->doc;
    // Without its id and numbers the copied document is saved as a new bill and leaves the seeded
    // one alone.
    for (const char *key : {"id", "code", "bill_code"})
        doc.erase(key);
    doc["goods"] = Json::array();
    constexpr int kGoods = 25;
    for (int i = 0; i < kGoods; ++i) {
        Json g = *templateGoods;
        // Ids run from 7000 to 7024 and codes from E2E-00 to E2E-24, the index padded to two
        // digits. Id 7000 is the one looked up in the report later.
        g["id"] = 7000 + i;
        g["code"] = QStringLiteral("E2E-%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        g["name"] = QStringLiteral("联测货品%1").arg(i).toStdString();
        db().putRecord(QStringLiteral("goods"), g);
        // Only id, code and name are replaced; price, quantity and the other fields stay those of
        // the seeded line.
        Json line = templateLine;
        line["id"] = g["id"];
        line["code"] = g["code"];
        line["name"] = g["name"];
        doc["goods"].push_back(line);
    }
    const DemoUser maker{1, 1, QString::fromLatin1(kAdmin), QStringLiteral("管理员"), true, Json::object()};
    const Json saved = DemoBills::saveBill(db(), doc, maker, true);
    const qint64 billId = DemoBills::whole(saved, "id");
    ASSERT_GT(billId, 0);

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("GoodsSaleListPage"));
    GoodsSaleListPage *totals = nullptr;
    // Exactly 20 rows means the first page alone has loaded, with more goods waiting.
    EXPECT_EVENTUALLY((totals = qobject_cast<GoodsSaleListPage *>(top())) != nullptr && !totals->loading() &&
                      totals->rows().size() == 20);
    ASSERT_NE(totals, nullptr);
    EXPECT_FALSE(totals->allLoaded());
    shot(totals->window(), QStringLiteral("demo_phone_goods_sale_list"));

    // Scrolled to its end, the list asks for page 2 and ends with it.
    QScrollBar *bar = totals->rowsView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(!totals->loading() && totals->allLoaded() && totals->rows().size() > 20);
    // At least 25 rather than exactly, since seeded goods sold in the same period are listed too.
    EXPECT_GE(totals->rows().size(), kGoods);

    // One of the new goods: its detail over the same filter.
    int row = -1;
    // Searched by id because the position depends on how the report sorts its rows. The same index
    // then selects the row's widget, so data and widgets must be in the same order.
    for (int i = 0; i < totals->rows().size() && row < 0; ++i)
        if (DemoBills::whole(totals->rows()[i], "id") == 7000)
            row = i;
    ASSERT_GE(row, 0);
    const QList<QWidget *> rowWidgets = totals->rowWidgets();
    ASSERT_GT(rowWidgets.size(), row);
    totals->rowsView()->scrollArea()->ensureWidgetVisible(rowWidgets[row]);
    tap(rowWidgets[row]);
    GoodsSaleInfoPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsSaleInfoPage *>(top())) != nullptr && !detail->busy() &&
                      !detail->history().isEmpty());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 7000);
    EXPECT_EQ(detail->totalModel(), totals->model());
    shot(detail->window(), QStringLiteral("demo_phone_goods_sale_info"));

    // Its customers: the one of today's bill.
    tap(detail->partnerLine());
    GoodsTpTotalPage *partners = nullptr;
    // The new goods were sold in one bill only, so a single customer is expected, the one copied
    // from the seeded sale.
    EXPECT_EVENTUALLY((partners = qobject_cast<GoodsTpTotalPage *>(top())) != nullptr && !partners->loading &&
                      partners->listData.size() == 1);
    ASSERT_NE(partners, nullptr);
    EXPECT_EQ(partners->listData[0].tpId.get(), latest->tpId);
    shot(partners->window(), QStringLiteral("demo_phone_goods_tp_total"));

    // That customer's sales of the period, and the bill among them.
    ASSERT_FALSE(partners->rowWidgets().isEmpty());
    tap(partners->rowWidgets().first());
    CustSaleInfoPage *sales = nullptr;
    EXPECT_EVENTUALLY((sales = qobject_cast<CustSaleInfoPage *>(top())) != nullptr && !sales->busy() &&
                      !sales->history().isEmpty());
    ASSERT_NE(sales, nullptr);
    int billRow = -1;
    // The customer has other sales, at least the seeded one copied above, so the bill is found by
    // the id its saving returned.
    for (int i = 0; i < sales->history().size() && billRow < 0; ++i)
        if (sales->history()[i].id.get() == billId)
            billRow = i;
    ASSERT_GE(billRow, 0);
    const QList<QWidget *> historyRows = sales->historyRows();
    ASSERT_GT(historyRows.size(), billRow);
    sales->content()->scrollArea()->ensureWidgetVisible(historyRows[billRow]);
    tap(historyRows[billRow]);
    BillInfoPage *bill = nullptr;
    // The id is part of the wait, so a bill page showing another bill doesn't pass.
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(top())) != nullptr && bill->loaded() &&
                      bill->bm().id == billId);
    ASSERT_NE(bill, nullptr);
    shot(bill->window(), QStringLiteral("demo_phone_goods_report_bill"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
