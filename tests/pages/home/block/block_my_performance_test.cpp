/*
 * Drives the performance block with mouse clicks and canned server answers, then checks its texts,
 * its bars, the page it opens and the queries it sends. Control runs from the sum alone, through
 * the trend button that fetches the entries and gives way to the chart, to a bar that opens a
 * member's page. Answers are registered on the fixture's server before the action that asks for
 * them, and its recorded requests are cleared or counted between steps. Replies arrive through the
 * event loop, so results are waited for after a click.
 */
#include "pages/home/block/block_my_performance.h"

#include "forms/bill/common/screen_fixture.h"
#include "sales_block_fixture.h"
#include "pages/report/owner/performance_info_page.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/stacked_bar_chart.h"
#include "widgets/editor/click_item.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QChartView>
#include <QGraphicsRectItem>
#include <QLabel>

namespace {

const QString kPath = QStringLiteral("home/block/my_performance");
const QString kListPath = QStringLiteral("report/performance/list");

// A date-time member of a query as it is sent.
QString kv(const char *key, const QDateTime &t)
{
    // The milliseconds are part of the expected text, so a bound given to the second, such as
    // 23:59:59, must appear as 23:59:59.000.
    QString out = QString::fromLatin1(key);
    out.append(u'=');
    out.append(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    return out;
}

// count entries, one a month from January 2026 on, each worth 100 more than the one before.
Json months(int count)
{
    // months(14) runs from 2026-01-01 with 100 to 2027-02-01 with 1400, so its last two entries
    // fall in the next year.
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"date", QDate(2026, 1, 1).addMonths(i).toString(Qt::ISODate).toStdString()},
                            {"total", 100.0 * (i + 1)}});
    return list;
}

Json member(qint64 id, const char *name, double sales)
{
    // Only the id, the name and the sales vary; the other figures are fixed filler that no check
    // here reads.
    return Json{{"id", id},       {"name", name},   {"sale_total", sales}, {"sale_qty", 1},       {"sale_bill_count", 1},
                {"back_qty", 0}, {"back_total", 0}, {"profit", 0},        {"return_money", 0}};
}

class BlockMyPerformanceTest : public PhoneBlockFixture
{
protected:
    void SetUp() override
    {
        PhoneBlockFixture::SetUp();
        // The id of the user's own row: the tests expect it again as owner_id=7 in the list query
        // and as the id of the opened page.
        Firm::data.ownerId = 7;
    }

    static void settleChart(BlockMyPerformance *block)
    {
        // Lets pending layout and paint events run before bar positions are read or a picture is
        // taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // With animation off the bars stand at their final place. The chart has to exist by now,
        // so callers first wait for it to be non-null.
        block->chart()->view()->chart()->setAnimationOptions(QChart::NoAnimation);
    }
};

} // namespace

// The month is asked without the list and shows the trend button; the button asks again with the
// list and the chart replaces it, at most 13 bars labelled by month; "季" asks for the quarter and
// labels its bars Q1 to Q4.
TEST_F(BlockMyPerformanceTest, TheTrendButtonBringsTheBarsOfMonthsOrQuarters)
{
    server.onJson("GET", kPath, ok(Json{{"sum_total", 1234.5}, {"sale_list", Json::array()}}));
    BlockMyPerformance *block = showBlock<BlockMyPerformance>();
    // Nothing has been loaded yet: the block starts from a zero sum and its month heading.
    EXPECT_EQ(block->sumText()->plainText(), QStringLiteral("¥0.00\n本 月 销售"));
    (void)block->loadData();
    EXPECT_EVENTUALLY_EQ(block->sumText()->plainText(), QStringLiteral("¥1234.50\n本 月 销售"));
    // The order of the entries matters too, since the whole list is compared; get_list=0 is the
    // form sent while no chart is shown.
    EXPECT_EQ(salesBlockOnlyQuery(server, kPath),
              (QStringList{kv("begin_date", TimeUtils::monthStart()), kv("end_date", TimeUtils::monthEnd()),
                           "date_type=month", "get_list=0"}));
    EXPECT_EQ(block->chart(), nullptr);
    ASSERT_NE(block->trendButton(), nullptr);
    stillCharts(block);
    shot(QStringLiteral("block_my_performance_button"));

    // Drops the first request, so that the query checked below is the one the button caused.
    server.clearRequests();
    // One entry more than the chart takes: of the 14, the first 13 stay and February 2027 with
    // 1400 is left out.
    server.onJson("GET", kPath, ok(Json{{"sum_total", 300}, {"sale_list", months(14)}}));
    QTest::mouseClick(block->trendButton(), Qt::LeftButton, {}, block->trendButton()->rect().center());
    EXPECT_EVENTUALLY(block->chart() != nullptr);
    EXPECT_EQ(salesBlockOnlyQuery(server, kPath).value(3), QStringLiteral("get_list=1"));
    EXPECT_EQ(block->trendButton(), nullptr);
    // Asserted and not just expected, because the following checks read the first and last bar.
    ASSERT_EQ(block->chart()->groupCount(), 13);
    // The thirteenth entry is worth 100 * 13, which shows that the cut falls at the end of the
    // list and not at its start.
    EXPECT_EQ(block->barValues().last(), 1300);
    const QStringList labels = block->chart()->groupLabels();
    EXPECT_EQ(labels.first(), QStringLiteral("1月"));
    EXPECT_EQ(labels.last(), QStringLiteral("1月")); // January of the next year
    EXPECT_EQ(labels.value(11), QStringLiteral("12月"));
    // The tip at index 2 belongs to the third entry, 100 * 3, written with two decimals.
    EXPECT_EQ(block->chart()->fixedTips().value(2)->text(), QStringLiteral("300.00"));
    EXPECT_EQ(block->barMax(), 1300);
    settleChart(block);
    stillCharts(block);
    shot(QStringLiteral("block_my_performance_months"));

    server.clearRequests();
    // One entry for each quarter: months 1, 5, 8 and 12 give Q1 to Q4. The August total of 0 still
    // has its bar and label.
    server.onJson("GET", kPath,
                  ok(Json{{"sum_total", 80},
                          {"sale_list", Json::array({Json{{"date", "2026-01-01"}, {"total", 10}},
                                                     Json{{"date", "2026-05-01"}, {"total", 20}},
                                                     Json{{"date", "2026-08-01"}, {"total", 0}},
                                                     Json{{"date", "2026-12-01"}, {"total", 50}}})}}));
    QTest::mouseClick(block->tabs()->tab(1), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(block->sumText()->plainText(), QStringLiteral("¥80.00\n本 季 销售"));
    // The chart is already open, so changing the period asks for the list at once, without another
    // press of the button.
    EXPECT_EQ(salesBlockOnlyQuery(server, kPath),
              (QStringList{kv("begin_date", TimeUtils::quarterStart()), kv("end_date", TimeUtils::quarterEnd()),
                           "date_type=quarter", "get_list=1"}));
    EXPECT_EQ(block->barLabels(), (QStringList{"Q1", "Q2", "Q3", "Q4"}));

    // A refusal keeps what is shown.
    server.onJson("GET", kPath, Json{{"retCode", -1}, {"msg", "服务暂不可用"}});
    (void)block->loadData();
    // Counted since the last clearing: one request from the quarter tab and one from the refused
    // load.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 2);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("服务暂不可用")));
    EXPECT_EQ(block->barLabels().size(), 4);
}

// A bar opens the user's own performance for the month of its entry, also in the quarter view,
// without reloading the block; the sum opens it for the block's period; nothing opens without a row.
TEST_F(BlockMyPerformanceTest, ABarOpensItsMonthAndTheSumTheBlocksPeriod)
{
    // April and May both fall in Q2, so the label alone can't tell which month a bar stands for.
    // The third entry has an empty date and gets an empty label.
    server.onJson("GET", kPath,
                  ok(Json{{"sum_total", 80},
                          {"sale_list", Json::array({Json{{"date", "2026-04-01"}, {"total", 30}},
                                                     Json{{"date", "2026-05-01"}, {"total", 50}},
                                                     Json{{"date", ""}, {"total", 5}}})}}));
    server.onJson("GET", kListPath, ok(Json::array({member(7, "王五", 50)})));
    BlockMyPerformance *block = showBlock<BlockMyPerformance>();
    QTest::mouseClick(block->tabs()->tab(1), Qt::LeftButton);
    // The tab click causes the block's first request; showing the block sent none.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 1);
    // A request is recorded before its answer has been handled, so the data is waited for
    // separately before the button is pressed.
    EXPECT_EVENTUALLY(block->data().has_value());
    QTest::mouseClick(block->trendButton(), Qt::LeftButton, {}, block->trendButton()->rect().center());
    EXPECT_EVENTUALLY(block->chart() != nullptr);
    EXPECT_EQ(block->barLabels(), (QStringList{"Q2", "Q2", ""}));
    settleChart(block);
    // Taken once the chart is up, as the baseline that shows the bar click sends no further
    // request for the block.
    const qsizetype loads = server.requestsTo(kPath).size();

    StackedBarChart *chart = block->chart();
    QWidget *viewport = chart->view()->viewport();
    EXPECT_EQ(chart->groupAt(chart->barCentre(1)), 1);
    // The bar's centre is in the chart's coordinates while the click goes to the view's viewport,
    // so the point is mapped first.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(chart, chart->barCentre(1)));
    PerformanceInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<PerformanceInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    // Bar 1 carries 2026-05-01, so the page must get May alone, not the quarter from April to
    // June.
    const QDateTime may(QDate(2026, 5, 1), QTime(0, 0));
    const QDateTime mayEnd(QDate(2026, 5, 31), QTime(23, 59, 59));
    EXPECT_EQ(page->args().data.id, 7);
    EXPECT_EQ(page->args().startTime, may);
    EXPECT_EQ(page->args().endTime, mayEnd);
    EXPECT_EQ(salesBlockQuery(server.requestsTo(kListPath).value(0)),
              (QStringList{kv("start_time", may), kv("end_time", mayEnd), "owner_id=7", "desc=sale_total"}));
    EXPECT_EQ(server.requestsTo(kPath).size(), loads);
    // Opening a bar also moves the block's own period to that month, although its figures are not
    // loaded again. The sum click below relies on this.
    EXPECT_EQ(block->start(), may);
    (void)PageRoutes::inst().back();
    EXPECT_EVENTUALLY_EQ(phoneTop(), block->parentWidget());

    // The entry without a date opens nothing.
    const qsizetype asked = server.requestsTo(kListPath).size();
    // Waiting for the coroutine to finish makes the unchanged request count conclusive.
    QCoro::waitFor(block->openBar(2));
    EXPECT_EQ(server.requestsTo(kListPath).size(), asked);

    // The sum asks for the block's period, now the bar's month; an answer without rows opens nothing.
    server.onJson("GET", kListPath, ok(Json::array()));
    QTest::mouseClick(block->sumArea(), Qt::LeftButton, {}, block->sumArea()->rect().center());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kListPath).size(), asked + 1);
    EXPECT_EQ(salesBlockQuery(server.requestsTo(kListPath).last()).value(0), kv("start_time", may));
    // A page that must not open can't be waited for, so the event loop gets ten passes to handle
    // the answer before the top page is checked.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(phoneTop(), block->parentWidget());
}

class BlockMyPerformanceDesktopTest : public SalesBlockFixture
{
};

// In the desktop's block column the bars of a year of months fit the column's width.
TEST_F(BlockMyPerformanceDesktopTest, TheMonthsFitTheBlockColumn)
{
    // Twelve entries stay under the limit of 13, so none is cut and each month needs room in the
    // column.
    server.onJson("GET", kPath, ok(Json{{"sum_total", 1200}, {"sale_list", months(12)}}));
    auto *block = showBlock(new BlockMyPerformance);
    QTest::mouseClick(block->trendButton(), Qt::LeftButton, {}, block->trendButton()->rect().center());
    EXPECT_EVENTUALLY(block->chart() != nullptr);
    EXPECT_EQ(block->chart()->groupCount(), 12);
    stillCharts(block);
    saveShot(*block, QStringLiteral("block_my_performance_desktop"));
    // Every value stands over its own bar.
    const QList<QLabel *> &tips = block->chart()->fixedTips();
    ASSERT_EQ(tips.size(), 12);
    // Starts at 1 to compare each value with its left neighbour. Strictly growing centres rule out
    // two values stacked at one place; the index is printed on failure.
    for (int i = 1; i < tips.size(); ++i)
        EXPECT_LT(tips[i - 1]->geometry().center().x(), tips[i]->geometry().center().x()) << i;
}
