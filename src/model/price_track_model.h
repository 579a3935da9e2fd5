#pragma once

#include "entity/base/tp_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/price_track_list_entity.h"
#include "util/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The prices the server tracks per trading partner and goods: listing, the bills behind them,
// saving and deleting. A failed request has been shown by the HTTP client and gives an empty
// list or false.
class PriceTrackModel
{
public:
    // sortKey, when given, sorts descending by it.
    static QCoro::Task<QList<PriceTrackListData>> loadListData(qint64 page, qint64 pageSize,
                                                               std::optional<QString> sortKey = std::nullopt);
    static QCoro::Task<QList<PriceTrackDetailData>> loadDetailData(std::optional<qint64> goodsId, qint64 page,
                                                                   qint64 pageSize,
                                                                   std::optional<TpData> tp = std::nullopt);
    // asc and sortPrice are switches of 0 or 1 (sortPrice 0 by date, 1 by price).
    static QCoro::Task<QList<PriceTrackBillData>> trackBillList(qint64 asc, std::optional<qint64> goodsId,
                                                                qint64 sortPrice, std::optional<qint64> tpId);
    // query: {"tp_id", "tp_type", "goods_id", "level_id"} of the edited partner, goods and level.
    static QCoro::Task<bool> updateTrackPrice(QList<PriceTrackDetailDataDetail> lines, Json query);
    static QCoro::Task<bool> deleteTrackPrice(std::optional<qint64> goodsId, std::optional<qint64> levelId,
                                              std::optional<qint64> specId, std::optional<qint64> tpId);
};

// The sort switches the price-track editor keeps for trackBillList: each pick sets the price
// switch and reverses the order, so picking the same option twice reverses it.
struct PriceTrackBillSort
{
    qint64 asc = 0;
    qint64 sortPrice = 0;

    void pick(qint64 option)
    {
        sortPrice = option;
        asc = asc == 0 ? 1 : 0;
    }
};
