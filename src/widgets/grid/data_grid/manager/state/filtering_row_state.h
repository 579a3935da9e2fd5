#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <functional>
#include <vector>

class DataGridStateManager;
class DataFocusNode;

// The rows of the popup a filter button or F3 opens, and whether its first value starts editing.
struct DataFilterPopupStart
{
    std::vector<DataRowPtr> rows;
    bool startEditing = false;
};

class FilteringRowState
{
public:
    explicit FilteringRowState(DataGridStateManager &grid) : m_g(grid) {}

    const std::vector<DataRowPtr> &filterRows() const { return m_filterRows; }
    void setFilter(std::function<bool(const DataRow &)> predicate, bool notify = true);
    void setFilterRows(const std::vector<DataRowPtr> &rows);
    void setFilterWithFilterRows(const std::vector<DataRowPtr> &rows, bool notify = true);
    void removeColumnsInFilterRows(const std::vector<DataColumnPtr> &columns, bool notify = true);
    std::vector<DataRowPtr> filterRowsByField(const QString &field) const;
    bool isFilteredColumn(const DataColumn &column) const;
    bool hasFilter() const;
    // The shown columns whose filter menu item is on.
    std::vector<DataColumnPtr> filterableColumns() const;
    DataFilterPopupStart filterPopupStart(const DataColumnPtr &column) const;
    // Set by the view: opens the filter popup for a column, placed from a focus node.
    std::function<void(DataFocusNode *, const DataColumnPtr &)> filterPopupOpener;

private:
    DataGridStateManager &m_g;
    std::vector<DataRowPtr> m_filterRows;
};
