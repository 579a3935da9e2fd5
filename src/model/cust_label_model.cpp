#include "model/cust_label_model.h"

#include "network/http_utils.h"
#include "util/translate.h"

namespace {

QCoro::Task<bool> send(Method method, QString path, Json query, std::optional<Json> body)
{
    bool ok = false;
    RequestArgs<Json> req;
    req.getParam = std::move(query);
    req.postParam = std::move(body);
    req.onSuccess = [&ok](const std::optional<Json> &, qint64) { ok = true; };
    co_await HttpUtils::instance().requestNetwork<Json>(method, path, std::move(req));
    co_return ok;
}

} // namespace

QCoro::Task<QList<LabelGroupData>> CustLabelModel::loadLabelGroupList()
{
    QList<LabelGroupData> rows;
    RequestArgs<LabelGroupEntity> req;
    req.onSuccess = [&rows](const std::optional<LabelGroupEntity> &e, qint64) {
        if (e && e->data)
            rows = *e->data;
    };
    co_await HttpUtils::instance().requestNetwork<LabelGroupEntity>(
        Method::GET, QStringLiteral("base/customer/label_group"), std::move(req));
    co_return rows;
}

QCoro::Task<QList<CustomerLabelData>> CustLabelModel::loadCustLabel(qint64 tpId)
{
    QList<CustomerLabelData> rows;
    RequestArgs<CustomerLabelEntity> req;
    req.getParam = Json{{"tp_id", tpId}};
    req.onSuccess = [&rows](const std::optional<CustomerLabelEntity> &e, qint64) {
        if (e && e->data)
            rows = *e->data;
    };
    co_await HttpUtils::instance().requestNetwork<CustomerLabelEntity>(Method::GET,
                                                                       QStringLiteral("base/customer/label"),
                                                                       std::move(req));
    co_return rows;
}

QCoro::Task<std::optional<IdEntity>> CustLabelModel::postLabel(QString name, QString typeName,
                                                               std::optional<qint64> id)
{
    // Only a warning: the label trees bound their own inputs, and the server has the last word.
    if (name.length() >= 50 || typeName.length() >= 50)
        uiTips(tt(QStringLiteral("标签文字长度不超过50个字符"))); // not awaited
    Json body = Json::object();
    body["id"] = jsonOf(id);
    body["name"] = name.toStdString();
    body["type_name"] = typeName.toStdString();
    std::optional<IdEntity> answer;
    RequestArgs<IdEntity> req;
    req.postParam = std::move(body);
    req.onSuccess = [&answer](const std::optional<IdEntity> &e, qint64) { answer = e; };
    co_await HttpUtils::instance().requestNetwork<IdEntity>(Method::POST, QStringLiteral("base/customer/label"),
                                                            std::move(req));
    co_return answer;
}

QCoro::Task<bool> CustLabelModel::updateTypeName(QString foreName, QString newName)
{
    Json body = Json::object();
    body["fore_name"] = foreName.toStdString();
    body["new_name"] = newName.toStdString();
    co_return co_await send(Method::POST, QStringLiteral("base/customer/label_type"), Json::object(),
                            std::move(body));
}

QCoro::Task<bool> CustLabelModel::deleteLabel(qint64 id)
{
    Json body{{"id", id}};
    co_return co_await send(Method::DELETE, QStringLiteral("base/customer/label"), Json::object(), std::move(body));
}

QCoro::Task<std::optional<Json>> CustLabelModel::searchCustLabel(qint64 labelId)
{
    Json query{{"label_id", labelId}};
    const std::optional<Json> answer = co_await HttpUtils::instance().requestData<Json>(
        Method::GET, QStringLiteral("base/customer/search_label"), nullptr, std::move(query));
    if (!answer || !answer->is_object())
        co_return std::nullopt;
    const auto it = answer->find("data");
    if (it == answer->end() || !it->is_object())
        co_return std::nullopt;
    co_return *it;
}
