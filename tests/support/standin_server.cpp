#include "standin_server.h"

#include "util/json.h"

#include <QBuffer>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

QByteArray StandinServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

Json StandinServer::Request::bodyJson() const
{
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
        const bool webp = request.query.toString(QUrl::FullyDecoded).contains(QLatin1String("imageMogr2/format/webp"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, webp ? "WEBP" : "PNG"))
            return Reply::raw("no writer for the picture format", 500, "text/plain");
        return Reply::raw(bytes, 200, webp ? "image/webp" : "image/png");
    });
}

StandinServer::StandinServer(QObject *parent) : QObject(parent)
{
    m_server.setMissingHandler(
        [this](const QHttpServerRequest &req, QHttpServerResponder &&responder) { handle(req, std::move(responder)); });
}

StandinServer::~StandinServer() = default;

bool StandinServer::start(quint16 port)
{
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port != 0;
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
    default:
        return QStringLiteral("UNKNOWN");
    }
}

void send(QHttpServerResponder &responder, const StandinServer::Reply &reply)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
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
    QString path = req.url().path();
    if (path.startsWith('/'))
        path.remove(0, 1);
    if (!m_prefix.isEmpty() && path.startsWith(m_prefix))
        path.remove(0, m_prefix.size());
    r.path = path;
    r.query = req.query();
    r.queryItems = r.query.queryItems(QUrl::FullyDecoded);
    r.body = req.body();
    for (const auto &h : req.headers())
        r.headers.append(h);
    if (m_recording)
        m_requests.append(r);
    Q_EMIT requestReceived(r.method, r.path);

    std::optional<Reply> reply;
    if (m_gate)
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
    auto held = std::move(m_held);
    m_held.clear();
    for (Held &h : held) {
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState)
            send(*h.responder, h.reply);
    }
    return int(held.size());
}
