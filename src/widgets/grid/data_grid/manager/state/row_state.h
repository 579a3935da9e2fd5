/*
 * Declares the owner of the grid's row list and the operations that change it. Other state classes
 * read rows through refRows(), whose shown rows depend on the filter and on the range that
 * PaginationRowState sets. Changes should go through the methods here, because they also keep sort
 * indexes, current cell and selection in step with the list.
 */
#pragma once

#include "widgets/grid/data_grid/helper/filtered_list.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <optional>
#include <vector>

class DataGridStateManager;

// The rows: the owner's row list seen through the row filter and the page range.
class RowState
{
public:
    explicit RowState(DataGridStateManager &grid) : m_g(grid) {}

    // Gives direct access to the list; editing through it skips the renumbering and the
    // notification.
    FilteredList<DataRowPtr> &refRows() { return m_rows; }
    const FilteredList<DataRowPtr> &refRows() const { return m_rows; }
    // Prepares every row of the list (numbered from 0 when they carry no sort index) and keeps it.
    void setRefRows(FilteredList<DataRowPtr> rows);

    // Builds a new vector on each call, so it is better kept out of loops.
    std::vector<DataRowPtr> rows() const { return m_rows.toVector(); }
    void appendRows(std::vector<DataRowPtr> rows, bool notify = true);
    void prependRows(std::vector<DataRowPtr> rows, bool notify = true);
    void insertRows(int index, std::vector<DataRowPtr> rows, bool notify = true);
    void removeRows(const std::vector<DataRowPtr> &rows, bool notify = true);
    void removeCurrentRow(bool notify = true);
    void clearRows(bool notify = true);
    void moveRowsByIndex(const std::vector<DataRowPtr> &rows, int index, bool notify = true);
    void setRowChecked(const DataRow &row, bool value, bool notify = true);
    void toggleAllRowChecked(bool value, bool notify = true);
    std::vector<DataRowPtr> checkedRows() const;
    std::optional<bool> tristateCheckedRow() const;
    DataRowPtr getNewRow() const;
    std::vector<DataRowPtr> getNewRows() const { return {getNewRow()}; }
    void appendNewRows(bool notify = true) { appendRows(getNewRows(), notify); }

private:
    void insertionStep(int index, const std::vector<DataRowPtr> &rows, bool markAdded = true);
    int appendStart() const;
    DataGridStateManager &m_g;
    FilteredList<DataRowPtr> m_rows;
};
