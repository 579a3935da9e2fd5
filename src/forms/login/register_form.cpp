/*
 * Registers a new account in two stages: the typed code is checked first, and an accepted one
 * uncovers the firm details that enterSystem() validates and sends. m_verified joins the two
 * stages, while m_busy keeps a second press from starting another registration during the awaits.
 * The trades come from a TradeChoice, loaded at construction and asked for its id only at sending.
 * The area is saved and the zone set before the registration request goes out, and its answer is
 * handed to enterMainWindow(). After an await the coroutines check a QPointer before they touch
 * members again.
 */
#include "forms/login/register_form.h"

#include "forms/login/login_dialog_parts.h"
#include "forms/login/trade_choice.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "network/server_area.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/area/server_area_select.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kCloseGlyph = 0xE6F3;
constexpr int kLabelWidth = 90;

void centreToast(const QString &message)
{
    Toast::show(message, ToastOptions{.position = ToastPosition::Center});
}

} // namespace

RegisterForm::RegisterForm(QString account, bool isPhone, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_isPhone(isPhone)
{
    setObjectName(QStringLiteral("registerForm"));
    const ThemeData &theme = currentTheme();
    const QColor grey = theme.dialog.grey;
    const QString kind = m_isPhone ? tt(QStringLiteral("手机号")) : tt(QStringLiteral("邮箱"));

    auto *close = new ExIconButton(ExIconButton::Params{
        .icon = kCloseGlyph, .onPressed = [this] { popDialog(this); }, .iconSize = 20, .color = grey});
    close->setObjectName(QStringLiteral("registerClose"));
    auto *title = plainLabel(tt(QStringLiteral("商户注册")), 18, {}, QFont::Bold);

    // The %s places are filled in list order, kind first and account second, so the pair of ┋
    // encloses the account, which is drawn bold in the primary colour. A translation has to keep
    // both markers around it.
    auto *info = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{.weight = QFont::Bold, .color = theme.primary})},
        ttArgs(QStringLiteral("已向您的%s ┋%s┋ 发送了验证码，收到后请输入里面的4位验证码..."), {kind, m_account}),
        SuperRichText::Options{.style = RichTextStyle{.size = 14.2}});
    info->setObjectName(QStringLiteral("registerInfo"));
    auto *check = plainLabel(ttArgs(QStringLiteral("没收到？请核查%s是否正确..."), {kind}), 12, grey);

    m_code = new TextEditor(TextEditor::Params{
        .hintText = QString(),
        .font = loginCodeFont(),
        .keyboardType = KeyboardType::number(),
        .maxLength = LoginRules::codeLength,
        .autofocus = true,
        .selectAllOnFocus = true,
        .fillColor = QColor::fromRgba(0xFFF2F2F2),
        .width = 100,
        .height = 40,
        .onChange = [this](const QString &text) { checkCode(text); }, // not awaited
    });
    m_code->setObjectName(QStringLiteral("smsCode"));
    auto *codeRow =
        loginLabelledRow(tt(QStringLiteral("验证码")), Row{m_code, Stretch{}}.emerge(), kLabelWidth, true, true);

    m_firmName = new TextEditor(TextEditor::Params{.hintText = tt(QStringLiteral("请输入您的机构名称或企业名称")),
                                                   .borderColor = theme.dialog.divider,
                                                   .height = 36});
    m_firmName->setObjectName(QStringLiteral("firmName"));
    m_password = new TextEditor(TextEditor::Params{
        .hintText = LoginRules::passwordRuleText(), .borderColor = theme.dialog.divider, .height = 36});
    m_password->setObjectName(QStringLiteral("password"));

    // TradeChoice leaves the look of an option to these two callbacks. makeOption builds a check
    // box, and showPicked casts the option back to ExCheckBox without a check at run time, so both
    // have to change together if another widget is used. A click reports through pick() and
    // ignores the box's own bool.
    m_trades = new TradeChoice(TradeChoice::Params{
        .spacing = 10,
        .lineSpacing = 6,
        .makeOption = [](const QString &name, bool picked, std::function<void()> pick) -> QWidget * {
            return new ExCheckBox(ExCheckBox::Params{
                .title = plainLabel(name, 14.2),
                .value = picked,
                .onChanged = [pick = std::move(pick)](bool) { pick(); },
                .keepChecked = true,
            });
        },
        .showPicked = [](QWidget *option, bool picked) { static_cast<ExCheckBox *>(option)->setValue(picked); },
    });
    m_trades->setObjectName(QStringLiteral("tradeBoxes"));

    const TextStyle selectorText{14.2, QFont::Normal, theme.dialog.text};
    auto *area = new ServerAreaSelect(
        ServerAreaSelect::Params{.textStyle = selectorText, .title = QString(), .barrierDismissible = false});
    area->setObjectName(QStringLiteral("registerArea"));
    auto *language =
        new LanguageSelect(LanguageSelect::Params{.showName = true, .title = QString(), .style = selectorText});
    language->setObjectName(QStringLiteral("registerLanguage"));

    m_details =
        Column{Spacing{12},
               loginLabelledRow(tt(QStringLiteral("商户名称")), m_firmName, kLabelWidth, true, true),
               loginLabelledRow(tt(QStringLiteral("登录密码")), m_password, kLabelWidth, true, true),
               loginLabelledRow(tt(QStringLiteral("行业")), m_trades, kLabelWidth, true, true),
               loginLabelledRow(tt(QStringLiteral("区域")), Row{area, Stretch{}}.emerge(), kLabelWidth, true, true),
               loginLabelledRow(tt(QStringLiteral("语言")), Row{language, Stretch{}}.emerge(), kLabelWidth, true, true)}
            .emerge();
    // While the code is not accepted an empty space of the same size holds their place.
    QSizePolicy keep = m_details->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // sizePolicy() returns a copy, so the flag counts only once the policy is set back.
    m_details->setSizePolicy(keep);
    m_details->setVisible(false);

    m_enter = new ExIconButton(ExIconButton::Params{
        .text = buttonLabel(tt(QStringLiteral("进入系统")), TextStyle{15, QFont::Normal, theme.dialog.onPrimary}),
        .onPressed = [this] { enterSystem(); }, // not awaited
        .backgroundColor = grey,
        .width = 200,
        .height = 40,
    });
    m_enter->setObjectName(QStringLiteral("enterSystem"));

    // The right margin of 16 lets the close button sit near the edge; in the row with the details,
    // Space{14} adds up with it to 30, the same as the left margin.
    Column{Margins{30, 16, 16, 24},
           Row{Space{0}, flex(1, Column{Space{10}, title}.emerge()), align(Qt::AlignTop, close)},
           Space{12},
           Row{flex(1, Column{Spacing{8}, info, check, Space{8}, codeRow, Space{4}, m_details}.emerge()), Space{14}},
           Space{16},
           align(Qt::AlignHCenter, m_enter)}
        .attachTo(this);

    m_trades->load(); // not awaited
}

void RegisterForm::paintEvent(QPaintEvent *)
{
    paintLoginDialogPanel(this, currentTheme().dialog.card);
}

int RegisterForm::selectedTrade() const
{
    return m_trades->picked();
}

// Follows each verdict in both directions, so a wrong code after a right one hides the details and
// greys the button. The editors are only hidden, not rebuilt, and keep what was typed.
void RegisterForm::setVerified(bool verified)
{
    m_verified = verified;
    showRowsWhileVerified(this, m_details, verified);
    m_enter->setBackgroundColor(verified ? currentTheme().primary : currentTheme().dialog.grey);
}

// Each change of the code field starts a run of its own, with the text held by value in the
// coroutine frame. Without a verdict nothing changes. Right uncovers the details; Wrong explains,
// then clears the field for another try; Expired shows its message and closes the dialog, which
// has no control of its own for requesting a new code.
QCoro::Task<void> RegisterForm::checkCode(QString code)
{
    QPointer<RegisterForm> self(this);
    const std::optional<LoginRules::CodeVerdict> verdict =
        co_await askCodeVerdict(m_account, std::move(code), QStringLiteral("register"));
    if (!verdict || !self)
        co_return;
    setVerified(verdict == LoginRules::CodeVerdict::Right);
    if (verdict == LoginRules::CodeVerdict::Expired) {
        co_await showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取验证码")));
        if (self)
            popDialog(this);
    } else if (verdict == LoginRules::CodeVerdict::Wrong) {
        co_await showCertainDialog(ttArgs(QStringLiteral("验证码不正确，请查看%s"), {codeSourceText(m_isPhone)}));
        if (self)
            m_code->setText(QString());
    }
}

QCoro::Task<void> RegisterForm::enterSystem()
{
    if (m_account.isEmpty()) {
        centreToast(tt(QStringLiteral("账号不能为空")) + tt(QStringLiteral("！")));
        co_return;
    }
    if (!m_verified) {
        QPointer<RegisterForm> self(this);
        // The tip is awaited so that the cursor returns to the code field only after it is closed,
        // and only if the dialog still exists.
        co_await showTipsDialog({.content = tt(QStringLiteral("请输入正确的验证码"))});
        if (self)
            m_code->focusField();
        co_return;
    }
    const QString password = m_password->text();
    if (password.isEmpty()) {
        centreToast(tt(QStringLiteral("密码不能为空")) + tt(QStringLiteral("！")));
        m_password->focusField();
        co_return;
    }
    if (!LoginRules::passwordOk(password)) {
        centreToast(LoginRules::passwordSafetyText());
        m_password->focusField();
        co_return;
    }
    const QString typedName = m_firmName->text();
    // An empty firm name falls back to the account: with account 1001 and nothing typed, the firm
    // is registered as 1001.
    const QString name = typedName.isEmpty() ? m_account : typedName;
    // A verified run reaches this point without an await, so testing and setting the flag cannot
    // be split by another press. Later exits where the dialog still exists have to clear m_busy,
    // or the button would stop responding; exits with self null have no member left to clear.
    if (m_busy)
        co_return;
    m_busy = true;
    QPointer<RegisterForm> self(this);
    const std::optional<qint64> tradeId = co_await m_trades->tradeToSend();
    if (!self)
        co_return;
    if (!tradeId) {
        m_busy = false;
        co_return;
    }
    const QString account = m_account;
    // Read at sending time rather than at opening, so a change of area made while the dialog was
    // open is what gets stored.
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), ServerArea::currArea().server);
    co_await LoginModel::setAvailableZone(account);
    if (!self)
        co_return;
    LoginRules::newlyRegistered = true;
    LoginResult answer = co_await LoginModel::registerApp(account, password, name, *tradeId);
    if (!self)
        co_return;
    m_busy = false;
    co_await enterMainWindow(this, std::move(answer));
}
