// What the other areas read of the parties' records.
#include "demo/demo_parties.h"

#include <cmath>

namespace DemoParties {

std::optional<Json> partner(DemoDb &db, qint64 id)
{
    if (id <= 0)
        return std::nullopt;
    return db.record(kPartnerKind, id);
}

// Gives -1 for a non-object, a missing or non-integer type, or a number that is neither side, so
// callers can compare without checks of their own.
int sideOf(const Json &partner)
{
    if (!partner.is_object() || !partner.contains("type") || !partner["type"].is_number_integer())
        return -1;
    // Compared at 64 bits before narrowing, so a huge number cannot wrap into a valid side.
    const qint64 type = partner["type"].get<qint64>();
    return type == kCustomerSide || type == kSupplierSide ? int(type) : -1;
}

QList<Json> partnersOf(DemoDb &db, int side)
{
    QList<Json> out;
    for (const Json &tp : db.records(kPartnerKind))
        if (sideOf(tp) == side)
            out << tp;
    return out;
}

void addDebt(DemoDb &db, qint64 id, double delta)
{
    auto tp = partner(db, id);
    if (!tp || !tp->is_object() || delta == 0)
        return;
    // A missing debt becomes null here and counts as 0. The sum is rounded to cents: 0.1 plus 0.2
    // is kept as 0.3.
    const Json &was = (*tp)["debt"];
    const double debt = was.is_number() ? was.get<double>() : 0.0;
    (*tp)["debt"] = std::round((debt + delta) * 100) / 100;
    // Rewrites the json column alone; the name column stays as it was.
    db.exec(QStringLiteral("UPDATE record SET json = ? WHERE kind = ? AND id = ?"),
            {textOfJson(*tp), kPartnerKind, id});
}

QString staffName(DemoDb &db, qint64 id)
{
    if (id <= 0)
        return {};
    return db.scalar(QStringLiteral("SELECT name FROM record WHERE kind = ? AND id = ?"), {kStaffKind, id}).toString();
}

} // namespace DemoParties
