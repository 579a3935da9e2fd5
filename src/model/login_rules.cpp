#include "model/login_rules.h"

#include "model/login_model.h"
#include "util/translate.h"

#include <QRegularExpression>

namespace LoginRules {

AccountKind accountKind(const QString &text)
{
    if (LoginModel::matchedTel(text))
        return AccountKind::Phone;
    if (LoginModel::matchedEmail(text))
        return AccountKind::Email;
    return AccountKind::None;
}

AccountMode modeOf(const std::optional<SearchCodeData> &answer)
{
    if (!answer)
        return AccountMode::Unknown;
    if (!answer->id)
        return AccountMode::Register;
    return answer->setPassword.value_or(false) ? AccountMode::PasswordLogin : AccountMode::CodeLogin;
}

QString modeButtonText(AccountMode mode)
{
    switch (mode) {
    case AccountMode::Register:
        return QStringLiteral("注册新用户");
    case AccountMode::CodeLogin:
        return QStringLiteral("获取验证码登录");
    case AccountMode::PasswordLogin:
        return QStringLiteral("登录");
    case AccountMode::Unknown:
        break;
    }
    return QStringLiteral("注册 / 登录");
}

bool passwordOk(const QString &password)
{
    // Searched, not anchored: any stretch of 6 to 20 characters after a point from which a digit
    // and a letter follow, which any longer text with both holds too.
    static const QRegularExpression rule(QStringLiteral("(?=.*[0-9])(?=.*[a-zA-Z]).{6,20}"));
    return rule.match(password).hasMatch();
}

QString passwordRuleText()
{
    return tt(QStringLiteral("密码须包含字母和数字，至少6个字符"));
}

QString passwordSafetyText()
{
    return tt(QStringLiteral("为了你的数据安全")) + u'\n' + passwordRuleText();
}

bool codeComplete(const QString &code)
{
    return code.size() >= codeLength;
}

CodeVerdict codeVerdictOf(std::optional<qint64> answer)
{
    // The screens take -1 for an expired code and -2 for a wrong one.
    if (!answer)
        return CodeVerdict::Other;
    switch (*answer) {
    case 0:
        return CodeVerdict::Right;
    case -1:
        return CodeVerdict::Expired;
    case -2:
        return CodeVerdict::Wrong;
    default:
        return CodeVerdict::Other;
    }
}

int codeWaitSeconds(AccountKind kind)
{
    return kind == AccountKind::Phone ? 60 : 120;
}

} // namespace LoginRules
