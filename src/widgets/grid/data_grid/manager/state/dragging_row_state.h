#pragma once

#include "widgets/grid/data_grid/model/data_row.h"

#include <vector>

class DataGridStateManager;

// State of row dragging; the view reads it. Dropped rows are moved by DataGridDragRowsEvent.
class DraggingRowState
{
public:
    explicit DraggingRowState(DataGridStateManager &grid) : m_g(grid) {}
    bool isDraggingRow() const { return m_dragging; }
    const std::vector<DataRowPtr> &dragRows() const { return m_rows; }

private:
    [[maybe_unused]] DataGridStateManager &m_g;
    bool m_dragging = false;
    std::vector<DataRowPtr> m_rows;
};
