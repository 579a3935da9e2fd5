#pragma once

#include "support/run_until.h"

#include <QByteArray>
#include <QLocalSocket>

#include <memory>

#include <sys/socket.h>

// Two connected local stream sockets standing in for a printer's RFCOMM connection: near is the
// program's end, far the printer's. A small send buffer makes the kernel push back early, as a
// printer's small buffer does.
struct SerialLink
{
    std::unique_ptr<QLocalSocket> near = std::make_unique<QLocalSocket>();
    std::unique_ptr<QLocalSocket> far = std::make_unique<QLocalSocket>();
    QByteArray received; // what far has read

    explicit SerialLink(int sendBuffer = 4096)
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            return;
        ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &sendBuffer, sizeof sendBuffer);
        near->setSocketDescriptor(fds[0]);
        far->setSocketDescriptor(fds[1]);
        QObject::connect(far.get(), &QLocalSocket::readyRead, far.get(), [this] { received += far->readAll(); });
    }
    bool ok() const { return near->isOpen() && far->isOpen(); }
};
