/*
 * Reads and writes units of measure and their variants on the server. Each UnitModel method checks
 * its input where a rule applies, sends one request and reduces the answer to records or a flag;
 * nothing is cached between calls. Two of the writes, appendSpec and saveUnit, ask the request
 * layer to leave failures to them and show the server's message themselves.
 */
#include "model/unit_model.h"

#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

namespace {

// Reduces an answer in list form to its first unit; the check keeps first() from being called on
// an empty list.
std::optional<UnitData> firstUnit(const ApiAnswer<UnitEntity> &answer)
{
    const QList<UnitData> units = dataList(answer);
    if (units.isEmpty())
        return std::nullopt;
    return units.first();
}

} // namespace

QString UnitType::getTypeName(qint64 unitType)
{
    switch (unitType) {
    case 0:
        return tt(QStringLiteral("普通"));
    case 1:
        return tt(QStringLiteral("主副单位"));
    case 2:
        return tt(QStringLiteral("多规格"));
    // Takes 3 and also every number outside 0 to 2, so an unknown kind is named as several
    // packages instead of giving an empty text.
    default:
        return tt(QStringLiteral("多包装"));
    }
}

QCoro::Task<QList<UnitData>> UnitModel::loadList(int page, ListOptions options)
{
    Json query{{"page", page}, {"page_size", options.pageSize}};
    if (options.unitId)
        query["id"] = *options.unitId;
    // An empty search text leaves the key out.
    if (!options.q.isEmpty())
        query["q"] = jsonOf(options.q);
    addSort(query, options.sortAsc, options.sortField);
    auto a = co_await apiRequest<UnitEntity>(Method::GET, QStringLiteral("base/unit/list"), std::move(query));
    co_return dataList(a);
}

QCoro::Task<QList<SpecData>> UnitModel::specList(qint64 unitId)
{
    Json params = Json{{"unit_id", unitId}};
    auto a = co_await apiRequest<SpecEntity>(Method::GET, QStringLiteral("base/unit/spec_list"), std::move(params));
    co_return dataList(a);
}

QCoro::Task<std::optional<UnitData>> UnitModel::searchAddUnit(QString specNames, QString unitName, QString dualName,
                                                              QString unitRates)
{
    // QString counts UTF-16 units, so 50 pass and 51 are refused, and a character outside the
    // basic plane, such as an emoji, counts as two. The dialog is awaited: the caller gets none
    // after it has been closed.
    if (unitName.size() > 50) {
        co_await uiTips(tt(QStringLiteral("单位名称太长，不能超过50个字符")));
        co_return std::nullopt;
    }
    Json query{{"spec_names", jsonOf(specNames)},
               {"unit_name", jsonOf(unitName)},
               {"dual_name", jsonOf(dualName)},
               {"unit_rates", jsonOf(unitRates)}};
    auto a =
        co_await apiRequest<UnitEntity>(Method::GET, QStringLiteral("base/unit/search_add_unit"), std::move(query));
    co_return firstUnit(a);
}

QCoro::Task<std::optional<Json>> UnitModel::appendSpec(QString specName, qint64 unitId, double specRate)
{
    Json body{{"spec_name", jsonOf(specName)}, {"spec_rate", specRate}, {"unit_id", unitId}};
    // ByCaller hands the showing of a failure to this method, which does it below.
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/unit/append_spec"), Json::object(),
                                       std::move(body), {.failure = FailureShown::ByCaller});
    if (!a.ok) {
        if (a.msg)
            uiToast(*a.msg);
        co_return std::nullopt;
    }
    co_return dataObject(a);
}

// None has several causes: an empty name, a failed request, or a save that succeeded but whose
// answer held no unit. In the last case the success toast has already been shown.
QCoro::Task<std::optional<UnitData>> UnitModel::saveUnit(InfoAction action, std::optional<qint64> baseUnitId,
                                                         QString baseUnitName, QString dualName, Json specList,
                                                         qint64 unitType, QList<qint64> updateGoodsSpecIdList)
{
    if (baseUnitName.isEmpty()) {
        uiToast(tt(QStringLiteral("必须输入单位名称")));
        co_return std::nullopt;
    }
    Json body{{"base_unit_name", jsonOf(baseUnitName)},
              {"base_unit_id", jsonOf(baseUnitId)},
              {"dual_name", jsonOf(dualName)},
              {"unit_type", unitType},
              {"spec_list", std::move(specList)},
              {"update_goods_spec_id_list", jsonOf(updateGoodsSpecIdList)}};
    // Only ADD creates with POST; every other action goes out as PUT to the same path.
    auto a = co_await apiRequest<UnitEntity>(action == InfoAction::ADD ? Method::POST : Method::PUT,
                                             QStringLiteral("base/unit/list"), Json::object(), std::move(body),
                                             {.failure = FailureShown::ByCaller});
    if (!a.ok) {
        // Awaited, unlike the toast for an empty name, so the caller goes on only after the dialog
        // is done.
        if (a.msg)
            co_await uiTips(*a.msg);
        co_return std::nullopt;
    }
    uiToast(tt(QStringLiteral(" 单位保存成功！")));
    co_return firstUnit(a);
}

QCoro::Task<bool> UnitModel::deleteUnit(QList<qint64> ids)
{
    // Guards ids.first() below, which must not be called on an empty list.
    if (ids.isEmpty())
        co_return false;
    // The first id is sent twice: for 7 and 9 the body holds id 7 and id_list [7, 9].
    Json body{{"id", ids.first()}, {"id_list", jsonOf(ids)}};
    auto a =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/unit/list"), Json::object(), std::move(body));
    co_return a.ok;
}

QCoro::Task<std::optional<GoodsUseUnitData>> UnitModel::goodsUseSpec(qint64 specId)
{
    // The goods id is sent as null, so the question names the variant and no particular goods.
    Json query{{"spec_id", specId}, {"goods_id", nullptr}};
    co_return dataRecord(co_await apiRequest<GoodsUseUnitEntity>(
        Method::GET, QStringLiteral("base/unit/goods_use_spec"), std::move(query)));
}

QCoro::Task<std::optional<GoodsUseUnitData>> UnitModel::goodsUseUnit(qint64 unitId)
{
    // The unit goes under "id" here, not under "unit_id" as in specList.
    Json query{{"id", unitId}, {"goods_id", nullptr}};
    co_return dataRecord(co_await apiRequest<GoodsUseUnitEntity>(
        Method::GET, QStringLiteral("base/unit/goods_use_unit"), std::move(query)));
}
