#pragma once

#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/user_entity.h"
#include "entity/base/whse_entity.h"
#include "util/json.h"
#include "util/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The filter of the bill lists (the desktop bill centre and the phone bill list), edited by the
// filter drawer, turned into the list query by the bill list model and remembered by each list
// under its own preferences key. A fresh one asks for every bill.
struct BillListDrawerData
{
    qint64 status = 3; // 0 draft, 1 placed, 2 shipped, 3 all
    qint64 settle = 3; // 0 unsettled, 1 partly settled, 2 settled, 3 all
    qint64 source = 2; // 0 offline, 1 online shop, 2 all
    QList<GoodsListData> goodsList;
    QList<TpData> tpList;
    std::optional<WhseData> warehouse;
    std::optional<ShopListData> shopData;
    std::optional<OwnerData> owner;
    // The list's bill type choice; a first item of none stands for every type.
    QList<std::optional<qint64>> typeIdList;
    Json attrDict = Json::object(); // attribute type id as text -> list of attribute value ids
    QList<qint64> labelIdList;
    QString minQty;
    QString maxQty;
    QString minTotal;
    QString maxTotal;
    std::optional<QDateTime> begDate; // business date range; stored as the date alone
    std::optional<QDateTime> endDate;
    std::optional<GoodsClassData> goodsClass; // no control in the drawer: kept as built or read
    QString comment;
    QString deliveryName;
    std::optional<qint64> specId;  // not stored
    std::optional<UserData> placer; // not stored
    std::optional<UserData> sender; // not stored
    std::optional<QDateTime> begCreateTime;
    std::optional<QDateTime> endCreateTime;
    std::optional<QDateTime> begSendTime; // shipping time range
    std::optional<QDateTime> endSendTime;
    std::optional<WhseData> warehouseEx;
    QString goodsComment;
    QString snCode;
    QString batchCode;
    QString customStr;
    std::optional<qint64> invoice; // none all, 0 not invoiced, 1 invoiced, 2 no invoice needed

    // The 30 stored keys in their fixed order; dates in the firm's date format, the four times
    // in its date-time format, an empty text for none. specId, placer and sender are left
    // out.
    Json toJson() const;
    // The whole record or an error: a missing required key, a value of the wrong kind or a date
    // text that is neither ISO nor in the firm's current format drops the record.
    static Result<BillListDrawerData> fromJson(const Json &json);
};
