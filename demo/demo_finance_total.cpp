#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <map>

namespace DemoBills {

namespace {

struct SubjectTotal
{
    QString name;
    double total = 0;
};

// The placed bills of the query's institution up to the end of its period (from its start, or
// from the first bill).
QList<Saved> placedBills(DemoDb &db, const DemoCall &call, bool fromStart)
{
    StandinServer::Request request = call.request;
    if (!fromStart)
        request.query.removeAllQueryItems(QStringLiteral("start_time"));
    DemoCall scoped(request, db);
    scoped.user = call.user;
    QList<Saved> bills = filteredBills(db, scoped, false);
    bills.removeIf([](const Saved &b) { return b.status < 1; });
    return bills;
}

// The firm's subjects with what the placed bills booked on them, by code as the statements list
// them. Income and expense subjects (codes 6...) hold the movements of the query's period;
// assets and liabilities (codes 1... and 2...) their balance at the period's end: a money
// account its opening amount and every movement since, each line carrying the direction the
// money went. A code the bills used that is no subject of the firm gets a line of its own.
// Beside the subjects the bills name, the goods bills book their sales (6001), the stock's cost of
// what they sold (6401, the average cost their lines kept), the stock at cost (1405) and what
// customers owe (1122) and the firm owes suppliers (2202).
QList<Json> totalRows(DemoDb &db, const DemoCall &call)
{
    const qint64 shop = call.integer("shop_id");
    std::map<QString, SubjectTotal> totals;
    QSqlQuery q = db.exec(QStringLiteral("SELECT s.code, s.name, coalesce((SELECT sum(b.ini_total) FROM "
                                         "subject_balance b WHERE b.code = s.code AND (? = 0 OR b.shop_id = ?)), 0) "
                                         "FROM subject s"),
                          {shop, shop});
    const auto isBalance = [](const QString &code) { return code.startsWith(u'1') || code.startsWith(u'2'); };
    while (q.next()) {
        const QString code = q.value(0).toString();
        SubjectTotal &t = totals[code];
        t.name = q.value(1).toString();
        if (isBalance(code))
            t.total = q.value(2).toDouble();
    }
    const auto book = [&totals](const QString &code, const QString &name, double amount) {
        SubjectTotal &t = totals[code];
        if (t.name.isEmpty())
            t.name = name;
        t.total += amount;
    };

    for (const bool inPeriod : {true, false}) {
        for (const Saved &b : placedBills(db, call, inPeriod)) {
            for (const Json &s : list(b.doc, "subject")) {
                const QString code = text(s, "code");
                if (code.isEmpty() || isBalance(code) == inPeriod)
                    continue;
                const double money = num(s, "money");
                book(code, text(s, "name"),
                     code.startsWith(QStringLiteral("10")) ? moneySign(b.typeId) * money : money);
            }
            if (inPeriod && (b.typeId == 4 || b.typeId == 5)) {
                const double sign = b.typeId == 4 ? 1 : -1;
                double cost = 0;
                for (const Json &g : list(b.doc, "goods"))
                    for (const Json &item : list(g, "item_list"))
                        cost += baseQty(item) * lineCost(db, g, item);
                book(QStringLiteral("6001"), QStringLiteral("主营业务收入"), sign * b.finalTotal);
                book(QStringLiteral("6401"), QStringLiteral("主营业务成本"), sign * cost);
            }
            if (!inPeriod) {
                // What the bill left owing: a customer's debt is the firm's asset, a supplier's its
                // liability.
                const int side = partnerSide(b.typeId);
                if (side == 1)
                    book(QStringLiteral("1122"), QStringLiteral("应收账款"), accountEffect(b).debt());
                else if (side == 0)
                    book(QStringLiteral("2202"), QStringLiteral("应付账款"), accountEffect(b).debt());
            }
        }
    }
    // The partners' opening debts belong to every institution's sheet only when none is chosen.
    if (shop == 0) {
        for (const int side : {1, 0})
            for (const Json &tp : DemoParties::partnersOf(db, side))
                if (const double opening = num(tp, "ini_debt"); opening != 0)
                    book(side == 1 ? QStringLiteral("1122") : QStringLiteral("2202"),
                         side == 1 ? QStringLiteral("应收账款") : QStringLiteral("应付账款"), opening);
        QSqlQuery stock = db.exec(QStringLiteral("SELECT coalesce(sum(qty * cost), 0) FROM stock"));
        stock.next();
        book(QStringLiteral("1405"), QStringLiteral("库存商品"), stock.value(0).toDouble());
    }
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
