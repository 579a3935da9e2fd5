#pragma once

#include "entity/base/attr_package_entity.h"
#include "util/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The goods filter of the goods and stock lists, as the filter drawer leaves it. A new filter
// narrows nothing.
struct GoodsListDrawerData
{
    // Level id as text -> {"min": text, "max": text}; only levels where a bound was typed.
    Json priceMap = Json::object();
    QString minStock;
    QString maxStock;
    qint64 status = 2; // 0 stopped, 1 in use, 2 all
    // The attribute types with their chosen values.
    QList<AttrPackageData> attrList;
    std::optional<QDateTime> begDate; // creation-date range
    std::optional<QDateTime> endDate;
    qint64 onShelves = 2; // 0 off the shelves, 1 on, 2 all
};
