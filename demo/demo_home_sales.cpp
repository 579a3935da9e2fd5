// The sales blocks of the dashboard: the user's own performance by month or quarter, from the
// placed sales bills (returns count against them) the user is the staff member of.
#include "demo/demo_bills.h"

#include <QDate>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

// The first day of the month or quarter date falls in.
QDate periodStart(const QDate &date, bool quarter)
{
    const int month = quarter ? (date.month() - 1) / 3 * 3 + 1 : date.month();
    return QDate(date.year(), month, 1);
}

DemoAnswer myPerformance(DemoCall &call)
{
    const QString from = call.text("begin_date").left(10);
    const QString to = call.text("end_date").left(10);
    const bool quarter = call.text("date_type") == QStringLiteral("quarter");
    const QDate end = QDate::fromString(to, Qt::ISODate);
    const qint64 owner = call.who().userId;

    QList<Saved> own = savedBills(call.db);
    own.removeIf([owner](const Saved &b) { return b.status < 1 || b.ownerId != owner || (b.typeId != 4 && b.typeId != 5); });
    double sum = 0;
    for (const Saved &b : std::as_const(own))
        if ((from.isEmpty() || b.date >= from) && (to.isEmpty() || b.date <= to))
            sum += accountEffect(b).total;
    Json out{{"sum_total", money(sum)}};

    Json list = Json::array();
    if (call.integer("get_list") == 1) {
        // The twelve months up to the period's, or the four quarters of its year, oldest first.
        const QDate last = periodStart(end.isValid() ? end : QDate::currentDate(), quarter);
        QList<QDate> starts;
        if (quarter)
            for (int q = 0; q < 4; ++q)
                starts << QDate(last.year(), q * 3 + 1, 1);
        else
            for (int m = 11; m >= 0; --m)
                starts << last.addMonths(-m);
        for (const QDate &start : std::as_const(starts)) {
            const QString a = start.toString(Qt::ISODate);
            const QString b = start.addMonths(quarter ? 3 : 1).addDays(-1).toString(Qt::ISODate);
            double total = 0;
            for (const Saved &bill : std::as_const(own))
                if (bill.date >= a && bill.date <= b)
                    total += accountEffect(bill).total;
            list.push_back(Json{{"date", a.toStdString()}, {"total", money(total)}});
        }
    }
    out["sale_list"] = std::move(list);
    return ok(out);
}

} // namespace

void installHomeSalesPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/my_performance"), DemoAccess::SignedIn,
                  myPerformance);
}

} // namespace DemoBills
