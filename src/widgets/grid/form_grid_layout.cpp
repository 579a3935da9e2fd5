/*
 * Turns grid columns into JSON entries and back, and keeps them in the preferences under a form's
 * save key. The writers share putCommon(), and the full and appended entries add their own members
 * after it. Reading goes through small typed lookups that give no value for a member of the wrong
 * type or range, so applyEntry() and appendedColumn() set what is usable and leave the rest alone.
 * The display order is a separate preferences string outside the record, so storing one does not
 * rewrite the other.
 */
#include "widgets/grid/form_grid_layout.h"

#include "util/prefs.h"
#include "util/pub_function.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <limits>

namespace form_grid_layout {
namespace {

// The decimals a stored entry may give: as many as the app's rounding takes.
constexpr qint64 kMaxDecimals = 20;

std::optional<bool> boolMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<QString> textMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Integers and reals are both taken, so 120 and 120.0 load alike. Zero is a valid width; a
// negative or non-finite one is no value, and the column keeps the width it had.
std::optional<double> widthMember(const Json &object)
{
    const auto it = object.find("width");
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    const double width = it->get<double>();
    if (!std::isfinite(width) || width < 0)
        return std::nullopt;
    return width;
}

// An integer member within [0, max]; a real or an integer outside is no value.
std::optional<int> indexMember(const Json &object, const char *key, qint64 max)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    // An unsigned value is compared in its own type, so one above the signed range is not
    // converted first. With max 4, a stored 3 gives 3, while 5, -1 and the real 3.0 give no value.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= std::uint64_t(max) ? std::optional<int>(int(v)) : std::nullopt;
    }
    const auto v = it->get<std::int64_t>();
    return v >= 0 && v <= max ? std::optional<int>(int(v)) : std::nullopt;
}

bool isNullOrAbsent(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null();
}

// The enums go out as plain integers. The readers take them back only within 0 to 4 for "align"
// and 0 to 2 for "frozen", so a new enumerator beyond that needs those limits raised too.
void putCommon(Json &entry, const DataColumn &column)
{
    entry["align"] = int(column.textAlign);
    // Always a real, so the stored text keeps its fraction (120.0).
    entry["width"] = double(column.width);
    entry["hide"] = column.hide;
    entry["print"] = column.print;
    entry["frozen"] = int(column.frozen);
    entry["title"] = column.title.toStdString();
}

Json formulaJson(const DataColumn &column)
{
    Json list = Json::array();
    for (const CalcListItem &item : column.calcList)
        list.push_back(item.toJson());
    return list;
}

} // namespace

QString orderKey(const QString &saveKey)
{
    return saveKey + QStringLiteral("_sort");
}

// Names a member inside the record, while orderKey() names a preferences entry of its own. That is
// why removeLayout() has just two keys to remove.
QString appendedKey(const QString &saveKey)
{
    return saveKey + QStringLiteral("_append_calc_columns");
}

int columnDecimals(const DataColumn &column)
{
    switch (column.type->kind()) {
    case DataColumnKind::Calc:
    case DataColumnKind::Double:
    case DataColumnKind::Text:
        return column.type->decimalLen();
    default:
        return 0;
    }
}

Json shortEntry(const DataColumn &column)
{
    Json entry = Json::object();
    putCommon(entry, column);
    return entry;
}

Json fullEntry(const DataColumn &column)
{
    Json entry = shortEntry(column);
    entry["decimal_len"] = columnDecimals(column);
    entry["show_total"] = column.showTotal;
    entry["calc_list"] = formulaJson(column);
    return entry;
}

Json appendedEntry(const DataColumn &column)
{
    Json entry = shortEntry(column);
    entry["field"] = column.field.toStdString();
    entry["decimal_len"] = columnDecimals(column);
    entry["show_total"] = column.showTotal;
    entry["calc_list"] = formulaJson(column);
    return entry;
}

Json readRecord(const QString &saveKey)
{
    std::optional<Json> record = Prefs::getInstance().getObject(saveKey);
    if (!record || !record->is_object())
        return Json::object();
    // Moved out of the optional, so the whole JSON tree is not copied.
    return std::move(*record);
}

void storeRecord(const QString &saveKey, const Json &record)
{
    Prefs::getInstance().putObject(saveKey, record);
}

void removeLayout(const QString &saveKey)
{
    Prefs::getInstance().remove(saveKey);
    Prefs::getInstance().remove(orderKey(saveKey));
}

std::optional<QList<CalcListItem>> formulaOf(const Json &calcList)
{
    if (!calcList.is_array())
        return std::nullopt;
    QList<CalcListItem> items;
    items.reserve(qsizetype(calcList.size()));
    for (const Json &json : calcList) {
        // One unreadable item would change what the rest computes: the whole formula is refused.
        std::optional<CalcListItem> item = CalcListItem::fromJson(json);
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

void applyEntry(DataColumn &column, const Json &entry)
{
    if (!entry.is_object())
        return;
    if (auto title = textMember(entry, "title"))
        column.title = *title;
    if (auto hide = boolMember(entry, "hide"))
        column.hide = *hide;
    if (auto print = boolMember(entry, "print"))
        column.print = *print;
    if (auto width = widthMember(entry))
        column.width = *width;
    if (auto frozen = indexMember(entry, "frozen", 2))
        column.frozen = DataColumnFrozen(*frozen);
    // One stored alignment drives both the cells and the title.
    if (auto align = indexMember(entry, "align", 4)) {
        column.textAlign = DataColumnTextAlign(*align);
        column.titleTextAlign = DataColumnTextAlign(*align);
    }
    // An entry written by shortEntry() ends here: it has no "show_total", so the column's total
    // and decimals stay as they were.
    if (!entry.contains("show_total"))
        return;
    // A null turns the total off. A value that is neither null nor boolean leaves the function,
    // and the decimals are then not touched either.
    if (isNullOrAbsent(entry, "show_total"))
        column.showTotal = false;
    else if (auto total = boolMember(entry, "show_total"))
        column.showTotal = *total;
    else
        return;
    // Only calculated and text columns take stored decimals. A Double column keeps its own,
    // although fullEntry() writes them for it as well.
    const DataColumnKind kind = column.type->kind();
    if (kind != DataColumnKind::Calc && kind != DataColumnKind::Text)
        return;
    // Here a missing or null value means 0 decimals, while one of another type or above
    // kMaxDecimals leaves the column's setting.
    if (isNullOrAbsent(entry, "decimal_len"))
        column.type->setDecimalLen(0);
    else if (auto decimals = indexMember(entry, "decimal_len", kMaxDecimals))
        column.type->setDecimalLen(*decimals);
}

DataColumnPtr appendedColumn(const Json &object)
{
    if (!object.is_object())
        return nullptr;
    const std::optional<QString> field = textMember(object, "field");
    if (!field || field->isEmpty())
        return nullptr;
    // Unlike in applyEntry(), missing, null or unusable decimals become 2, since a new column has
    // no earlier setting to keep.
    const int decimals = int(indexMember(object, "decimal_len", kMaxDecimals).value_or(2));
    auto column =
        DataColumn::make(textMember(object, "title").value_or(QString()), *field, DataColumnType::calc(decimals));
    if (auto align = indexMember(object, "align", 4))
        column->textAlign = DataColumnTextAlign(*align);
    if (auto width = widthMember(object))
        column->width = *width;
    if (auto hide = boolMember(object, "hide"))
        column->hide = *hide;
    if (auto print = boolMember(object, "print"))
        column->print = *print;
    column->showTotal = boolMember(object, "show_total").value_or(false);
    // A formula that cannot be read does not cost the user the column: it is still returned with
    // its title, field and settings, just without the stored formula.
    if (const auto it = object.find("calc_list"); it != object.end()) {
        if (auto formula = formulaOf(*it))
            column->calcList = std::move(*formula);
    }
    return column;
}

std::vector<int> readOrder(const QString &saveKey)
{
    const QString text = Prefs::getInstance().getString(orderKey(saveKey)).value_or(QString());
    std::vector<int> positions;
    // Needed because splitting an empty string yields one empty piece, which would be read as
    // position 0.
    if (text.isEmpty())
        return positions;
    QSet<qint64> seen;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const qint64 position = strToInt(piece);
        // Negative, too large and repeated positions are dropped and the first mention keeps its
        // place: "2,0,2,-1,5" gives 2, 0, 5. The positions are not checked against the number of
        // columns, so the caller has to do that.
        if (position < 0 || position > std::numeric_limits<int>::max() || seen.contains(position))
            continue;
        seen.insert(position);
        positions.push_back(int(position));
    }
    return positions;
}

// An empty list is stored as an empty string, which readOrder() reads back as no order.
void storeOrder(const QString &saveKey, const std::vector<int> &positions)
{
    QStringList pieces;
    pieces.reserve(qsizetype(positions.size()));
    for (int position : positions)
        pieces.append(QString::number(position));
    Prefs::getInstance().putString(orderKey(saveKey), pieces.join(QLatin1Char(',')));
}

} // namespace form_grid_layout
