/*
 * Loads pages of suppliers from the server under a sort order the user can choose. The constructor
 * fills the sort list and then reads the stored choice, and loadList turns paging, filters and
 * that choice into one query. The page size and the last query stay on the object between calls.
 */
#include "model/supplier_list_model.h"

#include "network/api_request.h"
#include "util/translate.h"

namespace {

QList<TpSortOption> supplierSorts()
{
    return {
        {tt(QStringLiteral("创建时间")), tt(QStringLiteral("按创建供应商资料时间排序")), QStringLiteral("create_time")},
        {tt(QStringLiteral("应付款")), tt(QStringLiteral("根据对供应商累计应付款排序")), QStringLiteral("debt")},
        {tt(QStringLiteral("最近交易")), tt(QStringLiteral("据最近一次成时间排序")), QStringLiteral("recent_time")},
        {tt(QStringLiteral("交易金额")), tt(QStringLiteral("根据对供应商累计交易金额排序")), QStringLiteral("total")},
        {tt(QStringLiteral("交易笔数")), tt(QStringLiteral("根据对供应商累计交易次数, 或订单数排序")),
         QStringLiteral("bill_count")},
    };
}

} // namespace

SupplierListModel::SupplierListModel(QObject *parent) : QObject(parent), sortList(supplierSorts())
{
    readListSort(QStringLiteral("splListQuery"), sortList.size(), sortIndex, sortAsc);
}

QCoro::Task<std::optional<QList<SupplierData>>> SupplierListModel::loadList(qint64 page, SupplierListArgs args)
{
    // A size given once replaces the member, so later calls without one keep using it.
    if (args.pageSize)
        pageSize = *args.pageSize;
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    if (args.searchStr)
        q["q"] = args.searchStr->toStdString();
    putListSort(q, args.gridSortAsc, args.gridSortField, sortAsc, sortList, sortIndex);
    if (args.id)
        q["id"] = *args.id;
    // A label id of 0 counts as no label filter, the same as none.
    if (args.labelId && *args.labelId != 0)
        q["label_id"] = *args.labelId;
    // Copied before the move below empties q; a request that then fails still leaves its query
    // here.
    query = q;

    const auto answer =
        co_await apiRequest<SupplierEntity>(Method::GET, QStringLiteral("base/supplier/list"), std::move(q));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}
