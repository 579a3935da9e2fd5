/*
 * Owns the column list and offers the queries and changes the rest of the grid uses. Views should
 * take positions from the display methods, since a plain list index is wrong once frozen columns
 * are drawn at the sides. The methods that begin with "limit" only test for room and change
 * nothing. Most changes take a notify flag, so a caller can join several and tell listeners once.
 */
#pragma once

#include "widgets/grid/data_grid/helper/filtered_list.h"
#include "widgets/grid/data_grid/model/data_column.h"

#include <optional>
#include <vector>

class DataGridStateManager;

// The columns: which are shown, the display order with frozen columns, and the column operations.
class ColumnState
{
public:
    explicit ColumnState(DataGridStateManager &grid) : m_g(grid) {}

    FilteredList<DataColumnPtr> &refColumns() { return m_columns; }
    const FilteredList<DataColumnPtr> &refColumns() const { return m_columns; }
    void setRefColumns(FilteredList<DataColumnPtr> columns) { m_columns = std::move(columns); }

    std::vector<DataColumnPtr> columns() const { return m_columns.toVector(); }
    std::vector<DataColumnPtr> bodyColumns() const;
    std::vector<DataColumnPtr> leftFrozenColumns() const;
    std::vector<DataColumnPtr> rightFrozenColumns() const;
    double leftFrozenColumnsWidth() const;
    double rightFrozenColumnsWidth() const;
    // Plain list order, used while frozen columns aren't drawn apart.
    std::vector<int> columnIndexes() const;
    std::vector<int> columnIndexesForShowFrozen() const;
    std::vector<int> columnIndexesByShowFrozen() const;
    std::optional<int> columnIndex(const DataColumn &column) const;
    // The shown column at a display position, or none.
    DataColumnPtr columnAtDisplay(int position) const;
    bool hasSortedColumn() const;

    void insertColumns(int index, const std::vector<DataColumnPtr> &columns, bool notify = true);
    void removeColumns(const std::vector<DataColumnPtr> &columns, bool notify = true);
    // Overwrites with the default value of the column type, so call it for new columns, not for
    // ones that already hold data.
    void fillCellsInRows(const std::vector<DataColumnPtr> &columns);
    void hideColumn(const DataColumnPtr &column, bool hide, bool notify = true);
    // For a caller that has set the hide flags itself: several can be changed and then applied in
    // one go.
    void updateAfterHideColumn(bool notify = true);
    // True doesn't stop hideColumn; it makes the column come back unfrozen.
    bool limitHideColumn(const DataColumn &column, bool hide, double extraWidth = 0) const;
    void resizeColumn(const DataColumnPtr &column, double offset);
    bool limitResizeColumn(const DataColumn &column, double offset) const;
    void toggleFrozenColumn(const DataColumnPtr &column, DataColumnFrozen side, bool notify = true);
    bool limitToggleFrozenColumn(const DataColumn &column, DataColumnFrozen side) const;
    void moveColumn(const DataColumnPtr &column, const DataColumnPtr &target, bool notify = true);
    bool limitMoveColumn(const DataColumn &column, const DataColumn &target) const;
    void sortAscending(const DataColumnPtr &column);
    void sortDescending(const DataColumnPtr &column);
    void sortBySortIdx(const DataColumnPtr &column);
    void toggleSortColumn(const DataColumnPtr &column, bool notify = true);

private:
    bool limitFrozen(DataColumnFrozen side, double width) const;
    void clearAllSorts();
    void sortRowsByColumn(const DataColumnPtr &column, bool descending);

    DataGridStateManager &m_g;
    // Indexing and length cover the shown columns; originalList also holds the hidden ones.
    FilteredList<DataColumnPtr> m_columns;
};
