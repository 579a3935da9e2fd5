#include "demo/demo_goods.h"

#include <QSqlQuery>

namespace DemoGoods {

namespace {

// "B20261101" -> "2026-11-01"; a code without a date gives "".
QString batchDate(const QString &batch)
{
    const QString digits = batch.right(8);
    bool okay = false;
    digits.toInt(&okay);
    if (!okay || digits.size() != 8)
        return QString();
    return digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.right(2);
}

} // namespace

void installPhoneSheetPaths(DemoService &service)
{
    // The batches in stock of one goods in one warehouse (0: all), one row per colour, size and
    // batch, in base units (the pickers divide by the packaging of the line themselves); a colour
    // or size asked for narrows the rows.
    service.route(
        QStringLiteral("GET"), QStringLiteral("report/stock/goods_batch"), DemoAccess::SignedIn, [](DemoCall &call) {
            const Json g = goodsOrRefuse(call.db, call.integer("goods_id"));
            const qint64 whse = call.integer("whse_id");
            const qint64 spec = call.integer("spec_id", intOf(g, "unit_default_spec_id"));
            const qint64 color = call.integer("color_id"), size = call.integer("size_id");
            QSqlQuery q =
                call.db.exec(QStringLiteral("SELECT sku_id, batch, sum(qty), max(cost) FROM stock WHERE goods_id = ? "
                                            "AND batch <> '' AND (? = 0 OR whse_id = ?) GROUP BY sku_id, batch "
                                            "HAVING sum(qty) <> 0 ORDER BY sku_id, batch"),
                             {intOf(g, "id"), whse, whse});
            Json rows = Json::array();
            qint64 id = 0;
            while (q.next()) {
                const qint64 sku = q.value(0).toLongLong();
                const qint64 rowColor = sku / 100000, rowSize = sku % 100000;
                if ((color && rowColor != color) || (size && rowSize != size))
                    continue;
                const QString batch = q.value(1).toString();
                rows.push_back({{"code", batch.toStdString()},
                                {"color_id", rowColor},
                                {"id", ++id},
                                {"input_qty", 0.0},
                                {"price", q.value(3).toDouble()},
                                {"prod_date", batchDate(batch).toStdString()},
                                {"qty", q.value(2).toDouble()},
                                {"size_id", rowSize},
                                {"spec_id", spec}});
            }
            return ok(rows);
        });
}

} // namespace DemoGoods
