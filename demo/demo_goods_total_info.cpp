// One goods' purchases or sales over the report filter: the summary with the returns beside it,
// and the bills that moved the goods, bill by bill. Purchases (type 1) and sales (type 4) add,
// their returns (types 2 and 5) are counted apart.
#include "demo/demo_bills.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

// Which bills a kind counts: the trade and the return of it.
struct Kind
{
    qint64 trade;
    qint64 back;
};
constexpr Kind kPurchase{1, 2};
constexpr Kind kSale{4, 5};

// What one bill did with the goods: its lines' quantities, amount and (sales) profit.
struct Figures
{
    double qty = 0, dualQty = 0, total = 0, profit = 0;
    bool found = false;
};

Figures figuresOf(DemoDb &db, const Saved &b, qint64 goodsId)
{
    Figures f;
    for (const Json &g : list(b.doc, "goods")) {
        if (whole(g, "id") != goodsId)
            continue;
        for (const Json &item : list(g, "item_list")) {
            const double qty = baseQty(item), amount = num(item, "cart_total", num(item, "total"));
            f.found = true;
            f.qty += qty;
            f.dualQty += num(item, "dual_qty");
            f.total += amount;
            f.profit += amount - qty * lineCost(db, g, item);
        }
    }
    return f;
}

// The goods the query names; refuses a query without one or with an unknown one.
qint64 queriedGoods(const DemoCall &call)
{
    const qint64 goodsId = call.integer("goods_id");
    if (goodsId <= 0)
        refuse(-1, QStringLiteral("参数错误：goods_id"));
    if (!call.db.record(QStringLiteral("goods"), goodsId))
        refuse(-1, QStringLiteral("货品不存在：%1").arg(goodsId));
    return goodsId;
}

// The bills of the kind that hold the goods, within the filter (its period when sent); drafts
// only when the query asks for a status. Each comes with what it did with the goods.
QList<std::pair<Saved, Figures>> goodsBills(DemoCall &call, const Kind &kind, qint64 goodsId)
{
    QList<std::pair<Saved, Figures>> out;
    for (const Saved &b : filteredBills(call.db, call, true)) {
        if (b.typeId != kind.trade && b.typeId != kind.back)
            continue;
        if (!call.has("status") && b.status < 1)
            continue;
        const Figures f = figuresOf(call.db, b, goodsId);
        if (f.found)
            out.append({b, f});
    }
    return out;
}

DemoAnswer info(DemoCall &call, const Kind &kind, const char *prefix)
{
    const qint64 goodsId = queriedGoods(call);
    Figures trade, back;
    qint64 tradeCount = 0, backCount = 0;
    QSet<qint64> partners;
    QString firstPartner;
    QString firstDate;
    QList<Saved> trades;
    for (const auto &[b, f] : goodsBills(call, kind, goodsId)) {
        const bool isBack = b.typeId == kind.back;
        if (!isBack)
            trades.append(b);
        Figures &into = isBack ? back : trade;
        (isBack ? backCount : tradeCount) += 1;
        into.qty += f.qty;
        into.dualQty += f.dualQty;
        into.total += f.total;
        into.profit += f.profit;
        if (b.tpId > 0 && !isBack) {
            partners.insert(b.tpId);
            if (firstDate.isEmpty() || b.date < firstDate) {
                firstDate = b.date;
                firstPartner = partnerName(call.db, b.typeId, b.tpId);
            }
        }
    }
    const double stock =
        call.db.scalar(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM stock WHERE goods_id = ?"), {goodsId})
            .toDouble();
    const std::string p(prefix);
    Json d{{"id", goodsId},
           {p + "_count", tradeCount},
           {p + "_qty", trade.qty},
           {p + "_dual_qty", trade.dualQty},
           {p + "_total", money(trade.total)},
           {"price", trade.qty != 0 ? money(trade.total / trade.qty) : 0.0},
           {"back_count", backCount},
           {"back_qty", back.qty},
           {"back_dual_qty", back.dualQty},
           {"back_total", money(back.total)},
           {"stock_qty", stock},
           {"tp_count", partners.size()},
           {"tp_first", firstPartner.toStdString()},
           {"detail", custSaleGoodsLines(trades, kind.trade, goodsId)}};
    // A return takes back the profit of what it takes back.
    if (kind.trade == kSale.trade)
        d["profit"] = money(trade.profit - back.profit);
    return ok(std::move(d));
}

DemoAnswer history(DemoCall &call, const Kind &kind)
{
    const qint64 goodsId = queriedGoods(call);
    QList<std::pair<Saved, Figures>> bills = goodsBills(call, kind, goodsId);
    // The newest bill first.
    std::stable_sort(bills.begin(), bills.end(), [](const auto &a, const auto &b) {
        return a.first.date != b.first.date ? a.first.date > b.first.date : a.first.id > b.first.id;
    });
    QList<Json> rows;
    for (const auto &[b, f] : bills) {
        Json row{{"id", b.id},
                 {"type_id", b.typeId},
                 {"date", b.date.toStdString()},
                 {"tp_id", b.tpId},
                 {"tp_name", partnerName(call.db, b.typeId, b.tpId).toStdString()},
                 {"qty", f.qty},
                 {"dual_qty", f.dualQty},
                 {"total", money(f.total)}};
        if (kind.trade == kSale.trade) {
            row["profit"] = money(b.typeId == kind.back ? -f.profit : f.profit);
            row["summary"] = text(b.doc, "summary").toStdString();
        }
        rows.append(std::move(row));
    }
    return pageOf(rows, call, 50);
}

// The goods' totals per trading partner, sorted as the query asks (the amount, descending, by
// default). Supplier rows carry the purchases in the sale_* members and no profit.
DemoAnswer partners(DemoCall &call, const Kind &kind)
{
    const qint64 goodsId = queriedGoods(call);
    struct Tp
    {
        Figures trade, back;
        qint64 tradeCount = 0, backCount = 0;
    };
    QList<qint64> order;
    QHash<qint64, Tp> byTp;
    for (const auto &[b, f] : goodsBills(call, kind, goodsId)) {
        if (b.tpId <= 0)
            continue;
        if (!byTp.contains(b.tpId))
            order.append(b.tpId);
        Tp &tp = byTp[b.tpId];
        const bool isBack = b.typeId == kind.back;
        Figures &into = isBack ? tp.back : tp.trade;
        (isBack ? tp.backCount : tp.tradeCount) += 1;
        into.qty += f.qty;
        into.total += f.total;
        into.profit += f.profit;
    }
    const bool sale = kind.trade == kSale.trade;
    QList<Json> rows;
    for (const qint64 id : order) {
        const Tp &tp = byTp[id];
        const std::optional<Json> partner = partnerOf(call.db, kind.trade, id);
        QString levelName;
        if (partner) {
            if (const qint64 level = whole(*partner, "level_id")) {
                if (auto l = call.db.record(QStringLiteral("price_level"), level))
                    levelName = text(*l, "name");
            }
        }
        Json row{{"tp_id", id},
                 {"name", partnerName(call.db, kind.trade, id).toStdString()},
                 {"level_name", levelName.toStdString()},
                 {"img", partner ? text(*partner, "img").toStdString() : std::string()},
                 {"tel", partner ? text(*partner, "tel").toStdString() : std::string()},
                 {"sale_count", tp.tradeCount},
                 {"sale_qty", tp.trade.qty},
                 {"sale_total", money(tp.trade.total)},
                 {"price", tp.trade.qty != 0 ? money(tp.trade.total / tp.trade.qty) : 0.0},
                 {"profit", sale ? money(tp.trade.profit - tp.back.profit) : 0.0},
                 {"back_count", tp.backCount},
                 {"back_qty", tp.back.qty},
                 {"back_total", money(tp.back.total)},
                 // The sort keys the list names.
                 {"total", money(tp.trade.total)},
                 {"qty", tp.trade.qty}};
        rows.append(std::move(row));
    }
    if (call.has("asc") || call.has("desc"))
        sortRows(rows, call);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Json &a, const Json &b) { return num(a, "total") > num(b, "total"); });
    return pageOf(rows, call, 30);
}

} // namespace

void installGoodsTotalInfoPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_pur/info"), signedIn,
                  [](DemoCall &call) { return info(call, kPurchase, "pur"); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_sale/info"), signedIn,
                  [](DemoCall &call) { return info(call, kSale, "sale"); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_pur/history"), signedIn,
                  [](DemoCall &call) { return history(call, kPurchase); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_sale/history"), signedIn,
                  [](DemoCall &call) { return history(call, kSale); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_pur/tp"), signedIn,
                  [](DemoCall &call) { return partners(call, kPurchase); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_sale/tp"), signedIn,
                  [](DemoCall &call) { return partners(call, kSale); });
}

} // namespace DemoBills
