#pragma once

#include "platform/scanner.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVideoFrame>

#include <memory>

class QVideoSink;

// Reads the codes in a camera's frames (EAN-13, UPC-A, Code 128, Code 39 and QR codes) and hands
// the frames on as pictures. A frame is read on a worker thread, a few a second, so the window
// never waits for one; of the frames that come meanwhile only the latest is kept. Codes and
// pictures arrive on the thread the reader lives in.
class FrameReader : public QObject
{
    Q_OBJECT
public:
    struct Params
    {
        int readGapMs = 300; // at least this long from one read frame to the next
        int showGapMs = 40;  // and from one picture handed on to the next
    };

    explicit FrameReader(ScannerCamera::Callbacks callbacks, Params params, QObject *parent = nullptr);
    explicit FrameReader(ScannerCamera::Callbacks callbacks, QObject *parent = nullptr);
    // Waits for a frame being read.
    ~FrameReader() override;

    // The camera's frames go in here.
    QVideoSink *sink() const { return m_sink; }
    // Off: frames are still shown but not read, and a read under way reports nothing.
    void setReading(bool reading);
    bool reading() const { return m_reading; }

    // The codes of one frame in the order found; none for a frame of a format it cannot read.
    static QStringList readCodes(const QVideoFrame &frame);
    static QStringList readCodes(const QImage &image);

private:
    void take(const QVideoFrame &frame);
    void readLatest();
    void done(const QStringList &codes, quint64 generation);

    ScannerCamera::Callbacks m_callbacks;
    Params m_params;
    QVideoSink *m_sink = nullptr;
    QThreadPool m_pool;
    QElapsedTimer m_sinceRead;
    QElapsedTimer m_sinceShown;
    QVideoFrame m_latest;
    bool m_haveLatest = false;
    bool m_busy = false;
    bool m_reading = true;
    quint64 m_generation = 0;
};
