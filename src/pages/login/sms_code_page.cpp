/*
 * Takes a verification code one digit per box, has the server judge it, and closes the page with
 * the code once it is right. buildFrame gives each box an onChange that calls boxChanged with the
 * box's index; boxChanged moves the focus, and a digit in the last box starts verify. verify joins
 * the boxes into one code and acts on the verdict. The order of m_boxes is the order of the
 * digits, and the list must be refilled whenever the body is rebuilt.
 */
#include "pages/login/sms_code_page.h"

#include "model/login_model.h"
#include "model/login_rules.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kBoxSize = 56;
constexpr double kDigitSize = 26;
constexpr double kAccountSize = 22;
constexpr double kTextSize = 14.2;
constexpr double kHintSize = 12;

} // namespace

Result<SmsCodePage::Args> SmsCodePage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Result<QString> account = routeRequiredText(map, QStringLiteral("account"));
    if (!account)
        return account.error();
    Result<QString> purpose = routeRequiredText(map, QStringLiteral("purpose"));
    if (!purpose)
        return purpose.error();
    // The type is compared, not converted: an absent key gives an invalid QVariant and is refused,
    // and so is the text "true" or the number 1, which toBool would accept.
    const QVariant mobile = map.value(QStringLiteral("isMobile"));
    if (mobile.typeId() != QMetaType::Bool)
        return makeError(QStringLiteral("\"isMobile\" is not a flag"));
    return Args{*account, *purpose, mobile.toBool()};
}

SmsCodePage::SmsCodePage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("smsCodePage"));
}

// The words compared here are the untranslated ones that verify also sends on. Another word gives
// an empty text, and the instructions then name no purpose.
QString SmsCodePage::purposeTitle(const QString &purpose)
{
    if (purpose == QLatin1String("login"))
        return tt(QStringLiteral("登录系统"));
    if (purpose == QLatin1String("register"))
        return tt(QStringLiteral("注册新用户"));
    if (purpose == QLatin1String("reset_password"))
        return tt(QStringLiteral("重设密码"));
    if (purpose == QLatin1String("restore"))
        return tt(QStringLiteral("还原数据库"));
    return QString();
}

QWidget *SmsCodePage::title()
{
    return buttonLabel(m_args.isMobile ? tt(QStringLiteral("短信验证")) : tt(QStringLiteral("邮箱验证")),
                       currentTheme().components.appBarTitle);
}

void SmsCodePage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    if (again) {
        // Deleted at once, not later, so that the new body can take the object name without a
        // second match. The boxes die with it, so their pointers must leave m_boxes before new
        // ones are appended.
        delete findChild<QWidget *>(QStringLiteral("smsCodeBody"), Qt::FindDirectChildrenOnly);
        m_boxes.clear();
    }
    const QColor text = currentTheme().components.textColor;

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("smsCodeBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 30, 20, 20);
    column->setSpacing(20);

    auto *account = plainLabel(m_args.account, kAccountSize, text, QFont::Bold);
    account->setObjectName(QStringLiteral("smsCodeAccount"));
    column->addWidget(account, 0, Qt::AlignHCenter);

    const QStringList purpose{purposeTitle(m_args.purpose)};
    const QString instructions =
        m_args.isMobile
            ? ttArgs(QStringLiteral("你正在%s\n\n验收码已通过短信发送到此手机上，请输入"), purpose)
            : ttArgs(QStringLiteral("你正在%s\n\n验收码发送到您账号邮箱，请打开邮箱获取验证码输入"), purpose);
    m_instructions = plainLabel(instructions, kTextSize, text);
    m_instructions->setObjectName(QStringLiteral("smsCodeInstructions"));
    m_instructions->setAlignment(Qt::AlignCenter);
    m_instructions->setWordWrap(true);
    column->addWidget(m_instructions);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    boxes->addStretch(1);
    for (int i = 0; i < LoginRules::codeLength; ++i) {
        TextEditor::Params p;
        p.hintText = QString();
        p.font = sysFont(kDigitSize, QFont::Bold);
        p.keyboardType = KeyboardType::number();
        p.maxLength = 1;
        p.textAlign = Qt::AlignHCenter;
        p.autofocus = i == 0;
        p.width = kBoxSize;
        p.height = kBoxSize;
        p.contentPadding = QMargins(2, 0, 2, 0);
        p.fillColor = currentTheme().general.card;
        p.borderColor = currentTheme().page.secondaryText;
        // The index is captured by value, so each box reports its own place: the second box calls
        // boxChanged with 1.
        p.onChange = [this, i](const QString &value) { boxChanged(i, value); };
        auto *box = new TextEditor(p, body);
        box->setObjectName(QStringLiteral("smsCodeBox%1").arg(i + 1));
        // The first box offers no copy and paste.
        if (i == 0)
            box->field()->setContextMenuPolicy(Qt::NoContextMenu);
        m_boxes << box;
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    column->addLayout(boxes);

    m_hint = plainLabel(ttArgs(QStringLiteral("没有收到验证码？请确认%s"),
                               {m_args.isMobile ? tt(QStringLiteral("手机号是否输入正确？或网络有信号？"))
                                                : tt(QStringLiteral("邮箱地址输入是否正确？"))}),
                        kHintSize, currentTheme().page.secondaryText);
    m_hint->setObjectName(QStringLiteral("smsCodeHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
    column->addStretch(1);
    root->addWidget(body, 1);
    // Shown now, so that the field asking for the focus finds itself shown.
    body->show();
}

// With four boxes, a digit in box 0 moves the focus to box 1, a digit in box 3 starts verify,
// clearing box 2 goes back to box 1, and clearing box 0 leaves the focus alone.
void SmsCodePage::boxChanged(int index, const QString &text)
{
    const int last = LoginRules::codeLength - 1;
    if (text.isEmpty()) {
        if (index > 0)
            m_boxes[index - 1]->focusField();
        return;
    }
    if (index < last) {
        m_boxes[index + 1]->focusField();
        return;
    }
    verify();
}

QCoro::Task<void> SmsCodePage::verify()
{
    // An empty box adds nothing, so 1, 2, empty, 4 gives "124"; the code is therefore tested for
    // completeness before the server is asked.
    QString code;
    for (const TextEditor *box : std::as_const(m_boxes))
        code += box->text();
    if (!LoginRules::codeComplete(code)) {
        Toast::show(tt(QStringLiteral("验证码输入不正确")));
        co_return;
    }
    // The page can be closed while the server answers. The coroutine resumes all the same, so self
    // is tested before a member is touched again.
    const QPointer<SmsCodePage> self(this);
    const auto answer = co_await LoginModel::verifySmsCode(m_args.account, code, m_args.purpose);
    if (!self)
        co_return;
    switch (LoginRules::codeVerdictOf(answer)) {
    case LoginRules::CodeVerdict::Right:
        Routes::inst().back(code);
        break;
    case LoginRules::CodeVerdict::Expired:
        co_await showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取")));
        // The dialog was a second wait, so self is tested again. Going back without a value tells
        // the opener that no code was accepted.
        if (self)
            Routes::inst().back();
        break;
    // The page stays open for another try. No member is used after this dialog, so self needs no
    // further test.
    case LoginRules::CodeVerdict::Wrong: {
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("验证码不正确，请核对%s"),
                              {m_args.isMobile ? tt(QStringLiteral("手机短信")) : tt(QStringLiteral("邮箱验证码"))});
        co_await showTipsDialog(std::move(tips));
        break;
    }
    case LoginRules::CodeVerdict::Other:
        break;
    }
}
