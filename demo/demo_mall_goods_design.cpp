// The goods page design: which parts of a goods' detail page the shop shows. Each firm keeps one
// record (kind "mall_goods_design", id the firm's id) with "firm_id" and the nine "show_" switches
// as the page saved them, an unset switch kept as null; a firm that never saved answers "data"
// null.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using namespace DemoJson;

const QString kDesignKind = QStringLiteral("mall_goods_design");

// The switches in the order the record is written.
const char *const kSwitches[] = {"show_attr",    "show_comment", "show_name",   "show_photos",     "show_price",
                                 "show_promote", "show_stock",   "show_swiper", "show_description"};

DemoAnswer design(DemoCall &call)
{
    std::optional<Json> kept = call.db.record(kDesignKind, call.who().firmId);
    if (!kept)
        return ok(nullptr);
    kept->erase("id");
    return ok(std::move(*kept));
}

DemoAnswer saveDesign(DemoCall &call)
{
    const Json *widget = memberOf(call.body(), "goods_widget");
    if (!widget || !widget->is_object())
        badMember("goods_widget");
    Json kept = Json::object();
    kept["id"] = call.who().firmId;
    kept["firm_id"] = call.who().firmId;
    for (const char *key : kSwitches) {
        const std::optional<bool> on = flagOf(*widget, key);
        kept[key] = on ? Json(*on) : Json(nullptr);
    }
    call.db.putRecord(kDesignKind, std::move(kept));
    return ok();
}

} // namespace

void installGoodsDesignPaths(DemoService &service)
{
    const QString path = QStringLiteral("mall/widget/goods");
    service.route(QStringLiteral("GET"), path, DemoAccess::SignedIn, design);
    service.route(QStringLiteral("POST"), path, DemoAccess::SignedIn, saveDesign);
}

} // namespace DemoMall
