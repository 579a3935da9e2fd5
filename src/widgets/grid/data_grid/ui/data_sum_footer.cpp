#include "widgets/grid/data_grid/ui/data_sum_footer.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

DataSumFooter::DataSumFooter(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

QSizeF DataSumFooter::measure(const QSizeF &maxSize) const
{
    const LayoutState &ls = m_g.layoutState();
    return QSizeF(maxSize.width(), std::min(maxSize.height(), ls.columnHeight() + ls.columnFilterHeight()));
}
