/*
 * Asks the server for the customer sales reports and for two customer statistics. The three sales
 * reports start from their own parameters, let buildCommonParams of the base class add the shared
 * ones and then hand the parameters over to the request. The level counts and the trend are static
 * and use neither the filter nor the sort table.
 */
#include "model/cust_total_model.h"

#include "network/api_request.h"
#include "util/translate.h"

namespace {

Json entry(const QString &title, const QString &tips, const char *key)
{
    return Json{{"title", title.toStdString()}, {"tips", tips.toStdString()}, {"key", key}};
}

} // namespace

// Both constructors fill the sort table, because getCustSaleList reads its first entry.
CustTotalModel::CustTotalModel()
{
    initSortList();
}

CustTotalModel::CustTotalModel(std::shared_ptr<ReportDrawerData> drawer) : ReportModel(std::move(drawer))
{
    initSortList();
}

// The entry without a key has to stay first: getCustSaleList takes its key from position 0.
void CustTotalModel::initSortList()
{
    sortList = {
        entry(tt("不排序"), QString(), ""),
        entry(tt("笔数"), tt("按照货品共销售了多少单进行排序"), "count"),
        entry(tt("数量"), tt("按货品销售数量进行排序"), "qty"),
        entry(tt("金额"), tt("按货品销售金额进行排序"), "total"),
        entry(tt("利润"), tt("按销售利润进行排序"), "profit"),
    };
}

QCoro::Task<std::optional<CustSaleListData>> CustTotalModel::getCustSaleList(int page, int pageSize, QString searchStr)
{
    // The list is always asked in the server's own order: entry 0 of the table has no key.
    Json params{{"page", page}, {"page_size", pageSize}};
    addSort(params, false, QString::fromStdString(sortList.value(0).value("key", std::string())));
    buildCommonParams(params, searchStr);
    const auto answer = co_await apiRequest<CustSaleListEntity>(Method::GET, QStringLiteral("report/cust_sale/list"),
                                                                std::move(params));
    co_return dataRecord(answer);
}

// Only the partner's id is set here, without paging, since the answer is a single record.
QCoro::Task<std::optional<CustSaleInfoData>> CustTotalModel::getCustSaleInfo(qint64 tpId)
{
    Json params{{"tp_id", tpId}};
    buildCommonParams(params);
    const auto answer = co_await apiRequest<CustSaleInfoEntity>(Method::GET, QStringLiteral("report/cust_sale/info"),
                                                                std::move(params));
    co_return dataRecord(answer);
}

// Pages through one partner's sales; the common parameters are added last, before the request
// takes the object over.
QCoro::Task<QList<CustSaleHistoryData>> CustTotalModel::getCustSaleHistory(int page, int pageSize, qint64 tpId)
{
    Json params{{"page", page}, {"page_size", pageSize}, {"tp_id", tpId}};
    buildCommonParams(params);
    const auto answer = co_await apiRequest<CustSaleHistoryEntity>(
        Method::GET, QStringLiteral("report/cust_sale/history"), std::move(params));
    co_return dataList(answer);
}

QCoro::Task<QList<CustomerLevelCountData>> CustTotalModel::levelCount()
{
    const auto answer = co_await apiRequest<CustomerLevelCountEntity>(
        Method::GET, QStringLiteral("base/customer/level_count"), Json::object());
    co_return dataList(answer);
}

// Checks the answer itself, so that a failed request can be told from an empty trend.
QCoro::Task<std::optional<QList<CustomerTrendData>>> CustTotalModel::trendList(QString dateType)
{
    Json params{{"date_type", dateType.toStdString()}};
    const auto answer = co_await apiRequest<CustomerTrendEntity>(Method::GET, QStringLiteral("home/block/cust_trend"),
                                                                 std::move(params));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}
