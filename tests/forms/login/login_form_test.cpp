#include "forms/login/login_form.h"

#include "util/app_exit.h"
#include "forms/home/main_form.h"
#include "forms/login/login_sms_form.h"
#include "forms/login/register_form.h"
#include "forms/login/reset_pass_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "model/model_fixture.h"
#include "network/server_area.h"
#include "services/sys_email.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/crypto.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/area/select_server_area_widget.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using LoginRules::AccountMode;

namespace {

// Turns an encrypted request field back into text: base64 to bytes, then AES-CBC with the fixed
// key and IV below. A failure comes back as a marker text, so a comparison in a test fails with
// the reason in its message.
QString decipher(const Json &value)
{
    // Checked first because get<std::string>() throws on a JSON value that is not a string, a null
    // for instance.
    if (!value.is_string())
        return QStringLiteral("<not a text>");
    const auto plain = aesCbcDecrypt(QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>())),
                                     "test-aes-key-016", "test-aes-iv-0016");
    return plain.ok() ? QString::fromUtf8(*plain) : QStringLiteral("<not deciphered>");
}

constexpr const char *kPhone = "13912345678";
constexpr const char *kPassword = "abc123";

// The login window as the program shows it: the root navigator in a 1260 x 720 window, the real
// client against the stand-in, real dialogs, the test clock for every timer and an exit that only
// records its code.
class LoginFormTest : public ModelFixture
{
protected:
    // Puts the process-wide state in place before a form exists. The manual clock is installed
    // ahead of the widgets so that the timers they start run on it. If the window does not become
    // active, the assertion ends SetUp and the test body is skipped, but TearDown still runs;
    // m_root exists by then, which TearDown relies on.
    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();
        LoginModel::resetForTest();
        ManualClock::install();
        Firm::data.agentId = 0;
        // appExit() hands out the hook itself, so the old one is kept for TearDown. The
        // replacement captures this and must not outlive the fixture.
        m_previousExit = appExit();
        appExit() = [this](int code) { exitCodes << code; };
        // Left-over values would change how the form starts: with rememberState, an account and a
        // password stored, it logs in by itself.
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        // With an area already chosen the form shows its card without asking first. The key has to
        // be stored before ServerArea::init() below; the first-start test removes it and calls
        // init() again.
        Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        // Every area answers on the stand-in and has a time of this run, so its sheet measures
        // nothing by itself.
        for (Area &area : ServerArea::list()) {
            area.apiUrl = server.root();
            area.responseTime = 120;
        }
        ServerArea::init();
        // The loaders that follow a login find nothing; that is not under test here.
        server.setFallback([](const StandinServer::Request &) {
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}});
        });
        server.onJson("GET", "sys/register/available_zone", ok("globle_zone/"));

        m_root = std::make_unique<QWidget>();
        m_root->resize(1260, 720);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        m_root->show();
        m_root->activateWindow();
        // Typed keys and focus need an active window, so nothing goes on without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        // Dialogs open inside this window, which is why sheet(), dialogPanel() and shownLabel()
        // search below m_root.
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    // Takes things down from the outside in: held answers are let go and toasts and dialogs closed
    // while the window still exists, then the navigator and its screens go, then the window. The
    // clock is uninstalled after the widgets are gone, so none of them loses it while alive.
    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        // processEvents() does not delete deleteLater() objects when it is called outside a
        // running event loop. Sending the DeferredDelete events by name destroys them here, before
        // the window and the clock go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        ManualClock::uninstall();
        LoginModel::resetForTest();
        // The registration test sets this hook; an empty one keeps its answer from reaching later
        // tests.
        SysEmail::hooks().verifyRequest = {};
        appExit() = m_previousExit;
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        ServerArea::resetForTest();
        ModelFixture::TearDown();
    }

    // Opens the login form as start-up does and waits until it is ready.
    LoginForm *openLogin()
    {
        // The form is handed to the navigator and not deleted by the test. Tests that loop call
        // openLogin() again for each round and go on with the newest pointer.
        auto *form = new LoginForm;
        Routes::inst().removeUntil(form);
        // Needs the answers of start-up to arrive. A test that holds back the account query cannot
        // use this helper, as the form is not ready until that answer is released.
        EXPECT_EVENTUALLY(form->isReady() && form->isVisible() && part(form, "loginBody"));
        QApplication::processEvents();
        return form;
    }

    // Finds the first child of that name that is not hidden within the form, so a null result
    // means either absent or hidden. All matches are looked through because a hidden widget of the
    // same name may come before the visible one. isVisibleTo() asks about the widgets up to the
    // form and not about the window.
    template <class W = QWidget> static W *part(const QWidget *form, const char *name)
    {
        for (W *w : form->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(form))
                return w;
        return nullptr;
    }

    // Null when the editor is absent or hidden, or when its inner field is not a single-line edit.
    static QLineEdit *lineOf(const QWidget *form, const char *name)
    {
        auto *editor = part<TextEditor>(form, name);
        return editor ? qobject_cast<QLineEdit *>(editor->field()) : nullptr;
    }

    // Types into a field as a user does: a click into it, then the keys.
    static void type(const QWidget *form, const char *name, const QString &text)
    {
        QLineEdit *line = lineOf(form, name);
        // A fatal assertion returns from this helper alone; the test that called it carries on
        // with its next statement.
        ASSERT_NE(line, nullptr) << name;
        QTest::mouseClick(line, Qt::LeftButton);
        QTest::keyClicks(line, text);
    }

    // Selects everything and deletes it with keys, so the form sees one user edit from the old
    // text to the empty one. type() does not empty a field, so a test that replaces a text calls
    // this first.
    static void clearField(const QWidget *form, const char *name)
    {
        QLineEdit *line = lineOf(form, name);
        ASSERT_NE(line, nullptr) << name;
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
    }

    // Clicks the centre of a visible part; a hidden one fails the assertion instead of taking a
    // click no user could make.
    static void press(const QWidget *form, const char *name)
    {
        QWidget *w = part(form, name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }

    static Json searchAnswer(Json data) { return data.is_null() ? ok() : ok(std::move(data)); }

    // Stores the accounts in the given order, all with kPassword. Call it before the form is
    // created, since the form looks up the remembered account while it starts.
    void rememberAccounts(std::initializer_list<const char *> codes)
    {
        QList<Json> list;
        for (const char *code : codes)
            list << Json{{"code", code}, {"password", kPassword}};
        Prefs::getInstance().putObjectList(QStringLiteral("accountList"), list);
    }

    // A successful login: the account code and both tokens. The tests that send it expect the main
    // window to follow.
    static Json firmAnswer()
    {
        return Json{{"retCode", 1},
                    {"msg", "ok"},
                    {"data", {{"code", kPhone}, {"token", {{"token", "AT"}, {"refresh_token", "RT"}}}}}};
    }

    QWidget *sheet() const { return m_root->findChild<SelectServerAreaWidget *>(QStringLiteral("selectServerArea")); }
    // The frame around a registration, code login or reset form, and around the area sheet. Tests
    // take null to mean that the dialog has closed.
    QWidget *dialogPanel() const { return m_root->findChild<QWidget *>(QStringLiteral("scaffoldDialog")); }

    // A label on screen with the text (and the object name, when given).
    QLabel *shownLabel(const QString &text, const QString &name = QString()) const
    {
        // The default null name matches labels of any object name, so the text alone decides then.
        for (QLabel *l : m_root->findChildren<QLabel *>(name))
            if (l->text() == text && l->isVisible())
                return l;
        return nullptr;
    }

    static QStringList toastMessages()
    {
        QStringList out;
        for (const QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }

    // Removed before and after each test. A test that stores another key has to remove it itself,
    // as the language test does with currLanguage.
    static constexpr const char *kKeys[] = {"rememberState", "password", "accountList", "serverAreaKey"};

    // A list and not a single value, so that a second exit would show: {0} means exactly one exit,
    // with code 0.
    QList<int> exitCodes;
    std::unique_ptr<QWidget> m_root;
    AppExit m_previousExit;
};

TEST_F(LoginFormTest, FirstStartAsksForTheAreaBeforeTheCardShows)
{
    // Undoes the choice SetUp stored and reads the areas again, which leaves the form without a
    // chosen one.
    Prefs::getInstance().remove(QStringLiteral("serverAreaKey"));
    ServerArea::init();
    LoginForm *form = openLogin();
    EXPECT_EVENTUALLY(sheet() != nullptr);
    EXPECT_EQ(part(form, "loginCard"), nullptr);
    EXPECT_EQ(dialogPanel()->height(), 360);
    saveShot(*m_root, QStringLiteral("login_first_start"));

    // A press beside the sheet keeps it.
    DialogRoute *route = DialogRoute::openRoutes().last();
    // The route fills the window around its panel, so a point near its corner lies beside the
    // sheet.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(part(form, "loginCard"), nullptr);

    // The rows follow the order of the areas: row 1 is "sgp" here, and row 2 is "us" in the test
    // that changes the area. The cast holds because sheet() searches for this very type.
    QTest::mouseClick(static_cast<SelectServerAreaWidget *>(sheet())->row(1), Qt::LeftButton);
    EXPECT_EVENTUALLY(part(form, "loginCard") != nullptr);
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("serverAreaKey")), QStringLiteral("sgp"));
    EXPECT_EQ(ServerArea::currArea().server, QStringLiteral("sgp"));
    // No demo firms outside the mainland area.
    EXPECT_EQ(part(form, "loginDemo"), nullptr);
    EXPECT_FALSE(DeviceUtils::deviceMap().empty());
}

// The clock stands still between keys, so the eleven digits of kPhone fall into one waiting time
// and must lead to one request. One millisecond before the delay ends nothing may have been sent;
// the last millisecond sends the query.
TEST_F(LoginFormTest, AccountQueryRunsOnceAfterTheLastKeyAndSetsTheMode)
{
    struct Case
    {
        const char *name;
        Json answer;
        AccountMode mode;
        const char *button;
    };
    const Json withPassword = ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}});
    // Each row's mode differs from the one before, so that every answer is seen to arrive.
    const Case cases[] = {
        {"a user with a password", withPassword, AccountMode::PasswordLogin, "登录"},
        {"the request failed", Json{{"retCode", -1}, {"msg", "忙"}}, AccountMode::Unknown, "注册 / 登录"},
        {"a user without a password", ok(Json{{"id", 4}, {"set_password", false}, {"sys", false}}),
         AccountMode::CodeLogin, "获取验证码登录"},
        {"no such user", ok(), AccountMode::Register, "注册新用户"},
        {"an answer without the password flag", ok(Json{{"id", 4}, {"sys", false}}), AccountMode::CodeLogin,
         "获取验证码登录"},
        {"a user with a password again", withPassword, AccountMode::PasswordLogin, "登录"},
    };
    LoginForm *form = openLogin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("GET", "sys/login/search_code", c.answer);
        // Cleared before typing, so the count below covers this row alone.
        server.clearRequests();
        clearField(form, "loginAccount");
        type(form, "loginAccount", QString::fromLatin1(kPhone));
        ManualClock::advance(LoginForm::queryDelayMs - 1);
        QApplication::processEvents();
        EXPECT_TRUE(server.requestsTo("sys/login/search_code").isEmpty());
        ManualClock::advance(1);
        // The clock has only started the request. Its answer comes over the real network and has
        // to be waited for.
        EXPECT_EVENTUALLY(form->mode() == c.mode);
        EXPECT_EQ(form->mainButtonText(), QString::fromUtf8(c.button));
        const auto sent = server.requestsTo("sys/login/search_code");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(queryOf(sent[0]), QStringList{QStringLiteral("code=") + kPhone});
    }
    // The last answer shows the password row.
    EXPECT_NE(part(form, "loginPassword"), nullptr);

    // A text that is no account: the button says so after the wait, the password row stays.
    type(form, "loginAccount", QStringLiteral("x"));
    ManualClock::advance(LoginForm::queryDelayMs);
    EXPECT_EQ(form->mainButtonText(), QStringLiteral("注册 / 登录"));
    EXPECT_NE(part(form, "loginPassword"), nullptr);
    // The one request is still that of the last row, as the list was last cleared there:
    // "13912345678x" was not sent to the server.
    EXPECT_EQ(server.requestsTo("sys/login/search_code").size(), 1);

    // Emptied: at once, without a wait or a request.
    type(form, "loginAccount", QStringLiteral("y"));
    ManualClock::advance(LoginForm::queryDelayMs);
    clearField(form, "loginAccount");
    EXPECT_EQ(form->mainButtonText(), QStringLiteral("注册 / 登录"));
    press(form, "loginMain");
    EXPECT_EVENTUALLY(toastMessages().contains(QStringLiteral("输入手机号或邮箱地址")));
    EXPECT_EQ(server.requestsTo("sys/login/search_code").size(), 1);
}

TEST_F(LoginFormTest, PasswordLoginRemembersTheAccountAndOpensTheMainWindowOnce)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}}));
    server.on("POST", "sys/login/app", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(firmAnswer());
        // Held until releaseHeld(), which keeps the form in the middle of its login while the test
        // presses again.
        r.held = true;
        return r;
    });
    LoginForm *form = openLogin();
    type(form, "loginAccount", QString::fromLatin1(kPhone));
    ManualClock::advance(LoginForm::queryDelayMs);
    EXPECT_EVENTUALLY(part(form, "loginPassword") != nullptr);
    EXPECT_EQ(part(form, "loginRemember")->toolTip(), QStringLiteral("点击记住密码"));
    press(form, "loginRemember");
    // The choice is stored by the press itself, before any login.
    EXPECT_TRUE(Prefs::getInstance().getBool(QStringLiteral("rememberState")));
    EXPECT_EQ(part(form, "loginRemember")->toolTip(), QStringLiteral("点击取消记住密码"));
    type(form, "loginPassword", QString::fromLatin1(kPassword));
    QApplication::processEvents();
    saveShot(*m_root, QStringLiteral("login_form"));

    // Enter and two presses while the answer is held: one attempt.
    QTest::keyClick(lineOf(form, "loginPassword"), Qt::Key_Return);
    // Waits until the first attempt has reached the server, so the presses below surely meet a
    // login that is under way.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    press(form, "loginMain");
    press(form, "loginMain");
    QApplication::processEvents();
    EXPECT_TRUE(form->isBusy());
    ASSERT_EQ(server.requestsTo("sys/login/app").size(), 1);
    // The zone request belongs to the attempt as well, so a second one would also give away a
    // second attempt.
    EXPECT_EQ(server.requestsTo("sys/register/available_zone").size(), 1);
    const Json body = server.requestsTo("sys/login/app")[0].bodyJson();
    EXPECT_EQ(decipher(body["code"]), QString::fromLatin1(kPhone));
    EXPECT_EQ(decipher(body["password"]), QString::fromLatin1(kPassword));
    EXPECT_EQ(body["device"], "DESKTOP");
    server.releaseHeld();

    EXPECT_EVENTUALLY(qobject_cast<MainForm *>(Routes::inst().navigatorKey()->top()) != nullptr);
    // Depth 1 shows that the main window replaced the login form and does not lie on top of it.
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_EQ(server.requestsTo("sys/login/app").size(), 1);
    const QList<Json> accounts =
        Prefs::getInstance().getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
    ASSERT_FALSE(accounts.isEmpty());
    EXPECT_EQ(accounts.first()["code"], kPhone);
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("password")), QString::fromLatin1(kPassword));
    // Reads the raw file past Prefs. Prefs returns the password in plain text above, yet the bytes
    // on disk must not contain it, neither under "password" nor inside the account list.
    QFile file(Prefs::getInstance().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(kPassword));
}

// Both rounds have the same account and password stored and differ in rememberState alone. The
// values are written again in each round because the login of the first one stores accounts and
// password too.
TEST_F(LoginFormTest, RestartLogsInByItselfOnlyWhileRemembering)
{
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembering" : "not remembering");
        server.clearRequests();
        server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}}));
        server.onJson("POST", "sys/login/app", firmAnswer());
        rememberAccounts({kPhone});
        Prefs::getInstance().putBool(QStringLiteral("rememberState"), remember);
        Prefs::getInstance().putString(QStringLiteral("password"), QString::fromLatin1(kPassword));
        LoginForm *form = openLogin();
        if (remember) {
            EXPECT_EVENTUALLY(qobject_cast<MainForm *>(Routes::inst().navigatorKey()->top()) != nullptr);
            ASSERT_EQ(server.requestsTo("sys/login/app").size(), 1);
            EXPECT_EQ(decipher(server.requestsTo("sys/login/app")[0].bodyJson()["password"]),
                      QString::fromLatin1(kPassword));
        } else {
            // That no login was sent means something only once start-up is over, so the test waits
            // for the password row and the device data before it looks.
            EXPECT_EVENTUALLY(part(form, "loginPassword") != nullptr);
            EXPECT_EVENTUALLY(!DeviceUtils::deviceMap().empty());
            QApplication::processEvents();
            EXPECT_EQ(lineOf(form, "loginAccount")->text(), QString::fromLatin1(kPhone));
            // The password is in the preferences, but without rememberState it is not filled in.
            EXPECT_EQ(lineOf(form, "loginPassword")->text(), QString());
            EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty());
            // No accounts button for one remembered account; a press without a password.
            EXPECT_EQ(part(form, "loginAccounts"), nullptr);
            press(form, "loginMain");
            EXPECT_EVENTUALLY(shownLabel(QStringLiteral("密码不能为空！")) != nullptr);
        }
    }
}

TEST_F(LoginFormTest, RegistrationCodeOpensTheFormAndCountsDownOnTheButton)
{
    SysEmail::hooks().verifyRequest = [](const QString &) -> QCoro::Task<Result<Json>> {
        co_return Json{{"data", {{"valid", true}}}};
    };
    server.onJson("GET", "sys/login/search_code", ok());
    server.onJson("GET", "sys/login/sms_code", ok());
    server.onJson("GET", "sys/login/email_code", ok());
    struct Case
    {
        const char *account;
        const char *codePath;
        int seconds;
    };
    // The kind of account decides both the path and the wait: a phone number gets its code by SMS
    // and waits 60 seconds, an address gets it by e-mail and waits 120.
    for (const Case &c : {Case{kPhone, "sys/login/sms_code", 60}, Case{"a@b.cn", "sys/login/email_code", 120}}) {
        SCOPED_TRACE(c.account);
        // The model outlives the form, so a code or countdown of the previous round would
        // otherwise carry over into this one.
        LoginModel::resetForTest();
        server.clearRequests();
        LoginForm *form = openLogin();
        type(form, "loginAccount", QString::fromLatin1(c.account));
        ManualClock::advance(LoginForm::queryDelayMs);
        EXPECT_EVENTUALLY_EQ(form->mainButtonText(), QStringLiteral("注册新用户"));
        EXPECT_NE(part(form, "loginDemo"), nullptr);
        press(form, "loginMain");
        EXPECT_EVENTUALLY(dialogPanel() != nullptr && dialogPanel()->findChild<RegisterForm *>() != nullptr);
        EXPECT_EQ(server.requestsTo(c.codePath).size(), 1);
        EXPECT_EQ(dialogPanel()->width(), 900);
        // A press beside it keeps the registration form.
        QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(3, 3));
        QApplication::processEvents();
        EXPECT_NE(dialogPanel(), nullptr);

        ManualClock::advance(1000);
        EXPECT_EQ(form->mainButtonText(), QStringLiteral("等待%1秒后再试").arg(c.seconds - 1));
        EXPECT_EQ(part(form, "loginDemo"), nullptr);
        // Closing the dialog ends the form's busy state but not the countdown, which is what keeps
        // the next press from doing anything.
        DialogRoute::openRoutes().last()->close();
        EXPECT_EVENTUALLY(!form->isBusy());
        // During the countdown a press does nothing.
        press(form, "loginMain");
        QApplication::processEvents();
        EXPECT_EQ(dialogPanel(), nullptr);
        EXPECT_EQ(server.requestsTo(c.codePath).size(), 1);

        // One second has passed already. For 60 seconds the button shows 59, another 58 bring it
        // to 1, and the last one gives the normal text back; for 120 the steps are 119, 118 and 1.
        ManualClock::advance((c.seconds - 2) * 1000);
        EXPECT_EQ(form->mainButtonText(), QStringLiteral("等待1秒后再试"));
        ManualClock::advance(1000);
        EXPECT_EQ(form->mainButtonText(), QStringLiteral("注册新用户"));
        EXPECT_NE(part(form, "loginDemo"), nullptr);
    }
}

// The clock does not move between the two rounds, so the code of the first is still recent in the
// second: the form opens twice for a single request.
TEST_F(LoginFormTest, CodeLoginSendsOneCodeAndReopensItsFormWhileTheCodeIsRecent)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", false}, {"sys", false}}));
    server.onJson("GET", "sys/login/sms_code", ok());
    LoginForm *form = openLogin();
    type(form, "loginAccount", QString::fromLatin1(kPhone));
    ManualClock::advance(LoginForm::queryDelayMs);
    EXPECT_EVENTUALLY(form->mode() == AccountMode::CodeLogin);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(form, "loginMain");
        EXPECT_EVENTUALLY(dialogPanel() != nullptr && dialogPanel()->findChild<LoginSmsForm *>() != nullptr);
        // Its defaults: a press beside it closes it.
        QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(3, 3));
        // Waits for both, because the form ignores a press while it is still busy with the closed
        // dialog.
        EXPECT_EVENTUALLY(dialogPanel() == nullptr && !form->isBusy());
    }
    const auto sent = server.requestsTo("sys/login/sms_code");
    ASSERT_EQ(sent.size(), 1);
    // The parentheses keep the preprocessor from taking the commas inside the braces for further
    // macro arguments.
    EXPECT_EQ(queryOf(sent[0]), (QStringList{QStringLiteral("tel=") + kPhone, "type=login", "language=zh_CN"}));
}

// The reset form is not filled in here. Its route is closed with a value in its place, so the test
// covers what the login form does before and after it.
TEST_F(LoginFormTest, ForgottenPasswordFillsInTheNewPassword)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}}));
    server.onJson("GET", "sys/login/sms_code", ok());
    LoginForm *form = openLogin();
    type(form, "loginAccount", QString::fromLatin1(kPhone));
    ManualClock::advance(LoginForm::queryDelayMs);
    EXPECT_EVENTUALLY(part(form, "loginForget") != nullptr);
    press(form, "loginForget");
    EXPECT_EVENTUALLY(dialogPanel() != nullptr && dialogPanel()->findChild<ResetPassForm *>() != nullptr);
    EXPECT_EQ(dialogPanel()->width(), 600);
    ASSERT_EQ(server.requestsTo("sys/login/sms_code").size(), 1);
    EXPECT_EQ(queryOf(server.requestsTo("sys/login/sms_code")[0]),
              (QStringList{QStringLiteral("tel=") + kPhone, "type=reset_password", "language=zh_CN"}));
    // The reset form closes with the password the server took.
    DialogRoute::openRoutes().last()->close(QStringLiteral("new1pass"));
    EXPECT_EVENTUALLY_EQ(lineOf(form, "loginPassword")->text(), QStringLiteral("new1pass"));
}

TEST_F(LoginFormTest, RememberedAccountsOfferAListToChooseFrom)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}}));
    // Two accounts, because the button for the list is not shown for a single one.
    rememberAccounts({kPhone, "a@b.cn"});
    LoginForm *form = openLogin();
    EXPECT_EVENTUALLY(part(form, "loginPassword") != nullptr);
    type(form, "loginPassword", QStringLiteral("typed1"));
    server.clearRequests();
    press(form, "loginAccounts");
    EXPECT_EVENTUALLY(shownLabel(QStringLiteral("a@b.cn"), QStringLiteral("rememberedAccount")) != nullptr);
    QLabel *second = shownLabel(QStringLiteral("a@b.cn"), QStringLiteral("rememberedAccount"));
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    // Choosing an account asks at once: the clock is not advanced here, as it has to be after
    // typing. The password typed before stays as it was.
    EXPECT_EVENTUALLY(server.requestsTo("sys/login/search_code").size() == 1);
    EXPECT_EQ(queryOf(server.requestsTo("sys/login/search_code")[0]), QStringList{"code=a@b.cn"});
    EXPECT_EQ(lineOf(form, "loginAccount")->text(), QStringLiteral("a@b.cn"));
    EXPECT_EQ(lineOf(form, "loginPassword")->text(), QStringLiteral("typed1"));

    // An emptied field with remembered accounts asks for one of them.
    clearField(form, "loginAccount");
    press(form, "loginMain");
    // Without remembered accounts the same press asks for a phone number or an address instead, as
    // the account query test checks.
    EXPECT_EVENTUALLY(toastMessages().contains(QStringLiteral("请输入登录账号")));
}

// Opens the form by hand, since openLogin() would wait for a readiness that the held answer
// prevents.
TEST_F(LoginFormTest, StartsWithAStartingTextUntilTheRememberedAccountIsKnown)
{
    server.on("GET", "sys/login/search_code", [](const StandinServer::Request &) {
        StandinServer::Reply r =
            StandinServer::Reply::json(ok(Json{{"id", 4}, {"set_password", true}, {"sys", false}}));
        r.held = true;
        return r;
    });
    rememberAccounts({kPhone});
    auto *form = new LoginForm;
    Routes::inst().removeUntil(form);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_NE(shownLabel(QStringLiteral("正在启动系统..."), QStringLiteral("loginStarting")), nullptr);
    EXPECT_FALSE(form->isReady());
    server.releaseHeld();
    EXPECT_EVENTUALLY(part(form, "loginPassword") != nullptr);
    EXPECT_EQ(shownLabel(QStringLiteral("正在启动系统..."), QStringLiteral("loginStarting")), nullptr);
}

TEST_F(LoginFormTest, TitleBarShowsTheVersionAndTheServiceWhileNoAgentServes)
{
    for (const qint64 agent : {0, 5}) {
        SCOPED_TRACE(agent);
        // Set before the form is created. With agent 0 the service entry is shown, with 5 it is
        // not.
        Firm::data.agentId = agent;
        LoginForm *form = openLogin();
        EXPECT_EVENTUALLY(part<QLabel>(form, "loginVersion") != nullptr);
        EXPECT_EQ(part<QLabel>(form, "loginVersion")->text(), QStringLiteral(" 当前版本（v 5.4.0）"));
        EXPECT_EQ(part(form, "loginService") != nullptr, agent == 0);
        if (agent == 0)
            m_root->grab().save(artefactPath(QStringLiteral("login-window.png")));
    }
}

TEST_F(LoginFormTest, AnotherAreaAsksForTheAccountAgain)
{
    server.onJson("GET", "sys/login/search_code", ok());
    LoginForm *form = openLogin();
    type(form, "loginAccount", QString::fromLatin1(kPhone));
    ManualClock::advance(LoginForm::queryDelayMs);
    EXPECT_EVENTUALLY(server.requestsTo("sys/login/search_code").size() == 1);
    EXPECT_NE(part(form, "loginDemo"), nullptr);
    press(form, "serverAreaSelect");
    EXPECT_EVENTUALLY(sheet() != nullptr);
    QTest::mouseClick(static_cast<SelectServerAreaWidget *>(sheet())->row(2), Qt::LeftButton);
    // The account was not typed again and the clock was not advanced, so this second query comes
    // from the change of area alone.
    EXPECT_EVENTUALLY(server.requestsTo("sys/login/search_code").size() == 2);
    EXPECT_EQ(ServerArea::currArea().server, QStringLiteral("us"));
    EXPECT_EQ(part(form, "loginDemo"), nullptr);
}

TEST_F(LoginFormTest, AnotherLanguageRedrawsTheFormWithoutAskingToLogInAgain)
{
    Language::resetForTest();
    // waitFor() runs an event loop until the coroutine has finished, so the language list is
    // filled on the next line.
    QCoro::waitFor(Language::init());
    const QList<LanguageItem> languages = Language::lanList();
    int english = -1;
    // The menu entries are taken to be in the order of this list, so the index found here also
    // picks the entry to click. The assertion below keeps a missing language from becoming at(-1).
    for (int i = 0; i < languages.size(); ++i)
        if (languages[i].code == QLatin1String("en"))
            english = i;
    ASSERT_GE(english, 0);
    LoginForm *form = openLogin();
    // An unfinished address, so a text that has not become an account must survive the redraw too.
    type(form, "loginAccount", QStringLiteral("a@"));
    QTest::mouseClick(part<LanguageSelect>(form, "languageSelect")->button(), Qt::LeftButton);
    EXPECT_EVENTUALLY(m_root->findChildren<ExIconButton *>(QStringLiteral("languageEntry")).size() == languages.size());
    QTest::mouseClick(m_root->findChildren<ExIconButton *>(QStringLiteral("languageEntry")).at(english),
                      Qt::LeftButton);
    EXPECT_EVENTUALLY(shownLabel(QStringLiteral("Sign up / Log in")) != nullptr);
    EXPECT_EQ(lineOf(form, "loginAccount")->text(), QStringLiteral("a@"));
    QApplication::processEvents();
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    // Goes back to Chinese before the reset, as the other tests compare Chinese texts. The stored
    // choice is removed after the change and not before it.
    for (const LanguageItem &item : languages)
        if (item.code == QLatin1String("zh_CN"))
            QCoro::waitFor(Language::changeLan(item));
    Prefs::getInstance().remove(QStringLiteral("currLanguage"));
    Language::resetForTest();
}

// Closing goes through the window and not the form. The hook from SetUp records the code and
// returns, so the test program itself runs on.
TEST_F(LoginFormTest, ClosingTheWindowEndsTheProgram)
{
    openLogin();
    m_root->close();
    QApplication::processEvents();
    EXPECT_EQ(exitCodes, QList<int>{0});
}

} // namespace

// "体验一下" opens the trade choice over a dimmed window, below the card's title, which stays in
// view as it was.
TEST_F(LoginFormTest, TheDemoChoiceOpensOverADimmedWindowBelowTheCardsTitle)
{
    LoginForm *form = openLogin();
    auto *demo = part<ExIconButton>(form, "loginDemo");
    auto *title = part(form, "loginProduct");
    ASSERT_TRUE(demo && title);
    const QPoint corner(4, 4); // a corner of the window far from the card
    // Taken before the dialog opens, as the later picture of the same pixel is compared with it.
    const QColor before = m_root->grab().toImage().pixelColor(corner);
    QTest::mouseClick(demo, Qt::LeftButton, {}, demo->rect().center());
    DialogRoute *route = nullptr;
    // The condition is evaluated again on each try and assigns route as it goes. The emptiness
    // check comes first because last() must not be called on an empty list.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() && (route = DialogRoute::openRoutes().last()) &&
                      route->findChild<QWidget *>(QStringLiteral("selectDemoTradeForm")));
    ASSERT_NE(route, nullptr);
    QApplication::processEvents();
    QWidget *panel = route->panel();
    ASSERT_NE(panel, nullptr);
    // Title and panel have different parents, so both edges are converted to window coordinates
    // before they are compared. A title ending at y = 200 would need a panel starting at 200 or
    // lower down the window.
    const int titleBottom = title->mapTo(m_root.get(), QPoint(0, title->height())).y();
    EXPECT_GE(panel->mapTo(m_root.get(), QPoint(0, 0)).y(), titleBottom) << "the title stays in view";
    const QImage shown = m_root->grab().toImage();
    shown.save(artefactPath(QStringLiteral("login-demo-choice.png")));
    EXPECT_LT(shown.pixelColor(corner).lightness(), before.lightness()) << "the window behind is dimmed";
}
