/*
 * Drives the two password pages with key presses and mouse clicks, then checks their toasts, the
 * value they close with, the requests that reached the test server and the remembered accounts. In
 * both page groups openPage() sets the page pointer and the closing task together, and that task
 * being ready is the sign that the page has left. Replies of the server are registered before the
 * press that triggers the request. Checks that something did not happen come after a round of
 * event processing, so that queued work has had its chance to run.
 */
#include "pages/login/input_password_page.h"
#include "pages/login/reset_password_page.h"

#include "model/firm.h"
#include "model/login_rules.h"
#include "pages/login/login_pages_fixture.h"
#include "util/crypto.h"

namespace {

// One row of input for the check tests of both pages: the two field texts and the toast they must
// lead to.
struct CheckCase
{
    const char *name;
    const char *password;
    const char *repeat;
    const char *toast; // empty: the rule's two lines
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of the raw bytes of its pointers.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

QString expectedToast(const CheckCase &c)
{
    // Looks at the first character only, so "" selects the rule's text, as in the TooShort row.
    // The pointer itself must not be null.
    return *c.toast ? QString::fromUtf8(c.toast) : LoginRules::passwordSafetyText();
}

// Gives access to echoMode(), which a plain QWidget lacks. The cast yields null for any other kind
// of field, and the callers use the result unchecked, so pass single-line editors only.
QLineEdit *line(TextEditor *editor)
{
    return qobject_cast<QLineEdit *>(editor->field());
}

// ---- the password of a login flow

class InputPasswordPageTest : public LoginPagesFixture
{
protected:
    void openPage()
    {
        page = new InputPasswordPage({QStringLiteral("验证码正确，请设置你的登录密码(须包含字母和数字，至少6个字符)")});
        closed.emplace(open(page));
    }
    InputPasswordPage *page = nullptr;
    // Empty until openPage() runs. Waiting for the result moves the task out, so read it once, as
    // the last use.
    std::optional<QCoro::Task<QVariant>> closed;
};

TEST_F(InputPasswordPageTest, AnAcceptedPasswordIsGivenBack)
{
    openPage();
    EXPECT_EQ(titleOf(page), "输入密码");
    // Has to come before the first type() call, which sets the focus itself and would make this
    // check pass regardless.
    EXPECT_EVENTUALLY(page->passwordField()->field()->hasFocus());
    EXPECT_EQ(line(page->passwordField())->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(line(page->repeatField())->echoMode(), QLineEdit::Normal);
    type(page->passwordField(), "abc123");
    type(page->repeatField(), "abc123");
    shot("input_password_page");
    press(page->nextButton());
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(QStringLiteral("abc123")));
    // The page contacts no server; the accepted password leaves it only as the closing value.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(InputPasswordPageTest, LeavingGivesNothingBack)
{
    openPage();
    type(page->passwordField(), "abc123");
    page->requestBack();
    EXPECT_EVENTUALLY(closed->isReady());
    // An invalid QVariant is how the opener tells leaving from an accepted password, even though
    // text had already been typed.
    EXPECT_FALSE(QCoro::waitFor(std::move(*closed)).isValid());
}

class InputPasswordCheckTest : public InputPasswordPageTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(InputPasswordCheckTest, TheFirstFailingCheckIsShownAndThePageStays)
{
    const CheckCase &c = GetParam();
    openPage();
    type(page->passwordField(), QString::fromUtf8(c.password));
    type(page->repeatField(), QString::fromUtf8(c.repeat));
    press(page->nextButton());
    // Comparing the whole list also proves that one failing check stops the rest. OnlyRepeat is
    // both empty and different, yet only the empty message appears, so that check runs before the
    // comparison.
    EXPECT_EQ(shownToasts(), QStringList{expectedToast(c)});
    EXPECT_TRUE(toastInTheMiddle());
    // A page that closes on a queued event would still look open without this round.
    QApplication::processEvents();
    EXPECT_FALSE(closed->isReady());
    EXPECT_EQ(page->passwordField()->text(), QString::fromUtf8(c.password)) << "the fields keep their text";
}

// The last two rows repeat the same text, so they get past the comparison and reach the rule:
// "abcdefg" is long enough but has no digit, "ab12" mixes both kinds but has only four characters.
INSTANTIATE_TEST_SUITE_P(Checks, InputPasswordCheckTest,
                         ::testing::Values(CheckCase{"BothEmpty", "", "", "密码不能为空！"},
                                           CheckCase{"OnlyRepeat", "", "abc123", "密码不能为空！"},
                                           CheckCase{"Differ", "abc123", "abc124", "两次密码输入不一致！，请重新输入"},
                                           CheckCase{"LettersOnly", "abcdefg", "abcdefg", ""},
                                           CheckCase{"TooShort", "ab12", "ab12", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the logged-in user's password

QString decipher(const Json &value)
{
    // Undoes the transport form in reverse order: Base64 first, then AES-CBC with the key and
    // vector used by the tests, which must match what the client encrypts with.
    const auto plain = aesCbcDecrypt(QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>())),
                                     "test-aes-key-016", "test-aes-iv-0016");
    // The marker makes a failed decryption visible in the comparison, where an empty string could
    // pass for an empty value.
    return plain.ok() ? QString::fromUtf8(*plain) : QStringLiteral("<not deciphered>");
}

// Flattens the stored list to "code:password" strings in their stored order, so one comparison
// covers changed, added, lost and reordered entries. A missing list gives an empty result, a
// missing key an empty half.
QStringList remembered()
{
    QStringList out;
    for (const Json &e : Prefs::getInstance().getObjectList("accountList").value_or(QList<Json>{}))
        out << QString::fromStdString(e.value("code", "") + ":" + e.value("password", ""));
    return out;
}

class ResetPasswordPageTest : public LoginPagesFixture
{
protected:
    void SetUp() override
    {
        LoginPagesFixture::SetUp();
        Firm::data.code = QStringLiteral("13912345678");
        // Only the second entry belongs to the logged-in code. The first one is there to show that
        // a change leaves other accounts alone.
        Prefs::getInstance().putObjectList("accountList", {Json{{"code", "a@b.cn"}, {"password", "first1"}},
                                                           Json{{"code", "13912345678"}, {"password", "old123"}}});
    }
    void TearDown() override
    {
        Prefs::getInstance().remove("accountList");
        LoginPagesFixture::TearDown();
    }
    void openPage()
    {
        page = new ResetPasswordPage;
        closed.emplace(open(page));
    }
    // Fills both fields and confirms. Call openPage() first, since page is null until then.
    void enter(const QString &password, const QString &repeat)
    {
        type(page->passwordField(), password);
        type(page->repeatField(), repeat);
        press(page->confirmButton());
    }
    ResetPasswordPage *page = nullptr;
    std::optional<QCoro::Task<QVariant>> closed;
};

TEST_F(ResetPasswordPageTest, ASuccessfulChangeRenewsTheRememberedLoginAndCloses)
{
    server.onJson("POST", "sys/login/reset_password", ok());
    openPage();
    EXPECT_EQ(titleOf(page), "重设密码");
    EXPECT_EVENTUALLY(page->passwordField()->field()->hasFocus());
    EXPECT_EQ(line(page->passwordField())->echoMode(), QLineEdit::Password);
    EXPECT_EQ(line(page->repeatField())->echoMode(), QLineEdit::Password);
    // A margin of 20 on both sides if centred: a page as wide as the 375 pixel window gives a
    // button of 335.
    EXPECT_EQ(page->confirmButton()->width(), page->width() - 40);
    // An account without a password sets its first one: no current password is asked.
    EXPECT_EQ(page->currentField(), nullptr);
    type(page->passwordField(), "new456");
    type(page->repeatField(), "new456");
    shot("reset_password_page");
    press(page->confirmButton());
    // The page is gone once it closed.
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(shownToasts(), QStringList{"密码修改成功"});
    // The info value is a single encrypted string that holds JSON text, so it is deciphered first
    // and parsed after. Comparing parsed objects keeps the order of the keys out of the result.
    const Json info = Json::parse(decipher(onlyRequest("sys/login/reset_password").bodyJson()["info"]).toStdString());
    EXPECT_EQ(info, (Json{{"code", "13912345678"}, {"password", "new456"}}));
    EXPECT_EQ(remembered(), (QStringList{"a@b.cn:first1", "13912345678:new456"}));
    // Nor is one checked.
    EXPECT_TRUE(server.requestsTo("sys/login/app").isEmpty());
    // From now on it has one.
    EXPECT_TRUE(Firm::data.setPassword.get());
}

TEST_F(ResetPasswordPageTest, ARefusalStoresNothingAndStays)
{
    server.onJson("POST", "sys/login/reset_password", Json{{"retCode", -1}, {"msg", "账号不存在"}});
    openPage();
    enter("new456", "new456");
    // The page does not close here, so the refusal's toast is the event to wait for; only then
    // does checking that nothing changed mean anything.
    EXPECT_EVENTUALLY(toastTexts().contains("账号不存在"));
    QApplication::processEvents();
    EXPECT_FALSE(closed->isReady());
    EXPECT_EQ(remembered(), (QStringList{"a@b.cn:first1", "13912345678:old123"}));
}

TEST_F(ResetPasswordPageTest, AnAccountNotRememberedLeavesTheListAsItIs)
{
    // Replaces the code from SetUp() with one that the list lacks. The change still succeeds, but
    // must neither add an entry nor touch the two others.
    Firm::data.code = QStringLiteral("c@d.cn");
    server.onJson("POST", "sys/login/reset_password", ok());
    openPage();
    enter("new456", "new456");
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(remembered(), (QStringList{"a@b.cn:first1", "13912345678:old123"}));
}

// An account that has a password changes it only with the current one, which the service's login
// check confirms before the new one is sent.
class ResetOwnPasswordTest : public ResetPasswordPageTest
{
protected:
    void SetUp() override
    {
        ResetPasswordPageTest::SetUp();
        // Must be set before the page opens, because the page offers its current-password field
        // only to an account that has a password.
        Firm::data.setPassword = true;
        Session s = session();
        s.accessToken = QStringLiteral("session-token");
        setSession(std::move(s));
    }
    // Puts the same new password in both fields, so the comparison passes and the outcome depends
    // on the current password.
    void enterAll(const QString &current, const QString &password)
    {
        type(page->currentField(), current);
        enter(password, password);
    }
};

TEST_F(ResetOwnPasswordTest, TheCurrentPasswordIsAskedFirst)
{
    openPage();
    ASSERT_NE(page->currentField(), nullptr);
    EXPECT_EVENTUALLY(page->currentField()->field()->hasFocus());
    EXPECT_EQ(line(page->currentField())->echoMode(), QLineEdit::Password);
    shot("reset_own_password_page");
    enterAll(QString(), QStringLiteral("new456"));
    // The new password meets the rule and its repeat matches, which leaves the empty current
    // password as the sole reason to stop.
    EXPECT_EQ(shownToasts(), QStringList{"请输入原密码"});
    QApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(closed->isReady());
}

TEST_F(ResetOwnPasswordTest, AWrongCurrentPasswordChangesNothing)
{
    server.onJson("POST", "sys/login/app", Json{{"retCode", -2}, {"msg", "密码错误"}});
    // Registered although it must not be asked for: a reset sent by mistake would succeed and show
    // up in the checks below.
    server.onJson("POST", "sys/login/reset_password", ok());
    openPage();
    enterAll(QStringLiteral("guess1"), QStringLiteral("new456"));
    EXPECT_EVENTUALLY(toastTexts().contains("密码错误"));
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("sys/login/reset_password").isEmpty());
    EXPECT_FALSE(closed->isReady());
    EXPECT_EQ(remembered(), (QStringList{"a@b.cn:first1", "13912345678:old123"}));
}

TEST_F(ResetOwnPasswordTest, TheConfirmedCurrentPasswordLetsTheNewOneGoAndTheSessionStays)
{
    // The login check answers with a login record of its own, whose tokens are not taken.
    server.onJson("POST", "sys/login/app",
                  Json{{"retCode", 1},
                       {"msg", "ok"},
                       {"data", {{"code", "13912345678"}, {"token", {{"token", "other"}, {"refresh_token", "r"}}}}}});
    server.onJson("POST", "sys/login/reset_password", ok());
    openPage();
    enterAll(QStringLiteral("old123"), QStringLiteral("new456"));
    EXPECT_EVENTUALLY(closed->isReady());
    // Collects the paths in order of arrival. The exact comparison shows that the check precedes
    // the change and that no third request follows.
    QStringList order;
    for (const auto &r : server.requests())
        order << r.path;
    EXPECT_EQ(order, (QStringList{"sys/login/app", "sys/login/reset_password"}));
    const Json check = onlyRequest("sys/login/app").bodyJson();
    // The login check encrypts code and password one by one, unlike the reset request with its
    // single encrypted object.
    EXPECT_EQ(decipher(check["code"]), QStringLiteral("13912345678"));
    EXPECT_EQ(decipher(check["password"]), QStringLiteral("old123"));
    const Json info = Json::parse(decipher(onlyRequest("sys/login/reset_password").bodyJson()["info"]).toStdString());
    EXPECT_EQ(info, (Json{{"code", "13912345678"}, {"password", "new456"}}));
    // The reply carried the token "other"; adopting it would have replaced the session set up
    // before the page opened.
    EXPECT_EQ(session().accessToken, QStringLiteral("session-token"));
    EXPECT_EQ(remembered(), (QStringList{"a@b.cn:first1", "13912345678:new456"}));
}

class ResetPasswordCheckTest : public ResetPasswordPageTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(ResetPasswordCheckTest, TheComparisonComesBeforeTheEmptyTest)
{
    const CheckCase &c = GetParam();
    openPage();
    enter(QString::fromUtf8(c.password), QString::fromUtf8(c.repeat));
    // OnlyRepeat gives the mismatch message here, while the other page reports the same input as
    // empty. The empty message therefore needs both fields empty, as in BothEmpty.
    EXPECT_EQ(shownToasts(), QStringList{expectedToast(c)});
    // The rule's lines stand in the middle; the other messages where toasts usually go.
    EXPECT_EQ(toastInTheMiddle(), !*c.toast);
    QApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(closed->isReady());
}

// "123456" is equal in both fields and six characters long, so only the missing letter can bring
// up the rule's text.
INSTANTIATE_TEST_SUITE_P(Checks, ResetPasswordCheckTest,
                         ::testing::Values(CheckCase{"BothEmpty", "", "", "新密码不能为空"},
                                           CheckCase{"OnlyRepeat", "", "abc123", "两次输入密码不一致"},
                                           CheckCase{"OnlyPassword", "abc123", "", "两次输入密码不一致"},
                                           CheckCase{"DigitsOnly", "123456", "123456", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
