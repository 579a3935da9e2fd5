#pragma once

#include "platform/frame_reader.h"

#include <QImage>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstring>
#include <memory>

// Camera frames made by the tests: codes printed by the test, photographed on a desk, in the
// layouts cameras deliver; and a camera that reads them through the system's own decoding path.

// A code as the test prints it: black modules on white with a quiet zone.
inline QImage codeImage(ZXing::BarcodeFormat format, const QString &text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), width, height);
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// What a camera sees: the code on a grey desk, turned about its centre and scaled.
inline QImage scene(const QImage &code, double degrees, double scale)
{
    QImage shot(640, 480, QImage::Format_ARGB32);
    shot.fill(QColor(118, 110, 102));
    QPainter p(&shot);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(shot.width() / 2.0, shot.height() / 2.0);
    p.rotate(degrees);
    p.scale(scale, scale);
    p.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return shot;
}

// A recorded frame of the picture in one of the layouts cameras deliver.
inline QVideoFrame frameOf(const QImage &picture, QVideoFrameFormat::PixelFormat format)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(picture.size(), format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int w = picture.width();
    const int h = picture.height();
    switch (format) {
    case QVideoFrameFormat::Format_BGRA8888: // the bytes of a little-endian ARGB32 picture
        for (int y = 0; y < h; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), size_t(w) * 4);
        break;
    case QVideoFrameFormat::Format_NV12: // the Y plane, then interleaved U and V at half size
        for (int y = 0; y < h; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(w));
        for (int y = 0; y < h / 2; ++y)
            std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size_t(w));
        break;
    case QVideoFrameFormat::Format_YUYV: // Y U Y V for each two pixels
        for (int y = 0; y < h; ++y) {
            uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < w; ++x) {
                row[2 * x] = grey.constScanLine(y)[x];
                row[2 * x + 1] = 128;
            }
        }
        break;
    default:
        break;
    }
    frame.unmap();
    return frame;
}

// The frame of one QR code, upright, as a BGRA camera gives it.
inline QVideoFrame qrFrame(const QString &text)
{
    return frameOf(scene(codeImage(ZXing::BarcodeFormat::QRCode, text, 200, 200), 0, 1),
                   QVideoFrameFormat::Format_BGRA8888);
}

// A camera with a picture whose frames the test hands in (feed), read by the system's frame
// reader; what the page asked of it is kept in the log, which outlives the camera.
class ReadingCamera : public ScannerCamera
{
public:
    struct Log
    {
        bool exists = false;
        bool running = false;
        bool paused = false;
        bool torch = false;
        ReadingCamera *camera = nullptr;
    };

    ReadingCamera(Callbacks callbacks, Log &log, bool hasTorch = false)
        : m_reader(std::move(callbacks), FrameReader::Params{.readGapMs = 0, .showGapMs = 0}), m_log(log),
          m_hasTorch(hasTorch)
    {
        m_log = Log{};
        m_log.exists = true;
        m_log.camera = this;
        m_reader.setReading(false);
    }
    ~ReadingCamera() override
    {
        m_log.exists = false;
        m_log.camera = nullptr;
    }

    bool hasView() const override { return true; }
    void start() override
    {
        m_log.running = true;
        m_log.paused = false;
        m_reader.setReading(true);
    }
    void stop() override
    {
        m_log.running = false;
        m_reader.setReading(false);
    }
    void pause() override
    {
        m_log.paused = true;
        m_reader.setReading(false);
    }
    void resume() override
    {
        m_log.paused = false;
        m_reader.setReading(m_log.running);
    }
    bool hasTorch() const override { return m_hasTorch; }
    bool torchOn() const override { return m_log.torch; }
    void setTorch(bool on) override { m_log.torch = on; }

    // A frame as the camera would deliver it, shown or stopped alike.
    void feed(const QVideoFrame &frame) { m_reader.sink()->setVideoFrame(frame); }

private:
    FrameReader m_reader;
    Log &m_log;
    bool m_hasTorch = false;
};
