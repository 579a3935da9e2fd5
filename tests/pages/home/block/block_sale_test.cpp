#include "pages/home/block/block_sale.h"

#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "sales_block_fixture.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/tab_bar/number_animation.h"

#include <QVariantAnimation>

namespace {

const QString kSalePath = QStringLiteral("home/block/sale");

Json saleAnswer(qint64 count, double total, qint64 backCount, double backTotal)
{
    return Json{{"count", count}, {"qty", 9}, {"total", total}, {"back_count", backCount}, {"back_total", backTotal}};
}

class BlockSaleTest : public SalesBlockFixture
{
protected:
    void SetUp() override
    {
        SalesBlockFixture::SetUp();
        Firm::foreSaleData = BlockSaleData{};
    }

    void TearDown() override
    {
        Firm::foreSaleData = BlockSaleData{};
        SalesBlockFixture::TearDown();
    }

    // The count runs to its end at once: the test moves the animation's clock, it does not wait.
    static void finishCount(BlockSale *block)
    {
        QVariantAnimation *animation = block->amount()->animation();
        animation->setCurrentTime(animation->duration());
    }

    // Loads the block with answer and waits for the figures to show.
    void load(BlockSale *block, const Json &answer, const QString &countText)
    {
        server.onJson("GET", kSalePath, answer);
        (void)block->loadData();
        EXPECT_EVENTUALLY_EQ(block->countLabel()->text(), countText);
    }
};

} // namespace

// The block shows the last figures of the run until the answer, counts from the amount shown to
// the new one in 500 ms and, once there above 0, leaves its figures for the next block; a day
// without sales shows zeros and leaves the kept figures alone.
TEST_F(BlockSaleTest, CountsFromTheLastShownFiguresAndKeepsThemOnlyAboveZero)
{
    Firm::foreSaleData = BlockSaleData{.backCount = 1, .backTotal = 20, .count = 3, .qty = 9, .total = 50};
    auto *block = showBlock(new BlockSale);
    EXPECT_EQ(server.requestsTo(kSalePath).size(), 0); // the host loads it, not the block
    EXPECT_EQ(block->countLabel()->text(), QStringLiteral("共 3 笔"));
    EXPECT_EQ(block->receiptsLabel()->text(), QStringLiteral("销售回款共 1 笔，合计 ¥20.00"));
    EXPECT_EQ(block->amount()->value(), 50);
    EXPECT_FALSE(block->saleData().qty);
    EXPECT_EQ(block->amount()->animation()->duration(), 500);

    load(block, ok(saleAnswer(5, 300, 2, 99.5)), QStringLiteral("共 5 笔"));
    EXPECT_EQ(block->receiptsLabel()->text(), QStringLiteral("销售回款共 2 笔，合计 ¥99.50"));
    EXPECT_EQ(block->amount()->end(), 300);
    saveShot(*block, QStringLiteral("block_sale_desktop"));
    // Until the count arrives the kept figures are the old ones.
    block->amount()->animation()->setCurrentTime(250);
    EXPECT_GT(block->amount()->value(), 50);
    EXPECT_LT(block->amount()->value(), 300);
    EXPECT_EQ(Firm::foreSaleData.total, 50);
    finishCount(block);
    EXPECT_EQ(block->amount()->value(), 300);
    EXPECT_EQ(Firm::foreSaleData.total, 300);
    EXPECT_EQ(Firm::foreSaleData.count, 5);
    EXPECT_EQ(Firm::foreSaleData.backCount, 2);
    EXPECT_EQ(Firm::foreSaleData.backTotal, 99.5);

    // A block made later in the run starts from them.
    auto *later = showBlock(new BlockSale);
    EXPECT_EQ(later->amount()->value(), 300);
    EXPECT_EQ(later->countLabel()->text(), QStringLiteral("共 5 笔"));

    // No sales today: zeros everywhere, whether the answer has zeros or no figures at all.
    for (const Json &none : {ok(saleAnswer(0, 0, 0, 0)), ok(Json::object())}) {
        auto *empty = showBlock(new BlockSale);
        load(empty, none, QStringLiteral("共 0 笔"));
        EXPECT_EQ(empty->receiptsLabel()->text(), QStringLiteral("销售回款共 0 笔，合计 ¥0.00"));
        finishCount(empty);
        EXPECT_EQ(empty->amount()->value(), 0);
        EXPECT_EQ(Firm::foreSaleData.total, 300);
        EXPECT_EQ(Firm::foreSaleData.count, 5);
    }

    // A refusal keeps what the block shows.
    server.onJson("GET", kSalePath, Json{{"retCode", -1}, {"msg", "服务暂不可用"}});
    const qsizetype before = server.requestsTo(kSalePath).size();
    (void)later->loadData();
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kSalePath).size(), before + 1);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("服务暂不可用")));
    EXPECT_EQ(later->countLabel()->text(), QStringLiteral("共 5 笔"));
}

// The receipts line opens today's receipts, the reload button asks again, and a press anywhere
// else on the card opens the goods sales, on the desktop too.
TEST_F(BlockSaleTest, TheCardsTapsOpenTheirPages)
{
    server.onJson("GET", kSalePath, ok(saleAnswer(2, 120, 1, 40)));
    auto *block = showBlock(new BlockSale);
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->countLabel()->text(), QStringLiteral("共 2 笔"));

    QTest::mouseClick(block->reloadButton(), Qt::LeftButton, {}, block->reloadButton()->rect().center());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kSalePath).size(), 2);
    EXPECT_EQ(topPage(), host);

    QTest::mouseClick(block->receiptsLabel(), Qt::LeftButton, {}, block->receiptsLabel()->rect().center());
    SaleTrendDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<SaleTrendDetailPage *>(topPage())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().type, QStringLiteral("P"));
    EXPECT_EQ(detail->args().startTime, TimeUtils::dayStart());
    EXPECT_EQ(detail->args().endTime, TimeUtils::dayEnd());
    (void)Routes::inst().back();
    EXPECT_EVENTUALLY_EQ(topPage(), host);

    // The amount passes the press on to the card.
    QTest::mouseClick(block->amount(), Qt::LeftButton, {}, block->amount()->rect().center());
    EXPECT_EVENTUALLY(qobject_cast<GoodsSaleListPage *>(topPage()) != nullptr);
}
