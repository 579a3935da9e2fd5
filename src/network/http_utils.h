#pragma once

#include "network/base_entity.h"
#include "network/method.h"
#include "network/net_error.h"
#include "network/transfer.h"
#include "util/json.h"
#include "util/ui_seam.h"

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Cancels the requests it was given to. One token may serve several requests.
class CancelToken : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel();
    bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// One part of a multipart form: bytes in memory, or a file read while the form is sent.
struct FormPart
{
    QString name;
    QByteArray data;
    QString filePath;    // when set, the part's content is this file
    QString fileName;    // when set, the part is sent as a file with this name
    QString contentType; // empty: none given
};

// The one client of the cloud API. It signs and authorises every request, renews the access
// token once on HTTP 401, reads answers into the envelope and turns transport failures into
// the codes of the error table. It owns the program's only QNetworkAccessManager.
class HttpUtils : public QObject
{
    Q_OBJECT
public:
    static HttpUtils &instance();
    // Called once as the program ends, before the application object goes: ends every transfer
    // and the manager's thread. Nothing may be sent afterwards.
    static void endForExit();

    // The manager, for transfers that need no signing, token or envelope (object storage,
    // picture fetches, downloads). plainRequest sends with the same time-out and failure handling
    // as API requests: reads through the manager, requests that change data once over a
    // connection of their own (WriteExchange), as API requests do.
    QNetworkAccessManager &manager();
    QCoro::Task<HttpOutcome> plainRequest(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
                                          TransferLimits limits, QPointer<CancelToken> cancel = {});
    // The failure a finished reply without an HTTP status stands for.
    static HttpFailure failureOf(const class QNetworkReply &reply);

    // The API base address (area root + zone + version); request paths are relative to it.
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString &url) { m_baseUrl = url; }

    // Durations of the standard and the response-test time-outs (15 s and 8 s); tests shorten them.
    void setStandardTimeoutMs(int ms) { m_standardMs = ms; }
    void setResponseTestTimeoutMs(int ms) { m_responseTestMs = ms; }

    // What one API request ended with, before it is read as the caller's type: a transport
    // failure as the code and message of the error table, or the answer's text (a 502 or 504 is
    // an empty object, after its own toast). apiRequest (network/api_request.h) reads it.
    struct ApiReply
    {
        std::optional<NetError> failure;
        QByteArray answer;
        // A request that changes data went out, and what came back does not say how it ended:
        // the connection closed or timed out after the request was written, or a 5xx came
        // without the server's own code.
        bool outcomeUnknown = false;
    };
    // Extra headers go with the request as given; they are not signed.
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    QCoro::Task<ApiReply> apiReply(Method method, QString path, Json query, std::optional<Json> body, bool limitTimeOut,
                                   QPointer<CancelToken> cancel, Headers headers = {});
    // The envelope of an answer's text, its data read as T (a record straight from the bytes);
    // an undecodable or unreadable answer gives the error envelope.
    template <class T> static BaseEntity<T> envelope(const QByteArray &answer);
    // The error envelope of an answer that could not be read, the reason logged.
    template <class T> static BaseEntity<T> unreadable(const QString &why);
    // Shows a failure the way the client does: a toast of the message, none for an empty one.
    static void showFailure(const QString &message, int ms) { toast(message, ms); }

    // Multipart POST without time-outs. Failures of sending are shown as a toast only.
    template <class T>
    QCoro::Task<void> uploadFile(
        QList<FormPart> form, std::function<void(std::optional<qint64> code, const std::optional<QString> &msg)> onFail,
        std::function<void(const std::optional<T> &data, const std::optional<QString> &msg, std::optional<qint64> code)>
            onSuccess,
        QString path, Json params = Json::object());

    // Milliseconds until "sys/login/trade" answered 200 under the current base address, else 9999.
    QCoro::Task<int> testServerResponseTime();

    // Sets query "timestamp" to the current milliseconds and returns the signature of the query
    // and body.
    static QString getSign(Json &query, const std::optional<Json> &body);

    // Called with the method and path of every API request as it is started (tests see the start
    // order of requests that nobody awaits); an empty function observes nothing.
    using RequestObserver = std::function<void(Method method, const QString &path)>;
    void setRequestObserver(RequestObserver observer) { m_requestObserver = std::move(observer); }

    // One signed, authorised request with the token renewal on 401: the answer or the failure.
    QCoro::Task<HttpOutcome> request(Method method, QString path, Json query, std::optional<Json> body,
                                     TransferLimits limits, QPointer<CancelToken> cancel = {}, Headers headers = {});

private:
    explicit HttpUtils(QObject *parent = nullptr);

    QCoro::Task<HttpOutcome> signedRequest(Method method, QString path, Json query, std::optional<Json> body,
                                           std::shared_ptr<QList<FormPart>> form, TransferLimits limits,
                                           QPointer<CancelToken> cancel, Headers headers = {});
    QCoro::Task<HttpOutcome> transfer(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
                                      std::shared_ptr<QList<FormPart>> form, TransferLimits limits,
                                      QPointer<CancelToken> cancel);
    // A request that changes data, over a connection of its own and written once (WriteExchange).
    QCoro::Task<HttpOutcome> sendOnce(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body,
                                      std::shared_ptr<QList<FormPart>> form, TransferLimits limits,
                                      QPointer<CancelToken> cancel);
    QCoro::Task<std::optional<QString>> getNewToken();
    TransferLimits standardLimits(bool limited) const;
    void setShared(TransferLimits limits) { m_shared = limits; }

    static QByteArray answerText(const HttpAnswer &answer, bool special5xx);
    static void toast(const QString &message, int ms);
    static void logFailure(const QString &path, const HttpFailure &f);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    QString m_baseUrl;
    TransferLimits m_shared{30000, 30000}; // what the latest request set; the renewal copies it
    int m_standardMs = 15000;
    int m_responseTestMs = 8000;
    RequestObserver m_requestObserver;
};

template <class T> BaseEntity<T> HttpUtils::envelope(const QByteArray &answer)
{
    auto e = BaseEntity<T>::fromAnswer(answer);
    if (!e)
        return unreadable<T>(e.error().message);
    return std::move(e).value();
}

template <class T> BaseEntity<T> HttpUtils::unreadable(const QString &why)
{
    // The parser's own text is for the log; the user reads the error table's message.
    qWarning().noquote() << "answer not readable:" << why;
    return BaseEntity<T>::error(ExceptionHandle::errorFor(-1001).msg);
}

template <class T>
QCoro::Task<void> HttpUtils::uploadFile(
    QList<FormPart> form, std::function<void(std::optional<qint64>, const std::optional<QString> &)> onFail,
    std::function<void(const std::optional<T> &, const std::optional<QString> &, std::optional<qint64>)> onSuccess,
    QString path, Json params)
{
    setShared({});
    auto parts = std::make_shared<QList<FormPart>>(std::move(form));
    const HttpOutcome out = co_await signedRequest(Method::POST, path, std::move(params), std::nullopt, parts, {}, {});
    if (const auto *f = std::get_if<HttpFailure>(&out)) {
        toast(ExceptionHandle::handleException(*f).msg, 5000);
        co_return;
    }
    const BaseEntity<T> e = envelope<T>(answerText(std::get<HttpAnswer>(out), false));
    if (e.code && *e.code < 0) {
        if (onFail)
            onFail(e.code, e.msg);
    } else if (onSuccess) {
        onSuccess(e.data, e.msg, e.code);
    }
}
