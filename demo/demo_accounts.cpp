#include "demo/demo_accounts.h"
#include "demo/demo_json.h"
#include "support/standin_cipher.h"

#include "util/crypto.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>

namespace DemoAccounts {

namespace {

constexpr int kHashRounds = 20000;
// A verified code allows a password reset for this long.
constexpr qint64 kVerifiedSeconds = 10 * 60;

const char *kSchema[] = {
    ("CREATE TABLE IF NOT EXISTS account (user_id INTEGER PRIMARY KEY, firm_id INTEGER NOT NULL, "
     "code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, password TEXT NOT NULL DEFAULT '', "
     "admin INTEGER NOT NULL DEFAULT 0, owner_id INTEGER, rights TEXT NOT NULL DEFAULT '{}', "
     "denied_modules TEXT NOT NULL DEFAULT '')"),
    // A refresh token renews as often as asked, each time with an access token of its own: the
    // client renews once per request that was refused, and several may be on their way at once.
    ("CREATE TABLE IF NOT EXISTS session (token TEXT PRIMARY KEY, refresh_token TEXT NOT NULL, "
     "user_id INTEGER NOT NULL REFERENCES account (user_id), expires INTEGER NOT NULL, "
     "refresh_expires INTEGER NOT NULL)"),
    "CREATE INDEX IF NOT EXISTS session_refresh ON session (refresh_token)",
    ("CREATE TABLE IF NOT EXISTS sent_code (seq INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL, "
     "purpose TEXT NOT NULL, code TEXT NOT NULL, verified INTEGER NOT NULL DEFAULT 0)"),
};

const Json kTrades = Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}}, Json{{"id", 2}, {"name", "食品饮料"}},
                                  Json{{"id", 5}, {"name", "五金建材"}}, Json{{"id", 8}, {"name", "其他行业"}}});

// The right flags of the firm record, all granted.
const char *kRights[] = {"modify_bill",  "modify_sale_price", "view_cost_price", "view_other_bill", "delete_bill",
                         "receipt_bill", "place_bill",        "modify_template", "modify_goods",    "modify_tp"};

Json adminRights()
{
    Json r = Json::object();
    for (const char *right : kRights)
        r[right] = true;
    return r;
}

// The clerk sells and takes money but sees no cost and changes nobody else's work.
Json clerkRights()
{
    Json r = adminRights();
    for (const char *denied :
         {"view_cost_price", "modify_bill", "view_other_bill", "delete_bill", "modify_template", "modify_goods"})
        r[denied] = false;
    return r;
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

QString randomText(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void addAccount(DemoDb &db, qint64 id, const char *code, const QString &name, bool admin, const Json &rights,
                const QList<qint64> &denied)
{
    QStringList deniedText;
    for (const qint64 m : denied)
        deniedText << QString::number(m);
    db.exec(QStringLiteral("INSERT INTO account (user_id, firm_id, code, name, password, admin, owner_id, rights, "
                           "denied_modules) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, kFirmId, QLatin1String(code), name, hashPassword(QLatin1String(kDemoPassword)), admin ? 1 : 0, id,
             textOfJson(rights), deniedText.isEmpty() ? QStringLiteral("") : deniedText.join(u',')});
}

DemoUser userOfRow(const QSqlQuery &q)
{
    DemoUser u;
    u.userId = q.value(0).toLongLong();
    u.firmId = q.value(1).toLongLong();
    u.code = q.value(2).toString();
    u.name = q.value(3).toString();
    u.admin = q.value(4).toInt() != 0;
    u.rights = jsonFromText(q.value(5).toString());
    if (!u.rights.is_object())
        u.rights = Json::object();
    return u;
}

const QString kUserColumns = QStringLiteral("a.user_id, a.firm_id, a.code, a.name, a.admin, a.rights");

std::optional<QString> decipher(const DemoService &service, const Json &value)
{
    return decipherSent(value, service.aesKey(), service.aesIv());
}

std::optional<DemoUser> userOfCode(DemoDb &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM account a WHERE a.code = ?").arg(kUserColumns), {code});
    if (!q.next())
        return std::nullopt;
    return userOfRow(q);
}

QString keptPassword(DemoDb &db, qint64 userId)
{
    return db.scalar(QStringLiteral("SELECT password FROM account WHERE user_id = ?"), {userId}).toString();
}

// The newest code sent for an account and purpose, with its row.
std::optional<std::pair<qint64, QString>> lastCode(DemoDb &db, const QString &account, const QString &purpose)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT seq, code FROM sent_code WHERE account = ? AND purpose = ? "
                                         "ORDER BY seq DESC LIMIT 1"),
                          {account, purpose});
    if (!q.next())
        return std::nullopt;
    return std::pair{q.value(0).toLongLong(), q.value(1).toString()};
}

bool accountText(const QString &text)
{
    static const QRegularExpression tel(QStringLiteral("^1[3-9][0-9]{9}$"));
    static const QRegularExpression mail(
        QStringLiteral("^[a-zA-Z0-9_.-]+@[a-zA-Z0-9-]+(\\.[a-zA-Z0-9-]+)*\\.[a-zA-Z0-9]{2,6}$"));
    return tel.match(text).hasMatch() || mail.match(text).hasMatch();
}

DemoAnswer sendCode(DemoCall &call, const char *accountKey)
{
    const QString account = call.text(accountKey);
    const QString purpose = call.text("type");
    if (!accountText(account) || purpose.isEmpty())
        refuse(-1, QStringLiteral("参数错误"));
    const QString code = QString::number(QRandomGenerator::global()->bounded(1000, 10000));
    call.db.exec(QStringLiteral("INSERT INTO sent_code (account, purpose, code) VALUES (?, ?, ?)"),
                 {account, purpose, code});
    // Nothing is sent from the demo: whoever tries it reads the code here.
    qInfo().noquote() << "demo service: verification code" << code << "for" << account << "(" << purpose << ")";
    return ok();
}

DemoAnswer verifyCode(DemoCall &call)
{
    const QString account = call.text("user_code");
    const QString purpose = call.text("sms_type");
    const QString code = call.text("sms_code");
    const auto last = lastCode(call.db, account, purpose);
    if (last && !code.isEmpty() && last->second == code) {
        call.db.exec(QStringLiteral("UPDATE sent_code SET verified = ? WHERE seq = ?"), {now(), last->first});
        return ok();
    }
    const bool earlier =
        !code.isEmpty() &&
        call.db.scalar(QStringLiteral("SELECT count(*) FROM sent_code WHERE account = ? AND purpose = ? AND code = ?"),
                       {account, purpose, code})
                .toInt() > 0;
    if (earlier)
        refuse(-1, QStringLiteral("验证码已过期"));
    refuse(-2, QStringLiteral("验证码错误"));
}

DemoAnswer loginApp(const DemoService &service, DemoCall &call)
{
    const Json &body = call.body();
    const std::optional<QString> code = decipher(service, body.value("code", Json()));
    if (!code)
        refuse(-1, QStringLiteral("账号无法识别"));
    const std::optional<DemoUser> user = userOfCode(call.db, *code);
    if (!user)
        refuse(-3, QStringLiteral("账号不存在"));
    if (firmCancelled(call.db, user->firmId))
        refuse(-3, QStringLiteral("商户已注销"));
    if (body.contains("password")) {
        const std::optional<QString> password = decipher(service, body["password"]);
        if (!password || !passwordMatches(*password, keptPassword(call.db, user->userId)))
            refuse(-4, QStringLiteral("账号或密码错误"));
    } else {
        const QString smsCode = bodyText(body, "sms_code");
        const auto last = lastCode(call.db, user->code, QStringLiteral("login"));
        if (smsCode.isEmpty() || !last || last->second != smsCode)
            refuse(-2, QStringLiteral("验证码错误"));
        // A code logs in once.
        call.db.exec(QStringLiteral("DELETE FROM sent_code WHERE seq = ?"), {last->first});
    }
    return ok(loginRecord(call.db, *user), 1);
}

DemoAnswer resetPassword(const DemoService &service, DemoCall &call)
{
    const std::optional<QString> info = decipher(service, call.body().value("info", Json()));
    const Json pair = info ? Json::parse(info->toStdString(), nullptr, false) : Json();
    if (!pair.is_object())
        refuse(-1, QStringLiteral("参数错误"));
    const QString code = bodyText(pair, "code");
    const QString password = bodyText(pair, "password");
    if (code.isEmpty() || password.isEmpty())
        refuse(-1, QStringLiteral("参数错误"));
    const std::optional<DemoUser> user = userOfCode(call.db, code);
    if (!user)
        refuse(-3, QStringLiteral("账号不存在"));
    // Only who has just proved to hold the account by a code may set its password.
    const QVariant proof = call.db.scalar(QStringLiteral("SELECT seq FROM sent_code WHERE account = ? AND verified > ? "
                                                         "ORDER BY seq DESC LIMIT 1"),
                                          {code, now() - kVerifiedSeconds});
    if (!proof.isValid())
        refuse(-2, QStringLiteral("请先验证验证码"));
    call.db.exec(QStringLiteral("UPDATE account SET password = ? WHERE user_id = ?"),
                 {hashPassword(password), user->userId});
    call.db.exec(QStringLiteral("UPDATE sent_code SET verified = 0 WHERE account = ?"), {code});
    // Sessions of the old password end.
    call.db.exec(QStringLiteral("DELETE FROM session WHERE user_id = ?"), {user->userId});
    return ok();
}

DemoAnswer refreshToken(DemoCall &call)
{
    const Json &body = call.body();
    const QString refresh = bodyText(body, "refresh_token");
    if (refresh.isEmpty())
        refuse(-1, QStringLiteral("参数错误"));
    QSqlQuery q = call.db.exec(QStringLiteral("SELECT user_id, refresh_expires FROM session WHERE refresh_token = ? "
                                              "AND refresh_expires > ? LIMIT 1"),
                               {refresh, now()});
    if (!q.next())
        refuse(-401, QStringLiteral("登录已失效，请重新登录"));
    const qint64 user = q.value(0).toLongLong();
    const qint64 refreshExpires = q.value(1).toLongLong();
    // Access tokens of this refresh token that ran out are of no more use.
    call.db.exec(QStringLiteral("DELETE FROM session WHERE refresh_token = ? AND expires <= ?"), {refresh, now()});
    const QString token = randomText(24);
    call.db.exec(QStringLiteral("INSERT INTO session (token, refresh_token, user_id, expires, refresh_expires) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {token, refresh, user, now() + kAccessSeconds, refreshExpires});
    DemoAnswer a = ok();
    a.extra["token"] = token.toStdString();
    return a;
}

} // namespace

const Json &trades()
{
    return kTrades;
}

QString bodyText(const Json &body, const char *key)
{
    return DemoJson::textOf(body, key).value_or(QString());
}

qint64 bodyInt(const Json &body, const char *key, qint64 fallback)
{
    const Json *v = DemoJson::memberOf(body, key);
    if (!v)
        return fallback;
    if (!v->is_number_integer())
        DemoJson::badMember(key);
    return v->get<qint64>();
}

QString hashPassword(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, kHashRounds, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kHashRounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool passwordMatches(const QString &password, const QString &kept)
{
    const QStringList parts = kept.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool okay = false;
    const int rounds = parts[1].toInt(&okay);
    if (!okay || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray got =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, want.size());
    // Compared in full whatever differs first.
    int diff = got.size() ^ want.size();
    for (qsizetype i = 0; i < got.size() && i < want.size(); ++i)
        diff |= got[i] ^ want[i];
    return diff == 0 && !want.isEmpty();
}

std::optional<DemoUser> userOfToken(DemoDb &db, const QString &token)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM session s JOIN account a ON a.user_id = s.user_id "
                                         "WHERE s.token = ? AND s.expires > ?")
                              .arg(kUserColumns),
                          {token, now()});
    if (!q.next())
        return std::nullopt;
    return userOfRow(q);
}

std::optional<DemoUser> userById(DemoDb &db, qint64 userId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM account a WHERE a.user_id = ?").arg(kUserColumns), {userId});
    if (!q.next())
        return std::nullopt;
    return userOfRow(q);
}

Json loginRecord(DemoDb &db, const DemoUser &user)
{
    // Sessions that can no longer be renewed go.
    db.exec(QStringLiteral("DELETE FROM session WHERE refresh_expires <= ?"), {now()});
    const QString token = randomText(24);
    const QString refresh = randomText(24);
    db.exec(QStringLiteral("INSERT INTO session (token, refresh_token, user_id, expires, refresh_expires) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {token, refresh, user.userId, now() + kAccessSeconds, now() + kRefreshSeconds});
    QSqlQuery firm =
        db.exec(QStringLiteral("SELECT name, trade_id, shop_id, shop_name FROM firm WHERE id = ?"), {user.firmId});
    if (!firm.next())
        refuse(-1, QStringLiteral("商户不存在"));
    Json out{{"code", user.code.toStdString()},
             {"firm_id", user.firmId},
             {"firm_name", firm.value(0).toString().toStdString()},
             {"shop_id", firm.value(2).toLongLong()},
             {"shop_name", firm.value(3).toString().toStdString()},
             {"trade_id", firm.value(1).toLongLong()},
             {"user_id", user.userId},
             {"owner_id", user.userId},
             {"user_name", user.name.toStdString()},
             {"admin", user.admin},
             {"login", true},
             {"set_password", !keptPassword(db, user.userId).isEmpty()},
             {"agent_id", 0},
             {"token", {{"token", token.toStdString()}, {"refresh_token", refresh.toStdString()}}}};
    for (const char *right : kRights)
        out[right] = user.may(right);
    addFirmCentreFields(db, user.firmId, firm.value(1).toLongLong(), out);
    return out;
}

void schema(DemoDb &db)
{
    for (const char *statement : kSchema)
        db.exec(QString::fromLatin1(statement));
    firmSchema(db);
}

void seed(DemoDb &db)
{
    firmSeed(db);
    addAccount(db, kAdminId, kAdminAccount, QStringLiteral("管理员"), true, adminRights(), {});
    addAccount(db, kClerkId, kClerkAccount, QStringLiteral("店员小王"), false, clerkRights(), clerkDeniedModules());
}

void install(DemoService &service)
{
    service.userOfToken = [](DemoDb &db, const QString &token) { return DemoAccounts::userOfToken(db, token); };
    const auto open = DemoAccess::Open;
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/trade"), open,
                  [](DemoCall &) { return ok(kTrades); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/search_code"), open, [](DemoCall &call) {
        const std::optional<DemoUser> user = userOfCode(call.db, call.text("code"));
        if (!user)
            return ok();
        return ok(Json{{"id", user->userId},
                       {"firm_id", user->firmId},
                       {"set_password", !keptPassword(call.db, user->userId).isEmpty()},
                       {"sys", false}});
    });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/sms_code"), open,
                  [](DemoCall &call) { return sendCode(call, "tel"); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/email_code"), open,
                  [](DemoCall &call) { return sendCode(call, "email"); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/verify_sms_code"), open, verifyCode);
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/verify_email"), open, [](DemoCall &call) {
        return ok(Json{{"valid", accountText(call.text("email")) && call.text("email").contains(u'@')}});
    });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/login/app"), open,
                  [&service](DemoCall &call) { return loginApp(service, call); });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/login/demo"), open, [](DemoCall &call) {
        // The client names the trade it wants to try; the demo firm stands in for every one.
        const qint64 trade = bodyInt(call.body(), "trade_id");
        bool known = false;
        for (const Json &t : kTrades)
            known = known || t["id"].get<qint64>() == trade;
        if (!known)
            refuse(-1, QStringLiteral("行业不存在"));
        const std::optional<DemoUser> admin = userById(call.db, kAdminId);
        if (!admin)
            refuse(-3, QStringLiteral("账号不存在"));
        return ok(loginRecord(call.db, *admin), 1);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/login/reset_password"), open,
                  [&service](DemoCall &call) { return resetPassword(service, call); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/register/available_zone"), open,
                  [](DemoCall &) { return ok(Json("globle_zone/")); });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/register/firm"), open, [](DemoCall &) -> DemoAnswer {
        refuse(-1, QStringLiteral("演示服务只有一个演示商户，请用演示账号登录"));
    });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/token/refresh"), open, refreshToken);
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/version"), open, [](DemoCall &) {
        return ok(Json{{"ver", ""}, {"upgrade_type", 0}, {"download_url", ""}});
    });
    installFirmPaths(service);
    installSysConfigPaths(service);
    installBillConfigPaths(service);
    installHomeSearchPaths(service);
    installBackupPaths(service);
    installFeedbackPaths(service);
    installFirmCentrePaths(service);
}

} // namespace DemoAccounts
