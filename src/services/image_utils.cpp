/*
 * Shrinks picked photos, combines pictures, prepares them for a receipt printer, and finds or
 * fetches stored ones. Pixel work first converts to a fixed format of 3 or 4 bytes a pixel, so
 * that the loops can address channels directly. Failures come back as a Result or an empty
 * optional, not as exceptions. The only state kept between calls is the map of fetched bytes,
 * which lives as long as the process.
 */
#include "services/image_utils.h"

#include "network/http_utils.h"
#include "network/server_area.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "util/utils.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkRequest>
#include <QPainter>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kCompressAbove = 1048576; // 1 MiB; a file of exactly this size stays as it is
// Compared with the shorter side only, so a 5000 x 1000 panorama is not scaled at all.
constexpr int kShortSideLimit = 1440;
constexpr int kJpegQuality = 50; // the standard's example tables, unscaled

// A function-local static, built on first use. It has no lock and no size limit; entries stay
// until the map is cleared.
QHash<QString, QByteArray> &cachedGoodsImageBytes()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

void dismissToasts()
{
    if (uiSeam().dismissToasts)
        uiSeam().dismissToasts();
}

} // namespace

// Works through a single result variable and one exit, so that the toasts are dismissed whatever
// happened. The picked file itself is never changed; a smaller version goes to a new file.
QCoro::Task<Result<QString>> ImageUtils::compressImage(QString filePath)
{
    const QFileInfo info(filePath);
    const qint64 length = info.size();
    qDebug().noquote() << QStringLiteral("Input size = ") + QString::number(length);
    // The answer unless a later step replaces it: a small file, or one whose pixels cannot be
    // decoded, keeps its own path.
    Result<QString> out = filePath;
    // Readability is checked before the size matters, so a small unreadable file is an error too.
    // A directory also fails isFile() and is reported as "No such file".
    if (QFile probe(filePath); !info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        out = Error{filePath + QStringLiteral(": ") +
                    (info.isFile() ? probe.errorString() : QStringLiteral("No such file"))};
    } else if (length > kCompressAbove) {
        if (uiSeam().toast)
            uiSeam().toast(tt(QStringLiteral("正在加载图片...")), 4000);
        QFile f(filePath);
        if (!f.open(QIODevice::ReadOnly)) {
            out = Error{filePath + QStringLiteral(": ") + f.errorString()};
        } else {
            // Three outcomes: an error is passed on, an empty optional falls through and keeps the
            // original path, and bytes are written to a new file.
            auto jpeg = resizeImageToJpg(f.readAll());
            if (!jpeg) {
                out = jpeg.error();
            } else if (*jpeg) {
                QDir().mkpath(ENV::tempImageDir);
                const QString target =
                    QDir(ENV::tempImageDir)
                        .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpeg"));
                QFile o(target);
                // A short write counts as a failure as well, so a truncated picture is not handed
                // on.
                if (!o.open(QIODevice::WriteOnly) || o.write(**jpeg) != (*jpeg)->size()) {
                    out = Error{target + QStringLiteral(": ") + o.errorString()};
                } else {
                    // Closing flushes the data before the path is given to anyone who will read
                    // the file.
                    o.close();
                    qDebug().noquote() << QStringLiteral("comress file size=") + QString::number((*jpeg)->size());
                    out = target;
                }
            }
        }
    }
    dismissToasts();
    co_return out;
}

Result<std::optional<QByteArray>> ImageUtils::resizeImageToJpg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The stored size is the one in the header; the orientation tag is not applied.
    reader.setAutoTransform(false);
    // Read from the header before decoding, because the scaled size must be set before read() is
    // called.
    const QSize size = reader.size();
    if (!size.isValid())
        return Error{reader.errorString()};
    // A 3000 x 4000 photo becomes 1440 x 1920, since 4000 * 1440 / 3000 = 1920; turned on its side
    // it becomes 1920 x 1440.
    const int w = size.width();
    const int h = size.height();
    // Only the shorter side is limited; the other follows the aspect ratio.
    if (w <= h && w > kShortSideLimit)
        reader.setScaledSize(QSize(kShortSideLimit, int(std::lround(double(h) * kShortSideLimit / w))));
    else if (w > h && h > kShortSideLimit)
        reader.setScaledSize(QSize(int(std::lround(double(w) * kShortSideLimit / h)), kShortSideLimit));
    QImage image = reader.read();
    // Not an error: the header was readable but the pixels were not, and compressImage then goes
    // on with the original file.
    if (image.isNull())
        return std::optional<QByteArray>{};
    // Alpha is dropped, not blended.
    image = image.convertToFormat(QImage::Format_RGBA8888).convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    QImageWriter writer(&sink, "jpeg");
    writer.setQuality(kJpegQuality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        return Error{writer.errorString()};
    return std::optional<QByteArray>{out};
}

// Takes two passes: the first decodes everything to learn the widest width and the total height,
// the second copies the rows. One undecodable picture fails the whole merge, named by its index
// from 0.
Result<QByteArray> ImageUtils::mergeImagesVertically(const QList<QByteArray> &images)
{
    if (images.isEmpty())
        return Error{QStringLiteral("Image bytes list cannot be empty")};
    QList<QImage> decoded;
    int width = 0;
    int height = 0;
    for (qsizetype i = 0; i < images.size(); ++i) {
        QImage img = QImage::fromData(images[i]);
        if (img.isNull())
            return Error{QStringLiteral("Image %1 cannot be decoded").arg(i)};
        img = img.convertToFormat(QImage::Format_RGB888);
        width = std::max(width, img.width());
        height += img.height();
        decoded << img;
    }
    QImage canvas(width, height, QImage::Format_RGB888);
    // Shows wherever a picture is narrower than the canvas: 100 x 50 above 80 x 30 gives 100 x 80,
    // with 20 black columns to the right of the second.
    canvas.fill(Qt::black);
    int y = 0;
    for (const QImage &img : decoded) {
        // Pixel bytes only. QImage pads scan lines to 4 bytes, and the canvas may have another
        // stride, so rows are copied one at a time.
        const qsizetype rowBytes = qsizetype(img.width()) * 3;
        for (int row = 0; row < img.height(); ++row)
            std::copy_n(img.constScanLine(row), rowBytes, canvas.scanLine(y + row));
        y += img.height();
    }
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    if (!canvas.save(&sink, "PNG"))
        return Error{QStringLiteral("PNG encoding failed")};
    return out;
}

// Each target pixel is blended from the four source pixels around its mapped centre. A null source
// or a size that is not positive gives a null image.
QImage ImageUtils::resizeBilinear(const QImage &source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage src = source.convertToFormat(QImage::Format_RGBA8888);
    QImage dst(width, height, QImage::Format_RGBA8888);
    const double sx = double(src.width()) / width;
    const double sy = double(src.height()) / height;
    const int maxX = src.width() - 1;
    const int maxY = src.height() - 1;
    for (int y = 0; y < height; ++y) {
        // Half a pixel is added and taken off again to map centre to centre: shrinking 4 rows to
        // 2, target row 0 lands on 0.5 and mixes rows 0 and 1 equally. The clamp holds edge
        // positions inside the picture; enlarging 2 rows to 4, row 0 would land on -0.25.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(maxY));
        const int y0 = int(fy);
        // On the last row both neighbours are the same row, so nothing is read past the end.
        const int y1 = std::min(y0 + 1, maxY);
        const double wy = fy - y0;
        const uchar *r0 = src.constScanLine(y0);
        const uchar *r1 = src.constScanLine(y1);
        uchar *out = dst.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(maxX));
            const int x0 = int(fx);
            const int x1 = std::min(x0 + 1, maxX);
            const double wx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const double top = r0[x0 * 4 + c] * (1 - wx) + r0[x1 * 4 + c] * wx;
                const double bottom = r1[x0 * 4 + c] * (1 - wx) + r1[x1 * 4 + c] * wx;
                out[x * 4 + c] = uchar(std::clamp(std::lround(top * (1 - wy) + bottom * wy), 0L, 255L));
            }
        }
    }
    return dst;
}

Result<QImage> ImageUtils::optimizeForReceiptPrint(const QByteArray &bytes, int targetWidth,
                                                   std::optional<int> threshold)
{
    const QImage img = QImage::fromData(bytes);
    if (img.isNull())
        return Error{QStringLiteral("Invalid image data")};
    if (targetWidth <= 0)
        return Error{QStringLiteral("Invalid target width")};
    // Keeps the aspect ratio, rounded down: 800 x 600 at width 384 gives 288. A very flat picture
    // could reach 0, so the call below asks for at least 1.
    const int height = int(double(targetWidth) * (double(img.height()) / img.width()));
    QImage out = resizeBilinear(img, targetWidth, std::max(height, 1));
    if (!threshold)
        return out;
    return blackAndWhite(out, *threshold);
}

QImage ImageUtils::blackAndWhite(const QImage &image, int threshold)
{
    // out may share its pixels with image; scanLine() detaches it, so the caller's picture stays
    // as it was.
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y) {
        uchar *p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, p += 4) {
            // In whole numbers: the floating sum floors some neutral greys one below their value.
            const int lum = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
            // A grey equal to the threshold turns black: with 127, grey 127 is black and 128 is
            // white.
            const uchar v = lum > threshold ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return out;
}

QString ImageUtils::imageUrl(const std::optional<QString> &name, const QString &suffix)
{
    if (!name || name->isEmpty())
        return {};
    if (name->startsWith(QLatin1String("http")))
        return *name + suffix;
    return ServerArea::currArea().picRoot() + QLatin1Char('/') + *name + suffix;
}

QCoro::Task<std::optional<QByteArray>> ImageUtils::getNetImageBytes(QString name, QString cosStyle)
{
    if (name.trimmed().isEmpty())
        co_return std::nullopt;
    // The suffix is part of the key, so each processed size of a picture is cached separately.
    const QString key = name + cosStyle;
    auto &cache = cachedGoodsImageBytes();
    if (auto it = cache.constFind(key); it != cache.cend())
        co_return *it;
    const QUrl url(imageUrl(name, cosStyle));
    if (!url.isValid() || url.host().isEmpty())
        co_return std::nullopt;
    const HttpOutcome out = co_await HttpUtils::instance().plainRequest(QNetworkRequest(url), "GET", std::nullopt,
                                                                        TransferLimits{15000, 15000});
    const auto *answer = std::get_if<HttpAnswer>(&out);
    if (!answer || answer->status != 200)
        co_return std::nullopt;
    // Only a 200 answer is stored, so a failed fetch is tried again on the next call. Two
    // overlapping calls for one key may both fetch, and the later insert replaces the earlier.
    cache.insert(key, answer->body);
    co_return answer->body;
}

QString ImageUtils::getImgPath(const QString &name, const QString &extension)
{
    return QStringLiteral("assets/images/") + name + QLatin1Char('.') + extension;
}

QString ImageUtils::getAssetImage(const QString &name)
{
    return Utils::assetFilePath(getImgPath(name, QStringLiteral("png")));
}

void ImageUtils::clearNetCacheForTest()
{
    cachedGoodsImageBytes().clear();
}
