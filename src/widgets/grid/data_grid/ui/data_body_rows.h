#pragma once

#include "widgets/grid/data_grid/ui/data_grid_part.h"

class DataGridStateManager;

// The rows of the columns that scroll sideways: scrolling both ways, with one trailing item after
// the last row (loading mark, row count, the owner's empty view, the close-filter button).
class DataBodyRows : public DataGridPart
{
public:
    DataBodyRows(DataGridStateManager &stateManager, QWidget *emptyView, QWidget *parent = nullptr);

private:
    DataGridStateManager &m_g;
};

// The rows of the columns frozen at the start: they scroll only vertically; an add button follows
// the last row when the owner asked for one.
class DataLeftFrozenRows : public DataGridPart
{
public:
    DataLeftFrozenRows(DataGridStateManager &stateManager, QWidget *parent = nullptr);

private:
    DataGridStateManager &m_g;
};

// The rows of the columns frozen at the end.
class DataRightFrozenRows : public DataGridPart
{
public:
    DataRightFrozenRows(DataGridStateManager &stateManager, QWidget *parent = nullptr);

private:
    DataGridStateManager &m_g;
};
