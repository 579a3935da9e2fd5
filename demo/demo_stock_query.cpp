#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

namespace DemoBills {

namespace {

using DemoJson::roundMoney;

std::string utf8(const QString &s)
{
    return s.toStdString();
}

bool flag(const DemoCall &call, const char *key)
{
    const QString v = call.text(key);
    return v == QLatin1String("true") || v == QLatin1String("1");
}

// The stock of one goods: per warehouse and per SKU, with the value at cost.
struct GoodsStock
{
    double qty = 0, total = 0;
    QMap<qint64, double> perWhse;
    struct Sku
    {
        double qty = 0, total = 0;
        QMap<qint64, double> perWhse;
    };
    QMap<qint64, Sku> perSku;
};

QHash<qint64, GoodsStock> stockByGoods(DemoDb &db, qint64 whseId)
{
    QHash<qint64, GoodsStock> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT goods_id, sku_id, whse_id, qty, qty * cost FROM stock "
                                         "WHERE (? = 0 OR whse_id = ?)"),
                          {whseId, whseId});
    while (q.next()) {
        GoodsStock &g = out[q.value(0).toLongLong()];
        const qint64 whse = q.value(2).toLongLong();
        const double qty = q.value(3).toDouble(), total = q.value(4).toDouble();
        g.qty += qty;
        g.total += total;
        g.perWhse[whse] += qty;
        GoodsStock::Sku &sku = g.perSku[q.value(1).toLongLong()];
        sku.qty += qty;
        sku.total += total;
        sku.perWhse[whse] += qty;
    }
    return out;
}

// The goods the query keeps: its class (with the classes below), its search text over the code,
// the name and the barcode.
QList<Json> queriedGoods(DemoDb &db, const DemoCall &call)
{
    const qint64 classId = call.integer("class_id");
    const QSet<qint64> classes = classId > 0 ? DemoGoods::classAndBelow(db, classId) : QSet<qint64>();
    const QString search = call.text("barcode").trimmed();
    QList<Json> out;
    for (const Json &g : db.records(QStringLiteral("goods"))) {
        if (DemoGoods::intOf(g, "type") != 0 || !stockQueryKeepsGoods(g, call))
            continue;
        if (classId > 0 && !classes.contains(DemoGoods::intOf(g, "class_id")))
            continue;
        if (!search.isEmpty()) {
            bool found = false;
            for (const char *key : {"code", "name", "barcode"})
                found = found || DemoGoods::textOf(g, key).contains(search, Qt::CaseInsensitive);
            if (!found)
                continue;
        }
        out << g;
    }
    return out;
}

Json whseList(DemoDb &db, const QMap<qint64, double> &perWhse)
{
    Json list = Json::array();
    for (auto it = perWhse.begin(); it != perWhse.end(); ++it)
        list.push_back({{"whse_id", it.key()},
                        {"whse_name", utf8(recordName(db, QStringLiteral("warehouse"), it.key()))},
                        {"whse_qty", it.value()}});
    return list;
}

Json specList(const Json &goods)
{
    Json list = Json::array();
    for (const Json &s : goods.value("spec", Json::array()))
        list.push_back({{"id", DemoGoods::intOf(s, "id")},
                        {"name", utf8(DemoGoods::textOf(s, "name"))},
                        {"unit_rate", DemoGoods::realOf(s, "unit_rate", 1)}});
    return list;
}

QList<Json> stockRows(DemoDb &db, const DemoCall &call)
{
    const bool showZero = flag(call, "show_zero"), bySku = flag(call, "show_sku"), byWhse = flag(call, "show_whse"),
               packages = flag(call, "show_package");
    const QHash<qint64, GoodsStock> stock = stockByGoods(db, call.integer("whse_id"));
    QList<Json> rows;
    for (const Json &g : queriedGoods(db, call)) {
        const qint64 id = DemoGoods::intOf(g, "id");
        const GoodsStock s = stock.value(id);
        const auto row = [&](double qty, double total, const QMap<qint64, double> &perWhse) {
            Json r{{"id", id},
                   {"code", utf8(DemoGoods::textOf(g, "code"))},
                   {"name", utf8(DemoGoods::textOf(g, "name"))},
                   {"barcode", utf8(DemoGoods::textOf(g, "barcode"))},
                   {"photo", utf8(DemoGoods::textOf(g, "photo"))},
                   {"unit_name", utf8(DemoGoods::textOf(g, "unit_name"))},
                   {"stock_qty", qty},
                   {"sum_qty", qty},
                   {"order_qty", 0},
                   {"stock_total", roundMoney(total)},
                   {"stock_price", qty != 0 ? roundMoney(total / qty) : 0.0},
                   {"update_time", utf8(DemoGoods::textOf(g, "update_time"))}};
            if (byWhse)
                r["whse_list"] = whseList(db, perWhse);
            if (packages)
                r["spec_list"] = specList(g);
            addStockQueryFields(r, g);
            return r;
        };
        if (bySku && s.perSku.size() > 0 && !(s.perSku.size() == 1 && s.perSku.firstKey() == 0)) {
            for (auto it = s.perSku.begin(); it != s.perSku.end(); ++it) {
                if (!showZero && it->qty == 0)
                    continue;
                Json r = row(it->qty, it->total, it->perWhse);
                if (!stockQueryKeepsRow(r, call))
                    continue;
                r["color_name"] = utf8(recordName(db, QStringLiteral("sku"), it.key() / 100000));
                r["size_name"] = utf8(recordName(db, QStringLiteral("sku"), it.key() % 100000));
                rows << std::move(r);
            }
            continue;
        }
        if (!showZero && s.qty == 0)
            continue;
        Json r = row(s.qty, s.total, s.perWhse);
        if (stockQueryKeepsRow(r, call))
            rows << std::move(r);
    }
    sortRows(rows, call, stockSortKeys());
    return rows;
}

} // namespace

void installStockQueryPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/list"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return pageOf(stockRows(call.db, call), call, 20); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/class_total"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      double qty = 0, total = 0;
                      qint64 count = 0;
                      for (const Json &r : stockRows(call.db, call)) {
                          qty += r.value("stock_qty", 0.0);
                          total += r.value("stock_total", 0.0);
                          ++count;
                      }
                      return ok(Json{{"stock_qty", qty},
                                     {"stock_count", count},
                                     {"stock_total", roundMoney(total)},
                                     {"sum_qty", qty}});
                  });
}

} // namespace DemoBills
