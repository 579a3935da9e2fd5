#pragma once

// The rights of the signed-in user, checked in one place for every path: the action rights and
// the five data scopes of the user's staff record, the module rights of the module list, and the
// firm-level paths that only the main account or an administrator may use. The service runs
// check() before a handler and shape() on what the handler answers.

#include "demo/demo_service.h"

namespace DemoRights {

// Refuses (the ordinary failure code, with a message naming the missing right) a request the
// user has no right to.
void check(const DemoCall &call);

// Takes out of an answer what the user may not see: without "view_cost_price", cost prices and
// the figures made of them, purchase price levels and the amounts of purchase reports; rows
// outside the user's data scopes.
void shape(const DemoCall &call, Json &data);

// Whether the user may see and change a bill: one the user made or sells as staff, or any with
// "view_other_bill".
bool seesBill(const DemoUser &user, qint64 makerId, qint64 ownerId);

// Whether an id is inside one of the user's data scopes ("whse_list", "shop_list", ...).
// Goods ("attr_list") and partners ("tp_label_list", "spl_label_list", or "tp" for either side)
// are read from the database.
bool inScope(DemoDb &db, const DemoUser &user, const char *scope, qint64 id);

// The label of an action right as the staff editor shows it.
QString rightLabel(const char *right);

} // namespace DemoRights
