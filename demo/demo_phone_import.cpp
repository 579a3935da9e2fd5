#include "demo/demo_bills.h"

#include <algorithm>

namespace DemoBills {

namespace {

QString skuKey(const Json &item)
{
    return QStringLiteral("%1/%2/%3")
        .arg(whole(item, "spec_id"))
        .arg(whole(item, "color_id"))
        .arg(whole(item, "size_id"));
}

// The first batch of a SKU line, as one detail shows it.
std::pair<QString, QString> firstBatch(const Json &item)
{
    const Json &batchs = list(item, "batchs");
    if (batchs.empty())
        return {};
    return {text(batchs.front(), "code"), text(batchs.front(), "prod_date")};
}

// One goods line of a saved bill as a row to copy; arrived holds what later bills took of an
// order's SKU lines (base units), used up line by line.
Json importRow(const Json &g, qint64 billId, QMap<QString, double> &arrived)
{
    Json details = Json::array();
    double qty = 0;
    for (const Json &item : list(g, "item_list")) {
        const double base = baseQty(item);
        qty += base;
        const QString key = QStringLiteral("%1|%2|%3").arg(billId).arg(whole(g, "id")).arg(skuKey(item));
        // Two lines of the same SKU share what arrived: the first takes what it can.
        const double came = std::min(arrived.value(key), base);
        arrived[key] -= came;
        const auto [batch, prodDate] = firstBatch(item);
        details.push_back({{"spec_id", whole(item, "spec_id")},
                           {"spec_name", text(item, "spec_name").toStdString()},
                           {"color_id", whole(item, "color_id")},
                           {"color_name", text(item, "color_name").toStdString()},
                           {"size_id", whole(item, "size_id")},
                           {"size_name", text(item, "size_name").toStdString()},
                           {"qty", num(item, "qty")},
                           {"arrive_qty", came},
                           {"price", num(item, "cart_price", num(item, "price"))},
                           {"total", num(item, "total")},
                           {"unit_rate", num(item, "unit_rate", 1) == 0 ? 1.0 : num(item, "unit_rate", 1)},
                           {"discount", num(item, "discount", 1)},
                           {"round", num(item, "round")},
                           {"cart_state", whole(item, "cart_state")},
                           {"batch_code", batch.toStdString()},
                           {"prod_date", prodDate.toStdString()},
                           {"sn_list", text(item, "sn_list").toStdString()},
                           {"custom1", text(item, "custom1").toStdString()},
                           {"custom2", text(item, "custom2").toStdString()},
                           {"custom3", text(item, "custom3").toStdString()}});
    }
    return Json{{"id", whole(g, "row_id")},
                {"goods_id", whole(g, "id")},
                {"code", text(g, "code").toStdString()},
                {"goods_name", text(g, "name").toStdString()},
                {"photo", text(g, "photo").toStdString()},
                {"unit_name", text(g, "unit_name").toStdString()},
                {"unit_type", whole(g, "unit_type")},
                {"default_spec_id", whole(g, "default_spec_id")},
                {"default_spec_name", text(g, "default_spec_name").toStdString()},
                {"price", num(g, "cart_price", num(g, "price"))},
                {"qty", qty},
                {"total", num(g, "total")},
                {"comment", text(g, "comment").toStdString()},
                {"detail", std::move(details)}};
}

// Whether the goods line holds the search text in its code or name.
bool rowMatches(const Json &g, const QString &q)
{
    return q.isEmpty() || text(g, "code").contains(q, Qt::CaseInsensitive) ||
           text(g, "name").contains(q, Qt::CaseInsensitive);
}

} // namespace

void installRebuyImportPaths(DemoService &service)
{
    // The partner's placed orders (3, 6) or bills (1, 4) with the goods lines a new bill can copy,
    // each order's SKU lines with what later bills already took of them; oldest first, newest
    // first with "desc". "bill_id" keeps one order (generating a bill from it), "q" the lines
    // whose goods code or name holds it (a bill without such lines is left out).
    service.route(QStringLiteral("GET"), QStringLiteral("bill/rebuy/import"), DemoAccess::SignedIn, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        if (type != 1 && type != 3 && type != 4 && type != 6)
            refuse(-1, QStringLiteral("参数错误：type_id"));
        const qint64 tpId = call.integer("tp_id");
        if (tpId <= 0)
            refuse(-1, QStringLiteral("参数错误：tp_id"));
        const qint64 billId = call.integer("bill_id");
        const QString q = call.text("q").trimmed();
        const bool order = type == 3 || type == 6;
        QMap<QString, double> arrived = order ? takenFromOrders(call.db, type) : QMap<QString, double>();
        QList<Saved> bills;
        for (const Saved &b : savedBills(call.db))
            if (b.typeId == type && b.tpId == tpId && b.status >= 1 && !(order && b.ended) &&
                (billId <= 0 || b.id == billId))
                bills << b;
        std::sort(bills.begin(), bills.end(),
                  [](const Saved &a, const Saved &b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
        if (call.text("desc") == QStringLiteral("true"))
            std::reverse(bills.begin(), bills.end());
        QList<Json> rows;
        for (const Saved &b : bills) {
            Json lines = Json::array();
            double qty = 0;
            for (const Json &g : list(b.doc, "goods")) {
                if (!rowMatches(g, q))
                    continue;
                Json row = importRow(g, b.id, arrived);
                qty += num(row, "qty");
                lines.push_back(std::move(row));
            }
            if (lines.empty())
                continue;
            rows << Json{{"id", b.id},
                         {"code", b.code.toStdString()},
                         {"type_id", b.typeId},
                         {"date", b.date.toStdString()},
                         {"account_time", b.accountTime.toStdString()},
                         {"whse_name", recordName(call.db, QStringLiteral("warehouse"), b.whseId).toStdString()},
                         {"cart_total", b.cartTotal},
                         {"cash_money", b.cashMoney},
                         {"qty", qty},
                         {"row", std::move(lines)}};
        }
        return pageOf(rows, call, 6);
    });
}

} // namespace DemoBills
