/*
 * Keeps the session in one function-local static, built on first use.
 */
#include "util/session.h"

namespace {

Session &current()
{
    static Session s;
    return s;
}

} // namespace

const Session &session()
{
    return current();
}

void setSession(Session value)
{
    current() = std::move(value);
}
