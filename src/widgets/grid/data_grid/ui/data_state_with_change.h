#pragma once

#include <QMetaObject>

#include <optional>
#include <utility>

class DataGridStateManager;

// A part of the grid's view that shows grid state. It keeps its own copy of what it shows, re-reads
// it after every change notification of the state manager and is rebuilt only when one of those
// values differs: the state manager notifies after every change of any kind, and this is what
// keeps one change from rebuilding the whole grid.
//
// A concrete part creates its resources, then calls initState() at the end of its constructor and
// dispose() at the start of its destructor (both are its own job because they run updateState and
// rebuild, which are virtual).
class DataStateWithChange
{
public:
    explicit DataStateWithChange(DataGridStateManager &stateManager) : m_stateManager(stateManager) {}
    virtual ~DataStateWithChange();
    DataStateWithChange(const DataStateWithChange &) = delete;
    DataStateWithChange &operator=(const DataStateWithChange &) = delete;

    DataGridStateManager &stateManager() const { return m_stateManager; }
    // How often this part was asked to rebuild since it was made; tests and benchmarks read it.
    int rebuildCount() const { return m_rebuilds; }
    bool isInitialised() const { return m_initialised; }

protected:
    // Subscribes to the change stream and reads the watched values once. The part was just built
    // from those values, so the first reading counts as no change.
    void initState();
    // Ends the subscription; further notifications reach the part no more.
    void dispose();

    // Re-reads every watched value through update().
    virtual void updateState() = 0;
    // One watched value changed and the grid has been laid out: redraw or rebuild this part only.
    virtual void rebuild() = 0;
    // A part taken out of the view keeps its changed flag until it is back.
    virtual bool isAttached() const { return true; }

    // Returns the new value and records whether it differs from the old one. Once a difference is
    // seen the remaining comparisons are skipped until the rebuild is asked for.
    template <class T> T update(const T &oldValue, T newValue)
    {
        if (!m_changed)
            m_changed = !(oldValue == newValue);
        return newValue;
    }
    template <class T, class Equal> T update(const T &oldValue, T newValue, Equal &&equal)
    {
        if (!m_changed)
            m_changed = !equal(oldValue, newValue);
        return newValue;
    }
    // An absent old value always counts as a change, even when the new one is absent too.
    template <class T> std::optional<T> update(const std::optional<T> &oldValue, std::optional<T> newValue)
    {
        if (!oldValue)
            m_changed = true;
        else if (!m_changed)
            m_changed = !(oldValue == newValue);
        return newValue;
    }
    bool isChanged() const { return m_changed; }
    // A part whose own input (a hover, a press) changed outside any notification.
    void requestRebuild();

private:
    void onChange();

    DataGridStateManager &m_stateManager;
    QMetaObject::Connection m_subscription;
    bool m_changed = false;
    bool m_initialised = false;
    int m_rebuilds = 0;
};

// A part that sits in a scrolling list and must sometimes stay built while scrolled out of view
// (the row that holds the current cell, with its editor and focus). The list asks keepAlive().
class DataStateWithKeepAlive : public DataStateWithChange
{
public:
    using DataStateWithChange::DataStateWithChange;
    bool keepAlive() const { return m_keepAlive; }

protected:
    void setKeepAlive(bool flag)
    {
        if (flag != m_keepAlive) {
            m_keepAlive = flag;
            keepAliveChanged();
        }
    }
    // The list is told that the answer changed; a row that no longer needs to stay may go.
    virtual void keepAliveChanged() {}

private:
    bool m_keepAlive = false;
};
