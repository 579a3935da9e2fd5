/*
 * Handles the grid state around a cell's item list or calendar. Opening makes the cell current,
 * and the later choice acts on whichever cell is current then, so the open call has to come before
 * chooseSelectItem or pickDate. Both report through the submitted callback if one is set.
 */
#include "widgets/grid/data_grid/helper/data_column_pickers.h"

#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

namespace {
void makeCurrent(DataGridStateManager &g, DataCell *cell)
{
    // The row is found by address, so the index is its place in refRows, not a number stored in
    // the row.
    const int rowIdx =
        g.rowState().refRows().indexWhere([&](const DataRowPtr &r) { return cell && r.get() == cell->row(); });
    g.cellState().setCurrentCell(cell, rowIdx, true);
}

void submitCurrent(DataGridStateManager &g, const QVariant &value)
{
    CellState &cs = g.cellState();
    if (const auto &cb = g.gridState().callbacks().onCellSubmitted)
        cb(DataGridOnCellSubmittedEvent{cs.currentColumn(), cs.currentRow(), cs.currentCell(), value});
}
} // namespace

bool DataColumnPickers::openSelectList(DataGridStateManager &grid, DataCell *cell)
{
    if (!grid.gridState().callbacks().onGetSelectColumnListCallback || !cell)
        return false;
    makeCurrent(grid, cell);
    return true;
}

void DataColumnPickers::chooseSelectItem(DataGridStateManager &grid, const QVariantMap &item)
{
    submitCurrent(grid, item);
    grid.editingState().setEditing(false);
}

std::optional<QDate> DataColumnPickers::openDateDialog(DataGridStateManager &grid, DataCell *cell, const QDate &today)
{
    if (!cell || !cell->column())
        return std::nullopt;
    makeCurrent(grid, cell);
    // Editing starts before the text is read, so it is on even when an empty cell answers none.
    grid.editingState().setEditing(true);
    const QString text = gridIsNone(cell->value()) ? QString() : gridValueText(cell->value());
    if (text.isEmpty())
        return std::nullopt;
    const auto read = gridStrToDate(text, cell->column()->type->format().value_or(gridFormats().dateFormat));
    return read ? read->date() : today;
}

void DataColumnPickers::pickDate(DataGridStateManager &grid, const QDate &date)
{
    DataCell *cell = grid.cellState().currentCell();
    if (!cell || !cell->column())
        return;
    const QString pattern = cell->column()->type->format().value_or(gridFormats().dateFormat);
    // The cell is written first because the event carries its new text; the move comes last
    // because submitCurrent reads the current cell.
    cell->setValue(gridDateToText(date.startOfDay(), pattern));
    submitCurrent(grid, cell->value());
    grid.keyboardState().setCurrentCellByDirection(DataMoveDirection::Right);
}
