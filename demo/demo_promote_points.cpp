// The firm's one points rule of the shop and the goods it lists.
//
// One kept rule (kind kPointsKind, id 1) of the sixteen keys the settings page writes, and one
// kept list of goods ids (kind kPointsGoodsKind, id 1, under "ids"). A firm that never saved its
// rule answers the demo's starting rule and no goods. A save must carry every key of the rule
// (each may be null) and "goods_id_list", at most 999 ids of the firm's goods.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <limits>

namespace DemoMall {

namespace {

using namespace DemoJson;

const QString kPointsKind = QStringLiteral("mall_points");
const QString kPointsGoodsKind = QStringLiteral("mall_points_goods");
// Reading and saving both use this id, so a save replaces the rule and never adds a second one.
constexpr qint64 kRuleId = 1;
constexpr int kMaxGoods = 999;

// The keys of the rule in the order the client writes them.
constexpr const char *kRuleKeys[] = {
    "bonus_points", "bonus_total",   "bonus_type",           "comment",           "expire_month",
    "firm_id",      "pay_money",     "pay_permit",           "pay_rate",          "pay_points",
    "remind_days",  "remind_permit", "repeat_other_promote", "select_goods_type", "status",
    "tp_list"};

// Answered but not stored, so a firm keeps getting these values until its first save. The members
// must stay in step with kRuleKeys, since a client that sends this answer back has to pass
// saveRule.
Json startingRule(qint64 firmId)
{
    return Json{{"bonus_points", 1},
                {"bonus_total", 100},
                {"bonus_type", "y"},
                {"comment", ""},
                {"expire_month", 12},
                {"firm_id", firmId},
                {"pay_money", 1},
                {"pay_permit", true},
                {"pay_rate", 0.2},
                {"pay_points", 100},
                {"remind_days", 7},
                {"remind_permit", true},
                {"repeat_other_promote", false},
                {"select_goods_type", 0},
                {"status", 0},
                {"tp_list", ""}};
}

DemoAnswer readRule(DemoCall &call)
{
    std::optional<Json> kept = call.db.record(kPointsKind, kRuleId);
    if (!kept)
        return ok(startingRule(call.who().firmId));
    // The id belongs to the storage and isn't one of the rule's keys.
    kept->erase("id");
    return ok(std::move(*kept));
}

DemoAnswer readGoodsIds(DemoCall &call)
{
    const std::optional<Json> kept = call.db.record(kPointsGoodsKind, kRuleId);
    return ok(kept ? kept->value("ids", Json::array()) : Json::array());
}

// Tells a missing key, which is refused, from a null one, which is returned for the caller to
// handle. The reference points into the object passed in.
const Json &present(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        badMember(key);
    return *it;
}

// A whole number in low..high, or null.
Json choiceOrNull(const Json &rule, const char *key, qint64 low, qint64 high)
{
    if (present(rule, key).is_null())
        return nullptr;
    const std::optional<qint64> v = integerOf(rule, key);
    // Both ends are included. For "status" with 0..1 the values 0 and 1 pass and 2 is refused;
    // null was already returned above.
    if (!v || *v < low || *v > high)
        badMember(key);
    return *v;
}

// This and the two functions below follow one pattern: a missing key is refused, null stays null,
// and a value of the wrong type is refused instead of being turned into null.
Json numberOrNull(const Json &rule, const char *key)
{
    if (present(rule, key).is_null())
        return nullptr;
    const std::optional<double> v = numberOf(rule, key);
    if (!v)
        badMember(key);
    return *v;
}

Json flagOrNull(const Json &rule, const char *key)
{
    if (present(rule, key).is_null())
        return nullptr;
    const std::optional<bool> v = flagOf(rule, key);
    if (!v)
        badMember(key);
    return *v;
}

Json textOrNull(const Json &rule, const char *key)
{
    if (present(rule, key).is_null())
        return nullptr;
    const std::optional<QString> v = textOf(rule, key);
    if (!v)
        badMember(key);
    return v->toStdString();
}

// Checks the rule and the goods completely before it writes either record, so a refused save
// leaves both as they were.
DemoAnswer saveRule(DemoCall &call)
{
    const Json &body = call.body();
    const Json &rule = present(body, "points");
    if (!rule.is_object())
        badMember("points");
    // The keys read below are checked for presence again there, but "firm_id" is never read from
    // the request, so its presence is demanded only here.
    for (const char *key : kRuleKeys)
        present(rule, key);

    Json kept = Json::object();
    kept["id"] = kRuleId;
    // Stands for no real bound. The range runs from -max to max, as the negated maximum still fits
    // the type.
    constexpr qint64 kAny = std::numeric_limits<qint64>::max();
    kept["bonus_points"] = choiceOrNull(rule, "bonus_points", -kAny, kAny);
    kept["bonus_total"] = choiceOrNull(rule, "bonus_total", -kAny, kAny);
    kept["bonus_type"] = textOrNull(rule, "bonus_type");
    // Null is let through; otherwise the text must be exactly "y" or "d".
    if (!kept["bonus_type"].is_null() && kept["bonus_type"] != "y" && kept["bonus_type"] != "d")
        badMember("bonus_type");
    kept["comment"] = textOrNull(rule, "comment");
    // Measured as a QString and not in the bytes of the stored text: 200 Chinese characters take
    // 600 bytes in UTF-8 and still pass.
    if (kept["comment"].is_string() && QString::fromStdString(kept["comment"].get<std::string>()).size() > 200)
        badMember("comment");
    kept["expire_month"] = choiceOrNull(rule, "expire_month", -kAny, kAny);
    kept["firm_id"] = call.who().firmId; // the server's, whatever was sent
    kept["pay_money"] = numberOrNull(rule, "pay_money");
    kept["pay_permit"] = flagOrNull(rule, "pay_permit");
    kept["pay_rate"] = numberOrNull(rule, "pay_rate");
    kept["pay_points"] = choiceOrNull(rule, "pay_points", -kAny, kAny);
    kept["remind_days"] = choiceOrNull(rule, "remind_days", -kAny, kAny);
    kept["remind_permit"] = flagOrNull(rule, "remind_permit");
    kept["repeat_other_promote"] = flagOrNull(rule, "repeat_other_promote");
    kept["select_goods_type"] = choiceOrNull(rule, "select_goods_type", 0, 2);
    kept["status"] = choiceOrNull(rule, "status", 0, 1);
    kept["tp_list"] = textOrNull(rule, "tp_list");
    if (kept["tp_list"].is_string()) {
        const QString levels = QString::fromStdString(kept["tp_list"].get<std::string>());
        // The text holds ids of price levels. One without a record refuses the whole save, so the
        // rule doesn't name a level that isn't there.
        for (const qint64 id : idsOfText(levels, "tp_list")) {
            if (!call.db.record(QStringLiteral("price_level"), id))
                badMember("tp_list");
        }
    }

    const Json &list = present(body, "goods_id_list");
    if (!list.is_array() || list.size() > size_t(kMaxGoods))
        badMember("goods_id_list");
    // A null scope counts as unscoped, the same as 0.
    const bool scoped = kept["select_goods_type"].is_number_integer() && kept["select_goods_type"].get<qint64>() != 0;
    // Goods sent with an unscoped rule are refused, not silently dropped, so the kept list is
    // empty whenever the rule has no scope.
    if (!scoped && !list.empty())
        badMember("goods_id_list");
    Json ids = Json::array();
    for (const Json &id : list) {
        // The type is tested first, because get<qint64>() throws on a text and would cut the
        // fraction off a number such as 3.5.
        if (!id.is_number_integer() || !call.db.record(QStringLiteral("goods"), id.get<qint64>()))
            badMember("goods_id_list");
        ids.push_back(id);
    }

    // Rule and goods are separate records under the same id and are written together, so that a
    // new scope never stands beside the goods of the last save. An empty list is written too and
    // clears the earlier one.
    call.db.putRecord(kPointsKind, std::move(kept), nullptr, nullptr);
    call.db.putRecord(kPointsGoodsKind, Json{{"id", kRuleId}, {"ids", std::move(ids)}}, nullptr, nullptr);
    return ok();
}

} // namespace

// Rule and goods are read from two paths but saved through one, since saveRule has to check them
// against each other.
void installPointsPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    const QString path = QStringLiteral("mall/points/config");
    service.route(QStringLiteral("GET"), path, in, readRule);
    service.route(QStringLiteral("POST"), path, in, saveRule);
    service.route(QStringLiteral("GET"), QStringLiteral("mall/points/id_list"), in, readGoodsIds);
}

} // namespace DemoMall
