#include "demo/demo_bills.h"
#include "demo/demo_stock_rows.h"

#include "entity/report/sn_track_entity.h"
#include "entity/report/stock_warn_list_entity.h"

#include <cmath>

namespace DemoBills {

namespace {

// What open purchase orders will still bring into a warehouse of the goods, in base units.
double orderedQty(const QList<Saved> &bills, qint64 goodsId, qint64 whseId)
{
    double qty = 0;
    for (const Saved &b : bills) {
        if (b.typeId != 6 || b.status != 1 || b.ended)
            continue;
        for (const Json &g : list(b.doc, "goods"))
            if (whole(g, "id") == goodsId && whole(g, "whse_id", b.whseId) == whseId)
                for (const Json &item : list(g, "item_list"))
                    qty += baseQty(item);
    }
    return qty;
}

std::optional<qint64> limitOf(const Json &goods, const char *key)
{
    if (!goods.contains(key) || !goods[key].is_number())
        return std::nullopt;
    return qint64(std::llround(goods[key].get<double>()));
}

// A limit that bounds the stock: 0 (the goods editor's "不限制") or none is no bound.
bool bounds(const std::optional<qint64> &limit)
{
    return limit && *limit > 0;
}

} // namespace

QList<Json> stockWarnRows(DemoDb &db, const QString &kind, qint64 whseFilter)
{
    const QList<Saved> bills = savedBills(db);
    const QList<Json> warehouses = db.records(QStringLiteral("warehouse"));
    QList<Json> rows;
    for (const Json &goods : db.records(QStringLiteral("goods"))) {
        const std::optional<qint64> lower = limitOf(goods, "lower_limit"), upper = limitOf(goods, "upper_limit");
        // A goods without limits is never warned about.
        if (!bounds(lower) && !bounds(upper))
            continue;
        const qint64 goodsId = whole(goods, "id");
        for (const Json &whse : warehouses) {
            const qint64 whseId = whole(whse, "id");
            if (whseFilter != 0 && whseId != whseFilter)
                continue;
            const double qty = db.stockQty(goodsId, std::nullopt, whseId);
            const double ordered = orderedQty(bills, goodsId, whseId);
            const double total = qty + ordered;
            const bool over = bounds(upper) && total > double(*upper);
            const bool under = !over && bounds(lower) && total < double(*lower);
            if ((!over && !under) || (kind == u"lower" && !under) || (kind == u"upper" && !over))
                continue;
            StockWarnListData d;
            d.id = goodsId;
            d.code = text(goods, "code");
            d.name = text(goods, "name");
            d.photo = text(goods, "photo");
            d.unitName = text(goods, "unit_name");
            d.whseId = whseId;
            d.whseName = text(whse, "name");
            d.qty = qty;
            d.orderQty = qint64(std::llround(ordered));
            if (lower)
                d.lowerLimit = *lower;
            if (upper)
                d.upperLimit = *upper;
            rows << d.toJson();
        }
    }
    return rows;
}

namespace {

// Every SKU line of the saved bills that carries the serial number, oldest bill first.
QList<Json> snRows(DemoDb &db, const QString &sn)
{
    QList<Json> rows;
    if (sn.isEmpty())
        return rows;
    for (const Saved &b : savedBills(db))
        for (const Json &g : list(b.doc, "goods"))
            for (const Json &item : list(g, "item_list")) {
                bool carries = false;
                if (item.contains("sn_list") && item["sn_list"].is_array())
                    for (const Json &s : item["sn_list"])
                        carries = carries || (s.is_string() && QString::fromStdString(s.get<std::string>()) == sn);
                if (!carries)
                    continue;
                SnTrackData d;
                d.id = b.id;
                d.typeId = b.typeId;
                d.code = b.code;
                d.date = b.date;
                d.createTime = b.createTime;
                if (!b.accountTime.isEmpty())
                    d.accountTime = b.accountTime;
                d.snCode = sn;
                d.goodsName = text(g, "name");
                d.whseName = recordName(db, QStringLiteral("warehouse"), whole(g, "whse_id", b.whseId));
                const qint64 whseEx = whole(g, "whse_ex_id", b.whseExId);
                if (whseEx > 0)
                    d.whseExName = recordName(db, QStringLiteral("warehouse"), whseEx);
                d.tpName = partnerName(db, b.typeId, b.tpId);
                d.comment = text(b.doc, "comment");
                d.summary = text(b.doc, "summary");
                rows << d.toJson();
            }
    return rows;
}

} // namespace

void installStockWarnPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/warn"), signedIn, [](DemoCall &call) {
        return pageOf(stockWarnRows(call.db, call.text("warn_type"), call.has("whse_id") ? call.integer("whse_id") : 0),
                      call, 40);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("bill/goods/sn_track"), signedIn,
                  [](DemoCall &call) { return pageOf(snRows(call.db, call.text("sn_code")), call, 40); });
}

} // namespace DemoBills
