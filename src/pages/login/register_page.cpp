/*
 * Builds the registration form once and then keeps it in line with a few state fields: the kind of
 * account typed, whether a code was sent and accepted, and the seconds left to wait. Typing a
 * usable account shows the code button; requestCode asks the service about the account, has a code
 * sent and starts the countdown that tick runs down. A complete code goes to checkCode by itself,
 * and only an accepted one unlocks the password fields. refresh derives the look of the widgets
 * from that state, so it has to run after a change. next makes the final checks and opens
 * SelectTradePage.
 */
#include "pages/login/register_page.h"

#include "model/login_model.h"
#include "pages/login/select_trade_page.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 14.2;
constexpr int kLabelWidth = 90;
constexpr int kFieldHeight = 40;
constexpr int kButtonHeight = 44;
// One tick is one second, so counting ticks is counting seconds.
constexpr int kTickMs = 1000;
constexpr int kNextToastMs = 5000;

// The theme is read at each call, so repainting after a theme change picks up the new colours.
QColor labelColour(bool active)
{
    return active ? currentTheme().components.textColor : currentTheme().page.secondaryText;
}

// Replaces only the palette role a QLabel draws its text with; the label's other colours stay as
// they are.
void paintLabel(QLabel *label, bool active)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, labelColour(active));
    label->setPalette(pal);
}

void bottomToast(const QString &message)
{
    Toast::show(message, ToastOptions{.durationMs = kNextToastMs, .position = ToastPosition::Bottom});
}

} // namespace

// The ticker belongs to the page and not to the frame: a countdown goes on across a rebuild, and
// refresh can ask the ticker at any time.
RegisterPage::RegisterPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("registerPage"));
    m_ticker = new SeamTimer(this);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &SeamTimer::timeout, this, &RegisterPage::tick);
}

QWidget *RegisterPage::title()
{
    return buttonLabel(tt(QStringLiteral("注册新商户")), currentTheme().components.appBarTitle);
}

// Both conditions are needed for the waiting text: with a code sent and 42 seconds left it reads
// "等待42秒", and at 0 it falls back to the request text although m_codeSent stays true.
QString RegisterPage::codeButtonText() const
{
    if (m_codeSent && m_remaining > 0)
        return ttArgs(QStringLiteral("等待%s秒"), {QString::number(m_remaining)});
    return tt(QStringLiteral("获验证码"));
}

void RegisterPage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    if (again) {
        // The rows keep their widgets (and what was typed) across a rebuild.
        root->addWidget(findChild<QWidget *>(QStringLiteral("registerBody"), Qt::FindDirectChildrenOnly), 1);
        // Texts and colours that follow the state are set again here, with the theme and language
        // now in force.
        refresh();
        return;
    }
    const QColor text = currentTheme().components.textColor;
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("registerBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 20);
    column->setSpacing(0);

    // Returns the caption along with the row, because refresh later recolours the captions of the
    // code and password rows. The field takes the width that the fixed caption and the optional
    // trailing widget leave.
    auto row = [&](const QString &label, TextEditor *field, QWidget *trailing) {
        auto *rowWidget = new QWidget;
        auto *h = new QHBoxLayout(rowWidget);
        h->setContentsMargins(15, 6, 15, 6);
        auto *caption = plainLabel(label, kTextSize, text);
        caption->setFixedWidth(kLabelWidth);
        h->addWidget(caption);
        h->addWidget(field, 1);
        if (trailing)
            h->addWidget(trailing);
        return std::pair{rowWidget, caption};
    };
    // Takes the parameters by value, so one set can serve for two fields, as the password and its
    // repetition do below.
    auto field = [](TextEditor::Params p) {
        p.font = sysFont(kTextSize);
        p.height = kFieldHeight;
        return new TextEditor(std::move(p));
    };

    TextEditor::Params account;
    account.autofocus = true;
    account.selectAllOnFocus = true;
    account.hintText = QString();
    account.textInputAction = TextInputAction::Next;
    account.onChange = [this](const QString &t) { accountChanged(t); };
    account.onSubmit = [](const QString &) { Toast::show(tt(QStringLiteral("请输入正确的手机号或邮箱地址进行注册"))); };
    m_account = field(account);
    m_account->setObjectName(QStringLiteral("registerAccount"));

    ExIconButton::Params codeButton;
    codeButton.text = buttonLabel(tt(QStringLiteral("获验证码")), TextStyle{13, QFont::Normal, Qt::white});
    codeButton.backgroundColor = RGB::primary;
    codeButton.padding = QMargins(6, 4, 6, 4);
    codeButton.onPressed = [this] { requestCode(); };
    m_codeButton = new ExIconButton(codeButton);
    m_codeButton->setObjectName(QStringLiteral("registerCodeButton"));

    TextEditor::Params code;
    code.keyboardType = KeyboardType::number();
    code.maxLength = LoginRules::codeLength;
    code.hintText = QString();
    code.onChange = [this](const QString &t) {
        // There is no button for checking the code: the change that completes it sends it off.
        if (LoginRules::codeComplete(t))
            checkCode(t);
    };
    m_code = field(code);
    m_code->setObjectName(QStringLiteral("registerCode"));

    TextEditor::Params password;
    // Both password fields start locked; refresh enables them once m_codeAccepted is true.
    password.enabled = false;
    password.hintText = QString();
    password.onChange = [this](const QString &) { refresh(); };
    m_password = field(password);
    m_password->setObjectName(QStringLiteral("registerPassword"));
    m_repeat = field(password);
    m_repeat->setObjectName(QStringLiteral("registerRepeat"));

    auto [accountRow, accountLabel] = row(tt(QStringLiteral("手机号")) + QStringLiteral("/\n") +
                                              tt(QStringLiteral("电子邮箱")) + tt(QStringLiteral("：")),
                                          m_account, m_codeButton);
    auto [codeRow, codeLabel] = row(tt(QStringLiteral("验证码")) + tt(QStringLiteral("：")), m_code, nullptr);
    auto [passwordRow, passwordLabel] = row(tt(QStringLiteral("密码")) + tt(QStringLiteral("：")), m_password, nullptr);
    auto [repeatRow, repeatLabel] = row(tt(QStringLiteral("重输密码")) + tt(QStringLiteral("：")), m_repeat, nullptr);
    // Structured bindings live only in this function, so the captions that refresh needs are kept
    // as members.
    m_codeLabel = codeLabel;
    m_passwordLabel = passwordLabel;
    m_repeatLabel = repeatLabel;
    column->addWidget(new CardPanel({.children = {accountRow, codeRow, passwordRow, repeatRow},
                                     .axis = FlexAxis::column,
                                     .crossAxisAlignment = CrossAxisAlignment::stretch,
                                     .margin = QMargins(10, 0, 10, 0),
                                     .padding = QMargins(0, 6, 0, 6),
                                     .borderRadius = CornerRadii::all(10)}));
    column->addStretch(1);

    ExIconButton::Params next;
    next.text = buttonLabel(tt(QStringLiteral("下一步")), TextStyle{15, QFont::Normal, Qt::white});
    next.height = kButtonHeight;
    next.margin = QMargins(20, 0, 20, 0);
    next.onPressed = [this] { this->next(); };
    m_next = new ExIconButton(next);
    m_next->setObjectName(QStringLiteral("registerNext"));
    column->addWidget(m_next);
    root->addWidget(body, 1);
    // Shown now, so that the field asking for the focus finds itself shown.
    body->show();
    refresh();
}

// The kind decides whether the code button shows at all: with None it is hidden, and requestCode
// refuses as well.
void RegisterPage::accountChanged(const QString &text)
{
    m_kind = LoginRules::accountKind(text);
    refresh();
}

// Runs detached from the button press that starts it, so the page can be gone after any wait; self
// is tested before a member is touched again. m_requesting covers the time from the press to the
// service's last answer, and the running ticker covers the time after that.
QCoro::Task<void> RegisterPage::requestCode()
{
    // A countdown is running, or a request for a code is on its way.
    if (m_kind == LoginRules::AccountKind::None || m_remaining > 0 || m_ticker->isActive() || m_requesting)
        co_return;
    // Account and kind are copied before the first wait: the field stays editable meanwhile, and
    // the code, the message and the waiting time must all belong to the same account.
    const QString account = m_account->text();
    const LoginRules::AccountKind kind = m_kind;
    const QPointer<RegisterPage> self(this);
    // Set before the first wait, so that a second press returns at the guard above. Each way out
    // that leaves the page alive has to clear it, or the button would stay dead.
    m_requesting = true;
    const auto found = co_await LoginModel::searchCode(account);
    if (!self)
        co_return;
    // Without an answer it is unknown whether the account is taken, so no code is sent.
    if (!found) {
        m_requesting = false;
        co_return;
    }
    // Only an account that would be registered gets a code; one that already exists is reported by
    // name.
    if (LoginRules::modeOf(found) != LoginRules::AccountMode::Register) {
        m_requesting = false;
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("账号【%s】已经注册！请输入其他账号"), {account});
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    const bool sent = co_await LoginModel::sendVerifyCode(account, QStringLiteral("register"));
    if (!self)
        co_return;
    // The flag can go down here because no further wait lies between this line and the start of
    // the ticker.
    m_requesting = false;
    m_codeSent = sent;
    if (!sent) {
        refresh();
        co_return;
    }
    // Not awaited: the countdown starts while the dialog is up.
    tellCodeSent(
        ttArgs(QStringLiteral("已向注册的%s：%s发送了验证码，请输入里面的验证码"),
               {kind == LoginRules::AccountKind::Phone ? tt(QStringLiteral("手机")) : tt(QStringLiteral("邮箱地址")),
                account}));
    startCountdown(LoginRules::codeWaitSeconds(kind));
}

// The message is taken by value, since the caller does not wait and its temporary string is gone
// while the dialog is still up.
QCoro::Task<void> RegisterPage::tellCodeSent(QString message)
{
    const QPointer<RegisterPage> self(this);
    m_code->focusField();
    TipsDialogArgs tips;
    tips.content = std::move(message);
    co_await showTipsDialog(std::move(tips));
    // The dialog held the focus while it was up.
    if (self)
        m_code->focusField();
}

// m_remaining stays 0 until the first tick, so for that second only the running ticker tells that
// a countdown is on. This is why requestCode asks both.
void RegisterPage::startCountdown(int seconds)
{
    m_countdownLength = seconds;
    m_ticks = 0;
    m_ticker->start();
    refresh();
}

// Counts whole seconds down from m_countdownLength and stops the ticker itself at the end.
void RegisterPage::tick()
{
    // m_ticks is read before it is raised. With a length of 60 the first tick gives 60 - 0 - 1 =
    // 59, and the sixtieth gives 60 - 59 - 1 = 0, which ends the countdown.
    m_remaining = m_countdownLength - m_ticks - 1;
    ++m_ticks;
    if (m_remaining <= 0) {
        m_remaining = 0;
        m_ticker->stop();
    }
    refresh();
}

// The code is taken by value because the editor's string need not outlive the wait for the answer.
QCoro::Task<void> RegisterPage::checkCode(QString code)
{
    const QPointer<RegisterPage> self(this);
    const auto answer = co_await LoginModel::verifySmsCode(m_account->text(), code, QStringLiteral("register"));
    if (!self)
        co_return;
    const LoginRules::CodeVerdict verdict = LoginRules::codeVerdictOf(answer);
    // Each answer decides anew: a wrong code entered after a right one takes the acceptance back,
    // and refresh locks the password fields again.
    m_codeAccepted = verdict == LoginRules::CodeVerdict::Right;
    refresh();
    // Only these two verdicts are told to the user here. The field is emptied after the dialog
    // closes, and only if the page is still there.
    if (verdict == LoginRules::CodeVerdict::Expired || verdict == LoginRules::CodeVerdict::Wrong) {
        co_await showCertainDialog(verdict == LoginRules::CodeVerdict::Expired
                                       ? tt(QStringLiteral("验证码已过期，请重新获取验证码"))
                                       : tt(QStringLiteral("验证码不正确，请核对")));
        if (self)
            m_code->setText(QString());
    }
}

// The button can be pressed in its grey state too, so the conditions are checked here in full. The
// order decides which message appears when several things are missing: account, code, empty
// password, differing passwords, then the password rule.
void RegisterPage::next()
{
    const QString account = m_account->text();
    const QString password = m_password->text();
    if (account.isEmpty()) {
        bottomToast(tt(QStringLiteral("账号不能为空")));
        return;
    }
    if (!m_codeAccepted) {
        bottomToast(tt(QStringLiteral("验证码不匹配！")));
        return;
    }
    if (password.isEmpty()) {
        bottomToast(tt(QStringLiteral("密码不能为空！")));
        return;
    }
    if (password != m_repeat->text()) {
        bottomToast(tt(QStringLiteral("两次密码输入不一致！，请重新输入")));
        return;
    }
    if (!LoginRules::passwordOk(password)) {
        bottomToast(LoginRules::passwordSafetyText());
        return;
    }
    Routes::inst().to<SelectTradePage>({.account = account, .password = password});
}

void RegisterPage::refresh()
{
    // Before the first build there is nothing to update. buildFrame sets m_account before the
    // other widgets, so refresh must not be called from there until all of them exist.
    if (!m_account)
        return;
    const bool counting = m_ticker->isActive();
    m_codeButton->setVisible(m_kind != LoginRules::AccountKind::None);
    // counting and waiting differ during the first second: the ticker runs already, but
    // m_remaining is still 0, so the code label is lit while the button keeps its request look.
    const bool waiting = m_codeSent && m_remaining > 0;
    m_codeButton->setText(
        buttonLabel(codeButtonText(),
                    TextStyle{13, QFont::Normal, waiting ? currentTheme().page.secondaryText : QColor(Qt::white)}));
    m_codeButton->setBackgroundColor(waiting ? std::nullopt : std::optional<QColor>(RGB::primary));

    paintLabel(m_codeLabel, counting || m_codeAccepted);
    m_code->setHintText(counting ? std::nullopt : std::optional<QString>(QString()));

    for (TextEditor *field : {m_password, m_repeat}) {
        field->setEnabled(m_codeAccepted);
        field->setHintText(m_codeAccepted ? std::optional<QString>(LoginRules::passwordRuleText())
                                          : std::optional<QString>(QString()));
    }
    paintLabel(m_passwordLabel, m_codeAccepted);
    paintLabel(m_repeatLabel, m_codeAccepted);

    // Looks only at whether the fields are filled and the code is accepted. Two different
    // passwords still colour the button as ready, and next refuses them.
    const bool ready =
        !m_account->text().isEmpty() && !m_password->text().isEmpty() && !m_repeat->text().isEmpty() && m_codeAccepted;
    m_next->setBackgroundColor(ready ? RGB::primary : currentTheme().general.disabled);
    m_next->update();
}
