#pragma once

// What the accounts area's files share: the demo firm's users, their sessions and the firm's
// configuration.
//
// Tables of the area:
//   account      one user: firm, account code, name, salted password hash, admin flag, the right
//                flags of the firm record (JSON) and the modules the user may not open
//   session      access token, refresh token, user, expiry of each (seconds since the epoch)
//   sent_code    the verification codes sent, per account and purpose; "verified" marks a code
//                that was checked right lately, which a password reset asks for
//   firm         the firm: name, trade, shop, its system configuration (JSON)
//   often_module a user's frequently used modules, in order
//   user_block   the home blocks a user chose, in order
// Bill-type configurations are kept records of kind "bill_config" with the bill type as id.

#include "demo/demo_service.h"

#include <QString>

#include <optional>

namespace DemoAccounts {

inline constexpr qint64 kFirmId = 1;
inline constexpr qint64 kAdminId = 1;
inline constexpr qint64 kClerkId = 2;
inline constexpr const char *kAdminAccount = "13800000001";
inline constexpr const char *kClerkAccount = "13800000002";
inline constexpr const char *kDemoPassword = "demo1234";

// How long an access token and a refresh token are good for.
inline constexpr qint64 kAccessSeconds = 2 * 3600;
inline constexpr qint64 kRefreshSeconds = 30 * 24 * 3600;

// The salted hash a password is kept as ("pbkdf2-sha256$rounds$salt$hash", base64 parts).
QString hashPassword(const QString &password);
bool passwordMatches(const QString &password, const QString &kept);

// The user of an access token that has not expired.
std::optional<DemoUser> userOfToken(DemoDb &db, const QString &token);
std::optional<DemoUser> userById(DemoDb &db, qint64 userId);

// The account of the firm's main staff member (the one whose record says "sys").
QString mainAccount(DemoDb &db);

// Gives a freshly seeded database the name and accounts of another firm, so that a second firm
// can be seeded like the first.
struct FirmNames
{
    QString name;
    QString adminAccount;
    QString clerkAccount;
};
void renameFirm(DemoDb &db, const FirmNames &names);

// The firm record a login answers, with a new session's token pair.
Json loginRecord(DemoDb &db, const DemoUser &user);

// The firm's system configuration as the client reads it.
Json firmConfig(DemoDb &db);

// Modules the user may open and the full list, as sys/module/list answers them.
Json moduleList(DemoDb &db, const DemoUser &user);
// Module ids, for the roles and for checks of what is sent.
QList<qint64> moduleIds();
bool knownModule(qint64 id);
// Whether the user's module list lets them open the module, and the module's name.
bool mayOpenModule(DemoDb &db, const DemoUser &user, qint64 id);
QString moduleName(qint64 id);
QList<qint64> clerkDeniedModules();

// Schema and seed of the firm side (configuration, modules, bill types, blocks), and its paths.
void firmSchema(DemoDb &db);
void firmSeed(DemoDb &db);
void installFirmPaths(DemoService &service);
// The currency symbols and time zones the system configuration page chooses from.
void installSysConfigPaths(DemoService &service);
// "other/config/bill" POST: the settings of one bill type.
void installBillConfigPaths(DemoService &service);
// "home/search/list": the firm's records whose code or name holds the text, by kind.
void installHomeSearchPaths(DemoService &service);

// "sys/login/main_code" and the backups, restore and initialisation of the firm's data.
void installBackupPaths(DemoService &service);
// "other/config/feedback": the users' comments, kept as records of kind "feedback".
void installFeedbackPaths(DemoService &service);
// The firm centre's changes ("sys/firm/update", "sys/firm/trade") and the account's cancellation.
void installFirmCentrePaths(DemoService &service);
// The trades a firm may belong to, as "sys/login/trade" answers them.
const Json &trades();
// What the firm centre keeps beside the firm table (the logo, the public contact) and the name of
// the firm's trade, into a firm record being answered.
void addFirmCentreFields(DemoDb &db, qint64 firmId, qint64 tradeId, Json &record);
// Whether the firm's account was cancelled: its users log in no more.
bool firmCancelled(DemoDb &db, qint64 firmId);

// Members of a body, refusing a member of the wrong type.
QString bodyText(const Json &body, const char *key);
qint64 bodyInt(const Json &body, const char *key, qint64 fallback = 0);

} // namespace DemoAccounts
