// What the report paths share in reading bills' lines and shaping their rows.
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace DemoBills {

// Turns a quantity in the line's unit into base units: 3 at a rate of 12 is 36. A missing or zero
// rate counts as 1, so the quantity is not lost.
double baseQty(const Json &item)
{
    const double rate = num(item, "unit_rate", 1);
    return num(item, "qty") * (rate == 0 ? 1 : rate);
}

// A cost stored with the line wins over today's average. A line without goods has nothing to
// average and answers its stored 0.
double lineCost(DemoDb &db, const Json &g, const Json &item)
{
    const double kept = num(item, "bill_cost_price");
    const qint64 goodsId = whole(g, "id");
    if (kept != 0 || goodsId <= 0)
        return kept;
    return averageCost(db, goodsId);
}

// Goes from the narrowest stock to the widest and stops at the first that gives a cost: variant in
// warehouse, warehouse, all stock, then the fallbacks below.
double averageCost(DemoDb &db, qint64 goodsId, qint64 skuId, qint64 whseId)
{
    // Weighs cost by quantity: 10 at 5 and 30 at 9 give 320 / 40 = 8. A flag of 0 makes its "? =
    // 0" true and so switches that filter off.
    const auto average = [&](bool bySku, bool byWhse) -> std::optional<double> {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT sum(qty * cost), sum(qty) FROM stock WHERE goods_id = ? AND "
                                   "qty > 0 AND cost > 0 AND (? = 0 OR sku_id = ?) AND (? = 0 OR whse_id = ?)"),
                    {goodsId, bySku ? 1 : 0, skuId, byWhse ? 1 : 0, whseId});
        // A sum over no rows still returns one row, with nulls that read as 0; this test catches
        // that and prevents a division by zero.
        if (!q.next() || q.value(1).toDouble() <= 0)
            return std::nullopt;
        return q.value(0).toDouble() / q.value(1).toDouble();
    };
    // Variant 0 is a valid variant here, while warehouse 0 means none was given.
    if (skuId >= 0 && whseId > 0)
        if (const auto cost = average(true, true))
            return *cost;
    if (const auto cost = average(false, whseId > 0))
        return *cost;
    if (const auto cost = average(false, false))
        return *cost;
    // Without stock at hand, the last cost the stock had, else the goods' own.
    const double last =
        db.scalar(QStringLiteral("SELECT coalesce(max(cost), 0) FROM stock WHERE goods_id = ?"), {goodsId}).toDouble();
    // The query takes the highest cost among the goods' stock rows, whatever their quantity, and 0
    // if there are none.
    if (last > 0)
        return last;
    const auto goods = db.record(QStringLiteral("goods"), goodsId);
    return goods ? num(*goods, "cost_price") : 0.0;
}

// "asc" wins when both are sent. A column keyOf does not map is used as the row's own member name,
// and equal rows keep their order.
void sortRows(QList<Json> &rows, const DemoCall &call, const QMap<QString, QString> &keyOf)
{
    const bool asc = call.has("asc");
    const QString asked = asc ? call.text("asc") : call.text("desc");
    const std::string key = keyOf.value(asked, asked).toStdString();
    if (key.empty())
        return;
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &x, const Json &y) {
        const Json a = x.value(key, Json()), b = y.value(key, Json());
        // Compared as numbers, 9 comes before 10; as text it would come after.
        if (a.is_number() && b.is_number())
            return asc ? a.get<double>() < b.get<double>() : a.get<double>() > b.get<double>();
        const QString sa = a.is_null() ? QString() : jsonValueText(a), sb = b.is_null() ? QString() : jsonValueText(b);
        return asc ? sa < sb : sa > sb;
    });
}

// Presence switches the grouping on, even with an empty value; only the text "false" switches it
// off.
bool groupedBy(const DemoCall &call, const char *key)
{
    return call.has(key) && call.text(key) != u"false";
}

ReportGroups::ReportGroups(const DemoCall &call)
    : date(groupedBy(call, "grp_date")), shop(groupedBy(call, "grp_shop")), whse(groupedBy(call, "grp_whse")),
      tp(groupedBy(call, "grp_tp")), owner(groupedBy(call, "grp_owner")), goods(groupedBy(call, "grp_goods")),
      goodsClass(groupedBy(call, "grp_class")), bill(groupedBy(call, "grp_bill"))
{
}

// Adds an id and a name for each grouping asked for, so rows that share these keys can be summed
// together. The warehouse comes from the caller, not from the bill; the second one adds only its
// name.
void ReportGroups::addBillKeys(Json &keys, DemoDb &db, const Saved &b, qint64 whseId,
                               std::optional<qint64> whseExId) const
{
    if (date)
        keys["date"] = b.date.toStdString();
    if (shop) {
        keys["shop_id"] = b.shopId;
        keys["shop_name"] = recordName(db, QStringLiteral("shop"), b.shopId).toStdString();
    }
    if (whse) {
        keys["whse_id"] = whseId;
        keys["whse_name"] = recordName(db, QStringLiteral("warehouse"), whseId).toStdString();
        if (whseExId)
            keys["whse_ex_name"] = recordName(db, QStringLiteral("warehouse"), *whseExId).toStdString();
    }
    if (tp) {
        keys["tp_id"] = b.tpId;
        keys["tp_name"] = partnerName(db, b.typeId, b.tpId).toStdString();
    }
    if (owner) {
        keys["owner_id"] = b.ownerId;
        keys["owner_name"] = DemoParties::staffName(db, b.ownerId).toStdString();
    }
}

void ReportGroups::addClassKeys(Json &keys, DemoDb &db, const Json &goodsRecord) const
{
    if (!goodsClass)
        return;
    const qint64 classId = whole(goodsRecord, "class_id");
    keys["class_id"] = classId;
    keys["class_name"] = recordName(db, QStringLiteral("goods_class"), classId).toStdString();
}

} // namespace DemoBills
