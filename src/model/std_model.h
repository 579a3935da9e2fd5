#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/sku_group_entity.h"
#include "util/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The industry standard library of attributes, colours and sizes for the firm's trade.
class StdModel
{
public:
    static QCoro::Task<QList<AttrData>> loadAttrList(int page, QString searchText, qint64 typeId, int pageSize = 50);
    static QCoro::Task<QList<SkuGroupData>> loadColorGroupList(qint64 skuType);
    // One map per standard value with "id" and "name" of the firm's own value made from it.
    static QCoro::Task<QList<Json>> toSku(qint64 skuType, QList<qint64> stdList);
};
