// The firm's bill print templates and the gallery of system templates they are copied from. A
// template is kept whole, as the detail answer gives it, under the kind "prt_template"; the
// gallery's under "prt_template_sys".
#include "demo/demo_json.h"
#include "demo/demo_service.h"

#include <QStringList>

using namespace DemoJson;

namespace {

// Serves the print template paths from two record kinds, the firm's own and the gallery, where
// each template is one Json document holding its rows and their fields. The small builders make up
// the seeded templates, and keep() stores a new one and stamps its id on every row and field.
// schema() seeds both kinds once, and install() sets the routes that list, show, save, order,
// delete and copy templates. Lists carry short entries sorted by sort_id, so adding a template or
// putting it on top comes down to choosing that number.
const QString kFirm = QStringLiteral("prt_template");
const QString kGallery = QStringLiteral("prt_template_sys");
// The meta row with this key holds "1" once the templates are seeded. The mark, and not the number
// of templates, decides, so a firm that deleted all of its templates does not get them back on the
// next start.
const QString kSeededKey = QStringLiteral("templates_seeded");
// The goods bills (purchase, sales, orders, returns, stock bills) and the money bills.
const char *kGoodsTypes = "1,2,3,4,5,6,7,8,9,10,11,12,19";
// Both lists are comma separated ids, in the form serves() splits. They have no id in common, so a
// bill type is served by the goods templates or by the money template, not by both.
const char *kMoneyTypes = "13,14,15,16,17,18";

// The base of all the builders below: it writes every member, if only as an empty text or 0, and
// the callers then overwrite single ones. The label goes to ex_value, while value stays empty and
// is left for fixed words, as text() uses it.
Json field(const char *type, const char *entity, const char *key, const char *label, qint64 flex = 1)
{
    return Json{{"type", type},     {"entity", entity}, {"key", key},     {"ex_value", label},
                {"value", ""},      {"style", "普通文本"}, {"align", 0},     {"wrap", 0},
                {"width", 0},       {"height", 0},      {"flex_value", flex}, {"format_type", ""}};
}

// Fixed words on the paper: entity and key stay empty because no bill data is bound to the field,
// and the words themselves go to value.
Json text(const char *value, int align = 0)
{
    Json f = field("text", "", "", "");
    f["value"] = value;
    f["align"] = align;
    return f;
}

// The heading is the bill's own type_name and not a fixed title, since one template serves many
// bill types. Json::array keeps the list of one field an array, which the loops over "field" count
// on.
Json titleRow(qint64 order)
{
    Json title = field("field", "bill", "type_name", "");
    title["align"] = 1;
    title["width"] = 1;
    title["height"] = 1;
    return Json{{"row_type", "text"}, {"row_order", order}, {"first_row_height", 0}, {"field", Json::array({title})}};
}

// fields must be a Json array of field objects: keep() walks it and writes into each of them.
Json textRow(qint64 order, Json fields)
{
    return Json{{"row_type", "text"}, {"row_order", order}, {"first_row_height", 0}, {"field", std::move(fields)}};
}

// A column is bound to the goods entity and carries its heading in title, so the label that
// field() would put in ex_value is left empty.
Json column(const char *key, const char *title, qint64 flex, const char *format = "")
{
    Json f = field("field", "goods", key, "", flex);
    f["title"] = title;
    f["style"] = "一级明细";
    f["format_type"] = format;
    return f;
}

// cols names the table column the sum belongs to, as a text holding its place counted from 0;
// goodsTable() shows the match.
Json total(const char *cols, const char *key, const char *format, const char *title)
{
    return Json{{"cols", cols},     {"entity", "goods"},      {"sub_entity", ""}, {"key", key},
                {"format_type", format}, {"title", title}, {"style", "普通文本"}, {"align", 0},
                {"wrap", 0},        {"capital", 0}};
}

// The goods table: number, code, name, unit, quantity, price and amount, with the quantity and
// amount summed below; border is the border style (0 none to 3 full grid).
Json goodsTable(qint64 order, qint64 border)
{
    // The order matters to the totals below, which name their columns by place: row_no is 0, code
    // 1, name 2, unit_name 3, qty 4, cart_price 5 and cart_total 6. Hence the "4" and "6" there; a
    // column put in before qty would make them "5" and "7".
    Json fields = Json::array({column("row_no", "序号", 1), column("code", "编号", 2), column("name", "名称", 4),
                               column("unit_name", "单位", 1), column("qty", "数量", 2, "qty"),
                               column("cart_price", "单价", 2, "price"), column("cart_total", "金额", 2, "total")});
    return Json{{"row_type", "table"},
                {"row_order", order},
                {"first_row_height", 0},
                {"row_table_style", 0},
                {"row_table_border", border},
                {"row_table_hide_title", false},
                {"row_table_show_repeat", 0},
                {"field", std::move(fields)},
                {"total", Json::array({total("4", "qty", "qty", "数量"), total("6", "cart_total", "total", "金额")})}};
}

// The same sum_final_total as the plain amount it stands beside, but with the style that writes it
// in Chinese capital numerals.
Json capitalTotal()
{
    Json f = field("field", "bill", "sum_final_total", "大写：", 2);
    f["style"] = "中文大写";
    f["format_type"] = "total";
    return f;
}

// The rows of a goods bill from the heading down to the maker, numbered 1 to 6 in row_order
// without a gap. border only reaches the table in row 4, so the seeded goods templates differ in
// their grid and paper but not in their contents.
Json goodsRows(qint64 border)
{
    Json amount = field("field", "bill", "sum_final_total", "合计金额：", 2);
    amount["format_type"] = "total";
    Json date = field("field", "bill", "date", "日期：");
    date["format_type"] = "date";
    return Json::array({titleRow(1),
                        textRow(2, Json::array({field("field", "bill", "code", "单号："), date})),
                        textRow(3, Json::array({field("field", "customer", "name", "往来单位："),
                                                field("field", "warehouse", "name", "仓库：")})),
                        goodsTable(4, border), textRow(5, Json::array({amount, capitalTotal()})),
                        textRow(6, Json::array({field("field", "bill", "comment", "备注："),
                                                field("field", "bill", "maker_name", "制单人：")}))});
}

// Money bills have no goods lines, so there is no table here: four text rows, the last one ending
// in fixed words that leave a place to sign.
Json moneyRows()
{
    Json amount = field("field", "bill", "sum_final_total", "金额：", 2);
    amount["format_type"] = "total";
    return Json::array({titleRow(1),
                        textRow(2, Json::array({field("field", "bill", "code", "单号："),
                                                field("field", "customer", "name", "往来单位：")})),
                        textRow(3, Json::array({amount, capitalTotal()})),
                        textRow(4, Json::array({field("field", "bill", "comment", "备注："),
                                                field("field", "bill", "maker_name", "制单人："), text("签字：")}))});
}

// One margin is used for all four sides. The result has no id yet; keep() gives it one, so it must
// go through there before a list or the detail can answer it.
Json templateOf(const char *name, const char *types, qint64 pageType, qint64 pageWidth, qint64 printType,
                double margin, Json rows, qint64 sort)
{
    return Json{{"name", name},          {"bill_type_id", types},  {"comment", ""},
                {"page_type", pageType}, {"page_width", pageWidth}, {"page_div", 1},
                {"print_type", printType}, {"margin_left", margin}, {"margin_right", margin},
                {"margin_top", margin},  {"margin_bottom", margin}, {"landscape", false},
                {"page_no", 0},          {"sort_id", sort},         {"row", std::move(rows)}};
}

// Keeps value under kind with its new id written into it and its rows.
qint64 keep(DemoDb &db, const QString &kind, Json value)
{
    // The id is known only after storing, so the value is stored twice: here to get the id, and
    // below with the id written in, which replaces the first record. For that reason value must
    // come without an "id" of its own.
    const qint64 id = db.putRecord(kind, value);
    value["id"] = id;
    // Each row has to be an object with a field array, which the builders and templateOfBody() see
    // to. An older template_id is overwritten, so rows copied from the gallery point to the new
    // copy.
    for (Json &row : value["row"]) {
        row["template_id"] = id;
        for (Json &f : row["field"])
            f["template_id"] = id;
    }
    db.putRecord(kind, std::move(value));
    return id;
}

// Whether a template serves the bill type.
bool serves(const Json &tmpl, qint64 typeId)
{
    // The ids are compared as whole numbers and not as a piece of text: with "1,12,19" type 1 and
    // type 12 match, but type 2 does not. Empty parts are skipped because toLongLong() would read
    // them as 0. A template with an empty bill_type_id serves no type.
    const QString types = QString::fromStdString(tmpl.value("bill_type_id", std::string()));
    for (const QString &part : types.split(u',', Qt::SkipEmptyParts))
        if (part.trimmed().toLongLong() == typeId)
            return true;
    return false;
}

// A template as the lists give it: without its rows, the margins in camelCase.
Json listEntry(const Json &tmpl)
{
    Json e = Json::object();
    // Members the record lacks are left out of the entry. The contains() test is needed because
    // operator[] on a const Json may not be used with a key that is absent.
    for (const char *key : {"id", "name", "bill_type_id", "comment", "page_div", "page_width", "print_type",
                            "page_type", "sort_id"})
        if (tmpl.contains(key))
            e[key] = tmpl[key];
    // Unlike the members above, the margins are in every entry: one the record lacks, as after a
    // save that did not send it, is answered as null.
    e["marginLeft"] = tmpl.value("margin_left", Json());
    e["marginRight"] = tmpl.value("margin_right", Json());
    e["marginTop"] = tmpl.value("margin_top", Json());
    e["marginBottom"] = tmpl.value("margin_bottom", Json());
    return e;
}

// Filters the kind by bill type and sorts by sort_id, a missing one counting as 0. The sort is
// stable, so templates with equal numbers stay in the order the records came in. For bill type 4
// the seeded firm list is the A4 sales bill (1) and then the 80mm receipt (2).
QList<Json> servingList(DemoDb &db, const QString &kind, qint64 typeId)
{
    QList<Json> out;
    for (const Json &t : db.records(kind))
        if (serves(t, typeId))
            out << listEntry(t);
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) {
        return a.value("sort_id", qint64(0)) < b.value("sort_id", qint64(0));
    });
    return out;
}

// The same order as servingList(), without the filter by bill type. The two sorts have to stay
// alike, or the gallery would change its order when a type narrows it.
QList<Json> allOf(DemoDb &db, const QString &kind)
{
    QList<Json> out;
    for (const Json &t : db.records(kind))
        out << listEntry(t);
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) {
        return a.value("sort_id", qint64(0)) < b.value("sort_id", qint64(0));
    });
    return out;
}

// Ids start at 1, so 0 and negative numbers are refused just like a missing one. The dereference
// at the end relies on badMember() not returning.
qint64 requiredId(const Json &object, const char *key)
{
    const std::optional<qint64> id = integerOf(object, key);
    if (!id || *id <= 0)
        badMember(key);
    return *id;
}

// One printable field of the catalogue.
Json catalogueField(qint64 id, const char *title, const char *entity, const char *key, const char *style = "普通文本",
                    const char *subEntity = "")
{
    // tab_field starts as false; catalogueGroup() turns it on for the fields of a table, so it
    // needs no argument here.
    return Json{{"id", id},       {"title", title},         {"entity", entity},    {"key", key},
                {"style", style}, {"sub_entity", subEntity}, {"pivot_key", ""},     {"ex_key", ""},
                {"tab_field", false}};
}

// Sets the table flag on the group and on each of its fields, so the two cannot disagree. fields
// is taken by value, so the change stays in this group.
Json catalogueGroup(const char *name, bool table, Json fields)
{
    if (table)
        for (Json &f : fields)
            f["tab_field"] = true;
    return Json{{"type_name", name}, {"tab_field", table}, {"field_list", std::move(fields)}};
}

// What a template can print: the bill head, the firm, the bill's totals (with the ids the total
// row's choices use) and the goods lines as a table, their colour and size under the SKU lines.
Json catalogue()
{
    // The ids are fixed numbers, unique across all the groups, and say nothing about the order: 6
    // and 7 belong to the totals although 5 and 8 are in the bill head. A new field needs a number
    // that no group uses yet.
    return Json::array(
        {catalogueGroup("单据信息", false,
                        Json::array({catalogueField(1, "单据类型", "bill", "type_name"),
                                     catalogueField(2, "单号", "bill", "code"),
                                     catalogueField(3, "日期", "bill", "date"),
                                     catalogueField(4, "往来单位", "customer", "name"),
                                     catalogueField(5, "仓库", "warehouse", "name"),
                                     catalogueField(8, "备注", "bill", "comment"),
                                     catalogueField(9, "制单人", "bill", "maker_name")})),
         catalogueGroup("公司信息", false,
                        Json::array({catalogueField(20, "公司名称", "firm", "name"),
                                     catalogueField(21, "公司电话", "firm", "phone"),
                                     catalogueField(22, "公司地址", "firm", "address")})),
         catalogueGroup("合计信息", false,
                        Json::array({catalogueField(30, "合计款数", "bill", "count"),
                                     catalogueField(6, "合计数量", "bill", "sum_qty"),
                                     catalogueField(102, "规格数量", "bill", "sum_spec_qty"),
                                     catalogueField(7, "折前金额", "bill", "sum_total"),
                                     catalogueField(11, "合计优惠", "bill", "discount_total"),
                                     catalogueField(12, "合计金额", "bill", "sum_final_total"),
                                     catalogueField(105, "自定义一", "bill", "sum_custom1"),
                                     catalogueField(106, "自定义二", "bill", "sum_custom2"),
                                     catalogueField(107, "自定义三", "bill", "sum_custom3")})),
         catalogueGroup(
             "货品列表", true,
             Json::array({catalogueField(50, "序号", "goods", "row_no", "一级明细"),
                          catalogueField(51, "编号", "goods", "code", "一级明细"),
                          catalogueField(52, "名称", "goods", "name", "一级明细"),
                          catalogueField(53, "规格", "goods", "spec_name", "二级明细", "item_list"),
                          catalogueField(42, "颜色", "goods", "color_name", "二级明细", "item_list"),
                          catalogueField(43, "尺码", "goods", "size_name", "二级明细", "item_list"),
                          catalogueField(54, "数量", "goods", "qty", "一级明细"),
                          catalogueField(55, "单价", "goods", "price", "一级明细"),
                          catalogueField(56, "金额", "goods", "total", "一级明细"),
                          catalogueField(57, "图片", "goods", "photo", "一级明细")}))});
}

// The template a save sends, checked: a name, a paper of the table, rows that are objects with a
// kind the editor makes and a list of fields.
Json templateOfBody(const Json &body)
{
    // The template is built up from known members instead of copying the body, so an "id" or
    // "sort_id" sent along does not get in; the callers set these two themselves. The rows, in
    // contrast, are copied with all their members.
    Json tmpl = Json::object();
    // A whole save does not look at the kept template: a number left out becomes 0, here and also
    // when it replaces an older template.
    for (const char *key : {"page_width", "page_div", "print_type", "page_type", "page_no"})
        tmpl[key] = integerOf(body, key).value_or(0);
    // A margin left out gets no member at all, since 0 would be a real margin.
    for (const char *key : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
        if (const std::optional<double> v = numberOf(body, key))
            tmpl[key] = *v;
    for (const char *key : {"name", "comment", "bill_type_id"})
        tmpl[key] = textOf(body, key).value_or(QString()).toStdString();
    tmpl["landscape"] = flagOf(body, "landscape").value_or(false);
    // Reading the value with get() works because the loop above has stored an integer for
    // page_type in any case. The valid papers are 0 to 8, so a missing page_type passes as 0.
    if (tmpl["page_type"].get<qint64>() < 0 || tmpl["page_type"].get<qint64>() > 8)
        badMember("page_type");
    // Trimming serves the test only: a name of blanks is refused, while " A " is kept with its
    // blanks.
    if (QString::fromStdString(tmpl["name"].get<std::string>()).trimmed().isEmpty())
        refuse(-1, QStringLiteral("模板名称不能为空"));
    const auto rows = body.find("row");
    if (rows == body.end() || !rows->is_array())
        badMember("row");
    // The body is const, so the rows are copied to a new array, where a missing field list can be
    // filled in.
    Json kept = Json::array();
    for (const Json &row : *rows) {
        if (!row.is_object())
            badMember("row");
        // A missing row_type becomes an empty text here and is then refused like an unknown one.
        const QString type = textOf(row, "row_type").value_or(QString());
        if (type != u"text" && type != u"table" && type != u"image")
            badMember("row_type");
        const auto fields = row.find("field");
        if (fields != row.end() && !fields->is_array())
            badMember("field");
        Json r = row;
        // Gives every kept row a field array, as the id stamping expects: a row sent as
        // {"row_type":"image"} is kept with "field":[]. A field member that is there but is no
        // array has been refused above.
        if (fields == row.end())
            r["field"] = Json::array();
        kept.push_back(std::move(r));
    }
    tmpl["row"] = std::move(kept);
    return tmpl;
}

void seedTemplates(DemoDb &db)
{
    // After the page type comes the paper width in millimetres, matching the names: 210 for A4, 80
    // and 58 for the receipts. The last number is the sort_id within the kind. The money template
    // may repeat 1 because it shares no bill type with the two goods templates.
    keep(db, kFirm, templateOf("销售单（A4）", kGoodsTypes, 4, 210, 2, 20, goodsRows(3), 1));
    keep(db, kFirm, templateOf("小票（80mm）", kGoodsTypes, 1, 80, 0, 0, goodsRows(1), 2));
    keep(db, kFirm, templateOf("收付款单（A5）", kMoneyTypes, 3, 148, 2, 10, moneyRows(), 1));
    keep(db, kGallery, templateOf("标准单据（A5）", kGoodsTypes, 3, 148, 2, 10, goodsRows(2), 1));
    keep(db, kGallery, templateOf("标准单据（241mm二等分）", kGoodsTypes, 5, 241, 1, 10, goodsRows(3), 2));
    keep(db, kGallery, templateOf("简洁小票（58mm）", kGoodsTypes, 0, 58, 0, 0, goodsRows(0), 3));
}

} // namespace

namespace DemoTemplates {

void schema(DemoDb &db)
{
    // Stands before the early return, so it is reached on every start, also when the print
    // templates have long been seeded.
    seedLabelTemplates(db);
    // A database kept from a run before the templates came gets them now.
    if (db.scalar(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {kSeededKey}).toString() == u"1")
        return;
    seedTemplates(db);
    // Written last, so a seeding that fails halfway is not marked as done.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, '1')"), {kSeededKey});
}

void install(DemoService &service)
{
    installLabelPaths(service);
    const DemoAccess signedIn = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("other/template/prt/list"), signedIn, [](DemoCall &call) {
        call.who();
        return ok(Json(servingList(call.db, kFirm, call.integer("bill_type_id"))));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/template/prt/detail"), signedIn, [](DemoCall &call) {
        call.who();
        return ok(recordOrRefuse(call.db, kFirm, call.integer("template_id"), QStringLiteral("打印模板不存在")));
    });
    service.route(QStringLiteral("PUT"), QStringLiteral("other/template/prt/update"), signedIn, [](DemoCall &call) {
        const Json &body = call.body();
        // A partial change: it starts from the kept record and overwrites only the members the
        // body holds. A body with just id and name renames the template and leaves its paper,
        // margins and sort_id alone.
        Json tmpl = recordOrRefuse(call.db, kFirm, requiredId(body, "id"), QStringLiteral("打印模板不存在"));
        // The page setup and the name; the rows stay as they are.
        for (const char *key : {"page_width", "page_div", "print_type", "page_type", "page_no"})
            if (const std::optional<qint64> v = integerOf(body, key))
                tmpl[key] = *v;
        for (const char *key : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
            if (const std::optional<double> v = numberOf(body, key))
                tmpl[key] = *v;
        for (const char *key : {"name", "comment", "bill_type_id"})
            if (const std::optional<QString> v = textOf(body, key))
                tmpl[key] = v->toStdString();
        if (const std::optional<bool> v = flagOf(body, "landscape"))
            tmpl["landscape"] = *v;
        // The checks run on the merged template, so they cover sent and kept values alike, and
        // nothing is stored until both have passed.
        const std::optional<qint64> pageType = integerOf(tmpl, "page_type");
        if (!pageType || *pageType < 0 || *pageType > 8)
            badMember("page_type");
        if (textOf(tmpl, "name").value_or(QString()).trimmed().isEmpty())
            refuse(-1, QStringLiteral("模板名称不能为空"));
        call.db.putRecord(kFirm, std::move(tmpl));
        return ok();
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/template/prt/field"), signedIn, [](DemoCall &call) {
        call.who();
        return ok(catalogue());
    });
    // The editor's save: the whole template with its rows, new (POST, answered with its id) or
    // replacing a kept one (PUT), which keeps its place in the lists.
    service.route(QStringLiteral("POST"), QStringLiteral("other/template/prt/list"), signedIn, [](DemoCall &call) {
        Json tmpl = templateOfBody(call.body());
        // The new template goes to the end: with the seeded numbers 1, 2 and 1 it gets 3. Starting
        // from 0 gives the first template of an empty list 1, and keeps a new one behind those
        // with the negative numbers that "top" hands out.
        qint64 last = 0;
        for (const Json &t : call.db.records(kFirm))
            last = std::max(last, t.value("sort_id", qint64(0)));
        tmpl["sort_id"] = last + 1;
        return ok(keep(call.db, kFirm, std::move(tmpl)));
    });
    service.route(QStringLiteral("PUT"), QStringLiteral("other/template/prt/list"), signedIn, [](DemoCall &call) {
        const Json &body = call.body();
        const qint64 id = requiredId(body, "id");
        // Read for two reasons: to refuse an id that is not kept, and for the sort_id, which
        // templateOfBody() does not take from the body.
        const Json before = recordOrRefuse(call.db, kFirm, id, QStringLiteral("打印模板不存在"));
        Json tmpl = templateOfBody(body);
        tmpl["id"] = id;
        tmpl["sort_id"] = before.value("sort_id", qint64(0));
        // The id is known already, so the rows are stamped here and stored with one write, without
        // keep() and its first store.
        for (Json &row : tmpl["row"]) {
            row["template_id"] = id;
            for (Json &f : row["field"])
                f["template_id"] = id;
        }
        call.db.putRecord(kFirm, std::move(tmpl));
        return ok();
    });
    // The preferred template: it comes before every other of the firm's in the lists.
    service.route(QStringLiteral("POST"), QStringLiteral("other/template/prt/top"), signedIn, [](DemoCall &call) {
        Json tmpl = recordOrRefuse(call.db, kFirm, requiredId(call.body(), "id"), QStringLiteral("打印模板不存在"));
        // Takes one less than the smallest number, and at most -1 because the search starts from
        // 0. With the seeded numbers the first template put on top gets -1 and the next one -2, so
        // the latest choice leads.
        qint64 first = 0;
        for (const Json &t : call.db.records(kFirm))
            first = std::min(first, t.value("sort_id", qint64(0)));
        tmpl["sort_id"] = first - 1;
        call.db.putRecord(kFirm, std::move(tmpl));
        return ok();
    });
    service.route(QStringLiteral("DELETE"), QStringLiteral("other/template/prt/list"), signedIn, [](DemoCall &call) {
        const qint64 id = requiredId(call.body(), "id");
        // Called only for its refusal; the record it returns is not used. Without it, deleting an
        // unknown id would be answered like a real deletion.
        recordOrRefuse(call.db, kFirm, id, QStringLiteral("打印模板不存在"));
        call.db.removeRecord(kFirm, id);
        return ok();
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/template/sys/list"), signedIn, [](DemoCall &call) {
        call.who();
        // The program asks for the whole gallery; a bill type narrows it.
        if (!call.has("type_id"))
            return ok(Json(QList<Json>(allOf(call.db, kGallery))));
        return ok(Json(servingList(call.db, kGallery, call.integer("type_id"))));
    });
    service.route(QStringLiteral("POST"), QStringLiteral("other/template/sys/list"), signedIn, [](DemoCall &call) {
        const Json &body = call.body();
        // tmpl is a copy, so the gallery record stays as it is. Its id has to go before keep()
        // stores it, or the number from the gallery would be taken as the id of a firm template.
        Json tmpl = recordOrRefuse(call.db, kGallery, requiredId(body, "id"), QStringLiteral("打印模板不存在"));
        const qint64 typeId = requiredId(body, "type_id");
        // The copy serves the bill type it was added for and comes after the firm's own.
        tmpl.erase("id");
        // Kept as text because serves() reads a text. Type 4 becomes "4" and replaces the whole
        // list of the gallery template, so the copy shows up under this one type only.
        tmpl["bill_type_id"] = std::to_string(typeId);
        qint64 last = 0;
        for (const Json &t : call.db.records(kFirm))
            last = std::max(last, t.value("sort_id", qint64(0)));
        tmpl["sort_id"] = last + 1;
        return ok(keep(call.db, kFirm, std::move(tmpl)));
    });
}

} // namespace DemoTemplates
