/*
 * Queues bytes and passes them to the device one piece at a time, with pump() as the single place
 * that writes. New bytes, the device's progress and a released hold each call it again. Failure is
 * final and empties the queue.
 */
#include "platform/chunked_writer.h"

#include <QIODevice>

ChunkedWriter::ChunkedWriter(QIODevice *device, Params params, QObject *parent)
    : QObject(parent), m_device(device), m_params(params)
{
    if (!device)
        return;
    connect(device, &QIODevice::bytesWritten, this, &ChunkedWriter::pump);
    // A connection the other side closed, or one closed here, takes nothing more.
    connect(device, &QIODevice::readChannelFinished, this,
            [this] { fail(QStringLiteral("the printer closed the connection")); });
    connect(device, &QIODevice::aboutToClose, this, [this] { fail(QStringLiteral("the connection was closed")); });
}

ChunkedWriter::ChunkedWriter(QIODevice *device, QObject *parent) : ChunkedWriter(device, Params{}, parent)
{
}

void ChunkedWriter::write(const QByteArray &bytes)
{
    if (m_failed || bytes.isEmpty())
        return;
    m_queue += bytes;
    pump();
}

void ChunkedWriter::received(const QByteArray &bytes)
{
    // Only the state after the last byte counts: XOFF then XON in one read leaves the flow open.
    const bool wasHeld = m_held;
    for (const char c : bytes) {
        if (c == kXoff)
            m_held = true;
        else if (c == kXon)
            m_held = false;
    }
    if (wasHeld && !m_held)
        pump();
}

void ChunkedWriter::pump()
{
    // A write may tell of its progress at once, from inside write().
    if (m_pumping || m_failed)
        return;
    m_pumping = true;
    while (!m_failed && !m_held && pending() > 0) {
        if (!m_device || !m_device->isOpen() || !m_device->isWritable()) {
            fail(QStringLiteral("the connection is not open"));
            break;
        }
        // The piece before is still on its way: the next waits for it.
        if (m_device->bytesToWrite() > 0)
            break;
        // With 1300 bytes queued and pieces of 512, the pieces are 512, 512 and 276 bytes.
        const QByteArray piece = m_queue.mid(m_sent, m_params.chunkBytes);
        const qint64 taken = m_device->write(piece);
        if (taken < 0) {
            fail(m_device->errorString());
            break;
        }
        m_sent += taken;
        // After a short write the rest waits for the next bytesWritten.
        if (taken < piece.size())
            break;
    }
    const bool empty = !m_failed && pending() == 0 && !m_queue.isEmpty();
    if (empty) {
        m_queue.clear();
        m_sent = 0;
    }
    m_pumping = false;
    // Emitted after m_pumping is cleared, so a slot may queue more and have it sent at once.
    if (empty)
        Q_EMIT drained();
}

void ChunkedWriter::fail(const QString &reason)
{
    // Closing can raise several signals; only the first reason is told.
    if (m_failed)
        return;
    m_failed = true;
    m_queue.clear();
    m_sent = 0;
    Q_EMIT failedWith(reason.isEmpty() ? QStringLiteral("the connection failed") : reason);
}
