/*
 * Asks the server for standard attributes and colour groups, and turns chosen standard values into
 * the firm's own ones. The two GET loaders add the trade from Firm::data to their queries; the
 * POST in toSku sends just the SKU type and the ids.
 */
#include "model/std_model.h"

#include "model/firm.h"
#include "network/api_request.h"

namespace {

// The firm's trade, which scopes every standard-library question.
Json tradeId()
{
    return jsonOf(Firm::data.tradeId.optional());
}

} // namespace

QCoro::Task<QList<AttrData>> StdModel::loadAttrList(int page, QString searchText, qint64 typeId, int pageSize)
{
    Json query{{"type_id", typeId}, {"page", page}, {"page_size", pageSize}, {"trade_id", tradeId()}};
    if (!searchText.isEmpty())
        query["q"] = jsonOf(searchText);
    auto a = co_await apiRequest<AttrEntity>(Method::GET, QStringLiteral("base/std/attr"), std::move(query));
    co_return dataList(a);
}

QCoro::Task<QList<SkuGroupData>> StdModel::loadColorGroupList(qint64 skuType)
{
    Json params = Json{{"type_id", skuType}, {"trade_id", tradeId()}};
    auto a = co_await apiRequest<SkuGroupEntity>(Method::GET, QStringLiteral("base/std/sku_group"), std::move(params));
    co_return dataList(a);
}

QCoro::Task<QList<Json>> StdModel::toSku(qint64 skuType, QList<qint64> stdList)
{
    Json payload = Json{{"sku_type", skuType}, {"std_list", jsonOf(stdList)}};
    auto a =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("base/std/to_sku"), Json::object(), std::move(payload));
    QList<Json> out;
    // Rows that are not JSON objects are dropped, so callers can read keys from each map; the
    // result can therefore be shorter than stdList.
    for (const Json &item : dataRows(a))
        if (item.is_object())
            out.append(item);
    co_return out;
}
