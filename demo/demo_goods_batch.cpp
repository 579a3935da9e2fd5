// The batch changes of the desktop goods list: texts, status, class, prices, business states and
// attributes of many goods in one request, and the prices the price page previews.
#include "demo/demo_accounts.h"
#include "demo/demo_goods.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace DemoGoods {

namespace {

const QString kGoods = QStringLiteral("goods");
const QString kClass = QStringLiteral("goods_class");
const QString kSku = QStringLiteral("sku");
const QString kAttr = QStringLiteral("attr");
const QString kAttrType = QStringLiteral("attr_type");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The goods a batch change acts on: with "edit_all" every goods of the list's query (sent as
// the query), else those of "id_list", each of which must exist.
QList<Json> batchGoods(DemoCall &call)
{
    const Json &b = call.body();
    QList<Json> out;
    if (boolOf(b, "edit_all")) {
        out = filteredGoods(call);
        // The list's filter may have noted the stock on the rows; it is no member of a goods.
        for (Json &g : out)
            g.erase("stock_qty");
    } else {
        for (qint64 id : idsOf(b.value("id_list", Json())))
            out << goodsOrRefuse(call.db, id);
    }
    if (out.isEmpty())
        refuse(-1, QStringLiteral("请选择要修改的货品"));
    return out;
}

void putAll(DemoDb &db, const QList<Json> &goods)
{
    for (const Json &g : goods)
        db.putRecord(kGoods, g);
}

// A price rounded half away from zero to the firm's price decimals.
double roundPrice(DemoDb &db, double value)
{
    const Json config = DemoAccounts::firmConfig(db);
    const double scale = std::pow(10.0, double(intOf(config, "decimal_price", 2)));
    return std::round(value * scale) / scale;
}

double calcPrice(double old, qint64 type, double value)
{
    switch (type) {
    case 0:
        return old + value;
    case 1:
        return std::max(0.0, old - value);
    case 2:
        return old * value;
    case 3:
        return value == 0 ? 0 : old / value;
    case 4:
        return value;
    default:
        refuse(-1, QStringLiteral("参数错误：calc_type"));
    }
}

// The colour (type 2) or size (type 1) values of the ids and standard ids sent, or none when
// neither key was sent (the goods keep theirs).
std::optional<Json> skuValuesOf(DemoDb &db, const Json &body, const char *key, const char *stdKey, qint64 type,
                                const QString &what)
{
    const auto own = body.find(key), standard = body.find(stdKey);
    const bool sent =
        (own != body.end() && !own->is_null()) || (standard != body.end() && !standard->is_null());
    if (!sent)
        return std::nullopt;
    QList<qint64> ids;
    if (own != body.end() && !own->is_null())
        ids = idsOf(*own);
    // Standard values become the firm's own, as in the goods editor.
    if (standard != body.end() && !standard->is_null())
        for (qint64 v : firmSkusOfStd(db, type, idsOf(*standard)))
            if (!ids.contains(v))
                ids << v;
    Json out = Json::array();
    for (qint64 v : ids) {
        const std::optional<Json> value = db.record(kSku, v);
        if (!value || intOf(*value, "type_id") != type)
            refuse(-1, QStringLiteral("%1不存在：%2").arg(what).arg(v));
        out.push_back({{"id", v}, {"name", utf8(textOf(*value, "name"))}});
    }
    return out;
}

} // namespace

void installBatchPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    // Code, name or comment: the find text replaced (only with a replacement given, as the page
    // previews it), then head and tail added. Nothing changes when one goods would be refused.
    service.route("POST", "base/goods/batch_edit_name", in, [](DemoCall &call) {
        const Json &b = call.body();
        const QString type = textOf(b, "edit_type");
        const QHash<QString, int> longest{{QStringLiteral("code"), 100},
                                          {QStringLiteral("name"), 200},
                                          {QStringLiteral("comment"), 1000}};
        if (!longest.contains(type))
            refuse(-1, QStringLiteral("参数错误：edit_type"));
        const QString head = textOf(b, "head_str"), tail = textOf(b, "tail_str");
        const QString find = textOf(b, "replace_src"), replace = textOf(b, "replace_dst");
        QList<Json> goods = batchGoods(call);
        QSet<qint64> changed;
        QHash<QString, qint64> codes;
        for (Json &g : goods) {
            QString value = textOf(g, utf8(type).c_str());
            if (!find.isEmpty() && !replace.isEmpty())
                value.replace(find, replace);
            value = head + value + tail;
            if (type == u"name" && value.trimmed().isEmpty())
                refuse(-1, QStringLiteral("货品名称不能为空"));
            if (value.size() > longest.value(type))
                refuse(-1, QStringLiteral("参数错误：%1 太长，不能超过%2个字符").arg(type).arg(longest.value(type)));
            g[utf8(type)] = utf8(value);
            changed.insert(intOf(g, "id"));
            if (type == u"code" && !value.isEmpty()) {
                if (codes.contains(value))
                    refuse(-1, QStringLiteral("货号【%1】已被其他货品使用").arg(value));
                codes.insert(value, intOf(g, "id"));
            }
        }
        // A code may not be one that a goods outside the change keeps.
        if (type == u"code")
            for (const Json &other : call.db.records(kGoods))
                if (!changed.contains(intOf(other, "id")) && codes.contains(textOf(other, "code")))
                    refuse(-1, QStringLiteral("货号【%1】已被其他货品使用").arg(textOf(other, "code")));
        putAll(call.db, goods);
        return ok();
    });

    service.route("POST", "base/goods/batch_edit_status", in, [](DemoCall &call) {
        const qint64 status = intOf(call.body(), "dst_status", -1);
        if (status != 0 && status != 1)
            refuse(-1, QStringLiteral("参数错误：dst_status"));
        QList<Json> goods = batchGoods(call);
        for (Json &g : goods)
            g["status"] = status;
        putAll(call.db, goods);
        return ok();
    });

    service.route("POST", "base/goods/batch_edit_class", in, [](DemoCall &call) {
        const std::optional<Json> cls = call.db.record(kClass, intOf(call.body(), "dst_class_id"));
        if (!cls)
            refuse(-1, QStringLiteral("货品分类不存在"));
        QList<Json> goods = batchGoods(call);
        const qint64 id = intOf(*cls, "id");
        for (Json &g : goods) {
            g["class_id"] = id;
            g["class_name"] = utf8(textOf(*cls, "name"));
            g["class_par_id"] = intOf(*cls, "par_id");
            g["class_top_id"] = topClassOf(call.db, id);
        }
        putAll(call.db, goods);
        return ok();
    });

    // Each level of "price_data" changes the level's price of every packaging of the goods,
    // rounded to the firm's price decimals; the default level's price of the default packaging is
    // the goods' default price.
    service.route("POST", "base/goods/batch_edit_price", in, [](DemoCall &call) {
        const Json &b = call.body();
        const auto data = b.find("price_data");
        if (data == b.end() || !data->is_array() || data->empty())
            refuse(-1, QStringLiteral("没有对价格做任何修改"));
        struct Change
        {
            qint64 level;
            qint64 type;
            double value;
        };
        QList<Change> changes;
        for (const Json &c : *data) {
            const qint64 level = intOf(c, "level_id");
            if (!call.db.record(QStringLiteral("price_level"), level))
                refuse(-1, QStringLiteral("价格等级不存在：%1").arg(level));
            const qint64 type = intOf(c, "calc_type", -1);
            if (type < 0 || type > 4)
                refuse(-1, QStringLiteral("参数错误：calc_type"));
            changes.append({level, type, realOf(c, "calc_value")});
        }
        const qint64 defaultLevel = intOf(b, "default_price_level", 1);
        QList<Json> goods = batchGoods(call);
        for (Json &g : goods) {
            QList<qint64> specs;
            for (const Json &s : g.value("spec", Json::array()))
                specs << intOf(s, "id");
            if (specs.isEmpty())
                specs << intOf(g, "unit_default_spec_id");
            for (const Change &c : changes) {
                // Read every packaging first: a packaging without a price of its own takes the
                // default packaging's, which this change replaces.
                QList<std::pair<qint64, double>> prices;
                for (qint64 spec : specs)
                    prices.append({spec, roundPrice(call.db, calcPrice(levelPrice(g, c.level, spec), c.type, c.value))});
                Json kept = Json::array();
                for (const Json &p : g.value("price", Json::array()))
                    if (intOf(p, "price_level_id") != c.level)
                        kept.push_back(p);
                for (const auto &[spec, price] : prices) {
                    kept.push_back({{"price", price}, {"price_level_id", c.level}, {"spec_id", spec}});
                    if (c.level == defaultLevel && spec == intOf(g, "unit_default_spec_id"))
                        g["def_price"] = price;
                }
                g["price"] = kept;
            }
        }
        putAll(call.db, goods);
        return ok();
    });

    service.route("POST", "base/goods/batch_edit_trade_state", in, [](DemoCall &call) {
        const Json &b = call.body();
        const bool sn = boolOf(b, "sn_state"), batch = boolOf(b, "batch_state"), exp = boolOf(b, "exp_state");
        if (sn && (batch || exp))
            refuse(-1, QStringLiteral("序列号不能和批次保质期同时开启"));
        const bool warn = boolOf(b, "stock_warn");
        auto limit = [&b](const char *key) {
            return b.contains(key) && !b[key].is_null() ? Json(intOf(b, key)) : Json(nullptr);
        };
        const Json upper = limit("upper_limit"), lower = limit("lower_limit");
        QList<Json> goods = batchGoods(call);
        for (Json &g : goods) {
            g["batch_state"] = batch;
            g["exp_state"] = exp;
            g["sn_state"] = sn;
            // A day count not sent stays as the goods has it.
            if (b.contains("exp_days"))
                g["exp_days"] = intOf(b, "exp_days");
            if (b.contains("warn_days"))
                g["warn_days"] = intOf(b, "warn_days");
            g["stock_warn"] = warn;
            g["upper_limit"] = upper;
            g["lower_limit"] = lower;
        }
        putAll(call.db, goods);
        return ok();
    });

    // What is sent replaces the goods' own: the values of each attribute type sent, the colours
    // when colours are sent, the sizes when sizes are sent; the rest stays.
    service.route("POST", "base/goods/batch_edit_attr", in, [](DemoCall &call) {
        const Json &b = call.body();
        QList<qint64> typeOrder;
        QHash<qint64, Json> byType;
        if (const auto it = b.find("goods_attr"); it != b.end() && !it->is_null()) {
            if (!it->is_array())
                refuse(-1, QStringLiteral("参数错误：goods_attr"));
            for (const Json &a : *it) {
                const qint64 attrId = intOf(a, "id");
                const std::optional<Json> attr = call.db.record(kAttr, attrId);
                if (!attr)
                    refuse(-1, QStringLiteral("辅助属性不存在：%1").arg(attrId));
                const qint64 type = intOf(*attr, "type_id");
                if (!byType.contains(type)) {
                    typeOrder << type;
                    const std::optional<Json> t = call.db.record(kAttrType, type);
                    byType[type] = Json{{"attr_list", Json::array()},
                                        {"type_id", type},
                                        {"type_name", utf8(t ? textOf(*t, "name") : QString())}};
                }
                byType[type]["attr_list"].push_back({{"id", attrId}, {"name", utf8(textOf(*attr, "name"))}});
            }
        }
        const std::optional<Json> colors =
            skuValuesOf(call.db, b, "color_list", "std_color_list", 2, QStringLiteral("颜色"));
        const std::optional<Json> sizes = skuValuesOf(call.db, b, "size_list", "std_size_list", 1, QStringLiteral("尺码"));
        QList<Json> goods = batchGoods(call);
        for (Json &g : goods) {
            Json attrs = Json::array();
            QSet<qint64> placed;
            for (const Json &type : g.value("attr", Json::array())) {
                const qint64 id = intOf(type, "type_id");
                attrs.push_back(byType.contains(id) ? byType[id] : type);
                placed.insert(id);
            }
            for (qint64 id : typeOrder)
                if (!placed.contains(id))
                    attrs.push_back(byType[id]);
            g["attr"] = attrs;
            if (colors) {
                g["color"] = *colors;
                g["color_count"] = colors->size();
            }
            if (sizes) {
                g["size"] = *sizes;
                g["size_count"] = sizes->size();
            }
        }
        putAll(call.db, goods);
        return ok();
    });

    // The prices of the goods of "id_list" ("1,2,3"), in that order; unknown ids are left out.
    service.route("GET", "base/price/list", in, [](DemoCall &call) {
        Json rows = Json::array();
        for (qint64 id : idsOfText(call.text("id_list"))) {
            const std::optional<Json> g = call.db.record(kGoods, id);
            if (!g)
                continue;
            rows.push_back({{"def_price", realOf(*g, "def_price")},
                            {"id", id},
                            {"name", utf8(textOf(*g, "name"))},
                            {"price", g->value("price", Json::array())}});
        }
        return ok(rows);
    });
}

} // namespace DemoGoods
