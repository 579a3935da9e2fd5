// The shop's information, the carousel and the coupon widget as their editors save them.
//
// The shop record is one kept record (kind kShopKind, id 1) with the seven keys of the shop's
// display record; a firm that never saved it answers "data" null. Saving it never adds a
// widget row: POST (home_id null) only stores the record, PUT also checks that home_id is an
// existing shop-introduction row, whose widget the designer's list fills from the record.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using namespace DemoJson;

constexpr qint64 kShopId = 1;
constexpr qint64 kSwiperType = 2;
constexpr qint64 kShopType = 5;
constexpr qint64 kCouponType = 12;

const Json &objectMember(const Json &body, const char *key)
{
    const Json *v = memberOf(body, key);
    if (!v || !v->is_object())
        badMember(key);
    return *v;
}

Json textOrNull(const Json &object, const char *key)
{
    const std::optional<QString> text = textOf(object, key);
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// The row of kind typeId that home_id names, refused when there is none.
Json rowOf(DemoDb &db, std::optional<qint64> homeId, qint64 typeId)
{
    if (!homeId || *homeId <= 0)
        badMember("home_id");
    const Json row = recordOrRefuse(db, kWidgetKind, *homeId, QStringLiteral("组件不存在：%1").arg(*homeId));
    if (row.value("type_id", qint64(0)) != typeId)
        refuse(-1, QStringLiteral("组件类型不符：%1").arg(*homeId));
    return row;
}

DemoAnswer saveShop(DemoCall &call, bool put)
{
    const Json &body = call.body();
    const std::optional<qint64> homeId = integerOf(body, "home_id");
    if (put)
        rowOf(call.db, homeId, kShopType);
    else if (homeId)
        refuse(-1, QStringLiteral("新增店铺信息不带组件：%1").arg(*homeId));
    const Json &shop = objectMember(body, "shop_info");
    Json kept = Json::object();
    kept["id"] = kShopId;
    kept["address"] = textOrNull(shop, "address");
    kept["firm_id"] = call.who().firmId;
    kept["logo"] = textOrNull(shop, "logo");
    kept["name"] = textOrNull(shop, "name");
    kept["profile"] = textOrNull(shop, "profile");
    kept["shop_image"] = textOrNull(shop, "shop_image");
    kept["tel"] = textOrNull(shop, "tel");
    call.db.putRecord(kShopKind, std::move(kept));
    return ok();
}

// The carousel as the designer's preview reads it; "id" is set by the caller.
Json swiperWidget(const Json &swiper)
{
    Json images = Json::array();
    for (const Json &item : objectsOf(swiper, "image_list")) {
        const std::optional<QString> url = textOf(item, "image_url");
        if (!url || url->isEmpty())
            badMember("image_url");
        images.push_back(Json{{"image_id", item.value("image_id", Json(nullptr))},
                              {"image_url", url->toStdString()},
                              {"link_id", item.value("link_id", Json(nullptr))},
                              {"link_type", item.value("link_type", Json(nullptr))}});
    }
    if (images.empty())
        refuse(-1, QStringLiteral("轮播图为空，不能保存"));
    if (images.size() > 6)
        refuse(-1, QStringLiteral("轮播图图片最多不超过6张"));
    const std::optional<qint64> style = integerOf(swiper, "style");
    if (style && *style != 0 && *style != 1)
        badMember("style");
    const std::optional<double> ratio = numberOf(swiper, "ratio");
    if (ratio && *ratio <= 0)
        badMember("ratio");
    const std::optional<bool> autoPlay = flagOf(swiper, "auto_play");
    Json widget = Json::object();
    widget["auto_play"] = autoPlay ? Json(*autoPlay) : Json(nullptr);
    widget["id"] = nullptr;
    widget["image_list"] = std::move(images);
    widget["ratio"] = ratio ? Json(*ratio) : Json(nullptr);
    widget["style"] = style.value_or(0);
    return widget;
}

DemoAnswer saveSwiper(DemoCall &call, bool put)
{
    const Json &body = call.body();
    const std::optional<qint64> id = integerOf(body, "id");
    Json widget = swiperWidget(objectMember(body, "swiper"));
    if (put) {
        const Json row = rowOf(call.db, id, kSwiperType);
        widget["id"] = row.value("widget_id", Json(nullptr));
        return ok(putWidget(call.db, kSwiperType, *id, std::move(widget)));
    }
    if (id && *id != 0)
        refuse(-1, QStringLiteral("新增轮播图不带组件：%1").arg(*id));
    const qint64 rowId = putWidget(call.db, kSwiperType, std::nullopt, widget);
    // The carousel carries its row's item id once it is saved.
    widget["id"] = call.db.record(kWidgetKind, rowId)->value("widget_id", Json(nullptr));
    putWidget(call.db, kSwiperType, rowId, std::move(widget));
    return ok(rowId);
}

DemoAnswer saveCoupon(DemoCall &call, bool put)
{
    const Json &body = call.body();
    const std::optional<qint64> homeId = integerOf(body, "home_id");
    const Json &coupon = objectMember(body, "coupon");
    const qint64 colorStyle = integerOf(coupon, "color_style").value_or(1);
    if (colorStyle < 1 || colorStyle > 3)
        badMember("color_style");
    if (memberOf(coupon, "data") && !coupon["data"].is_array())
        badMember("data");
    // The demo firm issues no coupons, so the widget offers none.
    Json widget{{"color_style", colorStyle}, {"data", Json::array()}, {"show_all", flagOf(coupon, "show_all").value_or(true)}};
    if (put) {
        rowOf(call.db, homeId, kCouponType);
        return ok(putWidget(call.db, kCouponType, *homeId, std::move(widget)));
    }
    if (homeId)
        refuse(-1, QStringLiteral("新增优惠券组件不带组件：%1").arg(*homeId));
    return ok(putWidget(call.db, kCouponType, std::nullopt, std::move(widget)));
}

} // namespace

void installShopPaths(DemoService &service)
{
    const QString shop = QStringLiteral("mall/shop/info");
    service.route(QStringLiteral("GET"), shop, DemoAccess::SignedIn, [](DemoCall &call) {
        std::optional<Json> kept = call.db.record(kShopKind, kShopId);
        if (!kept)
            return ok(nullptr);
        kept->erase("id");
        return ok(std::move(*kept));
    });
    service.route(QStringLiteral("POST"), shop, DemoAccess::SignedIn, [](DemoCall &call) { return saveShop(call, false); });
    service.route(QStringLiteral("PUT"), shop, DemoAccess::SignedIn, [](DemoCall &call) { return saveShop(call, true); });

    const QString swiper = QStringLiteral("mall/swiper");
    service.route(QStringLiteral("POST"), swiper, DemoAccess::SignedIn, [](DemoCall &call) { return saveSwiper(call, false); });
    service.route(QStringLiteral("PUT"), swiper, DemoAccess::SignedIn, [](DemoCall &call) { return saveSwiper(call, true); });

    const QString coupon = QStringLiteral("mall/coupon/widget_info");
    service.route(QStringLiteral("POST"), coupon, DemoAccess::SignedIn, [](DemoCall &call) { return saveCoupon(call, false); });
    service.route(QStringLiteral("PUT"), coupon, DemoAccess::SignedIn, [](DemoCall &call) { return saveCoupon(call, true); });
}

} // namespace DemoMall
