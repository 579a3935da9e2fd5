#pragma once

#include "entity/base/goods_use_unit_entity.h"
#include "entity/base/spec_entity.h"
#include "entity/base/unit_entity.h"
#include "util/enums.h"
#include "util/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The kinds of unit: 0 plain, 1 main and secondary unit, 2 several variants, 3 several packages.
class UnitType
{
public:
    static QString getTypeName(qint64 unitType);
};

// The named options of UnitModel::loadList.
struct UnitListOptions
{
    int pageSize = 30;
    QString q;
    std::optional<bool> sortAsc;
    std::optional<QString> sortField;
    std::optional<qint64> unitId;
};

// Units and their variants on the server. Every operation is one request; nothing is kept.
class UnitModel
{
public:
    using ListOptions = UnitListOptions;
    static QCoro::Task<QList<UnitData>> loadList(int page, ListOptions options = {});
    static QCoro::Task<QList<SpecData>> specList(qint64 unitId);
    // Finds the unit with these names, or has the server create it. A unit name over 50
    // characters is refused before asking.
    static QCoro::Task<std::optional<UnitData>> searchAddUnit(QString specNames, QString unitName, QString dualName,
                                                              QString unitRates);
    // The new variant ("id", "name", "unit_rate"); a refusal is shown as a toast.
    static QCoro::Task<std::optional<Json>> appendSpec(QString specName, qint64 unitId, double specRate = 1);
    // specList: maps with "id", "name", "rate" (and "sort_id" for the several-variant kinds).
    // updateGoodsSpecIdList: variants whose new name and rate are carried over to the goods using them.
    static QCoro::Task<std::optional<UnitData>> saveUnit(InfoAction action, std::optional<qint64> baseUnitId,
                                                         QString baseUnitName, QString dualName, Json specList,
                                                         qint64 unitType, QList<qint64> updateGoodsSpecIdList);
    static QCoro::Task<bool> deleteUnit(QList<qint64> ids);
    static QCoro::Task<std::optional<GoodsUseUnitData>> goodsUseSpec(qint64 specId);
    static QCoro::Task<std::optional<GoodsUseUnitData>> goodsUseUnit(qint64 unitId);
};
