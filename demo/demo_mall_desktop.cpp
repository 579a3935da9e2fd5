// The shop dashboard's figures ("mall/desktop/info").
//
// The demo keeps no shop orders, so today's orders, visitors and buyers and the sales of the new
// goods are sensible fixed figures, each of which a kept record (kind kDeskKind, id 1) replaces when
// it holds that key; reading never writes. What the demo does keep is counted live: the visitors' applications still
// waiting
// ("visitor_apply"), the customers who came through the shop ("register_count") and the goods put
// on the shelves in the last 30 days ("goods_count").
#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"
#include "demo/demo_parties.h"

#include <QDateTime>

namespace DemoMall {

namespace {

const QString kDeskKind = QStringLiteral("mall_desktop");
const QString kApplyKind = QStringLiteral("shop_apply");
const QString kGoodsKind = QStringLiteral("goods");
constexpr qint64 kNewApply = 1;
constexpr qint64 kShopSource = 1;
constexpr int kNewGoodsDays = 30;

Json fixedFigures()
{
    return Json{{"sum_count", 12},        {"sum_pay", 9},         {"sum_total", 3268.5}, {"sum_need_audit", 2},
                {"sum_need_pay", 3},      {"sum_need_send", 4},   {"visitor_count", 37}, {"trade_count", 6},
                {"goods_trade_count", 5}, {"goods_total", 1288.0}};
}

qint64 integerMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// Goods shelved since `since` (the demo's own time texts, which sort as times).
qint64 newGoodsCount(DemoDb &db, const QString &since)
{
    qint64 n = 0;
    for (const Json &g : db.records(kGoodsKind))
        if (DemoGoods::boolOf(g, "on_shelves") && DemoGoods::textOf(g, "shelves_time") >= since)
            ++n;
    return n;
}

} // namespace

void installDesktopPaths(DemoService &service)
{
    service.route("GET", "mall/desktop/info", DemoAccess::SignedIn, [](DemoCall &call) {
        Json figures = fixedFigures();
        if (const std::optional<Json> kept = call.db.record(kDeskKind, 1))
            for (auto it = kept->begin(); it != kept->end(); ++it)
                if (it.key() != "id")
                    figures[it.key()] = it.value();
        qint64 applying = 0;
        for (const Json &a : call.db.records(kApplyKind))
            if (integerMember(a, "reply") == kNewApply)
                ++applying;
        qint64 registered = 0;
        for (const Json &tp : call.db.records(DemoParties::kPartnerKind))
            if (DemoParties::sideOf(tp) == DemoParties::kCustomerSide && integerMember(tp, "source") == kShopSource)
                ++registered;
        const QString since =
            QDateTime::currentDateTime().addDays(-kNewGoodsDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        figures["visitor_apply"] = applying;
        figures["register_count"] = registered;
        figures["goods_count"] = newGoodsCount(call.db, since);
        return ok(std::move(figures));
    });
}

} // namespace DemoMall
