#include "model/firm.h"
#include "model/login_model.h"
#include "network/http_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

LoginResult answered(qint64 retCode, const QString &account, std::optional<QString> typedCode,
                     std::optional<QString> password)
{
    FirmEntity entity;
    FirmData firm;
    firm.code = account;
    FirmDataToken token;
    token.token = QStringLiteral("access-") + account;
    token.refreshToken = QStringLiteral("refresh-") + account;
    firm.token = token;
    entity.data = firm;
    entity.retCode = retCode;
    LoginResult r;
    r.code = std::move(typedCode);
    r.password = std::move(password);
    r.data = entity;
    r.retCode = retCode;
    return r;
}

QStringList rememberedAccounts()
{
    QStringList out;
    for (const Json &e : Prefs::getInstance().getObjectList("accountList").value_or(QList<Json>{}))
        out << QString::fromStdString(e.value("code", "") + ":" + e.value("password", ""));
    return out;
}

class LoginProcessTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // The loaders that follow the login find nothing on the stand-in; that is not under test.
        server.setFallback([](const StandinServer::Request &) {
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}});
        });
        ui = std::make_unique<ScriptedUiSeam>();
        ENV::desktopMode = true;
        Firm::data = FirmData{};
        Prefs &p = Prefs::getInstance();
        for (const char *key : {"accountList", "rememberState", "device", "accessToken", "refreshToken"})
            p.remove(key);
        QCoro::waitFor(DeviceUtils::init());
    }
    void TearDown() override
    {
        ui.reset();
        ENV::desktopMode = true;
        Firm::data = FirmData{};
        HttpFixture::TearDown();
    }
    std::unique_ptr<ScriptedUiSeam> ui;
};

TEST_F(LoginProcessTest, FailuresShowTipsAndLeaveTheStateUntouched)
{
    LoginResult none;
    EXPECT_FALSE(QCoro::waitFor(LoginModel::LoginProcess(none)));
    LoginResult refused;
    refused.retCode = -3;
    refused.msg = "账号不存在";
    refused.code = "13912345678";
    EXPECT_FALSE(QCoro::waitFor(LoginModel::LoginProcess(refused)));
    // A success without the firm record cannot log in either.
    LoginResult empty;
    empty.retCode = 1;
    EXPECT_FALSE(QCoro::waitFor(LoginModel::LoginProcess(empty)));

    EXPECT_EQ(ui->tips, (QStringList{"网络异常或服务器访问失败！", "账号不存在", "网络异常或服务器访问失败！"}));
    EXPECT_FALSE(Firm::data.code.isSet());
    EXPECT_FALSE(Prefs::getInstance().haveKey("accountList").value_or(true));
    EXPECT_FALSE(Prefs::getInstance().haveKey("accessToken").value_or(true));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(LoginProcessTest, ALoginRemembersTheAccountTokensAndDeviceThenLoads)
{
    EXPECT_TRUE(QCoro::waitFor(LoginModel::LoginProcess(answered(1, "13900000001", "13900000001", "pw-1"))));
    EXPECT_EQ(Firm::data.code.get(), "13900000001");
    EXPECT_EQ(rememberedAccounts(), QStringList{"13900000001:pw-1"});
    EXPECT_EQ(Prefs::getInstance().getString("accessToken"), "access-13900000001");
    EXPECT_EQ(Prefs::getInstance().getString("refreshToken"), "refresh-13900000001");
    EXPECT_EQ(Prefs::getInstance().getObject("device"), DeviceUtils::deviceMap());
    EXPECT_FALSE(Prefs::getInstance().getBool("rememberState"));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts[0].message, "正在进入系统...");
    EXPECT_EQ(ui->toasts[0].durationMs, 20000);
    // The configuration loaders ran after the state was set.
    EXPECT_FALSE(server.requests().isEmpty());

    // Code 0 logs in as well, but only code 1 answers true.
    EXPECT_FALSE(QCoro::waitFor(LoginModel::LoginProcess(answered(0, "13900000002", "13900000002", "pw-2"))));
    EXPECT_EQ(Firm::data.code.get(), "13900000002");

    // Passwords and tokens never reach the preferences file in the clear.
    QFile file(Prefs::getInstance().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char *secret : {"pw-1", "pw-2", "access-13900000002", "refresh-13900000002"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

TEST_F(LoginProcessTest, RememberedAccountsKeepTheThreeMostRecent)
{
    for (const char *account : {"13900000001", "13900000002", "13900000003", "13900000004"})
        QCoro::waitFor(LoginModel::LoginProcess(answered(1, account, account, QString("p") + account)));
    EXPECT_EQ(rememberedAccounts(),
              (QStringList{"13900000004:p13900000004", "13900000003:p13900000003", "13900000002:p13900000002"}));
    // Logging in again moves the account to the front with the password typed this time.
    ENV::desktopMode = false;
    QCoro::waitFor(LoginModel::LoginProcess(answered(1, "13900000002", "13900000002", "new")));
    EXPECT_EQ(rememberedAccounts(),
              (QStringList{"13900000002:new", "13900000004:p13900000004", "13900000003:p13900000003"}));
    EXPECT_TRUE(Prefs::getInstance().getBool("rememberState"));
}

TEST_F(LoginProcessTest, ADemoLoginStoresOnlyTheTokens)
{
    EXPECT_TRUE(QCoro::waitFor(LoginModel::LoginProcess(answered(1, "demo", std::nullopt, std::nullopt))));
    EXPECT_FALSE(Prefs::getInstance().haveKey("accountList").value_or(true));
    EXPECT_FALSE(Prefs::getInstance().haveKey("device").value_or(true));
    EXPECT_EQ(Prefs::getInstance().getString("accessToken"), "access-demo");
}

} // namespace
