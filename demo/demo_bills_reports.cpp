/*
 * Answers the bill centre, statement, stock and desktop queries by folding the saved bills' JSON
 * lines in memory, while stock figures and one goods' sales are summed in SQL. A handler
 * registered by installReports gets its bills through reportBills, lineReportBills, statementBills
 * or savedBills, lets a row builder fold them, and sorts, pages or sums the result last. A list
 * path and its sum path call the same row builder, so both see the same rows. Nothing is kept
 * between calls: groups and record caches live for one request.
 */
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "demo/demo_stock_rows.h"

#include "entity/bill/account_detail_total_entity.h"
#include "entity/bill/bill_detail_total_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/report/report_overall_total_entity.h"
#include "entity/report/statement_detail_entity.h"
#include "entity/report/statement_list_entity.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>

namespace DemoBills {

namespace {

// Money to the cent.
constexpr auto money = DemoJson::roundMoney;

// Types 1 to 12 and 19 carry their amount in goods lines. Any other type, such as 14, is counted
// by its money: centreRows gives it one made-up line, and the account summary leaves it out of the
// goods bills.
bool isGoods(qint64 t)
{
    return (t >= 1 && t <= 12) || t == 19;
}

// Drafts count in no report unless the query asks for a status.
QList<Saved> reportBills(DemoDb &db, const DemoCall &call, bool byType = true)
{
    // With byType false the query's type filter is not applied, which callers need when they also
    // read bills of other types than the one asked for, such as the returns of a sale.
    QList<Saved> bills = filteredBills(db, call, byType);
    // Only the presence of "status" matters here: once the query names one, choosing by status is
    // left to filteredBills and drafts may come through.
    if (!call.has("status"))
        bills.removeIf([](const Saved &b) { return b.status < 1; });
    return bills;
}

// The bills of a line report, whose "q" searches the lines (their goods or subjects), not the
// bills.
QList<Saved> lineReportBills(DemoDb &db, const DemoCall &call)
{
    // The "q" is taken off a copy, because the row builders still read the original call for their
    // own search.
    StandinServer::Request request = call.request;
    request.query.removeAllQueryItems(QStringLiteral("q"));
    DemoCall bills(request, db);
    // The second call is built from the request and the database alone, so the user has to be
    // carried over by hand.
    bills.user = call.user;
    return reportBills(db, bills);
}

// The bill centre: one row per group of SKU lines of the bills of one type.
struct CentreRow
{
    // The members the row is grouped by; their dumped text is also what tells one group from
    // another in centreRows.
    Json keys = Json::object();
    // Unrounded sums, net of returns; only backTotal holds the returned amount by itself, as a
    // positive figure.
    double qty = 0, dualQty = 0, round = 0, cartTotal = 0, costTotal = 0, backTotal = 0;
};

// What a bill of the centre's type counts as: its own lines, or (the returns of sales and
// purchases) the returned amount of the type it takes back.
int centreRole(qint64 reportType, qint64 billType)
{
    // This test comes first, so a report on type 5 itself counts the returns as +1 and not as
    // something taken back.
    if (billType == reportType)
        return 1;
    // A sale report (4) takes in returns of type 5 and a purchase report (1) those of type 2, both
    // with sign -1.
    if ((reportType == 4 && billType == 5) || (reportType == 1 && billType == 2))
        return -1;
    // Zero makes centreRows pass over the bill.
    return 0;
}

// Groups by building, for each SKU line, a JSON object of the keys asked for and using its text as
// the map key. Lines with equal keys add up in one row, and rows come out in the order their group
// was first met.
QList<CentreRow> centreRows(DemoDb &db, const DemoCall &call)
{
    const qint64 reportType = call.integer("type_id");
    const ReportGroups by(call);
    const bool bySpec = groupedBy(call, "grp_spec");
    // An empty list means no filter on goods; empty parts between commas are skipped.
    const QList<qint64> goodsIds = [&call] {
        QList<qint64> ids;
        for (const QString &part : call.text("goods_id_list").split(u',', Qt::SkipEmptyParts))
            ids << part.trimmed().toLongLong();
        return ids;
    }();
    QMap<std::string, CentreRow> rows;
    // The map sorts by key text, so the first-met order has to be kept beside it.
    QList<std::string> order;
    // Only the class keys read the goods record: each goods once.
    QHash<qint64, Json> goodsRecords;
    // An unknown goods, or a line with goods id 0, is cached as an empty object, so it is not
    // looked up again. The reference points into the hash and holds only until the next insertion;
    // use it at once.
    const auto goodsRecord = [&](qint64 goodsId) -> const Json & {
        auto it = goodsRecords.find(goodsId);
        if (it == goodsRecords.end())
            it = goodsRecords.insert(goodsId, goodsId > 0
                                                  ? db.record(QStringLiteral("goods"), goodsId).value_or(Json::object())
                                                  : Json::object());
        return *it;
    };
    // For a named type the type filter is off, since it would drop the returns that centreRole
    // counts negative. Without a type the filter stays on and each bill counts with role 1.
    for (const Saved &b : reportBills(db, call, reportType <= 0)) {
        const int role = reportType > 0 ? centreRole(reportType, b.typeId) : 1;
        if (role == 0)
            continue;
        // A bill without goods counts as one line of its amount.
        Json lines = Json::array();
        // Each SKU line is paired with its goods line, so that goods bills and money bills can run
        // through the same loop below.
        for (const Json &g : list(b.doc, "goods"))
            for (const Json &item : list(g, "item_list"))
                lines.push_back(Json{{"g", g}, {"i", item}});
        // The amount is the cash money, or the final total when no cash is set. The empty goods
        // object gives the line goods id 0, so a filter on real goods ids leaves it out.
        if (!isGoods(b.typeId))
            lines.push_back(Json{{"g", Json::object()},
                                 {"i", Json{{"cart_total", b.cashMoney != 0 ? b.cashMoney : b.finalTotal}}}});
        for (const Json &line : lines) {
            const Json &g = line["g"];
            const Json &item = line["i"];
            const qint64 goodsId = whole(g, "id");
            if (!goodsIds.isEmpty() && !goodsIds.contains(goodsId))
                continue;
            // Whatever goes into keys splits the rows: two lines share a row only when every
            // member added below is equal.
            Json keys = Json::object();
            by.addBillKeys(keys, db, b, whole(g, "whse_id", b.whseId), whole(g, "whse_ex_id", b.whseExId));
            // The bill id already separates the bills; the type, code and comment ride along to be
            // shown.
            if (by.bill) {
                keys["type_id"] = b.typeId;
                keys["bill_id"] = b.id;
                keys["bill_code"] = b.code.toStdString();
                keys["comment"] = text(b.doc, "comment").toStdString();
            }
            // Grouping by spec brings the goods keys with it, so that one spec id under two goods
            // stays two rows.
            if (by.goods || bySpec) {
                keys["goods_id"] = goodsId;
                keys["goods_code"] = text(g, "code").toStdString();
                keys["goods_name"] = text(g, "name").toStdString();
                keys["photo"] = text(g, "photo").toStdString();
                keys["unit_name"] = text(g, "unit_name").toStdString();
            }
            if (bySpec) {
                keys["spec_id"] = whole(item, "spec_id");
                // Blank names are dropped before joining: colour "Red", no size and spec "Box"
                // give "Red Box" with a single space.
                const QString name =
                    QStringList{text(item, "color_name"), text(item, "size_name"), text(item, "spec_name")}
                        .filter(QRegularExpression(QStringLiteral("\\S")))
                        .join(u' ');
                keys["spec_name"] = name.toStdString();
            }
            if (by.goodsClass)
                by.addClassKeys(keys, db, goodsRecord(goodsId));
            // The text works as an identity because every line adds its keys in the same order.
            const std::string id = keys.dump();
            if (!rows.contains(id)) {
                rows.insert(id, CentreRow{keys});
                order << id;
            }
            CentreRow &row = rows[id];
            const double qty = baseQty(item);
            // A line without "cart_total" counts with its plain "total".
            const double amount = num(item, "cart_total", num(item, "total"));
            // A return takes its goods, amount and cost off the totals: they are net.
            if (role < 0)
                row.backTotal += amount;
            // Selling 10 for 100 and taking back 2 for 20, at a cost of 6 each, leaves qty 8,
            // cartTotal 80, costTotal 48 and backTotal 20.
            row.qty += role * qty;
            row.dualQty += role * num(item, "dual_qty");
            row.round += role * num(item, "round");
            row.cartTotal += role * amount;
            // lineCost is per base unit, so it has to be multiplied by the quantity in base units
            // and not by the one typed on the line.
            row.costTotal += role * qty * lineCost(db, g, item);
        }
    }
    QList<CentreRow> out;
    for (const std::string &id : order)
        out << rows[id];
    return out;
}

// Writes the sums of a group over its keys. Ratios are taken from the unrounded sums and left
// unrounded, and each gives 0 where its divisor is 0. With qty 8, cartTotal 80 and costTotal 48
// the cost price is 6, the profit 32 and the profit rate 0.4.
Json centreJson(const CentreRow &r)
{
    Json j = r.keys;
    const double profit = r.cartTotal - r.costTotal;
    j["qty"] = r.qty;
    j["dual_qty"] = r.dualQty;
    j["sum_round"] = money(r.round);
    j["cart_total"] = money(r.cartTotal);
    // The average cost of a base unit; a group whose returns cancel its sales has quantity 0 and
    // shows 0.
    j["cost_price"] = r.qty != 0 ? r.costTotal / r.qty : 0.0;
    j["cost_total"] = money(r.costTotal);
    j["profit"] = money(profit);
    j["profit_rate"] = r.cartTotal != 0 ? profit / r.cartTotal : 0.0;
    j["back_total"] = money(r.backTotal);
    // Returns over what was sold before them.
    const double sold = r.cartTotal + r.backTotal;
    // The cart total is already net, so adding the returns restores what was sold: 80 net and 20
    // back make 100, a rate of 0.2.
    j["back_rate"] = sold != 0 ? r.backTotal / sold : 0.0;
    return j;
}

// Adds up the raw rows and passes the result through centreJson, so prices and rates are worked
// out from the totals instead of being averaged over rows. The count is the caller's number of
// bills, not the number of rows.
Json centreSum(const QList<CentreRow> &rows, qint64 billCount)
{
    CentreRow all;
    for (const CentreRow &r : rows) {
        all.qty += r.qty;
        all.dualQty += r.dualQty;
        all.round += r.round;
        all.cartTotal += r.cartTotal;
        all.costTotal += r.costTotal;
        all.backTotal += r.backTotal;
    }
    Json j = centreJson(all);
    j["count"] = billCount;
    return j;
}

// Calls fn with every SKU line of the bills: the bill, its goods line, the SKU line.
template <class Fn> void eachLine(const QList<Saved> &bills, Fn fn)
{
    // A bill without goods, or a goods line without items, yields no call, because list answers a
    // missing member with an empty array. The references handed to fn last only as long as the
    // bills passed in.
    for (const Saved &b : bills)
        for (const Json &g : list(b.doc, "goods"))
            for (const Json &item : list(g, "item_list"))
                fn(b, g, item);
}

// An empty needle matches, so a search field the query leaves out filters nothing.
bool contains(const QString &hay, const QString &needle)
{
    return needle.isEmpty() || hay.contains(needle, Qt::CaseInsensitive);
}

// The detail report: one row per SKU line of the bills the filter names.
QList<BillDetailTotalData> detailRows(DemoDb &db, const DemoCall &call)
{
    const QString q = call.text("q"), billSearch = call.text("search_bill"), skuSearch = call.text("search_sku"),
                  batchSearch = call.text("batch_code"), snSearch = call.text("sn_code");
    // The optional keeps "not asked" apart from "asked for 0": cart_state=0 keeps only lines whose
    // state is 0.
    const std::optional<qint64> cartState =
        call.has("cart_state") ? std::optional(call.integer("cart_state")) : std::nullopt;
    const std::optional<qint64> goodsType =
        call.has("goods_type") ? std::optional(call.integer("goods_type")) : std::nullopt;
    QList<BillDetailTotalData> rows;
    // The bills come without the "q" filter, since q is matched against the goods below. The
    // temporary list lives until eachLine returns, so the references stay valid throughout.
    eachLine(lineReportBills(db, call), [&](const Saved &b, const Json &g, const Json &item) {
        const QString tpName = partnerName(db, b.typeId, b.tpId);
        QStringList batches, sns;
        for (const Json &batch : list(item, "batchs"))
            batches << text(batch, "code");
        // Read directly and not through list, because serial numbers are plain strings while list
        // expects objects. Entries that are not strings are skipped.
        if (item.contains("sn_list") && item["sn_list"].is_array())
            for (const Json &sn : item["sn_list"])
                if (sn.is_string())
                    sns << QString::fromStdString(sn.get<std::string>());
        // Used only for the SKU search; simplified closes the gaps that empty names leave, so
        // "Red" and "Box" without a size can be found as "Red Box".
        const QString spec = QStringList{text(item, "color_name"), text(item, "size_name"), text(item, "spec_name")}
                                 .join(u' ')
                                 .simplified();
        // All searches must hold together, each against its own text: q the goods, search_bill the
        // bill's code, comment and partner, the others the SKU, batches and serials. The return
        // skips this one SKU line, not the bill.
        if (!contains(text(g, "code") + u' ' + text(g, "name"), q) ||
            !contains(b.code + u' ' + text(b.doc, "comment") + u' ' + tpName, billSearch) ||
            !contains(spec, skuSearch) || !contains(batches.join(u' '), batchSearch) ||
            !contains(sns.join(u' '), snSearch) || (cartState && whole(item, "cart_state") != *cartState) ||
            (goodsType && whole(g, "type") != *goodsType))
            return;
        BillDetailTotalData d;
        d.billId = b.id;
        d.billCode = b.code;
        d.typeId = b.typeId;
        d.status = b.status;
        d.source = b.source;
        d.date = b.date;
        d.createTime = b.createTime;
        if (!b.accountTime.isEmpty())
            d.accountTime = b.accountTime;
        if (!b.sendTime.isEmpty())
            d.sendTime = b.sendTime;
        d.tpId = b.tpId;
        d.tpName = tpName;
        d.ownerId = b.ownerId;
        d.ownerName = DemoParties::staffName(db, b.ownerId);
        d.shopId = b.shopId;
        d.shopName = recordName(db, QStringLiteral("shop"), b.shopId);
        // The goods line's own warehouse wins over the one in the bill's head, here and for the
        // other warehouse of a transfer.
        d.whseId = whole(g, "whse_id", b.whseId);
        d.whseName = recordName(db, QStringLiteral("warehouse"), d.whseId);
        d.whseExId = whole(g, "whse_ex_id", b.whseExId);
        d.whseExName = recordName(db, QStringLiteral("warehouse"), d.whseExId);
        d.goodsId = whole(g, "id");
        d.goodsCode = text(g, "code");
        d.goodsName = text(g, "name");
        d.goodsType = whole(g, "type");
        d.photo = text(g, "photo");
        d.unitName = text(g, "unit_name");
        d.specId = whole(item, "spec_id");
        d.specName = text(item, "spec_name");
        d.colorId = whole(item, "color_id");
        d.colorName = text(item, "color_name");
        d.sizeId = whole(item, "size_id");
        d.sizeName = text(item, "size_name");
        d.batchCode = batches.join(u'\n');
        d.snCode = sns.join(u',');
        d.custom1 = text(item, "custom1");
        d.custom2 = text(item, "custom2");
        d.custom3 = text(item, "custom3");
        d.cartState = whole(item, "cart_state");
        d.qty = num(item, "qty");
        d.dualQty = num(item, "dual_qty");
        // A missing unit rate, like a missing discount below, reads as 1 so that it changes
        // nothing as a factor; most other numbers here default to 0.
        d.unitRate = num(item, "unit_rate", 1);
        d.price = num(item, "price");
        // Without a cart price the line's list price is shown, in the same way as the cart total
        // falls back to the total.
        d.cartPrice = num(item, "cart_price", num(item, "price"));
        d.discount = num(item, "discount", 1);
        d.total = num(item, "total");
        d.round = num(item, "round");
        d.cartTotal = num(item, "cart_total", num(item, "total"));
        d.billCostPrice = lineCost(db, g, item);
        // Only sales and their returns carry a profit. Two boxes of 12 at a base cost of 3 with a
        // cart total of 100 give 100 - 24 * 3 = 28; the same line on a return gives -28, so the
        // column can simply be added up.
        if (b.typeId == 4 || b.typeId == 5) {
            const double profit = *d.cartTotal - baseQty(item) * *d.billCostPrice;
            d.profit = money(b.typeId == 5 ? -profit : profit);
        }
        rows << d;
    });
    return rows;
}

// The account report: one row per money line of the bills the filter names.
QList<AccountDetailTotalData> accountRows(DemoDb &db, const DemoCall &call)
{
    const QString billSearch = call.text("search_bill"), codeSearch = call.text("search_code");
    QList<AccountDetailTotalData> rows;
    for (const Saved &b : lineReportBills(db, call)) {
        const QString tpName = partnerName(db, b.typeId, b.tpId);
        // Tested before the money lines are read, since it concerns the bill as a whole and drops
        // all its lines at once.
        if (!contains(b.code + u' ' + text(b.doc, "comment") + u' ' + tpName, billSearch))
            continue;
        // A bill gives as many rows as it has matching "subject" entries, and none when it has no
        // such entries.
        for (const Json &s : list(b.doc, "subject")) {
            if (!contains(text(s, "code") + u' ' + text(s, "name"), codeSearch))
                continue;
            AccountDetailTotalData d;
            d.billId = b.id;
            d.billCode = b.code;
            // The type, like the date below, goes out under two members that must hold the same
            // value.
            d.billTypeId = b.typeId;
            d.typeId = b.typeId;
            d.billDate = b.date;
            d.date = b.date;
            d.createTime = b.createTime;
            d.accountTime = b.accountTime;
            d.sendTime = b.sendTime;
            d.status = b.status;
            d.source = b.source;
            d.code = text(s, "code");
            d.name = text(s, "name");
            d.comment = text(s, "comment");
            // The money is passed on as the line carries it; the direction that moneySign knows
            // for the type is not applied.
            d.total = num(s, "money");
            d.tpId = b.tpId;
            d.tpName = tpName;
            d.ownerId = b.ownerId;
            d.ownerName = DemoParties::staffName(db, b.ownerId);
            d.shopId = b.shopId;
            d.shopName = recordName(db, QStringLiteral("shop"), b.shopId);
            rows << d;
        }
    }
    return rows;
}

// The business overview: purchase, sale, movement and money figures per group.
QList<Json> overallRows(DemoDb &db, const DemoCall &call)
{
    // Rows are grouped much as in centreRows, but the key is the row entity itself with only its
    // grouping members filled in. Goods lines supply quantities and amounts, and a second pass
    // over the same bills adds the money.
    const ReportGroups by(call);
    // The kinds of figure asked for; a query that names none counts them all.
    const bool anyShown = call.has("show_pur") || call.has("show_sale") || call.has("show_adjust") ||
                          call.has("show_trans") || call.has("show_package") || call.has("show_cash");
    // A switch sent as "false" still counts as naming a kind: show_sale=false alone shows nothing,
    // while a query without any switch shows everything.
    const auto shown = [&](const char *key) { return !anyShown || groupedBy(call, key); };
    QMap<std::string, ReportOverallTotalData> rows;
    QList<std::string> order;
    // Finds or creates the row of a line's group. The key is dumped before any figure is added; a
    // figure set earlier would become part of the identity and split the group.
    const auto rowOf = [&](const Saved &b, const Json &g) -> ReportOverallTotalData & {
        ReportOverallTotalData key;
        if (by.date)
            key.date = b.date;
        if (by.shop) {
            key.shopId = b.shopId;
            key.shopName = recordName(db, QStringLiteral("shop"), b.shopId);
        }
        if (by.whse) {
            key.whseId = whole(g, "whse_id", b.whseId);
            key.whseName = recordName(db, QStringLiteral("warehouse"), *key.whseId);
        }
        if (by.tp) {
            key.tpId = b.tpId;
            key.tpName = partnerName(db, b.typeId, b.tpId);
        }
        if (by.owner) {
            key.ownerId = b.ownerId;
            key.ownerName = DemoParties::staffName(db, b.ownerId);
        }
        if (by.goods) {
            key.goodsId = whole(g, "id");
            key.goodsCode = text(g, "code");
            key.goodsName = text(g, "name");
            key.photo = text(g, "photo");
            key.unitName = text(g, "unit_name");
        }
        if (by.goodsClass) {
            // The class is read from the goods record as it stands now, not from the bill; a goods
            // no longer on record gives class id 0.
            const Json rec = db.record(QStringLiteral("goods"), whole(g, "id")).value_or(Json::object());
            key.className = recordName(db, QStringLiteral("goods_class"), whole(rec, "class_id"));
        }
        const std::string id = key.toJson().dump();
        if (!rows.contains(id)) {
            rows.insert(id, key);
            order << id;
        }
        return rows[id];
    };
    // A figure stays unset until something is first added, which keeps "no purchases at all" apart
    // from purchases that sum to 0.
    const auto add = [](std::optional<double> &into, double v) { into = into.value_or(0) + v; };
    // The type filter is off because one row brings together purchases, sales, transfers and
    // money.
    const QList<Saved> bills = reportBills(db, call, false);
    // Asked before rowOf, since rowOf creates the row: a type that is not shown must not leave an
    // empty group behind. Orders and other types not named here add no goods figures.
    const auto counted = [&](qint64 type) {
        switch (type) {
        case 1:
        case 2:
            return shown("show_pur");
        case 4:
        case 5:
            return shown("show_sale");
        case 7:
            return shown("show_trans");
        case 10:
            return shown("show_adjust");
        case 11:
            return shown("show_package");
        default:
            return false;
        }
    };
    eachLine(bills, [&](const Saved &b, const Json &g, const Json &item) {
        if (!counted(b.typeId))
            return;
        ReportOverallTotalData &r = rowOf(b, g);
        // Quantities are in base units, to match the cost per base unit that lineCost gives.
        const double qty = baseQty(item), amount = num(item, "cart_total", num(item, "total"));
        switch (b.typeId) {
        case 1:
            add(r.purQty, qty);
            add(r.purTotal, amount);
            add(r.purRoundTotal, num(item, "round"));
            break;
        case 2:
            add(r.purBackQty, qty);
            add(r.purBackTotal, amount);
            break;
        case 4:
            add(r.saleQty, qty);
            add(r.saleTotal, amount);
            add(r.saleRoundTotal, num(item, "round"));
            // The profit takes sales and returns together: a sale of 100 costing 60 adds 40, a
            // return of 50 costing 30 takes off 20, which leaves 20.
            add(r.saleProfit, amount - qty * lineCost(db, g, item));
            break;
        case 5:
            // Returned goods have their own positive columns and are not taken off the sale
            // quantity or amount; only the profit is netted.
            add(r.saleBackQty, qty);
            add(r.saleBackTotal, amount);
            add(r.saleProfit, -(amount - qty * lineCost(db, g, item)));
            break;
        case 7:
            // Transfers, like the packages of type 11, are valued at cost, not at the amount on
            // the line.
            add(r.stockTransQty, qty);
            add(r.stockTransTotal, qty * lineCost(db, g, item));
            break;
        case 11:
            add(r.stockPackageQty, qty);
            add(r.stockPackageTotal, qty * lineCost(db, g, item));
            break;
        case 10:
            // An adjustment counts the difference, not the quantity on the line: a diff_qty of -3
            // at a cost of 4 adds -3 to the quantity and -12 to the total.
            add(r.stockAdjustQty, num(item, "diff_qty"));
            add(r.stockAdjustTotal, num(item, "diff_qty") * lineCost(db, g, item));
            break;
        default:
            break;
        }
    });
    // Money belongs to a bill as a whole and cannot be split over goods, classes or line
    // warehouses, so those groupings leave it out.
    if (!by.goods && !by.goodsClass && !by.whse && shown("show_cash"))
        for (const Saved &b : bills) {
            // Bills without a partner or without money are passed over before rowOf, so they
            // create no row.
            if (partnerSide(b.typeId) < 0 || b.cashMoney == 0)
                continue;
            ReportOverallTotalData &r = rowOf(b, Json::object());
            // A purchase return (2) brings money in, so it stands with the sales here, while a
            // sale return (5) falls to the payments. Both columns add the bill's cash as it
            // stands, without a sign.
            const bool receiving = b.typeId == 14 || b.typeId == 4 || b.typeId == 2 || b.typeId == 16 || b.typeId == 6;
            add(receiving ? r.receiptTotal : r.payTotal, b.cashMoney);
        }
    QList<Json> out;
    for (const std::string &id : order)
        out << rows[id].toJson();
    return out;
}

// Adds the named members over all rows, before any paging; "count" is the number of rows. It adds
// what the rows show, so amounts rounded there are summed as rounded.
Json sumOf(const QList<Json> &rows, std::initializer_list<const char *> keys)
{
    Json sum{{"count", rows.size()}};
    for (const char *key : keys) {
        double v = 0;
        for (const Json &r : rows)
            v += num(r, key);
        sum[key] = money(v);
    }
    return sum;
}

// The names must match the members ReportOverallTotalData writes: num reads a missing member as 0,
// so a misspelt name would give a sum of 0 without any error.
const std::initializer_list<const char *> kOverallSums = {
    "pur_qty",          "pur_total",          "pur_back_qty",      "pur_back_total",    "pur_round_total",
    "sale_qty",         "sale_total",         "sale_back_qty",     "sale_back_total",   "sale_round_total",
    "sale_profit",      "stock_trans_qty",    "stock_trans_total", "stock_package_qty", "stock_package_total",
    "stock_adjust_qty", "stock_adjust_total", "receipt_total",     "pay_total"};

// What placed, unfinished sales orders still hold of a goods (in a warehouse, of a SKU).
// One goods' stock per SKU in one warehouse (every warehouse for 0), its quantity and its value at
// cost, by SKU id.
struct SkuStock
{
    // Colour id times 100000 plus size id: 300012 is colour 3, size 12. orderQty packs it this way
    // and the stock reports take it apart again.
    qint64 sku = 0;
    double qty = 0;
    // Rounded to the cent for each SKU.
    double total = 0;
};

// The warehouse is bound twice: the first place switches the filter off when it is 0, the second
// compares. A goods without stock rows gives an empty list, while a SKU whose rows sum to 0 still
// gets its row.
QList<SkuStock> stockPerSku(DemoDb &db, qint64 goodsId, qint64 whse)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT sku_id, coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) FROM stock "
                               "WHERE goods_id = ? AND (? = 0 OR whse_id = ?) GROUP BY sku_id ORDER BY sku_id"),
                {goodsId, whse, whse});
    QList<SkuStock> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toDouble(), money(q.value(2).toDouble())});
    return rows;
}

// Adds up the order lines of a goods in base units, over every SKU when none is given. Each call
// reads all saved bills, and the stock reports call it once per warehouse or per SKU.
double orderQty(DemoDb &db, qint64 goodsId, qint64 whse, std::optional<qint64> sku)
{
    double qty = 0;
    for (const Saved &b : savedBills(db)) {
        // Only sales orders (type 6) with a status of exactly 1 that are not ended count; drafts
        // and orders at any other status are out.
        if (b.typeId != 6 || b.status != 1 || b.ended)
            continue;
        for (const Json &g : list(b.doc, "goods")) {
            // A warehouse of 0 takes every warehouse; otherwise the goods line's own warehouse
            // decides, with the bill's as fallback.
            if (whole(g, "id") != goodsId || (whse > 0 && whole(g, "whse_id", b.whseId) != whse))
                continue;
            for (const Json &item : list(g, "item_list")) {
                // Must pack exactly as the stock table's sku_id does. A missing or negative id
                // counts as 0, so a line with colour -1 and size 12 is SKU 12.
                const qint64 itemSku =
                    std::max<qint64>(whole(item, "color_id"), 0) * 100000 + std::max<qint64>(whole(item, "size_id"), 0);
                if (!sku || *sku == itemSku)
                    qty += baseQty(item);
            }
        }
    }
    return qty;
}

// The partner's opening balance, as the parties area keeps it.
double openingDebt(const Json &tp)
{
    return num(tp, "ini_debt");
}

// Dates are compared as text, which orders them correctly because "yyyy-MM-dd" has a fixed width.
// Callers cut their input to 10 characters, since a time behind the date would break the
// comparison on the last day.
struct Period
{
    QString from, to; // "yyyy-MM-dd", empty: open
    // With an open start no bill lies before the period, so nothing moves into the opening
    // balance.
    bool before(const Saved &b) const { return !from.isEmpty() && b.date < from; }
    // Both ends are included.
    bool within(const Saved &b) const { return !before(b) && (to.isEmpty() || b.date <= to); }
};

// A partner's figures over a period: opening (before the period), the period's totals, the end.
struct Account
{
    double opening = 0, total = 0, cash = 0, expense = 0;
    qint64 count = 0;
    // An opening of 100, bills of 50, cash of 30 and expenses of 5 leave a debt of 115.
    double debt() const { return opening + total - cash - expense; }
};

// Splits a partner's bills by date: earlier ones change the opening balance, those within the
// period go to its totals, later ones are ignored. With ini 100, an earlier bill leaving 40 unpaid
// and one of 50 in the period, the opening is 140 and the debt 190.
Account accountOf(const QList<Saved> &bills, int side, qint64 tpId, double ini, const Period &period)
{
    Account a;
    a.opening = ini;
    for (const Saved &b : bills) {
        // The side is tested along with the id, so bills of the other side never mix into this
        // balance.
        if (b.tpId != tpId || partnerSide(b.typeId) != side)
            continue;
        const AccountEffect e = accountEffect(b);
        if (period.before(b)) {
            // The status is not tested for earlier bills; callers pass the list from
            // statementBills, which has already dropped the drafts.
            a.opening += e.debt();
        } else if (period.within(b) && b.status >= 1) {
            a.total += e.total;
            a.cash += e.cash;
            a.expense += e.expense;
            // Each placed bill of the period counts, even one whose effect on the account is zero.
            ++a.count;
        }
    }
    return a;
}

// The bills a statement reads: placed ones, of the query's shop, warehouse and staff member.
QList<Saved> statementBills(DemoDb &db, const DemoCall &call)
{
    // The query's filters are applied here instead of through filteredBills, because "status" in a
    // statement query means the partner's status and not the bill's. An id of 0 or a missing one
    // filters nothing, and the warehouse is the one in the bill's head.
    QList<Saved> bills = savedBills(db);
    const qint64 whse = call.integer("whse_id"), owner = call.integer("owner_id"), shop = call.integer("shop_id");
    bills.removeIf([&](const Saved &b) {
        return b.status < 1 || (whse > 0 && b.whseId != whse) || (owner > 0 && b.ownerId != owner) ||
               (shop > 0 && b.shopId != shop);
    });
    return bills;
}

// Builds the whole list of one side's partners, sorted but not paged, so that the list path can
// cut it and the sum path can add it up.
QList<Json> statementRows(DemoDb &db, const DemoCall &call)
{
    // 1 stands for customers, the default, and 0 for suppliers; any other value is refused.
    const qint64 side = call.integer("tp_type", 1);
    if (side != 0 && side != 1)
        refuse(-1, QStringLiteral("参数错误：tp_type"));
    const Period period{call.text("bill_start_date").left(10), call.text("bill_end_date").left(10)};
    const QString q = call.text("q");
    // The huge bounds stand for "no limit", so one pair of comparisons serves whether or not the
    // query names them; min_debt=0 still keeps partners who owe exactly 0.
    const double minDebt = call.has("min_debt") ? call.real("min_debt") : -1e300;
    const double maxDebt = call.has("max_debt") ? call.real("max_debt") : 1e300;
    const std::optional<qint64> status = call.has("status") ? std::optional(call.integer("status")) : std::nullopt;
    // Read once for all partners; accountOf then picks each partner's bills out of the same list.
    const QList<Saved> bills = statementBills(db, call);
    QList<Json> rows;
    for (const Json &tp : DemoParties::partnersOf(db, int(side))) {
        const QString name = text(tp, "name");
        if (!partnerMatches(tp, q))
            continue;
        if (status && whole(tp, "status") != *status)
            continue;
        const Account a = accountOf(bills, int(side), whole(tp, "id"), openingDebt(tp), period);
        // The limits apply to the debt at the end of the period, before rounding.
        if (a.debt() < minDebt || a.debt() > maxDebt)
            continue;
        StatementListData row;
        row.id = whole(tp, "id");
        row.name = name;
        row.tel = text(tp, "tel");
        row.email = text(tp, "email");
        row.type = side;
        // The level is left unset when the partner has none, so that it is not shown as level 0.
        if (tp.contains("level_id") && !tp["level_id"].is_null())
            row.levelId = whole(tp, "level_id");
        row.comment = text(tp, "comment");
        // The balance at the start of the period, not the partner's stored opening debt: a stored
        // 100 with 40 from earlier bills shows 140.
        row.iniDebt = money(a.opening);
        row.billTotal = money(a.total);
        row.billCash = money(a.cash);
        row.billExpense = money(a.expense);
        row.debt = money(a.debt());
        row.billCount = a.count;
        rows << row.toJson();
    }
    // Sorting runs on the finished JSON rows, since it goes by member names from the query.
    sortRows(rows, call);
    return rows;
}

// A grouped statement goes by date, and each bill carries its period's key (the day of the month,
// the week of the year, the month, the quarter or the year) with its period's sums.
void groupStatementBills(QList<StatementDetailDataBillList> &rows, const QString &grouping, bool newestFirst)
{
    // Without a grouping the rows keep their order and their period members stay as they were.
    if (grouping.isEmpty() || grouping == u"none")
        return;
    // The sort is stable so that bills of one date keep the order statementDetail gave them.
    std::stable_sort(rows.begin(), rows.end(), [newestFirst](const auto &a, const auto &b) {
        return newestFirst ? a.date > b.date : a.date < b.date;
    });
    // The short key shown on the bill. It repeats from year to year, so periodOf puts the year or
    // month in front before summing.
    const auto keyOf = [&grouping](const QString &text) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (grouping == u"day")
            return QString::number(d.day());
        if (grouping == u"week")
            return QString::number(d.weekNumber());
        if (grouping == u"month")
            return QString::number(d.month());
        // Integer division puts months 1 to 3 in quarter 1; May gives (5 - 1) / 3 + 1 = 2.
        if (grouping == u"quarter")
            return QString::number((d.month() - 1) / 3 + 1);
        return QString::number(d.year());
    };
    QMap<QString, std::pair<double, double>> sums;
    // A day's key is its day of the month: the month tells apart the 5th of January and of February.
    const auto periodOf = [&](const StatementDetailDataBillList &r) {
        return (grouping == u"day" ? r.date.left(7) : r.date.left(4)) + u'|' + keyOf(r.date);
    };
    for (const StatementDetailDataBillList &r : rows) {
        auto &[total, cash] = sums[periodOf(r)];
        total += r.finalTotal;
        cash += r.cashMoney;
    }
    // A second pass is needed because a period's sums are complete only after all its bills have
    // been read.
    for (StatementDetailDataBillList &r : rows) {
        const auto &[total, cash] = sums[periodOf(r)];
        r.groupKey = keyOf(r.date);
        r.sumFinalTotal = money(total);
        r.sumCashMoney = money(cash);
    }
}

// Works in a fixed order: find the partner's side, take the opening debt, sum the period, run the
// balance through the bills, then turn, group and cut the list. The head figures come from
// accountOf and so ignore the search text.
StatementDetailData statementDetail(DemoDb &db, const DemoCall &call)
{
    const qint64 tpId = call.integer("tp_id");
    if (tpId <= 0)
        refuse(-1, QStringLiteral("参数错误：tp_id"));
    const Period period{call.text("start_date").left(10), call.text("end_date").left(10)};
    // Only the presence of "has_goods" counts; its value is not read.
    const bool withGoods = call.has("has_goods");
    const QString q = call.text("q");
    double opening = 0;
    int side = -1;
    // The partner's first bill that has a side decides which side the statement is on; drafts
    // count for this too.
    for (const Saved &b : savedBills(db))
        if (b.tpId == tpId && partnerSide(b.typeId) >= 0) {
            side = partnerSide(b.typeId);
            break;
        }
    // A partner without such bills is looked up in the parties area, and one not found there or
    // not on the customer side is treated as a supplier.
    if (side < 0) {
        const auto tp = DemoParties::partner(db, tpId);
        side = tp && DemoParties::sideOf(*tp) == DemoParties::kCustomerSide ? 1 : 0;
    }
    // partnerOf asks for a bill type, so 4 stands for the customer side and 1 for the supplier
    // side.
    if (const auto tp = partnerOf(db, side == 1 ? 4 : 1, tpId))
        opening = openingDebt(*tp);
    const QList<Saved> bills = statementBills(db, call);
    const Account a = accountOf(bills, side, tpId, opening, period);
    StatementDetailData out;
    out.prevDebt = money(a.opening);
    out.currTotal = money(a.total);
    // Cash and expense go out as one figure, so the head adds up: 100 before, 50 billed and 35
    // settled leave 115.
    out.currMoney = money(a.cash + a.expense);
    out.currDebt = money(a.debt());
    QList<StatementDetailDataBillList> rows;
    // Starts from the opening balance, so that when no search text leaves bills out the last bill
    // read ends on the closing debt.
    double running = a.opening;
    for (const Saved &b : bills) {
        // The same choice of bills as in accountOf; change both together, or the lines will no
        // longer lead to the head's figures.
        if (b.tpId != tpId || partnerSide(b.typeId) != side || !period.within(b))
            continue;
        // A bill that moves nothing on the partner's account has no line in its statement.
        const AccountEffect e = accountEffect(b);
        if (e.total == 0 && e.cash == 0 && e.expense == 0)
            continue;
        if (!q.isEmpty() &&
            !(b.code + u' ' + text(b.doc, "summary") + u' ' + text(b.doc, "comment")).contains(q, Qt::CaseInsensitive))
            continue;
        // Adds unrounded effects and rounds only what is shown, so that rounding does not pile up
        // from line to line.
        running += e.debt();
        StatementDetailDataBillList row;
        row.id = b.id;
        row.code = b.code;
        row.typeId = b.typeId;
        row.date = b.date;
        row.summary = text(b.doc, "summary");
        row.comment = text(b.doc, "comment");
        row.finalTotal = money(e.total);
        row.cashMoney = money(e.cash + e.expense);
        row.debtMoney = money(running);
        row.billSettle = b.settle;
        if (!b.accountTime.isEmpty())
            row.accountTime = b.accountTime;
        row.qty = b.qty;
        // Set only when asked for; a bill without goods then gets an empty list.
        if (withGoods) {
            QList<StatementDetailDataBillListDetail> details;
            for (const Json &g : list(b.doc, "goods"))
                for (const Json &item : list(g, "item_list")) {
                    StatementDetailDataBillListDetail d;
                    d.code = text(g, "code");
                    d.name = text(g, "name");
                    d.unitName = text(g, "unit_name");
                    d.specName = text(item, "spec_name");
                    d.qty = num(item, "qty");
                    d.price = num(item, "cart_price", num(item, "price"));
                    d.total = num(item, "cart_total", num(item, "total"));
                    details << d;
                }
            row.detail = details;
        }
        rows << row;
    }
    // Newest first unless the query sorts up.
    if (!call.has("asc"))
        std::reverse(rows.begin(), rows.end());
    // Grouping comes before paging, so a period's sums cover all its bills even when they spread
    // over several pages.
    groupStatementBills(rows, call.text("group_key"), !call.has("asc"));
    const int size = call.pageSize(20);
    out.billList = pageRows(rows, call.page(), size);
    return out;
}

// The bill centre's lists: sorted as the query asks, 50 rows a page unless it asks otherwise.
DemoAnswer sortedPage(QList<Json> rows, const DemoCall &call)
{
    // Sorting before the cut makes a page a slice of the whole ordered list.
    sortRows(rows, call);
    return pageOf(rows, call, 50);
}

} // namespace

// The three texts are joined with spaces and searched without regard to case; a missing one reads
// as empty.
bool partnerMatches(const Json &tp, const QString &q)
{
    return q.isEmpty() ||
           (text(tp, "name") + u' ' + text(tp, "tel") + u' ' + text(tp, "code")).contains(q, Qt::CaseInsensitive);
}

// Expects the full list, not one page. The "tp_count" is the number of rows, while the bills are
// added from each row's own "bill_count".
Json partnerSums(const QList<Json> &rows, std::initializer_list<const char *> amounts)
{
    qint64 count = 0;
    for (const Json &r : rows)
        count += whole(r, "bill_count");
    Json sums{{"tp_count", rows.size()}, {"bill_count", count}};
    for (const char *key : amounts) {
        double sum = 0;
        for (const Json &r : rows)
            sum += num(r, key);
        sums[key] = money(sum);
    }
    return sums;
}

void installReports(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/bill"), signedIn, [](DemoCall &call) {
        // Every row names every id, null where it is not grouped by it, as the real service's do:
        // a client reads the ids of any later grouping from the keys of the first row it got.
        QList<Json> rows;
        for (const CentreRow &r : centreRows(call.db, call)) {
            // The missing ids are filled in here and not in centreJson, which also writes the sum
            // and has no use for them.
            Json row = centreJson(r);
            for (const char *id :
                 {"whse_id", "tp_id", "goods_id", "spec_id", "shop_id", "owner_id", "class_id", "bill_id", "type_id"})
                if (!row.contains(id))
                    row[id] = nullptr;
            rows << std::move(row);
        }
        return sortedPage(std::move(rows), call);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/bill/sum"), signedIn, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        qint64 count = 0;
        // The type filter is lifted as in centreRows, so returns come through here but are not
        // counted: three sales and one return give a count of 3 beside amounts net of the return.
        for (const Saved &b : reportBills(call.db, call, type <= 0))
            count += type <= 0 || b.typeId == type;
        return ok(centreSum(centreRows(call.db, call), count));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/detail"), signedIn,
                  [](DemoCall &call) { return sortedPage(DemoJson::jsonRows(detailRows(call.db, call)), call); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/detail/sum"), signedIn, [](DemoCall &call) {
        return ok(sumOf(DemoJson::jsonRows(detailRows(call.db, call)),
                        {"qty", "dual_qty", "total", "round", "cart_total", "profit"}));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/account"), signedIn,
                  [](DemoCall &call) { return sortedPage(DemoJson::jsonRows(accountRows(call.db, call)), call); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/account/sum"), signedIn,
                  [](DemoCall &call) { return ok(sumOf(DemoJson::jsonRows(accountRows(call.db, call)), {"total"})); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/overall"), signedIn,
                  [](DemoCall &call) { return sortedPage(overallRows(call.db, call), call); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/center/overall/sum"), signedIn, [](DemoCall &call) {
        Json sum = sumOf(overallRows(call.db, call), kOverallSums);
        // The average prices of the whole period: amount over quantity.
        for (const auto &[price, total, qty] : {std::array<const char *, 3>{"pur_price", "pur_total", "pur_qty"},
                                                {"pur_back_price", "pur_back_total", "pur_back_qty"},
                                                {"sale_price", "sale_total", "sale_qty"},
                                                {"sale_back_price", "sale_back_total", "sale_back_qty"}}) {
            // Worked out from the sums and not averaged over rows: 10 for 100 and 30 for 240 give
            // 340 / 40 = 8.5. A quantity of 0 gives a price of 0.
            const double q = num(sum, qty);
            sum[price] = q == 0 ? 0.0 : money(num(sum, total) / q);
        }
        return ok(sum);
    });
    // statementRows has already sorted the rows, so they are only cut here, 20 to a page by
    // default.
    service.route(QStringLiteral("GET"), QStringLiteral("report/statement/list"), signedIn,
                  [](DemoCall &call) { return pageOf(statementRows(call.db, call), call, 20); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/statement/list/sum"), signedIn, [](DemoCall &call) {
        return ok(
            partnerSums(statementRows(call.db, call), {"ini_debt", "bill_total", "bill_expense", "bill_cash", "debt"}));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/statement/detail"), signedIn,
                  [](DemoCall &call) { return ok(statementDetail(call.db, call).toJson()); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/account/total"), signedIn, [](DemoCall &call) {
        // A partner's account summary: its goods bills, the money it paid or was paid, its debt.
        const qint64 tpId = call.integer("tp_id");
        if (tpId <= 0)
            refuse(-1, QStringLiteral("参数错误：tp_id"));
        // An empty list means all types.
        const QList<qint64> types = DemoJson::idsOfText(call.text("type_id_list"), "type_id_list");
        // The partner as the parties area keeps it, of whichever side: a supplier without bills
        // is still a supplier.
        const auto tp = DemoParties::partner(call.db, tpId);
        if (!tp)
            refuse(-1, QStringLiteral("往来单位不存在：%1").arg(tpId));
        // A negative side means the partner's side is not known; the test below then takes bills
        // of both sides.
        const int side = DemoParties::sideOf(*tp);
        AcntTotalData d;
        double debt = 0;
        for (const Saved &b : savedBills(call.db)) {
            const int billSide = partnerSide(b.typeId);
            if (b.tpId != tpId || b.status < 1 || billSide < 0 || (side >= 0 && billSide != side) ||
                (!types.isEmpty() && !types.contains(b.typeId)))
                continue;
            const AccountEffect e = accountEffect(b);
            // Added before the test for goods bills, because receipts and payments change the debt
            // too.
            debt += e.debt();
            // Orders count only where they are asked for by type (the import page's orders tab),
            // with their amounts, though they change no debt.
            const bool order = b.typeId == 3 || b.typeId == 6;
            if (isGoods(b.typeId) && (!order || types.contains(b.typeId))) {
                ++d.billCount;
                // An order has no effect on the account, so its amount is taken from the bill
                // itself.
                d.billTotal += order ? b.total : e.total;
            }
            // A goods bill paid on the spot counts twice, once among the bills and once among the
            // payments.
            if (e.cash != 0) {
                // Money paid to a supplier goes out: the bill head reads it negative.
                ++d.acntCount;
                d.acntTotal += billSide == 0 ? -e.cash : e.cash;
            }
        }
        // The partner's own running debt when it keeps one (it includes its opening debt).
        d.debt = money(tp->contains("debt") ? num(*tp, "debt") : debt + openingDebt(*tp));
        d.billTotal = money(d.billTotal);
        d.acntTotal = money(d.acntTotal);
        return ok(d.toJson());
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/goods_distribute"), signedIn, [](DemoCall &call) {
        // One goods' stock per warehouse, with what placed orders still hold of it.
        const qint64 goodsId = call.integer("goods_id");
        if (!call.db.record(QStringLiteral("goods"), goodsId))
            refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
        Json rows = Json::array();
        // Every warehouse gets a row, with zeros where the goods has no stock.
        for (const Json &w : call.db.records(QStringLiteral("warehouse"))) {
            const qint64 whse = whole(w, "id");
            QSqlQuery q = call.db.exec(QStringLiteral("SELECT coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) FROM "
                                                      "stock WHERE goods_id = ? AND whse_id = ?"),
                                       {goodsId, whse});
            // A sum without GROUP BY gives exactly one row, and coalesce turns its null into 0, so
            // the step needs no test.
            q.next();
            GoodsStockDistributeData d;
            d.whseId = whse;
            d.whseName = text(w, "name");
            d.qty = q.value(0).toDouble();
            d.total = money(q.value(1).toDouble());
            // The average cost, taken from the rounded total and itself left unrounded; no stock
            // gives 0.
            d.price = d.qty != 0 ? d.total / d.qty : 0.0;
            d.orderQty = orderQty(call.db, goodsId, whse, std::nullopt);
            rows.push_back(d.toJson());
        }
        return ok(std::move(rows));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/goods_detail"), signedIn, [](DemoCall &call) {
        // One goods' stock per SKU in one warehouse (every warehouse when none is named).
        const qint64 goodsId = call.integer("goods_id");
        const auto goods = call.db.record(QStringLiteral("goods"), goodsId);
        if (!goods)
            refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
        const qint64 whse = call.integer("whse_id");
        Json rows = Json::array();
        for (const SkuStock &stock : stockPerSku(call.db, goodsId, whse)) {
            const qint64 sku = stock.sku;
            GoodsStockDetailData d;
            d.id = sku;
            d.firmId = 1;
            d.goodsId = goodsId;
            // The warehouse stays unset when the figures cover all of them.
            if (whse > 0)
                d.whseId = whse;
            // Takes apart the packed SKU: 300012 / 100000 is colour 3, and the remainder 12 is the
            // size.
            d.colorId = sku / 100000;
            d.sizeId = sku % 100000;
            // The goods' default unit spec comes first, its general default spec second, and 0
            // when it has neither.
            d.specId = whole(*goods, "unit_default_spec_id", whole(*goods, "default_spec_id"));
            d.qty = stock.qty;
            d.total = stock.total;
            d.price = d.qty != 0 ? d.total / d.qty : 0.0;
            d.orderQty = orderQty(call.db, goodsId, whse, sku);
            rows.push_back(d.toJson());
        }
        return ok(std::move(rows));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_sale/tp_count"), signedIn, [](DemoCall &call) {
        // The customers who bought one goods in placed sales, with what they bought.
        const qint64 goodsId = call.integer("id");
        if (!call.db.record(QStringLiteral("goods"), goodsId))
            refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
        QSet<qint64> customers;
        GoodsTpCountData d;
        // Stays empty when nobody has bought the goods.
        d.tpName = QString();
        for (const Saved &b : savedBills(call.db)) {
            if (b.status < 1 || b.typeId != 4)
                continue;
            // The row count tells a bill without this goods from one whose quantities and amounts
            // happen to sum to 0.
            QSqlQuery q = call.db.exec(QStringLiteral("SELECT coalesce(sum(qty), 0), coalesce(sum(total), 0), count(*) "
                                                      "FROM bill_line WHERE bill_id = ? AND goods_id = ?"),
                                       {b.id, goodsId});
            q.next();
            if (q.value(2).toLongLong() == 0)
                continue;
            // Keeps the name of the first buyer found; the test has to come before the insert,
            // which fills the set.
            if (customers.isEmpty())
                d.tpName = partnerName(call.db, b.typeId, b.tpId);
            // A set, so a customer with several bills counts once, while quantities and amounts
            // add up over all of them.
            customers.insert(b.tpId);
            d.qty += q.value(0).toDouble();
            d.total += q.value(1).toDouble();
        }
        d.count = customers.size();
        d.total = money(d.total);
        return ok(d.toJson());
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/detail"), signedIn, [](DemoCall &call) {
        // One goods' stock and cost per SKU in one warehouse (every warehouse when none is named).
        const qint64 goodsId = call.integer("goods_id");
        const auto goods = call.db.record(QStringLiteral("goods"), goodsId);
        if (!goods)
            refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
        const qint64 whse = call.integer("whse_id");
        Json rows = Json::array();
        for (const SkuStock &stock : stockPerSku(call.db, goodsId, whse)) {
            const qint64 sku = stock.sku;
            ReportStockDetailData d;
            d.id = sku;
            d.firmId = 1;
            d.goodsId = goodsId;
            // Sent as 0 when the figures cover every warehouse, unlike in the goods_detail answer,
            // which leaves it unset.
            d.whseId = whse;
            d.colorId = sku / 100000;
            d.sizeId = sku % 100000;
            // The stock is kept in the goods' base unit: it is its default package's.
            d.specId = whole(*goods, "unit_default_spec_id", whole(*goods, "default_spec_id"));
            const double qty = stock.qty;
            const double total = stock.total;
            d.qty = qty;
            d.dualQty = 0.0;
            d.total = total;
            d.price = qty != 0 ? total / qty : 0.0;
            rows.push_back(d.toJson());
        }
        return ok(std::move(rows));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/desktop_total"), signedIn, [](DemoCall &call) {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // Six days back, because the span of seven days includes today.
        const QString weekAgo = QDate::currentDate().addDays(-6).toString(Qt::ISODate);
        // Index 0 is today, 1 yesterday and 2 the seven days.
        double sale[3] = {0, 0, 0}, pur[3] = {0, 0, 0}, receipt = 0, pay = 0;
        for (const Saved &b : savedBills(call.db)) {
            if (b.status < 1)
                continue;
            // Returns count negative. For any other type the target below is null, so its sign of
            // 0 is not used.
            const int sign = b.typeId == 4 || b.typeId == 1 ? 1 : b.typeId == 5 || b.typeId == 2 ? -1 : 0;
            double *into = b.typeId == 4 || b.typeId == 5 ? sale : b.typeId == 1 || b.typeId == 2 ? pur : nullptr;
            if (into) {
                if (b.date == today)
                    into[0] += sign * b.finalTotal;
                if (b.date == yesterday)
                    into[1] += sign * b.finalTotal;
                // Separate tests and not a choice, as a bill of today belongs both to today and to
                // the seven days; bills dated after today are left out.
                if (b.date >= weekAgo && b.date <= today)
                    into[2] += sign * b.finalTotal;
            }
            if (b.date == today) {
                // Orders (6 here, 3 for suppliers) are left out of the day's money, and cash given
                // back on a return lowers it: 100 taken on sales and 30 returned show 70.
                if (partnerSide(b.typeId) == 1 && b.typeId != 6)
                    receipt += b.typeId == 5 ? -b.cashMoney : b.cashMoney;
                if (partnerSide(b.typeId) == 0 && b.typeId != 3)
                    pay += b.typeId == 2 ? -b.cashMoney : b.cashMoney;
            }
        }
        QSqlQuery q =
            call.db.exec(QStringLiteral("SELECT coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) FROM stock"));
        q.next();
        DesktopTotalData d;
        d.todaySaleTotal = money(sale[0]);
        d.yesterdaySaleTotal = money(sale[1]);
        d.sevenSaleTotal = money(sale[2]);
        d.todayPurTotal = money(pur[0]);
        d.yesterdayPurTotal = money(pur[1]);
        d.sevenPurTotal = money(pur[2]);
        d.receiptTotal = money(receipt);
        d.payTotal = money(pay);
        // Taken from the unrounded sums; it is negative when more was paid than received.
        d.balanceTotal = money(receipt - pay);
        d.stockQty = q.value(0).toDouble();
        d.stockTotal = money(q.value(1).toDouble());
        // Stock is summed over all warehouses first, so a shortage in one that another covers
        // gives no warning.
        d.warnCount = call.db
                          .scalar(QStringLiteral("SELECT count(*) FROM (SELECT goods_id FROM stock GROUP BY goods_id "
                                                 "HAVING sum(qty) < 0)"))
                          .toLongLong();
        return ok(d.toJson());
    });
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/desktop_warn"), signedIn, [](DemoCall &call) {
        DesktopWarnData d;
        // Below the lower limit: goods whose stock went below zero.
        d.lowerCount = call.db
                           .scalar(QStringLiteral("SELECT count(*) FROM (SELECT goods_id FROM stock GROUP BY goods_id "
                                                  "HAVING sum(qty) < 0)"))
                           .toLongLong();
        // Batches past or near their expiry, as the batch expiry query lists them.
        d.expireCount = batchExpRows(call.db, 2, 0).size();
        d.adventCount = batchExpRows(call.db, 3, 0).size();
        // Overdue: what the overdue statements list, so the warning leads to its bills.
        const OverdueCount overdue = overdueCount(call.db);
        // Bills and customers come from one count, so the two figures describe the same overdue
        // bills.
        d.arrearsCount = overdue.bills;
        d.arrearsTpCount = overdue.customers;
        return ok(d.toJson());
    });
}

} // namespace DemoBills
