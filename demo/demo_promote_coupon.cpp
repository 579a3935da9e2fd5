// The shop's spend-and-reduce coupons as their editor saves them.
//
// Kept records: "mall_coupon", each the coupon as the list answers it, plus the service's member
// "goods_ids" (the goods a scoped coupon is tied to). The list works out "expire" from the last day.

#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <QDate>
#include <QRegularExpression>

namespace DemoMall {

namespace {

using DemoJson::badMember;
using DemoJson::integerOf;
using DemoJson::memberOf;
using DemoJson::numberOf;
using DemoJson::textOf;

const QString kCouponKind = QStringLiteral("mall_coupon");
// Counts the ids as sent, before the scope decides whether they are kept.
constexpr int kMaxGoods = 999;

// Optional texts are kept as null when they weren't given, so the member is present in the record
// either way.
Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// A day of validity: "yyyy-MM-dd" and the given time of day.
QString dayOf(const Json &coupon, const char *key, const char *timeOfDay)
{
    const QString text = textOf(coupon, key).value_or(QString());
    static const QRegularExpression re(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:\\d{2}:\\d{2})$"));
    const auto m = re.match(text);
    // The pattern checks the shape and QDate the calendar: "2024-02-30 00:00:00" fits the pattern
    // but is no date. The time must be exactly the expected one, so a begin day with 23:59:59 is
    // refused too.
    if (!m.hasMatch() || !QDate::fromString(m.captured(1), Qt::ISODate).isValid() ||
        m.captured(2) != QLatin1String(timeOfDay))
        badMember(key);
    return text;
}

// A missing list counts as empty, and the caller decides whether that will do. A list of another
// type is refused, as is an entry that isn't an integer: 3 passes, 3.0 and "3" don't.
QList<qint64> goodsIdsOf(const Json &body)
{
    const Json *list = memberOf(body, "goods_id_list");
    if (!list)
        return {};
    if (!list->is_array())
        badMember("goods_id_list");
    QList<qint64> ids;
    for (const Json &id : *list) {
        if (!id.is_number_integer())
            badMember("goods_id_list");
        ids << id.get<qint64>();
    }
    return ids;
}

// Adds a coupon, or replaces one when put is set. The record is written last, after the checks, so
// a refused request leaves the kept coupon as it was.
DemoAnswer saveCoupon(DemoCall &call, bool put)
{
    const Json &body = call.body();
    if (!memberOf(body, "coupon") || !body["coupon"].is_object())
        badMember("coupon");
    const Json &coupon = body["coupon"];
    const std::optional<qint64> id = integerOf(body, "id");
    // Refuses both mismatches in one test: replacing without an id and adding with one.
    if (put != id.has_value())
        refuse(-1, put ? QStringLiteral("请指定优惠券") : QStringLiteral("新优惠券不能带编号"));
    // The id stands in the body and in the coupon, and both must agree. Two missing ids are equal;
    // 5 beside a missing one is refused.
    if (integerOf(coupon, "id") != id)
        badMember("id");
    // Stays empty for a new coupon. When replacing, it supplies the members the editor may not
    // change: the creation time, the count of taken coupons and the user.
    Json kept = Json::object();
    if (put)
        kept = DemoJson::recordOrRefuse(call.db, kCouponKind, *id, QStringLiteral("优惠券不存在：%1").arg(*id));

    const QString name = textOf(coupon, "name").value_or(QString()).trimmed();
    if (name.isEmpty())
        refuse(-1, QStringLiteral("优惠券名称不能为空"));
    const std::optional<double> reach = numberOf(coupon, "reach");
    const std::optional<double> reduce = numberOf(coupon, "reduce");
    if (!reach)
        badMember("reach");
    if (!reduce)
        badMember("reduce");
    const qint64 scope = integerOf(coupon, "select_goods_type").value_or(0);
    if (scope < 0 || scope > 2)
        badMember("select_goods_type");
    const QList<qint64> goods = goodsIdsOf(body);
    if (goods.size() > kMaxGoods)
        refuse(-1, QStringLiteral("商品限定不能超过999个"));
    // Scope 0 needs no goods; 1 and 2 need at least one.
    if (scope > 0 && goods.isEmpty())
        refuse(-1, QStringLiteral("商品不能为空"));

    // Built member by member, so anything else the client sends isn't kept. The stored "expire" is
    // just a placeholder, as listCoupons works it out anew for each answer.
    Json record{
        {"begin_date", dayOf(coupon, "begin_date", "00:00:00").toStdString()},
        {"comment", textOrNull(textOf(coupon, "comment"))},
        {"create_time", put ? kept.value("create_time", Json(nullptr)) : Json(DemoJson::nowText().toStdString())},
        {"end_date", dayOf(coupon, "end_date", "23:59:59").toStdString()},
        {"firm_id", call.who().firmId},
        {"name", name.toStdString()},
        {"reach", *reach},
        {"reduce", *reduce},
        {"expire", false},
        {"select_goods_type", scope},
        {"stock", integerOf(coupon, "stock").value_or(0)},
        // Taken coupons are the customers' doing, never the editor's.
        {"tp_count", put ? kept.value("tp_count", Json(0)) : Json(0)},
        {"tp_limit", integerOf(coupon, "tp_limit").value_or(1)},
        {"tp_list", textOrNull(textOf(coupon, "tp_list"))},
        {"user_id", put ? kept.value("user_id", Json(call.who().userId)) : Json(call.who().userId)}};
    Json ids = Json::array();
    for (const qint64 g : goods)
        ids.push_back(g);
    // Goods sent along with scope 0 are dropped, so an unscoped coupon isn't tied to any.
    record["goods_ids"] = scope == 0 ? Json::array() : ids;
    // With the id the kept coupon is replaced; without it putRecord adds one. Either way its id is
    // the answer.
    if (put)
        record["id"] = *id;
    return ok(call.db.putRecord(kCouponKind, std::move(record)));
}

// Looks the coupon up first, so that an unknown id is refused and not answered as a successful
// delete.
DemoAnswer deleteCoupon(DemoCall &call)
{
    if (!call.has("id"))
        badMember("id");
    const qint64 id = call.integer("id");
    DemoJson::recordOrRefuse(call.db, kCouponKind, id, QStringLiteral("优惠券不存在：%1").arg(id));
    call.db.removeRecord(kCouponKind, id);
    return ok();
}

// Expired: the last day of validity lies before today.
bool expired(const Json &coupon)
{
    const QString end = textOf(coupon, "end_date").value_or(QString());
    // Takes the day out of "2024-05-31 23:59:59". The coupon is valid through all of May 31 and
    // expired from June 1 on.
    const QDate last = QDate::fromString(end.left(10), Qt::ISODate);
    // A coupon without a readable last day never expires.
    return last.isValid() && last < QDate::currentDate();
}

// "status" 0 lists the expired coupons, 1 the valid ones, 2 all; newest first.
DemoAnswer listCoupons(DemoCall &call)
{
    const qint64 status = call.has("status") ? call.integer("status") : 2;
    if (status < 0 || status > 2)
        badMember("status");
    QList<Json> rows;
    const QList<Json> kept = call.db.records(kCouponKind);
    // Walks the records backwards, which gives newest first as long as they are kept in the order
    // they were added.
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
        Json coupon = *it;
        // Works on a copy, so the kept record keeps its goods ids. Clients get them from
        // couponGoodsIds.
        coupon.erase("goods_ids");
        const bool gone = expired(coupon);
        coupon["expire"] = gone;
        // For status 0 the left side is true and matches expired coupons; for 1 it is false and
        // matches the others.
        if (status == 2 || (status == 0) == gone)
            rows << std::move(coupon);
    }
    return pageOf(rows, call, 20);
}

// The counterpart of the list, which leaves these ids out. A record without the member answers an
// empty list.
DemoAnswer couponGoodsIds(DemoCall &call)
{
    if (!call.has("id"))
        badMember("id");
    const qint64 id = call.integer("id");
    const Json coupon = DemoJson::recordOrRefuse(call.db, kCouponKind, id, QStringLiteral("优惠券不存在：%1").arg(id));
    return ok(coupon.value("goods_ids", Json::array()));
}

} // namespace

// POST and PUT share saveCoupon; the lambdas add the flag that a plain handler has no room for.
void installCouponPaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;
    const QString info = QStringLiteral("mall/coupon/info");
    service.route(QStringLiteral("POST"), info, in, [](DemoCall &call) { return saveCoupon(call, false); });
    service.route(QStringLiteral("PUT"), info, in, [](DemoCall &call) { return saveCoupon(call, true); });
    service.route(QStringLiteral("DELETE"), info, in, deleteCoupon);
    service.route(QStringLiteral("GET"), QStringLiteral("mall/coupon/id_list"), in, couponGoodsIds);
    service.route(QStringLiteral("GET"), QStringLiteral("mall/coupon/list"), in, listCoupons);
}

} // namespace DemoMall
