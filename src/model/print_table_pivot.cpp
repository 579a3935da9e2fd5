/*
 * Lays out the printed rows of goods tables, either spreading one SKU dimension across columns or
 * breaking each goods down level by level. A spread table needs preparePivot to run over the whole
 * module list first, since buildPivotEntry relies on the sorted lines, the stored headings and the
 * widest heading count it leaves behind. buildLevelEntry needs no such pass and works from its
 * entry and the level fields. Both feed their lines to groupByData for the totals and append
 * finished rows to tableRows. The spread path keeps its sums in the shared TableBuild and empties
 * them after each row, while the level path holds its own.
 */
#include "model/print_model.h"

#include "model/print_table_values.h"
#include "util/num_util.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace print_table;

namespace {

const QString kCartState = QStringLiteral("cart_state");
// The three SKU names serve both as member keys of a line and as the values a pivotKey is compared
// with, so the same spelling steers sorting, grouping and the choice of levels.
const QString kSpecId = QStringLiteral("spec_id");
const QString kColorId = QStringLiteral("color_id");
const QString kSizeId = QStringLiteral("size_id");

// An SKU id or state as lines are sorted and grouped by it: a missing one counts as 0, so lines
// without colours (or sizes, or a state) fall into one group.
Json idOf(const Json &line, const QString &key)
{
    const Json &v = member(line, key);
    return v.is_null() ? Json(0) : v;
}

// Ids of different kinds are ordered by this rank before their values are looked at, so the number
// 5 sorts ahead of the text "1".
int kindRank(const Json &v)
{
    if (v.is_number())
        return 0;
    if (v.is_string())
        return 1;
    return 2;
}

// A total order over ids: numbers by value, then texts, then anything else by its JSON text.
int compareIds(const Json &a, const Json &b)
{
    const int ra = kindRank(a);
    const int rb = kindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0) {
        // Whole and decimal numbers meet here as doubles, so 2 and 2.0 compare as equal.
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ra == 1)
        return a.get<std::string>().compare(b.get<std::string>());
    return writeJsonText(a).compare(writeJsonText(b));
}

// The state weighs most, then spec, colour and size. With sizes spread, lines of one state, spec
// and colour therefore end up next to each other, which the run-by-run grouping in buildPivotEntry
// depends on. Equal lines answer false both ways, as the sort requires.
bool lineBefore(const Json &a, const Json &b)
{
    for (const QString *key : {&kCartState, &kSpecId, &kColorId, &kSizeId}) {
        const int c = compareIds(idOf(a, *key), idOf(b, *key));
        if (c != 0)
            return c < 0;
    }
    return false;
}

// The SKU dimensions that tell one group of a spread table from the next.
struct PivotGroup
{
    Json color;
    Json size;
    Json spec;
    Json state;

    static PivotGroup of(const Json &line)
    {
        return {idOf(line, kColorId), idOf(line, kSizeId), idOf(line, kSpecId), idOf(line, kCartState)};
    }

    // Tells whether a line belongs on the current row: the two dimensions that are not spread must
    // match, and so must the state, compared as a whole number. With sizes spread, colour 1 size 2
    // joins a group begun by colour 1 size 1, but colour 2 size 1 starts a new one.
    bool takes(const Json &line, const QString &pivotKey) const
    {
        const PivotGroup other = of(line);
        if (pivotKey == kSizeId && (other.color != color || other.spec != spec))
            return false;
        if (pivotKey == kColorId && (other.size != size || other.spec != spec))
            return false;
        if (pivotKey == kSpecId && (other.color != color || other.size != size))
            return false;
        return intOf(other.state) == intOf(state);
    }
};

// Keys whose values add up over a group. groupByData tests this set first and the range set next;
// a key in neither keeps the value of the last line.
bool isCountedSum(const QString &key)
{
    return key == QLatin1String("qty") || key == QLatin1String("total") || key == QLatin1String("cart_total") ||
           key == QLatin1String("round");
}

// Adding unit prices or discounts of several lines would mean nothing, so these keys collect a
// lowest and highest value instead.
bool isRangeSum(const QString &key)
{
    return key == QLatin1String("price") || key == QLatin1String("discount");
}

// Holds the keys of both sets above. A key added here alone would not be summed: groupByData would
// fall through to its last-line rule.
const QStringList &pivotSumKeys()
{
    static const QStringList keys{QStringLiteral("qty"),   QStringLiteral("total"), QStringLiteral("cart_total"),
                                  QStringLiteral("round"), QStringLiteral("price"), QStringLiteral("discount")};
    return keys;
}

} // namespace

// Sorts each entry's lines in place and stores the distinct pivot values, in the order the sorted
// lines first show them, as the entry's horzList. An entry without a line list gets an empty one.
// The sort has to come first, because the headings take their order from it and buildPivotEntry
// later walks the same sorted list.
void PrintModel::preparePivot(TableBuild &b, Json &moduleList)
{
    for (Json &entry : moduleList) {
        if (!entry.is_object())
            continue;
        Json horz = Json::array();
        const auto it = entry.find(b.subEntity.toStdString());
        if (it != entry.end() && it->is_array()) {
            auto &lines = it->get_ref<Json::array_t &>();
            std::stable_sort(lines.begin(), lines.end(), lineBefore);
            // Ids are told apart by their JSON text, and the first line showing an id supplies the
            // heading text for it.
            QSet<QString> seen;
            for (const Json &line : lines) {
                const Json &key = member(line, b.pivotKey);
                const QString id = idText(key);
                if (seen.contains(id))
                    continue;
                seen.insert(id);
                horz.push_back(Json{{"key", key}, {"value", member(line, b.pivotValueKey)}});
            }
            // Values without a printable text, such as a missing size name, get no heading and so
            // no column.
            Json kept = Json::array();
            for (Json &e : horz)
                if (!plainText(e["value"]).isEmpty())
                    kept.push_back(std::move(e));
            horz = std::move(kept);
        }
        // The columns are shared by the whole table, so the widest entry decides: entries with 2
        // and 4 headings give 4, and the first one is padded with two blank cells.
        b.horzCount = std::max(b.horzCount, int(horz.size()));
        entry["horzList"] = std::move(horz);
    }
}

// Appends one heading row and then one row per group of lines. The entry must hold at least one
// line, since the first is read without a check. The arguments are references used across
// suspensions, so the caller has to keep them alive until the task ends.
QCoro::Task<void> PrintModel::buildPivotEntry(const PrintRow &row, TableBuild &b, Json &entry)
{
    const Json &lines = member(entry, b.subEntity);
    const Json &horz = member(entry, QStringLiteral("horzList"));
    const int n = b.horzCount;
    // Maps a pivot id to its column position, so that each line's quantity finds its cell without
    // searching the headings again.
    QHash<QString, qsizetype> horzAt;
    if (horz.is_array())
        for (std::size_t p = 0; p < horz.size(); ++p)
            if (!horzAt.contains(idText(member(horz[p], QStringLiteral("key")))))
                horzAt.insert(idText(member(horz[p], QStringLiteral("key"))), qsizetype(p));
    // One row is gathered at a time, so all its sums sit under the single group id 0. The lookup
    // is repeated on each call because the object holding the sums is replaced after every row.
    const Json group0 = Json(0);
    const std::string group0Key = idText(group0).toStdString();
    const auto currentSums = [&]() -> const Json & { return member(b.groupSums, QString::fromStdString(group0Key)); };

    // Head: goods values, the line columns' titles and the spread headings.
    QList<PrintCellPtr> head;
    for (const PrtTemplateDataRowField &col : std::as_const(tableFields)) {
        if (styleOf(col) == kPivot) {
            // Always n cells, blank where this goods has fewer headings, so that the columns of
            // all entries line up.
            for (int k = 0; k < n; ++k)
                head.append(tableCell(horz.is_array() && std::size_t(k) < horz.size()
                                          ? plainText(member(horz[std::size_t(k)], QStringLiteral("value")))
                                          : QString(),
                                      col));
        } else if (col.key == kPhoto) {
            head.append(co_await photoCell(col, entry));
        } else if (namesLines(col, entry)) {
            head.append(tableCell(col.title.value_or(QString()), col));
        } else if (styleOf(col) == kComposite) {
            head.append(tableCell(packageFieldStr(col, entry, &currentSums()), col));
        } else {
            head.append(tableCell(formatPrint(member(entry, col.key), col.formatType), col));
        }
    }
    tableRows.append(addTableRow(std::move(head), row, {.horzHeadRow = true}));

    // One row per run of lines that differ only in the spread dimension.
    PivotGroup group = PivotGroup::of(lines.front());
    // One text per spread column; a column that no line of the group fills stays blank.
    QStringList qtys(n);
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i <= count; ++i) {
        const bool end = i == count;
        if (end || !group.takes(lines[i], b.pivotKey)) {
            // Safe at i = 0 because the first line is always taken by the group made from it, so a
            // row is printed from step 1 at the earliest.
            const Json &last = lines[i - 1];
            const Json &sums = currentSums();
            QList<PrintCellPtr> cells;
            for (const PrtTemplateDataRowField &col : std::as_const(tableFields)) {
                const QString style = styleOf(col);
                // A sum is preferred to the column's level style: a price column set to line level
                // shows the range over the whole group, and the last line's value is used when no
                // sum was gathered.
                const Json &summed = member(sums, col.key);
                if (col.key == kPhoto) {
                    cells.append(co_await photoCell(col, entry));
                } else if (style == kPivot) {
                    for (const QString &qty : std::as_const(qtys))
                        cells.append(tableCell(qty, col));
                } else if (sums.is_object() && sums.contains(col.key.toStdString())) {
                    cells.append(tableCell(formatPrint(summed, col.formatType), col));
                } else if (style == kGoodsLevel) {
                    cells.append(tableCell(
                        namesLines(col, entry) ? formatPrint(member(entry, col.key), col.formatType) : QString(), col));
                } else if (style == kLineLevel) {
                    cells.append(tableCell(formatPrint(member(last, col.key), col.formatType), col));
                } else if (style == kComposite) {
                    cells.append(
                        tableCell(namesLines(col, entry) ? packageFieldStr(col, entry, &sums) : QString(), col));
                }
            }
            tableRows.append(addTableRow(std::move(cells), row));
            // The sums reference points into this object, so the reset has to wait until the row's
            // cells are built. Without it the next row would carry on from these totals.
            b.groupSums = Json::object();
            if (end)
                break;
            qtys = QStringList(n);
            group = PivotGroup::of(lines[i]);
        }
        const Json &line = lines[i];
        const auto at = horzAt.constFind(idText(member(line, b.pivotKey)));
        // A line whose heading was dropped for lack of text has no column here, yet it can still
        // count in the sums below.
        if (at != horzAt.cend() && *at < qtys.size())
            qtys[*at] = formatPrint(member(line, QStringLiteral("qty")), QStringLiteral("qty"));
        if (line.is_object() && line.contains(kSpecId.toStdString()))
            for (const QString &key : pivotSumKeys())
                groupByData(b.groupSums, group0, line, key);
    }
}

// Appends a head row with the goods values and, when level columns apply, one row per value of the
// first level, each followed by a detail row if deeper levels give it text. Without a sub-entity
// the entry itself stands in as its single line.
QCoro::Task<void> PrintModel::buildLevelEntry(const PrintRow &row, TableBuild &b, Json &entry)
{
    Json own = Json::array();
    const Json *linesPtr = &own;
    if (b.subEntity.isEmpty())
        own.push_back(entry);
    else if (const Json &list = member(entry, b.subEntity); list.is_array())
        linesPtr = &list;
    const Json &lines = *linesPtr;

    // Head row: the goods-level values.
    const Json noSums = Json::object();
    QList<PrintCellPtr> head;
    QStringList compositeKeys;
    qsizetype nameAt = -1;
    for (qsizetype i = 0; i < tableFields.size(); ++i) {
        const PrtTemplateDataRowField &col = tableFields.at(i);
        if (col.entity == QStringLiteral("goods") && col.key == QLatin1String("name"))
            nameAt = i;
        if (col.key == kRowNo) {
            head.append(numberCell(b, col));
        } else if (col.key == kPhoto) {
            head.append(co_await photoCell(col, entry));
        } else if (styleOf(col) == kComposite) {
            head.append(tableCell(packageFieldStr(col, entry, &noSums), col));
            compositeKeys = col.key.split(QLatin1Char(','));
        } else {
            head.append(tableCell(formatPrint(member(entry, col.key), col.formatType), col));
        }
    }
    if (nameAt < 0)
        nameAt = 0;

    // The level columns this goods has.
    QList<PrtTemplateDataRowField> levels;
    // A dimension the goods does not use gets no level. With spec_count 1, size_count 0 and
    // color_count 2, colour alone remains and becomes the first level; a missing size or colour
    // count reads as 0 and drops that level too.
    for (const PrtTemplateDataRowField &col : std::as_const(levelFields)) {
        if (col.pivotKey == kSpecId && intOf(member(entry, QStringLiteral("spec_count"))) == 1)
            continue;
        if (col.pivotKey == kSizeId && intOf(member(entry, QStringLiteral("size_count"))) == 0)
            continue;
        if (col.pivotKey == kColorId && intOf(member(entry, QStringLiteral("color_count"))) == 0)
            continue;
        levels.append(col);
    }
    attachStateStr(head, entry);
    tableRows.append(addTableRow(
        std::move(head), row,
        {.levelHeadRow = !levels.isEmpty(), .rowHeight = int(row.row.firstRowHeight.optional().value_or(0))}));
    if (levels.isEmpty())
        co_return;

    // Sums per first-level group, groups in the order they are met.
    const QString groupKey = levels.first().pivotKey;
    const QString nameKey = levels.first().key;
    Json groupSums = Json::object();
    // Kept apart from groupSums because a composite column and a plain one may name the same key.
    // In one shared object a quantity of 2 would then be added twice and print as 4.
    Json compositeSums = Json::object();
    // The hash has no order of its own, so this list remembers in which order the groups were
    // first met.
    QList<QString> order;
    QHash<QString, QList<std::size_t>> linesOf;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Json &line = lines[li];
        const Json &id = member(line, groupKey);
        const QString idKey = idText(id);
        auto it = linesOf.find(idKey);
        if (it == linesOf.end()) {
            order.append(idKey);
            it = linesOf.insert(idKey, {});
        }
        it->append(li);
        for (const QString &key : std::as_const(compositeKeys))
            groupByData(compositeSums, id, line, key);
        for (const PrtTemplateDataRowField &col : std::as_const(tableFields))
            if (!subEntityOf(col).isEmpty())
                groupByData(groupSums, id, line, col.key);
    }

    // The name cell borrows the format of the goods name column, or of the first column when there
    // is none; the level field steps in if the table has no columns.
    const PrtTemplateDataRowField nameField = nameAt < tableFields.size() ? tableFields.at(nameAt) : levels.first();
    for (const QString &idKey : std::as_const(order)) {
        QString name;
        QString detail;
        // Builds the text of the detail row from the lines of the group. With levels colour, size
        // and spec, a line of size M, spec set and quantity 2 adds "M.setx2，". Lines with quantity
        // 0 are left out, and with a single level no detail is made.
        for (const std::size_t li : linesOf.value(idKey)) {
            const Json &line = lines[li];
            name = plainText(member(line, nameKey));
            const Json &qty = member(line, QStringLiteral("qty"));
            if (levels.size() < 2 || strToDouble(qty) == 0)
                continue;
            detail += plainText(member(line, levels.at(1).key));
            if (levels.size() > 2)
                detail += QLatin1Char('.') + plainText(member(line, levels.at(2).key));
            detail += QLatin1Char('x') + formatPrint(qty, QStringLiteral("qty")) + QStringLiteral("，");
        }

        const Json &sums = member(groupSums, idKey);
        const Json &composite = member(compositeSums, idKey);
        QList<PrintCellPtr> cells{tableCell(name, nameField)};
        for (qsizetype i = 0; i < tableFields.size(); ++i) {
            // The name cell already stands in for this column, so the row keeps as many cells as
            // the head row.
            if (i == nameAt)
                continue;
            const PrtTemplateDataRowField &col = tableFields.at(i);
            if (col.key == kRowNo)
                cells.append(numberCell(b, col));
            else if (styleOf(col) == kComposite)
                cells.append(tableCell(packageFieldStr(col, entry, &composite), col));
            else
                cells.append(tableCell(formatPrint(member(sums, col.key), col.formatType), col));
        }
        tableRows.append(addTableRow(std::move(cells), row));
        if (!detail.isEmpty())
            tableRows.append(addTableRow({tableCell(detail, nameField)}, row, {.levelDetailRow = true}));
    }
}

// Adds one line's value for key to its group, creating the group on first use. Groups are stored
// under the JSON text of their id, the same text the callers use to read them back. Calling it
// twice for the same line and key counts an additive value twice.
void PrintModel::groupByData(Json &sums, const Json &groupId, const Json &line, const QString &key) const
{
    if (!sums.is_object())
        sums = Json::object();
    Json &group = sums[idText(groupId).toStdString()];
    if (!group.is_object())
        group = Json::object();
    const std::string k = key.toStdString();
    const Json &value = member(line, key);
    const auto held = group.find(k);
    const bool holds = held != group.end() && !held->is_null();

    // A value the line lacks adds nothing, so a key no line has stays out of the sums.
    if (isCountedSum(key)) {
        if (value.is_null()) {
            // nothing to add
        } else if (!holds) {
            group[k] = value;
        } else if (held->is_number() && value.is_number()) {
            const double a = held->get<double>();
            const double c = value.get<double>();
            *held = NumUtil::add(a, c).valueOr(a + c);
        } else {
            // A masked amount stays masked.
            *held = (plainText(*held) + plainText(value)).toStdString();
        }
        return;
    }
    if (isRangeSum(key)) {
        // The column's own format is needed because the range is stored as finished text; the
        // first column with this key decides.
        QString format;
        for (const PrtTemplateDataRowField &col : tableFields)
            if (col.key == key) {
                format = col.formatType;
                break;
            }
        if (value.is_null())
            return;
        if (!holds) {
            group[k] = formatPrint(value, format).toStdString();
            return;
        }
        if (!value.is_number()) {
            // A masked price gives no range.
            *held = formatPrint(value, format).toStdString();
            return;
        }
        // The held text is read back as its two ends, a single value being both. With a format
        // that prints whole numbers plainly, 10 then 12 gives "10~12", and a following 8 gives
        // "8~12". Ends that print alike collapse into one value.
        const QStringList ends = plainText(*held).split(QLatin1Char('~'));
        const double x = value.get<double>();
        const double lo = std::min({strToDouble(ends.first()), strToDouble(ends.last()), x});
        const double hi = std::max({strToDouble(ends.first()), strToDouble(ends.last()), x});
        const QString low = formatPrint(lo, format);
        const QString high = formatPrint(hi, format);
        *held = (low == high ? low : low + QLatin1Char('~') + high).toStdString();
        return;
    }
    // Every other key follows the latest line, and a null there removes what an earlier line left.
    // A group's value is thus that of its last line, not of the last line that had one.
    if (value.is_null())
        group.erase(k);
    else
        group[k] = value;
}
