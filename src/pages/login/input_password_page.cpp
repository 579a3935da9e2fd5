#include "pages/login/input_password_page.h"

#include "model/login_rules.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 14.2;
constexpr int kLabelWidth = 80;
constexpr int kFieldHeight = 40;
constexpr int kButtonHeight = 44;

void centreToast(const QString &message)
{
    Toast::show(message, ToastOptions{.position = ToastPosition::Center});
}

} // namespace

Result<InputPasswordPage::Args> InputPasswordPage::Args::fromVariant(const QVariant &arguments)
{
    Result<QString> title = routeRequiredText(routeArgMap(arguments), QStringLiteral("title"));
    if (!title)
        return title.error();
    return Args{*title};
}

InputPasswordPage::InputPasswordPage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("inputPasswordPage"));
}

QWidget *InputPasswordPage::title()
{
    return buttonLabel(tt(QStringLiteral("输入密码")), currentTheme().components.appBarTitle);
}

void InputPasswordPage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    // A rebuild keeps what was typed.
    const QString oldPassword = m_password ? m_password->text() : QString();
    const QString oldRepeat = m_repeat ? m_repeat->text() : QString();
    if (again)
        delete findChild<QWidget *>(QStringLiteral("inputPasswordBody"), Qt::FindDirectChildrenOnly);
    const QColor text = currentTheme().components.textColor;

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("inputPasswordBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(16);
    auto *heading = plainLabel(m_args.title, kTextSize, text, QFont::Bold);
    heading->setObjectName(QStringLiteral("inputPasswordTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    auto row = [&](const QString &label, const QString &value, bool focus) {
        TextEditor::Params p;
        p.initialText = value;
        p.font = sysFont(kTextSize);
        p.autofocus = focus;
        p.height = kFieldHeight;
        p.fillColor = currentTheme().general.card;
        p.borderColor = currentTheme().general.divider;
        auto *field = new TextEditor(p, body);
        auto *line = new QHBoxLayout;
        auto *caption = plainLabel(label + tt(QStringLiteral("：")), kTextSize, text);
        caption->setFixedWidth(kLabelWidth);
        line->addWidget(caption);
        line->addWidget(field, 1);
        column->addLayout(line);
        return field;
    };
    m_password = row(tt(QStringLiteral("密码")), oldPassword, true);
    m_password->setObjectName(QStringLiteral("inputPasswordField"));
    m_repeat = row(tt(QStringLiteral("重输密码")), oldRepeat, false);
    m_repeat->setObjectName(QStringLiteral("inputPasswordRepeat"));

    ExIconButton::Params b;
    b.text = buttonLabel(tt(QStringLiteral("下一步")), TextStyle{15, QFont::Normal, Qt::white});
    b.backgroundColor = RGB::primary;
    b.height = kButtonHeight;
    b.onPressed = [this] { next(); };
    m_next = new ExIconButton(b, body);
    m_next->setObjectName(QStringLiteral("inputPasswordNext"));
    column->addSpacing(10);
    column->addWidget(m_next);
    column->addStretch(1);
    root->addWidget(body, 1);
    // Shown now, so that the field asking for the focus finds itself shown.
    body->show();
}

void InputPasswordPage::next()
{
    const QString password = m_password->text();
    if (password.isEmpty()) {
        centreToast(tt(QStringLiteral("密码不能为空！")));
        return;
    }
    if (password != m_repeat->text()) {
        centreToast(tt(QStringLiteral("两次密码输入不一致！，请重新输入")));
        return;
    }
    if (!LoginRules::passwordOk(password)) {
        centreToast(LoginRules::passwordSafetyText());
        return;
    }
    Routes::inst().back(password);
}
