/*
 * Reads barcodes back from a rendered image in two independent ways. One saves the picture to a
 * temporary PNG, runs zbarimg on it and collects the printed lines, which can be compared with the
 * text built here from a barcode kind and its data. The other turns one pixel row into alternating
 * run lengths and checks those against the box the code was drawn in. Nothing is kept between
 * calls.
 */
#include "support/barcode_reading.h"

#include <QColor>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

QString zbarMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        return QStringLiteral("zbarimg (Debian's zbar-tools) is not installed");
    return QString();
}

QStringList zbarRead(const QImage &image, int magnify)
{
    // The directory must outlive the zbarimg run, as its destructor deletes the picture. An empty
    // list can mean a failed step as well as no code found.
    QTemporaryDir dir;
    if (!dir.isValid() || image.isNull())
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Fast transformation repeats pixels without blending, so bar edges stay sharp.
    const QImage shown = magnify > 1 ? grey.scaled(grey.size() * magnify, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                     : grey;
    const QString path = dir.filePath(QStringLiteral("codes.png"));
    if (!shown.save(path))
        return {};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
    if (!zbar.waitForFinished(30000))
        return {};
    QStringList codes;
    for (const QString &line : QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        codes << line.trimmed();
    return codes;
}

BarRow barRow(const QImage &image, int y, int fromX, int toX)
{
    BarRow row;
    if (y < 0 || y >= image.height())
        return row;
    const int end = toX < 0 ? image.width() : std::min(toX, image.width());
    bool dark = false;
    for (int x = std::max(fromX, 0); x < end; ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (row.first < 0) {
            if (!d)
                continue;
            row.first = x;
            dark = true;
            row.runs << 0;
        }
        if (d)
            row.last = x;
        // The first dark pixel has already opened its run and set dark, so it only gets counted
        // below.
        if (d != dark) {
            row.runs << 0;
            dark = d;
        }
        ++row.runs.last();
    }
    if (row.first < 0)
        return row;
    // The light pixels after the last bar are no space of the code.
    if (!dark)
        row.runs.removeLast();
    return row;
}

QString moduleFault(const BarRow &row, double boxLeft, double boxWidth)
{
    if (row.runs.isEmpty())
        return QStringLiteral("no bars");
    // The shortest run is taken as the module: runs 2 4 2 give unit 2, width 8 and 4 modules; a
    // box of 11 px fits floor(11 / 4) = 2, so they pass.
    const int unit = *std::min_element(row.runs.cbegin(), row.runs.cend());
    int width = 0;
    QStringList runs;
    for (const int run : row.runs) {
        width += run;
        runs << QString::number(run);
    }
    for (const int run : row.runs)
        if (unit <= 0 || run % unit != 0)
            return QStringLiteral("runs of no one module width: ") + runs.join(u' ');
    const int modules = width / unit;
    // The small addition keeps a quotient a rounding error below a whole number from losing a
    // pixel.
    const int fits = std::max(1, int(std::floor(boxWidth / modules + 1e-9)));
    if (unit != fits)
        return QStringLiteral("modules of %1 px where %2 px fit %3 modules in %4 px")
            .arg(unit)
            .arg(fits)
            .arg(modules)
            .arg(boxWidth);
    const double offset = double(row.first) - (boxLeft + (boxWidth - width) / 2);
    if (std::abs(offset) > 1)
        return QStringLiteral("the code is %1 px off the box's centre").arg(offset);
    return QString();
}

QString zbarExpected(const QString &kind, const QString &data)
{
    if (kind == u"EAN13") {
        QString digits = data;
        if (digits.size() == 12) {
            int sum = 0;
            for (int i = 0; i < 12; ++i)
                sum += digits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
            // For 123456789012 the sum is 26 + 3 * 22 = 92, so the digit is 8; the outer remainder
            // turns 10 into 0.
            digits += QString::number((10 - sum % 10) % 10);
        }
        return QStringLiteral("EAN-13:") + digits;
    }
    if (kind == u"UPCA")
        return QStringLiteral("EAN-13:0") + data;
    if (kind == u"39")
        return QStringLiteral("CODE-39:") + data;
    if (kind == u"93")
        return QStringLiteral("CODE-93:") + data;
    if (kind == u"ITF")
        return QStringLiteral("I2/5:") + data;
    return QStringLiteral("CODE-128:") + data;
}
