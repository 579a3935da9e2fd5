#pragma once

#include "widgets/grid/data_grid/manager/data_grid_event.h"

#include <functional>
#include <map>

class DataGridStateManager;

// The grid's internal event bus: delivers each event to its handler as it comes, throttled or
// debounced by its type. Delivery always happens after addEvent has returned.
class DataGridEventManager
{
public:
    explicit DataGridEventManager(DataGridStateManager &stateManager);
    ~DataGridEventManager();

    void init();
    void addEvent(DataGridEventPtr event);
    // Sees every added event, unthrottled; returns a handle for cancelListener.
    int listener(std::function<void(const DataGridEventPtr &)> callback);
    void cancelListener(int handle) { m_listeners.erase(handle); }
    void dispose();

private:
    void deliver(const DataGridEventPtr &event);
    DataGridStateManager &m_g;
    bool m_inited = false;
    bool m_disposed = false;
    int m_nextListener = 1;
    std::map<int, std::function<void(const DataGridEventPtr &)>> m_listeners;
    // Windows are shared by every event of one kind.
    int m_leadingTimer = 0;
    int m_trailingTimer = 0;
    DataGridEventPtr m_trailingPending;
    int m_debounceTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
