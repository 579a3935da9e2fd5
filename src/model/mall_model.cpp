#include "model/mall_model.h"

#include "network/api_request.h"

namespace {

Json paged(qint64 page, qint64 pageSize)
{
    return Json{{"page", page}, {"page_size", pageSize}};
}

QCoro::Task<bool> deleteOne(QString path, std::optional<qint64> id)
{
    if (!id)
        co_return false;
    Json query = Json::object();
    query["id"] = *id;
    const auto answer = co_await apiRequest<Json>(Method::DELETE, std::move(path), std::move(query));
    co_return answer.ok;
}

} // namespace

QCoro::Task<QList<PointsListData>> MallModel::getPointsList(qint64 page, qint64 pageSize, qint64 tpId)
{
    Json query = paged(page, pageSize);
    query["tp_id"] = tpId;
    co_return dataList(co_await apiRequest<PointsListEntity>(Method::GET, QStringLiteral("mall/points/list"), query));
}

QCoro::Task<QList<CouponListData>> MallModel::getCouponList(qint64 page, qint64 pageSize, qint64 status)
{
    Json query = paged(page, pageSize);
    query["status"] = status;
    co_return dataList(co_await apiRequest<CouponListEntity>(Method::GET, QStringLiteral("mall/coupon/list"), query));
}

QCoro::Task<QList<LimitListData>> MallModel::getLimitList(qint64 page, qint64 pageSize)
{
    co_return dataList(
        co_await apiRequest<LimitListEntity>(Method::GET, QStringLiteral("mall/limit/list"), paged(page, pageSize)));
}

QCoro::Task<QList<ReachListData>> MallModel::getReachList(qint64 page, qint64 pageSize)
{
    co_return dataList(
        co_await apiRequest<ReachListEntity>(Method::GET, QStringLiteral("mall/reach/list"), paged(page, pageSize)));
}

QCoro::Task<QList<SpecialListData>> MallModel::getSpecialList(qint64 page, qint64 pageSize)
{
    co_return dataList(co_await apiRequest<SpecialListEntity>(Method::GET, QStringLiteral("mall/special/list"),
                                                              paged(page, pageSize)));
}

QCoro::Task<QList<ShareListData>> MallModel::getShareList(qint64 page, qint64 pageSize)
{
    co_return dataList(
        co_await apiRequest<ShareListEntity>(Method::GET, QStringLiteral("mina/share/scene"), paged(page, pageSize)));
}

QCoro::Task<QList<RawGoodsData>> MallModel::getRowGoodsList(QList<qint64> goodsIds)
{
    const Json body{{"goods_id_list", jsonOf(goodsIds)}};
    co_return dataList(co_await apiRequest<RawGoodsEntity>(Method::POST, QStringLiteral("base/goods/raw_goods_list"),
                                                           Json::object(), body));
}

QCoro::Task<QList<SpecialGoodsData>> MallModel::getSpecialGoodsList(std::optional<qint64> priceLevelId,
                                                                    QList<qint64> goodsIds,
                                                                    std::optional<qint64> promoteId)
{
    Json body = Json::object();
    body["price_level_id"] = jsonOf(priceLevelId);
    body["goods_id_list"] = jsonOf(goodsIds);
    body["promote_id"] = jsonOf(promoteId);
    co_return dataList(co_await apiRequest<SpecialGoodsEntity>(
        Method::POST, QStringLiteral("mall/special/raw_goods_list"), Json::object(), body));
}

QCoro::Task<bool> MallModel::deleteCoupon(std::optional<qint64> id)
{
    co_return co_await deleteOne(QStringLiteral("mall/coupon/info"), id);
}

QCoro::Task<bool> MallModel::deleteLimit(std::optional<qint64> id)
{
    co_return co_await deleteOne(QStringLiteral("mall/limit/info"), id);
}

QCoro::Task<bool> MallModel::deleteReach(std::optional<qint64> id)
{
    co_return co_await deleteOne(QStringLiteral("mall/reach/info"), id);
}

QCoro::Task<bool> MallModel::deleteSpecial(std::optional<qint64> id)
{
    co_return co_await deleteOne(QStringLiteral("mall/special/info"), id);
}

QCoro::Task<std::optional<MallShopData>> MallModel::getShopInfo()
{
    co_return dataRecord(co_await apiRequest<MallShopEntity>(Method::GET, QStringLiteral("mall/shop/info")));
}
