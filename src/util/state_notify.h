#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <typeindex>

// A screen's state that can say whether it is still in the screen tree. Screen bases implement
// it so that a screen closed but not yet destroyed gets no more events. A state object without
// it counts as mounted for as long as it lives.
class MountedState
{
public:
    virtual ~MountedState() = default;
    virtual bool isMounted() const = 0;
};

// The event bus through which screens refresh each other by event name. It keeps at most one
// callback per screen type (the dynamic class of the state object) and event, and calls a
// callback only while its screen is mounted.
class StateNotify
{
public:
    // Called with the published argument, or an invalid QVariant when none was given.
    using Callback = std::function<void(const QVariant &argument)>;

    static StateNotify &inst();

    // Registers callback for name on behalf of state's screen; replaces the registration of any
    // earlier screen of the same type for that event.
    void listen(const QString &name, QObject *state, Callback callback);
    // Removes name's registrations of state's screen type (whichever screen of the type made them).
    void cancel(const QString &name, QObject *state);
    // Removes name's registration only when state itself made it: a newer screen of the same type
    // that took the event over keeps it (a rebuilt page may destroy its old section after it made
    // the new one).
    void cancelOwn(const QString &name, QObject *state);
    // Calls name's callbacks in registration order, skipping screens that are no longer mounted
    // (their registrations stay). Registrations made while publishing wait for the next publish;
    // one removed while publishing is not called.
    void publish(const QString &name, const QVariant &argument = QVariant());

private:
    struct Entry
    {
        std::type_index type;
        QPointer<QObject> state;
        Callback callback;
        quint64 serial = 0;
    };

    static bool mounted(const Entry &e);
    void removeType(QList<Entry> &entries, std::type_index type);

    QHash<QString, QList<Entry>> m_events;
    quint64 m_nextSerial = 1;
};
