#include "model/cust_address_model.h"

#include "network/http_utils.h"

QCoro::Task<QList<CustomerAddressData>> CustAddressModel::loadAddressList(std::optional<qint64> tpId)
{
    QList<CustomerAddressData> rows;
    if (!tpId)
        co_return rows;
    RequestArgs<CustomerAddressEntity> req;
    req.getParam = Json{{"tp_id", *tpId}};
    req.onSuccess = [&rows](const std::optional<CustomerAddressEntity> &e, qint64) {
        if (e && e->data)
            rows = *e->data;
    };
    co_await HttpUtils::instance().requestNetwork<CustomerAddressEntity>(
        Method::GET, QStringLiteral("base/customer/address"), std::move(req));
    co_return rows;
}

QCoro::Task<std::optional<qint64>> CustAddressModel::postAddress(CustomerAddressData address)
{
    std::optional<qint64> id;
    RequestArgs<Json> req;
    req.postParam = Json{{"address", address.toJson()}};
    req.onSuccess = [&id](const std::optional<Json> &answer, qint64) {
        if (!answer || !answer->is_object())
            return;
        const auto data = answer->find("data");
        if (data == answer->end() || !data->is_object())
            return;
        const auto it = data->find("address_id");
        if (it != data->end() && it->is_number_integer())
            id = it->get<qint64>();
    };
    co_await HttpUtils::instance().requestNetwork<Json>(Method::POST, QStringLiteral("base/customer/address"),
                                                        std::move(req));
    co_return id;
}

QCoro::Task<bool> CustAddressModel::delAddress(qint64 addressId)
{
    bool ok = false;
    RequestArgs<Json> req;
    req.postParam = Json{{"address_id", addressId}};
    req.onSuccess = [&ok](const std::optional<Json> &, qint64) { ok = true; };
    co_await HttpUtils::instance().requestNetwork<Json>(Method::DELETE, QStringLiteral("base/customer/address"),
                                                        std::move(req));
    co_return ok;
}

QCoro::Task<std::optional<AnalysisAddressData>> CustAddressModel::analysisAddress(QString text)
{
    std::optional<AnalysisAddressData> parsed;
    RequestArgs<AnalysisAddressEntity> req;
    req.getParam = Json{{"address", text.toStdString()}};
    req.onSuccess = [&parsed](const std::optional<AnalysisAddressEntity> &e, qint64) {
        if (e)
            parsed = e->data;
    };
    // The toast's own duration rather than the client's longer one: the editor follows with its
    // own message.
    req.onErr = [](std::optional<qint64>, const std::optional<QString> &msg, const std::optional<AnalysisAddressEntity> &) {
        if (msg)
            uiToast(*msg);
    };
    co_await HttpUtils::instance().requestNetwork<AnalysisAddressEntity>(
        Method::GET, QStringLiteral("base/cloud/address"), std::move(req));
    co_return parsed;
}
