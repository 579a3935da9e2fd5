/*
 * Tracks whether the grid should hold keyboard focus and passes focus between column filters.
 * Gaining focus asks the node for it, while losing it during an edit first submits the current
 * cell to the owner and then notifies listeners.
 */
#include "widgets/grid/data_grid/manager/state/focus_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"

bool FocusState::hasFocus() const
{
    // The wish to keep focus is not enough: the node must exist and really have it.
    return m_node && m_keepFocus && m_node->hasFocus();
}

void FocusState::setKeepFocus(bool flag, bool notify)
{
    if (flag == m_keepFocus)
        return;
    m_keepFocus = flag;
    if (flag) {
        if (m_node)
            m_node->requestFocus();
    } else {
        CellState &cs = m_g.cellState();
        DataCell *cell = cs.currentCell();
        DataRowPtr row = cs.currentRow();
        DataColumnPtr column = cs.currentColumn();
        const auto &cb = m_g.gridState().callbacks().onCellSubmitted;
        // Submits only when a cell is being edited and neither its column nor the per-row check
        // makes it read-only. The callback already sees keepFocus() as false.
        if (cell && row && cb && m_g.editingState().isEditing() && column && !column->readOnly &&
            !column->checkReadOnly(row.get(), cell))
            cb(DataGridOnCellSubmittedEvent{column, row, cell, cell->value()});
    }
    if (notify) {
        if (m_keepFocus)
            m_g.notifyListenersOnPostFrame();
        else
            m_g.notifyListeners();
    }
}

void FocusState::nextFocusOfColumnFilter(const DataColumn &column, bool reversed)
{
    if (!column.enableFilterMenuItem)
        return;
    std::vector<int> order = m_g.columnState().columnIndexesByShowFrozen();
    if (reversed)
        std::reverse(order.begin(), order.end());
    const FilteredList<DataColumnPtr> &columns = m_g.columnState().refColumns();
    size_t at = order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        if (columns[order[i]]->key == column.key) {
            at = i;
            break;
        }
    }
    // Starts after the given column and skips those without a filter. If the column was not found,
    // at equals the size and nothing happens.
    for (size_t i = at + 1; i < order.size(); ++i) {
        const DataColumnPtr &next = columns[order[i]];
        if (!next->enableFilterMenuItem)
            continue;
        if (next->filterFocusNode)
            next->filterFocusNode->requestFocus();
        // Display positions count in the unreversed order.
        const int position = reversed ? int(order.size() - 1 - i) : int(i);
        // With 5 columns reversed, i = 1 is display position 3, so the Left scroll gets 4, the
        // neighbour the move comes from.
        if (reversed)
            m_g.scrollState().moveScrollByColumn(DataMoveDirection::Left, position + 1);
        else
            m_g.scrollState().moveScrollByColumn(DataMoveDirection::Right, position - 1);
        return;
    }
}
