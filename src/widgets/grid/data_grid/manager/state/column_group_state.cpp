/*
 * Links columns to their groups and keeps the groups in step when columns are removed.
 */
#include "widgets/grid/data_grid/manager/state/column_group_state.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

void ColumnGroupState::setRefColumnGroups(FilteredList<DataColumnGroupPtr> groups)
{
    if (groups.length() > 0)
        m_show = true;
    // The length is read above because this move takes the contents of the argument.
    m_groups = std::move(groups);
    if (m_groups.length() == 0)
        return;
    m_g.columnState().refColumns().forEach([this](const DataColumnPtr &column, int) {
        column->group.reset();
        // The first matching group wins: a field listed in both the first and third groups gets
        // the first.
        for (const DataColumnGroupPtr &g : m_groups.originalList()) {
            if (g->fields.contains(column->field)) {
                column->group = g;
                break;
            }
        }
    });
}

void ColumnGroupState::removeColumnsInColumnGroup(const std::vector<DataColumnPtr> &columns)
{
    if (m_groups.length() == 0)
        return;
    QSet<QString> fields;
    for (const DataColumnPtr &c : columns)
        fields.insert(c->field);
    for (const DataColumnGroupPtr &g : m_groups.originalList())
        g->fields.removeIf([&](const QString &f) { return fields.contains(f); });
    // Groups are dropped after their fields are pruned, so one that loses its last field here goes
    // too.
    m_groups.removeWhereFromOriginal([](const DataColumnGroupPtr &g) { return g->fields.isEmpty(); });
}
