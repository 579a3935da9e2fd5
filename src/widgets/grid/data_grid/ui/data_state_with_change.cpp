/*
 * Each state notification runs onChange(), which re-reads the watched values and calls rebuild()
 * only if the part is attached, initialised, changed and laid out.
 */
#include "widgets/grid/data_grid/ui/data_state_with_change.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

DataStateWithChange::~DataStateWithChange()
{
    QObject::disconnect(m_subscription);
}

void DataStateWithChange::initState()
{
    if (!m_subscription)
        m_subscription = QObject::connect(&m_stateManager, &DataGridStateManager::changed, [this] { onChange(); });
    m_initialised = true;
    updateState();
    // The first reading is compared with member defaults, so a flag left set would cause a
    // needless rebuild.
    m_changed = false;
}

void DataStateWithChange::dispose()
{
    QObject::disconnect(m_subscription);
    m_initialised = false;
}

void DataStateWithChange::onChange()
{
    updateState();
    if (!isAttached() || !m_initialised || !m_changed)
        return;
    // Before the grid's first layout nothing is built; the flag waits for the first notification after it.
    if (!m_stateManager.layoutState().maxWidth())
        return;
    // Cleared before rebuild(), so a difference recorded during it survives.
    m_changed = false;
    ++m_rebuilds;
    rebuild();
}

void DataStateWithChange::requestRebuild()
{
    ++m_rebuilds;
    rebuild();
}
