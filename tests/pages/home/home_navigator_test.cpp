#include "pages/home/home_navigator.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/cloud_print_model.h"
#include "model/firm.h"
#include "pages/home/block/home_tab_block.h"
#include "pages/home/home_drawer.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "pages/login/reset_password_page.h"
#include "platform/push_service.h"
#include "services/push_util.h"
#include "util/app_exit.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/theme/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {

// Counts handler registrations and keeps the aliases in the order they were set. The callbacks
// handed to it are dropped, so code that waits for a registration id or an alias reply gets none.
class FakePushClient : public PushClient
{
public:
    void setup(const Setup &) override {}
    void getRegistrationId(std::function<void(const QString &)>) override {}
    bool addEventHandler(MessageHandler, MessageHandler) override
    {
        ++handlerRegistrations;
        return true;
    }
    void setAlias(const QString &alias, std::function<void(const Json &)>) override { aliases << alias; }

    int handlerRegistrations = 0;
    QStringList aliases;
};

} // namespace

// The phone home as the phone login leaves it: the only phone screen, over the stand-in.
class HomeNavigatorTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // These two ids make up the alias "firm12user34" that the push test expects.
        Firm::data.firmId = 12;
        Firm::data.userId = 34;
        // Keeps the password question away from the other tests; the one that wants it sets this
        // to false before opening.
        Firm::data.setPassword = true;
        server.onJson("GET", QStringLiteral("home/block/list"), ok(Json::array()));
        server.onJson("GET", QStringLiteral("home/block/sale"), ok(Json::object()));
        for (const char *path : {"home/block/desktop_total", "home/block/desktop_warn"})
            server.onJson("GET", QString::fromLatin1(path), ok(Json::object()));
        m_previousExit = appExit();
        // Exit codes are recorded instead of ending the test process, so a test can go on after
        // the navigator has asked to leave.
        appExit() = [this](int code) { exits << code; };
        TimeUtils::setClock([this] { return m_now; });
        PushClient::setForTest(&push);
        JPushUtils::resetForTest();
        // The delay and the job are stored and nothing runs by itself; a test calls the job when
        // it wants the time to have passed.
        JPushUtils::setSchedulerForTest([this](int ms, std::function<void()> f) { pending.append({ms, std::move(f)}); });
        m_theme = currentTheme();
    }

    void TearDown() override
    {
        PhoneScreenFixture::TearDown();
        setCurrentTheme(m_theme);
        appExit() = m_previousExit;
        PushClient::setForTest(nullptr);
        JPushUtils::setSchedulerForTest({});
        JPushUtils::resetForTest();
        CloudPrintModel::resetForTest();
        Firm::blockList.clear();
    }

    // Opens the navigator; unless told not to, waits for its home page to show.
    HomeNavigator *open(bool waitShown = true)
    {
        auto *home = new HomeNavigator;
        PageRoutes::inst().removeUntil(home); // not awaited
        // The password test passes false, because a positive answer may put another page over the
        // navigator before the wait would see it.
        if (waitShown)
            EXPECT_EVENTUALLY(home->isVisible() && home->homePage()->isVisible());
        QApplication::processEvents();
        return home;
    }

    static void back(HomeNavigator *home)
    {
        // Sent straight to the navigator, so no focus is needed, and handled before sendEvent
        // returns; callers can check the result at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QApplication::sendEvent(home, &press);
    }

    void later(int ms) { m_now = m_now.addMSecs(ms); }

    static bool isCurrent(HomeNavigator *home, int tab)
    {
        // A button without the property gives an invalid value, which reads as false.
        return home->tabButton(tab)->property("current").toBool();
    }

    QList<int> exits;
    FakePushClient push;
    QList<std::pair<int, std::function<void()>>> pending;

private:
    AppExit m_previousExit;
    QDateTime m_now = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    ThemeData m_theme;
};

TEST_F(HomeNavigatorTest, BackGoesHomeThenToTheFirstViewThenLeavesOnASecondPressWithinTwoSeconds)
{
    HomeNavigator *home = open();
    click(home->tabButton(3));
    ASSERT_EQ(home->currentPage(), 3);
    EXPECT_TRUE(isCurrent(home, 3));
    back(home);
    EXPECT_EQ(home->currentPage(), 0);
    EXPECT_TRUE(isCurrent(home, 0));
    home->homeTabs()->jumpToPage(2);
    back(home);
    // The -1 makes a missing page fail the comparison instead of passing as page 0.
    EXPECT_EQ(home->homeTabs()->page().value_or(-1), 0);
    EXPECT_TRUE(toastTexts().isEmpty());

    // Gaps between two presses in milliseconds, and whether the second one leaves.
    const struct
    {
        int gapMs;
        // The limit itself still counts: 2000 ms leaves, 2001 ms does not.
        bool leaves;
    } gaps[] = {{2500, false}, {2001, false}, {2000, true}, {300, true}};
    for (const auto &g : gaps) {
        SCOPED_TRACE(g.gapMs);
        exits.clear();
        ui->toasts.clear();
        // Ten seconds put the last press of the previous row out of reach, so the next press
        // counts as a first one.
        later(10000);
        back(home);
        EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("再次点击返回退出APP")});
        // The counter runs on over the rows, so the second press is judged by the difference.
        const int dismissed = ui->toastsDismissed;
        later(g.gapMs);
        back(home);
        EXPECT_EQ(exits, g.leaves ? QList<int>{0} : QList<int>{});
        // A late second press is treated as a new first one and shows the hint again, which makes
        // two toasts; leaving adds none and dismisses the one shown.
        EXPECT_EQ(toastTexts().size(), g.leaves ? 1 : 2);
        EXPECT_EQ(ui->toastsDismissed - dismissed, g.leaves ? 1 : 0);
    }
    EXPECT_EQ(PageRoutes::inst().navigatorKey()->top(), home);
}

TEST_F(HomeNavigatorTest, TheLastTwoTabsTakeTheirOwnColoursOrTheDarkOne)
{
    const struct
    {
        bool dark;
        int tab;
        QRgb colour; // 0: the theme's page colour
        const char *shot;
    } rows[] = {{false, 4, 0xFF2979FF, "home_navigator_mine_light"},
                {false, 3, 0xFFF4725C, nullptr},
                {false, 1, 0, "home_navigator_bills_light"},
                {true, 4, 0xFF272727, "home_navigator_mine_dark"},
                {true, 3, 0xFF272727, nullptr},
                {true, 0, 0, "home_navigator_home_dark"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tab);
        SCOPED_TRACE(r.dark);
        // Set before the navigator is opened, so it is built with the row's theme.
        setCurrentTheme(ThemeData::build(r.dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        HomeNavigator *home = open();
        click(home->tabButton(r.tab));
        // A colour in the row wins; without one, tab 0 expects the scheme's inverse primary and
        // another tab the scaffold background. So the light row of tab 1 expects the scaffold
        // background, and the dark row of tab 4 expects 0xFF272727.
        const QColor expected = r.colour ? QColor::fromRgba(r.colour)
                                : r.tab == 0 ? currentTheme().scheme.inversePrimary
                                             : currentTheme().general.scaffoldBackground;
        EXPECT_EQ(home->navBackColor(), expected);
        // The frame's palette is checked besides the getter, since a colour could be stored
        // without reaching the widget.
        EXPECT_EQ(home->findChild<QWidget *>(QStringLiteral("homeNavigatorFrame"))->palette().color(QPalette::Window),
                  expected);
        if (r.tab == 0)
            EXPECT_NE(visible(QStringLiteral("homeAdjustBlocks")), nullptr);
        if (r.shot)
            shot(QString::fromLatin1(r.shot));
    }
}

TEST_F(HomeNavigatorTest, RefreshHomePageRecoloursAndKeepsTheTab)
{
    HomeNavigator *home = open();
    click(home->tabButton(4));
    ASSERT_EQ(home->navBackColor(), QColor::fromRgba(0xFF2979FF));
    setCurrentTheme(ThemeData::build(true, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
    // Changing the theme is followed by this event, and the checks after it do not wait: the
    // navigator has to recolour before publish returns.
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    EXPECT_EQ(home->currentPage(), 4);
    EXPECT_EQ(home->navBackColor(), QColor::fromRgba(0xFF272727));
}

TEST_F(HomeNavigatorTest, AfterTheFirstFrameThePushAliasFollowsInThreeSecondsOnlyWithPushMessages)
{
    for (const bool pushMsg : {true, false}) {
        SCOPED_TRACE(pushMsg);
        // The list and the fake client serve both turns, so what the first one recorded must not
        // count in the second.
        pending.clear();
        push.aliases.clear();
        push.handlerRegistrations = 0;
        Firm::data.pushMsg = pushMsg;
        open();
        // A dismissed toast is the sign that the work after the first frame has run. Without this
        // wait, the turn without push messages would pass simply by checking too early.
        EXPECT_EVENTUALLY_EQ(ui->toastsDismissed >= 1, true);
        EXPECT_EQ(push.handlerRegistrations, pushMsg ? 1 : 0);
        // Has to stop on a wrong count, as front() below needs an entry.
        ASSERT_EQ(pending.size(), pushMsg ? 1 : 0);
        EXPECT_TRUE(push.aliases.isEmpty());
        if (pushMsg) {
            EXPECT_EQ(pending.front().first, 3000);
            // Running the stored job stands for the three seconds passing; until then no alias may
            // have been set.
            pending.front().second();
            EXPECT_EQ(push.aliases, QStringList{QStringLiteral("firm12user34")});
        }
        EXPECT_TRUE(ui->confirms.isEmpty());
        // Back to 0, or the next turn's wait would be satisfied by this turn's toast.
        ui->toastsDismissed = 0;
    }
}

TEST_F(HomeNavigatorTest, AUserWithoutPasswordIsAskedToSetOne)
{
    Firm::data.setPassword = false;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ui->confirms.clear();
        // The answer is laid down before opening, because the question comes up without any action
        // by the test.
        ui->answerConfirm(yes);
        HomeNavigator *home = open(false);
        EXPECT_EVENTUALLY_EQ(ui->confirms.size(), 1);
        // value(0) gives an empty string when no question came, so the check fails without reading
        // past the list.
        EXPECT_EQ(ui->confirms.value(0), QStringLiteral("你还没有设置密码，现在立即设置吗？"));
        if (yes)
            EXPECT_EVENTUALLY(qobject_cast<ResetPasswordPage *>(phoneTop()) != nullptr);
        else {
            // Gives a page opened by mistake the time to show; checked at once, the navigator
            // would be on top in either case.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_EQ(phoneTop(), home);
        }
    }
}

TEST_F(HomeNavigatorTest, TheDrawerOpensFromTheHomeHeaderAndTheMineHeader)
{
    HomeNavigator *home = open();
    EXPECT_FALSE(home->drawerOpen());
    click(home->homePage()->findChild<QWidget *>(QStringLiteral("homeDrawerButton")));
    EXPECT_TRUE(home->drawerOpen());
    // The frame slides aside by three quarters of the width, cut to a whole pixel: at a width of
    // 411 that is 308. The position is awaited, while the open state is expected right after the
    // click.
    EXPECT_EVENTUALLY(home->findChild<QWidget *>(QStringLiteral("homeNavigatorFrame"))->x() ==
                      int(home->width() * 0.75));
    shot(QStringLiteral("home_navigator_drawer"));
    click(home->findChild<QWidget *>(QStringLiteral("homeDrawerShade")));
    EXPECT_FALSE(home->drawerOpen());
    EXPECT_EVENTUALLY(home->findChild<QWidget *>(QStringLiteral("homeNavigatorFrame"))->x() == 0);

    click(home->tabButton(4));
    QWidget *mine = nullptr;
    // Searched again until it shows, as the tab's content need not be visible directly after the
    // click.
    EXPECT_EVENTUALLY((mine = visible(QStringLiteral("firmInfoDrawerButton"))) != nullptr);
    click(mine);
    EXPECT_TRUE(home->drawerOpen());
}

// What a phone's status bar is told when a page is opened over the navigator and closed again:
// the home tab's colour, the plain bar over the other tabs, the statistics page's own colour over
// it (dark grey in the dark theme) and the plain bar while a page stands over it; the firm centre
// likewise with its own colour.
TEST_F(HomeNavigatorTest, ThePageAboveClosedGivesTheBarOfTheTabBeneath)
{
    const struct
    {
        bool dark;
        int tab;
        // Without a value, the row checks nothing about the bar while the page stands above and
        // goes straight to the return.
        std::optional<QRgb> pushed; // the bar while the page above stands, when the tab sets one
        QRgb popped;
        bool colouredAfterPop;
    } rows[] = {
        {false, 0, std::nullopt, 0, true}, // 0: the deep primary colour
        {false, 2, std::nullopt, 0xFFF3F3F3, false},
        {false, 3, 0xFFF3F3F3, 0xFFF4725C, true},
        {true, 3, 0xFF272727, 0xFF272727, true},
        {true, 0, std::nullopt, 0xFF272727, true},
        // 4: the firm centre's own colour, blue, dark grey in the dark theme
        {false, 4, 0xFFF3F3F3, 0xFF2979FF, true},
        {true, 4, 0xFF272727, 0xFF272727, true},
    };
    DeviceUtils::setDesktopForTest(false);
    const bool wasDark = ENV::darkMode;
    // Runs on every way out of the test, so the hook, the desktop override and the dark mode do
    // not leak into later tests.
    const auto restore = qScopeGuard([wasDark] {
        ThemeEnv::applyStatusBar = {};
        DeviceUtils::setDesktopForTest(std::nullopt);
        ENV::darkMode = wasDark;
    });
    QList<StatusBarStyle> applied;
    ThemeEnv::applyStatusBar = [&applied](const StatusBarStyle &s) { applied << s; };
    // Observed before the first navigator opens, so that the pushes and pops below are reported.
    AppRouteObserver::routeObserver().observe(PageRoutes::inst().navigatorKey());
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("tab %1%2").arg(row.tab).arg(row.dark ? " dark" : "").toStdString());
        ENV::darkMode = row.dark;
        setCurrentTheme(ThemeData::build(row.dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        HomeNavigator *home = open();
        click(home->tabButton(row.tab));
        // The cast gives null for a tab that is not a report page, and the wait is then skipped.
        if (auto *report = qobject_cast<HomeReportPage *>(home->page(row.tab)))
            EXPECT_EVENTUALLY(report->warnCounts().has_value()); // its start-up has coloured the bar
        QApplication::processEvents();
        // Drops the styles applied while opening and choosing the tab, so that last() below can
        // come only from the page above.
        applied.clear();
        PageRoutes::inst().to(new QLabel(QStringLiteral("above"))); // not awaited
        EXPECT_EVENTUALLY(phoneTop() != home);
        if (row.pushed) {
            EXPECT_EVENTUALLY(!applied.isEmpty());
            EXPECT_EQ(applied.last().statusBar, QColor::fromRgba(*row.pushed));
            // The whole style is compared with the plain one, not just its colour.
            EXPECT_EQ(applied.last(), *ThemeEnv::statusBarStyle(false, std::nullopt, false));
        }
        applied.clear();
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == home && !applied.isEmpty());
        const QColor popped = row.popped ? QColor::fromRgba(row.popped) : RGB::deepPrimary;
        EXPECT_EQ(applied.last().statusBar, popped);
        // White foreground goes with a coloured bar or the dark theme; the light row of tab 2 is
        // the one that expects dark signs.
        EXPECT_EQ(applied.last().whiteForeground, row.colouredAfterPop || row.dark);
    }
}

// A navigator that is gone hears no more events, and its going leaves the registrations of the
// navigator that replaced it (with its drawer and header strip) in place.
TEST_F(HomeNavigatorTest, AGoneNavigatorHearsNothingAndItsSuccessorStillDoes)
{
    // These pointers turn null when their object is destroyed, which is how the test learns that
    // the first navigator and its strip are gone.
    QPointer<HomeNavigator> first = open();
    QPointer<HomeTabBlock> firstStrip = first->homePage()->strip();
    ASSERT_TRUE(firstStrip);
    HomeNavigator *second = open();
    EXPECT_EVENTUALLY(!first && !firstStrip);
    // Published once the first pair is destroyed; a registration left behind would call into a
    // dead object here.
    for (const char *event : {"showHomeDrawer", "refreshHomePage", "refreshHomeDrawer"})
        StateNotify::inst().publish(QString::fromLatin1(event)); // nothing left of the first to reach

    auto *drawer = qobject_cast<HomeDrawer *>(second->drawer());
    ASSERT_NE(drawer, nullptr);
    // Read after the refresh above, which the second drawer has also heard, so one more build is
    // expected below.
    const int builds = drawer->builds();
    HomeTabBlock *strip = second->homePage()->strip();
    const QWidget *salesPage = strip->page(0);
    // The event published above has opened this navigator's drawer too; closed first, it can show
    // that the next event opens it.
    second->closeDrawer();
    StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
    EXPECT_TRUE(second->drawerOpen());
    StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    EXPECT_EQ(drawer->builds(), builds + 1);
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    EXPECT_NE(strip->page(0), salesPage); // redrawn
}
