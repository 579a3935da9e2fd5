/*
 * Decides what a signed-in user may do and what an answer may show him. check() looks at the
 * request: it holds the method and path against a table of rules, then tests the bills, partners,
 * goods, warehouses and shops the request names against the user's rights and data scopes, and
 * refuses at the first breach. shape() works on the answer's data in place, taking out cost
 * members and then the list rows outside the user's scopes. Both rest on seesBill() and inScope()
 * or on the rights of the same user, and an empty scope means no limit.
 */
#include "demo/demo_rights.h"

#include "demo/demo_accounts.h"
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_parties.h"

#include <QSet>

#include <cmath>
#include <vector>

namespace DemoRights {

namespace {

// What a path asks of the user beyond a valid token.
enum class Need
{
    Right,     // one action right of the staff record
    FirmLevel, // the main account or an administrator
    Module,    // the module of the settings page that sends it
};

// The need decides which of the last two members counts: right for Need::Right, module for
// Need::Module. FirmLevel uses neither, so they keep their defaults.
struct Rule
{
    const char *method;
    const char *path;
    Need need;
    const char *right = nullptr;
    qint64 module = 0;
};

// The paths a right protects. Reading stays open to every user; what a read may show is shape()'s.
const std::vector<Rule> &rules()
{
    // Paths are matched whole and the first match wins, so a pair of method and path belongs here
    // once. A new writing path has no rule until it is listed.
    static const std::vector<Rule> table = {
        // Goods: the editor, the batch edits, shelving, classes, combos, deletion and the import.
        {"POST", "base/goods/info", Need::Right, "modify_goods"},
        {"PUT", "base/goods/info", Need::Right, "modify_goods"},
        {"DELETE", "base/goods/list", Need::Right, "modify_goods"},
        {"PUT", "base/goods/spec", Need::Right, "modify_goods"},
        {"PUT", "base/goods/status", Need::Right, "modify_goods"},
        {"PUT", "base/goods/top", Need::Right, "modify_goods"},
        {"DELETE", "base/goods/remove_top", Need::Right, "modify_goods"},
        {"POST", "base/goods/append_sku", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_attr", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_class", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_mall", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_name", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_price", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_status", Need::Right, "modify_goods"},
        {"POST", "base/goods/batch_edit_trade_state", Need::Right, "modify_goods"},
        {"POST", "base/goods/combo/info", Need::Right, "modify_goods"},
        {"DELETE", "base/goods/combo/list", Need::Right, "modify_goods"},
        {"POST", "base/goods_class/list", Need::Right, "modify_goods"},
        {"PUT", "base/goods_class/list", Need::Right, "modify_goods"},
        {"DELETE", "base/goods_class/list", Need::Right, "modify_goods"},
        {"POST", "base/goods_class/top", Need::Right, "modify_goods"},
        {"POST", "mall/shelves/goods", Need::Right, "modify_goods"},
        {"POST", "other/upload/goods_excel", Need::Right, "modify_goods"},
        // Customers and suppliers.
        {"POST", "base/customer/list", Need::Right, "modify_tp"},
        {"POST", "base/supplier/list", Need::Right, "modify_tp"},
        {"POST", "base/tp/list", Need::Right, "modify_tp"},
        {"PUT", "base/tp/list", Need::Right, "modify_tp"},
        {"DELETE", "base/tp/list", Need::Right, "modify_tp"},
        {"PUT", "base/tp/top", Need::Right, "modify_tp"},
        {"DELETE", "base/tp/top", Need::Right, "modify_tp"},
        {"POST", "base/tp/merge", Need::Right, "modify_tp"},
        {"POST", "base/customer/batch_edit", Need::Right, "modify_tp"},
        {"POST", "base/supplier/batch_edit", Need::Right, "modify_tp"},
        {"POST", "base/customer/address", Need::Right, "modify_tp"},
        {"DELETE", "base/customer/address", Need::Right, "modify_tp"},
        {"POST", "other/upload/customer_excel", Need::Right, "modify_tp"},
        {"POST", "other/upload/supplier_excel", Need::Right, "modify_tp"},
        // Print templates: bills and labels.
        {"POST", "other/template/prt/list", Need::Right, "modify_template"},
        {"PUT", "other/template/prt/list", Need::Right, "modify_template"},
        {"DELETE", "other/template/prt/list", Need::Right, "modify_template"},
        {"PUT", "other/template/prt/update", Need::Right, "modify_template"},
        {"POST", "other/template/prt/top", Need::Right, "modify_template"},
        {"POST", "other/template/sys/list", Need::Right, "modify_template"},
        {"PUT", "other/template/label/list", Need::Right, "modify_template"},
        {"DELETE", "other/template/label/list", Need::Right, "modify_template"},
        {"POST", "other/template/label/copy", Need::Right, "modify_template"},
        // Bills: deleting, rolling back, placing and shipping in a batch. Saving is billSave()'s.
        {"DELETE", "bill/info", Need::Right, "delete_bill"},
        {"POST", "bill/rollback", Need::Right, "modify_bill"},
        {"POST", "bill/batch_process", Need::Right, "place_bill"},
        // The firm's own: its data as a whole, its main account, its staff and their rights, its
        // system configuration and its standing.
        {"POST", "sys/firm/init", Need::FirmLevel},
        {"POST", "sys/firm/backup", Need::FirmLevel},
        {"GET", "sys/firm/get_backup", Need::FirmLevel},
        {"POST", "sys/firm/restore", Need::FirmLevel},
        {"POST", "sys/register/cancel_register", Need::FirmLevel},
        {"GET", "sys/login/main_code", Need::FirmLevel},
        {"POST", "base/owner/list", Need::FirmLevel},
        {"DELETE", "base/owner/list", Need::FirmLevel},
        {"POST", "other/config/system", Need::FirmLevel},
        {"POST", "sys/firm/update", Need::FirmLevel},
        {"POST", "sys/firm/trade", Need::FirmLevel},
        // Settings pages: the module that shows them.
        {"POST", "other/config/bill", Need::Module, nullptr, 603},
        {"POST", "other/config/mall", Need::Module, nullptr, 705},
    };
    return table;
}

// Method and path must both match exactly. Null means the table asks nothing; check() still goes
// on to the bill and scope tests.
const Rule *ruleOf(const QString &method, const QString &path)
{
    for (const Rule &r : rules())
        if (method == QLatin1String(r.method) && path == QLatin1String(r.path))
            return &r;
    return nullptr;
}

// Does not return, so callers can go on as if the right were there.
[[noreturn]] void refuseRight(const char *right)
{
    refuse(-1, QStringLiteral("你没有权限：%1").arg(rightLabel(right)));
}

void need(const DemoUser &user, const char *right)
{
    if (!user.may(right))
        refuseRight(right);
}

// The integer ids of an array member.
QList<qint64> idsOfMember(const Json &record, const char *key)
{
    // A missing member or one that is no array gives an empty list, and elements that are not
    // integers are skipped rather than refused.
    QList<qint64> out;
    const Json *v = DemoJson::memberOf(record, key);
    if (v && v->is_array())
        for (const Json &e : *v)
            if (e.is_number_integer())
                out << e.get<qint64>();
    return out;
}

// The bill paths that name saved bills, and the members that name them.
bool namesBills(const QString &path)
{
    // Works by exclusion: each path under "bill/" counts as naming bills unless it is listed here.
    // A new path whose "id" means something other than a bill must be added, or that id would be
    // checked as a bill's.
    return path.startsWith(QLatin1String("bill/")) && path != QLatin1String("bill/batch_merge") &&
           path != QLatin1String("bill/batch_process") && !path.startsWith(QLatin1String("bill/goods/")) &&
           path != QLatin1String("bill/list") && path != QLatin1String("bill/list/sum") &&
           path != QLatin1String("bill/search_list") && path != QLatin1String("bill/adjust_cost") &&
           path != QLatin1String("bill/rebuy/import") && path != QLatin1String("bill/search_write_off");
}

// Collects the ids from both places a request can carry them, its parameters and its body, single
// or in lists. An id may occur twice, which only repeats the check.
QList<qint64> namedBillIds(const DemoCall &call)
{
    QList<qint64> out;
    for (const char *key : {"id", "bill_id"}) {
        if (call.has(key))
            out << call.integer(key);
    }
    const Json &body = call.body();
    for (const char *key : {"id", "bill_id"})
        if (const auto id = DemoJson::integerOf(body, key))
            out << *id;
    for (const char *key : {"bill_id_list", "id_list"})
        out << idsOfMember(body, key);
    return out;
}

void checkBillOwnership(const DemoCall &call)
{
    const DemoUser &user = call.who();
    if (user.may("view_other_bill"))
        return;
    for (const qint64 id : namedBillIds(call)) {
        // An id without a saved bill passes, as there is no owner to compare. One bill of somebody
        // else among several refuses the whole request.
        const auto b = DemoBills::savedBill(call.db, id);
        if (b && !seesBill(user, DemoJson::integerOf(b->doc, "maker_id").value_or(0), b->ownerId))
            refuseRight("view_other_bill");
    }
}

// Prices are compared with a tolerance of half of 0.01, since doubles seldom match exactly: 10 and
// 10.004 are the same, 10 and 10.01 differ.
bool samePrice(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// Only bills of these types have their line prices tested in checkBillSave.
bool isSalesBill(qint64 type)
{
    return type == 4 || type == 5 || type == 6;
}

// A sales line's price is unchanged when it is one of its goods' level prices for its unit, or
// the one the bill had before.
bool priceChanged(const Json &goods, const Json &item, const QList<Json> &levels,
                  const QList<double> &before)
{
    const double price = DemoBills::num(item, "price");
    // An item without a unit of its own is priced by the default unit of its goods.
    const qint64 spec = DemoBills::whole(item, "spec_id", DemoBills::whole(goods, "default_spec_id"));
    // The bill's earlier prices come first, so saving an old bill again needs no right even if the
    // level prices have moved since.
    for (const double old : before)
        if (samePrice(old, price))
            return false;
    // Any level will do, not just the partner's: with level prices of 10 and 8, both pass and 9
    // counts as changed.
    for (const Json &level : levels)
        if (samePrice(DemoGoods::levelPrice(goods, DemoJson::integerOf(level, "id").value_or(0), spec), price))
            return false;
    return true;
}

// Saving a bill: placing it, its money lines and its sales prices each need their right; the
// bill must be the user's to change, and what it names inside the user's scopes.
void checkBillSave(const DemoCall &call)
{
    const DemoUser &user = call.who();
    const Json &doc = call.body();
    const qint64 type = DemoBills::whole(doc, "type_id");
    std::optional<DemoBills::Saved> old;
    // Only a PUT has an earlier bill. On a POST old stays empty, so the money is compared with 0
    // and no earlier prices count.
    if (call.request.method == u"PUT")
        old = DemoBills::savedBill(call.db, DemoBills::whole(doc, "id"));
    // Judged by the maker and owner of the saved bill, not by those in the body, which the sender
    // could set to himself.
    if (old && !seesBill(user, DemoJson::integerOf(old->doc, "maker_id").value_or(0), old->ownerId))
        refuseRight("view_other_bill");
    // Looks at the status being saved, so editing a bill that stays at 1 or above needs the right
    // as well.
    if (DemoBills::whole(doc, "status") >= 1)
        need(user, "place_bill");
    // Only a change of the money needs the right: from 100 to 100 passes, from 100 to 120 does
    // not, and a new bill with 0 passes too.
    if (!samePrice(DemoBills::num(doc, "cash_money"), old ? old->cashMoney : 0.0))
        need(user, "receipt_bill");

    // An id of 0 or less means that nothing was named, and there is nothing to test.
    const auto scoped = [&](const char *scope, qint64 id) {
        if (id > 0 && !inScope(call.db, user, scope, id))
            refuse(-1, QStringLiteral("你没有权限：不在可查看及操控的范围内（%1）").arg(id));
    };
    scoped("whse_list", DemoBills::whole(doc, "whse_id"));
    scoped("whse_list", DemoBills::whole(doc, "whse_ex_id"));
    scoped("shop_list", DemoBills::whole(doc, "shop_id"));
    const int side = DemoBills::partnerSide(type);
    // The side of the bill type picks the label scope, customer or supplier; a negative side skips
    // the partner.
    if (side >= 0)
        scoped(side == DemoParties::kCustomerSide ? "tp_label_list" : "spl_label_list", DemoBills::whole(doc, "tp_id"));

    const QList<Json> levels = call.db.records(QStringLiteral("price_level"));
    for (const Json &line : DemoBills::list(doc, "goods")) {
        const qint64 goodsId = DemoBills::whole(line, "id");
        // These scope tests stand before the price test's exits, so they hold for each line,
        // whatever the bill type and the user's price right.
        scoped("whse_list", DemoBills::whole(line, "whse_id"));
        scoped("whse_list", DemoBills::whole(line, "whse_ex_id"));
        scoped("attr_list", goodsId);
        if (!isSalesBill(type) || user.may("modify_sale_price"))
            continue;
        const std::optional<Json> goods = call.db.record(QStringLiteral("goods"), goodsId);
        if (!goods)
            continue;
        // Gathered by goods rather than by line position, so reordering or splitting lines does
        // not look like a price change.
        QList<double> before;
        if (old)
            for (const Json &was : DemoBills::list(old->doc, "goods"))
                if (DemoBills::whole(was, "id") == goodsId)
                    for (const Json &item : DemoBills::list(was, "item_list"))
                        before << DemoBills::num(item, "price");
        Json items = DemoBills::list(line, "item_list");
        // A line without items carries its price itself; it is turned into one item so that its
        // price is tested too.
        if (items.empty())
            items.push_back(Json{{"price", DemoBills::num(line, "price")}, {"spec_id", DemoBills::whole(line, "default_spec_id")}});
        for (const Json &item : items)
            if (priceChanged(*goods, item, levels, before))
                refuseRight("modify_sale_price");
    }
}

enum class ScopedUse
{
    List,  // a read whose rows the scope limits
    Write, // a write of the records named in its body
};

// The paths of the records a data scope covers, and the scope of each ("tp" for a partner of
// either side).
const char *scopeOf(const QString &path, ScopedUse use)
{
    // The two flags keep reading and writing apart: goods are listed under one path and edited
    // under another, while warehouses, shops and partners use one path for both.
    static const struct
    {
        const char *path;
        const char *scope;
        bool list;
        bool write;
    } paths[] = {
        {"base/warehouse/list", "whse_list", true, true},  {"base/shop/list", "shop_list", true, true},
        {"base/goods/list", "attr_list", true, false},     {"bill/goods/list", "attr_list", true, false},
        {"base/goods/info", "attr_list", false, true},     {"base/customer/list", "tp_label_list", true, true},
        {"base/supplier/list", "spl_label_list", true, true}, {"base/tp/list", "tp", true, true},
    };
    // Null means the path has no scope for this use, and the callers then leave the request or the
    // answer alone.
    for (const auto &p : paths)
        if (path == QLatin1String(p.path) && (use == ScopedUse::List ? p.list : p.write))
            return p.scope;
    return nullptr;
}

// A write of one base record (its "id" in the body) outside the user's scopes.
void checkScopedWrite(const DemoCall &call)
{
    const char *scope = scopeOf(call.request.path, ScopedUse::Write);
    if (!scope || call.request.method == u"GET")
        return;
    const DemoUser &user = call.who();
    const Json &body = call.body();
    // Both forms are tested, a list of ids and a single one. A new record has no id yet and
    // passes.
    QList<qint64> ids = idsOfMember(body, "id_list");
    if (const auto id = DemoJson::integerOf(body, "id"))
        ids << *id;
    for (const qint64 id : ids)
        if (id > 0 && !inScope(call.db, user, scope, id))
            refuse(-1, QStringLiteral("你没有权限：不在可查看及操控的范围内（%1）").arg(id));
}

// The members that are cost or made of cost.
const QSet<QString> &costKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("cost_price"),  QStringLiteral("bill_cost_price"), QStringLiteral("pur_price"),
        QStringLiteral("cost_total"),  QStringLiteral("cost"),            QStringLiteral("cost_money"),
        QStringLiteral("profit"),      QStringLiteral("sale_profit"),     QStringLiteral("profit_rate"),
        QStringLiteral("gross_profit"), QStringLiteral("stock_price"),    QStringLiteral("stock_total")};
    return keys;
}

// The amounts of a purchase report (what was paid for goods is their cost) and of a stock report
// (stock is valued at cost).
const QSet<QString> &purchaseAmountKeys()
{
    // These names are too common to drop everywhere, as sales answers use "price" and "total" too;
    // shape() adds them only for purchase and stock reports.
    static const QSet<QString> keys = {QStringLiteral("price"), QStringLiteral("total"), QStringLiteral("money"),
                                       QStringLiteral("avg_price"), QStringLiteral("cart_total")};
    return keys;
}

// Purchase levels are those of type "P". They are read anew on each call, so a changed level
// counts at once.
QSet<qint64> purchaseLevels(DemoDb &db)
{
    QSet<qint64> out;
    for (const Json &level : db.records(QStringLiteral("price_level")))
        if (level.value("type", Json()) == "P")
            out << DemoJson::integerOf(level, "id").value_or(0);
    return out;
}

// Whether an element of an array is a purchase level or a price of one.
bool purchaseLevelEntry(const Json &v, const QSet<qint64> &levels)
{
    // With no purchase level kept, nothing is treated as one and the arrays stay whole.
    if (!v.is_object() || levels.isEmpty())
        return false;
    // The first form is the level itself, the second a price that refers to it. With 4 as a
    // purchase level, an entry with "level_id" 4 goes and one with 2 stays.
    if (v.contains("type") && v["type"] == "P" && v.contains("id"))
        return true;
    for (const char *key : {"price_level_id", "level_id"})
        if (v.contains(key) && v[key].is_number_integer() && levels.contains(v[key].get<qint64>()))
            return true;
    return false;
}

// Drops the members named, and the purchase levels' entries, at every depth without recursion.
void dropCost(Json &data, const QSet<QString> &keys, const QSet<qint64> &levels)
{
    // A stack of pointers into the data replaces recursion, so deeply nested answers cannot
    // exhaust the call stack.
    std::vector<Json *> pending{&data};
    while (!pending.empty()) {
        Json *v = pending.back();
        pending.pop_back();
        if (v->is_object()) {
            // Erasing returns the next position, so the loop steps on only when the member stays;
            // stepping in both cases would skip members. A named member goes with all it contains.
            for (auto it = v->begin(); it != v->end();) {
                if (keys.contains(QString::fromStdString(it.key())))
                    it = v->erase(it);
                else
                    ++it;
            }
            // Children are put on the stack only after the erasing is done, so no pointer leads to
            // a member that was removed.
            for (auto it = v->begin(); it != v->end(); ++it)
                if (it->is_structured())
                    pending.push_back(&*it);
        } else if (v->is_array()) {
            for (auto it = v->begin(); it != v->end();) {
                if (purchaseLevelEntry(*it, levels))
                    it = v->erase(it);
                else
                    ++it;
            }
            // Erasing from an array moves the later elements, so their addresses may be taken only
            // now; from here on this array is not resized.
            for (Json &e : *v)
                if (e.is_structured())
                    pending.push_back(&e);
        }
    }
}


// Spares the row by row test when no scope is set. "tp" covers partners of both sides, so a limit
// on either is enough.
bool limitedBy(const DemoUser &user, const char *scope)
{
    if (qstrcmp(scope, "tp") == 0)
        return !user.scope("tp_label_list").isEmpty() || !user.scope("spl_label_list").isEmpty();
    return !user.scope(scope).isEmpty();
}

void dropOutOfScope(const DemoCall &call, Json &data)
{
    const char *scope = scopeOf(call.request.path, ScopedUse::List);
    if (!scope || call.request.method != u"GET" || !limitedBy(call.who(), scope))
        return;
    // The rows are the data itself or the first array found under "ls", "list" or "rows"; an
    // answer of another shape is left as it is.
    Json *rows = data.is_array() ? &data : nullptr;
    for (const char *key : {"ls", "list", "rows"})
        if (!rows && data.is_object() && data.contains(key) && data[key].is_array())
            rows = &data[key];
    if (!rows)
        return;
    Json kept = Json::array();
    for (Json &row : *rows) {
        const qint64 id = DemoJson::integerOf(row, "id").value_or(0);
        // Rows without a usable id cannot be tested and stay. Rows are moved into the new array,
        // and it replaces the old one after the loop.
        if (id <= 0 || inScope(call.db, call.who(), scope, id))
            kept.push_back(std::move(row));
    }
    *rows = std::move(kept);
}

// An empty list on either side meets nothing; callers that read an empty scope as "no limit" must
// test for it first.
bool meets(const QList<qint64> &a, const QList<qint64> &b)
{
    for (const qint64 x : a)
        if (b.contains(x))
            return true;
    return false;
}

} // namespace

// A right without a label is shown by its key, so a refusal still names something.
QString rightLabel(const char *right)
{
    static const std::pair<const char *, const char *> labels[] = {
        {"modify_goods", "删改商品"},      {"modify_tp", "删改往来单位"},   {"modify_template", "删改打印模板"},
        {"view_cost_price", "成本查看权限"}, {"modify_sale_price", "销售单改价"}, {"receipt_bill", "单据收付款"},
        {"place_bill", "单据下单入账"},     {"modify_bill", "回溯单据"},       {"delete_bill", "删除单据"},
        {"view_other_bill", "查看修改他人单据"}};
    for (const auto &[key, label] : labels)
        if (qstrcmp(key, right) == 0)
            return QString::fromUtf8(label);
    return QString::fromUtf8(right);
}

// Three ways lead to a bill: the right, having made it, or owning it. The staff id must be above
// 0, or a user without one would match every bill whose owner is 0.
bool seesBill(const DemoUser &user, qint64 makerId, qint64 ownerId)
{
    return user.may("view_other_bill") || makerId == user.userId || (user.staffId > 0 && ownerId == user.staffId);
}

bool inScope(DemoDb &db, const DemoUser &user, const char *scope, qint64 id)
{
    // Administrators and the main account are never limited, even if a scope is stored for them.
    if (user.admin || user.main)
        return true;
    const QString key = QLatin1String(scope);
    if (key == u"whse_list" || key == u"shop_list") {
        const QList<qint64> allowed = user.scope(scope);
        // Warehouses and shops are scoped by their own ids, so no record is read.
        return allowed.isEmpty() || allowed.contains(id);
    }
    if (key == u"attr_list") {
        const QList<qint64> allowed = user.scope(scope);
        if (allowed.isEmpty())
            return true;
        const std::optional<Json> goods = db.record(QStringLiteral("goods"), id);
        if (!goods)
            return true; // what is not there is the handler's to refuse
        // Goods are scoped by their attribute values, gathered over all attribute types. Values 5
        // and 8 against a scope of 8 and 9 meet in 8; goods without any values fall outside a
        // scope that is set.
        QList<qint64> values;
        for (const Json &type : goods->value("attr", Json::array()))
            if (type.is_object())
                for (const Json &a : type.value("attr_list", Json::array()))
                    if (const auto v = a.is_object() ? DemoJson::integerOf(a, "id") : std::nullopt)
                        values << *v;
        return meets(values, allowed);
    }
    // A partner: the label scope of its own side.
    const std::optional<Json> tp = db.record(DemoParties::kPartnerKind, id);
    if (!tp)
        return true;
    // A partner without a type counts as a customer.
    const bool customer = DemoJson::integerOf(*tp, "type").value_or(DemoParties::kCustomerSide) == DemoParties::kCustomerSide;
    // A scope for the other side says nothing about this partner: a supplier passes
    // "tp_label_list". "tp" goes on to the scope of the partner's own side.
    if (key != u"tp" && key != (customer ? u"tp_label_list" : u"spl_label_list"))
        return true;
    const QList<qint64> allowed = user.scope(customer ? "tp_label_list" : "spl_label_list");
    // With a scope set, one shared label is enough, and a partner without labels is outside.
    return allowed.isEmpty() || meets(idsOfMember(*tp, "label_ids"), allowed);
}

// Returns quietly when all is allowed and otherwise ends in a refusal. The tests add up: passing
// the table's rule does not spare a request the bill or scope test.
void check(const DemoCall &call)
{
    const DemoUser &user = call.who();
    const QString &method = call.request.method;
    const QString &path = call.request.path;
    if (const Rule *rule = ruleOf(method, path)) {
        switch (rule->need) {
        case Need::Right:
            need(user, rule->right);
            break;
        case Need::FirmLevel:
            if (!user.main && !user.admin)
                refuse(-1, QStringLiteral("你没有权限：只有主账号或管理员可以操作"));
            break;
        case Need::Module:
            if (!DemoAccounts::mayOpenModule(call.db, user, rule->module))
                refuse(-1, QStringLiteral("你没有权限：%1").arg(DemoAccounts::moduleName(rule->module)));
            break;
        }
    }
    // Saving has its own, wider check, which includes ownership on a PUT. Reading or deleting
    // under the same path falls to the second branch, as namesBills() takes "bill/info" as well.
    if (path == u"bill/info" && (method == u"POST" || method == u"PUT"))
        checkBillSave(call);
    else if (namesBills(path))
        checkBillOwnership(call);
    checkScopedWrite(call);
}

// Changes the data in place. Cost goes by right and rows go by scope, so a user may meet one
// limit, both or neither.
void shape(const DemoCall &call, Json &data)
{
    const DemoUser &user = call.who();
    if (!user.may("view_cost_price")) {
        const QString &path = call.request.path;
        // In these reports the plain amounts are cost as well: a purchase price of 8 under "price"
        // would tell what "cost_price" hides.
        if (path.startsWith(QLatin1String("report/goods_pur/")) || path.startsWith(QLatin1String("report/stock/")))
            dropCost(data, costKeys() + purchaseAmountKeys(), purchaseLevels(call.db));
        else
            dropCost(data, costKeys(), purchaseLevels(call.db));
    }
    dropOutOfScope(call, data);
}

} // namespace DemoRights
