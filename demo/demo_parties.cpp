/*
 * Keeps the customers and suppliers of the demo service, with their labels and addresses, as JSON
 * records, and answers the requests that list, save, merge, pin and delete them. Both kinds share
 * one record kind and differ by their "type" member. A save starts from the kept record or a new
 * one, lays the sent members over it and passes through keep, which checks name and references
 * before writing. Lists go through partnersFound and are then shaped for the caller. Seeding must
 * run after the price levels and staff exist, since partners refer to both by id.
 */
#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

#include "entity/base/customer_address_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_label_entity.h"
#include "entity/base/customer_level_count_entity.h"
#include "entity/base/label_group_entity.h"
#include "entity/base/supplier_entity.h"
#include "entity/base/tp_entity.h"

#include <algorithm>

namespace DemoParties {

void schema(DemoDb &db)
{
    schemaBase(db);
    schemaPartners(db);
}

void seed(DemoDb &db)
{
    // Price levels and staff first: the partners name them.
    seedBase(db);
    seedPartners(db);
    // The shop's visitors name customers.
    seedApplies(db);
}

void install(DemoService &service)
{
    installBase(service);
    installPartners(service);
    installBatchPaths(service);
    installLabelPaths(service);
    installApplyPaths(service);
    installCustomerInfoPaths(service);
}

// Sorts by the member named in "asc", or in "desc" when "asc" is not sent. A name outside the
// allowed list leaves the rows in the order they came, so a caller cannot sort by an arbitrary
// member.
void sortRows(QList<Json> &rows, const DemoCall &call, const QStringList &allowed)
{
    const bool asc = call.has("asc");
    const QString key = asc ? call.text("asc") : call.text("desc");
    if (key.isEmpty() || !allowed.contains(key))
        return;
    const std::string k = key.toStdString();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        // A row without the member takes part as a null value. Two numbers are compared as
        // numbers, so 9 comes before 10; any other pair is compared as text, where "10" would come
        // before "9".
        const Json &x = a.contains(k) ? a[k] : Json();
        const Json &y = b.contains(k) ? b[k] : Json();
        bool less = false;
        if (x.is_number() && y.is_number())
            less = x.get<double>() < y.get<double>();
        else
            less = jsonValueText(x) < jsonValueText(y);
        // Descending order needs its own "greater" and cannot use "not less": a comparator must
        // answer false for equal rows, and stable_sort then leaves them in their former order.
        bool greater = false;
        if (x.is_number() && y.is_number())
            greater = x.get<double>() > y.get<double>();
        else
            greater = jsonValueText(x) > jsonValueText(y);
        return asc ? less : greater;
    });
}

namespace {

constexpr int kCustomer = kCustomerSide;
constexpr int kSupplier = kSupplierSide;
const QString &kTp = kPartnerKind;
const QString kLabel = QStringLiteral("tp_label");
const QString kAddress = QStringLiteral("tp_address");

QString kindName(int type)
{
    return type == kCustomer ? QStringLiteral("客户") : QStringLiteral("供应商");
}

} // namespace

// Fetches a partner or ends the request. With a type given, a supplier's id asked for as a
// customer is refused just like an unknown id; without one, both kinds are accepted. The last line
// dereferences the result, so it relies on refuse not returning.
Json partnerOrRefuse(DemoDb &db, qint64 id, std::optional<int> type)
{
    const std::optional<Json> tp = id > 0 ? db.record(kTp, id) : std::nullopt;
    if (!tp || (type && idOf(*tp, "type") != *type))
        refuse(-1, QStringLiteral("%1不存在：%2").arg(type ? kindName(*type) : QStringLiteral("往来单位")).arg(id));
    return *tp;
}

namespace {

// A name is one partner's of its kind: a second customer (or supplier) of that name is refused.
void refuseTakenName(DemoDb &db, const QString &name, int type, qint64 ownId)
{
    // The parent column holds a partner's type here, so a customer and a supplier may share a
    // name. The partner's own id is left out of the search, or saving it again under its old name
    // would be refused.
    const QVariant other = db.scalar(QStringLiteral("SELECT id FROM record WHERE kind = ? AND name = ? AND parent = ? "
                                                    "AND id <> ?"),
                                     {kTp, name, type, ownId});
    if (other.isValid())
        refuse(-1, QStringLiteral("%1名称【%2】已存在").arg(kindName(type), name));
}

// Looks up the kept labels in the order of the partner's label_ids. An id whose label no longer
// exists is passed over, so the result can be shorter than the list of ids.
QList<Json> labelsOf(DemoDb &db, const Json &tp)
{
    QList<Json> out;
    if (tp.contains("label_ids") && tp["label_ids"].is_array()) {
        for (const Json &id : tp["label_ids"]) {
            if (id.is_number_integer()) {
                if (auto label = db.record(kLabel, id.get<qint64>()))
                    out << *label;
            }
        }
    }
    return out;
}

QList<Json> addressesOf(DemoDb &db, qint64 tpId)
{
    QList<Json> out;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT json FROM record WHERE kind = ? AND parent = ? ORDER BY id"), {kAddress, tpId});
    while (q.next())
        out << jsonFromText(q.value(0).toString());
    return out;
}

// The members a customer row carries beside the kept ones: the names of its level, salesperson
// and labels, its labels and its addresses.
Json customerRow(DemoDb &db, const Json &tp)
{
    Json row = tp;
    // A level of 0 or a level that is no longer kept simply leaves the row without level_name; the
    // salesperson below is treated in the same way.
    if (const qint64 level = idOf(tp, "level_id")) {
        if (auto l = db.record(QStringLiteral("price_level"), level))
            row["level_name"] = (*l)["name"];
    }
    if (const qint64 owner = idOf(tp, "owner_id")) {
        if (auto o = db.record(kStaffKind, owner))
            row["owner_name"] = (*o)["name"];
    }
    QStringList names;
    Json labels = Json::array();
    for (const Json &l : labelsOf(db, tp)) {
        names << textOf(l, "name");
        labels.push_back(shaped<CustomerDataLabel>(l));
    }
    // The row carries its labels twice: "labels" is the names joined by commas, while "label" is
    // the array of shaped label objects.
    row["labels"] = names.join(u',').toStdString();
    row["label"] = labels;
    Json addresses = Json::array();
    for (const Json &a : addressesOf(db, idOf(tp)))
        addresses.push_back(shaped<CustomerDataAddr>(a));
    row["addr"] = addresses;
    return shaped<CustomerData>(row);
}

Json supplierRow(DemoDb &db, const Json &tp)
{
    Json row = tp;
    QStringList names;
    for (const Json &l : labelsOf(db, tp))
        names << textOf(l, "name");
    row["labels"] = names.join(u',').toStdString();
    return shaped<SupplierData>(row);
}

bool contains(const Json &tp, const QString &q)
{
    return textOf(tp, "name").contains(q, Qt::CaseInsensitive) || textOf(tp, "tel").contains(q);
}

QList<qint64> labelIdsOf(const Json &tp)
{
    QList<qint64> out;
    if (tp.contains("label_ids") && tp["label_ids"].is_array()) {
        for (const Json &id : tp["label_ids"])
            if (id.is_number_integer())
                out << id.get<qint64>();
    }
    return out;
}

// Both bounds are inclusive and a bound that was not sent does not limit. With a minimum of 100
// and a maximum of 500, the values 100 and 500 pass and 99.5 does not.
bool withinBound(const DemoCall &call, const char *minKey, const char *maxKey, double value)
{
    if (call.has(minKey) && value < call.real(minKey))
        return false;
    if (call.has(maxKey) && value > call.real(maxKey))
        return false;
    return true;
}

// The partners of one kind that the list query asks for: "id", "q", "status", "label_id",
// "label_list", "level_list", the debt and discount bounds and the creation dates.
QList<Json> partnersFound(DemoCall &call, std::optional<int> type, const QList<qint64> &types = {})
{
    const qint64 id = call.integer("id");
    // An id that is sent but not positive is refused, because the loop below filters by id only
    // when it is positive; a sent 0 would otherwise list every partner.
    if (call.has("id") && id <= 0)
        refuse(-1, QStringLiteral("参数错误：id"));
    const QString q = call.text("q").trimmed();
    const std::optional<qint64> status = call.has("status") ? std::optional(call.integer("status")) : std::nullopt;
    const qint64 labelId = call.integer("label_id");
    const QList<qint64> labelList = queryIds(call, "label_list");
    const QList<qint64> levelList = queryIds(call, "level_list");
    const QString minDate = call.text("min_date");
    const QString maxDate = call.text("max_date");
    QList<Json> out;
    for (const Json &tp : call.db.records(kTp)) {
        if (id > 0 && idOf(tp) != id)
            continue;
        const qint64 t = idOf(tp, "type");
        // The single type and the list of types both apply when both are given, so a partner has
        // to satisfy the two together.
        if ((type && t != *type) || (!types.isEmpty() && !types.contains(t)))
            continue;
        if (!q.isEmpty() && !contains(tp, q))
            continue;
        // 2 stands for every status.
        if (status && *status != 2 && idOf(tp, "status") != *status)
            continue;
        const QList<qint64> labels = labelIdsOf(tp);
        if (labelId > 0 && !labels.contains(labelId))
            continue;
        // One shared label is enough here: a label_list of 1 and 4 finds a partner labelled 4 and
        // 7. The single label_id above is a separate condition that must hold as well.
        if (!labelList.isEmpty() &&
            std::none_of(labelList.begin(), labelList.end(), [&](qint64 l) { return labels.contains(l); }))
            continue;
        if (!levelList.isEmpty() && !levelList.contains(idOf(tp, "level_id")))
            continue;
        // A partner without these members is judged as owing 0 and having a discount of 1.
        if (!withinBound(call, "min_debt", "max_debt", tp.value("debt", 0.0)) ||
            !withinBound(call, "min_discount", "max_discount", tp.value("discount", 1.0)))
            continue;
        // The first ten characters are the date part of the stored time. Year, month and day stand
        // in that order with leading zeros, so comparing as text is comparing by date, and the
        // whole day of max_date is included.
        const QString day = textOf(tp, "create_time").left(10);
        if ((!minDate.isEmpty() && day < minDate) || (!maxDate.isEmpty() && day > maxDate))
            continue;
        out << tp;
    }
    sortRows(out, call,
             {QStringLiteral("create_time"), QStringLiteral("debt"), QStringLiteral("name"), QStringLiteral("id"),
              QStringLiteral("birthday")});
    return out;
}

} // namespace

// Checks that the level, the salesperson and each label a partner names are kept records. An id of
// 0 means none and passes. It only reads, so keep can call it before anything is written.
void refuseUnknownRefs(DemoDb &db, const Json &tp)
{
    if (const qint64 level = idOf(tp, "level_id"); level && !db.record(QStringLiteral("price_level"), level))
        refuse(-1, QStringLiteral("报价类型不存在：%1").arg(level));
    if (const qint64 owner = idOf(tp, "owner_id"); owner && !db.record(kStaffKind, owner))
        refuse(-1, QStringLiteral("业务员不存在：%1").arg(owner));
    for (const qint64 label : labelIdsOf(tp)) {
        if (!db.record(kLabel, label))
            refuse(-1, QStringLiteral("属性不存在：%1").arg(label));
    }
}

namespace {

// The record a save starts from: the kept one for an id, a new one of the kind otherwise.
Json startOfSave(DemoDb &db, const Json &body, int type)
{
    // A negative id is a bad parameter, a positive one must belong to a partner of this very type,
    // and 0 starts a new record.
    const qint64 id = memberId(body, "id");
    if (id < 0)
        badMember("id");
    if (id > 0)
        return partnerOrRefuse(db, id, type);
    // The new record has no id yet; callers take the one that keep returns. Both balances start at
    // 0, so the first opening balance put on it becomes the running balance too.
    return Json{{"type", type},
                {"status", 1},
                {"sys", false},
                {"debt", 0.0},
                {"ini_debt", 0.0},
                {"discount", 1.0},
                {"create_time", nowText().toStdString()},
                {"source", 0},
                {"comment", ""},
                {"tel", ""},
                {"email", ""},
                {"label_ids", Json::array()}};
}

// Overwrites a member only when memberText yields a text, so a member left out of the request
// keeps its stored value. Texts are trimmed here, which lets later checks for an empty name also
// catch one made of spaces.
void putText(Json &tp, const Json &body, const char *key)
{
    if (auto v = memberText(body, key))
        tp[key] = v->trimmed().toStdString();
}

// The opening balance changes the running one by the same amount.
void putOpening(Json &tp, std::optional<double> opening)
{
    if (!opening)
        return;
    // With an opening balance of 1000 and a running one of 1500, a new opening of 1200 gives 1500
    // + 200 = 1700. Sending the same opening again adds 0, so repeated saves do not move the debt.
    const double before = tp.value("ini_debt", 0.0);
    tp["ini_debt"] = *opening;
    tp["debt"] = tp.value("debt", 0.0) + (*opening - before);
}

// The common last step of the partner saves: name, uniqueness and references are checked first,
// and the record is written only when all of them hold. Returns the id under which it is stored,
// which is how callers learn the id of a new partner.
qint64 keep(DemoDb &db, Json tp)
{
    const QString name = textOf(tp, "name").trimmed();
    const int type = int(idOf(tp, "type"));
    if (name.isEmpty())
        refuse(-1, type == kCustomer ? QStringLiteral("必须输入客户名") : QStringLiteral("必须输入供应商名"));
    refuseTakenName(db, name, type, idOf(tp));
    refuseUnknownRefs(db, tp);
    // The queries in this file look for a partner's name, telephone and type in the columns name,
    // code and parent. Each write of a partner therefore passes these same three member names in
    // this order; with others, the name check, the telephone check and the level counts would miss
    // it.
    return db.putRecord(kTp, std::move(tp), "name", "tel", "type");
}

// Replaces a customer's addresses by the list sent with it; an address keeps its id when it was
// already the customer's.
void keepAddresses(DemoDb &db, qint64 tpId, const Json &body)
{
    QList<qint64> kept;
    for (const Json &a : DemoJson::objectsOf(body, "addr_list")) {
        Json address = shaped<CustomerAddressData>(a);
        const qint64 id = memberId(a, "id");
        const std::optional<Json> old = id > 0 ? db.record(kAddress, id) : std::nullopt;
        // An id that is unknown or belongs to another customer is replaced by null, so the address
        // is stored as a new one instead of taking over the other customer's record.
        address["id"] = old && idOf(*old, "tp_id") == tpId ? Json(id) : Json(nullptr);
        address["tp_id"] = tpId;
        address["firm_id"] = kFirmId;
        kept << db.putRecord(kAddress, address, "linkman", "tel", "tp_id");
    }
    // Read again after the writes: the new addresses are in the result, but their ids are in kept,
    // so only the ones missing from the sent list go. An empty list removes all of the customer's
    // addresses.
    for (const Json &a : addressesOf(db, tpId)) {
        if (!kept.contains(idOf(a)))
            db.removeRecord(kAddress, idOf(a));
    }
}

DemoAnswer saveCustomer(DemoCall &call)
{
    const Json &body = call.body();
    Json tp = startOfSave(call.db, body, kCustomer);
    putText(tp, body, "name");
    putText(tp, body, "tel");
    putText(tp, body, "email");
    putText(tp, body, "comment");
    putText(tp, body, "birthday");
    putText(tp, body, "img");
    putOpening(tp, memberNumber(body, "ini_debt"));
    if (auto d = memberNumber(body, "discount"))
        tp["discount"] = *d;
    if (present(body, "level_id"))
        tp["level_id"] = memberId(body, "level_id");
    // Three cases: left out keeps the salesperson, present sets it, and named in the body without
    // passing present clears it to null. The level above has only the first two.
    if (body.contains("owner_id"))
        tp["owner_id"] = present(body, "owner_id") ? Json(memberId(body, "owner_id")) : Json(nullptr);
    if (auto status = memberStatus(body))
        tp["status"] = *status;
    if (present(body, "settle_days"))
        tp["settle_days"] = memberId(body, "settle_days");
    // The sent list replaces the old one as a whole. It is not merged, so a caller has to send the
    // labels that should stay as well.
    if (body.contains("label_list"))
        tp["label_ids"] = jsonOf(memberIds(body, "label_list"));
    // The partner is stored before its addresses because a new customer has no id until then, and
    // each address needs it as tp_id.
    const qint64 id = keep(call.db, tp);
    if (present(body, "addr_list"))
        keepAddresses(call.db, id, body);
    // The record is read back from the store, so the answer shows what was kept, including the id
    // of a new customer.
    return ok(Json::array({customerRow(call.db, *call.db.record(kTp, id))}));
}

DemoAnswer saveSupplier(DemoCall &call)
{
    const Json &body = call.body();
    Json tp = startOfSave(call.db, body, kSupplier);
    putText(tp, body, "name");
    putText(tp, body, "tel");
    putText(tp, body, "email");
    putText(tp, body, "comment");
    // The supplier editor sends the opening payable under "debt".
    putOpening(tp, memberNumber(body, "debt"));
    if (auto d = memberNumber(body, "discount"))
        tp["discount"] = *d;
    if (auto status = memberStatus(body))
        tp["status"] = *status;
    // Here the label ids come under label_id_str, where the customer save reads label_list; both
    // end up in label_ids.
    if (body.contains("label_id_str"))
        tp["label_ids"] = jsonOf(memberIds(body, "label_id_str"));
    const qint64 id = keep(call.db, tp);
    return ok(Json::array({supplierRow(call.db, *call.db.record(kTp, id))}));
}

// A partner added by name from a bill's partner picker.
DemoAnswer addPartner(DemoCall &call)
{
    const Json &body = call.body();
    const qint64 type = present(body, "tp_type") ? memberId(body, "tp_type") : kCustomer;
    // startOfSave writes the type into the new record as given, so any value but the two kinds has
    // to be stopped before it.
    if (type != kCustomer && type != kSupplier)
        badMember("tp_type");
    // An empty object is passed instead of the body, so an id in the request is ignored and this
    // path always starts a new partner.
    Json tp = startOfSave(call.db, Json::object(), int(type));
    putText(tp, body, "name");
    putText(tp, body, "tel");
    if (type == kCustomer)
        tp["level_id"] = present(body, "level_id") ? memberId(body, "level_id") : kDefaultLevelId;
    return ok(Json{{"id", keep(call.db, tp)}});
}

// Changes the members sent that are not null.
DemoAnswer changePartner(DemoCall &call)
{
    const Json &body = call.body();
    // No type is passed, so this serves customers and suppliers alike. keep then checks the
    // changed name against other partners of the same kind.
    Json tp = partnerOrRefuse(call.db, memberId(body, "id"));
    putText(tp, body, "name");
    putText(tp, body, "tel");
    putText(tp, body, "email");
    keep(call.db, tp);
    return ok();
}

void refuseDefault(const Json &tp)
{
    if (tp.value("sys", false))
        refuse(-1, QStringLiteral("系统默认%1【%2】不能删除").arg(kindName(int(idOf(tp, "type"))), textOf(tp, "name")));
}

DemoAnswer deletePartners(DemoCall &call)
{
    const QList<qint64> ids = memberIds(call.body(), "id_list");
    if (ids.isEmpty())
        refuse(-1, QStringLiteral("参数错误：id_list"));
    for (const qint64 id : ids) {
        const Json tp = partnerOrRefuse(call.db, id);
        refuseDefault(tp);
        // Its bills would be left naming nobody.
        if (billsNaming(call.db, {"tp_id"}, id) > 0)
            refuse(
                -1,
                QStringLiteral("%1【%2】已有单据，不能删除").arg(kindName(int(idOf(tp, "type"))), textOf(tp, "name")));
        // Addresses refer to their partner only by tp_id, and removing the partner's record is a
        // separate step, so they are removed here one by one.
        for (const Json &a : addressesOf(call.db, id))
            call.db.removeRecord(kAddress, idOf(a));
        call.db.removeRecord(kTp, id);
    }
    return ok();
}

// Merges one partner into another of its kind: its bills, balances, addresses and labels go to
// the other, and it goes.
DemoAnswer mergePartners(DemoCall &call)
{
    const Json &body = call.body();
    const qint64 srcId = memberId(body, "src_id");
    const qint64 dstId = memberId(body, "dst_id");
    const Json src = partnerOrRefuse(call.db, srcId);
    Json dst = partnerOrRefuse(call.db, dstId);
    if (srcId == dstId)
        refuse(-1, QStringLiteral("合并客户相同！无需合并。"));
    if (idOf(src, "type") != idOf(dst, "type"))
        refuse(-1, QStringLiteral("客户和供应商不能合并"));
    // Only the source is checked, because only the source is deleted. The default partner can
    // still be the one that others are merged into.
    refuseDefault(src);
    if (billsNaming(call.db, {"tp_id"}, srcId) > 0) {
        // The partner's id stands in a bill twice, in the tp_id column and inside its JSON, and
        // both have to move together. The JSON is rewritten only when it is valid and names the
        // source; otherwise it stays as it is while the column still changes. The values bind in
        // order as new id, old id, new id, old id.
        call.db.exec(QStringLiteral("UPDATE bill SET tp_id = ?, json = CASE WHEN json_valid(json) AND "
                                    "json_extract(json, '$.tp_id') = ? THEN json_set(json, '$.tp_id', ?) ELSE json END "
                                    "WHERE tp_id = ?"),
                     {dstId, srcId, dstId, srcId});
    }
    dst["debt"] = dst.value("debt", 0.0) + src.value("debt", 0.0);
    dst["ini_debt"] = dst.value("ini_debt", 0.0) + src.value("ini_debt", 0.0);
    // The target's labels come first and only missing ones are added: 1 and 4 merged with 4 and 7
    // give 1, 4, 7.
    QList<qint64> labels = labelIdsOf(dst);
    for (const qint64 l : labelIdsOf(src))
        if (!labels.contains(l))
            labels << l;
    dst["label_ids"] = jsonOf(labels);
    call.db.putRecord(kTp, dst, "name", "tel", "type");
    // Each address keeps its own id and only changes its customer. The default flag is dropped so
    // that the target's own default address is not joined by a second one.
    for (Json a : addressesOf(call.db, srcId)) {
        a["tp_id"] = dstId;
        a["def_address"] = false;
        call.db.putRecord(kAddress, a, "linkman", "tel", "tp_id");
    }
    call.db.removeRecord(kTp, srcId);
    return ok();
}

// The mere presence of top_time marks a partner as pinned, which is why unpinning erases the
// member instead of emptying it. Pinning again renews the time and so moves the partner to the
// front of the pinned list.
DemoAnswer pin(DemoCall &call, bool on)
{
    const qint64 id = call.integer("id");
    Json tp = partnerOrRefuse(call.db, id);
    if (on)
        tp["top_time"] = nowText().toStdString();
    else
        tp.erase("top_time");
    call.db.putRecord(kTp, tp, "name", "tel", "type");
    return ok(on ? Json() : Json(id));
}

DemoAnswer pinned(DemoCall &call)
{
    const std::optional<qint64> type = call.has("type") ? std::optional(call.integer("type")) : std::nullopt;
    QList<Json> rows;
    for (const Json &tp : call.db.records(kTp)) {
        if (tp.contains("top_time") && (!type || idOf(tp, "type") == *type))
            rows << tp;
    }
    // Latest pin first. The times are compared as text, so the order depends on nowText giving
    // texts that sort by time.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "top_time") > textOf(b, "top_time"); });
    Json out = Json::array();
    for (const Json &tp : rows)
        out.push_back(shaped<TpData>(tp));
    return ok(out);
}

// Answers the name of the partner with the lowest id that already has this telephone, or an empty
// text. Both kinds are searched, so a supplier's number is also reported for a customer. An empty
// number is not looked up, since many partners have none and would match each other.
DemoAnswer duplicateTel(DemoCall &call)
{
    const QString tel = call.text("tel").trimmed();
    const qint64 id = call.integer("id");
    if (!tel.isEmpty()) {
        const QVariant name = call.db.scalar(
            QStringLiteral("SELECT name FROM record WHERE kind = ? AND code = ? AND id <> ? ORDER BY id"),
            {kTp, tel, id});
        if (name.isValid())
            return ok(name.toString().toStdString());
    }
    return ok("");
}

// Counts the customers on each price level with one query per level. A level without customers is
// still listed, with a count of 0.
DemoAnswer levelCount(DemoCall &call)
{
    Json out = Json::array();
    for (const Json &level : call.db.records(QStringLiteral("price_level"))) {
        const qint64 n = call.db
                             .scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = ? AND parent = ? AND "
                                                    "json_extract(json, '$.level_id') = ?"),
                                     {kTp, kCustomer, idOf(level)})
                             .toLongLong();
        out.push_back(Json{{"count", n}, {"level_id", idOf(level)}, {"level_name", level["name"]}});
    }
    return ok(out);
}

DemoAnswer labelGroups(DemoCall &call)
{
    QList<Json> labels = call.db.records(kLabel);
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Json &a, const Json &b) { return idOf(a, "sort_id") < idOf(b, "sort_id"); });
    // The hash has no order of its own, so this list records the groups as they first appear. As
    // labels are sorted by sort_id, a group stands where its lowest sort_id puts it.
    QStringList order;
    QHash<QString, Json> groups;
    for (const Json &l : labels) {
        const QString group = textOf(l, "type_name");
        if (!groups.contains(group)) {
            order << group;
            groups.insert(group, Json::array());
        }
        groups[group].push_back(shaped<LabelGroupDataLabelList>(l));
    }
    Json out = Json::array();
    for (const QString &group : order)
        out.push_back(Json{{"label_list", groups.value(group)}, {"type_name", group.toStdString()}});
    return ok(out);
}

DemoAnswer labelsOfPartner(DemoCall &call)
{
    const Json tp = partnerOrRefuse(call.db, call.integer("tp_id"));
    Json out = Json::array();
    for (const Json &l : labelsOf(call.db, tp))
        out.push_back(shaped<CustomerLabelData>(l));
    return ok(out);
}

DemoAnswer saveLabel(DemoCall &call)
{
    const Json &body = call.body();
    const qint64 id = memberId(body, "id");
    Json label;
    // Any id but 0 means a change, so a negative one is refused as an unknown label instead of
    // creating a new one.
    if (id != 0) {
        const std::optional<Json> old = id > 0 ? call.db.record(kLabel, id) : std::nullopt;
        if (!old)
            refuse(-1, QStringLiteral("属性不存在：%1").arg(id));
        label = *old;
    } else {
        label = Json{{"firm_id", kFirmId},
                     {"sys", false},
                     {"spell", ""},
                     {"sort_id", call.db.recordCount(kLabel) + 1},
                     {"type_name", ""}};
    }
    putText(label, body, "name");
    putText(label, body, "type_name");
    if (textOf(label, "name").isEmpty())
        refuse(-1, QStringLiteral("必须输入属性名称"));
    return ok(Json{{"id", call.db.putRecord(kLabel, label, "name", "type_name")}});
}

// A label group is not a record of its own; it exists only as the type_name of its labels, so
// renaming it rewrites each of them. A new name that another group already has joins the two. The
// old name is matched exactly, without trimming.
DemoAnswer renameLabelGroup(DemoCall &call)
{
    const Json &body = call.body();
    const QString from = memberText(body, "fore_name").value_or(QString());
    const QString to = memberText(body, "new_name").value_or(QString()).trimmed();
    if (to.isEmpty())
        refuse(-1, QStringLiteral("必须输入属性分类名称"));
    int changed = 0;
    for (Json label : call.db.records(kLabel)) {
        if (textOf(label, "type_name") == from) {
            label["type_name"] = to.toStdString();
            call.db.putRecord(kLabel, label, "name", "type_name");
            ++changed;
        }
    }
    // No label had the old name, so nothing was written and the group is reported as unknown.
    if (changed == 0)
        refuse(-1, QStringLiteral("属性分类不存在：%1").arg(from));
    return ok();
}

DemoAnswer deleteLabel(DemoCall &call)
{
    const qint64 id = memberId(call.body(), "id");
    if (id <= 0 || !call.db.removeRecord(kLabel, id))
        refuse(-1, QStringLiteral("属性不存在：%1").arg(id));
    // The partners that carried it lose it.
    for (Json tp : call.db.records(kTp)) {
        QList<qint64> labels = labelIdsOf(tp);
        // All occurrences of the id are taken out, and only the partners that really carried the
        // label are written again.
        if (labels.removeAll(id) > 0) {
            tp["label_ids"] = jsonOf(labels);
            call.db.putRecord(kTp, tp, "name", "tel", "type");
        }
    }
    return ok();
}

DemoAnswer addressList(DemoCall &call)
{
    const qint64 tpId = call.integer("tp_id");
    // Called only for its refusal: an unknown partner is an error here, while a known one without
    // addresses gets an empty list.
    partnerOrRefuse(call.db, tpId);
    Json out = Json::array();
    for (const Json &a : addressesOf(call.db, tpId))
        out.push_back(shaped<CustomerAddressData>(a));
    return ok(out);
}

DemoAnswer saveAddress(DemoCall &call)
{
    const Json &body = call.body();
    if (!body.contains("address") || !body["address"].is_object())
        badMember("address");
    const Json &sent = body["address"];
    const qint64 tpId = memberId(sent, "tp_id");
    partnerOrRefuse(call.db, tpId);
    const qint64 id = memberId(sent, "id");
    if (id != 0) {
        const std::optional<Json> old = id > 0 ? call.db.record(kAddress, id) : std::nullopt;
        // The address must already belong to the customer named in the request, so a save cannot
        // move an address from one customer to another.
        if (!old || idOf(*old, "tp_id") != tpId)
            refuse(-1, QStringLiteral("地址不存在：%1").arg(id));
    }
    if (memberText(sent, "address").value_or(QString()).trimmed().isEmpty())
        refuse(-1, QStringLiteral("必须输入详细地址"));
    Json address = shaped<CustomerAddressData>(sent);
    address["id"] = id > 0 ? Json(id) : Json(nullptr);
    address["firm_id"] = kFirmId;
    // One default address per customer.
    if (memberFlag(sent, "def_address").value_or(false)) {
        // The other defaults are cleared before this address is stored. A new address has id 0
        // until the last line, so if it were stored first, the comparison with id would not spare
        // it and its own flag would be cleared.
        for (Json other : addressesOf(call.db, tpId)) {
            if (idOf(other) != id && other.value("def_address", false)) {
                other["def_address"] = false;
                call.db.putRecord(kAddress, other, "linkman", "tel", "tp_id");
            }
        }
    }
    return ok(Json{{"address_id", call.db.putRecord(kAddress, address, "linkman", "tel", "tp_id")}});
}

DemoAnswer deleteAddress(DemoCall &call)
{
    const qint64 id = memberId(call.body(), "address_id");
    if (id <= 0 || !call.db.removeRecord(kAddress, id))
        refuse(-1, QStringLiteral("地址不存在：%1").arg(id));
    return ok();
}

// One row of demo data. A level or owner of 0 means none, a null address means that no address
// record is made, and labels holds the ids given out by position in seedPartners.
struct SeedPartner
{
    const char *name;
    const char *tel;
    qint64 level;
    qint64 owner;
    double debt;
    QList<qint64> labels;
    const char *linkman;
    const char *address;
};

} // namespace

void schemaPartners(DemoDb &)
{
    // Partners, their labels and addresses are kept records ("tp", "tp_label", "tp_address").
}

void seedPartners(DemoDb &db)
{
    // A label's position, counted from 1, becomes its id and sort_id. The partner rows below use
    // these numbers: {3, 4, 7} reads 连锁超市, 华东, 月结. Inserting or reordering entries changes the
    // labels of the partners without any error.
    const char *labels[][2] = {{"批发商", "客户类型"}, {"零售店", "客户类型"}, {"连锁超市", "客户类型"},
                               {"华东", "区域"},       {"华南", "区域"},       {"华北", "区域"},
                               {"月结", "结算方式"},   {"现结", "结算方式"}};
    qint64 sort = 0;
    for (const auto &[name, group] : labels) {
        ++sort;
        db.putRecord(kLabel,
                     Json{{"id", sort},
                          {"firm_id", kFirmId},
                          {"name", name},
                          {"sort_id", sort},
                          {"spell", ""},
                          {"sys", false},
                          {"type_name", group}},
                     "name", "type_name");
    }
    const QList<SeedPartner> customers = {
        {"零售客户", "", 1, 1, 0, {}, nullptr, nullptr},
        {"上海华联超市", "021-63581234", 2, 1, 1200, {3, 4, 7}, "陈经理", "上海市黄浦区南京东路 318 号"},
        {"杭州西湖百货", "0571-87012345", 2, 2, 860.5, {1, 4, 7}, "王丽", "杭州市西湖区文三路 90 号"},
        {"南京新街口商行", "025-84561122", 2, 1, 0, {1, 4}, "李强", "南京市秦淮区中山南路 8 号"},
        {"苏州平江便利店", "0512-65213344", 1, 2, 150, {2, 4, 8}, "周敏", "苏州市姑苏区平江路 120 号"},
        {"广州天河服饰", "020-38765432", 3, 1, 2300, {1, 5, 7}, "黄伟", "广州市天河区天河路 385 号"},
        {"深圳华强商贸", "0755-83219876", 2, 1, 0, {1, 5}, "林涛", "深圳市福田区华强北路 1002 号"},
        {"北京王府井店", "010-65127788", 3, 2, 560, {3, 6, 7}, "赵磊", "北京市东城区王府井大街 255 号"},
        {"天津和平商场", "022-27301166", 2, 1, 0, {1, 6}, "孙静", "天津市和平区滨江道 189 号"},
        {"张伟", "13912345601", 1, 2, 0, {}, "张伟", "上海市徐汇区漕溪北路 41 号"},
        {"王芳", "13912345602", 3, 2, 88, {}, "王芳", "杭州市拱墅区莫干山路 210 号"},
        {"李娜", "13912345603", 1, 1, 0, {8}, nullptr, nullptr},
        {"刘洋", "13912345604", 1, 2, 0, {}, nullptr, nullptr},
        {"陈静", "13912345605", 3, 1, 320, {7}, "陈静", "南京市鼓楼区湖南路 16 号"},
        {"成都春熙路店", "028-86623311", 2, 1, 0, {2}, "杨帆", "成都市锦江区春熙路 66 号"},
        {"武汉江汉商行", "027-85776655", 2, 2, 450, {1, 7}, "吴斌", "武汉市江汉区江汉路 118 号"},
        {"重庆解放碑批发部", "023-63849900", 2, 1, 0, {1}, "郑勇", "重庆市渝中区民权路 28 号"},
        {"厦门鼓浪屿礼品店", "0592-20661234", 1, 2, 0, {2, 5}, "许婷", "厦门市思明区龙头路 52 号"},
        {"青岛啤酒街便利店", "0532-82778899", 1, 1, 75, {2, 8}, "马超", "青岛市市北区登州路 56 号"},
        {"宁波天一广场店", "0574-87345566", 3, 2, 0, {3, 4}, "朱琳", "宁波市海曙区中山东路 188 号"},
    };
    const QList<SeedPartner> suppliers = {
        {"默认供应商", "", 0, 0, 0, {}, nullptr, nullptr},
        {"广州白云服装厂", "020-86451234", 0, 0, 5600, {5, 7}, nullptr, nullptr},
        {"义乌小商品批发城", "0579-85412233", 0, 0, 0, {4, 8}, nullptr, nullptr},
        {"东莞鞋业有限公司", "0769-22334455", 0, 0, 3200, {5, 7}, nullptr, nullptr},
        {"宁波针织制衣厂", "0574-88776655", 0, 0, 0, {4}, nullptr, nullptr},
        {"福建晋江运动用品", "0595-85667788", 0, 0, 1800, {5, 7}, nullptr, nullptr},
        {"上海纺织品进出口", "021-65432100", 0, 0, 0, {4}, nullptr, nullptr},
        {"青岛食品贸易公司", "0532-83456789", 0, 0, 950, {6, 8}, nullptr, nullptr},
        {"北京文具总汇", "010-67123456", 0, 0, 0, {6}, nullptr, nullptr},
        {"深圳电子配件厂", "0755-26789012", 0, 0, 0, {5, 8}, nullptr, nullptr},
    };
    const QString created = QStringLiteral("2025-12-01 09:%1:00");
    // Writes one row straight to the store without the checks of keep, so names must be unique
    // within their kind and levels, owners and labels must exist.
    auto put = [&](const SeedPartner &p, qint64 id, int type, bool sys) {
        Json tp{{"id", id},
                {"type", type},
                {"name", p.name},
                {"tel", p.tel},
                {"email", ""},
                {"comment", ""},
                {"create_time", created.arg(id, 2, 10, QLatin1Char('0')).toStdString()},
                {"debt", p.debt},
                {"ini_debt", p.debt},
                {"discount", 1.0},
                {"status", 1},
                {"sys", sys},
                {"source", 0},
                {"label_ids", jsonOf(p.labels)}};
        // A 0 leaves the member out, so the record simply has no level; the same goes for the
        // owner.
        if (p.level)
            tp["level_id"] = p.level;
        if (p.owner)
            tp["owner_id"] = p.owner;
        if (type == kCustomer)
            tp["settle_days"] = sys ? 0 : 30;
        db.putRecord(kTp, tp, "name", "tel", "type");
        // A row with an address also needs a contact name, because linkman is turned into a JSON
        // text here and a null pointer cannot be.
        if (p.address) {
            db.putRecord(kAddress,
                         Json{{"address", p.address},
                              {"def_address", true},
                              {"firm_id", kFirmId},
                              {"id", nullptr},
                              {"linkman", p.linkman},
                              {"shop_name", ""},
                              {"tel", p.tel},
                              {"tp_id", id}},
                         "linkman", "tel", "tp_id");
        }
    };
    // Ids run on from the default customer's id, and the first row becomes the system partner that
    // refuseDefault protects. Suppliers are the same kind of record, so the customers' ids must
    // not run into theirs when rows are added.
    for (qsizetype i = 0; i < customers.size(); ++i)
        put(customers[i], kDefaultCustomerId + i, kCustomer, i == 0);
    for (qsizetype i = 0; i < suppliers.size(); ++i)
        put(suppliers[i], kDefaultSupplierId + i, kSupplier, i == 0);
}

// Binds the handlers above to their paths, where the HTTP method selects the action. The three
// list routes share partnersFound and differ in the type they fix and the shape of their rows;
// filtering and sorting are finished before pageOf sees the rows.
void installPartners(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("base/tp/list"), in, [](DemoCall &call) {
        const std::optional<int> type = call.has("type") ? std::optional(int(call.integer("type"))) : std::nullopt;
        QList<Json> rows;
        for (const Json &tp : partnersFound(call, type, queryIds(call, "type_list")))
            rows << shaped<TpData>(tp);
        return pageOf(rows, call);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("base/tp/list"), in, addPartner);
    service.route(QStringLiteral("PUT"), QStringLiteral("base/tp/list"), in, changePartner);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/tp/list"), in, deletePartners);
    service.route(QStringLiteral("POST"), QStringLiteral("base/tp/merge"), in, mergePartners);
    service.route(QStringLiteral("GET"), QStringLiteral("base/tp/top"), in, pinned);
    service.route(QStringLiteral("PUT"), QStringLiteral("base/tp/top"), in, [](DemoCall &c) { return pin(c, true); });
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/tp/top"), in,
                  [](DemoCall &c) { return pin(c, false); });
    service.route(QStringLiteral("GET"), QStringLiteral("base/tp/duplicate_check"), in, duplicateTel);

    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/list"), in, [](DemoCall &call) {
        QList<Json> rows;
        for (const Json &tp : partnersFound(call, kCustomer))
            rows << customerRow(call.db, tp);
        return pageOf(rows, call);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("base/customer/list"), in, saveCustomer);
    service.route(QStringLiteral("GET"), QStringLiteral("base/supplier/list"), in, [](DemoCall &call) {
        QList<Json> rows;
        for (const Json &tp : partnersFound(call, kSupplier))
            rows << supplierRow(call.db, tp);
        return pageOf(rows, call);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("base/supplier/list"), in, saveSupplier);
    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/level_count"), in, levelCount);

    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/label_group"), in, labelGroups);
    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/label"), in, labelsOfPartner);
    service.route(QStringLiteral("POST"), QStringLiteral("base/customer/label"), in, saveLabel);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/customer/label"), in, deleteLabel);
    service.route(QStringLiteral("POST"), QStringLiteral("base/customer/label_type"), in, renameLabelGroup);

    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/address"), in, addressList);
    service.route(QStringLiteral("POST"), QStringLiteral("base/customer/address"), in, saveAddress);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/customer/address"), in, deleteAddress);
}

} // namespace DemoParties
