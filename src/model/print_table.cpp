#include "model/print_model.h"

PrintRow PrintModel::addTableRow(QList<PrintCellPtr> cells, const PrintRow &row, const TableRowOpts &opts)
{
    PrintRow out;
    out.row = row.row;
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
        auto blank = std::make_shared<PrintCell>(QString(), cell->field);
        blank->charWidth = cell->charWidth;
        out.append(std::move(blank));
    }
    return out;
}

// Placeholder frame until the table builder lands: clears the build state and gives no rows.
QCoro::Task<QList<PrintRow>> PrintModel::buildTableData(PrintRow &row, Json &moduleList)
{
    Q_UNUSED(row);
    Q_UNUSED(moduleList);
    tableRows.clear();
    pendingLines.clear();
    co_return tableRows;
}
