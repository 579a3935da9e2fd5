/*
 * Logs an account without a password in by code: the code is checked as it is typed, an accepted
 * one uncovers two password fields, and the button then sets that password and logs in with it.
 * The steps share m_verified, which checkCode() sets through setVerified() and enterSystem() tests
 * before anything else. Both coroutines start from widget callbacks that do not await them, so a
 * QPointer tells them after an await whether the dialog still exists. The answer to the login is
 * handed to enterMainWindow().
 */
#include "forms/login/login_sms_form.h"

#include "forms/login/login_dialog_parts.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kLabelWidth = 80;
constexpr int kFormWidth = 460;

void centreToast(const QString &message)
{
    Toast::show(message, ToastOptions{.position = ToastPosition::Center});
}

} // namespace

// m_isPhone is worked out from m_account, not from the parameter, which has been moved from by
// then; this relies on m_account being declared first in the class.
LoginSmsForm::LoginSmsForm(QString account, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_isPhone(LoginModel::matchedTel(m_account))
{
    setObjectName(QStringLiteral("loginSmsForm"));
    setFixedWidth(kFormWidth);
    const ThemeData &theme = currentTheme();

    auto *title = plainLabel(tt(QStringLiteral("商户登录")), 18, {}, QFont::Bold);
    auto *info =
        plainLabel(ttArgs(QStringLiteral("已向您的账号%s发送了%s，请输入里面的4位验证码..."),
                          {m_account, m_isPhone ? tt(QStringLiteral("验证短信")) : tt(QStringLiteral("邮件"))}),
                   14.2);
    info->setWordWrap(true);

    m_code = new TextEditor(TextEditor::Params{
        .hintText = QString(),
        .font = loginCodeFont(),
        .keyboardType = KeyboardType::number(),
        .maxLength = LoginRules::codeLength,
        .autofocus = true,
        .selectAllOnFocus = true,
        .fillColor = theme.dialog.card,
        .width = 100,
        .height = 40,
        .onChange = [this](const QString &text) { checkCode(text); }, // not awaited
    });
    m_code->setObjectName(QStringLiteral("smsCode"));

    m_password = new TextEditor(TextEditor::Params{.fillColor = theme.dialog.card, .width = 200, .height = 36});
    m_password->setObjectName(QStringLiteral("newPassword"));
    m_repeat = new TextEditor(TextEditor::Params{.fillColor = theme.dialog.card, .width = 200, .height = 36});
    m_repeat->setObjectName(QStringLiteral("repeatPassword"));
    auto *hint = plainLabel(tt(QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)")), 14.2);
    hint->setWordWrap(true);
    m_passwordRows =
        Column{Spacing{10}, hint, loginLabelledRow(tt(QStringLiteral("密码")), m_password, kLabelWidth, false, false),
               loginLabelledRow(tt(QStringLiteral("重输密码")), m_repeat, kLabelWidth, false, false)}
            .emerge();
    m_passwordRows->setVisible(false);

    // The button can be pressed while it is grey: the colour only mirrors m_verified, and
    // enterSystem() answers an early press with a tip.
    m_enter = new ExIconButton(ExIconButton::Params{
        .text = buttonLabel(tt(QStringLiteral("进入系统")), TextStyle{15, QFont::Normal, theme.dialog.onPrimary}),
        .onPressed = [this] { enterSystem(); }, // not awaited
        .backgroundColor = theme.dialog.grey,
        .width = 200,
        .height = 40,
    });
    m_enter->setObjectName(QStringLiteral("enterSystem"));

    Column{Margins{30, 24, 30, 24},
           Spacing{14},
           title,
           info,
           loginLabelledRow(tt(QStringLiteral("验证码")), m_code, kLabelWidth, false, false),
           m_passwordRows,
           Space{6},
           align(Qt::AlignHCenter, m_enter)}
        .attachTo(this);
}

void LoginSmsForm::paintEvent(QPaintEvent *)
{
    paintLoginDialogPanel(this, currentTheme().dialog.scaffoldBackground);
}

// Called for each verdict, so a wrong code typed after the right one takes the rows away again.
// The focus moves to the password only on the step from false to true; a repeated true leaves the
// cursor where the user has it.
void LoginSmsForm::setVerified(bool verified)
{
    const bool shown = !m_verified && verified;
    m_verified = verified;
    showRowsWhileVerified(this, m_passwordRows, verified);
    m_enter->setBackgroundColor(verified ? currentTheme().primary : currentTheme().dialog.grey);
    if (shown)
        m_password->focusField();
}

// Takes the code by value because the coroutine goes on after the editor's callback has returned,
// when a reference to its text could dangle.
QCoro::Task<void> LoginSmsForm::checkCode(QString code)
{
    QPointer<LoginSmsForm> self(this);
    const std::optional<LoginRules::CodeVerdict> verdict =
        co_await askCodeVerdict(m_account, std::move(code), QStringLiteral("login"));
    if (!verdict || !self)
        co_return;
    setVerified(verdict == LoginRules::CodeVerdict::Right);
    if (verdict == LoginRules::CodeVerdict::Expired) {
        // The user can take any time over this message, so self is checked again before the
        // members are used.
        co_await showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取验证码")));
        if (!self)
            co_return;
        m_code->setText(QString());
        popDialog(this);
    } else if (verdict == LoginRules::CodeVerdict::Wrong) {
        co_await showCertainDialog(tt(QStringLiteral("验证码不正确，请查看")) + codeSourceText(m_isPhone));
        if (self)
            m_code->setText(QString());
    }
}

QCoro::Task<void> LoginSmsForm::enterSystem()
{
    if (!m_verified) {
        showTipsDialog({.content = tt(QStringLiteral("请输入正确的短信验证码"))}); // not awaited
        co_return;
    }
    const QString password = m_password->text();
    if (password.isEmpty()) {
        centreToast(tt(QStringLiteral("密码不能为空！")));
        co_return;
    }
    if (password != m_repeat->text()) {
        centreToast(tt(QStringLiteral("两次密码输入不一致！，请重新输入")));
        co_return;
    }
    if (!LoginRules::passwordOk(password)) {
        centreToast(LoginRules::passwordSafetyText());
        co_return;
    }
    QPointer<LoginSmsForm> self(this);
    // The copy lives in the coroutine frame and stays valid through the awaits below even if the
    // dialog and its m_account go away.
    const QString account = m_account;
    // The new password has to be on the server before the login that uses it; a refused reset ends
    // the method without closing the dialog.
    if (!co_await LoginModel::resetPassword(account, password) || !self)
        co_return;
    co_await LoginModel::setAvailableZone(account);
    if (!self)
        co_return;
    LoginResult answer = co_await LoginModel::loginApp(account, password);
    if (!self)
        co_return;
    co_await enterMainWindow(this, std::move(answer));
}
