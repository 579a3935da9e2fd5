#include "demo/demo_bills.h"
#include "demo/demo_json.h"

#include <QHash>
#include <QStringList>

namespace DemoBills {

namespace {

// The serial numbers a SKU line carries.
QStringList snsOf(const Json &item)
{
    QStringList out;
    if (item.contains("sn_list") && item["sn_list"].is_array())
        for (const Json &sn : item["sn_list"])
            if (sn.is_string())
                out << QString::fromStdString(sn.get<std::string>());
    return out;
}

// How a placed bill's goods line moves its serial numbers through the warehouse: +1 in, -1
// out, 0 not at all.
int snMove(const Saved &b, const Json &line, qint64 whseId)
{
    const qint64 whse = whole(line, "whse_id", b.whseId);
    if (b.typeId == 7) {
        if (whole(line, "whse_ex_id", b.whseExId) == whseId)
            return 1;
        return whse == whseId ? -1 : 0;
    }
    if (whse != whseId)
        return 0;
    if (b.typeId == 11) {
        const bool finished = line.contains("expand") && line["expand"].is_boolean() && line["expand"].get<bool>();
        return finished ? 1 : -1;
    }
    return direction(b.typeId);
}

} // namespace

void installPhoneScanPaths(DemoService &service)
{
    // The serial numbers of one goods' colour and size in stock in one warehouse: those that came
    // in on placed bills and have not left on later ones, in the order they first came.
    service.route(QStringLiteral("GET"), QStringLiteral("report/stock/goods_sn"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const qint64 goodsId = call.integer("goods_id");
                      const qint64 whseId = call.integer("whse_id");
                      const qint64 color = call.integer("color_id"), size = call.integer("size_id");
                      QStringList order;
                      QHash<QString, int> held;
                      for (const Saved &b : savedBills(call.db)) {
                          if (b.status < 1)
                              continue;
                          for (const Json &line : list(b.doc, "goods")) {
                              if (whole(line, "id") != goodsId)
                                  continue;
                              const int move = snMove(b, line, whseId);
                              if (move == 0)
                                  continue;
                              for (const Json &item : list(line, "item_list")) {
                                  if (whole(item, "color_id") != color || whole(item, "size_id") != size)
                                      continue;
                                  for (const QString &sn : snsOf(item)) {
                                      if (!held.contains(sn))
                                          order << sn;
                                      held[sn] += move;
                                  }
                              }
                          }
                      }
                      Json rows = Json::array();
                      for (const QString &sn : std::as_const(order))
                          if (held.value(sn) > 0)
                              rows.push_back(sn.toStdString());
                      return ok(rows);
                  });
}

} // namespace DemoBills
