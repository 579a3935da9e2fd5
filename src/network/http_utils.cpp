#include "network/http_utils.h"
#include "util/translate.h"

#include "network/answer_text.h"

#include "network/auth_tokens.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "util/crypto.h"
#include "util/json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <vector>

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

namespace {

QUrl buildUrl(const QString &base, const QString &path, const Json &query)
{
    QUrl url(base + path);
    QByteArray q;
    for (auto it = query.begin(); it != query.end(); ++it) {
        if (!q.isEmpty())
            q += '&';
        q += QUrl::toPercentEncoding(QString::fromStdString(it.key()));
        // A key without a value goes alone, without "=".
        if (it.value().is_null())
            continue;
        q += '=';
        q += QUrl::toPercentEncoding(jsonValueText(it.value()));
    }
    if (!q.isEmpty())
        url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    return url;
}

QHttpMultiPart *buildForm(const QList<FormPart> &parts, QString &error)
{
    auto *mp = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &p : parts) {
        QHttpPart part;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(p.name);
        if (!p.fileName.isEmpty())
            disposition += QStringLiteral("; filename=\"%1\"").arg(p.fileName);
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        if (!p.contentType.isEmpty())
            part.setHeader(QNetworkRequest::ContentTypeHeader, p.contentType);
        if (!p.filePath.isEmpty()) {
            auto *file = new QFile(p.filePath, mp);
            if (!file->open(QIODevice::ReadOnly)) {
                error = QStringLiteral("cannot read %1: %2").arg(p.filePath, file->errorString());
                delete mp;
                return nullptr;
            }
            part.setBodyDevice(file);
        } else {
            part.setBody(p.data);
        }
        mp->append(part);
    }
    return mp;
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const
    {
        if (r)
            r->deleteLater();
    }
};

// Drops the connections a transfer made once it is over, so that no late signal reaches the
// finished coroutine's locals.
struct Connections
{
    std::vector<QMetaObject::Connection> list;
    ~Connections()
    {
        for (auto &c : list)
            QObject::disconnect(c);
    }
};

} // namespace

HttpUtils::HttpUtils(QObject *parent) : QObject(parent), m_nam(std::make_unique<QNetworkAccessManager>())
{
    // Certificates are always verified; nothing here relaxes the TLS configuration.
    // Redirects are followed only within the origin (scheme, host and port) they start from, as
    // requests carry the access token, the signature or an object-storage authorisation, none of
    // which may reach another server. Every transfer goes through this manager.
    m_nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_baseUrl = ServerArea::apiBaseOf(ServerArea::currArea());
}

namespace {

HttpUtils *made = nullptr;

} // namespace

HttpUtils &HttpUtils::instance()
{
    // Never destroyed by a static destructor, which would run after the application object; the
    // program ends the manager with endForExit.
    if (!made)
        made = new HttpUtils();
    return *made;
}

void HttpUtils::endForExit()
{
    // A program that never sent a request has nothing to end, and making the client now would
    // read the deployment settings it may never have installed.
    if (!made || !made->m_nam)
        return;
    HttpUtils &self = *made;
    // A transfer still running fails as aborted, so its waiter resumes now, while the application
    // object still exists; then the manager goes with its thread, which would otherwise keep
    // serving its connections while the program ends and race the library's own teardown.
    const QList<QNetworkReply *> running = self.m_nam->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : running)
        reply->abort();
    QCoreApplication::sendPostedEvents();
    self.m_nam.reset();
}

QNetworkAccessManager &HttpUtils::manager()
{
    return *m_nam;
}

TransferLimits HttpUtils::standardLimits(bool limited) const
{
    if (!limited)
        return {};
    return {m_standardMs, m_standardMs};
}

void HttpUtils::toast(const QString &message, int ms)
{
    if (uiSeam().toast && !message.isEmpty())
        uiSeam().toast(message, ms);
}

void HttpUtils::logFailure(const QString &path, const HttpFailure &f)
{
    // Only the path and the failure's own text: no query, headers or body (they carry secrets).
    qWarning().noquote() << "request" << path << "failed:" << f.text;
}

namespace {

// The server refuses a signature it has already accepted, and two requests alike sent within one
// millisecond would be signed alike: each request gets a time after the one before.
qint64 signingTime()
{
    static qint64 last = 0;
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
    return last;
}

} // namespace

QString HttpUtils::getSign(Json &query, const std::optional<Json> &body)
{
    query["timestamp"] = QString::number(signingTime()).toStdString();
    QStringList parts;
    for (auto it = query.begin(); it != query.end(); ++it)
        parts.append(QString::fromStdString(it.key()) + jsonValueText(it.value()));
    if (body && body->is_object()) {
        for (auto it = body->begin(); it != body->end(); ++it) {
            const std::string value = it.value().is_null() ? std::string("\"\"") : writeJsonText(it.value());
            parts.append(QString::fromStdString(it.key()) + QString::fromStdString(value));
        }
    }
    // QString orders by UTF-16 code units.
    std::sort(parts.begin(), parts.end());
    const QString text = parts.join(QString()) + DeployConfig::current().signKey;
    return generateMd5(text).toUpper();
}

HttpFailure HttpUtils::failureOf(const QNetworkReply &reply)
{
    HttpFailure f;
    f.text = reply.errorString();
    switch (reply.error()) {
    case QNetworkReply::OperationCanceledError:
        f.kind = HttpFailure::Kind::Cancelled;
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        f.kind = HttpFailure::Kind::ConnectionError;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        // The TLS failure it wraps is neither a format, protocol nor socket error.
        f.kind = HttpFailure::Kind::BadCertificate;
        f.cause = HttpFailure::Cause::Other;
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        f.kind = HttpFailure::Kind::Unknown;
        f.cause = HttpFailure::Cause::Protocol;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyTimeoutError:
        f.kind = HttpFailure::Kind::Unknown;
        f.cause = HttpFailure::Cause::Socket;
        break;
    default:
        f.kind = HttpFailure::Kind::Unknown;
        f.cause = HttpFailure::Cause::Other;
        break;
    }
    return f;
}

QCoro::Task<HttpOutcome> HttpUtils::plainRequest(QNetworkRequest request, QByteArray verb,
                                                 std::optional<QByteArray> body, TransferLimits limits,
                                                 QPointer<CancelToken> cancel)
{
    co_return co_await transfer(std::move(request), std::move(verb), std::move(body), nullptr, limits, cancel);
}

QCoro::Task<HttpOutcome> HttpUtils::transfer(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
                                             std::shared_ptr<QList<FormPart>> form, TransferLimits limits,
                                             QPointer<CancelToken> cancel)
{
    if (cancel && cancel->isCancelled())
        co_return HttpFailure{
            HttpFailure::Kind::Cancelled, HttpFailure::Cause::None, QStringLiteral("cancelled before sending"), {}};

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (form) {
        QString error;
        QHttpMultiPart *mp = buildForm(*form, error);
        if (!mp)
            co_return HttpFailure{HttpFailure::Kind::Unknown, HttpFailure::Cause::Other, error, {}};
        reply.reset(m_nam->sendCustomRequest(request, verb, mp));
        mp->setParent(reply.get());
    } else if (body) {
        reply.reset(m_nam->sendCustomRequest(request, verb, *body));
    } else {
        reply.reset(m_nam->sendCustomRequest(request, verb));
    }

    enum class Stop
    {
        None,
        ConnectTimeout,
        ReceiveTimeout,
        Cancelled
    };
    Stop stop = Stop::None;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    Connections conns;
    QNetworkReply *r = reply.get();
    // The abort is queued: it finishes the reply, which resumes this coroutine, and that must not
    // happen inside the emission of a timer or token that this coroutine's end destroys.
    auto stopWith = [&stop, r](Stop why) {
        if (stop == Stop::None && !r->isFinished()) {
            stop = why;
            QMetaObject::invokeMethod(
                r, [r] { r->abort(); }, Qt::QueuedConnection);
        }
    };
    conns.list.push_back(
        QObject::connect(&connectTimer, &QTimer::timeout, [&stopWith] { stopWith(Stop::ConnectTimeout); }));
    conns.list.push_back(
        QObject::connect(&receiveTimer, &QTimer::timeout, [&stopWith] { stopWith(Stop::ReceiveTimeout); }));
    // Once the request has been written the connection stands; from then on the answer is waited
    // for, and every chunk that arrives starts the wait anew.
    conns.list.push_back(QObject::connect(r, &QNetworkReply::requestSent, [&connectTimer, &receiveTimer, limits] {
        connectTimer.stop();
        if (limits.receiveMs)
            receiveTimer.start(*limits.receiveMs);
    }));
    auto progress = [&receiveTimer] {
        if (receiveTimer.isActive())
            receiveTimer.start();
    };
    conns.list.push_back(QObject::connect(r, &QNetworkReply::metaDataChanged, progress));
    conns.list.push_back(QObject::connect(r, &QNetworkReply::downloadProgress, progress));
    if (cancel)
        conns.list.push_back(
            QObject::connect(cancel.data(), &CancelToken::cancelled, [&stopWith] { stopWith(Stop::Cancelled); }));
    if (limits.connectMs)
        connectTimer.start(*limits.connectMs);

    if (!r->isFinished())
        co_await qCoro(r, &QNetworkReply::finished);
    connectTimer.stop();
    receiveTimer.stop();

    switch (stop) {
    case Stop::ConnectTimeout:
        co_return HttpFailure{
            HttpFailure::Kind::ConnectTimeout, HttpFailure::Cause::None, QStringLiteral("connect time-out"), {}};
    case Stop::ReceiveTimeout:
        co_return HttpFailure{
            HttpFailure::Kind::ReceiveTimeout, HttpFailure::Cause::None, QStringLiteral("receive time-out"), {}};
    case Stop::Cancelled:
        co_return HttpFailure{HttpFailure::Kind::Cancelled, HttpFailure::Cause::None, QStringLiteral("cancelled"), {}};
    case Stop::None:
        break;
    }
    // A refused redirect keeps the redirect's own status: it is a failure, never an answer.
    const bool redirectRefused =
        r->error() == QNetworkReply::InsecureRedirectError || r->error() == QNetworkReply::TooManyRedirectsError;
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && r->error() != QNetworkReply::OperationCanceledError && !redirectRefused)
        co_return HttpAnswer{status.toInt(), r->readAll()};
    co_return failureOf(*r);
}

QCoro::Task<HttpOutcome> HttpUtils::request(Method method, QString path, Json query, std::optional<Json> body,
                                            TransferLimits limits, QPointer<CancelToken> cancel)
{
    if (m_requestObserver)
        m_requestObserver(method, path);
    setShared(limits);
    co_return co_await signedRequest(method, std::move(path), std::move(query), std::move(body), nullptr, limits,
                                     cancel);
}

QCoro::Task<HttpUtils::ApiReply> HttpUtils::apiReply(Method method, QString path, Json query, std::optional<Json> body,
                                                     bool limitTimeOut, QPointer<CancelToken> cancel)
{
    const HttpOutcome out = co_await request(method, std::move(path), std::move(query), std::move(body),
                                             standardLimits(limitTimeOut), cancel);
    if (const auto *f = std::get_if<HttpFailure>(&out))
        co_return ApiReply{ExceptionHandle::handleException(*f), {}};
    co_return ApiReply{std::nullopt, answerText(std::get<HttpAnswer>(out), true)};
}

QCoro::Task<HttpOutcome> HttpUtils::signedRequest(Method method, QString path, Json query, std::optional<Json> body,
                                                  std::shared_ptr<QList<FormPart>> form, TransferLimits limits,
                                                  QPointer<CancelToken> cancel)
{
    // The base address is taken now: a later change (the response-time test swaps it) does not
    // move a request already started.
    const QString base = m_baseUrl;
    if (!query.is_object())
        query = Json::object();
    const QString sign = getSign(query, body);
    query["sign"] = sign.toStdString();

    QNetworkRequest req(buildUrl(base, path, query));
    if (!form)
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QString token = AuthTokens::accessToken();
    if (!token.isEmpty())
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    std::optional<QByteArray> bytes;
    if (body)
        bytes = QByteArray::fromStdString(writeJsonText(*body));
    const QByteArray verb = methodVerb(method);

    HttpOutcome out = co_await transfer(req, verb, bytes, form, limits, cancel);
    const auto *answer = std::get_if<HttpAnswer>(&out);
    if (answer && answer->status == 401) {
        // The renewal and the repetition take the client's settings as they stand now.
        const TransferLimits now = m_shared;
        const std::optional<QString> fresh = co_await getNewToken();
        if (fresh) {
            AuthTokens::storeRefreshedAccessToken(*fresh);
            req.setRawHeader("Authorization", "Bearer " + fresh->toUtf8());
            // Sent as it was, with the first signature, and never renewed a second time.
            out = co_await transfer(req, verb, bytes, form, now, cancel);
        } else {
            co_await uiTips(tt(QString::fromUtf8("为保证你的数据安全，请重新登录系统")));
            if (uiSeam().toLogin)
                uiSeam().toLogin();
            out = HttpFailure{HttpFailure::Kind::BadResponse, HttpFailure::Cause::None,
                              QStringLiteral("HTTP 401 and no new access token"), 401};
        }
    }
    if (const auto *f = std::get_if<HttpFailure>(&out))
        logFailure(path, *f);
    co_return out;
}

QCoro::Task<std::optional<QString>> HttpUtils::getNewToken()
{
    const Json body = {{"token", AuthTokens::rememberedAccessToken().toStdString()},
                       {"refresh_token", AuthTokens::rememberedRefreshToken().toStdString()}};
    Json query = {{"timestamp", QString::number(QDateTime::currentMSecsSinceEpoch()).toStdString()}};
    const QString sign = getSign(query, body);
    query["sign"] = sign.toStdString();
    QNetworkRequest req(buildUrl(m_baseUrl, QStringLiteral("sys/token/refresh"), query));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const HttpOutcome out =
        co_await transfer(req, "POST", QByteArray::fromStdString(writeJsonText(body)), nullptr, m_shared, {});
    const auto *answer = std::get_if<HttpAnswer>(&out);
    if (!answer || answer->status != 200)
        co_return std::nullopt;
    const Result<Json> decoded = decodeAnswerText(answer->body);
    if (!decoded.ok() || !decoded->is_object())
        co_return std::nullopt;
    const Json &j = *decoded;
    auto it = j.find("token");
    // An empty token could authorise nothing; it counts as none.
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string &>().empty())
        co_return std::nullopt;
    co_return QString::fromStdString(it->get<std::string>());
}

QByteArray HttpUtils::answerText(const HttpAnswer &answer, bool special5xx)
{
    if (special5xx && answer.status == 502) {
        toast(tt(QString::fromUtf8("服务器不可用或网络连接失败！")), 4000);
        return QByteArrayLiteral("{}");
    }
    if (special5xx && answer.status == 504) {
        toast(tt(QString::fromUtf8("连接超时！请返回重试")), 4000);
        return QByteArrayLiteral("{}");
    }
    return answer.body;
}

QCoro::Task<int> HttpUtils::testServerResponseTime()
{
    const TransferLimits limits{m_responseTestMs, m_responseTestMs};
    setShared(limits);
    QElapsedTimer watch;
    watch.start();
    const HttpOutcome out = co_await signedRequest(Method::GET, QStringLiteral("sys/login/trade"), Json::object(),
                                                   std::nullopt, nullptr, limits, {});
    const auto *answer = std::get_if<HttpAnswer>(&out);
    if (!answer || answer->status != 200)
        co_return 9999;
    // 0 means "not measured": an answer within the first millisecond still counts as one.
    co_return std::max(1, int(watch.elapsed()));
}
