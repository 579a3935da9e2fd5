/*
 * Carries either a value or an Error out of a function, so that failures are returned, not thrown.
 * Callers test the result before they read value() or error().
 */
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// An error as a value: a failed operation gives its message (and a code where one exists).
struct Error
{
    QString message;
    int code = 0;
};

template <class T>
class [[nodiscard]] Result
{
public:
    // Both constructors are implicit, so a function can return a plain value or makeError(...)
    // directly.
    Result(T value) : m_v(std::move(value)) {}
    Result(Error error) : m_v(std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Throws std::bad_variant_access when the result holds an error.
    const T &value() const & { return std::get<0>(m_v); }
    T &value() & { return std::get<0>(m_v); }
    T &&value() && { return std::get<0>(std::move(m_v)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }
    const Error &error() const { return std::get<1>(m_v); }

private:
    std::variant<T, Error> m_v;
};

template <>
class [[nodiscard]] Result<void>
{
public:
    // Success is the absence of an error, so "return {};" reports it.
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}
    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    // Call only after a failure: an empty optional must not be dereferenced.
    const Error &error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

inline Error makeError(QString message, int code = 0) { return Error{std::move(message), code}; }
