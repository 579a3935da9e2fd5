// Purchase, sales and stock totals per goods class: one level of the class tree at a time, its
// sub-classes with the figures of every goods below them, then the goods filed directly under it.
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace DemoBills {

namespace {

using DemoJson::roundMoney;

// The figures of one goods, or of every goods below a class.
struct Figures
{
    QSet<qint64> bills; // the bills that moved it: their count is the "笔数"
    qint64 goods = 0;   // the goods counted: the "款数"
    double qty = 0, total = 0, profit = 0;
    bool listed = false;

    void add(const Figures &o)
    {
        bills.unite(o.bills);
        goods += o.goods;
        qty += o.qty;
        total += o.total;
        profit += o.profit;
        listed = listed || o.listed;
    }
};

// The class levels asked in pages of 1000, more than other lists may ask.
int classPageSize(const DemoCall &call)
{
    const qint64 size = call.integer("page_size", 1000);
    if (size < 1 || size > 1000)
        refuse(-1, QStringLiteral("参数错误：page_size"));
    return int(size);
}

DemoAnswer classPage(const QList<Json> &rows, const DemoCall &call)
{
    Json out = Json::array();
    for (const Json &row : pageRows(rows, call.page(), classPageSize(call)))
        out.push_back(row);
    return ok(std::move(out));
}

// The plain goods the query keeps: its search over the code and the name, and (from a report
// filter) a goods class with the classes below it.
QList<Json> queriedGoods(DemoDb &db, const DemoCall &call)
{
    const QString search = call.text("q").trimmed();
    const qint64 filterClass = call.integer("goods_class_id");
    const QSet<qint64> inFilter = filterClass > 0 ? DemoGoods::classAndBelow(db, filterClass) : QSet<qint64>();
    QList<Json> out;
    for (const Json &g : db.records(QStringLiteral("goods"))) {
        if (DemoGoods::intOf(g, "type") != 0)
            continue;
        if (filterClass > 0 && !inFilter.contains(DemoGoods::intOf(g, "class_id")))
            continue;
        if (!search.isEmpty() && !DemoGoods::textOf(g, "code").contains(search, Qt::CaseInsensitive) &&
            !DemoGoods::textOf(g, "name").contains(search, Qt::CaseInsensitive))
            continue;
        out << g;
    }
    return out;
}

// Each goods' purchases less purchase returns, or sales less sales returns, over the query's
// period and conditions; "q" searches the goods, not the bills. A sales line's profit is its
// amount less its cost.
QHash<qint64, Figures> tradeByGoods(DemoDb &db, const DemoCall &call, bool purchase)
{
    StandinServer::Request request = call.request;
    request.query.removeAllQueryItems(QStringLiteral("q"));
    DemoCall billsCall(request, db);
    billsCall.user = call.user;
    QList<Saved> bills = filteredBills(db, billsCall, false);
    // Drafts count in no report unless the query asks for a status.
    if (!call.has("status"))
        bills.removeIf([](const Saved &b) { return b.status < 1; });
    const qint64 forward = purchase ? 1 : 4, back = purchase ? 2 : 5;
    QHash<qint64, Figures> out;
    for (const Saved &b : std::as_const(bills)) {
        if (b.typeId != forward && b.typeId != back)
            continue;
        const double sign = b.typeId == forward ? 1 : -1;
        for (const Json &g : list(b.doc, "goods")) {
            Figures &f = out[whole(g, "id")];
            f.bills.insert(b.id);
            f.listed = true;
            for (const Json &item : list(g, "item_list")) {
                const double qty = baseQty(item), amount = num(item, "cart_total", num(item, "total"));
                f.qty += sign * qty;
                f.total += sign * amount;
                if (!purchase)
                    f.profit += sign * (amount - qty * lineCost(db, g, item));
            }
        }
    }
    return out;
}

// Each goods' stock in the query's warehouse (0: all) and its value at cost; goods without stock
// only when "show_zero" is on.
QHash<qint64, Figures> stockByGoods(DemoDb &db, const DemoCall &call, const QList<Json> &goods)
{
    const qint64 whse = call.integer("whse_id");
    const QString zero = call.text("show_zero");
    const bool showZero = zero == QLatin1String("true") || zero == QLatin1String("1");
    QHash<qint64, Figures> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT goods_id, coalesce(sum(qty), 0), coalesce(sum(qty * cost), 0) "
                                         "FROM stock WHERE (? = 0 OR whse_id = ?) GROUP BY goods_id"),
                          {whse, whse});
    while (q.next()) {
        Figures &f = out[q.value(0).toLongLong()];
        f.qty = q.value(1).toDouble();
        f.total = q.value(2).toDouble();
    }
    for (const Json &g : goods) {
        Figures &f = out[DemoGoods::intOf(g, "id")];
        f.goods = 1;
        f.listed = showZero || f.qty != 0;
    }
    return out;
}

// The level's rows: each sub-class holding a listed goods, with the figures of every listed goods
// below it, then the listed goods filed directly under the level.
QList<Json> levelRows(DemoDb &db, const DemoCall &call, const QList<Json> &goods, const QHash<qint64, Figures> &figures,
                      bool withProfit)
{
    const qint64 level = call.integer("class_id");
    QHash<qint64, qint64> parentOf;
    QList<Json> classes;
    for (const Json &c : db.records(QStringLiteral("goods_class"))) {
        parentOf.insert(DemoGoods::intOf(c, "id"), DemoGoods::intOf(c, "par_id"));
        if (DemoGoods::intOf(c, "par_id") == level)
            classes << c;
    }
    std::stable_sort(classes.begin(), classes.end(), [](const Json &a, const Json &b) {
        return DemoGoods::intOf(a, "sort_id") < DemoGoods::intOf(b, "sort_id");
    });
    // The sub-class of the level a class lies under, 0 when it lies elsewhere.
    const auto subClassOf = [&](qint64 classId) -> qint64 {
        QSet<qint64> seen;
        for (qint64 c = classId; c != 0 && !seen.contains(c); c = parentOf.value(c)) {
            seen.insert(c);
            if (parentOf.value(c) == level && parentOf.contains(c))
                return c;
        }
        return 0;
    };
    const auto figuresJson = [withProfit](Json &row, const Figures &f, qint64 count) {
        row["count"] = count;
        row["qty"] = f.qty;
        row["dual_qty"] = 0;
        row["total"] = roundMoney(f.total);
        row["price"] = f.qty != 0 ? roundMoney(f.total / f.qty) : 0.0;
        if (withProfit)
            row["profit"] = roundMoney(f.profit);
    };

    QHash<qint64, Figures> perClass;
    QList<Json> direct;
    for (const Json &g : goods) {
        const qint64 id = DemoGoods::intOf(g, "id");
        const Figures f = figures.value(id);
        if (!f.listed)
            continue;
        const qint64 cls = DemoGoods::intOf(g, "class_id");
        if (cls == level) {
            direct << g;
            continue;
        }
        if (const qint64 sub = subClassOf(cls))
            perClass[sub].add(f);
    }

    QList<Json> rows;
    for (const Json &c : std::as_const(classes)) {
        const qint64 id = DemoGoods::intOf(c, "id");
        if (!perClass.contains(id))
            continue;
        const Figures &f = perClass[id];
        Json row{{"cls", true},   {"id", id},     {"par_id", level},    {"name", DemoGoods::textOf(c, "name").toStdString()},
                 {"code", ""},    {"photo", ""},  {"unit_name", ""}};
        figuresJson(row, f, withProfit ? qint64(f.bills.size()) : f.goods);
        rows << std::move(row);
    }
    for (const Json &g : std::as_const(direct)) {
        const qint64 id = DemoGoods::intOf(g, "id");
        const Figures f = figures.value(id);
        Json row{{"cls", false},
                 {"id", id},
                 {"par_id", level},
                 {"name", DemoGoods::textOf(g, "name").toStdString()},
                 {"code", DemoGoods::textOf(g, "code").toStdString()},
                 {"photo", DemoGoods::textOf(g, "photo").toStdString()},
                 {"unit_name", DemoGoods::textOf(g, "unit_name").toStdString()}};
        figuresJson(row, f, withProfit ? qint64(f.bills.size()) : f.goods);
        rows << std::move(row);
    }
    return rows;
}

} // namespace

void installGoodsClassTotalPaths(DemoService &service)
{
    // One path for both kinds: "total_type" "进货" asks purchases, anything else sales.
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_pur/class"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const bool purchase = call.text("total_type") == QStringLiteral("进货");
                      const QList<Json> goods = queriedGoods(call.db, call);
                      const QHash<qint64, Figures> trade = tradeByGoods(call.db, call, purchase);
                      return classPage(levelRows(call.db, call, goods, trade, true), call);
                  });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/class"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const QList<Json> goods = queriedGoods(call.db, call);
                      const QHash<qint64, Figures> stock = stockByGoods(call.db, call, goods);
                      return classPage(levelRows(call.db, call, goods, stock, false), call);
                  });
}

} // namespace DemoBills
