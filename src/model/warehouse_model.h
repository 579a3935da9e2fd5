#pragma once

#include "entity/base/whse_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The firm's warehouses.
class WarehouseModel
{
public:
    WarehouseModel() = delete;

    struct ListArgs
    {
        std::optional<qint64> id;
        int page = 1;
        int pageSize = 40;
        QString q;
        bool skipPower = false;
    };
    // One page of warehouses; empty when the request fails.
    static QCoro::Task<QList<WhseData>> loadList(ListArgs args);
    static QCoro::Task<QList<WhseData>> loadList();
    // As loadList, but none after a failure.
    static QCoro::Task<std::optional<QList<WhseData>>> tryLoadList(ListArgs args);
    // True when deleted; the firm's warehouse list is then reloaded. A refusal shows a tips dialog.
    static QCoro::Task<bool> deleteData(qint64 id);

    struct SaveArgs
    {
        QString address;
        std::optional<qint64> id;
        bool status = true;
        QString tel;
    };
    // The saved warehouse (the firm's list is then reloaded); none when refused before sending,
    // not confirmed or failed.
    static QCoro::Task<std::optional<WhseData>> saveWhseInfo(QString name, SaveArgs args);
    static QCoro::Task<std::optional<WhseData>> saveWhseInfo(QString name);

    // Replaces Firm::warehouseList with the first 1000 warehouses once they arrive (not awaited by
    // the callers that start it); a failure keeps the list.
    static QCoro::Task<void> reloadFirmList();
};
