#pragma once

#include "util/json.h"
#include "util/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

// A refusal of the demo service: the envelope's code and message. Thrown inside a request's
// handler only; the service catches it, rolls the request's transaction back and answers it.
struct DemoFailure : std::runtime_error
{
    DemoFailure(qint64 code, const QString &message, int status = 200);
    qint64 code;
    QString message;
    int status;
};

// The demo service's database: one SQLite file, one connection, one transaction per request.
//
// Most records are kept whole, as the JSON the client reads, in the table "record" under a kind
// ("goods", "customer", "warehouse", ...) and an id; the columns beside the JSON (name, code,
// parent) are what lists search and sort by. Areas that need more (bills, their lines, stock,
// accounts) make tables of their own in their schema step.
class DemoDb
{
public:
    ~DemoDb();
    DemoDb(const DemoDb &) = delete;
    DemoDb &operator=(const DemoDb &) = delete;

    // Opens (and with reset first deletes) the file; makes the schema of every area and seeds
    // the demo firm when the file was new. ":memory:" gives a database that lives with the object.
    static Result<std::unique_ptr<DemoDb>> open(const QString &file, bool reset = false);

    const QString &file() const { return m_file; }
    // True when open() made the schema (and seeded): the file was new or reset.
    bool created() const { return m_created; }

    // Runs one statement with positional binds ("?"); a failure throws DemoFailure(-1, ...).
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    // exec() for one pass over many rows: the rows are not kept as they are read.
    QSqlQuery scan(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // The next value of a named counter (ids of a kind, bill numbers), starting at 1.
    qint64 nextId(const QString &counter);

    // The kept records.
    std::optional<Json> record(const QString &kind, qint64 id);
    // Every record of a kind, by id.
    QList<Json> records(const QString &kind);
    // Keeps a record: a value without an "id" above 0 gets the next id of its kind. The columns
    // name, code and parent are read from the given members (absent ones stay empty).
    // Returns the id.
    qint64 putRecord(const QString &kind, Json value, const char *nameKey = "name", const char *codeKey = "code",
                     const char *parentKey = nullptr);
    bool removeRecord(const QString &kind, qint64 id);
    qint64 recordCount(const QString &kind);

    // Stock on hand (table "stock"): the sum over batches, over every SKU when skuId is none and
    // over every warehouse when whseId is 0.
    double stockQty(qint64 goodsId, std::optional<qint64> skuId = std::nullopt, qint64 whseId = 0);
    // Adds delta (negative: takes away) to one stock row; a cost above 0 becomes the row's cost.
    void moveStock(qint64 goodsId, qint64 skuId, qint64 whseId, const QString &batch, double delta, double cost = 0);

private:
    DemoDb() = default;
    QSqlDatabase m_db;
    QString m_connection;
    QString m_file;
    bool m_created = false;
    bool m_inTransaction = false;
};

// Reads a JSON text kept in the database; an unreadable text gives null.
Json jsonFromText(const QString &text);
QString textOfJson(const Json &value);
