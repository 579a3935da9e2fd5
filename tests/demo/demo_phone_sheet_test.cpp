// The stock batches the phone goods entry sheet reloads, through the bill model and the real client.
#include "demo/demo_admin_fixture.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"

#include <QSqlQuery>

namespace {

class DemoPhoneSheetTest : public DemoAdminFixture
{
};

TEST_F(DemoPhoneSheetTest, BatchesInStockOfTheLinesWarehouse)
{
    // Batch goods are goods with a non-empty batch code in warehouse 1; the first one found serves
    // for the whole test.
    QSqlQuery q = db->exec(QStringLiteral("SELECT goods_id FROM stock WHERE batch <> '' AND whse_id = 1 LIMIT 1"));
    ASSERT_TRUE(q.next()) << "the demo seeds batch goods";
    const qint64 goodsId = q.value(0).toLongLong();
    // SQL adds up stock rows that share a batch, so the expected map holds one total per code.
    QSqlQuery sums =
        db->exec(QStringLiteral("SELECT batch, sum(qty) FROM stock WHERE goods_id = ? AND whse_id = 1 GROUP BY batch"),
                 {goodsId});
    QMap<QString, double> expected;
    while (sums.next())
        expected.insert(sums.value(0).toString(), sums.value(1).toDouble());

    BM bm;
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = goodsId;
    line->batchState = true;
    line->whseId = 1;
    // The list is filled by a coroutine; it has to finish before the loop below reads the batches.
    QCoro::waitFor(line->fillStockBatchList());
    QMap<QString, double> got;
    for (const StockGoodsBatchData &b : line->stockBatchList) {
        got.insert(b.code, b.qty.get());
        if (b.code == QStringLiteral("B20261101"))
            EXPECT_EQ(b.prodDate, QStringLiteral("2026-11-01"));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 2);

    // The spare warehouse holds none.
    line->whseId = 3;
    // The same line is filled a second time, so this also shows that the two batches of the first
    // fill do not stay behind.
    QCoro::waitFor(line->fillStockBatchList());
    EXPECT_TRUE(line->stockBatchList.isEmpty());
}

} // namespace
