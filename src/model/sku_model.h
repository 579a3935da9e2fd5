#pragma once

#include "entity/base/sku_group_entity.h"
#include "entity/base/sku_info_entity.h"
#include "util/enums.h"
#include "util/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Colour groups (SKU type 2) and size groups (type 1) with their values on the server.
class SkuModel
{
public:
    static QCoro::Task<QList<SkuGroupData>> loadGroupList(int page, int pageSize, qint64 typeId,
                                                          std::optional<qint64> groupId = std::nullopt);
    // skuList: maps with "id" and "name". An empty map on success; on a refusal the refusal's
    // data map with the server's "msg" and the "code" added.
    static QCoro::Task<Json> saveData(InfoAction action, std::optional<qint64> groupId,
                                      std::optional<QString> groupName, Json skuList, qint64 typeId, QString typeName);
    // A refusal naming the bill that uses a value ("id", "type_id") opens the dialog
    // "DeleteFailDialog" ({"msg"}), whose choice "view" opens that bill; any other refusal is a
    // toast of its message.
    static QCoro::Task<void> deleteSkuGroup(qint64 typeId, qint64 groupId);
    static QCoro::Task<void> updateSkuTypeName(qint64 typeId, QString typeName);
    static QCoro::Task<std::optional<SkuInfoData>> searchAddSkuName(qint64 typeId, QString skuName,
                                                                    std::optional<qint64> goodsId = std::nullopt);
    static QCoro::Task<std::optional<qint64>> postSingleSku(qint64 typeId, qint64 groupId, QString name);
    static QCoro::Task<void> topSku(qint64 id, qint64 typeId, qint64 groupId);
};
