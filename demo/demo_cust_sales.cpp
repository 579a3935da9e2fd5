// Customers' sales over the report filter: the totals per customer, one customer's summary and
// the customer's sales and returns bill by bill. Sales (type 4) add, returns (type 5) take back.
#include "demo/demo_bills.h"

#include <QMap>

#include <algorithm>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;
constexpr qint64 kSale = 4;
constexpr qint64 kReturn = 5;

// What one bill of a customer counts: its lines' quantities, amount and profit.
struct Figures
{
    // The zero defaults matter: figuresOf and add only ever accumulate into these with +=.
    double qty = 0, dualQty = 0, total = 0, profit = 0;
};

// Turns a line's quantity into base units by its unit rate: 2 units at a rate of 12 count as 24. A
// rate of 0 counts as 1, so the quantity isn't wiped out.
double baseQtyOf(const Json &item)
{
    const double rate = num(item, "unit_rate", 1);
    return num(item, "qty") * (rate == 0 ? 1 : rate);
}

// The cost of a SKU line per base unit: the one the bill kept, else the stock's.
double costOf(DemoDb &db, const Json &goods, const Json &item)
{
    const double kept = num(item, "bill_cost_price");
    // A kept cost of 0 is read as none kept, so the stock is asked instead. With no stock row the
    // cost comes out as 0 and the whole amount counts as profit.
    if (kept != 0)
        return kept;
    return db.scalar(QStringLiteral("SELECT coalesce(max(cost), 0) FROM stock WHERE goods_id = ?"), {whole(goods, "id")})
        .toDouble();
}

// A return's profit is the profit it takes back, so it counts negative.
Figures figuresOf(DemoDb &db, const Saved &b)
{
    Figures f;
    for (const Json &g : list(b.doc, "goods"))
        for (const Json &item : list(g, "item_list")) {
            // The quantity is in base units because costOf is per base unit; the profit below
            // multiplies the two.
            const double qty = baseQtyOf(item), amount = num(item, "cart_total", num(item, "total"));
            f.qty += qty;
            f.dualQty += num(item, "dual_qty");
            f.total += amount;
            f.profit += amount - qty * costOf(db, g, item);
        }
    // Only the profit changes sign; a return's quantities and amount stay positive. Taking back 2
    // units for 20 at a cost of 6 gives 20 - 12 = 8, stored as -8.
    if (b.typeId == kReturn)
        f.profit = -f.profit;
    return f;
}

// The placed sales and returns of customers the query names. Its "q" searches customers here,
// not bills, so the bills are read without it; "tp_id" (when given) names one customer.
QList<Saved> customerBills(DemoDb &db, const DemoCall &call)
{
    StandinServer::Request plain = call.request;
    plain.query.removeAllQueryItems(QStringLiteral("q"));
    DemoCall bills(plain, db);
    // The new call is built from just the request and the database, so the user has to be carried
    // over by hand.
    bills.user = call.user;
    const qint64 onlyTp = call.integer("tp_id");
    QList<Saved> out = filteredBills(db, bills, false);
    out.removeIf([&](const Saved &b) {
        if (b.typeId != kSale && b.typeId != kReturn)
            return true;
        // Without a "status" in the call, bills below status 1 are left out; a call that names one
        // skips this test.
        if (!call.has("status") && b.status < 1)
            return true;
        // A "tp_id" of 0 or less doesn't narrow anything: the bills of all customers stay in.
        if (b.tpId <= 0 || (onlyTp > 0 && b.tpId != onlyTp))
            return true;
        // This lookup comes last so that it runs only for bills that passed the cheaper tests
        // above.
        return !partnerOf(db, b.typeId, b.tpId).has_value();
    });
    return out;
}

// One customer's sums.
struct Totals
{
    qint64 saleCount = 0, backCount = 0;
    Figures sale, back;
    // Returns are subtracted here, since figuresOf leaves their quantities and amounts positive.
    double netQty() const { return sale.qty - back.qty; }
    double netDualQty() const { return sale.dualQty - back.dualQty; }
    double netTotal() const { return sale.total - back.total; }
    // Added, not subtracted: back.profit is already negative. A sale profit of 30 and a return of
    // -8 give 22.
    double profit() const { return sale.profit + back.profit; }
};

void add(Totals &t, const Saved &b, const Figures &f)
{
    // Whatever isn't a return lands in the sales, so callers must pass only the two types, as
    // customerBills ensures.
    Figures &into = b.typeId == kReturn ? t.back : t.sale;
    (b.typeId == kReturn ? t.backCount : t.saleCount) += 1;
    into.qty += f.qty;
    into.dualQty += f.dualQty;
    into.total += f.total;
    into.profit += f.profit;
}

bool contains(const QString &hay, const QString &needle)
{
    return hay.contains(needle, Qt::CaseInsensitive);
}

// The rows of "report/cust_sale/list": one per customer with sales or returns, in the service's
// order (the highest amount first) unless "asc" or "desc" names a member.
QList<Json> customerRows(DemoDb &db, const DemoCall &call)
{
    // The map walks customers by ascending id, and the stable sort below keeps that order among
    // equal rows.
    QMap<qint64, Totals> perTp;
    for (const Saved &b : customerBills(db, call))
        add(perTp[b.tpId], b, figuresOf(db, b));
    const QString q = call.text("q");
    QList<Json> rows;
    for (auto it = perTp.cbegin(); it != perTp.cend(); ++it) {
        const Json tp = partnerOf(db, kSale, it.key()).value_or(Json::object());
        const QString name = text(tp, "name"), tel = text(tp, "tel");
        // "q" matches the name or the phone, ignoring case, and drops a customer's row as a whole;
        // it never changes the sums.
        if (!q.isEmpty() && !contains(name, q) && !contains(tel, q))
            continue;
        const Totals &t = it.value();
        const double qty = t.netQty(), total = money(t.netTotal());
        // "count" holds sales only, while quantity, total and profit are net of returns. Selling
        // 10 for 100 and taking back 2 for 16 gives quantity 8, total 84 and price 10.5. A net
        // quantity of 0 gives price 0 instead of a division by zero.
        rows.append(Json{{"id", it.key()},
                         {"name", name.toStdString()},
                         {"tel", tel.toStdString()},
                         {"img", text(tp, "img").toStdString()},
                         {"count", t.saleCount},
                         {"qty", qty},
                         {"dual_qty", t.netDualQty()},
                         {"price", qty != 0 ? money(total / qty) : 0.0},
                         {"total", total},
                         {"profit", money(t.profit())}});
    }
    const bool asc = call.has("asc");
    // "asc" wins when both are given. An empty key falls back to the highest total first,
    // whichever direction was asked for.
    const std::string key = (asc ? call.text("asc") : call.text("desc")).toStdString();
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        if (key.empty())
            return num(a, "total") > num(b, "total");
        const double x = num(a, key.c_str()), y = num(b, key.c_str());
        // Both comparisons are strict, as the sort requires: equal values must not rank before
        // each other.
        return asc ? x < y : x > y;
    });
    return rows;
}

} // namespace

void installCustSalePaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/cust_sale/list"), signedIn, [](DemoCall &call) {
        const QList<Json> rows = customerRows(call.db, call);
        qint64 count = 0;
        double qty = 0, total = 0, profit = 0;
        // The sums run over all matching customers before paging, so they stay the same from page
        // to page.
        for (const Json &r : rows) {
            count += whole(r, "count");
            qty += num(r, "qty");
            total += num(r, "total");
            profit += num(r, "profit");
        }
        Json page = Json::array();
        for (const Json &r : pageRows(rows, call.page(), call.pageSize(50)))
            page.push_back(r);
        return ok(Json{{"count", count}, {"ls", page}, {"qty", qty}, {"total", money(total)}, {"profit", money(profit)}});
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/cust_sale/info"), signedIn, [](DemoCall &call) {
        const qint64 tpId = call.integer("tp_id");
        // Needed before customerBills, which would take a missing id as no restriction and mix all
        // customers into one summary.
        if (tpId <= 0)
            refuse(-1, QStringLiteral("没有指定客户"));
        Totals t;
        // The sums and the goods detail come from this one list, so both cover the same bills.
        const QList<Saved> bills = customerBills(call.db, call);
        for (const Saved &b : bills)
            add(t, b, figuresOf(call.db, b));
        // Sales and returns are reported side by side, and only the profit is net. The price is
        // that of sales alone: 10 sold for 100 gives 10, whatever came back, unlike the net price
        // in the list.
        return ok(Json{{"id", tpId},
                       {"detail", custSaleGoodsLines(bills)},
                       {"sale_count", t.saleCount},
                       {"sale_qty", t.sale.qty},
                       {"sale_dual_qty", t.sale.dualQty},
                       {"sale_total", money(t.sale.total)},
                       {"price", t.sale.qty != 0 ? money(t.sale.total / t.sale.qty) : 0.0},
                       {"back_count", t.backCount},
                       {"back_qty", t.back.qty},
                       {"back_dual_qty", t.back.dualQty},
                       {"back_total", money(t.back.total)},
                       {"profit", money(t.profit())}});
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/cust_sale/history"), signedIn, [](DemoCall &call) {
        if (call.integer("tp_id") <= 0)
            refuse(-1, QStringLiteral("没有指定客户"));
        QList<Saved> bills = customerBills(call.db, call);
        // The newest bill first.
        std::stable_sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) {
            // Dates compare as text; bills with the same date fall back to the higher id first,
            // which keeps the pages in a fixed order.
            return a.date != b.date ? a.date > b.date : a.id > b.id;
        });
        QList<Json> rows;
        for (const Saved &b : bills) {
            const Figures f = figuresOf(call.db, b);
            // A return's row shows positive quantities and total beside a negated profit, so
            // "type_id" is what tells it from a sale.
            rows.append(Json{{"id", b.id},
                             {"type_id", b.typeId},
                             {"date", b.date.toStdString()},
                             {"tp_id", b.tpId},
                             {"tp_name", partnerName(call.db, b.typeId, b.tpId).toStdString()},
                             {"summary", text(b.doc, "summary").toStdString()},
                             {"qty", f.qty},
                             {"dual_qty", f.dualQty},
                             {"total", money(f.total)},
                             {"profit", money(f.profit)}});
        }
        return pageOf(rows, call, 50);
    });
}

} // namespace DemoBills
