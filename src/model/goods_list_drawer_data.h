#pragma once

#include "entity/base/attr_package_entity.h"
#include "util/json.h"
#include "util/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The goods filter of a goods screen's filter drawer, remembered by each screen under its own
// preferences key.
struct GoodsListDrawerData
{
    // Price level id as text -> {"min": text, "max": text}; only levels where a bound was typed.
    Json priceMap = Json::object();
    QString minStock;
    QString maxStock;
    qint64 status = 2; // 0 stopped, 1 in use, 2 all
    QList<AttrPackageData> attrList;
    std::optional<QDate> begDate;
    std::optional<QDate> endDate;
    qint64 onShelves = 2; // 0 off the shelves, 1 on the shelves, 2 all

    // "price_map", "min_stock", "max_stock", "status", "attr_list", "beg_date", "end_date"
    // (in the firm's date format, "" for none), "on_shelves".
    Json toJson() const;
    // Missing or null keys keep the defaults; a value of the wrong kind (a range that is not an
    // object, a date in neither ISO form nor the firm's format) is an error.
    static Result<GoodsListDrawerData> fromJson(const Json &json);

    // The filter remembered under prefsKey; the defaults when nothing is stored or the stored
    // text is unreadable, which stays stored until the next remember or reset.
    static GoodsListDrawerData remembered(const QString &prefsKey);

    bool operator==(const GoodsListDrawerData &) const = default;
};

// The list a goods filter narrows. The goods list also filters by shelf state and asks for the
// prices a price range is matched against; the stock reports do neither.
enum class GoodsFilterFor
{
    GoodsList,
    Stock,
};

// Appends the keys of the filter that narrow the list to query, in their fixed order: "price_list"
// and "attr_dict" as JSON text, the stock bounds as typed, "status" only for 0 or 1, the dates as
// the whole first and last day.
void addGoodsFilter(Json &query, const GoodsListDrawerData &filter, GoodsFilterFor list);
