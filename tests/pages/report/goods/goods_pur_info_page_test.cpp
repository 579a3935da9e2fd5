/*
 * Checks the goods detail page on its purchase side and, for the cost mask, on both sides. The
 * tests open the page through the shared fixture, whose server answers the totals and history
 * requests, and read the shown texts back by object name. Expected numbers are built with the
 * rounding helpers instead of being written out as text. Settings such as failTotals or the cost
 * right have to be in place before open(), because the checks read the page as soon as it returns.
 */
#include "pages/report/goods/goods_pur_info_page.h"

#include "pages/report/goods/goods_info_detail_fixture.h"
#include "util/pub_function.h"
#include "widgets/text/total_text.h"

using ReportPageSupport::query;

using GoodsPurInfoPageTest = GoodsInfoDetailFixture;

TEST_F(GoodsPurInfoPageTest, ShowsThePurchaseFiguresWithoutProfit)
{
    GoodsInfoDetailPage *page = open(Side::purchase);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    const auto infos = server.requestsTo(infoPath(Side::purchase));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(query(infos[0], "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(query(infos[0], "start_time"), QStringLiteral("2024-05-01 00:00:00.000"));
    EXPECT_EQ(query(historyAsked(Side::purchase)[0], "page_size"), QStringLiteral("20"));
    // 12 pieces for 102 in all is the average price of 8.5 that the masking cases below expect on
    // the sales side.
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailQty")), marked(roundToQty(12)));
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailTotal")), marked(roundToCurrency(102)));
    EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailProfit")), QStringLiteral("<none>"));
    EXPECT_EQ(textOf(page->historyRows().value(0), QStringLiteral("goodsDetailRowType")), QStringLiteral("进货退货"));
    EXPECT_EQ(textOf(page->historyRows().value(0), QStringLiteral("goodsDetailRowSummary")), QStringLiteral("<none>"));
    picture(QStringLiteral("goods_pur_info_page"));
}

// Without SKU lines the purchase page still shows the head of the lines with its sort button.
TEST_F(GoodsPurInfoPageTest, TheLinesHeadStaysWithoutLines)
{
    // Failing the totals request is what leaves the page without SKU lines. The sales page in the
    // same state has no sort button at all.
    failTotals = true;
    GoodsInfoDetailPage *page = open(Side::purchase);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(texts(page, QStringLiteral("goodsDetailLineName")).isEmpty());
    ASSERT_NE(page->sortButton(), nullptr);
    EXPECT_TRUE(page->sortButton()->isVisibleTo(page));
}

// Without the cost-price right the cost figures read "***": the gross profit of the sales, and
// of the purchases the average price, the amount, the SKU prices and totals and the bill amounts.
TEST_F(GoodsPurInfoPageTest, WithoutTheCostRightTheCostFiguresAreMasked)
{
    Firm::data.viewCostPrice = false;
    // Head and row figures are highlighted, so their mask goes through marked(); the SKU line
    // shows it bare.
    const QString mask = marked(QStringLiteral("***"));
    struct Case
    {
        Side side;
        QStringList head;       // price, total, returned amount, profit
        QString lineQty;        // the first SKU line's quantity and price
        QString lineTotal;      // its total
        QStringList rowFigures; // amount and profit of the second bill
    };
    // The returned amount, 25.5, stays readable on both sides. The first SKU line is 4 pieces at
    // 8, hence 32.
    const Case cases[] = {
        {Side::sale,
         {marked(roundToCurrency(8.5)), marked(roundToCurrency(102)), marked(roundToCurrency(25.5)), mask},
         roundToQty(4) + QStringLiteral(" x ") + roundToPrice(8),
         roundToTotal(32),
         {QStringLiteral("金额：") + marked(roundToCurrency(17)), QStringLiteral("利润：") + mask}},
        {Side::purchase,
         {mask, mask, marked(roundToCurrency(25.5)), QStringLiteral("<none>")},
         roundToQty(4) + QStringLiteral(" x ***"),
         QStringLiteral("***"),
         {QStringLiteral("金额：") + mask, QStringLiteral("<none>")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.side));
        GoodsInfoDetailPage *page = open(c.side);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
        EXPECT_EQ((QStringList{textOf(page, QStringLiteral("goodsDetailPrice")),
                               textOf(page, QStringLiteral("goodsDetailTotal")),
                               textOf(page, QStringLiteral("goodsDetailBackTotal")),
                               textOf(page, QStringLiteral("goodsDetailProfit"))}),
                  c.head);
        EXPECT_EQ(textOf(page, QStringLiteral("goodsDetailLineQty")), c.lineQty);
        auto *total = page->findChild<TotalText *>(QStringLiteral("goodsDetailLineTotal"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->amountText(), c.lineTotal);
        QWidget *row = page->historyRows().value(1);
        EXPECT_EQ((QStringList{textOf(row, QStringLiteral("goodsDetailRowTotal")),
                               textOf(row, QStringLiteral("goodsDetailRowProfit"))}),
                  c.rowFigures);
        // The page is closed before the next side opens.
        close(page);
    }
}
