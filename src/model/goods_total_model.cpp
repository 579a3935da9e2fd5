/*
 * Builds the queries of the goods reports and turns the answers into lists, records or plain JSON.
 * A request starts from its own keys, such as page and goods id, gets the shared report parameters
 * from buildCommonParams in all but the partner count, and goes through apiRequest; a data helper
 * then unpacks the answer. Sorting comes either from a position in one of three tables, which
 * addSortStep resolves while updating the model's sort state, or from a key and direction the
 * caller supplies. The stock-flow analysis additionally replaces its time range with bare dates.
 */
#include "model/goods_total_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/time_utils.h"
#include "util/translate.h"

#include <QStringList>

namespace {

// The nested braces of name and value pairs make a JSON object, not an array. The Qt strings are
// converted because the JSON type holds std::string.
Json entry(const QString &title, const QString &tips, const char *key)
{
    return Json{{"title", title.toStdString()}, {"tips", tips.toStdString()}, {"key", key}};
}

Json pageQuery(int page, int pageSize)
{
    return Json{{"page", page}, {"page_size", pageSize}};
}

} // namespace

// Both constructors fill the sort tables, so a position can be resolved from the first request on.
GoodsTotalModel::GoodsTotalModel()
{
    initSortLists();
}

GoodsTotalModel::GoodsTotalModel(std::shared_ptr<ReportDrawerData> drawer) : ReportModel(std::move(drawer))
{
    initSortLists();
}

// The texts pass through tt once, when the model is built, and keep what it returned then. A
// position in a table is the index callers pass back, so reordering entries changes what a stored
// or hard-coded index means.
void GoodsTotalModel::initSortLists()
{
    purSortList = {
        entry(tt("时间"), tt("系统默认顺序"), ""),
        entry(tt("数量"), tt("按货品进货数量进行排序"), "qty"),
        entry(tt("笔数"), tt("按照货品共进货了多少单进行排序"), "count"),
        entry(tt("金额"), tt("按货品进货金额进行排序"), "total"),
    };
    saleSortList = {
        entry(tt("时间"), tt("系统默认顺序"), ""),
        entry(tt("数量"), tt("按货品销售数量进行排序"), "qty"),
        entry(tt("笔数"), tt("按照货品共销售了多少单进行排序"), "count"),
        entry(tt("金额"), tt("按货品销售金额进行排序"), "total"),
        entry(tt("毛利"), tt("按货品毛利进行排序"), "profit"),
    };
    // Partner entries carry no "tips" member, so code that shows all three tables must not count
    // on finding one.
    const auto tpEntry = [](const QString &title, const char *key) {
        return Json{{"title", title.toStdString()}, {"key", key}};
    };
    tpSortList = {
        tpEntry(tt("排序-金额"), "total"),
        tpEntry(tt("排序-数量"), "qty"),
        tpEntry(tt("排序-利润"), "profit"),
        tpEntry(tt("排序-均价"), "price"),
    };
}

// Each call counts as a new choice by the user: it changes sortIndex and sortAsc before the
// request is sent, and a failed request does not take that back.
void GoodsTotalModel::addSortStep(Json &params, const QList<Json> &table, int index)
{
    // Ascending needs the same index as last time and a last direction that was descending. From
    // the initial state (0, descending), choosing 2, 2, 2 gives descending, ascending, descending.
    // Only the position is compared, not the table: index 1 of the purchase table followed by
    // index 1 of the partner table also flips.
    const bool asc = index == sortIndex && !sortAsc;
    sortAsc = asc;
    sortIndex = index;
    std::string key;
    // An index outside the table leaves the key empty instead of reading past the end, yet it has
    // already been stored as the current choice. Index 9 in a table of four entries is such a
    // case.
    if (index >= 0 && index < table.size())
        key = table[index].value("key", std::string());
    addSort(params, asc, QString::fromStdString(key));
}

// Must run after buildCommonParams, because it only rewrites time members that are already present
// and adds none. The new values come from the drawer's dates, not from the text being replaced, so
// drawerData must be set whenever one of the members is there.
void GoodsTotalModel::useAnalysisDates(Json &params) const
{
    const QString dateOnly = QStringLiteral("yyyy-MM-dd");
    if (params.contains("start_time"))
        params["start_time"] = timeToDate(drawerData->begDate, dateOnly).toStdString();
    if (params.contains("end_time"))
        params["end_time"] = timeToDate(drawerData->endDate, dateOnly).toStdString();
}

// The sort members are gathered in an object of their own, so this overload and the one taking a
// key can share tpTotalList. Only this one moves the model's sort state.
QCoro::Task<QList<GoodsTpTotalData>> GoodsTotalModel::GoodsTpTotalList(qint64 goodsId, int sortIdx, QString tpType)
{
    Json sort = Json::object();
    addSortStep(sort, tpSortList, sortIdx);
    co_return co_await tpTotalList(goodsId, std::move(sort), std::move(tpType));
}

QCoro::Task<QList<GoodsTpTotalData>> GoodsTotalModel::GoodsTpTotalList(qint64 goodsId, QString sortKey, bool asc,
                                                                       QString tpType)
{
    Json sort = Json::object();
    addSort(sort, asc, sortKey);
    co_return co_await tpTotalList(goodsId, std::move(sort), std::move(tpType));
}

// Arguments are taken by value because a coroutine keeps its own copies across co_await, whereas a
// reference could outlive the caller's object.
QCoro::Task<QList<GoodsTpTotalData>> GoodsTotalModel::tpTotalList(qint64 goodsId, Json sort, QString tpType)
{
    Json params = pageQuery(1, 30);
    params["goods_id"] = goodsId;
    params["tp_type"] = tpType.toStdString();
    buildCommonParams(params);
    // Merged last, so the chosen sort members replace members of the same name that
    // buildCommonParams may have set.
    params.update(sort);
    // Only the exact sales text picks the sales path; anything else falls through to purchases,
    // while "tp_type" still carries the text as given.
    const QString path = tpType == QStringLiteral("销售") ? QStringLiteral("report/goods_sale/tp")
                                                          : QStringLiteral("report/goods_pur/tp");
    const auto answer = co_await apiRequest<GoodsTpTotalEntity>(Method::GET, path, std::move(params));
    co_return dataList(answer);
}

// An ordinary function, so it may take the query by reference: it finishes before the calling
// coroutine first suspends.
Json GoodsTotalModel::listParams(const QList<Json> &table, int page, int pageSize, const GoodsListQuery &query)
{
    Json params = pageQuery(page, pageSize);
    buildCommonParams(params, query.q);
    // A position takes precedence over the grid's key and direction, which are then ignored.
    // Because addSortStep flips on a repeated index, asking for page 2 with the same sortIndex
    // also reverses the direction; the grid members give a stable order across pages.
    if (query.sortIndex)
        addSortStep(params, table, *query.sortIndex);
    else
        addSort(params, query.gridSortAsc, query.gridSortKey);
    params["expand_sku"] = query.expandSku;
    return params;
}

QCoro::Task<std::optional<GoodsSaleListData>> GoodsTotalModel::getGoodsSaleList(int page, int pageSize,
                                                                                GoodsListQuery query)
{
    Json params = listParams(saleSortList, page, pageSize, query);
    const auto answer = co_await apiRequest<GoodsSaleListEntity>(Method::GET, QStringLiteral("report/goods_sale/list"),
                                                                 std::move(params));
    co_return dataRecord(answer);
}

QCoro::Task<std::optional<GoodsPurListData>> GoodsTotalModel::getGoodsPurchaseList(int page, int pageSize,
                                                                                   GoodsListQuery query)
{
    Json params = listParams(purSortList, page, pageSize, query);
    const auto answer = co_await apiRequest<GoodsPurListEntity>(Method::GET, QStringLiteral("report/goods_pur/list"),
                                                                std::move(params));
    co_return dataRecord(answer);
}

QCoro::Task<std::optional<GoodsSaleInfoData>> GoodsTotalModel::getGoodsSaleInfo(qint64 goodsId)
{
    Json params{{"goods_id", goodsId}};
    buildCommonParams(params);
    const auto answer = co_await apiRequest<GoodsSaleInfoEntity>(Method::GET, QStringLiteral("report/goods_sale/info"),
                                                                 std::move(params));
    co_return dataRecord(answer);
}

QCoro::Task<std::optional<GoodsPurInfoData>> GoodsTotalModel::getGoodsPurchaseInfo(qint64 goodsId)
{
    Json params{{"goods_id", goodsId}};
    buildCommonParams(params);
    const auto answer = co_await apiRequest<GoodsPurInfoEntity>(Method::GET, QStringLiteral("report/goods_pur/info"),
                                                                std::move(params));
    co_return dataRecord(answer);
}

// The goods id travels as "id" here, not "goods_id", and the report parameters are not added, so
// the count is asked for without the model's report filter.
QCoro::Task<std::optional<GoodsTpCountData>> GoodsTotalModel::getGoodsTpCount(qint64 goodsId)
{
    Json params{{"id", goodsId}};
    const auto answer = co_await apiRequest<GoodsTpCountEntity>(
        Method::GET, QStringLiteral("report/goods_sale/tp_count"), std::move(params));
    co_return dataRecord(answer);
}

QCoro::Task<QList<GoodsSaleHistoryData>> GoodsTotalModel::getGoodsSaleHistory(qint64 goodsId, int page, int pageSize)
{
    Json params = pageQuery(page, pageSize);
    params["goods_id"] = goodsId;
    buildCommonParams(params);
    const auto answer = co_await apiRequest<GoodsSaleHistoryEntity>(
        Method::GET, QStringLiteral("report/goods_sale/history"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<QList<GoodsPurHistoryData>> GoodsTotalModel::getGoodsPurchaseHistory(qint64 goodsId, int page, int pageSize)
{
    Json params = pageQuery(page, pageSize);
    params["goods_id"] = goodsId;
    buildCommonParams(params);
    const auto answer = co_await apiRequest<GoodsPurHistoryEntity>(
        Method::GET, QStringLiteral("report/goods_pur/history"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<QList<GoodsTotalClassData>> GoodsTotalModel::getGoodsPurClassList(qint64 classId, int page, int pageSize,
                                                                              QString searchStr, QString totalType)
{
    Json params = pageQuery(page, pageSize);
    params["class_id"] = classId;
    params["total_type"] = totalType.toStdString();
    // The search text goes in through buildCommonParams, as it does in listParams, whereas the
    // stock list sets "q" itself.
    buildCommonParams(params, searchStr);
    // One path serves both kinds; "total_type" tells them apart.
    const auto answer = co_await apiRequest<GoodsTotalClassEntity>(
        Method::GET, QStringLiteral("report/goods_pur/class"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<QList<GoodsJxcListData>> GoodsTotalModel::getGoodsJxcList(std::optional<qint64> goodsId, int page,
                                                                      int pageSize, GoodsJxcQuery query)
{
    Json params{{"grp_type", 0}, {"page", page}, {"page_size", pageSize}};
    buildCommonParams(params);
    addSort(params, query.gridSortAsc, query.gridSortField);
    // Without a goods id the member is left out altogether rather than sent as null or 0.
    if (goodsId)
        params["goods_id"] = *goodsId;
    if (query.searchStr)
        params["q"] = query.searchStr->toStdString();
    const auto answer = co_await apiRequest<GoodsJxcListEntity>(Method::GET, QStringLiteral("report/goods_jxc/list"),
                                                                std::move(params));
    co_return dataList(answer);
}

// Uses the same "grp_type", goods and search members as getGoodsJxcList, so the sums belong to the
// list only when both are called with the same goods id and search text.
QCoro::Task<Json> GoodsTotalModel::getGoodsJxcListSum(std::optional<qint64> goodsId, std::optional<QString> searchStr)
{
    Json params{{"grp_type", 0}};
    buildCommonParams(params);
    if (goodsId)
        params["goods_id"] = *goodsId;
    if (searchStr)
        params["q"] = searchStr->toStdString();
    // An answer without an object becomes an empty object, so callers can look up members directly
    // but cannot tell a failure from an empty sum.
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/goods_jxc/list/sum"), std::move(params)))
        .value_or(Json::object());
}

QCoro::Task<QList<GoodsJxcInfoData>> GoodsTotalModel::getGoodsJxcHistory(qint64 goodsId, int page, int pageSize)
{
    Json params = pageQuery(page, pageSize);
    params["id"] = goodsId;
    params["grp_index"] = 0;
    buildCommonParams(params);
    const auto answer = co_await apiRequest<GoodsJxcInfoEntity>(Method::GET, QStringLiteral("report/goods_jxc/history"),
                                                                std::move(params));
    co_return dataList(answer);
}

QCoro::Task<QList<Json>> GoodsTotalModel::goodsJxcAnalysis(std::optional<bool> asc, std::optional<QString> sortField,
                                                           QList<int> grpList, int page, int pageSize)
{
    // The position in this array is the grouping code, so the order must stay as it is. Its length
    // is also the bound of the loop below and the offset 6 where the attribute codes begin.
    static const char *const groupKeys[] = {"grp_day", "grp_month", "grp_shop", "grp_whse", "grp_goods", "grp_class"};
    Json params = pageQuery(page, pageSize);
    // Only chosen groupings are sent, as true; the others are left out, not sent as false. With
    // grpList {1, 4, 7}, codes 1 and 4 set "grp_month" and "grp_goods", and 7 is left to the
    // attribute loop.
    for (int code = 0; code < 6; ++code) {
        if (grpList.contains(code))
            params[groupKeys[code]] = true;
    }
    QStringList attrIds;
    // Code 7 means attrTypeList[1], since 7 - 6 = 1. A type without an id is skipped but still
    // takes up its position, so the codes of later types do not shift. Codes past the end of the
    // list are ignored.
    for (qsizetype i = 0; i < Firm::attrTypeList.size(); ++i) {
        if (grpList.contains(6 + int(i)) && Firm::attrTypeList[i].id)
            attrIds << QString::number(*Firm::attrTypeList[i].id);
    }
    // The ids travel as one comma-separated text, for example "12,15", in the order of the firm's
    // list and not that of grpList.
    if (!attrIds.isEmpty())
        params["grp_attr_types"] = attrIds.join(u',').toStdString();
    addSort(params, asc, sortField);
    buildCommonParams(params);
    useAnalysisDates(params);
    co_return dataRows(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/goods_jxc/analysis"), std::move(params)));
}

// Takes no grouping or sort and always asks for page 1 of 50, but applies the same common
// parameters and date rewriting as goodsJxcAnalysis, so both cover the same range.
QCoro::Task<Json> GoodsTotalModel::goodsJxcAnalysisSum()
{
    Json params = pageQuery(1, 50);
    buildCommonParams(params);
    useAnalysisDates(params);
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/goods_jxc/analysis/sum"), std::move(params)))
        .value_or(Json::object());
}
