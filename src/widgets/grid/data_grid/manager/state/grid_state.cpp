/*
 * Applies the owner's configuration to the grid and reports selections back through the callbacks.
 * The handlers read the current row and cell from CellState, so these must be set before a handler
 * is called.
 */
#include "widgets/grid/data_grid/manager/state/grid_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

void GridState::setConfiguration(const DataGridConfiguration &configuration)
{
    m_configuration = configuration;
    DataFilterTypes::setTitles(configuration.localeText);
    configuration.applyColumnFilter(m_g.columnState().refColumns());
}

// Unlike setConfiguration, this leaves filter titles and column filters as they are and only
// stores and notifies.
void GridState::applyConfiguration(const DataGridConfiguration &configuration)
{
    m_configuration = configuration;
    m_g.notifyListeners();
}

void GridState::resetCurrentState(bool notify)
{
    m_g.cellState().clearCurrentCell();
    m_g.selectingState().clearCurrentSelecting(false);
    if (notify)
        m_g.notifyListeners();
}

void GridState::handleOnSelected()
{
    if (!isSelectMode() || !m_callbacks.onSelected)
        return;
    m_callbacks.onSelected(DataGridOnSelectedEvent{m_g.cellState().currentRow()});
}

void GridState::handleOnSelectedCell()
{
    if (!m_callbacks.onSelectedCell)
        return;
    CellState &cs = m_g.cellState();
    DataRowPtr row = cs.currentRow();
    // The event carries just the row, yet a cell and its position must exist too.
    if (row && cs.currentCell() && cs.currentCellPosition())
        m_callbacks.onSelectedCell(DataGridOnSelectedCellEvent{row});
}
