/*
 * Asks the server for attribute types and values, changes them there, and reduces the answers to
 * what callers need. Each method is a coroutine that builds its JSON, awaits one apiRequest and
 * then reads the answer. Only updateAttrType and deleteAttrType go on to touch Firm::attrTypeList,
 * and they do so after the server has accepted, so a refused change leaves that shared list as it
 * was.
 */
#include "model/attr_model.h"

#include "entity/base/id_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "util/ui_seam.h"

#include <QStringList>

namespace {

// A missing record and a record without an id both end as none, so callers have one case to check.
std::optional<qint64> idOf(const ApiAnswer<IdEntity> &answer)
{
    const std::optional<IdData> record = dataRecord(answer);
    return record ? record->id.optional() : std::nullopt;
}

} // namespace

QCoro::Task<QList<AttrData>> AttrModel::getAttrList(ListOptions options)
{
    Json query{{"page", options.page}, {"page_size", options.pageSize}};
    if (options.typeId)
        query["type_id"] = *options.typeId;
    // Ids 3 and 7 are sent as the text "3,7". A list that is present but empty still sends the
    // key, unlike no list at all.
    if (options.idList) {
        QStringList ids;
        for (qint64 id : *options.idList)
            ids << QString::number(id);
        query["id_list"] = jsonOf(ids.join(QLatin1Char(',')));
    }
    auto a = co_await apiRequest<AttrEntity>(Method::GET, QStringLiteral("base/attr/list"), std::move(query));
    co_return dataList(a);
}

QCoro::Task<QList<AttrPackageData>> AttrModel::getAttrPackage()
{
    auto a = co_await apiRequest<AttrPackageEntity>(Method::GET, QStringLiteral("base/attr/package"));
    co_return dataList(a);
}

QCoro::Task<QList<AttrTypeData>> AttrModel::loadAttrType(int page, int pageSize, std::optional<qint64> typeId)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    if (typeId)
        query["type_id"] = *typeId;
    auto a = co_await apiRequest<AttrTypeEntity>(Method::GET, QStringLiteral("base/attr/type"), std::move(query));
    co_return dataList(a);
}

QCoro::Task<std::optional<qint64>> AttrModel::updateAttrType(bool multi, std::optional<qint64> typeId, QString typeName)
{
    Json body{{"type_id", jsonOf(typeId)}, {"type_name", jsonOf(typeName)}, {"multi", multi}};
    auto a =
        co_await apiRequest<IdEntity>(Method::POST, QStringLiteral("base/attr/type"), Json::object(), std::move(body));
    if (!a.ok)
        co_return std::nullopt;
    // An accepted answer without an id also ends as none, before the shared list is touched.
    const std::optional<qint64> id = idOf(a);
    if (!id)
        co_return std::nullopt;
    // Searched by the answer's id after the await, so new and edited types take the same path and
    // no iterator is held while the coroutine is suspended.
    auto known = std::find_if(Firm::attrTypeList.begin(), Firm::attrTypeList.end(),
                              [&id](const AttrTypeData &t) { return t.id == id; });
    if (known == Firm::attrTypeList.end()) {
        AttrTypeData added;
        added.id = id;
        added.name = typeName;
        added.multi = multi;
        Firm::attrTypeList.append(added);
    } else {
        known->name = typeName;
        known->multi = multi;
    }
    co_return id;
}

QCoro::Task<qint64> AttrModel::deleteAttrType(qint64 typeId, bool force)
{
    Json body{{"id", typeId}};
    if (force)
        body["force"] = true;
    auto a = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/attr/type"), Json::object(),
                                       std::move(body), {.failure = FailureShown::ByCaller});
    if (!a.ok)
        co_return a.code.value_or(0);
    Firm::attrTypeList.removeIf([typeId](const AttrTypeData &t) { return t.id == typeId; });
    co_return 0;
}

QCoro::Task<std::optional<qint64>> AttrModel::saveAttr(QString name, qint64 typeId, std::optional<qint64> id)
{
    Json body{{"id", jsonOf(id)}, {"name", jsonOf(name)}, {"type_id", typeId}};
    auto a = co_await apiRequest<IdEntity>(id ? Method::PUT : Method::POST, QStringLiteral("base/attr/list"),
                                           Json::object(), std::move(body), {.failure = FailureShown::ByCaller});
    // The request leaves showing the failure to this method, so the toast is raised here; a
    // refusal without a message returns none silently.
    if (!a.ok) {
        if (a.msg)
            uiToast(*a.msg);
        co_return std::nullopt;
    }
    co_return idOf(a);
}

QCoro::Task<void> AttrModel::topAttr(qint64 id, qint64 typeId)
{
    Json payload = Json{{"id", id}, {"type_id", typeId}};
    // The answer is dropped: the caller learns when the request has finished, not whether it
    // succeeded.
    co_await apiRequest<Json>(Method::POST, QStringLiteral("base/attr/top"), Json::object(), std::move(payload));
}

QCoro::Task<bool> AttrModel::deleteAttr(qint64 id)
{
    Json payload = Json{{"id", id}};
    auto a =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/attr/list"), Json::object(), std::move(payload));
    co_return a.ok;
}
