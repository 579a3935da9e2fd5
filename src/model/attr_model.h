#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/attr_package_entity.h"
#include "entity/base/attr_type_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The named options of AttrModel::getAttrList.
struct AttrListOptions
{
    std::optional<QList<qint64>> idList;
    int page = 1;
    int pageSize = 50;
    std::optional<qint64> typeId;
};

// Attribute types and their values on the server. The type changes keep the login state's
// attribute-type list in step.
class AttrModel
{
public:
    using ListOptions = AttrListOptions;
    static QCoro::Task<QList<AttrData>> getAttrList(ListOptions options = {});
    static QCoro::Task<QList<AttrPackageData>> getAttrPackage();
    static QCoro::Task<QList<AttrTypeData>> loadAttrType(int page, int pageSize,
                                                         std::optional<qint64> typeId = std::nullopt);
    // The type's id (typeId none: a new type), or none.
    static QCoro::Task<std::optional<qint64>> updateAttrType(bool multi, std::optional<qint64> typeId, QString typeName);
    // 0 when deleted, else the refusal's code (0 when it has none); nothing is shown.
    static QCoro::Task<qint64> deleteAttrType(qint64 typeId, bool force = false);
    // The value's id (id none: a new value), or none; a refusal is shown as a toast.
    static QCoro::Task<std::optional<qint64>> saveAttr(QString name, qint64 typeId,
                                                       std::optional<qint64> id = std::nullopt);
    static QCoro::Task<void> topAttr(qint64 id, qint64 typeId);
    static QCoro::Task<bool> deleteAttr(qint64 id);
};
