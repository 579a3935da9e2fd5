#include "demo/demo_bills.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

namespace DemoBills {

namespace {

// The span the average daily sale is taken over.
constexpr int kSaleDays = 30;

// A member read as a number, 0 when missing or of another kind.
double numberOr0(const Json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The stock-moving figures of one goods for the projection.
struct Trend
{
    double sold = 0;
    // Open orders by due date ("yyyy-MM-dd"), in the order met: purchase orders bring stock in,
    // sales orders take it out.
    QList<std::pair<QString, double>> orders;
};

// What the placed sales, sales returns and open orders give per goods, in the warehouse (0: all).
// The demo takes an order's business date as its due date.
QMap<qint64, Trend> trendsOf(DemoDb &db, qint64 whseId)
{
    const QString from = QDate::currentDate().addDays(-(kSaleDays - 1)).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QMap<qint64, Trend> out;
    for (const Saved &b : savedBills(db)) {
        if (b.status < 1)
            continue;
        const bool sale = b.typeId == 4 || b.typeId == 5;
        const bool order = (b.typeId == 3 || b.typeId == 6) && b.status == 1 && !b.ended;
        if ((!sale || b.date < from || b.date > today) && !order)
            continue;
        for (const Json &g : list(b.doc, "goods")) {
            const qint64 whse = whole(g, "whse_id", b.whseId);
            if (whseId != 0 && whse != whseId)
                continue;
            double qty = 0;
            for (const Json &item : list(g, "item_list"))
                qty += baseQty(item);
            Trend &t = out[whole(g, "id")];
            if (sale)
                t.sold += b.typeId == 4 ? qty : -qty;
            else
                t.orders.append({b.date, b.typeId == 3 ? qty : -qty});
        }
    }
    return out;
}

} // namespace

void installStockTrendPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/trend"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      // Each goods' stock, average daily sale over the last days and its open orders.
                      const qint64 whseId = call.integer("whse_id");
                      const bool onlyOrder = call.has("only_order") && call.text("only_order") != u"false";
                      const QString q = call.text("q");
                      const QMap<qint64, Trend> trends = trendsOf(call.db, whseId);
                      QList<Json> rows;
                      for (const Json &g : call.db.records(QStringLiteral("goods"))) {
                          const qint64 id = whole(g, "id");
                          const Trend t = trends.value(id);
                          if (onlyOrder && t.orders.isEmpty())
                              continue;
                          if (!q.isEmpty() && !text(g, "code").contains(q, Qt::CaseInsensitive) &&
                              !text(g, "name").contains(q, Qt::CaseInsensitive))
                              continue;
                          Json orders = Json::array();
                          for (const auto &[date, qty] : t.orders)
                              orders.push_back(Json{{"date", date.toStdString()}, {"qty", qty}});
                          rows << Json{{"id", id},
                                       {"code", text(g, "code").toStdString()},
                                       {"name", text(g, "name").toStdString()},
                                       {"unit_name", text(g, "unit_name").toStdString()},
                                       {"stock_qty", call.db.stockQty(id, std::nullopt, whseId)},
                                       {"avg_sale", DemoJson::roundMoney(t.sold / kSaleDays)},
                                       {"upper_limit", numberOr0(g, "upper_limit")},
                                       {"lower_limit", numberOr0(g, "lower_limit")},
                                       {"order_list", orders},
                                       {"date", QDate::currentDate().toString(Qt::ISODate).toStdString()}};
                      }
                      sortRows(rows, call);
                      return pageOf(rows, call, 30);
                  });
}

} // namespace DemoBills
