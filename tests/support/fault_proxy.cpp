/*
 * Relays HTTP between a client and an upstream server by cutting both byte streams into whole
 * messages, so that a fault can strike one exact request or answer. Bytes from the client gather
 * in a per-connection buffer, are split by messageLength and go through forward, which picks the
 * armed fault and queues it. Bytes from the server are split the same way and go through answer,
 * which takes the oldest queued fault and acts on it. This pairing relies on answers coming back
 * in the order of their requests on a connection. Everything runs on socket signals, so the owning
 * thread must process events.
 */
#include "support/fault_proxy.h"

#include <QHostAddress>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

// The end of the head (the index past its blank line), or -1 while it is not all in.
qsizetype headEnd(const QByteArray &buf)
{
    const qsizetype at = buf.indexOf("\r\n\r\n");
    return at < 0 ? -1 : at + 4;
}

// Field names compare without regard to case and the first match wins. Trimming also takes off the
// "\r" that splitting on "\n" leaves behind. An absent field and an empty one both give an empty
// value.
QByteArray headerValue(const QByteArray &head, const char *name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The length of a chunked body starting at `from`, or -1 while it is not all in.
qsizetype chunkedEnd(const QByteArray &buf, qsizetype from)
{
    // The result is an index into buf, not a count from `from`, so it already includes the head.
    // For "5\r\nhello\r\n0\r\n\r\n" from 0, the first chunk moves `at` to 3 and then to 10, the
    // zero chunk to 13, and the blank line there gives 15.
    qsizetype at = from;
    for (;;) {
        const qsizetype line = buf.indexOf("\r\n", at);
        if (line < 0)
            return -1;
        bool ok = false;
        // Chunk sizes are hexadecimal, and an extension may follow after a semicolon.
        const qint64 size = buf.mid(at, line - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return -1;
        at = line + 2;
        if (size == 0) {
            // Trailers end with a blank line.
            for (;;) {
                const qsizetype end = buf.indexOf("\r\n", at);
                if (end < 0)
                    return -1;
                if (end == at)
                    return end + 2;
                at = end + 2;
            }
        }
        // The 2 is the line break that closes the chunk's data, which the size does not count.
        if (buf.size() < at + size + 2)
            return -1;
        at += size + 2;
    }
}

// The length of the first whole message in buf: 0 while it is not all in; for an answer without
// a length, -1 (it ends with the connection).
qsizetype messageLength(const QByteArray &buf, bool request)
{
    const qsizetype end = headEnd(buf);
    if (end < 0)
        return 0;
    const QByteArray head = buf.left(end);
    // Chunked coding is tested before Content-Length because it decides the length when both are
    // present.
    if (headerValue(head, "Transfer-Encoding").toLower().contains("chunked")) {
        const qsizetype all = chunkedEnd(buf, end);
        return all < 0 ? 0 : all;
    }
    const QByteArray length = headerValue(head, "Content-Length");
    if (!length.isEmpty()) {
        const qsizetype n = qsizetype(length.toLongLong());
        return buf.size() < end + n ? 0 : end + n;
    }
    // A request without either header has no body, so it ends with its head. An answer may still
    // have one, except for the statuses below, which HTTP defines as having no body.
    if (request)
        return end;
    const QByteArray status = head.split(' ').value(1);
    if (status.startsWith('1') || status == "204" || status == "304")
        return end;
    return -1;
}

// The method and the path (without the query) of a request.
std::pair<QByteArray, QByteArray> requestLine(const QByteArray &request)
{
    const QList<QByteArray> parts = request.left(request.indexOf("\r\n")).split(' ');
    QByteArray path = parts.value(1);
    if (const qsizetype q = path.indexOf('?'); q >= 0)
        path.truncate(q);
    return {parts.value(0), path};
}

// The added slash makes the match fall on a whole path segment: "/api/bill/info" matches
// "bill/info", but "/api/mybill/info" does not.
bool pathIs(const QByteArray &path, const QByteArray &wanted)
{
    return path == wanted || path.endsWith('/' + wanted);
}

} // namespace

// The state of one client connection and its upstream twin. The sockets are guarded pointers
// because they are deleted later by the event loop while the link itself stays in m_links.
struct FaultProxy::Link
{
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> server;
    QByteArray fromClient;
    QByteArray fromServer;
    QByteArray toServer; // written once the upstream connection stands
    // The fault of each request forwarded and not yet answered, in order.
    QList<std::optional<Armed>> awaiting;
    // A request held back, and everything after it, until released.
    QList<QByteArray> heldRequests;
    bool holdingRequests = false;
    QList<QByteArray> heldAnswers;
    bool closed = false;
};

FaultProxy::FaultProxy(quint16 upstreamPort, QObject *parent) : QObject(parent), m_upstream(upstreamPort)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

// Closing cuts the sockets' signals to this object first. Otherwise a socket destroyed later, as a
// child, could call a handler whose link is already gone.
FaultProxy::~FaultProxy()
{
    for (auto &link : m_links)
        close(*link);
}

// No port is given, so the system picks a free one; port() and root() are meaningful only after
// this succeeds.
bool FaultProxy::start()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QString FaultProxy::root(const QString &prefix) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port()) + prefix;
}

void FaultProxy::arm(Fault fault, const QByteArray &method, const QByteArray &path, int delayMs)
{
    m_armed.append({fault, method, path, delayMs});
}

// Counts what forward has recorded, so a request held by HoldRequest is missing here until
// releaseHeld lets it through.
int FaultProxy::count(const QByteArray &method, const QByteArray &path) const
{
    int n = 0;
    for (const auto &[m, p] : m_seen)
        if (m == method && pathIs(p, path))
            ++n;
    return n;
}

// Each held answer counts as one, but a connection holding requests counts once however many have
// queued behind the first. Two held answers and one connection with three waiting requests give 3.
int FaultProxy::heldCount() const
{
    int n = 0;
    for (const auto &link : m_links)
        n += int(link->heldAnswers.size()) + (link->holdingRequests ? 1 : 0);
    return n;
}

int FaultProxy::releaseHeld()
{
    int released = 0;
    for (auto &link : m_links) {
        const QList<QByteArray> answers = std::exchange(link->heldAnswers, {});
        for (const QByteArray &bytes : answers) {
            ++released;
            if (link->client)
                link->client->write(bytes);
        }
        if (link->holdingRequests) {
            ++released;
            link->holdingRequests = false;
            // The list is emptied and the flag cleared before forwarding, because forward may meet
            // another HoldRequest and start holding on this link again.
            const QList<QByteArray> requests = std::exchange(link->heldRequests, {});
            for (const QByteArray &request : requests)
                forward(*link, request);
        }
    }
    return released;
}

void FaultProxy::accept()
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        auto link = std::make_unique<Link>();
        Link *l = link.get();
        l->client = client;
        auto *server = new QTcpSocket(this);
        l->server = server;
        connect(client, &QTcpSocket::readyRead, this, [this, l] { fromClient(*l); });
        connect(client, &QTcpSocket::disconnected, this, [this, l] { close(*l); });
        connect(server, &QTcpSocket::connected, this, [l] {
            // Requests can arrive before the upstream connection stands; forward stores them in
            // toServer and they go out here in one write.
            if (l->server && !l->toServer.isEmpty())
                l->server->write(std::exchange(l->toServer, {}));
        });
        connect(server, &QTcpSocket::readyRead, this, [this, l] { fromServer(*l); });
        connect(server, &QTcpSocket::disconnected, this, [this, l] {
            // An answer that ends with the connection is whole now.
            if (!l->fromServer.isEmpty() && !l->awaiting.isEmpty())
                answer(*l, std::exchange(l->fromServer, {}));
            if (l->client)
                l->client->disconnectFromHost();
        });
        server->connectToHost(QHostAddress::LocalHost, m_upstream);
        // The handlers above keep a plain pointer to the link. It stays valid because links are
        // not removed while the proxy lives, and the unique_ptr keeps the address fixed when the
        // vector grows.
        m_links.push_back(std::move(link));
    }
}

void FaultProxy::fromClient(Link &link)
{
    if (!link.client)
        return;
    link.fromClient += link.client->readAll();
    // One read may bring part of a request or several at once. Whole ones are taken in turn and
    // the rest stays buffered for the next read.
    for (;;) {
        const qsizetype n = messageLength(link.fromClient, true);
        if (n <= 0)
            return;
        const QByteArray request = link.fromClient.left(n);
        link.fromClient.remove(0, n);
        // Later requests on a held connection wait too, so that the server gets them in the order
        // the client sent them.
        if (link.holdingRequests) {
            link.heldRequests << request;
            continue;
        }
        forward(link, request);
    }
}

void FaultProxy::forward(Link &link, const QByteArray &request)
{
    const auto [method, path] = requestLine(request);
    std::optional<Armed> fault;
    for (qsizetype i = 0; i < m_armed.size(); ++i) {
        if (m_armed[i].method == method && pathIs(path, m_armed[i].path)) {
            // Taking the fault out of the queue makes it strike once. A released request is
            // matched afresh: with HoldRequest and then DropAnswer armed for the same path, it is
            // first held, and after release its answer is dropped.
            fault = m_armed.takeAt(i);
            break;
        }
    }
    if (fault && fault->fault == Fault::HoldRequest) {
        // Seen by the proxy, not by the server: counted when it is forwarded.
        fault.reset();
        link.holdingRequests = true;
        link.heldRequests << request;
        Q_EMIT held();
        return;
    }
    m_seen.append({method, path});
    // An entry is added even when there is no fault, since answer takes one entry per answer and
    // would otherwise give a fault to the wrong request.
    link.awaiting.append(fault);
    if (!link.server)
        return;
    if (link.server->state() == QAbstractSocket::ConnectedState)
        link.server->write(request);
    else
        link.toServer += request;
}

void FaultProxy::fromServer(Link &link)
{
    if (!link.server)
        return;
    link.fromServer += link.server->readAll();
    for (;;) {
        const qsizetype n = messageLength(link.fromServer, false);
        // A length of -1 leaves the bytes in the buffer; the disconnected handler passes them on
        // when the server closes.
        if (n <= 0)
            return;
        const QByteArray bytes = link.fromServer.left(n);
        link.fromServer.remove(0, n);
        answer(link, bytes);
        // DropAnswer closes the link inside answer, and any further answers already buffered must
        // not be handled after that.
        if (link.closed)
            return;
    }
}

void FaultProxy::answer(Link &link, const QByteArray &bytes)
{
    const std::optional<Armed> fault = link.awaiting.isEmpty() ? std::nullopt : link.awaiting.takeFirst();
    if (!link.client)
        return;
    if (!fault) {
        link.client->write(bytes);
        return;
    }
    switch (fault->fault) {
    case Fault::DropAnswer:
        close(link);
        return;
    case Fault::Answer502: {
        const QByteArray page = "<html><body>502 Bad Gateway</body></html>";
        link.client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html\r\nContent-Length: " +
                           QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
        // disconnectFromHost sends what is still waiting to be written before it closes, so the
        // client gets the whole page; abort would discard it.
        link.client->disconnectFromHost();
        return;
    }
    case Fault::HoldAnswer:
        link.heldAnswers << bytes;
        Q_EMIT held();
        return;
    case Fault::Delay:
        // The client socket is the timer's context, so the timer does nothing once that socket is
        // deleted. The bytes are captured by value because the caller's buffer is gone by then.
        QTimer::singleShot(fault->delayMs, link.client, [client = link.client, bytes] {
            if (client)
                client->write(bytes);
        });
        return;
    case Fault::HoldRequest:
        link.client->write(bytes);
        return;
    }
}

void FaultProxy::close(Link &link)
{
    if (link.closed)
        return;
    link.closed = true;
    for (QTcpSocket *socket : {link.client.data(), link.server.data()}) {
        if (!socket)
            continue;
        // Cutting the signals first keeps abort from calling the disconnected handlers, which
        // would re-enter this method or answer. Deletion is deferred because close can run inside
        // a signal of the same socket.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}
