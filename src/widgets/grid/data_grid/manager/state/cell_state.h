/*
 * Holds which cell is current as a row, a cell key and an optional grid position, and answers
 * questions about moving to cells and changing their values. The position is a derived index that
 * goes stale when rows or columns are reordered, so ColumnState calls updateCurrentCellPosition
 * after a sort or a column move. EditingState uses the value methods in a fixed order:
 * filteredCellValue first, then its own cast, then the change check.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <optional>

class DataGridStateManager;

// Which cell is current and where it stands.
class CellState
{
public:
    explicit CellState(DataGridStateManager &grid) : m_g(grid) {}

    DataCell *currentCell() const;
    // Returns a reference to the live member, so its contents change with the current cell; copy
    // it to keep an earlier position.
    const std::optional<DataGridCellPosition> &currentCellPosition() const { return m_position; }
    void setCurrentCell(DataCell *cell, std::optional<int> rowIdx, bool notify = true);
    void clearCurrentCell();
    void setCurrentCellPosition(std::optional<DataGridCellPosition> position);
    void updateCurrentCellPosition();
    // Empty when there is no position to give, so test the result before using its indexes.
    std::optional<DataGridCellPosition> cellPositionByCellKey(DataKey cellKey) const;
    std::optional<int> columnIdxByCellKeyAndRowIdx(DataKey cellKey, int rowIdx) const;
    bool isInvalidCellPosition(const std::optional<DataGridCellPosition> &position) const;
    bool isCurrentCell(const DataCell *cell) const;
    DataCell *firstCell() const;
    bool canMoveCell(const DataGridCellPosition &position, DataMoveDirection direction) const;
    bool canNotMoveCell(const std::optional<DataGridCellPosition> &position, DataMoveDirection direction) const;
    bool canChangeCellValue(const DataColumn &column, const QVariant &newValue, const QVariant &oldValue,
                            const DataRow *row) const;
    // The exact opposite of canChangeCellValue, so a rule for refusing edits belongs there alone.
    bool canNotChangeCellValue(const DataColumn &column, const QVariant &newValue, const QVariant &oldValue,
                               const DataRow *row) const
    {
        return !canChangeCellValue(column, newValue, oldValue, row);
    }
    QVariant filteredCellValue(const DataColumn &column, const QVariant &newValue, const QVariant &oldValue) const;
    std::optional<int> currentRowIdx() const;
    DataRowPtr currentRow() const;
    DataColumnPtr currentColumn() const;
    std::optional<QString> currentColumnField() const;
    DataRowPtr getRowByIdx(std::optional<int> index) const;

    // A column that keyboard moves and Enter may stop at, for the given row.
    static bool isEditTarget(const DataColumn &column, const DataRow *row);

private:
    DataGridStateManager &m_g;
    DataRowPtr m_cellRow;
    DataKey m_cellKey = 0;
    // Even when this is set, its column index may be empty; pasting then starts from column 0.
    std::optional<DataGridCellPosition> m_position;
};
