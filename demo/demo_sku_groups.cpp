// Changing and deleting colour and size groups, and moving a value to the front of its group.
// A value that a bill uses is never deleted: the refusal (code -1) names that bill.
#include "demo/demo_goods.h"
#include "demo/demo_service.h"

#include <QSet>
#include <QSqlQuery>

namespace DemoGoods {

namespace {

const QString kSku = QStringLiteral("sku");
const QString kGroup = QStringLiteral("sku_group");

Json groupOrRefuse(DemoDb &db, qint64 type, qint64 groupId)
{
    const std::optional<Json> g = groupId > 0 ? db.record(kGroup, groupId) : std::nullopt;
    if (!g || intOf(*g, "type_id") != type)
        refuse(-1, QStringLiteral("分组不存在"));
    return *g;
}

QList<Json> valuesOf(DemoDb &db, qint64 groupId)
{
    QList<Json> out;
    for (const Json &v : db.records(kSku))
        if (intOf(v, "group_id") == groupId)
            out << v;
    return out;
}

// The first bill with a line of the value (a colour is the stock SKU's high part, a size its low
// part), as the refusal names it; none when no bill uses it.
std::optional<DemoAnswer> usedByBill(DemoDb &db, qint64 type, const Json &value)
{
    const qint64 id = intOf(value, "id");
    const QString where = type == 2 ? QStringLiteral("l.sku_id / 100000 = ?")
                                    : QStringLiteral("l.sku_id > 0 AND l.sku_id % 100000 = ?");
    QSqlQuery q = db.exec(QStringLiteral("SELECT b.id, b.type_id, b.code FROM bill_line l JOIN bill b ON b.id = l.bill_id "
                                         "WHERE %1 ORDER BY b.id LIMIT 1")
                              .arg(where),
                          {id});
    if (!q.next())
        return std::nullopt;
    DemoAnswer refusal;
    refusal.code = -1;
    refusal.msg = QStringLiteral("【%1】已被单据┋%2┋使用，不能删除").arg(textOf(value, "name"), q.value(2).toString());
    refusal.data = Json{{"id", q.value(0).toLongLong()}, {"type_id", q.value(1).toLongLong()}};
    return refusal;
}

} // namespace

void installSkuPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    // A changed group: its name and its values in the order sent. Values left out are deleted,
    // unless a bill uses one; nothing changes then.
    service.route("PUT", "base/sku/list", in, [](DemoCall &call) -> DemoAnswer {
        const Json &b = call.body();
        const qint64 type = intOf(b, "type_id");
        checkSkuType(type);
        const qint64 groupId = intOf(b, "group_id");
        Json group = groupOrRefuse(call.db, type, groupId);
        const QString name = textOf(b, "group_name").trimmed();
        if (name.size() > 50)
            refuse(-1, QStringLiteral("分组名称太长"));
        for (const Json &g : call.db.records(kGroup))
            if (!name.isEmpty() && intOf(g, "type_id") == type && intOf(g, "group_id") != groupId &&
                textOf(g, "group_name") == name)
                refuse(-1, QStringLiteral("分组【%1】已存在").arg(name));
        const Json sent = b.value("sku_list", Json::array());
        if (!sent.is_array())
            refuse(-1, QStringLiteral("参数错误：sku_list"));
        QSet<qint64> kept;
        for (const Json &entry : sent) {
            if (!entry.is_object())
                refuse(-1, QStringLiteral("参数错误：sku_list"));
            if (const qint64 id = intOf(entry, "id"); id > 0)
                kept.insert(id);
        }
        const QList<Json> before = valuesOf(call.db, groupId);
        QSet<qint64> own;
        for (const Json &v : before) {
            own.insert(intOf(v, "id"));
            if (!kept.contains(intOf(v, "id")))
                if (std::optional<DemoAnswer> refusal = usedByBill(call.db, type, v))
                    return *refusal;
        }
        for (const qint64 id : kept)
            if (!own.contains(id))
                refuse(-1, QStringLiteral("规格不存在"));
        for (const Json &v : before)
            if (!kept.contains(intOf(v, "id")))
                call.db.removeRecord(kSku, intOf(v, "id"));
        qint64 sort = 0;
        for (const Json &entry : sent) {
            const QString valueName = textOf(entry, "name").trimmed();
            const qint64 id = intOf(entry, "id");
            Json value;
            if (id > 0) {
                if (valueName.isEmpty() || valueName.size() > 50)
                    refuse(-1, QStringLiteral("名称不正确"));
                value = *call.db.record(kSku, id);
                value["name"] = valueName.toStdString();
            } else {
                value = addSku(call.db, type, groupId, valueName, std::nullopt);
            }
            value["sort_id"] = ++sort;
            call.db.putRecord(kSku, value);
        }
        group["group_name"] = name.toStdString();
        call.db.putRecord(kGroup, group, "group_name", nullptr);
        return ok();
    });

    // A group with all its values, unless a bill uses one of them.
    service.route("DELETE", "base/sku/list", in, [](DemoCall &call) -> DemoAnswer {
        const Json &b = call.body();
        const qint64 type = intOf(b, "type_id");
        checkSkuType(type);
        const qint64 groupId = intOf(b, "group_id");
        groupOrRefuse(call.db, type, groupId);
        const QList<Json> values = valuesOf(call.db, groupId);
        for (const Json &v : values)
            if (std::optional<DemoAnswer> refusal = usedByBill(call.db, type, v))
                return *refusal;
        for (const Json &v : values)
            call.db.removeRecord(kSku, intOf(v, "id"));
        call.db.removeRecord(kGroup, groupId);
        return ok();
    });

    // A value to the front of its group.
    service.route("POST", "base/sku/top", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 type = intOf(b, "type_id");
        checkSkuType(type);
        const qint64 groupId = intOf(b, "group_id");
        groupOrRefuse(call.db, type, groupId);
        const std::optional<Json> found = call.db.record(kSku, intOf(b, "id"));
        if (!found || intOf(*found, "group_id") != groupId)
            refuse(-1, QStringLiteral("规格不存在"));
        qint64 first = intOf(*found, "sort_id");
        for (const Json &v : valuesOf(call.db, groupId))
            first = std::min(first, intOf(v, "sort_id"));
        Json value = *found;
        value["sort_id"] = first - 1;
        call.db.putRecord(kSku, value);
        return ok();
    });
}

} // namespace DemoGoods
