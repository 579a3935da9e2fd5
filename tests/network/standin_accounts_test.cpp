/*
 * Drives the client's real login calls against an account service installed on the local test
 * server. The fixture points the server areas at that server and gives StandinAccounts the AES key
 * and IV of the current deployment, so that both sides can read the enciphered account fields. The
 * tests then go through LoginModel for password and code logins, account queries, resets,
 * registration and demo logins, and finally through the steps that follow a login. Accounts
 * changed in one test don't reach the next, since the service is built anew in SetUp.
 */
#include "support/standin_accounts.h"

#include "model/firm.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "model/model_fixture.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LoginRules::AccountMode;

// The account service on the stand-in, asked through the real login calls of the client.
class StandinAccountsTest : public ModelFixture
{
protected:
    // The order matters: the base SetUp comes first because the server's root is needed for the
    // variable, and the variable is set before the areas are reset. DeviceUtils::init() comes
    // last, once the old "device" entry is gone and the account service is installed.
    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        // The areas' roots are the stand-in, as when the program is pointed at it.
        qputenv("ERP_DEV_API_ROOT", server.root().toUtf8());
        ServerArea::resetForTest();
        LoginModel::resetForTest();
        for (const char *key : {"accountList", "rememberState", "device"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        const DeployConfig &d = DeployConfig::current();
        accounts = std::make_unique<StandinAccounts>(d.aesKey.toUtf8(), d.aesIv.toUtf8());
        accounts->install(server);
        QCoro::waitFor(DeviceUtils::init());
    }
    // Undoes the redirection before the base class tears down, so that later tests in the process
    // don't inherit the variable or the login state.
    void TearDown() override
    {
        LoginModel::resetForTest();
        qunsetenv("ERP_DEV_API_ROOT");
        ServerArea::resetForTest();
        ModelFixture::TearDown();
    }

    // Blocks on the coroutine, which lets the tests read as plain sequences. Without smsCode the
    // login rests on the password; the code logins below pass an empty password instead.
    static LoginResult login(const QString &account, const QString &password,
                             std::optional<QString> smsCode = std::nullopt)
    {
        return QCoro::waitFor(LoginModel::loginApp(account, password, std::move(smsCode)));
    }
    static AccountMode modeOf(const QString &account)
    {
        return LoginRules::modeOf(QCoro::waitFor(LoginModel::searchCode(account)));
    }
    // Gives the service's answer code: 0 for right, -1 for expired, -2 for wrong.
    static std::optional<qint64> verify(const QString &account, const QString &code, const QString &purpose)
    {
        return QCoro::waitFor(LoginModel::verifySmsCode(account, code, purpose));
    }

    std::unique_ptr<StandinAccounts> accounts;
};

TEST_F(StandinAccountsTest, PasswordLoginAcceptsOnlyTheAccountsOwnPassword)
{
    struct Case
    {
        const char *name;
        QString account;
        QString password;
        bool accepted;
    };
    const QString known = StandinAccounts::knownAccount;
    for (const Case &c : {Case{"own password", known, StandinAccounts::knownPassword, true},
                          Case{"another password", known, "test12345", false},
                          Case{"account without password", StandinAccounts::noPasswordAccount, "test1234", false},
                          Case{"unknown account", "13900000000", "test1234", false}}) {
        SCOPED_TRACE(c.name);
        const LoginResult r = login(c.account, c.password);
        // Has to hold before retCode is dereferenced below.
        ASSERT_TRUE(r.retCode);
        if (c.accepted) {
            EXPECT_EQ(*r.retCode, 1);
            ASSERT_TRUE(r.data && r.data->data);
            EXPECT_EQ(r.data->data->code.optional(), std::optional<QString>(c.account));
            ASSERT_TRUE(r.data->data->token);
            EXPECT_FALSE(r.data->data->token->token.value_or(QString()).isEmpty());
            EXPECT_FALSE(r.data->data->token->refreshToken.value_or(QString()).isEmpty());
            EXPECT_EQ(r.data->data->firmName, QStringLiteral("演示商户"));
        } else {
            // A refusal needs a negative code, a text to show and no data at all, so that nobody
            // can mistake it for a half-filled login.
            EXPECT_LT(*r.retCode, 0);
            EXPECT_FALSE(r.msg.value_or(QString()).isEmpty());
            EXPECT_FALSE(r.data);
        }
    }
    // A code that the deployment's key did not encipher is refused, not taken for an account.
    server.clearRequests();
    // Goes around LoginModel, which would encipher the account, and posts the plain text directly.
    const auto sent = call(Method::POST, "sys/login/app", Json::object(), Json{{"code", "not-enciphered"}});
    EXPECT_TRUE(sent.failed);
    EXPECT_LT(sent.code.value_or(0), 0);
}

TEST_F(StandinAccountsTest, AccountQueryGivesTheWayEachAccountEnters)
{
    EXPECT_EQ(modeOf(StandinAccounts::knownAccount), AccountMode::PasswordLogin);
    EXPECT_EQ(modeOf(StandinAccounts::noPasswordAccount), AccountMode::CodeLogin);
    // A phone number and a mail address that the service doesn't know both lead to registration.
    EXPECT_EQ(modeOf("13900000000"), AccountMode::Register);
    EXPECT_EQ(modeOf("someone@example.com"), AccountMode::Register);
}

TEST_F(StandinAccountsTest, TheCodeLastSentIsRightAnEarlierOneHasExpired)
{
    const QString account = StandinAccounts::noPasswordAccount;
    const QString purpose = QStringLiteral("login");
    EXPECT_EQ(verify(account, "1234", purpose), std::optional<qint64>(-2)); // none sent yet
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(account, purpose)));
    // "1234" is the code sent until setCodeToSend() changes it.
    EXPECT_EQ(accounts->lastCode(account, purpose), std::optional<QString>("1234"));
    EXPECT_EQ(verify(account, "1234", purpose), std::optional<qint64>(0));

    accounts->setCodeToSend(QStringLiteral("5678"));
    ASSERT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode(account, purpose)));
    struct Case
    {
        const char *code;
        const char *purpose;
        qint64 answer;
    };
    // After the second sending, "1234" is known but outdated and gives -1, while "9999" was never
    // sent and gives -2. The right code "5678" also gives -2 under "register", because codes are
    // kept by purpose as well as by account.
    for (const Case &c : {Case{"5678", "login", 0}, Case{"1234", "login", -1}, Case{"9999", "login", -2},
                          Case{"5678", "register", -2}}) {
        SCOPED_TRACE(std::string(c.code) + " " + c.purpose);
        EXPECT_EQ(verify(account, c.code, c.purpose), std::optional<qint64>(c.answer));
        // Asks a second time on purpose of the verdict, which also shows that verifying doesn't
        // use a code up: "5678" is right twice here and still logs in below.
        EXPECT_EQ(LoginRules::codeVerdictOf(verify(account, c.code, c.purpose)),
                  c.answer == 0 ? LoginRules::CodeVerdict::Right
                                : (c.answer == -1 ? LoginRules::CodeVerdict::Expired : LoginRules::CodeVerdict::Wrong));
    }
    // The code logs in as well as a password does, for the purpose it was sent for only.
    EXPECT_EQ(login(account, QString(), QStringLiteral("1234")).retCode, std::optional<qint64>(-2));
    EXPECT_EQ(login(account, QString(), QStringLiteral("5678")).retCode, std::optional<qint64>(1));
}

TEST_F(StandinAccountsTest, ResetGivesTheAccountItsNewPassword)
{
    const QString account = StandinAccounts::noPasswordAccount;
    ASSERT_TRUE(QCoro::waitFor(LoginModel::resetPassword(account, QStringLiteral("abc123"))));
    // The reset moves the account from CodeLogin to PasswordLogin, so the next query offers the
    // password.
    EXPECT_EQ(modeOf(account), AccountMode::PasswordLogin);
    EXPECT_EQ(login(account, QStringLiteral("abc123")).retCode, std::optional<qint64>(1));

    // Resetting an account that doesn't exist fails and tells the user why in a toast.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword(QStringLiteral("13900000000"), QStringLiteral("abc123"))));
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_FALSE(seam->toasts.last().message.isEmpty());
}

TEST_F(StandinAccountsTest, RegistrationMakesTheAccountOnce)
{
    const QString account = QStringLiteral("new.user@example.com");
    const LoginResult made = QCoro::waitFor(LoginModel::registerApp(account, "pass1234", "新公司", 8));
    ASSERT_EQ(made.retCode, std::optional<qint64>(1));
    ASSERT_TRUE(made.data && made.data->data);
    EXPECT_EQ(made.data->data->firmName, QStringLiteral("新公司"));
    EXPECT_EQ(made.data->data->tradeId.optional(), std::optional<qint64>(8));
    EXPECT_EQ(modeOf(account), AccountMode::PasswordLogin);
    EXPECT_EQ(login(account, "pass1234").retCode, std::optional<qint64>(1));

    // The second registration uses another password and firm name, so the login after it would
    // fail if the first record had been overwritten. value_or(0) makes a missing code fail the
    // check too, as 0 is not below 0.
    const LoginResult again = QCoro::waitFor(LoginModel::registerApp(account, "other123", "另一家", 1));
    EXPECT_LT(again.retCode.value_or(0), 0);
    EXPECT_EQ(login(account, "pass1234").retCode, std::optional<qint64>(1));
}

TEST_F(StandinAccountsTest, DemoLoginIsForAKnownTradeAndCarriesNoAccount)
{
    // Fills Firm::tradeList, which the loop below reads.
    QCoro::waitFor(Firm::loadTradeList());
    QList<qint64> ids;
    for (const SysTradeData &t : Firm::tradeList)
        ids << t.id.get();
    EXPECT_TRUE(ids.contains(1) && ids.contains(8)) << ids.size();

    const LoginResult demo = QCoro::waitFor(LoginModel::loginDemo(8));
    ASSERT_EQ(demo.retCode, std::optional<qint64>(1));
    ASSERT_TRUE(demo.data && demo.data->data);
    // The demo result has a trade but no account code; trade 99 is refused with a negative code.
    EXPECT_FALSE(demo.data->data->code.isSet());
    EXPECT_EQ(demo.data->data->tradeId.optional(), std::optional<qint64>(8));
    EXPECT_LT(QCoro::waitFor(LoginModel::loginDemo(99)).retCode.value_or(0), 0);
}

// What a login reads afterwards is answered: the logged-in state is reached without a failure
// shown, and the account's zone keeps the client on the stand-in.
TEST_F(StandinAccountsTest, ALoginEntersWithoutAFailureShown)
{
    const QString base = http().baseUrl();
    QCoro::waitFor(LoginModel::setAvailableZone(StandinAccounts::knownAccount));
    // Choosing the account's zone may set the base address again, but it must come out the same,
    // or the login below would leave the test server.
    EXPECT_EQ(http().baseUrl(), base);

    const LoginResult r = login(StandinAccounts::knownAccount, StandinAccounts::knownPassword);
    EXPECT_TRUE(QCoro::waitFor(LoginModel::LoginProcess(r)));
    // Lets the requests started by the login finish, so that a late failure would still show up in
    // the checks below.
    settle(int(server.requests().size()));
    EXPECT_TRUE(seam->tips.isEmpty()) << seam->tips.join('|').toStdString();
    // Progress notices starting with "正在" are allowed, and having no toast at all passes as well;
    // any other text counts as a failure shown.
    for (const QString &t : toastTexts())
        EXPECT_TRUE(t.startsWith(QStringLiteral("正在"))) << t.toStdString();
    EXPECT_TRUE(Firm::config.has_value());
    EXPECT_EQ(Firm::accessToken(), std::optional<QString>(QStringLiteral("standin-access-1")));
}

} // namespace
