// Changing the goods' base data: classes, single colours and sizes, units, and the trade's
// standard colours and sizes a firm takes into its own.
#include "demo/demo_goods.h"

#include <QStringList>

namespace DemoGoods {

namespace {

const QString kClass = QStringLiteral("goods_class");
const QString kSku = QStringLiteral("sku");
const QString kUnit = QStringLiteral("unit");
const QString kBaseField = QStringLiteral("base_field");
const QString kAttr = QStringLiteral("attr");
const QString kAttrType = QStringLiteral("attr_type");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The name points to a UTF-8 string literal, so it stays valid for the whole run and needs no
// owner. It has to go through QString::fromUtf8 before it is compared with a stored name.
struct StdValue
{
    qint64 stdId;
    const char *name;
};

// The trade's standard values: colours (type 2) and sizes (type 1).
const QList<StdValue> &stdValues(qint64 type)
{
    // The lists are static, so the reference returned stays valid after the call. Colour and size
    // ids do not overlap: 1003 asked for as a size is not found.
    static const QList<StdValue> colors{{1001, "红色"}, {1002, "蓝色"},  {1003, "黑色"}, {1004, "白色"},
                                        {1005, "灰色"}, {1006, "黄色"},  {1007, "绿色"}, {1008, "紫色"},
                                        {1009, "粉色"}, {1010, "卡其色"}};
    static const QList<StdValue> sizes{{2001, "XS"}, {2002, "S"},   {2003, "M"},    {2004, "L"},
                                       {2005, "XL"}, {2006, "XXL"}, {2007, "XXXL"}, {2008, "均码"}};
    // Every type other than 2 gets the sizes, so callers run checkSkuType first to keep a wrong
    // type from being answered as sizes.
    return type == 2 ? colors : sizes;
}

// Gives a copy of the class record. Reading it after the check relies on refuse not returning, as
// many handlers here do. An id of zero or less is refused without a lookup, so callers must deal
// with the top level, parent 0, themselves.
Json classRecordOrRefuse(DemoDb &db, qint64 id)
{
    const std::optional<Json> c = id > 0 ? db.record(kClass, id) : std::nullopt;
    if (!c)
        refuse(-1, QStringLiteral("货品分类不存在"));
    return *c;
}

// Names must differ only among the classes of one parent: "Shirts" may stand under two parents but
// not twice under one. The comparison is exact, so callers trim the name first. self is the class
// being renamed, which may keep its own name; a new class passes 0.
void checkClassName(DemoDb &db, const QString &name, qint64 parent, qint64 self)
{
    if (name.isEmpty())
        refuse(-1, QStringLiteral("分类名称不能为空"));
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // takes two of the 50.
    if (name.size() > 50)
        refuse(-1, QStringLiteral("分类名称太长，不能超过50个字符"));
    for (const Json &c : db.records(kClass))
        if (intOf(c, "par_id") == parent && intOf(c, "id") != self && textOf(c, "name") == name)
            refuse(-1, QStringLiteral("分类【%1】已存在").arg(name));
}

// The packagings of a unit from what the unit editor sends: [{id?, name, unit_rate}].
Json specsOf(DemoDb &db, const Json &body, const Json &old)
{
    // The result is a full new list in the order sent, not a merge: a packaging of the old unit
    // that the body leaves out is dropped. At least one entry is required because saveUnit takes
    // the first as the default.
    const auto it = body.find("spec_list");
    if (it == body.end() || !it->is_array() || it->empty())
        refuse(-1, QStringLiteral("参数错误：spec_list"));
    Json out = Json::array();
    int sort = 0;
    for (const Json &s : *it) {
        const QString name = textOf(s, "name").trimmed();
        // The unit editor sends a variant's multiple as "rate".
        const double rate = s.contains("rate") ? realOf(s, "rate", 1) : realOf(s, "unit_rate", 1);
        if (name.isEmpty() || rate <= 0)
            refuse(-1, QStringLiteral("规格名称或换算率不正确"));
        // An id is kept only if the old unit already has it; any other is replaced by a new one.
        // With old ids 7 and 8, entries sent as 7, 9 and no id keep 7 and get two new ids. For a
        // new unit, old is an empty object, so every entry gets a new id.
        qint64 id = intOf(s, "id");
        bool known = false;
        for (const Json &o : old.value("spec_list", Json::array()))
            known = known || intOf(o, "id") == id;
        if (!known)
            id = db.nextId(QStringLiteral("spec"));
        out.push_back({{"id", id}, {"name", utf8(name)}, {"sort_id", ++sort}, {"unit_rate", rate}});
    }
    return out;
}

// Serves both the POST and the PUT of a unit. An edit starts from the stored record, so fields
// that are not set below survive and the record keeps its id. All checks, those in specsOf
// included, come before putRecord, so a refused request leaves the stored unit unchanged.
Json saveUnit(DemoDb &db, const Json &body, bool isNew)
{
    Json unit = Json::object();
    if (!isNew) {
        const qint64 id = intOf(body, "base_unit_id");
        const std::optional<Json> found = id > 0 ? db.record(kUnit, id) : std::nullopt;
        if (!found)
            refuse(-1, QStringLiteral("单位不存在"));
        unit = *found;
    }
    const QString name = textOf(body, "base_unit_name").trimmed();
    if (name.isEmpty() || name.size() > 50)
        refuse(-1, QStringLiteral("必须输入单位名称"));
    for (const Json &u : db.records(kUnit))
        if (intOf(u, "id") != intOf(unit, "id") && textOf(u, "name") == name)
            refuse(-1, QStringLiteral("单位【%1】已存在").arg(name));
    const qint64 type = intOf(body, "unit_type");
    if (type < 0 || type > 3)
        refuse(-1, QStringLiteral("参数错误：unit_type"));
    const Json specs = specsOf(db, body, unit);
    QStringList names;
    // A packaging of rate 1 is listed by its name alone, any other with its rate and the unit's
    // name. For the unit "pc", packagings "pc" at 1 and "Box" at 12 give "pc,Box(12pc)".
    for (const Json &s : specs)
        names << (realOf(s, "unit_rate") == 1
                      ? textOf(s, "name")
                      : QStringLiteral("%1(%2%3)").arg(textOf(s, "name")).arg(realOf(s, "unit_rate")).arg(name));
    unit["name"] = utf8(name);
    unit["unit_type"] = type;
    unit["dual_name"] = utf8(textOf(body, "dual_name").trimmed());
    unit["spec_list"] = specs;
    unit["spec_names"] = utf8(names.join(QLatin1Char(',')));
    // The first packaging sent becomes the default, whatever its rate. Reading index 0 is allowed
    // because specsOf refuses an empty list.
    unit["default_spec_id"] = intOf(specs[0], "id");
    unit["sys"] = false;
    unit["id"] = db.putRecord(kUnit, unit);
    return unit;
}

} // namespace

// Lets through only 1 (sizes) and 2 (colours). The handlers call it before they read or store by
// type, since stdValues and addSku do not check the number themselves.
void checkSkuType(qint64 type)
{
    if (type != 1 && type != 2)
        refuse(-1, QStringLiteral("参数错误：type_id"));
}

// A new colour or size in a group (the type's first group when none is given).
Json addSku(DemoDb &db, qint64 type, qint64 group, const QString &name, std::optional<qint64> stdId)
{
    // The handlers pass the name trimmed, so a name of blanks arrives here empty and is refused.
    if (name.isEmpty() || name.size() > 50)
        refuse(-1, QStringLiteral("名称不正确"));
    // The first group of the type in record order is taken. If the type has no group yet, group
    // keeps the value it came with and the new value is filed under that.
    if (group <= 0) {
        for (const Json &g : db.records(QStringLiteral("sku_group")))
            if (intOf(g, "type_id") == type) {
                group = intOf(g, "group_id");
                break;
            }
    } else {
        // A given group must exist and be of the same type; otherwise a size could be filed in a
        // colour group.
        const std::optional<Json> g = db.record(QStringLiteral("sku_group"), group);
        if (!g || intOf(*g, "type_id") != type)
            refuse(-1, QStringLiteral("分组不存在"));
    }
    // Case is ignored here, so "red" clashes with "Red", but only inside the same group: another
    // group of the type may hold the same name.
    for (const Json &v : db.records(kSku))
        if (intOf(v, "type_id") == type && intOf(v, "group_id") == group &&
            textOf(v, "name").compare(name, Qt::CaseInsensitive) == 0)
            refuse(-1, QStringLiteral("【%1】已存在").arg(name));
    // A new value comes after the group's others.
    qint64 sort = 0;
    // The highest sort_id is used, not the number of values, so gaps do no harm: after 1, 2 and 5
    // the new value gets 6. In an empty group it gets 1.
    for (const Json &v : db.records(kSku))
        if (intOf(v, "group_id") == group)
            sort = std::max(sort, intOf(v, "sort_id"));
    Json value{{"type_id", type}, {"group_id", group}, {"name", utf8(name)}, {"sort_id", sort + 1}, {"firm_id", 1}};
    // Without a standard value the key is left out altogether. firmSkusOfStd can still find such a
    // value by its name later and link it then.
    if (stdId)
        value["std_id"] = *stdId;
    value["id"] = db.putRecord(kSku, value);
    return value;
}


// Turns standard values into the firm's own, creating those it lacks. The result has one id for
// each id asked, in the same order, which the to_sku path needs to pair the two lists by index. An
// id asked twice gives the same firm value twice, because the first round stores the link that the
// second one finds.
QList<qint64> firmSkusOfStd(DemoDb &db, qint64 type, const QList<qint64> &stdIds)
{
    checkSkuType(type);
    QList<qint64> out;
    for (qint64 stdId : stdIds) {
        const QList<StdValue> &values = stdValues(type);
        const auto std =
            std::find_if(values.begin(), values.end(), [stdId](const StdValue &v) { return v.stdId == stdId; });
        if (std == values.end())
            refuse(-1, QStringLiteral("标准%1不存在：%2")
                           .arg(type == 2 ? QStringLiteral("颜色") : QStringLiteral("尺码"))
                           .arg(stdId));
        std::optional<qint64> found;
        // The records are read anew for each standard id, so values linked or added in an earlier
        // round are seen. v is a copy, because it may be changed and then stored.
        for (Json v : db.records(kSku)) {
            if (intOf(v, "type_id") != type)
                continue;
            // The link or the exact name is enough, and the first match wins. A firm's own "M"
            // without a std_id, asked for as 2003, is given that std_id and returned, so no second
            // "M" appears.
            if (intOf(v, "std_id") == stdId || textOf(v, "name") == QString::fromUtf8(std->name)) {
                found = intOf(v, "id");
                if (intOf(v, "std_id") != stdId) {
                    v["std_id"] = stdId;
                    db.putRecord(kSku, v);
                }
                break;
            }
        }
        // Group 0 makes addSku choose the first group of the type.
        if (!found)
            found = intOf(addSku(db, type, 0, QString::fromUtf8(std->name), stdId), "id");
        out << *found;
    }
    return out;
}

void installEditPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    service.route("POST", "base/goods_class/list", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 parent = intOf(b, "par_id");
        // Parent 0 is the top level and has no record, so only other parents are looked up.
        if (parent != 0)
            classRecordOrRefuse(call.db, parent);
        const QString name = textOf(b, "name").trimmed();
        checkClassName(call.db, name, parent, 0);
        // Only a numeric curr_id names the class to stand beside. When it is null or absent, the
        // new class is placed after all others.
        const std::optional<qint64> currId =
            b.contains("curr_id") && b["curr_id"].is_number() ? std::optional<qint64>(intOf(b, "curr_id")) : std::nullopt;
        // newClassSortId may move later siblings and store them, so the parent and the name are
        // checked before it runs. With siblings at 3 and 4 and curr_id naming the first, the
        // second moves to 5 and the new class gets 4.
        Json cls{{"name", utf8(name)}, {"par_id", parent}, {"sort_id", newClassSortId(call.db, parent, currId)}};
        cls["id"] = call.db.putRecord(kClass, cls, "name", nullptr, "par_id");
        // Set after the record is stored, so the count is part of the answer only. It is 0 because
        // a class just made has nothing under it.
        cls["son_count"] = 0;
        return ok(Json::array({cls}));
    });
    service.route("PUT", "base/goods_class/list", in, [](DemoCall &call) {
        Json cls = classRecordOrRefuse(call.db, intOf(call.body(), "id"));
        const QString name = textOf(call.body(), "name").trimmed();
        // The parent comes from the stored class, not from the body: this path renames a class and
        // does not move it. Passing its own id lets an unchanged name through.
        checkClassName(call.db, name, intOf(cls, "par_id"), intOf(cls, "id"));
        cls["name"] = utf8(name);
        call.db.putRecord(kClass, cls, "name", nullptr, "par_id");
        // The goods carry their class's name.
        for (Json g : call.db.records(QStringLiteral("goods")))
            if (intOf(g, "class_id") == intOf(cls, "id")) {
                // g is a copy, so the new name reaches the store only through the putRecord that
                // follows. Goods in sub-classes are left alone, as they carry the name of their
                // own class.
                g["class_name"] = utf8(name);
                call.db.putRecord(QStringLiteral("goods"), g);
            }
        return ok();
    });
    service.route("DELETE", "base/goods_class/list", in, [](DemoCall &call) {
        const Json cls = classRecordOrRefuse(call.db, intOf(call.body(), "id"));
        const qint64 id = intOf(cls, "id");
        if (id == 1)
            refuse(-1, QStringLiteral("默认分类不能删除"));
        // A class goes with the classes under it, unless goods are kept in any of them.
        const QSet<qint64> below = classAndBelow(call.db, id);
        // All goods are checked against the whole subtree before the first class is removed, so a
        // refusal here leaves the tree complete. Combos count as well, since the goods' type is
        // not looked at.
        for (const Json &g : call.db.records(QStringLiteral("goods")))
            if (below.contains(intOf(g, "class_id")))
                refuse(-1, QStringLiteral("分类【%1】下还有货品，不能删除").arg(textOf(cls, "name")));
        // below holds the class itself too, so it goes in the same loop. The set has no fixed
        // order, which does not matter because each class is removed by its own id.
        for (const qint64 gone : below)
            call.db.removeRecord(kClass, gone);
        return ok();
    });

    // One colour or size added by name.
    service.route("POST", "base/sku", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 type = intOf(b, "type_id");
        checkSkuType(type);
        // With no group_id the value goes to the first group of its type. A value typed in by name
        // gets no link to a standard one.
        const Json value = addSku(call.db, type, intOf(b, "group_id"), textOf(b, "name").trimmed(), std::nullopt);
        return ok(Json{{"id", intOf(value, "id")}});
    });

    // The firm's goods fields as its settings page saves them, kept in the order sent; the
    // configuration read answers them from then on.
    service.route("POST", "other/config/base_field", in, [](DemoCall &call) {
        const Json &b = call.body();
        const auto list = b.find("field_list");
        if (textOf(b, "field_type") != u"goods" || list == b.end() || !list->is_array())
            refuse(-1, QStringLiteral("参数错误：field_list"));
        // Every entry is checked before the old fields are removed, so one bad entry leaves the
        // earlier settings in place.
        for (const Json &entry : *list)
            if (!entry.is_object() || textOf(entry, "field_key").isEmpty())
                refuse(-1, QStringLiteral("参数错误：field_key"));
        // The old records go first because the new ones are numbered from 1 again. If three fields
        // replaced five without this, records 4 and 5 would remain.
        for (const Json &old : call.db.records(kBaseField))
            call.db.removeRecord(kBaseField, intOf(old, "id"));
        qint64 row = 0;
        for (const Json &entry : *list)
            call.db.putRecord(kBaseField, Json{{"id", ++row}, {"entry", entry}}, nullptr, nullptr);
        return ok();
    });

    // The public goods data of retail barcodes is not reachable offline: every code is unknown.
    service.route("GET", "base/cloud/goods", in,
                  [](DemoCall &) -> DemoAnswer {
        refuse(-1, QStringLiteral("没有找到该条码的货品"));
        return ok();
    });

    // A new colour or size group with its values.
    service.route("POST", "base/sku/list", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 type = intOf(b, "type_id");
        checkSkuType(type);
        // The editor lets the name be left empty.
        const QString name = textOf(b, "group_name").trimmed();
        if (name.size() > 50)
            refuse(-1, QStringLiteral("分组名称太长"));
        // Only named groups have to be unique within their type; any number of groups may have an
        // empty name.
        for (const Json &g : call.db.records(QStringLiteral("sku_group")))
            if (!name.isEmpty() && intOf(g, "type_id") == type && textOf(g, "group_name") == name)
                refuse(-1, QStringLiteral("分组【%1】已存在").arg(name));
        // The group is stored twice because its id is known only after the first putRecord. The
        // second one writes group_id, which addSku reads when it has to choose a group by itself.
        Json group{{"group_name", utf8(name)}, {"type_id", type}, {"sku_ids", Json::array()}};
        const qint64 id = call.db.putRecord(QStringLiteral("sku_group"), group, "group_name", nullptr);
        group["id"] = id;
        group["group_id"] = id;
        call.db.putRecord(QStringLiteral("sku_group"), group, "group_name", nullptr);
        // This must come after the group is stored, as addSku looks the group up and refuses one
        // it cannot find. The values get sort_id 1, 2, 3 in the order sent; entries that are not
        // objects are passed over.
        for (const Json &v : b.value("sku_list", Json::array()))
            if (v.is_object())
                addSku(call.db, type, id, textOf(v, "name").trimmed(), std::nullopt);
        return ok();
    });

    service.route("POST", "base/unit/list", in,
                  [](DemoCall &call) { return ok(Json::array({saveUnit(call.db, call.body(), true)})); });
    service.route("PUT", "base/unit/list", in,
                  [](DemoCall &call) { return ok(Json::array({saveUnit(call.db, call.body(), false)})); });
    service.route("DELETE", "base/unit/list", in, [](DemoCall &call) {
        // A list of ids goes first; the single "id" is read only when the list gives none.
        QList<qint64> ids = idsOf(call.body().value("id_list", Json()));
        if (ids.isEmpty())
            ids = idsOf(call.body().value("id", Json()));
        if (ids.isEmpty())
            refuse(-1, QStringLiteral("请选择要删除的单位"));
        for (qint64 id : ids) {
            const std::optional<Json> unit = call.db.record(kUnit, id);
            if (!unit)
                refuse(-1, QStringLiteral("单位不存在"));
            if (id == 1)
                refuse(-1, QStringLiteral("默认单位不能删除"));
            // Goods refer to their unit by unit_id, so a unit still in use must stay. Each id is
            // checked against all goods just before it is removed.
            for (const Json &g : call.db.records(QStringLiteral("goods")))
                if (intOf(g, "unit_id") == id)
                    refuse(-1, QStringLiteral("单位【%1】已被货品使用，不能删除").arg(textOf(*unit, "name")));
            call.db.removeRecord(kUnit, id);
        }
        return ok();
    });

    // A new packaging of a unit.
    service.route("POST", "base/unit/append_spec", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 unitId = intOf(b, "unit_id");
        const std::optional<Json> found = unitId > 0 ? call.db.record(kUnit, unitId) : std::nullopt;
        if (!found)
            refuse(-1, QStringLiteral("单位不存在"));
        Json unit = *found;
        const QString name = textOf(b, "spec_name").trimmed();
        const double rate = realOf(b, "spec_rate", 1);
        if (name.isEmpty() || name.size() > 50 || rate <= 0)
            refuse(-1, QStringLiteral("规格名称或换算率不正确"));
        // A name the unit already has is answered with the stored packaging, and nothing is
        // written. If "Box" exists at 12, a request for "Box" at 10 gets the old id and the rate
        // 12, so sending the same request again adds no second entry.
        for (const Json &s : unit.value("spec_list", Json::array()))
            if (textOf(s, "name") == name)
                return ok(Json{{"id", intOf(s, "id")}, {"name", utf8(name)}, {"unit_rate", realOf(s, "unit_rate", 1)}});
        const qint64 id = call.db.nextId(QStringLiteral("spec"));
        // The size is read before the entry is added, so a unit with two packagings gives the new
        // one sort_id 3. If the unit has no list yet, push_back turns the null into an array and
        // the count starts at 1.
        unit["spec_list"].push_back(
            {{"id", id}, {"name", utf8(name)}, {"sort_id", unit["spec_list"].size() + 1}, {"unit_rate", rate}});
        unit["spec_names"] = utf8(textOf(unit, "spec_names") + u',' + name);
        call.db.putRecord(kUnit, unit);
        return ok(Json{{"id", id}, {"name", utf8(name)}, {"unit_rate", rate}});
    });


    // The trade's standard values: groups to pick from, and the firm's own values for picks.
    service.route("GET", "base/std/sku_group", in, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        checkSkuType(type);
        Json list = Json::array();
        QStringList names;
        for (const StdValue &v : stdValues(type)) {
            // The id is null because a standard value is not yet one of the firm's; to_sku takes
            // the std_id and answers the firm's id.
            list.push_back({{"id", nullptr}, {"std_id", v.stdId}, {"name", v.name}});
            names << QString::fromUtf8(v.name);
        }
        return ok(Json::array({Json{{"group_id", type == 2 ? 1001 : 2001},
                                    {"group_name", type == 2 ? "标准颜色" : "标准尺码"},
                                    {"sku_list", list},
                                    {"sku_str", utf8(names.join(QLatin1Char(',')))}}}));
    });
    service.route("POST", "base/std/to_sku", in, [](DemoCall &call) {
        const qint64 type = intOf(call.body(), "sku_type");
        const QList<qint64> stdIds = idsOf(call.body().value("std_list", Json()));
        // The type from the body is checked inside this call, even when no standard ids were sent;
        // the answer is then an empty list.
        const QList<qint64> ids = firmSkusOfStd(call.db, type, stdIds);
        Json rows = Json::array();
        // Both lists are walked by one index, which works because firmSkusOfStd keeps order and
        // length. The record is read without a test since each id was found or stored a moment
        // ago.
        for (int i = 0; i < ids.size(); ++i) {
            const Json v = *call.db.record(kSku, ids[i]);
            rows.push_back({{"id", ids[i]}, {"std_id", stdIds[i]}, {"name", utf8(textOf(v, "name"))}});
        }
        return ok(rows);
    });
    // The trade offers no standard attribute values: the firm's own values of the type, in their
    // order, narrowed by "q".
    service.route("GET", "base/std/attr", in, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        const QString q = call.text("q").trimmed();
        QList<Json> rows;
        for (const Json &a : call.db.records(kAttr))
            if (intOf(a, "type_id") == type && (q.isEmpty() || textOf(a, "name").contains(q, Qt::CaseInsensitive)))
                rows << a;
        // The sort is stable, so values with an equal sort_id stay in record order and do not
        // change pages between requests.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Json &a, const Json &b) { return intOf(a, "sort_id") < intOf(b, "sort_id"); });
        // The editor's sheet asks for every value of a type at once, beyond the lists' usual cap.
        const qint64 size = call.integer("page_size", 1000);
        // The limit is checked on the 64-bit number, before it is narrowed to int for pageRows.
        // 1000 passes and 1001 is refused.
        if (size < 1 || size > 1000)
            refuse(-1, QStringLiteral("参数错误：page_size"));
        Json out = Json::array();
        for (const Json &row : pageRows(rows, call.page(), int(size)))
            out.push_back(row);
        return ok(std::move(out));
    });
    // A new attribute type ("type_id" null) or a new name and choice mode of one.
    service.route("POST", "base/attr/type", in, [](DemoCall &call) {
        const Json &b = call.body();
        const QString name = textOf(b, "type_name").trimmed();
        if (name.isEmpty())
            refuse(-1, QStringLiteral("请输入类型名称"));
        const qint64 id = intOf(b, "type_id");
        for (const Json &t : call.db.records(kAttrType))
            if (intOf(t, "id") != id && textOf(t, "name") == name)
                refuse(-1, QStringLiteral("属性类型【%1】已存在").arg(name));
        const auto flag = b.find("multi");
        // Only a JSON true switches multiple choice on; the text "true", the number 1 or a missing
        // key all mean off. The type is tested before get<bool>, which would throw on another
        // type.
        const bool multi = flag != b.end() && flag->is_boolean() && flag->get<bool>();
        Json type{{"name", utf8(name)}, {"multi", multi}, {"class_id", 0}, {"valid", true}};
        if (id > 0) {
            const std::optional<Json> known = call.db.record(kAttrType, id);
            if (!known)
                refuse(-1, QStringLiteral("属性类型不存在"));
            // The stored record takes the place of the fresh one, so its id and the fields not
            // sent here are kept, and putRecord updates it instead of adding another type.
            type = *known;
            type["name"] = utf8(name);
            type["multi"] = multi;
        }
        const qint64 saved = call.db.putRecord(kAttrType, type, "name", nullptr);
        return ok(Json{{"id", saved}});
    });
    // A new value of a type ("id" null, POST) or a new name of one (PUT).
    const auto saveAttr = [](DemoCall &call, bool adding) {
        const Json &b = call.body();
        const QString name = textOf(b, "name").trimmed();
        if (name.isEmpty())
            refuse(-1, QStringLiteral("请输入名称"));
        const qint64 type = intOf(b, "type_id");
        if (!call.db.record(kAttrType, type))
            refuse(-1, QStringLiteral("属性类型不存在"));
        // Zero for a new value, so any id in the body of a POST is ignored. For a rename, the
        // value's own id takes it out of the duplicate check below.
        const qint64 id = adding ? 0 : intOf(b, "id");
        for (const Json &a : call.db.records(kAttr))
            if (intOf(a, "type_id") == type && intOf(a, "id") != id && textOf(a, "name") == name)
                refuse(-1, QStringLiteral("【%1】已存在").arg(name));
        // sort_id counts the values of all types together: with seven stored in all, the next gets
        // 8, whatever its type. Only the order inside a type is used when they are listed.
        Json value{{"name", utf8(name)},
                   {"sort_id", call.db.recordCount(kAttr) + 1},
                   {"sys", false},
                   {"type_id", type},
                   {"std", false}};
        if (!adding) {
            // A rename must name the type the value already belongs to; a PUT cannot move it to
            // another. The stored record is then kept whole, its place included, and only the name
            // changes.
            const std::optional<Json> known = call.db.record(kAttr, id);
            if (!known || intOf(*known, "type_id") != type)
                refuse(-1, QStringLiteral("辅助属性不存在"));
            value = *known;
            value["name"] = utf8(name);
        }
        return ok(Json{{"id", call.db.putRecord(kAttr, value, "name", nullptr)}});
    };
    // saveAttr is captured by value because the handlers run after this function has returned and
    // its local variables are gone.
    service.route("POST", "base/attr/list", in, [saveAttr](DemoCall &call) { return saveAttr(call, true); });
    service.route("PUT", "base/attr/list", in, [saveAttr](DemoCall &call) { return saveAttr(call, false); });
}

} // namespace DemoGoods
