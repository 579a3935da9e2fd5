/*
 * Checks how the print model lays a template out in character units: paper and font give the line
 * length, flex values share it among the cells, and cell text is measured, padded, cut or wrapped.
 * A Latin letter counts one unit and a Chinese character two, so the expected widths can be worked
 * out by hand. The model is one instance for the whole process, so the fixture sets its state
 * before a case and restores the shared settings after it. Row cases call buildRowData or
 * buildPrintRow with maxCharLength already set, while paper cases let initTemplate derive it. The
 * last cases drive coroutines that queue for the model's layout turn.
 */
#include "model/print_model.h"

#include "network/http_fixture.h"
#include "services/image_utils.h"
#include "support/eventually.h"
#include "util/device_utils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <cmath>

namespace {

// The process-wide settings, the desktop flag, the shared model and the paper table as each test
// leaves them are put back, so the cases do not lean on one another.
class PrintModelTest : public ::testing::Test
{
protected:
    // Reads the old settings before changing them, since TearDown restores what is saved here. A
    // case that skips initTemplate starts from a 32-unit line, which is what the 58 mm roll gives
    // at size 8.5. With a scale of 1.0, desktop and phone measure Latin text alike, so most cases
    // need not set the desktop flag.
    void SetUp() override
    {
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        m_papers = PAGE_TYPES();
        PrintModel::setPrintFontSize(8.5);
        PrintModel::setEnglishCharScale(1.0);
        PrintModel &m = model();
        m.templateMode = false;
        m.lastFieldCells.clear();
        m.tableRows.clear();
        m.pendingLines.clear();
        m.maxCharLength = 32;
    }

    // The nullopt drops whatever desktop override a case has set. tableRows is not cleared here
    // because SetUp empties it before the next case.
    void TearDown() override
    {
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        DeviceUtils::setDesktopForTest(std::nullopt);
        PAGE_TYPES() = m_papers;
        model().lastFieldCells.clear();
        model().pendingLines.clear();
    }

    static PrintModel &model() { return PrintModel::instance(); }

    // The default flex of 1 gives cells equal shares of the line, and align 0 pads on the right.
    static PrtTemplateDataRowField field(QString type, QString value = {}, qint64 flex = 1)
    {
        PrtTemplateDataRowField f;
        f.type = std::move(type);
        f.value = std::move(value);
        f.flexValue = flex;
        f.align = 0;
        return f;
    }

    // Without a value the cell shows its field's own value, which is how the bar and wrap cases
    // pass their text.
    static PrintCellPtr cell(PrtTemplateDataRowField f, std::optional<QString> value = std::nullopt)
    {
        return std::make_shared<PrintCell>(std::move(value), std::move(f));
    }

    // The border is the raw number a template stores: 2 and 3 take room for bars out of the line,
    // 1 does not, and 0 puts spaces between the cells instead.
    static PrintRow rowWithBorder(qint64 border)
    {
        PrintRow row;
        row.row.rowTableBorder = border;
        return row;
    }

    // The id makes initTemplate treat the template as a saved one that keeps its pageType. Without
    // an id the paper is chosen from pageWidth.
    static PrtTemplateData stored(qint64 pageType, qint64 pageWidth = 0)
    {
        PrtTemplateData t;
        t.id = 7;
        t.pageType = pageType;
        t.pageWidth = pageWidth;
        return t;
    }

private:
    double m_fontSize = 0;
    double m_charScale = 0;
    QList<PrintPageType> m_papers;
};

// --- Paper ------------------------------------------------------------------------------------

struct LineWidthCase
{
    const char *name;
    qint64 pageType;
    double fontSize;
    bool landscape;
    int expected;
    // GoogleTest finds this friend through the argument's type and prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const LineWidthCase &c, std::ostream *os) { *os << c.name; }
};

class PrintLineWidthTest : public PrintModelTest, public ::testing::WithParamInterface<LineWidthCase>
{
};

// A line holds two units for each full-width character that fits, and a part of a character is
// dropped. For A4 at 8.5, 595.28 points less 20 on each side leave 555.28, and 555.28 / 8.5 =
// 65.3, so 65 characters or 130 units.
TEST_P(PrintLineWidthTest, CharactersPerLineFollowPaperAndFont)
{
    const LineWidthCase &c = GetParam();
    PrintModel::setPrintFontSize(c.fontSize);
    // The flag goes into the shared paper table and must be there before initTemplate computes the
    // line. TearDown puts the saved table back.
    PAGE_TYPES()[c.pageType].landscape = c.landscape;
    model().initTemplate(stored(c.pageType));
    EXPECT_EQ(model().maxCharLength, c.expected);
    // A unit is half the font size wide in the preview, plus a fixed 10: the first case gives 32 x
    // 8.5 x 0.5 + 10 = 146.
    EXPECT_DOUBLE_EQ(model().previewWidth, c.expected * c.fontSize * 0.5 + 10);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintLineWidthTest,
                         ::testing::Values(LineWidthCase{"Roll58At8_5", 0, 8.5, false, 32},
                                           LineWidthCase{"Roll58At10", 0, 10, false, 26},
                                           LineWidthCase{"Roll80At8_5", 1, 8.5, false, 48},
                                           LineWidthCase{"A4At8_5", 4, 8.5, false, 130},
                                           LineWidthCase{"A4LandscapeAt8_5", 4, 8.5, true, 188},
                                           // A roll has no finite height to turn to.
                                           LineWidthCase{"Roll58LandscapeAt8_5", 0, 8.5, true, 32}),
                         [](const auto &info) { return std::string(info.param.name); });

// Widths 58, 80 and 110 pick papers 0, 1 and 2, and a width that matches none of them, such as 76
// or 0, falls back to paper 0. The template's pageWidth is then rewritten from the chosen paper.
TEST_F(PrintModelTest, NewTemplateTakesItsPaperFromItsWidthAndStoredOneKeepsIt)
{
    const struct
    {
        qint64 width;
        qint64 pageType;
    } cases[] = {{58, 0}, {80, 1}, {110, 2}, {76, 0}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        PrtTemplateData t;
        // A type that none of the cases expects, so a result of 5 would mean the width had been
        // ignored.
        t.pageType = 5;
        t.pageWidth = c.width;
        model().initTemplate(t);
        EXPECT_EQ(model().printTemplate().pageType, c.pageType);
        EXPECT_EQ(model().printTemplate().pageWidth, PAGE_TYPES().at(c.pageType).paperWidth);
    }

    // The saved type 6 wins although a width of 76 would lead a new template to paper 0. The width
    // still comes from the table, so 76 becomes 190.
    model().initTemplate(stored(6, 76));
    EXPECT_EQ(model().printTemplate().pageType, 6);
    EXPECT_EQ(model().printTemplate().pageWidth, 190);
    EXPECT_DOUBLE_EQ(model().maxImageWidth, 1280 - 40);
}

// The table holds nine papers, 0 to 8, so 9 is the first index past its end. The stored type
// itself is corrected to 0, not just the layout.
TEST_F(PrintModelTest, UnknownStoredPaperIsLaidOutOnTheFirst)
{
    model().initTemplate(stored(9));
    EXPECT_EQ(model().printTemplate().pageType, 0);
    EXPECT_EQ(model().maxCharLength, 32);
}

// Switching paper overwrites the type, division, width and margins, and computes the line anew.
// What belongs to the template, such as its page number, stays.
TEST_F(PrintModelTest, SetPrintPageCopiesThePaperAndIgnoresItsLandscapeFlag)
{
    PrtTemplateData t = stored(0);
    t.landscape = true;
    t.pageNo = 3;
    model().initTemplate(t);
    // The turned paper is measured along its other side: the 283.46 points in the sum below are
    // 100 mm, not the 120 mm of pageWidth.
    PAGE_TYPES()[7].landscape = true;
    model().setPrintPage(7);

    const PrtTemplateData &now = model().printTemplate();
    EXPECT_EQ(now.pageType, 7);
    EXPECT_EQ(now.printType, 0);
    EXPECT_EQ(now.pageDiv, 1);
    EXPECT_EQ(now.pageWidth, 120);
    EXPECT_EQ(now.marginLeft, 10);
    EXPECT_EQ(now.marginRight, 10);
    EXPECT_EQ(now.marginTop, 20);
    EXPECT_EQ(now.marginBottom, 20);
    EXPECT_TRUE(now.landscape);
    EXPECT_EQ(now.pageNo, 3);
    // 2 x floor((283.46 - 20) / 8.5)
    EXPECT_EQ(model().maxCharLength, 60);
    EXPECT_DOUBLE_EQ(model().maxImageWidth, 840);

    // An index past the table changes nothing here, unlike in initTemplate, where an unknown
    // stored type falls back to paper 0.
    const int before = model().maxCharLength;
    model().setPrintPage(9);
    EXPECT_EQ(model().printTemplate().pageType, 7);
    EXPECT_EQ(model().maxCharLength, before);
}

// Sizes are in points, 72 to the inch, so A4 is 595.28 by 841.89. A roll has an infinite height,
// which code that uses the format must be ready for.
TEST_F(PrintModelTest, PageFormats)
{
    EXPECT_EQ(PAGE_TYPES().size(), 9);
    EXPECT_EQ(PAGE_TYPES().at(0).title(), QStringLiteral("58mm热敏小票打印纸"));
    const PrintPageFormat roll = PAGE_TYPES().at(1).getFormat();
    EXPECT_NEAR(roll.width, 204.09, 0.01);
    EXPECT_TRUE(std::isinf(roll.height));

    // A copy, so the changes below do not reach the shared table. With pageDiv 2 the height is
    // halved: 841.89 / 2 = 420.94.
    PrintPageType a4 = PAGE_TYPES().at(4);
    a4.pageDiv = 2;
    a4.printType = 1;
    EXPECT_NEAR(a4.getFormat().height, 420.94, 0.01);
    EXPECT_EQ(a4.getFormat().marginLeft, 20);
    // The sides are swapped before the division, so it is the former width that gets halved:
    // 595.28 / 2 = 297.64. Dividing first would give another page.
    a4.landscape = true;
    EXPECT_NEAR(a4.getFormat().width, 841.89, 0.01);
    EXPECT_NEAR(a4.getFormat().height, 297.64, 0.01);

    PrintPageType form = PAGE_TYPES().at(5);
    EXPECT_NEAR(form.getFormat().height, 790.87, 0.01);
    // A custom height replaces the paper's own and is taken as points without conversion, hence
    // the exact comparison.
    form.customHeight = 500;
    EXPECT_EQ(form.getFormat().height, 500);
    EXPECT_EQ(form.marginSumHorz(), 40);
}

// Clearing drops what was laid out for a bill, including lines still pending. The data and columns
// that the next layout reads must survive, as must the chosen paper.
TEST_F(PrintModelTest, ClearingBillDataKeepsModulesColumnsAndTemplate)
{
    model().initTemplate(stored(1));
    model().moduleData = Json{{"bill", Json{{"bill_no", "A1"}}}};
    model().calcColumns = {Json{{"field", "x"}}};
    model().printRows = {PrintRow{}};
    model().billPrintRows[3] = {PrintRow{}, PrintRow{}};
    model().pendingLines = {PendingLine{}};
    model().clearBillPrintData();
    EXPECT_TRUE(model().printRows.isEmpty());
    EXPECT_TRUE(model().billPrintRows.isEmpty());
    EXPECT_TRUE(model().pendingLines.isEmpty());
    EXPECT_EQ(model().moduleData["bill"]["bill_no"], "A1");
    EXPECT_EQ(model().calcColumns.size(), 1);
    EXPECT_EQ(model().printTemplate().pageType, 1);
    // The fixture does not reset these two, and the model outlives the case, so they are emptied
    // by hand.
    model().calcColumns.clear();
    model().moduleData = Json::object();
}

// --- Cells ------------------------------------------------------------------------------------

struct LengthCase
{
    const char *name;
    const char *text;
    // A value of 1 doubles the measured length. Both 0 and an invalid -1 count as normal size.
    qint64 fieldWidth;
    bool desktop;
    double scale;
    int expected;
    friend void PrintTo(const LengthCase &c, std::ostream *os) { *os << c.name; }
};

class PrintCellLengthTest : public PrintModelTest, public ::testing::WithParamInterface<LengthCase>
{
};

// The scale applies to Latin text on the desktop, and the result is cut down to a whole unit: 3 x
// 1.2 = 3.6 gives 3, while 5 x 1.2 gives 6. A double-width field doubles the outcome, so the five
// letters then take 12.
TEST_P(PrintCellLengthTest, Measures)
{
    const LengthCase &c = GetParam();
    DeviceUtils::setDesktopForTest(c.desktop);
    PrintModel::setEnglishCharScale(c.scale);
    PrtTemplateDataRowField f = field(QStringLiteral("text"));
    f.width = c.fieldWidth;
    EXPECT_EQ(PrintCell(std::nullopt, f).getValueLength(QString::fromUtf8(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintCellLengthTest,
                         ::testing::Values(LengthCase{"MixedOnPhone", "ab中", 0, false, 1.2, 4},
                                           LengthCase{"MixedOnDesktop", "ab中", 0, true, 1.2, 4},
                                           LengthCase{"LatinOnDesktopTruncates", "abc", 0, true, 1.2, 3},
                                           LengthCase{"LatinOnPhoneIgnoresScale", "abcde", 0, false, 1.2, 5},
                                           LengthCase{"LatinOnDesktopScales", "abcde", 0, true, 1.2, 6},
                                           LengthCase{"DoubleWidthField", "ab中", 1, false, 1.0, 8},
                                           LengthCase{"DoubleWidthOnDesktop", "abcde", 1, true, 1.2, 12},
                                           LengthCase{"Empty", "", 0, true, 1.2, 0},
                                           LengthCase{"DamagedWidthCountsNormal", "ab中", -1, false, 1.0, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

// The width of 7 leaves five spaces around "ab". Centring cannot split them evenly, so three go to
// the left and two to the right. Text wider than the cell comes back whole, since padding does not
// cut.
TEST_F(PrintModelTest, PadsByAlignment)
{
    const struct
    {
        const char *name;
        qint64 align;
        const char *text;
        const char *expected;
    } cases[] = {{"Left", 0, "ab", "ab     "},
                 {"CentreRoundsHalfUp", 1, "ab", "   ab  "},
                 {"Right", 2, "ab", "     ab"},
                 {"TooWideStaysUnpadded", 1, "abcdefghij", "abcdefghij"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField f = field(QStringLiteral("text"));
        f.align = c.align;
        PrintCell cell(std::nullopt, f);
        // Set by hand because no row is laid out here; normally buildRowData assigns it.
        cell.charWidth = 7;
        EXPECT_EQ(cell.fillSpaceChar(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// A two-unit character is not split: at width 5, two characters take 4 units and the last unit
// stays unused. At width 1 nothing fits and the result is empty, so a caller cannot count on
// getting at least one character.
TEST_F(PrintModelTest, CutsToTheLongestFittingPart)
{
    const struct
    {
        const char *text;
        int width;
        const char *expected;
    } cases[] = {{"中文字", 5, "中文"}, {"abcdef", 4, "abcd"}, {"ab", 6, "ab"}, {"中", 1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        PrintCell cell(std::nullopt, field(QStringLiteral("text")));
        cell.charWidth = c.width;
        EXPECT_EQ(cell.subStrValue(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// A row without cells gets 200 whatever width is asked for. Otherwise the first field's shape
// decides: 300 x 400 / 800 = 150, and 2 more make 152.
TEST_F(PrintModelTest, ImageRowHeightFollowsTheFirstFieldsShape)
{
    PrintRow row;
    EXPECT_EQ(row.getRowImageHeight(300), 200);
    PrtTemplateDataRowField f = field(QStringLiteral("image"));
    f.width = 800;
    f.height = 400;
    row.cells = {cell(f)};
    EXPECT_EQ(row.getRowImageHeight(300), 152);
    // The row holds shared cells, so the change shows at once. A width of zero must not end up as
    // a divisor, and the height stays 152.
    row.cells.first()->field.width = 0;
    EXPECT_EQ(row.getRowImageHeight(300), 152);
}

// Goods photos come from the picture host; the shape is learnt only where the layout wants it.
class PrintCellImageTest : public HttpFixture
{
protected:
    // The base fixture comes first because the lines after it use its server. The picture cache is
    // emptied so that the fetches reach that server, whose request list the test reads.
    void SetUp() override
    {
        HttpFixture::SetUp();
        ImageUtils::clearNetCacheForTest();
        server.setGate({});
        serveGoodsPhotos();
    }

    void TearDown() override
    {
        ImageUtils::clearNetCacheForTest();
        HttpFixture::TearDown();
    }
};

// The ratio is height over width, so the wide picture gives 0.5. Having bytes does not mean having
// a ratio: a cut photo and an undecodable one keep their bytes but leave the ratio unset.
TEST_F(PrintCellImageTest, LearnsThePhotoShapeByWrap)
{
    const struct
    {
        const char *name;
        const char *url;
        WrapType wrap;
        // Whether bytes arrive, even if they cannot be decoded as a picture.
        bool fetched;
        std::optional<double> ratio;
    } cases[] = {{"WrapKeepsTheShape", "goods/1/wide.png", WrapType::wrap, true, 0.5},
                 {"ExpandIsSquare", "goods/1/wide.png", WrapType::expand, true, 1.0},
                 {"CutWantsNoRatio", "goods/1/wide.png", WrapType::cut, true, std::nullopt},
                 {"UndecodableHasNoRatio", "goods/1/broken.png", WrapType::wrap, true, std::nullopt},
                 {"MissingHasNoRatio", "goods/1/missing.png", WrapType::wrap, false, std::nullopt},
                 {"BlankFetchesNothing", "  ", WrapType::wrap, false, std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField f;
        f.key = QStringLiteral("photo");
        f.wrap = qint64(c.wrap);
        PrintCell cell(std::nullopt, f);
        // Runs an event loop until the task finishes, so the cell can be read right after it. The
        // URL is recorded even when nothing was fetched.
        QCoro::waitFor(cell.initImageInfo(QString::fromUtf8(c.url)));
        EXPECT_EQ(cell.imageUrl, QString::fromUtf8(c.url));
        EXPECT_EQ(cell.bytes.has_value(), c.fetched);
        EXPECT_EQ(cell.imageRatio, c.ratio);
    }
    // Guards the index below. The query shows that a picture 240 wide is asked for rather than the
    // full one, and decoding it first keeps percent-encoding out of the comparison.
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests()[0].query.toString(QUrl::FullyDecoded), "imageMogr2/thumbnail/240x");
}

// The photo has one of four flex parts: (32 - 1) / 4 = 7.75, cut to 7. Its height sets the row's
// line count, although the photo itself has no text lines.
TEST_F(PrintModelTest, PhotoTakesLinesByItsShape)
{
    PrtTemplateDataRowField f = field(QStringLiteral("field"));
    f.key = QStringLiteral("photo");
    PrintCellPtr photo = cell(f);
    photo->imageRatio = 0.5;
    QList<PrintCellPtr> cells{photo, cell(field(QStringLiteral("field"), {}, 3))};
    PrintRow row;
    model().buildRowData(cells, row);
    // 7 units wide (the space before the second cell takes one), ceil(7 x 0.5) = 4 units high,
    // two units to a line.
    EXPECT_EQ(photo->charWidth, 7);
    EXPECT_EQ(photo->imageLines, 2);
    EXPECT_TRUE(photo->lines.isEmpty());
    EXPECT_EQ(row.lineCount, 2);
}

TEST_F(PrintModelTest, NewRowIsATextRowInTheDetailStyle)
{
    const PrintRow row;
    EXPECT_EQ(row.row.rowType, QStringLiteral("text"));
    EXPECT_EQ(row.row.rowTableStyle, qint64(TableStyle::DETAIL));
    EXPECT_EQ(row.row.firstRowHeight.get(), 0);
    EXPECT_EQ(row.row.rowTableHideTitle, false);
    EXPECT_EQ(row.lineCount, 1);
}

// --- Rows -------------------------------------------------------------------------------------

struct WidthCase
{
    const char *name;
    qint64 border;
    QList<qint64> flex;
    QList<int> expected;
    friend void PrintTo(const WidthCase &c, std::ostream *os) { *os << c.name; }
};

class PrintRowWidthTest : public PrintModelTest, public ::testing::WithParamInterface<WidthCase>
{
};

// The returned list must hold the same cell objects in the same order, because layout writes
// widths and text into the cells it is given.
TEST_P(PrintRowWidthTest, SharesTheLineByFlex)
{
    const WidthCase &c = GetParam();
    QList<PrintCellPtr> cells;
    for (const qint64 flex : c.flex)
        cells.append(cell(field(QStringLiteral("text"), QStringLiteral("x"), flex)));
    PrintRow row = rowWithBorder(c.border);
    const QList<PrintCellPtr> laid = model().buildRowData(cells, row);
    QList<int> widths;
    for (const PrintCellPtr &p : laid)
        widths.append(p->charWidth);
    EXPECT_EQ(widths, c.expected);
    EXPECT_EQ(laid, cells);
}

// In the first case three spaces leave 29 units, 7 for each cell. The second and third add their
// space to make 8, and the last takes the rest, 9. In the grids with bars, three cells have four
// bars of two units, so 24 of 32 units remain. The line grid takes nothing out: 10 + 22 = 32.
INSTANTIATE_TEST_SUITE_P(Table, PrintRowWidthTest,
                         // Without bars, a space of one unit opens each cell after the first.
                         ::testing::Values(WidthCase{"RemainderToLast", 0, {1, 1, 1, 1}, {7, 8, 8, 9}},
                                           WidthCase{"Weighted", 0, {1, 1, 2}, {7, 8, 17}},
                                           WidthCase{"FullGridLeavesRoomForBars", 3, {1, 1, 2}, {6, 6, 12}},
                                           WidthCase{"HeadGridEvenWidths", 2, {1, 1, 1}, {8, 8, 8}},
                                           WidthCase{"LineGridEvenWidths", 1, {1, 2}, {10, 22}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A cell's text carries the bar on its left, and the last cell also the closing one. The bars do
// not count in charWidth: 6 + 6 + 12 units of text and four bars of 2 make the full 32.
TEST_F(PrintModelTest, BarsStandBetweenTheCellsOfAGrid)
{
    QList<PrintCellPtr> cells{cell(field(QStringLiteral("text"), QStringLiteral("a"), 1)),
                              cell(field(QStringLiteral("text"), QStringLiteral("b"), 1)),
                              cell(field(QStringLiteral("text"), QStringLiteral("c"), 2))};
    PrintRow row = rowWithBorder(3);
    model().buildRowData(cells, row);
    EXPECT_EQ(cells[0]->value, QStringLiteral("┃a     "));
    EXPECT_EQ(cells[1]->value, QStringLiteral("┃b     "));
    EXPECT_EQ(cells[2]->value, QStringLiteral("┃c           ┃"));
}

// Five characters need 10 units but the cell has 6, so three stay and two move on. What is left
// over goes to pendingLines as a ready row of padded cells, and the cell's own value keeps the
// first line.
TEST_F(PrintModelTest, WrapsOntoContinuationLines)
{
    // Six units each, and one for the space between the two cells.
    model().maxCharLength = 13;
    PrtTemplateDataRowField wrapped = field(QStringLiteral("text"), QStringLiteral("一二三四五"));
    QList<PrintCellPtr> cells{cell(wrapped), cell(field(QStringLiteral("text"), QStringLiteral("ab")))};
    // Two rows already in the table, so the continuation's idx is 2.
    model().tableRows = {PrintRow{}, PrintRow{}};
    PrintRow row;
    model().buildRowData(cells, row);

    EXPECT_EQ(row.lineCount, 2);
    EXPECT_EQ(cells[0]->lines, (QStringList{QStringLiteral("一二三"), QStringLiteral("四五  ")}));
    EXPECT_EQ(cells[0]->value, QStringLiteral("一二三"));
    EXPECT_EQ(cells[1]->value, QStringLiteral(" ab    "));
    ASSERT_EQ(model().pendingLines.size(), 1);
    const PendingLine &next = model().pendingLines.first();
    EXPECT_EQ(next.idx, 2);
    ASSERT_EQ(next.cells.size(), 2);
    EXPECT_EQ(next.cells[0]->value, QStringLiteral("四五  "));
    EXPECT_EQ(next.cells[0]->charWidth, 6);
    // A cell with nothing left to show still gets a blank as wide as its column, or the cells
    // after it would shift to the left.
    EXPECT_EQ(next.cells[1]->value, QStringLiteral("       "));

    model().pendingLines.clear();
    // The same text with wrapping switched off: the part that does not fit is dropped and nothing
    // is queued.
    wrapped.wrap = qint64(WrapType::cut);
    PrintRow cutRow;
    const QList<PrintCellPtr> cut{cell(wrapped), cell(field(QStringLiteral("text"), QStringLiteral("ab")))};
    model().buildRowData(cut, cutRow);
    EXPECT_EQ(cutRow.lineCount, 1);
    EXPECT_EQ(cut[0]->value, QStringLiteral("一二三"));
    EXPECT_TRUE(model().pendingLines.isEmpty());
    model().tableRows.clear();
}

// A Windows line end becomes a plain newline before the text is split, so no carriage return is
// measured or printed. Both parts are right-aligned in the 8 units.
TEST_F(PrintModelTest, MultiLineTextAndContinuedTotals)
{
    model().maxCharLength = 8;
    PrtTemplateDataRowField total = field(QStringLiteral("total"));
    total.fieldId = 4;
    total.align = 2;
    total.key = QStringLiteral("qty");
    total.exValue = QStringLiteral("合计");
    QList<PrintCellPtr> cells{cell(total, QStringLiteral("1\r\n22"))};
    PrintRow row;
    model().buildRowData(cells, row);
    EXPECT_EQ(cells[0]->text, QStringLiteral("1\n22"));
    EXPECT_EQ(cells[0]->value, QStringLiteral("       1"));
    ASSERT_EQ(model().pendingLines.size(), 1);
    const PrintCell &next = *model().pendingLines.first().cells.first();
    EXPECT_EQ(next.value, QStringLiteral("      22"));
    // A continued total keeps only its id, alignment and size.
    EXPECT_EQ(next.field.type, QStringLiteral("total"));
    EXPECT_EQ(next.field.fieldId, 4);
    EXPECT_EQ(next.field.align, 2);
    EXPECT_TRUE(next.field.key.isEmpty());
    EXPECT_TRUE(next.field.exValue.isEmpty());
}

// The character repeats until the units are used up, not a fixed number of times: the rule
// character is two units wide and fits 24 times in 48, the hyphen 48 times.
TEST_F(PrintModelTest, RepeatedCharacterFillsTheLine)
{
    model().maxCharLength = 48;
    const struct
    {
        const char *value;
        QString expected;
    } cases[] = {{"━", QStringLiteral("━").repeated(24)}, {"-", QString(48, QLatin1Char('-'))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        PrtTemplateDataRowField f = field(QStringLiteral("text"), QString::fromUtf8(c.value));
        f.style = QStringLiteral("循环字符");
        QList<PrintCellPtr> cells{cell(f)};
        PrintRow row;
        model().buildRowData(cells, row);
        EXPECT_EQ(cells[0]->value, c.expected);
        EXPECT_EQ(cells[0]->charWidth, 48);
    }
}

// A total cell has no width of its own; it adds up the columns named in its tCols as the last
// field row laid them out. Building the field row first is therefore required.
TEST_F(PrintModelTest, TotalCellsSpanTheColumnsOfTheLastFieldRow)
{
    model().maxCharLength = 56;
    QList<PrintCellPtr> fields;
    // Four columns have five bars, 10 units, which leaves 46 of 56. The flex values add up to 23,
    // so one flex part is 2 units.
    for (const qint64 flex : {5, 10, 4, 4})
        fields.append(cell(field(QStringLiteral("field"), {}, flex)));
    PrintRow fieldRow = rowWithBorder(2);
    model().buildPrintRow(fields, fieldRow);
    // The very cells, not copies.
    ASSERT_EQ(model().lastFieldCells, fields);
    QList<int> widths;
    for (const PrintCellPtr &p : fields)
        widths.append(p->charWidth);
    ASSERT_EQ(widths, (QList<int>{10, 20, 8, 8}));

    QList<PrintCellPtr> totals{
        std::make_shared<PrintCell>(QStringLiteral("5"), field(QStringLiteral("total")), QList<int>{2, 3}),
        std::make_shared<PrintCell>(QStringLiteral("6"), field(QStringLiteral("total")), QList<int>{0, 9})};
    PrintRow totalRow = rowWithBorder(2);
    model().buildPrintRow(totals, totalRow);
    // Two columns of 8 and the 2 units of the bar that the merged cell swallows.
    EXPECT_EQ(totals[0]->charWidth, 18);
    EXPECT_EQ(totals[1]->charWidth, 12); // the column past the end adds nothing
    // A total row is no field row.
    EXPECT_EQ(model().lastFieldCells, fields);
}

TEST_F(PrintModelTest, TemplateModeShowsPlaceholders)
{
    const struct
    {
        const char *style;
        bool templateMode;
        const char *expected;
    } cases[] = {{"中文大写", true, "金额大写"}, {"中文大写", false, "金额"}, {"普通文本", true, "金额------"},
                 {"普通文本", false, "金额12"},  {"添加合计", true, "12"},    {"添加合计", false, ""}};
    model().maxCharLength = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.templateMode ? " editor" : " print"));
        model().templateMode = c.templateMode;
        PrtTemplateDataRowField f = field(QStringLiteral("field"), QStringLiteral("12"));
        f.style = QString::fromUtf8(c.style);
        f.exValue = QStringLiteral("金额");
        QList<PrintCellPtr> cells{cell(f)};
        PrintRow row;
        model().buildRowData(cells, row);
        EXPECT_EQ(cells[0]->text, QString::fromUtf8(c.expected));
    }
}

// Each run holds the model for a while; the runs must not overlap, and each ends.
QCoro::Task<void> layoutRun(QStringList &log, QString name, int ms)
{
    // Waits until no other run holds the model. The turn ends when this local is destroyed, so it
    // must stay in scope for the whole run. The name is a copy because the frame outlives the
    // call; the log is a reference and must outlive the runs.
    PrintLayoutTurn turn = co_await PrintModel::instance().takeLayoutTurn();
    log << name + QStringLiteral(" start");
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    // Hands control back to the event loop in the middle of a run, which gives the others their
    // chance to break in.
    co_await timer;
    log << name + QStringLiteral(" end");
}

TEST_F(PrintModelTest, LayoutRunsTakeTurns)
{
    QStringList log;
    // A task starts at once and goes on after its handle is dropped. The first run holds the model
    // for 30 ms against 1 ms for the others, so without turns they would end inside it.
    layoutRun(log, QStringLiteral("a"), 30);
    layoutRun(log, QStringLiteral("b"), 1);
    layoutRun(log, QStringLiteral("c"), 1);
    EXPECT_EVENTUALLY(log.size() == 6);
    for (qsizetype i = 0; i < log.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(log[i].endsWith(QStringLiteral(" start")));
        EXPECT_EQ(log[i + 1], log[i].section(QLatin1Char(' '), 0, 0) + QStringLiteral(" end"));
    }
    EXPECT_EQ(log.first(), QStringLiteral("a start"));
    EXPECT_FALSE(model().layoutRunning());
}

// Holds the model until its runs b and c wait, then lets go and at once asks again as d: a run
// that asks right after a release waits behind those that were already waiting.
QCoro::Task<void> releaseThenAskAgain(QStringList &log)
{
    PrintLayoutTurn turn = co_await PrintModel::instance().takeLayoutTurn();
    log << QStringLiteral("a start");
    // Both calls come back at their first wait, since this run still has the turn. That fixes the
    // queue as b, then c.
    layoutRun(log, QStringLiteral("b"), 1);
    layoutRun(log, QStringLiteral("c"), 1);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    log << QStringLiteral("a end");
    // Given back before the frame ends, so that d asks while b and c are already in the queue.
    turn.release();
    layoutRun(log, QStringLiteral("d"), 1);
}

TEST_F(PrintModelTest, LayoutTurnsGoInTheOrderTheyWereAskedFor)
{
    QStringList log;
    releaseThenAskAgain(log);
    EXPECT_EVENTUALLY(log.size() == 8);
    EXPECT_EQ(log, (QStringList{"a start", "a end", "b start", "b end", "c start", "c end", "d start", "d end"}));
    EXPECT_FALSE(model().layoutRunning());
}

// With no cells there is no first or last one to give a bar or the remainder to, so the result
// must be empty.
TEST_F(PrintModelTest, EmptyRowGivesNoCells)
{
    PrintRow row;
    EXPECT_TRUE(model().buildRowData({}, row).isEmpty());
}

} // namespace
