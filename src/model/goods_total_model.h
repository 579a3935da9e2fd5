#pragma once

#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_pur_history_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_pur_list_entity.h"
#include "entity/report/goods_sale_history_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "entity/report/goods_total_class_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/report/goods_tp_total_entity.h"
#include "model/report_model.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the goods sale and purchase totals share, on the desktop and the phone alike: the help
// modules, where each remembers its report filter, and the cost figures of a sales row.
struct GoodsTotalReport
{
    static constexpr qint64 kPurchaseModule = 207;
    static constexpr qint64 kSaleModule = 307;
    static inline const QString kPurchaseFilterKey = QStringLiteral("goodsPurListFilter");
    static inline const QString kSaleFilterKey = QStringLiteral("goodsSaleListFilter");

    static QString filterKey(bool purchase) { return purchase ? kPurchaseFilterKey : kSaleFilterKey; }
    static QStringList costFields()
    {
        return {QStringLiteral("profit"), QStringLiteral("cost_price"), QStringLiteral("cost_total")};
    }
};

// Named arguments of the goods sale and purchase lists.
struct GoodsListQuery
{
    QString q;
    std::optional<int> sortIndex; // a sort choice of the phone pages; none keeps the grid sort
    std::optional<QString> gridSortKey;
    std::optional<bool> gridSortAsc;
    bool expandSku = false;
};

// Named arguments of the purchase-sale-stock list.
struct GoodsJxcQuery
{
    std::optional<QString> searchStr; // sent as "q" whenever given, even empty
    std::optional<QString> gridSortField;
    std::optional<bool> gridSortAsc;
};

// The goods reports: purchase and sale totals, one goods' summary, history and partners, totals
// per class, the purchase-sale-stock list and the stock-flow analysis. The three sort tables
// share one sort state: choosing the same entry again flips the direction, a new entry starts
// descending (the first choice of entry 0 asks ascending).
class GoodsTotalModel : public ReportModel
{
public:
    GoodsTotalModel();
    explicit GoodsTotalModel(std::shared_ptr<ReportDrawerData> drawer);

    int sortIndex = 0;
    bool sortAsc = false;
    QList<Json> purSortList;  // {"title", "tips", "key"}
    QList<Json> saleSortList; // {"title", "tips", "key"}
    QList<Json> tpSortList;   // {"title", "key"}

    // tpType is "销售" for sales, otherwise purchases.
    QCoro::Task<QList<GoodsTpTotalData>> GoodsTpTotalList(qint64 goodsId, int sortIdx, QString tpType);
    // The same list in an order the caller keeps (sortKey a "key" of tpSortList); the model's
    // sort state is left alone, so an opener sharing the model keeps its own order.
    QCoro::Task<QList<GoodsTpTotalData>> GoodsTpTotalList(qint64 goodsId, QString sortKey, bool asc, QString tpType);
    QCoro::Task<std::optional<GoodsSaleListData>> getGoodsSaleList(int page, int pageSize, GoodsListQuery query = {});
    QCoro::Task<std::optional<GoodsPurListData>> getGoodsPurchaseList(int page, int pageSize,
                                                                      GoodsListQuery query = {});
    QCoro::Task<std::optional<GoodsSaleInfoData>> getGoodsSaleInfo(qint64 goodsId);
    QCoro::Task<std::optional<GoodsPurInfoData>> getGoodsPurchaseInfo(qint64 goodsId);
    QCoro::Task<std::optional<GoodsTpCountData>> getGoodsTpCount(qint64 goodsId);
    QCoro::Task<QList<GoodsSaleHistoryData>> getGoodsSaleHistory(qint64 goodsId, int page, int pageSize);
    QCoro::Task<QList<GoodsPurHistoryData>> getGoodsPurchaseHistory(qint64 goodsId, int page, int pageSize);
    // totalType is "进货" or "销售".
    QCoro::Task<QList<GoodsTotalClassData>> getGoodsPurClassList(qint64 classId, int page, int pageSize,
                                                                 QString searchStr, QString totalType);
    QCoro::Task<QList<GoodsJxcListData>> getGoodsJxcList(std::optional<qint64> goodsId, int page, int pageSize,
                                                         GoodsJxcQuery query = {});
    QCoro::Task<Json> getGoodsJxcListSum(std::optional<qint64> goodsId, std::optional<QString> searchStr = {});
    QCoro::Task<QList<GoodsJxcInfoData>> getGoodsJxcHistory(qint64 goodsId, int page, int pageSize);
    // Grouping codes 0..5 are the fixed groupings; 6 + i is attribute type i of the firm.
    QCoro::Task<QList<Json>> goodsJxcAnalysis(std::optional<bool> asc, std::optional<QString> sortField,
                                              QList<int> grpList, int page, int pageSize);
    QCoro::Task<Json> goodsJxcAnalysisSum();

private:
    void initSortLists();
    // Chooses the entry of the table, flipping or starting descending, and adds its sort key.
    void addSortStep(Json &params, const QList<Json> &table, int index);
    // The analysis sends its range as bare dates.
    void useAnalysisDates(Json &params) const;
    Json listParams(const QList<Json> &table, int page, int pageSize, const GoodsListQuery &query);
    // One partner list of a goods, page 1 of 30, with the sort members already chosen.
    QCoro::Task<QList<GoodsTpTotalData>> tpTotalList(qint64 goodsId, Json sort, QString tpType);
};
