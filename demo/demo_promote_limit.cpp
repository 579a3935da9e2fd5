// The limited-time discount editor's paths: one scheme read, its goods, its save and its delete.
// The schemes are the "mall_limit" records the promotion lists keep (demo_mall_promote.cpp), with
// their goods in the service's member "goods_ids".

#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using DemoJson::integerOf;

const QString kLimitKind = QStringLiteral("mall_limit");

// The common start of reading and deleting: a missing id and an unknown one are both refused here,
// so callers can take the scheme as existing.
Json keptScheme(DemoCall &call)
{
    if (!call.has("id"))
        DemoJson::badMember("id");
    return DemoJson::recordOrRefuse(call.db, kLimitKind, call.integer("id"), QStringLiteral("限时折扣方案不存在"));
}

DemoAnswer limitInfo(DemoCall &call)
{
    Json scheme = keptScheme(call);
    // The goods ids have a path of their own, limitIdList. Just the copy loses them.
    scheme.erase("goods_ids");
    return ok(scheme);
}

DemoAnswer limitIdList(DemoCall &call)
{
    const Json scheme = keptScheme(call);
    return ok(scheme.value("goods_ids", Json::array()));
}

// POST stores a new scheme, PUT replaces the one of "id"; the goods travel beside the record.
DemoAnswer saveLimitInfo(DemoCall &call, bool isNew)
{
    const Json &body = call.body();
    const Json *limit = DemoJson::memberOf(body, "limit");
    if (!limit || !limit->is_object())
        DemoJson::badMember("limit");
    const Json *goods = DemoJson::memberOf(body, "goods_id_list");
    if (!goods || !goods->is_array())
        DemoJson::badMember("goods_id_list");
    // Starts from the whole object as sent, so members this function doesn't know are kept as
    // well. The ones the service owns are overwritten further down.
    Json scheme = *limit;
    const QString name = DemoJson::textOf(scheme, "name").value_or(QString());
    // Trimmed for the test alone; the name is stored with its spaces.
    if (name.trimmed().isEmpty())
        refuse(-1, QStringLiteral("活动名称不能为空"));
    if (goods->size() > 999)
        refuse(-1, QStringLiteral("货品不能超过999个"));
    const qint64 scope = integerOf(scheme, "select_goods_type").value_or(0);
    if (scope < 0 || scope > 2)
        DemoJson::badMember("select_goods_type");
    // With scope 0 the list may be empty but must still be sent as an array.
    if (scope != 0 && goods->empty())
        refuse(-1, QStringLiteral("货品不能为空"));
    const Json *discounts = DemoJson::memberOf(scheme, "discount");
    // A scheme may leave the discounts out or send null. If there is a list, an entry needs both a
    // number "discount" and an integer "level_id"; one bad entry refuses the save.
    if (discounts && !discounts->is_null()) {
        if (!discounts->is_array())
            DemoJson::badMember("discount");
        for (const Json &d : *discounts)
            if (!d.is_object() || !DemoJson::numberOf(d, "discount") || !integerOf(d, "level_id"))
                DemoJson::badMember("discount");
    }
    Json kept;
    if (isNew) {
        // Drops an id sent inside the scheme, which would otherwise go along to putRecord and
        // could address a kept scheme.
        scheme.erase("id");
        scheme["create_time"] = DemoJson::nowText().toStdString();
        scheme["firm_id"] = call.who().firmId;
        scheme["user_id"] = call.who().userId;
    } else {
        const std::optional<qint64> id = integerOf(body, "id");
        if (!id)
            DemoJson::badMember("id");
        // Makes sure the scheme exists, so PUT can't create one under an id of the client's
        // choice.
        kept = DemoJson::recordOrRefuse(call.db, kLimitKind, *id, QStringLiteral("限时折扣方案不存在"));
        // The id beside the scheme counts; a differing one inside it is overwritten.
        scheme["id"] = *id;
        // Creation time, firm and user come from the kept scheme, whatever the client sent. One
        // that is missing there becomes null.
        for (const char *own : {"create_time", "firm_id", "user_id"})
            scheme[own] = kept.value(own, Json(nullptr));
    }
    // Set after the copy, so a "goods_ids" sent inside the scheme is replaced by the checked
    // array.
    scheme["goods_ids"] = *goods;
    const qint64 id = call.db.putRecord(kLimitKind, scheme);
    return ok(id);
}

DemoAnswer deleteLimitInfo(DemoCall &call)
{
    const Json scheme = keptScheme(call);
    // Uses the id of the record that was found. An unknown scheme never gets here, as keptScheme
    // refuses it.
    call.db.removeRecord(kLimitKind, integerOf(scheme, "id").value_or(0));
    return ok();
}

} // namespace

// Handlers take just the call, so lambdas tell saveLimitInfo whether to add or replace.
void installLimitInfoPaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("mall/limit/info"), in, limitInfo);
    service.route(QStringLiteral("GET"), QStringLiteral("mall/limit/id_list"), in, limitIdList);
    service.route(QStringLiteral("POST"), QStringLiteral("mall/limit/info"), in,
                  [](DemoCall &call) { return saveLimitInfo(call, true); });
    service.route(QStringLiteral("PUT"), QStringLiteral("mall/limit/info"), in,
                  [](DemoCall &call) { return saveLimitInfo(call, false); });
    service.route(QStringLiteral("DELETE"), QStringLiteral("mall/limit/info"), in, deleteLimitInfo);
}

} // namespace DemoMall
