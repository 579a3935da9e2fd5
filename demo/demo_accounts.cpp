/*
 * Keeps the demo service's accounts, sessions and verification codes in SQL tables and answers the
 * login, reset and token requests. A request without a session is first matched to a firm's
 * database by the account or refresh token it names, and its handler then works on that database.
 * Logins end in loginRecord, which opens a session; userOfToken later turns the access token back
 * into a user, whose rights come from the staff record where there is one. schema must have run on
 * a database before the other functions use it, and install ties the handlers to their paths.
 */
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

// Written into each hash as well, so a new value applies to passwords set from then on and older
// hashes still verify.
constexpr int kHashRounds = 20000;
// A verified code allows a password reset for as long as the code itself was good.
constexpr qint64 kVerifiedSeconds = 5 * 60;
// The purpose of the code a password reset asks for.
const QString kResetPurpose = QStringLiteral("reset_password");

// Run in order by schema(). IF NOT EXISTS leaves a kept table as it is, so a column added here
// does not reach an existing database; that takes an ALTER in schema(), as for sent and tries.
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
     "purpose TEXT NOT NULL, code TEXT NOT NULL, verified INTEGER NOT NULL DEFAULT 0, "
     "sent INTEGER NOT NULL DEFAULT 0, tries INTEGER NOT NULL DEFAULT 0)"),
};

// A code is good for five minutes and five wrong tries; an account gets one a minute, ten an hour.
constexpr qint64 kCodeSeconds = 5 * 60;
constexpr int kCodeTries = 5;
constexpr qint64 kCodeGapSeconds = 60;
constexpr int kCodesPerHour = 10;

// The demo login accepts only the ids in this list.
const Json kTrades = Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}}, Json{{"id", 2}, {"name", "食品饮料"}},
                                  Json{{"id", 5}, {"name", "五金建材"}}, Json{{"id", 8}, {"name", "其他行业"}}});

// The right flags of the firm record, all granted.
const char *kRights[] = {"modify_bill",  "modify_sale_price", "view_cost_price", "view_other_bill", "delete_bill",
                         "receipt_bill", "place_bill",        "modify_template", "modify_goods",    "modify_tp"};

// kRights is also what withStaff and loginRecord walk, so a flag added there reaches the seeded
// accounts, the staff rights and the login answer alike.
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
    // Starting from the full set and taking away leaves the clerk modify_sale_price, receipt_bill,
    // place_bill and modify_tp. A flag added to kRights is therefore granted to the clerk unless
    // it is listed here.
    Json r = adminRights();
    for (const char *denied :
         {"view_cost_price", "modify_bill", "view_other_bill", "delete_bill", "modify_template", "modify_goods"})
        r[denied] = false;
    return r;
}

// Whole seconds since the epoch, the unit of the sent, verified and expires columns.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The number of bytes must be a multiple of 4, since the buffer is filled in 32-bit words and a
// remainder would stay uninitialized. 24 bytes are 6 words and give 32 characters that can stand
// in a URL.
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
    // The values are bound by position and must follow the column list. An empty list of modules
    // is stored as an empty text: joining no strings gives a null QString, which would be bound as
    // NULL and break the NOT NULL column.
    db.exec(QStringLiteral("INSERT INTO account (user_id, firm_id, code, name, password, admin, owner_id, rights, "
                           "denied_modules) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, kFirmId, QLatin1String(code), name, hashPassword(QLatin1String(kDemoPassword)), admin ? 1 : 0, id,
             textOfJson(rights), deniedText.isEmpty() ? QStringLiteral("") : deniedText.join(u',')});
}

// Reads by position, in the order of kUserColumns. Rights that are not a JSON object become an
// empty one, so later lookups by key have an object to work on.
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

// The order is the one userOfRow reads, and the prefix requires each query to name the account
// table a.
const QString kUserColumns = QStringLiteral("a.user_id, a.firm_id, a.code, a.name, a.admin, a.rights");

// The user's rights are those of their staff record, as the staff editor keeps them; the
// account's own flags stand only for a user without one.
DemoUser withStaff(DemoDb &db, DemoUser u)
{
    // If several staff records name the user, the one with the lowest id counts.
    const QVariant text = db.scalar(QStringLiteral("SELECT json FROM record WHERE kind = 'owner' AND "
                                                   "json_extract(json, '$.user_id') = ? ORDER BY id LIMIT 1"),
                                    {u.userId});
    if (!text.isValid())
        return u;
    const Json staff = jsonFromText(text.toString());
    if (!staff.is_object())
        return u;
    u.staff = staff;
    // A missing id, or one that is not a whole number, leaves the staff id at 0.
    u.staffId = staff.value("id", Json(0)).is_number_integer() ? staff["id"].get<qint64>() : 0;
    // Only a JSON true grants a flag; a missing key, null, 1 or "true" counts as not granted.
    const auto flag = [&staff](const char *key) {
        return staff.contains(key) && staff[key].is_boolean() && staff[key].get<bool>();
    };
    // The main account is an administrator whatever its admin flag says.
    u.main = flag("sys");
    u.admin = u.main || flag("admin");
    // Built anew from kRights, so the account's own flags do not mix with those of the staff
    // record.
    Json rights = Json::object();
    for (const char *right : kRights)
        rights[right] = flag(right);
    u.rights = std::move(rights);
    return u;
}

// The callers take an empty result as a value that could not be read and turn the request down or
// find no firm for it.
std::optional<QString> decipher(const DemoService &service, const Json &value)
{
    return decipherSent(value, service.aesKey(), service.aesIv());
}

// The code column is UNIQUE, so at most one row matches.
std::optional<DemoUser> userOfCode(DemoDb &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM account a WHERE a.code = ?").arg(kUserColumns), {code});
    if (!q.next())
        return std::nullopt;
    return withStaff(db, userOfRow(q));
}

// Empty both for an unknown user and for an account without a password, which is how the
// set_password fields are worked out.
QString keptPassword(DemoDb &db, qint64 userId)
{
    return db.scalar(QStringLiteral("SELECT password FROM account WHERE user_id = ?"), {userId}).toString();
}

// The newest code sent for an account and purpose, with its row.
struct SentCode
{
    qint64 seq = 0;
    QString code;
    qint64 sent = 0;
    int tries = 0;
};

// Ordered by seq because AUTOINCREMENT never hands out a number twice, so the highest one is the
// newest row.
std::optional<SentCode> lastCode(DemoDb &db, const QString &account, const QString &purpose)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT seq, code, sent, tries FROM sent_code WHERE account = ? AND "
                                         "purpose = ? ORDER BY seq DESC LIMIT 1"),
                          {account, purpose});
    if (!q.next())
        return std::nullopt;
    return SentCode{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toInt()};
}

// Checks a code typed for an account and purpose: the newest one sent, within its time and its
// tries. A wrong one counts against the code, and the count is kept though the request is
// refused: the refusal is an answer, not a failure that undoes the request.
std::optional<DemoAnswer> codeRefusal(DemoDb &db, const QString &account, const QString &purpose,
                                      const QString &typed, std::optional<SentCode> &matched)
{
    const auto refusal = [](qint64 code, const QString &msg) {
        DemoAnswer a;
        a.code = code;
        a.msg = msg;
        return a;
    };
    const std::optional<SentCode> last = lastCode(db, account, purpose);
    if (!last || typed.isEmpty())
        return refusal(-2, QStringLiteral("验证码错误"));
    // Stands before the comparison, so that after five wrong tries even the right code is refused.
    if (last->tries >= kCodeTries)
        return refusal(-2, QStringLiteral("验证码错误次数过多已失效，请重新获取"));
    // A code is still good at exactly 300 seconds and expired at 301.
    if (now() - last->sent > kCodeSeconds)
        return refusal(-1, QStringLiteral("验证码已过期"));
    if (last->code != typed) {
        db.exec(QStringLiteral("UPDATE sent_code SET tries = tries + 1 WHERE seq = ?"), {last->seq});
        // last->tries was read before the update, hence the + 1: with 4 on record, this wrong try
        // is the fifth and already gets the message that the code is used up.
        return refusal(-2, last->tries + 1 >= kCodeTries ? QStringLiteral("验证码错误次数过多已失效，请重新获取")
                                                         : QStringLiteral("验证码错误"));
    }
    // Set only on success, so a caller may dereference matched only after an empty return.
    matched = last;
    return std::nullopt;
}

// Accepts a mainland mobile number (eleven digits, a 1 followed by 3 to 9) or a mail address whose
// last part has 2 to 6 letters or digits. The static expressions are built once.
bool accountText(const QString &text)
{
    static const QRegularExpression tel(QStringLiteral("^1[3-9][0-9]{9}$"));
    static const QRegularExpression mail(
        QStringLiteral("^[a-zA-Z0-9_.-]+@[a-zA-Z0-9-]+(\\.[a-zA-Z0-9-]+)*\\.[a-zA-Z0-9]{2,6}$"));
    return tel.match(text).hasMatch() || mail.match(text).hasMatch();
}

// Shared by the SMS and the mail path, which differ only in the field that holds the account.
DemoAnswer sendCode(DemoCall &call, const char *accountKey)
{
    const QString account = call.text(accountKey);
    const QString purpose = call.text("type");
    if (!accountText(account) || purpose.isEmpty())
        refuse(-1, QStringLiteral("参数错误"));
    // coalesce gives 0 for an account without codes, so its first request passes the gap check.
    // The purpose is not part of the query: a code for a login also delays one for a reset.
    const qint64 lastSent =
        call.db.scalar(QStringLiteral("SELECT coalesce(max(sent), 0) FROM sent_code WHERE account = ?"), {account})
            .toLongLong();
    // Refused 59 seconds after the last code and allowed at 60.
    if (now() - lastSent < kCodeGapSeconds)
        refuse(-1, QStringLiteral("验证码发送太频繁，请一分钟后再试"));
    const qint64 lastHour =
        call.db.scalar(QStringLiteral("SELECT count(*) FROM sent_code WHERE account = ? AND sent > ?"),
                       {account, now() - 3600})
            .toLongLong();
    // With ten codes in the last 3,600 seconds the eleventh is refused. The count, too, runs over
    // all purposes.
    if (lastHour >= kCodesPerHour)
        refuse(-1, QStringLiteral("验证码发送次数太多，请一小时后再试"));
    // The upper bound is exclusive, so codes run from 1000 to 9999, four digits without a leading
    // zero.
    const QString code = QString::number(QRandomGenerator::global()->bounded(1000, 10000));
    call.db.exec(QStringLiteral("INSERT INTO sent_code (account, purpose, code, sent) VALUES (?, ?, ?, ?)"),
                 {account, purpose, code, now()});
    // Nothing is sent from the demo: whoever tries it reads the code here.
    qInfo().noquote() << "demo service: verification code" << code << "for" << account << "(" << purpose << ")";
    return ok();
}

// Leaves the code in place and stamps it with the time of the check. resetPassword looks for that
// stamp under the same account and its own purpose, so a code verified for another purpose does
// not open a reset.
DemoAnswer verifyCode(DemoCall &call)
{
    const QString account = call.text("user_code");
    const QString purpose = call.text("sms_type");
    std::optional<SentCode> matched;
    if (auto refusal = codeRefusal(call.db, account, purpose, call.text("sms_code"), matched))
        return *refusal;
    call.db.exec(QStringLiteral("UPDATE sent_code SET verified = ? WHERE seq = ?"), {now(), matched->seq});
    return ok();
}

// Checks the account, then the firm, then the password or code, and opens the session only at the
// end, through loginRecord.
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
    // The mere presence of the field picks the way in: a body with a password is never checked by
    // code. An account without a kept password always fails here, as passwordMatches rejects an
    // empty text.
    if (body.contains("password")) {
        const std::optional<QString> password = decipher(service, body["password"]);
        if (!password || !passwordMatches(*password, keptPassword(call.db, user->userId)))
            refuse(-4, QStringLiteral("账号或密码错误"));
    } else {
        std::optional<SentCode> matched;
        if (auto refusal =
                codeRefusal(call.db, user->code, QStringLiteral("login"), bodyText(body, "sms_code"), matched))
            return *refusal;
        // A code logs in once.
        call.db.exec(QStringLiteral("DELETE FROM sent_code WHERE seq = ?"), {matched->seq});
    }
    return ok(loginRecord(call.db, *user), 1);
}

// The account and its new password arrive together as one enciphered JSON text in info.
DemoAnswer resetPassword(const DemoService &service, DemoCall &call)
{
    const std::optional<QString> info = decipher(service, call.body().value("info", Json()));
    // Parsing without exceptions gives a discarded value for broken text. Neither that nor the
    // null of a failed decipher is an object, so both meet the same refusal.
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
    // Only who has just proved to hold the account by a code for a reset, or who is signed in as
    // that account, may set its password.
    const QByteArray bearer = call.request.header("Authorization");
    // The token starts after the 7 characters of "Bearer ". An expired token gives no user and so
    // does not count as signed in.
    const std::optional<DemoUser> signedIn =
        bearer.startsWith("Bearer ") ? userOfToken(call.db, QString::fromUtf8(bearer.mid(7))) : std::nullopt;
    // A code never verified holds 0 and cannot pass; one verified less than 300 seconds ago does.
    const QVariant proof =
        call.db.scalar(QStringLiteral("SELECT seq FROM sent_code WHERE account = ? AND purpose = ? AND verified > ? "
                                      "ORDER BY seq DESC LIMIT 1"),
                       {code, kResetPurpose, now() - kVerifiedSeconds});
    if (!proof.isValid() && !(signedIn && signedIn->userId == user->userId))
        refuse(-2, QStringLiteral("请先验证验证码"));
    call.db.exec(QStringLiteral("UPDATE account SET password = ? WHERE user_id = ?"),
                 {hashPassword(password), user->userId});
    // Clears the stamp on each code of the account, so one verification sets the password once.
    call.db.exec(QStringLiteral("UPDATE sent_code SET verified = 0 WHERE account = ?"), {code});
    // Sessions of the old password end.
    call.db.exec(QStringLiteral("DELETE FROM session WHERE user_id = ?"), {user->userId});
    return ok();
}

// Gives a new access token to a refresh token that is still valid. The refresh token stays the
// same, so only the access token goes into the answer.
DemoAnswer refreshToken(DemoCall &call)
{
    const Json &body = call.body();
    const QString refresh = bodyText(body, "refresh_token");
    if (refresh.isEmpty())
        refuse(-1, QStringLiteral("参数错误"));
    // Several sessions may share the refresh token, and any one will do: each carries the same
    // expiry, copied on at every renewal.
    QSqlQuery q = call.db.exec(QStringLiteral("SELECT user_id, refresh_expires FROM session WHERE refresh_token = ? "
                                              "AND refresh_expires > ? LIMIT 1"),
                               {refresh, now()});
    if (!q.next())
        refuse(-401, QStringLiteral("登录已失效，请重新登录"));
    const qint64 user = q.value(0).toLongLong();
    // Read before the delete below, which may remove the very row they come from. The old expiry
    // goes into the new row, so renewing does not lengthen the login as a whole.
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

// A missing text comes back empty, so callers need only test for empty.
QString bodyText(const Json &body, const char *key)
{
    return DemoJson::textOf(body, key).value_or(QString());
}

// The fallback stands only for a member that is not found. One that is there but no whole number,
// such as 1.5 or "1", goes to badMember instead.
qint64 bodyInt(const Json &body, const char *key, qint64 fallback)
{
    const Json *v = DemoJson::memberOf(body, key);
    if (!v)
        return fallback;
    if (!v->is_number_integer())
        DemoJson::badMember(key);
    return v->get<qint64>();
}

// Keeps all that a later check needs in one text: scheme, rounds, salt and hash, parted by $,
// which Base64 never contains. The 16 salt bytes are filled as 4 words of 32 bits, so the same
// password gives a different text each time.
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

// Anything that is not in the form hashPassword writes is a mismatch, not an error.
bool passwordMatches(const QString &password, const QString &kept)
{
    const QStringList parts = kept.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool okay = false;
    // The rounds come from the kept text, not from kHashRounds, so hashes made with another count
    // still verify.
    const int rounds = parts[1].toInt(&okay);
    if (!okay || rounds < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    // The derived key takes the length of the kept hash, which the comparison needs.
    const QByteArray got =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, want.size());
    // Compared in full whatever differs first.
    int diff = got.size() ^ want.size();
    for (qsizetype i = 0; i < got.size() && i < want.size(); ++i)
        diff |= got[i] ^ want[i];
    // An empty kept hash would leave diff at 0 for any password, so it is ruled out here.
    return diff == 0 && !want.isEmpty();
}

// A session counts until the second it expires; from then on its row is passed over, though it may
// stay in the table until a renewal or login clears it.
std::optional<DemoUser> userOfToken(DemoDb &db, const QString &token)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM session s JOIN account a ON a.user_id = s.user_id "
                                         "WHERE s.token = ? AND s.expires > ?")
                              .arg(kUserColumns),
                          {token, now()});
    if (!q.next())
        return std::nullopt;
    return withStaff(db, userOfRow(q));
}

std::optional<DemoUser> userById(DemoDb &db, qint64 userId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM account a WHERE a.user_id = ?").arg(kUserColumns), {userId});
    if (!q.next())
        return std::nullopt;
    return withStaff(db, userOfRow(q));
}

// SQLite's json_extract gives 1 for a JSON true, which is what the query compares with. Without a
// staff record marked sys whose user exists, the seeded administrator's code is the answer.
QString mainAccount(DemoDb &db)
{
    const QVariant code = db.scalar(
        QStringLiteral("SELECT a.code FROM account a JOIN record r ON r.kind = 'owner' AND "
                       "json_extract(r.json, '$.user_id') = a.user_id WHERE json_extract(r.json, '$.sys') = 1 LIMIT 1"));
    return code.isValid() ? code.toString() : QString::fromLatin1(kAdminAccount);
}

// Changes the firm's name and the codes of the two seeded accounts. Each code is kept twice, in
// the account table that logins read and in the staff record, so both have to change together.
void renameFirm(DemoDb &db, const FirmNames &names)
{
    db.exec(QStringLiteral("UPDATE firm SET name = ?"), {names.name});
    for (const auto &[userId, code] : {std::pair{kAdminId, names.adminAccount}, std::pair{kClerkId, names.clerkAccount}}) {
        db.exec(QStringLiteral("UPDATE account SET code = ? WHERE user_id = ?"), {code, userId});
        // The ids first: a record put back is a new row, which a scan still open would meet again.
        QList<qint64> ids;
        QSqlQuery staff = db.exec(
            QStringLiteral("SELECT id FROM record WHERE kind = 'owner' AND json_extract(json, '$.user_id') = ?"), {userId});
        while (staff.next())
            ids << staff.value(0).toLongLong();
        for (const qint64 id : ids) {
            // The id was read from the same table just before, so the record is there to
            // dereference.
            Json o = *db.record(QStringLiteral("owner"), id);
            o["code"] = code.toStdString();
            o["tel"] = code.toStdString();
            db.putRecord(QStringLiteral("owner"), o, "name", "code");
        }
    }
}

// Opens a new session and describes the user and firm for the client. Each call adds a session, so
// logging in again does not end the earlier ones.
Json loginRecord(DemoDb &db, const DemoUser &user)
{
    // Sessions that can no longer be renewed go.
    db.exec(QStringLiteral("DELETE FROM session WHERE refresh_expires <= ?"), {now()});
    // Two separate random texts: the access token is replaced at each renewal, while the refresh
    // token lasts for the whole login.
    const QString token = randomText(24);
    const QString refresh = randomText(24);
    db.exec(QStringLiteral("INSERT INTO session (token, refresh_token, user_id, expires, refresh_expires) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {token, refresh, user.userId, now() + kAccessSeconds, now() + kRefreshSeconds});
    // The columns are read by position below: 0 name, 1 trade, 2 shop, 3 shop name.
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
    // The rights lie flat beside the other fields, one per name in kRights, and are asked through
    // may() rather than copied from the rights object.
    for (const char *right : kRights)
        out[right] = user.may(right);
    addFirmCentreFields(db, user.firmId, firm.value(1).toLongLong(), out);
    return out;
}

// Can run at each start: the statements skip what exists, and the ALTERs run only while the tries
// column is missing.
void schema(DemoDb &db)
{
    for (const char *statement : kSchema)
        db.exec(QString::fromLatin1(statement));
    // A database kept from before the codes had times and tries.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('sent_code') WHERE name = 'tries'")).isValid()) {
        // SQLite adds a NOT NULL column only with a default. A sent time of 0 makes the codes
        // already in the table count as expired.
        db.exec(QStringLiteral("ALTER TABLE sent_code ADD COLUMN sent INTEGER NOT NULL DEFAULT 0"));
        db.exec(QStringLiteral("ALTER TABLE sent_code ADD COLUMN tries INTEGER NOT NULL DEFAULT 0"));
    }
    firmSchema(db);
}

// Meant for a database without these accounts: the rows have fixed ids, so a second run would meet
// keys already taken.
void seed(DemoDb &db)
{
    firmSeed(db);
    addAccount(db, kAdminId, kAdminAccount, QStringLiteral("管理员"), true, adminRights(), {});
    addAccount(db, kClerkId, kClerkAccount, QStringLiteral("店员小王"), false, clerkRights(), clerkDeniedModules());
}

namespace {

// The firm an open request is about: the trial firm for the demo-trade login, else the firm that
// knows the account (or refresh token) it names.
DemoDb *firmOfOpenRequest(DemoService &service, const StandinServer::Request &r)
{
    // The demo login names no account, so there is nothing to search by.
    if (r.path == u"sys/login/demo")
        return &service.trialFirm();
    const Json body = r.bodyJson();
    if (r.path == u"sys/token/refresh") {
        const QString refresh = body.is_object() ? bodyText(body, "refresh_token") : QString();
        // Demo logins keep their sessions in the trial firm, so it is searched along with the
        // others; otherwise those sessions could not be renewed.
        QList<DemoDb *> places = service.firms();
        places.append(&service.trialFirm());
        for (DemoDb *firm : places)
            if (firm->scalar(QStringLiteral("SELECT 1 FROM session WHERE refresh_token = ?"), {refresh}).isValid())
                return firm;
        return nullptr;
    }
    QString account;
    if (r.path == u"sys/login/app" && body.is_object()) {
        // Deciphered as in loginApp, since the firm must be known before that handler runs. A code
        // that cannot be read becomes an empty account.
        account = decipher(service, body.value("code", Json())).value_or(QString());
    } else if (r.path == u"sys/login/reset_password" && body.is_object()) {
        const std::optional<QString> info = decipher(service, body.value("info", Json()));
        const Json pair = info ? Json::parse(info->toStdString(), nullptr, false) : Json();
        account = pair.is_object() ? bodyText(pair, "code") : QString();
    } else {
        // The open paths name the account under different query fields; the first one that is not
        // empty counts.
        for (const char *key : {"code", "tel", "email", "user_code"})
            if (account.isEmpty())
                account = r.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
    // The first firm that knows the account wins, so a code held by two firms reaches only the
    // earlier one in the list.
    for (DemoDb *firm : service.firms())
        if (userOfCode(*firm, account))
            return firm;
    return nullptr;
}

} // namespace

// The handlers capture service by reference and are kept inside it, so it must stay at the same
// address for as long as they can be called.
void install(DemoService &service)
{
    service.userOfToken = [](DemoDb &db, const QString &token) { return DemoAccounts::userOfToken(db, token); };
    service.firmOfOpenRequest = [&service](const StandinServer::Request &r) { return firmOfOpenRequest(service, r); };
    const auto open = DemoAccess::Open;
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/trade"), open,
                  [](DemoCall &) { return ok(kTrades); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/search_code"), open, [](DemoCall &call) {
        const std::optional<DemoUser> user = userOfCode(call.db, call.text("code"));
        // An unknown account is answered with ok and no data, not with a refusal.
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
        // accountText also takes mobile numbers, so the @ is asked for as well.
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
        // call.db is the trial firm here, chosen by firmOfOpenRequest, so the visitor signs in as
        // that firm's administrator.
        const std::optional<DemoUser> admin = userById(call.db, kAdminId);
        if (!admin)
            refuse(-3, QStringLiteral("账号不存在"));
        return ok(loginRecord(call.db, *admin), 1);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("sys/login/reset_password"), open,
                  [&service](DemoCall &call) { return resetPassword(service, call); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/register/available_zone"), open,
                  [](DemoCall &) { return ok(Json("globle_zone/")); });
    // The return type is spelled out because the body has no return statement, from which void
    // would be deduced.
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
