/*
 * Drives the SMS code login form as a user would and checks the requests it sends, what it tells
 * the user and whether it stays open. A full code is verified on its own; an accepted one opens
 * the way to a new password, and setting that is followed by a login. Server answers have to be
 * scripted before the keystroke or press that triggers the request.
 */
#include "forms/login/login_sms_form.h"

#include "forms/login/login_dialog_fixture.h"

#include <gtest/gtest.h>

using namespace logintest;

namespace {

constexpr auto kPhone = "13912345678";

class LoginSmsFormTest : public LoginDialogTest
{
};

TEST_F(LoginSmsFormTest, TheFourthCharacterChecksTheCodeAndEnterWaitsForARightOne)
{
    auto *form = open(new LoginSmsForm(kPhone));
    shoot(form, "login_sms_form");

    press(form, "enterSystem");
    EXPECT_EVENTUALLY_EQ(tipsText(), QStringLiteral("提示|请输入正确的短信验证码"));

    closeTips();
    type(editor(form, "smsCode"), "123");
    // Pending events are run before the check, so that a request set off by the third character
    // would have a chance to show up.
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("sys/login/verify_sms_code").isEmpty());
    type(editor(form, "smsCode"), "4");
    EXPECT_EVENTUALLY_EQ(server.requestsTo("sys/login/verify_sms_code").size(), 1);
    EXPECT_EQ(queryOf(server.requestsTo("sys/login/verify_sms_code").front()),
              (QStringList{"user_code=13912345678", "sms_code=1234", "sms_type=login", "language=zh_CN"}));
}

TEST_F(LoginSmsFormTest, AnExpiredCodeClosesTheForm)
{
    codeAnswer(-1);
    auto *form = open(new LoginSmsForm(kPhone));
    type(editor(form, "smsCode"), "1234");
    answerCertain(QStringLiteral("验证码已过期，请重新获取验证码"));
    EXPECT_EVENTUALLY(closed);
    // An invalid result means the form closed without handing a value back.
    EXPECT_FALSE(result.isValid());
}

TEST_F(LoginSmsFormTest, AWrongCodeEmptiesTheFieldAndKeepsTheForm)
{
    struct Case
    {
        const char *account;
        const char *message;
    };
    // The account decides the wording: the mail address is pointed to the mailbox, the phone
    // number to the text messages.
    for (const Case &c :
         {Case{"a@b.cn", "验证码不正确，请查看邮箱验证码"}, Case{kPhone, "验证码不正确，请查看手机短信"}}) {
        SCOPED_TRACE(c.account);
        codeAnswer(-2);
        auto *form = open(new LoginSmsForm(c.account));
        type(editor(form, "smsCode"), "1234");
        answerCertain(QString::fromUtf8(c.message));
        EXPECT_EVENTUALLY_EQ(editor(form, "smsCode")->text(), QString());
        EXPECT_FALSE(closed);
        EXPECT_FALSE(form->verified());
        // A wrong code leaves the form open, so it is popped by hand before the next round opens
        // its own.
        popDialog(form);
        EXPECT_EVENTUALLY(closed);
    }
}

TEST_F(LoginSmsFormTest, ANewPasswordIsCheckedThenSetAndLogsIn)
{
    codeAnswer(0);
    server.onJson("POST", "sys/login/reset_password", ok());
    server.onJson("POST", "sys/login/app", firmAnswer(kPhone));
    auto *form = open(new LoginSmsForm(kPhone));
    type(editor(form, "smsCode"), "1234");
    EXPECT_EVENTUALLY(form->verified());
    EXPECT_EVENTUALLY(editor(form, "newPassword")->field()->hasFocus());
    shoot(form, "login_sms_form_verified");

    struct Case
    {
        const char *password;
        const char *repeat;
        QString toast;
    };
    // Each entry breaks one rule: nothing typed, two valid but different passwords, then two equal
    // ones without a digit.
    const Case refused[] = {
        {"", "", QStringLiteral("密码不能为空！")},
        {"abc123", "abc124", QStringLiteral("两次密码输入不一致！，请重新输入")},
        {"abcdef", "abcdef", QStringLiteral("为了你的数据安全\n密码须包含字母和数字，至少6个字符")},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.password);
        // Typing adds to what a field holds, as "123" and then "4" gave 1234 above, so both fields
        // are emptied first.
        editor(form, "newPassword")->setText(QString());
        editor(form, "repeatPassword")->setText(QString());
        type(editor(form, "newPassword"), c.password);
        type(editor(form, "repeatPassword"), c.repeat);
        press(form, "enterSystem");
        EXPECT_EVENTUALLY_EQ(toastMessages(), QStringList{c.toast});
        ToastHost::dismissAll();
    }
    EXPECT_TRUE(server.requestsTo("sys/login/reset_password").isEmpty());

    editor(form, "newPassword")->setText(QString());
    editor(form, "repeatPassword")->setText(QString());
    type(editor(form, "newPassword"), "abc123");
    type(editor(form, "repeatPassword"), "abc123");
    press(form, "enterSystem");
    EXPECT_EVENTUALLY(mainFormAlone());
    EXPECT_EVENTUALLY(closed);
    EXPECT_EQ(server.requestsTo("sys/login/reset_password").size(), 1);
    ASSERT_EQ(server.requestsTo("sys/login/app").size(), 1);
    EXPECT_TRUE(server.requestsTo("sys/login/app").front().bodyJson().contains("password"));
    EXPECT_EQ(rememberedAccounts().size(), 1);
}

} // namespace
