/*
 * Builds the rows of a printed table from a template row and a list of entries. buildTableData
 * first sorts the template's columns into tableFields and levelFields, adds a title row where one
 * is due, then hands each entry to the builder for the table's style. The builders append finished
 * rows to tableRows and share one TableBuild, which carries the running row number and the pivot
 * and sub list keys from entry to entry. Totals, border rules and pending lines follow in that
 * order, since each step relies on the rows left by the one before.
 */
#include "model/print_model.h"

#include "model/print_table_values.h"
#include "util/translate.h"

#include <QHash>
#include <QSet>

#include <utility>

using namespace print_table;

namespace {

bool isLevelKey(const QString &key)
{
    return key == QLatin1String("spec_name") || key == QLatin1String("color_name") || key == QLatin1String("size_name");
}

// quantity × price of a batch copy. A price that is no number (a masked "**") gives no product:
// the copy keeps the line's own amount, masked as well.
Json batchAmount(const Json &qty, const Json &price, const Json &ownAmount)
{
    // Null has to be tested before is_number, because null is no number either and would otherwise
    // bring back the line's own amount instead of 0.
    if (price.is_null())
        return 0;
    if (!price.is_number())
        return ownAmount;
    return strToDouble(qty) * price.get<double>();
}

// Makes one line out of a line and one of its batches: all other fields stay as in the line, while
// code, dates and quantity come from the batch. With a batch qty of 3 and a price of 2.5 the
// copy's total is 7.5; cart_total is worked out the same way from cart_price.
Json batchCopy(const Json &line, const Json &batch)
{
    const auto textOr = [&](const char *key) {
        const Json &v = member(batch, QString::fromLatin1(key));
        return v.is_null() ? Json("") : v;
    };
    const Json &qtyValue = member(batch, QStringLiteral("qty"));
    // A batch without a quantity counts as 0, so qty and batch_qty hold a number rather than null.
    const Json qty = qtyValue.is_null() ? Json(0) : qtyValue;
    Json copy = line;
    copy["batch_code"] = textOr("code");
    copy["batch_date"] = textOr("batch_date");
    copy["exp_date"] = textOr("exp_date");
    copy["qty"] = qty;
    copy["batch_qty"] = qty;
    copy["total"] = batchAmount(qty, member(line, QStringLiteral("price")), member(line, QStringLiteral("total")));
    copy["cart_total"] =
        batchAmount(qty, member(line, QStringLiteral("cart_price")), member(line, QStringLiteral("cart_total")));
    // The copy stands for its own batch only, so building the table again from the same data
    // does not split it a second time.
    copy["batchs"] = Json::array({batch});
    return copy;
}

// Replaces each line of several batches by one copy per batch, in one pass over lines.
void expandBatches(Json &lines)
{
    QHash<QString, Json> copies;
    // The first pass only reads: it collects the copies under the line's auto_id and leaves lines
    // as they are. A line with no batch list, or with a single batch, is not collected and later
    // passes through unchanged.
    for (const Json &line : lines) {
        const Json &batchs = member(line, QStringLiteral("batchs"));
        if (!batchs.is_array() || batchs.size() < 2)
            continue;
        Json &own = copies[idText(member(line, QStringLiteral("auto_id")))];
        if (!own.is_array())
            own = Json::array();
        for (const Json &batch : batchs)
            own.push_back(batchCopy(line, batch));
    }
    if (copies.isEmpty())
        return;
    Json out = Json::array();
    QSet<QString> replaced;
    for (Json &line : lines) {
        // The id is taken before the line is moved away below; after the move the line could no
        // longer be asked for it.
        const QString id = idText(member(line, QStringLiteral("auto_id")));
        const auto it = copies.find(id);
        // The copies take the place of their line, so the order of the other lines holds: A with
        // two batches followed by B becomes A1, A2, B. The replaced set makes sure the copies,
        // which are moved out here, are used once.
        if (it != copies.end() && !replaced.contains(id)) {
            replaced.insert(id);
            for (Json &copy : *it)
                out.push_back(std::move(copy));
        } else {
            out.push_back(std::move(line));
        }
    }
    lines = std::move(out);
}

bool hasText(const Json &value)
{
    return !plainText(value).isEmpty();
}

// A list value joined with ","; a missing list gives "".
QString joinedList(const Json &value)
{
    if (value.is_null())
        return QString();
    if (!value.is_array())
        return plainText(value);
    QStringList parts;
    for (const Json &e : value)
        parts.append(plainText(e));
    return parts.join(QLatin1Char(','));
}

// The values of a line-level column over an entry's lines, in line order, joined with ",".
QString lineValues(const PrtTemplateDataRowField &col, const Json &entry)
{
    const Json &lines = member(entry, subEntityOf(col));
    if (!lines.is_array())
        return QString();
    QStringList parts;
    // A join column keeps repeats, flattens list values and skips nulls: ["a","b"], null, "a"
    // gives "a,b,a".
    if (col.pivotKey == kJoin) {
        for (const Json &line : lines) {
            const Json &value = member(line, col.key);
            if (value.is_array()) {
                for (const Json &e : value)
                    parts.append(plainText(e));
            } else if (!value.is_null()) {
                parts.append(plainText(value));
            }
        }
    } else {
        // Other columns print a value once, compared by idText, but a null still adds an empty
        // part for its line: "S", null, "S", "M" gives "S,,M".
        QSet<QString> taken;
        for (const Json &line : lines) {
            const Json &value = member(line, col.key);
            if (value.is_null()) {
                parts.append(QString());
                continue;
            }
            const QString id = idText(value);
            if (taken.contains(id))
                continue;
            taken.insert(id);
            parts.append(plainText(value));
        }
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

PrintRow PrintModel::addTableRow(QList<PrintCellPtr> cells, const PrintRow &row, const TableRowOpts &opts)
{
    PrintRow out;
    out.row = row.row;
    // Without an explicit index the row gets the position it takes when appended next. The index
    // is kept when border rules shift the rows later, which is what lets placePendingLines find
    // the row again; rules and pending rows pass -1 to stay apart from it.
    out.rowIndex = opts.rowIndex.value_or(int(tableRows.size()));
    out.endTableLine = opts.endTableLine;
    out.horzHeadRow = opts.horzHeadRow;
    out.levelDetailRow = opts.levelDetailRow;
    out.levelHeadRow = opts.levelHeadRow;
    out.startTableLine = opts.startTableLine;
    buildPrintRow(std::move(cells), out, opts.rowHeight);
    return out;
}

QList<PrintCellPtr> PrintModel::copyEmptyCellList(const QList<PrintCellPtr> &cells)
{
    QList<PrintCellPtr> out;
    out.reserve(cells.size());
    for (const PrintCellPtr &cell : cells) {
        // A new cell is made instead of sharing the pointer, so writing to the blank row does not
        // change the row it was copied from. The width is carried over separately because the
        // constructor is given just the text and the field.
        auto blank = std::make_shared<PrintCell>(QString(), cell->field);
        blank->charWidth = cell->charWidth;
        out.append(std::move(blank));
    }
    return out;
}

// The column's value slot holds the text of the cell being made.
PrintCellPtr PrintModel::tableCell(const QString &text, const PrtTemplateDataRowField &field)
{
    PrtTemplateDataRowField f = field;
    f.value = text;
    return std::make_shared<PrintCell>(text, std::move(f));
}

QCoro::Task<PrintCellPtr> PrintModel::photoCell(const PrtTemplateDataRowField &field, const Json &entry)
{
    PrintCellPtr cell = tableCell(QString(), field);
    const QString photo = plainText(member(entry, kPhoto));
    // A blank photo value skips the wait and leaves an empty cell, so the column keeps its place
    // in the row.
    if (!photo.trimmed().isEmpty())
        co_await cell->initImageInfo(photo);
    co_return cell;
}

PrintCellPtr PrintModel::numberCell(TableBuild &b, const PrtTemplateDataRowField &field)
{
    // The counter sits in the TableBuild shared by the whole build and is raised before printing,
    // so numbering runs on across entries instead of restarting.
    ++b.rowNo;
    return tableCell(numToStr(b.rowNo, {.len = 0}), field);
}

QString PrintModel::packageFieldStr(const PrtTemplateDataRowField &field, const Json &line, const Json *sums)
{
    const QStringList keys = field.key.split(QLatin1Char(','));
    // The values come from sums when the column names a sub list and sums holds something, else
    // from line. buildDetailEntry uses this to read such columns from the current line and the
    // others from the entry; buildSummaryEntry passes an empty object and so reads from the entry.
    const bool fromSums = !subEntityOf(field).isEmpty() && sums && sums->is_object() && !sums->empty();
    const Json &source = fromSums ? *sums : line;
    QString out = field.pivotKey;
    // The number in braces is the position of a key in the column's comma list: with key
    // "name,code" and pattern "{0}-{1}", {0} takes name and {1} takes code. A pattern without a
    // given placeholder ignores that key.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString placeholder = QLatin1Char('{') + QString::number(i) + QLatin1Char('}');
        if (out.contains(placeholder))
            out.replace(placeholder, formatPrint(member(source, keys.at(i)), field.formatType));
    }
    return out;
}

void PrintModel::attachStateStr(QList<PrintCellPtr> &cells, const Json &line)
{
    if (cells.isEmpty())
        return;
    // State 1 adds the gift mark and 2 the return mark; any other state leaves the cells alone.
    const qint64 state = intOf(member(line, QStringLiteral("cart_state")));
    QString mark;
    if (state == 1)
        mark = tt(QStringLiteral("（赠）"));
    else if (state == 2)
        mark = tt(QStringLiteral("（退）"));
    if (mark.isEmpty())
        return;
    // The mark goes to the first cell that is not the row number, even if that cell is blank. Text
    // and the field's value slot are both extended, since tableCell sets them to the same text.
    for (const PrintCellPtr &cell : cells) {
        if (cell->field.key == kRowNo)
            continue;
        cell->value += mark;
        cell->field.value += mark;
        return;
    }
}

QCoro::Task<QList<PrintRow>> PrintModel::buildTableData(PrintRow &row, Json &moduleList)
{
    // The builders append to these members, so what an earlier build left must go first. A
    // template row without columns then returns an empty table.
    tableRows.clear();
    pendingLines.clear();
    tableFields = {};
    levelFields = {};
    TableBuild b;
    PrtTemplateDataRow &tmpl = row.row;
    if (tmpl.field.isEmpty())
        co_return tableRows;

    // An unset style equals none of the values compared here, so such a table takes the same path
    // as TOTAL and is built by buildSummaryEntry.
    const std::optional<qint64> style = tmpl.rowTableStyle;
    const bool level = style == qint64(TableStyle::LEVEL);
    const bool detail = style == qint64(TableStyle::DETAIL);

    // Columns, changed in the template's own records.
    for (PrtTemplateDataRowField &col : tmpl.field) {
        if (!subEntityOf(col).isEmpty())
            b.subEntity = *col.subEntity;
        // The pivot value key must be read before exKey replaces col.key just below. If several
        // columns name a sub list or are pivots, the last one wins.
        if (styleOf(col) == kPivot) {
            b.pivotKey = col.pivotKey;
            b.pivotValueKey = col.key;
        }
        if (!col.exKey.isEmpty())
            col.key = col.exKey;
        // Tested after the exKey replacement, so the final key decides. A level column leaves the
        // loop here and does not become one of tableFields.
        if (level && isLevelKey(col.key)) {
            levelFields.append(col);
            continue;
        }
        if (!col.exValue.isEmpty())
            col.title = col.exValue;
        tableFields.append(col);
    }

    // Anything but a list counts as no entries.
    Json none = Json::array();
    Json &entries = moduleList.is_array() ? moduleList : none;

    if (detail && !b.pivotKey.isEmpty())
        preparePivot(b, entries);

    // An unset hide flag counts as hidden: the title needs an explicit false. Layered and pivot
    // tables get this row only when there are no entries. A column wrapped to the bottom has a
    // blank title, as its title is printed beside its value below the entry.
    const bool showTitle = tmpl.rowTableHideTitle.has_value() && !*tmpl.rowTableHideTitle;
    if (showTitle && (entries.empty() || style == qint64(TableStyle::TOTAL) || (detail && b.pivotKey.isEmpty()))) {
        QList<PrintCellPtr> cells;
        for (const PrtTemplateDataRowField &col : std::as_const(tableFields))
            cells.append(
                tableCell(col.wrap == qint64(WrapType::bottom) ? QString() : col.title.value_or(QString()), col));
        tableRows.append(addTableRow(std::move(cells), row));
    }

    for (Json &entry : entries) {
        if (detail) {
            const Json &lines = member(entry, b.subEntity);
            // An entry without lines cannot be spread over pivot columns and goes the plain detail
            // way, which adds no rows for it unless the table names no sub list.
            if (!b.pivotKey.isEmpty() && lines.is_array() && !lines.empty())
                co_await buildPivotEntry(row, b, entry);
            else
                co_await buildDetailEntry(row, b, entry);
        } else if (level) {
            co_await buildLevelEntry(row, b, entry);
        } else {
            co_await buildSummaryEntry(row, b, entry);
        }
    }

    // A pivot column counts as many printed columns as b.horzCount says, the others as one.
    // tableFields holds copies of the template's columns, so the count is written to both.
    const auto countOf = [&](const PrtTemplateDataRowField &col) { return styleOf(col) == kPivot ? b.horzCount : 1; };
    for (PrtTemplateDataRowField &col : tableFields)
        col.count = countOf(col);
    for (PrtTemplateDataRowField &col : tmpl.field)
        if (!(level && isLevelKey(col.key)))
            col.count = countOf(col);

    // The total row has to exist before the borders, which look for it to shape the rules around
    // it. Pending lines come last, so they land directly under their row, above any rule that
    // follows it.
    insertTableTotal(row, b.pivotKey);
    insertTableBorderChar(row);
    placePendingLines(row);
    co_return tableRows;
}

QCoro::Task<void> PrintModel::buildSummaryEntry(const PrintRow &row, TableBuild &b, Json &entry)
{
    QList<PrintCellPtr> cells;
    QList<qsizetype> bottoms;
    // Appends at once while the entry's own cells are still being collected, so the full-width
    // text ends up above the entry's row. The callers add a blank cell in its place to keep the
    // columns aligned.
    const auto expandRow = [&](const QString &text, const PrtTemplateDataRowField &col) {
        tableRows.append(addTableRow({tableCell(text, col)}, row));
    };
    // Leaves the column blank in the entry's row and notes its position when there is text; the
    // noted ones are printed as "title：value" rows once the entry's row is in place.
    const auto bottom = [&](qsizetype i, const PrtTemplateDataRowField &col) {
        cells.append(tableCell(QString(), col));
        if (hasText(member(entry, col.key)))
            bottoms.append(i);
    };
    const Json noSums = Json::object();
    for (qsizetype i = 0; i < tableFields.size(); ++i) {
        const PrtTemplateDataRowField col = tableFields.at(i);
        const QString style = styleOf(col);
        if (col.key == kRowNo) {
            cells.append(numberCell(b, col));
        } else if (style == kComposite) {
            if (col.wrap == qint64(WrapType::bottom)) {
                bottom(i, col);
            } else if (col.wrap == qint64(WrapType::expand)) {
                expandRow(packageFieldStr(col, entry, &noSums), col);
                cells.append(tableCell(QString(), col));
            } else {
                cells.append(tableCell(packageFieldStr(col, entry, &noSums), col));
            }
        } else if (style == kLineLevel || style == kPivot) {
            cells.append(tableCell(lineValues(col, entry), col));
        } else if (style == kGoodsLevel) {
            const Json &value = member(entry, col.key);
            if (col.key == kPhoto) {
                cells.append(co_await photoCell(col, entry));
            } else if (col.wrap == qint64(WrapType::bottom)) {
                // Wrapping applies to entry values other than photos. An expand value without text
                // falls through to a normal cell, so no empty row is printed above.
                bottom(i, col);
            } else if (col.wrap == qint64(WrapType::expand) && hasText(value)) {
                expandRow(plainText(value), col);
                cells.append(tableCell(QString(), col));
            } else {
                cells.append(tableCell(formatPrint(value, col.formatType), col));
            }
        }
    }
    attachStateStr(cells, entry);
    tableRows.append(addTableRow(std::move(cells), row));
    for (const qsizetype i : std::as_const(bottoms)) {
        const PrtTemplateDataRowField &col = tableFields.at(i);
        const QString text = col.title.value_or(QString()) + QStringLiteral("：") + plainText(member(entry, col.key));
        tableRows.append(addTableRow({tableCell(text, col)}, row));
    }
}

QCoro::Task<void> PrintModel::buildDetailEntry(const PrintRow &row, TableBuild &b, Json &entry)
{
    // The entry is its own single line when the table names no line list.
    Json own = Json::array();
    // With no sub list the entry is copied into own and the batch split works on that copy.
    // Otherwise lines points into the entry itself, so the split lines stay in the caller's data.
    Json *lines = &own;
    if (b.subEntity.trimmed().isEmpty()) {
        own.push_back(entry);
    } else {
        if (!entry.is_object())
            co_return;
        const auto it = entry.find(b.subEntity.toStdString());
        if (it == entry.end() || !it->is_array())
            co_return;
        lines = &*it;
    }
    expandBatches(*lines);

    // With 0 the entry's own values show on its first line and are blank below; with any other
    // value they repeat. The row number needs exactly 1 to count every line: three lines then get
    // 1, 2, 3.
    const qint64 repeat = row.row.rowTableShowRepeat;
    QList<bool> remembered(tableFields.size(), false);
    QList<qsizetype> bottoms;
    for (qsizetype j = 0; j < qsizetype(lines->size()); ++j) {
        const Json &line = (*lines)[std::size_t(j)];
        const bool first = j == 0;
        QList<PrintCellPtr> cells;
        for (qsizetype i = 0; i < tableFields.size(); ++i) {
            const PrtTemplateDataRowField &col = tableFields.at(i);
            const QString style = styleOf(col);
            QString text;
            if (col.key == kRowNo && (first || repeat == 1)) {
                ++b.rowNo;
                text = numToStr(b.rowNo, {.len = 0});
            } else if (style == kGoodsLevel && subEntityOf(col).isEmpty()) {
                const Json &value = member(entry, col.key);
                if (col.wrap == qint64(WrapType::bottom)) {
                    // The same entry value is met again on each line, so remembered lets it be
                    // noted once and printed once, after the last line.
                    if (hasText(value) && !remembered.at(i)) {
                        remembered[i] = true;
                        bottoms.append(i);
                    }
                } else if (first || repeat != 0) {
                    // A finished photo cell skips the shared text handling at the end of the loop,
                    // which would add a second cell for the column.
                    if (col.key == kPhoto) {
                        cells.append(co_await photoCell(col, entry));
                        continue;
                    }
                    text = formatPrint(value, col.formatType);
                }
            } else if (style == kComposite) {
                if (first || repeat != 0)
                    text = packageFieldStr(col, entry, &line);
            } else if (col.pivotKey == kJoin) {
                text = joinedList(member(line, col.key));
            } else {
                text = formatPrint(member(line, col.key), col.formatType);
            }
            // The text moves to a row of its own above the line, and the cleared cell still goes
            // in to hold the column's place.
            if (col.wrap == qint64(WrapType::expand) && !text.isEmpty()) {
                tableRows.append(addTableRow({tableCell(text, col)}, row));
                text.clear();
            }
            cells.append(tableCell(text, col));
        }
        // The mark follows the state of the line, not of the entry, so lines of one entry can be
        // marked differently.
        attachStateStr(cells, line);
        tableRows.append(addTableRow(std::move(cells), row));
    }
    for (const qsizetype i : std::as_const(bottoms)) {
        const PrtTemplateDataRowField &col = tableFields.at(i);
        const QString text = col.title.value_or(QString()) + QStringLiteral("：") + plainText(member(entry, col.key));
        tableRows.append(addTableRow({tableCell(text, col)}, row));
    }
}

void PrintModel::placePendingLines(const PrintRow &row)
{
    if (pendingLines.isEmpty())
        return;
    const QList<PendingLine> pending = pendingLines;
    const qsizetype rowCount = tableRows.size();
    // Maps a row's index to its position in the finished table, which the border rules have
    // shifted. The first row with an index wins, and a pending line whose index is not found is
    // dropped.
    QHash<int, qsizetype> firstAt;
    firstAt.reserve(rowCount);
    for (qsizetype i = 0; i < rowCount; ++i)
        if (!firstAt.contains(tableRows.at(i).rowIndex))
            firstAt.insert(tableRows.at(i).rowIndex, i);

    // Made last first, as each would be inserted directly under its row.
    QList<PrintRow> made;
    QList<qsizetype> under;
    made.reserve(pending.size());
    under.reserve(pending.size());
    for (qsizetype k = pending.size() - 1; k >= 0; --k) {
        const auto it = firstAt.constFind(pending.at(k).idx);
        if (it == firstAt.cend())
            continue;
        made.append(addTableRow(pending.at(k).cells, row, {.rowIndex = -1}));
        under.append(*it);
    }
    if (made.isEmpty())
        return;

    // Slots of the made rows grouped by the row they follow, each group in line order.
    QList<qsizetype> start(rowCount + 1, 0);
    // A counting sort: after the sums, the lines under row i fill the slots start[i] up to start[i
    // + 1]. With three rows and lines p0 and p1 under row 0 and p2 under row 2, start is 0, 2, 2,
    // 3.
    for (const qsizetype at : std::as_const(under))
        ++start[at + 1];
    for (qsizetype i = 0; i < rowCount; ++i)
        start[i + 1] += start[i];
    QList<qsizetype> order(made.size());
    QList<qsizetype> filled(rowCount, 0);
    // made is in reverse, so walking it backwards restores the line order within a group. In the
    // same example the table becomes row 0, p0, p1, row 1, row 2, p2.
    for (qsizetype m = made.size() - 1; m >= 0; --m) {
        const qsizetype at = under.at(m);
        order[start.at(at) + filled[at]++] = m;
    }

    QList<PrintRow> out;
    out.reserve(rowCount + made.size());
    for (qsizetype i = 0; i < rowCount; ++i) {
        out.append(std::move(tableRows[i]));
        for (qsizetype s = start.at(i); s < start.at(i + 1); ++s)
            out.append(std::move(made[order.at(s)]));
    }
    tableRows = std::move(out);
}
