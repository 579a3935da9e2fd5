// The goods a partner traded lately, for the phone goods search.
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QSet>

#include <algorithm>

namespace DemoBills {

namespace {

// At most this many goods, the most recently traded first.
constexpr int kRecentMax = 30;

} // namespace

// Works in three passes: pick and order the partner's bills, walk their goods lines into unique
// rows up to the cap, then sort those rows if asked. The cap comes before the sort, so sorting by
// name rearranges the recent goods and never pulls in an older one.
void installPhoneSearchPaths(DemoService &service)
{
    // The goods of the partner's saved bills, newest bill first, without the skipped ones; sorted
    // by the code or name that "asc" or "desc" names.
    service.route(QStringLiteral("GET"), QStringLiteral("bill/goods/tp_recent"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const qint64 tpId = call.integer("tp_id");
                      const QList<qint64> skipped = DemoGoods::idsOfText(call.text("skip_goods_id"));
                      QList<Saved> bills;
                      // Without a positive tp_id no bill qualifies, and the answer is an empty
                      // list, not a refusal.
                      for (const Saved &b : savedBills(call.db))
                          if (tpId > 0 && b.tpId == tpId && partnerSide(b.typeId) == 1)
                              bills << b;
                      // Newest means highest id; the bill's own date plays no part.
                      std::sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) { return a.id > b.id; });
                      QList<Json> rows;
                      QSet<qint64> seen;
                      for (const Saved &b : std::as_const(bills)) {
                          for (const Json &line : list(b.doc, "goods")) {
                              const qint64 goodsId = whole(line, "id");
                              if (goodsId <= 0 || seen.contains(goodsId) || skipped.contains(goodsId))
                                  continue;
                              // Marked before the lookup, so a goods whose record is gone is
                              // looked up once and takes no place in the list.
                              seen.insert(goodsId);
                              const std::optional<Json> g = call.db.record(QStringLiteral("goods"), goodsId);
                              if (!g || rows.size() >= kRecentMax)
                                  continue;
                              // Code, name and unit come from the goods record as it is now, not
                              // from the bill line.
                              rows << Json{{"id", goodsId},
                                           {"code", DemoGoods::textOf(*g, "code").toStdString()},
                                           {"name", DemoGoods::textOf(*g, "name").toStdString()},
                                           {"unit_name", DemoGoods::textOf(*g, "unit_name").toStdString()}};
                          }
                      }
                      const QString asc = call.text("asc");
                      // A non-empty asc wins even when it names no sortable key: asc=price with
                      // desc=code leaves the rows newest first.
                      const QString key = asc.isEmpty() ? call.text("desc") : asc;
                      if (key == QStringLiteral("code") || key == QStringLiteral("name")) {
                          const std::string member = key.toStdString();
                          // Swapping the operands for descending keeps the comparison strict, so
                          // in both directions equal texts stay in newest-first order.
                          std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
                              const QString ta = DemoGoods::textOf(a, member.c_str());
                              const QString tb = DemoGoods::textOf(b, member.c_str());
                              return asc.isEmpty() ? tb < ta : ta < tb;
                          });
                      }
                      Json out = Json::array();
                      for (const Json &r : std::as_const(rows))
                          out.push_back(r);
                      return ok(out);
                  });
}

} // namespace DemoBills
