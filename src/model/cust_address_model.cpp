/*
 * Reads, adds and deletes a customer's delivery addresses through one service path, told apart by
 * the HTTP method, and has a pasted text split into address parts by another. Each call stands
 * alone and keeps nothing, so a caller holding a list must update it after adding or deleting.
 */
#include "model/cust_address_model.h"

#include "network/api_request.h"

QCoro::Task<std::optional<QList<CustomerAddressData>>> CustAddressModel::loadAddressList(std::optional<qint64> tpId)
{
    // No partner is a valid case with a known answer, so it gives an empty list and not the none
    // of a failure.
    if (!tpId)
        co_return QList<CustomerAddressData>{};
    Json query{{"tp_id", *tpId}};
    const auto answer = co_await apiRequest<CustomerAddressEntity>(
        Method::GET, QStringLiteral("base/customer/address"), std::move(query));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

QCoro::Task<std::optional<qint64>> CustAddressModel::postAddress(CustomerAddressData address)
{
    Json body{{"address", address.toJson()}};
    const std::optional<Json> data = dataObject(co_await apiRequest<Json>(
        Method::POST, QStringLiteral("base/customer/address"), Json::object(), std::move(body)));
    if (!data)
        co_return std::nullopt;
    const auto it = data->find("address_id");
    // An id that is missing or not an integer is reported as none, just like a failed request, so
    // get is never called on another type.
    if (it == data->end() || !it->is_number_integer())
        co_return std::nullopt;
    co_return it->get<qint64>();
}

QCoro::Task<bool> CustAddressModel::delAddress(qint64 addressId)
{
    Json body{{"address_id", addressId}};
    const auto answer = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/customer/address"),
                                                  Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<AnalysisAddressData>> CustAddressModel::analysisAddress(QString text)
{
    Json query{{"address", text.toStdString()}};
    const auto answer =
        co_await apiRequest<AnalysisAddressEntity>(Method::GET, QStringLiteral("base/cloud/address"), std::move(query),
                                                   std::nullopt, {.failure = FailureShown::ByCaller});
    // The toast's own duration rather than the client's longer one: the editor follows with its
    // own message.
    if (!answer.ok && answer.msg)
        uiToast(*answer.msg);
    co_return dataRecord(answer);
}
