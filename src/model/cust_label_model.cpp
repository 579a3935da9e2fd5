/*
 * Maintains the labels that customers can carry: reads them by group or by customer, creates and
 * changes them, renames a label type and finds what belongs to a label. Each function is one
 * request without kept state, so a caller reloads its lists after a change.
 */
#include "model/cust_label_model.h"

#include "network/api_request.h"
#include "util/translate.h"

#include <algorithm>

QCoro::Task<QList<LabelGroupData>> CustLabelModel::loadLabelGroupList()
{
    co_return dataList(co_await apiRequest<LabelGroupEntity>(Method::GET, QStringLiteral("base/customer/label_group")));
}

QCoro::Task<std::optional<QList<CustomerLabelData>>> CustLabelModel::loadCustLabel(qint64 tpId)
{
    Json query{{"tp_id", tpId}};
    const auto answer =
        co_await apiRequest<CustomerLabelEntity>(Method::GET, QStringLiteral("base/customer/label"), std::move(query));
    // The customer editor relies on none here: it blocks saving after a failed read, whereas an
    // empty list counts as a customer without labels.
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

QCoro::Task<std::optional<IdEntity>> CustLabelModel::postLabel(QString name, QString typeName, std::optional<qint64> id)
{
    // A text of exactly 50 is still sent after the warning; a longer one would be cut or refused
    // by the server, so it stays here.
    const qsizetype longest = std::max(name.length(), typeName.length());
    // The longer of the two texts decides. A name of 12 and a type name of 51 characters give the
    // warning and no request; at 49 neither happens.
    if (longest >= 50)
        uiTips(tt(QStringLiteral("标签文字长度不超过50个字符"))); // not awaited
    if (longest > 50)
        co_return std::nullopt;
    Json body = Json::object();
    body["id"] = jsonOf(id);
    body["name"] = name.toStdString();
    body["type_name"] = typeName.toStdString();
    const auto answer = co_await apiRequest<IdEntity>(Method::POST, QStringLiteral("base/customer/label"),
                                                      Json::object(), std::move(body));
    if (!answer.ok)
        co_return std::nullopt;
    co_return answer.data;
}

QCoro::Task<bool> CustLabelModel::updateTypeName(QString foreName, QString newName)
{
    // The type is addressed by its present name and not by an id, so foreName must be the text as
    // stored.
    Json body = Json::object();
    body["fore_name"] = foreName.toStdString();
    body["new_name"] = newName.toStdString();
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/customer/label_type"),
                                                  Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> CustLabelModel::deleteLabel(qint64 id)
{
    Json body{{"id", id}};
    const auto answer = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/customer/label"), Json::object(),
                                                  std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<Json>> CustLabelModel::searchCustLabel(qint64 labelId)
{
    Json query{{"label_id", labelId}};
    // The data object is passed on unparsed, leaving its keys for the caller to read.
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("base/customer/search_label"), std::move(query)));
}
