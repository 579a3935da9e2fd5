/*
 * Keeps the demo service's data in one SQLite connection and turns database errors into
 * DemoFailure. open() prepares the connection, then makes the tables, the seeds and the seeded
 * mark in one transaction, so they are kept together or not at all. The record, counter and stock
 * methods build on exec() and scalar(), which throw, so an error reaches the code that rolls back.
 * Records are stored as whole JSON texts with a few columns copied out of them. The transaction
 * flag lets open() tell whether there is anything to undo.
 */
#include "demo/demo_db.h"

#include "demo/demo_mall.h"
#include "demo/demo_service.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

// The text is kept twice: as a std::string for what(), which a handler of std::exception reads,
// and as a QString in message.
DemoFailure::DemoFailure(qint64 c, const QString &m, int s)
    : std::runtime_error(m.toStdString()), code(c), message(m), status(s)
{
}

namespace {

// Qt knows connections by name within the process, so each open() takes a new number; two
// databases open at once must not share a name.
QAtomicInteger<int> g_connections;

const char *kCoreSchema[] = {
    ("CREATE TABLE IF NOT EXISTS record (kind TEXT NOT NULL, id INTEGER NOT NULL, name TEXT, code TEXT, "
     "parent INTEGER, json TEXT NOT NULL, PRIMARY KEY (kind, id))"),
    "CREATE INDEX IF NOT EXISTS record_code ON record (kind, code)",
    "CREATE TABLE IF NOT EXISTS counter (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)",
    // Stock on hand per goods, SKU (0: the goods has none), warehouse and batch ("" for none).
    ("CREATE TABLE IF NOT EXISTS stock (goods_id INTEGER NOT NULL, sku_id INTEGER NOT NULL DEFAULT 0, "
     "whse_id INTEGER NOT NULL, batch TEXT NOT NULL DEFAULT '', qty REAL NOT NULL DEFAULT 0, "
     "cost REAL NOT NULL DEFAULT 0, PRIMARY KEY (goods_id, sku_id, whse_id, batch))"),
};

// An invalid QVariant is bound as SQL NULL. Integers stay integers so that the column compares by
// number, not as text, where "10" would come before "9".
QVariant columnOf(const Json &value, const char *key)
{
    if (!key || !value.is_object() || !value.contains(key) || value[key].is_null())
        return QVariant();
    const Json &v = value[key];
    if (v.is_number_integer())
        return QVariant(v.get<qint64>());
    return QVariant(jsonValueText(v));
}

} // namespace

Json jsonFromText(const QString &text)
{
    // With exceptions turned off, a parse error yields a discarded value, which is turned into a
    // plain null here.
    Json out = Json::parse(text.toStdString(), nullptr, false);
    return out.is_discarded() ? Json() : out;
}

QString textOfJson(const Json &value)
{
    return QString::fromStdString(writeJsonText(value));
}

DemoDb::~DemoDb()
{
    // The order matters: the member handle has to be dropped before removeDatabase(), since Qt
    // warns about a connection still in use while a copy of it exists.
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

Result<std::unique_ptr<DemoDb>> DemoDb::open(const QString &file, bool reset)
{
    const bool memory = file == QLatin1String(":memory:");
    if (!memory) {
        const QFileInfo info(file);
        if (!QDir().mkpath(info.absolutePath()))
            return Error{QStringLiteral("cannot make the folder of %1").arg(file)};
        if (reset && info.exists() && !QFile::remove(file))
            return Error{QStringLiteral("cannot delete %1").arg(file)};
    }
    // Must be asked before opening, because SQLite creates a missing file and it would then look
    // old.
    const bool fresh = memory || !QFileInfo::exists(file);
    std::unique_ptr<DemoDb> db(new DemoDb);
    db->m_file = file;
    db->m_connection = QStringLiteral("demo-%1").arg(g_connections.fetchAndAddRelaxed(1));
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_connection);
    if (!db->m_db.isValid())
        return Error{QStringLiteral("the Qt SQLite driver is missing (package libqt6sql6-sqlite)")};
    db->m_db.setDatabaseName(file);
    if (!db->m_db.open())
        return Error{QStringLiteral("cannot open %1: %2").arg(file, db->m_db.lastError().text())};
    try {
        db->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // The table is looked up first, because selecting from a missing meta table would throw.
        // An existing file without the mark is seeded as well.
        const bool seeded =
            db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'meta'")).toInt() > 0 &&
            db->scalar(QStringLiteral("SELECT value FROM meta WHERE key = 'seeded'")).toString() == u"1";
        db->begin();
        for (const char *statement : kCoreSchema)
            db->exec(QString::fromLatin1(statement));
        DemoAccounts::schema(*db);
        DemoParties::schema(*db);
        DemoBase::schema(*db);
        DemoBills::schema(*db);
        DemoTemplates::schema(*db);
        DemoMall::schema(*db);
        if (fresh || !seeded) {
            DemoAccounts::seed(*db);
            DemoParties::seed(*db);
            DemoBase::seed(*db);
            DemoBills::seed(*db);
            DemoMall::seed(*db);
            db->exec(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('seeded', '1')"));
            db->m_created = true;
        }
        db->commit();
    } catch (const DemoFailure &f) {
        if (db->inTransaction())
            db->rollback();
        return Error{QStringLiteral("cannot prepare %1: %2").arg(file, f.message)};
    }
    return db;
}

QSqlQuery DemoDb::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        throw DemoFailure(-1, QStringLiteral("database: %1").arg(q.lastError().text()));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw DemoFailure(-1, QStringLiteral("database: %1").arg(q.lastError().text()));
    return q;
}

QSqlQuery DemoDb::scan(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db);
    // Has to be set before the query runs; the caller can then step through the rows with next()
    // but not go back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DemoFailure(-1, QStringLiteral("database: %1").arg(q.lastError().text()));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw DemoFailure(-1, QStringLiteral("database: %1").arg(q.lastError().text()));
    return q;
}

QVariant DemoDb::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

void DemoDb::begin()
{
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through the work. The flag is set after the statement succeeded.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void DemoDb::commit()
{
    exec(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void DemoDb::rollback()
{
    // Bypasses exec() so that a failing ROLLBACK does not throw while another failure is being
    // handled.
    m_inTransaction = false;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

qint64 DemoDb::nextId(const QString &counter)
{
    exec(QStringLiteral("INSERT INTO counter (name, value) VALUES (?, 1) "
                        "ON CONFLICT (name) DO UPDATE SET value = value + 1"),
         {counter});
    return scalar(QStringLiteral("SELECT value FROM counter WHERE name = ?"), {counter}).toLongLong();
}

std::optional<Json> DemoDb::record(const QString &kind, qint64 id)
{
    const QVariant text = scalar(QStringLiteral("SELECT json FROM record WHERE kind = ? AND id = ?"), {kind, id});
    // No row gives nullopt, while a row with unreadable JSON gives a null Json inside the
    // optional.
    if (!text.isValid())
        return std::nullopt;
    return jsonFromText(text.toString());
}

QList<Json> DemoDb::records(const QString &kind)
{
    QSqlQuery q = exec(QStringLiteral("SELECT json FROM record WHERE kind = ? ORDER BY id"), {kind});
    QList<Json> out;
    while (q.next())
        out.append(jsonFromText(q.value(0).toString()));
    return out;
}

qint64 DemoDb::putRecord(const QString &kind, Json value, const char *nameKey, const char *codeKey,
                         const char *parentKey)
{
    if (!value.is_object())
        throw DemoFailure(-1, QStringLiteral("%1: the record is no object").arg(kind));
    qint64 id = value.contains("id") && value["id"].is_number_integer() ? value["id"].get<qint64>() : 0;
    // Example: ids 1 to 5 were set by hand and the counter is new. nextId() gives 1, top is 5, so
    // the record gets 6 and the counter is set to 6; the next one gets 7. The id is also written
    // into the JSON, so text and key agree.
    if (id <= 0) {
        // Ids of seeded records may be chosen by hand: the counter passes them.
        const qint64 top =
            scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM record WHERE kind = ?"), {kind}).toLongLong();
        id = nextId(QStringLiteral("record:") + kind);
        if (id <= top) {
            id = top + 1;
            exec(QStringLiteral("UPDATE counter SET value = ? WHERE name = ?"), {id, QStringLiteral("record:") + kind});
        }
        value["id"] = id;
    }
    // A record with the same kind and id is replaced as a whole. The columns come from this call's
    // keys, so a null key leaves its column NULL even if it was filled before.
    exec(QStringLiteral("INSERT OR REPLACE INTO record (kind, id, name, code, parent, json) VALUES (?, ?, ?, ?, ?, ?)"),
         {kind, id, columnOf(value, nameKey), columnOf(value, codeKey), columnOf(value, parentKey), textOfJson(value)});
    return id;
}

bool DemoDb::removeRecord(const QString &kind, qint64 id)
{
    return exec(QStringLiteral("DELETE FROM record WHERE kind = ? AND id = ?"), {kind, id}).numRowsAffected() > 0;
}

qint64 DemoDb::recordCount(const QString &kind)
{
    return scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = ?"), {kind}).toLongLong();
}

double DemoDb::stockQty(qint64 goodsId, std::optional<qint64> skuId, qint64 whseId)
{
    QString sql = QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE goods_id = ?");
    QVariantList binds{goodsId};
    // A skuId of 0 is a filter of its own, the rows of goods without SKU; only an empty optional
    // sums over all SKUs.
    if (skuId) {
        sql += QStringLiteral(" AND sku_id = ?");
        binds << *skuId;
    }
    if (whseId > 0) {
        sql += QStringLiteral(" AND whse_id = ?");
        binds << whseId;
    }
    return scalar(sql, binds).toDouble();
}

void DemoDb::moveStock(qint64 goodsId, qint64 skuId, qint64 whseId, const QString &batch, double delta, double cost)
{
    // Example: a row with qty 10 and cost 5, moved by -3 with cost 0, ends with qty 7 and cost 5.
    // A null batch is bound as "", because NULL would break the NOT NULL column and would not meet
    // the existing row's key.
    exec(QStringLiteral("INSERT INTO stock (goods_id, sku_id, whse_id, batch, qty, cost) VALUES (?, ?, ?, ?, ?, ?) "
                        "ON CONFLICT (goods_id, sku_id, whse_id, batch) DO UPDATE SET qty = qty + excluded.qty, "
                        "cost = CASE WHEN excluded.cost > 0 THEN excluded.cost ELSE cost END"),
         {goodsId, skuId, whseId, batch.isNull() ? QStringLiteral("") : batch, delta, cost});
}
