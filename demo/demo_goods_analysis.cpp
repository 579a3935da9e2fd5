/*
 * Reports how stock moved over a period (opening, purchases, sales, transfers, adjustments,
 * closing, and rates drawn from them), as a paged list of groups and as one total row. No past
 * stock level is read: each is worked backwards from today's stock through the dated moves. Each
 * request builds an Analysis, whose constructor fixes the period, the counted bills and one Atom
 * per goods and warehouse. rows() then splits each Atom into spans, finds the group by its keys
 * and adds the figures, and Group::row() derives the rates last, from the finished sums.
 */
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <map>

namespace DemoBills {

namespace {

// Fixed width with the year first, so days in this form compare as text in date order; the period
// checks and std::min and std::max below depend on it.
const QString kDay = QStringLiteral("yyyy-MM-dd");

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Figures to 4 decimals, so that sums of quantities carry no binary noise.
double tidy(double v)
{
    // 0.1 + 0.2 is held as 0.30000000000000004 and comes out as 0.3. Only row() rounds, so the
    // sums themselves build up unrounded.
    return std::round(v * 10000) / 10000;
}

// What one bill did to one goods' stock in one warehouse.
struct Move
{
    qint64 goodsId = 0, whseId = 0, billId = 0, typeId = 0;
    double qty = 0;
    QString date;
};

// The inner join leaves out a move whose bill row is gone. Dates are cut to the day, since a time
// after it would make a move compare as later than its own day.
QList<Move> allMoves(DemoDb &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT m.goods_id, m.whse_id, m.bill_id, b.type_id, m.qty, b.date "
                                         "FROM bill_move m JOIN bill b ON b.id = m.bill_id"));
    QList<Move> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                    q.value(4).toDouble(), q.value(5).toString().left(10)});
    return out;
}

// One goods in one warehouse: its stock now and the moves that made it.
struct Atom
{
    qint64 goodsId = 0, whseId = 0;
    double stockNow = 0;
    QList<Move> moves;
    // The stock at the end of a day: now less what later bills moved.
    double stockAtEnd(const QString &day) const
    {
        // With 10 in stock now and a sale of 3 (qty -3) on the 12th, the end of the 11th gives 10
        // - (-3) = 13. A move on the day itself stays in.
        double qty = stockNow;
        for (const Move &m : moves)
            if (m.date > day)
                qty -= m.qty;
        return qty;
    }
};

// The groupings asked, in the order the rows carry their keys.
struct Grouping
{
    bool day = false, month = false, shop = false, whse = false, goods = false, goodsClass = false;
    QList<qint64> attrTypes;
};

Grouping groupingOf(const DemoCall &call)
{
    Grouping g;
    g.day = groupedBy(call, "grp_day");
    g.month = groupedBy(call, "grp_month");
    g.shop = groupedBy(call, "grp_shop");
    g.whse = groupedBy(call, "grp_whse");
    g.goods = groupedBy(call, "grp_goods");
    g.goodsClass = groupedBy(call, "grp_class");
    g.attrTypes = DemoJson::idsOfText(call.text("grp_attr_types"), "grp_attr_types");
    return g;
}

// The figures of one group, summed over its goods and warehouses.
struct Group
{
    Json keys = Json::object();
    double up = 0, pur = 0, sale = 0, trans = 0, adj = 0, closing = 0;
    // Sets of goods ids, so a goods held or sold in two warehouses counts once in the group.
    QSet<qint64> stocked, sold;
    int days = 1;

    // Opening 13, closing 7 and sale -6 over 3 days give avg 10, stock_sale_rate 1.6667, turn_rate
    // 0.6, avg_sale 2 and limit_days 3.5. A divisor of zero or less yields 0 instead of a
    // division. When returns exceed sales, soldQty is negative: turn_rate and sold_rate can then
    // fall below zero, while stock_sale_rate and limit_days are 0.
    Json row() const
    {
        Json r = keys;
        const double avg = (up + closing) / 2;
        const double soldQty = -sale; // sales go out negative, returns come back positive
        const double avgSale = days > 0 ? soldQty / days : 0;
        r["up_qty"] = tidy(up);
        r["pur_qty"] = tidy(pur);
        r["sale_qty"] = tidy(sale);
        r["trans_qty"] = tidy(trans);
        r["adj_qty"] = tidy(adj);
        r["final_qty"] = tidy(closing);
        r["avg_qty"] = tidy(avg);
        r["stock_sale_rate"] = soldQty > 0 ? tidy(avg / soldQty) : 0.0;
        r["stock_count"] = stocked.size();
        r["sale_count"] = sold.size();
        r["sale_rate"] = stocked.isEmpty() ? 0.0 : tidy(double(sold.size()) / stocked.size());
        r["turn_rate"] = avg > 0 ? tidy(soldQty / avg) : 0.0;
        r["sold_rate"] = pur > 0 ? tidy(soldQty / pur) : 0.0;
        r["avg_sale"] = tidy(avgSale);
        r["limit_days"] = avgSale > 0 ? tidy(closing / avgSale) : 0.0;
        return r;
    }
};

// A span of days a row covers: the day, the month within the period, or the whole period.
struct Span
{
    QString from, to, day, month;
    // Both ends count: the 1st to the 31st is 31 days, and a single day is 1.
    int days() const { return int(QDate::fromString(from, kDay).daysTo(QDate::fromString(to, kDay))) + 1; }
};

// Lives for one request and keeps a reference to the database. The records it caches are not read
// again, so it must not be kept across changes to the data.
class Analysis
{
public:
    Analysis(DemoDb &db, const DemoCall &call) : m_db(db)
    {
        m_from = call.text("start_time").left(10);
        m_to = call.text("end_time").left(10);
        const QString today = QDate::currentDate().toString(kDay);
        if (m_to.isEmpty())
            m_to = today;
        // The bills the query counts; the stock figures follow every bill.
        QList<Saved> counted = filteredBills(db, call, false);
        // Without a status in the query, bills of a status below 1 are not counted; a query that
        // names one keeps what filteredBills() gave.
        if (!call.has("status"))
            counted.removeIf([](const Saved &b) { return b.status < 1; });
        for (const Saved &b : counted)
            m_counted.insert(b.id);
        readAtoms(call);
        // Without a start, the period opens at the earliest move of the atoms that passed the
        // filters, so readAtoms() has to run first. Starting from m_to keeps the start from
        // falling after the end.
        if (m_from.isEmpty()) {
            m_from = m_to;
            for (const Atom &a : std::as_const(m_atoms))
                for (const Move &m : a.moves)
                    m_from = std::min(m_from, m.date);
        }
    }

    // Rows come out in the order their groups were first met, which the map alone would lose, as
    // it sorts by key text.
    QList<Json> rows(const Grouping &grouping)
    {
        std::map<std::string, Group> groups;
        std::vector<std::string> order;
        for (const Atom &a : std::as_const(m_atoms)) {
            for (const Span &span : spansOf(a, grouping)) {
                Json keys = keysOf(a, span, grouping);
                // The dumped keys are the group's identity: atoms share a row when every key is
                // equal. The text must be taken before keys is moved into the group.
                const std::string id = keys.dump();
                auto [it, added] = groups.try_emplace(id);
                Group &g = it->second;
                if (added) {
                    g.keys = std::move(keys);
                    // The first span's length serves the whole group, because equal keys here
                    // imply the same span.
                    g.days = span.days();
                    order.push_back(id);
                }
                add(g, a, span);
            }
        }
        QList<Json> out;
        for (const std::string &id : order)
            out << groups[id].row();
        return out;
    }

private:
    void readAtoms(const DemoCall &call)
    {
        const qint64 whse = call.integer("whse_id"), shop = call.integer("shop_id"),
                     classId = call.integer("goods_class_id");
        const QSet<qint64> classes = classId > 0 ? DemoGoods::classAndBelow(m_db, classId) : QSet<qint64>();
        const QList<qint64> goodsIds = DemoJson::idsOfText(call.text("goods_id_list"), "goods_id_list");
        // A filter of zero or less, or an empty goods list, lets everything through. The plain id
        // checks come first, so that records are fetched only for pairs that pass them.
        const auto kept = [&](qint64 goodsId, qint64 whseId) {
            if ((whse > 0 && whseId != whse) || (!goodsIds.isEmpty() && !goodsIds.contains(goodsId)))
                return false;
            if (shop > 0 && DemoGoods::intOf(warehouse(whseId), "shop_id") != shop)
                return false;
            return classId <= 0 || classes.contains(DemoGoods::intOf(goods(goodsId), "class_id"));
        };
        // The index holds positions, not pointers, because append may move the atoms. For the same
        // reason the returned reference is good only until the next call.
        const auto atomOf = [this](qint64 goodsId, qint64 whseId) -> Atom & {
            const std::pair<qint64, qint64> key{goodsId, whseId};
            if (!m_index.contains(key)) {
                m_index.insert(key, m_atoms.size());
                m_atoms.append(Atom{goodsId, whseId, 0, {}});
            }
            return m_atoms[m_index.value(key)];
        };
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT goods_id, whse_id, coalesce(sum(qty), 0) FROM stock "
                                               "GROUP BY goods_id, whse_id ORDER BY goods_id, whse_id"));
        while (q.next()) {
            const qint64 goodsId = q.value(0).toLongLong(), whseId = q.value(1).toLongLong();
            if (kept(goodsId, whseId))
                atomOf(goodsId, whseId).stockNow = q.value(2).toDouble();
        }
        // A pair with moves but no stock row gets its atom here, with a stock of 0 now, so its
        // earlier levels can still be worked out.
        for (const Move &m : allMoves(m_db))
            if (kept(m.goodsId, m.whseId))
                atomOf(m.goodsId, m.whseId).moves << m;
    }

    // An id without a record is cached as an empty object and not looked up again. The reference
    // can go stale when another goods is inserted; keysOf() may hold it because warehouse() fills
    // a different hash.
    const Json &goods(qint64 id)
    {
        if (!m_goods.contains(id))
            m_goods.insert(id, m_db.record(QStringLiteral("goods"), id).value_or(Json::object()));
        return m_goods[id];
    }
    const Json &warehouse(qint64 id)
    {
        if (!m_whse.contains(id))
            m_whse.insert(id, m_db.record(QStringLiteral("warehouse"), id).value_or(Json::object()));
        return m_whse[id];
    }

    bool inPeriod(const Move &m) const { return m.date >= m_from && m.date <= m_to; }

    // By day or month: the days or months the goods moved in within the period; else the period.
    QList<Span> spansOf(const Atom &a, const Grouping &grouping) const
    {
        // Ungrouped by time, every atom gets the whole period, moved or not. By day or month, an
        // atom without a counted move in the period gets no span and adds nothing, not even its
        // stock.
        if (!grouping.day && !grouping.month)
            return {Span{m_from, m_to, {}, {}}};
        QMap<QString, Span> spans;
        for (const Move &m : a.moves) {
            if (!inPeriod(m) || !m_counted.contains(m.billId))
                continue;
            Span s;
            s.month = m.date.left(7);
            if (grouping.day) {
                s.from = s.to = s.day = m.date;
            } else {
                const QDate first = QDate::fromString(s.month + QStringLiteral("-01"), kDay);
                // The month is clipped to the period: for 2024-01-15 to 2024-03-10, a move on
                // 2024-01-20 gives 2024-01-15 to 2024-01-31.
                s.from = std::max(m_from, first.toString(kDay));
                s.to = std::min(m_to, first.addMonths(1).addDays(-1).toString(kDay));
            }
            // Keyed by the start, so several moves in one day or month make one span, and the
            // spans come out in date order.
            spans.insert(s.from, s);
        }
        return spans.values();
    }

    Json keysOf(const Atom &a, const Span &span, const Grouping &grouping)
    {
        const Json &g = goods(a.goodsId);
        // Every row names every id, null where it is not grouped by it, as the real service's
        // do: a client keeps the keys of the first rows it got.
        Json keys{{"shop_id", nullptr}, {"whse_id", nullptr}, {"goods_id", nullptr}, {"class_id", nullptr}};
        if (grouping.day)
            keys["date"] = utf8(span.day);
        if (grouping.month)
            keys["month"] = utf8(span.month);
        if (grouping.shop) {
            const qint64 shop = DemoGoods::intOf(warehouse(a.whseId), "shop_id");
            keys["shop_id"] = shop;
            keys["shop_name"] = utf8(recordName(m_db, QStringLiteral("shop"), shop));
        }
        if (grouping.whse) {
            keys["whse_id"] = a.whseId;
            keys["whse_name"] = utf8(DemoGoods::textOf(warehouse(a.whseId), "name"));
        }
        if (grouping.goods) {
            keys["goods_id"] = a.goodsId;
            keys["code"] = utf8(DemoGoods::textOf(g, "code"));
            keys["name"] = utf8(DemoGoods::textOf(g, "name"));
        }
        if (grouping.goodsClass) {
            const qint64 cls = DemoGoods::intOf(g, "class_id");
            keys["class_id"] = cls;
            keys["class_name"] = utf8(recordName(m_db, QStringLiteral("goods_class"), cls));
        }
        // Several values of one type are joined with commas into one key. Goods without a value of
        // the type share the empty text, and so can share a group.
        for (const qint64 type : grouping.attrTypes) {
            QStringList names;
            for (const Json &t : g.value("attr", Json::array()))
                if (DemoGoods::intOf(t, "type_id") == type)
                    for (const Json &v : t.value("attr_list", Json::array()))
                        names << DemoGoods::textOf(v, "name");
            keys["attr_type_" + std::to_string(type)] = utf8(names.join(u','));
        }
        return keys;
    }

    void add(Group &g, const Atom &a, const Span &span) const
    {
        const double closing = a.stockAtEnd(span.to);
        double moved = 0, sale = 0;
        for (const Move &m : a.moves) {
            if (m.date < span.from || m.date > span.to)
                continue;
            // Taken before the counted check, since the opening stock must undo every bill. With
            // closing 10, a counted sale of -3 and an uncounted move of -2, moved is -5 and the
            // opening 15, so opening plus the shown figures need not equal closing.
            moved += m.qty;
            if (!m_counted.contains(m.billId))
                continue;
            // A type not named in these branches falls to adj, so a new bill type lands there
            // until it gets a branch of its own.
            if (m.typeId == 1 || m.typeId == 2)
                g.pur += m.qty;
            else if (m.typeId == 4 || m.typeId == 5)
                sale += m.qty;
            else if (m.typeId == 7)
                g.trans += m.qty;
            else
                g.adj += m.qty;
        }
        g.sale += sale;
        g.closing += closing;
        g.up += closing - moved;
        if (closing > 0)
            g.stocked.insert(a.goodsId);
        // Judged on the net for this goods, warehouse and span: 3 sold and 3 returned make 0,
        // which does not count as sold.
        if (sale < 0)
            g.sold.insert(a.goodsId);
    }

    DemoDb &m_db;
    // First and last day of the period, both included.
    QString m_from, m_to;
    QSet<qint64> m_counted;
    QList<Atom> m_atoms;
    QHash<std::pair<qint64, qint64>, qsizetype> m_index;
    QHash<qint64, Json> m_goods, m_whse;
};

} // namespace

void installGoodsAnalysisPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/analysis"), signedIn, [](DemoCall &call) {
        Analysis analysis(call.db, call);
        QList<Json> rows = analysis.rows(groupingOf(call));
        // Sorted before paging, so that a page is a slice of the whole sorted list.
        sortRows(rows, call);
        return pageOf(rows, call, 50);
    });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_jxc/analysis/sum"), signedIn, [](DemoCall &call) {
        Analysis analysis(call.db, call);
        const QList<Json> rows = analysis.rows(Grouping{});
        // With no grouping all atoms share the same keys, so there is one row at most. When no
        // atom passed the filters, an empty Group still answers with every figure at 0.
        return ok(rows.isEmpty() ? Group{}.row() : rows.first());
    });
}

} // namespace DemoBills
