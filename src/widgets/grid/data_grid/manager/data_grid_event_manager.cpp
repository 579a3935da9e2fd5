/*
 * Schedules the grid's events. addEvent() first posts a call for each listener, then posts the
 * event or sets a timer according to its type, and deliver() finally runs its handler. Each
 * throttled or debounced type has one timer, where 0 means that no window is open.
 */
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

DataGridEventManager::DataGridEventManager(DataGridStateManager &stateManager) : m_g(stateManager)
{
}

DataGridEventManager::~DataGridEventManager()
{
    dispose();
}

void DataGridEventManager::init()
{
    ERP_ASSERT(!m_inited, return );
    m_inited = true;
}

void DataGridEventManager::dispose()
{
    // Timer callbacks hold a bare this without testing m_alive, so every open timer must be
    // cancelled here. A pending trailing event is dropped undelivered.
    if (m_disposed)
        return;
    m_disposed = true;
    *m_alive = false;
    GridScheduler &s = m_g.scheduler();
    for (int *t : {&m_leadingTimer, &m_trailingTimer, &m_debounceTimer}) {
        if (*t)
            s.cancelTimer(*t);
        *t = 0;
    }
    m_trailingPending.reset();
    m_listeners.clear();
}

int DataGridEventManager::listener(std::function<void(const DataGridEventPtr &)> callback)
{
    // Handles are not reused, so an old one cannot remove a newer listener.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(callback));
    return id;
}

void DataGridEventManager::deliver(const DataGridEventPtr &event)
{
    if (m_disposed || !m_inited)
        return;
    event->handler(m_g);
}

void DataGridEventManager::addEvent(DataGridEventPtr event)
{
    if (m_disposed || !event)
        return;
    GridScheduler &s = m_g.scheduler();
    std::weak_ptr<bool> alive = m_alive;
    // Listeners see the raw stream, after the sender has returned.
    for (const auto &[id, cb] : m_listeners) {
        const int handle = id;
        s.post([this, alive, handle, event] {
            // Expired means the manager was destroyed; false means it was disposed but still
            // exists.
            if (alive.expired() || !*alive.lock())
                return;
            // Looked up again because the listener may have been cancelled since the event was
            // added.
            auto it = m_listeners.find(handle);
            if (it != m_listeners.end())
                it->second(event);
        });
    }
    const int window = event->durationMs.value_or(0);
    switch (event->type) {
    case DataGridEventType::Normal:
        s.post([this, alive, event] {
            if (!alive.expired() && *alive.lock())
                deliver(event);
        });
        break;
    case DataGridEventType::ThrottleLeading:
        // With a 10 ms window, events at 0, 4 and 12 ms deliver the first and the third.
        if (m_leadingTimer)
            break;
        m_leadingTimer = s.startTimer(window, [this] { m_leadingTimer = 0; });
        s.post([this, alive, event] {
            if (!alive.expired() && *alive.lock())
                deliver(event);
        });
        break;
    case DataGridEventType::ThrottleTrailing:
        // With a 50 ms window, events at 0, 20 and 40 ms deliver only the last, at 50 ms.
        m_trailingPending = event;
        if (!m_trailingTimer) {
            m_trailingTimer = s.startTimer(window, [this] {
                // Timer and slot are cleared before delivery, so an event added by the handler
                // opens a new window.
                m_trailingTimer = 0;
                DataGridEventPtr e = std::move(m_trailingPending);
                m_trailingPending.reset();
                if (e)
                    deliver(e);
            });
        }
        break;
    case DataGridEventType::Debounce:
        if (m_debounceTimer)
            s.cancelTimer(m_debounceTimer);
        m_debounceTimer = s.startTimer(window, [this, event] {
            m_debounceTimer = 0;
            deliver(event);
        });
        break;
    }
}
