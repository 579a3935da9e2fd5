/*
 * Tracks the grid's current cell and answers questions about moving to cells and editing them. The
 * current cell is held as its row plus the cell's key, while its position is stored separately as
 * a display column and a shown row index. Sorting, filtering or hiding can make that position
 * stale, so updateCurrentCellPosition has to run after such changes to recompute it or drop the
 * cell. Selecting a cell also submits the old one, clears the selection and resets editing.
 */
#include "widgets/grid/data_grid/manager/state/cell_state.h"

#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QRegularExpression>

DataCell *CellState::currentCell() const
{
    if (!m_cellRow)
        return nullptr;
    // The cell is looked up by key on each call instead of keeping a pointer, so a cell that has
    // left the row gives null and not a dangling address.
    for (DataCell &c : m_cellRow->cells()) {
        if (c.key() == m_cellKey)
            return &c;
    }
    return nullptr;
}

void CellState::setCurrentCell(DataCell *cell, std::optional<int> rowIdx, bool notify)
{
    if (!cell || !rowIdx)
        return;
    const int shown = m_g.shownRowCount();
    if (shown == 0 || *rowIdx < 0 || *rowIdx > shown - 1)
        return;
    // Choosing the current cell again does nothing, even with another rowIdx; a moved row is
    // handled by updateCurrentCellPosition.
    if (m_cellRow && m_cellKey == cell->key())
        return;
    const DataGridCallbacks &cb = m_g.gridState().callbacks();
    DataCell *old = currentCell();
    DataRowPtr oldRow = currentRow();
    // The old cell is submitted before any member changes, because currentRow and currentColumn
    // still have to describe it. This happens during editing, and for cells that aren't read-only.
    if (old && oldRow && cb.onCellSubmitted && m_g.editingState().isEditing()) {
        DataColumnPtr column = currentColumn();
        if (column && !column->readOnly && !column->checkReadOnly(oldRow.get(), old))
            cb.onCellSubmitted(DataGridOnCellSubmittedEvent{column, oldRow, old, old->value()});
    }
    DataRowPtr newRow = cell->row() ? cell->row()->shared_from_this() : nullptr;
    // The callback runs before the switch, so currentCell() called inside it still returns the old
    // cell.
    if (cb.onSelectedCell)
        cb.onSelectedCell(DataGridOnSelectedCellEvent{newRow});
    m_cellRow = newRow;
    m_cellKey = cell->key();
    // The column part stays empty if the cell isn't found among the shown columns of that row.
    m_position = DataGridCellPosition{columnIdxByCellKeyAndRowIdx(cell->key(), *rowIdx), *rowIdx};
    m_g.selectingState().clearCurrentSelecting(false);
    // Editing is reset after the new cell is stored, so it applies to the new cell and not the one
    // being left.
    m_g.editingState().setEditing(m_g.editingState().autoEditing(), false);
    if (notify)
        m_g.notifyListeners();
}

// Resets row, key and position together and sends no notification; that is left to the caller.
void CellState::clearCurrentCell()
{
    if (!m_cellRow && !m_position)
        return;
    m_cellRow.reset();
    m_cellKey = 0;
    m_position.reset();
}

// An empty position clears the current cell as well. A position outside the shown rows or columns
// is ignored and the old one stays.
void CellState::setCurrentCellPosition(std::optional<DataGridCellPosition> position)
{
    if (position == m_position)
        return;
    if (!position) {
        clearCurrentCell();
        return;
    }
    if (isInvalidCellPosition(position))
        return;
    m_position = position;
}

// Recomputes the position from the held row and key. If sorting moves the row from index 3 to 5,
// the position follows to 5. If the row or column is no longer shown, no position is found and the
// current cell is cleared.
void CellState::updateCurrentCellPosition()
{
    if (!currentCell()) {
        if (m_cellRow)
            clearCurrentCell();
        return;
    }
    // The key lives in exactly one row: look in the current cell's row only.
    const int rowIdx = m_g.rowState().refRows().indexWhere([this](const DataRowPtr &r) { return r == m_cellRow; });
    std::optional<DataGridCellPosition> position;
    if (rowIdx >= 0) {
        if (auto c = columnIdxByCellKeyAndRowIdx(m_cellKey, rowIdx))
            position = DataGridCellPosition{c, rowIdx};
    }
    setCurrentCellPosition(position);
}

std::optional<DataGridCellPosition> CellState::cellPositionByCellKey(DataKey cellKey) const
{
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    const int n = rows.length();
    // Scans the shown rows from the top and tries each shown column, so the cost grows with rows
    // times columns. When the row is known, columnIdxByCellKeyAndRowIdx avoids the scan.
    for (int r = 0; r < n; ++r) {
        if (auto c = columnIdxByCellKeyAndRowIdx(cellKey, r))
            return DataGridCellPosition{c, r};
    }
    return std::nullopt;
}

std::optional<int> CellState::columnIdxByCellKeyAndRowIdx(DataKey cellKey, int rowIdx) const
{
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    if (rowIdx < 0 || rowIdx >= rows.length())
        return std::nullopt;
    const DataRowPtr &row = rows[rowIdx];
    const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    // The result is a place in display order, not an index into refColumns. With order 2, 0, 1, a
    // cell of refColumns[0] gives 1.
    for (size_t pos = 0; pos < order.size(); ++pos) {
        const DataCell *c = row->cellById(columns[order[pos]]->fieldId);
        if (c && c->key() == cellKey)
            return int(pos);
    }
    return std::nullopt;
}

bool CellState::isInvalidCellPosition(const std::optional<DataGridCellPosition> &p) const
{
    // The emptiness tests come first because the later ones dereference the position and its
    // column.
    return !p || !p->columnIdx || *p->columnIdx < 0 || p->rowIdx < 0 || *p->columnIdx >= m_g.shownColumnCount() ||
           p->rowIdx >= m_g.shownRowCount();
}

bool CellState::isCurrentCell(const DataCell *cell) const
{
    // The row is tested too, since a cleared state leaves the key at 0.
    return cell && m_cellRow && cell->key() == m_cellKey;
}

DataCell *CellState::firstCell() const
{
    if (m_g.shownRowCount() == 0 || m_g.shownColumnCount() == 0)
        return nullptr;
    const DataColumnPtr column = m_g.columnState().columnAtDisplay(0);
    return column ? m_g.rowState().refRows()[0]->cellById(column->fieldId) : nullptr;
}

bool CellState::isEditTarget(const DataColumn &column, const DataRow *row)
{
    if (column.hide || column.readOnly || column.frozen != DataColumnFrozen::None || !column.enableEditingMode)
        return false;
    // The per-cell check needs both a row and its cell; without them the column's own flags
    // decide.
    if (column.checkReadOnlyFn && row) {
        if (const DataCell *cell = row->cellById(column.fieldId))
            return !column.checkReadOnlyFn(*row, *cell);
    }
    return true;
}

// Up and Down check the row bounds alone: with 3 shown rows, row 2 can't move down. Left and Right
// need at least one editable column somewhere on that side, so frozen or read-only columns in
// between are passed over.
bool CellState::canMoveCell(const DataGridCellPosition &position, DataMoveDirection direction) const
{
    switch (direction) {
    case DataMoveDirection::Up:
        return position.rowIdx > 0;
    case DataMoveDirection::Down:
        return position.rowIdx < m_g.shownRowCount() - 1;
    case DataMoveDirection::Left:
    case DataMoveDirection::Right: {
        const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
        const DataRowPtr row = getRowByIdx(position.rowIdx);
        // A position without a column is treated as column 0.
        const int from = position.columnIdx.value_or(0);
        if (direction == DataMoveDirection::Left) {
            for (int i = from - 1; i >= 0; --i) {
                if (i < columns.length() && isEditTarget(*columns[i], row.get()))
                    return true;
            }
        } else {
            for (int i = from + 1; i < columns.length(); ++i) {
                if (isEditTarget(*columns[i], row.get()))
                    return true;
            }
        }
        return false;
    }
    }
    return false;
}

bool CellState::canNotMoveCell(const std::optional<DataGridCellPosition> &position, DataMoveDirection direction) const
{
    // Not the plain negation of canMoveCell: a missing position gives false, meaning the move is
    // not reported as blocked.
    return position ? !canMoveCell(*position, direction) : false;
}

bool CellState::canChangeCellValue(const DataColumn &column, const QVariant &newValue, const QVariant &oldValue,
                                   const DataRow *row) const
{
    const DataCell *cell = row ? row->cellById(column.fieldId) : nullptr;
    if (column.checkReadOnly(row, cell))
        return false;
    if (!column.enableEditingMode || m_g.gridState().isSelectMode())
        return false;
    // Values are compared as text, so two values of different types that read the same count as
    // unchanged.
    return gridValueText(newValue) != gridValueText(oldValue);
}

QVariant CellState::filteredCellValue(const DataColumn &column, const QVariant &newValue,
                                      const QVariant &oldValue) const
{
    if (column.type->kind() != DataColumnKind::Time)
        return newValue;
    // Accepts 9:05 and 23:59 and refuses 24:00 or 9:5, in which case the old value is kept.
    // Columns of other kinds pass through unchecked.
    static const QRegularExpression time(QStringLiteral("^([0-1]?\\d|2[0-3]):[0-5]\\d$"));
    return time.match(gridValueText(newValue)).hasMatch() ? newValue : oldValue;
}

std::optional<int> CellState::currentRowIdx() const
{
    return m_position ? std::optional<int>(m_position->rowIdx) : std::nullopt;
}

// Goes by the stored position, whereas currentCell goes by the held row, so the two can disagree
// until updateCurrentCellPosition has run.
DataRowPtr CellState::currentRow() const
{
    if (!m_position || m_g.shownRowCount() == 0)
        return nullptr;
    return getRowByIdx(m_position->rowIdx);
}

DataColumnPtr CellState::currentColumn() const
{
    const DataCell *cell = currentCell();
    // Relies on the link set by initializeRows; a cell without a column gives null.
    return cell && cell->column() ? cell->column()->shared_from_this() : nullptr;
}

std::optional<QString> CellState::currentColumnField() const
{
    const DataColumnPtr c = currentColumn();
    return c ? std::optional<QString>(c->field) : std::nullopt;
}

// Takes an index among the shown rows. An empty or out-of-range index gives null, so callers
// needn't check it first but must test the result.
DataRowPtr CellState::getRowByIdx(std::optional<int> index) const
{
    if (!index || *index < 0 || *index >= m_g.shownRowCount())
        return nullptr;
    return m_g.rowState().refRows()[*index];
}
