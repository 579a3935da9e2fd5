/*
 * Carries one HTTP request over its own socket and turns the answer, or the way it failed, into a
 * single stored outcome. start() leads through open() to writeRequest(); arriving bytes then go
 * from onReadyRead() into m_buffer, where parse() walks the phases of head, body or chunks.
 * answerComplete() either ends the exchange or, on a redirect, drops the socket and calls open()
 * again with the per-hop state reset. Failures pass through fail() and answers through finish(),
 * and the first one to set m_done wins: later signals and timers find it set and return.
 */
#include "network/write_exchange.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {

// A head larger than this is no answer of the API (nor of the object store).
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// As many redirects as the manager follows for the other transfers.
constexpr int kMaxRedirects = 50;

// Schemes other than https get 80. That does no harm to sameOrigin(), which compares the schemes
// first.
int defaultPort(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// Ports are compared with the default filled in, so an http URL without a port matches the same
// host with ":80", while http and https on one host differ already by scheme.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QByteArray hostHeader(const QUrl &url)
{
    // QUrl gives an IPv6 host without its brackets. They go back on here, because otherwise the
    // colons of the address could not be told from the one before the port.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    // The port is named only when it is not the scheme's own: http on 8080 yields "host:8080",
    // https on 443 just "host".
    const int port = url.port(defaultPort(url));
    if (port != defaultPort(url))
        host += ':' + QByteArray::number(port);
    return host;
}

// Builds the path and query for the request line, percent-encoded. An empty path becomes "/",
// since the request line needs a target, and a fragment is left out because it never goes to a
// server.
QByteArray target(const QUrl &url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return path;
}

bool isHeaderNamed(const QByteArray &name, const char *wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

// Only wires the timers; nothing runs until start(). A time-out ends the exchange through fail()
// like any other failure, so requestSent is filled in there too.
WriteExchange::WriteExchange(Request request, TransferLimits limits, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_limits(limits)
{
    m_connectTimer.setSingleShot(true);
    m_receiveTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this,
            [this] { fail(HttpFailure::Kind::ConnectTimeout, HttpFailure::Cause::None, QStringLiteral("connect time-out")); });
    connect(&m_receiveTimer, &QTimer::timeout, this,
            [this] { fail(HttpFailure::Kind::ReceiveTimeout, HttpFailure::Cause::None, QStringLiteral("receive time-out")); });
}

// The socket is cut off from this object before it is aborted, so no signal of the abort reaches
// an exchange that is being destroyed.
WriteExchange::~WriteExchange()
{
    dropSocket();
}

void WriteExchange::start()
{
    // Verb and body are working copies because a 303 changes them for the hops that follow; the
    // headers are read from m_request on every hop.
    m_verb = m_request.verb;
    m_body = m_request.body;
    if (m_limits.connectMs)
        m_connectTimer.start(*m_limits.connectMs);
    open(m_request.url);
}

// Does nothing once an outcome stands. Otherwise finished() still follows, queued, so a caller
// waits for a cancelled exchange as for any other.
void WriteExchange::cancel()
{
    fail(HttpFailure::Kind::Cancelled, HttpFailure::Cause::None, QStringLiteral("cancelled"));
}

// Begins one hop, the first or a redirected one. Everything read from an earlier answer is cleared
// and m_sent starts at false again, so a failure reports on the hop it happened in. m_redirects is
// kept, since it counts across hops.
void WriteExchange::open(const QUrl &url)
{
    m_url = url;
    m_sent = false;
    m_buffer.clear();
    m_phase = Phase::Head;
    m_status = 0;
    m_answerHeaders.clear();
    m_answerBody.clear();
    m_remaining = -1;
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!tls && url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol,
             QStringLiteral("unsupported scheme %1").arg(url.scheme()));
        return;
    }
    // The socket is a child of the exchange, and dropSocket() normally deletes it earlier. The
    // cast gives both branches of the conditional a common type.
    QAbstractSocket *socket = tls ? static_cast<QAbstractSocket *>(new QSslSocket(this)) : new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QAbstractSocket::bytesWritten, this, &WriteExchange::onBytesWritten);
    connect(socket, &QIODevice::readyRead, this, &WriteExchange::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &WriteExchange::onClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, &WriteExchange::onError);
    const quint16 port = quint16(url.port(defaultPort(url)));
    if (tls) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        // The default configuration verifies the peer against the host name; nothing relaxes it.
        connect(ssl, &QSslSocket::encrypted, this, &WriteExchange::writeRequest);
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        // Plain HTTP may write as soon as TCP stands. The TLS branch waits for encrypted instead,
        // because connected comes before the handshake there.
        connect(socket, &QAbstractSocket::connected, this, &WriteExchange::writeRequest);
        socket->connectToHost(url.host(), port);
    }
}

// Sends head and body as one block. Runs once per hop, from the connected or encrypted signal, and
// does nothing if the exchange ended before the connection stood.
void WriteExchange::writeRequest()
{
    if (m_done || !m_socket)
        return;
    QByteArray head = m_verb + ' ' + target(m_url) + " HTTP/1.1\r\nHost: " + hostHeader(m_url) + "\r\n";
    for (const auto &[name, value] : m_request.headers) {
        // This exchange frames the body itself, and no request goes out twice on one connection.
        if (isHeaderNamed(name, "Host") || isHeaderNamed(name, "Content-Length") || isHeaderNamed(name, "Connection") ||
            isHeaderNamed(name, "Transfer-Encoding"))
            continue;
        // A GET that came from a 303 has lost its body, so the type of that body goes too.
        if (m_verb == "GET" && isHeaderNamed(name, "Content-Type"))
            continue;
        head += name + ": " + value + "\r\n";
    }
    // A POST or DELETE with an empty body still states "Content-Length: 0", so that the server
    // does not wait for one. A GET without a body states nothing.
    if (m_verb != "GET" || !m_body.isEmpty())
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    // The server is asked to close after its answer, which is also what ends a body without a
    // stated length in onClosed().
    head += "Connection: close\r\n\r\n";
    const QByteArray wire = head + m_body;
    // Set before the write, because onBytesWritten() counts down from it.
    m_toWrite = wire.size();
    if (m_socket->write(wire) != wire.size())
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Socket, m_socket->errorString());
}

// Counts the request out. With 1200 bytes to write, signals of 800 and 400 leave 400 and then 0,
// and only the second sets m_sent. Until then a failure reports the request as not fully sent.
void WriteExchange::onBytesWritten(qint64 bytes)
{
    if (m_done || m_sent)
        return;
    m_toWrite -= bytes;
    if (m_toWrite > 0)
        return;
    // The connection stands once the request is out; from then on the answer is waited for.
    m_sent = true;
    m_connectTimer.stop();
    if (m_limits.receiveMs)
        m_receiveTimer.start(*m_limits.receiveMs);
}

void WriteExchange::onReadyRead()
{
    if (m_done || !m_socket)
        return;
    m_buffer += m_socket->readAll();
    // start() without an argument restarts the same interval, so the limit measures silence and
    // not the whole answer: at 5000 ms, pieces after 4 s and 8 s keep it going until 13 s. An
    // inactive timer means no limit was given or the request is not fully out, and it is left
    // alone.
    if (m_receiveTimer.isActive())
        m_receiveTimer.start();
    parse();
}

// Takes whole pieces off the front of m_buffer and returns when the current phase needs more
// bytes; phase and buffer keep the place for the next call. "5\r\nhello\r\n0\r\n\r\n" runs through
// ChunkSize (5), ChunkData, ChunkEnd, ChunkSize (0) and Trailer, and leaves "hello" in
// m_answerBody.
bool WriteExchange::parse()
{
    for (;;) {
        if (m_done)
            return false;
        switch (m_phase) {
        case Phase::Head: {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                // The limit applies only while the blank line is missing, so body bytes that
                // arrive together with a complete head do not count against it.
                if (m_buffer.size() > kMaxHeadBytes)
                    fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("answer head too large"));
                return true;
            }
            // After an interim answer the phase is still Head, so the loop looks for the next head
            // in the same buffer.
            if (!parseHead(end))
                return false;
            break;
        }
        case Phase::Body:
            // Without a length there is no end to look for: all bytes are body until onClosed()
            // completes the answer.
            if (m_remaining < 0) {
                m_answerBody += m_buffer;
                m_buffer.clear();
                return true;
            }
            if (!takeBody())
                return true;
            // On a redirect this has already opened the next hop and reset buffer and phase, so
            // the loop must not go on with them.
            answerComplete();
            return false;
        case Phase::ChunkSize: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0)
                return true;
            QByteArray size = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            // Chunk extensions after a semicolon are dropped and the rest is read as hexadecimal:
            // "1a;name=x" gives 26.
            if (const qsizetype semicolon = size.indexOf(';'); semicolon >= 0)
                size.truncate(semicolon);
            bool ok = false;
            const qint64 n = size.trimmed().toLongLong(&ok, 16);
            if (!ok || n < 0) {
                fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("bad chunk size"));
                return false;
            }
            m_remaining = n;
            m_phase = n == 0 ? Phase::Trailer : Phase::ChunkData;
            break;
        }
        case Phase::ChunkData:
            if (!takeBody())
                return true;
            m_phase = Phase::ChunkEnd;
            break;
        case Phase::ChunkEnd:
            // The line end after a chunk may arrive split, so both bytes are awaited before they
            // are checked.
            if (m_buffer.size() < 2)
                return true;
            if (!m_buffer.startsWith("\r\n")) {
                fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("bad chunk end"));
                return false;
            }
            m_buffer.remove(0, 2);
            m_phase = Phase::ChunkSize;
            break;
        case Phase::Trailer: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0)
                return true;
            // An empty line ends the answer. Trailer fields before it are read and dropped: "X:
            // 1\r\n\r\n" takes one round for the field and a second, with end at 0, to finish.
            const bool last = end == 0;
            m_buffer.remove(0, end + 2);
            if (last) {
                answerComplete();
                return false;
            }
            break;
        }
        }
    }
}

// Needs m_remaining at 0 or more. With 10 bytes due and 4 in the buffer it moves 4, leaves 6 and
// returns false; bytes beyond the due ones stay in the buffer for the next phase.
bool WriteExchange::takeBody()
{
    const qsizetype take = qsizetype(std::min<qint64>(m_remaining, m_buffer.size()));
    m_answerBody += m_buffer.left(take);
    m_buffer.remove(0, take);
    m_remaining -= take;
    return m_remaining == 0;
}

// end is the position of the blank line. The head and its four closing bytes leave the buffer
// first, so that it starts with the body or, after an interim answer, with the next head.
bool WriteExchange::parseHead(qsizetype end)
{
    // Splitting at '\n' leaves a '\r' on the lines, which the trimmed() calls below remove.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);
    const QByteArray statusLine = lines.value(0).trimmed();
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = false;
    // "HTTP/1.1 200 OK" gives 200. Any other start leaves ok false, so an answer that is not
    // HTTP/1.x fails here.
    const int status = parts.size() >= 2 && parts[0].startsWith("HTTP/1.") ? parts[1].toInt(&ok) : 0;
    if (!ok || status < 100 || status > 999) {
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("no HTTP answer"));
        return false;
    }
    // An interim answer is followed by the real one.
    if (status < 200)
        return true;
    m_status = status;
    bool chunked = false;
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        m_answerHeaders.append({name, value});
        // contains() also accepts a list of codings such as "gzip, chunked".
        if (isHeaderNamed(name, "Transfer-Encoding") && value.toLower().contains("chunked"))
            chunked = true;
        if (isHeaderNamed(name, "Content-Length")) {
            bool number = false;
            const qint64 n = value.toLongLong(&number);
            if (!number || n < 0) {
                fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("bad content length"));
                return false;
            }
            length = n;
        }
    }
    // These answers have no body even when their headers state a length; waiting for one would run
    // into the time-out or the close.
    if (m_verb == "HEAD" || status == 204 || status == 304) {
        answerComplete();
        return false;
    }
    // Chunked framing takes precedence over a Content-Length, whose value is then not used.
    if (chunked) {
        m_phase = Phase::ChunkSize;
        m_remaining = 0;
    } else {
        m_phase = Phase::Body;
        m_remaining = length.value_or(-1);
        if (m_remaining == 0) {
            answerComplete();
            return false;
        }
    }
    return true;
}

// Decides whether a completely read answer is the result or a step to the next hop. A redirect
// status without a Location is handed to the caller as an ordinary answer.
void WriteExchange::answerComplete()
{
    const bool redirect = m_status == 301 || m_status == 302 || m_status == 303 || m_status == 307 || m_status == 308;
    QByteArray location;
    for (const auto &[name, value] : m_answerHeaders)
        if (isHeaderNamed(name, "Location"))
            location = value;
    if (!redirect || location.isEmpty()) {
        finish(HttpAnswer{m_status, m_answerBody});
        return;
    }
    // Location may be relative: "/v2/save" on a hop to /v1/save keeps scheme, host and port and
    // changes the path.
    const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
    if (!next.isValid() || !sameOrigin(m_url, next)) {
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol,
             QStringLiteral("redirect to another origin refused"));
        return;
    }
    // The fiftieth redirect is still followed, the fifty-first fails.
    if (++m_redirects > kMaxRedirects) {
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("too many redirects"));
        return;
    }
    // The server did not take the request here: it names where it is taken.
    if (m_status == 303) {
        // The change lasts for the hops after this one as well, since open() leaves verb and body
        // alone.
        m_verb = "GET";
        m_body.clear();
    }
    dropSocket();
    // Each hop gets the full connect limit again, and the receive limit stays off until that hop's
    // request is out.
    if (m_limits.connectMs)
        m_connectTimer.start(*m_limits.connectMs);
    m_receiveTimer.stop();
    open(next);
}

// A close is a proper end only for a body without a length. If 100 bytes were announced and 60
// came, or the closing chunk is missing, the answer fails instead of being passed on cut short.
void WriteExchange::onClosed()
{
    if (m_done)
        return;
    // An answer without a length ends with the connection.
    if (m_phase == Phase::Body && m_remaining < 0) {
        if (m_socket)
            m_answerBody += m_socket->readAll();
        answerComplete();
        return;
    }
    fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Protocol, QStringLiteral("connection closed before the answer"));
}

// Sorts socket errors into the failure kinds callers tell apart. A close by the peer is the
// expected end after "Connection: close", so it is handled as a close and not as an error in
// itself.
void WriteExchange::onError(QAbstractSocket::SocketError error)
{
    if (m_done)
        return;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        // What was read before the close may still be a whole answer.
        if (m_socket && m_socket->bytesAvailable() > 0)
            onReadyRead();
        onClosed();
        return;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyNotFoundError:
        // The error text is read before fail() runs, because finish() drops the socket.
        fail(HttpFailure::Kind::ConnectionError, HttpFailure::Cause::None, m_socket ? m_socket->errorString() : QString());
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInvalidUserDataError:
        // The TLS failure it wraps is neither a format, protocol nor socket error.
        fail(HttpFailure::Kind::BadCertificate, HttpFailure::Cause::Other, m_socket ? m_socket->errorString() : QString());
        return;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Socket, m_socket ? m_socket->errorString() : QString());
        return;
    default:
        fail(HttpFailure::Kind::Unknown, HttpFailure::Cause::Socket, m_socket ? m_socket->errorString() : QString());
        return;
    }
}

// The first failure stands; later ones, such as a time-out after a cancel, return here.
void WriteExchange::fail(HttpFailure::Kind kind, HttpFailure::Cause cause, const QString &text)
{
    if (m_done)
        return;
    HttpFailure f;
    f.kind = kind;
    f.cause = cause;
    f.text = text;
    f.requestSent = m_sent;
    finish(std::move(f));
}

void WriteExchange::finish(HttpOutcome outcome)
{
    if (m_done)
        return;
    // Set before the socket is dropped, so that whatever still arrives finds the exchange ended.
    // The outcome is stored before finished() is queued, since its receivers read it.
    m_done = true;
    m_outcome = std::move(outcome);
    m_connectTimer.stop();
    m_receiveTimer.stop();
    dropSocket();
    // Queued: the waiter resumes outside the emission of the socket or timer that ended it, and
    // may delete this exchange then.
    QMetaObject::invokeMethod(this, &WriteExchange::finished, Qt::QueuedConnection);
}

// May be called from within a signal of the socket itself, hence deleteLater() and not delete. The
// signals are disconnected before abort(), whose disconnected signal would otherwise reach
// onClosed() and fail a redirect in progress.
void WriteExchange::dropSocket()
{
    if (!m_socket)
        return;
    QAbstractSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
