#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/id_entity.h"
#include "entity/base/label_group_entity.h"
#include "util/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Labels of customers and suppliers and their groups; a group lives as long as labels carry its
// name. All static; a failed request has shown the client's toast and gives the empty result.
class CustLabelModel
{
public:
    CustLabelModel() = delete;

    static QCoro::Task<QList<LabelGroupData>> loadLabelGroupList();
    // The labels of one partner, in the answer's order; none when the request failed, so that a
    // partner's labels are never taken as none.
    static QCoro::Task<std::optional<QList<CustomerLabelData>>> loadCustLabel(qint64 tpId);
    // Adds a label (no id) or renames one; the answer, whose data holds the label's id. A name or
    // type name of 50 characters gets the length tips; a longer one gets them and is not sent.
    static QCoro::Task<std::optional<IdEntity>> postLabel(QString name, QString typeName,
                                                          std::optional<qint64> id = std::nullopt);
    // Renames a group for all its labels.
    static QCoro::Task<bool> updateTypeName(QString foreName, QString newName);
    static QCoro::Task<bool> deleteLabel(qint64 id);
    // Who carries a label ("tp_name", and "type" 0 for a supplier), or none.
    static QCoro::Task<std::optional<Json>> searchCustLabel(qint64 labelId);
};
