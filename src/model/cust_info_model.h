#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_label_entity.h"
#include "entity/base/img_data.h"
#include "entity/base/price_level_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/life_guard.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// What the customer editor edits: its input fields are bound to the texts, its pickers set the
// rest. Filled once from a record, read by the save.
class CustInfoModel : public QObject
{
    Q_OBJECT
public:
    explicit CustInfoModel(QObject *parent = nullptr);

    QString nameText;
    QString emailText;
    QString telText;
    QString iniDebtText = QStringLiteral("0.0");
    QString discountText; // empty means 1
    QString settleDaysText = QStringLiteral("30");
    QString commentText;
    QString birthday;
    bool status = true;
    ImgData image;
    QList<CustomerLabelData> labelList;
    QList<CustomerAddressData> addrList;
    qint64 points = 0;
    std::optional<AcntTotalData> accountTotal;
    bool sys = false;
    std::optional<qint64> ownerId;
    QString ownerName;
    std::optional<PriceLevelData> priceLevel;

    // GET "base/customer/list" for one id: the customer, or none.
    static QCoro::Task<std::optional<CustomerData>> loadCustomerInfo(qint64 id);
    // Fills the model from the record, then its totals, labels, addresses and points one after
    // the other; nothing for none.
    QCoro::Task<void> copyCustomerInfo(std::optional<CustomerData> customer);
    // Checks and saves (id none for a new customer); the saved customer, or none when a check
    // stopped it or the server refused it (the message shown).
    QCoro::Task<std::optional<CustomerData>> saveCustomerInfo(std::optional<qint64> id);

    // The labels and the addresses of a stored customer are read apart from its record and sent
    // back whole with it: a save must neither go out before they are in nor send them empty after
    // their reading failed.
    bool partsLoading() const { return m_partsLoading; }
    bool partsFailed() const { return !m_labelsRead || !m_addressesRead; }
    // Reads the parts that failed again (id: the stored customer). Addresses added here since stay
    // after the stored ones; labels picked since stay as picked. True when every part is in.
    QCoro::Task<bool> reloadFailedParts(qint64 id);
    // The user's choice of labels: what the customer gets, whatever was read before.
    void setLabels(QList<CustomerLabelData> labels);
    // The addresses as the server has them now, followed by those added here and not stored yet.
    void setStoredAddresses(QList<CustomerAddressData> addresses);

Q_SIGNALS:
    void changed();

private:
    // The name of a partner that already has the phone number, "" for none, none on failure.
    QCoro::Task<std::optional<QString>> checkDuplicate(std::optional<qint64> id);

    // The level the record carried when it named none of the firm's levels: saved unchanged.
    std::optional<qint64> m_unlistedLevelId;
    bool m_partsLoading = false;
    bool m_labelsRead = true;
    bool m_addressesRead = true;
    LifeGuard m_life;
};
