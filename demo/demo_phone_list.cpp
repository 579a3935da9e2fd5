#include "demo/demo_bills.h"
#include "demo/demo_json.h"

#include <QSet>

namespace DemoBills {

namespace {

// The ids of a batch request: its "id_list", or every bill of the list's query with "select_all".
QList<Saved> batchBills(DemoCall &call)
{
    const Json &body = call.body();
    if (body.contains("select_all") && body["select_all"].is_boolean() && body["select_all"].get<bool>())
        return filteredBills(call.db, call);
    if (!body.contains("id_list") || !body["id_list"].is_array())
        refuse(-1, QStringLiteral("参数错误：id_list"));
    QList<Saved> bills;
    for (const Json &idValue : body["id_list"]) {
        if (!idValue.is_number_integer())
            refuse(-1, QStringLiteral("参数错误：id_list"));
        const std::optional<Saved> b = savedBill(call.db, idValue.get<qint64>());
        if (!b)
            refuse(-1, QStringLiteral("单据不存在或已被删除"));
        bills << *b;
    }
    return bills;
}

bool isSale(qint64 typeId)
{
    return typeId == 4 || typeId == 5;
}

} // namespace

void installPhoneListPaths(DemoService &service)
{
    // Places (1) the drafts, or ships (2) the sales bills not yet shipped, by saving each again
    // with the new state, so that stock and accounts move as a single save moves them.
    service.route(QStringLiteral("POST"), QStringLiteral("bill/batch_process"), DemoAccess::SignedIn,
                  [](DemoCall &call) {
                      const qint64 dst = whole(call.body(), "dst_status");
                      if (dst != 1 && dst != 2)
                          refuse(-1, QStringLiteral("参数错误：dst_status"));
                      qint64 placed = 0, shipped = 0;
                      for (const Saved &b : batchBills(call)) {
                          const bool wanted = dst == 1 ? b.status == 0 : isSale(b.typeId) && b.status < 2;
                          if (!wanted)
                              continue;
                          Json doc = b.doc;
                          doc["id"] = b.id;
                          doc["status"] = dst;
                          saveBill(call.db, doc, call.who(), false);
                          ++(dst == 1 ? placed : shipped);
                      }
                      return ok(Json{{"process_count", placed}, {"send_count", shipped}});
                  });
    // One new draft of the target type from the bills: the first bill's head, every bill's goods
    // lines one after the other.
    service.route(QStringLiteral("POST"), QStringLiteral("bill/batch_merge"), DemoAccess::SignedIn, [](DemoCall &call) {
        const qint64 dst = whole(call.body(), "dst_type_id");
        if (dst < 1)
            refuse(-1, QStringLiteral("参数错误：dst_type_id"));
        const QList<Saved> bills = batchBills(call);
        if (bills.isEmpty())
            refuse(-1, QStringLiteral("没有可以合并的单据"));
        Json doc = bills.first().doc;
        for (const char *key : {"id", "code", "bill_code", "status", "settle", "account_time", "send_time"})
            doc.erase(key);
        Json goods = Json::array();
        for (const Saved &b : bills)
            for (const Json &line : list(b.doc, "goods"))
                goods.push_back(line);
        doc["goods"] = std::move(goods);
        // The head's figures are the sums of the bills' figures.
        for (const char *key : {"qty", "total", "cart_total", "final_total"}) {
            double sum = 0;
            for (const Saved &b : bills)
                sum += num(b.doc, key);
            doc[key] = sum;
        }
        doc["type_id"] = dst;
        doc["status"] = 0;
        const Json saved = saveBill(call.db, doc, call.who(), true);
        return ok(Json{{"id", saved.value("id", Json())}, {"code", saved.value("code", Json())}, {"type_id", dst}});
    });
}

} // namespace DemoBills
