#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;

// Writes command streams to a printer's serial connection in small pieces. A printer's buffer
// holds a few kilobytes: the next piece goes out only once the connection took the last one, and
// the printer may hold the flow with XOFF (0x13) until it sends XON (0x11). A connection that
// breaks, or refuses a piece, ends the writer with a reason; what was not written then is dropped.
class ChunkedWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr char kXoff = 0x13;
    static constexpr char kXon = 0x11;

    struct Params
    {
        int chunkBytes = 512;
    };

    // device is open for writing and outlives the writer, or tells of its end by closing.
    ChunkedWriter(QIODevice *device, Params params, QObject *parent = nullptr);
    explicit ChunkedWriter(QIODevice *device, QObject *parent = nullptr);

    // Queues bytes after those queued before; nothing after the writer failed.
    void write(const QByteArray &bytes);
    // The bytes the printer sent: the flow-control ones hold or release the flow.
    void received(const QByteArray &bytes);
    // The bytes queued and not yet handed to the connection.
    qint64 pending() const { return m_queue.size() - m_sent; }
    bool held() const { return m_held; }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    // Everything queued has been handed to the connection.
    void drained();
    // The connection broke or refused a piece; the writer takes no more.
    void failedWith(const QString &reason);

private:
    void pump();
    void fail(const QString &reason);

    QPointer<QIODevice> m_device;
    Params m_params;
    QByteArray m_queue;
    qint64 m_sent = 0; // of m_queue
    bool m_held = false;
    bool m_failed = false;
    bool m_pumping = false;
};
