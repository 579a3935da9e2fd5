#pragma once

#include "widgets/grid/data_grid/manager/data_grid_callbacks.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QMetaObject>

#include <functional>
#include <vector>

class DataGridStateManager;

// One open filter popup: a small grid of filter rows whose every change filters the owner grid.
// The view shows the dialog with popupColumns(), the start rows and popupConfiguration(), and
// forwards the popup grid's loaded, changed and selected events and the header buttons here.
class FilterPopupState
{
public:
    FilterPopupState(DataGridStateManager &ownerGrid, const DataColumnPtr &column);
    ~FilterPopupState();

    std::vector<DataColumnPtr> popupColumns() const;
    DataGridConfiguration popupConfiguration() const;
    const std::vector<DataRowPtr> &startRows() const { return m_startRows; }
    // The callbacks the popup grid is built with.
    DataGridCallbacks popupCallbacks();
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 450;

    void onLoaded(DataGridStateManager &popupGrid);
    void apply();
    void onSelected();

    // Header buttons; close asks the view to close the dialog.
    void addFilterRow();
    void removeFilterRows();
    void clearFilterRows(const std::function<void()> &close);

private:
    void onPopupChanged();
    DataGridStateManager &m_owner;
    DataGridStateManager *m_popup = nullptr;
    std::vector<DataRowPtr> m_startRows;
    bool m_startEditing = false;
    std::vector<DataKey> m_applied;
    QMetaObject::Connection m_listening;
};
