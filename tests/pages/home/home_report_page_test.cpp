#include "pages/home/home_report_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/statement/expire_statement_pages.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/device_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

ModuleData module(qint64 id, const QString &name)
{
    ModuleData m;
    m.id = id;
    m.name = name;
    m.pageNames = QStringLiteral("GoodsSaleListPage");
    m.power = true;
    m.namedRoutes = true;
    return m;
}

} // namespace

// The statistics tab as the phone's only screen against the stand-in; the firm has two decimals
// without zero padding.
class HomeReportPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        AppRouteObserver::routeObserver().observe(PageRoutes::inst().navigatorKey());
        // The bars are told only on a phone system.
        DeviceUtils::setDesktopForTest(false);
        ThemeEnv::applyStatusBar = [this](const StatusBarStyle &s) { bars << s; };
        Firm::moduleList = ModuleMap();
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
        server.onJson("GET", "home/block/desktop_total",
                      ok(Json{{"today_pur_total", 1500},
                              {"yesterday_pur_total", 99.996},
                              {"stock_total", 8000.25},
                              {"today_sale_total", 2500.5},
                              {"yesterday_sale_total", 12.346}}));
        server.onJson("GET", "home/block/desktop_warn",
                      ok(Json{{"upper_count", 3},
                              {"lower_count", 1},
                              {"advent_count", 4},
                              {"expire_count", 0},
                              {"arrears_tp_count", 2},
                              {"arrears_count", 5}}));
    }

    void TearDown() override
    {
        ThemeEnv::applyStatusBar = {};
        DeviceUtils::setDesktopForTest(std::nullopt);
        Firm::moduleList = ModuleMap();
        PhoneScreenFixture::TearDown();
    }

    HomeReportPage *open(bool admin)
    {
        Firm::data.admin = admin;
        auto *page = new HomeReportPage;
        (void)PageRoutes::inst().removeUntil(page);
        EXPECT_EVENTUALLY(page->warnCounts().has_value());
        if (admin)
            EXPECT_EVENTUALLY(page->totals().has_value());
        QApplication::processEvents();
        return page;
    }

    QString countsOf(HomeReportPage *page, const char *card) const
    {
        auto *c = page->findChild<QWidget *>(QString::fromLatin1(card));
        return c ? c->findChild<QLabel *>(QStringLiteral("warnCounts"))->text() : QString();
    }

    QList<StatusBarStyle> bars;
};

TEST_F(HomeReportPageTest, OnlyAnAdministratorAsksForAndSeesTheTotals)
{
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        server.clearRequests();
        HomeReportPage *page = open(admin);
        EXPECT_EQ(server.requestsTo(QStringLiteral("home/block/desktop_total")).size(), admin ? 1 : 0);
        EXPECT_EQ(server.requestsTo(QStringLiteral("home/block/desktop_warn")).size(), 1);
        QWidget *head = page->findChild<QWidget *>(QStringLiteral("reportHead"));
        EXPECT_EQ(head->isVisible(), admin);
        // Without the head the warning cards stand right under the app bar.
        QWidget *stock = page->findChild<QWidget *>(QStringLiteral("stockWarnCard"));
        const int belowBar = stock->mapTo(page, QPoint()).y() - page->appBar()->height();
        if (admin)
            EXPECT_GT(belowBar, head->height());
        else
            EXPECT_LT(belowBar, 30);
        saveShot(*root(), admin ? QStringLiteral("home_report_admin") : QStringLiteral("home_report_staff"));
    }
}

TEST_F(HomeReportPageTest, HeadFiguresShowTheAmountsAndTheRoundedYesterdayLines)
{
    HomeReportPage *page = open(true);
    const struct
    {
        const char *card;
        const char *amount;
        const char *yesterday;
    } rows[] = {
        {"purchaseCard", "1500", "100"},
        {"moneyCard", "0", nullptr},
        {"stockCard", "8000.25", nullptr},
        {"saleCard", "2500.5", "12.35"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.card);
        auto *card = page->findChild<QWidget *>(QString::fromLatin1(row.card));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->findChild<TotalText *>(QStringLiteral("figureAmount"))->amountText(),
                  QString::fromLatin1(row.amount));
        auto *yesterday = card->findChild<QLabel *>(QStringLiteral("homeLabelAmount"));
        ASSERT_EQ(yesterday != nullptr, row.yesterday != nullptr);
        if (yesterday)
            EXPECT_EQ(yesterday->text(), QString::fromLatin1(row.yesterday));
    }
}

TEST_F(HomeReportPageTest, CountsTakeTheQuantityDecimalsButCustomersAreWhole)
{
    HomeReportPage *page = open(false);
    EXPECT_EQ(countsOf(page, "stockWarnCard"), QStringLiteral("积压 3款\n缺货 1款"));
    EXPECT_EQ(countsOf(page, "shelfLifeCard"), QStringLiteral("临期 4款\n过期 0款"));
    EXPECT_EQ(countsOf(page, "arrearsCard"), QStringLiteral("2 个客户\n5 单"));
    // With zero padding the quantities show their decimals; the customer count never does.
    configScope->change([](FirmConfigValues &v) { v.zeroPadding = true; });
    DesktopWarnData d;
    d.upperCount = 3;
    d.arrearsTpCount = 2;
    d.arrearsCount = 5;
    EXPECT_TRUE(HomeReportPage::stockCountsText(d).startsWith(QStringLiteral("积压 3.00款")));
    EXPECT_EQ(HomeReportPage::arrearsCountsText(d), QStringLiteral("2 个客户\n5.00 单"));
}

TEST_F(HomeReportPageTest, CardsOpenTheirReportsAndTheStatusBarFollows)
{
    const struct
    {
        const char *card;
        std::function<bool(QWidget *)> opened;
    } rows[] = {
        {"stockWarnCard", [](QWidget *w) { return qobject_cast<StockWarnListPage *>(w) != nullptr; }},
        {"shelfLifeCard",
         // On the expired and near-expiry batches.
         [](QWidget *w) {
             auto *p = qobject_cast<BatchExpQueryPage *>(w);
             return p && p->expState() == 1;
         }},
        {"arrearsCard", [](QWidget *w) { return qobject_cast<ExpireStatementPage *>(w) != nullptr; }},
    };
    HomeReportPage *page = open(false);
    const QColor coral = QColor::fromRgba(0xFFF4725C);
    EXPECT_EQ(page->pageColor(), coral);
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(bars.last().statusBar, coral);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.card);
        click(page->findChild<QWidget *>(QString::fromLatin1(row.card)));
        EXPECT_EVENTUALLY(row.opened(phoneTop()));
        EXPECT_EVENTUALLY(!bars.isEmpty() && !bars.last().whiteForeground);
        EXPECT_EQ(bars.last().statusBar, QColor::fromRgba(0xFFF3F3F3));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
        EXPECT_EVENTUALLY(bars.last().statusBar == coral && bars.last().whiteForeground);
    }
    // Nothing was read again on the way back.
    EXPECT_EQ(server.requestsTo(QStringLiteral("home/block/desktop_warn")).size(), 1);
}

TEST_F(HomeReportPageTest, TheMenuAsksForTheDrawerThenItsRedraw)
{
    QStringList heard;
    QObject listener;
    for (const char *event : {"showHomeDrawer", "refreshHomeDrawer"})
        StateNotify::inst().listen(QString::fromLatin1(event), &listener,
                                   [&heard, event](const QVariant &) { heard << QString::fromLatin1(event); });
    HomeReportPage *page = open(false);
    click(page->findChild<QWidget *>(QStringLiteral("reportMenuButton")));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("showHomeDrawer"), QStringLiteral("refreshHomeDrawer")}));
    for (const char *event : {"showHomeDrawer", "refreshHomeDrawer"})
        StateNotify::inst().cancel(QString::fromLatin1(event), &listener);
}

TEST_F(HomeReportPageTest, ShortcutTilesFollowTheModuleList)
{
    const struct
    {
        const char *name;
        QList<qint64> modules;
    } rows[] = {{"no module list yet", {}}, {"three of the shortcuts", {207, 402, 309}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Firm::moduleList = ModuleMap();
        for (const qint64 id : row.modules)
            Firm::moduleList.insert(id, module(id, QStringLiteral("模块%1").arg(id)));
        HomeReportPage *page = open(false);
        QStringList headings;
        for (QLabel *h : page->findChildren<QLabel *>(QStringLiteral("shortcutHeading")))
            headings << h->text();
        EXPECT_EQ(headings, (QStringList{QStringLiteral("进货"), QStringLiteral("销售"), QStringLiteral("库存"),
                                         QStringLiteral("资金"), QStringLiteral("其它")}));
        QList<qint64> shown;
        for (ModuleHorzIcon *tile : page->findChildren<ModuleHorzIcon *>())
            if (tile->height() > 0)
                shown << tile->property("moduleId").toLongLong();
        EXPECT_EQ(shown, row.modules);
        if (!row.modules.isEmpty()) {
            ModuleHorzIcon *first = page->findChildren<ModuleHorzIcon *>().front();
            EXPECT_EQ(first->subTitleLabel()->text(), QStringLiteral("最近进了那些货"));
            saveShot(*root(), QStringLiteral("home_report_tiles"));
        }
    }
}

TEST_F(HomeReportPageTest, TheDarkThemePaintsTheHeaderDarkGrey)
{
    const ThemeData light = currentTheme();
    setCurrentTheme(ThemeData::build(true, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
    HomeReportPage *page = open(false);
    EXPECT_EQ(page->pageColor(), QColor::fromRgba(0xFF272727));
    const QImage picture = root()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(200, 5).rgb(), QColor::fromRgba(0xFF272727).rgb());
    saveShot(*root(), QStringLiteral("home_report_dark"));
    setCurrentTheme(light);
}

TEST_F(HomeReportPageTest, BehindAnotherTabThePageLeavesTheStatusBarAlone)
{
    Firm::data.admin = false;
    auto *screen = new QWidget;
    auto *layout = new QVBoxLayout(screen);
    auto *tabs = new QStackedWidget;
    layout->addWidget(tabs);
    auto *page = new HomeReportPage;
    tabs->addWidget(page);
    (void)PageRoutes::inst().removeUntil(screen);
    // Shown once, as the navigator builds its tabs, then another tab is chosen.
    EXPECT_EVENTUALLY(page->warnCounts().has_value());
    auto *other = new QLabel(QStringLiteral("bill list"));
    tabs->addWidget(other);
    tabs->setCurrentWidget(other);
    const qsizetype before = bars.size();
    (void)PageRoutes::inst().to(new QLabel(QStringLiteral("above")));
    EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 2);
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 1);
    QApplication::processEvents();
    EXPECT_EQ(bars.size(), before);
    EXPECT_FALSE(page->chosenOnItsScreen());
}
