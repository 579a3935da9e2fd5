// What the phone stock query asks of "report/stock/list" beyond the desktop form: the goods
// search's text ("q") and its look-up of one goods ("id"), the goods state, the stock bounds of the
// goods filter, and the orders by amount ("total") and cost price ("price").
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QMap>

namespace DemoBills {

namespace {

// A bound typed into the goods filter; none when it is empty or not a number.
std::optional<double> boundOf(const DemoCall &call, const char *key)
{
    bool ok = false;
    const double v = call.text(key).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

bool stockQueryKeepsGoods(const Json &goods, const DemoCall &call)
{
    if (call.has("id") && DemoGoods::intOf(goods, "id") != call.integer("id"))
        return false;
    if (call.has("status") && DemoGoods::intOf(goods, "status", 1) != call.integer("status"))
        return false;
    const QString q = call.text("q").trimmed();
    if (q.isEmpty())
        return true;
    for (const char *key : {"code", "name", "barcode"})
        if (DemoGoods::textOf(goods, key).contains(q, Qt::CaseInsensitive))
            return true;
    return false;
}

bool stockQueryKeepsRow(const Json &row, const DemoCall &call)
{
    const double qty = row.value("stock_qty", 0.0);
    const std::optional<double> min = boundOf(call, "min_stock"), max = boundOf(call, "max_stock");
    return (!min || qty >= *min) && (!max || qty <= *max);
}

void addStockQueryFields(Json &row, const Json &goods)
{
    row["unit_type"] = DemoGoods::intOf(goods, "unit_type");
    row["status"] = DemoGoods::intOf(goods, "status", 1);
}

const QMap<QString, QString> &stockSortKeys()
{
    // The amount and the cost price are kept under the stock's own names.
    static const QMap<QString, QString> keys{{QStringLiteral("total"), QStringLiteral("stock_total")},
                                             {QStringLiteral("price"), QStringLiteral("stock_price")}};
    return keys;
}

} // namespace DemoBills
