/*
 * Reads the column size settings from the grid's configuration on each call.
 */
#include "widgets/grid/data_grid/manager/state/column_sizing_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

const DataGridColumnSizeConfig &ColumnSizingState::columnSizeConfig() const
{
    return m_g.gridState().configuration().columnSize;
}
