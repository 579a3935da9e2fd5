/*
 * Walks through the registration page from account to code to password, with the test server
 * answering and a clock that moves only when a test advances it. A press on the code button first
 * looks the account up and then requests a code by text message or mail, which starts a countdown.
 * The fourth character of the code triggers its verification, and acceptance opens the password
 * fields. The next button runs its checks in a fixed order before it opens the trade selection.
 * SetUp() opens the page with replies that accept everything, and a test replaces a reply before
 * the action that uses it.
 */
#include "pages/login/register_page.h"

#include "model/login_rules.h"
#include "pages/login/login_pages_fixture.h"
#include "pages/login/select_trade_page.h"
#include "services/sys_email.h"

namespace {

class RegisterPageTest : public LoginPagesFixture
{
protected:
    void SetUp() override
    {
        LoginPagesFixture::SetUp();
        // Comes before the page is created, so that its timers run on this clock. The base class's
        // TearDown() uninstalls it.
        ManualClock::install();
        server.onJson("GET", "sys/login/search_code", ok());
        server.onJson("GET", "sys/login/sms_code", ok());
        server.onJson("GET", "sys/login/email_code", ok());
        server.onJson("GET", "sys/login/verify_sms_code", ok());
        // Answers the mail check without a request and calls any address valid. The lambda
        // captures nothing, so the coroutine cannot outlive something it refers to.
        SysEmail::hooks().verifyRequest = [](const QString &) -> QCoro::Task<Result<Json>> {
            co_return Json{{"data", {{"valid", true}}}};
        };
        page = new RegisterPage;
        // The closing task is dropped, as these tests watch the page itself and the top of the
        // navigator.
        open(page);
    }
    void TearDown() override
    {
        // The hooks are shared state, so they are emptied before the next test can run into them.
        SysEmail::hooks() = {};
        SysEmail::resetForTest();
        LoginPagesFixture::TearDown();
    }
    // Types a code that the server accepts, so that the password rows open.
    void acceptCode()
    {
        // Four characters are what sets off the check; typing them is enough, no button is
        // pressed.
        type(page->codeField(), "1234");
        EXPECT_EVENTUALLY(page->codeAccepted());
    }

    RegisterPage *page = nullptr;
};

// One kind of account with the request path, dialog text and countdown that belong to it; first is
// the number of seconds left after one second has passed.
struct CountdownCase
{
    const char *name;
    const char *account;
    const char *path;
    const char *sentTips;
    int first;
};

void PrintTo(const CountdownCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegisterCountdownTest : public RegisterPageTest, public ::testing::WithParamInterface<CountdownCase>
{
};

TEST_P(RegisterCountdownTest, ASentCodeStartsTheCountdownThatHoldsBackTheNextOne)
{
    const CountdownCase &c = GetParam();
    EXPECT_EVENTUALLY(page->accountField()->field()->hasFocus());
    EXPECT_FALSE(page->codeButton()->isVisible());
    EXPECT_FALSE(page->passwordField()->isEnabled());
    type(page->accountField(), QString::fromUtf8(c.account));
    EXPECT_TRUE(page->codeButton()->isVisible());
    EXPECT_EQ(page->codeButtonText(), "获验证码");
    press(page->codeButton());
    EXPECT_EVENTUALLY(dialogText() == QString::fromUtf8(c.sentTips));
    // The dialog has to go before the focus can be expected in the code field.
    closeDialog();
    EXPECT_EVENTUALLY(page->codeField()->field()->hasFocus());
    EXPECT_EQ(queryOf(onlyRequest(QString::fromUtf8(c.path))).at(1), "type=register");

    // One tick of the countdown: 59 seconds remain for the mobile number, 119 for the mail
    // address.
    ManualClock::advance(1000);
    EXPECT_EQ(page->remainingSeconds(), c.first);
    EXPECT_EQ(page->codeButtonText(), QStringLiteral("等待%1秒").arg(c.first));
    shot(QStringLiteral("register_page_countdown_%1").arg(c.first));
    press(page->codeButton());
    QApplication::processEvents();
    EXPECT_EQ(sentTo("sys/login/search_code"), 1) << "no new code during the countdown";

    // Runs out exactly what is left, for example 59 * 1000 ms after the first second, 60 seconds
    // in all.
    ManualClock::advance(c.first * 1000);
    EXPECT_EQ(page->remainingSeconds(), 0);
    EXPECT_EQ(page->codeButtonText(), "获验证码");
    press(page->codeButton());
    // The second round repeats both steps, the account lookup and the sending, so both counts
    // reach two.
    EXPECT_EVENTUALLY(sentTo("sys/login/search_code") == 2);
    EXPECT_EVENTUALLY(sentTo(QString::fromUtf8(c.path)) == 2);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, RegisterCountdownTest,
    ::testing::Values(CountdownCase{"Mobile", "13912345678", "sys/login/sms_code",
                                    "已向注册的手机：13912345678发送了验证码，请输入里面的验证码", 59},
                      CountdownCase{"Mail", "a@b.cn", "sys/login/email_code",
                                    "已向注册的邮箱地址：a@b.cn发送了验证码，请输入里面的验证码", 119}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegisterPageTest, ARegisteredAccountGetsNoCode)
{
    // Replaces the empty answer from SetUp() with an account record, which is what marks the
    // account as taken.
    server.onJson("GET", "sys/login/search_code", ok(Json{{"id", 4}, {"firm_id", 2}, {"set_password", true}}));
    type(page->accountField(), "13912345678");
    press(page->codeButton());
    EXPECT_EVENTUALLY(dialogText() == "账号【13912345678】已经注册！请输入其他账号");
    closeDialog();
    EXPECT_EQ(sentTo("sys/login/sms_code"), 0);
    EXPECT_EQ(page->codeButtonText(), "获验证码");
    // A countdown started by mistake would show 59 after this second; zero proves that none is
    // running.
    ManualClock::advance(1000);
    EXPECT_EQ(page->remainingSeconds(), 0);
}

struct VerdictCase
{
    const char *name;
    qint64 retCode;
    const char *dialog;
};

void PrintTo(const VerdictCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegisterCodeTest : public RegisterPageTest, public ::testing::WithParamInterface<VerdictCase>
{
};

TEST_P(RegisterCodeTest, ARefusedCodeIsEmptiedAndKeepsThePasswordsClosed)
{
    const VerdictCase &c = GetParam();
    // Has to be in place before the fourth character is typed, because that key press sends the
    // check.
    server.onJson("GET", "sys/login/verify_sms_code", Json{{"retCode", c.retCode}, {"msg", "no"}});
    type(page->accountField(), "13912345678");
    type(page->codeField(), "123");
    QApplication::processEvents();
    EXPECT_EQ(sentTo("sys/login/verify_sms_code"), 0) << "three characters never check";
    // Sent straight to the field, since type() would first clear the three characters already
    // there.
    QTest::keyClicks(page->codeField()->field(), "4");
    EXPECT_EVENTUALLY(dialogText() == QString::fromUtf8(c.dialog));
    closeDialog();
    EXPECT_EVENTUALLY(page->codeField()->text().isEmpty());
    EXPECT_FALSE(page->codeAccepted());
    EXPECT_FALSE(page->passwordField()->isEnabled());
    EXPECT_EQ(queryOf(onlyRequest("sys/login/verify_sms_code")),
              (QStringList{"user_code=13912345678", "sms_code=1234", "sms_type=register", "language=zh_CN"}));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, RegisterCodeTest,
                         ::testing::Values(VerdictCase{"Expired", -1, "验证码已过期，请重新获取验证码"},
                                           VerdictCase{"Wrong", -2, "验证码不正确，请核对"}),
                         [](const auto &info) { return std::string(info.param.name); });

// One state of the form when next is pressed. With accept false the code and both passwords stay
// untyped, and the two password texts are not used.
struct NextCase
{
    const char *name;
    const char *account;
    bool accept;
    const char *password;
    const char *repeat;
    const char *toast; // empty: the rule's two lines
};

void PrintTo(const NextCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegisterNextTest : public RegisterPageTest, public ::testing::WithParamInterface<NextCase>
{
};

TEST_P(RegisterNextTest, TheChecksOfNextRunInOrder)
{
    const NextCase &c = GetParam();
    if (*c.account)
        type(page->accountField(), QString::fromUtf8(c.account));
    // The password fields are disabled until a code is accepted, so typing into them makes sense
    // only after acceptCode().
    if (c.accept) {
        acceptCode();
        EXPECT_TRUE(page->passwordField()->isEnabled());
        type(page->passwordField(), QString::fromUtf8(c.password));
        type(page->repeatField(), QString::fromUtf8(c.repeat));
    }
    press(page->nextButton());
    const QString expected = *c.toast ? QString::fromUtf8(c.toast) : LoginRules::passwordSafetyText();
    EXPECT_EQ(shownToasts(), QStringList{expected});
    // Stops the test here if no toast is up, because last() must not be called on an empty list.
    ASSERT_FALSE(ToastHost::toasts().isEmpty());
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().last()), 5000);
    // Holds for the rule's text as well, which the other password pages show in the middle.
    EXPECT_FALSE(toastInTheMiddle());
    EXPECT_EQ(top(), page);
}

// The rows follow the order of the checks, each getting past those before it. NoPassword also has
// differing fields, yet the empty message wins.
INSTANTIATE_TEST_SUITE_P(Checks, RegisterNextTest,
                         ::testing::Values(NextCase{"AllEmpty", "", false, "", "", "账号不能为空"},
                                           NextCase{"NoAcceptedCode", "13912345678", false, "", "", "验证码不匹配！"},
                                           NextCase{"NoPassword", "13912345678", true, "", "abc123", "密码不能为空！"},
                                           NextCase{"Differ", "13912345678", true, "abc123", "abc124",
                                                    "两次密码输入不一致！，请重新输入"},
                                           NextCase{"LettersOnly", "13912345678", true, "abcdefgh", "abcdefgh", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegisterPageTest, NextHandsAccountAndPasswordToTheTradeSelection)
{
    server.onJson("GET", "sys/login/trade", ok(Json::array({Json{{"id", 5}, {"name", "服装鞋帽"}}})));
    type(page->accountField(), "a@b.cn");
    acceptCode();
    // 23 characters, to show that a long password reaches the next page uncut.
    type(page->passwordField(), "abcdefghij1234567890xyz");
    type(page->repeatField(), "abcdefghij1234567890xyz");
    shot("register_page");
    press(page->nextButton());
    EXPECT_EVENTUALLY(qobject_cast<SelectTradePage *>(top()) != nullptr);
    // The three levels are the home label, the registration page and the trade selection.
    EXPECT_EQ(depth(), 3) << "the registration page stays beneath";
    auto *trade = qobject_cast<SelectTradePage *>(top());
    ASSERT_NE(trade, nullptr);
    // The field may not exist yet when the page appears, so its presence is awaited before its
    // text is read.
    EXPECT_EVENTUALLY(trade->passwordField() != nullptr);
    EXPECT_EQ(trade->passwordField()->text(), "abcdefghij1234567890xyz");
    EXPECT_EVENTUALLY(trade->tradeButtons().size() == 1);
    EXPECT_TRUE(shownToasts().isEmpty());
}

} // namespace
