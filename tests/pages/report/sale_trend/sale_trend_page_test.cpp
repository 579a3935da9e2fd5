#include "pages/report/sale_trend/sale_trend_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/chart/two_line_chart.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QScrollBar>
#include <QUrl>

namespace {

// count days back from 2024-05-31, each selling 10 and taking 4.
Json days(int first, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        // Counts back from the last day of May, so days(0, 30) covers 2024-05-31 to 2024-05-02 and
        // days(30, 29) goes on from 2024-05-01 to 2024-04-03 without a gap or a repeat.
        const QDate day = QDate(2024, 5, 31).addDays(-(first + i));
        rows.push_back(Json{{"date", day.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                            {"sale_total", 10},
                            {"cash_money", 4},
                            {"id", first + i + 1}});
    }
    return rows;
}

} // namespace

// The trend page in the phone layout against the stand-in's trend path.
class SaleTrendPageTest : public PhoneScreenFixture
{
protected:
    // The handler reads answer and hold when a request arrives, not when it is registered, so a
    // test may set them after SetUp and change them between two requests.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.on("GET", "home/block/sale_trend", [this](const StandinServer::Request &r) {
            const QString type = r.query.queryItemValue(QStringLiteral("date_type"));
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            StandinServer::Reply reply = StandinServer::Reply::json(ok(answer(type, page)));
            reply.held = hold;
            return reply;
        });
    }

    // Lets go of any reply still held, as when a test stopped before releasing it, while the base
    // fixture is still up.
    void TearDown() override
    {
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    // Opens the page and waits for its first load to end. It asks for no rows, so it also serves a
    // failed answer; tests that need the row widgets wait for entries() themselves.
    SaleTrendPage *open()
    {
        (void)Routes::inst().to<SaleTrendPage>({});
        SaleTrendPage *page = nullptr;
        // A page that has not begun to load is not loading either, so a request must have been
        // seen as well.
        EXPECT_EVENTUALLY((page = qobject_cast<SaleTrendPage *>(phoneTop())) && page->footer() &&
                          !page->paging().loading && !requests().isEmpty());
        return page;
    }

    QList<StandinServer::Request> requests() const
    {
        return server.requestsTo(QStringLiteral("home/block/sale_trend"));
    }

    static QString value(const StandinServer::Request &r, const char *key)
    {
        return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
    }

    // The names on the chart's horizontal axis from left to right; empty if there is no chart or
    // no category axis.
    static QStringList labels(SaleTrendPage *page)
    {
        if (!page->chart())
            return {};
        const auto axes = page->chart()->chart()->axes(Qt::Horizontal);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.front());
        return axis ? axis->categories() : QStringList();
    }

    // Waits until the list is long enough to scroll, as a bar with range 0 would not move and so
    // would trigger nothing.
    static void scrollToEnd(SaleTrendPage *page)
    {
        QScrollBar *bar = page->list()->verticalScrollBar();
        EXPECT_EVENTUALLY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
    }

    // A picture for a person to look at, once the chart's lines have grown in; nothing is checked
    // on it, so the wait races nothing.
    void picture(const QString &name) const
    {
        QTest::qWait(SaleTrendPage::kAnimationMs * 3);
        root()->grab().save(artefactPath(name));
    }

    // The rows for a date type and page; no rows unless a test sets its own.
    std::function<Json(const QString &type, int page)> answer = [](const QString &, int) { return Json::array(); };
    // While true, replies to arriving requests are kept back until releaseHeld().
    bool hold = false;
};

// Day pages of 30: a full page lets a scroll to the end ask for the next, a page of 29 ends the
// list; the totals and the chart cover every row loaded.
TEST_F(SaleTrendPageTest, DaysLoadPageByPageUntilAShortPage)
{
    // Page 2 has 29 rows, one short of the page size, which is what ends the list.
    answer = [](const QString &, int page) { return page == 1 ? days(0, 30) : days(30, 29); };
    SaleTrendPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(value(requests()[0], "date_type"), QStringLiteral("day"));
    EXPECT_EQ(value(requests()[0], "page"), QStringLiteral("1"));
    EXPECT_EQ(value(requests()[0], "page_size"), QStringLiteral("30"));
    EXPECT_EVENTUALLY_EQ(page->entries().size(), qsizetype(30));
    EXPECT_FALSE(page->paging().noMore);
    // 30 days of 10 sold and 4 taken give 300 and 120.
    EXPECT_EQ(page->saleTotalText()->text(), QStringLiteral("300"));
    EXPECT_EQ(page->cashTotalText()->text(), QStringLiteral("120"));
    picture(QStringLiteral("sale_trend_page.png"));

    scrollToEnd(page);
    // Both are awaited, so the checks below see the finished second load.
    EXPECT_EVENTUALLY(page->paging().noMore && !page->paging().loading);
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(value(requests()[1], "page"), QStringLiteral("2"));
    EXPECT_EQ(page->rows().size(), 59);
    // The totals run over both pages: 59 x 10 = 590 and 59 x 4 = 236.
    EXPECT_EQ(page->saleTotal(), 590);
    EXPECT_EQ(page->cashTotal(), 236);
    EXPECT_EQ(page->salePoints().size(), 59);
    EXPECT_EQ(page->footer()->shownText(), QStringLiteral("全部共59条数据"));

    // The list is complete: another scroll asks nothing.
    page->list()->verticalScrollBar()->setValue(0);
    scrollToEnd(page);
    // Runs the pending events so that the scroll is handled before the requests are counted.
    QApplication::processEvents();
    EXPECT_EQ(requests().size(), 2);
}

TEST_F(SaleTrendPageTest, AShortFirstPageEndsTheList)
{
    // The same 29 rows answer any page, so a needless second load would show up as a second
    // request.
    answer = [](const QString &, int) { return days(0, 29); };
    SaleTrendPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->entries().size(), qsizetype(29));
    EXPECT_TRUE(page->paging().noMore);
    EXPECT_EQ(page->footer()->shownText(), QStringLiteral("全部共29条数据"));
    scrollToEnd(page);
    QApplication::processEvents();
    EXPECT_EQ(requests().size(), 1);
}

// The tab to months empties the list and the totals and asks page 1 of 12 months; a tab chosen
// while the day load runs is loaded when that ends, and the day rows are never shown.
TEST_F(SaleTrendPageTest, MonthTabReloadsAfterTheRunningLoad)
{
    // The two kinds differ in count and amounts, so day rows left behind after the switch would
    // spoil the checks on rows and totals.
    answer = [](const QString &type, int) {
        if (type == u"month")
            return Json::array({Json{{"date", "2024-05"}, {"sale_total", 900}, {"cash_money", 300}}});
        return days(0, 30);
    };
    // Set before the page opens, so that its first reply is the one held. open() is no use here,
    // since it waits for the load to end.
    hold = true;
    (void)Routes::inst().to<SaleTrendPage>({});
    SaleTrendPage *page = nullptr;
    // The held reply proves that the day request has reached the server and its load is still
    // running when the tab is clicked.
    EXPECT_EVENTUALLY((page = qobject_cast<SaleTrendPage *>(phoneTop())) && page->tabBar() && server.heldCount() == 1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->footer()->showsSpinner());
    // Affects later requests only: the day reply stays held until releaseHeld(), while the month
    // reply will go out at once.
    hold = false;
    QTest::mouseClick(page->tabBar()->tab(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(requests().size(), 1); // one load at a time
    // Ends the day load, which lets the waiting month load start.
    server.releaseHeld();
    // Two requests alone would not do, as the second may still be running.
    EXPECT_EVENTUALLY(requests().size() == 2 && !page->paging().loading);
    EXPECT_EQ(value(requests()[1], "date_type"), QStringLiteral("month"));
    EXPECT_EQ(value(requests()[1], "page"), QStringLiteral("1"));
    EXPECT_EQ(value(requests()[1], "page_size"), QStringLiteral("12"));
    EXPECT_EQ(page->dateType(), QStringLiteral("month"));
    // One month row, without the 30 day rows that came in before it.
    ASSERT_EQ(page->rows().size(), 1);
    EXPECT_EQ(page->saleTotal(), 900);
    EXPECT_EQ(page->cashTotal(), 300);
    EXPECT_EVENTUALLY_EQ(page->entries().size(), qsizetype(1));
    EXPECT_EQ(labels(page), QStringList{QStringLiteral("24-05")});
    // One row is fewer than the 12 of a month page.
    EXPECT_TRUE(page->paging().noMore);
}

// The latest row comes first and stands rightmost in the chart; a row without amounts counts 0.
TEST_F(SaleTrendPageTest, ChartRunsFromTheOldestRowOnTheLeft)
{
    // The older row has no cash_money, to show that a missing amount becomes a point at 0 and not
    // a gap.
    answer = [](const QString &, int) {
        return Json::array({Json{{"date", "2024-05-07"}, {"sale_total", 50}, {"cash_money", 20}},
                            Json{{"date", "2024-05-06"}, {"sale_total", 30}}});
    };
    SaleTrendPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->chart() != nullptr);
    EXPECT_EQ(labels(page), (QStringList{QStringLiteral("05-06"), QStringLiteral("05-07")}));
    // x is the place counted from the oldest row: 05-06 with 30 stands at 0, 05-07 with 50 at 1,
    // the reverse of the answer's order.
    EXPECT_EQ(page->salePoints(), (QList<QPointF>{{0, 30}, {1, 50}}));
    EXPECT_EQ(page->cashPoints(), (QList<QPointF>{{0, 0}, {1, 20}}));
    // 20 from the later row and 0 from the one without cash.
    EXPECT_EQ(page->cashTotal(), 20);
    EXPECT_EQ(page->chart()->firstSeries()->color(), currentTheme().primary);
    EXPECT_EQ(page->chart()->secondSeries()->color(), QColor::fromRgba(0xFFEEA300));
    EXPECT_EQ(page->chartArea()->height(), SaleTrendPage::kChartHeight);
    picture(QStringLiteral("sale_trend_page_chart.png"));
}

// With no row there is no chart; the footer counts none.
TEST_F(SaleTrendPageTest, AFailedTrendShowsNoChart)
{
    // Takes the place of the handler from SetUp, so answer is not used in this test.
    server.onJson("GET", "home/block/sale_trend", Json{{"retCode", -1}, {"msg", "失败"}});
    SaleTrendPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->chart(), nullptr);
    // A failed load ends the paging just as a short page does.
    EXPECT_TRUE(page->paging().noMore);
    EXPECT_EQ(page->footer()->shownText(), QStringLiteral("全部共0条数据"));
    EXPECT_EQ(page->saleTotalText()->text(), QStringLiteral("0"));
}

// An amount opens the bills of its day or month and kind.
TEST_F(SaleTrendPageTest, AnAmountOpensTheBillsOfItsPeriod)
{
    answer = [](const QString &type, int) {
        return type == u"month" ? Json::array({Json{{"date", "2024-05"}, {"sale_total", 900}, {"cash_money", 300}}})
                                : days(24, 1); // 2024-05-07
    };
    // The detail page's own rows do not matter here, only the request it sends, so an empty list
    // is enough.
    server.onJson("GET", "report/sale_trend/detail", ok(Json::array()));
    SaleTrendPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->entries().size(), qsizetype(1));

    struct Case
    {
        const char *name;
        int tab;
        const char *button;
        const char *start;
        const char *end;
        const char *type;
    };
    // The day case comes first because the page opens on the day tab. A month reaches from its
    // first day to the last second of its last, here the 31st.
    const Case cases[] = {
        {"day sales", 0, "saleTrendRowSale", "2024-05-07 00:00:00.000", "2024-05-07 23:59:59.000", "S"},
        {"month receipts", 1, "saleTrendRowCash", "2024-05-01 00:00:00.000", "2024-05-31 23:59:59.000", "P"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (page->tabBar()->selectedIndex() != c.tab) {
            QTest::mouseClick(page->tabBar()->tab(c.tab), Qt::LeftButton);
            // The day list also has a single entry and is idle, so the wait could pass before the
            // switch; the date 2024-05 shows that the month row has arrived.
            EXPECT_EVENTUALLY(!page->paging().loading && page->entries().size() == 1 &&
                              page->rows().value(0).date == std::optional<QString>(QStringLiteral("2024-05")));
        }
        // Requests add up over the cases, so the new one is recognised by the count growing by
        // one.
        const int before = int(server.requestsTo(QStringLiteral("report/sale_trend/detail")).size());
        auto *button = page->entries().value(0)->findChild<QWidget *>(QString::fromLatin1(c.button));
        click(button);
        SaleTrendDetailPage *detail = nullptr;
        // Waits for the page and its request, so that last() below is the request of this click.
        EXPECT_EVENTUALLY((detail = qobject_cast<SaleTrendDetailPage *>(phoneTop())) != nullptr &&
                          server.requestsTo(QStringLiteral("report/sale_trend/detail")).size() == before + 1);
        const StandinServer::Request sent = server.requestsTo(QStringLiteral("report/sale_trend/detail")).last();
        EXPECT_EQ(value(sent, "start_time"), QString::fromLatin1(c.start));
        EXPECT_EQ(value(sent, "end_time"), QString::fromLatin1(c.end));
        EXPECT_EQ(value(sent, "type"), QString::fromLatin1(c.type));
        // The next case clicks the trend page's tabs, so that page must be on top again.
        Routes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
    }
}

// What a row's date stands for, and what stops it.
TEST_F(SaleTrendPageTest, DetailRangesAndAxisLabels)
{
    struct Case
    {
        const char *date;
        const char *type;
        // Both ends are empty where no range can be made from the date.
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        const char *label;
    };
    // February 2024 ends on the 29th, so the end has to come from the calendar. There is no month
    // 13: "2024-13" gives no range, and its label is the text unchanged.
    const Case cases[] = {
        {"2024-05-07", "day", QDateTime(QDate(2024, 5, 7), QTime(0, 0)),
         QDateTime(QDate(2024, 5, 7), QTime(23, 59, 59)), "05-07"},
        {"2024-05", "month", QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
         QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)), "24-05"},
        {"2024-02", "month", QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), "24-02"},
        {"2024-13", "month", std::nullopt, std::nullopt, "2024-13"},
        {"", "day", std::nullopt, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // Called on the class without a page, so nothing has to be opened or loaded for these
        // cases.
        const auto args =
            SaleTrendPage::detailArgs(QString::fromLatin1(c.date), QString::fromLatin1(c.type), QStringLiteral("S"));
        EXPECT_EQ(args.has_value(), c.start.has_value());
        // The check above does not stop the test, so both sides are tested before they are
        // dereferenced.
        if (args && c.start) {
            EXPECT_EQ(args->startTime, *c.start);
            EXPECT_EQ(args->endTime, *c.end);
            EXPECT_EQ(args->type, QStringLiteral("S"));
        }
        // Also checked for the dates without a range: the axis needs a label for each row, even
        // one that cannot be opened.
        EXPECT_EQ(SaleTrendPage::axisLabel(QString::fromLatin1(c.date), QString::fromLatin1(c.type)),
                  QString::fromLatin1(c.label));
    }
}
