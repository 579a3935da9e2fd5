// Filled import templates uploaded as multipart forms: goods ("other/upload/goods_excel") and
// customers or suppliers ("other/upload/customer_excel", "other/upload/supplier_excel"). Each
// row (a goods: the rows of one code and name) is kept or refused on its own; the refused rows
// go back as a workbook with their reasons, Base64 in "data", and the answer's code counts them.
#include "demo/demo_goods.h"
#include "demo/demo_parties.h"

#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "util/translate_fix.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace DemoExcelUpload {

namespace {

using DemoGoods::intOf;
using DemoGoods::realOf;

// JSON strings are stored as UTF-8 std::string, so texts from the sheet pass through here before
// they enter a record.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString textOf(const Json &record, const char *key)
{
    return DemoGoods::textOf(record, key);
}

// The uploaded workbook's first sheet; a body without the file or a file that is no xlsx
// workbook refuses the upload as a whole.
XlsxSheet uploadedSheet(const DemoCall &call)
{
    // A missing part and an empty one get the same refusal, before the reader is tried. This runs
    // outside the savepoints, so a refusal ends the whole upload and not just one row.
    const std::optional<QByteArray> file = call.formPart("file");
    if (!file || file->isEmpty())
        refuse(-1, QStringLiteral("没有收到上传的文件"));
    const Result<XlsxSheet> sheet = XlsxReader::read(*file);
    if (!sheet)
        refuse(-1, QStringLiteral("文件不是xlsx格式的excel文件，请用导入模板填写后上传"));
    return *sheet;
}

// QStringList::value() gives an empty string past the end, so a row shorter than the header reads
// as blank cells. The import code relies on this and does not check row lengths.
QString cellOf(const QStringList &row, int column)
{
    return row.value(column).trimmed();
}

// A number as the reader renders it: the firm's decimal mark may be a comma.
std::optional<double> numberIn(QString text)
{
    text = text.trimmed();
    // Blank and unreadable texts both give nullopt, so a caller that allows blanks has to test the
    // text itself to tell them apart.
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    bool okay = false;
    const double n = text.toDouble(&okay);
    if (!okay || !std::isfinite(n))
        return std::nullopt;
    return n;
}

// A refusal of one row or goods, with the sheet's row numbers it covers.
struct Refused
{
    QList<int> rows; // 0-based positions in the sheet
    QString reason;
};

// Runs one row's work in a savepoint: a refusal undoes what the row had kept so far.
std::optional<QString> inSavepoint(DemoDb &db, const std::function<void()> &work)
{
    // The savepoint lies inside the request's transaction, so rows kept earlier stay when this one
    // is undone. Counters and helper records made by the work, such as classes or units, are
    // undone with it.
    db.exec(QStringLiteral("SAVEPOINT upload_row"));
    try {
        // DemoFailure derives from std::exception, so its handler has to come first; otherwise its
        // message would get the general prefix. ROLLBACK TO undoes the changes but leaves the
        // savepoint open, which is why RELEASE follows it.
        work();
    } catch (const DemoFailure &f) {
        db.exec(QStringLiteral("ROLLBACK TO upload_row"));
        db.exec(QStringLiteral("RELEASE upload_row"));
        return f.message;
    } catch (const std::exception &e) {
        db.exec(QStringLiteral("ROLLBACK TO upload_row"));
        db.exec(QStringLiteral("RELEASE upload_row"));
        return QStringLiteral("数据不正确：%1").arg(QString::fromUtf8(e.what()));
    }
    db.exec(QStringLiteral("RELEASE upload_row"));
    return std::nullopt;
}

// The answer: the summary, and with refusals their rows under the header with a reason column.
DemoAnswer answerOf(const XlsxSheet &sheet, int headerRow, int imported, const QList<Refused> &refused)
{
    DemoAnswer a;
    // Counts refusals, not sheet rows: a goods of three rows refused as one adds 1 here but three
    // rows to the workbook.
    a.code = refused.size();
    a.msg = refused.isEmpty() ? QStringLiteral("成功导入%1条").arg(imported)
                              : QStringLiteral("成功导入%1条，失败%2条").arg(imported).arg(refused.size());
    if (refused.isEmpty())
        return a;
    const QStringList header = sheet.rows.value(headerRow);
    // Refused rows can be longer than the header. The widest one sets the width, so the reason
    // stands in one column for all: with a header of 12 cells and a row of 14, titles and shorter
    // rows are padded to 14 and the reason is the 15th.
    int width = int(header.size());
    for (const Refused &r : refused)
        for (int row : r.rows)
            width = std::max(width, int(sheet.rows.value(row).size()));
    QList<ExcelRow> rows;
    ExcelRow titles;
    for (int c = 0; c < width; ++c)
        titles << header.value(c);
    titles << QStringLiteral("失败原因");
    rows << titles;
    for (const Refused &r : refused) {
        for (int row : r.rows) {
            ExcelRow out;
            const QStringList cells = sheet.rows.value(row);
            for (int c = 0; c < width; ++c)
                out << cells.value(c);
            // Positions count from 0 and the user's sheet from 1, so position 10 is reported as
            // row 11.
            out << QStringLiteral("第%1行：%2").arg(row + 1).arg(r.reason);
            rows << out;
        }
    }
    // The directory is deleted with the object at the end of this function, so the workbook is
    // read into memory and encoded before returning. A refusal here is outside any savepoint and
    // fails the request as a whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.xlsx"));
    if (!dir.isValid() || !ExcelModel::writeWorkbook(path, rows))
        refuse(-1, QStringLiteral("生成未导入列表失败"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(-1, QStringLiteral("生成未导入列表失败"));
    a.data = file.readAll().toBase64().toStdString();
    return a;
}

// Whether a header cell is the fixed title in any language the templates are written in.
bool isFixedTitle(const QString &cell, const QString &source)
{
    if (cell == source)
        return true;
    // The source title is the key in each language's table, so a template matches when its cell
    // equals any one of the translations of that title.
    const auto &table = fixTransTable();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->value(source) == cell)
            return true;
    return false;
}

bool blankRow(const QStringList &row)
{
    // Cells holding nothing but spaces count as blank, and so does a row without cells.
    for (const QString &c : row)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// ---- goods ------------------------------------------------------------------------------------

// Header row 10 (position 9), data from row 11; columns A to K are fixed.
constexpr int kGoodsHeader = 9;
// The values are positions in a row, counted from 0: kCode is column A and kDescription, 10, is
// column K. kFixedColumns is 11, both the count of these columns and the first position after
// them. The order must follow the template.
enum GoodsColumn
{
    kCode,
    kName,
    kClass,
    kBaseUnit,
    kSpec,
    kRate,
    kColor,
    kSize,
    kBarcode,
    kComment,
    kDescription,
    kFixedColumns
};
// The seven switch and limit columns after the prices and attributes, in their order.
const QStringList kSwitchTitles{QStringLiteral("批次(1=开启)"),   QStringLiteral("保质期(1=开启)"),
                                QStringLiteral("保质期天数"),     QStringLiteral("提前预警天数"),
                                QStringLiteral("序列号(1=开启)"), QStringLiteral("库存上限"),
                                QStringLiteral("库存下限")};

// What the columns after K hold, read from the header row.
struct GoodsColumns
{
    // A column can stand in levels and costColumns at once; its price then goes into the price
    // list and may also become the cost price.
    QMap<int, qint64> levels;     // column -> price level id
    QList<int> costColumns;       // columns of the purchase or cost price
    QMap<int, qint64> attrTypes;  // column -> attribute type id
    QMap<int, int> switches;      // column -> index in kSwitchTitles
    QMap<int, qint64> warehouses; // column -> warehouse id
};

// Works in two passes. The first finds price and attribute columns by title and moves "after"
// behind the last of them; the second reads what follows as switches and warehouses. Example:
// prices in 11 and 12 and an attribute in 13 set after to 14, so the switches are expected in 14
// to 20 and warehouses from 21.
GoodsColumns goodsColumns(DemoDb &db, const QStringList &header)
{
    GoodsColumns out;
    QHash<QString, qint64> levels, costLevels, attrTypes, whses;
    for (const Json &l : db.records(QStringLiteral("price_level"))) {
        levels.insert(textOf(l, "name"), intOf(l, "id"));
        // Levels of type P are noted a second time, because their columns also supply the cost
        // price.
        if (textOf(l, "type") == u"P")
            costLevels.insert(textOf(l, "name"), intOf(l, "id"));
    }
    for (const Json &t : db.records(QStringLiteral("attr_type")))
        attrTypes.insert(textOf(t, "name"), intOf(t, "id"));
    for (const Json &w : db.records(QStringLiteral("warehouse")))
        whses.insert(textOf(w, "name"), intOf(w, "id"));
    int after = kFixedColumns; // the first column past the prices and attributes
    for (int c = kFixedColumns; c < header.size(); ++c) {
        const QString title = header[c].trimmed();
        if (levels.contains(title)) {
            out.levels.insert(c, levels.value(title));
            if (costLevels.contains(title))
                out.costColumns << c;
            after = c + 1;
        } else if (title == u"进货价" || title == u"成本价") {
            out.costColumns << c;
            after = c + 1;
        } else if (!title.isEmpty() && attrTypes.contains(title)) {
            out.attrTypes.insert(c, attrTypes.value(title));
            after = c + 1;
        }
    }
    // The switch titles may come translated: they are known by their place as well.
    for (int c = after; c < header.size(); ++c) {
        const QString title = header[c].trimmed();
        const qsizetype known = kSwitchTitles.indexOf(title);
        // An exact title wins wherever it stands. Otherwise one of the first seven columns is
        // taken by its place, unless it names a warehouse: with after at 14, an unknown title in
        // column 16 is index 2, the shelf life in days. Further unknown titles are ignored.
        if (known >= 0)
            out.switches.insert(c, int(known));
        else if (c - after < kSwitchTitles.size() && !whses.contains(title))
            out.switches.insert(c, c - after);
        else if (whses.contains(title))
            out.warehouses.insert(c, whses.value(title));
    }
    return out;
}

// The class of a path "a\b\c", made where missing; 1 (the default class) for an empty path.
qint64 classOfPath(DemoDb &db, const QString &path)
{
    // Blank parts are dropped, so a leading, trailing or doubled backslash does not make a
    // nameless class or count as a level.
    QStringList parts;
    for (const QString &p : path.split(u'\\'))
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    if (parts.isEmpty())
        return 1;
    if (parts.size() > 3)
        refuse(-1, QStringLiteral("所属分类最多三级：%1").arg(path));
    // Starts at the top, parent 0, and goes one level down per name. A name is sought just below
    // the class found before it, so equal names in different branches stay apart. If "a" exists
    // with id 12 and "b" is missing below it, "b" is made with par_id 12 and its id is the result.
    qint64 parent = 0;
    for (const QString &name : parts) {
        if (name.size() > 50)
            refuse(-1, QStringLiteral("分类名称太长，不能超过50个字符"));
        std::optional<qint64> found;
        for (const Json &c : db.records(QStringLiteral("goods_class")))
            if (intOf(c, "par_id") == parent && textOf(c, "name") == name)
                found = intOf(c, "id");
        if (!found) {
            const Json cls{{"name", utf8(name)},
                           {"par_id", parent},
                           {"sort_id", DemoGoods::newClassSortId(db, parent, std::nullopt)}};
            found = db.putRecord(QStringLiteral("goods_class"), cls, "name", nullptr, "par_id");
        }
        parent = *found;
    }
    return parent;
}

// One variant of a unit as the rows ask for it. The rate says how many base units it holds: 12 for
// a box of twelve pieces, 1 for the base unit itself.
struct SpecWanted
{
    QString name;
    double rate = 1;
};

// The unit of a goods by its name, made or given the variants it lacks; answers the unit and the
// ids of the variants, in the order wanted.
std::pair<qint64, QHash<QString, qint64>> unitOf(DemoDb &db, QString base, const QList<SpecWanted> &specs)
{
    const QString unitKind = QStringLiteral("unit");
    // "米，kg": a main and a second unit.
    QString dual;
    // The full-width comma is tried before the plain one, and the text is cut at the first one
    // found: "米，kg" gives base "米" and dual "kg".
    for (const QChar sep : {QChar(0xFF0C), QChar(u',')}) {
        const qsizetype at = base.indexOf(sep);
        if (at >= 0) {
            dual = base.mid(at + 1).trimmed();
            base = base.left(at).trimmed();
            break;
        }
    }
    // With a blank base unit the first variant lends its name. The list must not be empty, which
    // importGoods ensures by refusing a row without unit and variant.
    if (base.isEmpty())
        base = specs.first().name;
    if (base.size() > 50)
        refuse(-1, QStringLiteral("单位名称太长，不能超过50个字符"));
    Json unit;
    for (const Json &u : db.records(unitKind))
        if (textOf(u, "name") == base)
            unit = u;
    // The second unit is used for a new unit alone; a unit found by name keeps its own dual_name
    // and type at this point.
    if (unit.is_null()) {
        unit = Json{{"name", utf8(base)}, {"spec_list", Json::array()}, {"sys", false}, {"dual_name", utf8(dual)}};
        unit["unit_type"] = dual.isEmpty() ? 0 : 1;
    }
    // Variants are matched by name. One that the unit already has keeps its stored id and rate,
    // whatever rate the sheet gives; a missing one is appended with the sheet's rate.
    for (const SpecWanted &s : specs) {
        bool known = false;
        for (const Json &o : unit["spec_list"])
            known = known || textOf(o, "name") == s.name;
        if (known)
            continue;
        if (s.name.size() > 50)
            refuse(-1, QStringLiteral("规格名称太长，不能超过50个字符"));
        // The counter is shared by all units, so ids drawn from it do not repeat between units.
        const qint64 id = db.nextId(QStringLiteral("spec"));
        unit["spec_list"].push_back(
            {{"id", id}, {"name", utf8(s.name)}, {"sort_id", unit["spec_list"].size() + 1}, {"unit_rate", s.rate}});
    }
    // A plain unit that now has several variants holds them as sizes of one measure or as packagings.
    if (intOf(unit, "unit_type") == 0 && unit["spec_list"].size() > 1) {
        // Rates of 1 and 1 make type 2, rates of 1 and 12 make type 3. Units that already have
        // another type than 0 are left alone.
        bool allOne = true;
        for (const Json &s : unit["spec_list"])
            allOne = allOne && realOf(s, "unit_rate", 1) == 1;
        unit["unit_type"] = allOne ? 2 : 3;
    }
    QStringList names;
    for (const Json &s : unit["spec_list"]) {
        const double rate = realOf(s, "unit_rate", 1);
        // A rate other than 1 is written out: base "个" with "箱" at 12 gives "个,箱(12个)".
        names << (rate == 1 ? textOf(s, "name") : QStringLiteral("%1(%2%3)").arg(textOf(s, "name")).arg(rate).arg(base));
    }
    unit["spec_names"] = utf8(names.join(u','));
    // The list holds at least one entry here, since the wanted variants are not empty and each is
    // in it by now. The first becomes the default.
    unit["default_spec_id"] = intOf(unit["spec_list"][0], "id");
    const qint64 unitId = db.putRecord(unitKind, unit);
    // Holds each variant of the unit by name, also those not asked for in this call.
    QHash<QString, qint64> ids;
    for (const Json &s : unit["spec_list"])
        ids.insert(textOf(s, "name"), intOf(s, "id"));
    return {unitId, ids};
}

// A colour (type 2) or size (type 1) of the name, made when the firm has none.
qint64 skuOf(DemoDb &db, qint64 type, const QString &name)
{
    // The type is compared as well, so a colour and a size of the same name remain two records.
    for (const Json &v : db.records(QStringLiteral("sku")))
        if (intOf(v, "type_id") == type && textOf(v, "name") == name)
            return intOf(v, "id");
    return intOf(DemoGoods::addSku(db, type, 0, name, std::nullopt), "id");
}

// An attribute value of a type, made when the type has none of the name.
qint64 attrOf(DemoDb &db, qint64 type, const QString &name)
{
    const QString kind = QStringLiteral("attr");
    for (const Json &a : db.records(kind))
        if (intOf(a, "type_id") == type && textOf(a, "name") == name)
            return intOf(a, "id");
    // The sort number follows the count over all attribute types: with 8 values kept, the new one
    // gets 9.
    const Json value{{"name", utf8(name)},
                     {"sort_id", db.recordCount(kind) + 1},
                     {"sys", false},
                     {"type_id", type},
                     {"std", false}};
    return db.putRecord(kind, value, "name", nullptr);
}

// One goods from its rows (the same code and name), saved as the goods editor saves one.
void importGoods(DemoDb &db, const XlsxSheet &sheet, const QList<int> &rows, const GoodsColumns &cols)
{
    // The caller passes at least one row. Code, name, class and base unit are taken from the first
    // row; differing classes or base units in later rows have no effect.
    const QStringList &first = sheet.rows[rows.first()];
    const QString code = cellOf(first, kCode);
    const QString name = cellOf(first, kName).isEmpty() ? code : cellOf(first, kName);

    // The rows are read twice: the variants have to be collected first, because unitOf() needs
    // them all to give the ids under which the second pass files prices and stock.
    QList<SpecWanted> specs;
    for (int r : rows) {
        const QStringList &row = sheet.rows[r];
        SpecWanted s{cellOf(row, kSpec), 1};
        if (s.name.isEmpty())
            s.name = cellOf(row, kBaseUnit);
        if (s.name.isEmpty())
            refuse(-1, QStringLiteral("单位和规格至少要填写一项"));
        if (!cellOf(row, kRate).isEmpty()) {
            const std::optional<double> rate = numberIn(cellOf(row, kRate));
            if (!rate || *rate < 0)
                refuse(-1, QStringLiteral("换算比不正确：%1").arg(cellOf(row, kRate)));
            // A second unit's ratio is written 0: it has no fixed one.
            s.rate = *rate == 0 ? 1 : *rate;
        }
        // A variant repeated over several rows, one per colour for instance, is listed once with
        // the rate of its first row. With rates 12 and then 10, 12 counts.
        if (std::none_of(specs.begin(), specs.end(), [&s](const SpecWanted &w) { return w.name == s.name; }))
            specs << s;
    }

    // Class, unit, colours and attributes are made before the goods is saved. This must run in a
    // savepoint, or a refusal further down would leave them behind.
    const qint64 classId = classOfPath(db, cellOf(first, kClass));
    const auto [unitId, specIds] = unitOf(db, cellOf(first, kBaseUnit), specs);

    Json body{{"name", utf8(name)}, {"code", utf8(code)}, {"unit_id", unitId}, {"class_id", classId}};
    Json specList = Json::array();
    for (const SpecWanted &s : specs)
        specList.push_back({{"id", specIds.value(s.name)}});
    body["spec_data_list"] = specList;

    QList<qint64> colors, sizes;
    // Prices are nested as variant id, then level id: 9.5 for variant 31 at level 1 is {"31":
    // {"1": 9.5}}. Opening stock is nested as variant, colour and size, then warehouse id.
    Json prices = Json::object();
    Json opening = Json::object();
    QString barcode, comment, description;
    std::optional<double> cost;
    QHash<qint64, QList<qint64>> attrs; // type -> values, in order
    QHash<int, QString> switches;
    for (int r : rows) {
        const QStringList &row = sheet.rows[r];
        // Must fall back to the base unit just as the first pass did, or the name would not be
        // found in specIds and the id would be 0.
        const QString specName = cellOf(row, kSpec).isEmpty() ? cellOf(row, kBaseUnit) : cellOf(row, kSpec);
        const qint64 specId = specIds.value(specName);
        // 0 stands for no colour or no size, and goes into the stock key as such.
        qint64 color = 0, size = 0;
        if (!cellOf(row, kColor).isEmpty()) {
            color = skuOf(db, 2, cellOf(row, kColor));
            if (!colors.contains(color))
                colors << color;
        }
        if (!cellOf(row, kSize).isEmpty()) {
            size = skuOf(db, 1, cellOf(row, kSize));
            if (!sizes.contains(size))
                sizes << size;
        }
        // The first row that has one gives the goods' barcode, remark and description.
        const std::pair<QString *, int> texts[] = {{&barcode, kBarcode}, {&comment, kComment}, {&description, kDescription}};
        for (const auto &[text, column] : texts)
            if (text->isEmpty())
                *text = cellOf(row, column);
        // A blank cell leaves the level out of the list, while a written 0 is kept as a price.
        // When rows repeat a variant, the last filled cell of a level wins.
        for (auto it = cols.levels.begin(); it != cols.levels.end(); ++it) {
            const QString text = cellOf(row, it.key());
            if (text.isEmpty())
                continue;
            const std::optional<double> price = numberIn(text);
            if (!price || *price < 0)
                refuse(-1, QStringLiteral("价格不正确：%1").arg(text));
            prices[std::to_string(specId)][std::to_string(it.value())] = *price;
        }
        // The first price found, by row and then by column, becomes the cost price. Later cells
        // are still checked, so a bad one refuses the goods even when the cost is already set.
        for (int c : cols.costColumns) {
            const std::optional<double> price = numberIn(cellOf(row, c));
            if (!cellOf(row, c).isEmpty() && (!price || *price < 0))
                refuse(-1, QStringLiteral("价格不正确：%1").arg(cellOf(row, c)));
            if (price && !cost)
                cost = *price;
        }
        for (auto it = cols.attrTypes.begin(); it != cols.attrTypes.end(); ++it) {
            // One cell may list several values, parted by either comma. Blank pieces are skipped
            // and a value repeated in another row is added once.
            for (const QString &value : cellOf(row, it.key()).split(QRegularExpression(QStringLiteral("[,，]")))) {
                if (value.trimmed().isEmpty())
                    continue;
                const qint64 id = attrOf(db, it.value(), value.trimmed());
                if (!attrs[it.value()].contains(id))
                    attrs[it.value()] << id;
            }
        }
        // Switches and limits belong to the whole goods, so the first filled cell among its rows
        // decides and later ones are not looked at.
        for (auto it = cols.switches.begin(); it != cols.switches.end(); ++it)
            if (!switches.contains(it.value()) && !cellOf(row, it.key()).isEmpty())
                switches.insert(it.value(), cellOf(row, it.key()));
        for (auto it = cols.warehouses.begin(); it != cols.warehouses.end(); ++it) {
            const QString text = cellOf(row, it.key());
            if (text.isEmpty())
                continue;
            const std::optional<double> qty = numberIn(text);
            if (!qty)
                refuse(-1, QStringLiteral("期初库存不正确：%1").arg(text));
            // Variant 31 in colour 4 without a size gives the key "31,4,0". A second row with the
            // same key and warehouse replaces the quantity; it is not added.
            const std::string sku = QStringLiteral("%1,%2,%3").arg(specId).arg(color).arg(size).toStdString();
            opening[sku][std::to_string(it.value())] = *qty;
        }
    }
    body["color_list"] = jsonOf(colors);
    body["size_list"] = jsonOf(sizes);
    body["price_list"] = prices;
    body["barcode"] = utf8(barcode);
    body["comment"] = utf8(comment);
    body["description"] = utf8(description);
    if (cost)
        body["cost_price"] = *cost;
    Json attrList = Json::array();
    // Goes by column and not over the hash, whose order is not fixed, so the attributes keep the
    // order of the sheet.
    for (auto it = cols.attrTypes.begin(); it != cols.attrTypes.end(); ++it)
        for (qint64 id : attrs.value(it.value()))
            attrList.push_back({{"id", id}});
    body["attr_list"] = attrList;
    // Reads the cell by its index in kSwitchTitles. A blank gives nullopt, so the limits can tell
    // "not set" from 0. "30" and "30.0" pass; "-1", "1.5" and numbers above 1e9 refuse the goods,
    // and the bound keeps the cast to qint64 in range.
    const auto whole = [&switches](int index, const char *what) -> std::optional<qint64> {
        if (!switches.contains(index))
            return std::nullopt;
        const std::optional<double> n = numberIn(switches.value(index));
        if (!n || *n < 0 || *n != std::floor(*n) || *n > 1e9)
            refuse(-1, QStringLiteral("%1不正确：%2").arg(QString::fromUtf8(what), switches.value(index)));
        return qint64(*n);
    };
    // A switch is on for exactly 1; a blank or another whole number leaves it off.
    body["batch_state"] = whole(0, "批次").value_or(0) == 1;
    body["exp_state"] = whole(1, "保质期").value_or(0) == 1;
    body["exp_days"] = whole(2, "保质期天数").value_or(0);
    body["warn_days"] = whole(3, "提前预警天数").value_or(0);
    body["sn_state"] = whole(4, "序列号").value_or(0) == 1;
    const std::optional<qint64> upper = whole(5, "库存上限"), lower = whole(6, "库存下限");
    // Checked when both limits are given; either may stand alone, and equal limits pass.
    if (upper && lower && *lower > *upper)
        refuse(-1, QStringLiteral("库存下限不能大于库存上限"));
    body["upper_limit"] = upper ? Json(*upper) : Json(nullptr);
    body["lower_limit"] = lower ? Json(*lower) : Json(nullptr);
    // Tests whether a limit was given, not its value, so a limit of 0 also turns the warning on.
    body["stock_warn"] = upper || lower;
    if (!opening.empty())
        body["ini_stock"] = opening;
    DemoGoods::saveGoods(db, body, true);
}

// Checks the header, groups the rows into goods, then imports each group in its own savepoint.
// Refusals are collected on the way and do not stop the groups that follow.
DemoAnswer uploadGoods(DemoCall &call)
{
    const XlsxSheet sheet = uploadedSheet(call);
    const QStringList header = sheet.rows.value(kGoodsHeader);
    // The size is tested first; a sheet that ends before the header row gives an empty list and is
    // refused by that test.
    if (header.size() < kFixedColumns || !isFixedTitle(cellOf(header, kCode), QStringLiteral("编号")) ||
        !isFixedTitle(cellOf(header, kName), QStringLiteral("品名")))
        refuse(-1, QStringLiteral("上传文件内容有误，请先下载货品导入模板，在第10行标题下填写货品后再上传"));
    const GoodsColumns cols = goodsColumns(call.db, header);

    // Rows of one code and name are one goods, in the order of their first row.
    QList<QList<int>> groups;
    QHash<QString, int> groupOf;
    QList<Refused> refused;
    for (int r = kGoodsHeader + 1; r < sheet.rows.size(); ++r) {
        const QStringList &row = sheet.rows[r];
        if (blankRow(row))
            continue;
        const QString code = cellOf(row, kCode), name = cellOf(row, kName);
        if (code.isEmpty() && name.isEmpty()) {
            refused << Refused{{r}, QStringLiteral("编号和品名不能都为空")};
            continue;
        }
        // The separator keeps "AB" with "C" apart from "A" with "BC". Rows of one goods need not
        // stand next to each other.
        const QString key = code + QChar(0x1F) + name;
        if (!groupOf.contains(key)) {
            groupOf.insert(key, int(groups.size()));
            groups.append(QList<int>());
        }
        groups[groupOf.value(key)] << r;
    }
    // A sheet whose rows were all refused goes on, so that the user gets the list with the
    // reasons.
    if (groups.isEmpty() && refused.isEmpty())
        refuse(-1, QStringLiteral("文件中没有可导入的货品"));

    QSet<QString> kept;
    for (const Json &g : call.db.records(QStringLiteral("goods")))
        kept.insert(textOf(g, "code") + QChar(0x1F) + textOf(g, "name"));
    int imported = 0;
    for (const QList<int> &rows : groups) {
        const QStringList &first = sheet.rows[rows.first()];
        const QString code = cellOf(first, kCode);
        // The same fallback as in importGoods, so the test uses the name that will be stored. Rows
        // "A1" with a blank name and "A1" with name "A1" form two groups, but both mean A1/A1, and
        // the second is refused once the first is kept.
        const QString name = cellOf(first, kName).isEmpty() ? code : cellOf(first, kName);
        if (kept.contains(code + QChar(0x1F) + name)) {
            refused << Refused{rows, QStringLiteral("系统中已存在同名货品（编号+品名），已跳过")};
            continue;
        }
        if (const std::optional<QString> why = inSavepoint(call.db, [&] { importGoods(call.db, sheet, rows, cols); })) {
            refused << Refused{rows, *why};
        } else {
            // Noted after success alone, so a refused goods does not block a later group that
            // comes to the same code and name.
            kept.insert(code + QChar(0x1F) + name);
            ++imported;
        }
    }
    // Rows without code and name were refused during grouping, before the goods, so sorting by
    // first row restores the order of the sheet. Each entry has at least one row, which first()
    // needs.
    std::stable_sort(refused.begin(), refused.end(),
                     [](const Refused &a, const Refused &b) { return a.rows.first() < b.rows.first(); });
    return answerOf(sheet, kGoodsHeader, imported, refused);
}

// ---- customers and suppliers ------------------------------------------------------------------

// Header row 7 (position 6), data from row 8.
constexpr int kPartnerHeader = 6;

// A discount as written: 0.9 or 90 (per cent); empty is none (1).
double discountOf(const QString &text)
{
    // "0.9", "90" and "90%" all give 0.9, and "1" means no discount. The sign matters for small
    // numbers: "1%" gives 0.01. Zero, negative numbers and more than 100 are refused.
    if (text.isEmpty())
        return 1;
    QString t = text;
    const bool percent = t.endsWith(u'%');
    if (percent)
        t.chop(1);
    const std::optional<double> d = numberIn(t);
    if (!d || *d <= 0 || (*d > 1 && !percent && *d > 100) || (percent && *d > 100))
        refuse(-1, QStringLiteral("享受折扣不正确：%1").arg(text));
    return percent || *d > 1 ? *d / 100 : *d;
}

// Keeps one customer or supplier from its row. Both sheets start with name, phone and opening
// debt; a customer's goes on with price level, discount, address, contact, remark and email, a
// supplier's with remark and email alone. The caller has checked that the name is filled and not
// taken.
void importPartner(DemoDb &db, const QStringList &row, int side)
{
    const bool customer = side == DemoParties::kCustomerSide;
    const QString name = cellOf(row, 0);
    if (name.size() > 100)
        refuse(-1, QStringLiteral("名称太长，不能超过100个字符"));
    const QString tel = cellOf(row, 1);
    const QString openingText = cellOf(row, 2);
    const std::optional<double> opening = numberIn(openingText);
    // The text is tested because a blank cell is allowed and counts as 0. The amount starts both
    // the current and the opening debt.
    if (!openingText.isEmpty() && !opening)
        refuse(-1, QStringLiteral("%1不正确：%2").arg(customer ? QStringLiteral("期初欠款") : QStringLiteral("期初应付"),
                                                       openingText));
    Json tp{{"type", side},
            {"name", utf8(name)},
            {"tel", utf8(tel)},
            {"status", 1},
            {"sys", false},
            {"debt", opening.value_or(0)},
            {"ini_debt", opening.value_or(0)},
            {"discount", 1.0},
            {"create_time", utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))},
            {"source", 0},
            {"comment", utf8(cellOf(row, customer ? 7 : 3))},
            {"email", utf8(cellOf(row, customer ? 8 : 4))},
            {"label_ids", Json::array()}};
    for (const char *key : {"tel", "comment", "email"})
        if (textOf(tp, key).size() > 500)
            refuse(-1, QStringLiteral("内容太长，不能超过500个字符"));
    if (customer) {
        const QString levelName = cellOf(row, 3);
        qint64 level = 1; // the default level
        if (!levelName.isEmpty()) {
            // 0 marks a name not found. Unlike classes and units, a missing price level is refused
            // and not made.
            level = 0;
            for (const Json &l : db.records(QStringLiteral("price_level")))
                if (textOf(l, "name") == levelName)
                    level = intOf(l, "id");
            if (level == 0)
                refuse(-1, QStringLiteral("报价类型【%1】不存在").arg(levelName));
        }
        tp["level_id"] = level;
        tp["discount"] = discountOf(cellOf(row, 4));
    }
    // The phone goes into the code column and the side into the parent column, beside the JSON.
    const qint64 id = db.putRecord(DemoParties::kPartnerKind, tp, "name", "tel", "type");
    const QString address = cellOf(row, 5), contact = cellOf(row, 6);
    if (customer && (!address.isEmpty() || !contact.isEmpty())) {
        // The customer is already stored when this refuses; the savepoint around the row takes the
        // record back.
        if (address.size() > 500 || contact.size() > 100)
            refuse(-1, QStringLiteral("收货地址或联系人太长"));
        db.putRecord(QStringLiteral("tp_address"),
                     Json{{"address", utf8(address)},
                          {"def_address", true},
                          {"firm_id", 1},
                          {"linkman", utf8(contact)},
                          {"tel", utf8(tel)},
                          {"tp_id", id}},
                     "linkman", "tel", "tp_id");
    }
}

// Handles both sides, which differ in the names compared, the columns read and the wording of
// messages. Rows are taken in sheet order, so the refusals need no sorting.
DemoAnswer uploadPartners(DemoCall &call, int side)
{
    const XlsxSheet sheet = uploadedSheet(call);
    const QStringList header = sheet.rows.value(kPartnerHeader);
    const QString kind = side == DemoParties::kCustomerSide ? QStringLiteral("客户") : QStringLiteral("供应商");
    if (header.isEmpty() || !isFixedTitle(cellOf(header, 0), QStringLiteral("名称(必填)")))
        refuse(-1, QStringLiteral("上传文件内容有误，请先下载%1导入模板，在第7行标题下填写后再上传").arg(kind));

    // Holds the names of this side, so a customer may bear the name of a supplier.
    QSet<QString> taken;
    for (const Json &tp : DemoParties::partnersOf(call.db, side))
        taken.insert(textOf(tp, "name"));
    QList<Refused> refused;
    int imported = 0, rowsSeen = 0;
    for (int r = kPartnerHeader + 1; r < sheet.rows.size(); ++r) {
        const QStringList &row = sheet.rows[r];
        if (blankRow(row))
            continue;
        // Counts refused rows too: a sheet with nothing but bad rows still gets its list back, and
        // just one without filled rows is refused as a whole.
        ++rowsSeen;
        const QString name = cellOf(row, 0);
        if (name.isEmpty()) {
            refused << Refused{{r}, QStringLiteral("名称不能为空")};
            continue;
        }
        if (taken.contains(name)) {
            refused << Refused{{r}, QStringLiteral("%1名称【%2】已存在，已跳过").arg(kind, name)};
            continue;
        }
        if (const std::optional<QString> why = inSavepoint(call.db, [&] { importPartner(call.db, row, side); })) {
            refused << Refused{{r}, *why};
        } else {
            // Added after success, so a second row of the same name is refused if the first was
            // kept, but tried if the first failed.
            taken.insert(name);
            ++imported;
        }
    }
    if (rowsSeen == 0)
        refuse(-1, QStringLiteral("文件中没有可导入的%1").arg(kind));
    return answerOf(sheet, kPartnerHeader, imported, refused);
}

} // namespace

// The two partner paths share one handler and differ in the side they pass; that side decides how
// the columns are read.
void install(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("POST"), QStringLiteral("other/upload/goods_excel"), in, uploadGoods);
    service.route(QStringLiteral("POST"), QStringLiteral("other/upload/customer_excel"), in,
                  [](DemoCall &call) { return uploadPartners(call, DemoParties::kCustomerSide); });
    service.route(QStringLiteral("POST"), QStringLiteral("other/upload/supplier_excel"), in,
                  [](DemoCall &call) { return uploadPartners(call, DemoParties::kSupplierSide); });
}

} // namespace DemoExcelUpload
