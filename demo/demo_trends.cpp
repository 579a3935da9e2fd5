// The customer trend per month or quarter and the staff performance, computed from the
// customers the parties area keeps and the placed bills.
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <QDate>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace DemoBills {

namespace {

// Answers three read-only reports from the stored customers, staff and bills. The customer trend
// goes through all saved bills once per period, while the two performance answers start from
// salesBills() and take quantity, amount and profit of a bill from figuresOf(). Type 4 is a sale
// and type 5 a sales return throughout. Money is summed unrounded and rounded only when it is put
// into an answer.
constexpr auto money = DemoJson::roundMoney;
constexpr int kMonths = 6;
constexpr int kQuarters = 4;

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Both days belong to the period, so a test against it uses >= first and <= last.
struct Period
{
    QString caption;
    QDate first, last;
};

// The periods that end with the current one, oldest first.
QList<Period> periods(bool quarters)
{
    const QDate today = QDate::currentDate();
    QList<Period> out;
    if (quarters) {
        // The integer division finds the first month of the quarter: for August (8 - 1) / 3 * 3 +
        // 1 is 7, so the quarter starts on July 1.
        const QDate start(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        for (int i = kQuarters - 1; i >= 0; --i) {
            // addMonths() carries over the year: three months before January 1, 2024 is October 1,
            // 2023, captioned "2023-Q4".
            const QDate first = start.addMonths(-3 * i);
            out << Period{QStringLiteral("%1-Q%2").arg(first.year()).arg((first.month() - 1) / 3 + 1), first,
                          first.addMonths(3).addDays(-1)};
        }
    } else {
        // Counting back from day 1 matters, as addMonths() would shorten a day such as the 31st in
        // a shorter month. The last day is the day before the next month's first, which gets
        // February right too.
        const QDate start(today.year(), today.month(), 1);
        for (int i = kMonths - 1; i >= 0; --i) {
            const QDate first = start.addMonths(-i);
            out << Period{first.toString(QStringLiteral("yyyy-MM")), first, first.addMonths(1).addDays(-1)};
        }
    }
    return out;
}

QDate dayOf(const QString &text)
{
    // The first ten characters are the day, with or without a time behind it. Any other text gives
    // an invalid date, which sorts before every valid one and so lies in no period.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

bool placed(const Saved &b)
{
    return b.status >= 1;
}

DemoAnswer customerTrend(DemoCall &call)
{
    const QString kind = call.text("date_type", QStringLiteral("month"));
    if (kind != u"month" && kind != u"quarter")
        refuse(-1, QStringLiteral("date_type 只能是 month 或 quarter"));
    QMap<qint64, QDate> created;
    // Maps each customer to the creation day. It also decides which bills count below, since a
    // bill of a partner not in it is passed over.
    for (const Json &tp : DemoParties::partnersOf(call.db, DemoParties::kCustomerSide))
        created.insert(whole(tp, "id"), dayOf(text(tp, "create_time")));
    const QList<Saved> bills = savedBills(call.db);
    Json out = Json::array();
    for (const Period &p : periods(kind == u"quarter")) {
        // A set, so a customer with several sales in the period counts once. Returns alone do not
        // make a customer a trading one.
        QSet<qint64> trading;
        for (const Saved &b : bills)
            if (b.typeId == 4 && placed(b) && created.contains(b.tpId)) {
                const QDate day = dayOf(b.date);
                if (day >= p.first && day <= p.last)
                    trading.insert(b.tpId);
            }
        qint64 all = 0, fresh = 0, freshTrading = 0, trade = 0;
        for (auto it = created.cbegin(); it != created.cend(); ++it) {
            // A customer without a creation day counts from the start.
            const bool exists = !it.value().isValid() || it.value() <= p.last;
            if (!exists)
                continue;
            // Only customers who exist by the end of the period get here, and trade is counted
            // among them, so all - trade cannot fall below 0. A customer created on March 10 who
            // buys in March and April is new and trading in March, and only trading in April.
            ++all;
            const bool isNew = it.value().isValid() && it.value() >= p.first;
            const bool trades = trading.contains(it.key());
            fresh += isNew;
            freshTrading += isNew && trades;
            trade += trades;
        }
        out.push_back(Json{{"date", utf8(p.caption)},
                           {"all_count", all},
                           {"new_count", fresh},
                           {"new_trade_count", freshTrading},
                           {"trade_count", trade},
                           {"Lazy_count", all - trade}});
    }
    return ok(out);
}

// A placed sale or sales return in the query's period (and of its staff member when named).
QList<Saved> salesBills(DemoCall &call)
{
    QList<Saved> bills = filteredBills(call.db, call, false);
    bills.removeIf([](const Saved &b) { return !placed(b) || (b.typeId != 4 && b.typeId != 5); });
    return bills;
}

struct BillFigures
{
    double qty = 0, amount = 0, profit = 0;
};

// Sales count up, returns down.
BillFigures figuresOf(DemoDb &db, const Saved &b)
{
    BillFigures f;
    for (const Json &g : list(b.doc, "goods"))
        for (const Json &item : list(g, "item_list")) {
            // baseQty() gives the quantity that the cost is multiplied by. The amount is
            // cart_total, or total where the line has no cart_total. With quantity 10, amount 50
            // and cost 3 the line adds 50 - 30 = 20 to the profit.
            const double qty = baseQty(item), amount = num(item, "cart_total", num(item, "total"));
            f.qty += qty;
            f.amount += amount;
            f.profit += amount - qty * lineCost(db, g, item);
        }
    // Only the profit changes its sign; qty and amount stay as the lines give them. The callers
    // count on this: one keeps returns in columns of their own, the other sets the sign itself.
    if (b.typeId == 5)
        f.profit = -f.profit;
    return f;
}

DemoAnswer performanceList(DemoCall &call)
{
    struct Row
    {
        qint64 bills = 0;
        double saleQty = 0, saleTotal = 0, backQty = 0, backTotal = 0, profit = 0, returned = 0;
    };
    QMap<qint64, Row> byStaff;
    for (const Saved &b : salesBills(call)) {
        const BillFigures f = figuresOf(call.db, b);
        Row &r = byStaff[b.ownerId];
        // Profit is added for both types, as that of a return is negated already; the other sums
        // are kept apart for sales and returns.
        r.profit += f.profit;
        if (b.typeId == 4) {
            ++r.bills;
            r.saleQty += f.qty;
            r.saleTotal += f.amount;
        } else {
            r.backQty += f.qty;
            r.backTotal += f.amount;
            r.returned += b.cashMoney;
        }
    }
    const qint64 only = call.integer("owner_id");
    QList<Json> rows;
    // Goes over the staff records and not over the sums, so a member without bills is listed with
    // zeros, and sums of an owner without a staff record are left out. An owner_id of 0 or less
    // lists everyone.
    for (const Json &staff : call.db.records(DemoParties::kStaffKind)) {
        const qint64 id = whole(staff, "id");
        if (only > 0 && id != only)
            continue;
        const Row r = byStaff.value(id);
        rows.append(Json{{"id", id},
                         {"name", utf8(text(staff, "name"))},
                         {"sale_bill_count", r.bills},
                         {"sale_qty", r.saleQty},
                         {"sale_total", money(r.saleTotal)},
                         {"back_qty", r.backQty},
                         {"back_total", money(r.backTotal)},
                         {"profit", money(r.profit)},
                         {"return_money", money(r.returned)}});
    }
    sortRows(rows, call);
    Json out = Json::array();
    for (Json &row : rows)
        out.push_back(std::move(row));
    return ok(out);
}

// The three largest of a tally, largest first.
template <class Make> Json topThree(const QMap<qint64, double> &totals, Make make)
{
    QList<std::pair<qint64, double>> entries;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        entries.append({it.key(), it.value()});
    // The entries come from the map in ascending id, and the stable sort leaves equal totals that
    // way. Totals of 50 for id 3, 80 for 7, 50 for 9 and 10 for 12 give 7, 3, 9.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    Json out = Json::array();
    for (qsizetype i = 0; i < std::min<qsizetype>(3, entries.size()); ++i)
        out.push_back(make(entries[i].first, money(entries[i].second)));
    return out;
}

DemoAnswer performanceInfo(DemoCall &call)
{
    if (call.integer("owner_id") <= 0)
        refuse(-1, QStringLiteral("缺少 owner_id"));
    QList<Saved> bills = salesBills(call);
    // Newest first; the id decides between bills of the same date, so the order is fixed and the
    // pages do not overlap.
    std::stable_sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) {
        return std::make_pair(a.date, a.id) > std::make_pair(b.date, b.id);
    });
    // The tallies cover all sales of the query and not just the page shown, and leave returns out.
    // Partners are summed by the bill's final total and goods by their line amounts, so the two
    // need not add up to the same.
    QMap<qint64, double> goodsTotals, tpTotals;
    for (const Saved &b : bills) {
        if (b.typeId != 4)
            continue;
        tpTotals[b.tpId] += b.finalTotal;
        for (const Json &g : list(b.doc, "goods"))
            goodsTotals[whole(g, "id")] += num(g, "cart_total", num(g, "total"));
    }
    const int page = call.page(), size = call.pageSize(10);
    Json billList = Json::array();
    // Page 2 with size 10 covers places 10 to 19, and a page past the end gives an empty list. The
    // cast comes before the multiplication so that a large page number does not overflow int.
    for (qsizetype i = qsizetype(page - 1) * size; i < std::min<qsizetype>(bills.size(), qsizetype(page) * size); ++i) {
        const Saved &b = bills[i];
        const BillFigures f = figuresOf(call.db, b);
        // Turns the quantity and total of a return negative. The profit is not multiplied, because
        // figuresOf() has already done it.
        const double sign = b.typeId == 5 ? -1 : 1;
        billList.push_back(Json{{"id", b.id},
                                {"type_id", b.typeId},
                                {"profit", money(f.profit)},
                                {"qty", sign * f.qty},
                                {"total", money(sign * b.finalTotal)},
                                {"account_time", utf8(b.accountTime.isEmpty() ? b.createTime : b.accountTime)},
                                {"tp_id", b.tpId},
                                {"tp_name", utf8(partnerName(call.db, b.typeId, b.tpId))},
                                {"date", utf8(b.date)}});
    }
    DemoDb &db = call.db;
    const Json goods = topThree(goodsTotals, [&db](qint64 id, double total) {
        // Goods whose record is gone stay in the list with their id and total, as an empty object
        // stands in for the record.
        const Json rec = db.record(QStringLiteral("goods"), id).value_or(Json::object());
        return Json{{"id", id}, {"code", utf8(text(rec, "code"))}, {"name", utf8(text(rec, "name"))}, {"total", total}};
    });
    const Json partners = topThree(tpTotals, [&db](qint64 id, double total) {
        const Json rec = DemoParties::partner(db, id).value_or(Json::object());
        return Json{{"id", id}, {"name", utf8(text(rec, "name"))}, {"tel", utf8(text(rec, "tel"))}, {"total", total}};
    });
    return ok(Json{{"bill_list", std::move(billList)}, {"goods_list", goods}, {"tp_list", partners}});
}

} // namespace

void installTrendPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/cust_trend"), DemoAccess::SignedIn, customerTrend);
    service.route(QStringLiteral("GET"), QStringLiteral("report/performance/list"), DemoAccess::SignedIn,
                  performanceList);
    service.route(QStringLiteral("GET"), QStringLiteral("report/performance/info"), DemoAccess::SignedIn,
                  performanceInfo);
}

} // namespace DemoBills
