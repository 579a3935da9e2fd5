/*
 * Drives the password reset form from the code check to the new password, and checks the list of
 * remembered accounts kept in Prefs along with it. Helpers fill the two password fields and write
 * or read that list, so a test can compare it before and after. A successful reset closes the form
 * with the new password as its result, while a refused reset or a bad code leaves it open.
 */
#include "forms/login/reset_pass_form.h"

#include "forms/login/login_dialog_fixture.h"

#include <gtest/gtest.h>

using namespace logintest;

namespace {

constexpr auto kPhone = "13912345678";

class ResetPassFormTest : public LoginDialogTest
{
protected:
    ResetPassForm *openReset(const QString &account)
    {
        return open(new ResetPassForm(account), {.width = ResetPassForm::width});
    }

    // Empties both fields before typing, because typed text is added to what is there and a former
    // round would leak into the next.
    void setPasswords(const QWidget *form, const QString &password, const QString &repeat)
    {
        editor(form, "newPassword")->setText(QString());
        editor(form, "repeatPassword")->setText(QString());
        type(editor(form, "newPassword"), password);
        type(editor(form, "repeatPassword"), repeat);
    }

    // Replaces the whole stored list, so nothing from an earlier round is left in it.
    static void remember(const QList<std::pair<const char *, const char *>> &entries)
    {
        QList<Json> list;
        for (const auto &[code, password] : entries)
            list << Json{{"code", code}, {"password", password}};
        Prefs::getInstance().putObjectList(QStringLiteral("accountList"), list);
    }

    // Flattens each entry to "code:password" in stored order, so one comparison covers the values,
    // their order and their number. A missing key reads as an empty text.
    static QStringList remembered()
    {
        QStringList out;
        for (const Json &e : rememberedAccounts())
            out << QString::fromStdString(e.value("code", "") + ":" + e.value("password", ""));
        return out;
    }
};

TEST_F(ResetPassFormTest, DifferentPasswordsAreToldFirstThenEmptinessThenTheRule)
{
    auto *form = openReset(kPhone);
    shoot(form, "reset_pass_form");
    // Before any code the password rows are hidden and empty.
    press(form, "confirmChange");
    // Two empty fields are equal, so the mismatch check lets them through and the emptiness is
    // told, not the missing code.
    EXPECT_EVENTUALLY_EQ(toastMessages(), QStringList{"新密码不能为空"});
    ToastHost::dismissAll();

    codeAnswer(0);
    type(editor(form, "smsCode"), "1234");
    EXPECT_EVENTUALLY(form->verified());
    EXPECT_EVENTUALLY(editor(form, "newPassword")->field()->hasFocus());
    shoot(form, "reset_pass_form_verified");

    struct Case
    {
        const char *password;
        const char *repeat;
        QString toast;
    };
    // The order of the checks shows in these rows: an empty password against "abc123" counts as
    // different, not as empty, and "abcdef" against "abcdeg" is told as different although both
    // also lack a digit.
    const Case cases[] = {
        {"", "abc123", QStringLiteral("两次输入密码不一致")},
        {"abc123", "", QStringLiteral("两次输入密码不一致")},
        {"abcdef", "abcdeg", QStringLiteral("两次输入密码不一致")},
        {"abcdef", "abcdef", QStringLiteral("密码须包含字母和数字，至少6个字符")},
        {"12345", "12345", QStringLiteral("密码须包含字母和数字，至少6个字符")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        setPasswords(form, c.password, c.repeat);
        press(form, "confirmChange");
        EXPECT_EVENTUALLY_EQ(toastMessages(), QStringList{c.toast});
        ToastHost::dismissAll();
    }
    EXPECT_TRUE(server.requestsTo("sys/login/reset_password").isEmpty());
    EXPECT_FALSE(closed);
}

TEST_F(ResetPassFormTest, ASuccessRenewsTheRememberedEntryAndAnswersThePassword)
{
    server.onJson("POST", "sys/login/reset_password", ok());
    codeAnswer(0);
    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> before;
        QStringList after;
    };
    // The entry in second place is renewed where it stands and its neighbour keeps "old-a". An
    // account that is not in the list is not added to it.
    const Case cases[] = {
        {"remembered second",
         {{"a@b.cn", "old-a"}, {kPhone, "old"}},
         {"a@b.cn:old-a", QStringLiteral("%1:abc123").arg(kPhone)}},
        {"not remembered", {{"a@b.cn", "old-a"}}, {"a@b.cn:old-a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        remember(c.before);
        // Drops the requests of the former round, so that the count of one below holds for each
        // round.
        server.clearRequests();
        auto *form = openReset(kPhone);
        type(editor(form, "smsCode"), "1234");
        EXPECT_EVENTUALLY(form->verified());
        setPasswords(form, "abc123", "abc123");
        press(form, "confirmChange");
        EXPECT_EVENTUALLY(closed);
        // The new password is the dialog's result, which lets the caller use it without asking
        // again.
        EXPECT_EQ(result, QVariant(QStringLiteral("abc123")));
        EXPECT_EQ(server.requestsTo("sys/login/reset_password").size(), 1);
        EXPECT_EQ(remembered(), c.after);
        EXPECT_EQ(toastMessages(), QStringList{"密码修改成功"});
        ToastHost::dismissAll();
    }
}

TEST_F(ResetPassFormTest, ARefusedResetKeepsTheFormAndTheList)
{
    server.onJson("POST", "sys/login/reset_password", Json{{"retCode", -1}, {"msg", "验证失败"}});
    codeAnswer(0);
    remember({{kPhone, "old"}});
    auto *form = openReset(kPhone);
    type(editor(form, "smsCode"), "1234");
    EXPECT_EVENTUALLY(form->verified());
    setPasswords(form, "abc123", "abc123");
    press(form, "confirmChange");
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("验证失败")));
    // Gives a close queued behind the toast the chance to happen before the form is checked to be
    // open.
    QApplication::processEvents();
    EXPECT_FALSE(closed);
    EXPECT_EQ(remembered(), QStringList{QStringLiteral("%1:old").arg(kPhone)});
    EXPECT_EQ(editor(form, "newPassword")->text(), QStringLiteral("abc123"));
}

TEST_F(ResetPassFormTest, AnExpiredOrWrongCodeEmptiesTheFieldAndKeepsTheForm)
{
    struct Case
    {
        qint64 answer;
        const char *account;
        const char *message;
    };
    // Here an expired code (-1) is treated like a wrong one (-2): both empty the field and keep
    // the form, and only the message differs.
    const Case cases[] = {
        {-1, kPhone, "验证码已过期，请重新获取验证码"},
        {-2, "a@b.cn", "验证码不正确，请查看邮箱验证码"},
        {-2, kPhone, "验证码不正确，请查看手机短信"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        codeAnswer(c.answer);
        auto *form = openReset(c.account);
        type(editor(form, "smsCode"), "1234");
        answerCertain(QString::fromUtf8(c.message));
        EXPECT_EVENTUALLY_EQ(editor(form, "smsCode")->text(), QString());
        EXPECT_FALSE(closed);
        EXPECT_FALSE(form->verified());
        // The form stays open after a bad code, so each round closes it before the next opens
        // another.
        popDialog(form);
        EXPECT_EVENTUALLY(closed);
    }
}

} // namespace
