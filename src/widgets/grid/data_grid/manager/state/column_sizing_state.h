/*
 * Combines the configured auto-size mode with a runtime switch. ColumnState turns the switch off
 * after a manual resize.
 */
#pragma once

#include "widgets/grid/data_grid/model/data_grid_configuration.h"

class DataGridStateManager;

// Columns are never sized automatically here: resizing changes one column only.
class ColumnSizingState
{
public:
    explicit ColumnSizingState(DataGridStateManager &grid) : m_g(grid) {}

    const DataGridColumnSizeConfig &columnSizeConfig() const;
    bool enableColumnsAutoSize() const { return columnSizeConfig().autoSizeMode != DataAutoSizeMode::None; }
    // Both must hold: setting the flag has no effect while the configured mode is None.
    bool activatedColumnsAutoSize() const { return enableColumnsAutoSize() && m_activated; }
    void setActivatedColumnsAutoSize(bool flag) { m_activated = flag; }

private:
    DataGridStateManager &m_g;
    bool m_activated = false;
};
