#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/http_fixture.h"
#include "services/sys_email.h"
#include "services/upgrade_util.h"
#include "support/eventually.h"
#include "support/standin_accounts.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The account field asks the server this long after its last change.
constexpr int kAccountWaitMs = 300;

constexpr const char *kKeys[] = {"accountList",  "rememberState",  "password",     "device",       "accessToken",
                                 "refreshToken", "windowPosition", "currLanguage", "serverAreaKey"};

// The desktop program from its start against the stand-in's account service: real screens,
// real dialogs, the real client.
class LoginRoadTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        qputenv("ERP_DEV_API_ROOT", server.root().toUtf8());
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        // Not the first start: the area is chosen, so the login card is drawn at once.
        Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::resetForTest();
        const DeployConfig &d = DeployConfig::current();
        accounts = std::make_unique<StandinAccounts>(d.aesKey.toUtf8(), d.aesIv.toUtf8());
        accounts->install(server);
        server.setFallback([this](const StandinServer::Request &r) {
            unanswered << r.method + u' ' + r.path;
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "no stand-in answer"}}, 404);
        });
        m_steps = startupSteps();
        m_mail = SysEmail::hooks();
        m_language = Language::hooks();
        m_upgrade = UpgradeUtil::hooks();
        startupSteps().connectivity = [] { return QList<ConnectionKind>{ConnectionKind::Network}; };
        Language::resetForTest();
        Routes::resetForTest();
        LoginModel::resetForTest();
        resetFirm();
        ManualClock::install();
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (DialogRoute *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        root.reset();
        Routes::resetForTest();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogEnv::setRoot(nullptr);
        ManualClock::uninstall();
        startupSteps() = m_steps;
        SysEmail::hooks() = m_mail;
        Language::hooks() = m_language;
        UpgradeUtil::hooks() = m_upgrade;
        UpgradeUtil::resetForTest();
        Language::resetForTest();
        LoginModel::resetForTest();
        resetFirm();
        setSession(Session{});
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        qunsetenv("ERP_DEV_API_ROOT");
        ServerArea::resetForTest();
        ENV::desktopMode = true;
        HttpFixture::TearDown();
    }

    static void resetFirm()
    {
        Firm::data = FirmData{};
        Firm::config.reset();
        Firm::tradeList.clear();
        Firm::moduleList = ModuleMap();
    }

    // Starts the program as its main does; its home screen is the login form.
    LoginForm *startProgram()
    {
        root.reset();
        Routes::resetForTest();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop")})));
        EXPECT_TRUE(root);
        auto *form = qobject_cast<LoginForm *>(Routes::inst().navigatorKey()->top());
        EXPECT_TRUE(form);
        return form;
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    template <class W = QWidget> W *part(const char *name) const
    {
        QWidget *screen = top();
        if (!screen)
            return nullptr;
        for (W *w : screen->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(screen))
                return w;
        return nullptr;
    }

    // A shown part of the dialog open over the screens.
    template <class W = QWidget> static W *dialogPart(const char *name)
    {
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                for (W *w : route->findChildren<W *>(QString::fromLatin1(name)))
                    if (w->isVisibleTo(route))
                        return w;
        return nullptr;
    }

    static QLineEdit *dialogField(const char *name)
    {
        QWidget *editor = dialogPart(name);
        return editor ? editor->findChild<QLineEdit *>() : nullptr;
    }

    // The main button's label as shown: the way the account enters.
    QString mainButtonText() const
    {
        QWidget *button = part("loginMain");
        const QLabel *label = button ? button->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    QLineEdit *field(const char *name) const
    {
        QWidget *editor = part(name);
        return editor ? editor->findChild<QLineEdit *>() : nullptr;
    }

    static void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    static void type(QLineEdit *line, const QString &text)
    {
        ASSERT_TRUE(line);
        click(line);
        QTest::keyClicks(line, text);
    }

    static void shot(QWidget *w, const QString &name)
    {
        // Layouts asked for by the last change are done first.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (!dir.isEmpty() && w)
            w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    bool mainWindowShown() const
    {
        auto *main = qobject_cast<MainForm *>(top());
        return main && main->isVisible() && main->findChild<QWidget *>(QStringLiteral("mainStatusBar"));
    }

    // The main window is up and has asked for what its first screen shows.
    void waitForMainWindow()
    {
        EXPECT_EVENTUALLY(mainWindowShown());
        EXPECT_EVENTUALLY(!server.requestsTo("home/block/desktop_warn").isEmpty() &&
                          !server.requestsTo("sys/login/version").isEmpty());
    }

    // Types the known account and its password, sets the remember switch as asked and presses
    // the main button.
    void logInByHand(bool remember)
    {
        EXPECT_EVENTUALLY(field("loginAccount") != nullptr);
        if (!field("loginAccount"))
            return;
        type(field("loginAccount"), QString::fromLatin1(StandinAccounts::knownAccount));
        // The server is asked once the field has been still for a while.
        ManualClock::advance(kAccountWaitMs);
        EXPECT_EVENTUALLY(mainButtonText() == QStringLiteral("登录") && field("loginPassword"));
        type(field("loginPassword"), QString::fromLatin1(StandinAccounts::knownPassword));
        if (remember)
            click(part("loginRemember"));
        EXPECT_EQ(Prefs::getInstance().getBool(QStringLiteral("rememberState")), remember);
        shot(root.get(), QStringLiteral("login_road_typed"));
        click(part("loginMain"));
    }

    std::unique_ptr<StandinAccounts> accounts;
    std::unique_ptr<MyApp> root;
    QStringList unanswered;

private:
    StartupSteps m_steps;
    SysEmail::Hooks m_mail;
    LanguageHooks m_language;
    UpgradeUtil::Hooks m_upgrade;
};

TEST_F(LoginRoadTest, TypedAccountAndPasswordReachTheMainWindow)
{
    ASSERT_TRUE(startProgram());
    logInByHand(false);
    waitForMainWindow();
    shot(root.get(), QStringLiteral("login_road_main"));

    EXPECT_EQ(server.requestsTo("sys/login/app").size(), 1);
    EXPECT_EQ(Firm::data.code.optional(), std::optional<QString>(StandinAccounts::knownAccount));
    EXPECT_EQ(Firm::data.firmName, QStringLiteral("演示商户"));
    EXPECT_TRUE(Firm::config.has_value());
    const auto remembered = Prefs::getInstance().getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered[0].value("code", ""), StandinAccounts::knownAccount);
    // Every request had its answer, and nothing was left to tell the user.
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

// An account without a password enters with the code the stand-in sent and a password of its own.
TEST_F(LoginRoadTest, CodeLoginGivesThePasswordAndReachesTheMainWindow)
{
    ASSERT_TRUE(startProgram());
    const QString account = QString::fromLatin1(StandinAccounts::noPasswordAccount);
    EXPECT_EVENTUALLY(field("loginAccount") != nullptr);
    type(field("loginAccount"), account);
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(mainButtonText() == QStringLiteral("获取验证码登录"));
    click(part("loginMain"));

    EXPECT_EVENTUALLY(dialogField("smsCode") != nullptr);
    const std::optional<QString> code = accounts->lastCode(account, QStringLiteral("login"));
    ASSERT_EQ(code, std::optional<QString>(QString::fromLatin1(StandinAccounts::defaultCode)));
    type(dialogField("smsCode"), *code);
    EXPECT_EVENTUALLY(dialogField("newPassword") != nullptr);
    type(dialogField("newPassword"), QStringLiteral("abc123"));
    type(dialogField("repeatPassword"), QStringLiteral("abc123"));
    shot(root.get(), QStringLiteral("login_road_code"));
    click(dialogPart("enterSystem"));

    waitForMainWindow();
    EXPECT_EQ(accounts->account(account)->password, QStringLiteral("abc123"));
    EXPECT_EQ(Firm::data.code.optional(), std::optional<QString>(account));
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
}

// At the next start the remembered state decides: on, the program logs in by itself; off, it
// only offers the account.
TEST_F(LoginRoadTest, TheNextStartLogsInUnpromptedOnlyWhenRemembered)
{
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remembered" : "not remembered");
        ASSERT_TRUE(startProgram());
        logInByHand(remember);
        waitForMainWindow();

        resetFirm();
        server.clearRequests();
        LoginForm *form = startProgram();
        ASSERT_TRUE(form);
        if (remember) {
            waitForMainWindow();
            EXPECT_EQ(server.requestsTo("sys/login/app").size(), 1);
            EXPECT_EQ(Firm::data.code.optional(), std::optional<QString>(StandinAccounts::knownAccount));
        } else {
            // The remembered account is asked about and offered for a password.
            EXPECT_EVENTUALLY(mainButtonText() == QStringLiteral("登录") && field("loginPassword"));
            EXPECT_EQ(field("loginAccount")->text(), QString::fromLatin1(StandinAccounts::knownAccount));
            EXPECT_TRUE(field("loginPassword") && field("loginPassword")->text().isEmpty());
            EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty());
            EXPECT_EQ(top(), form);
            shot(root.get(), QStringLiteral("login_road_offered"));
        }
        EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
        // The next round starts as a first login.
        root.reset();
        for (const char *key : kKeys)
            if (QLatin1String(key) != QLatin1String("serverAreaKey"))
                Prefs::getInstance().remove(QString::fromLatin1(key));
    }
}

} // namespace
