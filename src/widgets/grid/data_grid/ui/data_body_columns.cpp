#include "widgets/grid/data_grid/ui/data_body_columns.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_columns_layout.h"

namespace {
QSizeF titleStrip(const DataGridStateManager &g, const std::vector<DataColumnPtr> &columns, const QSizeF &max,
                  bool fillWidth)
{
    const MainColumnLayoutDelegate d(g, columns, {}, g.columnGroupState().showColumnGroups());
    const QSizeF s = d.size();
    return QSizeF(fillWidth ? max.width() : std::min(s.width(), max.width()), std::min(s.height(), max.height()));
}
} // namespace

DataBodyColumns::DataBodyColumns(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

QSizeF DataBodyColumns::measure(const QSizeF &maxSize) const
{
    return titleStrip(m_g, m_g.columnState().bodyColumns(), maxSize, true);
}

DataLeftFrozenColumns::DataLeftFrozenColumns(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

QSizeF DataLeftFrozenColumns::measure(const QSizeF &maxSize) const
{
    return titleStrip(m_g, m_g.columnState().leftFrozenColumns(), maxSize, false);
}

DataRightFrozenColumns::DataRightFrozenColumns(DataGridStateManager &stateManager, QWidget *parent)
    : DataGridPart(parent), m_g(stateManager)
{
}

QSizeF DataRightFrozenColumns::measure(const QSizeF &maxSize) const
{
    return titleStrip(m_g, m_g.columnState().rightFrozenColumns(), maxSize, false);
}
