#include "forms/report/finance/sale_trend_form.h"

#include "forms/report/report_form_fixture.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "widgets/date/date_selector.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QBarCategoryAxis>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTableView>
#include <QUrl>

namespace {

Json line(qint64 id, const std::string &date, double sale, double cash)
{
    return Json{{"id", id}, {"date", date}, {"sale_total", sale}, {"cash_money", cash}};
}

// Reads the heights from the form's own point list, while seriesYs reads them from the drawn
// series; comparing both shows that the chart got the same values.
QList<double> ys(const QList<QPointF> &points)
{
    QList<double> out;
    for (const QPointF &p : points)
        out << p.y();
    return out;
}

} // namespace

class SaleTrendFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("home/block/sale_trend"));
        placeList(1400, SaleTrendForm::kGridKey);
        addModule(SaleTrendForm::kModule, QStringLiteral("SaleTrendForm"), std::nullopt);
        // The expected texts depend on this: the sign starts each header figure, and 2 decimals is
        // an upper limit, so 420.5 appears without a trailing zero.
        m_configScope->change([](FirmConfigValues &v) {
            v.currency = QStringLiteral("¥");
            v.decimalPrice = 2;
            v.decimalTotal = 2;
        });
        // The lines are read when a request arrives, not when the handler is set, so a test can
        // swap them after SetUp. The dates in the query are ignored: a changed period shows in the
        // request, never in the returned lines.
        server.on("GET", "home/block/sale_trend", [this](const StandinServer::Request &r) {
            const bool month = r.query.queryItemValue(QStringLiteral("date_type")) == u"month";
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            const Json &list = month ? months : days;
            // Page 2 starts at index 20, so 23 lines give 20 and then 3. A missing or zero page
            // counts as the first, and a page past the end gives an empty list rather than an
            // error.
            Json out = Json::array();
            for (size_t i = size_t(std::max(0, page - 1) * 20); i < list.size() && out.size() < 20; ++i)
                out.push_back(list[i]);
            return StandinServer::Reply::json(ok(out));
        });
    }

    SaleTrendForm *open(size_t rows) { return openTab<SaleTrendForm>(QStringLiteral("SaleTrendForm"), rows); }

    // Returns an empty list when there is no chart, no horizontal axis or an axis of another kind,
    // so a wrong chart fails the comparison instead of crashing here.
    static QStringList bottomLabels(SaleTrendForm *form)
    {
        if (!form->chart())
            return {};
        const auto axes = form->chart()->chart()->axes(Qt::Horizontal);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.front());
        return axis ? axis->categories() : QStringList();
    }

    // Undoes the percent encoding so that a time, with its space and colons, can be compared as
    // plain text.
    static QString decoded(const StandinServer::Request &r, const char *key)
    {
        return QUrl::fromPercentEncoding(value(r, key).toUtf8());
    }

    static QList<double> seriesYs(QLineSeries *s)
    {
        QList<double> out;
        if (s)
            for (const QPointF &p : s->points())
                out << p.y();
        return out;
    }

    // The first answer's lines: newest first, as the server lists them.
    Json days = Json::array({line(1, "2024-05-05", 300, 100), line(2, "2024-05-04", 0, 50), line(3, "2024-05-03", 120.5, 0)});
    // Also newest first, with dates that have no day part. Having two lines against three in days
    // lets waitRows tell the month answer from the day answer.
    Json months = Json::array({line(1, "2024-02", 900, 400), line(2, "2024-01", 800, 300)});
};

// The first request lets the server choose the span; the newest-first lines are drawn from the
// oldest on the left, fill the period and stay in the grid in the server's order.
TEST_F(SaleTrendFormTest, FirstAnswerIsDrawnOldestFirstAndFillsThePeriod)
{
    SaleTrendForm *form = open(3);
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(items(pages().front()),
              (QStringList{"date_type=day", "page=1", "page_size=20", "begin_date=", "end_date="}));

    // The middle line's sale of 0 stays in as a point; dropping it would shift the later points
    // against their labels.
    EXPECT_EQ(ys(form->salePoints()), (QList<double>{120.5, 0, 300}));
    EXPECT_EQ(ys(form->cashPoints()), (QList<double>{0, 50, 100}));
    // A QBarCategoryAxis centres its categories on 0, 1, 2 and so on, so the third point must be
    // at 2 to stand above the third label.
    EXPECT_EQ(form->salePoints().back().x(), 2);
    EXPECT_EQ(bottomLabels(form), (QStringList{"05-03", "05-04", "05-05"}));
    EXPECT_EQ(seriesYs(form->saleSeries()), (QList<double>{120.5, 0, 300}));
    EXPECT_EQ(form->saleSeries()->pen().width(), SaleTrendForm::kLineWidth);
    EXPECT_EQ(form->cashSeries()->color(), QColor::fromRgba(SaleTrendForm::kAmber));
    EXPECT_EQ(form->chartBox()->height(), SaleTrendForm::kChartHeight);

    EXPECT_EQ(form->start(), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    // The period ends at midnight of the last day, unlike lineSpan, whose end is 23:59:59.
    EXPECT_EQ(form->end(), QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
    ASSERT_NE(form->periodRow(), nullptr);
    EXPECT_EQ(form->startSelector()->text(), QStringLiteral("2024-05-03"));
    EXPECT_EQ(form->endSelector()->text(), QStringLiteral("2024-05-05"));
    // 300 + 0 + 120.5 = 420.5 for sales, and 100 + 50 + 0 = 150 for cash.
    EXPECT_EQ(form->saleText()->plainText(), QStringLiteral("累计销售\n¥420.5"));
    EXPECT_EQ(form->cashText()->plainText(), QStringLiteral("累计回款\n¥150"));

    // The grid leaves a zero amount blank, although the chart draws the same value as a point at
    // 0.
    expectCells(form, {{0, "date", "2024-05-05"}, {1, "date", "2024-05-04"}, {2, "date", "2024-05-03"},
                       {1, "sale_total", ""}, {2, "sale_total", "120.5"}, {0, "cash_money", "100"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_total"), QStringLiteral("420.5"));
    // Waits twice the animation time so that the picture does not catch the lines half drawn.
    QTest::qWait(SaleTrendForm::kAnimationMs * 2);
    artefactShot(m_window.get(), QStringLiteral("sale_trend_form"));

    // The month tab reloads the first page with the period kept.
    QTest::mouseClick(form->dimensionTabs()->tab(1), Qt::LeftButton);
    waitRows(form, 2);
    EXPECT_EQ(items(pages().back()), (QStringList{"date_type=month", "page=1", "page_size=20",
                                                  "begin_date=2024-05-03 00:00:00.000",
                                                  "end_date=2024-05-05 00:00:00.000"}));
    EXPECT_EQ(bottomLabels(form), (QStringList{"2024-01", "2024-02"}));
    // The month lines cover January and February, yet the start stays at 3 May: an answer fills
    // the period only while it is empty.
    EXPECT_EQ(form->start(), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
}

// A month line fills an empty period with whole months: from the oldest one's first day to the
// newest one's last.
TEST_F(SaleTrendFormTest, MonthLinesFillThePeriodWithWholeMonths)
{
    // Must come before open, because opening the form sends the first request.
    days = Json::array();
    SaleTrendForm *form = open(0);
    EXPECT_FALSE(form->start());
    QTest::mouseClick(form->dimensionTabs()->tab(1), Qt::LeftButton);
    waitRows(form, 2);
    EXPECT_EQ(items(pages().back()), (QStringList{"date_type=month", "page=1", "page_size=20", "begin_date=", "end_date="}));
    EXPECT_EQ(form->start(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    // 2024 is a leap year, so February's last day is the 29th.
    EXPECT_EQ(form->end(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

// The header and the chart cover the whole period, every page of it, read when the first page is
// asked; the grid then shows it a page at a time without asking again, and its footer sums the
// rows loaded.
TEST_F(SaleTrendFormTest, TheFiguresAndTheChartCoverEveryPageOfThePeriod)
{
    days = Json::array();
    // The dates run back from 31 May to 9 May. Sales total 23 × 10 = 230 and cash 20 × 1 + 3 × 5 =
    // 35; the 5s are all on the second page, so a cash sum of the first page alone would give 20.
    for (int i = 0; i < 23; ++i) {
        const QDate day = QDate(2024, 5, 31).addDays(-i);
        days.push_back(line(i + 1, day.toString(Qt::ISODate).toStdString(), 10, i < 20 ? 1 : 5));
    }
    SaleTrendForm *form = open(20);
    QStringList asked;
    // Both begin dates are empty: page 2 is asked for the same open span as page 1, not for the
    // period that the lines later fill in. The second page has 3 lines, and no third is asked.
    for (const StandinServer::Request &r : pages())
        asked << decoded(r, "page") + u'/' + decoded(r, "page_size") + u'/' + decoded(r, "begin_date");
    EXPECT_EQ(asked, (QStringList{"1/20/", "2/20/"})) << "both pages of the span the server chose";
    EXPECT_EQ(form->saleText()->plainText(), QStringLiteral("累计销售\n¥230"));
    EXPECT_EQ(form->cashText()->plainText(), QStringLiteral("累计回款\n¥35"));
    EXPECT_EQ(form->salePoints().size(), 23);
    EXPECT_EQ(bottomLabels(form).first(), QStringLiteral("05-09")) << "the oldest line of the period";
    EXPECT_EQ(form->start(), QDateTime(QDate(2024, 5, 9), QTime(0, 0)));
    // The footer has 20 loaded rows × 10 = 200 here, while the header already shows 230.
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_total"), QStringLiteral("200"));

    wheelToLastPage(form);
    waitRows(form, 23);
    EXPECT_EQ(pages().size(), 2) << "the grid's next page is the period's own";
    // Row 20 is 31 May less 20 days, the first line of the second page.
    expectCells(form, {{20, "date", "2024-05-11"}, {22, "date", "2024-05-09"}, {22, "cash_money", "5"}});
    EXPECT_EQ(form->saleText()->plainText(), QStringLiteral("累计销售\n¥230"));
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_total"), QStringLiteral("230"));
    EXPECT_EVENTUALLY_EQ(footer(form, "cash_money"), QStringLiteral("35"));
}

// Without lines (none, a failed request, or a failed later page of the period) there is no
// period row and no chart, and both figures are 0: a part of the period is never summed.
TEST_F(SaleTrendFormTest, NoLinesShowNoPeriodNoChartAndZeroFigures)
{
    enum Case
    {
        empty,
        fails,
        laterPageFails
    };
    // The empty case has to run first: it relies on the handler from SetUp, which the other two
    // cases replace.
    for (const Case c : {empty, fails, laterPageFails}) {
        SCOPED_TRACE(int(c));
        if (c == fails) {
            server.onJson("GET", "home/block/sale_trend", Json{{"retCode", -1}, {"msg", "出错了"}});
        } else if (c == laterPageFails) {
            // A full page of 20 makes the form ask for page 2, which then fails. Its sales alone
            // would sum to 20, so the expected 0 shows that the lines already read are dropped.
            Json full = Json::array();
            for (int i = 0; i < 20; ++i)
                full.push_back(line(i + 1, QDate(2024, 5, 31).addDays(-i).toString(Qt::ISODate).toStdString(), 1, 1));
            server.on("GET", "home/block/sale_trend", [full](const StandinServer::Request &r) {
                if (r.query.queryItemValue(QStringLiteral("page")) == u"1")
                    return StandinServer::Reply::json(ok(full));
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "出错了"}});
            });
        } else {
            days = Json::array();
        }
        SaleTrendForm *form = open(0);
        EXPECT_EQ(form->periodRow(), nullptr);
        EXPECT_EQ(form->findChild<DateSelector *>(), nullptr);
        EXPECT_EQ(form->chart(), nullptr);
        // The box keeps its place on the form even with no chart inside it.
        EXPECT_TRUE(form->chartBox()->isVisible());
        EXPECT_EQ(form->saleText()->plainText(), QStringLiteral("累计销售\n¥0"));
        EXPECT_EQ(form->cashText()->plainText(), QStringLiteral("累计回款\n¥0"));
        EXPECT_TRUE(form->gridCtrl().isLastPage());
        if (c == empty)
            artefactShot(m_window.get(), QStringLiteral("sale_trend_form_empty"));
    }
}

// A picked start reloads the first page from that day on.
TEST_F(SaleTrendFormTest, PickedStartReloadsFromThatDay)
{
    SaleTrendForm *form = open(3);
    QTest::mouseClick(form->startSelector()->button(), Qt::LeftButton);
    QCalendarWidget *calendar = nullptr;
    EXPECT_EVENTUALLY((calendar = findShown<QCalendarWidget>()) != nullptr);
    // EXPECT_EVENTUALLY lets the test go on after a failure, so this stops it before the null
    // pointer is used.
    ASSERT_NE(calendar, nullptr);
    // This is the object name Qt gives to the table inside QCalendarWidget, which has no public
    // accessor for it.
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    bool pressed = false;
    // Scans row by row and stops at the first "4". The grid is padded with days of the
    // neighbouring months, but those before 1 May are late April numbers and 4 June comes further
    // down, so 4 May is hit.
    for (int r = 0; r < view->model()->rowCount() && !pressed; ++r)
        for (int c = 0; c < view->model()->columnCount() && !pressed; ++c) {
            const QModelIndex index = view->model()->index(r, c);
            if (view->model()->data(index).toString() == u"4") {
                // visualRect gives viewport coordinates, so the click goes to the viewport and not
                // to the view itself.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                pressed = true;
            }
        }
    ASSERT_TRUE(pressed);
    // The opening made one request and the pick makes the second; waiting for the load to end as
    // well keeps the checks off a half-finished reload.
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    EXPECT_EQ(decoded(pages().back(), "page"), QStringLiteral("1"));
    EXPECT_EQ(decoded(pages().back(), "begin_date"), QStringLiteral("2024-05-04 00:00:00.000"));
    EXPECT_EQ(decoded(pages().back(), "end_date"), QStringLiteral("2024-05-05 00:00:00.000"));
    EXPECT_EQ(form->startSelector()->text(), QStringLiteral("2024-05-04"));
}

// A double click opens the bills of the row's whole day or month; the row number opens nothing.
TEST_F(SaleTrendFormTest, DoubleClickOpensTheBillsOfTheRowsSpan)
{
    SaleTrendForm *form = open(3);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, FormGridController::rowNumberField);
    // Handles pending events first, so that a page opened late would still be found by the check
    // for none.
    QApplication::processEvents();
    EXPECT_EQ(findShown<SaleTrendDetailPage>(), nullptr);

    QTest::mouseClick(form->dimensionTabs()->tab(1), Qt::LeftButton);
    waitRows(form, 2);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("date"));
    SaleTrendDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = findShown<SaleTrendDetailPage>()) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().startTime, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    // The span runs to the last second of 29 February, so bills made during that day fall inside
    // it.
    EXPECT_EQ(page->args().endTime, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(page->args().type, QStringLiteral("month"));
}

// The date must match the format of its type in full: "2024-05-04" taken as a month has no span,
// and neither has month 13. A day label drops the year, a month label keeps it, and unreadable
// text is its own label.
TEST_F(SaleTrendFormTest, LineSpansAndAxisLabels)
{
    struct Case
    {
        const char *date, *type;
        // An empty from means that no span is expected; to is read only when from is set.
        std::optional<QDateTime> from, to;
        const char *label;
    };
    const Case cases[] = {
        {"2024-05-04", "day", QDateTime(QDate(2024, 5, 4), QTime(0, 0)), QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59)),
         "05-04"},
        {"2024-02", "month", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
         "2024-02"},
        {"2023-12", "month", QDateTime(QDate(2023, 12, 1), QTime(0, 0)),
         QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "2023-12"},
        {"", "day", std::nullopt, std::nullopt, ""},
        {"昨天", "day", std::nullopt, std::nullopt, "昨天"},
        {"2024-13", "month", std::nullopt, std::nullopt, "2024-13"},
        {"2024-05-04", "month", std::nullopt, std::nullopt, "2024-05-04"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.type);
        const auto span = SaleTrendForm::lineSpan(QString::fromUtf8(c.date), QString::fromLatin1(c.type));
        // Checked outside the condition below, so a span that is missing or unexpected is still
        // reported, while the values are read only when both sides have one.
        EXPECT_EQ(span.has_value(), c.from.has_value());
        if (span && c.from) {
            EXPECT_EQ(span->first, *c.from);
            EXPECT_EQ(span->second, *c.to);
        }
        EXPECT_EQ(SaleTrendForm::axisLabel(QString::fromUtf8(c.date), QString::fromLatin1(c.type)),
                  QString::fromUtf8(c.label));
    }
}
