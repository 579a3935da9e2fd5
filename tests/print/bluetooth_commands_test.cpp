#include "print/bluetooth_commands.h"

#include "print/receipt_output.h"
#include "util/print_utils.h"

#include <gtest/gtest.h>

// The fixtures are written from the printers' command references: ESC/POS for the receipt
// printers, TSPL (TSC) for the label printers. Each piece names its command.

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A picture three dots wide: black, white and clear.
QString threeDots()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));
    image.setPixel(1, 0, qRgba(255, 255, 255, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    return QString::fromLatin1(ReceiptOutput::pngBytes(image).toBase64());
}

Json text(const QString &content, PrintLineOpts opts = {})
{
    opts.content = content;
    return PrintLineData(QStringLiteral("text"), opts).toJson();
}

Json kind(const char *type, PrintLineOpts opts = {})
{
    return PrintLineData(QString::fromLatin1(type), opts).toJson();
}

// ESC E 0, ESC - 0, GS ! 0: the plain style every printed line ends in.
const QByteArray kPlain = hex("1b4500 1b2d00 1d2100");
// ESC a 0, the plain style, 32 dashes and LF: the rule of a table's edge.
const QByteArray kRule = hex("1b6100") + kPlain + QByteArray(32, '-') + '\n';

} // namespace

TEST(EscPosReceiptTest, ALineOfEveryKindByteForByte)
{
    const Json settings{{"iniFeedLines", 2}, {"endFeedLines", 3}, {"openTill", 1}, {"cutPaper", 1}};
    const QList<Json> lines{
        text(QStringLiteral("货品"), {.align = 1, .weight = 1, .width = 2, .height = 2, .linefeed = 1}),
        kind("startTableLine"),
        text(QStringLiteral("数量"), {.width = 1, .height = 1}),
        text(QStringLiteral("2"), {.align = 2, .width = 1, .height = 1, .linefeed = 1}),
        kind("endTableLine"),
        kind("image", {.content = threeDots(), .align = 1, .width = 3, .linefeed = 1}),
        kind("line", {.linefeed = 1}),
        kind("cutPaper"),
    };
    QByteArray expected;
    expected += hex("1b40");   // ESC @: initialise
    expected += hex("1c26");   // FS &: Chinese character mode
    expected += hex("1b6402"); // ESC d 2: feed two lines
    // One centred cell: ESC a 1, ESC E 1, ESC - 0, GS ! 0x11 (double width and height), the
    // text in GB18030, back to plain, LF.
    expected += hex("1b6101 1b4501 1b2d00 1d2111 bbf5c6b7") + kPlain + '\n';
    expected += kRule;
    // Two cells in two columns of 16: "数量" takes 4, then 12 blanks; "2" right in its 16.
    expected += hex("1b6100") + kPlain + hex("cafdc1bf") + QByteArray(12, ' ') + kPlain + QByteArray(15, ' ') + "2" +
                kPlain + '\n';
    expected += kRule;
    // ESC a 1, GS v 0 0 with one byte a row and one row: the black dot only.
    expected += hex("1b6101 1d763000 0100 0100 80");
    expected += "\n";              // the bill's end
    expected += hex("1d564200");   // GS V 66 0: feed to the cutter and cut
    expected += hex("1b6403");     // ESC d 3
    expected += hex("1d564200");   // the cut asked for in the settings
    expected += hex("1b700019fa"); // ESC p 0 25 250: the cash drawer
    const Result<QByteArray> made = escPosReceipt(settings, lines);
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    EXPECT_EQ(made->toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(EscPosReceiptTest, SettingsAloneAndPicturesInBands)
{
    struct Row
    {
        const char *name;
        Json settings;
        QByteArray expected;
    };
    for (const Row &row : {Row{"nothing asked", Json::object(), hex("1b40 1c26")},
                           Row{"feeds only", Json{{"iniFeedLines", 1}, {"endFeedLines", 4}, {"cutPaper", 0}},
                               hex("1b40 1c26 1b6401 1b6404")},
                           Row{"drawer without cut", Json{{"openTill", 1}}, hex("1b40 1c26 1b700019fa")}}) {
        SCOPED_TRACE(row.name);
        const Result<QByteArray> made = escPosReceipt(row.settings, {});
        ASSERT_TRUE(made.ok());
        EXPECT_EQ(made->toHex(' ').toStdString(), row.expected.toHex(' ').toStdString());
    }
    // A picture 500 rows high goes out in bands of 240, 240 and 20 rows, each with its own header.
    QImage tall(16, 500, QImage::Format_RGB32);
    tall.fill(Qt::black);
    const Result<QByteArray> made = escPosReceipt(
        Json::object(),
        {kind("image", {.content = QString::fromLatin1(ReceiptOutput::pngBytes(tall).toBase64()), .width = 16})});
    ASSERT_TRUE(made.ok());
    const QByteArray band = hex("1d763000 0200");
    EXPECT_EQ(made->count(band), 3);
    EXPECT_TRUE(made->contains(band + hex("f000") + QByteArray(2 * 240, char(0xFF))));
    EXPECT_TRUE(made->endsWith(band + hex("1400") + QByteArray(2 * 20, char(0xFF))));
}

TEST(TscLabelJobTest, ALabelOfEveryElementByteForByte)
{
    const Json config{{"width", 40}, {"height", 30}, {"gap", 2}};
    const QList<Json> lines{
        kind("text", {.content = QStringLiteral("货品"), .width = 2, .height = 1, .x = 16, .y = 24}),
        kind("text", {.content = QStringLiteral("A\"B"), .width = 1, .height = 1, .x = 0, .y = 56}),
        kind("barcode", {.content = QStringLiteral("6901234567892"),
                         .weight = 1,
                         .width = 2,
                         .height = 80,
                         .x = 16,
                         .y = 80,
                         .barcodeType = QStringLiteral("EAN13")}),
        kind("barcode", {.content = QStringLiteral("ERP-39"),
                         .width = 2,
                         .height = 40,
                         .x = 16,
                         .y = 170,
                         .barcodeType = QStringLiteral("39")}),
        kind("qrcode", {.content = QStringLiteral("https://e.x/1"), .width = 5, .x = 200, .y = 40}),
        kind("image", {.content = threeDots(), .width = 3, .height = 1, .x = 8, .y = 8}),
        kind("copy", {.size = 3}),
        kind("text", {.content = QStringLiteral("2"), .width = 1, .height = 1, .x = 0, .y = 0}),
        kind("copy", {.size = 1}),
    };
    QByteArray expected;
    // The size and gap of the label, density and the origin, then an empty image buffer.
    expected += "SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDENSITY 10\r\nREFERENCE 0,0\r\nCLS\r\n";
    // TEXT x,y,font,rotation,x-factor,y-factor,"content": the 24-dot Simplified Chinese font.
    expected += "TEXT 16,24,\"TSS24.BF2\",0,2,1,\"" + hex("bbf5c6b7") + "\"\r\n";
    // A double quote inside the content is written \["].
    expected += "TEXT 0,56,\"TSS24.BF2\",0,1,1,\"A\\[\"]B\"\r\n";
    // BARCODE x,y,type,height,readable,rotation,narrow,wide,"content".
    expected += "BARCODE 16,80,\"EAN13\",80,1,0,2,2,\"6901234567892\"\r\n";
    expected += "BARCODE 16,170,\"39\",40,0,0,2,4,\"ERP-39\"\r\n";
    // QRCODE x,y,error correction,cell width,mode,rotation,"content".
    expected += "QRCODE 200,40,M,5,A,0,\"https://e.x/1\"\r\n";
    // BITMAP x,y,bytes a row,rows,mode,data: a cleared bit prints; the clear dot is paper.
    expected += "BITMAP 8,8,1,1,0," + hex("7f") + "\r\n";
    // PRINT sets,copies, then the next label's empty buffer.
    expected += "PRINT 3,1\r\nCLS\r\n";
    expected += "TEXT 0,0,\"TSS24.BF2\",0,1,1,\"2\"\r\nPRINT 1,1\r\nCLS\r\n";
    const Result<QByteArray> made = tscLabelJob(config, lines);
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    EXPECT_EQ(made->toStdString(), expected.toStdString());
}

// Lines a command set has no command for, a picture that cannot be read, a label without its
// size or without its copy line: an error that names it, and no bytes.
TEST(BluetoothCommandsTest, WhatCannotBePrintedIsRefusedByName)
{
    struct Row
    {
        const char *name;
        bool label;
        Json config;
        QList<Json> lines;
        const char *named;
    };
    const Json size{{"width", 40}, {"height", 30}, {"gap", 2}};
    const QList<Row> rows{
        {"receipt barcode", false, Json::object(), {kind("barcode", {.content = QStringLiteral("1")})}, "barcode"},
        {"receipt picture",
         false,
         Json::object(),
         {kind("image", {.content = QStringLiteral("bm90IGEgcGljdHVyZQ==")})},
         "image"},
        {"label without size", true, Json{{"gap", 2}}, {kind("copy", {.size = 1})}, "width, height"},
        {"label without copy", true, size, {kind("text", {.content = QStringLiteral("a")})}, "copy"},
        {"label rule", true, size, {kind("startTableLine"), kind("copy", {.size = 1})}, "startTableLine"},
        {"label picture", true, size, {kind("image", {.content = QString()}), kind("copy", {.size = 1})}, "image"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Result<QByteArray> made =
            row.label ? tscLabelJob(row.config, row.lines) : escPosReceipt(row.config, row.lines);
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().message, QStringLiteral("无法识别的打印数据：") + QString::fromLatin1(row.named));
    }
}
