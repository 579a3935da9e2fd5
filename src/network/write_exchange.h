#pragma once

#include "network/transfer.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <utility>

// One request that changes data (a POST, PUT, DELETE), sent over a connection of its own and
// written exactly once. Qt's HTTP/1 channel sends a request again, whatever its method, when its
// kept-alive connection closes while the answer is awaited; a save would then be booked twice.
// Here a closed connection, a time-out or a cancel ends the exchange with a failure that says
// whether the whole request had been written (HttpFailure::requestSent), so that the caller can
// tell "not sent" from "sent, answer unknown".
//
// TLS is verified with the default configuration, as for every other transfer. Redirects follow
// the client's rule: only within the origin they start from (scheme, host and port); a 303 is
// followed as a GET without the body, the others with the same method and body, and another
// origin is a failure.
class WriteExchange : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl url;
        QByteArray verb;
        QList<std::pair<QByteArray, QByteArray>> headers; // sent as given, after Host
        QByteArray body;
    };
    // The connect limit runs until the request is written, the receive limit between chunks of
    // the answer.
    WriteExchange(Request request, TransferLimits limits, QObject *parent = nullptr);
    ~WriteExchange() override;

    void start();
    // Ends the exchange as cancelled (also what the program's end does to one still running).
    void cancel();
    bool isDone() const { return m_done; }
    const HttpOutcome &outcome() const { return m_outcome; }

Q_SIGNALS:
    // Emitted once, queued, after the exchange has ended.
    void finished();

private:
    enum class Phase
    {
        Head,
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
    };
    void open(const QUrl &url);
    void writeRequest();
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onClosed();
    void onError(QAbstractSocket::SocketError error);
    // Reads what has come; false when the exchange ended meanwhile.
    bool parse();
    bool parseHead(qsizetype end);
    // Moves what has come of the body or chunk into the answer; true once all of it is in.
    bool takeBody();
    void answerComplete();
    void fail(HttpFailure::Kind kind, HttpFailure::Cause cause, const QString &text);
    void finish(HttpOutcome outcome);
    void dropSocket();

    Request m_request;
    TransferLimits m_limits;
    QUrl m_url; // where this hop goes
    QByteArray m_verb;
    QByteArray m_body;
    int m_redirects = 0;
    QPointer<QAbstractSocket> m_socket;
    QTimer m_connectTimer;
    QTimer m_receiveTimer;
    qint64 m_toWrite = 0;
    bool m_sent = false;
    // The answer as it is read.
    QByteArray m_buffer;
    Phase m_phase = Phase::Head;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_answerHeaders;
    QByteArray m_answerBody;
    qint64 m_remaining = -1; // bytes of the body or chunk still to come; -1 until the connection closes
    bool m_done = false;
    HttpOutcome m_outcome = HttpFailure{};
};
