/*
 * Takes the user through closing the firm's account in a fixed order. loadData fetches the main
 * account, requestCode has a code sent to it and starts the countdown, checkCode has the typed
 * code verified, and cancelAccount asks for a reason and a confirmation before it sends the
 * request and leaves. Each step records its outcome in members such as m_codeSent and
 * m_codeAccepted, and refresh turns these into texts, colours and enabled states. The steps
 * suspend while they wait, so the page is held through a QPointer and checked before its members
 * are used again.
 */
#include "pages/config/cancel_register_page.h"

#include "model/login_model.h"
#include "model/login_rules.h"
#include "pages/login/leave_account.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 14.2;
constexpr double kNoteSize = 12.5;
constexpr int kCodeButtonWidth = 140;
constexpr int kCodeButtonHeight = 35;
constexpr int kCancelHeight = 45;
constexpr int kMargin = 10;
constexpr int kCodeLength = 4; // the length the server checks
// Larger than kCodeLength, so typing on past the fourth character starts a further check: "1234"
// is checked, then "12345" as a text of its own.
constexpr int kCodeMaxLength = 6;
constexpr int kReasonMaxLength = 200;
constexpr int kReasonLines = 4;
constexpr int kReasonHeight = 96;

QColor textColor()
{
    return currentTheme().components.textColor;
}

} // namespace

CancelRegisterPage::CancelRegisterPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("CancelRegisterPage"));
    // A child of the page: closing the page ends the countdown.
    m_ticker = new SeamTimer(this);
    // Only the interval is set here; requestCode starts the ticker once a code has gone out, and
    // tick stops it at zero.
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &SeamTimer::timeout, this, &CancelRegisterPage::tick);
}

bool CancelRegisterPage::counting() const
{
    return m_ticker->isActive();
}

QString CancelRegisterPage::codeButtonText() const
{
    // The wait shows only while seconds are left. With m_countdown at 60 the caption carries 60;
    // at 0 it returns to the request caption, although m_codeSent stays true.
    if (m_codeSent && m_countdown > 0)
        return ttArgs(QStringLiteral("等待%s秒"), {QString::number(m_countdown)});
    return tt(QStringLiteral("获验证码"));
}

QWidget *CancelRegisterPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("注销商户")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *CancelRegisterPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("cancelRegisterBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 15);
    column->setSpacing(0);

    auto *note = plainLabel(
        tt(QStringLiteral("1、账户一旦被注销将不可恢复，您和你的员工账户将无法再使用本账户登录使用")) +
            QLatin1Char('\n') + tt(QStringLiteral("2、注销后，您将丢失账户中所有的业务数据")) + QLatin1Char('\n') +
            tt(QStringLiteral("3、如果你仅仅为了清空数据重新开始，可以使用系统初始化模块处理")),
        kNoteSize, st.secondaryText);
    note->setObjectName(QStringLiteral("cancelRegisterNote"));
    note->setWordWrap(true);
    note->setContentsMargins(15, 0, 15, 12);
    column->addWidget(note);

    const auto caption = [](const QString &text) {
        auto *l = plainLabel(text, kTextSize, textColor());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };

    // The main account and the code button.
    auto *accountRow = new QWidget;
    auto *accountLine = new QHBoxLayout(accountRow);
    accountLine->setContentsMargins(15, 8, 15, 8);
    m_account = caption(QString());
    m_account->setObjectName(QStringLiteral("cancelRegisterAccount"));
    accountLine->addWidget(m_account, 1);
    ExIconButton::Params codeButton;
    // Left empty on purpose, like the account line and the cancel button: the refresh at the end
    // of buildBody fills in captions and colours from the current state.
    codeButton.text = buttonLabel(QString());
    codeButton.width = kCodeButtonWidth;
    codeButton.height = kCodeButtonHeight;
    codeButton.padding = QMargins();
    codeButton.onPressed = [this] { requestCode(); };
    m_codeButton = new ExIconButton(std::move(codeButton));
    m_codeButton->setObjectName(QStringLiteral("cancelRegisterCodeButton"));
    accountLine->addWidget(m_codeButton);

    // The code: every change is checked once it is long enough.
    auto *codeRow = new QWidget;
    auto *codeLine = new QHBoxLayout(codeRow);
    codeLine->setContentsMargins(15, 8, 15, 8);
    codeLine->addWidget(caption(tt(QStringLiteral("输验证码")) + tt(QStringLiteral("："))));
    TextEditor::Params code;
    code.keyboardType = KeyboardType::number();
    code.maxLength = kCodeMaxLength;
    code.font = sysFont(kTextSize);
    code.height = kCodeButtonHeight;
    // There is nothing to type before a code was sent; refresh enables the field once m_codeSent
    // is set.
    code.enabled = false;
    code.fillColor = st.pageBackground;
    code.onChange = [this](const QString &text) {
        if (text.size() >= kCodeLength)
            checkCode(text);
    };
    m_code = new TextEditor(std::move(code));
    m_code->setObjectName(QStringLiteral("cancelRegisterCode"));
    codeLine->addWidget(m_code, 1);

    auto *reasonRow = new QWidget;
    auto *reasonColumn = new QVBoxLayout(reasonRow);
    reasonColumn->setContentsMargins(15, 8, 15, 12);
    reasonColumn->setSpacing(6);
    reasonColumn->addWidget(caption(tt(QStringLiteral("注销原因")) + tt(QStringLiteral("："))));
    TextEditor::Params reason;
    reason.keyboardType = KeyboardType{KeyboardType::Kind::Multiline};
    reason.maxLines = kReasonLines;
    reason.height = kReasonHeight; // four lines show; more scroll
    reason.maxLength = kReasonMaxLength;
    reason.showClear = true;
    reason.font = sysFont(kTextSize);
    reason.fillColor = st.pageBackground;
    m_reason = new TextEditor(std::move(reason));
    m_reason->setObjectName(QStringLiteral("cancelRegisterReason"));
    reasonColumn->addWidget(m_reason);

    column->addWidget(new CardPanel({.children = {accountRow, codeRow, reasonRow},
                                     .axis = FlexAxis::column,
                                     .crossAxisAlignment = CrossAxisAlignment::stretch,
                                     .margin = QMargins(kMargin, 0, kMargin, 0),
                                     .padding = QMargins(0, 6, 0, 6),
                                     .borderRadius = CornerRadii::all(10)}));
    column->addStretch(1);
    column->addSpacing(30);

    ExIconButton::Params cancel;
    cancel.text = buttonLabel(QString());
    cancel.disabledColor = currentTheme().general.scaffoldBackground;
    cancel.height = kCancelHeight;
    cancel.margin = QMargins(kMargin, 0, kMargin, 0);
    cancel.onPressed = [this] { cancelAccount(); };
    m_cancelButton = new ExIconButton(std::move(cancel));
    m_cancelButton->setObjectName(QStringLiteral("cancelRegisterButton"));
    column->addWidget(m_cancelButton);

    // Must come after all the widgets exist, since refresh writes to the account line, both
    // buttons and the code field without checking each of them.
    refresh();
    return body;
}

QCoro::Task<void> CancelRegisterPage::loadData()
{
    const QPointer<CancelRegisterPage> self(this);
    const std::optional<QString> code = co_await LoginModel::getMainCode();
    if (!self)
        co_return;
    // No answer and an empty account end up the same: an empty m_mainCode, on which requestCode
    // returns at once. No code can then be sent, so the code field stays disabled.
    m_mainCode = code.value_or(QString());
    refresh();
    if (m_mainCode.isEmpty())
        uiToast(tt(QStringLiteral("商户主账号为空，不能注销")));
}

QCoro::Task<void> CancelRegisterPage::requestCode()
{
    // No second code while the countdown runs or a request is on its way; none to no account.
    if (m_countdown > 0 || m_requesting || m_mainCode.isEmpty())
        co_return;
    // A copy for the whole request, so that the length of the wait below is chosen by the very
    // account the code was sent to.
    const QString account = m_mainCode;
    // Covers the time between the tap and the start of the countdown, when m_countdown is still 0
    // and would let a second tap through.
    m_requesting = true;
    const QPointer<CancelRegisterPage> self(this);
    const bool sent = co_await LoginModel::sendVerifyCode(account, kCodeType);
    if (!self)
        co_return;
    m_requesting = false;
    // A failure has been told by the request; a code sent earlier still counts.
    m_codeSent = sent || m_codeSent;
    if (!sent) {
        // No countdown starts after a failure, so the user can ask again at once.
        refresh();
        co_return;
    }
    uiToast(tt(QStringLiteral("验证码已发送到注册账号")));
    // The full length shows at once, so that no second code is asked before the first tick.
    m_countdown = LoginModel::matchedTel(account) ? 60 : 120;
    m_ticker->start();
    refresh();
}

void CancelRegisterPage::tick()
{
    // Each tick takes one off and never goes below zero. From 1 it reaches 0, the ticker stops,
    // and the refresh that follows gives the button its request caption back. m_codeSent is left
    // alone, so the code can still be typed after the wait.
    m_countdown = qMax(0, m_countdown - 1);
    if (m_countdown == 0)
        m_ticker->stop();
    refresh();
}

// The text is taken by value because the coroutine outlives the change handler that calls it: the
// handler's reference may be gone by the time the answer arrives, while the copy lives in the
// coroutine's frame.
QCoro::Task<void> CancelRegisterPage::checkCode(QString text)
{
    const QString account = m_mainCode;
    const QPointer<CancelRegisterPage> self(this);
    const std::optional<qint64> answer = co_await LoginModel::verifySmsCode(account, text, kCodeType);
    // An answer about a text the field no longer holds says nothing about the code there now: a
    // late acceptance of an older text must not enable the cancellation.
    if (!self || !m_code || m_code->text() != text)
        co_return;
    const LoginRules::CodeVerdict verdict = LoginRules::codeVerdictOf(answer);
    // Assigned rather than only set, so a later verdict takes back an earlier one: if "1234" was
    // accepted and "12345" is then found wrong, the cancel button is disabled again.
    m_codeAccepted = verdict == LoginRules::CodeVerdict::Right;
    refresh();
    // Only these two verdicts open a dialog and empty the field. Any other verdict that is not
    // Right leaves the typed text in place, with the cancellation disabled.
    if (verdict == LoginRules::CodeVerdict::Expired || verdict == LoginRules::CodeVerdict::Wrong) {
        co_await showCertainDialog(verdict == LoginRules::CodeVerdict::Expired
                                       ? tt(QStringLiteral("验证码已过期，请重新获取验证码"))
                                       : tt(QStringLiteral("验证码不正确，请核对")));
        // The dialog was another wait, so the page and the field are checked once more. Emptying
        // the field starts no new check, as a text of length 0 is below kCodeLength.
        if (self && m_code)
            m_code->setText(QString());
    }
}

QCoro::Task<void> CancelRegisterPage::cancelAccount()
{
    if (!m_codeAccepted || m_cancelling)
        co_return;
    // Read before the dialog opens, so the reason sent is the one that stood there at the tap.
    const QString reason = m_reason->text();
    // Trimming serves this test only: a reason of nothing but spaces is refused, while an accepted
    // one is sent with its spaces as typed.
    if (reason.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("请输入注销原因，为我们提供宝贵的意见")));
        co_return;
    }
    // Set before the dialog, so that a second tap cannot open another one. Of the paths past this
    // point, only a declined confirmation clears it, which lets the user try again.
    m_cancelling = true;
    const QPointer<CancelRegisterPage> self(this);
    const bool confirmed = co_await showConfirmDialog(
        tt(QStringLiteral("注销后，你将退出系统，所有员工都将无法继续使用，确认注销你的账户吗？")));
    if (!self)
        co_return;
    if (!confirmed) {
        m_cancelling = false;
        co_return;
    }
    // From here on no member is used, so the account is left even if the page went away during the
    // request.
    co_await LoginModel::cancelRegister(reason);
    // Whatever the answer: the account is left, and the next start does not log in by itself.
    leaveAccount();
}

void CancelRegisterPage::refresh()
{
    // loadData may get here before buildBody has run. m_account is the first of the widgets made,
    // and buildBody does not suspend, so once it is set and refresh is called the others exist
    // too.
    if (!m_account)
        return;
    m_account->setText(tt(QStringLiteral("注册账号")) + tt(QStringLiteral("：")) + m_mainCode);
    const bool waiting = m_codeSent && m_countdown > 0;
    m_codeButton->setText(
        buttonLabel(codeButtonText(),
                    TextStyle{13, QFont::Normal, waiting ? currentTheme().page.secondaryText : QColor(Qt::white)}));
    // While waiting the button has no colour of its own, which goes with the secondary text colour
    // chosen above; otherwise white text stands on the primary colour.
    m_codeButton->setBackgroundColor(waiting ? std::nullopt : std::optional<QColor>(RGB::primary));
    m_code->setEnabled(m_codeSent);
    m_cancelButton->setText(buttonLabel(
        tt(QStringLiteral("注销")),
        TextStyle{15, QFont::Normal, m_codeAccepted ? QColor(Qt::white) : currentTheme().page.secondaryText}));
    // The button follows the accepted code alone. The reason is tested only at the tap, where
    // cancelAccount can tell the user that it is missing.
    m_cancelButton->setButtonEnabled(m_codeAccepted);
    m_cancelButton->setBackgroundColor(m_codeAccepted ? RGB::primary : currentTheme().general.scaffoldBackground);
    m_cancelButton->update();
}
