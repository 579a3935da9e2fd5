// The label cards the printing screens show and capture: one captured card per label, further
// copies for the preview only, elements at their places, and captures that are white around the
// card's rounded corners.
#include "print/label_preview.h"

#include "util/font_util.h"
#include "widgets/picture_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <ZXing/ReadBarcode.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kDesktopScale = 200 / 25.4;

std::shared_ptr<LabelTemplateDataFields> placed(const char *type, qint64 x, qint64 y, const char *value,
                                                double width = 1, double height = 1)
{
    auto f = std::make_shared<LabelTemplateDataFields>();
    f->type = QString::fromUtf8(type);
    f->x = x;
    f->y = y;
    f->width = width;
    f->height = height;
    f->value = QString::fromUtf8(value);
    return f;
}

LabelTemplateData labelSize(qint64 width, qint64 height, qint64 gap)
{
    LabelTemplateData t;
    t.width = width;
    t.height = height;
    t.gap = gap;
    return t;
}

LabelGoods labelOf(double qty, QList<std::shared_ptr<LabelTemplateDataFields>> fields = {})
{
    LabelGoods l;
    l.qty = qty;
    l.printFields = std::move(fields);
    return l;
}

bool holds(QWidget *card, WidgetsToImage *boundary)
{
    return boundary && card->isAncestorOf(boundary);
}

std::optional<std::string> readCode(const QImage &image, ZXing::BarcodeFormat format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::Result read = ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                                                   ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
                                                  ZXing::DecodeHints().setFormats(format));
    if (!read.isValid())
        return std::nullopt;
    return QString::fromStdWString(read.text()).toStdString();
}

// The leftmost dark column in the rows top..bottom of image.
int leftInk(const QImage &image, int top, int bottom)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(LabelPreview, OneCapturedCardPerLabelAndCopiesForThePreviewOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<LabelGoods> labels = {labelOf(3), labelOf(0), labelOf(0.5), labelOf(-1), labelOf(nan)};
    struct Case
    {
        bool expand;
        qsizetype cards;
        QList<int> copies;
        QList<int> capturedCards; // index of each key's card
    };
    for (const Case &c : {Case{true, 4, {3, 1}, {0, 3}}, Case{false, 2, {1, 1}, {0, 1}}}) {
        SCOPED_TRACE(c.expand);
        const LabelPreview preview = buildLabelPreviewList(kDesktopScale, labelSize(40, 30, 2), labels, c.expand);
        ASSERT_EQ(preview.cards.size(), c.cards);
        ASSERT_EQ(preview.keys.size(), c.copies.size());
        for (qsizetype k = 0; k < preview.keys.size(); ++k) {
            EXPECT_EQ(preview.keys[k].copies, c.copies[k]);
            EXPECT_TRUE(holds(preview.cards[c.capturedCards[k]], preview.keys[k].controller->boundary()));
        }
        // The copies have no capture boundary of their own.
        for (qsizetype i = 0; i < preview.cards.size(); ++i)
            if (!c.capturedCards.contains(int(i)))
                EXPECT_TRUE(preview.cards[i]->findChildren<WidgetsToImage *>().isEmpty());
        qDeleteAll(preview.cards);
    }
}

class LabelCardTest : public ::testing::Test
{
protected:
    void SetUp() override { FontUtil::declareAssetFamily(); }
};

// A 40 x 30 label at the desktop's scale, shown as the printing screens show it and captured.
TEST_F(LabelCardTest, CaptureIsTheLabelOnWhiteWithItsElementsInPlace)
{
    auto name = placed("field", 2, 1, "货品名称 A1");
    name->bold = 1;
    auto full = placed("text", 20, 6, "整行文字");
    full->spaceBetween = 1;
    auto price = placed("field", 2, 11, "价格:12.5", 2, 1);
    auto barcode = placed("barcode", 2, 16, "690123456787", 22, 8);
    barcode->bold = 1;
    auto qr = placed("qrcode", 27, 14, "A1 B2 5 ", 12);
    auto spec = placed("field", 26, 1, "规格:件");
    auto code = placed("field", 26, 6, "编码:B2");
    auto colour = placed("field", 26, 10, "红/M");
    LabelGoods label = labelOf(2, {name, full, price, barcode, qr, spec, code, colour});
    const LabelTemplateData tmpl = labelSize(40, 30, 3);

    const LabelPreview preview = buildLabelPreviewList(kDesktopScale, tmpl, {label}, true);
    ASSERT_EQ(preview.cards.size(), 2);
    QWidget column;
    QPalette page = column.palette();
    page.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    column.setPalette(page);
    column.setAutoFillBackground(true);
    auto *box = new QVBoxLayout(&column);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(0);
    for (QWidget *card : preview.cards) {
        card->setFixedSize(int(std::round(40 * kDesktopScale)), int(std::round((30 + 3) * kDesktopScale)));
        box->addWidget(card);
    }
    column.show();

    const std::optional<QByteArray> png = QCoro::waitFor(preview.keys[0].controller->capture(1));
    ASSERT_TRUE(png.has_value());
    const QImage shot = QImage::fromData(*png);
    saveShot(column, QStringLiteral("label_cards"));
    EXPECT_EQ(shot.size(), QSize(315, 236));

    // Outside the rounded box the picture is white, not transparent.
    for (const QPoint corner : {QPoint(0, 0), QPoint(shot.width() - 1, 0), QPoint(0, shot.height() - 1),
                                QPoint(shot.width() - 1, shot.height() - 1)})
        EXPECT_EQ(shot.pixel(corner), qRgba(255, 255, 255, 255)) << corner.x() << "," << corner.y();

    EXPECT_EQ(readCode(shot, ZXing::BarcodeFormat::QRCode), "A1 B2 5 ");
    EXPECT_EQ(readCode(shot, ZXing::BarcodeFormat::EAN13), std::nullopt) << "a Code 128, not an EAN";
    EXPECT_EQ(readCode(shot, ZXing::BarcodeFormat::Code128), "690123456787");

    // Elements at x × scale, the full-width text from the left edge whatever its x; the barcode's
    // 101 modules, a whole pixel each, centred in its 22 mm box.
    const double s = kDesktopScale;
    EXPECT_NEAR(leftInk(shot, int(1 * s), int(4 * s)), 2 * s, 3);
    EXPECT_LT(leftInk(shot, int(6 * s), int(9 * s)), 4);
    EXPECT_NEAR(leftInk(shot, int(16 * s), int(24 * s)), 2 * s + (22 * s - 101) / 2, 1);

    // The texts recorded their drawn widths; codes record none.
    ASSERT_TRUE(price->labelWidth.has_value());
    ASSERT_TRUE(name->labelWidth.has_value());
    EXPECT_GT(*price->labelWidth, 0);
    EXPECT_FALSE(barcode->labelWidth.has_value());

    // A finer capture keeps the white corners and codes that read back.
    const std::optional<QByteArray> fine = QCoro::waitFor(preview.keys[0].controller->capture(3));
    ASSERT_TRUE(fine.has_value());
    const QImage fineShot = QImage::fromData(*fine);
    EXPECT_EQ(fineShot.size(), QSize(945, 708));
    EXPECT_EQ(fineShot.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(readCode(fineShot, ZXing::BarcodeFormat::QRCode), "A1 B2 5 ");
    EXPECT_EQ(readCode(fineShot, ZXing::BarcodeFormat::Code128), "690123456787");
}

} // namespace
