// Reading a workbook of bill lines: the goods the rows name, and a packaging of a goods' unit
// taken into the goods.
#include "demo/demo_goods.h"

#include <QSet>

namespace DemoGoods {

namespace {

const QString kGoods = QStringLiteral("goods");
const QString kUnit = QStringLiteral("unit");
// A bill holds at most this many lines, so a workbook never names more goods than that.
constexpr size_t kMostRows = 500;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

Json idNames(const Json &values, bool withRate)
{
    Json out = Json::array();
    for (const Json &v : values) {
        Json row{{"id", intOf(v, "id")}, {"name", utf8(textOf(v, "name"))}};
        if (withRate)
            row["unit_rate"] = realOf(v, "unit_rate", 1);
        out.push_back(std::move(row));
    }
    return out;
}

// A goods as the import's match answer reads it (BillImportGoodsData).
Json importRow(const Json &g)
{
    const qint64 defaultSpec = intOf(g, "unit_default_spec_id");
    QString defaultName;
    for (const Json &s : g.value("spec", Json::array()))
        if (intOf(s, "id") == defaultSpec)
            defaultName = textOf(s, "name");
    return Json{{"id", intOf(g, "id")},
                {"code", utf8(textOf(g, "code"))},
                {"name", utf8(textOf(g, "name"))},
                {"unit_id", intOf(g, "unit_id")},
                {"unit_name", utf8(textOf(g, "unit_name"))},
                {"unit_type", intOf(g, "unit_type")},
                {"dual_name", utf8(textOf(g, "dual_name"))},
                {"default_spec_id", defaultSpec},
                {"default_spec_name", utf8(defaultName)},
                {"spec_list", idNames(g.value("spec", Json::array()), true)},
                {"color_list", idNames(g.value("color", Json::array()), false)},
                {"size_list", idNames(g.value("size", Json::array()), false)},
                {"batch_state", boolOf(g, "batch_state")},
                {"exp_state", boolOf(g, "exp_state")},
                {"exp_days", intOf(g, "exp_days")},
                {"sn_state", boolOf(g, "sn_state")}};
}

// The goods a row names: the code and the name it gives (upper-cased by the client) both fit, and
// at least one is given. Combos are made of parts and are not entered by rows.
bool names(const Json &g, const QString &code, const QString &name)
{
    if (code.isEmpty() && name.isEmpty())
        return false;
    if (intOf(g, "type") != 0)
        return false;
    return (code.isEmpty() || textOf(g, "code").toUpper() == code) &&
           (name.isEmpty() || textOf(g, "name").toUpper() == name);
}

} // namespace

void installExcelBillPaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;

    // The existing goods that the rows name, each once, in the goods' own order.
    service.route(QStringLiteral("POST"), QStringLiteral("bill/goods/excel_import"), in, [](DemoCall &call) {
        const auto list = call.body().find("import_list");
        if (list == call.body().end() || !list->is_array())
            refuse(-1, QStringLiteral("参数错误：import_list"));
        if (list->size() > kMostRows)
            refuse(-1,
                   QStringLiteral("每张单最多500行明细，导入明细有%1行，请删除excel行数后分批导入").arg(list->size()));
        QList<std::pair<QString, QString>> asked;
        for (const Json &item : *list) {
            if (!item.is_object())
                refuse(-1, QStringLiteral("参数错误：import_list"));
            asked.append({textOf(item, "code").toUpper(), textOf(item, "name").toUpper()});
        }
        Json out = Json::array();
        for (const Json &g : call.db.records(kGoods)) {
            if (intOf(g, "status", 1) != 1)
                continue;
            for (const auto &[code, name] : asked)
                if (names(g, code, name)) {
                    out.push_back(importRow(g));
                    break;
                }
        }
        return ok(out);
    });

    // A packaging of the goods' unit (added there before through "base/unit/append_spec") taken
    // into the goods' own packagings.
    service.route(QStringLiteral("POST"), QStringLiteral("base/goods/append_sku"), in, [](DemoCall &call) {
        const Json &b = call.body();
        if (intOf(b, "type_id") != 0)
            refuse(-1, QStringLiteral("参数错误：type_id"));
        Json goods = goodsOrRefuse(call.db, intOf(b, "goods_id"));
        const qint64 specId = intOf(b, "sku_id");
        const std::optional<Json> unit = call.db.record(kUnit, intOf(goods, "unit_id"));
        std::optional<Json> spec;
        for (const Json &s : unit ? unit->value("spec_list", Json::array()) : Json::array())
            if (intOf(s, "id") == specId)
                spec = s;
        if (!spec)
            refuse(-1, QStringLiteral("规格不属于货品的单位"));
        Json &specs = goods["spec"];
        if (!specs.is_array())
            specs = Json::array();
        for (const Json &s : specs)
            if (intOf(s, "id") == specId)
                return ok();
        specs.push_back(
            {{"id", specId}, {"name", utf8(textOf(*spec, "name"))}, {"unit_rate", realOf(*spec, "unit_rate", 1)}});
        goods["spec_count"] = specs.size();
        call.db.putRecord(kGoods, goods);
        return ok();
    });
}

} // namespace DemoGoods
