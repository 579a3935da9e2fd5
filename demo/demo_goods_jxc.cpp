#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace DemoBills {

namespace {

using DemoJson::roundMoney;

// Where a bill's stock movement counts: purchases and their returns, sales and their returns,
// transfers (both legs, so that they cancel over all warehouses), everything else adjusts.
enum class Kind
{
    purchase,
    sale,
    transfer,
    adjustment
};

Kind kindOf(qint64 typeId)
{
    if (typeId == 1 || typeId == 2)
        return Kind::purchase;
    if (typeId == 4 || typeId == 5)
        return Kind::sale;
    if (typeId == 7)
        return Kind::transfer;
    return Kind::adjustment;
}

// What one placed bill moved of one goods (in the asked warehouse, all when none).
struct Movement
{
    Saved bill;
    qint64 goodsId = 0;
    double qty = 0;
};

// The bills that moved stock, with what they moved per goods, oldest first. byQuery: only the
// bills the query's conditions keep (its period aside); else every placed bill.
QList<Movement> movements(DemoDb &db, const DemoCall &call, bool byQuery)
{
    // The query's "q" and "goods_id" name goods, "id" a goods too, "whse_id" the warehouse of
    // the moves: none of them narrows the bills by their own members, nor does the period here.
    StandinServer::Request request = call.request;
    for (const char *key : {"q", "goods_id", "id", "whse_id", "start_time", "end_time"})
        request.query.removeAllQueryItems(QString::fromLatin1(key));
    DemoCall bills(request, db);
    bills.user = call.user;
    QList<Saved> kept = byQuery ? filteredBills(db, bills, false) : savedBills(db);
    if (!byQuery || !call.has("status"))
        kept.removeIf([](const Saved &b) { return b.status < 1; });
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Saved &a, const Saved &b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
    const qint64 whse = call.integer("whse_id");
    QList<Movement> out;
    for (const Saved &b : std::as_const(kept)) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT goods_id, coalesce(sum(qty), 0) FROM bill_move WHERE bill_id = ? "
                                             "AND (? = 0 OR whse_id = ?) GROUP BY goods_id ORDER BY goods_id"),
                              {b.id, whse, whse});
        while (q.next())
            out.append({b, q.value(0).toLongLong(), q.value(1).toDouble()});
    }
    return out;
}

// A goods' stock value per unit: its stock's mean cost, else its cost price.
double unitCost(DemoDb &db, const Json &goods, qint64 goodsId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) FROM stock "
                                         "WHERE goods_id = ?"),
                          {goodsId});
    q.next();
    const double qty = q.value(0).toDouble();
    return qty != 0 ? q.value(1).toDouble() / qty : DemoGoods::costPrice(goods);
}

// The period of the query as days, "yyyy-MM-dd"; an open side is unbounded.
struct Period
{
    QString from, to;
    explicit Period(const DemoCall &call) : from(call.text("start_time").left(10)), to(call.text("end_time").left(10))
    {
    }
    bool before(const Saved &b) const { return !from.isEmpty() && b.date < from; }
    bool within(const Saved &b) const { return !before(b) && (to.isEmpty() || b.date <= to); }
};

// The goods the query keeps: one goods ("goods_id"), its goods list and class, "q" over the
// code and the name; plain goods only.
QList<Json> queriedGoods(DemoDb &db, const DemoCall &call)
{
    const qint64 only = call.integer("goods_id");
    if (only > 0)
        return {DemoGoods::goodsOrRefuse(db, only)};
    const QList<qint64> ids = DemoJson::idsOfText(call.text("goods_id_list"), "goods_id_list");
    const qint64 classId = call.integer("goods_class_id");
    const QSet<qint64> classes = classId > 0 ? DemoGoods::classAndBelow(db, classId) : QSet<qint64>();
    const QString q = call.text("q").trimmed();
    QList<Json> out;
    for (const Json &g : db.records(QStringLiteral("goods"))) {
        if (DemoGoods::intOf(g, "type") != 0)
            continue;
        if (!ids.isEmpty() && !ids.contains(DemoGoods::intOf(g, "id")))
            continue;
        if (classId > 0 && !classes.contains(DemoGoods::intOf(g, "class_id")))
            continue;
        if (!q.isEmpty() && !DemoGoods::textOf(g, "code").contains(q, Qt::CaseInsensitive) &&
            !DemoGoods::textOf(g, "name").contains(q, Qt::CaseInsensitive))
            continue;
        out << g;
    }
    return out;
}

// Each goods' figures over the period: the opening stock (what the warehouse holds now less every
// placed bill since the start), the movements of the bills the query keeps, and the closing stock
// as the opening plus the movements. Amounts are quantities at the goods' stock cost. A goods
// with nothing to show is left out unless it was asked for by id.
QList<Json> jxcRows(DemoDb &db, const DemoCall &call)
{
    const Period period(call);
    const qint64 whse = call.integer("whse_id");
    const bool one = call.integer("goods_id") > 0;
    QHash<qint64, double> later; // moved since the start, by any placed bill
    for (const Movement &m : movements(db, call, false))
        if (!period.before(m.bill))
            later[m.goodsId] += m.qty;
    QHash<qint64, std::array<double, 4>> moved;
    for (const Movement &m : movements(db, call, true))
        if (period.within(m.bill))
            moved[m.goodsId][size_t(kindOf(m.bill.typeId))] += m.qty;
    QList<Json> rows;
    for (const Json &g : queriedGoods(db, call)) {
        const qint64 id = DemoGoods::intOf(g, "id");
        const double now = DemoGoods::stockOf(db, g, whse);
        const std::array<double, 4> m = moved.value(id, {0, 0, 0, 0});
        const double up = now - later.value(id);
        if (!one && up == 0 && std::all_of(m.begin(), m.end(), [](double v) { return v == 0; }) && now == 0)
            continue;
        const double cost = unitCost(db, g, id);
        GoodsJxcListData d;
        d.goodsId = id;
        d.goodsCode = DemoGoods::textOf(g, "code");
        d.goodsName = DemoGoods::textOf(g, "name");
        d.unitName = DemoGoods::textOf(g, "unit_name");
        d.photo = DemoGoods::textOf(g, "photo");
        d.upQty = up;
        d.purQty = m[size_t(Kind::purchase)];
        d.saleQty = m[size_t(Kind::sale)];
        d.transQty = m[size_t(Kind::transfer)];
        d.adjQty = m[size_t(Kind::adjustment)];
        d.finalQty = d.upQty + d.purQty + d.saleQty + d.transQty + d.adjQty;
        d.upTotal = roundMoney(d.upQty * cost);
        d.purTotal = roundMoney(d.purQty * cost);
        d.saleTotal = roundMoney(d.saleQty * cost);
        d.transTotal = roundMoney(d.transQty * cost);
        d.adjTotal = roundMoney(d.adjQty * cost);
        d.finalTotal = roundMoney(d.upTotal + d.purTotal + d.saleTotal + d.transTotal + d.adjTotal);
        rows << d.toJson();
    }
    sortRows(rows, call);
    return rows;
}

} // namespace

void installGoodsJxcPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/list"), signedIn,
                  [](DemoCall &call) { return pageOf(jxcRows(call.db, call), call, 20); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/list/sum"), signedIn, [](DemoCall &call) {
        // The figures of every row of the query, added up.
        static const char *const keys[] = {"up_qty",   "up_total",   "pur_qty",   "pur_total",
                                           "sale_qty", "sale_total", "trans_qty", "trans_total",
                                           "adj_qty",  "adj_total",  "final_qty", "final_total"};
        Json sums = Json::object();
        for (const char *key : keys)
            sums[key] = 0.0;
        for (const Json &row : jxcRows(call.db, call))
            for (const char *key : keys)
                sums[key] = sums[key].get<double>() + row.value(key, 0.0);
        for (const char *key : keys)
            if (QByteArray(key).endsWith("_total"))
                sums[key] = roundMoney(sums[key].get<double>());
        return ok(std::move(sums));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/history"), signedIn, [](DemoCall &call) {
        // The bills of the query's period that moved the goods, oldest first.
        const qint64 goodsId = call.integer("id");
        const Json goods = DemoGoods::goodsOrRefuse(call.db, goodsId);
        const double cost = unitCost(call.db, goods, goodsId);
        const Period period(call);
        QList<Json> rows;
        for (const Movement &m : movements(call.db, call, true)) {
            if (m.goodsId != goodsId || !period.within(m.bill) || m.qty == 0)
                continue;
            GoodsJxcInfoData d;
            d.date = m.bill.date;
            d.id = m.bill.id;
            d.qty = m.qty;
            d.total = roundMoney(m.qty * cost);
            d.tpId = m.bill.tpId;
            d.tpName = partnerName(call.db, m.bill.typeId, m.bill.tpId);
            d.typeId = m.bill.typeId;
            d.summary = text(m.bill.doc, "summary");
            rows << d.toJson();
        }
        return pageOf(rows, call, 20);
    });
}

} // namespace DemoBills
