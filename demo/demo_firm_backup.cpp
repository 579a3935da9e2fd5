// The firm's main account, its server backups and the clearing of its data.
//
// A backup is a copy of every table of the firm's data in the same database, the tables named
// "backup_<seq>__" followed by the table's name; the table "backup" lists them. The sessions and
// the verification codes are the logins' state, not the firm's data: they are neither copied nor
// restored, so that the user who restores stays logged in.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"
#include "support/standin_cipher.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace DemoAccounts {

namespace {

// The server keeps this many backups; a new one pushes out the oldest beyond.
constexpr int kKeptBackups = 5;

const QString kCopyPrefix = QStringLiteral("backup_");

// The list of backups is made with the first backup, so that a database that never had one
// stays as it was made.
bool hasBackups(DemoDb &db)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'backup'")).isValid();
}

void backupSchema(DemoDb &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS backup (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "name TEXT NOT NULL UNIQUE)"));
}

QString copyPrefix(qint64 seq)
{
    return kCopyPrefix + QString::number(seq) + QStringLiteral("__");
}

QString quoted(const QString &table)
{
    return u'"' + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The tables of the firm's data: all but SQLite's own, the logins' state and the backups.
QStringList dataTables(DemoDb &db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.startsWith(QLatin1String("sqlite_")) || name == QLatin1String("session") ||
            name == QLatin1String("sent_code") || name == QLatin1String("backup") || name.startsWith(kCopyPrefix))
            continue;
        out << name;
    }
    return out;
}

// The tables a backup copied, by the name of the table copied.
QStringList copiedTables(DemoDb &db, qint64 seq)
{
    const QString prefix = copyPrefix(seq);
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                         "substr(name, 1, length(?)) = ? ORDER BY name"),
                          {prefix, prefix});
    while (q.next())
        out << q.value(0).toString().mid(prefix.size());
    return out;
}

void dropBackup(DemoDb &db, qint64 seq)
{
    for (const QString &table : copiedTables(db, seq))
        db.exec(QStringLiteral("DROP TABLE %1").arg(quoted(copyPrefix(seq) + table)));
    db.exec(QStringLiteral("DELETE FROM backup WHERE seq = ?"), {seq});
}

DemoAnswer backupList(DemoCall &call)
{
    Json names = Json::array();
    if (!hasBackups(call.db))
        return ok(std::move(names));
    QSqlQuery q = call.db.exec(QStringLiteral("SELECT name FROM backup ORDER BY seq DESC"));
    while (q.next())
        names.push_back(q.value(0).toString().toStdString());
    return ok(std::move(names));
}

DemoAnswer makeBackup(DemoCall &call)
{
    DemoDb &db = call.db;
    // The client always names the suffix; a request without one is no backup request.
    const std::optional<QString> suffix = DemoJson::textOf(call.body(), "suffix");
    if (!suffix)
        DemoJson::badMember("suffix");
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'_' + *suffix;
    backupSchema(db);
    // A second backup within the same second replaces the first.
    const QVariant same = db.scalar(QStringLiteral("SELECT seq FROM backup WHERE name = ?"), {name});
    if (same.isValid())
        dropBackup(db, same.toLongLong());
    db.exec(QStringLiteral("INSERT INTO backup (name) VALUES (?)"), {name});
    const qint64 seq = db.scalar(QStringLiteral("SELECT seq FROM backup WHERE name = ?"), {name}).toLongLong();
    for (const QString &table : dataTables(db))
        db.exec(
            QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(quoted(copyPrefix(seq) + table), quoted(table)));

    QList<qint64> beyond;
    QSqlQuery old =
        db.exec(QStringLiteral("SELECT seq FROM backup ORDER BY seq DESC LIMIT -1 OFFSET ?"), {kKeptBackups});
    while (old.next())
        beyond << old.value(0).toLongLong();
    for (qint64 s : beyond)
        dropBackup(db, s);
    return ok();
}

DemoAnswer restoreBackup(DemoCall &call)
{
    DemoDb &db = call.db;
    const QString name = bodyText(call.body(), "file_name");
    const QVariant seq =
        hasBackups(db) ? db.scalar(QStringLiteral("SELECT seq FROM backup WHERE name = ?"), {name}) : QVariant();
    if (!seq.isValid())
        refuse(-1, QStringLiteral("备份不存在"));
    // The tables come back in any order; the references are checked once all are back.
    db.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    const QString prefix = copyPrefix(seq.toLongLong());
    const QStringList copied = copiedTables(db, seq.toLongLong());
    for (const QString &table : dataTables(db))
        db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
    for (const QString &table : copied)
        db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoted(table), quoted(prefix + table)));
    return ok();
}

bool bodyFlag(const Json &body, const char *key)
{
    const Json *v = DemoJson::memberOf(body, key);
    if (!v)
        return false;
    if (!v->is_boolean())
        DemoJson::badMember(key);
    return v->get<bool>();
}

void removeKinds(DemoDb &db, const QStringList &kinds)
{
    for (const QString &kind : kinds)
        db.exec(QStringLiteral("DELETE FROM record WHERE kind = ?"), {kind});
}

// Removes the records of the kind but the system's own (the default warehouse).
void removeAllButSystem(DemoDb &db, const QString &kind)
{
    for (const Json &r : db.records(kind)) {
        const bool sys = r.contains("sys") && r["sys"].is_boolean() && r["sys"].get<bool>();
        if (!sys && r.contains("id") && r["id"].is_number_integer())
            db.removeRecord(kind, r["id"].get<qint64>());
    }
}

DemoAnswer initFirm(const DemoService &service, DemoCall &call)
{
    const Json &body = call.body();
    // The server, not the client, is where the main account is checked.
    const std::optional<QString> code = decipherSent(body.value("code", Json()), service.aesKey(), service.aesIv());
    if (!code || *code != mainAccount(call.db))
        refuse(-1, QStringLiteral("主账号不正确"));
    DemoDb &db = call.db;
    // Bills, stock and the money totals always go.
    for (const char *table : {"bill_line", "bill_move", "bill_money", "bill_log", "bill", "stock", "subject_balance"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(QString::fromLatin1(table))));
    if (bodyFlag(body, "del_goods"))
        removeKinds(db, {QStringLiteral("goods"), QStringLiteral("combo_part"), QStringLiteral("price_track")});
    if (bodyFlag(body, "del_unit"))
        removeKinds(db, {QStringLiteral("unit")});
    if (bodyFlag(body, "del_class"))
        removeKinds(db, {QStringLiteral("goods_class")});
    if (bodyFlag(body, "del_sku"))
        removeKinds(db, {QStringLiteral("sku"), QStringLiteral("sku_group")});
    if (bodyFlag(body, "del_attr"))
        removeKinds(db, {QStringLiteral("attr"), QStringLiteral("attr_type")});
    if (bodyFlag(body, "del_whse"))
        removeAllButSystem(db, QStringLiteral("warehouse"));
    if (bodyFlag(body, "del_tp"))
        removeKinds(db, {QStringLiteral("tp"), QStringLiteral("tp_address"), QStringLiteral("tp_label")});
    if (bodyFlag(body, "del_subject"))
        db.exec(QStringLiteral("DELETE FROM subject WHERE sys = 0"));
    return ok();
}

} // namespace

void installBackupPaths(DemoService &service)
{
    // Told only to the main account and the administrators (the rights layer sees to it).
    service.route(QStringLiteral("GET"), QStringLiteral("sys/login/main_code"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return ok(Json(mainAccount(call.db).toStdString())); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/firm/get_backup"), DemoAccess::SignedIn, backupList);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/firm/backup"), DemoAccess::SignedIn, makeBackup);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/firm/restore"), DemoAccess::SignedIn, restoreBackup);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/firm/init"), DemoAccess::SignedIn,
                  [&service](DemoCall &call) { return initFirm(service, call); });
}

} // namespace DemoAccounts
