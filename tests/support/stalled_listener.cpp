/*
 * Sets up loopback sockets for tests of connections that hang or are refused. The listener never
 * accepts, and its descriptors stay open until the destructor.
 */
#include "support/stalled_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

StalledListener::StalledListener()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one into a.
    sockaddr_in a = loopback(0);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 0) != 0)
        return;
    socklen_t len = sizeof a;
    if (::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return;
    const quint16 port = ntohs(a.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = loopback(port);
    if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0)
        return;
    // Set last, so after an early return ok() is false, while the destructor still closes whatever
    // was opened.
    m_port = port;
}

StalledListener::~StalledListener()
{
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_listen >= 0)
        ::close(m_listen);
}

quint16 closedLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    quint16 port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
        socklen_t len = sizeof a;
        if (::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    // Closing the socket frees the port, which was bound but never listened on.
    if (s >= 0)
        ::close(s);
    return port;
}
