#include "pages/home/block/block_sale_trend.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/sale_trend/sale_trend_page.h"
#include "sales_block_fixture.h"
#include "widgets/chart/two_line_chart.h"
#include "widgets/editor/click_item.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>

namespace {

const QString kTrendPath = QStringLiteral("home/block/sale_trend");

SaleTrendData row(const char *date, double sale, double cash)
{
    SaleTrendData r;
    r.date = QString::fromLatin1(date);
    r.saleTotal = sale;
    r.cashMoney = cash;
    return r;
}

Json rowsJson(const QList<SaleTrendData> &rows)
{
    Json out = Json::array();
    for (const SaleTrendData &r : rows)
        out.push_back(Json{{"date", r.date->toStdString()}, {"sale_total", *r.saleTotal}, {"cash_money", *r.cashMoney}});
    return out;
}

class BlockSaleTrendTest : public PhoneBlockFixture
{
};

} // namespace

// The value axis grows the largest figure by a fifth and cuts it to whole tens, so anything below
// 8.33 gives an upper bound of 0; where the bounds meet, or a line would stand above them, the axis
// reaches the largest value shown, at least one unit high.
TEST(BlockSaleTrendBounds, GrowByAFifthAndCutToTens)
{
    struct Case
    {
        const char *name;
        QList<SaleTrendData> rows;
        double upper, lower;
        double axisTop;
    };
    const QList<Case> cases{
        {"no rows", {}, 0, 0, 1},
        {"1234", {row("2026-12-20", 1234, 600), row("2026-12-19", 80, 1000)}, 1480, 0, 1480},
        {"all below 8.33", {row("2026-12-20", 8.3, 2), row("2026-12-19", 5, 8.33)}, 0, 0, 8.33},
        {"just above", {row("2026-12-20", 8.34, 0)}, 10, 0, 10},
        {"a line above the bound", {row("2026-12-20", 16, 3)}, 10, 0, 16},
        {"a refund", {row("2026-12-20", 500, -50)}, 600, -60, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [upper, lower] = BlockSaleTrend::bounds(c.rows);
        EXPECT_DOUBLE_EQ(upper, c.upper);
        EXPECT_DOUBLE_EQ(lower, c.lower);
        EXPECT_EQ(BlockSaleTrend::axisRange(c.rows), std::make_pair(c.lower, c.axisTop));
    }
}

// "日" asks for 30 days and labels them by day of month, "月" for 12 months labelled by their
// number, the oldest on the left; the sums add every row; the selected tab again asks nothing.
TEST_F(BlockSaleTrendTest, DaysAndMonthsAskTheirRowsAndLabelThemOldestFirst)
{
    server.onJson("GET", kTrendPath,
                  ok(rowsJson({row("2026-12-21", 1234, 200), row("2026-12-20", 300, 450.5), row("2026-12-09", 0, 0)})));
    BlockSaleTrend *block = showBlock<BlockSaleTrend>();
    EXPECT_EQ(block->chart()->params().bottomLabels, QStringList());
    EXPECT_EQ(block->saleLabel()->text(), QStringLiteral("¥0.00"));
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->saleLabel()->text(), QStringLiteral("¥1534.00"));
    EXPECT_EQ(block->cashLabel()->text(), QStringLiteral("¥650.50"));
    EXPECT_EQ(salesBlockOnlyQuery(server, kTrendPath),
              (QStringList{"date_type=day", "page=1", "page_size=30", "begin_date=", "end_date="}));
    EXPECT_EQ(block->upperBound(), 1480);
    EXPECT_EQ(block->lowerBound(), 0);
    EXPECT_EQ(block->chart()->params().bottomLabels, (QStringList{"9", "20", "21"}));
    EXPECT_EQ(block->chart()->firstSeries()->points(), (QList<QPointF>{{0, 0}, {1, 300}, {2, 1234}}));
    EXPECT_EQ(block->chart()->secondSeries()->points(), (QList<QPointF>{{0, 0}, {1, 450.5}, {2, 200}}));
    auto *axis = qobject_cast<QCategoryAxis *>(block->chart()->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 1480);
    stillCharts(block);
    shot(QStringLiteral("block_sale_trend_phone"));

    server.clearRequests();
    server.onJson("GET", kTrendPath, ok(rowsJson({row("2026-12", 900, 100), row("2026-11", 50, 70), row("", 1, 1)})));
    QTest::mouseClick(block->tabs()->tab(1), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(block->chart()->params().bottomLabels, (QStringList{"", "11", "12"}));
    EXPECT_EQ(block->kind(), QStringLiteral("month"));
    EXPECT_EQ(salesBlockOnlyQuery(server, kTrendPath),
              (QStringList{"date_type=month", "page=1", "page_size=12", "begin_date=", "end_date="}));
    QTest::mouseClick(block->tabs()->tab(1), Qt::LeftButton);
    (void)block->loadData(); // a refresh keeps the month view
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kTrendPath).size(), 2);
    EXPECT_EQ(salesBlockQuery(server.requestsTo(kTrendPath).last()).value(0), QStringLiteral("date_type=month"));

    EXPECT_FALSE(block->loadFailed());

    // Back to days; a failed load shows no zeros as if they were sales: what was shown stays
    // under the failure notice.
    const QString sales = block->saleLabel()->text();
    const auto points = block->salePoints();
    const auto range = block->axisRange();
    server.onJson("GET", kTrendPath, Json{{"retCode", -1}, {"msg", "服务暂不可用"}});
    QTest::mouseClick(block->tabs()->tab(0), Qt::LeftButton);
    EXPECT_EVENTUALLY(block->loadFailed());
    EXPECT_EQ(salesBlockQuery(server.requestsTo(kTrendPath).last()).value(2), QStringLiteral("page_size=30"));
    EXPECT_EQ(block->saleLabel()->text(), sales);
    EXPECT_NE(sales, QStringLiteral("¥0.00"));
    EXPECT_EQ(block->salePoints(), points);
    EXPECT_EQ(block->axisRange(), range);
}

// A tap on the chart opens the trend report: the phone's page here.
TEST_F(BlockSaleTrendTest, ATapOnTheChartOpensTheTrendPage)
{
    server.onJson("GET", kTrendPath, ok(rowsJson({row("2026-12-21", 10, 20)})));
    BlockSaleTrend *block = showBlock<BlockSaleTrend>();
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->chart()->params().bottomLabels, QStringList{"21"});
    QTest::mouseClick(block->chartArea(), Qt::LeftButton, {}, block->chartArea()->rect().center());
    EXPECT_EVENTUALLY(qobject_cast<SaleTrendPage *>(phoneTop()) != nullptr) << toastTexts().join(u'|').toStdString() << " top " << (phoneTop() ? phoneTop()->metaObject()->className() : "none");
}

class BlockSaleTrendDesktopTest : public SalesBlockFixture
{
};

// On the desktop the same tap opens the trend form as a work-area tab.
TEST_F(BlockSaleTrendDesktopTest, ATapOnTheChartOpensTheTrendFormAsATab)
{
    server.onJson("GET", kTrendPath, ok(rowsJson({row("2026-12-21", 10, 20), row("2026-12-20", 30, 0)})));
    auto *block = showBlock(new BlockSaleTrend);
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->chart()->params().bottomLabels, (QStringList{"20", "21"}));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    stillCharts(block);
    saveShot(*block, QStringLiteral("block_sale_trend_desktop"));
    QTest::mouseClick(block->chart(), Qt::LeftButton, {}, block->chart()->rect().center());
    EXPECT_EVENTUALLY_EQ(built.size(), 1);
    EXPECT_EQ(built.value(0).route, QStringLiteral("SaleTrendForm"));
    EXPECT_EQ(tabTitles().size(), 2);
}
