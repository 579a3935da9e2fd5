#pragma once

#include "entity/other/firm_entity.h"
#include "entity/other/search_code_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// What a login, registration or demo login came back with, for LoginProcess.
struct LoginResult
{
    std::optional<QString> code;     // the account code as typed (password or code login, registration)
    std::optional<QString> name;     // the firm name as typed (registration)
    std::optional<QString> password; // as typed, not enciphered
    std::optional<FirmEntity> data;  // the answer, on success
    std::optional<qint64> retCode;   // the answer's or the failure's code; none when there was none
    std::optional<QString> msg;      // the failure's message (empty when it has none)
};

// The account side of the service: account codes, verification codes, login, registration,
// password reset, demo login, closing the account, the main account code
// and the server zone of an account. Everything runs on the event loop.
class LoginModel
{
public:
    // A mainland mobile number: eleven digits, the first 1, the second 3 to 9.
    static bool matchedTel(const QString &text);
    static bool matchedEmail(const QString &text);

    // The account's record; an empty record when the account is not registered, none on failure.
    static QCoro::Task<std::optional<SearchCodeData>> searchCode(QString code);
    // type: "login", "register", "reset_password" or "restore". True when a code was sent.
    static QCoro::Task<bool> sendVerifyCode(QString account, QString type);
    // The server's answer code, passed on unread (LoginRules::codeVerdictOf says what it means),
    // or none when the input was refused before asking.
    static QCoro::Task<std::optional<qint64>> verifySmsCode(QString account, QString code, QString codeType);

    static QCoro::Task<LoginResult> loginApp(QString code, QString password,
                                             std::optional<QString> smsCode = std::nullopt);
    static QCoro::Task<LoginResult> registerApp(QString code, QString password, QString name, qint64 tradeId);
    static QCoro::Task<LoginResult> loginDemo(qint64 tradeId);
    // Turns a login result into the logged-in state; true only when the answer's code is 1.
    static QCoro::Task<bool> LoginProcess(LoginResult result);
    // Leaving the account: the remembered token pair and the login's token go, so that no
    // request gets in without a new login.
    static void forgetTokenPair();

    // Whether the service takes password as the account's own, asked through the login check;
    // the client shows a refusal or failure. Nothing of the logged-in state changes.
    static QCoro::Task<bool> checkPassword(QString code, QString password);
    static QCoro::Task<bool> resetPassword(QString code, QString password);
    // Points the HTTP client at the zone that holds the account (the common zone for no account).
    static QCoro::Task<void> setAvailableZone(QString code);

    static QCoro::Task<std::optional<QString>> getMainCode();
    static QCoro::Task<void> cancelRegister(QString reason);

    // Whether a verification code was sent lately; the screens ask for no new one while it is set.
    static bool codeSent();
    // The zone last answered for an account (the middle of the base address).
    static QString loginZone();

    // Tests only: the delays after which the code-sent flag clears, and the state at start.
    static void setCodeResetDelaysForTest(int telMs, int emailMs);
    static void resetForTest();
};
