/*
 * Builds the requests for tracked prices and hands back the unpacked list or the success flag. The
 * methods share no state; each call stands alone. Reading and saving details and deleting them use
 * one path with different HTTP methods.
 */
#include "model/price_track_model.h"

#include "network/api_request.h"

QCoro::Task<QList<PriceTrackListData>> PriceTrackModel::loadListData(qint64 page, qint64 pageSize,
                                                                     std::optional<QString> sortKey)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    // The false asks for descending order; the key is passed on even when it is none.
    addSort(query, false, sortKey);
    co_return dataList(
        co_await apiRequest<PriceTrackListEntity>(Method::GET, QStringLiteral("report/price_track/list"), query));
}

QCoro::Task<QList<PriceTrackDetailData>> PriceTrackModel::loadDetailData(std::optional<qint64> goodsId, qint64 page,
                                                                         qint64 pageSize, std::optional<TpData> tp)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    // The partner's id and type go out as a pair or not at all, since both come from the same
    // record.
    if (tp) {
        query["tp_id"] = jsonOf(tp->id);
        query["tp_type"] = jsonOf(tp->type);
    }
    if (goodsId)
        query["goods_id"] = *goodsId;
    co_return dataList(
        co_await apiRequest<PriceTrackDetailEntity>(Method::GET, QStringLiteral("report/price_track/detail"), query));
}

QCoro::Task<QList<PriceTrackBillData>> PriceTrackModel::trackBillList(qint64 asc, std::optional<qint64> goodsId,
                                                                      qint64 sortPrice, std::optional<qint64> tpId)
{
    Json query = Json::object();
    // Both ids are set even when absent, while loadDetailData leaves out a missing goods_id.
    query["goods_id"] = jsonOf(goodsId);
    query["tp_id"] = jsonOf(tpId);
    // The descending sort by id and the status 1 are fixed; the caller influences the order only
    // through sort_price and asc.
    addSort(query, false, QStringLiteral("id"));
    query["status"] = 1;
    query["sort_price"] = sortPrice;
    query["asc"] = asc;
    co_return dataList(
        co_await apiRequest<PriceTrackBillEntity>(Method::GET, QStringLiteral("report/price_track/bill"), query));
}

QCoro::Task<bool> PriceTrackModel::updateTrackPrice(QList<PriceTrackDetailDataDetail> lines, Json query)
{
    // Created as an array so that an empty list of lines is sent as [] and not as null.
    Json trackData = Json::array();
    for (const PriceTrackDetailDataDetail &line : lines) {
        // A line carries only its spec and prices. Which partner, goods and level they belong to
        // is told by the query alone, so a wrong query would file correct prices under another
        // key.
        Json item = Json::object();
        item["spec_id"] = jsonOf(line.specId);
        item["price"] = jsonOf(line.price);
        item["discount"] = jsonOf(line.discount);
        item["final_price"] = jsonOf(line.finalPrice);
        trackData.push_back(std::move(item));
    }
    Json body = Json::object();
    body["track_data"] = std::move(trackData);
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("report/price_track/detail"),
                                                  std::move(query), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> PriceTrackModel::deleteTrackPrice(std::optional<qint64> goodsId, std::optional<qint64> levelId,
                                                    std::optional<qint64> specId, std::optional<qint64> tpId)
{
    // All four keys are always set, so an id that is none still reaches the body through jsonOf
    // instead of being dropped.
    Json body = Json::object();
    body["goods_id"] = jsonOf(goodsId);
    body["tp_id"] = jsonOf(tpId);
    body["level_id"] = jsonOf(levelId);
    body["spec_id"] = jsonOf(specId);
    const auto answer = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("report/price_track/detail"),
                                                  Json::object(), std::move(body));
    co_return answer.ok;
}
