#pragma once

#include <QString>
#include <QVariant>

// What the service models share beside their requests: the bill a refusal points at, and the
// choice its dialog closed with.

// Opens a bill that blocks a change, without waiting for it to close: the desktop layout opens
// the bill form of its type ("BillForm"), the phone layout the bill page ("BillInfoPage"); both
// take {"typeId": bill type, "billId": bill id}.
void openBlockingBill(qint64 typeId, qint64 billId);

// The choice a refusal dialog closed with ("" when it was closed without one).
QString dialogChoice(const QVariant &closedWith);
