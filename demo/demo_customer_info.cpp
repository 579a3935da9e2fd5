/*
 * Adds one signed-in GET route that answers how many points a customer holds, summed anew from the
 * points movements on each call.
 */
#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

namespace DemoParties {

// The points movements of customers, one record each, whose "points" add up to what the
// customer holds.
inline const QString kPointsKind = QStringLiteral("points");

void installCustomerInfoPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("mall/points/total"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const qint64 tpId = call.integer("tp_id");
                      if (tpId <= 0)
                          refuse(-1, QStringLiteral("参数错误：tp_id"));
                      // Looking the customer up before summing refuses an unknown id, which would
                      // otherwise get a plausible total of 0.
                      const std::optional<Json> tp = partner(call.db, tpId);
                      if (!tp || sideOf(*tp) != kCustomerSide)
                          refuse(-1, QStringLiteral("客户不存在"));
                      qint64 total = 0;
                      // Movements of 100 and 50 for the asked tp_id give 150; a customer without
                      // movements gets 0.
                      for (const Json &movement : call.db.records(kPointsKind)) {
                          if (idOf(movement, "tp_id") == tpId)
                              total += idOf(movement, "points");
                      }
                      return ok(Json{{"total_points", total}});
                  });
}

} // namespace DemoParties
