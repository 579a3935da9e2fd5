/*
 * Holds what the owner decides about the grid, and the other state classes read it through the
 * shared manager. Most setters here only store their value and tell no listener;
 * applyConfiguration and, by default, resetCurrentState do notify.
 */
#pragma once

#include "widgets/grid/data_grid/manager/data_grid_callbacks.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"

#include <functional>

class DataGridStateManager;

// The owner's settings: configuration, mode and callbacks.
class GridState
{
public:
    explicit GridState(DataGridStateManager &grid) : m_g(grid) {}

    const DataGridConfiguration &configuration() const { return m_configuration; }
    // Refers into m_configuration, so a held reference shows new values after the next
    // configuration change.
    const DataGridStyleConfig &style() const { return m_configuration.style; }
    DataGridMode mode() const { return m_mode; }
    void setMode(DataGridMode mode) { m_mode = mode; }
    // Both select modes count, so handleOnSelected reports rows in either of them.
    bool isSelectMode() const { return m_mode == DataGridMode::Select || m_mode == DataGridMode::SelectWithOneTap; }
    DataGridCallbacks &callbacks() { return m_callbacks; }
    const DataGridCallbacks &callbacks() const { return m_callbacks; }
    const std::function<void()> &refreshGrid() const { return m_refreshGrid; }
    DataKey gridKey() const { return m_gridKey; }

    void setConfiguration(const DataGridConfiguration &configuration);
    void applyConfiguration(const DataGridConfiguration &configuration);
    // Clears the current cell and the selection. Pass false when the caller notifies later itself,
    // as setFilter does.
    void resetCurrentState(bool notify = true);
    void handleOnSelected();
    void handleOnSelectedCell();
    void setRefreshGrid(std::function<void()> f) { m_refreshGrid = std::move(f); }
    void setOnRowTextColorCallback(decltype(DataGridCallbacks::onRowTextColorCallback) f)
    {
        m_callbacks.onRowTextColorCallback = std::move(f);
    }
    void setOnColumnTotalCallback(decltype(DataGridCallbacks::onColumnTotalCallback) f)
    {
        m_callbacks.onColumnTotalCallback = std::move(f);
    }
    void setOnColumnSortCallback(decltype(DataGridCallbacks::onColumnSortCallback) f)
    {
        m_callbacks.onColumnSortCallback = std::move(f);
    }
    void setOnGetSelectColumnListCallback(decltype(DataGridCallbacks::onGetSelectColumnListCallback) f)
    {
        m_callbacks.onGetSelectColumnListCallback = std::move(f);
    }
    // Replaces the whole set, including callbacks installed one by one through the setters above,
    // so call it before them.
    void setCallbacks(DataGridCallbacks callbacks) { m_callbacks = std::move(callbacks); }
    void newGridKey() { m_gridKey = newDataKey(); }

private:
    DataGridStateManager &m_g;
    DataGridConfiguration m_configuration;
    DataGridMode m_mode = DataGridMode::Normal;
    DataGridCallbacks m_callbacks;
    // Empty until set, so test it before calling.
    std::function<void()> m_refreshGrid;
    // Stays 0 until newGridKey() is first called.
    DataKey m_gridKey = 0;
};
