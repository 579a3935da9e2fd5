// How one cell and one row of a print are drawn: the pieces of a cell text, the strokes of the box
// characters, the template editor's row with its selection and taps, and the template image.
#include "print/print_widgets.h"

#include "util/device_utils.h"
#include "util/font_util.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// Fields left unset here keep the defaults of PrtTemplateDataRowField; a test that needs a weight
// or a width scale sets it afterwards.
PrtTemplateDataRowField textField(const char *key, int colOrder)
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.key = QString::fromUtf8(key);
    f.colOrder = colOrder;
    f.align = 0;
    return f;
}

// The cell holds its own copy of the field, so a later change through cell->field leaves the
// caller's field, and any row.row.field list made from it, as it was.
PrintCellPtr cellOf(const QString &value, const PrtTemplateDataRowField &field, int charWidth)
{
    auto cell = std::make_shared<PrintCell>(value, field);
    cell->charWidth = charWidth;
    return cell;
}

// Box characters are never merged, not even equal neighbours: "┏━━┳━━┓" gives seven pieces. A run
// of other characters stays whole, and an empty text gives no pieces at all rather than one empty
// piece.
TEST(PrintCellText, SplitsAtEveryBoxCharacterOnly)
{
    struct Case
    {
        const char *value;
        QStringList pieces; // box characters marked with a leading "#"
    };
    const QList<Case> cases = {
        {"┏━━┳━━┓", {"#┏", "#━", "#━", "#┳", "#━", "#━", "#┓"}},
        {"┃数量┃", {"#┃", "数量", "#┃"}},
        {"12.50", {"12.50"}},
        {"a┃b", {"a", "#┃", "b"}},
        // Other box drawing characters are text.
        {"┌─┐", {"┌─┐"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The "#" prefix folds the kind of each piece into its text, so one list comparison checks
        // kinds, texts and order together.
        QStringList got;
        for (const PrintTextPiece &p : splitCellText(QString::fromUtf8(c.value)))
            got << (p.box ? QStringLiteral("#") : QString()) + p.text;
        EXPECT_EQ(got, c.pieces);
    }
}

// Each bar takes a square with the font size as its side, and the word between takes charWidth
// half squares whatever its own length: 2 * 10 + 12 * 10 / 2 = 80.
TEST(PrintCellText, ABarredWordTakesTwoSquaresAndTheCellsWidth)
{
    PrintRow row;
    const PrintCellPtr cell = cellOf(QStringLiteral("┃名称┃"), textField("name", 1), 12);
    PrintDrawStyle style;
    style.fontSize = 10;
    EXPECT_DOUBLE_EQ(PdfCellText(*cell, row).width(style), 2 * 10 + 12 * 10 / 2.0);
    // The scale widens the word but not the bars: 20 + 60 * 1.5 = 110. Scaling the whole cell
    // would give 120.
    cell->field.widthScale = 1.5;
    EXPECT_DOUBLE_EQ(PdfCellText(*cell, row).width(style), 2 * 10 + 12 * 10 / 2.0 * 1.5);
}

// Whether the pixel at (x, y) of a box character drawn in the square (20, 20, 20, 20) is inked.
bool inked(QChar c, int x, int y)
{
    // The image reaches well past the square, which ends at y = 40, so a stroke that leaves it
    // downwards is still caught and the probe at y = 65 stays inside the image.
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that painting has ended before the pixel is read.
        QPainter p(&image);
        paintPdfBoxChar(p, c, QRectF(20, 20, 20, 20), 2);
    }
    return qGray(image.pixel(x, y)) < 128;
}

// The square runs from 20 to 40 with its centre at (30, 30). The probes at x = 24 and x = 36 lie
// on the side arms and the one at y = 23 on the upper arm. The next square down covers y = 40 to
// 60, so y = 55 is near the end of a long downward arm and y = 65 is past it.
TEST(PrintBoxChars, StrokesFollowTheTableAndTopArmsReachASquareBelow)
{
    struct Case
    {
        char16_t c;
        bool left, right, up, below; // middle of the left and right arms, top arm, one square below
    };
    // Only the three top pieces, ┏ ┳ ┓, reach into the square below. For the others with a lower
    // arm, such as ┃ and ┣, "below" is false because their stroke must not get as far as y = 55.
    const QList<Case> cases = {
        {u'┃', false, false, true, false}, {u'━', true, true, false, false}, {u'┏', false, true, false, true},
        {u'┳', true, true, false, true},   {u'┓', true, false, false, true}, {u'┣', false, true, true, false},
        {u'╋', true, true, true, false},   {u'┫', true, false, true, false}, {u'┗', false, true, true, false},
        {u'┻', true, true, true, false},   {u'┛', true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(QChar(c.c)).toStdString());
        EXPECT_EQ(inked(QChar(c.c), 24, 30), c.left);
        EXPECT_EQ(inked(QChar(c.c), 36, 30), c.right);
        EXPECT_EQ(inked(QChar(c.c), 30, 23), c.up);
        EXPECT_EQ(inked(QChar(c.c), 30, 55), c.below) << "the downward arm ends one square below the square";
        EXPECT_FALSE(inked(QChar(c.c), 30, 65)) << "and no further";
    }
    EXPECT_FALSE(inked(QChar(u'A'), 30, 30)) << "any other character draws nothing";
}

// Font size and preview width are state shared by the whole process, and the pixel positions in
// these tests follow from them. At font size 16 a unit is 8 pixels wide, so a cell of 8 units
// takes 64. On a preview 320 wide, two such cells leave (320 - 128) / 2 = 96 pixels free on either
// side.
class PrintRowWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceUtils::setDesktopForTest(true);
        // The old values are read before they are overwritten, because TearDown puts them back for
        // the tests that run later in the same process.
        m_fontSize = PrintModel::printFontSize();
        PrintModel::setPrintFontSize(16);
        m_previewWidth = PrintModel::instance().previewWidth;
        PrintModel::instance().previewWidth = 320;
        FontUtil::declareAssetFamily();
    }
    void TearDown() override
    {
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::instance().previewWidth = m_previewWidth;
        DeviceUtils::setDesktopForTest(std::nullopt);
    }

    // A row of two bold text cells of 8 units, the first selected.
    static PrintRow twoCellRow()
    {
        PrintRow row;
        PrtTemplateDataRowField a = textField("code", 1), b = textField("name", 2);
        // The weights are set before the fields are copied, so the field list, the selection and
        // the cells all carry them.
        a.weight = b.weight = 1;
        row.row.field = {a, b};
        row.row.selectField = a;
        row.cells = {cellOf(QStringLiteral("编号编号"), a, 8), cellOf(QStringLiteral("名称名称"), b, 8)};
        return row;
    }

    double m_fontSize = 0;
    double m_previewWidth = 0;
};

// The first cell covers x = 96 to 159 and the second x = 160 to 223. Each range is checked for
// both colours, so a selection that spilled over to the neighbour would fail as surely as one that
// was not drawn.
TEST_F(PrintRowWidgetTest, SelectedFieldIsDrawnInTheSelectionColour)
{
    PrintRowWidget widget(twoCellRow());
    EXPECT_EQ(widget.width(), 320);
    EXPECT_EQ(widget.height(), 16);
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(artefactPath(QStringLiteral("print_row_selected.png")));

    // The two cells are 64 pixels wide each, centred across the row.
    const auto count = [&image](int from, int to, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    // The colours are compared exactly, alpha included. Blended pixels at the edges of the glyphs
    // match neither, so only fully covered ones count, and bold text gives enough of them to pass
    // 10.
    const QRgb selected = 0xFFFB7135, other = 0xFF333333;
    EXPECT_GT(count(96, 160, selected), 10);
    EXPECT_EQ(count(96, 160, other), 0);
    EXPECT_GT(count(160, 224, other), 10);
    EXPECT_EQ(count(160, 224, selected), 0);
}

// With the cells at 96 to 160 and 160 to 224, a tap at x = 200 hits the second, one at 100 the
// first, and one at 10 the empty margin, which must not call back.
TEST_F(PrintRowWidgetTest, TappingACellHandsItOver)
{
    const PrintRow row = twoCellRow();
    QList<PrintCellPtr> tapped;
    PrintRowWidget widget(row, [&tapped](const PrintCellPtr &cell) { tapped << cell; });
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(200, 8));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(100, 8));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(10, 8)); // beside the cells
    ASSERT_EQ(tapped.size(), 2);
    // These compare shared pointers: the callback must hand over the very cell of the row, not an
    // equal copy, so that a change made through it reaches the row.
    EXPECT_EQ(tapped.at(0), row.cells.at(1));
    EXPECT_EQ(tapped.at(1), row.cells.at(0));
}

// Value and exValue differ on purpose, and the cell's own text is empty, so the second half can
// tell which of them the code is made from.
TEST_F(PrintRowWidgetTest, EditorQrCodeIsDrawnFromTheFieldValue)
{
    PrintRow row;
    PrtTemplateDataRowField qr;
    qr.type = QStringLiteral("qrcode");
    qr.value = QStringLiteral("https://shop.example.test/");
    qr.exValue = QStringLiteral("https://other.example.test/");
    qr.flexValue = 1;
    qr.height = 200;
    qr.align = 1;
    row.row.field = {qr};
    row.cells = {cellOf(QString(), qr, 1)};
    PrintRowWidget widget(row);
    // An image row is as high as its pictures: 320 x 200 / 800 + 2.
    EXPECT_EQ(widget.height(), 82);
    const QImage image = widget.grab().toImage();
    image.save(artefactPath(QStringLiteral("print_row_qr.png")));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64;
    EXPECT_GT(dark, 500) << "the code's modules are drawn";

    // Only the cell's copy of the field loses its value. The exValue stays set, and so does the
    // value in row.row.field, so a blank picture shows that neither stands in for the missing one.
    row.cells.first()->field.value.clear();
    PrintRowWidget empty(row);
    const QImage none = empty.grab().toImage();
    int inkedPixels = 0;
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            inkedPixels += qGray(none.pixel(x, y)) < 64;
    EXPECT_EQ(inkedPixels, 0) << "no value, no code: the code is made of the value, as in the PDF";
}

// No address and an address whose file is gone are told apart by their messages. The second case
// relies on no file of that name being in the temporary directory.
TEST(PrtTemplateImageTest, SaysWhyItShowsNoImage)
{
    struct Case
    {
        QString address;
        const char *message;
    };
    const QList<Case> cases = {
        {QString(), "无图片可显示"},
        {QDir::temp().filePath(QStringLiteral("gone-template-picture.png")),
         "原本地图片已丢失，要更换图片，请点左下角先删除，再新增"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        PrtTemplateImage image(c.address, 120, 60);
        EXPECT_FALSE(image.hasImage());
        EXPECT_EQ(image.message(), QString::fromUtf8(c.message));
    }
    // The PNG is encoded in memory and its address names no file the test has made, so the image
    // can only come from the bytes. A loaded image leaves the message empty.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    PrtTemplateImage fromBytes(QStringLiteral("template/1/x.png"), 120, 60, png);
    EXPECT_TRUE(fromBytes.hasImage()) << "bytes come first, whatever the address";
    EXPECT_TRUE(fromBytes.message().isEmpty());
}

} // namespace
