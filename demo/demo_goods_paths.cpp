// The base data paths of goods: goods, units, classes, colours and sizes, attributes.
#include "demo/demo_goods.h"
#include "demo/demo_json.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace DemoGoods {

namespace {

// The kind names stored in the record table. They go to record, records and putRecord and are
// bound to "kind = ?" in the SQL here, so a changed text no longer finds the records already kept.
const QString kGoods = QStringLiteral("goods");
const QString kUnit = QStringLiteral("unit");
const QString kClass = QStringLiteral("goods_class");
const QString kSku = QStringLiteral("sku");

using DemoJson::nowText;

// Qt's toStdString gives UTF-8, the encoding Json strings need, so texts on their way from a
// QString into a Json pass through here.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

using DemoJson::recordOrRefuse;

} // namespace

// Climbs par_id from class to class and gives the id of the last one reached. With 9 under 4, 4
// under 1 and 1 having par_id 0, topClassOf(9) gives 1. A class without a record ends the climb
// with its own id, so an unknown classId comes back as it was.
qint64 topClassOf(DemoDb &db, qint64 classId)
{
    qint64 id = classId;
    // The bound ends the climb when classes name each other as parent in a ring; after 32 steps
    // the class reached by then is the answer.
    for (int guard = 0; guard < 32; ++guard) {
        const std::optional<Json> c = db.record(kClass, id);
        if (!c || intOf(*c, "par_id") == 0)
            break;
        id = intOf(*c, "par_id");
    }
    return id;
}

namespace {

// A level without a record gives an empty name instead of a refusal, so a price left behind by a
// missing level can still be listed.
QString levelName(DemoDb &db, qint64 levelId)
{
    const std::optional<Json> level = db.record(QStringLiteral("price_level"), levelId);
    return level ? textOf(*level, "name") : QString();
}

// The goods kept, less the members only the service reads.
Json publicGoods(Json goods)
{
    // The goods came in by value, so the members go from this copy and not from what the caller
    // holds.
    goods.erase("cost_price");
    goods.erase("top");
    return goods;
}

} // namespace

namespace {

// Whether SQL's ASCII-only lower() finds every name a case-insensitive search for q finds: each
// character of q is ASCII or has no case. (The two letters outside ASCII that fold into it, the
// Kelvin sign and the long s, are let through by the query itself.)
bool sqlFolds(const QString &q)
{
    // The test goes by UTF-16 unit. Half of a surrogate pair has no case that could be judged
    // alone, so it counts as not foldable. "ab中" passes; "é" fails because its upper case differs.
    for (const QChar c : q)
        if (c.unicode() > 127 && (c.isSurrogate() || c.toCaseFolded() != c || c.toUpper() != c || c.toLower() != c))
            return false;
    return true;
}

} // namespace

// Gives a condition on alias g that narrows a search inside SQL, and appends its one bind only
// when it gives a condition. An empty result means that SQL can't narrow this search and binds is
// untouched. What it lets through are candidates: selectGoods still makes the exact test.
QString searchPrefilter(const QString &q, QVariantList &binds)
{
    if (q.isEmpty() || !sqlFolds(q))
        return QString();
    binds << q;
    return QStringLiteral("(g.odd_fold OR instr(g.fold, lower(?)) > 0)");
}

namespace {

// The statement parts of a goods list query: what it sorts by, what it reads from and what it
// asks of the rows, each with its binds (the texts come from the tables below, never from the
// query), and the search text, whose exact test is made on the rows SQL gives.
struct GoodsSql
{
    // "where" is either empty or begins with " WHERE ", so it can be set directly behind "from" in
    // a statement.
    QString key, from, where;
    // Three lists and not one, because the binds are positional and the key stands before FROM in
    // the text although it is built last.
    QVariantList keyBinds, fromBinds, whereBinds;
    bool asc = false;
    QString q;

    // The order must follow the parts' places in the statement: key in the SELECT list, then FROM,
    // then WHERE. A statement that doesn't select the key, such as the count, must leave its binds
    // out or the others would shift.
    QVariantList binds(bool withKey) const { return (withKey ? keyBinds : QVariantList()) + fromBinds + whereBinds; }
    // sort_key and id are column aliases that the statement using this must provide. The id
    // settles ties, so rows with equal keys keep one fixed order and pages neither repeat nor lose
    // them.
    QString order() const { return QStringLiteral("sort_key %1, id DESC").arg(asc ? u"ASC" : u"DESC"); }
};

// Reads the conditions of the call, refuses malformed ones and turns the rest into statement
// parts. It runs no goods query itself; selectGoods, countGoods and pageOfGoods all build on it,
// so a list, its count and its pages keep the same goods.
GoodsSql goodsSql(DemoCall &call)
{
    const QString q = call.text("q").trimmed();
    const qint64 classId = call.integer("class_id");
    // has() keeps a condition given as 0 apart from one not given, since 0 is a real status and a
    // real type.
    const bool byStatus = call.has("status");
    const qint64 status = call.integer("status");
    const bool byType = call.has("type");
    const qint64 type = call.integer("type");
    const qint64 whseId = call.integer("whse_id");
    const bool byShelves = call.has("on_shelves");
    const qint64 onShelves = call.integer("on_shelves");
    const bool byMin = call.has("min_stock"), byMax = call.has("max_stock");
    const double minStock = call.real("min_stock"), maxStock = call.real("max_stock");
    // With a class id of 0 or less the set stays empty and the class condition below is skipped
    // altogether.
    const QSet<qint64> classes = classId > 0 ? classAndBelow(call.db, classId) : QSet<qint64>{};
    // Created between the two times (the filter sends whole days); attribute type id to the
    // value ids of which the goods must carry one.
    const QString minDate = call.text("min_date");
    const QString maxDate = call.text("max_date");
    QMap<qint64, QList<qint64>> attrs;
    if (call.has("attr_dict")) {
        // Parsing with exceptions off turns broken JSON into a discarded value. That is no object,
        // so the next check refuses it like other wrong input.
        const Json dict = Json::parse(call.text("attr_dict").toStdString(), nullptr, false);
        if (!dict.is_object())
            refuse(-1, QStringLiteral("参数错误：attr_dict"));
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            bool number = false;
            // JSON keys are text, so the type id has to be parsed; a key such as "x" leaves number
            // false and is refused.
            const qint64 type = QString::fromStdString(it.key()).toLongLong(&number);
            if (!number || !it.value().is_array())
                refuse(-1, QStringLiteral("参数错误：attr_dict"));
            // {"3": [7, 8, 7]} becomes type 3 with the values 7 and 8. Elements that aren't
            // integers are passed over, and an empty array still makes an entry, which the loop
            // building the conditions skips.
            QList<qint64> &values = attrs[type];
            for (const Json &id : it.value())
                if (id.is_number_integer() && !values.contains(id.get<qint64>()))
                    values << id.get<qint64>();
        }
    }
    // The sort table's fields and the goods list's sortable columns, each with what it sorts by;
    // "lvl_" and a level id sorts by the default package's price at that level.
    static const QHash<QString, QString> sortColumns{
        {QStringLiteral("create_time"), QStringLiteral("g.create_time")},
        {QStringLiteral("stock_qty"), QStringLiteral("coalesce(s.qty, 0)")},
        {QStringLiteral("def_price"), QStringLiteral("g.def_price")},
        {QStringLiteral("name"), QStringLiteral("g.name")},
        {QStringLiteral("code"), QStringLiteral("g.code")},
        {QStringLiteral("barcode"), QStringLiteral("g.barcode")},
        {QStringLiteral("class_name"), QStringLiteral("g.class_name")},
        {QStringLiteral("unit_name"), QStringLiteral("g.unit_name")},
        {QStringLiteral("spec_name"), QStringLiteral("g.spec_name")},
        {QStringLiteral("stock_price"), QStringLiteral("coalesce(g.cost_price, 0.0)")},
        {QStringLiteral("comment"), QStringLiteral("g.comment")},
        {QStringLiteral("description"), QStringLiteral("g.description")},
        {QStringLiteral("status"), QStringLiteral("g.status")},
        {QStringLiteral("batch_state"), QStringLiteral("g.batch_state")},
        {QStringLiteral("exp_state"), QStringLiteral("g.exp_state")},
        {QStringLiteral("on_shelves"), QStringLiteral("g.on_shelves")},
        {QStringLiteral("shelves_time"), QStringLiteral("g.shelves_time")},
        {QStringLiteral("moq"), QStringLiteral("g.moq")}};
    // "asc" wins when both directions are sent; with neither, the list goes by creation time,
    // newest first.
    const bool asc = call.has("asc");
    const QString field = asc ? call.text("asc") : call.text("desc", QStringLiteral("create_time"));
    bool levelSort = false;
    // "lvl_3" gives level 3. "lvl_x" leaves levelSort false and, having no place in the table
    // either, is refused next.
    const qint64 sortLevel = field.startsWith(u"lvl_") ? field.mid(4).toLongLong(&levelSort) : 0;
    // After this check the field is either in the table or a level, so the lookup of the key
    // further down can't come back empty and spoil the statement.
    if (!sortColumns.contains(field) && !levelSort)
        refuse(-1, QStringLiteral("参数错误：排序字段 %1").arg(field));

    GoodsSql out;
    out.asc = asc;
    out.q = q;
    // Each condition below must append its binds in the order of its question marks and at the
    // same moment as its text, because SQL matches the two by position alone.
    QVariantList &binds = out.whereBinds;
    QStringList where;
    // The stock join is made only when something reads it. A new condition or sort that names
    // s.qty has to be added here, or the statement would refer to a table that isn't joined.
    const bool byStock = byMin || byMax || field == u"stock_qty";
    QString from = QStringLiteral("goods_row g");
    if (byStock) {
        // The LEFT JOIN keeps goods without stock rows, which count as 0 through coalesce. The
        // warehouse is tested inside the subquery, since a test after the join would drop goods
        // with no stock there. Grouping by goods gives at most one stock row for a goods, so the
        // join doesn't multiply the list.
        from += whseId > 0 ? QStringLiteral(" LEFT JOIN (SELECT goods_id, sum(qty) AS qty FROM stock WHERE whse_id = ? "
                                            "GROUP BY goods_id) s ON s.goods_id = g.id")
                           : QStringLiteral(" LEFT JOIN (SELECT goods_id, sum(qty) AS qty FROM stock "
                                            "GROUP BY goods_id) s ON s.goods_id = g.id");
        // The bind belongs to the first form of the join; the second has no question mark.
        if (whseId > 0)
            out.fromBinds << whseId;
    }
    // The price at a level and the attributes are read from the goods' JSON, not from goods_row,
    // so the record is joined just for these two.
    if (levelSort || !attrs.isEmpty())
        from += QStringLiteral(" JOIN record r ON r.kind = 'goods' AND r.id = g.id");
    // Times are compared as text. A goods without a creation time counts as '', so it fails a
    // lower bound but passes an upper one.
    if (!minDate.isEmpty()) {
        where << QStringLiteral("coalesce(g.create_time, '') >= ?");
        binds << minDate;
    }
    if (!maxDate.isEmpty()) {
        where << QStringLiteral("coalesce(g.create_time, '') <= ?");
        binds << maxDate;
    }
    // One EXISTS is added per attribute type, so types combine by AND and the values of one type
    // by OR. With {"3": [7, 8], "5": [2]} a goods needs 7 or 8 of type 3 and also 2 of type 5.
    for (auto it = attrs.cbegin(); it != attrs.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // One mark per value. The type id's mark comes before them in the text, so its bind goes
        // in first as well.
        const QStringList marks(it.value().size(), QStringLiteral("?"));
        where << QStringLiteral(
                     "EXISTS (SELECT 1 FROM json_each(r.json, '$.attr') t, json_each(t.value, '$.attr_list') a "
                     "WHERE coalesce(json_extract(t.value, '$.type_id'), 0) = ? AND "
                     "coalesce(json_extract(a.value, '$.id'), 0) IN (%1))")
                     .arg(marks.join(u','));
        binds << it.key();
        for (const qint64 id : it.value())
            binds << id;
    }
    // When the class filter finds no classes the condition becomes the constant 0, which keeps no
    // goods; leaving the condition out would list the goods of every class.
    if (classId > 0) {
        QStringList marks;
        for (const qint64 id : classes) {
            marks << QStringLiteral("?");
            binds << id;
        }
        where << (marks.isEmpty() ? QStringLiteral("0")
                                  : QStringLiteral("coalesce(g.class_id, 0) IN (%1)").arg(marks.join(u',')));
    }
    // A goods without a status counts as status 1, the same default listRowOf shows, so filter and
    // row agree.
    if (byStatus) {
        where << QStringLiteral("coalesce(g.status, 1) = ?");
        binds << status;
    }
    if (byType) {
        where << QStringLiteral("coalesce(g.type, 0) = ?");
        binds << type;
    }
    // In SQLite the comparison in brackets yields 0 or 1, so the bind is brought to 0 or 1 too:
    // on_shelves=5 asks for the same goods as on_shelves=1.
    if (byShelves) {
        where << QStringLiteral("(coalesce(g.on_shelves, 0) <> 0) = ?");
        binds << (onShelves != 0 ? 1 : 0);
    }
    // Both stock bounds include their value. A goods with no stock row counts as 0 and is
    // therefore kept by min_stock=0.
    if (byMin) {
        where << QStringLiteral("coalesce(s.qty, 0) >= ?");
        binds << minStock;
    }
    if (byMax) {
        where << QStringLiteral("coalesce(s.qty, 0) <= ?");
        binds << maxStock;
    }
    QString key;
    // The key is the price in the goods' JSON whose packaging is the default one and whose level
    // is the asked one. Should several match, the highest json_each id is taken; with none the
    // goods sorts as price 0.
    if (levelSort) {
        key = QStringLiteral("coalesce((SELECT coalesce(json_extract(p.value, '$.price'), 0.0) FROM json_each(r.json, "
                             "'$.price') p WHERE coalesce(json_extract(p.value, '$.spec_id'), 0) = "
                             "coalesce(json_extract(r.json, '$.unit_default_spec_id'), 0) AND "
                             "coalesce(json_extract(p.value, '$.price_level_id'), 0) = ? ORDER BY p.id DESC LIMIT 1), "
                             "0.0)");
        // This question mark stands in the SELECT list, ahead of FROM and WHERE, hence its own
        // list of binds.
        out.keyBinds << sortLevel;
    } else {
        key = sortColumns.value(field);
    }
    // searchPrefilter has already appended its bind when the condition is added, so nothing may be
    // put into where or binds between the two.
    if (const QString narrowed = searchPrefilter(q, binds); !narrowed.isEmpty())
        where << narrowed;
    out.key = key;
    out.from = from;
    out.where = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return out;
}

} // namespace

// Gives all goods the call's conditions keep, in list order and without paging. SQL filters and
// sorts; for a search the loop then tests each candidate and moves exact codes to the front. An
// empty search takes every row SQL gives.
QList<GoodsHit> selectGoods(DemoCall &call)
{
    const GoodsSql sql = goodsSql(call);
    const QString &q = sql.q;
    // A search finds few of many: one pass over the rows and a sort of what it found costs less
    // than walking them all in the order of an index.
    QString from = sql.from;
    // The replacement works on the text goodsSql begins its FROM with; if that text changes
    // without this one, nothing is replaced and the hint is silently lost.
    if (!q.isEmpty())
        from.replace(QStringLiteral("goods_row g"), QStringLiteral("goods_row g NOT INDEXED"));
    // Ties go newest first.
    QSqlQuery rows = call.db.scan(QStringLiteral("SELECT g.id AS id, g.sku_count, coalesce(g.name, ''), "
                                                 "coalesce(g.code, ''), coalesce(g.barcode, ''), %1 AS sort_key "
                                                 "FROM %2%3 ORDER BY %4")
                                      .arg(sql.key, from, sql.where, sql.order()),
                                  sql.binds(true));
    // Two lists instead of a second sort: both are filled in SQL's order, so that order holds
    // within the exact codes and within the rest.
    QList<GoodsHit> out, exact;
    while (rows.next()) {
        // A goods without colours and sizes has no SKUs to count but still fills one row, hence at
        // least 1.
        const GoodsHit hit{rows.value(0).toLongLong(), qMax(1, rows.value(1).toInt())};
        if (!q.isEmpty()) {
            const QString code = rows.value(3).toString();
            // A match in the name, the code or the barcode is enough. Qt folds case beyond ASCII,
            // so this decides the cases where SQL's lower() could not and throws out candidates
            // let through by odd_fold.
            if (!rows.value(2).toString().contains(q, Qt::CaseInsensitive) && !code.contains(q, Qt::CaseInsensitive) &&
                !rows.value(4).toString().contains(q, Qt::CaseInsensitive))
                continue;
            // An exact code (a code typed into a search) comes first.
            if (code.compare(q, Qt::CaseInsensitive) == 0) {
                exact << hit;
                // Without this the goods would be listed twice, once among the exact codes and
                // once among the rest.
                continue;
            }
        }
        out << hit;
    }
    // Searching "A1" with finds "A10", "a1" and "BA1" in SQL's order gives "a1", "A10", "BA1".
    return exact + out;
}

// Counts goods, not their colour and size rows. Without a search the database does the counting
// and no rows are fetched.
qint64 countGoods(DemoCall &call)
{
    const GoodsSql sql = goodsSql(call);
    // With a search, SQL's condition lets through candidates that the exact test may reject, so a
    // count in SQL could be too high; the tested hits are counted instead.
    if (!sql.q.isEmpty())
        return selectGoods(call).size();
    // The sort key isn't selected here, so its binds stay out.
    return call.db.scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(sql.from, sql.where), sql.binds(false))
        .toLongLong();
}

// Gives the rows of one page as pairs of goods id and position among that goods' colour and size
// rows; the position is 0 when rows aren't expanded. Pages count from 1. A goods may be split over
// two pages, and rows of one goods stand next to each other, which the list path relies on.
QList<std::pair<qint64, int>> pageOfGoods(DemoCall &call, int page, int size, bool expandSku)
{
    // The number of rows before the page: page 3 of 20 starts at row 40. Widening before the
    // multiplication keeps a large page number from overflowing int.
    const qint64 first = qint64(page - 1) * size;
    QList<std::pair<qint64, int>> listed;
    const GoodsSql sql = goodsSql(call);
    if (!sql.q.isEmpty()) {
        // A search is tested on its candidates here, and cut here.
        qint64 at = 0;
        // "at" is the list position of the goods' first row. With size 3 on page 2, first is 3: a
        // goods of 2 rows covers 0 and 1 and gives nothing, the next one of 4 rows covers 2 to 5
        // and gives its rows 1, 2 and 3.
        for (const GoodsHit &hit : selectGoods(call)) {
            const int rows = expandSku ? hit.skus : 1;
            for (int i = 0; i < rows && listed.size() < size; ++i)
                if (at + i >= first)
                    listed.append({hit.id, i});
            // Goods before the page must be counted too, since their rows push the later ones
            // back.
            at += rows;
            // The page is full, so the remaining hits need no look.
            if (listed.size() >= size)
                break;
        }
        return listed;
    }
    // The statement has no ORDER BY of its own. Both uses below wrap or extend it and rely on its
    // aliases id, sku_count and sort_key.
    const QString inner = QStringLiteral("SELECT g.id AS id, g.sku_count AS sku_count, %1 AS sort_key FROM %2%3")
                              .arg(sql.key, sql.from, sql.where);
    if (!expandSku) {
        // LIMIT and OFFSET stand at the end of the text, so size and first are appended after the
        // other binds, in that order.
        QSqlQuery q = call.db.scan(QStringLiteral("%1 ORDER BY %2 LIMIT ? OFFSET ?").arg(inner, sql.order()),
                                   sql.binds(true) << size << first);
        while (q.next())
            listed.append({q.value(0).toLongLong(), 0});
        return listed;
    }
    // One row per colour and size: the goods whose rows reach into the page, by the running count
    // of rows before them.
    QSqlQuery q = call.db.scan(
        QStringLiteral("SELECT id, rows, upto FROM (SELECT id, max(sku_count, 1) AS rows, sum(max(sku_count, 1)) OVER "
                       "(ORDER BY %1) AS upto FROM (%2)) WHERE upto > ? AND upto - rows < ? ORDER BY upto")
            .arg(sql.order(), inner),
        sql.binds(true) << first << first + size);
    // upto counts the rows up to and including this goods. For first 3 and size 3, a goods of 2
    // rows with upto 2 is left out, as 2 > 3 fails; the next one of 4 rows has upto 6 and is kept,
    // as 6 > 3 and 6 - 4 < 6.
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const int rows = q.value(1).toInt();
        // The position of the goods' first row in the whole list, 6 - 4 = 2 in that case.
        const qint64 from = q.value(2).toLongLong() - rows;
        // The first goods may begin before the page and the last may run past it; the test on
        // first cuts the one and the test on size the other.
        for (int i = 0; i < rows && listed.size() < size; ++i)
            if (from + i >= first)
                listed.append({id, i});
    }
    return listed;
}

// Reads whole goods records and gives them in the order of ids. An id without a record is left
// out, so the result can be shorter than ids and must not be matched to it by position; an id
// asked twice comes twice.
QList<Json> goodsOfIds(DemoDb &db, const QList<qint64> &ids)
{
    // "id IN (...)" promises no order, so the records are collected by id and put in order
    // afterwards.
    QHash<qint64, Json> byId;
    // A few hundred ids a statement keeps each one well within SQLite's limit of binds.
    for (qsizetype at = 0; at < ids.size(); at += 500) {
        // mid gives a shorter last part: 1200 ids go as 500, 500 and 200. For no ids the loop
        // doesn't run and no statement is sent.
        const QList<qint64> part = ids.mid(at, 500);
        // The kind is the first question mark of the statement, so it must go in before the ids.
        QVariantList binds{QStringLiteral("goods")};
        QStringList marks;
        for (const qint64 id : part) {
            marks << QStringLiteral("?");
            binds << id;
        }
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT id, json FROM record WHERE kind = ? AND id IN (%1)").arg(marks.join(u',')), binds);
        while (q.next())
            byId.insert(q.value(0).toLongLong(), jsonFromText(q.value(1).toString()));
    }
    QList<Json> out;
    out.reserve(ids.size());
    // This pass restores the caller's order and skips ids for which no record was found.
    for (const qint64 id : ids)
        if (const auto it = byId.find(id); it != byId.end())
            out << *it;
    return out;
}

// The full records of everything the query finds, not cut to a page. That loads each of them into
// memory, so paths that show one page go through pageOfGoods instead.
QList<Json> filteredGoods(DemoCall &call)
{
    QList<qint64> ids;
    for (const GoodsHit &hit : selectGoods(call))
        ids << hit.id;
    return goodsOfIds(call.db, ids);
}

namespace {

// An id of 0 stands for no colour or no size and gives an empty name without a lookup, as does an
// id that has no record.
QString skuName(DemoDb &db, qint64 id)
{
    const std::optional<Json> v = id > 0 ? db.record(kSku, id) : std::nullopt;
    return v ? textOf(*v, "name") : QString();
}

Json unitRow(DemoDb &db, Json unit)
{
    Q_UNUSED(db);
    return unit;
}

// How many goods use a unit (or one packaging of it) and the first of their names.
Json goodsUsing(DemoDb &db, std::optional<qint64> unitId, std::optional<qint64> specId)
{
    QStringList names;
    qint64 count = 0;
    for (const Json &g : db.records(kGoods)) {
        // A condition that is nullopt is off. The two paths using this give one each, but both
        // together would have to hold.
        if (unitId && intOf(g, "unit_id") != *unitId)
            continue;
        if (specId) {
            const Json specs = g.value("spec", Json::array());
            // Packagings are matched against the goods' own copy of them, not against the unit
            // record.
            if (std::none_of(specs.begin(), specs.end(), [&](const Json &s) { return intOf(s, "id") == *specId; }))
                continue;
        }
        ++count;
        // The names stop at five while the count goes on: with eight goods the answer has count 8
        // and five names.
        if (names.size() < 5)
            names << textOf(g, "name");
    }
    return Json{{"count", count}, {"names", utf8(names.join(QLatin1Char(',')))}};
}

// The attribute values in the order their lists show them.
QList<Json> attrsByOrder(DemoDb &db)
{
    QList<Json> out = db.records(QStringLiteral("attr"));
    // The stable sort leaves values with equal sort_id in the order the records came.
    std::stable_sort(out.begin(), out.end(),
                     [](const Json &a, const Json &b) { return intOf(a, "sort_id") < intOf(b, "sort_id"); });
    return out;
}

// Adds the number of direct children to a copy of the class for the answer; classes further down
// aren't counted and nothing is written. This costs one count per class listed.
Json classRow(DemoDb &db, Json cls)
{
    const qint64 id = intOf(cls, "id");
    cls["son_count"] =
        db.scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = ? AND parent = ?"), {kClass, id})
            .toLongLong();
    return cls;
}

// Builds the value from fixed members, so further members of the record don't reach the answer. A
// value without firm_id is shown with 1.
Json skuInfoRow(const Json &v)
{
    return Json{{"firm_id", intOf(v, "firm_id", 1)},
                {"group_id", intOf(v, "group_id")},
                {"id", intOf(v, "id")},
                {"name", utf8(textOf(v, "name"))},
                {"sort_id", intOf(v, "sort_id")}};
}

} // namespace

// Turns a goods record into one row of the goods list. With "stock" the quantity comes from what
// was read for the whole page, and ids given to it must include this goods; with nullptr it is
// asked for this goods alone, as saveGoods does. Prices need a lookup of each level's name and are
// added only on demand.
Json listRowOf(DemoDb &db, const Json &g, qint64 whseId, bool withPrice, const PageStock *stock)
{
    // Missing members get the defaults that the SQL conditions use, such as status 1 and type 0.
    // The two limits go out as null when there is none, because 0 is a limit of its own.
    Json row{{"id", intOf(g, "id")},
             {"name", utf8(textOf(g, "name"))},
             {"code", utf8(textOf(g, "code"))},
             {"barcode", utf8(textOf(g, "barcode"))},
             {"class_id", intOf(g, "class_id")},
             {"class_name", utf8(textOf(g, "class_name"))},
             {"unit_name", utf8(textOf(g, "unit_name"))},
             {"comment", utf8(textOf(g, "comment"))},
             {"description", utf8(textOf(g, "description"))},
             {"def_price", realOf(g, "def_price")},
             {"on_shelves", boolOf(g, "on_shelves")},
             {"photo", utf8(textOf(g, "photo"))},
             {"spec_count", intOf(g, "spec_count", 1)},
             {"color_count", intOf(g, "color_count")},
             {"size_count", intOf(g, "size_count")},
             {"status", intOf(g, "status", 1)},
             {"stock_qty", stock ? stock->qty(intOf(g, "id"), whseId) : stockOf(db, g, whseId)},
             {"stock_price", costPrice(g)},
             {"moq", realOf(g, "moq")},
             {"shelves_time", utf8(textOf(g, "shelves_time"))},
             {"create_time", utf8(textOf(g, "create_time"))},
             {"batch_state", boolOf(g, "batch_state")},
             {"exp_state", boolOf(g, "exp_state")},
             {"stock_warn", boolOf(g, "stock_warn")},
             {"exp_days", intOf(g, "exp_days")},
             {"type", intOf(g, "type")},
             {"unit_rate", 1.0},
             {"spec_id", intOf(g, "unit_default_spec_id")},
             {"shelves_time", utf8(textOf(g, "shelves_time"))},
             {"lower_limit", g.value("lower_limit", Json())},
             {"upper_limit", g.value("upper_limit", Json())}};
    // The packaging's name is found in the goods' own list. When the default packaging isn't among
    // those the goods uses, the row has no spec_name member.
    for (const Json &s : g.value("spec", Json::array()))
        if (intOf(s, "id") == intOf(g, "unit_default_spec_id"))
            row["spec_name"] = utf8(textOf(s, "name"));
    // The row stands for the default packaging, so just that packaging's prices are given, one per
    // level that has one.
    if (withPrice) {
        Json prices = Json::array();
        for (const Json &p : g.value("price", Json::array()))
            if (intOf(p, "spec_id") == intOf(g, "unit_default_spec_id"))
                prices.push_back({{"price", realOf(p, "price")},
                                  {"price_id", intOf(p, "price_level_id")},
                                  {"price_name", utf8(levelName(db, intOf(p, "price_level_id")))}});
        row["price"] = prices;
    }
    return row;
}

// Checks the body, builds the goods and writes it, with opening stock for a new one. On an edit it
// starts from the stored record, but most members are set anew from the body, so one not sent
// falls back to its default: no "comment" empties it and no "status" gives 1. The prices, cost
// price, creation time, "top" and opening stock survive when not sent.
Json saveGoods(DemoDb &db, const Json &body, bool isNew)
{
    Json goods = Json::object();
    qint64 id = 0;
    // For a new goods id stays 0 and the record starts empty; an edit of an unknown id is refused
    // here before anything else is checked.
    if (!isNew) {
        id = intOf(body, "id");
        goods = goodsOrRefuse(db, id);
    }
    const QString name = textOf(body, "name").trimmed();
    if (name.isEmpty())
        refuse(-1, QStringLiteral("货品名称不能为空"));
    if (name.size() > 200)
        refuse(-1, QStringLiteral("货品名称太长，不能超过200个字符"));
    const QString code = textOf(body, "code").trimmed();
    const QList<std::pair<const char *, int>> longest{
        {"code", 100}, {"barcode", 100}, {"comment", 1000}, {"description", 5000}};
    // These lengths are taken before trimming, so spaces at the ends count. The name above is
    // measured after it.
    for (const auto &[key, most] : longest)
        if (textOf(body, key).size() > most)
            refuse(-1, QStringLiteral("参数错误：%1 太长，不能超过%2个字符").arg(QLatin1String(key)).arg(most));
    // Goods without a code may be many, so an empty code isn't compared.
    if (!code.isEmpty()) {
        // Leaving out the goods' own id lets an edit keep its code. For a new goods the id is 0,
        // so in effect the code is compared with all kept goods.
        const QVariant other =
            db.scalar(QStringLiteral("SELECT id FROM record WHERE kind = ? AND code = ? AND id <> ? LIMIT 1"),
                      {kGoods, code, id});
        if (other.isValid())
            refuse(-1, QStringLiteral("货号【%1】已被其他货品使用").arg(code));
    }
    // Serial numbers exclude both batches and expiry, but batch and expiry may be on together.
    const bool sn = boolOf(body, "sn_state"), batch = boolOf(body, "batch_state"), exp = boolOf(body, "exp_state");
    if (sn && (batch || exp))
        refuse(-1, QStringLiteral("序列号不能和批次保质期同时开启"));

    // A body without unit or class gets those with id 1; they too must exist or the goods is
    // refused.
    const Json unit = recordOrRefuse(db, kUnit, intOf(body, "unit_id", 1), QStringLiteral("单位不存在"));
    const Json cls = recordOrRefuse(db, kClass, intOf(body, "class_id", 1), QStringLiteral("货品分类不存在"));

    // The unit's packagings the goods uses: those chosen, or all of the unit's.
    QSet<qint64> chosen;
    if (const auto it = body.find("spec_data_list"); it != body.end() && !it->is_null()) {
        if (!it->is_array())
            refuse(-1, QStringLiteral("参数错误：spec_data_list"));
        // A set, so that a packaging sent twice counts once in the comparison of sizes below.
        for (const Json &s : *it)
            chosen.insert(intOf(s, "id"));
    }
    Json specs = Json::array();
    // The goods gets its own copy of id, name and rate in the unit's order. A later save makes
    // this copy anew from the unit.
    for (const Json &s : unit.value("spec_list", Json::array()))
        if (chosen.isEmpty() || chosen.contains(intOf(s, "id")))
            specs.push_back(
                {{"id", intOf(s, "id")}, {"name", utf8(textOf(s, "name"))}, {"unit_rate", realOf(s, "unit_rate", 1)}});
    // Two chosen packagings of which the unit has just one give 1 < 2 and are refused. With none
    // chosen the size is 0 and the check can't fail.
    if (specs.size() < size_t(chosen.size()))
        refuse(-1, QStringLiteral("规格不属于所选单位"));

    // Gathers the ids of one kind of value, colours or sizes, checks them and returns them as id
    // and name pairs. It takes db and body by reference and is used only within this method.
    auto skuValues = [&db, &body](const char *key, const char *stdKey, qint64 type, const QString &what) {
        Json out = Json::array();
        QList<qint64> ids;
        if (const auto it = body.find(key); it != body.end() && !it->is_null())
            ids = idsOf(*it);
        // Standard values picked in the editor become the firm's own.
        if (const auto it = body.find(stdKey); it != body.end() && !it->is_null())
            for (qint64 v : firmSkusOfStd(db, type, idsOf(*it)))
                if (!ids.contains(v))
                    ids << v;
        for (qint64 v : ids) {
            // Testing the type as well as the record keeps a size's id from being stored as a
            // colour and the other way round.
            const std::optional<Json> value = db.record(kSku, v);
            if (!value || intOf(*value, "type_id") != type)
                refuse(-1, QStringLiteral("%1不存在：%2").arg(what).arg(v));
            out.push_back({{"id", v}, {"name", utf8(textOf(*value, "name"))}});
        }
        return out;
    };
    // Type 2 is colours and type 1 sizes, the same numbers the sku paths use.
    const Json colors = skuValues("color_list", "std_color_list", 2, QStringLiteral("颜色"));
    const Json sizes = skuValues("size_list", "std_size_list", 1, QStringLiteral("尺码"));

    // Prices: {packaging id: {level id: price}}.
    Json prices = Json::array();
    // A sent price_list replaces the prices as a whole. {"4": {"1": 9.5, "2": 8}} becomes two
    // entries for packaging 4: 9.5 at level 1 and 8 at level 2. When it is missing or null, an
    // edit keeps the stored prices and a new goods has none.
    if (const auto it = body.find("price_list"); it != body.end() && !it->is_null()) {
        if (!it->is_object())
            refuse(-1, QStringLiteral("参数错误：price_list"));
        for (auto row = it->begin(); row != it->end(); ++row) {
            bool okay = false;
            const qint64 spec = QString::fromStdString(row.key()).toLongLong(&okay);
            if (!okay || !row->is_object())
                refuse(-1, QStringLiteral("参数错误：price_list"));
            for (auto cell = row->begin(); cell != row->end(); ++cell) {
                // The editor's matrix sends the cell of its title column too; it is no level.
                if (cell.key().empty())
                    continue;
                const qint64 level = QString::fromStdString(cell.key()).toLongLong(&okay);
                if (!okay)
                    refuse(-1, QStringLiteral("参数错误：price_list"));
                // realOf reads a member of an object, so the bare cell is wrapped in one to get
                // the same conversion as other numbers.
                const Json holder{{"price", *cell}};
                prices.push_back({{"price", realOf(holder, "price")}, {"price_level_id", level}, {"spec_id", spec}});
            }
        }
    } else if (!isNew) {
        prices = goods.value("price", Json::array());
    }

    // Unlike the prices, attributes aren't carried over: an edit without attr_list leaves the
    // goods with none.
    Json attrs = Json::array();
    if (const auto it = body.find("attr_list"); it != body.end() && !it->is_null()) {
        if (!it->is_array())
            refuse(-1, QStringLiteral("参数错误：attr_list"));
        // QHash keeps no order, so the types' first appearance is noted beside it. The values 7 of
        // type 3, 2 of type 5 and 8 of type 3 become type 3 with 7 and 8, then type 5 with 2.
        QList<qint64> typeOrder;
        QHash<qint64, Json> byType;
        for (const Json &a : *it) {
            const qint64 attrId = intOf(a, "id");
            const std::optional<Json> attr = db.record(QStringLiteral("attr"), attrId);
            if (!attr)
                refuse(-1, QStringLiteral("辅助属性不存在：%1").arg(attrId));
            const qint64 type = intOf(*attr, "type_id");
            if (!byType.contains(type)) {
                typeOrder << type;
                // A value whose type has no record is still taken, under an empty type name.
                const std::optional<Json> t = db.record(QStringLiteral("attr_type"), type);
                byType[type] = Json{{"attr_list", Json::array()},
                                    {"type_id", type},
                                    {"type_name", utf8(t ? textOf(*t, "name") : QString())}};
            }
            byType[type]["attr_list"].push_back({{"id", attrId}, {"name", utf8(textOf(*attr, "name"))}});
        }
        for (qint64 type : typeOrder)
            attrs.push_back(byType[type]);
    }

    // This is the unit's default packaging, whether or not it is among the packagings chosen for
    // the goods.
    const qint64 defaultSpec = intOf(unit, "default_spec_id");
    goods["firm_id"] = 1;
    goods["name"] = utf8(name);
    goods["code"] = utf8(code);
    goods["barcode"] = utf8(textOf(body, "barcode").trimmed());
    goods["spell"] = "";
    goods["class_id"] = intOf(cls, "id");
    goods["class_name"] = utf8(textOf(cls, "name"));
    goods["class_par_id"] = intOf(cls, "par_id");
    // The top class is worked out at saving and kept in the record beside the direct class and its
    // parent.
    goods["class_top_id"] = topClassOf(db, intOf(cls, "id"));
    goods["unit_id"] = intOf(unit, "id");
    goods["unit_name"] = utf8(textOf(unit, "name"));
    goods["unit_type"] = intOf(unit, "unit_type");
    goods["unit_default_spec_id"] = defaultSpec;
    goods["dual_name"] = utf8(textOf(unit, "dual_name"));
    goods["spec"] = specs;
    // The counts must change together with their lists; the path adding a colour or size to a
    // goods updates both as well.
    goods["spec_count"] = specs.size();
    goods["color"] = colors;
    goods["color_count"] = colors.size();
    goods["size"] = sizes;
    goods["size_count"] = sizes.size();
    goods["attr"] = attrs;
    goods["price"] = prices;
    // The -1 marks a price that wasn't sent, so a negative one counts as not sent too. Then the
    // default packaging's price at level 1 is taken, or 0 without one. A sent price of 0 stays 0.
    double defPrice = realOf(body, "price", -1);
    if (defPrice < 0) {
        defPrice = 0;
        for (const Json &p : prices)
            if (intOf(p, "spec_id") == defaultSpec && intOf(p, "price_level_id") == 1)
                defPrice = realOf(p, "price");
    }
    goods["def_price"] = defPrice;
    // The stored cost is the fallback, so an edit by someone who isn't sent cost_price doesn't
    // wipe it.
    goods["cost_price"] = realOf(body, "cost_price", realOf(goods, "cost_price"));
    goods["status"] = intOf(body, "status", 1);
    goods["batch_state"] = batch;
    goods["exp_state"] = exp;
    goods["sn_state"] = sn;
    goods["exp_days"] = intOf(body, "exp_days");
    goods["warn_days"] = intOf(body, "warn_days");
    goods["stock_warn"] = boolOf(body, "stock_warn");
    // Null means no limit and is kept apart from a limit of 0. Plain intOf would turn both into a
    // number.
    goods["upper_limit"] = body.contains("upper_limit") && !body["upper_limit"].is_null()
                               ? Json(intOf(body, "upper_limit"))
                               : Json(nullptr);
    goods["lower_limit"] = body.contains("lower_limit") && !body["lower_limit"].is_null()
                               ? Json(intOf(body, "lower_limit"))
                               : Json(nullptr);
    // The member is called "shelves" in the body but "on_shelves" in the record and in the lists.
    goods["on_shelves"] = boolOf(body, "shelves");
    goods["moq"] = realOf(body, "moq");
    goods["type"] = intOf(body, "type");
    goods["photo"] = utf8(textOf(body, "photo"));
    goods["comment"] = utf8(textOf(body, "comment").trimmed());
    goods["description"] = utf8(textOf(body, "description").trimmed());
    goods["video"] = utf8(textOf(body, "video"));
    goods["video_thumbnail"] = utf8(textOf(body, "video_thumbnail"));
    // Both lists must hold strings. A missing or null list is stored as an empty one, also on an
    // edit.
    for (const char *key : {"photo_list", "extra_photo_list"}) {
        Json list = Json::array();
        if (const auto it = body.find(key); it != body.end() && !it->is_null()) {
            if (!it->is_array())
                DemoJson::badMember(key);
            for (const Json &e : *it) {
                if (!e.is_string())
                    DemoJson::badMember(key);
                list.push_back(e);
            }
        }
        goods[key] = list;
    }
    // Set once: an edit starts from the stored record, which already has these members, so the
    // creation time and the top mark stay.
    if (!goods.contains("create_time"))
        goods["create_time"] = utf8(nowText());
    if (!goods.contains("top"))
        goods["top"] = false;

    // Opening stock comes with a new goods only; later stock follows bills.
    Json opening = Json::array();
    if (const auto it = body.find("ini_stock"); isNew && it != body.end() && !it->is_null()) {
        if (it->is_array()) {
            // Rows in the list form are taken as they are; the loop that books the stock checks
            // warehouse and packaging for both forms.
            opening = *it;
        } else if (it->is_object()) {
            // The editor's form: "spec,colour,size" -> (warehouse id -> quantity).
            for (auto sku = it->begin(); sku != it->end(); ++sku) {
                // "4,12,7" with {"1": 20} becomes 20 of packaging 4, colour 12 and size 7 in
                // warehouse 1.
                const QStringList ids = QString::fromStdString(sku.key()).split(u',');
                // The size is tested first, so the loop doesn't reach past the end of a shorter
                // key. A part that isn't a number ends the loop with ok false.
                bool ok = ids.size() == 3 && sku->is_object();
                qint64 part[3] = {0, 0, 0};
                for (int i = 0; ok && i < 3; ++i)
                    part[i] = ids[i].toLongLong(&ok);
                if (!ok)
                    refuse(-1, QStringLiteral("参数错误：ini_stock"));
                for (auto cell = sku->begin(); cell != sku->end(); ++cell) {
                    if (!cell->is_number())
                        refuse(-1, QStringLiteral("参数错误：ini_stock"));
                    // A warehouse key that isn't a number turns into 0 here and is refused in the
                    // booking loop, where warehouses must be above 0.
                    opening.push_back({{"whse_id", QString::fromStdString(cell.key()).toLongLong()},
                                       {"spec_id", part[0]},
                                       {"color_id", part[1]},
                                       {"size_id", part[2]},
                                       {"qty", cell->get<double>()}});
                }
            }
        } else {
            refuse(-1, QStringLiteral("参数错误：ini_stock"));
        }
    }
    // A new goods starts with an empty list that the loop below fills; an edit keeps the list it
    // was created with.
    goods["ini_stock"] = isNew ? Json::array() : goods.value("ini_stock", Json::array());
    // The record is written before the opening stock because a new goods gets its id here and the
    // stock rows need it.
    const qint64 savedId = db.putRecord(kGoods, goods);
    goods["id"] = savedId;
    for (const Json &row : opening) {
        const qint64 whse = intOf(row, "whse_id");
        const double qty = realOf(row, "qty");
        if (whse <= 0)
            refuse(-1, QStringLiteral("期初库存的仓库不正确"));
        // A row that names no packaging is counted in the default one.
        const qint64 spec = intOf(row, "spec_id", defaultSpec);
        // A rate still 0 after the loop means that the goods doesn't use this packaging.
        double rate = 0;
        for (const Json &s : specs)
            if (intOf(s, "id") == spec)
                rate = realOf(s, "unit_rate", 1);
        if (rate == 0)
            refuse(-1, QStringLiteral("期初库存的规格不正确"));
        // Stock is kept in the unit of rate 1: 3 boxes at a rate of 12 are booked as 36, at the
        // cost price of the goods.
        db.moveStock(savedId, skuId(intOf(row, "color_id"), intOf(row, "size_id")), whse, QString(), qty * rate,
                     realOf(goods, "cost_price"));
        // The list notes the quantity as entered, 3 and not 36, together with its packaging. The
        // ids run 1, 2, 3 within the goods.
        goods["ini_stock"].push_back({{"id", goods["ini_stock"].size() + 1},
                                      {"whse_id", whse},
                                      {"goods_id", savedId},
                                      {"spec_id", spec},
                                      {"color_id", intOf(row, "color_id")},
                                      {"size_id", intOf(row, "size_id")},
                                      {"qty", qty}});
    }
    // The first write had an empty ini_stock. With the id set meanwhile, this one updates the same
    // record with the finished list.
    if (!opening.empty())
        db.putRecord(kGoods, goods);
    return listRowOf(db, goods, 0, false);
}

// Registers the handlers of the base data paths, all of them for signed-in users. A handler reads
// its conditions from the call and answers through ok or pageOf; wrong input ends it through
// refuse, so code behind a refuse may rely on what was checked.
void installBasePaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    service.route("GET", "base/goods/list", in, [](DemoCall &call) {
        const qint64 whseId = call.integer("whse_id");
        const bool withPrice = call.text("get_price") == u"true";
        const bool expandSku = call.text("expand_sku") == u"true";
        const bool showStock = call.text("show_stock") == u"true";
        const bool showAttr = call.text("show_attr") == u"true";
        // Read once for the page and used by every row that shows its stock per warehouse.
        const QList<Json> warehouses = call.db.records(QStringLiteral("warehouse"));
        const int size = call.pageSize();
        const int page = call.page();
        // The page is cut before a goods is read: the goods found, and with expand_sku each of
        // their colour and size rows, counted from the list's own columns.
        const QList<std::pair<qint64, int>> listed = pageOfGoods(call, page, size, expandSku);
        // Rows of one goods stand together in listed, so comparing with the last id is enough to
        // drop repeats.
        QList<qint64> ids;
        for (const auto &[id, sku] : listed)
            if (ids.isEmpty() || ids.last() != id)
                ids << id;
        const QList<Json> found = goodsOfIds(call.db, ids);
        // listed can name a goods several times and found can lack one, so the rows look their
        // goods up by id and not by position.
        QHash<qint64, Json> goodsById;
        for (const Json &g : found)
            goodsById.insert(intOf(g, "id"), g);
        // The stock of the page's goods is taken in one object for the rows to share. It must
        // exist before rowOf, which holds a reference to it.
        const PageStock stock(call.db, ids);
        // The row with the stock of each warehouse and the goods' attribute values, when asked.
        auto rowOf = [&](const Json &g, std::optional<std::pair<qint64, qint64>> sku) {
            Json row = listRowOf(call.db, g, whseId, withPrice, &stock);
            if (showStock) {
                Json list = Json::array();
                // A warehouse that holds none of the goods is listed too. With a sku the
                // quantities are those of that colour and size, otherwise those of the whole
                // goods.
                for (const Json &w : warehouses)
                    list.push_back({{"qty", stock.qty(intOf(g, "id"), intOf(w, "id"), sku)},
                                    {"whse_id", intOf(w, "id")},
                                    {"whse_name", utf8(textOf(w, "name"))}});
                row["whse_list"] = list;
            }
            if (showAttr) {
                // The goods keeps its values grouped by type; the list wants them flat, each
                // carrying its type id.
                Json list = Json::array();
                for (const Json &type : g.value("attr", Json::array()))
                    for (const Json &a : type.value("attr_list", Json::array()))
                        list.push_back({{"id", intOf(a, "id")},
                                        {"name", utf8(textOf(a, "name"))},
                                        {"type_id", intOf(type, "type_id")}});
                row["attr_list"] = list;
            }
            return row;
        };
        Json rows = Json::array();
        for (const auto &[id, skuAt] : listed) {
            // The page was cut from goods_row and the goods read from record; an id without a
            // record gives no row.
            const auto it = goodsById.constFind(id);
            if (it == goodsById.cend())
                continue;
            const Json &g = *it;
            if (!expandSku) {
                rows.push_back(rowOf(g, std::nullopt));
                continue;
            }
            // skuAt counts in the order of skusOf. A position past its end, possible when the
            // stored count is larger than the list, is skipped instead of read.
            const QList<std::pair<qint64, qint64>> skus = skusOf(g);
            if (skuAt >= skus.size())
                continue;
            const auto sku = skus.at(skuAt);
            const auto [color, sizeId] = sku;
            Json row = rowOf(g, sku);
            row["color_id"] = color;
            row["color_name"] = utf8(skuName(call.db, color));
            row["size_id"] = sizeId;
            row["size_name"] = utf8(skuName(call.db, sizeId));
            // listRowOf filled in the stock of the whole goods; this row shows one colour and
            // size, so its own quantity takes that place.
            row["stock_qty"] = stock.qty(id, whseId, sku);
            rows.push_back(row);
        }
        return ok(rows);
    });

    // The number is that of goods, even when the list is asked with expand_sku and shows more
    // rows.
    service.route("GET", "base/goods/count", in, [](DemoCall &call) {
        return ok(Json{{"count", selectGoods(call).size()}});
    });

    service.route("GET", "base/goods/info", in, [](DemoCall &call) {
        Json goods = publicGoods(goodsOrRefuse(call.db, call.integer("id")));
        // The stock is worked out for the answer and put into this copy; it isn't part of the
        // stored goods.
        goods["stock_qty"] = stockOf(call.db, goods, 0);
        return ok(Json::array({goods}));
    });
    service.route("POST", "base/goods/info", in,
                  [](DemoCall &call) { return ok(saveGoods(call.db, call.body(), true)); });
    service.route("PUT", "base/goods/info", in, [](DemoCall &call) {
        // Without this check a body lacking an id would be answered as an unknown goods instead of
        // a wrong parameter.
        if (intOf(call.body(), "id") <= 0)
            refuse(-1, QStringLiteral("参数错误：id"));
        return ok(saveGoods(call.db, call.body(), false));
    });

    // Deleting goods: goods still in stock are deleted only when the user confirmed it.
    service.route("DELETE", "base/goods/list", in, [](DemoCall &call) {
        const QList<qint64> ids = idsOf(call.body().value("id_list", Json()));
        if (ids.isEmpty())
            refuse(-1, QStringLiteral("请选择要删除的货品"));
        const bool force = boolOf(call.body(), "force_delete");
        // All goods are checked before the first is deleted, so a refusal for the third leaves the
        // first two in place.
        for (qint64 id : ids) {
            const Json goods = goodsOrRefuse(call.db, id);
            // The code -2 sets this question apart from the plain refusals with -1; the same call
            // with force_delete then goes through.
            if (!force && call.db.stockQty(id) != 0)
                refuse(-2, QStringLiteral("货品【%1】还有库存，确认删除吗？").arg(textOf(goods, "name")));
        }
        for (qint64 id : ids) {
            call.db.removeRecord(kGoods, id);
            // The stock rows go with the goods, or they would still be counted for an id that no
            // longer exists.
            call.db.exec(QStringLiteral("DELETE FROM stock WHERE goods_id = ?"), {id});
        }
        return ok();
    });

    service.route("PUT", "base/goods/status", in, [](DemoCall &call) {
        const QList<qint64> ids = idsOfText(call.text("id_list"));
        // The default -1 makes a missing status fail the check below instead of passing as 0.
        const qint64 status = call.integer("status", -1);
        if (ids.isEmpty() || (status != 0 && status != 1))
            refuse(-1, QStringLiteral("参数错误"));
        for (qint64 id : ids) {
            Json goods = goodsOrRefuse(call.db, id);
            goods["status"] = status;
            call.db.putRecord(kGoods, goods);
        }
        return ok();
    });

    // Builds the handler for both paths. The inner lambda must copy "top", because it is kept by
    // the service long after setTop has returned.
    auto setTop = [](bool top) {
        return [top](DemoCall &call) {
            Json goods = goodsOrRefuse(call.db, call.integer("id"));
            goods["top"] = top;
            call.db.putRecord(kGoods, goods);
            return ok();
        };
    };
    service.route("PUT", "base/goods/top", in, setTop(true));
    service.route("DELETE", "base/goods/remove_top", in, setTop(false));

    // Putting goods on the shop's shelves or taking them off: the listed ids, or with "edit_all"
    // every goods the list query (in the URL) finds.
    service.route("POST", "base/goods/batch_edit_mall", in, [](DemoCall &call) {
        const Json &body = call.body();
        const bool all = boolOf(body, "edit_all");
        const bool on = boolOf(body, "dst_shelves");
        QList<Json> goods;
        // filteredGoods reads the same query conditions as the goods list, so the goods changed
        // are those the list shows over all its pages.
        if (all) {
            goods = filteredGoods(call);
        } else {
            for (qint64 id : idsOf(body.value("id_list", Json())))
                goods << goodsOrRefuse(call.db, id);
        }
        if (goods.isEmpty())
            refuse(-1, QStringLiteral("没有要修改的货品"));
        const QString levels = textOf(body, "shelves_tp");
        // The levels are checked before the first goods is written, so an unknown one changes
        // nothing.
        for (qint64 id : DemoJson::idsOfText(levels, "shelves_tp"))
            if (!call.db.record(QStringLiteral("price_level"), id))
                refuse(-1, QStringLiteral("报价类型不存在"));
        for (Json &g : goods) {
            // The quantity is worked out for answers and has no place in the stored record.
            g.erase("stock_qty");
            g["on_shelves"] = on;
            // Taking a goods off the shelves also clears its minimum order, shelf time and levels,
            // so nothing old returns when it is put up again.
            g["moq"] = on ? realOf(body, "dst_moq") : 0.0;
            g["shelves_time"] = on ? utf8(nowText()) : "";
            g["shelves_tp"] = on ? utf8(levels) : "";
            call.db.putRecord(kGoods, g);
        }
        return ok();
    });

    // Another goods with the same code, barcode or name: {} when there is none.
    service.route("GET", "base/goods/duplicate_check", in, [](DemoCall &call) {
        // The goods being edited sends its own id and is passed over, or it would be reported as
        // its own duplicate.
        const qint64 id = call.integer("id");
        const QList<std::pair<const char *, QString>> checks{
            {"code", QStringLiteral("货号")}, {"barcode", QStringLiteral("条码")}, {"name", QStringLiteral("名称")}};
        for (const Json &g : call.db.records(kGoods)) {
            if (intOf(g, "id") == id)
                continue;
            // Within a goods the code is tried first, then the barcode, then the name; "type" in
            // the answer says which one matched. Texts must be equal, case included.
            for (const auto &[key, what] : checks) {
                const QString value = call.text(key).trimmed();
                if (!value.isEmpty() && textOf(g, key) == value)
                    return ok(Json{{"type", utf8(what)}, {"name", utf8(textOf(g, "name"))}, {"id", intOf(g, "id")}});
            }
        }
        return ok(Json::object());
    });

    // The goods of a code (and a name, when given), with its SKUs and stock; {} when none.
    service.route("GET", "base/goods/code_name", in, [](DemoCall &call) {
        const QString code = call.text("code").trimmed(), name = call.text("name").trimmed();
        if (code.isEmpty() && name.isEmpty())
            refuse(-1, QStringLiteral("参数错误：code"));
        const qint64 whseId = call.integer("whse_id");
        // The first goods that meets the given conditions is the answer; a condition left empty
        // isn't tested, but at least one is required above.
        for (const Json &g : call.db.records(kGoods)) {
            if ((!code.isEmpty() && textOf(g, "code") != code) || (!name.isEmpty() && textOf(g, "name") != name))
                continue;
            Json specs = Json::array(), stock = Json::array();
            for (const Json &s : g.value("spec", Json::array()))
                specs.push_back({{"id", intOf(s, "id")},
                                 {"name", utf8(textOf(s, "name"))},
                                 {"unit_rate", realOf(s, "unit_rate", 1)}});
            // One stock row per colour and size of the goods, in the asked warehouse and under the
            // default packaging.
            for (const auto &[color, size] : skusOf(g))
                stock.push_back({{"color_id", color},
                                 {"size_id", size},
                                 {"spec_id", intOf(g, "unit_default_spec_id")},
                                 {"qty", stockOf(call.db, g, whseId, std::pair{color, size})},
                                 {"dual_qty", 0.0}});
            QString defaultSpecName;
            for (const Json &s : g.value("spec", Json::array()))
                if (intOf(s, "id") == intOf(g, "unit_default_spec_id"))
                    defaultSpecName = textOf(s, "name");
            return ok(Json{{"code", utf8(textOf(g, "code"))},
                           {"color_list", g.value("color", Json::array())},
                           {"default_spec_id", intOf(g, "unit_default_spec_id")},
                           {"default_spec_name", utf8(defaultSpecName)},
                           {"dual_name", utf8(textOf(g, "dual_name"))},
                           {"id", intOf(g, "id")},
                           {"name", utf8(textOf(g, "name"))},
                           {"size_list", g.value("size", Json::array())},
                           {"spec_list", specs},
                           {"stock_list", stock},
                           {"unit_id", intOf(g, "unit_id")},
                           {"unit_name", utf8(textOf(g, "unit_name"))},
                           {"unit_type", intOf(g, "unit_type")}});
        }
        return ok(Json::object());
    });

    service.route("GET", "base/goods/barcode", in, [](DemoCall &call) {
        const QString barcode = call.text("barcode").trimmed();
        if (barcode.isEmpty())
            refuse(-1, QStringLiteral("参数错误：barcode"));
        // The goods' code is accepted as well as the barcode, so labels printed with either are
        // found. The first goods in record order wins.
        for (const Json &g : call.db.records(kGoods))
            if (textOf(g, "barcode") == barcode || textOf(g, "code") == barcode)
                return ok(Json{{"id", intOf(g, "id")}});
        // No return follows because refuse ends the call.
        refuse(-1, QStringLiteral("没有条码为【%1】的货品").arg(barcode));
    });

    service.route("GET", "base/goods/power", in, [](DemoCall &call) {
        Json ids = Json::array();
        // Gives back those of the asked ids that exist, in the order asked; unknown ones are
        // dropped without a refusal.
        for (qint64 id : idsOfText(call.text("id_list")))
            if (call.db.record(kGoods, id))
                ids.push_back(id);
        return ok(ids);
    });

    service.route("GET", "base/goods/sku/image", in, [](DemoCall &call) {
        goodsOrRefuse(call.db, call.integer("goods_id"));
        return ok(Json::array());
    });

    service.route("POST", "base/goods/level/price", in, [](DemoCall &call) {
        const Json &b = call.body();
        Json goods = goodsOrRefuse(call.db, intOf(b, "goods_id"));
        const qint64 level = intOf(b, "level_id"), spec = intOf(b, "spec_id");
        if (level <= 0 || spec <= 0)
            refuse(-1, QStringLiteral("参数错误"));
        // A reference into the goods, so the changes below land in the record that is written. A
        // goods without prices gets the member here, and the first push makes it an array.
        Json &prices = goods["price"];
        bool found = false;
        for (Json &p : prices)
            if (intOf(p, "price_level_id") == level && intOf(p, "spec_id") == spec) {
                p["price"] = realOf(b, "price");
                found = true;
            }
        // A level and packaging without a price yet get a new entry, so the path serves both for
        // setting and for changing one.
        if (!found)
            prices.push_back({{"price", realOf(b, "price")}, {"price_level_id", level}, {"spec_id", spec}});
        call.db.putRecord(kGoods, goods);
        return ok();
    });

    service.route("PUT", "base/goods/spec", in, [](DemoCall &call) {
        const Json &b = call.body();
        Json goods = goodsOrRefuse(call.db, intOf(b, "goods_id"));
        const qint64 spec = intOf(b, "spec_id");
        const QString name = textOf(b, "spec_name").trimmed();
        // A missing rate counts as 1. Zero or less is refused, as quantities are multiplied by the
        // rate.
        const double rate = realOf(b, "unit_rate", 1);
        if (name.isEmpty() || rate <= 0)
            refuse(-1, QStringLiteral("参数错误"));
        bool found = false;
        // The loop changes the goods' own copy of the packaging; the unit and other goods using it
        // keep theirs.
        for (Json &s : goods["spec"])
            if (intOf(s, "id") == spec) {
                s["name"] = utf8(name);
                s["unit_rate"] = rate;
                found = true;
            }
        if (!found)
            refuse(-1, QStringLiteral("货品没有这个规格"));
        call.db.putRecord(kGoods, goods);
        return ok();
    });


    // Units.
    service.route("GET", "base/unit/list", in, [](DemoCall &call) {
        const qint64 id = call.integer("id");
        const QString q = call.text("q").trimmed();
        QList<Json> rows;
        for (const Json &u : call.db.records(kUnit)) {
            if (id > 0 && intOf(u, "id") != id)
                continue;
            // The search also looks at the packagings' names, so a unit is found by the name of
            // one of its packagings.
            if (!q.isEmpty() && !textOf(u, "name").contains(q, Qt::CaseInsensitive) &&
                !textOf(u, "spec_names").contains(q, Qt::CaseInsensitive))
                continue;
            rows << unitRow(call.db, u);
        }
        // An asked id that gives no unit is an error, while a search without finds is just an
        // empty page.
        if (id > 0 && rows.isEmpty())
            refuse(-1, QStringLiteral("单位不存在"));
        return pageOf(rows, call, 100);
    });
    service.route("GET", "base/unit/spec_list", in, [](DemoCall &call) {
        const Json unit = recordOrRefuse(call.db, kUnit, call.integer("unit_id"), QStringLiteral("单位不存在"));
        Json rows = Json::array();
        for (const Json &s : unit.value("spec_list", Json::array()))
            rows.push_back(
                {{"id", intOf(s, "id")}, {"name", utf8(textOf(s, "name"))}, {"unit_rate", realOf(s, "unit_rate", 1)}});
        return ok(rows);
    });
    // A unit by name, made (with one packaging of the same name) when the firm has none yet.
    service.route("GET", "base/unit/search_add_unit", in, [](DemoCall &call) {
        const QString name = call.text("unit_name").trimmed();
        if (name.isEmpty() || name.size() > 50)
            refuse(-1, QStringLiteral("单位名称不正确"));
        // The name must match exactly and the unit be of type 0, the type given to the new one, so
        // a second call with the same name returns the unit made by the first.
        for (const Json &u : call.db.records(kUnit))
            if (textOf(u, "name") == name && intOf(u, "unit_type") == 0)
                return ok(Json::array({u}));
        // The packaging's id is drawn first because the unit names it twice, as its default and in
        // its list, and the two must agree.
        const qint64 spec = call.db.nextId(QStringLiteral("spec"));
        Json unit{
            {"name", utf8(name)},
            {"unit_type", 0},
            {"default_spec_id", spec},
            {"spec_list", Json::array({{{"id", spec}, {"name", utf8(name)}, {"sort_id", 1}, {"unit_rate", 1.0}}})},
            {"spec_names", utf8(name)},
            {"sys", false},
            {"dual_name", ""}};
        // The record gets its id on writing; it is added here so that the answer carries it.
        unit["id"] = call.db.putRecord(kUnit, unit);
        return ok(Json::array({unit}));
    });
    service.route("GET", "base/unit/goods_use_unit", in, [](DemoCall &call) {
        const qint64 unitId = call.integer("unit_id", call.integer("id"));
        // Called for its refusal only: an unknown unit is an error and not a unit used by no
        // goods.
        recordOrRefuse(call.db, kUnit, unitId, QStringLiteral("单位不存在"));
        return ok(goodsUsing(call.db, unitId, std::nullopt));
    });
    service.route("GET", "base/unit/goods_use_spec", in, [](DemoCall &call) {
        const qint64 specId = call.integer("spec_id");
        if (specId <= 0)
            refuse(-1, QStringLiteral("参数错误：spec_id"));
        return ok(goodsUsing(call.db, std::nullopt, specId));
    });

    // Goods classes: all of them, the children of one, or one by id.
    service.route("GET", "base/goods_class/list", in, [](DemoCall &call) {
        // An asked id answers with that one class and leaves the other conditions unread.
        if (call.has("id"))
            return ok(Json::array({classRow(
                call.db, recordOrRefuse(call.db, kClass, call.integer("id"), QStringLiteral("货品分类不存在")))}));
        // par_id=0 asks for the top classes, while leaving it out asks for the classes of all
        // levels.
        const bool byParent = call.has("par_id");
        const qint64 parent = call.integer("par_id");
        QList<Json> rows;
        for (const Json &c : call.db.records(kClass))
            if (!byParent || intOf(c, "par_id") == parent)
                rows << classRow(call.db, c);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Json &a, const Json &b) { return intOf(a, "sort_id") < intOf(b, "sort_id"); });
        // The class list takes its top level in pages of 1000, more than other lists may ask.
        const qint64 size = call.has("page") ? call.integer("page_size", 20) : 0;
        if (call.has("page") && (size < 1 || size > 1000))
            refuse(-1, QStringLiteral("参数错误：page_size"));
        Json out = Json::array();
        // Without "page" the whole sorted list is given.
        for (const Json &r : call.has("page") ? pageRows(rows, call.page(), int(size)) : rows)
            out.push_back(r);
        return ok(out);
    });
    service.route("POST", "base/goods_class/top", in, [](DemoCall &call) {
        Json cls = recordOrRefuse(call.db, kClass, intOf(call.body(), "id"), QStringLiteral("货品分类不存在"));
        // Starting at 0 makes the new sort_id at most -1. Present values 3, 0 and -2 give -3;
        // values that are all positive give -1.
        qint64 lowest = 0;
        for (const Json &c : call.db.records(kClass))
            lowest = std::min(lowest, intOf(c, "sort_id"));
        cls["sort_id"] = lowest - 1;
        call.db.putRecord(kClass, cls, "name", nullptr, "par_id");
        return ok();
    });

    // Auxiliary attributes.
    service.route("GET", "base/attr/type", in, [](DemoCall &call) {
        const bool byId = call.has("type_id");
        const qint64 id = call.integer("type_id");
        const QList<Json> values = attrsByOrder(call.db);
        QList<Json> rows;
        // A copy of the type, since the joined names are added to it for the answer and aren't
        // stored.
        for (Json t : call.db.records(QStringLiteral("attr_type"))) {
            if (byId && intOf(t, "id") != id)
                continue;
            QStringList names;
            for (const Json &a : values)
                if (intOf(a, "type_id") == intOf(t, "id"))
                    names << textOf(a, "name");
            t["attr_names"] = utf8(names.join(QLatin1Char(',')));
            rows << t;
        }
        return pageOf(rows, call, 100);
    });
    // Every attribute type with its values, for the goods list's filter.
    service.route("GET", "base/attr/package", in, [](DemoCall &call) {
        const QList<Json> values = attrsByOrder(call.db);
        Json rows = Json::array();
        for (const Json &t : call.db.records(QStringLiteral("attr_type"))) {
            // A type without values stays in the answer with an empty list.
            Json list = Json::array();
            for (const Json &a : values)
                if (intOf(a, "type_id") == intOf(t, "id"))
                    list.push_back({{"id", intOf(a, "id")}, {"name", utf8(textOf(a, "name"))}});
            rows.push_back({{"attr_list", list}, {"type_id", intOf(t, "id")}, {"type_name", utf8(textOf(t, "name"))}});
        }
        return ok(rows);
    });
    service.route("GET", "base/attr/list", in, [](DemoCall &call) {
        const bool byType = call.has("type_id");
        const qint64 type = call.integer("type_id");
        const QList<qint64> ids = idsOfText(call.text("id_list"));
        QList<Json> rows;
        // The conditions on type and ids must both hold; one that isn't given lets everything
        // through.
        for (const Json &a : attrsByOrder(call.db))
            if ((!byType || intOf(a, "type_id") == type) && (ids.isEmpty() || ids.contains(intOf(a, "id"))))
                rows << a;
        return pageOf(rows, call, 100);
    });

    // Colours (type 2) and sizes (type 1).
    service.route("GET", "base/sku/list", in, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        if (type != 1 && type != 2)
            refuse(-1, QStringLiteral("参数错误：type_id"));
        const bool byGroup = call.has("group_id");
        const qint64 group = call.integer("group_id");
        QList<Json> rows;
        for (const Json &g : call.db.records(QStringLiteral("sku_group"))) {
            if (intOf(g, "type_id") != type || (byGroup && intOf(g, "group_id") != group))
                continue;
            // A group's values in their order ("sort_id", then as added).
            QList<Json> values;
            // The values are attached by group_id, and their type isn't looked at again because
            // the group has already been chosen by type.
            for (const Json &v : call.db.records(kSku))
                if (intOf(v, "group_id") == intOf(g, "group_id"))
                    values << v;
            std::stable_sort(values.begin(), values.end(), [](const Json &a, const Json &b) {
                return intOf(a, "sort_id") < intOf(b, "sort_id");
            });
            Json list = Json::array();
            QStringList names;
            for (const Json &v : values) {
                list.push_back({{"id", intOf(v, "id")}, {"name", utf8(textOf(v, "name"))}});
                names << textOf(v, "name");
            }
            rows << Json{{"group_id", intOf(g, "group_id")},
                         {"group_name", utf8(textOf(g, "group_name"))},
                         {"sku_list", list},
                         {"sku_str", utf8(names.join(QLatin1Char(',')))}};
        }
        // A page counts groups here, not single values.
        return pageOf(rows, call, 100);
    });
    service.route("PUT", "base/sku/type", in, [](DemoCall &call) {
        const qint64 type = intOf(call.body(), "type_id");
        if ((type != 1 && type != 2) || textOf(call.body(), "type_name").trimmed().isEmpty())
            refuse(-1, QStringLiteral("参数错误"));
        return ok();
    });
    // A colour or size by name, added to the type's first group when the firm has none yet; with
    // a goods, also taken into that goods' colours or sizes.
    service.route("GET", "base/sku/search_add", in, [](DemoCall &call) {
        const qint64 type = call.integer("type_id");
        const QString name = call.text("sku_name").trimmed();
        if ((type != 1 && type != 2) || name.isEmpty() || name.size() > 50)
            refuse(-1, QStringLiteral("参数错误"));
        std::optional<Json> goods;
        // The goods is checked before a new value is written, so an unknown goods doesn't leave a
        // value behind.
        if (call.has("goods_id"))
            goods = goodsOrRefuse(call.db, call.integer("goods_id"));
        std::optional<Json> value;
        qint64 group = 0;
        for (const Json &v : call.db.records(kSku)) {
            if (intOf(v, "type_id") != type)
                continue;
            // Case is ignored, so "red" finds "Red" and no second value is made.
            if (textOf(v, "name").compare(name, Qt::CaseInsensitive) == 0) {
                value = v;
                break;
            }
            // Remembers the first group id other than 0 met among the type's values. It stays 0
            // when the type has no value yet.
            group = group ? group : intOf(v, "group_id");
        }
        if (!value) {
            value = Json{{"type_id", type}, {"group_id", group}, {"name", utf8(name)}, {"sort_id", 0}, {"firm_id", 1}};
            (*value)["id"] = call.db.putRecord(kSku, *value);
        }
        if (goods) {
            const char *key = type == 2 ? "color" : "size";
            // A goods lacking the member gets null here, which the next check turns into an empty
            // list.
            Json &values = (*goods)[key];
            if (!values.is_array())
                values = Json::array();
            const qint64 id = intOf(*value, "id");
            // A value the goods already has is left alone and the record isn't written again.
            if (std::none_of(values.begin(), values.end(), [id](const Json &v) { return intOf(v, "id") == id; })) {
                values.push_back({{"id", id}, {"name", utf8(textOf(*value, "name"))}});
                (*goods)[type == 2 ? "color_count" : "size_count"] = values.size();
                call.db.putRecord(kGoods, *goods);
            }
        }
        return ok(Json::array({skuInfoRow(*value)}));
    });
}

} // namespace DemoGoods
