#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// The answer of an awaited dialog, kept apart from the dialog so that it outlives it: a dialog
// torn down with its window settles it as dismissed from its destructor, and whoever awaits it
// still gets an answer. The awaiting code goes on from the event loop, never from inside the
// click or the teardown that ended the dialog, so it finds a destroyed dialog already gone.
template <class T> class DialogOutcome
{
public:
    // The first answer counts; later ones are ignored.
    void settle(T value)
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (!m_state->waiter)
            return;
        QTimer::singleShot(0, qApp, [state = m_state] {
            if (auto h = std::exchange(state->waiter, {}))
                h.resume();
        });
    }

    bool isSettled() const { return m_state->value.has_value(); }

    // Completes with the answer. The task holds the answer itself, not the dialog.
    QCoro::Task<T> result() const
    {
        const std::shared_ptr<State> state = m_state;
        Awaiter awaiter{state.get()};
        T value = co_await awaiter;
        co_return value;
    }

private:
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

    // Holds a plain pointer: the awaiting frame keeps the state alive, and a trivially
    // destructible awaiter stays clear of the compiler's handling of temporaries in co_await.
    struct Awaiter
    {
        State *state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
        T await_resume() const { return state->value.value_or(T()); }
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
