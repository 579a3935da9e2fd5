#pragma once

#include <QString>
#include <QStringList>

// Small fixed lists of display names shared by several screens. Each is built anew, translated
// at the moment it is read; a text's position in its list is the code screens store and send.

// How an expense attached to a purchase or sales bill is settled with the trading partner:
// 0 advanced by us for the partner, 1 advanced by the partner for us, 2 our own cost.
QStringList ExpenseTypes();
// Settlement states: 0 not settled, 1 partly settled, 2 settled, 3 all.
QStringList SETT_LIST();
// A bill's settlement state as shown beside it: empty for receipts and payments (types 13 and 14),
// which settle others, and for a state outside 0 to 2.
QString billSettleName(qint64 typeId, qint64 settle);
// Where a bill came from: 0 entered here, 1 the online shop, 2 all.
QStringList SRC_LIST();
// The product name for the current interface language.
QString APP_NAME();
