#include "app/demo_fixture.h"

#include "pages/bill/info/bill_info_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTest>

namespace {

QList<QWidget *> shownIn(QWidget *page, const char *name)
{
    QList<QWidget *> out;
    for (QWidget *w : page->findChildren<QWidget *>(QString::fromLatin1(name)))
        if (w->isVisible())
            out << w;
    return out;
}

using DemoPhoneStockInfoTest = DemoFixture;

// On the phone, the stock detail of a seeded goods kept in several warehouses: a warehouse card
// narrows the ledger to its warehouse, and a ledger row opens its bill with the rows loaded as
// the bills to step through.
TEST_F(DemoPhoneStockInfoTest, AWarehouseCardNarrowsTheLedgerAndARowOpensItsBill)
{
    QSqlQuery q = db().exec(QStringLiteral(
        "SELECT m.goods_id, count(DISTINCT s.whse_id) AS n FROM bill_move m JOIN stock s ON s.goods_id = m.goods_id "
        "GROUP BY m.goods_id ORDER BY n DESC, m.goods_id LIMIT 1"));
    ASSERT_TRUE(q.next());
    const qint64 goodsId = q.value(0).toLongLong();
    ASSERT_GT(q.value(1).toInt(), 1);

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().to<StockQueryInfoPage>({.goodsId = goodsId, .whseId = 0});
    StockQueryInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<StockQueryInfoPage *>(top())) != nullptr && page->infoLoaded() &&
                      !page->loading && !page->listData.isEmpty());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->whseId(), 0);
    const int allRows = int(page->listData.size());
    QList<QWidget *> cards;
    EXPECT_EVENTUALLY((cards = shownIn(page, "stockWhseCard")).size() > 1);
    ASSERT_GT(cards.size(), 1) << page->findChildren<QWidget *>(QStringLiteral("stockWhseCard")).size();
    shot(page->window(), QStringLiteral("demo_phone_stock_info"));

    // The first card: its warehouse's stock lines and only its ledger rows.
    QTest::mouseClick(cards.first(), Qt::LeftButton, {}, cards.first()->rect().center());
    EXPECT_EVENTUALLY(page->whseIndex() == 0 && page->whseId() != 0 && !page->loading);
    const qint64 whseId = page->whseId();
    ASSERT_NE(whseId, 0);
    EXPECT_EVENTUALLY(!(cards = shownIn(page, "stockWhseCard")).isEmpty() &&
                      cards.first()->property("highlighted").toBool());
    EXPECT_LE(int(page->listData.size()), allRows);
    for (const StockHistoryData &row : page->listData)
        EXPECT_EQ(row.whseId.value_or(0), whseId);

    // A ledger row with a bill: the bill page opens on it, with the loaded rows to step through.
    QList<QWidget *> rows;
    EXPECT_EVENTUALLY(!(rows = shownIn(page, "stockLedgerRow")).isEmpty());
    ASSERT_FALSE(rows.isEmpty());
    const StockHistoryData first = page->listData.first();
    ASSERT_GT(first.billId.value_or(0), 0);
    QTest::mouseClick(rows.first(), Qt::LeftButton, {}, rows.first()->rect().center());
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(top())) != nullptr && bill->loaded());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->bm().id, first.billId.value_or(0));
    EXPECT_EQ(bill->args().typeId, first.billTypeId.get());
    ASSERT_EQ(bill->args().nextBillList.size(), page->listData.size());
    EXPECT_EQ(bill->args().nextBillList.first().id, first.billId.value_or(0));
    shot(bill->window(), QStringLiteral("demo_phone_stock_info_bill"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
