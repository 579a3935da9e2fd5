#pragma once

#include "demo/demo_db.h"

#include <QList>
#include <QString>

#include <optional>

// How the parties area keeps partners and staff, for the other areas to read: customers and
// suppliers are one kind "tp" in one id space (member "type": 1 customer, 0 supplier), staff the
// kind "owner".
namespace DemoParties {

inline constexpr int kCustomerSide = 1;
inline constexpr int kSupplierSide = 0;
inline const QString kPartnerKind = QStringLiteral("tp");
inline const QString kStaffKind = QStringLiteral("owner");

// The partner of an id, customer or supplier.
std::optional<Json> partner(DemoDb &db, qint64 id);
// 1 for a customer, 0 for a supplier, -1 for no such partner.
int sideOf(const Json &partner);
// The partners of one side, by id.
QList<Json> partnersOf(DemoDb &db, int side);
// Adds to what a partner owes (a customer) or is owed (a supplier); nothing for an unknown id.
void addDebt(DemoDb &db, qint64 id, double delta);
QString staffName(DemoDb &db, qint64 id);

} // namespace DemoParties
