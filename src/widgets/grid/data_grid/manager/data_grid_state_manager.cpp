/*
 * Assembles a grid's state from the owner's lists and prepares rows for use in it. The constructor
 * hands the lists, focus node, scroll controller and settings to the state parts, replacing
 * missing lists with empty ones. initializeRows is static and needs no grid: it ties cells to
 * their column and row, brings values into the column's form and numbers the rows. Change signals
 * go out at once or after the current frame.
 */
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include "util/pub_function.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"

#include <QPointer>

void DataChangeNotifier::notifyListeners()
{
    if (m_stopped)
        return;
    emit changed();
}

// Each part receives *this while the manager is still being built, so a part's constructor must
// not use parts declared after it.
DataGridStateManager::DataGridStateManager(DataGridStateInit init)
    : m_scheduler(init.scheduler ? init.scheduler : &GridScheduler::eventLoop()), m_cell(*this), m_columnGroup(*this),
      m_columnSizing(*this), m_column(*this), m_draggingRow(*this), m_editing(*this), m_filteringRow(*this),
      m_focus(*this), m_grid(*this), m_keyboard(*this), m_layout(*this), m_pagination(*this), m_row(*this),
      m_scroll(*this), m_selecting(*this), m_visibility(*this)
{
    auto columns = init.columns ? init.columns : std::make_shared<std::vector<DataColumnPtr>>();
    FilteredList<DataColumnPtr> refColumns(columns);
    // Hidden columns are filtered out of refColumns, so column counts and positions based on it
    // cover the shown columns.
    refColumns.setFilter([](const DataColumnPtr &c) { return !c->hide; });
    m_column.setRefColumns(std::move(refColumns));

    m_columnGroup.setRefColumnGroups(FilteredList<DataColumnGroupPtr>(
        init.columnGroups ? init.columnGroups : std::make_shared<std::vector<DataColumnGroupPtr>>()));

    m_row.setRefRows(FilteredList<DataRowPtr>(init.rows ? init.rows : std::make_shared<std::vector<DataRowPtr>>()));

    m_focus.setGridFocusNode(init.gridFocusNode);
    m_scroll.setScroll(init.scroll ? init.scroll : std::make_shared<DataGridScrollController>(*m_scheduler));
    m_grid.setMode(init.mode);
    m_grid.setCallbacks(std::move(init.callbacks));
    m_grid.setConfiguration(init.configuration);
    m_grid.newGridKey();
    m_grid.setRefreshGrid(std::move(init.refreshGrid));
}

DataGridStateManager::~DataGridStateManager() = default;

void DataGridStateManager::notifyListenersOnPostFrame()
{
    // The manager may be destroyed before the frame ends; the QPointer is then null and the
    // callback does nothing. A dispose in the meantime also silences it, since notifyListeners
    // checks the flag when it runs.
    QPointer<DataGridStateManager> self(this);
    m_scheduler->postFrame([self] {
        if (self)
            self->notifyListeners();
    });
}

std::vector<DataRowPtr> &DataGridStateManager::initializeRows(const std::vector<DataColumnPtr> &columns,
                                                              std::vector<DataRowPtr> &rows, bool forceApplySortIdx,
                                                              int start)
{
    if (columns.empty() || rows.empty())
        return rows;
    std::vector<DataColumn *> formatted;
    for (const DataColumnPtr &c : columns) {
        if (c->type->applyFormatOnInit())
            formatted.push_back(c.get());
    }
    // The first row decides for the whole batch: if it has a sort index, no row is renumbered
    // unless forced. With start 5, three rows get 5, 6 and 7.
    const bool applySortIdx = forceApplySortIdx || !rows.front()->sortIdx.has_value();
    int counter = start;
    for (const DataRowPtr &row : rows) {
        for (size_t ci = 0; ci < columns.size(); ++ci) {
            DataColumn *column = columns[ci].get();
            DataCell *cell = row->cellById(column->fieldId, int(ci));
            ERP_ASSERT(cell, continue);
            cell->link(column, row.get());
            cell->valueForSorting();
        }
        for (DataColumn *column : formatted) {
            DataCell *cell = row->cellById(column->fieldId);
            if (!cell)
                continue;
            const QVariant &v = cell->value();
            QVariant next;
            // Numbers (a text is read first) are rounded to the column's decimals by roundTo, not
            // written and read back: the stored value must not depend on the number style or on
            // whether the firm configuration has loaded yet.
            switch (column->type->kind()) {
            case DataColumnKind::Int:
                // Values that are already integers are left alone. Other numbers are rounded
                // before conversion, so 2.6 becomes 3, while text goes straight to gridStrToInt.
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                    continue;
                next = gridStrToInt(gridIsNumber(v) ? QVariant(roundTo(v.toDouble(), 0)) : v);
                break;
            case DataColumnKind::Double: {
                auto *t = static_cast<DataColumnTypeDouble *>(column->type.get());
                // Text that can't be parsed as a number becomes 0.
                const double number = gridIsNumber(v) ? v.toDouble() : gridTryParse(gridValueText(v)).value_or(0);
                next = roundTo(number, t->decimalPoint);
                break;
            }
            default:
                next = column->type->applyFormat(v);
                break;
            }
            // The type is compared as well, because QVariant treats an integer 5 and a double 5.0
            // as equal; without it the stored type would stay unnormalised.
            if (!(next.typeId() == v.typeId() && next == v)) {
                cell->setValue(next);
                // The sort value was requested above, before the value changed, so what was cached
                // then must go or sorting would use the old value.
                cell->dropSortCache();
            }
        }
        if (applySortIdx)
            row->sortIdx = counter++;
    }
    return rows;
}
