// Warehouses, price levels, staff, institutions and account subjects of the demo firm, and the
// system lists the service provides to every firm.

#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/base/shop_init_acnt_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/subject_account_entity.h"
#include "entity/base/subject_entity.h"
#include "entity/base/subject_info_entity.h"
#include "entity/base/user_entity.h"
#include "entity/base/whse_entity.h"

#include <algorithm>

namespace DemoParties {

namespace {

// Serves the requests that list, save and delete the firm's basic records, and keeps them in the
// demo database. installBase binds paths to handlers; a saving or deleting handler checks the
// request, calls refuse when a rule is broken, and writes through call.db. Warehouses, price
// levels, staff and institutions are JSON records told apart by a kind, while account subjects
// live in an SQL table of their own. The two meet in subject_balance, keyed by subject code and
// institution id, so adding or deleting either side also touches that table. schemaBase has to
// create the tables before seedBase or a subject handler uses them.
const QString kWhse = QStringLiteral("warehouse");
const QString kLevel = QStringLiteral("price_level");
// A reference to the header's constant, not a second literal, so staff are stored here under the
// same kind that other areas read.
const QString &kOwner = kStaffKind;
const QString kShop = QStringLiteral("shop");

// Gives the shared lookup this file's wording for a missing record: what names the sort of thing,
// and the id follows it. Callers use the returned record without a further check.
Json recordOrRefuse(DemoDb &db, const QString &kind, qint64 id, const QString &what)
{
    return DemoJson::recordOrRefuse(db, kind, id, QStringLiteral("%1不存在：%2").arg(what).arg(id));
}

// The rows of a kind whose name (or the given other member) holds "q", the one with "id" alone
// when it is asked for.
QList<Json> found(DemoCall &call, const QString &kind, const char *otherKey = nullptr)
{
    // An id of 0 here means none was sent. One that was sent as 0 or less is refused, so a bad id
    // cannot turn into a list of everything.
    const qint64 id = call.integer("id");
    if (call.has("id") && id <= 0)
        refuse(-1, QStringLiteral("参数错误：id"));
    const QString q = call.text("q").trimmed();
    QList<Json> out;
    for (const Json &r : call.db.records(kind)) {
        if (id > 0 && idOf(r) != id)
            continue;
        // The id and "q" narrow the list together: a row has to pass both. Case is ignored, and
        // without otherKey only the name is searched.
        if (!q.isEmpty() && !textOf(r, "name").contains(q, Qt::CaseInsensitive) &&
            !(otherKey && textOf(r, otherKey).contains(q, Qt::CaseInsensitive)))
            continue;
        out << r;
    }
    return out;
}

// R is the entity type the client reads; shaped turns one stored record into that form, and the
// order of the rows is kept.
template <class R> QList<Json> shapedAll(const QList<Json> &rows)
{
    QList<Json> out;
    for (const Json &r : rows)
        out << shaped<R>(r);
    return out;
}

// The record a save starts from: the kept one for an id, the given new one otherwise.
Json startOfSave(DemoDb &db, const QString &kind, const Json &body, const QString &what, Json fresh)
{
    // An id of 0 means a new record, a negative one is a bad member, and a positive one has to
    // exist already. Because a change starts from the kept record, members that the body leaves
    // out keep their stored values.
    const qint64 id = memberId(body, "id");
    if (id < 0)
        badMember("id");
    return id > 0 ? recordOrRefuse(db, kind, id, what) : fresh;
}

// Writes the trimmed text only when memberText yields one, so a key without a value in the body
// leaves the record as it was. An empty text does overwrite, which is why the savers check the
// name after this step and not before.
void putText(Json &r, const Json &body, const char *key)
{
    if (auto v = memberText(body, key))
        r[key] = v->trimmed().toStdString();
}

// Warehouses.

DemoAnswer saveWarehouse(DemoCall &call)
{
    const Json &body = call.body();
    // These defaults count only for a new warehouse; when the body carries a positive id they are
    // dropped and the stored record is used, with its own create_time and sys.
    Json w = startOfSave(call.db, kWhse, body, QStringLiteral("仓库"),
                         Json{{"address", ""},
                              {"create_time", nowText().toStdString()},
                              {"firm_id", kFirmId},
                              {"name", ""},
                              {"status", 1},
                              {"sys", false},
                              {"tel", ""}});
    putText(w, body, "name");
    putText(w, body, "tel");
    putText(w, body, "address");
    if (auto status = memberStatus(body))
        w["status"] = *status;
    // Checked on the merged record, so a change may leave the name out, but a new warehouse
    // without one, or a name of spaces only, is refused.
    if (textOf(w, "name").isEmpty())
        refuse(-1, QStringLiteral("仓库名称不能为空!"));
    // Also looks at the merged record: the default warehouse has to end up with status 1, whether
    // the status came from the body or from the store.
    if (idOf(w) == kDefaultWhseId && idOf(w, "status") != 1)
        refuse(-1, QStringLiteral("系统默认仓库不能停用"));
    // The record is read back after the write, so the answer shows what was stored under the id
    // that putRecord returned, for new and changed warehouses alike.
    const qint64 id = call.db.putRecord(kWhse, w);
    return ok(Json::array({shaped<WhseData>(*call.db.record(kWhse, id))}));
}

// Takes a list of ids and handles them one by one: each is checked in full and removed before the
// next is looked at. An id listed twice is refused at its second turn, as the record is gone by
// then.
DemoAnswer deleteWarehouses(DemoCall &call)
{
    const QList<qint64> ids = memberIds(call.body(), "id_list");
    if (ids.isEmpty())
        refuse(-1, QStringLiteral("参数错误：id_list"));
    for (const qint64 id : ids) {
        const Json w = recordOrRefuse(call.db, kWhse, id, QStringLiteral("仓库"));
        if (id == kDefaultWhseId)
            refuse(-1, QStringLiteral("系统默认仓库【%1】不能删除").arg(textOf(w, "name")));
        // Stock kept in it would be lost with it.
        const bool stocked =
            call.db.scalar(QStringLiteral("SELECT count(*) FROM stock WHERE whse_id = ? AND qty <> 0"), {id}).toInt() >
            0;
        // The count takes quantities other than 0, so a negative stock blocks the deletion just as
        // a positive one does.
        if (stocked)
            refuse(-1, QStringLiteral("仓库【%1】还有库存，不能删除").arg(textOf(w, "name")));
        // A bill's lines may name warehouses of their own.
        const bool lines =
            call.db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bill_line'"))
                .isValid() &&
            call.db.scalar(QStringLiteral("SELECT count(*) FROM bill_line WHERE whse_id = ?"), {id}).toLongLong() > 0;
        // Two kinds of use block the deletion: lines that name the warehouse, and bills that name
        // it in either of two members. The line count runs only if sqlite_master lists the
        // bill_line table, since SQLite fails a query on a table that does not exist; the && keeps
        // that order.
        if (lines || billsNaming(call.db, {"whse_id", "whse_ex_id"}, id) > 0)
            refuse(-1, QStringLiteral("仓库【%1】已有单据，不能删除").arg(textOf(w, "name")));
        call.db.removeRecord(kWhse, id);
    }
    return ok();
}

// Price levels.

DemoAnswer saveLevel(DemoCall &call)
{
    // Follows the same pattern as saveWarehouse: start from the kept or new record, lay the body
    // over it, check the name, store, read back.
    const Json &body = call.body();
    Json l = startOfSave(call.db, kLevel, body, QStringLiteral("报价类型"),
                         Json{{"firm_id", kFirmId}, {"name", ""}, {"sys", false}, {"type", "S"}, {"track", false}});
    putText(l, body, "name");
    // An empty type is ignored, not stored, so a new level stays at "S" and a changed one keeps
    // its type.
    if (auto type = memberText(body, "type"); type && !type->isEmpty())
        l["type"] = type->toStdString();
    if (auto track = memberFlag(body, "track"))
        l["track"] = *track;
    if (textOf(l, "name").isEmpty())
        refuse(-1, QStringLiteral("名称不能为空!"));
    const qint64 id = call.db.putRecord(kLevel, l);
    return ok(Json::array({shaped<PriceLevelData>(*call.db.record(kLevel, id))}));
}

// Two rules guard a level: system levels and the default one stay, and so does a level that a
// partner still names.
DemoAnswer deleteLevel(DemoCall &call)
{
    const qint64 id = memberId(call.body(), "id");
    const Json l = recordOrRefuse(call.db, kLevel, id, QStringLiteral("报价类型"));
    // The id is tested as well as the sys flag, so the default level is kept even if its record
    // lacks the flag.
    if (l.value("sys", false) || id == kDefaultLevelId)
        refuse(-1, QStringLiteral("系统报价类型【%1】不能删除").arg(textOf(l, "name")));
    // Customers naming it would be left with a level nobody lists.
    const qint64 users = call.db
                             .scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = 'tp' AND "
                                                    "json_extract(json, '$.level_id') = ?"),
                                     {id})
                             .toLongLong();
    // SQLite compares by type here: the id is bound as an integer, so it matches a level_id kept
    // as a JSON number, not one kept as text. The query covers the whole kind "tp", suppliers
    // included.
    if (users > 0)
        refuse(-1, QStringLiteral("报价类型【%1】已有客户使用，不能删除").arg(textOf(l, "name")));
    call.db.removeRecord(kLevel, id);
    return ok();
}

// Staff.

const char *const kRightKeys[] = {"admin",       "login",           "view_cost_price", "modify_sale_price",
                                  "modify_bill", "view_other_bill", "delete_bill",     "receipt_bill",
                                  "place_bill",  "modify_template", "modify_goods",    "modify_tp"};
// These scopes are stored as plain text through putText, unlike the rights above, which are stored
// as booleans. A key added here is accepted by saveOwner without further code.
const char *const kScopeKeys[] = {"module_list",    "block_list", "attr_list", "tp_label_list",
                                  "spl_label_list", "whse_list",  "shop_list"};

// Saves a staff member with rights and scopes. The rights and scopes sent are merged one by one,
// so a body with a single right changes that right alone.
DemoAnswer saveOwner(DemoCall &call)
{
    const Json &body = call.body();
    Json o = startOfSave(call.db, kOwner, body, QStringLiteral("业务员"),
                         Json{{"name", ""},
                              {"tel", ""},
                              {"status", 1},
                              {"sys", false},
                              {"admin", false},
                              {"login", false},
                              {"shop_id", kDefaultShopId}});
    putText(o, body, "name");
    putText(o, body, "tel");
    putText(o, body, "code");
    if (auto status = memberStatus(body))
        o["status"] = *status;
    // Checked only when sent, so a new member falls to the default institution. A sent id has to
    // belong to an existing institution, or the save is refused.
    if (present(body, "shop_id")) {
        const qint64 shop = memberId(body, "shop_id");
        o["shop_id"] = recordOrRefuse(call.db, kShop, shop, QStringLiteral("机构")).value("id", shop);
    }
    // A right missing from the body keeps its stored value. For a new member only admin and login
    // start as false; the other rights are absent from the record until they are sent.
    for (const char *key : kRightKeys) {
        if (auto flag = memberFlag(body, key))
            o[key] = *flag;
    }
    for (const char *key : kScopeKeys)
        putText(o, body, key);
    if (textOf(o, "name").isEmpty())
        refuse(-1, QStringLiteral("业务员名称不能为空!"));
    // Runs after the flags are merged and asks for both to be true, so the main administrator can
    // lose neither admin nor login, while name, telephone and other rights stay open to change.
    if (idOf(o) == kAdminOwnerId && (!o.value("admin", false) || !o.value("login", false)))
        refuse(-1, QStringLiteral("不能取消管理员的权限"));
    // shop_name is a copy of the institution's name, taken from its record at each save by the id
    // that is now in force, so a moved member gets the new name.
    if (auto shop = call.db.record(kShop, idOf(o, "shop_id")))
        o["shop_name"] = (*shop)["name"];
    // Staff records are written with "name" and "code" as the last two arguments, and the other
    // writes in setPushMsg and seedBase pass the same pair; a new write of this kind should match
    // them.
    const qint64 id = call.db.putRecord(kOwner, o, "name", "code");
    return ok(Json::array({shaped<OwnerData>(*call.db.record(kOwner, id))}));
}

// Staff are removed only when no bill names them in owner_id.
DemoAnswer deleteOwner(DemoCall &call)
{
    const qint64 id = memberId(call.body(), "id");
    const Json o = recordOrRefuse(call.db, kOwner, id, QStringLiteral("业务员"));
    // Any member with the admin right is protected, not just the main one. Another administrator
    // can be deleted after saveOwner has taken the right away; the main one cannot, as saveOwner
    // refuses that change.
    if (o.value("admin", false) || id == kAdminOwnerId)
        refuse(-1, QStringLiteral("管理员【%1】不能删除").arg(textOf(o, "name")));
    if (billsNaming(call.db, {"owner_id"}, id) > 0)
        refuse(-1, QStringLiteral("业务员【%1】已有单据，不能删除").arg(textOf(o, "name")));
    call.db.removeRecord(kOwner, id);
    return ok();
}

// The staff who may log in, as users: the user's id is the account's.
Json userList(DemoDb &db)
{
    Json out = Json::array();
    // Taken by value, because the id is overwritten below and the staff record itself must not
    // change.
    for (Json o : db.records(kOwner)) {
        // Both conditions count: a member with login set but no user_id has no account id to show
        // and is left out.
        if (!o.value("login", false) || !idOf(o, "user_id"))
            continue;
        o["id"] = idOf(o, "user_id");
        out.push_back(shaped<UserData>(o));
    }
    return out;
}

// Sets one user's push flag. The request names the account's id, not the staff id, so the staff
// record has to be found through its user_id first.
DemoAnswer setPushMsg(DemoCall &call)
{
    const Json &body = call.body();
    const qint64 userId = memberId(body, "user_id");
    const std::optional<bool> push = memberFlag(body, "push_msg");
    // The flag must be sent; treating a missing one as false would switch messages off unasked.
    if (!push)
        badMember("push_msg");
    const QVariant ownerId =
        call.db.scalar(QStringLiteral("SELECT id FROM record WHERE kind = ? AND json_extract(json, '$.user_id') = ?"),
                       {kOwner, userId});
    // A query without a row gives an invalid QVariant, which means that no staff member has this
    // user_id. Past this check the id comes from an existing record, which the next step
    // dereferences directly.
    if (!ownerId.isValid() || userId <= 0)
        refuse(-1, QStringLiteral("用户不存在：%1").arg(userId));
    Json o = *call.db.record(kOwner, ownerId.toLongLong());
    o["push_msg"] = *push;
    call.db.putRecord(kOwner, o, "name", "code");
    // The reply is the whole user list, built anew after the write, so it already shows the
    // changed flag.
    return ok(userList(call.db));
}

// Institutions.

DemoAnswer saveShop(DemoCall &call)
{
    const Json &body = call.body();
    Json s = startOfSave(call.db, kShop, body, QStringLiteral("机构"),
                         Json{{"firm_id", kFirmId}, {"name", ""}, {"sys", false}});
    putText(s, body, "name");
    if (textOf(s, "name").isEmpty())
        refuse(-1, QStringLiteral("名称不能为空!"));
    // The insert below runs for changed institutions too. OR IGNORE skips the (code, shop_id)
    // pairs that exist, so renaming an institution leaves its balances alone, while a new one gets
    // a row of zeros for each subject.
    const qint64 id = call.db.putRecord(kShop, s);
    // Every subject has a balance at every institution, from 0.
    call.db.exec(QStringLiteral("INSERT OR IGNORE INTO subject_balance (code, shop_id, ini_total, total) "
                                "SELECT code, ?, 0, 0 FROM subject"),
                 {id});
    return ok(Json::array({shaped<ShopListData>(*call.db.record(kShop, id))}));
}

// Refuses the system and default institutions, then those with money or bills, and only then
// clears the balances and the record.
DemoAnswer deleteShop(DemoCall &call)
{
    const qint64 id = memberId(call.body(), "id");
    const Json s = recordOrRefuse(call.db, kShop, id, QStringLiteral("机构"));
    if (s.value("sys", false) || id == kDefaultShopId)
        refuse(-1, QStringLiteral("系统机构【%1】不能删除").arg(textOf(s, "name")));
    // Money on its accounts would be lost with it.
    const bool money =
        call.db.scalar(QStringLiteral("SELECT count(*) FROM subject_balance WHERE shop_id = ? AND total <> 0"), {id})
            .toInt() > 0;
    // Each balance row is tested alone, not their sum: 100 on one subject and -100 on another
    // still block the deletion.
    if (money)
        refuse(-1, QStringLiteral("机构【%1】的账户还有余额，不能删除").arg(textOf(s, "name")));
    if (billsNaming(call.db, {"shop_id"}, id) > 0)
        refuse(-1, QStringLiteral("机构【%1】已有单据，不能删除").arg(textOf(s, "name")));
    // The rows left by now all have a total of 0, though an opening amount may remain in them.
    // They have to be deleted here, as the table has no foreign key that would do it.
    call.db.exec(QStringLiteral("DELETE FROM subject_balance WHERE shop_id = ?"), {id});
    call.db.removeRecord(kShop, id);
    return ok();
}

// Account subjects: table "subject" (one row per code) and "subject_balance" (the opening and the
// running total of each subject at each institution).

const QStringList kParents = {QStringLiteral("10"), QStringLiteral("6003"), QStringLiteral("6403")};

// Names the group of a parent code for messages. Whatever is neither "10" nor "6003" gets the
// expense wording, so a fourth parent would need a case of its own.
QString caption(const QString &parCode)
{
    if (parCode == u"10")
        return QStringLiteral("结算账户");
    return parCode == u"6003" ? QStringLiteral("收入") : QStringLiteral("费用");
}

// Reads columns by position, so it depends on the order in kSubjectColumns and on a query already
// standing on a row. link_id is the default institution for each subject, not a stored value.
Json subjectRow(const QSqlQuery &q)
{
    return Json{{"code", q.value(0).toString().toStdString()},
                {"firm_id", kFirmId},
                {"name", q.value(1).toString().toStdString()},
                {"sort_id", q.value(2).toLongLong()},
                {"sys", q.value(3).toBool()},
                {"type_id", q.value(4).toLongLong()},
                {"link_id", kDefaultShopId}};
}

// The order is a contract with subjectRow, which reads positions 0 to 4, and with subject, which
// reads par_code at 5. A new column belongs at the end.
const QString kSubjectColumns = QStringLiteral("code, name, sort_id, sys, type_id, par_code");

// Looks up one subject by its code, and gives nullopt when there is none. It adds par_code to the
// common row because changeSubject needs it for its message.
std::optional<Json> subject(DemoDb &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM subject WHERE code = ?").arg(kSubjectColumns), {code});
    if (!q.next())
        return std::nullopt;
    Json s = subjectRow(q);
    s["par_code"] = q.value(5).toString().toStdString();
    return s;
}

// Sets the opening balances sent; the running total moves by the same amount.
void putOpenings(DemoDb &db, const QString &code, const Json &body)
{
    // The conflict branch shifts the total by the change in the opening. With an opening of 5000
    // and a total of 5600, sending 6000 gives 5600 + 6000 - 5000 = 6600, so the 600 moved since
    // stays. SQLite works out both right-hand sides from the old row. Sending the same opening
    // twice changes nothing the second time.
    for (const Json &t : DemoJson::objectsOf(body, "init_totals")) {
        const qint64 shop = memberId(t, "id");
        recordOrRefuse(db, kShop, shop, QStringLiteral("机构"));
        // An entry without a total counts as 0 and so takes the old opening back out of the
        // running total. Institutions that are not in the list keep theirs.
        const double total = memberNumber(t, "total").value_or(0);
        db.exec(QStringLiteral("INSERT INTO subject_balance (code, shop_id, ini_total, total) VALUES (?, ?, ?, ?) "
                               "ON CONFLICT (code, shop_id) DO UPDATE SET total = total + excluded.ini_total - "
                               "ini_total, ini_total = excluded.ini_total"),
                {code, shop, total, total});
    }
}

// Adding and changing a subject both need a name in the body; unlike the record savers, a change
// does not fall back on the stored one.
QString requiredName(const Json &body, const QString &parCode)
{
    const QString name = memberText(body, "name").value_or(QString()).trimmed();
    if (name.isEmpty())
        refuse(-1, QStringLiteral("必须输入%1名称!").arg(caption(parCode)));
    return name;
}

// Reads the subject again, so it has to be called after the writes and with a code that exists:
// the lookup is dereferenced unchecked. par_code is taken out before shaping.
DemoAnswer subjectAnswer(DemoDb &db, const QString &code)
{
    Json s = *subject(db, code);
    s.erase("par_code");
    return ok(shaped<SubjectInfoData>(s));
}

DemoAnswer addSubject(DemoCall &call)
{
    const Json &body = call.body();
    const QString parCode = memberText(body, "par_code").value_or(QString());
    // Only the three known parents are accepted. The check has to come before the insert, where
    // the position in this list is used as a number.
    if (!kParents.contains(parCode))
        refuse(-1, QStringLiteral("参数错误：par_code"));
    const QString name = requiredName(body, parCode);
    // The next code under the parent: its children's codes are the parent's and two digits.
    const qint64 top = call.db
                           .scalar(QStringLiteral("SELECT coalesce(max(CAST(code AS INTEGER)), 0) FROM subject "
                                                  "WHERE par_code = ?"),
                                   {parCode})
                           .toLongLong();
    // With 1004 as the highest code under "10", the next is 1005; a parent without children starts
    // with its own code and "01", such as 1001. The maximum is taken over numbers, as codes are
    // stored as text.
    const QString code = top > 0 ? QString::number(top + 1) : parCode + QStringLiteral("01");
    // Without a sort_id the subject goes to the end of its group: one more than the highest there,
    // or 1 in an empty group.
    const qint64 sort = present(body, "sort_id") ? memberId(body, "sort_id")
                                                 : call.db
                                                       .scalar(QStringLiteral("SELECT coalesce(max(sort_id), 0) + 1 "
                                                                              "FROM subject WHERE par_code = ?"),
                                                               {parCode})
                                                       .toLongLong();
    // type_id is the parent's position in kParents plus 1: "10" gives 1, "6003" gives 2 and "6403"
    // gives 3. Reordering that list would give new subjects other types than those already stored.
    call.db.exec(QStringLiteral("INSERT INTO subject (code, par_code, name, sort_id, sys, type_id) VALUES (?, ?, ?, "
                                "?, 0, ?)"),
                 {code, parCode, name, sort, kParents.indexOf(parCode) + 1});
    // Zero rows go in for each institution before putOpenings runs. These are plain inserts, so in
    // the other order they would clash with the rows putOpenings had made; this way it updates
    // them from 0.
    for (const Json &shop : call.db.records(kShop))
        call.db.exec(
            QStringLiteral("INSERT INTO subject_balance (code, shop_id, ini_total, total) VALUES (?, ?, 0, 0)"),
            {code, idOf(shop)});
    putOpenings(call.db, code, body);
    return subjectAnswer(call.db, code);
}

// Changes the name, the sort number and the openings sent. The code, the parent, the type and the
// sys flag stay as they were created.
DemoAnswer changeSubject(DemoCall &call)
{
    const Json &body = call.body();
    const QString code = memberText(body, "code").value_or(QString());
    const std::optional<Json> s = subject(call.db, code);
    if (!s)
        refuse(-1, QStringLiteral("科目不存在：%1").arg(code));
    // The parent comes from the stored subject and serves only the wording of the message; a
    // par_code in the body is not read.
    const QString name = requiredName(body, textOf(*s, "par_code"));
    const qint64 sort = present(body, "sort_id") ? memberId(body, "sort_id") : idOf(*s, "sort_id");
    call.db.exec(QStringLiteral("UPDATE subject SET name = ?, sort_id = ? WHERE code = ?"), {name, sort, code});
    putOpenings(call.db, code, body);
    return subjectAnswer(call.db, code);
}

// Here the code is read with call.text, not from the body as in the other delete handlers. System
// subjects, and those with a total other than 0 at some institution, are kept.
DemoAnswer deleteSubject(DemoCall &call)
{
    const QString code = call.text("code");
    const std::optional<Json> s = subject(call.db, code);
    if (!s)
        refuse(-1, QStringLiteral("科目不存在：%1").arg(code));
    if (s->value("sys", false))
        refuse(-1, QStringLiteral("系统科目【%1】不能删除").arg(textOf(*s, "name")));
    const bool money =
        call.db.scalar(QStringLiteral("SELECT count(*) FROM subject_balance WHERE code = ? AND total <> 0"), {code})
            .toInt() > 0;
    if (money)
        refuse(-1, QStringLiteral("科目【%1】还有余额，不能删除").arg(textOf(*s, "name")));
    // The balances go along with the subject, or their rows would stay behind and be picked up by
    // a later subject that gets the same code.
    call.db.exec(QStringLiteral("DELETE FROM subject_balance WHERE code = ?"), {code});
    call.db.exec(QStringLiteral("DELETE FROM subject WHERE code = ?"), {code});
    return ok();
}

// Lists one parent's subjects without balances. The parent only has to be non-empty: an unknown
// one gives an empty "ls", not a refusal.
DemoAnswer subjectList(DemoCall &call)
{
    const QString parCode = call.text("par_code");
    if (parCode.isEmpty())
        refuse(-1, QStringLiteral("参数错误：par_code"));
    QSqlQuery q = call.db.exec(
        QStringLiteral("SELECT %1 FROM subject WHERE par_code = ? ORDER BY sort_id, code").arg(kSubjectColumns),
        {parCode});
    Json ls = Json::array();
    while (q.next())
        ls.push_back(shaped<SubjectDataLs>(subjectRow(q)));
    return ok(Json{{"ls", ls}, {"par_code", parCode.toStdString()}});
}

// Lists balances with one row per institution and subject, grouped by institution: two
// institutions and four subjects make eight rows. The text filter and the paging work on these
// rows.
DemoAnswer subjectAccounts(DemoCall &call)
{
    const QString parCode = call.text("par_code");
    if (parCode.isEmpty())
        refuse(-1, QStringLiteral("参数错误：par_code"));
    const qint64 shopId = call.integer("shop_id");
    // 0 stands for all institutions. A positive id that matches none gives an empty list.
    if (shopId < 0)
        refuse(-1, QStringLiteral("参数错误：shop_id"));
    const QString q = call.text("q").trimmed();
    QList<Json> rows;
    for (const Json &shop : call.db.records(kShop)) {
        if (shopId > 0 && idOf(shop) != shopId)
            continue;
        // The left join keeps subjects without a balance row and shows them with 0. The inner
        // count behind has_his looks at all institutions, so cash with 5000 at one and 0 at
        // another has the flag set in both rows.
        QSqlQuery s = call.db.exec(
            QStringLiteral("SELECT s.code, s.name, s.sort_id, s.sys, coalesce(b.total, 0), "
                           "(SELECT count(*) FROM subject_balance h WHERE h.code = s.code AND h.total <> 0) "
                           "FROM subject s LEFT JOIN subject_balance b ON b.code = s.code AND b.shop_id = ? "
                           "WHERE s.par_code = ? ORDER BY s.sort_id, s.code"),
            {idOf(shop), parCode});
        while (s.next()) {
            const QString code = s.value(0).toString();
            const QString name = s.value(1).toString();
            if (!q.isEmpty() && !name.contains(q, Qt::CaseInsensitive) && !code.contains(q))
                continue;
            rows << shaped<SubjectAccountData>(Json{{"code", code.toStdString()},
                                                    {"name", name.toStdString()},
                                                    {"sys", s.value(3).toBool()},
                                                    {"total", s.value(4).toDouble()},
                                                    {"shop_name", shop["name"]},
                                                    {"shop_id", idOf(shop)},
                                                    {"sort_id", s.value(2).toLongLong()},
                                                    {"has_his", s.value(5).toInt() > 0},
                                                    {"inputTotal", 0}});
        }
    }
    // The subject lists ask for all of a parent's subjects in one page of up to 1000.
    const qint64 size = call.integer("page_size", 40);
    // The size is bounded before pageRows gets it, so the cast to int loses nothing. A size out of
    // range is refused, not cut down to fit.
    if (size < 1 || size > 1000)
        refuse(-1, QStringLiteral("参数错误：page_size"));
    Json out = Json::array();
    for (const Json &row : pageRows(rows, call.page(), int(size)))
        out.push_back(row);
    return ok(std::move(out));
}

// Gives the opening amount of one subject at each institution. Without a code it still lists the
// institutions, each with 0; a code that is sent has to exist.
DemoAnswer shopOpenings(DemoCall &call)
{
    const QString code = call.text("code");
    if (!code.isEmpty() && !subject(call.db, code))
        refuse(-1, QStringLiteral("科目不存在：%1").arg(code));
    Json out = Json::array();
    for (const Json &shop : call.db.records(kShop)) {
        // The key allows one row per subject and institution, so the sum is that row's opening; it
        // is there so that a missing row yields 0 through coalesce.
        const double total = code.isEmpty()
                                 ? 0
                                 : call.db
                                       .scalar(QStringLiteral("SELECT coalesce(sum(ini_total), 0) FROM "
                                                              "subject_balance WHERE code = ? AND shop_id = ?"),
                                               {code, idOf(shop)})
                                       .toDouble();
        out.push_back(shaped<ShopInitAcntData>(Json{{"id", idOf(shop)}, {"total", total}, {"name", shop["name"]}}));
    }
    return ok(out);
}

// The system goods classes the service itself provides, the same for every firm.
DemoAnswer systemGoodsClasses(DemoCall &)
{
    // The ids follow from the position, starting at 1, so an entry put in the middle would change
    // the ids of those after it.
    const char *classes[][2] = {{"服装", "男装、女装、童装"},         {"鞋帽箱包", "鞋、帽、箱包、皮具"},
                                {"食品饮料", "零食、饮料、酒水"},     {"日用百货", "家居、清洁、个护"},
                                {"文具办公", "文具、纸品、办公用品"}, {"数码配件", "手机配件、电脑周边"}};
    Json out = Json::array();
    qint64 id = 0;
    for (const auto &[name, tips] : classes)
        out.push_back(Json{{"id", ++id}, {"name", name}, {"tips", tips}});
    return ok(out);
}

} // namespace

// Can run on each start, since existing tables are left as they are; for the same reason a column
// added here does not reach a database that already has the table. The primary key on code and
// shop_id is what the upsert in putOpenings and the OR IGNORE in saveShop depend on.
void schemaBase(DemoDb &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS subject (code TEXT PRIMARY KEY, par_code TEXT NOT NULL, "
                           "name TEXT NOT NULL, sort_id INTEGER NOT NULL DEFAULT 0, sys INTEGER NOT NULL DEFAULT 0, "
                           "type_id INTEGER NOT NULL DEFAULT 0)"));
    // A money account's balance (or an income or expense subject's total) at one institution:
    // the opening amount and the running total, which includes it.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS subject_balance (code TEXT NOT NULL, shop_id INTEGER NOT NULL, "
                           "ini_total REAL NOT NULL DEFAULT 0, total REAL NOT NULL DEFAULT 0, "
                           "PRIMARY KEY (code, shop_id))"));
}

// Fills an empty database. The subject inserts are plain ones on a primary key, so a second run
// over the same data would fail there.
void seedBase(DemoDb &db)
{
    const QString created = QStringLiteral("2025-12-01 08:00:00");
    db.putRecord(kShop, Json{{"firm_id", kFirmId}, {"id", kDefaultShopId}, {"name", "总店"}, {"sys", true}});

    const char *whses[][3] = {{"总仓", "021-55550001", "上海市闵行区莘庄工业区春东路 58 号"},
                              {"门店仓", "021-55550002", "上海市徐汇区漕溪北路 88 号"},
                              {"备用仓", "021-55550003", "上海市嘉定区曹安公路 1999 号"}};
    // Ids are given by position, from 1, and the one equal to kDefaultWhseId becomes the system
    // warehouse. Changing the order of the table changes which warehouse that is.
    qint64 id = 0;
    for (const auto &[name, tel, address] : whses) {
        ++id;
        db.putRecord(kWhse, Json{{"address", address},
                                 {"create_time", created.toStdString()},
                                 {"firm_id", kFirmId},
                                 {"id", id},
                                 {"name", name},
                                 {"status", 1},
                                 {"sys", id == kDefaultWhseId},
                                 {"tel", tel}});
    }

    // As with the warehouses, the position sets the id, and the id decides which level carries the
    // sys flag.
    const char *levels[][2] = {{"零售价", "R"}, {"批发价", "S"}, {"VIP价", "S"}};
    id = 0;
    for (const auto &[name, type] : levels) {
        ++id;
        db.putRecord(kLevel, Json{{"firm_id", kFirmId},
                                  {"id", id},
                                  {"name", name},
                                  {"sys", id == kDefaultLevelId},
                                  {"type", type},
                                  {"track", false}});
    }

    // The two staff members are the firm's two users (the same ids and rights as their accounts).
    Json admin{{"id", 1},
               {"user_id", 1},
               {"code", "13800000001"},
               {"tel", "13800000001"},
               {"name", "管理员"},
               {"nick_name", "管理员"},
               {"email", ""},
               {"shop_id", kDefaultShopId},
               {"shop_name", "总店"},
               {"status", 1},
               {"sys", true},
               {"push_msg", true}};
    // The administrator gets each right in kRightKeys, so a right added there is seeded as true
    // without a change here.
    for (const char *key : kRightKeys)
        admin[key] = true;
    // The clerk starts as a copy of the administrator, and update replaces only the members
    // listed. What remains true is login, modify_sale_price, receipt_bill, place_bill and
    // modify_tp. A right added to kRightKeys would be true for the clerk too, unless it is
    // switched off here.
    Json clerk = admin;
    clerk.update(Json{{"id", 2},
                      {"user_id", 2},
                      {"code", "13800000002"},
                      {"tel", "13800000002"},
                      {"name", "店员小王"},
                      {"nick_name", "小王"},
                      {"sys", false},
                      {"push_msg", false},
                      {"admin", false},
                      {"view_cost_price", false},
                      {"modify_bill", false},
                      {"view_other_bill", false},
                      {"delete_bill", false},
                      {"modify_template", false},
                      {"modify_goods", false}});
    db.putRecord(kOwner, admin, "name", "code");
    db.putRecord(kOwner, clerk, "name", "code");

    // One seeded subject with its opening amount. The sys flag is the one deleteSubject checks.
    struct Subject
    {
        const char *code;
        const char *parCode;
        const char *name;
        bool sys;
        double opening;
    };
    const Subject subjects[] = {
        {"1001", "10", "现金", true, 5000},      {"1002", "10", "微信", true, 2000},
        {"1003", "10", "支付宝", true, 1500},    {"1004", "10", "银行存款", false, 50000},
        {"600301", "6003", "其他收入", true, 0}, {"600302", "6003", "租金收入", false, 0},
        {"640301", "6403", "房租", false, 0},    {"640302", "6403", "水电费", false, 0},
        {"640303", "6403", "运输费", false, 0},  {"640304", "6403", "员工工资", false, 0},
        {"640305", "6403", "其他费用", true, 0},
    };
    qint64 sort = 0;
    QString parent;
    for (const Subject &s : subjects) {
        const QString parCode = QString::fromLatin1(s.parCode);
        // Numbering restarts when the parent changes: 1001 to 1004 get 1 to 4, then 600301 gets 1
        // again. This needs the table above to keep the subjects of a parent together.
        sort = parCode == parent ? sort + 1 : 1;
        parent = parCode;
        db.exec(QStringLiteral("INSERT INTO subject (code, par_code, name, sort_id, sys, type_id) VALUES (?, ?, ?, ?, "
                               "?, ?)"),
                {QString::fromLatin1(s.code), parCode, QString::fromUtf8(s.name), sort, s.sys,
                 kParents.indexOf(parCode) + 1});
        // The opening is written to both columns, since the running total includes it and nothing
        // has moved yet. Only the default institution exists at this point; saveShop adds the rows
        // for later ones.
        db.exec(QStringLiteral("INSERT INTO subject_balance (code, shop_id, ini_total, total) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(s.code), kDefaultShopId, s.opening, s.opening});
    }
}

// Binds the handlers to method and path, so one path serves listing, saving and deleting. Each
// route here asks for a signed-in caller; rights such as modify_goods are not checked in these
// handlers.
void installBase(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    // The telephone number is searched along with the name, as it is for staff; institutions are
    // searched by name alone.
    service.route(QStringLiteral("GET"), QStringLiteral("base/warehouse/list"), in, [](DemoCall &call) {
        return pageUpTo(shapedAll<WhseData>(found(call, kWhse, "tel")), call, 40, 1000);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("base/warehouse/list"), in, saveWarehouse);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/warehouse/list"), in, deleteWarehouses);

    // Levels are returned whole, without paging or filter.
    service.route(QStringLiteral("GET"), QStringLiteral("base/price/level"), in, [](DemoCall &call) {
        Json out = Json::array();
        for (const Json &l : call.db.records(kLevel))
            out.push_back(shaped<PriceLevelData>(l));
        return ok(out);
    });
    service.route(QStringLiteral("POST"), QStringLiteral("base/price/level"), in, saveLevel);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/price/level"), in, deleteLevel);

    service.route(QStringLiteral("GET"), QStringLiteral("base/owner/list"), in,
                  [](DemoCall &call) { return pageOf(shapedAll<OwnerData>(found(call, kOwner, "tel")), call, 40); });
    service.route(QStringLiteral("POST"), QStringLiteral("base/owner/list"), in, saveOwner);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/owner/list"), in, deleteOwner);
    service.route(QStringLiteral("GET"), QStringLiteral("base/owner/user_list"), in,
                  [](DemoCall &call) { return ok(userList(call.db)); });
    service.route(QStringLiteral("PUT"), QStringLiteral("base/owner/user/push/msg"), in, setPushMsg);

    service.route(QStringLiteral("GET"), QStringLiteral("base/shop/list"), in,
                  [](DemoCall &call) { return pageOf(shapedAll<ShopListData>(found(call, kShop)), call, 40); });
    service.route(QStringLiteral("POST"), QStringLiteral("base/shop/list"), in, saveShop);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/shop/list"), in, deleteShop);

    service.route(QStringLiteral("GET"), QStringLiteral("sys/firm/goods_class"), in, systemGoodsClasses);
    // The demo firm is shown no advertisements.
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/ad"), in,
                  [](DemoCall &) { return ok(Json::array()); });

    service.route(QStringLiteral("GET"), QStringLiteral("base/subject/list"), in, subjectList);
    service.route(QStringLiteral("POST"), QStringLiteral("base/subject/list"), in, addSubject);
    service.route(QStringLiteral("PUT"), QStringLiteral("base/subject/list"), in, changeSubject);
    service.route(QStringLiteral("DELETE"), QStringLiteral("base/subject/list"), in, deleteSubject);
    service.route(QStringLiteral("GET"), QStringLiteral("base/subject/account"), in, subjectAccounts);
    service.route(QStringLiteral("GET"), QStringLiteral("base/subject/shop_init_acnt"), in, shopOpenings);
}

} // namespace DemoParties
