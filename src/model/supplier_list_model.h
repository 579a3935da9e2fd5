#pragma once

#include "entity/base/supplier_entity.h"
#include "model/cust_list_model.h"
#include "util/json.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Named arguments of SupplierListModel::loadList.
struct SupplierListArgs
{
    std::optional<bool> gridSortAsc;
    std::optional<QString> gridSortField;
    std::optional<qint64> id;
    std::optional<qint64> labelId;
    std::optional<qint64> pageSize; // kept for later calls
    std::optional<QString> searchStr;
};

// Sort and query of one supplier list.
class SupplierListModel : public QObject
{
    Q_OBJECT
public:
    explicit SupplierListModel(QObject *parent = nullptr);

    qint64 pageSize = 20;
    Json query = Json::object();
    bool sortAsc = false;
    QList<TpSortOption> sortList;
    int sortIndex = 0;

    // GET "base/supplier/list"; none when the request failed (the client's toast said why).
    QCoro::Task<std::optional<QList<SupplierData>>> loadList(qint64 page, SupplierListArgs args = {});

Q_SIGNALS:
    void changed();
};
