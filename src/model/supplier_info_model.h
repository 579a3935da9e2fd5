#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/supplier_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/life_guard.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// What the supplier editor edits; filled once from a record, read by the save.
class SupplierInfoModel : public QObject
{
    Q_OBJECT
public:
    explicit SupplierInfoModel(QObject *parent = nullptr);

    QString nameText;
    QString telText;
    QString iniDebtText = QStringLiteral("0.0");
    QString discountText;
    QString commentText;
    QString emailText;
    bool status = true;
    std::optional<AcntTotalData> accountTotal;
    QList<CustomerLabelData> labelList;

    // Fills the model from the record and, when it has an id, its totals and labels.
    QCoro::Task<void> loadSupplierInfo(std::optional<SupplierData> supplier);
    // Saves (id none for a new supplier) when the user may change trading partners and the opening
    // payable is within 999999999; the saved supplier, or none (the reason shown).
    QCoro::Task<std::optional<SupplierData>> saveSupplierInfo(std::optional<qint64> id);

Q_SIGNALS:
    void changed();

private:
    LifeGuard m_life;
};
