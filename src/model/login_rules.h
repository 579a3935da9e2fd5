#pragma once

#include "entity/other/search_code_entity.h"

#include <QString>

#include <optional>

// The rules every login, registration and reset screen of both layouts follows: the kinds of
// account, how the server's account answer decides the way in, the password rule, the length of a
// verification code and what the server's verdict on one means. The screens ask here and nowhere
// else, so a rule changes in one place.
namespace LoginRules {

enum class AccountKind
{
    None,
    Phone, // a mainland mobile number
    Email
};
AccountKind accountKind(const QString &text);

// How an account enters, from the answer of the account query.
enum class AccountMode
{
    Unknown = 0,      // no answer (the request failed); also the start
    Register = 1,     // no user has the code
    CodeLogin = 2,    // a user without a password
    PasswordLogin = 3 // a user with a password
};
// An answer with "id" but without "set_password" counts as a user without a password.
AccountMode modeOf(const std::optional<SearchCodeData> &answer);
// The main button's text for a mode (Chinese source text, translated when drawn).
QString modeButtonText(AccountMode mode);

// A new password must contain a digit, a letter and 6 characters; the pattern is searched in the
// text, so longer texts pass too.
bool passwordOk(const QString &password);
QString passwordRuleText();   // "密码须包含字母和数字，至少6个字符", translated
QString passwordSafetyText(); // "为了你的数据安全", a line break and the rule, translated

// Codes are this long; a code field checks with the server once it holds this many characters.
inline constexpr int codeLength = 4;
bool codeComplete(const QString &code);

// The server's verdict on a verification code.
enum class CodeVerdict
{
    Right,
    Expired,
    Wrong,
    Other // a transport failure, another refusal, or no request made
};
CodeVerdict codeVerdictOf(std::optional<qint64> answer);

// Seconds before another code may be asked for an account of this kind: 60 for a mobile number,
// 120 for an e-mail address.
int codeWaitSeconds(AccountKind kind);

// Set by the registration screens just before they send the registration; while it holds, the
// phone home greets a new user instead of welcoming one back.
inline bool newlyRegistered = false;

} // namespace LoginRules
