// Sales and money received per day or month, and the bills behind one of them, computed from the
// placed bills of the customer side: sales and sales returns count their amount and the money
// paid with them, receipts the money received.
#include "demo/demo_bills.h"

#include <QMap>

#include <algorithm>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

bool ofTrend(const Saved &b)
{
    return b.status >= 1 && (b.typeId == 4 || b.typeId == 5 || b.typeId == 14);
}

// "day" or "month" from the query key; anything else refuses.
bool byMonth(const DemoCall &call, const char *key)
{
    const QString kind = call.text(key, QStringLiteral("day"));
    if (kind != u"day" && kind != u"month")
        refuse(-1, QStringLiteral("%1 只能是 day 或 month").arg(QString::fromLatin1(key)));
    return kind == u"month";
}

DemoAnswer saleTrend(DemoCall &call)
{
    const bool month = byMonth(call, "date_type");
    // Without dates the service takes every day it has bills of.
    const QString first = call.text("begin_date").left(10);
    const QString last = call.text("end_date").left(10);
    struct Sums
    {
        double sale = 0, cash = 0;
    };
    QMap<QString, Sums> sums;
    for (const Saved &b : savedBills(call.db)) {
        if (!ofTrend(b) || (!first.isEmpty() && b.date < first) || (!last.isEmpty() && b.date > last))
            continue;
        const AccountEffect e = accountEffect(b);
        Sums &s = sums[b.date.left(month ? 7 : 10)];
        s.sale += e.total;
        s.cash += e.cash;
    }
    QList<Json> rows;
    qint64 id = 0;
    // Newest first.
    for (auto it = sums.cend(); it != sums.cbegin();) {
        --it;
        rows << Json{{"id", ++id},
                     {"date", it.key().toStdString()},
                     {"sale_total", money(it.value().sale)},
                     {"cash_money", money(it.value().cash)}};
    }
    return pageOf(rows, call, 20);
}

DemoAnswer saleTrendDetail(DemoCall &call)
{
    // "S" takes the sales bills, "P" the receipts; the desktop report's "day" or "month" all.
    const QString kind = call.text("type");
    if (kind != u"S" && kind != u"P")
        byMonth(call, "type");
    QList<Saved> bills = filteredBills(call.db, call, false);
    bills.removeIf([&kind](const Saved &b) {
        return !ofTrend(b) || (kind == u"S" && b.typeId == 14) || (kind == u"P" && b.typeId != 14);
    });
    std::stable_sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) {
        return a.date != b.date ? a.date > b.date : a.id > b.id;
    });
    QList<Json> rows;
    for (const Saved &b : std::as_const(bills)) {
        const AccountEffect e = accountEffect(b);
        rows << Json{{"id", b.id},
                     {"type_id", b.typeId},
                     {"code", b.code.toStdString()},
                     {"date", b.date.toStdString()},
                     {"qty", b.qty},
                     {"cart_total", money(e.total)},
                     {"cash_money", money(e.cash)},
                     {"summary", text(b.doc, "summary").toStdString()}};
    }
    return pageOf(rows, call, 20);
}

} // namespace

void installSaleTrendPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/sale_trend"), DemoAccess::SignedIn, saleTrend);
    service.route(QStringLiteral("GET"), QStringLiteral("report/sale_trend/detail"), DemoAccess::SignedIn,
                  saleTrendDetail);
}

} // namespace DemoBills
