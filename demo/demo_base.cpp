/*
 * Provides the helpers that read goods, prices and stock out of JSON records and SQL, then sets up
 * the goods side of the demo: its tables, its sample data and its routes. The plain readers
 * replace an unreadable member with a fallback, while idsOf and goodsOrRefuse refuse bad input.
 * schema() puts triggers on the record table, so goods that seed() or a route writes there reach
 * goods_row without further code. seed() builds on fixed ids: the goods name units, classes,
 * colours and sizes by the numbers that the earlier seed steps give out.
 */
#include "demo/demo_goods.h"
#include "demo/demo_json.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace DemoGoods {

// This reader and the three below share one pattern: the DemoJson function returns an empty
// optional when it has no value to give, and the fallback steps in. A caller therefore cannot tell
// an absent member from one that really holds the fallback.
qint64 intOf(const Json &object, const char *key, qint64 fallback)
{
    return DemoJson::integerOf(object, key).value_or(fallback);
}

double realOf(const Json &object, const char *key, double fallback)
{
    return DemoJson::numberOf(object, key).value_or(fallback);
}

QString textOf(const Json &object, const char *key)
{
    return DemoJson::textOf(object, key).value_or(QString());
}

bool boolOf(const Json &object, const char *key, bool fallback)
{
    return DemoJson::flagOf(object, key).value_or(fallback);
}

QList<qint64> idsOfText(const QString &text)
{
    return DemoJson::idsOfText(text, "id_list");
}

// Accepts an id list in several shapes: null gives an empty list, 5 gives [5], a text goes through
// idsOfText and an array is taken element by element. One element that is not an integer, as in
// [1, "2"], refuses the whole list instead of being skipped. A number with a fraction part such as
// 3.0 is not an integer to the JSON library and is refused as well.
QList<qint64> idsOf(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_number_integer())
        return {value.get<qint64>()};
    if (value.is_string())
        return idsOfText(QString::fromStdString(value.get<std::string>()));
    if (!value.is_array())
        refuse(-1, QStringLiteral("参数错误：id_list"));
    QList<qint64> out;
    for (const Json &e : value) {
        if (!e.is_number_integer())
            refuse(-1, QStringLiteral("参数错误：id_list"));
        out << e.get<qint64>();
    }
    return out;
}

Json goodsOrRefuse(DemoDb &db, qint64 id)
{
    // An id of 0 or below, which is what a missing id member may turn into, counts as not found
    // without a query. The dereference at the end depends on refuse() not returning.
    const std::optional<Json> goods = id > 0 ? db.record(QStringLiteral("goods"), id) : std::nullopt;
    if (!goods)
        refuse(-1, QStringLiteral("货品不存在或已删除"));
    return *goods;
}

// Looks for the level's own price for the packaging first. Without one, it takes the level's price
// for the default packaging, or def_price when that is missing too, and multiplies it by the
// packaging's unit_rate. With a default price of 2 and a rate of 24 the result is 48. If a level
// and packaging occur twice, the later row wins.
double levelPrice(const Json &goods, qint64 levelId, qint64 specId)
{
    const qint64 defaultSpec = intOf(goods, "unit_default_spec_id");
    std::optional<double> own, ofDefault;
    for (const Json &p : goods.value("price", Json::array())) {
        if (intOf(p, "price_level_id") != levelId)
            continue;
        const qint64 spec = intOf(p, "spec_id");
        if (spec == specId)
            own = realOf(p, "price");
        if (spec == defaultSpec)
            ofDefault = realOf(p, "price");
    }
    if (own)
        return *own;
    // Stays 1 when specId is not among the goods' packagings, so the default price is then
    // returned unscaled.
    double rate = 1;
    for (const Json &s : goods.value("spec", Json::array()))
        if (intOf(s, "id") == specId)
            rate = realOf(s, "unit_rate", 1);
    return ofDefault.value_or(realOf(goods, "def_price")) * rate;
}

double costPrice(const Json &goods)
{
    return realOf(goods, "cost_price");
}

// Pairs each colour with each size, colours in the outer loop. An absent side counts as the single
// id 0, so the result is never empty: colours 1, 2 with size 11 give (1,11), (2,11), and a goods
// with neither gives (0,0). The sku_count expression in goodsRowValues follows the same rule, and
// the two have to agree.
QList<std::pair<qint64, qint64>> skusOf(const Json &goods)
{
    QList<qint64> colors, sizes;
    for (const Json &c : goods.value("color", Json::array()))
        colors << intOf(c, "id");
    for (const Json &s : goods.value("size", Json::array()))
        sizes << intOf(s, "id");
    if (colors.isEmpty())
        colors << 0;
    if (sizes.isEmpty())
        sizes << 0;
    QList<std::pair<qint64, qint64>> out;
    for (qint64 c : colors)
        for (qint64 s : sizes)
            out.append({c, s});
    return out;
}

// Without a sku the sum covers the goods as a whole; with one, only that colour and size.
double stockOf(DemoDb &db, const Json &goods, qint64 whseId, std::optional<std::pair<qint64, qint64>> sku)
{
    const qint64 id = intOf(goods, "id");
    if (!sku)
        return db.stockQty(id, std::nullopt, whseId);
    return db.stockQty(id, skuId(sku->first, sku->second), whseId);
}

PageStock::PageStock(DemoDb &db, const QList<qint64> &goodsIds)
{
    // In the order of the stock table's key, so that each sum adds up what stockOf() adds up, in
    // the same order.
    for (qsizetype at = 0; at < goodsIds.size(); at += 500) {
        // Reads at most 500 ids per query, since SQLite limits the bound parameters of one
        // statement; 1200 ids take three queries of 500, 500 and 200. An empty list runs none. An
        // id repeated within one chunk is read once by IN, but repeated across chunks its rows
        // would be counted twice, so pass distinct ids.
        QVariantList binds;
        QStringList marks;
        for (const qint64 id : goodsIds.mid(at, 500)) {
            marks << QStringLiteral("?");
            binds << id;
        }
        // The text holds only question marks in place of the ids, which travel as binds; marks and
        // binds must stay equally long.
        QSqlQuery q = db.exec(QStringLiteral("SELECT goods_id, sku_id, whse_id, qty FROM stock WHERE goods_id IN (%1) "
                                             "ORDER BY goods_id, sku_id, whse_id, batch")
                                  .arg(marks.join(u',')),
                              binds);
        // Rows are kept one per batch and not summed here, so that qty() can filter them by sku
        // and warehouse later.
        while (q.next())
            m_rows[q.value(0).toLongLong()].append(
                Row{q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toDouble()});
    }
}

// Answers from the rows read by the constructor, so stock moved after that does not show. A
// warehouse id of 0 or below means all warehouses, and no sku means all of them. A goods that was
// not loaded or has no stock rows gives 0.
double PageStock::qty(qint64 goodsId, qint64 whseId, std::optional<std::pair<qint64, qint64>> sku) const
{
    const std::optional<qint64> wanted = sku ? std::optional(skuId(sku->first, sku->second)) : std::nullopt;
    double sum = 0;
    for (const Row &r : m_rows.value(goodsId))
        if ((!wanted || r.sku == *wanted) && (whseId <= 0 || r.whse == whseId))
            sum += r.qty;
    return sum;
}

// Lets SQL do the summing for a single goods. Here only a warehouse id of exactly 0 means all of
// them, and whseId is bound twice because the condition uses it twice. A sku without stock rows
// has no entry in the hash, and QHash::value() then returns 0 for it.
QHash<qint64, double> stockBySku(DemoDb &db, qint64 goodsId, qint64 whseId)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT sku_id, sum(qty) FROM stock WHERE goods_id = ? AND (? = 0 OR whse_id = ?) "
                               "GROUP BY sku_id"),
                {goodsId, whseId, whseId});
    QHash<qint64, double> out;
    while (q.next())
        out.insert(q.value(0).toLongLong(), q.value(1).toDouble());
    return out;
}

} // namespace DemoGoods

namespace DemoBase {

using namespace DemoGoods;

namespace {

// The members of a goods the list reads, as "goods_row" keeps them: each as its JSON value,
// so that SQL orders them as the values compare (null first, numbers by value, texts by
// their bytes). "spec_name" is the name of the default packaging (null without one),
// "sku_count" the rows the goods has when the list shows one row per colour and size, "fold"
// and "odd_fold" what a search tries first.
const char *const kGoodsRowColumns =
    "name, code, barcode, class_id, status, type, on_shelves, create_time, def_price, class_name, unit_name, "
    "comment, description, batch_state, exp_state, shelves_time, moq, cost_price, top, spec_name, sku_count, "
    "fold, odd_fold";

// Builds the SELECT list that fills goods_row. Its expressions must match kGoodsRowColumns in
// number and order, because the inserts pair the two by position alone; a new column has to be
// added to both at the same place. The argument is the SQL name of the JSON column: "new.json"
// inside a trigger, "json" when reading the record table directly.
QString goodsRowValues(const QString &json)
{
    QStringList out;
    for (const char *key : {"name", "code", "barcode", "class_id", "status", "type", "on_shelves", "create_time",
                            "def_price", "class_name", "unit_name", "comment", "description", "batch_state",
                            "exp_state", "shelves_time", "moq", "cost_price", "top"})
        out << QStringLiteral("json_extract(%1, '$.%2')").arg(json, QLatin1String(key));
    // The inner coalesce turns a packaging without a name into an empty text, which keeps null for
    // the case where no packaging matches. If two packagings share the id, the last one in the
    // array is taken.
    out << QStringLiteral("(SELECT coalesce(json_extract(s.value, '$.name'), '') FROM json_each(%1, '$.spec') s "
                          "WHERE coalesce(json_extract(s.value, '$.id'), 0) = "
                          "coalesce(json_extract(%1, '$.unit_default_spec_id'), 0) ORDER BY s.id DESC LIMIT 1)")
               .arg(json);
    // A missing array has a null length, which counts as 0 and is then raised to 1: three colours
    // and three sizes give 9 rows, two colours and no sizes give 2, and a goods with neither gives
    // 1.
    out << QStringLiteral("max(coalesce(json_array_length(%1, '$.color'), 0), 1) * "
                          "max(coalesce(json_array_length(%1, '$.size'), 0), 1)")
               .arg(json);
    // What a search looks in, as SQL lowers it (ASCII only): name, code and barcode apart; and
    // whether they hold one of the two letters outside ASCII that a search folds into it.
    const QString texts = QStringLiteral("coalesce(json_extract(%1, '$.name'), '') || char(10) || "
                                         "coalesce(json_extract(%1, '$.code'), '') || char(10) || "
                                         "coalesce(json_extract(%1, '$.barcode'), '')")
                              .arg(json);
    // The line feeds between the three texts keep a search from matching across the end of one and
    // the start of the next.
    out << QStringLiteral("lower(%1)").arg(texts);
    // Code points 8490 and 383 are the Kelvin sign and the long s, which Unicode case folding maps
    // to k and s but SQLite's built-in lower() leaves alone. The flag marks the goods whose "fold"
    // text is not fully folded for that reason.
    out << QStringLiteral("instr(%1, char(8490)) > 0 OR instr(%1, char(383)) > 0").arg(texts);
    return out.join(QStringLiteral(", "));
}

struct SeedUnit
{
    const char *name;
    int type; // 0 plain, 3 several packagings
    QList<std::pair<const char *, double>> specs;
};

// Units get the ids 1 to 7 by their place in the list, while packaging ids run on across units:
// the first six units take 1 to 6, the last one takes 7 for the bottle and 8 for the box.
// seedGoodsList refers to units by these numbers, so new ones belong at the end.
void seedUnits(DemoDb &db)
{
    const QList<SeedUnit> units{
        {"个", 0, {{"个", 1}}},
        {"件", 0, {{"件", 1}}},
        {"双", 0, {{"双", 1}}},
        {"瓶", 0, {{"瓶", 1}}},
        {"台", 0, {{"台", 1}}},
        {"包", 0, {{"包", 1}}},
        {"箱", 3, {{"瓶", 1}, {"箱", 24}}},
    };
    qint64 unitId = 0, specId = 0;
    for (const SeedUnit &u : units) {
        ++unitId;
        Json specs = Json::array();
        QStringList names;
        // Taken before the inner loop raises specId, so it is the id of the unit's first
        // packaging, the one with rate 1 that the others are measured in.
        const qint64 firstSpec = specId + 1;
        int sort = 0;
        for (const auto &[name, rate] : u.specs) {
            specs.push_back({{"id", ++specId}, {"name", name}, {"sort_id", ++sort}, {"unit_rate", rate}});
            // A packaging with rate 1 shows just its name; others add their size in the first
            // packaging, so the last unit reads "瓶,箱(24瓶)".
            names << (rate == 1 ? QString::fromUtf8(name)
                                : QStringLiteral("%1(%2%3)")
                                      .arg(QString::fromUtf8(name))
                                      .arg(rate)
                                      .arg(QString::fromUtf8(u.specs.first().first)));
        }
        db.putRecord(QStringLiteral("unit"), Json{{"id", unitId},
                                                  {"name", u.name},
                                                  {"unit_type", u.type},
                                                  {"default_spec_id", firstSpec},
                                                  {"spec_list", specs},
                                                  {"spec_names", names.join(QLatin1Char(',')).toStdString()},
                                                  {"sys", unitId == 1},
                                                  {"dual_name", ""}});
    }
    // Leaves the "spec" counter at the highest packaging id used above, which is 8, because those
    // ids were counted by hand here.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO counter (name, value) VALUES ('spec', ?)"), {specId});
}

// A class id is its place in the list, starting at 1, and the number beside a name is the id of
// its parent, 0 at the top level. So 3 and 4 lie under 2, and 6 and 7 under 5. Inserting a class
// in the middle would shift these parents and the class ids in seedGoodsList.
void seedClasses(DemoDb &db)
{
    const QList<std::pair<const char *, int>> classes{
        {"默认分类", 0}, {"服装", 0}, {"上衣", 2},     {"裤子", 2},     {"食品饮料", 0},
        {"饮料", 5},     {"零食", 5}, {"日用百货", 0}, {"数码电器", 0},
    };
    qint64 id = 0;
    for (const auto &[name, parent] : classes) {
        ++id;
        db.putRecord(QStringLiteral("goods_class"),
                     Json{{"id", id}, {"name", name}, {"par_id", parent}, {"sort_id", id}}, "name", nullptr, "par_id");
    }
}

void seedSkus(DemoDb &db)
{
    // Colours 1..5 (type 2) and sizes 6..11 (type 1, 11 the free size), one group each.
    const QList<std::pair<int, QList<const char *>>> groups{
        {2, {"红色", "蓝色", "黑色", "白色", "灰色"}},
        {1, {"S", "M", "L", "XL", "XXL", "均码"}},
    };
    // The id is not reset between the groups, which is what puts the sizes after the colours.
    // Adding a colour would move each size id up by one and break the ids written out in
    // seedGoodsList and in the combo parts.
    qint64 id = 0, group = 0;
    for (const auto &[type, names] : groups) {
        ++group;
        Json ids = Json::array();
        int sort = 0;
        for (const char *name : names) {
            ++id;
            ids.push_back(id);
            db.putRecord(QStringLiteral("sku"), Json{{"id", id},
                                                     {"type_id", type},
                                                     {"group_id", group},
                                                     {"name", name},
                                                     {"sort_id", ++sort},
                                                     {"firm_id", 1}});
        }
        db.putRecord(QStringLiteral("sku_group"),
                     Json{{"id", group},
                          {"group_id", group},
                          {"group_name", type == 2 ? "常用颜色" : "常用尺码"},
                          {"type_id", type},
                          {"sku_ids", ids}},
                     "group_name", nullptr);
    }
}

// Value ids run on across the types: the seasons take 1 to 4, the materials 5 to 7, while sort_id
// starts again at 1 for each type. The type record also stores the names of its values as one
// joined text.
void seedAttrs(DemoDb &db)
{
    const QList<std::pair<const char *, QList<const char *>>> types{
        {"季节", {"春季", "夏季", "秋季", "冬季"}},
        {"材质", {"纯棉", "涤纶", "羊毛"}},
    };
    qint64 typeId = 0, attrId = 0;
    for (const auto &[typeName, values] : types) {
        ++typeId;
        QStringList names;
        int sort = 0;
        for (const char *v : values) {
            names << QString::fromUtf8(v);
            db.putRecord(QStringLiteral("attr"), Json{{"id", ++attrId},
                                                      {"name", v},
                                                      {"sort_id", ++sort},
                                                      {"sys", false},
                                                      {"type_id", typeId},
                                                      {"std", false}});
        }
        db.putRecord(QStringLiteral("attr_type"), Json{{"id", typeId},
                                                       {"name", typeName},
                                                       {"attr_names", names.join(QLatin1Char(',')).toStdString()},
                                                       {"class_id", 0},
                                                       {"valid", true},
                                                       {"multi", false}});
    }
}

// Filled by position in braces, so the order of the members matters. Colours and sizes hold sku
// ids from seedSkus; both empty means a goods without variants.
struct SeedGoods
{
    QString name;
    qint64 classId;
    qint64 unitId;
    double price;
    double cost;
    QList<qint64> colors;
    QList<qint64> sizes;
    bool batch = false;
    bool serial = false;
    int type = 0; // 0 goods, 1 service, 2 a combo of other goods
};

// The order of this list decides the codes, and the combo parts in seedGoods name goods by their
// place in it. The clothes are G003 to G010, the batch foods G011 to G015, the devices G016 to
// G018, the plain goods G019 to G058 and the combos G059 and G060. An entry added before the end
// shifts those after it.
QList<SeedGoods> seedGoodsList()
{
    QList<SeedGoods> out;
    // G001 a plain goods; G002 exactly two SKUs (red and blue, in the free size); then colour x
    // size clothes.
    out.append({QStringLiteral("矿泉水550ml"), 6, 4, 2, 1});
    out.append({QStringLiteral("纯棉衬衫"), 3, 2, 129, 60, {1, 2}, {11}});
    const QStringList clothes{QStringLiteral("圆领T恤"),  QStringLiteral("连帽卫衣"), QStringLiteral("休闲夹克"),
                              QStringLiteral("牛仔裤"),   QStringLiteral("运动裤"),   QStringLiteral("休闲短裤"),
                              QStringLiteral("针织毛衣"), QStringLiteral("羽绒服")};
    // The first three and the last two are tops (class 3), the three between them trousers (class
    // 4). Three colours and three sizes give nine skus each, with prices rising by 20 from 89 to
    // 229.
    for (int i = 0; i < clothes.size(); ++i)
        out.append({clothes[i], i < 3 || i >= 6 ? 3 : 4, 2, 89.0 + 20 * i, 40.0 + 9 * i, {1, 3, 4}, {6, 7, 8}});
    // Batch goods with a shelf life.
    const QStringList foods{QStringLiteral("全麦面包"), QStringLiteral("纯牛奶250ml"), QStringLiteral("原味酸奶"),
                            QStringLiteral("薯片"), QStringLiteral("巧克力")};
    for (int i = 0; i < foods.size(); ++i) {
        SeedGoods g{foods[i], i < 3 ? 6 : 7, 6, 6.5 + i, 3.5 + i * 0.8, {}, {}};
        g.batch = true;
        out.append(g);
    }
    // Goods with serial numbers.
    const QStringList devices{QStringLiteral("蓝牙耳机"), QStringLiteral("智能手环"), QStringLiteral("移动电源")};
    for (int i = 0; i < devices.size(); ++i) {
        SeedGoods g{devices[i], 9, 5, 199.0 + 100 * i, 120.0 + 60 * i, {}, {}};
        g.serial = true;
        out.append(g);
    }
    const QStringList plain{
        QStringLiteral("可乐330ml"), QStringLiteral("橙汁1L"), QStringLiteral("绿茶500ml"),  QStringLiteral("苏打水"),
        QStringLiteral("咖啡饮料"),  QStringLiteral("饼干"),   QStringLiteral("坚果礼盒"),   QStringLiteral("牛肉干"),
        QStringLiteral("果冻"),      QStringLiteral("口香糖"), QStringLiteral("洗发水"),     QStringLiteral("沐浴露"),
        QStringLiteral("牙膏"),      QStringLiteral("牙刷"),   QStringLiteral("毛巾"),       QStringLiteral("纸巾"),
        QStringLiteral("洗衣液"),    QStringLiteral("垃圾袋"), QStringLiteral("保温杯"),     QStringLiteral("雨伞"),
        QStringLiteral("运动袜"),    QStringLiteral("棉拖鞋"), QStringLiteral("帆布鞋"),     QStringLiteral("帽子"),
        QStringLiteral("围巾"),      QStringLiteral("手套"),   QStringLiteral("数据线"),     QStringLiteral("充电器"),
        QStringLiteral("鼠标"),      QStringLiteral("键盘"),   QStringLiteral("U盘"),        QStringLiteral("台灯"),
        QStringLiteral("插线板"),    QStringLiteral("电池"),   QStringLiteral("笔记本"),     QStringLiteral("中性笔"),
        QStringLiteral("文件夹"),    QStringLiteral("订书机"), QStringLiteral("整箱矿泉水"), QStringLiteral("抽纸")};
    for (int i = 0; i < plain.size(); ++i) {
        // Assigns classes by ranges of the index, so the names above must stay in their order: 0
        // to 4 drinks, 5 to 9 snacks, 10 to 19 household, 20 to 25 the default class, 26 to 33
        // electronics and the rest household again.
        const qint64 cls = i < 5 ? 6 : i < 10 ? 7 : i < 20 ? 8 : i < 26 ? 1 : i < 34 ? 9 : 8;
        // Index 38 is the goods sold by bottle and by box, the only one with the two-packaging
        // unit. It is tested first, ahead of the ranges for bottles (0 to 4) and pairs (20 to 22).
        const qint64 unit = i == 38 ? 7 : i < 5 ? 4 : i >= 20 && i < 23 ? 3 : 1;
        out.append({plain[i], cls, unit, 5.0 + 3 * i, 2.5 + 1.5 * i, {}, {}});
    }
    // A combo has cost 0 here and gets its contents as combo_part records at the end of seedGoods.
    SeedGoods drinks{QStringLiteral("饮料组合装"), 5, 6, 12, 0, {}, {}};
    drinks.type = kComboType;
    out.append(drinks);
    SeedGoods gift{QStringLiteral("衬衫T恤套装"), 2, 2, 199, 0, {}, {}};
    gift.type = kComboType;
    out.append(gift);
    return out;
}

// Saves each goods through saveGoods, then backdates it and books its opening stock. The units
// must be in place already, since the price list is built from the packagings of the goods' unit.
// Apart from the creation dates, which count from today, the data is the same on each run.
void seedGoods(DemoDb &db)
{
    const QList<SeedGoods> list = seedGoodsList();
    // Price levels 1..3 of the parties area: retail, wholesale, VIP.
    const QList<std::pair<qint64, double>> levels{{1, 1.0}, {2, 0.85}, {3, 0.9}};
    const QList<qint64> warehouses{1, 2, 3};
    const QDateTime start = QDateTime::currentDateTime().addDays(-90);
    for (int i = 0; i < list.size(); ++i) {
        const SeedGoods &g = list[i];
        // Pads the number to three digits, so index 0 becomes G001 and index 59 becomes G060.
        const QString code = QStringLiteral("G%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        Json body{{"name", g.name.toStdString()},
                  {"code", code.toStdString()},
                  {"barcode", QStringLiteral("69%1").arg(10000001 + i).toStdString()},
                  {"unit_id", g.unitId},
                  {"class_id", g.classId},
                  {"price", g.price},
                  {"comment", ""},
                  {"color_list", jsonOf(g.colors)},
                  {"size_list", jsonOf(g.sizes)},
                  {"status", 1},
                  {"batch_state", g.batch},
                  {"exp_state", g.batch},
                  {"exp_days", g.batch ? 180 : 0},
                  {"warn_days", g.batch ? 30 : 0},
                  {"sn_state", g.serial},
                  {"type", g.type},
                  {"cost_price", g.cost}};
        // A missing unit becomes an empty object, which leaves the price list empty rather than
        // failing.
        const Json unit = db.record(QStringLiteral("unit"), g.unitId).value_or(Json::object());
        Json prices = Json::object();
        for (const Json &spec : unit.value("spec_list", Json::array())) {
            Json row = Json::object();
            const double rate = realOf(spec, "unit_rate", 1);
            // Prices are keyed by packaging id, then by level id, both as text, and rounded to
            // cents. For G001 at price 2, level 2 gives 2 * 0.85 * 1 = 1.70.
            for (const auto &[level, factor] : levels)
                row[QString::number(level).toStdString()] = std::round(g.price * factor * rate * 100) / 100;
            prices[QString::number(intOf(spec, "id")).toStdString()] = row;
        }
        body["price_list"] = prices;
        const Json row = saveGoods(db, body, true);
        const qint64 id = intOf(row, "id");
        // Created over the last months, so that the newest-first list has an order.
        Json kept = goodsOrRefuse(db, id);
        // The text runs from year to second, so comparing it as text compares it by time. With 60
        // goods one day apart, the dates go from 90 to 31 days ago. The write below also refreshes
        // the row in goods_row, through the update trigger.
        kept["create_time"] = start.addDays(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        db.putRecord(QStringLiteral("goods"), kept);
        if (g.type == kComboType)
            continue; // a combo's stock is its parts'
        // Counts the skus of the goods, so that its variants get different quantities. For G002 (i
        // = 1) warehouse 1 gets 57 and 60, warehouse 2 gets 11 and 12.
        int n = 0;
        for (const auto &[color, size] : skusOf(kept)) {
            for (qint64 whse : warehouses) {
                // The spare warehouse (3) starts empty.
                const double qty = whse == 1 ? 50 + (i * 7 + n * 3) % 40 : whse == 2 ? 10 + (i + n) % 15 : 0;
                // Skipping the zero means no stock movement is made at all for the spare
                // warehouse.
                if (qty <= 0)
                    continue;
                if (g.batch) {
                    // Splits the quantity over two batches, rounding the first down and giving the
                    // second the remainder, so the sum is kept: 87 becomes 43 and 44. The batch
                    // foods have no colours or sizes, hence the sku 0 in both calls.
                    const double older = std::floor(qty / 2);
                    db.moveStock(id, 0, whse, QStringLiteral("B20261101"), older, g.cost);
                    db.moveStock(id, 0, whse, QStringLiteral("B20261201"), qty - older, g.cost);
                } else {
                    db.moveStock(id, skuId(color, size), whse, QString(), qty, g.cost);
                }
            }
            ++n;
        }
    }
    // The two combos: G059 of drinks, G060 of the shirt (red) and a T-shirt (red, M).
    const QList<std::tuple<int, int, qint64, qint64, double>> parts{
        {59, 1, 0, 0, 6}, {59, 21, 0, 0, 2}, {59, 23, 0, 0, 2}, {60, 2, 1, 11, 1}, {60, 3, 1, 7, 1},
    };
    // The combo and goods numbers are record ids, taken to equal the places in the list. That
    // holds only when ids are given out from 1 in saving order, as in a database with no goods
    // yet.
    for (const auto &[combo, goods, color, size, qty] : parts) {
        const Json part = goodsOrRefuse(db, goods);
        db.putRecord(QStringLiteral("combo_part"),
                     Json{{"combo_id", combo},
                          {"goods_id", goods},
                          {"color_id", color},
                          {"size_id", size},
                          {"spec_id", intOf(part, "unit_default_spec_id")},
                          {"qty", qty}},
                     nullptr, nullptr, "combo_id");
    }
}

} // namespace

void schema(DemoDb &db)
{
    // The goods are kept in the shared record and stock tables. The list searches, filters,
    // sorts and pages them on "goods_row", the members it reads of each goods, which triggers
    // on the record table keep in step with every write, a raw one included. A database kept
    // from before it gets the rows of its goods when it first opens.
    const bool had =
        db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'goods_row'")).isValid();
    // IF NOT EXISTS leaves an existing table and its triggers untouched. A change to the columns
    // or to goodsRowValues therefore reaches a database that already has them only once the table
    // and triggers are dropped; dropping the table also makes the fill at the end run again. The
    // check for the table above has to come before this line, which would make it always true.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS goods_row (id INTEGER PRIMARY KEY, %1)")
                .arg(QLatin1String(kGoodsRowColumns)));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS goods_row_created ON goods_row (create_time, id)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS goods_row_class ON goods_row (class_id)"));
    const QString values = goodsRowValues(QStringLiteral("new.json"));
    // Replaces by id instead of plainly inserting: when SQLite resolves an INSERT OR REPLACE on
    // record, it fires delete triggers for the displaced row only if recursive triggers are on, so
    // an old goods_row entry may still be there.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS goods_row_insert AFTER INSERT ON record "
                           "WHEN new.kind = 'goods' BEGIN INSERT OR REPLACE INTO goods_row (id, %1) "
                           "SELECT new.id, %2; END")
                .arg(QLatin1String(kGoodsRowColumns), values));
    // Removes the row under the old id and kind first, then inserts under the new ones if the
    // record is still a goods. This way a changed id leaves no stale row behind, and a record that
    // stops being a goods just disappears from the list.
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS goods_row_update AFTER UPDATE ON record "
                           "WHEN new.kind = 'goods' OR old.kind = 'goods' BEGIN "
                           "DELETE FROM goods_row WHERE old.kind = 'goods' AND id = old.id; "
                           "INSERT OR REPLACE INTO goods_row (id, %1) SELECT new.id, %2 WHERE new.kind = 'goods'; END")
                .arg(QLatin1String(kGoodsRowColumns), values));
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS goods_row_delete AFTER DELETE ON record "
                           "WHEN old.kind = 'goods' BEGIN DELETE FROM goods_row WHERE id = old.id; END"));
    // Runs only when the table has just been created; from then on the triggers keep it filled. In
    // a new database there are no goods yet and it inserts nothing.
    if (!had)
        db.exec(
            QStringLiteral("INSERT OR REPLACE INTO goods_row (id, %1) SELECT id, %2 FROM record WHERE kind = 'goods'")
                .arg(QLatin1String(kGoodsRowColumns), goodsRowValues(QStringLiteral("json"))));
}

// The goods come last because seedGoods reads the units back and uses ids that the other steps
// give out.
void seed(DemoDb &db)
{
    seedUnits(db);
    seedClasses(db);
    seedSkus(db);
    seedAttrs(db);
    seedGoods(db);
}

// Only registers handlers and touches no data; the three attribute routes come in through
// installAttrPaths.
void install(DemoService &service)
{
    installBasePaths(service);
    installBillPaths(service);
    installEditPaths(service);
    installBatchPaths(service);
    installComboPaths(service);
    installSharePaths(service);
    installUnitPaths(service);
    installSkuPaths(service);
    installAttrPaths(service);
    installPhoneSheetPaths(service);
    installExcelBillPaths(service);
}

} // namespace DemoBase
