/*
 * Keeps the user's filter rows and turns them into the one predicate that the grid's row list
 * applies. setFilterWithFilterRows is the full path: it stores the usable rows, converts them to a
 * predicate and hands that to setFilter, which installs it and clears the current cell and
 * selection. The popup and the column queries read m_filterRows, so the stored rows and the
 * installed predicate have to change together.
 */
#include "widgets/grid/data_grid/manager/state/filtering_row_state.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QSet>

bool FilteringRowState::hasFilter() const
{
    return m_g.rowState().refRows().hasFilter();
}

std::vector<DataColumnPtr> FilteringRowState::filterableColumns() const
{
    std::vector<DataColumnPtr> out;
    m_g.columnState().refColumns().forEach([&](const DataColumnPtr &c, int) {
        if (c->enableFilterMenuItem)
            out.push_back(c);
    });
    return out;
}

// Stores rows only and installs no predicate. A row without a value cell, or with empty value
// text, is dropped. Pass a vector other than m_filterRows, which is emptied before rows is read.
void FilteringRowState::setFilterRows(const std::vector<DataRowPtr> &rows)
{
    const int valueId = dataFieldId(FilterHelper::filterFieldValue());
    m_filterRows.clear();
    for (const DataRowPtr &r : rows) {
        const DataCell *v = r->cellById(valueId);
        if (v && !v->value().toString().isEmpty())
            m_filterRows.push_back(r);
    }
}

void FilteringRowState::setFilterWithFilterRows(const std::vector<DataRowPtr> &rows, bool notify)
{
    setFilterRows(rows);
    const bool paged = m_g.paginationRowState().isPaginated();
    // On a paginated grid listeners are told once, by resetPage, after both the filter and the
    // page have changed.
    setFilter(FilterHelper::convertRowsToFilter(m_filterRows, filterableColumns()), notify && !paged);
    if (paged)
        m_g.paginationRowState().resetPage(notify);
}

void FilteringRowState::setFilter(std::function<bool(const DataRow &)> predicate, bool notify)
{
    FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    // The states are cleared first because the predicate below lets through each row whose state
    // is not None. A row that gets a state after filtering therefore stays shown even if it does
    // not match.
    for (const DataRowPtr &r : rows.originalList())
        r->state = DataRowState::None;
    if (!predicate) {
        m_filterRows.clear();
        rows.setFilter(nullptr);
    } else {
        rows.setFilter([predicate = std::move(predicate)](const DataRowPtr &r) {
            return r->state != DataRowState::None || predicate(*r);
        });
    }
    m_g.gridState().resetCurrentState(false);
    if (notify)
        m_g.notifyListeners();
}

// Drops the filter rows that name one of these columns, then filters again with the rest. With no
// filter rows it returns early, so the current cell and selection survive.
void FilteringRowState::removeColumnsInFilterRows(const std::vector<DataColumnPtr> &columns, bool notify)
{
    if (m_filterRows.empty())
        return;
    QSet<QString> fields;
    for (const DataColumnPtr &c : columns)
        fields.insert(c->field);
    const int columnId = dataFieldId(FilterHelper::filterFieldColumn());
    std::vector<DataRowPtr> kept;
    for (const DataRowPtr &r : m_filterRows) {
        const DataCell *c = r->cellById(columnId);
        if (!(c && fields.contains(c->value().toString())))
            kept.push_back(r);
    }
    setFilterWithFilterRows(kept, notify);
}

std::vector<DataRowPtr> FilteringRowState::filterRowsByField(const QString &field) const
{
    const int columnId = dataFieldId(FilterHelper::filterFieldColumn());
    std::vector<DataRowPtr> out;
    for (const DataRowPtr &r : m_filterRows) {
        const DataCell *c = r->cellById(columnId);
        if (c && c->value().toString() == field)
            out.push_back(r);
    }
    return out;
}

bool FilteringRowState::isFilteredColumn(const DataColumn &column) const
{
    // Both tests are needed: setFilterRows can leave rows stored while no filter is installed.
    return hasFilter() && FilterHelper::isFilteredColumn(column, m_filterRows);
}

DataFilterPopupStart FilteringRowState::filterPopupStart(const DataColumnPtr &column) const
{
    if (m_filterRows.empty() && column) {
        // A column whose filter menu item is off still gets a starting row, but with no field
        // preselected.
        const std::optional<QString> field =
            column->enableFilterMenuItem ? std::optional<QString>(column->field) : std::nullopt;
        return {{FilterHelper::createFilterRow(field, column->defaultFilter.value_or(DataFilterKind::Contains))}, true};
    }
    return {m_filterRows, false};
}
