#pragma once

#include "util/json.h"

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTcpSocket>
#include <QUrlQuery>

#include <functional>
#include <memory>

// The local stand-in of the cloud API: a real HTTP server on 127.0.0.1 with an ephemeral port.
// Tests register answers per method and path (the path below the API root, such as
// "base/goods/list"); every request is recorded so a test can check query, body and headers.
class StandinServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString method; // "GET", "POST", "PUT", "DELETE", ...
        QString path;   // path below the root, without a leading "/"
        QUrlQuery query;
        QList<QPair<QString, QString>> queryItems; // in the order sent
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray header(const QByteArray &name) const;
        Json bodyJson() const; // null when the body is not JSON
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;    // answer later
        bool never = false; // never answer (for time-outs)
        bool held = false;  // answered only when the test calls releaseHeld()
        QList<QPair<QByteArray, QByteArray>> headers;

        static Reply json(const Json &value, int status = 200);
        static Reply raw(QByteArray body, int status = 200, QByteArray contentType = "text/html");
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit StandinServer(QObject *parent = nullptr);
    ~StandinServer() override;

    // Starts listening on 127.0.0.1; returns false when no port could be had.
    bool start(quint16 port = 0);
    // Serves over TLS with the configuration's certificate and key; called before start().
    void useTls(const QSslConfiguration &configuration);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT/" (https after useTls) + prefix: the root a test points the client at.
    QString root(const QString &prefix = QString()) const;

    // The prefix that request paths are taken below (default: none). With "globle_zone/v1/" a
    // request for "/globle_zone/v1/base/goods/list" is recorded and routed as "base/goods/list".
    void setPathPrefix(const QString &prefix) { m_prefix = prefix; }

    // Registers an answer for a method and path; method "*" matches any. Later registrations win.
    void on(const QString &method, const QString &path, Handler handler);
    void onJson(const QString &method, const QString &path, const Json &answer);
    // Serves image under path as the picture host does: as WebP when the address asks for it
    // ("?imageMogr2/format/webp"), else as PNG.
    void onPicture(const QString &path, const QImage &image);
    // Answer for every request no route matches (default: 404 with a JSON error body).
    void setFallback(Handler handler) { m_fallback = std::move(handler); }
    // Looks at every request before routing; a reply it gives is sent instead (signature checks).
    void setGate(std::function<std::optional<Reply>(const Request &)> gate) { m_gate = std::move(gate); }

    // The largest body a request may have, by its path (below the prefix). A request announcing
    // or sending more is answered 413 and its connection closed while the body is still coming,
    // so it is never held whole. Over plain HTTP only (TLS connections are the tests' own).
    static constexpr qint64 kDefaultBodyLimit = 20 * 1024 * 1024;
    void setBodyLimit(std::function<qint64(const QString &path)> limit) { m_bodyLimit = std::move(limit); }
    qint64 bodyLimit(const QString &path) const { return m_bodyLimit ? m_bodyLimit(path) : kDefaultBodyLimit; }

    // Sends every held answer now (to clients still connected); returns how many were held.
    int releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    // Whether requests are kept for requests() (default: yes); a long-running server keeps none.
    void setRecording(bool on) { m_recording = on; }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;
    // The bodies of the requests made to a path with a method, in order.
    QList<Json> bodiesTo(const QString &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const QString &method, const QString &path);

private:
    void handle(const QHttpServerRequest &req, QHttpServerResponder &&responder);
    // The path below the prefix of a request target ("/globle_zone/v1/bill/list?..." -> "bill/list").
    QString routedPath(QString path) const;
    friend class BodyGuard;

    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_tls = false;
    QString m_prefix;
    QList<std::tuple<QString, QString, Handler>> m_routes;
    Handler m_fallback;
    std::function<std::optional<Reply>(const Request &)> m_gate;
    std::function<qint64(const QString &)> m_bodyLimit;
    QList<Request> m_requests;
    bool m_recording = true;
    std::vector<std::unique_ptr<QHttpServerResponder>> m_parked;
    struct Held
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket; // gone when the client closed meanwhile
        Reply reply;
    };
    std::vector<Held> m_held;
};
