#include "widgets/grid/data_grid/ui/data_body_rows.h"

DataBodyRows::DataBodyRows(DataGridStateManager &stateManager, QWidget *, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

DataLeftFrozenRows::DataLeftFrozenRows(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

DataRightFrozenRows::DataRightFrozenRows(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}
