#pragma once

#include "support/standin_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The account side of the cloud, in memory, for the stand-in server: trades, account lookup,
// verification codes, password and demo login, registration, password reset and the zone, plus
// the least of the firm's data that a fresh login reads before the main window opens.
//
// Seeded accounts (both in the firm "演示商户"):
//   knownAccount   "13800000001", password "test1234"
//   noPasswordAccount "13800000002", no password (code login; it gets one by a reset)
// Every verification code sent is "1234" unless a test chose another with setCodeToSend; the
// code last sent for an account and purpose is right, an earlier one has expired.
class StandinAccounts
{
public:
    static constexpr const char *knownAccount = "13800000001";
    static constexpr const char *knownPassword = "test1234";
    static constexpr const char *noPasswordAccount = "13800000002";
    static constexpr const char *defaultCode = "1234";

    struct Account
    {
        QString code;
        QString password; // empty: the account has none yet
        qint64 userId = 0;
        qint64 firmId = 0;
        QString firmName;
        qint64 tradeId = 1;
    };

    // key and iv: the deployment's AES key and IV, which the client enciphers codes and
    // passwords with.
    StandinAccounts(QByteArray aesKey, QByteArray aesIv);

    // Registers every path of the service on the server (later registrations of a test win).
    void install(StandinServer &server);

    // The code the next request for a code sends (default "1234").
    void setCodeToSend(const QString &code) { m_codeToSend = code; }
    // The code last sent for the account and purpose ("login", "register", "reset_password").
    std::optional<QString> lastCode(const QString &account, const QString &purpose) const;

    const Account *account(const QString &code) const;
    const QList<Account> &accounts() const { return m_accounts; }

private:
    StandinServer::Reply searchCode(const StandinServer::Request &r) const;
    StandinServer::Reply sendCode(const StandinServer::Request &r, const char *accountKey);
    StandinServer::Reply verifyCode(const StandinServer::Request &r) const;
    StandinServer::Reply loginApp(const StandinServer::Request &r);
    StandinServer::Reply loginDemo(const StandinServer::Request &r);
    StandinServer::Reply registerFirm(const StandinServer::Request &r);
    StandinServer::Reply resetPassword(const StandinServer::Request &r);
    StandinServer::Reply firmInfo(const StandinServer::Request &r) const;
    StandinServer::Reply firmSystemConfig(const StandinServer::Request &r) const;
    // The account a request's access token was given to; none for an unknown token.
    std::optional<Account> sessionOf(const StandinServer::Request &r) const;

    std::optional<QString> decipher(const Json &value) const;
    Json firmRecord(const Account &a);
    Account *find(const QString &code);

    QByteArray m_key;
    QByteArray m_iv;
    QList<Account> m_accounts;
    QString m_codeToSend = QLatin1String(defaultCode);
    // Every code sent, per account and purpose, oldest first.
    QHash<QString, QStringList> m_sent;
    qint64 m_nextId = 100;
    int m_tokens = 0;
    // Access token -> the account as it was when the token was given.
    QHash<QString, Account> m_sessions;
};
