#include "demo/demo_bills.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace DemoBills {

namespace {

// One movement of money on a settlement account, as the placed bill booked it: a positive amount
// came in, a negative one went out.
struct Movement
{
    const Saved *bill = nullptr;
    QString code;
    double amount = 0;
    qint64 line = 0; // the booking's order, which keeps two lines of one bill apart
};

// The movements of the bills of the query's period and institution on the settlement accounts,
// narrowed to the asked account and its sub-accounts when the query names one.
QList<Movement> movements(DemoDb &db, const DemoCall &call, const QList<Saved> &bills, bool byAccount)
{
    QHash<qint64, const Saved *> placed;
    for (const Saved &b : bills)
        if (b.status >= 1)
            placed.insert(b.id, &b);
    const QString asked = byAccount ? call.text("subject_code") : QString();
    QList<Movement> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT rowid, bill_id, code, amount FROM bill_money ORDER BY rowid"));
    while (q.next()) {
        const Saved *bill = placed.value(q.value(1).toLongLong());
        const QString code = q.value(2).toString();
        if (!bill || !code.startsWith(QStringLiteral("10")) || (!asked.isEmpty() && !code.startsWith(asked)))
            continue;
        out << Movement{bill, code, q.value(3).toDouble(), q.value(0).toLongLong()};
    }
    return out;
}

QString subjectName(DemoDb &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT name FROM subject WHERE code = ?"), {code}).toString();
}

// The report's rows: the movements summed by what the query groups by (the day, the institution,
// the account, each booking line of a bill), in that order; the balance is what came in less what
// went out.
QList<Json> cashRows(DemoDb &db, const DemoCall &call)
{
    const bool byDate = groupedBy(call, "grp_date"), byShop = groupedBy(call, "grp_shop"),
               bySub = groupedBy(call, "grp_sub"), byDetail = groupedBy(call, "grp_detail");
    const QList<Saved> bills = filteredBills(db, call, false);
    using Key = std::tuple<QString, qint64, QString, qint64>;
    struct Sum
    {
        const Movement *first = nullptr;
        double receipt = 0, pay = 0;
    };
    const QList<Movement> moved = movements(db, call, bills, true);
    std::map<Key, Sum> sums;
    for (const Movement &m : moved) {
        const Key key{byDate || byDetail ? m.bill->date : QString(), byShop ? m.bill->shopId : 0,
                      bySub ? m.code : QString(), byDetail ? m.line : 0};
        Sum &s = sums[key];
        if (!s.first)
            s.first = &m;
        (m.amount > 0 ? s.receipt : s.pay) += m.amount > 0 ? m.amount : -m.amount;
    }
    QList<Json> rows;
    for (const auto &[key, s] : sums) {
        const Saved &b = *s.first->bill;
        const double receipt = DemoJson::roundMoney(s.receipt), pay = DemoJson::roundMoney(s.pay);
        Json row{{"balance", DemoJson::roundMoney(receipt - pay)}, {"pay_total", pay}, {"receipt_total", receipt}};
        if (byDate || byDetail)
            row["bill_date"] = b.date.toStdString();
        if (byShop) {
            row["shop_id"] = b.shopId;
            row["shop_name"] = recordName(db, QStringLiteral("shop"), b.shopId).toStdString();
        }
        if (bySub) {
            row["subject_code"] = s.first->code.toStdString();
            row["subject_name"] = subjectName(db, s.first->code).toStdString();
        }
        if (byDetail) {
            row["bill_type_id"] = b.typeId;
            row["create_time"] = (b.accountTime.isEmpty() ? b.createTime : b.accountTime).toStdString();
            row["comment"] = text(b.doc, "comment").toStdString();
            row["tp_name"] = partnerName(db, b.typeId, b.tpId).toStdString();
            row["bill_code"] = b.code.toStdString();
            row["bill_id"] = b.id;
        }
        rows << std::move(row);
    }
    sortRows(rows, call);
    return rows;
}

// The period's totals over every institution and account.
Json cashSum(DemoDb &db, const DemoCall &call)
{
    double receipt = 0, pay = 0;
    for (const Movement &m : movements(db, call, filteredBills(db, call, false), false))
        (m.amount > 0 ? receipt : pay) += m.amount > 0 ? m.amount : -m.amount;
    receipt = DemoJson::roundMoney(receipt);
    pay = DemoJson::roundMoney(pay);
    return Json{{"receipt_total", receipt}, {"pay_total", pay}, {"balance", DemoJson::roundMoney(receipt - pay)}};
}

} // namespace

void installFinanceCashPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/cash/list"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return pageOf(cashRows(call.db, call), call, 50); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/cash/list/sum"), DemoAccess::SignedIn,
                  [](DemoCall &call) { return ok(cashSum(call.db, call)); });
}

} // namespace DemoBills
