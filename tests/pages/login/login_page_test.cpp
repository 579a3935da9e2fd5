/*
 * Drives the login page with mouse clicks and typed keys in a phone-sized window, while a test
 * server answers the real client. SetUp() clears the stored settings and the static state and
 * builds the window with its navigator. A test then stores what an earlier start would have left,
 * sets the server's answers and opens the page, in that order, since the page acts on both while
 * it starts. Pages the login opens on the way, for a code, a trade or a password, are not filled
 * in: the test ends them with Routes::back() and the value they would have returned. Results are
 * read from the page on top of the navigator, the open dialogs, the stored settings and the
 * requests the server received.
 */
#include "pages/login/login_page.h"

#include "model/login_model.h"
#include "model/login_rules.h"
#include "model/model_fixture.h"
#include "pages/home/home_navigator.h"
#include "pages/login/input_password_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "pages/login/web_page.h"
#include "support/eventually.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/area/select_server_area_widget.h"
#include "widgets/area/server_area_select.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kPhone = QStringLiteral("13912345678");

// One item of the stored accountList. An empty password stands for an account that is known but
// has no password remembered.
Json accountEntry(const QString &code, const QString &password)
{
    return Json{{"code", code.toStdString()}, {"password", password.toStdString()}};
}

// The answer to a login: the firm and its pair of tokens. It is given for whatever account or
// password is sent, so the tests look at the request's body to see how the login was made.
Json firmAnswer(const QString &code)
{
    return Json{{"retCode", 1},
                {"msg", "ok"},
                {"data",
                 {{"code", code.toStdString()},
                  {"firm_name", "测试商行"},
                  {"token", {{"token", "AT"}, {"refresh_token", "RT"}}}}}};
}

// The phone layout's navigator in a phone-sized window, with the real client against the
// stand-in and the real dialogs over the window; toasts and tips of the login go to the script.
class LoginPageTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Set before any page is built, and set back to true in TearDown(), which is the state
        // other tests start from.
        ENV::desktopMode = false;
        LoginModel::resetForTest();
        LoginRules::newlyRegistered = false;
        Prefs &p = Prefs::getInstance();
        // Without keyGuide a start counts as the first one and shows the agreement gate. Without
        // rememberState no remembered account logs in by itself, so a test that wants either has
        // to store the key.
        for (const char *key : {"keyGuide", "accountList", "rememberState", "serverAreaKey", "device"})
            p.remove(QString::fromLatin1(key));
        // The loaders after a login find nothing; that is not under test.
        server.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(ok()); });
        // The account zone is the common one, on the stand-in.
        server.onJson("GET", "sys/register/available_zone", ok("globle_zone/"));
        server.onJson("POST", "sys/login/app", firmAnswer(kPhone));
        // Blocks until the coroutine is done, so the device data is ready before a page is opened.
        // It runs after the stored device key has been removed.
        QCoro::waitFor(DeviceUtils::init());
        // Both hooks replace steps with effects outside the page: one counts the startup work, the
        // other notes the exit code instead of ending the test program. They point at this
        // fixture, so TearDown() has to empty them.
        LoginPage::startupStep = [this] { ++startupSteps; };
        LoginPage::exitProgram = [this](int code) { exits << code; };

        window = std::make_unique<QWidget>();
        window->resize(400, 780);
        Routes::resetForTest();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        // A plain page at the bottom, so the navigator is not empty when the login page takes
        // over.
        Routes::inst().removeUntil(new QLabel(QStringLiteral("before")));
        window->show();
        // Clicks and keyboard focus need a window that is really shown. A fatal failure here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
    }

    void TearDown() override
    {
        // The loaders a login started finish against the stand-in.
        for (qsizetype seen = -1; seen != server.requests().size();) {
            // Goes on until 50 ms pass without a new request: with 7 seen and 9 after the wait, it
            // waits again. The start at -1 makes sure of one wait even if there were no requests.
            seen = server.requests().size();
            QTest::qWait(50);
        }
        // Only some tests install the manual clock, so it is taken out only where there is one.
        if (ManualClock::installed())
            ManualClock::uninstall();
        // Toasts and dialogs lie over the window, so they are closed, and the events of their
        // closing processed, while it still exists.
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // The window deletes the navigator it holds as a child, so Routes is reset straight after
        // and the next test begins with a fresh one.
        window.reset();
        Routes::resetForTest();
        DialogEnv::setDesktopMode(true);
        DialogEnv::setRoot(nullptr);
        LoginPage::startupStep = {};
        LoginPage::exitProgram = {};
        LoginModel::resetForTest();
        LoginRules::newlyRegistered = false;
        ENV::desktopMode = true;
        ServerArea::resetForTest();
        ModelFixture::TearDown();
    }

    // A start that is not the first: the gate agreed to and the area chosen before.
    void notFirstStart(const QString &area = QStringLiteral("china"))
    {
        // A stored false means the gate has been agreed to; a missing key reads as true.
        Prefs::getInstance().putBool(QStringLiteral("keyGuide"), false);
        Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), area);
        // Forgets the area held in memory and reads the stored one again. onTheStandin() has to
        // come last, as it changes the address of the area that is current by then.
        ServerArea::resetForTest();
        ServerArea::init();
        onTheStandin();
    }

    // The current area's requests reach the stand-in.
    void onTheStandin()
    {
        // This changes the current area alone, so it has to be called again once another area has
        // been chosen or the areas have been loaded anew.
        ServerArea::currArea().apiUrl = server.root();
        // The path begins with the zone that the server gives as the available one in SetUp().
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    }

    LoginPage *open()
    {
        auto *page = new LoginPage;
        // The login page takes the place of the pages before it. The pointer returned is for
        // looking at the page; the tests do not delete it.
        Routes::inst().removeUntil(page);
        return page;
    }

    // The page shows its login screen.
    LoginPage *openReady()
    {
        LoginPage *page = open();
        // State 0 is the splash and 1 the login screen. Waiting for 1 would fail where a gate or
        // an automatic login comes first; those tests call open() instead.
        EXPECT_EVENTUALLY(page->startState() == 1);
        return page;
    }

    // Searches the open dialogs from the oldest to the newest and gives the first match, or
    // nullptr. With QString() as the name the type alone decides. A route that is closed but still
    // listed is passed over, so a dialog on its way out is not found.
    template <class T> T *dialogChild(const QString &name) const
    {
        for (auto *route : DialogRoute::openRoutes()) {
            if (auto *w = route->findChild<T *>(name); w && !route->isClosed())
                return w;
        }
        return nullptr;
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }
    // A depth of 1 with the home on top shows that the login page is no longer beneath it.
    int depth() const { return Routes::inst().navigatorKey()->depth(); }

    // Clicks the middle of the widget. The assertion leaves this helper alone, not the test that
    // called it, so after a null widget the test goes on with a failure noted.
    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Sends the keys one by one to the inner field, so the page reacts as it does to a user. The
    // text is added to what the field already holds.
    static void type(TextEditor *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->field(), text);
    }

    std::unique_ptr<QWidget> window;
    int startupSteps = 0;
    QList<int> exits;
};

} // namespace

TEST_F(LoginPageTest, FirstStartAsksAgreementAndAreaAndLogsInOnlyAtTheNextStart)
{
    // Everything an automatic login needs is stored here, so that nothing but the first start can
    // hold it back.
    Prefs::getInstance().putObjectList(QStringLiteral("accountList"), {accountEntry(kPhone, "abc123")});
    Prefs::getInstance().putBool(QStringLiteral("rememberState"), true);
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    ServerArea::init();
    onTheStandin();

    LoginPage *page = open();
    QApplication::processEvents();
    // Read right after opening: the page stays on its splash until the gate and the area list have
    // been dealt with.
    EXPECT_EQ(page->startState(), 0);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("loginSplash"))->text(), QStringLiteral("正在启动系统..."));

    // The gate, then the area list; the first remembered code is in the field meanwhile.
    EXPECT_EVENTUALLY(dialogChild<QWidget>(QStringLiteral("loginGuide")));
    EXPECT_EQ(page->accountEditor()->text(), kPhone);
    saveShot(*window, QStringLiteral("login_page_gate"));
    auto *route = DialogRoute::openRoutes().last();
    // The point lies in the corner of the route, which covers more than the gate's card, so the
    // click lands beside the card.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_FALSE(route->isClosed()) << "a tap beside the gate leaves it open";
    click(dialogChild<ExIconButton>(QStringLiteral("loginAgree")));
    // The default is true, so a false result proves that agreeing stored the key.
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("keyGuide"), true));

    EXPECT_EVENTUALLY(dialogChild<SelectServerAreaWidget>(QString()));
    auto *areas = dialogChild<SelectServerAreaWidget>(QString());
    ASSERT_NE(areas, nullptr);
    saveShot(*window, QStringLiteral("login_page_area"));
    // The gate is gone by now, so the last route is the one of the area list.
    route = DialogRoute::openRoutes().last();
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_FALSE(route->isClosed()) << "a tap beside the area list leaves it open";
    // The first row is China, as the stored key shows below.
    click(areas->row(0));

    EXPECT_EVENTUALLY(page->startState() == 1);
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("serverAreaKey")), QStringLiteral("china"));
    EXPECT_EQ(startupSteps, 1);
    EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty()) << "no automatic login on the first start";
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(exits.isEmpty());

    // The next start: no gate, no area list, and the remembered account logs in.
    onTheStandin();
    // Not openReady(): this page is replaced by the home as soon as the account has logged in.
    open();
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()));
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(startupSteps, 2);
    const auto logins = server.requestsTo("sys/login/app");
    // Counts the whole test, so it also confirms once more that the first start sent no login.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].bodyJson().contains("password"));
    EXPECT_TRUE(Prefs::getInstance().getBool(QStringLiteral("rememberState")));
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

TEST_F(LoginPageTest, NoAutomaticLoginWithoutRememberStateOrPassword)
{
    const struct
    {
        const char *name;
        // Three cases: nothing stored, false stored, true stored. The first two must act alike.
        std::optional<bool> remember;
        const char *password;
    } rows[] = {
        {"remember_missing", std::nullopt, "abc123"}, {"remember_false", false, "abc123"}, {"no_password", true, ""}};
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Prefs::getInstance().putObjectList(QStringLiteral("accountList"), {accountEntry(kPhone, row.password)});
        // The settings carry over from row to row, so the case without a value removes the key
        // instead of leaving it as it is.
        if (row.remember)
            Prefs::getInstance().putBool(QStringLiteral("rememberState"), *row.remember);
        else
            Prefs::getInstance().remove(QStringLiteral("rememberState"));
        notFirstStart();
        LoginPage *page = openReady();
        EXPECT_EQ(top(), page);
        // The remembered code is filled in even where no login follows.
        EXPECT_EQ(page->accountEditor()->text(), kPhone);
        EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty());
    }
}

TEST_F(LoginPageTest, TypedPasswordLoginLeavesTheHomeAlone)
{
    notFirstStart();
    // set_password decides what the page offers for a known account: true brings up the password
    // row, false the login by code. An answer without data means the account is new.
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    // The mode changes when the account query has been answered, which is some time after the last
    // key, so it is waited for.
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("登录"));
    EXPECT_TRUE(page->passwordRow()->isVisible());
    saveShot(*window, QStringLiteral("login_page_password"));
    type(page->passwordEditor(), QStringLiteral("abc123"));
    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()));
    // The login page must not remain under the home, where going back would show it again.
    EXPECT_EQ(depth(), 1);
    ASSERT_EQ(server.requestsTo("sys/login/app").size(), 1);
    EXPECT_EQ(server.requestsTo("sys/register/available_zone").size(), 2) << "before the check and before the login";
}

TEST_F(LoginPageTest, EmptyPasswordShowsTheRowAndFocusesItAfterTheDelay)
{
    notFirstStart();
    // The account query answers "no such user" while typing, a password user at the press.
    server.onJson("GET", "sys/login/search_code", ok());
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("注册新用户"));
    EXPECT_FALSE(page->passwordRow()->isVisible());

    // Replaces the answer given above. The press on the main button asks again, so it finds a user
    // with a password and switches from registering to logging in.
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    // From here on the timers move only with advance(). The clock is installed after the query for
    // the typed account has been answered.
    ManualClock::install();
    click(page->mainButton());
    EXPECT_EVENTUALLY(page->passwordRow()->isVisible());
    EXPECT_EQ(page->modeText(), QStringLiteral("登录"));
    QApplication::processEvents();
    EXPECT_FALSE(page->passwordEditor()->field()->hasFocus());
    // Checks both sides of the limit: one millisecond short of the delay the field has no focus,
    // and with the last one it has.
    ManualClock::advance(LoginPage::passwordFocusDelayMs - 1);
    EXPECT_FALSE(page->passwordEditor()->field()->hasFocus());
    ManualClock::advance(1);
    EXPECT_TRUE(page->passwordEditor()->field()->hasFocus());
    EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty());
}

TEST_F(LoginPageTest, RegistrationAgainWithinTheCodeIntervalOnlyToasts)
{
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok());
    server.onJson("GET", "sys/login/sms_code", ok());
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("注册新用户"));

    // First press: a code, the code page, and with its code the trade page for this account.
    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<SmsCodePage *>(top()));
    ASSERT_EQ(server.requestsTo("sys/login/sms_code").size(), 1);
    // The whole query is compared, so a parameter added to the request or a change in their order
    // shows up here.
    EXPECT_EQ(queryOf(server.requestsTo("sys/login/sms_code")[0]),
              (QStringList{"tel=" + kPhone, "type=register", "language=zh_CN"}));
    // Closes the code page and hands 1234 to the waiting login flow, as if the user had entered it
    // there.
    Routes::inst().back(QStringLiteral("1234"));
    EXPECT_EVENTUALLY(qobject_cast<SelectTradePage *>(top()));
    // Leaves the trade page without a value, which ends the registration and brings back the same
    // login page.
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);

    // Second press within the interval: the toast only.
    seam->toasts.clear();
    click(page->mainButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请稍后再获取验证码")));
    QApplication::processEvents();
    EXPECT_EQ(top(), page);
    // Still the one request from the first press.
    EXPECT_EQ(server.requestsTo("sys/login/sms_code").size(), 1);
}

TEST_F(LoginPageTest, CodeLoginUsesTheRecentCodeAndTheRememberedPassword)
{
    // The phone number is second on purpose. The field starts with the first entry, so the
    // password of the second can only be found by way of the typed text.
    Prefs::getInstance().putObjectList(QStringLiteral("accountList"),
                                       {accountEntry(QStringLiteral("a@b.com"), "x"), accountEntry(kPhone, "abc123")});
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", false}}));
    server.onJson("GET", "sys/login/sms_code", ok());
    server.onJson("POST", "sys/login/reset_password", ok());
    // A code sent lately, for any account or purpose.
    ASSERT_TRUE(
        QCoro::waitFor(LoginModel::sendVerifyCode(QStringLiteral("13800000000"), QStringLiteral("reset_password"))));
    LoginPage *page = openReady();
    page->accountEditor()->focusField();
    page->accountEditor()->selectAll();
    type(page->accountEditor(), kPhone);
    EXPECT_EQ(page->rememberedPassword(), QStringLiteral("abc123")) << "the remembered password of the typed account";
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("获取验证码登录"));

    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<SmsCodePage *>(top()));
    // The one request is the code sent before the page was opened, for a different number and
    // purpose. The interval counts for all of them together, so the page goes on to ask for the
    // code without sending another.
    EXPECT_EQ(server.requestsTo("sys/login/sms_code").size(), 1) << "no code of its own";
    Routes::inst().back(QStringLiteral("5678"));
    // No password page: the remembered password is set and used.
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()));
    // The account has no password on the server yet, so the remembered one is set there first and
    // then used for the login.
    EXPECT_EQ(server.requestsTo("sys/login/reset_password").size(), 1);
    const auto logins = server.requestsTo("sys/login/app");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].bodyJson().contains("password"));
}

TEST_F(LoginPageTest, CodeLoginWithoutRememberedPasswordAsksForOne)
{
    // No account list is stored, so there is no password to fall back on, unlike in the test
    // before.
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", false}}));
    server.onJson("GET", "sys/login/sms_code", ok());
    server.onJson("POST", "sys/login/reset_password", ok());
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("获取验证码登录"));
    EXPECT_EQ(page->rememberedPassword(), std::nullopt);

    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<SmsCodePage *>(top()));
    EXPECT_EQ(server.requestsTo("sys/login/sms_code").size(), 1);
    Routes::inst().back(QStringLiteral("5678"));
    EXPECT_EVENTUALLY(qobject_cast<InputPasswordPage *>(top()));
    // Left without a password: the flow stops.
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("sys/login/reset_password").isEmpty());

    // The second press falls within the interval of the first. In this mode that does not stop the
    // flow as it does when registering: the code page opens again for the code already sent.
    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<SmsCodePage *>(top()));
    Routes::inst().back(QStringLiteral("5678"));
    EXPECT_EVENTUALLY(qobject_cast<InputPasswordPage *>(top()));
    Routes::inst().back(QStringLiteral("new123"));
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()));
    EXPECT_EQ(server.requestsTo("sys/login/sms_code").size(), 1) << "the code of the first press was used";
    EXPECT_EQ(server.requestsTo("sys/login/reset_password").size(), 1);
}

TEST_F(LoginPageTest, BadAccountsStopBeforeAnyRequest)
{
    notFirstStart();
    LoginPage *page = openReady();
    // Opening the page may have sent requests of its own; those must not count below.
    server.clearRequests();
    click(page->mainButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("输入手机号或邮箱地址")));
    // An empty field is answered with a toast, a text that is neither a phone number nor a mail
    // address with a tip, so the two are looked for in different places.
    type(page->accountEditor(), QStringLiteral("12345"));
    click(page->mainButton());
    EXPECT_EVENTUALLY(seam->tips.contains(QStringLiteral("输入手机号或邮箱地址")));
    EXPECT_EQ(page->modeText(), QStringLiteral("注册 / 登录"));
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("sys/login/search_code").isEmpty());
}

TEST_F(LoginPageTest, DemoOnlyInChina)
{
    const struct
    {
        const char *area;
        bool demo;
    } rows[] = {{"china", true}, {"sgp", false}, {"us", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.area);
        // Stores the area and loads it again for each row, before the page is opened.
        notFirstStart(QString::fromLatin1(row.area));
        LoginPage *page = openReady();
        EXPECT_EQ(page->demoButton()->isVisible(), row.demo);
    }
}

TEST_F(LoginPageTest, PickerOnlyForTwoOrMoreAccountsAndPickingFillsTheField)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    Prefs::getInstance().putObjectList(QStringLiteral("accountList"), {accountEntry(kPhone, "abc123")});
    notFirstStart();
    LoginPage *page = openReady();
    EXPECT_FALSE(page->pickerButton()->isVisible());

    // The list changes while the first page is open, so a new page is opened to see the button
    // with two accounts.
    Prefs::getInstance().putObjectList(
        QStringLiteral("accountList"),
        {accountEntry(kPhone, "abc123"), accountEntry(QStringLiteral("a@b.com"), "mail12")});
    page = openReady();
    ASSERT_TRUE(page->pickerButton()->isVisible());
    click(page->pickerButton());
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty());
    saveShot(*window, QStringLiteral("login_page_picker"));
    QLabel *second = nullptr;
    // The rows of the picker are found by the text they show. If none matches, click() notes the
    // failure.
    for (auto *label : DialogRoute::openRoutes().last()->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("a@b.com"))
            second = label;
    click(second);
    EXPECT_EVENTUALLY(page->accountEditor()->text() == QStringLiteral("a@b.com"));
    EXPECT_EQ(page->rememberedPassword(), QStringLiteral("mail12"));
    // One query for each time the field was filled: when the first page opened, when the second
    // one opened, and after the pick.
    EXPECT_EVENTUALLY(server.requestsTo("sys/login/search_code").size() == 3);
}

TEST_F(LoginPageTest, GateLinksOpenOverItAndDisagreeingEndsTheProgram)
{
    // Takes the current settings and changes the agreement's address alone. The text must reach
    // the web page just as it stands here.
    DeployConfig deploy = DeployConfig::current();
    deploy.agreementUrl = QStringLiteral("not an address");
    DeployConfig::install(deploy);
    LoginPage *page = open();
    EXPECT_EVENTUALLY(dialogChild<QLabel>(QStringLiteral("loginGuideText")));

    // The agreement opens above the gate; leaving it leaves the gate.
    Q_EMIT dialogChild<QLabel>(QStringLiteral("loginGuideText"))->linkActivated(QStringLiteral("agreement"));
    // Two routes are open, the gate below and the agreement above it, so last() is the agreement.
    ASSERT_EQ(DialogRoute::openRoutes().size(), 2);
    auto *web = qobject_cast<WebPage *>(DialogRoute::openRoutes().last()->page());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->args().title, QStringLiteral("用户协议"));
    EXPECT_EQ(web->args().url, QStringLiteral("not an address"));
    QApplication::processEvents();
    ASSERT_NE(web->appBar(), nullptr);
    Q_EMIT web->appBar()->backRequested();
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == 1);

    // Not agreeing asks first; cancelled, the gate stays.
    click(dialogChild<ExIconButton>(QStringLiteral("loginDisagree")));
    EXPECT_EVENTUALLY(dialogChild<ConfirmDialog>(QString()));
    ASSERT_NE(dialogChild<SuperRichText>(QStringLiteral("confirmMessage")), nullptr);
    EXPECT_EQ(dialogChild<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("不同意将退出app，确认退出吗？"));
    // Closing the question leaves one route, the gate, and no exit code has been noted.
    click(dialogChild<ConfirmDialog>(QString())->cancelButton());
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == 1);
    EXPECT_TRUE(exits.isEmpty());
    click(dialogChild<ExIconButton>(QStringLiteral("loginDisagree")));
    EXPECT_EVENTUALLY(dialogChild<ConfirmDialog>(QString()));
    click(dialogChild<ConfirmDialog>(QString())->confirmButton());
    // The hook stores the code and returns, so the checks below can look at what the page does
    // after the exit was asked for.
    EXPECT_EVENTUALLY(exits == QList<int>{0});
    QApplication::processEvents();
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty()) << "no area list after the gate";
    EXPECT_EQ(startupSteps, 0);
    // The page is still on its splash and has done no startup work.
    EXPECT_EQ(page->startState(), 0);
    // No false was stored, so the gate would come up again at the next start.
    EXPECT_TRUE(Prefs::getInstance().getBool(QStringLiteral("keyGuide"), true));
}

TEST_F(LoginPageTest, ALanguageSwitchKeepsWhatWasTyped)
{
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->passwordRow()->isVisible());
    type(page->passwordEditor(), QStringLiteral("abc1"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so both texts can be checked at once.
    QApplication::sendEvent(page, &change);
    EXPECT_EQ(page->accountEditor()->text(), kPhone);
    EXPECT_EQ(page->passwordEditor()->text(), QStringLiteral("abc1"));
    // The row is given time to appear, whereas the texts have to be there without waiting.
    EXPECT_EVENTUALLY(page->passwordRow()->isVisible());
    EXPECT_EQ(page->startState(), 1);
}

TEST_F(LoginPageTest, ForgottenPasswordSendsItsOwnCodeAndLogsInWithTheNewPassword)
{
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    server.onJson("GET", "sys/login/sms_code", ok());
    server.onJson("POST", "sys/login/reset_password", ok());
    // A code sent lately does not hold this flow back.
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(kPhone, QStringLiteral("login"))));
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->passwordRow()->isVisible());

    click(page->forgetButton());
    EXPECT_EVENTUALLY(qobject_cast<SmsCodePage *>(top()));
    const auto codes = server.requestsTo("sys/login/sms_code");
    // The first code is the one sent above, the second the page's own. So this flow sends a code
    // even within the interval that keeps the other flows from doing so.
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[1].query.queryItemValue("type"), QStringLiteral("reset_password"));
    Routes::inst().back(QStringLiteral("4321"));
    EXPECT_EVENTUALLY(qobject_cast<InputPasswordPage *>(top()));
    Routes::inst().back(QStringLiteral("new123"));
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()));
    EXPECT_EQ(server.requestsTo("sys/login/reset_password").size(), 1);
    const auto logins = server.requestsTo("sys/login/app");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].bodyJson().contains("password"));
    // The code served to set the new password; the login itself is made with the password.
    EXPECT_FALSE(logins[0].bodyJson().contains("sms_code"));
}

TEST_F(LoginPageTest, ChangingTheAreaAsksAgainAndHidesTheDemo)
{
    notFirstStart();
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}}));
    LoginPage *page = openReady();
    type(page->accountEditor(), kPhone);
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("登录"));
    EXPECT_TRUE(page->demoButton()->isVisible());

    auto *area = page->findChild<ServerAreaSelect *>(QStringLiteral("loginArea"));
    // Fatal, because the next line reads the button through this pointer.
    ASSERT_NE(area, nullptr);
    click(area->button());
    EXPECT_EVENTUALLY(dialogChild<SelectServerAreaWidget>(QString()));
    // The second row is sgp. onTheStandin() is not called afterwards, so the new area keeps its
    // own address and the server of this test does not answer for it.
    click(dialogChild<SelectServerAreaWidget>(QString())->row(1));
    EXPECT_EVENTUALLY(ServerArea::currArea().server == QStringLiteral("sgp"));
    EXPECT_EVENTUALLY(!page->demoButton()->isVisible());
    // Asked again in the new area, where nothing answers: the mode falls back.
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("注册 / 登录"));
    // The password row goes with the mode: while it is not known whether the account has a
    // password, the row stays hidden.
    EXPECT_FALSE(page->passwordRow()->isVisible());
}
