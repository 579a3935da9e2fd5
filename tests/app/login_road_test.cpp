#include "app/program_fixture.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "network/deploy_config.h"
#include "support/eventually.h"
#include "support/standin_accounts.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/dialog/dialog_route.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// The desktop program from its start against the stand-in's account service: real screens,
// real dialogs, the real client.
class LoginRoadTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        const DeployConfig &d = DeployConfig::current();
        accounts = std::make_unique<StandinAccounts>(d.aesKey.toUtf8(), d.aesIv.toUtf8());
        accounts->install(server);
        server.setFallback([this](const StandinServer::Request &r) {
            unanswered << r.method + u' ' + r.path;
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "no stand-in answer"}}, 404);
        });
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

    static void shot(QWidget *w, const QString &name)
    {
        // Layouts asked for by the last change are done first.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (!dir.isEmpty() && w)
            w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Types the known account and its password, sets the remember switch as asked and presses
    // the main button.
    void logInByHand(bool remember)
    {
        if (!typeLogin(QString::fromLatin1(StandinAccounts::knownAccount),
                       QString::fromLatin1(StandinAccounts::knownPassword)))
            return;
        if (remember)
            click(part("loginRemember"));
        EXPECT_EQ(Prefs::getInstance().getBool(QStringLiteral("rememberState")), remember);
        shot(root.get(), QStringLiteral("login_road_typed"));
        click(part("loginMain"));
    }

    std::unique_ptr<StandinAccounts> accounts;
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
        forgetLogin();
    }
}

} // namespace
