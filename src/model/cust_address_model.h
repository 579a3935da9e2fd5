#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/other/analysis_address_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The delivery addresses of one customer, and the parser of a pasted address text. All static;
// a failed request has shown a toast and gives the empty result.
class CustAddressModel
{
public:
    CustAddressModel() = delete;

    // Nothing is sent for no partner (no addresses). None when the request failed, so that a
    // customer's addresses are never taken as none.
    static QCoro::Task<std::optional<QList<CustomerAddressData>>> loadAddressList(std::optional<qint64> tpId);
    // The new address's id ("address_id"), or none.
    static QCoro::Task<std::optional<qint64>> postAddress(CustomerAddressData address);
    static QCoro::Task<bool> delAddress(qint64 addressId);
    // Names, phone numbers and the address recognised in the text, or none.
    static QCoro::Task<std::optional<AnalysisAddressData>> analysisAddress(QString text);
};
