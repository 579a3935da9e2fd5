#pragma once

#include "widgets/grid/data_grid/ui/data_grid_part.h"

class DataGridStateManager;

// The column titles (with the group band and the filter row while shown) of the columns that
// scroll sideways.
class DataBodyColumns : public DataGridPart
{
public:
    DataBodyColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr);
    QSizeF measure(const QSizeF &maxSize) const override;

private:
    DataGridStateManager &m_g;
};

// The titles of the columns frozen at the start.
class DataLeftFrozenColumns : public DataGridPart
{
public:
    DataLeftFrozenColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr);
    QSizeF measure(const QSizeF &maxSize) const override;

private:
    DataGridStateManager &m_g;
};

// The titles of the columns frozen at the end.
class DataRightFrozenColumns : public DataGridPart
{
public:
    DataRightFrozenColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr);
    QSizeF measure(const QSizeF &maxSize) const override;

private:
    DataGridStateManager &m_g;
};
