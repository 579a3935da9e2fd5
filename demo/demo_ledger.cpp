#include "demo/demo_bills.h"

#include <algorithm>

namespace DemoBills {

namespace {

// A money line belongs to the subject asked for, or to one of its sub-accounts (a code that
// extends it); an empty code names no subject.
bool ofSubject(const QString &lineCode, const QString &asked)
{
    return !asked.isEmpty() && lineCode.startsWith(asked);
}

// The money lines of the placed bills of the query's period and institution that moved the
// subject, oldest bill first. An amount on a money account carries the direction the money
// went, as the account balances count it; a line of any other subject keeps its amount.
QList<Json> ledgerRows(DemoDb &db, const DemoCall &call)
{
    const QString code = call.text("subject_code");
    QList<Saved> bills = filteredBills(db, call, false);
    bills.removeIf([](const Saved &b) { return b.status < 1; });
    std::stable_sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) {
        return a.date != b.date ? a.date < b.date : a.id < b.id;
    });
    const qint64 firmId = call.user ? call.user->firmId : 0;
    QList<Json> rows;
    qint64 lineId = 0;
    for (const Saved &b : bills) {
        const QString shopName = recordName(db, QStringLiteral("shop"), b.shopId);
        for (const Json &s : list(b.doc, "subject")) {
            const QString lineCode = text(s, "code");
            if (!ofSubject(lineCode, code))
                continue;
            const double money = num(s, "money");
            const double amount = lineCode.startsWith(QStringLiteral("10")) ? moneySign(b.typeId) * money : money;
            const QString comment = text(s, "comment");
            rows << Json{{"bill_id", b.id},
                         {"bill_type_id", b.typeId},
                         {"comment", (comment.isEmpty() ? text(b.doc, "comment") : comment).toStdString()},
                         {"create_time", (b.accountTime.isEmpty() ? b.createTime : b.accountTime).toStdString()},
                         {"firm_id", firmId},
                         {"id", ++lineId},
                         {"shop_id", b.shopId},
                         {"subject_code", lineCode.toStdString()},
                         {"subject_name", text(s, "name").toStdString()},
                         {"shop_name", shopName.toStdString()},
                         {"total", DemoJson::roundMoney(amount)},
                         {"tp_id", b.tpId},
                         {"bill_date", b.date.toStdString()},
                         {"bill_code", b.code.toStdString()}};
        }
    }
    return rows;
}

} // namespace

void installLedgerPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/finance/detail"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return pageOf(ledgerRows(call.db, call), call, 50); });
}

} // namespace DemoBills
