#pragma once

#include <QString>

#include <optional>

// The few values of the firm's system configuration that the number, money and date helpers
// read each time they run.
struct FirmConfigValues
{
    // Unset until an answer has held them.
    std::optional<int> decimalQty;
    std::optional<int> decimalPrice;
    std::optional<int> decimalTotal;
    std::optional<int> decimalDiscount;
    bool zeroPadding = false;
    QString currency;         // the currency symbol, may be empty
    int currencyStyle = 0;    // number style 0 to 6
    int currencyPosition = 0; // 0 symbol before the number, any other value after it
    QString dateFormat;       // date pattern
    QString timeFormat;       // time pattern
};

// The sender mailbox of the firm, as its firm record keeps it.
struct EmailSettings
{
    QString email; // sender address and SMTP user
    QString smtpHost;
    std::optional<qint64> smtpPort; // 465 when the record carries none
    QString smtpPassword;
    QString firmName; // the sender's display name

    // The port is not part of the test: an absent one means 465.
    bool isConfigured() const { return !email.isEmpty() && !smtpHost.isEmpty() && !smtpPassword.isEmpty(); }
    int port() const { return static_cast<int>(smtpPort.value_or(465)); }
};

// What the layers below the login state need of the logged-in firm. The login-state holder
// writes it after each login and load; the transport replaces the access token when it renews
// it, and is its one keeper from the login on. Lower layers only read it. A default value is the
// "not loaded" state: no login yet.
struct Session
{
    // The access token requests are authorised with; none when the login gave no token record
    // (the remembered token is used then).
    std::optional<QString> accessToken;
    // The firm every stored object name carries.
    std::optional<qint64> firmId;
    // None until the firm's configuration has loaded.
    std::optional<FirmConfigValues> config;
    EmailSettings mail;
};

// The current session; the "not loaded" one until the first write.
const Session &session();
// Replaces the whole session (a default value returns to "not loaded").
void setSession(Session value);
