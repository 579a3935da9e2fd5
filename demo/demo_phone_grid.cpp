#include "demo/demo_bills.h"
#include "demo/demo_json.h"

#include <QSqlQuery>
#include <QStringList>

namespace DemoBills {

void installPhoneGridPaths(DemoService &service)
{
    // The serial numbers in stock of one SKU in one warehouse: bill after bill, the serials of the
    // SKU's lines come in where the placed bill moved the goods into the warehouse and leave where
    // it moved them out. A variant of 0 stands for every variant.
    service.route(
        QStringLiteral("GET"), QStringLiteral("report/stock/goods_sn"), DemoAccess::SignedIn, [](DemoCall &call) {
            const qint64 goodsId = call.integer("goods_id"), whse = call.integer("whse_id");
            const qint64 spec = call.integer("spec_id"), color = call.integer("color_id"),
                         size = call.integer("size_id");
            QSqlQuery moves = call.db.exec(QStringLiteral("SELECT bill_id, sum(qty) FROM bill_move WHERE goods_id = ? "
                                                          "AND whse_id = ? GROUP BY bill_id ORDER BY bill_id"),
                                           {goodsId, whse});
            QStringList inStock;
            while (moves.next()) {
                const double moved = moves.value(1).toDouble();
                const std::optional<Saved> bill = savedBill(call.db, moves.value(0).toLongLong());
                if (moved == 0 || !bill)
                    continue;
                for (const Json &line : list(bill->doc, "goods")) {
                    if (whole(line, "id") != goodsId)
                        continue;
                    for (const Json &item : list(line, "item_list")) {
                        if ((spec && whole(item, "spec_id") != spec) || whole(item, "color_id") != color ||
                            whole(item, "size_id") != size)
                            continue;
                        const auto serials = item.find("sn_list");
                        if (serials == item.end() || !serials->is_array())
                            continue;
                        for (const Json &sn : *serials) {
                            if (!sn.is_string())
                                continue;
                            const QString code = QString::fromStdString(sn.get<std::string>());
                            inStock.removeAll(code);
                            if (moved > 0)
                                inStock << code;
                        }
                    }
                }
            }
            Json rows = Json::array();
            for (const QString &code : inStock)
                rows.push_back(code.toStdString());
            return ok(rows);
        });
}

} // namespace DemoBills
