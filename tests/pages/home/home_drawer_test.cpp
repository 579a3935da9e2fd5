/*
 * Opens the home drawer as the single page of the phone's navigator and checks its entries, its
 * redraws and the pages its buttons lead to. The tests find the buttons by object name and judge
 * the outcome by the navigator's top page and depth. Preferences, the firm's data and the login
 * page's start-up hook are shared by the whole program, so SetUp prepares what the login page
 * needs and TearDown clears the hook and the stored keys.
 */
#include "pages/home/home_drawer.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/config/feed_back_page.h"
#include "pages/home/about_page.h"
#include "pages/login/login_page.h"
#include "support/login_state_support.h"
#include "util/prefs.h"
#include "util/session.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/picture_test_support.h"

#include <QVBoxLayout>

// The drawer on a phone screen of its own against the stand-in, with the program's route table.
class HomeDrawerTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
        Prefs &p = Prefs::getInstance();
        // The login page that switching account opens skips its first-start steps.
        p.putBool(QStringLiteral("keyGuide"), false);
        // A step that does nothing, set before a test can open the login page; TearDown puts an
        // empty function back.
        LoginPage::startupStep = [] {};
    }

    void TearDown() override
    {
        LoginPage::startupStep = {};
        // The preferences outlive the fixture, so a value left under one of these keys would reach
        // the next test.
        for (const char *key : {"keyGuide", "rememberState", "accessToken", "refreshToken"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        PhoneScreenFixture::TearDown();
    }

    HomeDrawer *open(qint64 agentId)
    {
        // Set before the drawer is constructed, so that its first build already sees this firm's
        // agent.
        Firm::data.agentId = agentId;
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        layout->setContentsMargins(0, 0, 100, 0);
        auto *drawer = new HomeDrawer;
        layout->addWidget(drawer);
        (void)PageRoutes::inst().removeUntil(screen);
        EXPECT_EVENTUALLY(drawer->isVisible());
        return drawer;
    }

    static QStringList entryNames(HomeDrawer *drawer)
    {
        QStringList names;
        // The search goes through nested children too, and the prefix leaves out icon buttons that
        // are not entries. The names come in child order, so comparing the list checks the order
        // of the entries as well.
        for (ExIconButton *b : drawer->findChildren<ExIconButton *>())
            if (b->objectName().startsWith(QStringLiteral("drawer")))
                names << b->objectName();
        return names;
    }
};

TEST_F(HomeDrawerTest, AFirmWithAnAgentHasNoCustomerServiceEntry)
{
    const struct
    {
        qint64 agentId;
        QStringList entries;
    } rows[] = {
        {0,
         {"drawerSysConfig", "drawerStaff", "drawerHelp", "drawerFeedback", "drawerWechat", "drawerAbout",
          "drawerSwitchAccount"}},
        {5, {"drawerSysConfig", "drawerStaff", "drawerHelp", "drawerFeedback", "drawerAbout", "drawerSwitchAccount"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.agentId);
        HomeDrawer *drawer = open(row.agentId);
        EXPECT_EQ(entryNames(drawer), row.entries);
        // Switching account stays under the list, at the bottom.
        auto *switchAccount = drawer->findChild<QWidget *>(QStringLiteral("drawerSwitchAccount"));
        auto *about = drawer->findChild<QWidget *>(QStringLiteral("drawerAbout"));
        // The gap under the button must stay below 40 pixels: in a drawer 800 high with a button
        // of 48, y has to be more than 712.
        EXPECT_GT(switchAccount->mapTo(drawer, QPoint()).y(), drawer->height() - switchAccount->height() - 40);
        EXPECT_LT(about->mapTo(drawer, QPoint()).y(), switchAccount->mapTo(drawer, QPoint()).y());
        if (row.agentId == 0)
            saveShot(*root(), QStringLiteral("home_drawer"));
    }
}

TEST_F(HomeDrawerTest, EachRedrawEventRedrawsItOnce)
{
    HomeDrawer *drawer = open(0);
    // Counted from here, because the builds made while opening are not what is tested. The checks
    // after the loop do not wait, so a redraw has to be finished when publish returns.
    const int before = drawer->builds();
    for (int i = 0; i < 2; ++i)
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    EXPECT_EQ(drawer->builds(), before + 2);
    // Still seven: buttons left over from an earlier build would be found as well and raise the
    // count.
    EXPECT_EQ(entryNames(drawer).size(), 7);
    EXPECT_EQ(PageRoutes::inst().navigatorKey()->depth(), 1);
}

TEST_F(HomeDrawerTest, EntriesOpenTheirPages)
{
    const struct
    {
        const char *entry;
        // Compared with the class name from the meta object, so the page types need not be known
        // here.
        const char *page;
    } rows[] = {
        {"drawerSysConfig", "SysConfigPage"}, {"drawerStaff", "OwnerListPage"}, {"drawerHelp", "HelpCenterPage"},
        {"drawerFeedback", "FeedBackPage"},   {"drawerAbout", "AboutPage"},
    };
    HomeDrawer *drawer = open(0);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.entry);
        click(drawer->findChild<QWidget *>(QString::fromLatin1(row.entry)));
        EXPECT_EVENTUALLY(phoneTop() &&
                          QString::fromLatin1(phoneTop()->metaObject()->className()) == QString::fromLatin1(row.page));
        PageRoutes::inst().back();
        // The next click must wait until the drawer's page is alone again, since one drawer serves
        // the whole table.
        EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 1);
    }
}

TEST_F(HomeDrawerTest, SwitchingAccountLeavesOnlyTheLoginPageAndNoToken)
{
    giveRememberedLogin();
    int registerRedraws = 0;
    QObject listener;
    StateNotify::inst().listen(QStringLiteral("refreshRegisterButton"), &listener,
                               [&registerRedraws](const QVariant &) { ++registerRedraws; });

    HomeDrawer *drawer = open(0);
    (void)PageRoutes::inst().to(new QLabel(QStringLiteral("above")));
    // With a second page on the stack, the depth of 1 expected below shows that the switch cleared
    // the stack rather than found it so.
    EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 2);
    click(drawer->findChild<QWidget *>(QStringLiteral("drawerSwitchAccount")));
    EXPECT_EVENTUALLY(qobject_cast<LoginPage *>(phoneTop()) != nullptr);
    EXPECT_EQ(PageRoutes::inst().navigatorKey()->depth(), 1);
    // back() has to refuse, as no page is left under the login page to return to.
    EXPECT_FALSE(PageRoutes::inst().back());
    expectNoLoginKept();
    EXPECT_EQ(registerRedraws, 1);
    // The callback writes to a local counter by reference, so it is taken off before the counter
    // goes out of scope.
    StateNotify::inst().cancel(QStringLiteral("refreshRegisterButton"), &listener);
}
