/*
 * Replaces a forgotten password: the code sent to the account uncovers two password fields, and
 * confirm() compares and checks them before the server is asked to store the new one. checkCode()
 * drives what is visible through setVerified(), and treats wrong and expired codes alike, with a
 * message and an emptied field. After a successful reset the remembered entry of the same account
 * gets the new password as well, and the dialog closes with that password as its result.
 */
#include "forms/login/reset_pass_form.h"

#include "forms/login/login_dialog_parts.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr int kLabelWidth = 100;
constexpr int kFieldWidth = 200;
constexpr int kSideGap = 20;
const QString kAccountList = QStringLiteral("accountList");

} // namespace

ResetPassForm::ResetPassForm(QString account, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_isPhone(LoginModel::matchedTel(m_account))
{
    setObjectName(QStringLiteral("resetPassForm"));
    const ThemeData &theme = currentTheme();
    const QColor grey = theme.dialog.grey;

    auto *title = plainLabel(tt(QStringLiteral("重设密码")), 18, {}, QFont::Bold);
    auto *info = plainLabel(ttArgs(QStringLiteral("已向您的%s%s发送了验证短信，请输入里面的4位验证码..."),
                                   {m_isPhone ? tt(QStringLiteral("手机")) : tt(QStringLiteral("邮箱")), m_account}),
                            14.2);
    info->setWordWrap(true);

    m_code = new TextEditor(TextEditor::Params{
        .hintText = QString(),
        .font = loginCodeFont(),
        .keyboardType = KeyboardType::number(),
        .maxLength = LoginRules::codeLength,
        .autofocus = true,
        .selectAllOnFocus = true,
        .fillColor = QColor::fromRgba(0xFFF2F2F2),
        .width = kFieldWidth,
        .height = 40,
        .onChange = [this](const QString &text) { checkCode(text); }, // not awaited
    });
    m_code->setObjectName(QStringLiteral("smsCode"));

    const TextStyle hintStyle{13, QFont::Normal, grey};
    m_password = new TextEditor(TextEditor::Params{.hintStyle = hintStyle,
                                                   .obscureText = true,
                                                   .borderColor = theme.dialog.divider,
                                                   .width = kFieldWidth,
                                                   .height = 36});
    m_password->setObjectName(QStringLiteral("newPassword"));
    m_repeat = new TextEditor(TextEditor::Params{.hintStyle = hintStyle,
                                                 .obscureText = true,
                                                 .borderColor = theme.dialog.divider,
                                                 .width = kFieldWidth,
                                                 .height = 36});
    m_repeat->setObjectName(QStringLiteral("repeatPassword"));
    m_passwordRows =
        Column{Spacing{12}, loginLabelledRow(tt(QStringLiteral("输入密码")), m_password, kLabelWidth, true, false),
               loginLabelledRow(tt(QStringLiteral("重输密码")), m_repeat, kLabelWidth, true, false),
               plainLabel(LoginRules::passwordRuleText(), 13, grey)}
            .emerge();
    m_passwordRows->setVisible(false);

    // The width leaves the card's padding free on both sides, 2 * 20 = 40 less than the dialog, so
    // a change of kSideGap reaches card and button together.
    auto *button = new ExIconButton(ExIconButton::Params{
        .text = buttonLabel(tt(QStringLiteral("确认更改")), TextStyle{15, QFont::Normal, theme.dialog.onPrimary}),
        .onPressed = [this] { confirm(); }, // not awaited
        .backgroundColor = theme.primary,
        .width = width - 2 * kSideGap,
        .height = 45,
    });
    button->setObjectName(QStringLiteral("confirmChange"));

    auto *card = new CardPanel(CardPanel::Params{
        .children = {title, info, loginLabelledRow(tt(QStringLiteral("验证码")), m_code, kLabelWidth, true, false),
                     m_passwordRows, button},
        .axis = FlexAxis::column,
        .crossAxisAlignment = CrossAxisAlignment::stretch,
        .padding = QMargins(kSideGap, 24, kSideGap, 24),
        .borderRadius = CornerRadii::all(theme.dialog.dialogRadius),
    });
    card->boxLayout()->setSpacing(16);
    Column{card}.attachTo(this);
}

// The cursor goes to the first password field only when the state turns from false to true, so a
// further right verdict does not pull it away while the user types the repeat.
void ResetPassForm::setVerified(bool verified)
{
    const bool shown = !m_verified && verified;
    m_verified = verified;
    showRowsWhileVerified(this, m_passwordRows, verified);
    if (shown)
        m_password->focusField();
}

// Runs for each change of the code field without being awaited. The text is a parameter by value,
// so it stays alive in the coroutine frame after the editor's callback has returned.
QCoro::Task<void> ResetPassForm::checkCode(QString code)
{
    QPointer<ResetPassForm> self(this);
    const std::optional<LoginRules::CodeVerdict> verdict =
        co_await askCodeVerdict(m_account, std::move(code), QStringLiteral("reset_password"));
    if (!verdict || !self)
        co_return;
    setVerified(verdict == LoginRules::CodeVerdict::Right);
    QString message;
    if (verdict == LoginRules::CodeVerdict::Expired)
        message = tt(QStringLiteral("验证码已过期，请重新获取验证码"));
    else if (verdict == LoginRules::CodeVerdict::Wrong)
        message = ttArgs(QStringLiteral("验证码不正确，请查看%s"), {codeSourceText(m_isPhone)});
    // Only Expired and Wrong set a message, so Right ends here and keeps its code in the field.
    if (message.isEmpty())
        co_return;
    // An expired code keeps this dialog open (the login and registration dialogs close).
    co_await showCertainDialog(message);
    if (self)
        m_code->setText(QString());
}

// The two texts are compared before the test for an empty one: abc123 with an empty repeat reports
// a mismatch, while two empty fields are equal, pass the comparison and are caught by the next
// check. Each failed check ends the method before a request is sent.
QCoro::Task<void> ResetPassForm::confirm()
{
    const QString password = m_password->text();
    if (password != m_repeat->text()) {
        Toast::show(tt(QStringLiteral("两次输入密码不一致")));
        co_return;
    }
    if (password.isEmpty()) {
        Toast::show(tt(QStringLiteral("新密码不能为空")));
        co_return;
    }
    if (!LoginRules::passwordOk(password)) {
        Toast::show(LoginRules::passwordRuleText(), ToastOptions{.position = ToastPosition::Center});
        co_return;
    }
    QPointer<ResetPassForm> self(this);
    const QString account = m_account;
    const bool ok = co_await LoginModel::resetPassword(account, password);
    if (!ok)
        co_return;
    // The server holds the new password now: the remembered entry follows it even when the
    // dialog was closed meanwhile.
    renewRememberedAccount(password);
    Toast::show(tt(QStringLiteral("密码修改成功")));
    if (self)
        popDialog(this, password);
}

// Loads the remembered accounts, changes the password in the first entry whose code equals
// m_account and writes the whole list back. With entries A and B and account B, A stays as it was.
// An unknown account adds no entry: the list is written back unchanged, or as an empty list if
// none was stored.
void ResetPassForm::renewRememberedAccount(const QString &password) const
{
    Prefs &prefs = Prefs::getInstance();
    QList<Json> accounts = prefs.getObjectList(kAccountList).value_or(QList<Json>{});
    const std::string code = m_account.toStdString();
    for (Json &entry : accounts) {
        // The order of the tests matters: get<std::string>() throws on a value of another type, so
        // is_string() has to come first. Entries that are no object or have no code are passed
        // over.
        if (entry.is_object() && entry.contains("code") && entry["code"].is_string() &&
            entry["code"].get<std::string>() == code) {
            // entry is a reference into the list, so the change is part of what is written back
            // below; the key is created if the entry had no password yet.
            entry["password"] = password.toStdString();
            break;
        }
    }
    prefs.putObjectList(kAccountList, accounts);
}
