// One goods' purchases or sales over the report filter: the summary with the returns beside it,
// and the bills that moved the goods, bill by bill. Purchases (type 1) and sales (type 4) add,
// their returns (types 2 and 5) are counted apart.
#include "demo/demo_bills.h"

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
}

} // namespace DemoBills
