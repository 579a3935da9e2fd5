#include "pages/report/owner/performance_page.h"

#include "widgets/date/period_pages_view.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/owner/performance_info_page.h"
#include "support/test_paths.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/list/list_sheet.h"

#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 3, 31), QTime(15, 30));

Json staff(qint64 id, const char *name, double saleTotal, double qty, double profit)
{
    return Json{{"id", id},        {"name", name},        {"sale_total", saleTotal},
                {"sale_qty", qty}, {"profit", profit},    {"back_total", 10.0},
                {"back_qty", 1.0}, {"return_money", 0.0}, {"sale_bill_count", 4}};
}

QStringList queryOf(const StandinServer::Request &r)
{
    QStringList items;
    for (const auto &[key, value] : r.queryItems)
        if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
            items << key + u'=' + value;
    return items;
}

QStringList labelTexts(const QList<QLabel *> &labels)
{
    QStringList out;
    for (QLabel *l : labels)
        if (l->isVisibleTo(l->window()))
            out << l->text();
    return out;
}

} // namespace

// The ranking in the phone layout over the program's route table, against the stand-in, at a fixed
// now; three staff members unless a test says otherwise.
class PerformancePageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        TimeUtils::setClock([] { return kNow; });
        Firm::data.viewCostPrice = true;
        configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        rows = Json::array({staff(7, "张三", 300, 30, 80), staff(8, "李四", 100, 12, -5), staff(9, "王五", 0, 0, 0)});
        server.on("GET", "report/performance/list", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", rows}});
        });
        server.on("GET", "report/performance/info", [](const StandinServer::Request &) {
            Json bills = Json::array();
            for (int i = 1; i <= 3; ++i)
                bills.push_back(Json{{"id", 40 + i},
                                     {"type_id", 4},
                                     {"qty", 2},
                                     {"total", 20},
                                     {"profit", 5},
                                     {"tp_name", "客户甲"},
                                     {"date", "2026-03-01"},
                                     {"account_time", "2026-03-01 10:00:00"}});
            return StandinServer::Reply::json(
                Json{{"retCode", 0},
                     {"msg", "ok"},
                     {"data", {{"bill_list", bills}, {"goods_list", Json::array()}, {"tp_list", Json::array()}}}});
        });
    }

    void TearDown() override
    {
        TimeUtils::setClock({});
        PhoneScreenFixture::TearDown();
    }

    PerformancePage *open()
    {
        (void)Routes::inst().toNamed(QStringLiteral("PerformancePage"));
        PerformancePage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<PerformancePage *>(phoneTop())) != nullptr && !page->loading() &&
                          sent().size() == 1);
        return page;
    }

    QList<QStringList> sent() const
    {
        QList<QStringList> out;
        for (const auto &r : server.requestsTo(QStringLiteral("report/performance/list")))
            out << queryOf(r);
        return out;
    }

    // Opens the metric sheet with a tap on the header button and taps the item of index.
    void pickMetric(PerformancePage *page, int index)
    {
        const qsizetype before = sent().size();
        click(page->metricButton());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = openSheet()) != nullptr && sheet->items().size() == 5);
        ASSERT_NE(sheet, nullptr);
        click(sheet->items()[index]);
        EXPECT_EVENTUALLY(sent().size() == before + 1 && !page->loading());
    }

    ShowListWidget *openSheet() const
    {
        for (ShowListWidget *w : root()->findChildren<ShowListWidget *>(QStringLiteral("listSheetPage")))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    static QStringList cardMetrics(PerformancePage *page)
    {
        // Every period page shows the same cards: the first page's are read.
        QWidget *first = page->findChild<QWidget *>(QStringLiteral("performancePage"));
        return first ? labelTexts(first->findChildren<QLabel *>(QStringLiteral("performanceCardMetric")))
                     : QStringList();
    }

    static QString labelOf(PerformancePage *page, const char *name)
    {
        QLabel *l = page->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    // A picture of the window; the ring is drawn at the end of its animation only when pictures
    // are asked for (ERP_SHOT_DIR set).
    void save(QWidget *page, const QString &name)
    {
        if (!qEnvironmentVariableIsEmpty("ERP_SHOT_DIR"))
            QTest::qWait(450);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        page->window()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    Json rows;
};

// The first request ranks the last 30 days by sales amount, descending; every metric choice turns
// the order round, for the metric already chosen and for another one alike.
TEST_F(PerformancePageTest, FirstRankingBySalesDescendingAndEveryChoiceTurnsTheOrder)
{
    PerformancePage *page = open();
    ASSERT_NE(page, nullptr);
    const QString start = jsonValueText(queryTime(kNow.addSecs(-2'592'000)));
    const QString end = jsonValueText(queryTime(kNow));
    EXPECT_EQ(sent()[0], (QStringList{"start_time=" + start, "end_time=" + end, "desc=sale_total"}));
    EXPECT_EQ(page->periodType(), TimeScopeType::scope);
    EXPECT_EQ(labelOf(page, "performanceCount"), QStringLiteral("3"));
    EXPECT_EQ(labelOf(page, "performanceSum"), QStringLiteral("¥400"));
    EXPECT_EQ(cardMetrics(page), (QStringList{"销售金额：300", "销售金额：100", "销售金额：0"}));
    save(page, QStringLiteral("performance_page"));

    const struct
    {
        int metric;
        const char *sort;
    } picks[] = {{1, "asc=sale_qty"}, {1, "desc=sale_qty"}, {2, "asc=profit"}, {0, "desc=sale_total"}};
    for (const auto &pick : picks) {
        SCOPED_TRACE(pick.sort);
        pickMetric(page, pick.metric);
        ASSERT_FALSE(sent().isEmpty());
        EXPECT_EQ(sent().last(),
                  (QStringList{"start_time=" + start, "end_time=" + end, QString::fromLatin1(pick.sort)}));
        EXPECT_EQ(page->metricIndex(), pick.metric);
    }
    // The gross profit shows its sign; the sum is written as money whatever the metric.
    pickMetric(page, 2);
    EXPECT_EQ(cardMetrics(page), (QStringList{"销售毛利：+80", "销售毛利：-5", "销售毛利：0"}));
    EXPECT_EQ(labelOf(page, "performanceSum"), QStringLiteral("¥75"));
}

// Without the cost right every profit shows "***", and while the gross profit is the metric so do
// the card values and the sum; the ring keeps its shares. A sum of 0 gives equal slices.
TEST_F(PerformancePageTest, ProfitsMaskedWithoutTheCostRightAndASumOfZeroGivesEqualSlices)
{
    Firm::data.viewCostPrice = false;
    PerformancePage *page = open();
    ASSERT_NE(page, nullptr);
    QStringList profits = labelTexts(page->findChild<QWidget *>(QStringLiteral("performancePage"))
                                         ->findChildren<QLabel *>(QStringLiteral("performanceCardProfit")));
    EXPECT_EQ(profits, (QStringList{"销售利润：***", "销售利润：***", "销售利润：***"}));
    QList<qreal> shares;
    for (QPieSlice *slice : page->chart()->series()->slices())
        shares << slice->value();
    EXPECT_EQ(shares, (QList<qreal>{0.75, 0.25, 0.0}));

    pickMetric(page, 2);
    EXPECT_EQ(cardMetrics(page), (QStringList{"销售毛利：***", "销售毛利：***", "销售毛利：***"}));
    EXPECT_EQ(labelOf(page, "performanceSum"), QStringLiteral("***"));
    save(page, QStringLiteral("performance_page_masked"));

    rows = Json::array({staff(7, "张三", 0, 0, 0), staff(8, "李四", 0, 0, 0), staff(9, "王五", 0, 0, 0)});
    pickMetric(page, 0);
    shares.clear();
    for (QPieSlice *slice : page->chart()->series()->slices())
        shares << slice->value();
    EXPECT_EQ(shares, (QList<qreal>{1.0, 1.0, 1.0}));
}

// After "全部时间" the ranking goes without time keys; a member opened then shows " ~ " and asks his
// bills with both time keys bare; a bill tapped in the phone layout opens the bill page with every
// loaded bill to step through.
TEST_F(PerformancePageTest, AllTimeSendsNoTimeKeysAndAMemberOpensWithABareRange)
{
    QList<QVariantMap> billPages;
    QList<RouteEntry> table = appRouteTable();
    table.append({QStringLiteral("/BillInfoPage"), [&billPages](QWidget *, const QVariant &arguments) -> QWidget * {
                      billPages << arguments.toMap();
                      return new QLabel(QStringLiteral("bill"));
                  }});
    Routes::setRoutes(table);
    PerformancePage *page = open();
    ASSERT_NE(page, nullptr);
    click(page->periodBar()->pickerButton());
    EXPECT_EVENTUALLY(page->periodBar()->sheetAll() != nullptr);
    ASSERT_NE(page->periodBar()->sheetAll(), nullptr);
    click(page->periodBar()->sheetAll());
    EXPECT_EVENTUALLY(sent().size() == 2 && !page->loading());
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent().last(), (QStringList{"desc=sale_total"}));
    EXPECT_FALSE(page->start().has_value());
    EXPECT_FALSE(page->end().has_value());

    QWidget *pageOne = page->findChild<QWidget *>(QStringLiteral("performancePage"));
    ASSERT_NE(pageOne, nullptr);
    const auto cards = pageOne->findChildren<ExIconButton *>(QStringLiteral("performanceCard"));
    ASSERT_EQ(cards.size(), 3);
    click(cards[1]);
    PerformanceInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = qobject_cast<PerformanceInfoPage *>(phoneTop())) != nullptr && !info->loading() &&
                      info->bills().size() == 3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().data.id, 8);
    QLabel *period = info->findChild<QLabel *>(QStringLiteral("performanceInfoPeriod"));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->text(), QStringLiteral(" ~ "));
    const auto asked = server.requestsTo(QStringLiteral("report/performance/info"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(queryOf(asked.front()),
              (QStringList{"page=1", "page_size=10", "start_time=", "end_time=", "owner_id=8"}));
    save(info, QStringLiteral("performance_info_phone"));

    const auto bills = info->findChildren<ExIconButton *>(QStringLiteral("performanceInfoBill"));
    ASSERT_EQ(bills.size(), 3);
    click(bills[1]);
    EXPECT_EVENTUALLY(billPages.size() == 1);
    ASSERT_EQ(billPages.size(), 1);
    EXPECT_EQ(billPages[0].value(QStringLiteral("typeId")).toLongLong(), 4);
    EXPECT_EQ(billPages[0].value(QStringLiteral("billId")).toLongLong(), 42);
    QList<qint64> following;
    for (const QVariant &entry : billPages[0].value(QStringLiteral("nextBillList")).toList())
        following << entry.toMap().value(QStringLiteral("billId")).toLongLong();
    EXPECT_EQ(following, (QList<qint64>{41, 42, 43}));
}

// A preset period ranks its last period once: the period pages that the bar drives follow the choice
// without reporting another one back (which would load, redraw and turn the pages again).
TEST_F(PerformancePageTest, APresetRanksItsPeriodOnce)
{
    PerformancePage *page = open();
    ASSERT_NE(page, nullptr);
    click(page->periodBar()->pickerButton());
    ExButton *month = nullptr;
    EXPECT_EVENTUALLY([&] {
        for (ExButton *b : page->periodBar()->sheetPresets())
            if (b->text() == QStringLiteral("本月"))
                month = b;
        return month != nullptr;
    }());
    ASSERT_NE(month, nullptr);
    click(month);
    EXPECT_EVENTUALLY(sent().size() >= 2 && !page->loading());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(page->periodType(), TimeScopeType::section);
    EXPECT_EQ(sent().last(),
              (QStringList{"start_time=" + jsonValueText(queryTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)))),
                           "end_time=" + jsonValueText(queryTime(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)))),
                           "desc=sale_total"}));
    EXPECT_EQ(page->findChild<PeriodPagesView *>(QStringLiteral("performancePages"))->pageCount(), 6);

    // A swipe to the right over a member's card, past half a page, ranks the month before; the
    // page's own vertical pan does not take the drag.
    QWidget *card = nullptr;
    EXPECT_EVENTUALLY((card = page->findChild<QWidget *>(QStringLiteral("performanceCard"))) && card->isVisible());
    ASSERT_NE(card, nullptr);
    // The events go to the card, which holds the press; the pointer's place on the screen moves
    // evenly while the card moves with the strip under it.
    const QPoint from = card->mapToGlobal(card->rect().center() - QPoint(125, 0));
    QTest::mousePress(card, Qt::LeftButton, {}, card->mapFromGlobal(from));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(card, card->mapFromGlobal(from + QPoint(250 * step / 5, 0)));
    QTest::mouseRelease(card, Qt::LeftButton, {}, card->mapFromGlobal(from + QPoint(250, 0)));
    EXPECT_EVENTUALLY(sent().size() == 3 && !page->loading());
    EXPECT_EQ(sent().last(),
              (QStringList{"start_time=" + jsonValueText(queryTime(QDateTime(QDate(2026, 2, 1), QTime(0, 0)))),
                           "end_time=" + jsonValueText(queryTime(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)))),
                           "desc=sale_total"}));
    // The cards stand on the month now chosen.
    EXPECT_EVENTUALLY(page->findChild<QWidget *>(QStringLiteral("performanceCard")) &&
                      page->findChild<QWidget *>(QStringLiteral("performanceCard"))->isVisible());
}
