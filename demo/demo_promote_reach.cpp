// The spend-and-save schemes as their editor reads and saves them: one scheme with its tiers, and
// the goods it takes in or leaves out.
//
// Kept records: "mall_reach" (demo_mall_promote.cpp), the scheme as the list answers it plus the
// service's member "goods_ids".

#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

const QString kReachKind = QStringLiteral("mall_reach");

// Looks the scheme up by the call's own id and refuses with that id in the message, so callers can
// use the result without testing it.
Json keptScheme(DemoCall &call)
{
    return DemoJson::recordOrRefuse(call.db, kReachKind, call.integer("id"),
                                    QStringLiteral("满额促销不存在：%1").arg(call.integer("id")));
}

// A tier's member: a number, or null while the editor has none.
void checkTierNumber(const Json &tier, const char *key)
{
    // An absent member and a null one both pass; any other value must be a JSON number, so the
    // text "100" is refused where the number 100 is kept.
    const auto it = tier.find(key);
    if (it != tier.end() && !it->is_null() && !it->is_number())
        DemoJson::badMember(key);
}

// The member may be missing, but a text it does hold must be exactly a or b.
void checkTierType(const Json &tier, const char *key, const char *a, const char *b)
{
    const std::optional<QString> v = DemoJson::textOf(tier, key);
    if (v && *v != QLatin1String(a) && *v != QLatin1String(b))
        DemoJson::badMember(key);
}

DemoAnswer saveScheme(DemoCall &call, bool update)
{
    const Json &body = call.body();
    const auto it = body.find("reach");
    if (it == body.end() || !it->is_object())
        DemoJson::badMember("reach");
    // The body is read-only, so the scheme is built on a copy; members without a check below are
    // stored as they came.
    Json scheme = *it;
    if (DemoJson::objectsOf(scheme, "reach").empty())
        refuse(-1, QStringLiteral("没有设置任何满减方式，不能保存"));
    for (const Json &tier : DemoJson::objectsOf(scheme, "reach")) {
        checkTierNumber(tier, "reach");
        checkTierNumber(tier, "reduce");
        checkTierType(tier, "reach_type", "y", "j");
        checkTierType(tier, "reduce_type", "y", "d");
    }
    // Without the member the scheme passes; with it, 0, 1 and 2 are taken and 3 is refused.
    const std::optional<qint64> scope = DemoJson::integerOf(scheme, "select_goods_type");
    if (scope && (*scope < 0 || *scope > 2))
        DemoJson::badMember("select_goods_type");
    // A body without the list counts as one with no goods. 999 ids still pass and 1000 are
    // refused.
    const QList<qint64> goods = DemoGoods::idsOf(body.value("goods_id_list", Json::array()));
    if (goods.size() > 999)
        refuse(-1, QStringLiteral("货品不能超过999个"));
    const std::optional<qint64> id = DemoJson::integerOf(body, "id");
    if (update) {
        if (!id || !call.db.record(kReachKind, *id))
            refuse(-1, QStringLiteral("满额促销不存在：%1").arg(id.value_or(0)));
        // Read before putRecord replaces the record: the creation time comes from the kept scheme
        // and overrides whatever the editor sent.
        const Json kept = *call.db.record(kReachKind, *id);
        scheme["id"] = *id;
        scheme["create_time"] = kept.value("create_time", Json(nullptr));
    } else {
        if (id)
            refuse(-1, QStringLiteral("新的满额促销不能带id"));
        // The test above looks at the body's id only, so one inside the scheme is dropped here and
        // putRecord gives a new one.
        scheme.erase("id");
        scheme["create_time"] = DemoJson::nowText().toStdString();
    }
    Json ids = Json::array();
    for (const qint64 g : goods)
        ids.push_back(g);
    // Set last, so that the checked list replaces any "goods_ids" the scheme itself brought along.
    scheme["goods_ids"] = ids;
    return ok(call.db.putRecord(kReachKind, std::move(scheme)));
}

} // namespace

void installReachPaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("mall/reach/info"), in, [](DemoCall &call) {
        Json scheme = keptScheme(call);
        // The goods are answered by id_list alone, so the service's own member is taken out here.
        scheme.erase("goods_ids");
        return ok(scheme);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("mall/reach/id_list"), in,
                  [](DemoCall &call) { return ok(keptScheme(call).value("goods_ids", Json::array())); });
    service.route(QStringLiteral("POST"), QStringLiteral("mall/reach/info"), in,
                  [](DemoCall &call) { return saveScheme(call, false); });
    service.route(QStringLiteral("PUT"), QStringLiteral("mall/reach/info"), in,
                  [](DemoCall &call) { return saveScheme(call, true); });
    service.route(QStringLiteral("DELETE"), QStringLiteral("mall/reach/info"), in, [](DemoCall &call) {
        // Called only for its refusal: deleting an id that is not kept is answered as an error,
        // not as a success.
        keptScheme(call);
        call.db.removeRecord(kReachKind, call.integer("id"));
        return ok();
    });
}

} // namespace DemoMall
