#include "demo/demo_bills.h"

#include <map>

namespace DemoBills {

namespace {

struct SubjectTotal
{
    QString name;
    double total = 0;
};

// The firm's subjects, each with what the placed bills of the query's period and institution
// booked on it: the sum of its ledger lines, a money account's lines carrying the direction the
// money went. A code the bills used that is no subject of the firm gets a line of its own. By
// code, as the statements list them.
QList<Json> totalRows(DemoDb &db, const DemoCall &call)
{
    std::map<QString, SubjectTotal> totals;
    QSqlQuery q = db.exec(QStringLiteral("SELECT code, name FROM subject"));
    while (q.next())
        totals[q.value(0).toString()].name = q.value(1).toString();

    QList<Saved> bills = filteredBills(db, call, false);
    bills.removeIf([](const Saved &b) { return b.status < 1; });
    for (const Saved &b : bills) {
        for (const Json &s : list(b.doc, "subject")) {
            const QString code = text(s, "code");
            if (code.isEmpty())
                continue;
            const double money = num(s, "money");
            SubjectTotal &t = totals[code];
            if (t.name.isEmpty())
                t.name = text(s, "name");
            t.total += code.startsWith(QStringLiteral("10")) ? moneySign(b.typeId) * money : money;
        }
    }
    const qint64 shop = call.integer("shop_id");
    QList<Json> rows;
    for (const auto &[code, t] : totals)
        rows << Json{{"shop_id", shop},
                     {"subject_code", code.toStdString()},
                     {"subject_name", t.name.toStdString()},
                     {"total", DemoJson::roundMoney(t.total)}};
    return rows;
}

} // namespace

void installFinanceTotalPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/finance/total"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return pageOf(totalRows(call.db, call), call, 40); });
}

} // namespace DemoBills
