#pragma once

#include "model/goods_list_drawer_data.h"
#include "entity/base/stock_class_total_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/report/sn_track_entity.h"
#include "entity/report/stock_batch_exp_entity.h"
#include "entity/report/stock_class_entity.h"
#include "entity/report/stock_goods_sn_entity.h"
#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "entity/report/stock_trend_entity.h"
#include "entity/report/stock_warn_list_entity.h"
#include "util/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The stock reports, the guard against dropping a SKU that still has stock, and the forced
// adjustment of a goods' cost price. A warehouse or class id of 0 means all and is left out of
// the query unless an operation says otherwise. A failed request has been shown by the HTTP
// client and gives an empty list, none or an empty map.
class StockModel
{
public:
    struct StockListQuery
    {
        qint64 classId = 0;
        GoodsListDrawerData filter;
        qint64 page = 1;
        qint64 pageSize = 20;
        QString searchText;
        bool showPackage = false;
        bool showZero = false;
        std::optional<bool> sortAsc;
        std::optional<QString> sortKey;
        qint64 whseId = 0;
        bool showSku = false;
        bool showWhse = false;
    };
    static QCoro::Task<QList<StockListData>> loadStockList(StockListQuery query);
    static QCoro::Task<std::optional<StockClassTotalData>> loadStockClassTotal(qint64 classId,
                                                                               GoodsListDrawerData filter,
                                                                               qint64 whseId,
                                                                               QString searchCode = {},
                                                                               bool showZero = true);

    // An answer without a record gives an empty record; a failure none.
    static QCoro::Task<std::optional<StockInfoData>> loadStockInfo(qint64 goodsId);
    static QCoro::Task<QList<StockHistoryData>> loadStockHistory(qint64 goodsId, qint64 page, qint64 pageSize,
                                                                 qint64 whseId,
                                                                 std::optional<QString> searchStr = std::nullopt);
    static QCoro::Task<Json> loadStockHistorySum(qint64 goodsId, qint64 whseId);
    static QCoro::Task<QList<ReportStockDetailData>> getStockDetail(qint64 goodsId,
                                                                    std::optional<qint64> whseId = std::nullopt,
                                                                    std::optional<qint64> specId = std::nullopt,
                                                                    std::optional<qint64> colorId = std::nullopt,
                                                                    std::optional<qint64> sizeId = std::nullopt);
    // skuMap: SKU type (0 variant, 1 size, 2 colour) -> id; a missing type goes as a bare key.
    static QCoro::Task<QStringList> loadSnStock(qint64 goodsId, QMap<qint64, qint64> skuMap, qint64 whseId);

    // warnType "upper", "lower" or empty (both).
    static QCoro::Task<QList<StockWarnListData>> getWarnList(qint64 page, qint64 pageSize, QString warnType,
                                                             std::optional<qint64> whseId = std::nullopt);
    static QCoro::Task<QList<StockClassData>> loadStockClassList(qint64 classId, qint64 page, qint64 pageSize,
                                                                 QString searchText, bool showZero, qint64 whseId);
    static QCoro::Task<QList<StockTrendData>> stockTrendList(std::optional<bool> sortAsc,
                                                             std::optional<QString> sortKey, bool onlyOrder,
                                                             qint64 page, qint64 pageSize, QString searchText,
                                                             qint64 whseId);
    // expState: 0 all, 1 expired or near expiry, 2 expired, 3 near expiry.
    static QCoro::Task<QList<StockBatchExpData>> getBatchExpList(QString batchStr, qint64 expState, QString goodsStr,
                                                                 qint64 page, qint64 pageSize,
                                                                 std::optional<qint64> whseId = std::nullopt,
                                                                 bool sortAsc = true,
                                                                 std::optional<QString> sortKey = std::nullopt);
    // An empty serial number sends nothing.
    static QCoro::Task<QList<SnTrackData>> snTrackList(qint64 page, qint64 pageSize, QString snCode);

    // True when the caller must keep the SKU: it has stock and the user did not confirm dropping it.
    static QCoro::Task<bool> checkGoodsSkuStockQuit(std::optional<qint64> goodsId, QString goodsName,
                                                    QString skuName, QString unitName,
                                                    std::optional<qint64> specId = std::nullopt,
                                                    std::optional<qint64> colorId = std::nullopt,
                                                    std::optional<qint64> sizeId = std::nullopt);

    struct CostTarget
    {
        std::optional<qint64> colorId;
        QString colorName;
        std::optional<double> costPrice; // the current one
        std::optional<qint64> goodsId;
        QString goodsName;
        std::optional<qint64> sizeId;
        QString sizeName;
        std::optional<qint64> specId;
        QString specName;
        std::optional<qint64> whseId;
        QString whseName;
    };
    // Asks the user for the new cost price and sends it; true when it was changed.
    static QCoro::Task<bool> forceAdjustCostPrice(CostTarget target);
    // Sends the new cost price without time-outs; a refusal is shown in a tips dialog.
    static QCoro::Task<bool> adjustCostPrice(std::optional<qint64> colorId, double costPrice,
                                             std::optional<qint64> goodsId, std::optional<qint64> sizeId,
                                             std::optional<qint64> specId, std::optional<qint64> whseId);
};
