// Customers' debts past their settlement period: a sales-side bill is overdue when it still
// leaves a debt and its date lies more than the period's days before today. The period is the
// query's "expire_days" when given, else the customer's own settlement days (none or 0: the
// customer has no overdue bills). Receipts count only on the bills they were paid with.
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include "demo/demo_json.h"

#include <QDate>

#include <algorithm>

namespace DemoBills {

namespace {

// Rounds the amounts put into the rows; the sums before that run on unrounded values.
constexpr auto money = DemoJson::roundMoney;
constexpr int kCustomers = 1;
// Half a cent of tolerance for sums of doubles: a rest of 0.004 counts as paid, a rest of 0.01 is
// still a debt.
constexpr double kCent = 0.005;

// Bills of these types are summed under "bill_expense" in the customer list, the others under
// "bill_total".
bool isExpense(qint64 typeId)
{
    return typeId == 15 || typeId == 16;
}

// The days a customer's bills may stay unpaid; none when they never fall due.
std::optional<qint64> periodOf(const DemoCall &call, const Json &tp)
{
    // A period in the query overrides the customer's own, even for one with no settlement days. A
    // negative one becomes 0, which makes every unpaid bill dated before today overdue.
    if (call.has("expire_days"))
        return std::max<qint64>(call.integer("expire_days"), 0);
    const qint64 days = whole(tp, "settle_days");
    return days > 0 ? std::optional(days) : std::nullopt;
}

// An overdue bill with its amounts; effect.total less effect.cash is what is still owed on it.
struct Overdue
{
    Saved bill;
    // Its cash is the settled amount from settledOf, not the one accountEffect gave.
    AccountEffect effect;
};

// The customer's overdue bills, oldest first. A bill is paid by the money paid with it and by
// what later receipts wrote off of it.
QList<Overdue> overdueBills(DemoDb &db, const QList<Saved> &bills, qint64 tpId, std::optional<qint64> period)
{
    QList<Overdue> out;
    if (!period)
        return out;
    // ISO dates sort as text in date order, so strings can be compared. With 30 days and today 31
    // March, due is 1 March: a bill of that day is not yet overdue, one of the day before is.
    const QString due = QDate::currentDate().addDays(-*period).toString(Qt::ISODate);
    for (const Saved &b : bills) {
        if (b.tpId != tpId || partnerSide(b.typeId) != kCustomers || b.date >= due)
            continue;
        AccountEffect e = accountEffect(b);
        // A bill with a zero or negative total leaves no debt to fall due.
        if (e.total <= kCent)
            continue;
        // Replaces the cash before the debt is tested; otherwise a bill of 100 with 40 paid at
        // once and 60 written off later would still be listed.
        e.cash = settledOf(db, b);
        if (e.total - e.cash > kCent)
            out << Overdue{b, e};
    }
    // The stable sort keeps bills of one date in the order they were read.
    std::stable_sort(out.begin(), out.end(),
                     [](const Overdue &a, const Overdue &b) { return a.bill.date < b.bill.date; });
    return out;
}

// Drops the bills with a status below 1, so they count neither as debts nor towards the last cash
// time.
QList<Saved> placedBills(DemoDb &db)
{
    QList<Saved> bills = savedBills(db);
    bills.removeIf([](const Saved &b) { return b.status < 1; });
    return bills;
}

// One row per customer with overdue bills, narrowed by "q" and sorted as asked.
QList<Json> expireRows(DemoDb &db, const DemoCall &call)
{
    // Read once and shared by all customers, rather than once for each.
    const QList<Saved> bills = placedBills(db);
    const QString q = call.text("q");
    QList<Json> rows;
    for (const Json &tp : DemoParties::partnersOf(db, kCustomers)) {
        if (!partnerMatches(tp, q))
            continue;
        const qint64 id = whole(tp, "id");
        const QList<Overdue> overdue = overdueBills(db, bills, id, periodOf(call, tp));
        if (overdue.isEmpty())
            continue;
        // Expenses are summed apart, but cash is one sum over both kinds: a total of 100, expenses
        // of 20 and cash of 50 give a debt of 70.
        double total = 0, expense = 0, cash = 0;
        QString accountTime, cashTime;
        for (const Overdue &o : overdue) {
            (isExpense(o.bill.typeId) ? expense : total) += o.effect.total;
            cash += o.effect.cash;
            accountTime = std::max(accountTime, o.bill.accountTime);
        }
        // Goes through all the customer's placed bills, not just the overdue ones, and tests the
        // cash of the bill itself. A payment that is no overdue bill thus still sets the time,
        // which stays empty when no cash moved.
        for (const Saved &b : bills)
            if (b.tpId == id && partnerSide(b.typeId) == kCustomers && accountEffect(b).cash != 0)
                cashTime = std::max(cashTime, b.accountTime);
        rows << Json{{"id", id},
                     {"name", text(tp, "name").toStdString()},
                     {"tel", text(tp, "tel").toStdString()},
                     {"type", kCustomers},
                     {"status", whole(tp, "status", 1)},
                     {"sys", tp.value("sys", false)},
                     {"settle_days", whole(tp, "settle_days")},
                     {"discount", num(tp, "discount", 1)},
                     {"level_id", whole(tp, "level_id")},
                     {"bill_count", overdue.size()},
                     {"bill_total", money(total)},
                     {"bill_expense", money(expense)},
                     {"bill_cash", money(cash)},
                     {"debt", money(total + expense - cash)},
                     {"account_time", accountTime.toStdString()},
                     {"cash_time", cashTime.toStdString()},
                     {"create_time", text(tp, "create_time").toStdString()},
                     {"comment", text(tp, "comment").toStdString()}};
    }
    sortRows(rows, call);
    return rows;
}

// The bills behind one customer's row. They come from the same overdueBills and periodOf as the
// list, so both agree on what is overdue for the same "expire_days".
QList<Json> expireBillRows(DemoDb &db, const DemoCall &call)
{
    const qint64 tpId = call.integer("tp_id");
    if (tpId <= 0)
        refuse(-1, QStringLiteral("参数错误：tp_id"));
    const std::optional<Json> tp = DemoParties::partner(db, tpId);
    if (!tp || DemoParties::sideOf(*tp) != kCustomers)
        refuse(-1, QStringLiteral("客户不存在"));
    QList<Json> rows;
    for (const Overdue &o : overdueBills(db, placedBills(db), tpId, periodOf(call, *tp))) {
        // Here "bill_total" holds the bill's total whatever its type; the expense types are not
        // split off as in the customer list.
        rows << Json{{"id", tpId},
                     {"name", text(*tp, "name").toStdString()},
                     {"bill_id", o.bill.id},
                     {"bill_type_id", o.bill.typeId},
                     {"bill_code", o.bill.code.toStdString()},
                     {"date", o.bill.date.toStdString()},
                     {"bill_total", money(o.effect.total)},
                     {"bill_cash", money(o.effect.cash)},
                     {"debt", money(o.effect.total - o.effect.cash)},
                     {"bill_comment", text(o.bill.doc, "comment").toStdString()},
                     {"account_time", o.bill.accountTime.toStdString()}};
    }
    return rows;
}

} // namespace

// Counts overdue bills and the customers who have them, for callers without a request. A given
// expireDays applies to everyone; otherwise each customer's own days do, and 0 days give no period
// and so no bills.
OverdueCount overdueCount(DemoDb &db, std::optional<qint64> expireDays)
{
    const QList<Saved> bills = placedBills(db);
    OverdueCount count;
    for (const Json &tp : DemoParties::partnersOf(db, kCustomers)) {
        const qint64 days = whole(tp, "settle_days");
        const std::optional<qint64> period = expireDays ? expireDays : days > 0 ? std::optional(days) : std::nullopt;
        const qint64 overdue = overdueBills(db, bills, whole(tp, "id"), period).size();
        count.bills += overdue;
        // The comparison adds 1 per customer: three overdue bills of one customer give 3 bills and
        // 1 customer.
        count.customers += overdue > 0;
    }
    return count;
}

// The list and its sum both build their rows with expireRows, so the same query gives matching
// figures. The sum covers all the rows, not one page of them.
void installStatementExpirePaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/statement/expire_list"), signedIn,
                  [](DemoCall &call) { return pageOf(expireRows(call.db, call), call, 20); });
    service.route(
        QStringLiteral("GET"), QStringLiteral("report/statement/expire_list/sum"), signedIn, [](DemoCall &call) {
            return ok(partnerSums(expireRows(call.db, call), {"bill_total", "bill_expense", "bill_cash", "debt"}));
        });
    service.route(QStringLiteral("GET"), QStringLiteral("report/statement/expire_bill"), signedIn,
                  [](DemoCall &call) { return pageOf(expireBillRows(call.db, call), call, 20); });
}

} // namespace DemoBills
