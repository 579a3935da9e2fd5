// The template editor's rows and the changes it makes to a row's fields. Cells hold copies of
// their fields, and the row its selection, so each change is written to every copy.
#include "model/print_model.h"

#include "util/translate.h"
#include "util/ui_seam.h"

#include <algorithm>
#include <limits>

namespace {

using Field = PrtTemplateDataRowField;

constexpr qint64 kMaxFlex = 127;
constexpr int kWideToastMs = 8000;

const QString kAcross = QStringLiteral("横排展示");
const QString kDetail = QStringLiteral("二级明细");

// A copy of a field that was laid out (the builders write values into it) still names the same
// column by its order and kind.
bool sameColumn(const Field &a, const Field &b)
{
    return a.colOrder && a.colOrder == b.colOrder && a.fieldId == b.fieldId && a.type == b.type && a.key == b.key;
}

qsizetype fieldIndex(const QList<Field> &fields, const Field &field)
{
    const qsizetype exact = fields.indexOf(field);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (sameColumn(fields.at(i), field))
            return i;
    return -1;
}

qsizetype cellIndex(const QList<PrintCellPtr> &cells, const Field &field)
{
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells.at(i) && cells.at(i)->field == field)
            return i;
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells.at(i) && sameColumn(cells.at(i)->field, field))
            return i;
    return -1;
}

qsizetype selectedIndex(const PrintRow &r)
{
    return r.row.selectField ? fieldIndex(r.row.field, *r.row.selectField) : -1;
}

// Writes the row's field at index i, as changed from before, into its cell and the selection.
void followField(PrintRow &r, qsizetype i, const Field &before)
{
    const Field &now = r.row.field.at(i);
    const qsizetype c = cellIndex(r.cells, before);
    if (c >= 0)
        r.cells[c]->field = now;
    if (r.row.selectField && (*r.row.selectField == before || sameColumn(*r.row.selectField, before)))
        r.row.selectField = now;
}

// Changes the selected field (making sure there is one); false when there is none.
template <class Change> bool changeSelected(PrintRow &r, Change change)
{
    if (!r.setSelectField())
        return false;
    const qsizetype i = selectedIndex(r);
    if (i < 0)
        return false;
    const Field before = r.row.field.at(i);
    change(r.row.field[i]);
    followField(r, i, before);
    return true;
}

// The column indexes of a total entry; other parts of the text are kept as they are.
QStringList colParts(const QString &cols)
{
    return cols.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

TmpDataRowTotal *totalOf(PrintRow &r, const PrintCellPtr &cell)
{
    if (!cell || !r.row.total)
        return nullptr;
    QStringList cols;
    for (const int col : cell->tCols)
        cols << QString::number(col);
    const QString key = cols.join(QLatin1Char(','));
    for (TmpDataRowTotal &total : *r.row.total)
        if (total.cols == key)
            return &total;
    return nullptr;
}

// The editor's row printRow stands for: the very entry, or the one with the same cells or record.
qsizetype editorRowIndex(const QList<PrintRow> &rows, const PrintRow &printRow)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (&rows.at(i) == &printRow)
            return i;
    if (!printRow.cells.isEmpty())
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).cells == printRow.cells)
                return i;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i).row == printRow.row)
            return i;
    return -1;
}

} // namespace

// --- Rows of one template row ---------------------------------------------------------------

bool PrintRow::setSelectField()
{
    if (selectedIndex(*this) >= 0)
        return true;
    if (row.field.size() == 1) {
        row.selectField = row.field.first();
        return true;
    }
    uiToastAtTop(tt(QStringLiteral("请在上面先点选择列")));
    return false;
}

int PrintRow::getAvgFlexValue(const QList<PrintCellPtr> &cells)
{
    if (cells.isEmpty())
        return 1;
    qint64 sum = 0;
    for (const PrintCellPtr &cell : cells)
        if (cell)
            sum += cell->field.flexValue;
    return int(std::max<qint64>(1, sum / cells.size()));
}

void PrintRow::addField(const QString &type, AddFieldOpts opts)
{
    for (const PrintCellPtr &cell : cells)
        if (cell && cell->field.colOrder)
            maxColOrder = std::max(maxColOrder, int(*cell->field.colOrder));

    const PrtFieldDataFieldList catalogue = opts.field.value_or(PrtFieldDataFieldList{});
    Field f;
    f.fieldId = catalogue.id;
    f.align = opts.align;
    f.colOrder = ++maxColOrder;
    f.entity = catalogue.entity;
    f.subEntity = catalogue.subEntity;
    f.flexValue = opts.flexValue.value_or(getAvgFlexValue(cells));
    f.key = catalogue.key;
    f.pivotKey = catalogue.pivotKey;
    f.style = opts.style ? opts.style : catalogue.style;
    f.type = type;
    f.title = catalogue.title.value_or(QString());
    f.value = opts.value.value_or(QString());
    f.exValue = opts.exValue.value_or(QString());
    f.height = opts.height;
    f.width = opts.width;
    f.exKey = catalogue.exKey;

    auto cell = std::make_shared<PrintCell>(f.value, f);
    cell->bytes = std::move(opts.bytes);
    cell->fileKey = opts.fileKey.value_or(QString());

    const qsizetype selected = selectedIndex(*this);
    const qsizetype at = selected >= 0 ? selected + 1 : row.field.size();
    if (selected >= 0) {
        const qsizetype c = cellIndex(cells, row.field.at(selected));
        row.field.insert(at, f);
        cells.insert(c >= 0 ? c + 1 : cells.size(), cell);
    } else {
        row.field.append(f);
        cells.append(cell);
    }
    row.selectField = f;

    const QList<Field> before = row.field;
    for (qsizetype i = 0; i < row.field.size(); ++i)
        row.field[i].colOrder = i;
    for (qsizetype i = 0; i < row.field.size(); ++i)
        followField(*this, i, before.at(i));
    // Renumbered, a later field of the same kind may carry the new one's old number: the
    // selection is the new field by its place, not by a match.
    row.selectField = row.field.at(at);
    changed = true;
}

void PrintRow::addField(const QString &type)
{
    addField(type, AddFieldOpts{});
}

void PrintRow::removeField(const PrtTemplateDataRowField &removed)
{
    const Field field = removed; // it may be the very entry that goes
    const qsizetype i = fieldIndex(row.field, field);
    const bool wasSelected = i >= 0 && selectedIndex(*this) == i;
    if (i >= 0)
        row.field.removeAt(i);
    if (wasSelected) {
        if (row.field.isEmpty())
            row.selectField.reset();
        else
            row.selectField = row.field.last();
    }

    const qsizetype column = cellIndex(cells, field);
    cells.removeIf([&field](const PrintCellPtr &cell) {
        return cell && (cell->field == field || sameColumn(cell->field, field));
    });

    // The totals name columns by position: the removed one leaves them and the later ones move
    // up, so no total stays under a column it did not cover.
    const qsizetype gone = column >= 0 ? column : i;
    if (row.total && gone >= 0) {
        QList<TmpDataRowTotal> kept;
        for (TmpDataRowTotal total : *row.total) {
            QStringList cols;
            for (const QString &part : colParts(total.cols)) {
                bool isNumber = false;
                const int col = part.trimmed().toInt(&isNumber);
                if (!isNumber)
                    cols << part;
                else if (col < gone)
                    cols << QString::number(col);
                else if (col > gone)
                    cols << QString::number(col - 1);
            }
            if (cols.isEmpty())
                continue;
            total.cols = cols.join(QLatin1Char(','));
            kept.append(std::move(total));
        }
        row.total = std::move(kept);
    }
    changed = true;
}

void PrintRow::moveSelectField(bool forward)
{
    if (!setSelectField())
        return;
    const qsizetype i = selectedIndex(*this);
    if (i < 0)
        return;
    const qsizetype j = forward ? i - 1 : i + 1;
    if (j >= 0 && j < row.field.size()) {
        const Field mine = row.field.at(i);
        const Field other = row.field.at(j);
        const qsizetype c = cellIndex(cells, mine);
        const qsizetype d = cellIndex(cells, other);
        std::swap(row.field[i].colOrder, row.field[j].colOrder);
        if (c >= 0)
            cells[c]->field = row.field.at(i);
        if (d >= 0)
            cells[d]->field = row.field.at(j);
        row.selectField = row.field.at(i);
        row.field.move(i, j);
        const qsizetype to = forward ? c - 1 : c + 1;
        if (c >= 0 && to >= 0 && to < cells.size())
            cells.move(c, to);
    }
    changed = true;
}

void PrintRow::setSelectFieldAlign(int align)
{
    if (changeSelected(*this, [align](Field &f) { f.align = align; }))
        changed = true;
}

void PrintRow::setSelectFieldWrap(WrapType wrapType)
{
    changeSelected(*this, [wrapType](Field &f) { f.wrap = qint64(wrapType); });
}

void PrintRow::setSelectFieldWidthScale(double scale)
{
    if (changeSelected(*this, [scale](Field &f) { f.widthScale = scale; }))
        changed = true;
}

void PrintRow::setSelectFieldHeightScale(double scale)
{
    if (changeSelected(*this, [scale](Field &f) { f.heightScale = scale; }))
        changed = true;
}

void PrintRow::setSelectFiledWide(bool wider)
{
    if (!setSelectField())
        return;
    const qsizetype i = selectedIndex(*this);
    if (i < 0)
        return;
    if (wider && row.field.at(i).flexValue >= kMaxFlex) {
        uiToast(tt(QStringLiteral("本列已经超过最大宽度比，请通过减少其他列的宽度来调节")), kWideToastMs);
        return;
    }
    changeSelected(*this, [wider](Field &f) {
        if (wider)
            ++f.flexValue;
        else if (f.flexValue > 1)
            --f.flexValue;
    });
    changed = true;
}

void PrintRow::toggleSelectFieldDoubleWidth()
{
    changeSelected(*this, [](Field &f) {
        if (f.width == 0)
            f.width = 1;
        else if (f.width > 0)
            --f.width;
    });
}

void PrintRow::toggleSelectFieldDoubleHeight()
{
    int height = rowHeight;
    changeSelected(*this, [&height](Field &f) {
        if (f.height > 0) {
            --f.height;
            height = 0;
        } else {
            ++f.height;
            height = 1;
        }
    });
    rowHeight = height;
}

void PrintRow::toggleSelectFiledPivot()
{
    const qsizetype selected = selectedIndex(*this);
    if (selected < 0)
        return;
    for (qsizetype i = 0; i < row.field.size(); ++i) {
        const Field before = row.field.at(i);
        const QString style = before.style.value_or(QString());
        if (i == selected)
            row.field[i].style = style == kAcross ? kDetail : kAcross;
        else if (style == kAcross)
            row.field[i].style = kDetail;
        else
            continue;
        followField(*this, i, before);
    }
}

void PrintRow::toggleFirstRowHeight()
{
    row.firstRowHeight = row.firstRowHeight.optional().value_or(0) == 0 ? 1 : 0;
}

void PrintRow::toggleRowTableShowRepeat()
{
    row.rowTableShowRepeat = row.rowTableShowRepeat == 0 ? 1 : 0;
}

void PrintRow::setTableBorder(TableBorderStyle borderStyle)
{
    row.rowTableBorder = qint64(borderStyle);
}

void PrintRow::setSelectTotalFieldAlign(int align, const PrintCellPtr &cell)
{
    if (TmpDataRowTotal *total = totalOf(*this, cell))
        total->align = align;
}

void PrintRow::setSelectTotalFieldWrap(WrapType wrapType, const PrintCellPtr &cell)
{
    if (TmpDataRowTotal *total = totalOf(*this, cell))
        total->wrap = qint64(wrapType);
}

// --- The editor's rows ----------------------------------------------------------------------

void PrintModel::buildTemplateRowList()
{
    templateMode = true;
    templateRows.clear();
    for (const PrtTemplateDataRow &tRow : printTemplate().row) {
        PrintRow printRow;
        printRow.row = tRow;
        printRow.rowImage = tRow.rowImage.value_or(QString());
        QList<PrintCellPtr> cells;
        for (const PrtTemplateDataRowField &field : tRow.field)
            cells.append(std::make_shared<PrintCell>(field.title ? *field.title : field.value, field));
        buildPrintRow(std::move(cells), printRow);
        templateRows.append(std::move(printRow));
    }
}

void PrintModel::insertTemplateRow(QList<PrintCellPtr> cells, PrintRow printRow)
{
    buildPrintRow(std::move(cells), printRow, printRow.rowHeight);
    templateRows.append(std::move(printRow));
    // A row without an order (the editor numbers them first) stays behind the numbered ones.
    std::stable_sort(templateRows.begin(), templateRows.end(), [](const PrintRow &a, const PrintRow &b) {
        return a.row.rowOrder.value_or(std::numeric_limits<qint64>::max()) <
               b.row.rowOrder.value_or(std::numeric_limits<qint64>::max());
    });
    emit changed();
}

void PrintModel::editTemplateRow(PrintRow &printRow)
{
    if (printRow.cells.isEmpty()) {
        deletePrintRow(printRow);
        return;
    }
    // The row keeps the height its fields gave it.
    buildPrintRow(printRow.cells, printRow, printRow.rowHeight);
    const qsizetype i = editorRowIndex(templateRows, printRow);
    if (i >= 0 && &templateRows.at(i) != &printRow)
        templateRows[i] = printRow;
    emit changed();
}

void PrintModel::deletePrintRow(const PrintRow &printRow)
{
    const qsizetype i = editorRowIndex(templateRows, printRow);
    if (i >= 0)
        templateRows.removeAt(i);
    emit changed();
}

void PrintModel::relayoutTemplateRows()
{
    templateMode = true;
    for (PrintRow &printRow : templateRows) {
        // A laid-out cell holds its first line cut to the old width; its whole text is kept
        // beside it, so the text cells start again from that. Pictures keep what they hold.
        for (const PrintCellPtr &cell : printRow.cells) {
            const QString type = cell ? cell->field.type.value_or(QString()) : QString();
            if (!cell || type == QLatin1String("image") || type == QLatin1String("qrcode"))
                continue;
            if (!cell->text.isEmpty())
                cell->value = cell->text;
            cell->lines.clear();
        }
        buildPrintRow(printRow.cells, printRow, printRow.rowHeight);
    }
    emit changed();
}

QCoro::Task<void> PrintModel::buildExampleTable(PrintRow &printRow, bool refresh)
{
    // The example lines come with the bill's module data; before any bill was laid out in this
    // run they are made here.
    const auto it = moduleData.find("example");
    if (it == moduleData.end() || !it->is_array())
        moduleData["example"] = initExampleData();
    // The builder works on its own copy: module data may be replaced while it awaits.
    Json lines = moduleData["example"];
    tableRows = co_await buildTableData(printRow, lines);
    moduleData["example"] = std::move(lines);
    if (refresh)
        emit changed();
}
