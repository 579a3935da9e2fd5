/*
 * Types codes into the four boxes of the page key by key and checks when it asks the server, what
 * it tells the user and whether it closes. openPage keeps the task of the opened page in closed;
 * it becomes ready when the page is left and carries the code after a success, or an invalid
 * QVariant after an expired one. Two parameterised suites build on the same fixture, one for the
 * server's verdicts and one for the texts. A separate test checks how the arguments are read.
 */
#include "pages/login/sms_code_page.h"

#include "pages/login/login_pages_fixture.h"

namespace {

class SmsCodePageTest : public LoginPagesFixture
{
protected:
    SmsCodePage *openPage(SmsCodePage::Args args)
    {
        page = new SmsCodePage(std::move(args));
        // The task is kept in an optional because it exists only once a page is open. Waiting for
        // the result moves it out, so a test can take the result only once.
        closed.emplace(open(page));
        return page;
    }
    // Types one character into whichever widget holds the focus, as a keyboard does.
    static void key(const QString &ch) { QTest::keyClicks(QApplication::focusWidget(), ch); }
    // The index counts from 0, and the result is null if the box's field is not a QLineEdit.
    QLineEdit *box(int i) const { return qobject_cast<QLineEdit *>(page->box(i)->field()); }

    SmsCodePage *page = nullptr;
    std::optional<QCoro::Task<QVariant>> closed;
};

TEST_F(SmsCodePageTest, FocusMovesBoxByBoxAndTheFourthDigitChecksOnce)
{
    server.onJson("GET", "sys/login/verify_sms_code", ok());
    openPage({.account = "13912345678", .purpose = "login", .isMobile = true});
    EXPECT_EVENTUALLY(box(0)->hasFocus());
    EXPECT_EQ(box(0)->contextMenuPolicy(), Qt::NoContextMenu);
    shot("sms_code_page");
    for (int i = 0; i < 3; ++i) {
        // In the first round this types 1 into box(0) and expects the focus in box(1); after the
        // third round the boxes hold 1, 2 and 3 and the last one has the focus.
        key(QString::number(i + 1));
        EXPECT_TRUE(box(i + 1)->hasFocus()) << i;
    }
    // Three digits are not yet a code, so nothing may have been sent before the fourth.
    EXPECT_EQ(sentTo("sys/login/verify_sms_code"), 0);
    key("4");
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(QStringLiteral("1234")));
    EXPECT_EQ(queryOf(onlyRequest("sys/login/verify_sms_code")),
              (QStringList{"user_code=13912345678", "sms_code=1234", "sms_type=login", "language=zh_CN"}));
}

TEST_F(SmsCodePageTest, AnEmptyEarlierBoxGivesATipAndSendsNothing)
{
    openPage({.account = "13912345678", .purpose = "login", .isMobile = true});
    EXPECT_EVENTUALLY(box(0)->hasFocus());
    key("1");
    ASSERT_TRUE(box(1)->hasFocus());
    // Skips box(1) and box(2), so the last box is filled while two earlier ones are empty. Filling
    // the last box is what starts the check.
    box(3)->setFocus();
    key("4");
    EXPECT_EQ(shownToasts(), QStringList{"验证码输入不正确"});
    // Emptying box 4 goes back to box 3 and checks nothing; emptying box 1 moves nothing.
    QTest::keyClick(box(3), Qt::Key_Backspace);
    // The boxes named 4 and 3 above are box(3) and box(2) here.
    EXPECT_TRUE(box(2)->hasFocus());
    box(0)->setFocus();
    QTest::keyClick(box(0), Qt::Key_Backspace);
    EXPECT_TRUE(box(0)->hasFocus());
    // Gives a request that was wrongly started the chance to go out before its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(depth(), 2);
}

// One row pairs the server's retCode with the dialog and the closing expected from it. isMobile
// matters where the same retCode has two wordings, as -2 does for a text message and for mail.
struct VerdictCase
{
    const char *name;
    qint64 retCode;
    bool isMobile;
    const char *dialog; // empty: none
    bool closes;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct; without it a failure would print the bytes of the row.
void PrintTo(const VerdictCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmsCodeVerdictTest : public SmsCodePageTest, public ::testing::WithParamInterface<VerdictCase>
{
};

TEST_P(SmsCodeVerdictTest, TheServersVerdictDecidesWhetherThePageCloses)
{
    const VerdictCase &c = GetParam();
    server.onJson("GET", "sys/login/verify_sms_code", Json{{"retCode", c.retCode}, {"msg", "no"}});
    openPage({.account = c.isMobile ? "13912345678" : "a@b.cn", .purpose = "register", .isMobile = c.isMobile});
    EXPECT_EVENTUALLY(box(0)->hasFocus());
    for (const char *digit : {"9", "8", "7", "6"})
        key(QString::fromLatin1(digit));
    EXPECT_EVENTUALLY(sentTo("sys/login/verify_sms_code") == 1);
    if (*c.dialog) {
        EXPECT_EVENTUALLY(dialogText() == QString::fromUtf8(c.dialog));
        closeDialog();
    } else {
        // There is no event to wait for when no dialog is expected, so a dialog gets 50 ms to
        // appear.
        QTest::qWait(50);
        EXPECT_EQ(dialogText(), QString());
    }
    if (c.closes) {
        EXPECT_EVENTUALLY(closed->isReady());
        // The page closes without a code, so whoever opened it can tell this from a success.
        EXPECT_FALSE(QCoro::waitFor(std::move(*closed)).isValid());
    } else {
        QApplication::processEvents();
        EXPECT_EQ(depth(), 2);
        EXPECT_FALSE(closed->isReady());
        EXPECT_EQ(box(3)->text(), "6") << "the digits stay";
    }
}

// The last argument makes the row's name part of the test's name, so names must be unique within
// the suite and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Verdicts, SmsCodeVerdictTest,
                         ::testing::Values(VerdictCase{"Expired", -1, true, "验证码已过期，请重新获取", true},
                                           VerdictCase{"WrongByText", -2, true, "验证码不正确，请核对手机短信", false},
                                           VerdictCase{"WrongByMail", -2, false, "验证码不正确，请核对邮箱验证码",
                                                       false},
                                           VerdictCase{"OtherRefusal", -7, true, "", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows are filled by position, so the order of these members must match the rows of the suite
// below.
struct TextCase
{
    const char *name;
    const char *purpose;
    bool isMobile;
    const char *title;
    const char *instructions;
    const char *hint;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmsCodeTextTest : public SmsCodePageTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(SmsCodeTextTest, TextsFollowTheWayTheCodeCameAndItsPurpose)
{
    const TextCase &c = GetParam();
    // The account is a mail address even in the rows for a phone, which shows that the texts
    // follow isMobile and not the form of the account.
    openPage({.account = "a@b.cn", .purpose = QString::fromUtf8(c.purpose), .isMobile = c.isMobile});
    EXPECT_EQ(titleOf(page), QString::fromUtf8(c.title));
    EXPECT_EQ(page->instructions()->text(), QString::fromUtf8(c.instructions));
    EXPECT_EQ(page->hint()->text(), QString::fromUtf8(c.hint));
    if (!c.isMobile)
        shot("sms_code_page_email");
}

// A purpose the page does not know leaves the first line at its opening words and does not keep
// the page from showing.
INSTANTIATE_TEST_SUITE_P(Texts, SmsCodeTextTest,
                         ::testing::Values(TextCase{"MobileReset", "reset_password", true, "短信验证",
                                                    "你正在重设密码\n\n验收码已通过短信发送到此手机上，请输入",
                                                    "没有收到验证码？请确认手机号是否输入正确？或网络有信号？"},
                                           TextCase{
                                               "MailRestore", "restore", false, "邮箱验证",
                                               "你正在还原数据库\n\n验收码发送到您账号邮箱，请打开邮箱获取验证码输入",
                                               "没有收到验证码？请确认邮箱地址输入是否正确？"},
                                           TextCase{"UnknownPurpose", "unlock", true, "短信验证",
                                                    "你正在\n\n验收码已通过短信发送到此手机上，请输入",
                                                    "没有收到验证码？请确认手机号是否输入正确？或网络有信号？"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SmsCodePageArgs, ReadsTextsAndTheFlagStrictly)
{
    const auto good = SmsCodePage::Args::fromVariant(
        QVariantMap{{"account", "a@b.cn"}, {"purpose", "register"}, {"isMobile", false}});
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good->account, "a@b.cn");
    EXPECT_EQ(good->purpose, "register");
    EXPECT_FALSE(good->isMobile);
    EXPECT_TRUE(SmsCodePage::Args::fromVariant(
                    QVariantMap{{"account", "13912345678"}, {"purpose", "login"}, {"isMobile", true}})
                    ->isMobile);
    int row = 0;
    // The rows are, in order, a missing flag, a flag given as text, an account given as a number
    // and a missing purpose. QVariant could convert the second and third, so they show that the
    // kinds are checked strictly.
    for (const QVariantMap &bad : {QVariantMap{{"account", "a@b.cn"}, {"purpose", "login"}},
                                   QVariantMap{{"account", "a@b.cn"}, {"purpose", "login"}, {"isMobile", "true"}},
                                   QVariantMap{{"account", 139}, {"purpose", "login"}, {"isMobile", true}},
                                   QVariantMap{{"account", "a@b.cn"}, {"isMobile", true}}})
        EXPECT_FALSE(SmsCodePage::Args::fromVariant(bad).ok()) << "row " << row++;
}

} // namespace
