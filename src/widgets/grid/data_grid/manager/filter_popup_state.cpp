/*
 * Connects a popup grid of filter rows to the grid it filters. The constructor fetches the start
 * rows, and onLoaded then adopts the popup grid, prepares it and starts listening to it. Changes
 * arrive by two paths: edited values through the onChanged callback, and added, removed or
 * reordered rows through the change signal, which is checked against the last applied row keys.
 * Both end in apply, which passes the popup's rows to the owner.
 */
#include "widgets/grid/data_grid/manager/filter_popup_state.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

FilterPopupState::FilterPopupState(DataGridStateManager &ownerGrid, const DataColumnPtr &column) : m_owner(ownerGrid)
{
    DataFilterPopupStart start = ownerGrid.filteringRowState().filterPopupStart(column);
    m_startRows = std::move(start.rows);
    m_startEditing = start.startEditing;
    // The start rows count as applied, so a first notification showing the same rows doesn't
    // filter the owner again.
    for (const DataRowPtr &r : m_startRows)
        m_applied.push_back(r->key());
}

FilterPopupState::~FilterPopupState()
{
    // The connected lambda captures this without a context object, so Qt won't break the
    // connection by itself; a later signal would call into a destroyed object.
    QObject::disconnect(m_listening);
}

std::vector<DataColumnPtr> FilterPopupState::popupColumns() const
{
    const DataGridLocaleText &t = m_owner.gridState().configuration().localeText;
    QHash<QString, QString> titles{{FilterHelper::filterFieldAllColumns(), t.filterAllColumnsText}};
    for (const DataColumnPtr &c : m_owner.filteringRowState().filterableColumns())
        titles.insert(c->field, c->titleWithGroup());
    auto column = DataColumn::make(t.filterColumnText, FilterHelper::filterFieldColumn(), DataColumnType::select());
    // The titles are captured by copy because the formatter outlives this function. A field not in
    // the map shows as an empty text.
    column->formatter = [titles](const DataCell &cell) { return QVariant(titles.value(cell.value().toString())); };
    auto type = DataColumn::make(t.filterTypeText, FilterHelper::filterFieldType(), DataColumnType::select());
    type->formatter = [](const DataCell &cell) {
        const QVariant &v = cell.value();
        // A cell that holds no filter kind is shown as Contains.
        return QVariant(DataFilterTypes::title(v.canConvert<DataFilterKind>() ? v.value<DataFilterKind>()
                                                                              : DataFilterKind::Contains));
    };
    auto value = DataColumn::make(t.filterValueText, FilterHelper::filterFieldValue(), DataColumnType::text());
    // The popup's own columns offer no filter menu, so a filter popup can't be opened from within
    // one.
    for (const DataColumnPtr &c : {column, type, value})
        c->enableFilterMenuItem = false;
    return {column, type, value};
}

DataGridConfiguration FilterPopupState::popupConfiguration() const
{
    // A copy is changed here, so the owner keeps its own style.
    DataGridStyleConfig style = m_owner.gridState().style();
    style.gridBorderRadius = 0;
    style.columnBackgroundColor = Qt::white;
    return m_owner.gridState().configuration().copyWith(style);
}

// The callbacks capture this, so this object must outlive the popup grid's use of them.
DataGridCallbacks FilterPopupState::popupCallbacks()
{
    DataGridCallbacks cb;
    cb.onLoaded = [this](const DataGridOnLoadedEvent &e) { onLoaded(*e.stateManager); };
    cb.onChanged = [this](const DataGridOnChangedEvent &) { apply(); };
    cb.onSelected = [this](const DataGridOnSelectedEvent &) { onSelected(); };
    return cb;
}

void FilterPopupState::onLoaded(DataGridStateManager &popupGrid)
{
    m_popup = &popupGrid;
    // The setup steps pass false to stay silent. One notification follows at the end, sent before
    // the connection is made so that it doesn't come back to onPopupChanged.
    popupGrid.selectingState().setSelectingMode(DataGridSelectingMode::Row, false);
    if (popupGrid.shownRowCount() > 0) {
        popupGrid.focusState().setKeepFocus(true, false);
        const DataRowPtr first = popupGrid.rowState().refRows()[0];
        popupGrid.cellState().setCurrentCell(first->cell(FilterHelper::filterFieldValue()), 0, false);
        // Must follow setCurrentCell, which resets editing to the autoEditing setting.
        if (m_startEditing)
            popupGrid.editingState().setEditing(true, false);
    }
    popupGrid.notifyListeners();
    m_listening = QObject::connect(&popupGrid, &DataChangeNotifier::changed, [this] { onPopupChanged(); });
}

void FilterPopupState::onPopupChanged()
{
    if (!m_popup)
        return;
    std::vector<DataKey> shown;
    m_popup->rowState().refRows().forEach([&](const DataRowPtr &r, int) { shown.push_back(r->key()); });
    // The signal also fires for changes such as moving the current cell. Filtering runs when the
    // shown keys or their order differ: a, b becoming a, b, c applies, while the same list again
    // does not.
    if (shown == m_applied)
        return;
    m_applied = std::move(shown);
    apply();
}

void FilterPopupState::apply()
{
    if (m_popup)
        m_owner.filteringRowState().setFilterWithFilterRows(m_popup->rowState().rows());
}

// Ends the row tracking through the change signal. Edits reported through onChanged still reach
// apply.
void FilterPopupState::onSelected()
{
    QObject::disconnect(m_listening);
}

void FilterPopupState::addFilterRow()
{
    // There is no call to apply here: the new row's key is noticed in onPopupChanged when the
    // popup grid notifies.
    if (m_popup)
        m_popup->rowState().appendRows({FilterHelper::createFilterRow()});
}

void FilterPopupState::removeFilterRows()
{
    if (!m_popup)
        return;
    const std::vector<DataRowPtr> selected = m_popup->selectingState().currentSelectingRows();
    // Selected rows take precedence; with none selected, the current row is removed.
    if (!selected.empty())
        m_popup->rowState().removeRows(selected);
    else
        m_popup->rowState().removeCurrentRow();
}

void FilterPopupState::clearFilterRows(const std::function<void()> &close)
{
    if (!m_popup)
        return;
    // The button works in two stages: with rows shown it removes them, and with none left it
    // closes the dialog.
    if (m_popup->shownRowCount() > 0)
        m_popup->rowState().removeRows(m_popup->rowState().rows());
    else if (close)
        close();
}
