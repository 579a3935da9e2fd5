/*
 * Compares printer commands byte for byte with expected strings: the label header, the print
 * command and bitmaps packed from images. In a bitmap a cleared bit prints a dot and a set bit
 * stays white, the leftmost pixel sits in the highest bit, and each row is filled up to whole
 * bytes with white. The last test sends a PNG through ImageUtils::optimizeForReceiptPrint first,
 * so it covers both steps together.
 */
#include "print/tsc_command.h"

#include "services/image_utils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>

namespace {

QByteArray png(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace

TEST(TscCommand, HeaderNamesTheTemplateSizeAndGap)
{
    EXPECT_EQ(tscHeader(40, 30, 2), QByteArray("SIZE 40 mm,30 mm\r\n"
                                               "GAP 2 mm,0 mm\r\n"
                                               "DENSITY 10\r\n"
                                               "REFERENCE 0,0\r\n"
                                               "CLS\r\n"));
    EXPECT_EQ(tscPrint(3), QByteArray("PRINT 3,1\r\nCLS\r\n"));
}

TEST(TscCommand, LabelWidthGivesDotsAndWholeBytesARow)
{
    struct Row
    {
        qint64 mm;
        int dots;
        int rowBytes;
    };
    // 393 dots need 50 bytes (400 bits), while 472 dots fill 59 bytes exactly.
    for (const Row &row : {Row{50, 393, 50}, Row{40, 314, 40}, Row{60, 472, 59}, Row{70, 551, 69}}) {
        SCOPED_TRACE(row.mm);
        EXPECT_EQ(tscDotWidth(row.mm), row.dots);
        QImage image(row.dots, 3, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QByteArray bitmap = tscBitmap(image);
        const QByteArray head = "BITMAP 0,0," + QByteArray::number(row.rowBytes) + ",3,0,";
        ASSERT_TRUE(bitmap.startsWith(head));
        ASSERT_EQ(bitmap.size(), head.size() + 3 * row.rowBytes + 2);
        // A black row is all zero bits but for its white padding at the end.
        const int padding = row.rowBytes * 8 - row.dots;
        // For 50 mm the padding is 400 - 393 = 7 bits, so the last byte is 0x7F; for 60 mm it is 0
        // bits and the byte is 0x00.
        EXPECT_EQ(uchar(bitmap.at(head.size() + row.rowBytes - 1)), uchar((1u << padding) - 1));
        EXPECT_TRUE(bitmap.endsWith("\r\n"));
    }
}

TEST(TscCommand, SmallJobByteForByte)
{
    // Black dots at the first and the last pixel of the top row; the bottom row white.
    QImage image(10, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, Qt::black);
    image.setPixelColor(9, 0, Qt::black);
    // Pixel 0 clears the top bit of byte one (0x7F); pixel 9 clears the second bit of byte two
    // (0xBF), whose last six bits are padding.
    const QByteArray expected = QByteArray("BITMAP 0,0,2,2,0,") + QByteArray("\x7F\xBF\xFF\xFF", 4) + "\r\n";
    EXPECT_EQ(tscBitmap(image), expected);
    // Grey values up to 127 print, from 128 they do not.
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.setPixel(0, 0, qRgb(127, 127, 127));
    grey.setPixel(1, 0, qRgb(128, 128, 128));
    EXPECT_EQ(tscBitmap(grey), QByteArray("BITMAP 0,0,1,1,0,") + QByteArray("\x7F", 1) + "\r\n");
}

TEST(TscCommand, GreyAtTheThresholdPrintsAndAboveItDoesNot)
{
    for (const int threshold : {52, 127, 128, 200, 250}) {
        SCOPED_TRACE(threshold);
        QImage image(8, 1, QImage::Format_RGB32);
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, 0, QColor(threshold, threshold, threshold));
        for (int x = 4; x < 8; ++x)
            image.setPixelColor(x, 0, QColor(threshold + 1, threshold + 1, threshold + 1));
        // tscBitmap itself divides between 127 and 128, so with threshold 200 this step must
        // already have made 200 dark and 201 light.
        const Result<QImage> printed = ImageUtils::optimizeForReceiptPrint(png(image), 8, threshold);
        ASSERT_TRUE(printed.ok());
        EXPECT_EQ(tscBitmap(*printed), QByteArray("BITMAP 0,0,1,1,0,") + QByteArray("\x0F", 1) + "\r\n");
    }
}
