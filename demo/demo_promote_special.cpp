// The special-price editor's paths: one scheme read, its goods with their prices, its save and
// its delete. The schemes are the "mall_special" records the promotion lists keep
// (demo_mall_promote.cpp), with their goods in the service's member "goods_ids"; the special
// prices of a scheme's variants are one "mall_special_price" record of the scheme's id.

#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace DemoMall {

namespace {

using DemoJson::integerOf;

const QString kSpecialKind = QStringLiteral("mall_special");
const QString kPriceKind = QStringLiteral("mall_special_price");
constexpr int kMaxGoods = 999;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Shared by reading, updating and deleting, so an unknown id gets the same refusal in all three.
Json keptScheme(DemoCall &call, qint64 id)
{
    return DemoJson::recordOrRefuse(call.db, kSpecialKind, id, QStringLiteral("特价方案不存在"));
}

// Tells a missing id, a malformed request, from an id without a scheme, which keptScheme refuses.
qint64 askedId(DemoCall &call)
{
    if (!call.has("id"))
        DemoJson::badMember("id");
    return call.integer("id");
}

DemoAnswer specialInfo(DemoCall &call)
{
    Json scheme = keptScheme(call, askedId(call));
    // The record keeps its goods as "goods_ids", while the editor sends them as "goods_id_list";
    // renaming here lets a scheme go back into a save in the form it was read.
    scheme["goods_id_list"] = scheme.value("goods_ids", Json::array());
    scheme.erase("goods_ids");
    return ok(scheme);
}

// The kept special prices of a scheme by goods and variant.
QHash<std::pair<qint64, qint64>, double> keptPrices(DemoDb &db, qint64 promoteId)
{
    QHash<std::pair<qint64, qint64>, double> out;
    // An id of 0 or less stands for a scheme not saved yet and is not looked up; it gives an empty
    // table, as does a scheme without a price record.
    const std::optional<Json> kept = promoteId > 0 ? db.record(kPriceKind, promoteId) : std::nullopt;
    if (!kept)
        return out;
    for (const Json &p : kept->value("prices", Json::array()))
        out.insert({DemoGoods::intOf(p, "goods_id"), DemoGoods::intOf(p, "spec_id")}, DemoGoods::realOf(p, "price"));
    return out;
}

// The goods of the asked ids that exist, in the order asked, with one price line per variant.
DemoAnswer specialGoodsList(DemoCall &call)
{
    const Json &body = call.body();
    const Json *ids = DemoJson::memberOf(body, "goods_id_list");
    if (!ids)
        DemoJson::badMember("goods_id_list");
    const QList<qint64> asked = DemoJson::idListOf(*ids, "goods_id_list");
    // Both ids are optional. Without "promote_id" the lines still carry their ordinary prices, and
    // their special_price stays null.
    const qint64 level = integerOf(body, "price_level_id").value_or(0);
    const qint64 promoteId = integerOf(body, "promote_id").value_or(0);
    const QHash<std::pair<qint64, qint64>, double> special = keptPrices(call.db, promoteId);
    Json rows = Json::array();
    QSet<qint64> seen;
    for (const qint64 id : asked) {
        // A repeated id gives one row, at its first place: 7, 3, 7 answers the rows 7 and 3.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const std::optional<Json> g = call.db.record(QStringLiteral("goods"), id);
        // Goods no longer kept are passed over, so the answer can hold fewer rows than ids asked;
        // match rows by their "id", not by position.
        if (!g)
            continue;
        const qint64 defaultSpec = DemoGoods::intOf(*g, "unit_default_spec_id");
        Json variants = Json::array();
        QList<std::pair<qint64, QString>> specs;
        for (const Json &s : g->value("spec", Json::array()))
            specs << std::pair{DemoGoods::intOf(s, "id"), DemoGoods::textOf(s, "name")};
        // Goods without variants get one nameless line under their default unit, so that
        // price_list has at least one line to price.
        if (specs.isEmpty())
            specs << std::pair{defaultSpec, QString()};
        for (const auto &[specId, specName] : specs) {
            Json line{{"price", DemoGoods::levelPrice(*g, level, specId)},
                      {"spec_id", specId},
                      {"spec_name", utf8(specName)},
                      {"special_price", nullptr}};
            // The line starts with null and is filled only from a kept price, so "no special
            // price" stays distinct from a number.
            if (const auto it = special.constFind({id, specId}); it != special.cend())
                line["special_price"] = *it;
            variants.push_back(std::move(line));
        }
        rows.push_back(Json{{"code", utf8(DemoGoods::textOf(*g, "code"))},
                            {"def_price", DemoGoods::realOf(*g, "def_price")},
                            {"default_spec_id", defaultSpec},
                            {"id", id},
                            {"name", utf8(DemoGoods::textOf(*g, "name"))},
                            {"photo", utf8(DemoGoods::textOf(*g, "photo"))},
                            {"price_list", std::move(variants)}});
    }
    return ok(rows);
}

// Takes a two-digit 24-hour time with seconds: "08:30:00" passes, "8:30:00" and "24:00:00" do not.
// A scheme without the member passes.
void checkDayTime(const Json &scheme, const char *key)
{
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    const std::optional<QString> text = DemoJson::textOf(scheme, key);
    if (text && !pattern.match(*text).hasMatch())
        DemoJson::badMember(key);
}

// An empty or missing type is allowed. The range of the days depends on the type: weekly takes 0
// to 6, any other 1 to 31, so day 0 passes only for a weekly scheme and day 15 only for one that
// is not weekly.
void checkRepeat(const Json &scheme)
{
    const QString type = DemoJson::textOf(scheme, "repeat_type").value_or(QString());
    const QString days = DemoJson::textOf(scheme, "repeat_days").value_or(QString());
    if (!type.isEmpty() && type != QStringLiteral("每天") && type != QStringLiteral("每周") &&
        type != QStringLiteral("每月"))
        DemoJson::badMember("repeat_type");
    const bool weekly = type == QStringLiteral("每周");
    for (const qint64 day : DemoJson::idsOfText(days, "repeat_days"))
        if (day < (weekly ? 0 : 1) || day > (weekly ? 6 : 31))
            DemoJson::badMember("repeat_days");
}

// POST stores a new scheme, PUT replaces the one of "id"; the special prices travel beside the
// record as "goods_list", one per goods and variant.
DemoAnswer saveSpecialInfo(DemoCall &call, bool isNew)
{
    // All checks come before the first putRecord, so a refused save leaves the kept scheme and its
    // prices as they were.
    const Json &body = call.body();
    const Json *special = DemoJson::memberOf(body, "special");
    if (!special || !special->is_object())
        DemoJson::badMember("special");
    const Json *goodsList = DemoJson::memberOf(body, "goods_list");
    if (!goodsList || !goodsList->is_array())
        DemoJson::badMember("goods_list");
    Json scheme = *special;
    const QString name = DemoJson::textOf(scheme, "name").value_or(QString());
    // Trimming serves this test alone: a name of blanks is refused, but an accepted name is stored
    // with its spaces.
    if (name.trimmed().isEmpty())
        refuse(-1, QStringLiteral("活动名称不能为空"));
    if (name.size() > 100)
        DemoJson::badMember("name");
    const Json *ids = DemoJson::memberOf(scheme, "goods_id_list");
    // A missing list is handled as an empty one and gets the same message to the user.
    const QList<qint64> goodsIds = ids ? DemoJson::idListOf(*ids, "goods_id_list") : QList<qint64>{};
    if (goodsIds.isEmpty())
        refuse(-1, QStringLiteral("货品不能为空！"));
    if (goodsIds.size() > kMaxGoods)
        refuse(-1, QStringLiteral("货品不能超过999个"));
    // A set drops repeats, so a smaller set betrays them: 3, 7, 3 has three entries but a set of
    // two.
    if (QSet<qint64>(goodsIds.cbegin(), goodsIds.cend()).size() != goodsIds.size())
        DemoJson::badMember("goods_id_list");
    checkDayTime(scheme, "day_begin_time");
    checkDayTime(scheme, "day_end_time");
    checkRepeat(scheme);
    // A missing status passes as 1 for this check only; the default is not written into the
    // scheme.
    const qint64 status = integerOf(scheme, "status").value_or(1);
    if (status != 0 && status != 1)
        DemoJson::badMember("status");
    // Each id in the text must be a kept price level; an empty list has nothing to check.
    for (const qint64 level : DemoJson::idsOfText(DemoJson::textOf(scheme, "tp_list").value_or(QString()), "tp_list"))
        if (!call.db.record(QStringLiteral("price_level"), level))
            DemoJson::badMember("tp_list");

    const QSet<qint64> inScheme(goodsIds.cbegin(), goodsIds.cend());
    QSet<std::pair<qint64, qint64>> priced;
    Json prices = Json::array();
    for (const Json &line : *goodsList) {
        if (!line.is_object())
            DemoJson::badMember("goods_list");
        const std::optional<qint64> goodsId = integerOf(line, "id");
        const std::optional<qint64> specId = integerOf(line, "spec_id");
        const std::optional<double> price = DemoJson::numberOf(line, "price");
        // A line needs all three members, goods from the scheme's own list, and a goods and
        // variant pair not met before. Goods 3 with variants 1 and 2 gives two good lines; a
        // second line for 3 and 1 is refused.
        if (!goodsId || !specId || !price || !inScheme.contains(*goodsId) || priced.contains({*goodsId, *specId}))
            DemoJson::badMember("goods_list");
        // A price of 0 is how an unfilled line arrives, so it gets a message of its own instead of
        // the bad member error.
        if (*price == 0)
            refuse(-1, QStringLiteral("有商品没有设置特价。请设置后保存"));
        priced.insert({*goodsId, *specId});
        prices.push_back(Json{{"goods_id", *goodsId}, {"spec_id", *specId}, {"price", *price}});
    }

    // The goods are kept under "goods_ids" only, as specialInfo expects; leaving this member in
    // would store the list twice.
    scheme.erase("goods_id_list");
    if (isNew) {
        // An id sent inside the scheme must not reach putRecord, or the new scheme could land on a
        // kept one.
        scheme.erase("id");
        scheme["create_time"] = DemoJson::nowText().toStdString();
        scheme["firm_id"] = call.who().firmId;
        scheme["user_id"] = call.who().userId;
    } else {
        const std::optional<qint64> id = integerOf(body, "id");
        if (!id)
            DemoJson::badMember("id");
        const Json kept = keptScheme(call, *id);
        scheme["id"] = *id;
        // The origin of a scheme does not change with an edit: these members come from the kept
        // record, whatever the body says, and are null if it has none.
        for (const char *own : {"create_time", "firm_id", "user_id"})
            scheme[own] = kept.value(own, Json(nullptr));
    }
    scheme["goods_ids"] = jsonOf(goodsIds);
    // The scheme goes first because its id, new or kept, is also the id of the price record, which
    // is how keptPrices finds it. An update replaces the price record whole, so prices not sent
    // again are gone.
    const qint64 id = call.db.putRecord(kSpecialKind, scheme);
    call.db.putRecord(kPriceKind, Json{{"id", id}, {"prices", std::move(prices)}});
    return ok(id);
}

DemoAnswer deleteSpecialInfo(DemoCall &call)
{
    // Refuses an unknown scheme before anything is removed. Both records then go, since prices
    // left behind would remain under the id.
    const Json scheme = keptScheme(call, askedId(call));
    const qint64 id = integerOf(scheme, "id").value_or(0);
    call.db.removeRecord(kSpecialKind, id);
    call.db.removeRecord(kPriceKind, id);
    return ok();
}

} // namespace

void installSpecialInfoPaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("mall/special/info"), in, specialInfo);
    service.route(QStringLiteral("POST"), QStringLiteral("mall/special/raw_goods_list"), in, specialGoodsList);
    // Creating and replacing share all their checks; the flag decides only where the id and the
    // origin members come from.
    service.route(QStringLiteral("POST"), QStringLiteral("mall/special/info"), in,
                  [](DemoCall &call) { return saveSpecialInfo(call, true); });
    service.route(QStringLiteral("PUT"), QStringLiteral("mall/special/info"), in,
                  [](DemoCall &call) { return saveSpecialInfo(call, false); });
    service.route(QStringLiteral("DELETE"), QStringLiteral("mall/special/info"), in, deleteSpecialInfo);
}

} // namespace DemoMall
