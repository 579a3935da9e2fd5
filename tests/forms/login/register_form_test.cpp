/*
 * Drives the registration form through its trade choice, code check and password rules up to the
 * request that registers the firm and logs in. The form asks for the trades when it opens, and
 * their answer must be scripted by then. A verified code is the way in to the password tests, so
 * they share a helper that opens the form and gets that far. Some tests change an answer halfway
 * to see how the form recovers.
 */
#include "forms/login/register_form.h"

#include "forms/login/login_dialog_fixture.h"
#include "widgets/check/ex_check_box.h"

#include <gtest/gtest.h>

using namespace logintest;

namespace {

constexpr auto kPhone = "13912345678";

// The ids 3, 8 and 10 differ from the positions 0, 1 and 2, so a test can tell a trade's id from
// its place in the row.
Json trades()
{
    return Json::array(
        {{{"id", 3}, {"name", "服装鞋帽"}}, {{"id", 8}, {"name", "食品"}}, {{"id", 10}, {"name", "汽配"}}});
}

class RegisterFormTest : public LoginDialogTest
{
protected:
    // Waits until the trades have been asked for, not until their boxes are built, so tests that
    // look at the boxes wait for those themselves.
    RegisterForm *openRegister(const QString &account, bool isPhone)
    {
        auto *form =
            open(new RegisterForm(account, isPhone), {.barrierDismissible = false, .width = RegisterForm::width});
        EXPECT_EVENTUALLY(!server.requestsTo("sys/login/trade").isEmpty());
        return form;
    }

    // Reads trade0, trade1 and so on until a name is not found, so the length of the result is the
    // number of boxes and no trades give an empty list.
    static QList<bool> checkedTrades(const QWidget *form)
    {
        QList<bool> out;
        for (int i = 0;; ++i) {
            const auto *box = form->findChild<ExCheckBox *>(QStringLiteral("trade%1").arg(i));
            if (!box)
                return out;
            out << box->value();
        }
    }

    RegisterForm *verifiedForm()
    {
        codeAnswer(0);
        auto *form = openRegister(kPhone, true);
        type(editor(form, "smsCode"), "1234");
        EXPECT_EVENTUALLY(form->verified());
        return form;
    }
};

TEST_F(RegisterFormTest, TradesAreOfferedWithTheFirstCheckedAndEnterWaitsForTheCode)
{
    server.onJson("GET", "sys/login/trade", ok(trades()));
    auto *form = openRegister(kPhone, true);
    EXPECT_EVENTUALLY_EQ(checkedTrades(form), (QList<bool>{true, false, false}));
    shoot(form, "register_form");

    press(form, "enterSystem");
    EXPECT_EVENTUALLY_EQ(tipsText(), QStringLiteral("提示|请输入正确的验证码"));
    closeTips();
    EXPECT_EVENTUALLY(editor(form, "smsCode")->field()->hasFocus());

    codeAnswer(0);
    type(editor(form, "smsCode"), "1234");
    EXPECT_EVENTUALLY(form->verified());
    EXPECT_EQ(queryOf(server.requestsTo("sys/login/verify_sms_code").front()),
              (QStringList{"user_code=13912345678", "sms_code=1234", "sms_type=register", "language=zh_CN"}));
    // A click on another box selects it; the checked box stays checked when clicked again.
    click(form->findChild<ExCheckBox *>(QStringLiteral("trade2")));
    EXPECT_EQ(checkedTrades(form), (QList<bool>{false, false, true}));
    click(form->findChild<ExCheckBox *>(QStringLiteral("trade2")));
    EXPECT_EQ(checkedTrades(form), (QList<bool>{false, false, true}));
    // The selection is a position, not an id: the third trade gives 2, although its id is 10.
    EXPECT_EQ(form->selectedTrade(), 2);
    shoot(form, "register_form_verified");
}

TEST_F(RegisterFormTest, APasswordThatFailsTheRuleIsToldAndTakesTheFocus)
{
    server.onJson("GET", "sys/login/trade", ok(trades()));
    auto *form = verifiedForm();
    struct Case
    {
        const char *password;
        QString toast;
    };
    const Case cases[] = {
        {"", QStringLiteral("密码不能为空！")},
        {"abcdef", QStringLiteral("为了你的数据安全\n密码须包含字母和数字，至少6个字符")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        editor(form, "password")->setText(QString());
        type(editor(form, "password"), c.password);
        // Moves the focus away first, so that finding it on the password later proves that the
        // form put it there.
        editor(form, "firmName")->focusField();
        press(form, "enterSystem");
        EXPECT_EVENTUALLY_EQ(toastMessages(), QStringList{c.toast});
        EXPECT_EVENTUALLY(editor(form, "password")->field()->hasFocus());
        ToastHost::dismissAll();
    }
    EXPECT_TRUE(server.requestsTo("sys/register/firm").isEmpty());
}

TEST_F(RegisterFormTest, ADoubleClickRegistersOnceUnderTheAccountAndTheFirstTradeThenLogsIn)
{
    server.onJson("GET", "sys/login/trade", ok(trades()));
    server.on("POST", "sys/register/firm", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(firmAnswer(kPhone));
        // The held reply keeps the registration under way until releaseHeld, which gives the third
        // click a moment to fall into.
        reply.held = true;
        return reply;
    });
    auto *form = verifiedForm();
    type(editor(form, "password"), "abc123");

    QWidget *enter = form->findChild<QWidget *>(QStringLiteral("enterSystem"));
    // Two clicks in a row, and one more while the registration is on its way.
    click(enter);
    click(enter);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    // The flag is already set while the reply is still held, so it does not wait for the server's
    // answer.
    EXPECT_TRUE(LoginRules::newlyRegistered);
    click(enter);
    QApplication::processEvents();
    server.releaseHeld();
    EXPECT_EVENTUALLY(mainFormAlone());
    EXPECT_EVENTUALLY(closed);

    ASSERT_EQ(server.requestsTo("sys/register/firm").size(), 1);
    const Json body = server.requestsTo("sys/register/firm").front().bodyJson();
    EXPECT_EQ(body.value("name", ""), kPhone);
    // The id of the first trade is sent, 3, and not its position 0.
    EXPECT_EQ(body.value("trade_id", 0), 3);
    EXPECT_EQ(server.requestsTo("sys/register/available_zone").size(), 1);
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("serverAreaKey")), ServerArea::currArea().server);
}

TEST_F(RegisterFormTest, WithoutTradesNothingIsSentAndTheTradesAreAskedForAgain)
{
    server.onJson("GET", "sys/login/trade", ok(Json::array()));
    auto *form = verifiedForm();
    EXPECT_TRUE(checkedTrades(form).isEmpty());
    type(editor(form, "password"), "abc123");

    // The first request was answered with an empty list; only the one made by the press gets the
    // three trades, hence two requests in all.
    server.onJson("GET", "sys/login/trade", ok(trades()));
    press(form, "enterSystem");
    EXPECT_EVENTUALLY_EQ(server.requestsTo("sys/login/trade").size(), 2);
    EXPECT_EVENTUALLY_EQ(checkedTrades(form), (QList<bool>{true, false, false}));
    // The press only fetches the trades again. It does not go on to register with them once they
    // arrive.
    EXPECT_TRUE(server.requestsTo("sys/register/firm").isEmpty());
    EXPECT_FALSE(LoginRules::newlyRegistered);
    EXPECT_FALSE(closed);
}

TEST_F(RegisterFormTest, AWrongCodeEmptiesTheFieldAndAnExpiredOneClosesTheForm)
{
    codeAnswer(-2);
    auto *form = openRegister("a@b.cn", false);
    type(editor(form, "smsCode"), "1234");
    answerCertain(QStringLiteral("验证码不正确，请查看邮箱验证码"));
    EXPECT_EVENTUALLY_EQ(editor(form, "smsCode")->text(), QString());
    EXPECT_FALSE(closed);

    codeAnswer(-1);
    // The wrong code was cleared from the field, so four new characters make up a whole code and
    // are checked again.
    type(editor(form, "smsCode"), "5678");
    answerCertain(QStringLiteral("验证码已过期，请重新获取验证码"));
    EXPECT_EVENTUALLY(closed);
}

} // namespace
