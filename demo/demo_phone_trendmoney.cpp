// The money accounts' totals of a period, over all of them and one row per account, as the phone
// account in/out page asks: what the placed bills of the period and institution booked on the
// settlement accounts (codes from "10").
#include "demo/demo_bills.h"

#include <QHash>
#include <QSqlQuery>

#include <map>

namespace DemoBills {

namespace {

struct AccountSum
{
    double receipt = 0, pay = 0;
    qint64 shopId = 0;
};

// The sums per settlement account of the bills the query's period and institution take.
std::map<QString, AccountSum> accountSums(DemoDb &db, const DemoCall &call)
{
    QHash<qint64, qint64> placed; // bill id -> institution
    for (const Saved &b : filteredBills(db, call, false))
        if (b.status >= 1)
            placed.insert(b.id, b.shopId);
    std::map<QString, AccountSum> sums;
    QSqlQuery q = db.exec(QStringLiteral("SELECT bill_id, code, amount FROM bill_money ORDER BY rowid"));
    while (q.next()) {
        const qint64 bill = q.value(0).toLongLong();
        const QString code = q.value(1).toString();
        if (!placed.contains(bill) || !code.startsWith(QStringLiteral("10")))
            continue;
        AccountSum &s = sums[code];
        const double amount = q.value(2).toDouble();
        (amount > 0 ? s.receipt : s.pay) += amount > 0 ? amount : -amount;
        s.shopId = placed.value(bill);
    }
    return sums;
}

DemoAnswer cashTotal(DemoCall &call)
{
    double receipt = 0, pay = 0;
    for (const auto &[code, s] : accountSums(call.db, call)) {
        receipt += s.receipt;
        pay += s.pay;
    }
    receipt = DemoJson::roundMoney(receipt);
    pay = DemoJson::roundMoney(pay);
    return ok(Json{{"receipt_total", receipt}, {"pay_total", pay}, {"total", DemoJson::roundMoney(receipt - pay)}});
}

DemoAnswer cashAccount(DemoCall &call)
{
    QList<Json> rows;
    for (const auto &[code, s] : accountSums(call.db, call)) {
        const QString name =
            call.db.scalar(QStringLiteral("SELECT name FROM subject WHERE code = ?"), {code}).toString();
        rows << Json{{"subject_code", code.toStdString()},
                     {"subject_name", name.toStdString()},
                     {"receipt_total", DemoJson::roundMoney(s.receipt)},
                     {"pay_total", DemoJson::roundMoney(s.pay)},
                     {"shop_id", s.shopId},
                     {"shop_name", recordName(call.db, QStringLiteral("shop"), s.shopId).toStdString()}};
    }
    return ok(std::move(rows));
}

} // namespace

void installPhoneTrendMoneyPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("report/cash/total"), DemoAccess::SignedIn, cashTotal);
    service.route(QStringLiteral("GET"), QStringLiteral("report/cash/account"), DemoAccess::SignedIn, cashAccount);
}

} // namespace DemoBills
