#include "app/demo_fixture.h"

#include "model/goods_total_model.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "widgets/list/list_footer.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

using DemoPhoneJxcExpTest = DemoFixture;

// The whole program under the phone layout against the demo service: the shelf-life warnings show
// the seeded batches with each goods' own totals, and the purchase-sale-stock detail of a goods
// that moved closes at the stock the movements add up to; the service answers every path they
// call.
TEST_F(DemoPhoneJxcExpTest, TheBatchWarningsAndTheStockMovementsOfAGoods)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);

    (void)Routes::inst().toNamed(QStringLiteral("BatchExpQueryPage"), QVariantMap{{"expState", 0}});
    BatchExpQueryPage *batches = nullptr;
    EXPECT_EVENTUALLY((batches = qobject_cast<BatchExpQueryPage *>(top())) != nullptr && !batches->loading &&
                      !batches->listData.isEmpty());
    ASSERT_NE(batches, nullptr);
    QMap<qint64, double> qtyOf;
    for (const StockBatchExpData &row : batches->listData)
        qtyOf[row.goodsId.value_or(0)] += row.qty.value_or(0);
    for (const StockBatchExpData &row : batches->listData)
        EXPECT_DOUBLE_EQ(row.sumQty.value_or(0), qtyOf.value(row.goodsId.value_or(0))) << row.goodsId.value_or(0);
    shot(batches->window(), QStringLiteral("demo_phone_batch_exp"));
    (void)Routes::inst().back();
    EXPECT_EVENTUALLY(top() != batches);

    // A goods that moved in the last 30 days, as the goods page finds it.
    auto model = std::make_shared<GoodsTotalModel>();
    model->init30DayRange();
    const QList<GoodsJxcListData> moved = QCoro::waitFor(model->getGoodsJxcList(std::nullopt, 1, 20));
    ASSERT_FALSE(moved.isEmpty()) << "the demo firm's goods moved";
    (void)Routes::inst().to<GoodsJxcInfoPage>({.record = moved.first(), .model = model});
    GoodsJxcInfoPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsJxcInfoPage *>(top())) != nullptr && !detail->busy() &&
                      !detail->history().isEmpty());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->history().isEmpty());
    const GoodsJxcListData &t = detail->totals();
    EXPECT_DOUBLE_EQ(GoodsJxcInfoPage::closingQty(t), t.finalQty);
    EXPECT_EQ(detail->endLine()->shownText(), QStringLiteral("全部共%1条数据").arg(detail->history().size()));
    shot(detail->window(), QStringLiteral("demo_phone_goods_jxc_info"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
