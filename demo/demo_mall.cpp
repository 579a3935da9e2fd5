/*
 * Keeps the home page's widgets as JSON records, one per row, and gathers the mall areas' paths,
 * table and seed data behind single entry points. A save goes through putWidget, which starts from
 * a new row or from the kept one, sets the columns, rows and widget, and stores the result.
 * widgetRows reads the rows back by their "sort" number, which putWidget assigns when it adds a
 * row.
 */
#include "demo/demo_mall.h"

#include "demo/demo_json.h"

#include <algorithm>

namespace DemoMall {

QString widgetTypeName(qint64 typeId)
{
    switch (typeId) {
    case 1: return QStringLiteral("搜索栏");
    case 2: return QStringLiteral("轮播图");
    case 3: return QStringLiteral("宣传册");
    case 4: return QStringLiteral("分类栏");
    case 5: return QStringLiteral("店铺介绍");
    case 9: return QStringLiteral("特价促销");
    case 10: return QStringLiteral("限时折扣");
    case 11: return QStringLiteral("满减优惠");
    case 12: return QStringLiteral("优惠券");
    default: return {};
    }
}

QList<Json> widgetRows(DemoDb &db)
{
    QList<Json> rows = db.records(kWidgetKind);
    // Rows with equal numbers, or with none (read as 0), stay in the order the store gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return a.value("sort", qint64(0)) < b.value("sort", qint64(0));
    });
    return rows;
}

qint64 putWidget(DemoDb &db, qint64 typeId, std::optional<qint64> homeId, Json widget, std::optional<qint64> goodsCols,
                 std::optional<qint64> goodsRows)
{
    Json row;
    if (homeId && *homeId > 0) {
        const std::optional<Json> kept = db.record(kWidgetKind, *homeId);
        if (!kept)
            refuse(-1, QStringLiteral("组件不存在：%1").arg(*homeId));
        if (kept->value("type_id", qint64(0)) != typeId)
            refuse(-1, QStringLiteral("组件类型不符：%1").arg(*homeId));
        // Starting from the kept row preserves its "sort", "status" and "widget_id", so an edit
        // does not move the widget on the page.
        row = *kept;
    } else {
        qint64 last = 0;
        // Numbers continue from the highest one and gaps stay open: sorts 1, 2 and 5 give 6, an
        // empty page gives 1.
        for (const Json &r : db.records(kWidgetKind))
            last = std::max(last, r.value("sort", qint64(0)));
        row = Json{{"widget_id", db.nextId(QStringLiteral("mall_widget_item"))},
                   {"show_goods_count", 0},
                   {"type_id", typeId},
                   {"status", 1},
                   {"type_name", widgetTypeName(typeId).toStdString()},
                   {"sort", last + 1}};
    }
    // A count left out is written as null on a replace too; the earlier value is not carried over.
    row["goods_cols"] = goodsCols ? Json(*goodsCols) : Json(nullptr);
    row["goods_rows"] = goodsRows ? Json(*goodsRows) : Json(nullptr);
    row["widget"] = std::move(widget);
    return db.putRecord(kWidgetKind, std::move(row), "type_name");
}

void schema(DemoDb &db)
{
    schemaHome(db);
}

void seed(DemoDb &db)
{
    seedPromotions(db);
    seedShares(db);
}

void install(DemoService &service)
{
    installHomePaths(service);
    installShopPaths(service);
    installGoodsPaths(service);
    installPromotePaths(service);
    installDesktopPaths(service);
    installLicensePaths(service);
    installConfigPaths(service);
    installSelectionPaths(service);
    installGoodsDesignPaths(service);
    // The promotion editors.
    installCouponPaths(service);
    installPointsPaths(service);
    installReachPaths(service);
    installLimitInfoPaths(service);
    installShareHistoryPaths(service);
    installSpecialInfoPaths(service);
}

} // namespace DemoMall
