/*
 * Keeps one list of entries per event name, in registration order, and runs them on publish.
 * Serial numbers tell a live entry from one replaced under the same type.
 */
#include "util/state_notify.h"

#include "util/soft_assert.h"

#include <algorithm>

StateNotify &StateNotify::inst()
{
    static StateNotify bus;
    return bus;
}

void StateNotify::removeType(QList<Entry> &entries, std::type_index type)
{
    entries.removeIf([type](const Entry &e) { return e.type == type; });
}

// An earlier entry of the same type is dropped and the new one appended, so a screen that
// registers again moves to the end of the calling order.
void StateNotify::listen(const QString &name, QObject *state, Callback callback)
{
    ERP_ASSERT(state && callback, return);
    QList<Entry> &entries = m_events[name];
    removeType(entries, std::type_index(typeid(*state)));
    entries.append(Entry{std::type_index(typeid(*state)), state, std::move(callback), m_nextSerial++});
}

void StateNotify::cancel(const QString &name, QObject *state)
{
    ERP_ASSERT(state, return);
    auto it = m_events.find(name);
    if (it == m_events.end())
        return;
    removeType(*it, std::type_index(typeid(*state)));
    if (it->isEmpty())
        m_events.erase(it);
}

void StateNotify::cancelOwn(const QString &name, QObject *state)
{
    ERP_ASSERT(state, return);
    auto it = m_events.find(name);
    if (it == m_events.end())
        return;
    it->removeIf([state](const Entry &e) { return e.state == state; });
    if (it->isEmpty())
        m_events.erase(it);
}

bool StateNotify::mounted(const Entry &e)
{
    // The QPointer turns null once the state object is destroyed.
    if (!e.state)
        return false;
    const auto *m = dynamic_cast<const MountedState *>(e.state.data());
    return !m || m->isMounted();
}

void StateNotify::publish(const QString &name, const QVariant &argument)
{
    auto it = m_events.constFind(name);
    if (it == m_events.constEnd() || it->isEmpty())
        return;
    // A callback may listen or cancel; work on a copy and check each entry is still registered.
    const QList<Entry> snapshot = *it;
    for (const Entry &e : snapshot) {
        // Looked up afresh for each entry, because a callback may have changed the hash or erased
        // the event.
        const auto now = m_events.constFind(name);
        if (now == m_events.constEnd())
            return;
        // A callback registered again meanwhile has a new serial, so its old copy is skipped.
        const bool stillThere = std::any_of(now->cbegin(), now->cend(), [&](const Entry &x) { return x.serial == e.serial; });
        if (stillThere && mounted(e))
            e.callback(argument);
    }
}
