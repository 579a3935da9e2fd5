/*
 * Adds the total row to a finished table and draws its border as rows of box characters.
 * insertTableTotal lays the template's totals over the columns of the last printed row and appends
 * one row to tableRows. insertTableBorderChar must run after it: it rebuilds tableRows with rules
 * in between, recognises the total row by its cell type and opens the joints above merged totals.
 * Both rely on the cells' charWidth, where one rule character stands for two width units.
 */
#include "model/print_model.h"

#include "model/print_table_values.h"

#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/session.h"

#include <cmath>

namespace {

const QString kRun = QStringLiteral("━");
const QString kGridLine = QStringLiteral("网格线");

// insertTableTotal gives this type to the cells it makes, so testing the first cell of a row is
// enough to find the total row.
bool isTotalCell(const PrintCellPtr &cell)
{
    return cell && cell->field.type.value_or(QString()) == QLatin1String("total");
}

// Matches what tabCharCell makes: one cell with the grid line style.
bool isBorderRow(const PrintRow &row)
{
    return row.cells.size() == 1 && row.cells.first()->field.style.value_or(QString()) == kGridLine;
}

// The column positions a total entry covers; an item that is no number counts as 0.
QList<int> totalCols(const TmpDataRowTotal &total)
{
    QList<int> cols;
    for (const QString &item : total.cols.split(QLatin1Char(',')))
        cols.append(int(strToInt(item.trimmed())));
    return cols;
}

// A value of a line read as a plain number; missing, empty or unreadable counts 0.
double numberAt(const Json &line, const QString &key)
{
    const Json &value = print_table::member(line, key);
    if (value.is_number())
        return value.get<double>();
    // Text is trimmed and parsed, so " 12.5 " counts 12.5, while a masked "**" does not parse and
    // counts 0.
    if (value.is_string()) {
        const Result<Decimal> number = Decimal::parse(QString::fromStdString(value.get<std::string>()).trimmed());
        if (number)
            return number->toDouble();
    }
    return 0;
}

// The sum of key over every goods line of the bill, or over every line of their sub lists.
double goodsSum(const Json &goods, const QString &subEntity, const QString &key)
{
    if (key.isEmpty() || !goods.is_array())
        return 0;
    double sum = 0;
    const auto add = [&sum, &key](const Json &line) {
        // A value too large for a double is left out rather than spoiling the whole sum.
        if (const Result<Decimal> next = NumUtil::addDec(sum, numberAt(line, key)))
            sum = next->toDouble();
    };
    for (const Json &line : goods) {
        // With a sub list named, the goods line's own value is not added, just those of its items:
        // lists with 2 and 3, and with 4, sum to 9. A goods line without such a list adds nothing.
        if (subEntity.isEmpty()) {
            add(line);
            continue;
        }
        if (!line.is_object())
            continue;
        const auto list = line.find(subEntity.toStdString());
        if (list != line.end() && list->is_array())
            for (const Json &item : *list)
                add(item);
    }
    return sum;
}

} // namespace

QString PrintModel::formatTotalPrint(const Json &value, const QString &formatType)
{
    // A missing value prints as nothing and never reaches the rounding functions. A format type
    // not named below ends in the plain number format.
    if (value.is_null())
        return QString();
    if (formatType == QLatin1String("qty"))
        return roundToQty(value, {.emptyZero = true});
    if (formatType == QLatin1String("total") || formatType == QLatin1String("currency"))
        return roundToTotal(value, {.emptyZero = true});
    if (formatType == QLatin1String("price"))
        return roundToPrice(value, {.emptyZero = true});
    if (formatType == QLatin1String("discount"))
        return roundToDiscount(value, true);
    return numToStr(value, {.emptyZero = true});
}

QString PrintModel::getHorzTableChar(const QList<PrintCellPtr> &cells, const QString &left, const QString &run,
                                     const QString &right, const QString &cross)
{
    if (cells.isEmpty())
        return QString();
    QString text = left;
    // A joint stands between two cells and one run character covers two width units. Widths 8 and
    // 6 with ┣, ╋ and ┫ give "┣━━━━╋━━━┫", ten characters. An odd width loses its last unit and a
    // negative one counts 0.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += cross;
        text += run.repeated(std::max(cells.at(i)->charWidth, 0) / 2);
    }
    return text + right;
}

PrintCellPtr PrintModel::tabCharCell(const QString &text)
{
    PrtTemplateDataRowField field;
    // isBorderRow knows a rule by this style, so it must stay the same constant.
    field.style = kGridLine;
    field.type = QStringLiteral("text");
    field.value = text;
    field.align = 0;
    field.colOrder = 0;
    field.flexValue = 1;
    field.wrap = 0;
    field.width = 0;
    field.height = 0;
    field.weight = 0;
    field.widthScale = 1;
    field.heightScale = 1;
    return std::make_shared<PrintCell>(text, std::move(field));
}

// Marks where the columns above end on a merged total cell. The rule is drawn from the total row
// and has no joint inside such a cell, so the positions are worked out from cells, the columns of
// the table above.
QString PrintModel::mergeTotalTabChar(const QString &rule, const QList<PrintCellPtr> &cells,
                                      const QList<TmpDataRowTotal> &totals)
{
    QString merged = rule;
    for (const TmpDataRowTotal &total : totals) {
        QList<int> cols = totalCols(total);
        if (cols.size() < 2)
            continue;
        // The joint behind the last covered column is a real border between two total cells and
        // stays as drawn; a total over a single column has nothing to open.
        cols.removeLast();
        for (const int c : std::as_const(cols)) {
            if (c < 0)
                continue;
            int units = 0;
            // Each column takes its width plus 2 units for the joint before it. With widths 8 and
            // 6, column 0 gives 10 units and so position 5, its right joint. Counting both columns
            // gives 18 units and position 9, the right end of the ten-character rule, which the
            // test below leaves alone.
            for (qsizetype j = 0; j <= c && j < cells.size(); ++j)
                units += cells.at(j)->charWidth + 2;
            // The two ends of the rule stay corners.
            const int p = units / 2;
            if (p > 0 && p < merged.size() - 1)
                merged[p] = QChar(u'┻');
        }
    }
    return merged;
}

void PrintModel::insertTableTotal(const PrintRow &row, const QString &pivotKey)
{
    if (!row.row.total)
        return;
    const QList<TmpDataRowTotal> &totals = *row.row.total;

    // A single-cell last row (a bottom row, a layered detail row) would give a one-column total
    // row; it takes the columns of the table's last row of several cells instead, so that it
    // lines up with tableCells.
    if (lastFieldCells.size() == 1) {
        for (auto it = tableRows.crbegin(); it != tableRows.crend(); ++it) {
            if (it->cells.size() > 1) {
                lastFieldCells = it->cells;
                break;
            }
        }
    }
    // A copy is kept because addTableRow at the end builds another row, and the loop must go on
    // seeing the columns chosen here.
    const QList<PrintCellPtr> columns = lastFieldCells;
    if (columns.isEmpty())
        return;

    QList<QList<int>> entryCols;
    entryCols.reserve(totals.size());
    for (const TmpDataRowTotal &total : totals)
        entryCols.append(totalCols(total));
    // A column spread across the sizes prints as several cells, so a total may cover any printed
    // column, not only the table's own count of columns.
    const int lastTableCol = int(std::max(tableFields.size(), columns.size())) - 1;

    QList<PrintCellPtr> cells;
    std::optional<qsizetype> previous; // the entry of the column before
    bool pivotReached = false;
    for (int i = 0; i < columns.size(); ++i) {
        const PrtTemplateDataRowField &column = columns.at(i)->field;
        qsizetype found = -1;
        // The first entry that covers the column wins when several name it.
        for (qsizetype k = 0; k < entryCols.size() && found < 0; ++k)
            if (entryCols.at(k).contains(i))
                found = k;

        // A column without a total still gets a cell, so the row lines up with the table. It shows
        // "+" as a place to add a total, until an uncovered pivot column is reached; from there on
        // such cells are blank.
        if (found < 0) {
            previous.reset();
            if (!pivotKey.isEmpty() && column.pivotKey == pivotKey)
                pivotReached = true;
            PrtTemplateDataRowField field;
            field.type = QStringLiteral("total");
            field.fieldId = column.fieldId;
            field.title = column.title;
            field.key = column.key;
            field.exKey = column.exKey;
            field.align = 1;
            field.height = 0;
            field.wrap = 0;
            field.width = 0;
            field.style = pivotReached ? QStringLiteral("空文本") : QStringLiteral("添加合计");
            field.value = pivotReached ? QString() : QStringLiteral("+");
            cells.append(std::make_shared<PrintCell>(QString(), std::move(field), QList<int>{i}));
            continue;
        }

        const TmpDataRowTotal &total = totals.at(found);
        // Neighbouring columns of one entry share the cell made for the first of them: an entry
        // over 1, 2 and 3 makes its cell at column 1 and skips the other two.
        const bool samePrevious = previous == found;
        previous = found;
        if (samePrevious && !cells.isEmpty()) {
            const PrtTemplateDataRowField &last = cells.last()->field;
            if (last.fieldId == total.fieldId || last.exKey == total.exKey)
                continue;
        }

        // The cell records all the columns it spans, but positions outside the table are left out:
        // "1,2,9" in a table of four columns keeps 1 and 2.
        QList<int> tCols;
        for (const int c : entryCols.at(found))
            if (c >= 0 && c <= lastTableCol)
                tCols.append(c);

        Json value;
        // Goods is a list and is summed line by line; any other entity is read as one object that
        // already holds the value under the key.
        const Json &module = print_table::member(moduleData, total.entity);
        if (total.entity == QLatin1String("goods"))
            value = goodsSum(module, total.subEntity, total.key);
        else
            value = print_table::member(module, total.key);

        PrtTemplateDataRowField field;
        field.type = QStringLiteral("total");
        field.style = total.capital == 1 ? QStringLiteral("中文大写") : QStringLiteral("普通文本");
        field.fieldId = total.fieldId;
        field.title = total.title;
        field.exValue = total.exValue;
        field.key = total.key;
        field.exKey = total.exKey;
        field.wrap = total.wrap;
        field.align = column.align;
        field.weight = 0;
        field.height = 0;
        field.width = 0;
        field.value = total.entity.isEmpty() ? QString() : formatTotalPrint(value, total.formatType);
        auto cell = std::make_shared<PrintCell>(total.title.value_or(QString()), std::move(field), std::move(tCols));
        // A total in capitals also carries its amount as a number next to the formatted text. An
        // entry without an entity has no value to carry.
        if (total.capital == 1 && !total.entity.isEmpty())
            cell->amount = printedAmount(value, total.formatType);
        cells.append(std::move(cell));
    }

    // Numbered at the end because merged cells make the position in this row differ from the table
    // column: four columns with one total over two of them give cells 0, 1 and 2.
    for (qsizetype i = 0; i < cells.size(); ++i)
        cells.at(i)->field.colOrder = i;
    tableRows.append(addTableRow(std::move(cells), row));
}

void PrintModel::insertTableBorderChar(const PrintRow &row)
{
    const qint64 style = row.row.rowTableBorder;
    const bool known = style == qint64(TableBorderStyle::LINE) || style == qint64(TableBorderStyle::HEAD) ||
                       style == qint64(TableBorderStyle::FULL);
    if (tableRows.isEmpty() || !known || tableFields.isEmpty())
        return;
    // Taken before the rows are moved out below, since the rules made by across follow the columns
    // of the first row.
    tableCells = tableRows.first().cells;
    const bool belowFirst = row.row.rowTableHideTitle.has_value() && !*row.row.rowTableHideTitle;

    // Rules get index -1 so that placePendingLines does not take one for a row of the table. The
    // start and end flags mark the outer rules.
    const auto rule = [this, &row](const QString &text, bool start = false, bool end = false) {
        return addTableRow({tabCharCell(text)}, row, {.endTableLine = end, .rowIndex = -1, .startTableLine = start});
    };
    const auto across = [this](const QString &left, const QString &right, const QString &cross) {
        return getHorzTableChar(tableCells, left, kRun, right, cross);
    };

    // The rows are moved into a new list in one pass: inserting rule after rule would move the
    // rest of the table each time.
    QList<PrintRow> rows = std::move(tableRows);
    // addTableRow is a member working on the same object, so tableRows is put into a definite
    // empty state before the rules are built.
    tableRows = QList<PrintRow>();
    QList<PrintRow> out;
    out.reserve(rows.size() * (style == qint64(TableBorderStyle::FULL) ? 2 : 1) + 4);

    // This style draws plain lines without corners or joints, as wide as maxCharLength, around the
    // table, below the title row and around layered head rows.
    if (style == qint64(TableBorderStyle::LINE)) {
        const QString text = kRun.repeated(std::max(maxCharLength, 0) / 2);
        out.append(rule(text));
        out.append(std::move(rows[0]));
        if (belowFirst)
            out.append(rule(text));
        for (qsizetype k = 1; k < rows.size(); ++k) {
            const bool head = rows.at(k).levelHeadRow;
            if (head)
                out.append(rule(text));
            out.append(std::move(rows[k]));
            if (head)
                out.append(rule(text));
        }
        out.append(rule(text));
        // The last two rows are now the total row and the closing rule, so inserting at size - 2
        // puts a rule right above the total: with six rows it goes in at 4.
        if (row.row.total)
            out.insert(std::max<qsizetype>(out.size() - 2, 0), rule(text));
        tableRows = std::move(out);
        return;
    }

    if (style == qint64(TableBorderStyle::HEAD)) {
        out.append(rule(across(QStringLiteral("┏"), QStringLiteral("┓"), QStringLiteral("┳")), true));
        out.append(std::move(rows[0]));
        if (belowFirst)
            out.append(rule(across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("╋"))));
        const QString open = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("┳"));
        const QString close = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("┻"));
        const QString cross = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("╋"));
        for (qsizetype k = 1; k < rows.size(); ++k) {
            // A row flagged both as layered head and as pivot head is framed once, in the layered
            // form.
            const bool level = rows.at(k).levelHeadRow;
            const bool pivot = !level && rows.at(k).horzHeadRow;
            if (level || pivot)
                out.append(rule(level ? open : cross));
            out.append(std::move(rows[k]));
            if (level || pivot)
                out.append(rule(level ? close : cross));
        }
    } else {
        out.append(rule(across(QStringLiteral("┏"), QStringLiteral("┓"), QStringLiteral("┳")), true));
        const QString below = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("┻"));
        const QString above = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("┳"));
        const QString cross = across(QStringLiteral("┣"), QStringLiteral("┫"), QStringLiteral("╋"));
        // Below a layered head or group row the bars of its columns end; below a layered detail
        // row they start again.
        bool afterDetail = false;
        for (qsizetype k = 0; k < rows.size(); ++k) {
            // The kind of rule depends on the rows on both sides, and a detail row below takes
            // precedence. For head, detail, head the rules are the ┻ form and then the ┳ form.
            const bool detail = rows.at(k).levelDetailRow;
            if (k > 0)
                out.append(rule(detail ? below : afterDetail ? above : cross));
            afterDetail = detail;
            out.append(std::move(rows[k]));
        }
    }
    // Has to be read before the closing rule is appended, while the last row is still a table row.
    // Under a layered detail row no bars arrive, so the joints are drawn as plain run.
    const QString bottomCross = out.last().levelDetailRow ? kRun : QStringLiteral("┻");

    qsizetype totalAt = -1;
    for (qsizetype i = 0; i < out.size() && totalAt < 0; ++i)
        if (!out.at(i).cells.isEmpty() && isTotalCell(out.at(i).cells.first()))
            totalAt = i;
    QList<PrintCellPtr> reference = tableCells;
    // A total row has its own, possibly merged, cells, so the closing rule follows those instead
    // of the table's columns.
    if (totalAt >= 0) {
        reference = out.at(totalAt).cells;
        const QString merged = mergeTotalTabChar(
            getHorzTableChar(reference, QStringLiteral("┣"), kRun, QStringLiteral("┫"), QStringLiteral("╋")),
            tableCells, row.row.total.value_or(QList<TmpDataRowTotal>()));
        // The head style has drawn nothing above the total, so the merged rule is inserted before
        // the last row. The full style already has a rule between the last two rows: with head,
        // line and total, out holds six rows and the one at 4 is replaced.
        if (style == qint64(TableBorderStyle::HEAD)) {
            if (row.row.total)
                out.insert(out.size() - 1, rule(merged));
        } else if (out.size() >= 3 && isBorderRow(out.at(out.size() - 2)) && !out.at(out.size() - 2).startTableLine) {
            // The plain rule above the total row gives way to the merged one.
            out[out.size() - 2] = rule(merged);
        }
    }
    out.append(
        rule(getHorzTableChar(reference, QStringLiteral("┗"), kRun, QStringLiteral("┛"), bottomCross), false, true));
    tableRows = std::move(out);
}
