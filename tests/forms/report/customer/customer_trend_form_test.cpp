#include "forms/report/customer/customer_trend_form.h"

#include "forms/report/report_form_fixture.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QPieSeries>
#include <QPieSlice>

namespace {

Json level(qint64 id, const char *name, qint64 count)
{
    return Json{{"level_id", id}, {"level_name", name}, {"count", count}};
}

// The keys must match the grid's field names letter for letter, including the capital in
// "Lazy_count", because the column totals are looked up by the same spelling.
Json period(const std::string &date, double all, double fresh, double freshTrade, double trade, double lazy)
{
    return Json{{"date", date},          {"all_count", all},  {"new_count", fresh}, {"new_trade_count", freshTrade},
                {"trade_count", trade}, {"Lazy_count", lazy}};
}

// Six months, the last one with 120 customers.
Json sixMonths()
{
    Json list = Json::array();
    // The figures differ between the fields so that swapped series or columns show up. For m = 6
    // they are 120 customers, 6 new, 5 new and trading, 16 trading and 12 lazy. The "0" prefix
    // holds only for months of one digit.
    for (int m = 1; m <= 6; ++m)
        list.push_back(period("2026-0" + std::to_string(m), 90 + 5 * m, m, m - 1, 10 + m, 2 * m));
    return list;
}

// Gives the texts in the order findChildren meets the labels, so comparing the result with a list
// also checks the order of the lines. No label of that name gives an empty list.
QStringList labelTexts(QWidget *w, const QString &name)
{
    QStringList texts;
    for (QLabel *l : w->findChildren<QLabel *>(name))
        texts << l->text();
    return texts;
}

} // namespace

class CustomerTrendFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // The list and the module have to be registered before open(), since the form is reached
        // by its route name as a tab.
        placeList(1400, CustomerTrendForm::kGridKey);
        addModule(CustomerTrendForm::kModule, QStringLiteral("CustomerTrendForm"), std::nullopt);
        levels = Json::array({level(1, "零售价", 30), level(2, "批发价", 60), level(3, "VIP", 30)});
        // The handler captures the fixture and reads levels on each request, so a test can replace
        // the member after SetUp as long as the form has not asked yet.
        server.on("GET", "base/customer/level_count",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(levels)); });
        // Only date_type=quarter gets the quarters; any other value, or none, gets the six months.
        // Tests therefore also check the sent parameters, as the rows alone would not reveal a
        // missing one.
        server.on("GET", "home/block/cust_trend", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(
                ok(r.query.queryItemValue(QStringLiteral("date_type")) == u"quarter" ? quarters : sixMonths()));
        });
    }

    // Opens the form and waits for the given number of grid rows, then for the level answer, which
    // is a separate request and may come later. The last round of events lets queued work finish
    // before widgets are inspected. A refused level answer is expected to count as loaded too, as
    // the test of failed answers opens the form this way.
    CustomerTrendForm *open(size_t rows)
    {
        auto *form = openTab<CustomerTrendForm>(QStringLiteral("CustomerTrendForm"), rows);
        EXPECT_EVENTUALLY(form->levelsLoaded());
        QApplication::processEvents();
        return form;
    }

    // A picture once the charts' animations have ended, when pictures are asked for.
    void chartShot(const QString &name)
    {
        // Returning first spares ordinary runs the wait of three animation lengths.
        if (qEnvironmentVariableIsEmpty("ERP_SHOT_DIR"))
            return;
        QTest::qWait(CustomerTrendForm::kAnimationMs * 3);
        shot(m_window.get(), name);
    }

    // Reads the group names off the horizontal axis. No chart, no axis and an axis of another kind
    // all give an empty list, so a caller sees a failed comparison instead of a crash.
    static QStringList categories(CustomerTrendForm *form)
    {
        if (!form->barChart())
            return {};
        const auto axes = form->barChart()->chart()->axes(Qt::Horizontal);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.front());
        return axis ? axis->categories() : QStringList();
    }

    Json levels;
    // Each test has its own fixture object, so a test that overwrites these starts no other test
    // with changed data.
    Json quarters = Json::array({period("2026Q1", 80, 4, 3, 20, 5), period("2026Q2", 90, 7, 5, 25, 9)});
};

TEST_F(CustomerTrendFormTest, OpensWithLevelsBarsLevelColumnAndSums)
{
    CustomerTrendForm *form = open(6);
    chartShot(QStringLiteral("customer_trend_form"));

    // The levels are asked once, without parameters; the trend only for the period kind.
    const auto levelRequests = sent("GET", QStringLiteral("base/customer/level_count"));
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_EQ(levelRequests.size(), 1);
    EXPECT_TRUE(items(levelRequests.front()).isEmpty());
    const auto trend = sent("GET", QStringLiteral("home/block/cust_trend"));
    ASSERT_EQ(trend.size(), 1);
    EXPECT_EQ(items(trend.front()), QStringList{QStringLiteral("date_type=month")});

    // Six groups of four bars in their series order and colours, each group under its date.
    EXPECT_EQ(categories(form), (QStringList{"2026-01", "2026-02", "2026-03", "2026-04", "2026-05", "2026-06"}));
    ASSERT_TRUE(form->barSeries());
    const QList<QBarSet *> sets = form->barSeries()->barSets();
    ASSERT_EQ(sets.size(), 4);
    EXPECT_EQ(sets[0]->at(5), 6);  // new
    EXPECT_EQ(sets[1]->at(5), 5);  // new and trading
    EXPECT_EQ(sets[2]->at(5), 16); // trading
    EXPECT_EQ(sets[3]->at(5), 12); // lazy
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(sets[s]->color(), CustomerTrendForm::seriesColour(s)) << s;
    EXPECT_EQ(form->barChart()->height(), CustomerTrendForm::kChartHeight);
    EXPECT_EQ(form->barChart()->chart()->animationDuration(), CustomerTrendForm::kAnimationMs);

    // The level column: the last period's customers as a whole number, one line per level.
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendTotal")), QStringList{QStringLiteral("客户总数 120 家")});
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendLevel")),
              (QStringList{QStringLiteral("零售价：30"), QStringLiteral("批发价：60"), QStringLiteral("VIP：30")}));
    const QList<QLabel *> lines = form->findChildren<QLabel *>(QStringLiteral("customerTrendLevel"));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->palette().color(QPalette::WindowText), RankPalette::of(i)) << i;

    // The doughnut: a section per level, the largest one's share and name in its colour.
    ASSERT_TRUE(form->doughnut());
    EXPECT_EQ(form->doughnut()->size(), QSize(200, 200));
    EXPECT_EQ(form->doughnut()->series()->count(), 3);
    EXPECT_EQ(form->doughnut()->series()->slices()[1]->color(), RankPalette::of(1));
    EXPECT_FALSE(form->doughnut()->series()->slices()[0]->isLabelVisible());
    // Level 2 has 60 of the 30 + 60 + 30 = 120 customers, hence 50% and index 1 in the slices.
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendShare")), QStringList{QStringLiteral("50%")});
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendLevelName")), QStringList{QStringLiteral("批发价")});

    // The grid's own sums of the shown rows.
    expectCells(form, {{5, "date", "2026-06"}, {5, "new_count", "6"}, {0, "new_trade_count", ""}});
    const std::vector<DataColumnPtr> &cols = *form->gridCtrl().columns;
    const auto total = [&cols](const char *field) {
        for (const DataColumnPtr &c : cols)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        // No expected sum is negative, so a missing column cannot pass for a right total.
        return -1.0;
    };
    // Over m = 1 to 6 the sums are 21 for m, 15 for m - 1, 60 + 21 = 81 for 10 + m and 42 for 2 *
    // m.
    EXPECT_EQ(total("new_count"), 21);
    EXPECT_EQ(total("new_trade_count"), 15);
    EXPECT_EQ(total("trade_count"), 81);
    EXPECT_EQ(total("Lazy_count"), 42);
}

TEST_F(CustomerTrendFormTest, PeriodTabsAskTheOtherKindAndTheChosenTabNothing)
{
    CustomerTrendForm *form = open(6);
    TextTabBar *tabs = form->periodTabs();
    ASSERT_TRUE(tabs);
    QTest::mouseClick(tabs->tab(0), Qt::LeftButton); // the chosen one
    QApplication::processEvents();
    // Still the one request from opening, so the click on the chosen tab sent nothing.
    EXPECT_EQ(sent("GET", QStringLiteral("home/block/cust_trend")).size(), 1);

    QTest::mouseClick(tabs->tab(1), Qt::LeftButton);
    waitRows(form, 2);
    EXPECT_EQ(form->dateType(), QStringLiteral("quarter"));
    EXPECT_EQ(items(sent("GET", QStringLiteral("home/block/cust_trend")).back()),
              QStringList{QStringLiteral("date_type=quarter")});
    EXPECT_EQ(categories(form), (QStringList{"2026Q1", "2026Q2"}));
    // The total follows the last period of the new answer, 90 in 2026Q2, although the level counts
    // were not asked again.
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendTotal")), QStringList{QStringLiteral("客户总数 90 家")});
    expectCells(form, {{1, "date", "2026Q2"}, {1, "trade_count", "25"}});

    QTest::mouseClick(tabs->tab(0), Qt::LeftButton);
    waitRows(form, 6);
    // The last request was for quarters before this click, so finding month here proves that going
    // back asks the server anew.
    EXPECT_EQ(items(sent("GET", QStringLiteral("home/block/cust_trend")).back()),
              QStringList{QStringLiteral("date_type=month")});
    EXPECT_EQ(sent("GET", QStringLiteral("base/customer/level_count")).size(), 1);
}

TEST_F(CustomerTrendFormTest, HighlightedLevelIsTheFirstLargestCount)
{
    struct Case
    {
        const char *name;
        QList<qint64> counts;
        std::optional<int> highlighted;
    };
    // Equal counts go to the lower index: of 5, 9, 9 the answer is 1, not 2. A largest count of
    // zero highlights nothing, just like an empty list.
    const Case cases[] = {
        {"equal largest", {5, 9, 9}, 1},
        {"all zero", {0, 0}, std::nullopt},
        {"none", {}, std::nullopt},
        {"first", {7, 3}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<CustomerLevelCountData> list;
        for (qint64 n : c.counts) {
            CustomerLevelCountData d;
            // Only the count is set, so the choice cannot lean on an id or a name.
            d.count = n;
            list << d;
        }
        EXPECT_EQ(CustomerTrendForm::highlightedLevel(list), c.highlighted);
    }
}

TEST_F(CustomerTrendFormTest, ZeroCountsShowNoDoughnut)
{
    levels = Json::array({level(1, "零售价", 0), level(2, "批发价", 0)});
    CustomerTrendForm *form = open(6);
    EXPECT_FALSE(form->highlighted());
    EXPECT_EQ(form->doughnut(), nullptr);
    // Searches the widget tree as well, since a null accessor alone would not rule out a doughnut
    // left in the form.
    EXPECT_TRUE(form->findChildren<DoughnutChart *>().isEmpty());
    // The level lines stay.
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendLevel")).size(), 2);
}

TEST_F(CustomerTrendFormTest, ShareOfNoCustomersIsThePercentSignAlone)
{
    EXPECT_EQ(CustomerTrendForm::shareText(30, 120), QStringLiteral("25%"));
    EXPECT_EQ(CustomerTrendForm::shareText(1, 3), QStringLiteral("33.33%"));
    // A total of zero must not be divided by; the number is left out and the sign remains,
    // whatever the count.
    EXPECT_EQ(CustomerTrendForm::shareText(30, 0), QStringLiteral("%"));
    EXPECT_EQ(CustomerTrendForm::shareText(0, 0), QStringLiteral("%"));
}

TEST_F(CustomerTrendFormTest, ColoursOfLaterLevelsRepeatEveryTen)
{
    levels = Json::array();
    // Eleven levels are the fewest that reach index 10, the first one past ten colours. Their
    // counts run from 1 to 11, so the doughnut is drawn as well.
    for (int i = 0; i < 11; ++i)
        levels.push_back(level(i + 1, "L", i + 1));
    CustomerTrendForm *form = open(6);
    const QList<QLabel *> lines = form->findChildren<QLabel *>(QStringLiteral("customerTrendLevel"));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[10]->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF716DA3));
    ASSERT_TRUE(form->doughnut());
    EXPECT_EQ(form->doughnut()->series()->slices()[10]->color(), QColor::fromRgba(0xFF716DA3));
}

TEST_F(CustomerTrendFormTest, FailedAnswersDrawNothing)
{
    // Both refusals replace the fixture's handlers before open(), because the form sends its
    // requests on opening.
    server.onJson("GET", "base/customer/level_count", Json{{"retCode", -1}, {"msg", "坏了"}});
    server.onJson("GET", "home/block/cust_trend", Json{{"retCode", -1}, {"msg", "坏了"}});
    CustomerTrendForm *form = open(0);
    EXPECT_TRUE(form->levelList().isEmpty());
    EXPECT_EQ(form->barChart(), nullptr);
    EXPECT_EQ(form->levelColumn(), nullptr);
    EXPECT_EQ(form->doughnut(), nullptr);
    // The caption and the legend stay.
    EXPECT_EQ(labelTexts(form, QStringLiteral("customerTrendCaption")), QStringList{QStringLiteral("客户趋势")});
}

TEST_F(CustomerTrendFormTest, TooltipOfAGroupOnHover)
{
    // The pointer goes back where it was, so that no later test finds it over its widgets.
    struct PointerBack
    {
        QPoint at = QCursor::pos();
        // Runs when the test's scope ends, also when an ASSERT returns early.
        ~PointerBack() { QCursor::setPos(at); }
    } pointerBack;
    CustomerTrendForm *form = open(6);
    QChartView *view = form->barChart();
    ASSERT_TRUE(view);
    EXPECT_EQ(form->tooltipLines(5), (QStringList{QStringLiteral("新增：6"), QStringLiteral("新增交易：5"),
                                                  QStringLiteral("活跃：16"), QStringLiteral("沉寂：12")}));
    // The mouse over the last group's bars. The bars grow and the plot settles for the animation's
    // length first: the mouse keeps moving there until the group's tooltip shows.
    QChart *chart = view->chart();
    // Worked out afresh for each move, as the mapping shifts while the plot settles. The point is
    // the middle of the group at index 5, at value 3, which is below the tops of its bars (6, 5,
    // 16 and 12).
    const auto groupPoint = [&] {
        const QPointF bar = chart->mapToPosition(QPointF(5, 3), form->barSeries());
        return view->mapFromScene(chart->mapToScene(bar));
    };
    int step = 0;
    const QString expected = form->tooltipLines(5).join(QLatin1Char('\n'));
    // The extra parentheses keep the comma expression one macro argument: each try first moves the
    // mouse, then tests the tooltip. The offset switches between 0 and 1 pixel so that consecutive
    // moves differ in position. They go to the viewport, where a graphics view receives its mouse
    // events.
    EXPECT_EVENTUALLY((QTest::mouseMove(view->viewport(), groupPoint() + QPoint(0, ++step % 2)),
                       form->tooltip() && form->tooltip()->isVisible() && form->tooltip()->text() == expected));
    ASSERT_TRUE(form->tooltip());
    EXPECT_EQ(form->tooltip()->text(), form->tooltipLines(5).join(QLatin1Char('\n')));
}

TEST_F(CustomerTrendFormTest, LevelAnswerAfterClosingIsNotDrawn)
{
    server.on("GET", "base/customer/level_count", [this](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(ok(levels));
        // Held back so that the form can be destroyed while its request is still open. open()
        // would not do here, because it waits for this very answer.
        reply.held = true;
        return reply;
    });
    QPointer<CustomerTrendForm> form = new CustomerTrendForm;
    (void)FormRoutes::inst().newTab(form, QStringLiteral("CustomerTrendForm"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    delete form.data();
    server.releaseHeld();
    // Gives the late answer time to arrive; a callback still using the deleted form would run
    // here.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(form.isNull());
}

TEST_F(CustomerTrendFormTest, AFurtherPageShowsNothingAndAsksNothing)
{
    quarters = Json::array();
    // Exactly one full page, so the row count alone does not tell the grid that the data has ended
    // and scrolling down leads it to a second page.
    for (int i = 0; i < CustomerTrendForm::kPageSize; ++i)
        quarters.push_back(period("Q" + std::to_string(i + 1), 10, 1, 1, 1, 1));
    CustomerTrendForm *form = open(6);
    QTest::mouseClick(form->periodTabs()->tab(1), Qt::LeftButton);
    waitRows(form, size_t(CustomerTrendForm::kPageSize));
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().isLastPage());
    EXPECT_EQ(form->gridCtrl().page(), 2);
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(CustomerTrendForm::kPageSize));
    // One request for the months at opening and one for the quarters; moving to page 2 added none,
    // and the rows and the chart's list stay as they were.
    EXPECT_EQ(sent("GET", QStringLiteral("home/block/cust_trend")).size(), 2);
    EXPECT_EQ(form->trendList().size(), CustomerTrendForm::kPageSize);
}
