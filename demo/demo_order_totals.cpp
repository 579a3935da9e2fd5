/*
 * Adds up the SKU lines of purchase or sales orders into groups chosen by the query, and serves
 * them as a paged list and as one sum row. orderRows walks the filtered orders, gives each line a
 * set of group keys and adds its figures to the row with the same keys. What was already delivered
 * comes from takenFromOrders, which reads the later bills that name the order. Both routes finish
 * in orderJson, so list and sum derive the open quantity and the price by the same formulas.
 */
#include "demo/demo_bills.h"

#include <QMap>

namespace DemoBills {

namespace {

// One group of order lines: its keys, and what was ordered, arrived (or shipped) and force-ended.
struct OrderRow
{
    Json keys = Json::object();
    double qty = 0, dualQty = 0, arrived = 0, ended = 0, cartTotal = 0;
};

// A SKU line's identity within its goods: its package and its colour and size.
QString skuOf(const Json &item)
{
    // Spec 1, colour 2 and size 3 give "1/2/3". takenFromOrders and orderRows both put this text
    // into their lookup keys, so a change of its form has to reach both.
    return QStringLiteral("%1/%2/%3").arg(whole(item, "spec_id")).arg(whole(item, "color_id")).arg(whole(item, "size_id"));
}

} // namespace

// What the placed bills made from each order took of each goods line and SKU: purchases (1) take
// from purchase orders (3), sales (4) from sales orders (6).
QMap<QString, double> takenFromOrders(DemoDb &db, qint64 orderType)
{
    const qint64 takerType = orderType == 3 ? 1 : 4;
    QMap<QString, double> taken;
    for (const Saved &b : savedBills(db)) {
        if (b.typeId != takerType || b.status < 1 || !b.doc.contains("order_id_list") || !b.doc["order_id_list"].is_array())
            continue;
        for (const Json &order : b.doc["order_id_list"]) {
            if (!order.is_number_integer())
                continue;
            // Order 12, goods 5 and SKU "1/2/3" make the key "12|5|1/2/3". Quantities are added
            // under it, so several deliveries of one SKU end in one figure.
            for (const Json &g : list(b.doc, "goods"))
                for (const Json &item : list(g, "item_list"))
                    taken[QStringLiteral("%1|%2|%3").arg(order.get<qint64>()).arg(whole(g, "id")).arg(skuOf(item))] +=
                        baseQty(item);
        }
    }
    return taken;
}

namespace {

// The order totals of the query's type, one row per group of SKU lines. Every row carries every
// id (0 where it is not grouped by it), as the rows of the real service do. The demo takes an
// order's date as its delivery date.
QList<OrderRow> orderRows(DemoDb &db, const DemoCall &call)
{
    const qint64 type = call.integer("type_id");
    const ReportGroups by(call);
    const bool bySku = groupedBy(call, "grp_sku");
    const QMap<QString, double> taken = takenFromOrders(db, type);
    QMap<std::string, OrderRow> rows;
    // The map sorts by key text, so this list remembers the order in which the groups were first
    // met, and the result follows it.
    QList<std::string> order;
    for (const Saved &b : filteredBills(db, call)) {
        if (b.typeId != type || (!call.has("status") && b.status < 1))
            continue;
        for (const Json &g : list(b.doc, "goods")) {
            const qint64 goodsId = whole(g, "id");
            const qint64 whse = whole(g, "whse_id", b.whseId);
            const Json goodsRec =
                goodsId > 0 ? db.record(QStringLiteral("goods"), goodsId).value_or(Json::object()) : Json::object();
            for (const Json &item : list(g, "item_list")) {
                Json keys{{"type_id", type}, {"bill_id", 0}, {"goods_id", 0}, {"owner_id", 0},
                          {"shop_id", 0},    {"tp_id", 0},   {"whse_id", 0}};
                by.addBillKeys(keys, db, b, whse);
                if (by.bill) {
                    keys["bill_id"] = b.id;
                    keys["bill_code"] = b.code.toStdString();
                }
                if (by.goods || bySku) {
                    keys["goods_id"] = goodsId;
                    keys["goods_code"] = text(g, "code").toStdString();
                    keys["goods_name"] = text(g, "name").toStdString();
                    keys["goods_photo"] = text(g, "photo").toStdString();
                    keys["unit_name"] = text(g, "unit_name").toStdString();
                }
                if (bySku) {
                    keys["sku"] = skuOf(item).toStdString();
                    keys["spec_name"] = text(item, "spec_name").toStdString();
                    keys["color_name"] = text(item, "color_name").toStdString();
                    keys["size_name"] = text(item, "size_name").toStdString();
                }
                by.addClassKeys(keys, db, goodsRec);
                // The dumped keys are the group's identity: two lines share a row when every key
                // set above is equal. A further member in keys would split the rows further.
                const std::string id = keys.dump();
                if (!rows.contains(id)) {
                    rows.insert(id, OrderRow{keys});
                    order << id;
                }
                OrderRow &row = rows[id];
                row.qty += baseQty(item);
                row.dualQty += num(item, "dual_qty");
                // This has to be the key text that takenFromOrders builds. A SKU without
                // deliveries is not in the map and adds 0.
                row.arrived += taken.value(QStringLiteral("%1|%2|%3").arg(b.id).arg(goodsId).arg(skuOf(item)));
                row.ended += num(item, "end_qty");
                row.cartTotal += num(item, "cart_total", num(item, "total"));
            }
        }
    }
    QList<OrderRow> out;
    for (const std::string &id : order)
        out << rows[id];
    return out;
}

Json orderJson(const OrderRow &r)
{
    Json j = r.keys;
    j.erase("sku");
    j["qty"] = r.qty;
    j["dual_qty"] = r.dualQty;
    j["arrive_total"] = r.arrived;
    j["end_qty"] = r.ended;
    // Ten ordered, four arrived and one force-ended leave 5. Twelve arrived against ten leave -2,
    // as nothing stops the figure at zero.
    j["lack_qty"] = r.qty - r.arrived - r.ended;
    j["price"] = r.qty != 0 ? DemoJson::roundMoney(r.cartTotal / r.qty) : 0.0;
    j["cart_total"] = DemoJson::roundMoney(r.cartTotal);
    return j;
}

} // namespace

void installOrderTotalPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/order/total"), signedIn, [](DemoCall &call) {
        QList<Json> rows;
        for (const OrderRow &r : orderRows(call.db, call))
            rows << orderJson(r);
        sortRows(rows, call);
        return pageOf(rows, call, 50);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/order/total/sum"), signedIn, [](DemoCall &call) {
        // The price of the sum comes from the summed totals, not from the rows' prices: 10 pieces
        // for 50 and 30 pieces for 90 give 140 / 40 = 3.5, where the mean of 5 and 3 would be 4.
        OrderRow all;
        for (const OrderRow &r : orderRows(call.db, call)) {
            all.qty += r.qty;
            all.dualQty += r.dualQty;
            all.arrived += r.arrived;
            all.ended += r.ended;
            all.cartTotal += r.cartTotal;
        }
        Json sum = orderJson(all);
        for (const char *key : {"type_id", "bill_id", "goods_id", "owner_id", "shop_id", "tp_id", "whse_id"})
            sum.erase(key);
        return ok(sum);
    });
}

} // namespace DemoBills
