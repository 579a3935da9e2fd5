#pragma once

// The stock rows that several demo paths answer from: the stock warning list and the batch
// expiry query, and the dashboard's warnings built on them.

#include "demo/demo_db.h"
#include "demo/demo_json.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace DemoBills {

// The goods with a limit, per warehouse (whseId 0: every one), whose stock plus ordered stock
// breaks it, as the stock warning list's rows; kind "lower" keeps the shortages, "upper" the
// overstocks, anything else both.
QList<Json> stockWarnRows(DemoDb &db, const QString &kind, qint64 whseId);
// The batches on hand of the goods kept with a shelf life in a warehouse (0: every one), one row
// per goods, warehouse and batch as the batch expiry query's rows, with the days left counted
// from today; state 1 keeps the expired and near expiry, 2 the expired, 3 near expiry, else all.
QList<Json> batchExpRows(DemoDb &db, qint64 state, qint64 whseId);

// A batch's production and expiry dates ("yyyy-MM-dd", empty when unknown).
struct BatchDates
{
    QString prod, exp;
};
// The dates the saved bills gave each batch of each goods, by goods id and batch code.
QMap<QPair<qint64, QString>, BatchDates> savedBatchDates(DemoDb &db);
// A batch's dates: the ones a bill gave it, else the production date its code ends with
// ("B20261101"); without an expiry date, the production date plus the goods' shelf-life days.
BatchDates batchDatesOf(const QMap<QPair<qint64, QString>, BatchDates> &saved, const Json &goods, const QString &batch);

} // namespace DemoBills
