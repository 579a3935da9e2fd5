#pragma once

#include "demo/demo_db.h"
#include "entity/bill/bill_info_entity.h"

// The open bills a saved payment or receipt settles, as "bill/info" answers them.
namespace DemoPhoneReceipt {
// Empty for every other type.
QList<BillInfoDataWriteOff> writeOffsOf(DemoDb &db, qint64 typeId, const Json &doc);
} // namespace DemoPhoneReceipt
