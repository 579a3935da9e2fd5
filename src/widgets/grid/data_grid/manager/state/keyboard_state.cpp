/*
 * Turns directions and row numbers into a new current cell or a new selection end, then scrolls
 * after it. Current-cell moves find a target position, look the cell up in its row and hand it to
 * CellState; selection moves change only the position in SelectingState. Single steps ask
 * CellState first whether the move is possible, while jumps to an edge or a row compute the target
 * from the shown counts. An open editor blocks the edge jumps and most sideways steps.
 */
#include "widgets/grid/data_grid/manager/state/keyboard_state.h"

#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <algorithm>

// The event is dropped when the grid has no event manager.
void KeyboardState::sendCannotMove(const DataGridCellPosition &position, DataMoveDirection direction)
{
    if (DataGridEventManager *em = m_g.eventManager())
        em->addEvent(std::make_shared<DataGridCannotMoveCurrentCellEvent>(position, direction));
}

// Gives the target without moving anything. Up and Down change the row by one with no range check,
// so callers ask canMoveCell or canNotMoveCell first.
DataGridCellPosition KeyboardState::cellPositionToMove(const DataGridCellPosition &position,
                                                       DataMoveDirection direction) const
{
    const int columnIdx = position.columnIdx.value_or(0);
    switch (direction) {
    case DataMoveDirection::Up:
    case DataMoveDirection::Down: {
        const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
        const int c = columnIdx >= 0 && columnIdx < int(order.size()) ? order[size_t(columnIdx)] : columnIdx;
        return {c, position.rowIdx + (direction == DataMoveDirection::Up ? -1 : 1)};
    }
    case DataMoveDirection::Left:
    case DataMoveDirection::Right: {
        const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
        const DataRowPtr row = m_g.cellState().currentRow();
        const int step = direction == DataMoveDirection::Left ? -1 : 1;
        // Skips columns that cannot be an edit target in the current row. Going Right from 1, with
        // column 2 refused and column 3 accepted, gives 3.
        for (int i = columnIdx + step; i >= 0 && i < columns.length(); i += step) {
            if (CellState::isEditTarget(*columns[i], row.get()))
                return {i, position.rowIdx};
        }
        // No column qualified on that side, so the position stays where it was.
        return {columnIdx, position.rowIdx};
    }
    }
    return position;
}

namespace {
// The cell of a shown row under a shown-column list index.
DataCell *cellAt(DataGridStateManager &g, int rowIdx, int columnListIdx)
{
    const DataRowPtr row = g.cellState().getRowByIdx(rowIdx);
    const FilteredList<DataColumnPtr> &columns = g.columnState().refColumns();
    // The index counts in the shown column list, not in display order. A missing row or an index
    // out of range gives null, which callers pass on to setCurrentCell.
    if (!row || columnListIdx < 0 || columnListIdx >= columns.length())
        return nullptr;
    return row->cellById(columns[columnListIdx]->fieldId);
}
} // namespace

void KeyboardState::moveCurrentCell(DataMoveDirection direction, bool force, bool notify)
{
    CellState &cs = m_g.cellState();
    if (!cs.currentCell() || !cs.currentCellPosition())
        return;
    const bool horizontal = direction == DataMoveDirection::Left || direction == DataMoveDirection::Right;
    // While editing, a sideways step is refused so that the editor keeps the arrow keys. Select,
    // Time and read-only columns are let through, as is a forced move; vertical steps are not held
    // back here. A missing column counts as Text and so blocks.
    if (!force && m_g.editingState().isEditing() && horizontal) {
        const DataColumnPtr column = cs.currentColumn();
        const DataColumnKind k = column ? column->type->kind() : DataColumnKind::Text;
        if (k != DataColumnKind::Select && k != DataColumnKind::Time && !(column && column->readOnly))
            return;
    }
    const DataGridCellPosition position = *cs.currentCellPosition();
    if (cs.canNotMoveCell(position, direction)) {
        sendCannotMove(position, direction);
        return;
    }
    const DataGridCellPosition target = cellPositionToMove(position, direction);
    cs.setCurrentCell(cellAt(m_g, target.rowIdx, target.columnIdx.value_or(0)), target.rowIdx, notify);
    // Scrolling is given the position the move started from, not the target.
    if (horizontal)
        m_g.scrollState().moveScrollByColumn(direction, position.columnIdx);
    else
        m_g.scrollState().moveScrollByRow(direction, position.rowIdx);
}

// Like moveCurrentCell, but it ignores editing, does not scroll and always notifies.
void KeyboardState::setCurrentCellByDirection(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    if (!cs.currentCell() || !cs.currentCellPosition())
        return;
    const DataGridCellPosition position = *cs.currentCellPosition();
    if (cs.canNotMoveCell(position, direction)) {
        sendCannotMove(position, direction);
        return;
    }
    const DataGridCellPosition target = cellPositionToMove(position, direction);
    cs.setCurrentCell(cellAt(m_g, target.rowIdx, target.columnIdx.value_or(0)), target.rowIdx, true);
}

// Acts only when the Enter key is configured to edit and move right. It goes right while it can,
// then wraps to the next row.
void KeyboardState::moveCurrentCellToNext()
{
    CellState &cs = m_g.cellState();
    if (m_g.gridState().configuration().enterKeyAction != DataGridEnterKeyAction::EditingAndMoveRight ||
        !cs.currentCell() || !cs.currentCellPosition())
        return;
    const DataGridCellPosition position = *cs.currentCellPosition();
    if (cs.canMoveCell(position, DataMoveDirection::Right)) {
        const DataGridCellPosition target = cellPositionToMove(position, DataMoveDirection::Right);
        cs.setCurrentCell(cellAt(m_g, target.rowIdx, target.columnIdx.value_or(0)), target.rowIdx, false);
        m_g.scrollState().moveScrollByColumn(DataMoveDirection::Right, position.columnIdx);
        return;
    }
    // No row is left to wrap to. With 10 shown rows this holds from rowIdx 9 on, and the refused
    // Right move is reported.
    if (position.rowIdx >= m_g.shownRowCount() - 1) {
        sendCannotMove(position, DataMoveDirection::Right);
        return;
    }
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    // The wrap lands on the first column that is visible, editable and not frozen. If there is
    // none the current cell stays, and no event is sent.
    const int first = columns.indexWhere([](const DataColumnPtr &c) {
        return !c->hide && !c->readOnly && c->frozen == DataColumnFrozen::None && c->enableEditingMode;
    });
    if (first < 0)
        return;
    cs.setCurrentCell(cellAt(m_g, position.rowIdx + 1, first), position.rowIdx + 1, false);
    m_g.scrollState().moveScrollByRow(DataMoveDirection::Down, position.rowIdx + 1);
    m_g.scrollState().scrollByDirection(DataMoveDirection::Left, 0);
}

void KeyboardState::moveCurrentCellToEdgeOfColumns(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    if (m_g.editingState().isEditing() || !cs.currentCell() || !cs.currentRowIdx())
        return;
    const std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    if (order.empty())
        return;
    const bool left = direction == DataMoveDirection::Left;
    // The edges are those of the display order, in which frozen columns are placed, so they need
    // not be the first and last of the column list.
    const DataColumnPtr column = m_g.columnState().refColumns()[left ? order.front() : order.back()];
    const DataRowPtr row = cs.currentRow();
    cs.setCurrentCell(row ? row->cellById(column->fieldId) : nullptr, cs.currentRowIdx(), true);
    // A frozen column needs no scrolling to be seen. When the grid is too narrow to show columns
    // as frozen, showFrozenColumn() is false and the body scrolls as usual.
    if (m_g.layoutState().showFrozenColumn() && column->frozen != DataColumnFrozen::None)
        return;
    ScrollState &ss = m_g.scrollState();
    // Left goes to offset 0 and Right to the far end; without a scroll object the offset is 0 as
    // well.
    ss.scrollByDirection(direction, left || !ss.scroll() ? 0 : ss.scroll()->maxScrollHorizontal());
}

void KeyboardState::moveCurrentCellToEdgeOfRows(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    const int shown = m_g.shownRowCount();
    if (m_g.editingState().isEditing() || shown == 0)
        return;
    // With no current column the jump uses the first shown one.
    const DataColumnPtr column = cs.currentColumn() ? cs.currentColumn() : m_g.columnState().refColumns()[0];
    const bool up = direction == DataMoveDirection::Up;
    const int rowIdx = up ? 0 : shown - 1;
    cs.setCurrentCell(m_g.rowState().refRows()[rowIdx]->cellById(column->fieldId), rowIdx, true);
    ScrollState &ss = m_g.scrollState();
    ss.scrollByDirection(direction, up || !ss.scroll() ? 0 : ss.scroll()->maxScrollVertical());
}

void KeyboardState::moveCurrentCellByRowIdx(int rowIdx, DataMoveDirection direction)
{
    if (direction != DataMoveDirection::Up && direction != DataMoveDirection::Down)
        return;
    const int shown = m_g.shownRowCount();
    // Both counts must be above zero: the clamp needs a valid upper bound, and the first column
    // and a row are read by index below.
    if (shown == 0 || m_g.shownColumnCount() == 0)
        return;
    // With 40 shown rows a request for 55 lands on 39 and one for -3 on 0, so page jumps may
    // overshoot.
    rowIdx = std::clamp(rowIdx, 0, shown - 1);
    CellState &cs = m_g.cellState();
    const DataColumnPtr column = cs.currentColumn() ? cs.currentColumn() : m_g.columnState().refColumns()[0];
    cs.setCurrentCell(m_g.rowState().refRows()[rowIdx]->cellById(column->fieldId), rowIdx, true);
    // Scrolling expects the row next to the target on the side the move comes from: for target 7,
    // Up passes 8 and Down passes 6.
    m_g.scrollState().moveScrollByRow(direction, direction == DataMoveDirection::Up ? rowIdx + 1 : rowIdx - 1);
}

void KeyboardState::moveSelectingCell(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    SelectingState &sel = m_g.selectingState();
    // The selection grows from its own end if it has one, otherwise from the current cell, which
    // itself does not move.
    const std::optional<DataGridCellPosition> from =
        sel.currentSelectingPosition() ? sel.currentSelectingPosition() : cs.currentCellPosition();
    if (!from || cs.canNotMoveCell(from, direction))
        return;
    // Steps by exactly one and does not skip columns that refuse editing, unlike
    // cellPositionToMove. A refused step ends silently above, with no event.
    DataGridCellPosition next = *from;
    const int c = from->columnIdx.value_or(0);
    switch (direction) {
    case DataMoveDirection::Left:
        next.columnIdx = c - 1;
        break;
    case DataMoveDirection::Right:
        next.columnIdx = c + 1;
        break;
    case DataMoveDirection::Up:
        next.rowIdx -= 1;
        break;
    case DataMoveDirection::Down:
        next.rowIdx += 1;
        break;
    }
    sel.setCurrentSelectingPosition(next, true);
    if (direction == DataMoveDirection::Left || direction == DataMoveDirection::Right)
        m_g.scrollState().moveScrollByColumn(direction, from->columnIdx);
    else
        m_g.scrollState().moveScrollByRow(direction, from->rowIdx);
}

void KeyboardState::moveSelectingCellToEdgeOfColumns(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    SelectingState &sel = m_g.selectingState();
    if (m_g.editingState().isEditing() || !cs.currentCell())
        return;
    const auto from = sel.currentSelectingPosition() ? sel.currentSelectingPosition() : cs.currentCellPosition();
    if (!from)
        return;
    const bool left = direction == DataMoveDirection::Left;
    // The row is kept and only the column jumps. With 12 shown columns, Right selects up to index
    // 11.
    sel.setCurrentSelectingPosition(DataGridCellPosition{left ? 0 : m_g.shownColumnCount() - 1, from->rowIdx}, true);
    ScrollState &ss = m_g.scrollState();
    ss.scrollByDirection(direction, left || !ss.scroll() ? 0 : ss.scroll()->maxScrollHorizontal());
}

void KeyboardState::moveSelectingCellToEdgeOfRows(DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    SelectingState &sel = m_g.selectingState();
    if (m_g.editingState().isEditing() || !cs.currentCell())
        return;
    const auto from = sel.currentSelectingPosition() ? sel.currentSelectingPosition() : cs.currentCellPosition();
    if (!from)
        return;
    const bool up = direction == DataMoveDirection::Up;
    // The column is kept, so a selection ending at column 3 still ends there in the first or last
    // row.
    sel.setCurrentSelectingPosition(DataGridCellPosition{from->columnIdx, up ? 0 : m_g.shownRowCount() - 1}, true);
    ScrollState &ss = m_g.scrollState();
    ss.scrollByDirection(direction, up || !ss.scroll() ? 0 : ss.scroll()->maxScrollVertical());
}

// Works while editing too, unlike the jumps to an edge, but needs a current cell.
void KeyboardState::moveSelectingCellByRowIdx(int rowIdx, DataMoveDirection direction)
{
    CellState &cs = m_g.cellState();
    SelectingState &sel = m_g.selectingState();
    const int shown = m_g.shownRowCount();
    if (shown == 0 || !cs.currentCell())
        return;
    rowIdx = std::clamp(rowIdx, 0, shown - 1);
    const auto from = sel.currentSelectingPosition() ? sel.currentSelectingPosition() : cs.currentCellPosition();
    // Without any earlier position the column is left unset and only the row is given.
    sel.setCurrentSelectingPosition(DataGridCellPosition{from ? from->columnIdx : std::nullopt, rowIdx}, true);
    const bool backwards = direction == DataMoveDirection::Up || direction == DataMoveDirection::Left;
    m_g.scrollState().moveScrollByRow(direction, backwards ? rowIdx + 1 : rowIdx - 1);
}
