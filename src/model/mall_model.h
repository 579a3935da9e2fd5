#pragma once

#include "entity/base/points_list_entity.h"
#include "entity/mall/coupon_list_entity.h"
#include "entity/mall/limit_list_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "entity/mall/reach_list_entity.h"
#include "entity/mall/share_list_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_list_entity.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// The online shop's profile, promotions, shares and points as the shop screens read them. A
// failed request has been shown by the HTTP client and gives an empty list, none or false.
class MallModel
{
public:
    static QCoro::Task<QList<PointsListData>> getPointsList(qint64 page, qint64 pageSize, qint64 tpId);
    static QCoro::Task<QList<CouponListData>> getCouponList(qint64 page, qint64 pageSize, qint64 status);
    static QCoro::Task<QList<LimitListData>> getLimitList(qint64 page, qint64 pageSize);
    static QCoro::Task<QList<ReachListData>> getReachList(qint64 page, qint64 pageSize);
    static QCoro::Task<QList<SpecialListData>> getSpecialList(qint64 page, qint64 pageSize);
    static QCoro::Task<QList<ShareListData>> getShareList(qint64 page, qint64 pageSize);
    static QCoro::Task<QList<RawGoodsData>> getRowGoodsList(QList<qint64> goodsIds);
    static QCoro::Task<QList<SpecialGoodsData>> getSpecialGoodsList(std::optional<qint64> priceLevelId,
                                                                    QList<qint64> goodsIds,
                                                                    std::optional<qint64> promoteId);

    // True when the server accepted the deletion; no id sends nothing.
    static QCoro::Task<bool> deleteCoupon(std::optional<qint64> id);
    static QCoro::Task<bool> deleteLimit(std::optional<qint64> id);
    static QCoro::Task<bool> deleteReach(std::optional<qint64> id);
    static QCoro::Task<bool> deleteSpecial(std::optional<qint64> id);

    static QCoro::Task<std::optional<MallShopData>> getShopInfo();
};
