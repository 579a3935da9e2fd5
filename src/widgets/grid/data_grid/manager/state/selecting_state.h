/*
 * Declares the selection state, which completes the current cell of CellState with a selection end
 * and, in row mode, a list of rows. Most setters can stay silent, so that a caller making several
 * changes notifies once at the end.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <optional>
#include <vector>

class DataGridStateManager;

class SelectingState
{
public:
    explicit SelectingState(DataGridStateManager &grid) : m_g(grid) {}

    DataGridSelectingMode selectingMode() const { return m_mode; }
    // Indexes count shown rows, so RowState has to move the end whenever it adds or removes rows
    // above it.
    const std::optional<DataGridCellPosition> &currentSelectingPosition() const { return m_end; }
    const std::vector<DataRowPtr> &currentSelectingRows() const { return m_rows; }

    void setSelectingMode(DataGridSelectingMode mode, bool notify = true);
    void clearCurrentSelecting(bool notify = true);
    void setCurrentSelectingPosition(std::optional<DataGridCellPosition> position, bool notify = true);
    void setCurrentSelectingPositionByCellKey(std::optional<DataKey> cellKey);
    void setCurrentSelectingRowsByRange(int from, int to, bool notify = true);
    void setAllCurrentSelecting();
    void toggleSelectingRow(int rowIdx);
    bool isSelectingInteraction() const;
    bool isSelectedCell(const DataColumn &column, int rowIdx) const;
    bool isSelectedRow(DataKey rowKey) const;
    QString currentSelectingText() const;

    // Row removal prunes the selected rows; it does not notify.
    void removeSelectedRows(const std::vector<DataRowPtr> &rows);
    // Row insertion and removal move the selection end; they do not notify.
    void moveSelectionEnd(std::optional<DataGridCellPosition> position) { m_end = position; }

private:
    DataGridStateManager &m_g;
    DataGridSelectingMode m_mode = DataGridSelectingMode::Cell;
    // The far end of the selection; without it only the current cell counts.
    std::optional<DataGridCellPosition> m_end;
    // Filled only in row mode and emptied on a change of mode. It holds the rows rather than their
    // indexes, so renumbering doesn't affect it.
    std::vector<DataRowPtr> m_rows;
};
