/*
 * Registers the routes that delete an attribute type, delete a single attribute value and move a
 * value to the top of its type. Goods carry their attributes inside their own record, as an "attr"
 * array of groups with a type_id and an attr_list, so both deletions also rewrite the goods,
 * through stripFromGoods. The handlers make their checks before the first write and rely on
 * refuse() not returning.
 */
#include "demo/demo_goods.h"
#include "demo/demo_service.h"

#include <algorithm>

namespace DemoGoods {

namespace {

const QString kAttr = QStringLiteral("attr");
const QString kAttrType = QStringLiteral("attr_type");
const QString kGoods = QStringLiteral("goods");

// Whether a goods carries any value of the type.
bool carriesType(const Json &goods, qint64 typeId)
{
    const auto attrs = goods.find("attr");
    if (attrs == goods.end() || !attrs->is_array())
        return false;
    return std::any_of(attrs->begin(), attrs->end(),
                       [typeId](const Json &group) { return intOf(group, "type_id") == typeId; });
}

// The goods' attribute groups without the type's, and without the value valueId in the rest;
// true when anything went.
bool stripAttrs(Json &goods, std::optional<qint64> typeId, std::optional<qint64> valueId)
{
    const auto attrs = goods.find("attr");
    if (attrs == goods.end() || !attrs->is_array())
        return false;
    bool changed = false;
    Json kept = Json::array();
    // Works on a copy of each group, because attrs still points into goods; goods itself is
    // assigned only after the loop.
    for (Json group : *attrs) {
        if (typeId && intOf(group, "type_id") == *typeId) {
            changed = true;
            continue;
        }
        if (valueId && group.contains("attr_list") && group["attr_list"].is_array()) {
            Json values = Json::array();
            for (const Json &v : group["attr_list"])
                if (intOf(v, "id") != *valueId)
                    values.push_back(v);
            // Has to compare sizes before the next line overwrites the old list.
            changed = changed || values.size() != group["attr_list"].size();
            group["attr_list"] = values;
            // A group that loses its last value goes as a whole: taking value 5 out of groups [1,
            // 2] and [5] leaves only the first. A group that was empty already is left out too,
            // but that alone does not count as a change.
            if (values.empty())
                continue;
        }
        kept.push_back(group);
    }
    if (changed)
        goods["attr"] = kept;
    return changed;
}

void stripFromGoods(DemoDb &db, std::optional<qint64> typeId, std::optional<qint64> valueId)
{
    for (Json g : db.records(kGoods))
        if (stripAttrs(g, typeId, valueId))
            db.putRecord(kGoods, g);
}

} // namespace

void installAttrPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    // A type goes with its values; one that goods carry only when forced, and then out of the
    // goods as well.
    service.route("DELETE", "base/attr/type", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 id = intOf(b, "id");
        if (!call.db.record(kAttrType, id))
            refuse(-2, QStringLiteral("属性类型不存在"));
        const bool force = boolOf(b, "force");
        // Scans before anything is written, so a refused call leaves the type, its values and the
        // goods as they were.
        if (!force)
            for (const Json &g : call.db.records(kGoods))
                if (carriesType(g, id))
                    refuse(-1, QStringLiteral("有货品使用了此类属性"));
        stripFromGoods(call.db, id, std::nullopt);
        for (const Json &a : call.db.records(kAttr))
            if (intOf(a, "type_id") == id)
                call.db.removeRecord(kAttr, intOf(a, "id"));
        call.db.removeRecord(kAttrType, id);
        return ok();
    });
    // A value goes, out of the goods that carry it too.
    service.route("DELETE", "base/attr/list", in, [](DemoCall &call) {
        const qint64 id = intOf(call.body(), "id");
        if (!call.db.record(kAttr, id))
            refuse(-1, QStringLiteral("辅助属性不存在"));
        stripFromGoods(call.db, std::nullopt, id);
        call.db.removeRecord(kAttr, id);
        return ok();
    });
    // A value comes first among its type's.
    service.route("POST", "base/attr/top", in, [](DemoCall &call) {
        const Json &b = call.body();
        std::optional<Json> value = call.db.record(kAttr, intOf(b, "id"));
        // A value that exists under another type is refused just like a missing one.
        if (!value || intOf(*value, "type_id") != intOf(b, "type_id"))
            refuse(-1, QStringLiteral("辅助属性不存在"));
        // Starting at 0 makes the new sort_id negative: values at 1, 2, 3 give -1, and the next
        // call gives -2. The moved value is part of the scan, so moving it up again lowers it once
        // more.
        qint64 lowest = 0;
        for (const Json &a : call.db.records(kAttr))
            if (intOf(a, "type_id") == intOf(*value, "type_id"))
                lowest = std::min(lowest, intOf(a, "sort_id"));
        (*value)["sort_id"] = lowest - 1;
        call.db.putRecord(kAttr, *value, "name", nullptr);
        return ok();
    });
}

} // namespace DemoGoods
