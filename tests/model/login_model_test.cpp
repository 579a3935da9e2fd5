#include "model/login_model.h"
#include "model/sent_request.h"
#include "network/http_fixture.h"
#include "services/sys_email.h"
#include "support/scripted_ui_seam.h"
#include "util/crypto.h"
#include "util/env.h"
#include "util/time_utils.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

struct AccountCase
{
    const char *name;
    const char *text;
    bool tel;
    bool email;
};

void PrintTo(const AccountCase &c, std::ostream *os)
{
    *os << c.name;
}

class AccountPatternTest : public ::testing::TestWithParam<AccountCase>
{
};

TEST_P(AccountPatternTest, TellsMobileNumbersFromAddresses)
{
    const AccountCase &c = GetParam();
    EXPECT_EQ(LoginModel::matchedTel(QString::fromUtf8(c.text)), c.tel);
    EXPECT_EQ(LoginModel::matchedEmail(QString::fromUtf8(c.text)), c.email);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, AccountPatternTest,
    ::testing::Values(AccountCase{"Mobile19", "19912345678", true, false},
                      AccountCase{"Mobile13", "13012345678", true, false},
                      AccountCase{"Starts12", "12912345678", false, false},
                      AccountCase{"TenDigits", "1391234567", false, false},
                      AccountCase{"TwelveDigits", "139123456789", false, false},
                      AccountCase{"TrailingNewline", "13912345678\n", false, false},
                      AccountCase{"FullWidthDigits", "１３９１２３４５６７８", false, false},
                      AccountCase{"DotsHyphensUnderscores", "a.b-c_d@mail-x.example.cn", false, true},
                      AccountCase{"LastLabelSix", "x@host.abcdef", false, true},
                      AccountCase{"LastLabelOne", "x@host.c", false, false},
                      AccountCase{"LastLabelSeven", "x@host.abcdefg", false, false},
                      AccountCase{"Blank", "a b@host.com", false, false},
                      AccountCase{"UpperCaseAllowed", "AB@HOST.COM", false, true},
                      AccountCase{"NoAt", "host.com", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

QString decipher(const Json &value)
{
    const auto plain = aesCbcDecrypt(QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>())),
                                     "test-aes-key-016", "test-aes-iv-0016");
    return plain.ok() ? QString::fromUtf8(*plain) : QStringLiteral("<not deciphered>");
}

Json firmAnswer(qint64 retCode = 0)
{
    return Json{{"retCode", retCode},
                {"msg", "ok"},
                {"data", {{"code", "13912345678"}, {"token", {{"token", "AT"}, {"refresh_token", "RT"}}}}}};
}

class LoginModelTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
        LoginModel::resetForTest();
        ENV::desktopMode = true;
    }
    void TearDown() override
    {
        ui.reset();
        LoginModel::resetForTest();
        SysEmail::hooks() = {};
        SysEmail::resetForTest();
        TimeUtils::setClock({});
        ServerArea::resetForTest();
        HttpFixture::TearDown();
    }
    std::unique_ptr<ScriptedUiSeam> ui;
};

TEST_F(LoginModelTest, PasswordLoginSendsEncipheredCodeAndPassword)
{
    server.onJson("POST", "sys/login/app", firmAnswer());
    const LoginResult r = QCoro::waitFor(LoginModel::loginApp("13912345678", "pa ss", QString("1234")));
    EXPECT_EQ(r.retCode, 0);
    ASSERT_TRUE(r.data && r.data->data);
    EXPECT_EQ(r.data->data->code.get(), "13912345678");
    EXPECT_EQ(r.password, "pa ss");
    ASSERT_EQ(server.requests().size(), 1);
    const Json body = server.requests()[0].bodyJson();
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    // With a password the code is not sent.
    EXPECT_EQ(keys, (QStringList{"device", "code", "device_id", "language", "password"}));
    EXPECT_EQ(body["device"], "DESKTOP");
    EXPECT_EQ(decipher(body["code"]), "13912345678");
    EXPECT_EQ(decipher(body["password"]), "pa ss");
    EXPECT_FALSE(body["device_id"].get<std::string>().empty());
    EXPECT_EQ(body["language"], "zh_CN");
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, "正在登录，请稍后...");
    EXPECT_EQ(ui->toasts[0].durationMs, 5000);
    EXPECT_EQ(ui->toastsDismissed, 1);
}

TEST_F(LoginModelTest, CodeLoginSendsTheCodeAndNeitherWhenNoneIsGiven)
{
    server.onJson("POST", "sys/login/app", firmAnswer());
    ENV::desktopMode = false;
    QCoro::waitFor(LoginModel::loginApp("13912345678", "", QString("1234")));
    QCoro::waitFor(LoginModel::loginApp("13912345678", ""));
    ASSERT_EQ(server.requests().size(), 2);
    const Json withCode = server.requests()[0].bodyJson();
    EXPECT_EQ(withCode["device"], "APP");
    EXPECT_EQ(withCode["sms_code"], "1234");
    EXPECT_FALSE(withCode.contains("password"));
    const Json neither = server.requests()[1].bodyJson();
    EXPECT_FALSE(neither.contains("password"));
    EXPECT_FALSE(neither.contains("sms_code"));
}

TEST_F(LoginModelTest, LoginFailureIsCarriedInTheResultNotShown)
{
    server.onJson("POST", "sys/login/app", Json{{"retCode", -5}, {"msg", "密码错误"}});
    const LoginResult r = QCoro::waitFor(LoginModel::loginApp("13912345678", "x"));
    EXPECT_EQ(r.retCode, -5);
    EXPECT_EQ(r.msg, "密码错误");
    EXPECT_FALSE(r.data);
    ASSERT_EQ(ui->toasts.size(), 1); // only the waiting toast
    EXPECT_TRUE(ui->tips.isEmpty());
}

TEST_F(LoginModelTest, RegistrationSendsTheOffsetInHours)
{
    TimeUtils::setClock([] {
        return QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::OffsetFromUTC, -(3 * 3600 + 1800));
    });
    server.onJson("POST", "sys/register/firm", firmAnswer());
    const LoginResult r = QCoro::waitFor(LoginModel::registerApp("a@b.cn", "pw", "小店", 3));
    EXPECT_EQ(r.name, "小店");
    EXPECT_EQ(r.code, "a@b.cn");
    ASSERT_EQ(server.requests().size(), 1);
    const Json body = server.requests()[0].bodyJson();
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"code", "password", "name", "trade_id", "device", "device_id", "os_ver", "manufacturer",
                                 "version", "set_pass", "language", "utc"}));
    EXPECT_EQ(decipher(body["code"]), "a@b.cn");
    EXPECT_EQ(decipher(body["password"]), "pw");
    EXPECT_EQ(body["trade_id"], 3);
    EXPECT_EQ(body["set_pass"], true);
    EXPECT_EQ(body["utc"], -3.5);
    EXPECT_EQ(ui->toasts[0].message, "正在创建帐套，请稍后...");
    EXPECT_EQ(ui->toasts[0].durationMs, 10000);
}

TEST_F(LoginModelTest, DemoLoginCarriesNoAccount)
{
    server.onJson("POST", "sys/login/demo", firmAnswer());
    const LoginResult r = QCoro::waitFor(LoginModel::loginDemo(2));
    EXPECT_FALSE(r.code);
    EXPECT_FALSE(r.password);
    EXPECT_EQ(sentLines(server), QStringList{R"(POST sys/login/demo {"trade_id":2,"device":"DESKTOP","language":"zh_CN"})"});
    EXPECT_EQ(ui->toasts[0].durationMs, 4000);
    EXPECT_EQ(ui->toastsDismissed, 1);
}

TEST_F(LoginModelTest, VerifyingACodeChecksTheInputFirst)
{
    EXPECT_FALSE(QCoro::waitFor(LoginModel::verifySmsCode("1391234567", "1234", "login")));
    EXPECT_FALSE(QCoro::waitFor(LoginModel::verifySmsCode("13912345678", "123", "login")));
    EXPECT_FALSE(QCoro::waitFor(LoginModel::verifySmsCode("13912345678", "12345", "login")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ui->tips, (QStringList{"注册账号格式不正确，请输入有效的手机号或邮箱地址", "验证码输入不正确", "验证码输入不正确"}));

    server.onJson("GET", "sys/login/verify_sms_code", ok());
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode("13912345678", "1234", "register")), 0);
    server.onJson("GET", "sys/login/verify_sms_code", Json{{"retCode", -2}, {"msg", "过期"}});
    EXPECT_EQ(QCoro::waitFor(LoginModel::verifySmsCode("a@b.cn", "9876", "restore")), -2);
    EXPECT_TRUE(ui->toasts.isEmpty());
    EXPECT_EQ(sentLines(server),
              (QStringList{"GET sys/login/verify_sms_code?user_code=13912345678&sms_code=1234&sms_type=register"
                           "&language=zh_CN",
                           "GET sys/login/verify_sms_code?user_code=a@b.cn&sms_code=9876&sms_type=restore"
                           "&language=zh_CN"}));
}

TEST_F(LoginModelTest, SendingACodeSetsTheFlagUntilItsTimerClearsIt)
{
    LoginModel::setCodeResetDelaysForTest(20, 20);
    server.onJson("GET", "sys/login/sms_code", ok());
    server.onJson("GET", "sys/login/email_code", ok());
    SysEmail::hooks().verifyRequest = [](const QString &address) -> QCoro::Task<Result<Json>> {
        co_return Json{{"data", {{"valid", address == "good@b.cn"}}}};
    };

    EXPECT_FALSE(QCoro::waitFor(LoginModel::sendVerifyCode("not an account", "login")));
    EXPECT_FALSE(QCoro::waitFor(LoginModel::sendVerifyCode("bad@b.cn", "register")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(LoginModel::codeSent());

    EXPECT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode("13912345678", "login")));
    EXPECT_TRUE(LoginModel::codeSent());
    EXPECT_TRUE(QCoro::waitFor(LoginModel::sendVerifyCode("good@b.cn", "reset_password")));
    EXPECT_EQ(sentLines(server),
              (QStringList{"GET sys/login/sms_code?tel=13912345678&type=login&language=zh_CN",
                           "GET sys/login/email_code?email=good@b.cn&type=reset_password&language=zh_CN"}));
    // The timer is event-driven; wait for it rather than for a fixed time.
    for (int i = 0; i < 200 && LoginModel::codeSent(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_FALSE(LoginModel::codeSent());

    server.onJson("GET", "sys/login/sms_code", Json{{"retCode", -1}, {"msg", "太频繁"}});
    EXPECT_FALSE(QCoro::waitFor(LoginModel::sendVerifyCode("13912345678", "login")));
    EXPECT_FALSE(LoginModel::codeSent());
    EXPECT_EQ(ui->toasts.back().message, "太频繁");
}

TEST_F(LoginModelTest, SearchCodeGivesAnEmptyRecordForAnUnknownAccount)
{
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"firm_id", 2}, {"set_password", true}, {"sys", false}}));
    auto found = QCoro::waitFor(LoginModel::searchCode("13912345678"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 4);
    EXPECT_EQ(found->firmId, 2);
    server.onJson("GET", "sys/login/search_code", Json{{"retCode", 0}, {"msg", "ok"}});
    found = QCoro::waitFor(LoginModel::searchCode("a@b.cn"));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->id);
    EXPECT_FALSE(found->firmId);
    server.onJson("GET", "sys/login/search_code", Json{{"retCode", -1}, {"msg", "忙"}});
    EXPECT_FALSE(QCoro::waitFor(LoginModel::searchCode("a@b.cn")));
    EXPECT_EQ(ui->toasts.back().message, "忙");
    EXPECT_EQ(sentLines(server)[1], "GET sys/login/search_code?code=a@b.cn");
}

TEST_F(LoginModelTest, ZoneMovesTheBaseAddressForEveryLaterRequest)
{
    ServerArea::currArea().apiUrl = server.root();
    server.setPathPrefix(QString());
    const QString before = http().baseUrl();

    // No account: nothing is sent and the common zone is used.
    QCoro::waitFor(LoginModel::setAvailableZone(""));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(http().baseUrl(), server.root("globle_zone/v1/"));

    server.onJson("GET", "globle_zone/v1/sys/register/available_zone", ok("cn_east/"));
    server.onJson("GET", "cn_east/v1/sys/login/main_code", ok("13800000000"));
    QCoro::waitFor(LoginModel::setAvailableZone("13912345678"));
    EXPECT_EQ(http().baseUrl(), server.root("cn_east/v1/"));
    EXPECT_EQ(LoginModel::loginZone(), "cn_east/");
    EXPECT_EQ(QCoro::waitFor(LoginModel::getMainCode()), "13800000000");

    // A failure keeps the address; an answer without a zone leaves the root followed by "v1/".
    server.onJson("GET", "cn_east/v1/sys/register/available_zone", Json{{"retCode", -1}, {"msg", "无此账号"}});
    QCoro::waitFor(LoginModel::setAvailableZone("a@b.cn"));
    EXPECT_EQ(http().baseUrl(), server.root("cn_east/v1/"));
    EXPECT_EQ(ui->toasts.back().message, "无此账号");
    server.onJson("GET", "cn_east/v1/sys/register/available_zone", Json{{"retCode", 0}, {"msg", "ok"}});
    QCoro::waitFor(LoginModel::setAvailableZone("a@b.cn"));
    EXPECT_EQ(http().baseUrl(), server.root("v1/"));

    EXPECT_EQ(sentLines(server),
              (QStringList{"GET globle_zone/v1/sys/register/available_zone?language=zh_CN&code=13912345678",
                           "GET cn_east/v1/sys/login/main_code",
                           "GET cn_east/v1/sys/register/available_zone?language=zh_CN&code=a@b.cn",
                           "GET cn_east/v1/sys/register/available_zone?language=zh_CN&code=a@b.cn"}));
    http().setBaseUrl(before);
}

TEST_F(LoginModelTest, PasswordResetSendsTheEncipheredPair)
{
    server.onJson("POST", "sys/login/reset_password", ok());
    EXPECT_TRUE(QCoro::waitFor(LoginModel::resetPassword("13912345678", "n\"ew")));
    ASSERT_EQ(server.requests().size(), 1);
    const Json body = server.requests()[0].bodyJson();
    EXPECT_EQ(decipher(body["info"]), R"({"code":"13912345678","password":"n\"ew"})");
    EXPECT_EQ(body["language"], "zh_CN");

    server.onJson("POST", "sys/login/reset_password", Json{{"retCode", -1}, {"msg", "验证失败"}});
    EXPECT_FALSE(QCoro::waitFor(LoginModel::resetPassword("13912345678", "x")));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.back().message, "验证失败");
    EXPECT_EQ(ui->toasts.back().durationMs, 5000);
}

TEST_F(LoginModelTest, ClosingAndMainCodeRequests)
{
    server.onJson("POST", "sys/register/cancel_register", ok());
    QCoro::waitFor(LoginModel::cancelRegister("不用了"));
    server.onJson("GET", "sys/login/main_code", Json{{"retCode", -1}, {"msg", "未登录"}});
    EXPECT_FALSE(QCoro::waitFor(LoginModel::getMainCode()));
    EXPECT_EQ(ui->toasts.back().message, "未登录");
    EXPECT_EQ(sentLines(server)[0], R"(POST sys/register/cancel_register {"reason":0,"reason_tips":"不用了"})");
}

} // namespace
