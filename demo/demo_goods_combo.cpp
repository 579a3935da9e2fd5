// The combo goods paths: the combo list, a combo's parts, saving and deleting a combo. A combo
// is a goods of type 1 whose parts ("combo_part" records) are SKUs of other goods.
#include "demo/demo_goods.h"
#include "demo/demo_json.h"

#include <QStringList>

namespace DemoGoods {

namespace {

const QString kGoods = QStringLiteral("goods");
const QString kSku = QStringLiteral("sku");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// An id of zero or less and an id without a record both give an empty name, so the detail rows can
// pass a part's colour and size ids without testing them first.
QString skuName(DemoDb &db, qint64 id)
{
    const std::optional<Json> v = id > 0 ? db.record(kSku, id) : std::nullopt;
    return v ? textOf(*v, "name") : QString();
}

} // namespace

// Builds the list row of one combo by reading all part records and keeping those whose combo_id is
// this goods' id. The list path calls it once per combo, so the parts of every combo are read
// again for each row.
Json comboRow(DemoDb &db, const Json &goods)
{
    QStringList names;
    double qty = 0;
    int count = 0;
    for (const Json &part : db.records(QStringLiteral("combo_part"))) {
        if (intOf(part, "combo_id") != intOf(goods, "id"))
            continue;
        // Count and quantity are taken before the goods is looked up, so a part whose goods record
        // is gone still counts but gives no name. Two parts of 2 and 3 pieces, the second without
        // its goods, give combo_count 2, qty 5 and one name.
        ++count;
        qty += realOf(part, "qty");
        if (const std::optional<Json> g = db.record(kGoods, intOf(part, "goods_id")))
            names << textOf(*g, "name");
    }
    return Json{{"code", utf8(textOf(goods, "code"))},
                {"comment", utf8(textOf(goods, "comment"))},
                {"create_time", utf8(textOf(goods, "create_time"))},
                {"id", intOf(goods, "id")},
                {"name", utf8(textOf(goods, "name"))},
                {"photo", utf8(textOf(goods, "photo"))},
                {"status", intOf(goods, "status", 1)},
                {"combo_names", utf8(names.join(QLatin1Char(',')))},
                {"combo_count", count},
                {"qty", qty}};
}

void installComboPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route("GET", "base/goods/combo/list", in, [](DemoCall &call) {
        const QString q = call.text("q").trimmed();
        const bool byStatus = call.has("status");
        const qint64 status = call.integer("status");
        QList<Json> rows;
        for (const Json &g : call.db.records(kGoods)) {
            // The status is compared only when the query has one. A combo stored without a status
            // counts as 1, the same default comboRow shows, so the filter and the row agree.
            if (intOf(g, "type") != kComboType || (byStatus && intOf(g, "status", 1) != status))
                continue;
            if (!q.isEmpty() && !textOf(g, "name").contains(q, Qt::CaseInsensitive) &&
                !textOf(g, "code").contains(q, Qt::CaseInsensitive))
                continue;
            rows << comboRow(call.db, g);
        }
        return pageOf(rows, call);
    });
    service.route("GET", "base/goods/combo/detail", in, [](DemoCall &call) {
        const Json combo = goodsOrRefuse(call.db, call.integer("combo_id"));
        if (intOf(combo, "type") != kComboType)
            refuse(-1, QStringLiteral("不是组合货品"));
        Json rows = Json::array();
        for (const Json &part : call.db.records(QStringLiteral("combo_part"))) {
            if (intOf(part, "combo_id") != intOf(combo, "id"))
                continue;
            const std::optional<Json> g = call.db.record(kGoods, intOf(part, "goods_id"));
            // A part whose goods record is gone gives no row; the fields below all need that
            // record.
            if (!g)
                continue;
            // These are the values answered when no packaging of the goods has the part's spec_id:
            // an empty name and a rate of 1, meaning the quantity is taken as it stands.
            QString specName;
            double rate = 1;
            for (const Json &s : g->value("spec", Json::array()))
                if (intOf(s, "id") == intOf(part, "spec_id")) {
                    specName = textOf(s, "name");
                    rate = realOf(s, "unit_rate", 1);
                }
            rows.push_back({{"code", utf8(textOf(*g, "code"))},
                            {"color_id", intOf(part, "color_id")},
                            {"color_name", utf8(skuName(call.db, intOf(part, "color_id")))},
                            {"id", intOf(*g, "id")},
                            {"name", utf8(textOf(*g, "name"))},
                            {"qty", realOf(part, "qty")},
                            {"size_id", intOf(part, "size_id")},
                            {"size_name", utf8(skuName(call.db, intOf(part, "size_id")))},
                            {"spec_id", intOf(part, "spec_id")},
                            {"spec_name", utf8(specName)},
                            {"unit_rate", rate},
                            {"type", intOf(*g, "type")}});
        }
        return ok(rows);
    });
    service.route("POST", "base/goods/combo/info", in, [](DemoCall &call) {
        const Json &b = call.body();
        const qint64 id = intOf(b, "id");
        const auto detail = b.find("detail");
        // The order of the tests matters: the iterator may be read only once it is known not to be
        // the end. A missing, null, non-array or empty detail gets the same refusal. Fifty lines
        // pass the next check, 51 do not.
        if (detail == b.end() || !detail->is_array() || detail->empty())
            refuse(-1, QStringLiteral("套件明细不能为空"));
        if (detail->size() > 50)
            refuse(-1, QStringLiteral("套件最多50条明细"));
        // The defaults here stand in for absent keys only: a status left out becomes 1, while a
        // status sent as null stays null in what goes to saveGoods.
        Json goods{{"name", b.value("name", Json())},       {"code", b.value("code", Json())},
                   {"comment", b.value("comment", Json())}, {"status", b.value("status", Json(1))},
                   {"photo", b.value("photo", Json())},     {"type", kComboType}};
        // An edit takes unit, class and price from the stored goods, because this path does not
        // read them from the body. The stored price is named def_price but is handed to saveGoods
        // as "price". The type check keeps a plain goods from being turned into a combo.
        if (id > 0) {
            const Json old = goodsOrRefuse(call.db, id);
            if (intOf(old, "type") != kComboType)
                refuse(-1, QStringLiteral("不是组合货品"));
            goods["id"] = id;
            goods["unit_id"] = intOf(old, "unit_id");
            goods["class_id"] = intOf(old, "class_id");
            goods["price"] = realOf(old, "def_price");
        }
        // The combo is saved before its parts because they are filed under its id, which for a new
        // combo is known only from this result.
        const qint64 saved = intOf(saveGoods(call.db, goods, id <= 0), "id");
        // The parts are replaced as a whole, not compared with the old ones. The delete finds them
        // by parent, which is the combo_id named in the putRecord call below; a part stored
        // without it would outlive the next save.
        call.db.exec(QStringLiteral("DELETE FROM record WHERE kind = 'combo_part' AND parent = ?"), {saved});
        for (const Json &line : *detail) {
            // The "id" of a line is the id of the goods used as a part, not of a part record.
            const Json part = goodsOrRefuse(call.db, intOf(line, "id"));
            // Parts must not be combos, which keeps combos one level deep and also stops a combo
            // from holding itself. comboRow and the detail path rely on this: neither of them
            // looks inside a part.
            if (intOf(part, "type") == kComboType)
                refuse(-1, QStringLiteral("套件的明细不能是套件"));
            const double qty = realOf(line, "qty");
            if (qty <= 0)
                refuse(-1, QStringLiteral("【%1】的数量必须大于0").arg(textOf(part, "name")));
            // Colour comes first and size second, as in the pairs of skusOf; with the two swapped,
            // the lookup would test another combination.
            const std::pair<qint64, qint64> sku{intOf(line, "color_id"), intOf(line, "size_id")};
            if (!skusOf(part).contains(sku))
                refuse(-1, QStringLiteral("【%1】没有所选的颜色尺码").arg(textOf(part, "name")));
            // A line without a spec_id gets the default packaging of its goods. The colour and
            // size stored are the pair just checked.
            call.db.putRecord(QStringLiteral("combo_part"),
                              Json{{"combo_id", saved},
                                   {"goods_id", intOf(part, "id")},
                                   {"color_id", sku.first},
                                   {"size_id", sku.second},
                                   {"spec_id", intOf(line, "spec_id", intOf(part, "unit_default_spec_id"))},
                                   {"qty", qty}},
                              nullptr, nullptr, "combo_id");
        }
        // The combo is read again so that the answer has the saved goods, with names, count and
        // quantity taken from the parts just written.
        return ok(Json::array({comboRow(call.db, goodsOrRefuse(call.db, saved))}));
    });
    service.route("DELETE", "base/goods/combo/list", in, [](DemoCall &call) {
        const Json combo = goodsOrRefuse(call.db, intOf(call.body(), "id"));
        if (intOf(combo, "type") != kComboType)
            refuse(-1, QStringLiteral("不是组合货品"));
        // The parts are records of their own, so they are deleted along with the combo; left
        // behind, they would still be read by each scan of the part records.
        call.db.exec(QStringLiteral("DELETE FROM record WHERE kind = 'combo_part' AND parent = ?"),
                     {intOf(combo, "id")});
        call.db.removeRecord(QStringLiteral("goods"), intOf(combo, "id"));
        return ok();
    });
}

} // namespace DemoGoods
