#pragma once

#include <memory>

// Whether the object a coroutine belongs to still exists. A coroutine of a model takes one before
// its first await and checks it after every await that may outlive the model (a request, a
// dialog, a timer): a screen closed mid-request destroys its model, and the answer that arrives
// later must then do nothing.
class Alive
{
public:
    Alive() = default;
    explicit operator bool() const { return !m_flag.expired(); }

private:
    friend class LifeGuard;
    explicit Alive(std::weak_ptr<const char> flag) : m_flag(std::move(flag)) {}
    std::weak_ptr<const char> m_flag;
};

// Held as a member by the object whose coroutines must stop when it goes. A copy or a moved-to
// object is another object with a life of its own; the coroutines of the original keep watching
// the original.
class LifeGuard
{
public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard &) {}
    LifeGuard &operator=(const LifeGuard &) { return *this; }

    Alive watch() const { return Alive(m_flag); }

private:
    std::shared_ptr<const char> m_flag = std::make_shared<const char>('\0');
};

// Holds an object's busy flag set for the length of a coroutine's scope and clears it on every
// way out, unless the object went meanwhile (the flag went with it).
class BusyScope
{
public:
    BusyScope(bool &flag, Alive alive) : m_flag(flag), m_alive(std::move(alive)) { m_flag = true; }
    ~BusyScope()
    {
        if (m_alive)
            m_flag = false;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_flag;
    Alive m_alive;
};
