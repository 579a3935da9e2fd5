#pragma once

// What the parties area's files share: reading members of a request body strictly, shaping kept
// records into the client's records, and the firm's fixed ids.

#include "demo/demo_json.h"
#include "demo/demo_service.h"

#include <QDateTime>
#include <QStringList>

namespace DemoParties {

inline constexpr qint64 kFirmId = 1;
inline constexpr qint64 kDefaultCustomerId = 1;
// Customers and suppliers share one id space: the client reads a partner by id alone.
inline constexpr qint64 kDefaultSupplierId = 21;
inline constexpr qint64 kDefaultWhseId = 1;
inline constexpr qint64 kDefaultLevelId = 1;
inline constexpr qint64 kDefaultShopId = 1;
inline constexpr qint64 kAdminOwnerId = 1;

using DemoJson::badMember;
using DemoJson::nowText;

inline bool present(const Json &body, const char *key)
{
    return DemoJson::memberOf(body, key) != nullptr;
}

// An id member: absent or null give 0; a number or a text of digits is the id; anything else
// refuses the request.
inline qint64 memberId(const Json &body, const char *key)
{
    return DemoJson::integerOf(body, key).value_or(0);
}

// A text member; names are at most 100 characters, lists of ids 2000, other texts 500.
inline std::optional<QString> memberText(const Json &body, const char *key)
{
    const std::optional<QString> text = DemoJson::textOf(body, key);
    const QByteArrayView k(key);
    if (text && text->size() > (k.endsWith("name") ? 100 : k.endsWith("_list") ? 2000 : 500))
        refuse(-1, QStringLiteral("参数错误：%1 过长").arg(QLatin1String(key)));
    return text;
}

// A number member; the supplier editor sends amounts as texts, which are read too.
inline std::optional<double> memberNumber(const Json &body, const char *key)
{
    return DemoJson::numberOf(body, key);
}

inline std::optional<bool> memberFlag(const Json &body, const char *key)
{
    return DemoJson::flagOf(body, key);
}

// A status member: 1 (or true) enabled, 0 (or false) disabled.
inline std::optional<int> memberStatus(const Json &body, const char *key = "status")
{
    const std::optional<bool> on = memberFlag(body, key);
    if (!on)
        return std::nullopt;
    return *on ? 1 : 0;
}

// A list of ids: a JSON array of integers, or a text of ids joined by ",".
inline QList<qint64> memberIds(const Json &body, const char *key)
{
    QList<qint64> out;
    if (!present(body, key))
        return out;
    const Json &v = body[key];
    if (v.is_array()) {
        for (const Json &e : v) {
            if (!e.is_number_integer())
                badMember(key);
            out << e.get<qint64>();
        }
        return out;
    }
    if (!v.is_string())
        badMember(key);
    return DemoJson::idsOfText(QString::fromStdString(v.get<std::string>()), key);
}

// Ids in a query value: "1,0", "[1,0]", "[]" or empty.
inline QList<qint64> queryIds(const DemoCall &call, const char *key)
{
    QString text = call.text(key).trimmed();
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    return DemoJson::idsOfText(text, key);
}

// One page of rows, for lists the client asks in pages larger than the usual (the firm's
// warehouse list is loaded in one page of 1000).
inline DemoAnswer pageUpTo(const QList<Json> &rows, const DemoCall &call, int fallbackSize, int largest)
{
    const qint64 size = call.integer("page_size", fallbackSize);
    if (size < 1 || size > largest)
        refuse(-1, QStringLiteral("参数错误：page_size"));
    Json out = Json::array();
    for (const Json &row : pageRows(rows, call.page(), int(size)))
        out.push_back(row);
    return ok(std::move(out));
}

// A kept record in the shape of a client record R: what R reads, written back by R's writer.
template <class R> Json shaped(const Json &kept)
{
    auto read = R::fromJson(kept);
    return read.ok() ? read.value().toJson() : kept;
}

inline QString textOf(const Json &record, const char *key)
{
    return jsonMemberText(record, key);
}

inline qint64 idOf(const Json &record, const char *key = "id")
{
    return record.is_object() && record.contains(key) && record[key].is_number_integer() ? record[key].get<qint64>()
                                                                                         : 0;
}

// The number of bills naming the id in one of the columns of the bills area's table "bill";
// 0 while there is no such table.
inline qint64 billsNaming(DemoDb &db, std::initializer_list<const char *> columns, qint64 id)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bill'")).isValid())
        return 0;
    QStringList where;
    QVariantList binds;
    for (const char *c : columns) {
        where << QStringLiteral("%1 = ?").arg(QLatin1String(c));
        binds << id;
    }
    return db.scalar(QStringLiteral("SELECT count(*) FROM bill WHERE ") + where.join(QStringLiteral(" OR ")), binds)
        .toLongLong();
}

// The request's sort ("asc" or "desc" with a member name) applied to rows; rows whose member is
// equal keep their order.
void sortRows(QList<Json> &rows, const DemoCall &call, const QStringList &allowed);

// The partners' half of the area (customers, suppliers, labels, addresses) and the rest (warehouses,
// price levels, staff, institutions, account subjects).
void schemaPartners(DemoDb &db);
void seedPartners(DemoDb &db);
void installPartners(DemoService &service);
void schemaBase(DemoDb &db);
void seedBase(DemoDb &db);
void installBase(DemoService &service);
// The kept partner of the id (of the kind, when given); refuses the request when there is none.
Json partnerOrRefuse(DemoDb &db, qint64 id, std::optional<int> type = std::nullopt);
// Refuses a partner that names a price level, salesperson or label the firm does not have.
void refuseUnknownRefs(DemoDb &db, const Json &tp);
// Batch edits of customers and suppliers.
void installBatchPaths(DemoService &service);
// Who uses a label, address recognition and customer points.
void installLabelPaths(DemoService &service);
// The online shop's visitors asking to become customers.
void seedApplies(DemoDb &db);
void installApplyPaths(DemoService &service);
// What the customer editor reads beside the partner paths (the points a customer holds).
void installCustomerInfoPaths(DemoService &service);

} // namespace DemoParties
