/*
 * Sends SKU group, type and single-value operations to the server and reduces each answer to what
 * a caller needs: a list, an optional record or id, or a refusal object. Nothing is kept between
 * calls. Saving and deleting a group handle their own failures, since a refusal there can carry
 * details beyond its message; saving hands them back, while deleting acts on them itself.
 */
#include "model/sku_model.h"

#include "entity/base/id_entity.h"
#include "model/model_support.h"
#include "network/api_request.h"
#include "util/ui_seam.h"

#include <QVariantMap>

QCoro::Task<QList<SkuGroupData>> SkuModel::loadGroupList(int page, int pageSize, qint64 typeId,
                                                         std::optional<qint64> groupId)
{
    Json query{{"page", page}, {"page_size", pageSize}, {"type_id", typeId}};
    // Without a group id the key is left out altogether, so the query names only the type.
    if (groupId)
        query["group_id"] = *groupId;
    auto a = co_await apiRequest<SkuGroupEntity>(Method::GET, QStringLiteral("base/sku/list"), std::move(query));
    co_return dataList(a);
}

// An empty object means success; a refusal always holds at least msg and code, so callers can tell
// the two apart by emptiness.
QCoro::Task<Json> SkuModel::saveData(InfoAction action, std::optional<qint64> groupId,
                                     std::optional<QString> groupName, Json skuList, qint64 typeId, QString typeName)
{
    // A missing group id travels as 0 and a missing name as empty text, so all five keys are
    // present in both modes.
    Json body{{"type_id", typeId},
              {"type_name", jsonOf(typeName)},
              {"group_id", groupId.value_or(0)},
              {"group_name", jsonOf(groupName.value_or(QString()))},
              {"sku_list", std::move(skuList)}};
    auto a = co_await apiRequest<Json>(action == InfoAction::ADD ? Method::POST : Method::PUT,
                                       QStringLiteral("base/sku/list"), Json::object(), std::move(body),
                                       {.failure = FailureShown::ByCaller});
    if (a.ok)
        co_return Json::object();
    Json refusal = refusalObject(a);
    // Written after the refusal's own fields, so the answer's message and code win over fields of
    // the same name.
    refusal["msg"] = jsonOf(a.msg.value_or(QString()));
    refusal["code"] = jsonOf(a.code);
    co_return refusal;
}

QCoro::Task<void> SkuModel::deleteSkuGroup(qint64 typeId, qint64 groupId)
{
    Json payload = Json{{"type_id", typeId}, {"group_id", groupId}};
    auto a = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/sku/list"), Json::object(),
                                       std::move(payload), {.failure = FailureShown::ByCaller});
    if (a.ok)
        co_return;
    // Only a refusal that names the bill using a value can offer to open it; any other one is
    // just told.
    const Json refusal = refusalObject(a);
    // An absent key yields null, which fails the integer test below and leads to the plain toast
    // instead of an exception.
    const Json billId = refusal.value("id", Json());
    const Json billType = refusal.value("type_id", Json());
    // Both ids must be integers, because the bill is opened from the pair and get<qint64> relies
    // on the kind checked here.
    if (!billId.is_number_integer() || !billType.is_number_integer()) {
        uiToast(a.msg.value_or(QString()));
        co_return;
    }
    const QVariantMap arguments = QVariantMap{{QStringLiteral("msg"), a.msg.value_or(QString())}};
    // Suspends until the dialog closes; any choice other than "view" ends the call without opening
    // the bill.
    const QVariant closed = co_await uiOpenRoute(QStringLiteral("DeleteFailDialog"), arguments);
    if (dialogChoice(closed) == QLatin1String("view"))
        openBlockingBill(billType.get<qint64>(), billId.get<qint64>());
}

QCoro::Task<void> SkuModel::updateSkuTypeName(qint64 typeId, QString typeName)
{
    Json payload = Json{{"type_id", typeId}, {"type_name", jsonOf(typeName)}};
    // The answer is dropped, so a caller learns that the request has finished, not whether the
    // rename succeeded.
    co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/sku/type"), Json::object(), std::move(payload));
}

QCoro::Task<std::optional<SkuInfoData>> SkuModel::searchAddSkuName(qint64 typeId, QString skuName,
                                                                   std::optional<qint64> goodsId)
{
    Json query{{"type_id", typeId}, {"sku_name", jsonOf(skuName)}, {"goods_id", jsonOf(goodsId)}};
    auto a = co_await apiRequest<SkuInfoEntity>(Method::GET, QStringLiteral("base/sku/search_add"), std::move(query));
    const QList<SkuInfoData> found = dataList(a);
    // A failed request and an answer without matches both end as none; with several matches only
    // the first is returned.
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first();
}

QCoro::Task<std::optional<qint64>> SkuModel::postSingleSku(qint64 typeId, qint64 groupId, QString name)
{
    // The id key is sent as an explicit null, since the new value's id comes back in the answer.
    Json body{{"type_id", typeId}, {"group_id", groupId}, {"id", nullptr}, {"name", jsonOf(name)}};
    auto a = co_await apiRequest<IdEntity>(Method::POST, QStringLiteral("base/sku"), Json::object(), std::move(body));
    const std::optional<IdData> saved = dataRecord(a);
    if (!saved)
        co_return std::nullopt;
    // Still none when a record arrived but its id is unset.
    co_return saved->id.optional();
}

QCoro::Task<void> SkuModel::topSku(qint64 id, qint64 typeId, qint64 groupId)
{
    Json payload = Json{{"id", id}, {"type_id", typeId}, {"group_id", groupId}};
    co_await apiRequest<Json>(Method::POST, QStringLiteral("base/sku/top"), Json::object(), std::move(payload));
}
