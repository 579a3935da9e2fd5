// The shop's settings as the settings page reads and saves them.
//
// One kept record (kind kConfigKind, id 1) of the fourteen saved keys and "firm_id"; a firm that
// never saved its settings answers the demo's starting values. A save must carry every one of
// the fourteen keys (ids may be null) with a value the shop knows; a warehouse or a price level
// it names must exist.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using namespace DemoJson;

const QString kConfigKind = QStringLiteral("mall_config");
constexpr qint64 kConfigId = 1;

// The settings of a firm that never saved them.
Json startingConfig(qint64 firmId)
{
    return Json{{"firm_id", firmId},           {"freight", 0},           {"freight_type", 0},
                {"new_cust_in", 0},            {"new_cust_price_level", 1}, {"online_bill_flow", 0},
                {"online_pay", 0},             {"open", false},          {"select_sku_style", 0},
                {"insufficient", 0}};
}

DemoAnswer readConfig(DemoCall &call)
{
    std::optional<Json> kept = call.db.record(kConfigKind, kConfigId);
    if (!kept)
        return ok(startingConfig(call.who().firmId));
    kept->erase("id");
    return ok(std::move(*kept));
}

const Json &present(const Json &body, const char *key)
{
    const auto it = body.find(key);
    if (it == body.end())
        badMember(key);
    return *it;
}

// A whole number from low to high.
qint64 choice(const Json &body, const char *key, qint64 low, qint64 high)
{
    present(body, key);
    const std::optional<qint64> v = integerOf(body, key);
    if (!v || *v < low || *v > high)
        badMember(key);
    return *v;
}

double amount(const Json &body, const char *key)
{
    present(body, key);
    const std::optional<double> v = numberOf(body, key);
    if (!v || *v < 0)
        badMember(key);
    return roundMoney(*v);
}

// An id that may be null; a set one names a record of kind.
Json idOrNull(DemoDb &db, const Json &body, const char *key, const QString &kind)
{
    present(body, key);
    const std::optional<qint64> id = integerOf(body, key);
    if (!id)
        return nullptr;
    if (*id <= 0 || !db.record(kind, *id))
        badMember(key);
    return *id;
}

DemoAnswer saveConfig(DemoCall &call)
{
    const Json &body = call.body();
    const QString warehouses = QStringLiteral("warehouse");
    const QString levels = QStringLiteral("price_level");
    Json kept = Json::object();
    kept["id"] = kConfigId;
    kept["firm_id"] = call.who().firmId;
    kept["online_whse_id"] = idOrNull(call.db, body, "online_whse_id", warehouses);
    kept["online_bill_flow"] = choice(body, "online_bill_flow", 0, 1);
    kept["online_bill_low_total"] = amount(body, "online_bill_low_total");
    kept["freight_type"] = choice(body, "freight_type", 0, 1);
    kept["freight"] = amount(body, "freight");
    present(body, "open");
    const std::optional<bool> open = flagOf(body, "open");
    if (!open)
        badMember("open");
    kept["open"] = *open;
    kept["new_cust_in"] = choice(body, "new_cust_in", 0, 1);
    // Carried as the client read it: the user who reviews new customers is set elsewhere.
    present(body, "new_cust_user_id");
    const std::optional<qint64> reviewer = integerOf(body, "new_cust_user_id");
    kept["new_cust_user_id"] = reviewer ? Json(*reviewer) : Json(nullptr);
    kept["new_cust_price_level"] = idOrNull(call.db, body, "new_cust_price_level", levels);
    kept["visitor_price_level"] = idOrNull(call.db, body, "visitor_price_level", levels);
    kept["select_sku_style"] = choice(body, "select_sku_style", 0, 2);
    kept["bill_debt"] = choice(body, "bill_debt", 0, 1);
    kept["online_pay"] = choice(body, "online_pay", 0, 2);
    kept["insufficient"] = choice(body, "insufficient", 0, 1);
    call.db.putRecord(kConfigKind, std::move(kept), nullptr, nullptr);
    return ok();
}

} // namespace

void installConfigPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/mall"), in, readConfig);
    service.route(QStringLiteral("POST"), QStringLiteral("other/config/mall"), in, saveConfig);
}

} // namespace DemoMall
