/*
 * Answers HTTP requests on the loopback address from a table of handlers. Over plain HTTP a guard
 * sees a connection's bytes first and refuses a body over the bound; then handle() records the
 * request and takes the first reply that the depth check, the gate, the table or the fallback
 * gives. That reply goes out at once, after a delay, on releaseHeld() or not at all. The guard and
 * handle() both name paths through routedPath(), so bounds and routes use the same form. TLS must
 * be chosen before start(), which picks the listener by it.
 */
#include "standin_server.h"

#include "util/json.h"
#include "util/json_depth.h"

#include <QBuffer>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <limits>

QByteArray StandinServer::Request::header(const QByteArray &name) const
{
    // Names match in any case, and the first of several equal headers wins; a missing header and
    // an empty one both give an empty value.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

Json StandinServer::Request::bodyJson() const
{
    // With exceptions turned off, text that does not parse gives a discarded value, which
    // is_discarded() tells apart.
    return Json::parse(body.begin(), body.end(), nullptr, false);
}

StandinServer::Reply StandinServer::Reply::json(const Json &value, int status)
{
    Reply r;
    r.status = status;
    r.body = QByteArray::fromStdString(writeJsonText(value));
    return r;
}

StandinServer::Reply StandinServer::Reply::raw(QByteArray body, int status, QByteArray contentType)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

void StandinServer::onPicture(const QString &path, const QImage &image)
{
    on(QStringLiteral("GET"), path, [image](const Request &request) {
        // The address carries a bare command, not a key=value pair, so the whole decoded query is
        // searched for it.
        const bool webp = request.query.toString(QUrl::FullyDecoded).contains(QLatin1String("imageMogr2/format/webp"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // WebP needs an image plugin that may not be installed; the 500 then shows the cause
        // instead of an empty picture.
        if (!image.save(&buffer, webp ? "WEBP" : "PNG"))
            return Reply::raw("no writer for the picture format", 500, "text/plain");
        return Reply::raw(bytes, 200, webp ? "image/webp" : "image/png");
    });
}

// Watches the bytes of one connection before the HTTP server reads them: each request's head for
// its announced length, then its body as it comes. A request over its path's bound is answered
// 413 at once and the connection closed; nothing of its body is kept.
class BodyGuard : public QObject
{
public:
    BodyGuard(QTcpSocket *socket, const StandinServer &server) : QObject(socket), m_socket(socket), m_server(server)
    {
        // This connection is made before the HTTP server makes its own, and Qt calls slots in the
        // order they were connected, so look() runs first on new bytes.
        connect(socket, &QTcpSocket::readyRead, this, &BodyGuard::look);
    }

private:
    static constexpr qsizetype kMaxHead = 64 * 1024;
    static constexpr int kLingerMs = 5000;

    void look()
    {
        // After a refusal the rest of the body is read only to be dropped, so it neither piles up
        // nor reaches the HTTP server.
        if (m_refused) {
            m_socket->readAll();
            return;
        }
        // peek() leaves the bytes for the HTTP server. Each byte is counted once here, which
        // relies on the server having read it before the next signal.
        QByteArray data = m_socket->peek(m_socket->bytesAvailable());
        while (!data.isEmpty()) {
            if (m_bodyLeft < 0) {
                m_head += data;
                data.clear();
                // A head may come in several pieces, so it is gathered in m_head until its blank
                // line shows up. What follows the four bytes of that line is body, or the next
                // request's head.
                const qsizetype end = m_head.indexOf("\r\n\r\n");
                if (end < 0) {
                    if (m_head.size() > kMaxHead)
                        return refuse();
                    return;
                }
                data = m_head.mid(end + 4);
                if (!startBody(m_head.left(end)))
                    return refuse();
                m_head.clear();
            } else {
                // Takes no more than this body's share: with 10 bytes left and 15 at hand, 10 are
                // counted and the other 5 start the next head.
                const qint64 take = std::min<qint64>(m_bodyLeft, data.size());
                m_bodyLeft -= take;
                m_taken += take;
                // Only a chunked body is checked while it comes; an announced length was already
                // held against the bound in startBody().
                if (m_chunked && m_taken > m_limit)
                    return refuse();
                data = data.mid(take);
                if (m_bodyLeft == 0)
                    m_bodyLeft = -1;
            }
        }
    }

    // Reads a request head; false when its body is over the bound.
    bool startBody(const QByteArray &head)
    {
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. value() gives an empty entry where an index is missing, so a malformed request
        // line does not go out of range.
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QString target = QString::fromLatin1(requestLine.value(1));
        target = target.left(target.indexOf(u'?') < 0 ? target.size() : target.indexOf(u'?'));
        // The query is cut off first, so that the bound is looked up by the path alone, as the
        // routes are.
        m_limit = m_server.bodyLimit(m_server.routedPath(target));
        qint64 length = 0;
        m_chunked = false;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "transfer-encoding" && value.toLower().contains("chunked"))
                m_chunked = true;
        }
        m_taken = 0;
        // A chunked body has no length to check ahead: its bytes are counted, to the end of the
        // connection (the program's client always sends a length).
        m_bodyLeft = m_chunked ? std::numeric_limits<qint64>::max() : length;
        // A request without a body, such as a plain GET, goes straight back to reading a head on
        // the same connection.
        if (m_bodyLeft == 0)
            m_bodyLeft = -1;
        // The bound itself is allowed: with the default, 20971520 bytes pass and 20971521 are
        // refused. A chunked request without a length passes here with 0.
        return length >= 0 && length <= m_limit;
    }

    // Answers 413 and closes the sending side only: closing the whole socket while the body is
    // still coming would reset the connection and lose the answer before the client reads it.
    // What still comes is dropped as it arrives, until the client closes or the linger ends.
    void refuse()
    {
        m_refused = true;
        // Empties the socket before the HTTP server's turn, so that it finds nothing of these
        // bytes to parse or answer.
        m_socket->readAll();
        const QByteArray body =
            QByteArray::fromStdString(writeJsonText(Json{{"retCode", -413}, {"msg", "请求内容过大"}}));
        m_socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        const auto shutWhenSent = [this] {
            // The answer may leave in parts; the sending side is shut only once the last byte has
            // left Qt's buffer.
            if (m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState)
                ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
        };
        connect(m_socket, &QTcpSocket::bytesWritten, this, shutWhenSent);
        // The socket is the timer's context, so nothing fires if it is destroyed before the linger
        // ends.
        QTimer::singleShot(kLingerMs, m_socket, &QTcpSocket::close);
    }

    QTcpSocket *m_socket;
    const StandinServer &m_server;
    QByteArray m_head;
    qint64 m_bodyLeft = -1; // -1: reading a head
    qint64 m_limit = 0;
    qint64 m_taken = 0;
    bool m_chunked = false;
    bool m_refused = false;
};

namespace {

// Gives each connection its guard before the HTTP server connects to it, so that the guard looks
// at every byte first.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(const StandinServer &server, QObject *parent) : QTcpServer(parent), m_server(server) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The guard is the socket's child and is deleted with it. It must exist before
        // addPendingConnection(), which hands the socket on to the HTTP server.
        new BodyGuard(socket, m_server);
        addPendingConnection(socket);
    }

private:
    const StandinServer &m_server;
};

} // namespace

QString StandinServer::routedPath(QString path) const
{
    // The slash goes first, so a prefix has to be set without a leading one to match.
    if (path.startsWith('/'))
        path.remove(0, 1);
    if (!m_prefix.isEmpty() && path.startsWith(m_prefix))
        path.remove(0, m_prefix.size());
    return path;
}

StandinServer::StandinServer(QObject *parent) : QObject(parent)
{
    // No route is registered with QHttpServer itself, so every request ends up here and handle()
    // does all the routing.
    m_server.setMissingHandler(
        [this](const QHttpServerRequest &req, QHttpServerResponder &&responder) { handle(req, std::move(responder)); });
}

StandinServer::~StandinServer() = default;

bool StandinServer::start(quint16 port)
{
    if (m_tls) {
        m_port = m_server.listen(QHostAddress::LocalHost, port);
        return m_port != 0;
    }
    auto *tcp = new GuardedTcpServer(*this, this);
    // Listening comes before bind(), which expects a server that is already listening. With port 0
    // the system picks one, so the real number is read back afterwards.
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return false;
    }
    m_server.bind(tcp);
    m_port = tcp->serverPort();
    return true;
}

void StandinServer::useTls(const QSslConfiguration &configuration)
{
    m_server.sslSetup(configuration);
    m_tls = true;
}

QString StandinServer::root(const QString &prefix) const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
               .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
               .arg(m_port) +
           prefix;
}

void StandinServer::on(const QString &method, const QString &path, Handler handler)
{
    // handle() stops at the first match, so putting new routes in front lets a test override an
    // answer registered earlier.
    m_routes.prepend({method.toUpper(), path, std::move(handler)});
}

void StandinServer::onJson(const QString &method, const QString &path, const Json &answer)
{
    on(method, path, [answer](const Request &) { return Reply::json(answer); });
}

QList<StandinServer::Request> StandinServer::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

QList<Json> StandinServer::bodiesTo(const QString &method, const QString &path) const
{
    QList<Json> out;
    // The method is compared as it stands, so pass it in upper case, the form in which requests
    // are recorded.
    for (const auto &r : m_requests)
        if (r.path == path && r.method == method)
            out << r.bodyJson();
    return out;
}

namespace {

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    // Methods without a name here can still be answered by a "*" route or the fallback.
    default:
        return QStringLiteral("UNKNOWN");
    }
}

void send(QHttpServerResponder &responder, const StandinServer::Reply &reply)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    // The length is taken from the body here, so a reply's own headers should not carry it or the
    // content type again.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &h : reply.headers)
        responder.writeHeader(h.first, h.second);
    responder.writeBody(reply.body);
}

} // namespace

void StandinServer::handle(const QHttpServerRequest &req, QHttpServerResponder &&responder)
{
    Request r;
    r.method = methodName(req.method());
    r.path = routedPath(req.url().path());
    r.query = req.query();
    r.queryItems = r.query.queryItems(QUrl::FullyDecoded);
    r.body = req.body();
    for (const auto &h : req.headers())
        r.headers.append(h);
    // Recording comes before any check, so refused requests are kept too, and a slot on
    // requestReceived already finds this one in the list.
    if (m_recording)
        m_requests.append(r);
    Q_EMIT requestReceived(r.method, r.path);

    std::optional<Reply> reply;
    // JSON nested past what anything here reads would exhaust the stack of whoever parses and
    // copies it: refused before any handler looks.
    // However much white space comes first: a JSON body is one whose first other byte opens it.
    const auto first = std::find_if(r.body.cbegin(), r.body.cend(), [](char c) { return !std::isspace(uchar(c)); });
    // An empty body is ruled out before the iterator is read. "  [1]" counts as JSON, "a=1" does
    // not and skips the depth check.
    const bool json = first != r.body.cend() && (*first == '{' || *first == '[');
    if (json && !jsonNestsWithin(r.body, kMaxJsonDepth))
        reply = Reply::json(Json{{"retCode", -400}, {"msg", "请求内容嵌套过深"}}, 400);
    if (!reply && m_gate)
        reply = m_gate(r);
    if (!reply) {
        for (const auto &[method, p, handler] : m_routes) {
            if ((method == QLatin1String("*") || method == r.method) && p == r.path) {
                reply = handler(r);
                break;
            }
        }
    }
    if (!reply) {
        reply =
            m_fallback
                ? m_fallback(r)
                : Reply::json(Json{{"retCode", -404}, {"msg", "no stand-in answer for " + r.path.toStdString()}}, 404);
    }
    // When several are set, never goes before held and held before delayMs. The responder is
    // parked because it must outlive this call.
    if (reply->never) {
        m_parked.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return;
    }
    if (reply->held) {
        auto parked = std::make_unique<QHttpServerResponder>(std::move(responder));
        QPointer<QTcpSocket> socket(parked->socket());
        m_held.push_back({std::move(parked), socket, *reply});
        return;
    }
    if (reply->delayMs > 0) {
        // The responder can only be moved, so shared ownership lets the timer's lambda keep it;
        // the reply is copied because the local one ends with this call.
        auto parked = std::make_shared<QHttpServerResponder>(std::move(responder));
        const Reply later = *reply;
        // A client that gave up meanwhile has closed its connection: nothing is written then.
        QPointer<QTcpSocket> socket(parked->socket());
        QTimer::singleShot(reply->delayMs, this, [parked, later, socket] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                send(*parked, later);
        });
        return;
    }
    send(responder, *reply);
}

int StandinServer::releaseHeld()
{
    // The list is moved out first, so an answer held while these are being sent waits for the next
    // release.
    auto held = std::move(m_held);
    m_held.clear();
    for (Held &h : held) {
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState)
            send(*h.responder, h.reply);
    }
    // Counts clients that have left as well: three held with one gone gives 3, though two answers
    // are sent.
    return int(held.size());
}
