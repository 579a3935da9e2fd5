#pragma once

#include "demo/demo_service.h"

#include <optional>

// The online shop's back office: the widgets of its home page and what their editors save.
namespace DemoMall {

// One kept record per home-page widget row: "id", "widget_id", "type_id", "status", "type_name",
// "goods_cols", "goods_rows", "sort" and "widget" (the kind's own record as its editor saved it).
inline const QString kWidgetKind = QStringLiteral("mall_widget");
// The shop's display record (one, id 1).
inline const QString kShopKind = QStringLiteral("mall_shop");

// The server's name of a widget kind ("轮播图" for 2, ...); empty for an unknown kind.
QString widgetTypeName(qint64 typeId);
// Adds a row of typeId at the end of the home page (homeId none or 0), or replaces the widget,
// columns and rows of row homeId (refused when there is no such row or it is of another kind).
// Answers the row's id.
qint64 putWidget(DemoDb &db, qint64 typeId, std::optional<qint64> homeId, Json widget,
                 std::optional<qint64> goodsCols = std::nullopt, std::optional<qint64> goodsRows = std::nullopt);
// The rows in display order.
QList<Json> widgetRows(DemoDb &db);

// The areas' paths, each in its own file.
void installHomePaths(DemoService &service);    // widget list, status, search bar, shop widget, stored objects
void installShopPaths(DemoService &service);    // shop information, carousel, coupon widget
void installGoodsPaths(DemoService &service);   // raw goods, shelving, brochure
void installPromotePaths(DemoService &service); // promotions, category bar
void installDesktopPaths(DemoService &service);   // the shop dashboard's figures
void installLicensePaths(DemoService &service);   // the merchant payment data
void installConfigPaths(DemoService &service);    // the shop settings
void installSelectionPaths(DemoService &service); // the category page design
void installGoodsDesignPaths(DemoService &service); // the goods page design
// The coupon editor's paths.
void installCouponPaths(DemoService &service);

// The points rule and its goods (demo_promote_points.cpp).
void installPointsPaths(DemoService &service);

// The spend-and-save editor's scheme and goods.
void installReachPaths(DemoService &service);

// The limited-time discount editor (demo_promote_limit.cpp).
void installLimitInfoPaths(DemoService &service);

// The share history of the shop (demo_promote_share.cpp), and its seeded shares.
void installShareHistoryPaths(DemoService &service);
void seedShares(DemoDb &db);

// The special-price editor: a scheme, its goods with their variants' prices (demo_promote_special.cpp).
void installSpecialInfoPaths(DemoService &service);

// The demo firm's promotions of each kind (one limited-time discount stopped).
void seedPromotions(DemoDb &db);
// The table of the demo's object store (demo_mall_home.cpp).
void schemaHome(DemoDb &db);

void schema(DemoDb &db);
void seed(DemoDb &db);
void install(DemoService &service);

} // namespace DemoMall
