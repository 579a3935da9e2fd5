// Each goods' purchase or sales totals over the report filter: purchases (type 1) less purchase
// returns (type 2), sales (type 4) less sales returns (type 5), one row per goods or, with
// "expand_sku", one per SKU line (its spec, colour, size, serial numbers, batch and production
// date), with the sums of the whole query beside the page.
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace DemoBills {

namespace {

constexpr auto money = DemoJson::roundMoney;

std::string utf8(const QString &s)
{
    return s.toStdString();
}

bool flag(const DemoCall &call, const char *key)
{
    const QString v = call.text(key);
    return v == QLatin1String("true") || v == QLatin1String("1");
}

// What a report counts: the bill types that add and the one that takes back.
struct Side
{
    qint64 adds = 0, takesBack = 0;
    bool sales = false;
};

// What the placed bills of a goods (or of one of its SKU lines) add up to, returns taken back.
struct Figures
{
    QSet<qint64> bills; // the adding bills
    double qty = 0, dualQty = 0, total = 0, cost = 0;
    void add(const Figures &other)
    {
        bills.unite(other.bills);
        qty += other.qty;
        dualQty += other.dualQty;
        total += other.total;
        cost += other.cost;
    }
};

// The placed bills of the report's types the query names. Its "q" searches goods here, not
// bills, so the bills are read without it.
QList<Saved> reportBills(DemoDb &db, const DemoCall &call, const Side &side)
{
    StandinServer::Request plain = call.request;
    plain.query.removeAllQueryItems(QStringLiteral("q"));
    DemoCall bills(plain, db);
    bills.user = call.user;
    QList<Saved> out = filteredBills(db, bills, false);
    out.removeIf([&](const Saved &b) {
        if (b.typeId != side.adds && b.typeId != side.takesBack)
            return true;
        return !call.has("status") && b.status < 1;
    });
    return out;
}

// The goods the query keeps: its class (with the classes below), its goods list, its search
// text over the code and the name.
struct GoodsScope
{
    QSet<qint64> classes;
    QList<qint64> goodsIds;
    QString q;
    bool byClass = false;

    GoodsScope(DemoDb &db, const DemoCall &call)
    {
        const qint64 classId = call.integer("goods_class_id");
        byClass = classId > 0;
        if (byClass)
            classes = DemoGoods::classAndBelow(db, classId);
        goodsIds = DemoJson::idsOfText(call.text("goods_id_list"), "goods_id_list");
        q = call.text("q").trimmed();
    }

    bool keeps(const Json &goods) const
    {
        if (byClass && !classes.contains(whole(goods, "class_id")))
            return false;
        if (!goodsIds.isEmpty() && !goodsIds.contains(whole(goods, "id")))
            return false;
        return q.isEmpty() || text(goods, "code").contains(q, Qt::CaseInsensitive) ||
               text(goods, "name").contains(q, Qt::CaseInsensitive);
    }
};

// What tells one SKU line of a goods from another in the expanded report.
struct SkuKey
{
    QString spec, color, size, sn, batch, prodDate, custom1, custom2, custom3;
    QString joined() const
    {
        return QStringList{spec, color, size, sn, batch, prodDate, custom1, custom2, custom3}.join(QChar(0x1f));
    }
};

QString snText(const Json &item)
{
    QStringList sns;
    if (item.contains("sn_list") && item["sn_list"].is_array())
        for (const Json &sn : item["sn_list"])
            if (sn.is_string())
                sns << QString::fromStdString(sn.get<std::string>());
    return sns.join(u',');
}

// One goods' rows: the goods itself and, by their keys in the order they first came, its SKU lines.
struct GoodsRows
{
    Json goods;
    Figures all;
    QList<QString> order;
    QHash<QString, std::pair<SkuKey, Figures>> skus;
};

// A SKU line's share of one bill: its batches each take their part of the line's amount.
void addItem(GoodsRows &rows, DemoDb &db, const Saved &b, const Json &g, const Json &item, double sign)
{
    const double qty = baseQty(item), amount = num(item, "cart_total", num(item, "total"));
    const double unitCost = lineCost(db, g, item);
    SkuKey key{text(item, "spec_name"), text(item, "color_name"), text(item, "size_name"), snText(item), QString(),
               QString(), text(item, "custom1"), text(item, "custom2"), text(item, "custom3")};
    QList<std::pair<SkuKey, double>> parts; // each part's key and share of the line
    const Json &batches = list(item, "batchs");
    const double rate = num(item, "unit_rate", 1) == 0 ? 1 : num(item, "unit_rate", 1);
    for (const Json &batch : batches) {
        SkuKey k = key;
        k.batch = text(batch, "code");
        k.prodDate = text(batch, "prod_date");
        parts.append({k, qty != 0 ? num(batch, "qty") * rate / qty : 0});
    }
    if (parts.isEmpty())
        parts.append({key, 1});
    for (const auto &[k, share] : parts) {
        Figures f;
        if (sign > 0)
            f.bills.insert(b.id);
        f.qty = sign * qty * share;
        f.dualQty = sign * num(item, "dual_qty") * share;
        f.total = sign * amount * share;
        f.cost = sign * qty * share * unitCost;
        rows.all.add(f);
        const QString id = k.joined();
        if (!rows.skus.contains(id)) {
            rows.order.append(id);
            rows.skus.insert(id, {k, Figures{}});
        }
        rows.skus[id].second.add(f);
    }
}

Json rowOf(const GoodsRows &g, const Figures &f, const Side &side, const SkuKey *sku)
{
    const double qty = f.qty, total = money(f.total), cost = money(f.cost);
    Json r{{"id", whole(g.goods, "id")},
           {"code", utf8(text(g.goods, "code"))},
           {"name", utf8(text(g.goods, "name"))},
           {"photo", utf8(text(g.goods, "photo"))},
           {"unit_name", utf8(text(g.goods, "unit_name"))},
           {"dual_name", utf8(text(g.goods, "dual_name"))},
           {"count", f.bills.size()},
           {"qty", qty},
           {"dual_qty", f.dualQty},
           {"price", qty != 0 ? money(total / qty) : 0.0},
           {"total", total}};
    if (sku) {
        r["spec_name"] = utf8(sku->spec);
        r["color_name"] = utf8(sku->color);
        r["size_name"] = utf8(sku->size);
        r["sn_code"] = utf8(sku->sn);
        r["batch_code"] = utf8(sku->batch);
        r["prod_date"] = utf8(sku->prodDate);
        r["custom1"] = utf8(sku->custom1);
        r["custom2"] = utf8(sku->custom2);
        r["custom3"] = utf8(sku->custom3);
    }
    if (side.sales) {
        r["cost_total"] = cost;
        r["cost_price"] = qty != 0 ? money(cost / qty) : 0.0;
        r["profit"] = money(total - cost);
    }
    return r;
}

// The rows of the query, and in bills the adding bills behind them (each once, however many of
// its goods the rows show).
QList<Json> totalRows(DemoDb &db, const DemoCall &call, const Side &side, QSet<qint64> &bills)
{
    const GoodsScope scope(db, call);
    QMap<qint64, GoodsRows> perGoods;
    for (const Saved &b : reportBills(db, call, side)) {
        const double sign = b.typeId == side.takesBack ? -1 : 1;
        for (const Json &g : list(b.doc, "goods")) {
            const qint64 goodsId = whole(g, "id");
            if (!perGoods.contains(goodsId)) {
                Json record = db.record(QStringLiteral("goods"), goodsId).value_or(Json::object());
                // A goods deleted since keeps what the bill says of it.
                for (const char *key : {"code", "name", "photo", "unit_name", "dual_name"})
                    if (text(record, key).isEmpty())
                        record[key] = utf8(text(g, key));
                record["id"] = goodsId;
                if (!scope.keeps(record)) {
                    perGoods.insert(goodsId, GoodsRows{Json(), {}, {}, {}});
                    continue;
                }
                perGoods.insert(goodsId, GoodsRows{record, {}, {}, {}});
            }
            GoodsRows &rows = perGoods[goodsId];
            if (rows.goods.is_null())
                continue;
            for (const Json &item : list(g, "item_list"))
                addItem(rows, db, b, g, item, sign);
        }
    }
    const bool bySku = flag(call, "expand_sku");
    QList<Json> out;
    for (const GoodsRows &g : perGoods) {
        if (g.goods.is_null())
            continue;
        bills.unite(g.all.bills);
        if (!bySku) {
            out.append(rowOf(g, g.all, side, nullptr));
            continue;
        }
        for (const QString &id : g.order) {
            const auto &[key, figures] = g.skus[id];
            out.append(rowOf(g, figures, side, &key));
        }
    }
    // The largest amount first unless the query sorts.
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) { return num(a, "total") > num(b, "total"); });
    sortRows(out, call);
    return out;
}

DemoAnswer totalsPage(DemoCall &call, const Side &side)
{
    QSet<qint64> bills;
    const QList<Json> rows = totalRows(call.db, call, side, bills);
    double qty = 0, dualQty = 0, total = 0, profit = 0, cost = 0;
    for (const Json &r : rows) {
        qty += num(r, "qty");
        dualQty += num(r, "dual_qty");
        total += num(r, "total");
        profit += num(r, "profit");
        cost += num(r, "cost_total");
    }
    Json page = Json::array();
    for (const Json &r : pageRows(rows, call.page(), call.pageSize(50)))
        page.push_back(r);
    Json answer{{"count", bills.size()}, {"ls", std::move(page)}, {"qty", qty}, {"dual_qty", dualQty},
                {"total", money(total)}};
    if (side.sales) {
        answer["profit"] = money(profit);
        answer["cost_total"] = money(cost);
        answer["cost_price"] = qty != 0 ? money(cost / qty) : 0.0;
    }
    return ok(std::move(answer));
}

} // namespace

void installGoodsTotalPaths(DemoService &service)
{
    const auto signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_pur/list"), signedIn,
                  [](DemoCall &call) { return totalsPage(call, Side{.adds = 1, .takesBack = 2, .sales = false}); });
    service.route(QStringLiteral("GET"), QStringLiteral("report/goods_sale/list"), signedIn,
                  [](DemoCall &call) { return totalsPage(call, Side{.adds = 4, .takesBack = 5, .sales = true}); });
}

} // namespace DemoBills
