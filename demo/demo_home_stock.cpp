// The goods and stock blocks of the dashboard: the sales ranking, the stock distribution and the stock and shelf-life
// warnings.
#include "demo/demo_bills.h"
#include "demo/demo_stock_rows.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace DemoBills {

namespace {

// Applied only when an answer is written; sums and ranking work on unrounded amounts, so rounding
// errors don't add up.
constexpr auto money = DemoJson::roundMoney;
// The ranking shows this many goods.
constexpr qsizetype kRankSize = 10;

// The goods sold in the last 30 days (today included), net of their returns, ranked by "total"
// (the amount) or "qty" (base units), largest first.
DemoAnswer goodsRank(DemoCall &call)
{
    // Any other rank_type, or none, ranks by amount.
    const bool byQty = call.text("rank_type") == u"qty";
    // Today is one of the 30 days, hence 29 back: on 30 June the first day is 1 June. ISO dates
    // sort as texts in calendar order, which the comparison with b.date relies on.
    const QString first = QDate::currentDate().addDays(-29).toString(Qt::ISODate);
    struct Sold
    {
        double qty = 0, total = 0;
    };
    // Keeps the goods in the order they were first met, because a QHash has no dependable order;
    // the stable sort then leaves equal goods in that order.
    QList<qint64> order;
    QHash<qint64, Sold> sold;
    for (const Saved &b : savedBills(call.db)) {
        if (b.status < 1 || (b.typeId != 4 && b.typeId != 5) || b.date < first)
            continue;
        // Type 4 adds and type 5 takes off: 5 units for 100 sold and 2 units for 40 returned leave
        // 3 units and 60.
        const double sign = b.typeId == 4 ? 1 : -1;
        for (const Json &g : list(b.doc, "goods")) {
            const qint64 id = whole(g, "id");
            // Must come before sold[id], which inserts the missing entry and would make every id
            // look known.
            if (!sold.contains(id))
                order << id;
            Sold &s = sold[id];
            for (const Json &item : list(g, "item_list")) {
                s.qty += sign * baseQty(item);
                s.total += sign * num(item, "cart_total", num(item, "total"));
            }
        }
    }
    // Every id in order already has its entry in sold, so operator[] adds nothing while the sort
    // runs.
    const auto measure = [&](qint64 id) { return byQty ? sold[id].qty : sold[id].total; };
    std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) { return measure(a) > measure(b); });
    Json out = Json::array();
    for (qsizetype i = 0; i < order.size() && i < kRankSize; ++i) {
        const qint64 id = order[i];
        // Goods whose record is gone still take their place in the ranking, with their id and
        // figures. g refers to either object without a copy, so both have to outlive it.
        const std::optional<Json> goods = call.db.record(QStringLiteral("goods"), id);
        const Json none = Json::object();
        const Json &g = goods ? *goods : none;
        out.push_back(Json{{"id", id},
                           {"code", text(g, "code").toStdString()},
                           {"name", text(g, "name").toStdString()},
                           {"photo", text(g, "photo").toStdString()},
                           {"qty", sold[id].qty},
                           {"total", money(sold[id].total)}});
    }
    return ok(std::move(out));
}

// The stock on hand per goods class and warehouse: its quantity and its value at cost.
DemoAnswer stockRatio(DemoCall &call)
{
    // Grouped by goods rather than by class, since the class is read from the goods record below.
    // A pair whose quantities cancel out to 0 is left out together with its value.
    QSqlQuery q = call.db.exec(
        QStringLiteral("SELECT goods_id, whse_id, sum(qty), sum(qty * cost) FROM stock GROUP BY goods_id, whse_id "
                       "HAVING sum(qty) <> 0 ORDER BY goods_id, whse_id"),
        {});
    struct Cell
    {
        qint64 classId = 0, whseId = 0;
        double qty = 0, total = 0;
    };
    QList<Cell> cells;
    while (q.next()) {
        const std::optional<Json> goods = call.db.record(QStringLiteral("goods"), q.value(0).toLongLong());
        // Goods without a record are gathered under class 0.
        const qint64 classId = goods ? whole(*goods, "class_id") : 0;
        const qint64 whseId = q.value(1).toLongLong();
        // Folds the goods of one class and warehouse into one cell: 5 pieces worth 50 and 2 worth
        // 30 become 7 worth 80. Cells stay in the order they first appear, that is by lowest goods
        // id.
        auto it = std::find_if(cells.begin(), cells.end(),
                               [&](const Cell &c) { return c.classId == classId && c.whseId == whseId; });
        // insert() may move the list's storage, so the iterator is taken anew from its result. The
        // new cell's qty and total start at 0.
        if (it == cells.end())
            it = cells.insert(cells.end(), Cell{classId, whseId});
        it->qty += q.value(2).toDouble();
        it->total += q.value(3).toDouble();
    }
    Json out = Json::array();
    for (const Cell &c : cells)
        out.push_back(Json{{"classId", c.classId},
                           {"class_name", recordName(call.db, QStringLiteral("goods_class"), c.classId).toStdString()},
                           {"stock_qty", c.qty},
                           {"stock_total", money(c.total)},
                           {"whse_id", c.whseId},
                           {"whse_name", recordName(call.db, QStringLiteral("warehouse"), c.whseId).toStdString()}});
    return ok(std::move(out));
}

// The stock warning list's rows of every warehouse, split by the limit they break.
DemoAnswer goodsStockWarn(DemoCall &call)
{
    // Made as arrays at the start, so a side without warnings is sent as [] and not as null.
    Json upper = Json::array(), lower = Json::array();
    for (const Json &r : stockWarnRows(call.db, QStringLiteral("upper"), 0))
        upper.push_back(r);
    for (const Json &r : stockWarnRows(call.db, QStringLiteral("lower"), 0))
        lower.push_back(r);
    return ok(Json{{"upper_list", std::move(upper)}, {"lower_list", std::move(lower)}});
}

// The batches on hand that expired or are near expiry, the soonest first.
DemoAnswer goodsExpWarn(DemoCall &call)
{
    QList<Json> rows = batchExpRows(call.db, 1, 0);
    // A row without valid_days sorts as 0; rows with equal days keep the order batchExpRows gave
    // them.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return a.value("valid_days", qint64(0)) < b.value("valid_days", qint64(0));
    });
    Json out = Json::array();
    for (const Json &r : rows) {
        Json w = Json::object();
        // These members keep their names, and one the row lacks is left out. valid_days and qty
        // are sent under other names below and are always present, as 0 if missing.
        for (const char *key : {"goods_id", "goods_code", "goods_name", "goods_photo", "batch_code", "prod_date",
                                "exp_days", "warn_days", "whse_id", "whse_name"})
            if (r.contains(key))
                w[key] = r[key];
        w["expire_days"] = r.value("valid_days", qint64(0));
        // The default's type sets the type value() returns: with a plain 0 a quantity of 2.5 would
        // be cut to 2.
        w["stock_qty"] = r.value("qty", 0.0);
        out.push_back(std::move(w));
    }
    return ok(std::move(out));
}

} // namespace

void installHomeStockPaths(DemoService &service)
{
    const QString get = QStringLiteral("GET");
    service.route(get, QStringLiteral("home/block/goods_rank"), DemoAccess::SignedIn, goodsRank);
    service.route(get, QStringLiteral("home/block/stock_ratio"), DemoAccess::SignedIn, stockRatio);
    service.route(get, QStringLiteral("home/block/goods_stock_warn"), DemoAccess::SignedIn, goodsStockWarn);
    service.route(get, QStringLiteral("home/block/goods_exp_warn"), DemoAccess::SignedIn, goodsExpWarn);
}

} // namespace DemoBills
