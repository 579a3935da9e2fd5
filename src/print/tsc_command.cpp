/*
 * Builds the byte stream for a label job as plain functions without state. The caller sends the
 * header once, then for each label a bitmap followed by the print command. Text and raw raster
 * bytes share one QByteArray.
 */
#include "print/tsc_command.h"

#include <cmath>

namespace {

constexpr char kEnd[] = "\r\n";

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

QByteArray tscHeader(qint64 width, qint64 height, qint64 gap)
{
    QByteArray out;
    out += "SIZE " + number(width) + " mm," + number(height) + " mm" + kEnd;
    out += "GAP " + number(gap) + " mm,0 mm" + kEnd;
    out += QByteArray("DENSITY 10") + kEnd;
    out += QByteArray("REFERENCE 0,0") + kEnd;
    out += QByteArray("CLS") + kEnd;
    return out;
}

QByteArray tscBitmap(const QImage &image, int x, int y)
{
    // Grey values of 8 bits, so that every pixel format reads the same way.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int rows = grey.height();
    // Rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes, whose last 6 bits are
    // padding.
    const int rowBytes = (width + 7) / 8;
    QByteArray out = "BITMAP " + number(x) + "," + number(y) + "," + number(rowBytes) + "," + number(rows) + ",0,";
    const qsizetype rasterStart = out.size();
    // Padding is white: every bit starts set and only black pixels clear theirs.
    out.append(qsizetype(rowBytes) * rows, char(0xFF));
    // Taken after the append, which may move the buffer. In a row, column 9 is byte 1, mask 0x80
    // >> 1 = 0x40.
    char *raster = out.data() + rasterStart;
    for (int y = 0; y < rows; ++y) {
        const uchar *line = grey.constScanLine(y);
        char *row = raster + qsizetype(y) * rowBytes;
        for (int col = 0; col < width; ++col)
            if (line[col] <= 127)
                row[col / 8] = char(uchar(row[col / 8]) & ~(0x80u >> (col % 8)));
    }
    out += kEnd;
    return out;
}

QByteArray tscPrint(int copies)
{
    // The trailing CLS gives the next label an empty buffer, as the header clears it only once.
    return "PRINT " + number(copies) + ",1" + kEnd + "CLS" + kEnd;
}

// Rounded down so the result never exceeds the label: 80 mm is 629.92 dots, giving 629.
int tscDotWidth(qint64 widthMm)
{
    return int(std::floor(double(widthMm) * kTscDotsPerMm));
}
