// The customer blocks of the dashboard: debts, lost customers and birthdays, from the demo's
// customers and the bills placed with them.
#include "demo/demo_accounts.h"
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

Json customerRow(const Json &tp)
{
    return Json{{"id", whole(tp, "id")},
                {"name", text(tp, "name").toStdString()},
                {"tel", text(tp, "tel").toStdString()},
                {"img", text(tp, "img").toStdString()}};
}

// What each customer owes as its statement reads it: the opening debt and every placed bill.
DemoAnswer customerDebts(DemoCall &call)
{
    const QList<Saved> bills = savedBills(call.db);
    QList<std::pair<double, Json>> owing;
    for (const Json &tp : DemoParties::partnersOf(call.db, DemoParties::kCustomerSide)) {
        const qint64 id = whole(tp, "id");
        double debt = num(tp, "ini_debt");
        for (const Saved &b : bills)
            if (b.status >= 1 && b.tpId == id && partnerSide(b.typeId) == DemoParties::kCustomerSide)
                debt += accountEffect(b).debt();
        if (debt > 0.005) {
            Json row = customerRow(tp);
            row["debt"] = money(debt);
            owing.emplaceBack(debt, row);
        }
    }
    // The largest debts first.
    std::stable_sort(owing.begin(), owing.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    Json rows = Json::array();
    for (const auto &[debt, row] : owing)
        rows.push_back(row);
    return ok(rows);
}

// Customers on the books before "start_time" with no placed bill dated from that day to "end_time".
DemoAnswer lostCustomers(DemoCall &call)
{
    const QString start = call.text("start_time").left(19);
    if (start.isEmpty())
        refuse(-1, QStringLiteral("参数错误：start_time"));
    const QString end = call.text("end_time", QStringLiteral("9999-12-31 23:59:59")).left(19);
    const QList<Saved> bills = savedBills(call.db);
    QList<Json> rows;
    for (const Json &tp : DemoParties::partnersOf(call.db, DemoParties::kCustomerSide)) {
        const QString created = text(tp, "create_time").left(19);
        if (created.isEmpty() || created >= start)
            continue;
        const qint64 id = whole(tp, "id");
        const bool traded = std::any_of(bills.cbegin(), bills.cend(), [&](const Saved &b) {
            return b.status >= 1 && b.tpId == id && partnerSide(b.typeId) == DemoParties::kCustomerSide &&
                   b.date >= start.left(10) && b.date <= end.left(10);
        });
        if (traded)
            continue;
        Json row = customerRow(tp);
        row["create_time"] = created.toStdString();
        rows << row;
    }
    return pageOf(rows, call, 5);
}

// Days from today to the next return of a birthday ("yyyy-MM-dd"); none for a text that is no
// date. A 29 February falls on 28 February in other years.
std::optional<qint64> daysToBirthday(const QString &birthday, const QDate &today)
{
    const QDate born = QDate::fromString(birthday.left(10), Qt::ISODate);
    if (!born.isValid())
        return std::nullopt;
    const auto onYear = [&](int year) {
        QDate d(year, born.month(), born.day());
        return d.isValid() ? d : QDate(year, born.month(), 28);
    };
    QDate next = onYear(today.year());
    if (next < today)
        next = onYear(today.year() + 1);
    return today.daysTo(next);
}

// Customers whose birthday comes within the firm's "birthday_ahead" days, today first.
DemoAnswer birthdayCustomers(DemoCall &call)
{
    const Json config = DemoAccounts::firmConfig(call.db);
    const qint64 ahead = whole(config, "birthday_ahead", 7);
    const QDate today = QDate::currentDate();
    QList<std::pair<qint64, Json>> coming;
    for (const Json &tp : DemoParties::partnersOf(call.db, DemoParties::kCustomerSide)) {
        const QString birthday = text(tp, "birthday");
        const std::optional<qint64> days = daysToBirthday(birthday, today);
        if (!days || *days > ahead)
            continue;
        Json row = customerRow(tp);
        row["birthday"] = birthday.left(10).toStdString();
        coming.emplaceBack(*days, row);
    }
    std::stable_sort(coming.begin(), coming.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Json> rows;
    for (const auto &[days, row] : coming)
        rows << row;
    return pageOf(rows, call, 5);
}

} // namespace

void installHomeCustomerPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/customer_debt"), DemoAccess::SignedIn,
                  customerDebts);
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/customer_lost"), DemoAccess::SignedIn,
                  lostCustomers);
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/customer_birthday"), DemoAccess::SignedIn,
                  birthdayCustomers);
}

} // namespace DemoBills
