// Goods for a bill: the picker's list, one goods' bill data, prices, attributes and stock.
#include "demo/demo_goods.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace DemoGoods {

namespace {

const QString kGoods = QStringLiteral("goods");

// QString holds UTF-16 while the JSON values take a UTF-8 std::string, so every text put into an
// answer goes through here.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Decides where billGoodsOf takes its prices: types 1 to 3 read the goods' cost, any other value,
// 0 included, reads the price level.
bool purchaseBill(qint64 billType)
{
    return billType >= 1 && billType <= 3;
}

// "B20261101" -> "2026-11-01"; a code without a date gives "".
QString prodDateOf(const QString &batch)
{
    // right(8) gives back the whole text when it is shorter, so the length is tested as well as
    // the digits: "1234567" parses as a number but still yields no date.
    const QString digits = batch.right(8);
    bool okay = false;
    digits.toInt(&okay);
    if (!okay || digits.size() != 8)
        return QString();
    return digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.right(2);
}

// What a request says about its bill, read once by contextOf and then handed to billGoodsOf for
// each goods, so all rows of one answer share the same type, level and warehouse.
struct BillContext
{
    qint64 billType = 0;
    qint64 levelId = 1;
    qint64 whseId = 0;
};

BillContext contextOf(const DemoCall &call)
{
    BillContext c;
    c.billType = call.integer("bill_type_id");
    c.levelId = call.integer("level_id", 1);
    // The default above covers a level that was not sent; a zero or negative one that was sent
    // also becomes level 1.
    if (c.levelId <= 0)
        c.levelId = 1;
    c.whseId = call.integer("whse_id");
    return c;
}

// One goods as a bill reads it (BillGoodsData): the price of the bill's partner (the cost for
// purchase bills), every packaging and the stock of every SKU and packaging in the bill's warehouse.
Json billGoodsOf(DemoDb &db, const Json &g, const BillContext &c)
{
    const qint64 defaultSpec = intOf(g, "unit_default_spec_id");
    const double cost = costPrice(g);
    // A cost is kept per base unit and has to be scaled: a cost of 3 gives 36 for a packaging of
    // 12. A level price is looked up for the packaging itself, so the rate plays no part there.
    auto priceOf = [&](qint64 spec, double rate) {
        return purchaseBill(c.billType) ? cost * rate : levelPrice(g, c.levelId, spec);
    };
    // Stays empty when no packaging carries the default id.
    QString defaultSpecName;
    Json specs = Json::array();
    for (const Json &s : g.value("spec", Json::array())) {
        const qint64 id = intOf(s, "id");
        const double rate = realOf(s, "unit_rate", 1);
        if (id == defaultSpec)
            defaultSpecName = textOf(s, "name");
        specs.push_back({{"id", id},
                         {"name", utf8(textOf(s, "name"))},
                         {"price", priceOf(id, rate)},
                         {"discount", 1.0},
                         {"unit_rate", rate},
                         {"cost_price", cost * rate}});
    }
    // Quantities in base units, keyed by skuId of colour and size. The total adds up everything
    // found here, whereas the stock rows below follow the SKUs that skusOf derives from the goods.
    const QHash<qint64, double> onHand = stockBySku(db, intOf(g, "id"), c.whseId);
    double total = 0;
    for (const double qty : onHand)
        total += qty;
    Json stock = Json::array();
    // One row per SKU and packaging, so six SKUs with two packagings give twelve rows. The rows of
    // one SKU restate the same stock in different units and must not be summed: 30 pieces show as
    // 30 at rate 1 and as 2.5 at rate 12. A goods without packagings gets no rows, though its
    // total is still filled.
    for (const auto &[color, size] : skusOf(g))
        for (const Json &s : g.value("spec", Json::array())) {
            const double rate = realOf(s, "unit_rate", 1);
            // A SKU without stock has no entry in the hash and reads as 0; a rate of zero or less
            // divides by 1 instead.
            stock.push_back({{"color_id", color},
                             {"size_id", size},
                             {"spec_id", intOf(s, "id")},
                             {"qty", onHand.value(skuId(color, size)) / (rate > 0 ? rate : 1)},
                             {"dual_qty", 0.0},
                             {"order_qty", 0.0},
                             {"price", cost * rate}});
        }
    // The goods keep their attribute values grouped by type; the bill gets one flat list in which
    // each value carries its type's id.
    Json attrs = Json::array();
    for (const Json &type : g.value("attr", Json::array()))
        for (const Json &a : type.value("attr_list", Json::array()))
            attrs.push_back(
                {{"id", intOf(a, "id")}, {"name", utf8(textOf(a, "name"))}, {"type_id", intOf(type, "type_id")}});
    // The top-level price is that of the default packaging at rate 1, which for purchase bills is
    // the plain cost. A missing status reads as 1, the same default the picker's query uses.
    return Json{{"id", intOf(g, "id")},
                {"name", utf8(textOf(g, "name"))},
                {"code", utf8(textOf(g, "code"))},
                {"barcode", utf8(textOf(g, "barcode"))},
                {"class_id", intOf(g, "class_id")},
                {"class_par_id", intOf(g, "class_par_id")},
                {"class_top_id", intOf(g, "class_top_id")},
                {"default_spec_id", defaultSpec},
                {"default_spec_name", utf8(defaultSpecName)},
                {"color", g.value("color", Json::array())},
                {"color_count", intOf(g, "color_count")},
                {"size", g.value("size", Json::array())},
                {"size_count", intOf(g, "size_count")},
                {"spec", specs},
                {"spec_count", intOf(g, "spec_count", 1)},
                {"stock", stock},
                {"comment", utf8(textOf(g, "comment"))},
                {"description", utf8(textOf(g, "description"))},
                {"def_price", realOf(g, "def_price")},
                {"price", priceOf(defaultSpec, 1)},
                {"discount", 1.0},
                {"stock_qty", total},
                {"exp_days", intOf(g, "exp_days")},
                {"warn_days", intOf(g, "warn_days")},
                {"batch_state", boolOf(g, "batch_state")},
                {"exp_state", boolOf(g, "exp_state")},
                {"sn_state", boolOf(g, "sn_state")},
                {"on_shelves", boolOf(g, "on_shelves")},
                {"photo", utf8(textOf(g, "photo"))},
                {"status", intOf(g, "status", 1)},
                {"unit_id", intOf(g, "unit_id")},
                {"unit_name", utf8(textOf(g, "unit_name"))},
                {"dual_name", utf8(textOf(g, "dual_name"))},
                {"unit_type", intOf(g, "unit_type")},
                {"level_id", c.levelId},
                {"attr", attrs},
                {"spell", utf8(textOf(g, "spell"))},
                {"type", intOf(g, "type")}};
}

// The goods a bill may take: enabled ones, with the picker's search, class and barcode; an exact
// code first, then by code. Found in SQL on the goods list's rows; no goods record is read.
QList<qint64> pickerGoods(DemoCall &call, bool onlyTop)
{
    const QString q = call.text("q").trimmed();
    const QString barcode = call.text("barcode").trimmed();
    const qint64 classId = call.integer("class_id");
    // Presence is tested apart from the value because 0 is a type one can filter by: goods without
    // a type count as 0 in the query.
    const bool byType = call.has("goods_type");
    const qint64 type = call.integer("goods_type");
    QSet<qint64> classes;
    if (classId > 0) {
        classes.insert(classId);
        // The class and every class under it.
        bool grew = true;
        const QList<Json> all = call.db.records(QStringLiteral("goods_class"));
        // Repeats until a pass adds nothing, since a class may be stored before its parent. With C
        // under B and B under A, stored in the order C, B, the first pass from A adds B and the
        // second adds C. Skipping classes already in the set also ends the loop when parents form
        // a circle.
        while (grew) {
            grew = false;
            for (const Json &c : all)
                if (classes.contains(intOf(c, "par_id")) && !classes.contains(intOf(c, "id"))) {
                    classes.insert(intOf(c, "id"));
                    grew = true;
                }
        }
    }
    QStringList where{QStringLiteral("coalesce(g.status, 1) = 1")};
    // Values are bound by position, so each condition must append its values in the same order as
    // its placeholders join the where list.
    QVariantList binds;
    if (onlyTop)
        where << QStringLiteral("coalesce(g.top, 0) <> 0");
    if (!barcode.isEmpty()) {
        where << QStringLiteral("(coalesce(g.barcode, '') = ? OR coalesce(g.code, '') = ?)");
        // Bound twice, once for the barcode and once for the code; either has to match in full.
        binds << barcode << barcode;
    }
    if (classId > 0) {
        where << QStringLiteral("coalesce(g.class_id, 0) IN (%1)")
                     .arg(QStringList(classes.size(), QStringLiteral("?")).join(u','));
        // The set's order does not matter inside IN, only that there are as many values as
        // placeholders. The set holds at least the class asked for, so the list is never empty.
        for (const qint64 id : classes)
            binds << id;
    }
    if (byType) {
        where << QStringLiteral("coalesce(g.type, 0) = ?");
        binds << type;
    }
    // Takes the binds too, as its condition may bring placeholders of its own. It only narrows the
    // rows; the loop below makes the real decision on name, code and barcode.
    if (const QString narrowed = searchPrefilter(q, binds); !narrowed.isEmpty())
        where << narrowed;
    // The id settles ties between equal or empty codes, which keeps the order, and with it the
    // pages, stable between requests.
    QSqlQuery rows = call.db.scan(QStringLiteral("SELECT g.id, coalesce(g.name, ''), coalesce(g.code, ''), "
                                                 "coalesce(g.barcode, '') FROM goods_row g WHERE %1 "
                                                 "ORDER BY coalesce(g.code, ''), g.id")
                                      .arg(where.join(QStringLiteral(" AND "))),
                                  binds);
    // Both lists keep the query's order. Searching "a1" among the codes 0A1, A1 and A10 puts A1
    // into exact and the others into out, giving A1, 0A1, A10.
    QList<qint64> out, exact;
    while (rows.next()) {
        const QString code = rows.value(2).toString();
        if (!q.isEmpty() && !rows.value(1).toString().contains(q, Qt::CaseInsensitive) &&
            !code.contains(q, Qt::CaseInsensitive) && !rows.value(3).toString().contains(q, Qt::CaseInsensitive))
            continue;
        (!q.isEmpty() && code.compare(q, Qt::CaseInsensitive) == 0 ? exact : out) << rows.value(0).toLongLong();
    }
    return exact + out;
}

// Refuses an empty list, and one unknown id refuses the whole request instead of being left out.
QList<Json> goodsOfIdList(DemoDb &db, const QString &text)
{
    const QList<qint64> ids = idsOfText(text);
    if (ids.isEmpty())
        refuse(-1, QStringLiteral("参数错误：goods_id_list"));
    QList<Json> out;
    for (qint64 id : ids)
        out << goodsOrRefuse(db, id);
    return out;
}

} // namespace

// The list routes run pickerGoods for ids, load those goods and turn each into a row with
// billGoodsOf; the info route does the same for one goods. The price, attribute and stock routes
// read the goods' records directly. None of the handlers here stores anything, POST ones included.
void installBillPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    service.route("GET", "bill/goods/list", in, [](DemoCall &call) {
        const BillContext c = contextOf(call);
        const int size = call.pageSize();
        const int page = call.page();
        Json rows = Json::array();
        // The page is cut from the ids before any record is loaded, so only the goods shown cost a
        // full read and a stock lookup.
        for (const Json &g : goodsOfIds(call.db, pageRows(pickerGoods(call, false), page, size)))
            rows.push_back(billGoodsOf(call.db, g, c));
        return ok(rows);
    });

    service.route("GET", "bill/goods/top", in, [](DemoCall &call) {
        const BillContext c = contextOf(call);
        Json rows = Json::array();
        // Not paged: every enabled goods marked as top that passes the picker's filters is
        // returned.
        for (const Json &g : goodsOfIds(call.db, pickerGoods(call, true)))
            rows.push_back(billGoodsOf(call.db, g, c));
        return ok(rows);
    });

    service.route("GET", "bill/goods/info", in, [](DemoCall &call) {
        const Json g = goodsOrRefuse(call.db, call.integer("id"));
        // A single goods still comes as an array, the same shape the list routes answer with.
        return ok(Json::array({billGoodsOf(call.db, g, contextOf(call))}));
    });

    // Every price of the goods: per packaging and price level.
    service.route("POST", "bill/goods/price", in, [](DemoCall &call) {
        // Gives the prices as stored, without going through levelPrice, so a packaging that has no
        // price of its own at a level gets no row for it.
        Json rows = Json::array();
        for (const Json &g : goodsOfIdList(call.db, call.text("goods_id_list")))
            for (const Json &p : g.value("price", Json::array()))
                rows.push_back({{"goods_id", intOf(g, "id")},
                                {"price", realOf(p, "price")},
                                {"price_level_id", intOf(p, "price_level_id")},
                                {"spec_id", intOf(p, "spec_id")}});
        return ok(rows);
    });

    service.route("POST", "bill/goods/attr_list", in, [](DemoCall &call) {
        Json rows = Json::array();
        for (const Json &g : goodsOfIdList(call.db, call.text("goods_id_list")))
            for (const Json &type : g.value("attr", Json::array()))
                for (const Json &a : type.value("attr_list", Json::array()))
                    rows.push_back({{"goods_id", intOf(g, "id")},
                                    {"id", intOf(a, "id")},
                                    {"name", utf8(textOf(a, "name"))},
                                    {"type_id", intOf(type, "type_id")}});
        return ok(rows);
    });

    // The stock and cost of each line's SKU in its warehouse, with the batches in stock.
    service.route("POST", "bill/goods/stock/info", in, [](DemoCall &call) {
        // The reference keeps the temporary returned by value() alive to the end of the handler. A
        // missing key gives null and is refused below; an empty array passes and answers with no
        // rows.
        const Json &list = call.body().value("goods_list", Json());
        if (!list.is_array())
            refuse(-1, QStringLiteral("参数错误：goods_list"));
        Json rows = Json::array();
        for (const Json &e : list) {
            const Json g = goodsOrRefuse(call.db, intOf(e, "goods_id"));
            const qint64 whse = intOf(e, "whse_id"), color = intOf(e, "color_id"), size = intOf(e, "size_id");
            const qint64 spec = intOf(e, "spec_id", intOf(g, "unit_default_spec_id"));
            // Base units per packaging of the line, left at 1 when the goods has no packaging with
            // that id. At rate 12 a cost of 2 becomes a price of 24, and 36 pieces become a
            // quantity of 3.
            double rate = 1;
            for (const Json &s : g.value("spec", Json::array()))
                if (intOf(s, "id") == spec)
                    rate = realOf(s, "unit_rate", 1);
            const qint64 sku = skuId(color, size);
            Json batches = Json::array();
            // Goods not kept by batch answer with an empty batch list.
            if (boolOf(g, "batch_state")) {
                // Warehouse 0 means all warehouses, which is why it is bound twice: once for that
                // test and once for the match. Batches whose movements cancel out to zero are
                // dropped, and a batch held at several costs reports the highest.
                QSqlQuery q = call.db.exec(
                    QStringLiteral("SELECT batch, sum(qty), max(cost) FROM stock WHERE goods_id = ? AND sku_id = ? "
                                   "AND batch <> '' AND (? = 0 OR whse_id = ?) GROUP BY batch HAVING sum(qty) <> 0 "
                                   "ORDER BY batch"),
                    {intOf(g, "id"), sku, whse, whse});
                while (q.next())
                    batches.push_back({{"code", utf8(q.value(0).toString())},
                                       {"price", q.value(2).toDouble() * rate},
                                       {"prod_date", utf8(prodDateOf(q.value(0).toString()))},
                                       {"qty", q.value(1).toDouble() / rate}});
            }
            // Price and quantity here are for the SKU as a whole: the price comes from the goods'
            // own cost, not from the batches, and the quantity is read separately rather than
            // summed from the batch list.
            rows.push_back({{"batch_list", batches},
                            {"color_id", color},
                            {"dual_qty", 0.0},
                            {"goods_id", intOf(g, "id")},
                            {"order_qty", 0.0},
                            {"price", costPrice(g) * rate},
                            {"qty", call.db.stockQty(intOf(g, "id"), sku, whse) / rate},
                            {"size_id", size},
                            {"spec_id", spec},
                            {"whse_id", whse}});
        }
        return ok(rows);
    });
}

} // namespace DemoGoods
