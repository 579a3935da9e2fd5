#pragma once

#include <QtGlobal>

// A loopback port whose connections never complete: it listens with no backlog and one
// connection already fills that backlog, so the kernel drops every further connection attempt.
// A client connecting to it waits until its own connect time-out (Linux behaviour).
class StalledListener
{
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener &) = delete;
    StalledListener &operator=(const StalledListener &) = delete;

    bool ok() const { return m_port != 0; }
    quint16 port() const { return m_port; }

private:
    int m_listen = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

// A loopback port nothing listens on (a connection to it is refused).
quint16 closedLoopbackPort();
