#include "model/std_model.h"

#include "model/firm.h"
#include "model/model_call.h"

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
    auto a = co_await modelCall<AttrEntity>(Method::GET, QStringLiteral("base/std/attr"), std::move(query));
    co_return a.data && a.data->data ? *a.data->data : QList<AttrData>{};
}

QCoro::Task<QList<SkuGroupData>> StdModel::loadColorGroupList(qint64 skuType)
{
    Json params = Json{{"type_id", skuType}, {"trade_id", tradeId()}};
    auto a = co_await modelCall<SkuGroupEntity>(Method::GET, QStringLiteral("base/std/sku_group"), std::move(params));
    co_return a.data && a.data->data ? *a.data->data : QList<SkuGroupData>{};
}

QCoro::Task<QList<Json>> StdModel::toSku(qint64 skuType, QList<qint64> stdList)
{
    Json payload = Json{{"sku_type", skuType}, {"std_list", jsonOf(stdList)}};
    auto a = co_await modelCall<Json>(Method::POST, QStringLiteral("base/std/to_sku"), Json::object(), std::move(payload));
    QList<Json> out;
    if (!a.ok || !a.data || !a.data->is_object())
        co_return out;
    const auto data = a.data->find("data");
    if (data == a.data->end() || !data->is_array())
        co_return out;
    for (const Json &item : *data)
        if (item.is_object())
            out.append(item);
    co_return out;
}
