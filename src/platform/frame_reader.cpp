#include "platform/frame_reader.h"

#include "platform/media_backend.h"

#include <QPointer>
#include <QVideoSink>

// The reader's texts as UTF-8 (its older wide texts are on their way out).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <optional>

namespace {

ZXing::DecodeHints hints()
{
    ZXing::DecodeHints h;
    h.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::Code128 |
                 ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::QRCode);
    h.setTryHarder(true);
    h.setTryRotate(true);
    h.setTryDownscale(true);
    return h;
}

QStringList codesIn(const ZXing::ImageView &view)
{
    QStringList codes;
    for (const ZXing::Result &read : ZXing::ReadBarcodes(view, hints()))
        if (read.isValid())
            codes << QString::fromStdString(read.text());
    return codes;
}

// The luminance of a mapped frame as the reader takes it: the Y plane of a YUV frame as it lies,
// the colours of an RGB frame weighed by the reader itself.
std::optional<ZXing::ImageView> viewOf(const QVideoFrame &frame)
{
    using F = QVideoFrameFormat;
    using Z = ZXing::ImageFormat;
    const uint8_t *bits = frame.bits(0);
    const int w = frame.width();
    const int h = frame.height();
    const int line = frame.bytesPerLine(0);
    if (!bits)
        return std::nullopt;
    switch (frame.pixelFormat()) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
        return ZXing::ImageView(bits, w, h, Z::XRGB, line);
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
        return ZXing::ImageView(bits, w, h, Z::BGRX, line);
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
        return ZXing::ImageView(bits, w, h, Z::XBGR, line);
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
        return ZXing::ImageView(bits, w, h, Z::RGBX, line);
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
        return ZXing::ImageView(bits + 1, w, h, Z::Lum, line, 4);
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
    case F::Format_Y8:
        return ZXing::ImageView(bits, w, h, Z::Lum, line);
    // Sixteen bits a sample, little-endian: the high byte is the second.
    case F::Format_P010:
    case F::Format_P016:
    case F::Format_Y16:
        return ZXing::ImageView(bits + 1, w, h, Z::Lum, line, 2);
    case F::Format_UYVY:
        return ZXing::ImageView(bits + 1, w, h, Z::Lum, line, 2);
    case F::Format_YUYV:
        return ZXing::ImageView(bits, w, h, Z::Lum, line, 2);
    default:
        return std::nullopt;
    }
}

} // namespace

FrameReader::FrameReader(ScannerCamera::Callbacks callbacks, Params params, QObject *parent)
    : QObject(parent), m_callbacks(std::move(callbacks)), m_params(params)
{
    // The sink may be the program's first media object, which fixes the media backend.
    chooseMediaBackend();
    m_sink = new QVideoSink(this);
    // One frame at a time: a second would only read an older picture of the same scene.
    m_pool.setMaxThreadCount(1);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &FrameReader::take);
}

FrameReader::FrameReader(ScannerCamera::Callbacks callbacks, QObject *parent)
    : FrameReader(std::move(callbacks), Params{}, parent)
{
}

FrameReader::~FrameReader()
{
    m_pool.waitForDone();
}

void FrameReader::setReading(bool reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    // What a read under way finds now is of a frame from before the change.
    ++m_generation;
    if (!reading)
        m_haveLatest = false;
}

QStringList FrameReader::readCodes(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return codesIn(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine())));
}

QStringList FrameReader::readCodes(const QVideoFrame &frame)
{
    QVideoFrame mapped = frame;
    if (!mapped.isValid() || !mapped.map(QVideoFrame::ReadOnly))
        return {};
    QStringList codes;
    if (mapped.pixelFormat() == QVideoFrameFormat::Format_Jpeg)
        codes = readCodes(QImage::fromData(mapped.bits(0), mapped.mappedBytes(0)));
    else if (const std::optional<ZXing::ImageView> view = viewOf(mapped))
        codes = codesIn(*view);
    mapped.unmap();
    return codes;
}

void FrameReader::take(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    if (m_callbacks.onFrame && (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= m_params.showGapMs)) {
        m_sinceShown.start();
        m_callbacks.onFrame(frame.toImage());
    }
    if (!m_reading || !m_callbacks.onCode)
        return;
    m_latest = frame;
    m_haveLatest = true;
    readLatest();
}

void FrameReader::readLatest()
{
    if (m_busy || !m_haveLatest || !m_reading)
        return;
    if (m_sinceRead.isValid() && m_sinceRead.elapsed() < m_params.readGapMs)
        return;
    m_sinceRead.start();
    m_busy = true;
    m_haveLatest = false;
    const quint64 generation = m_generation;
    // A frame in graphics memory is turned into a picture here, where its context lives; any
    // other is mapped and read on the worker as it is.
    std::optional<QImage> picture;
    if (m_latest.handleType() != QVideoFrame::NoHandle)
        picture = m_latest.toImage();
    const QVideoFrame frame = std::exchange(m_latest, QVideoFrame());
    // The reader waits for the worker before it goes, and the answer posted to a reader gone is
    // dropped with it.
    m_pool.start([this, frame, picture, generation] {
        const QStringList codes = picture ? readCodes(*picture) : readCodes(frame);
        QMetaObject::invokeMethod(
            this, [this, codes, generation] { done(codes, generation); }, Qt::QueuedConnection);
    });
}

void FrameReader::done(const QStringList &codes, quint64 generation)
{
    m_busy = false;
    const QPointer<FrameReader> self(this);
    // What a read from before a pause found is dropped.
    for (const QString &code : generation == m_generation ? codes : QStringList()) {
        // A code handled may stop the reading, or close the camera with its reader.
        if (!self || !m_reading || generation != m_generation)
            return;
        m_callbacks.onCode(code);
    }
    if (self)
        readLatest();
}
