/*
 * Stores the column groups and tells the grid whether to show them. Column removal passes through
 * here so that groups don't keep fields of deleted columns.
 */
#pragma once

#include "widgets/grid/data_grid/helper/filtered_list.h"
#include "widgets/grid/data_grid/model/data_column_group.h"

class DataGridStateManager;

class ColumnGroupState
{
public:
    explicit ColumnGroupState(DataGridStateManager &grid) : m_g(grid) {}

    void setRefColumnGroups(FilteredList<DataColumnGroupPtr> groups);
    FilteredList<DataColumnGroupPtr> &refColumnGroups() { return m_groups; }
    std::vector<DataColumnGroupPtr> columnGroups() const { return m_groups.toVector(); }
    bool hasColumnGroups() const { return m_groups.length() > 0; }
    bool showColumnGroups() const { return m_show && hasColumnGroups(); }
    void removeColumnsInColumnGroup(const std::vector<DataColumnPtr> &columns);

private:
    DataGridStateManager &m_g;
    FilteredList<DataColumnGroupPtr> m_groups;
    /* Turned on by the first non-empty list and not turned off here; showColumnGroups therefore
       also checks for groups. */
    bool m_show = false;
};
