/*
 * Checks the customer trend page, the list of customers behind its counts and the function that
 * turns a named period into a time span. The page tests run on the phone layout against a
 * StandinServer whose answers come from fixture fields read at each request, so a test replaces a
 * field before it opens the page. From there they follow the user's path: from the trend to a
 * count, from the count to its customers, and from a customer to a call or a statement. The span
 * test at the end needs neither page nor server.
 */
#include "pages/report/customer/customer_trend_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "support/recording_opener.h"
#include "support/test_paths.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/chart/stacked_bar_chart.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QUrl>

namespace {

// Wraps data in the envelope of a successful answer, retCode 0.
Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// One row of the trend answer. The counts overlap with the total: in 2024-4, 40 active and 30
// dormant leave 20 of 90 customers in neither group. The capital in "Lazy_count" belongs to the
// key and has to stay.
Json period(const char *date, double all, double fresh, double trade, double lazy)
{
    return Json{{"date", date},         {"all_count", all},   {"new_count", fresh},
                {"trade_count", trade}, {"Lazy_count", lazy}, {"new_trade_count", 1}};
}

// Decodes the value fully, because queryItemValue() may leave characters percent-encoded.
QString query(const StandinServer::Request &r, const char *key)
{
    return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
}

} // namespace

// The customer trend and the customers behind its counts on the phone, against the stand-in: the
// months or quarters the trend answers, the price levels and the customer list.
class CustomerTrendPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // The currency is fixed because the customer rows print it in front of the amount, as in
        // "¥12.5".
        configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        server.on("GET", "home/block/cust_trend", [this](const StandinServer::Request &r) {
            const bool quarter = query(r, "date_type") == u"quarter";
            StandinServer::Reply reply = StandinServer::Reply::json(okAnswer(quarter ? quarters : months));
            reply.held = holdNextTrend;
            // Cleared with the first request, so that the next one is answered at once and
            // overtakes the held one.
            holdNextTrend = false;
            return reply;
        });
        server.on("GET", "base/customer/level_count",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer(levels)); });
        server.on("GET", "report/customer/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer(customers)); });
    }

    void TearDown() override
    {
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    // Opens the page and waits until it is idle and has asked for the price levels. It returns
    // null if another page is on top, so callers check the result.
    CustomerTrendPage *openTrend()
    {
        (void)Routes::inst().to<CustomerTrendPage>({});
        CustomerTrendPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<CustomerTrendPage *>(phoneTop())) && !page->busy() &&
                          !server.requestsTo(QStringLiteral("base/customer/level_count")).isEmpty());
        return page;
    }

    static QString textOf(QWidget *under, const QString &name)
    {
        auto *l = under ? under->findChild<QLabel *>(name) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

    void picture(const QString &name) const
    {
        // Several rounds, since handling one batch of events can post further layout and paint
        // events that the picture should include.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // Presses and releases at the given point, or in the middle when none is given. The point (0,
    // 0) counts as not given. A null widget fails the test but ends just this function, and the
    // caller goes on.
    static void tap(QWidget *w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        const QPoint p = at.isNull() ? w->rect().center() : at;
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }

    // Oldest period first, as the bars show them. The table on the page turns the order round.
    Json months = Json::array({period("2024-4", 90, 8, 40, 30), period("2024-5", 100, 10, 50, 20)});
    Json quarters = Json::array({period("2024-Q2", 100, 30, 60, 10)});
    // Two levels share the largest count: the first is named.
    Json levels = Json::array({Json{{"level_id", 1}, {"level_name", "零售价"}, {"count", 20}},
                               Json{{"level_id", 2}, {"level_name", "批发价"}, {"count", 40}},
                               Json{{"level_id", 3}, {"level_name", "会员价"}, {"count", 40}}});
    Json customers = Json::array();
    bool holdNextTrend = false;
};

TEST_F(CustomerTrendPageTest, ShowsTheTotalTheLevelsTheBarsAndTheTableNewestFirst)
{
    CustomerTrendPage *page = openTrend();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(query(server.requestsTo(QStringLiteral("home/block/cust_trend")).value(0), "date_type"),
              QStringLiteral("month"));
    // The total is that of the last period, 2024-5, and not a sum over the periods.
    EXPECT_EVENTUALLY(page->totalLabel() && page->totalLabel()->text() == u"100");

    // The largest level's share of the customer total, not of the level sum.
    ASSERT_NE(page->ring(), nullptr);
    // Levels 1 and 2, counted from 0, both have 40 customers. A comparison that let a later equal
    // count win would give 2 here.
    EXPECT_EQ(page->largest(), 1);
    EXPECT_EQ(textOf(page->ring(), QStringLiteral("customerTrendShare")), roundToTotal(40) + QStringLiteral("%"));
    EXPECT_EQ(textOf(page->ring(), QStringLiteral("customerTrendLevelName")), QStringLiteral("批发价"));
    EXPECT_EQ(page->ring()->series()->count(), 3);

    // Oldest bar first: dormant, active, then the rest up to the customer total.
    StackedBarChart *bars = page->bars();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->groupCount(), 2);
    // The third part is what remains of the total: 90 - 30 - 40 = 20 for April and 100 - 20 - 50 =
    // 30 for May.
    EXPECT_EQ(bars->segments(0), (QList<double>{30, 40, 20}));
    EXPECT_EQ(bars->segments(1), (QList<double>{20, 50, 30}));
    // The higher of the two stacks, 90 and 100.
    EXPECT_EQ(bars->top(), 100);

    // Touching a bar shows its period and counts.
    // The bars grow in over their animation: the touch is repeated until it meets the first one.
    QWidget *viewport = bars->view()->viewport();
    // The comma expression taps again on each try and then looks at the tooltip. The chart view
    // takes mouse events on its viewport, so the bar's centre is converted to the viewport's
    // coordinates first.
    EXPECT_EVENTUALLY((tap(viewport, viewport->mapFrom(bars, bars->barCentre(0))), bars->tooltip()->isVisible()));
    EXPECT_EQ(bars->tooltip()->text(), QStringLiteral("2024-4\n新增：8\n活跃：40\n沉寂：30"));

    // Three buttons per period, new, active and dormant, with the newest period first: 10, 50, 20
    // for May and then 8, 40, 30 for April.
    QStringList counts;
    for (ExButton *b : page->countButtons())
        counts << b->text();
    EXPECT_EQ(counts, (QStringList{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("20"),
                                   QStringLiteral("8"), QStringLiteral("40"), QStringLiteral("30")}));
    picture(QStringLiteral("customer_trend_page"));
}

// A count opens the customers behind it for its period: the active ones of May 2024.
TEST_F(CustomerTrendPageTest, ACountOpensTheCustomersOfItsPeriod)
{
    // The two customers cover opposite cases. The first has a phone number and a last trade but no
    // picture; the second has a picture but no number, no trade and an empty creation time.
    customers = Json::array({Json{{"id", 31},
                                  {"name", "李四"},
                                  {"tel", "13900000000"},
                                  {"img", ""},
                                  {"create_time", "2024-01-02 08:00:00"},
                                  {"recent_date", "2024-05-20 09:00:00"},
                                  {"final_total", 12.5}},
                             Json{{"id", 32}, {"name", "王五"}, {"img", "cust/w5.jpg"}, {"create_time", ""}}});
    CustomerTrendPage *page = openTrend();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->countButtons().size(), qsizetype(6));
    // Button 1 is the second of the newest period, the active customers of 2024-5.
    tap(page->countButtons().value(1));
    CustomerTrendDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<CustomerTrendDetailPage *>(phoneTop())) && !detail->loading &&
                      detail->rowWidgets().size() == 2);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().dateType, QStringLiteral("month"));
    EXPECT_EQ(detail->args().date, QStringLiteral("2024-5"));
    EXPECT_EQ(detail->args().type, QStringLiteral("active"));
    const auto asked = sentTo(server, "GET", QStringLiteral("report/customer/list"));
    ASSERT_EQ(asked.size(), 1);
    QStringList sent = sentItems(asked[0]);
    // Sorted so that the order of the query items does not matter. "page=1" comes before
    // "page_size=20" because "=" sorts before "_".
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("end_time=2024-05-31 23:59:59.000"), QStringLiteral("page=1"),
                                 QStringLiteral("page_size=20"), QStringLiteral("start_time=2024-05-01 00:00:00.000"),
                                 QStringLiteral("type=active")}));

    QWidget *first = detail->rowWidgets().value(0);
    QWidget *second = detail->rowWidgets().value(1);
    EXPECT_EQ(textOf(first, QStringLiteral("customerTrendName")), QStringLiteral("李四13900000000"));
    // Just the end of the text is compared, where the amount stands; the value is shown as 12.5,
    // without filling up decimals.
    EXPECT_TRUE(textOf(first, QStringLiteral("customerTrendRecent")).endsWith(QStringLiteral("交易金额：¥12.5")))
        << textOf(first, QStringLiteral("customerTrendRecent")).toStdString();
    EXPECT_EQ(first->findChild<LoadImage *>(), nullptr);
    EXPECT_EQ(textOf(second, QStringLiteral("customerTrendRecent")), QStringLiteral("最近无交易"));
    // No creation time: no age, the word alone.
    EXPECT_EQ(textOf(second, QStringLiteral("customerTrendCreated")), QStringLiteral("创建"));
    ASSERT_NE(second->findChild<LoadImage *>(), nullptr);
    picture(QStringLiteral("customer_trend_detail_page"));

    // The phone button dials; the rest of the row opens the customer's statement.
    RecordingOpener opener;
    tap(first->findChild<ExIconButton *>(QStringLiteral("customerTrendCall")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("tel:13900000000")));
    // The tap on the phone button must not reach the row as well, or the statement would now be on
    // top.
    EXPECT_EQ(phoneTop(), detail);
    // A point near the corner, away from the controls inside the row.
    tap(detail->rowWidgets().value(1), QPoint(10, 10));
    StatementDetailPage *statement = nullptr;
    EXPECT_EVENTUALLY((statement = qobject_cast<StatementDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->args().data.id, std::optional<qint64>(32));
    EXPECT_EQ(statement->args().data.name, std::optional<QString>(QStringLiteral("王五")));
    EXPECT_EQ(statement->args().data.type, std::optional<qint64>(1));
}

TEST_F(CustomerTrendPageTest, WithoutTrendRowsTheTotalAndTheShareAreZeroAndNoBarsShow)
{
    // The levels keep their counts, so the largest is still 40 while the total is 0.
    months = Json::array();
    CustomerTrendPage *page = openTrend();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->totalLabel() && page->totalLabel()->text() == u"0");
    EXPECT_EQ(page->bars(), nullptr);
    EXPECT_TRUE(page->countButtons().isEmpty());
    // With no total to divide by, the share has to read zero instead of the result of 40 / 0.
    EXPECT_EQ(textOf(page->ring(), QStringLiteral("customerTrendShare")), roundToTotal(0) + QStringLiteral("%"));
}

// The quarter tab asks again; the month answer that comes after it is not shown.
TEST_F(CustomerTrendPageTest, AnAnswerForTheTabLeftIsNotShown)
{
    // Holds the month answer, which is the first one asked for. openTrend() does not fit here, as
    // it waits until the page is no longer busy.
    holdNextTrend = true;
    (void)Routes::inst().to<CustomerTrendPage>({});
    CustomerTrendPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerTrendPage *>(phoneTop())) && page->tabs() &&
                      server.heldCount() == 1);
    ASSERT_NE(page, nullptr);
    tap(page->tabs()->tab(1));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("home/block/cust_trend")).size(), qsizetype(2));
    EXPECT_EQ(query(server.requestsTo(QStringLiteral("home/block/cust_trend"))[1], "date_type"),
              QStringLiteral("quarter"));
    // Both answers would show 100 as total, so this text proves just that some answer is in. The
    // dates checked below tell which one.
    EXPECT_EVENTUALLY(!page->trendList().isEmpty() && page->totalLabel() && page->totalLabel()->text() == u"100");
    server.releaseHeld();
    EXPECT_EVENTUALLY(!page->busy());
    // Gives the late month answer time to do its harm, if the page were to accept it.
    QApplication::processEvents();
    // The quarter answer has one row and the month answer two.
    ASSERT_EQ(page->trendList().size(), 1);
    EXPECT_EQ(page->trendList()[0].date, QStringLiteral("2024-Q2"));
    EXPECT_EQ(page->dateType(), QStringLiteral("quarter"));
    EXPECT_EQ(page->tabs()->selectedIndex(), 1);
}

// The span of the customer list for each way of naming a period.
TEST(CustomerTrendDetailWindow, FollowsTheKindOfPeriod)
{
    // An odd time of day with milliseconds, so that the results show which bounds keep the current
    // time and which are set to the start or end of a day.
    const QDateTime now(QDate(2024, 5, 31), QTime(10, 15, 20, 123));
    const auto at = [](int y, int m, int d, int h, int min, int s, int ms = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
    };
    struct Case
    {
        const char *dateType;
        const char *date;
        // Empty when the kind of period gives no bound.
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };
    // Months and quarters cover whole calendar days: February 2024 ends on the 29th, and the third
    // quarter starts in month 3 * 3 - 2 = 7. "days" looks back: 31 May less 30 days is 1 May at
    // the current time, up to the end of today. "birthday" looks ahead: 7 days on is 7 June, again
    // at the current time. An unknown kind such as "year" gives no bounds.
    const Case cases[] = {
        {"month", "2024-5", at(2024, 5, 1, 0, 0, 0), at(2024, 5, 31, 23, 59, 59)},
        {"month", "2024-2", at(2024, 2, 1, 0, 0, 0), at(2024, 2, 29, 23, 59, 59)},
        {"quarter", "2024-Q3", at(2024, 7, 1, 0, 0, 0), at(2024, 9, 30, 23, 59, 59)},
        {"quarter", "2024-Q1", at(2024, 1, 1, 0, 0, 0), at(2024, 3, 31, 23, 59, 59)},
        {"days", "30", at(2024, 5, 1, 10, 15, 20, 123), at(2024, 5, 31, 23, 59, 59)},
        // Birthdays start at the end of today.
        {"birthday", "7", at(2024, 5, 31, 23, 59, 59), at(2024, 6, 7, 10, 15, 20, 123)},
        {"year", "2024", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dateType) + " " + c.date);
        // The current time is passed in, so the expected spans stay the same on whatever day the
        // test runs.
        const CustomerTrendDetailPage::Window w =
            CustomerTrendDetailPage::window(QString::fromLatin1(c.dateType), QString::fromLatin1(c.date), now);
        EXPECT_EQ(w.first, c.start);
        EXPECT_EQ(w.second, c.end);
    }
}
