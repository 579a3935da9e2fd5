#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// One call of a function once the event loop is back, however often it was asked for until then:
// a page asks for a redraw after each change and draws once. The call is dropped with its owner.
class DeferredCall
{
public:
    DeferredCall(QObject *owner, std::function<void()> call) : m_owner(owner), m_call(std::move(call)) {}
    DeferredCall(const DeferredCall &) = delete;
    DeferredCall &operator=(const DeferredCall &) = delete;

    void schedule()
    {
        if (m_queued || !m_owner)
            return;
        m_queued = true;
        QTimer::singleShot(0, m_owner, [this] {
            m_queued = false;
            m_call();
        });
    }
    bool pending() const { return m_queued; }

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_call;
    bool m_queued = false;
};
