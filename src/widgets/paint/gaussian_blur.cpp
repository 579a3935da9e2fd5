/*
 * Blurs an image with a bell-shaped list of weights, first along rows and then along columns. The
 * two passes together equal one square kernel at a far lower cost: 13 + 13 reads a pixel instead
 * of 169 for a sigma of 2. Channels stay floats between the passes, so rounding to whole values
 * happens once, at the end.
 */
#include "widgets/paint/gaussian_blur.h"

#include <QList>

#include <cmath>

namespace {

QList<float> kernelOf(qreal sigma)
{
    // Three deviations out the weight is about 1% of the peak, so the tail is cut there. A sigma
    // of 2 gives a radius of 6 and 13 weights.
    const int radius = qMax(1, int(std::ceil(sigma * 3)));
    QList<float> k(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float v = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        k[i + radius] = v;
        sum += v;
    }
    // Weights that sum to 1 leave an evenly coloured area as it was.
    for (float &v : k)
        v /= sum;
    return k;
}

// One pass along rows (horizontal) or columns, from `in` to `out`, four float channels a pixel.
void pass(const QList<float> &in, QList<float> &out, int w, int h, const QList<float> &k, bool horizontal)
{
    // The two lists must be different ones, since later pixels still read the unblurred values of
    // their neighbours.
    const int radius = int(k.size() / 2);
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < len; ++i) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = -radius; j <= radius; ++j) {
                const int at = qBound(0, i + j, len - 1);
                const int px = horizontal ? line * w + at : at * w + line;
                for (int c = 0; c < 4; ++c)
                    acc[c] += in[px * 4 + c] * k[j + radius];
            }
            const int px = horizontal ? line * w + i : i * w + line;
            for (int c = 0; c < 4; ++c)
                out[px * 4 + c] = acc[c];
        }
    }
}

} // namespace

QImage gaussianBlurred(const QImage &image, qreal sigma)
{
    QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || src.isNull())
        return src;
    const int w = src.width(), h = src.height();
    QList<float> a(qsizetype(w) * h * 4), b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float *px = &a[(qsizetype(y) * w + x) * 4];
            px[0] = qAlpha(row[x]);
            px[1] = qRed(row[x]);
            px[2] = qGreen(row[x]);
            px[3] = qBlue(row[x]);
        }
    }
    const QList<float> k = kernelOf(sigma);
    pass(a, b, w, h, k, true);
    // This pass reads the result of the first, so the finished image is back in a.
    pass(b, a, w, h, k, false);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(src.devicePixelRatio());
    auto channel = [](float v) { return qBound(0, int(std::lround(v)), 255); };
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float *px = &a[(qsizetype(y) * w + x) * 4];
            const int alpha = channel(px[0]);
            // Premultiplied colour never exceeds its alpha.
            row[x] =
                qRgba(qMin(channel(px[1]), alpha), qMin(channel(px[2]), alpha), qMin(channel(px[3]), alpha), alpha);
        }
    }
    return out;
}
