// How one goods label element is drawn: texts stretched by their factors and aligned in their box,
// barcodes and QR codes that read back, and the texts shown when a code cannot be drawn.
#include "print/print_widgets.h"

#include "model/print_label_model.h"
#include "network/http_fixture.h"
#include "print/label_template_page.h"
#include "services/image_utils.h"
#include "support/barcode_reading.h"
#include "support/eventually.h"
#include "util/font_util.h"
#include "widgets/picture_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include <optional>

namespace {

LabelTemplateDataFields element(const char *type)
{
    LabelTemplateDataFields f;
    f.type = QString::fromUtf8(type);
    f.width = 1;
    f.height = 1;
    return f;
}

LabelElementDraw drawOf(LabelTemplateDataFields f, QString data, double scale = 8, double width = 320)
{
    return LabelElementDraw{.field = std::move(f), .scale = scale, .width = width, .data = std::move(data)};
}

// The element painted on white at its top-left corner, with room around it.
QImage painted(const LabelElementDraw &draw, QSize canvas = QSize(480, 240))
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintLabelElement(p, QPointF(0, 0), draw);
    return image;
}

// The columns and rows that hold a pixel darker than the threshold (grey 0..255).
struct Ink
{
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
};
Ink inkOf(const QImage &image, int threshold = 128)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
    return ink;
}

bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

std::optional<std::string> readCode(const QImage &image, ZXing::BarcodeFormat format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result read = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format));
    if (!read.isValid())
        return std::nullopt;
    return QString::fromStdWString(read.text()).toStdString();
}

class LabelElementTest : public ::testing::Test
{
protected:
    void SetUp() override { FontUtil::declareAssetFamily(); }
};

// A barcode's box is its width in millimetres (28 for 0); its bars are whole pixels of one module
// width, the largest that fits the box, and the code is centred in it.
TEST_F(LabelElementTest, BarcodeBoxIsItsWidthInMillimetresAndTwentyEightForZero)
{
    struct Case
    {
        double widthMm;
        double scale;
        double px;
    };
    for (const Case c : {Case{0, 8, 224}, Case{40, 8, 320}, Case{0, 3.6, 100.8}}) {
        SCOPED_TRACE(c.widthMm);
        LabelTemplateDataFields f = element("barcode");
        f.width = c.widthMm;
        f.height = 10;
        const LabelElementDraw draw = drawOf(f, QStringLiteral("690123456787"), c.scale);
        EXPECT_DOUBLE_EQ(labelElementSize(draw).width(), c.px);
        EXPECT_DOUBLE_EQ(labelElementSize(draw).height(), 10 * c.scale);
        const QImage image = painted(draw);
        const Ink ink = inkOf(image);
        EXPECT_GE(ink.left, 0);
        EXPECT_LE(ink.right + 1, int(std::ceil(c.px)));
        EXPECT_NEAR(ink.bottom + 1, 10 * c.scale, 1.0);
        EXPECT_EQ(moduleFault(barRow(image, int(5 * c.scale)), 0, c.px), QString());
    }
}

// Every kind the template editor offers, drawn by the renderer alone at 300 dots per inch (11.81
// dots a millimetre) at the narrowest and the widest bar width the editor allows, is read back by
// an independent reader, and its modules are whole dots of one width, centred in the box.
TEST_F(LabelElementTest, EveryKindReadsBackAtThreeHundredDotsPerInchAtBothEndsOfTheWidths)
{
    if (const QString missing = zbarMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    constexpr double kScale = 11.81;
    constexpr int kMargin = 60; // the quiet zone a reader needs around a linear code
    const QString data = QStringLiteral("012345678905");
    for (const QString &kind : LabelTemplatePage::barcodeTypes()) {
        for (const double widthMm : {20.0, 120.0}) {
            SCOPED_TRACE((kind + QStringLiteral(" at %1 mm").arg(widthMm)).toStdString());
            LabelTemplateDataFields f = element("barcode");
            f.exValue = kind;
            f.width = widthMm;
            f.height = 8;
            const LabelElementDraw draw = drawOf(f, data, kScale);
            const double box = widthMm * kScale;
            QImage image(int(std::ceil(box)) + 2 * kMargin, int(8 * kScale) + 2 * kMargin, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                paintLabelElement(p, QPointF(kMargin, kMargin), draw);
            }
            EXPECT_EQ(moduleFault(barRow(image, kMargin + int(4 * kScale)), kMargin, box), QString());
            EXPECT_EQ(zbarRead(image, 3), QStringList{zbarExpected(kind, data)});
        }
    }
}

TEST_F(LabelElementTest, CodesReadBackAsTheirSymbologyAndData)
{
    struct Case
    {
        const char *type;
        const char *symbology;
        const char *data;
        ZXing::BarcodeFormat format;
    };
    const Case cases[] = {
        {"barcode", "CODE128", "A1-B2 c3", ZXing::BarcodeFormat::Code128},
        {"barcode", "EAN13", "6901234567892", ZXing::BarcodeFormat::EAN13},
        {"barcode", "39", "ABC123", ZXing::BarcodeFormat::Code39},
        {"barcode", "ITF", "12345678", ZXing::BarcodeFormat::ITF},
        // A name the renderer does not know draws Code 128.
        {"barcode", "PDF417", "xyz-42", ZXing::BarcodeFormat::Code128},
        {"qrcode", "", "名称 A1 12.5 ", ZXing::BarcodeFormat::QRCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        LabelTemplateDataFields f = element(c.type);
        f.exValue = QString::fromUtf8(c.symbology);
        f.width = c.format == ZXing::BarcodeFormat::QRCode ? 20 : 40;
        f.height = 12;
        const QImage image = painted(drawOf(f, QString::fromUtf8(c.data)));
        // A reader needs a quiet zone around linear codes: paint them in from the edge.
        QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
        framed.fill(Qt::white);
        QPainter(&framed).drawImage(40, 40, image);
        EXPECT_EQ(readCode(framed, c.format), std::string(c.data));
    }
}

TEST_F(LabelElementTest, QrCodesAreLevelLAndWriteTheirTitleOnlyWhenAsked)
{
    LabelTemplateDataFields f = element("qrcode");
    f.width = 20;
    f.title = QStringLiteral("扫码看详情");
    LabelElementDraw draw = drawOf(f, QStringLiteral("A1 B2 5 "));
    EXPECT_EQ(labelElementSize(draw), QSizeF(160, 160));
    const QImage plain = painted(draw);
    EXPECT_FALSE(hasColour(plain, 0xFFA5A5A5));

    draw.showTitle = true;
    EXPECT_GT(labelElementSize(draw).height(), 160);
    const QImage titled = painted(draw);
    EXPECT_TRUE(hasColour(titled, 0xFFA5A5A5));

    const QImage grey = plain.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::Result read = ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                                                   ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
                                                  ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.ecLevel(), L"L");
}

TEST_F(LabelElementTest, BarcodesWithoutBarsSayWhy)
{
    // Letters cannot be EAN-13: the writer's message in grey instead of bars.
    LabelTemplateDataFields f = element("barcode");
    f.exValue = QStringLiteral("EAN13");
    f.width = 40;
    f.height = 10;
    f.bold = 1;
    const QImage refused = painted(drawOf(f, QStringLiteral("ABC")));
    EXPECT_TRUE(hasColour(refused, 0xFFA5A5A5));
    EXPECT_FALSE(inkOf(refused).any());

    // No data: the "no barcode" text, and no text line under it even with "bold" 1.
    const LabelElementDraw empty = drawOf(f, QString());
    EXPECT_EQ(labelElementSize(empty), QSizeF(320, 80));
    const QImage none = painted(empty);
    EXPECT_TRUE(hasColour(none, 0xFFFFE6EB));
    EXPECT_FALSE(inkOf(none).any());

    // With data, "bold" 1 writes the data under the bars.
    const LabelElementDraw withText = drawOf(f, QStringLiteral("6901234567892"));
    EXPECT_GT(labelElementSize(withText).height(), 80);
    f.bold = 0;
    EXPECT_DOUBLE_EQ(labelElementSize(drawOf(f, QStringLiteral("6901234567892"))).height(), 80);
}

TEST_F(LabelElementTest, TextsAlignLeftCentreOrRightInTheirBox)
{
    struct Case
    {
        qint64 align;
        const char *where; // "left", "centre", "right"
    };
    for (const Case c : {Case{0, "left"}, Case{1, "centre"}, Case{2, "right"}, Case{3, "right"}, Case{-1, "right"}}) {
        SCOPED_TRACE(c.align);
        LabelTemplateDataFields f = element("text");
        f.spaceBetween = 1;
        f.align = c.align;
        const LabelElementDraw draw = drawOf(f, QStringLiteral("MMMM"));
        EXPECT_DOUBLE_EQ(labelElementSize(draw).width(), 320);
        const Ink ink = inkOf(painted(draw));
        ASSERT_TRUE(ink.any());
        const double middle = (ink.left + ink.right) / 2.0;
        if (QByteArray(c.where) == "left")
            EXPECT_LT(ink.left, 8);
        else if (QByteArray(c.where) == "centre")
            EXPECT_NEAR(middle, 160, 6);
        else
            EXPECT_GT(ink.right, 320 - 8);
    }
}

TEST_F(LabelElementTest, FactorsStretchTheTextAndTheRecordedWidth)
{
    LabelTemplateDataFields f = element("text");
    const LabelElementDraw single = drawOf(f, QStringLiteral("货品ABC"));
    f.width = 2;
    const LabelElementDraw wide = drawOf(f, QStringLiteral("货品ABC"));
    const QSizeF one = labelElementSize(single), two = labelElementSize(wide);
    EXPECT_NEAR(two.width(), 2 * one.width(), 0.01);
    EXPECT_DOUBLE_EQ(two.height(), one.height());
    EXPECT_DOUBLE_EQ(one.height(), 2.74 * 8);

    const Ink inkOne = inkOf(painted(single)), inkTwo = inkOf(painted(wide));
    EXPECT_NEAR(inkTwo.right - inkTwo.left, 2 * (inkOne.right - inkOne.left), 3);
    EXPECT_NEAR(inkTwo.bottom - inkTwo.top, inkOne.bottom - inkOne.top, 1);

    // A shown control tells its drawn, stretched width once.
    std::optional<double> measured;
    int told = 0;
    LabelPrtWidget widget(wide, [&](double w) {
        measured = w;
        ++told;
    });
    widget.show();
    EXPECT_EVENTUALLY(measured.has_value());
    EXPECT_NEAR(*measured, two.width(), 0.01);
    widget.hide();
    widget.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    saveShot(widget, QStringLiteral("label_text_wide"));
}

TEST_F(LabelElementTest, WrapLimitsLinesAndTheWidth)
{
    const QString longText = QStringLiteral("这是一段很长很长的货品名称文字，比标签还要宽得多得多");
    struct Case
    {
        qint64 wrap;
        QString text;
        int lines;
        std::optional<double> maxWidth;
    };
    const double px = 2.74 * 8;
    const Case cases[] = {
        {0, longText, 1, std::nullopt},                         // one line, as wide as it is
        {1, longText, -1, 320 - 5 * 8},                         // breaks at the label's right edge, x counted
        {2, QStringLiteral("第一行\n第二行"), 2, std::nullopt}, // its own lines, no width limit
        {0, QStringLiteral("第一行\n第二行"), 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrap);
        LabelTemplateDataFields f = element("text");
        f.wrap = c.wrap;
        f.x = 5;
        const QSizeF size = labelElementSize(drawOf(f, c.text));
        if (c.lines > 0)
            EXPECT_DOUBLE_EQ(size.height(), c.lines * px);
        else
            EXPECT_GE(size.height(), 2 * px);
        if (c.maxWidth) {
            EXPECT_DOUBLE_EQ(size.width(), *c.maxWidth);
            EXPECT_LE(inkOf(painted(drawOf(f, c.text))).right, *c.maxWidth);
        }
    }
    // Without wrapping the long text runs past the label: it is not cut to it.
    LabelTemplateDataFields f = element("text");
    EXPECT_GT(labelElementSize(drawOf(f, longText)).width(), 320);
}

TEST_F(LabelElementTest, UnknownKindsAndZeroFactorsDrawNothing)
{
    LabelTemplateDataFields other = element("line");
    EXPECT_TRUE(labelElementSize(drawOf(other, QStringLiteral("x"))).isEmpty());
    LabelTemplateDataFields flat = element("text");
    flat.height = 0;
    LabelTemplateDataFields narrow = element("text");
    narrow.width = 0;
    // Wrapping from beyond the label's right edge leaves no box.
    LabelTemplateDataFields outside = element("text");
    outside.wrap = 1;
    outside.x = 50;
    for (const LabelTemplateDataFields &f : {flat, narrow, outside}) {
        SCOPED_TRACE(f.x);
        EXPECT_EQ(labelElementSize(drawOf(f, QStringLiteral("MMMM"))).height(), 0);
        EXPECT_FALSE(inkOf(painted(drawOf(f, QStringLiteral("MMMM")))).any());
    }
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool near(QRgb pixel, QRgb wanted, int tolerance = 3)
{
    return std::abs(qRed(pixel) - qRed(wanted)) <= tolerance && std::abs(qGreen(pixel) - qGreen(wanted)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(wanted)) <= tolerance;
}

bool hasNear(const QImage &image, QRgb wanted)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), wanted))
                return true;
    return false;
}

TEST_F(LabelElementTest, PicturesComeFromTheirBytesOrFileAndSayWhyWhenMissing)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(file));
    struct Case
    {
        const char *name;
        QString value;
        bool bytes;
        QSizeF size;
        QRgb shown; // the picture's colour, or the colour of the text that says why
    };
    const Case cases[] = {
        {"bytes", QStringLiteral("goods/1/gone.png"), true, QSizeF(160, 80), 0xFFFF0000},
        {"file", file, false, QSizeF(160, 80), 0xFFFF0000},
        {"missing file", dir.filePath(QStringLiteral("gone.png")), false, QSizeF(160, 160), 0xFFFF3660},
        {"nothing", QString(), false, QSizeF(160, 160), 0xFFCCCCCC},
        // Painting fetches nothing: a stored picture without its bytes is shown as failed.
        {"stored, not fetched", QStringLiteral("template/1/a.png"), false, QSizeF(160, 160), 0xFFFF3660},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabelTemplateDataFields f = element("image");
        f.width = 20;
        f.value = c.value;
        if (c.bytes)
            setLabelImageBytes(f, pngOf(red));
        const LabelElementDraw draw = drawOf(f, QString());
        EXPECT_EQ(labelElementSize(draw), c.size);
        EXPECT_TRUE(hasColour(painted(draw), c.shown));
    }
}

TEST_F(LabelElementTest, SelectionColoursTextsAndCoversCodes)
{
    LabelTemplateDataFields text = element("text");
    LabelElementDraw draw = drawOf(text, QStringLiteral("MMMM"));
    draw.isSelect = true;
    EXPECT_TRUE(hasColour(painted(draw), 0xFFFB7135));

    LabelTemplateDataFields barcode = element("barcode");
    barcode.width = 30;
    barcode.height = 10;
    LabelElementDraw code = drawOf(barcode, QStringLiteral("690123456787"));
    EXPECT_FALSE(hasNear(painted(code), 0xFFFFCB7F));
    code.isSelect = true;
    // Orange at half opacity over the white between the bars.
    EXPECT_TRUE(hasNear(painted(code), 0xFFFFCB7F));
}

// The editor's canvas shows a stored picture once it has been fetched, at its own aspect.
class LabelPictureTest : public HttpFixture
{
};

TEST_F(LabelPictureTest, StoredPictureIsFetchedAndTakesItsAspect)
{
    FontUtil::declareAssetFamily();
    ImageUtils::clearNetCacheForTest();
    server.setGate({});
    serveGoodsPhotos();
    LabelTemplateDataFields f = element("image");
    f.width = 20;
    f.value = QStringLiteral("goods/1/wide.png");
    LabelPrtWidget widget(drawOf(f, QString()));
    widget.show();
    EXPECT_EVENTUALLY_EQ(widget.size(), QSize(160, 80));
    EXPECT_EQ(server.requestsTo(QStringLiteral("goods/1/wide.png")).size(), 1);
}

} // namespace
