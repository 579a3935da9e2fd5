#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What the service models share beside their requests: the bill a refusal points at, and the
// choice its dialog closed with.

// Opens a bill that blocks a change, without waiting for it to close: the desktop layout opens
// the bill form of its type ("BillForm"), the phone layout the bill page ("BillInfoPage"); both
// take {"typeId": bill type, "billId": bill id}.
void openBlockingBill(qint64 typeId, qint64 billId);

// The choice a refusal dialog closed with ("" when it was closed without one).
QString dialogChoice(const QVariant &closedWith);

// The id of a chosen record for a list query: none when nothing is chosen or the record has no id.
// Records keep their id either as a required field or as an optional one.
template <class T> std::optional<qint64> idOf(const std::optional<T> &record)
{
    if (!record)
        return std::nullopt;
    if constexpr (requires { record->id.optional(); })
        return record->id.optional();
    else
        return record->id;
}

// The ids of the chosen records that have one, in their order.
template <class T> QList<qint64> idsOf(const QList<T> &records)
{
    QList<qint64> ids;
    for (const T &r : records) {
        if constexpr (requires { r.id.optional(); }) {
            if (r.id.isSet())
                ids << r.id.get();
        } else if (r.id) {
            ids << *r.id;
        }
    }
    return ids;
}
