/*
 * Lays out the password form and carries out the change. Unlike a page that keeps its widgets, a
 * rebuild here throws the body away and makes it again, carrying the typed texts over. m_current
 * is null when the account has no password, and confirm takes that as the sign that no current
 * password is asked. confirm checks the input locally, then has the service verify the current
 * password and store the new one, and finally updates the login state and the remembered accounts.
 */
#include "pages/login/reset_password_page.h"

#include "model/firm.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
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
constexpr int kLabelWidth = 80;
constexpr int kFieldHeight = 40;
constexpr int kButtonHeight = 44;
// The button is as wide as the screen less this.
constexpr int kButtonInset = 40;

} // namespace

ResetPasswordPage::ResetPasswordPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("resetPasswordPage"));
}

QWidget *ResetPasswordPage::title()
{
    return buttonLabel(tt(QStringLiteral("重设密码")), currentTheme().components.appBarTitle);
}

void ResetPasswordPage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    // A rebuild keeps what was typed.
    const QString oldCurrent = m_current ? m_current->text() : QString();
    // The fields are null on the first build, which then starts with empty texts.
    const QString oldPassword = m_password ? m_password->text() : QString();
    const QString oldRepeat = m_repeat ? m_repeat->text() : QString();
    // The old fields die with the body, so their texts had to be read above. The body is found by
    // the name given below and must remain a direct child of the page.
    if (again)
        delete findChild<QWidget *>(QStringLiteral("resetPasswordBody"), Qt::FindDirectChildrenOnly);
    const QColor text = currentTheme().components.textColor;

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("resetPasswordBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(16);
    auto *line = plainLabel(tt(QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)")), kTextSize, text);
    line->setObjectName(QStringLiteral("resetPasswordLine"));
    line->setWordWrap(true);
    line->setContentsMargins(20, 0, 20, 0);
    column->addWidget(line);

    // Makes one masked password field with its caption, filled with the text saved from the
    // previous build. Returns the row for the card and the field for the member that confirm
    // reads.
    auto row = [&](const QString &label, const QString &value, bool focus) {
        TextEditor::Params p;
        p.initialText = value;
        p.font = sysFont(kTextSize);
        p.obscureText = true;
        p.autofocus = focus;
        p.height = kFieldHeight;
        TextEditor *field = new TextEditor(p);
        auto *rowWidget = new QWidget;
        auto *h = new QHBoxLayout(rowWidget);
        h->setContentsMargins(15, 4, 15, 4);
        auto *caption = plainLabel(label + tt(QStringLiteral("：")), kTextSize, text);
        caption->setFixedWidth(kLabelWidth);
        h->addWidget(caption);
        h->addWidget(field, 1);
        return std::pair{rowWidget, field};
    };
    // The current password is asked only of an account that has one.
    const bool hasPassword = Firm::data.setPassword.optional().value_or(false);
    QList<QWidget *> rows;
    // The pointer may still refer to a field deleted with the old body, and it must be null when
    // no such row is made this time.
    m_current = nullptr;
    if (hasPassword) {
        auto [currentRow, current] = row(tt(QStringLiteral("原密码")), oldCurrent, true);
        m_current = current;
        m_current->setObjectName(QStringLiteral("resetPasswordCurrent"));
        rows << currentRow;
    }
    // Exactly one field asks for the focus: the current password where there is one, otherwise
    // this one.
    auto [first, password] = row(tt(QStringLiteral("输入密码")), oldPassword, !hasPassword);
    auto [second, repeat] = row(tt(QStringLiteral("重输密码")), oldRepeat, false);
    rows << first << second;
    m_password = password;
    m_password->setObjectName(QStringLiteral("resetPasswordField"));
    m_repeat = repeat;
    m_repeat->setObjectName(QStringLiteral("resetPasswordRepeat"));
    auto *card = new CardPanel({.children = rows,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .margin = QMargins(10, 0, 10, 0),
                                .padding = QMargins(0, 6, 0, 6),
                                .borderRadius = CornerRadii::all(10)},
                               body);
    column->addWidget(card);

    ExIconButton::Params b;
    b.text = buttonLabel(tt(QStringLiteral("确认更改")), TextStyle{15, QFont::Normal, Qt::white});
    b.backgroundColor = RGB::primary;
    b.height = kButtonHeight;
    b.onPressed = [this] { confirm(); };
    m_confirm = new ExIconButton(b, body);
    m_confirm->setObjectName(QStringLiteral("resetPasswordConfirm"));
    // A width of 360 gives a button of 320. Below 40 the difference would be negative, so it is
    // held at 0.
    m_confirm->setFixedWidth(qMax(0, width() - kButtonInset));
    column->addSpacing(10);
    column->addWidget(m_confirm, 0, Qt::AlignHCenter);
    column->addStretch(1);
    root->addWidget(body, 1);
    // Shown now, so that the field asking for the focus finds itself shown.
    body->show();
}

// The button's width is fixed and not stretched by the layout, so it has to follow the page here.
// A resize can come before the first build, when there is no button yet.
void ResetPasswordPage::resizeEvent(QResizeEvent *e)
{
    ScreenState::resizeEvent(e);
    if (m_confirm)
        m_confirm->setFixedWidth(qMax(0, width() - kButtonInset));
}

// Reads the whole list, changes the matching entries in place and writes the list back. Should the
// account occur more than once, every such entry gets the new password, because the loop does not
// stop at the first.
void ResetPasswordPage::renewRemembered(const QString &account, const QString &password)
{
    Prefs &prefs = Prefs::getInstance();
    const QString key = QStringLiteral("accountList");
    QList<Json> accounts = prefs.getObjectList(key).value_or(QList<Json>{});
    bool renewed = false;
    for (Json &entry : accounts) {
        // The type checks come before the conversion: an entry that is no object, or whose code is
        // missing or no text, is passed over and written back unchanged.
        if (entry.is_object() && entry.contains("code") && entry["code"].is_string() &&
            QString::fromStdString(entry["code"].get<std::string>()) == account) {
            entry["password"] = password.toStdString();
            renewed = true;
        }
    }
    // The store seals the list: its passwords never reach the file in clear.
    if (renewed)
        prefs.putObjectList(key, accounts);
}

// Checks what can be judged on the spot before asking the service, and ends at the first failure.
// The texts are copied before any wait, so later typing does not change what is sent.
QCoro::Task<void> ResetPasswordPage::confirm()
{
    const QString current = m_current ? m_current->text() : QString();
    if (m_current && current.isEmpty()) {
        Toast::show(tt(QStringLiteral("请输入原密码")));
        co_return;
    }
    const QString password = m_password->text();
    // The comparison comes first: two empty fields are equal and then count as empty.
    if (password != m_repeat->text()) {
        Toast::show(tt(QStringLiteral("两次输入密码不一致")));
        co_return;
    }
    if (password.isEmpty()) {
        Toast::show(tt(QStringLiteral("新密码不能为空")));
        co_return;
    }
    // Comes last of the local checks, so an empty or mistyped password gets its own message and
    // not the one about the rule.
    if (!LoginRules::passwordOk(password)) {
        Toast::show(LoginRules::passwordSafetyText(), ToastOptions{.position = ToastPosition::Center});
        co_return;
    }
    // Guards the waits below: the user may leave the page while the service is answering.
    const QPointer<ResetPasswordPage> self(this);
    const QString account = Firm::data.code.optional().value_or(QString());
    // The service confirms the current password before the new one goes; a refusal is shown.
    if (m_current && (!co_await LoginModel::checkPassword(account, current) || !self))
        co_return;
    // The page is deliberately not tested right after this wait. Once the service has taken the
    // password, the login state and the remembered account must follow even if the page has
    // closed, and neither step uses its members.
    const bool changed = co_await LoginModel::resetPassword(account, password);
    if (!changed)
        co_return;
    // From now on the account has a password, which a later change asks for.
    Firm::data.setPassword = true;
    renewRemembered(account, password);
    Toast::show(tt(QStringLiteral("密码修改成功")));
    // Only an open page goes back; otherwise the step would close whatever screen is showing now.
    if (self)
        Routes::inst().back();
}
