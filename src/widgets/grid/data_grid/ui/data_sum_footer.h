#pragma once

#include "widgets/grid/data_grid/ui/data_grid_part.h"

class DataGridStateManager;

// The totals row pinned to the grid's bottom edge, scrolling sideways with the body.
class DataSumFooter : public DataGridPart
{
public:
    DataSumFooter(DataGridStateManager &stateManager, QWidget *parent = nullptr);
    QSizeF measure(const QSizeF &maxSize) const override;

private:
    DataGridStateManager &m_g;
};
