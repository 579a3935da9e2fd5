// Today's sales figures of the home's header strip, from the placed bills of the customer side:
// sales bills count as bills, sales returns take their quantity and amount back, and receipts
// are the receipt bills with the money they took in, the same bills the receipts list of a day
// shows.
#include "demo/demo_bills.h"

#include <QDate>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

DemoAnswer todaysSales(DemoCall &call)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    qint64 count = 0, backCount = 0;
    double qty = 0, total = 0, backTotal = 0;
    for (const Saved &b : savedBills(call.db)) {
        if (b.status < 1 || b.date != today)
            continue;
        const AccountEffect e = accountEffect(b);
        if (b.typeId == 4) {
            ++count;
            qty += b.qty;
            total += e.total;
        } else if (b.typeId == 5) {
            qty -= b.qty;
            total += e.total;
        } else if (b.typeId == 14) {
            ++backCount;
            backTotal += e.cash;
        }
    }
    return ok(Json{{"count", count},
                   {"qty", qty},
                   {"total", money(total)},
                   {"back_count", backCount},
                   {"back_total", money(backTotal)}});
}

} // namespace

void installHomeBlockPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/sale"), DemoAccess::SignedIn, todaysSales);
    installHomeSalesPaths(service);
    installHomeStockPaths(service);
    installHomeCustomerPaths(service);
    installHomeMoneyPaths(service);
}

} // namespace DemoBills
