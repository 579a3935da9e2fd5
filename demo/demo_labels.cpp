// The firm's goods label templates and the catalogue of goods values their elements show. Each
// template is kept whole, as the list answers it, under the kind "label_template" with the firm
// it belongs to. Every firm starts with the standard template: the demo firm from the schema step,
// a firm added later on its first request.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"
#include "demo/demo_service.h"

#include <string_view>

using namespace DemoJson;

namespace {

const QString kKind = QStringLiteral("label_template");
const QString kMissing = QStringLiteral("标签模板不存在");
const char *const kCopySuffix = "-副本";

// One element with every key the client writes, in its order.
Json element(const char *type, const char *entity, const char *fieldTitle, const char *title, const char *value,
             double width, double height, qint64 x, qint64 y)
{
    return Json{{"entity", entity ? Json(entity) : Json(nullptr)},
                {"ex_value", nullptr},
                {"field_title", fieldTitle},
                {"height", height},
                {"id", nullptr},
                {"template_id", nullptr},
                {"title", title},
                {"type", type},
                {"value", value},
                {"width", width},
                {"x", x},
                {"y", y},
                {"align", 0},
                {"space_between", 0},
                {"labelWidth", nullptr},
                {"wrap", 0},
                {"bold", 0}};
}

// The template every firm starts with: the name and retail price, a QR code of the name and
// code, and the goods barcode.
Json standardTemplate()
{
    return Json{{"fields", Json::array({element("field", "name", "品名", "品名：", "", 1, 1, 2, 2),
                                        element("field", "price", "零售价", "零售价：", "", 1, 1, 2, 7),
                                        element("qrcode", "name,code", "", "品名 货号", "", 10, 10, 28, 2),
                                        element("barcode", "barcode", "", "", "---------", 0, 10, 2, 14)})},
                {"gap", 2},
                {"height", 30},
                {"width", 40},
                {"id", nullptr},
                {"name", "标准"}};
}

// The goods values a field, barcode or QR code can stand for; the editor adds the price levels,
// the goods photo and the bill's custom fields itself.
Json catalogue(qint64 firmId)
{
    const char *const items[][2] = {{"品名", "name"},          {"货号", "code"},       {"条码", "barcode"},
                                    {"规格", "spec_name"},     {"颜色", "color_name"}, {"尺码", "size_name"},
                                    {"单位", "unit_name"},     {"零售价", "price"},    {"批次", "batch_code"},
                                    {"生产日期", "prod_date"}, {"保质期", "exp_days"}, {"到期日期", "exp_date"},
                                    {"备注", "comment"},       {"描述", "description"}};
    Json out = Json::array();
    for (const auto &item : items)
        out.push_back(Json{{"entity", item[1]}, {"ex_value", ""}, {"firm_id", firmId}, {"title", item[0]}});
    return out;
}

// A template as the list gives it: the firm it is kept for left out.
Json shown(Json tmpl)
{
    tmpl.erase("firm_id");
    return tmpl;
}

// Keeps tmpl for the firm under id (a new one when 0); its elements name the template.
qint64 keep(DemoDb &db, qint64 firmId, Json tmpl, qint64 id = 0)
{
    tmpl["firm_id"] = firmId;
    if (id <= 0) {
        tmpl.erase("id");
        id = db.putRecord(kKind, tmpl);
    }
    tmpl["id"] = id;
    for (Json &f : tmpl["fields"])
        f["template_id"] = id;
    db.putRecord(kKind, std::move(tmpl));
    return id;
}

void seedFirm(DemoDb &db, qint64 firmId)
{
    const QString key = QStringLiteral("label_templates_seeded_%1").arg(firmId);
    if (db.scalar(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key}).toString() == u"1")
        return;
    keep(db, firmId, standardTemplate());
    db.exec(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, '1')"), {key});
}

QList<Json> templatesOf(DemoDb &db, qint64 firmId)
{
    seedFirm(db, firmId);
    QList<Json> out;
    for (const Json &t : db.records(kKind))
        if (integerOf(t, "firm_id") == firmId)
            out << t;
    return out;
}

// The firm's template of the id in the body, or the refusal.
Json ownTemplate(DemoCall &call, const Json &object)
{
    const std::optional<qint64> id = integerOf(object, "id");
    if (!id || *id <= 0)
        badMember("id");
    const qint64 firmId = call.who().firmId;
    seedFirm(call.db, firmId);
    const std::optional<Json> found = call.db.record(kKind, *id);
    if (!found || integerOf(*found, "firm_id") != firmId)
        refuse(-1, kMissing);
    return *found;
}

// The template a save sends, checked: its size in whole millimetres, a name (which may be empty)
// and a list of element objects, each kept with what it carries.
Json templateOfBody(const Json &body)
{
    Json tmpl = Json::object();
    if (!memberOf(body, "fields"))
        badMember("fields");
    tmpl["fields"] = objectsOf(body, "fields");
    for (Json &f : tmpl["fields"])
        f.erase("imageBytes"); // a picture while editing never reaches the store
    for (const char *key : {"gap", "height", "width"}) {
        const std::optional<qint64> v = integerOf(body, key);
        // A label has a size; the gap between labels may be 0.
        if (!v || *v < 0 || (*v == 0 && std::string_view(key) != "gap"))
            badMember(key);
        tmpl[key] = *v;
    }
    tmpl["id"] = nullptr;
    tmpl["name"] = textOf(body, "name").value_or(QString()).toStdString();
    return tmpl;
}

} // namespace

namespace DemoTemplates {

void seedLabelTemplates(DemoDb &db)
{
    seedFirm(db, DemoAccounts::kFirmId);
}

void installLabelPaths(DemoService &service)
{
    const DemoAccess signedIn = DemoAccess::SignedIn;
    const QString list = QStringLiteral("other/template/label/list");
    service.route(QStringLiteral("GET"), list, signedIn, [](DemoCall &call) {
        const qint64 firmId = call.who().firmId;
        QList<Json> all = templatesOf(call.db, firmId);
        // With an id: that template, or none when the firm has no such template.
        const bool one = call.has("id");
        const qint64 id = call.integer("id");
        Json out = Json::array();
        for (const Json &t : all)
            if (!one || integerOf(t, "id") == id)
                out.push_back(shown(t));
        return ok(std::move(out));
    });
    // A template without an id is a new one; one with an id replaces the firm's template.
    service.route(QStringLiteral("PUT"), list, signedIn, [](DemoCall &call) {
        const qint64 firmId = call.who().firmId;
        const Json &body = call.body();
        Json tmpl = templateOfBody(body);
        qint64 id = 0;
        if (integerOf(body, "id"))
            id = integerOf(ownTemplate(call, body), "id").value_or(0);
        else
            seedFirm(call.db, firmId);
        return ok(keep(call.db, firmId, std::move(tmpl), id));
    });
    service.route(QStringLiteral("DELETE"), list, signedIn, [](DemoCall &call) {
        const Json tmpl = ownTemplate(call, call.body());
        call.db.removeRecord(kKind, integerOf(tmpl, "id").value_or(0));
        return ok();
    });
    service.route(QStringLiteral("POST"), QStringLiteral("other/template/label/copy"), signedIn, [](DemoCall &call) {
        Json tmpl = ownTemplate(call, call.body());
        tmpl["name"] = tmpl.value("name", std::string()) + kCopySuffix;
        for (Json &f : tmpl["fields"])
            f["id"] = nullptr;
        return ok(keep(call.db, call.who().firmId, std::move(tmpl)));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/template/label/field"), signedIn,
                  [](DemoCall &call) { return ok(catalogue(call.who().firmId)); });
}

} // namespace DemoTemplates
