/*
 * Builds report PDFs from small hand-made tables, writes them to a temporary directory and reads
 * them back with poppler's pdftotext and pdfinfo, so the checks look at texts, boxes and page
 * sizes in the written file. The first half calls PrintReportPdf::build directly. The second half
 * loads a report grid, turns it into a table with PrintReportForm::tableOf, then drives the print
 * window by clicks on its font and column controls. Both fixtures load the shipped print font
 * before a document is built. The window tests also touch shared settings, which SetUp and
 * TearDown put into a known state.
 */
#include "widgets/grid/form_grid_fixture.h"

#include "model/firm.h"
#include "print/desktop_other_print_set.h"
#include "print/pdf_preview.h"
#include "print/print_report_form.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/font_util.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/form_grid_config_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// A4 is 210 by 297 mm and a point is 1/72 inch: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 =
// 841.89. Expected positions are computed from these and compared with poppler's boxes to within a
// point or so.
constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
// In points. The content is expected to run from x = 20 to 575.28, which leaves 555.28 for the
// table.
constexpr double kA4Margin = 20;
const QString kMaker = QStringLiteral("张三");
// Contains a space, so pdftotext reports the date and the clock time as two words; the footer test
// looks for the part up to the date.
const QString kTime = QStringLiteral("2026-12-19 15:40:00");

// Runs a command line tool to its end and answers its standard output as UTF-8. A tool that cannot
// start gives an empty text, which shows up in the callers' expectations, for example as a page
// count of 0 from factsOf.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Blocks for at most 30 seconds. Reading comes after the wait because the output is complete
    // once the tool has finished.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One word of a PDF page as poppler reads it, with its box in points from the page's top left.
struct Word
{
    QString text;
    QRectF box;
};

// The words of page (from 1) of a PDF file.
QList<Word> wordsOf(const QString &path, int page)
{
    // The same number for -f and -l limits the run to one page, and the final "-" sends the result
    // to standard output instead of a file.
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    // Static, so the pattern is built once however many pages are read. The captures are the two
    // corners and then the text, which is taken as it stands in the markup: an ampersand would
    // stay in its escaped form.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // y grows downwards from the top of the page, so yMin is the upper edge and the
        // rectangle's top() is smaller than its bottom().
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        out.append({m.captured(5), QRectF(from, to)});
    }
    return out;
}

// Finds the first word whose whole text equals the one asked for, in the order pdftotext lists
// them. A longer word that merely contains it does not match: "1" finds a cell holding 1, not the
// footer's "页码：1/1". Where a text occurs twice, as a title and in a cell, this answers the earlier
// one.
std::optional<Word> wordNamed(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words)
        if (w.text == text)
            return w;
    return std::nullopt;
}

// The plain text of one page, for checks of presence and order where positions do not matter.
QString pageText(const QString &path, int page)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), path, QStringLiteral("-")});
}

// What pdfinfo tells about a document. The defaults stay when nothing could be read, so an
// unreadable file counts as 0 pages with no sizes.
struct PdfFacts
{
    int pages = 0;
    QList<QSizeF> sizes; // of each page, in points
};

PdfFacts factsOf(const QString &path)
{
    PdfFacts facts;
    // Given a page range, pdfinfo writes a numbered size line for each page instead of a single
    // one for the document. The upper bound lies far beyond the 100 pages a report may have.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("100000"), path});
    // The multiline option lets ^ match at the start of a line inside the output, not just at its
    // very beginning.
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    static const QRegularExpression size(QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    if (const auto m = pages.match(info); m.hasMatch())
        facts.pages = m.captured(1).toInt();
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        facts.sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return facts;
}

// A page with everything but header lines set; a test changes the one field it is about. The maker
// and print time end up in the footer, the title at the top of the first page.
ReportPage a4Page(QString title = QStringLiteral("销售日报"))
{
    ReportPage page;
    page.title = std::move(title);
    page.format = PrintReportPdf::formatOf(PAGE_TYPES()[PrintReportForm::kStartPaper]);
    page.fontSize = 10;
    page.maker = kMaker;
    page.printTime = kTime;
    return page;
}

// count rows "行0001" … of three columns: the row's name, a number, and a note.
ReportTable rowsTable(int count, bool total = false)
{
    ReportTable t;
    t.titles = {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("备注")};
    // Together 450 points, less than the 555.28 of an A4 page's content, so the columns keep these
    // widths and the table is centred: its left edge is at (595.28 - 450) / 2 = 72.64.
    t.columnWidths = {150, 100, 200};
    // Padding to four digits keeps one name from being part of another: unpadded, "行1" would also
    // be found inside "行10". This holds for up to 9999 rows.
    for (int i = 1; i <= count; ++i)
        t.textRows.append(
            {QStringLiteral("行%1").arg(i, 4, 10, QChar(u'0')), QString::number(i), QStringLiteral("备注")});
    // The alignments are keyed by column index and left empty for a table without rows, the same
    // shape that PrintReportForm::tableOf gives for an empty grid.
    if (count > 0)
        t.cellAlignments = {{0, Qt::AlignLeft | Qt::AlignVCenter},
                            {1, Qt::AlignRight | Qt::AlignVCenter},
                            {2, Qt::AlignHCenter | Qt::AlignVCenter}};
    // The total is an ordinary last entry of textRows, marked by the flag. For 3 rows its number
    // is 3 * 4 / 2 = 6.
    if (total) {
        t.textRows.append({QStringLiteral("合计"), QString::number(count * (count + 1) / 2), QString()});
        t.hasTotalRow = true;
    }
    return t;
}

// The print font is the shipped one, as after start-up.
class PrintFontScope
{
public:
    // Starts from an empty font state, so a font left by an earlier test cannot stand in for the
    // shipped one. The wait runs the asynchronous loading to its end before the constructor
    // returns.
    PrintFontScope()
    {
        FontUtil::resetForTest();
        QCoro::waitFor(FontUtil::setFontPath());
    }
    ~PrintFontScope() { FontUtil::resetForTest(); }
};

class PrintReportPdfTest : public ::testing::Test
{
protected:
    // The font scope is a member, so it is constructed before SetUp runs. Stopping here gives one
    // clear message when the font is missing, instead of a failed build in each test.
    void SetUp() override { ASSERT_TRUE(FontUtil::printFontBytes().has_value()) << "the shipped print font"; }

    // Writes the document out and answers its file.
    QString write(const ReportPdf &pdf)
    {
        // The counter gives each document its own name, since some tests write two or more and
        // read them separately.
        const QString path = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope on return, before the caller
        // starts poppler on it.
        f.write(pdf.bytes);
        return path;
    }
    std::optional<ReportPdf> build(const ReportPage &page, const ReportTable &table)
    {
        return PrintReportPdf::build(page, table);
    }

    PrintFontScope m_fonts;
    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

// Checks the size twice: in the format computed from the paper, with fractions, and in the
// finished file as pdfinfo reports it.
TEST_F(PrintReportPdfTest, EveryPaperGivesItsPageSizeAndARollIsThreeWidthsHigh)
{
    struct Case
    {
        const char *name;
        int paper;
        bool landscape;
        QSizeF points;
    };
    // The paper number is an index into PAGE_TYPES(). The rolls' widths in points are 48 and 72
    // mm, narrower than their names: 48 / 25.4 * 72 = 136.06, and three times that is 408.19.
    // Turning A4 swaps its two sides.
    const Case cases[] = {
        {"58 mm roll", 0, false, {136.06, 408.19}},
        {"80 mm roll", 1, false, {204.09, 612.28}},
        {"A5", 3, false, {419.53, 595.28}},
        {"A4", 4, false, {kA4Width, kA4Height}},
        {"A4 turned", 4, true, {kA4Height, kA4Width}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that setting landscape for one case does not change the shared list of
        // papers.
        PrintPageType paper = PAGE_TYPES()[c.paper];
        paper.landscape = c.landscape;
        ReportPage page = a4Page();
        page.format = PrintReportPdf::formatOf(paper);
        EXPECT_NEAR(page.format.width, c.points.width(), 0.01);
        EXPECT_NEAR(page.format.height, c.points.height(), 0.01);
        const std::optional<ReportPdf> pdf = build(page, rowsTable(3));
        ASSERT_TRUE(pdf);
        const PdfFacts facts = factsOf(write(*pdf));
        ASSERT_EQ(facts.pages, 1);
        ASSERT_EQ(facts.sizes.size(), 1);
        // The toolkit's PDF writer names a page's box in whole points.
        EXPECT_EQ(facts.sizes[0].width(), std::round(c.points.width()));
        EXPECT_EQ(facts.sizes[0].height(), std::round(c.points.height()));
    }
}

// The title, the header lines, the table's header row on every page and the footer of each page
// read back as the texts they were written from.
TEST_F(PrintReportPdfTest, PagesReadBackWithTheirHeaderRowAndFooter)
{
    ReportPage page = a4Page();
    page.headerLines = QStringList{QStringLiteral("2026-12-01~2026-12-19"), QStringLiteral("期初余额：100")};
    // The smallest table that takes five pages.
    std::optional<ReportPdf> pdf;
    // Declared outside the loop because the check at the end needs the number of rows in the
    // document that was kept.
    int rows = 100;
    // The search goes in steps of 5, so the table found is the smallest to within that step. If
    // none of the sizes up to 395 rows takes five pages, the assertion after the loop stops the
    // test.
    for (; rows < 400; rows += 5) {
        pdf = build(page, rowsTable(rows));
        ASSERT_TRUE(pdf);
        if (pdf->pageCount == 5)
            break;
    }
    ASSERT_EQ(pdf->pageCount, 5);
    EXPECT_FALSE(pdf->isCut());
    const QString path = write(*pdf);
    EXPECT_EQ(factsOf(path).pages, 5);

    const QString first = pageText(path, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("销售日报"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("2026-12-01~2026-12-19")));
    EXPECT_TRUE(first.contains(QStringLiteral("期初余额：100")));
    EXPECT_TRUE(first.contains(QStringLiteral("行0001")));
    EXPECT_TRUE(first.contains(QStringLiteral("页码：1/5")));

    const QList<Word> second = wordsOf(path, 2);
    // pdftotext ends a word at a space, which is why the print time is looked up without its clock
    // part. The table's titles must be here too, as the header row repeats on a page that begins
    // in the middle of the table.
    for (const QString &text :
         {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("备注"), QStringLiteral("制单人：张三"),
          QStringLiteral("打印时间：2026-12-19"), QStringLiteral("页码：2/5")})
        EXPECT_TRUE(wordNamed(second, text)) << text.toStdString() << " is not on page 2";
    EXPECT_FALSE(wordNamed(second, QStringLiteral("销售日报"))) << "the title is on the first page only";
    // The footer spreads across the width: maker at the left margin, page number at the right.
    const auto maker = wordNamed(second, QStringLiteral("制单人：张三"));
    const auto number = wordNamed(second, QStringLiteral("页码：2/5"));
    ASSERT_TRUE(maker && number);
    // The maker's text should begin at x = 20 and the page number end at 595.28 - 20 = 575.28.
    EXPECT_NEAR(maker->box.left(), kA4Margin, 1);
    EXPECT_NEAR(number->box.right(), kA4Width - kA4Margin, 1);
    // The footer sits inside the bottom margin: its box must end above 822.89 and start below
    // 791.89.
    EXPECT_LT(number->box.bottom(), kA4Height - kA4Margin + 1);
    EXPECT_GT(number->box.top(), kA4Height - kA4Margin - 30);
    // Every row of the table is printed once, in order.
    QString all;
    // The pages are joined into one text, so that a row lost or repeated at a page break shows up
    // in the search below.
    for (int p = 1; p <= 5; ++p)
        all += pageText(path, p);
    int at = 0;
    for (int i = 1; i <= rows; ++i) {
        const QString name = QStringLiteral("行%1").arg(i, 4, 10, QChar(u'0'));
        const int found = int(all.indexOf(name, at));
        // A missing name gives -1, which is below at, so this one comparison covers both a missing
        // row and one printed too early.
        ASSERT_GE(found, at) << name.toStdString() << " is missing or out of order";
        at = found + 1;
        // The search above accepts a second copy further on; counting over the whole text rules
        // that out.
        EXPECT_EQ(all.count(name), 1) << name.toStdString();
    }
}

// 6000 rows are far more than 100 pages hold, and the total row at the end falls behind the cut as
// well.
TEST_F(PrintReportPdfTest, ALongTableStopsAtOneHundredPagesAndNamesTheRowsLeftOut)
{
    const ReportTable table = rowsTable(6000, true);
    const std::optional<ReportPdf> pdf = build(a4Page(), table);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount, PrintReportPdf::kMaxPages);
    ASSERT_TRUE(pdf->isCut());
    EXPECT_TRUE(pdf->totalLeftOut);
    // firstLeftOut counts rows from 1, so the rows before it are the printed ones. With a first
    // left out row of 3901, 3900 would be printed and 6000 - 3900 = 2100 left out.
    const int printed = pdf->firstLeftOut - 1;
    EXPECT_GT(printed, 1000);
    EXPECT_EQ(pdf->leftOutRows, 6000 - printed);
    EXPECT_EQ(PrintReportPdf::cutText(*pdf),
              QStringLiteral("打印内容超过100页，第%1行起的%2行及合计行未打印").arg(printed + 1).arg(6000 - printed));

    const QString path = write(*pdf);
    EXPECT_EQ(factsOf(path).pages, 100);
    const QString last = pageText(path, 100);
    // The cut must lie exactly between two rows: the last printed one is on page 100 and the one
    // after it is not.
    EXPECT_TRUE(last.contains(QStringLiteral("行%1").arg(printed, 4, 10, QChar(u'0')))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("行%1").arg(printed + 1, 4, 10, QChar(u'0'))));
    EXPECT_FALSE(last.contains(QStringLiteral("合计")));
    EXPECT_TRUE(last.contains(QStringLiteral("页码：100/100")));
}

// Fills the result's fields by hand, so the wording is checked without building a long document.
TEST_F(PrintReportPdfTest, TheNoticeOfACutTableNamesWhatIsLeftOut)
{
    struct Case
    {
        const char *name;
        int leftOut;
        int first;
        bool total;
        QString text;
    };
    // When just the total row is cut there is no row number to name, so both numbers are 0 and the
    // sentence mentions the total alone.
    const Case cases[] = {
        {"nothing", 0, 0, false, QString()},
        {"rows", 20, 3901, false, QStringLiteral("打印内容超过100页，第3901行起的20行未打印")},
        {"rows and total", 20, 3901, true, QStringLiteral("打印内容超过100页，第3901行起的20行及合计行未打印")},
        {"total only", 0, 0, true, QStringLiteral("打印内容超过100页，合计行未打印")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportPdf pdf;
        pdf.leftOutRows = c.leftOut;
        pdf.firstLeftOut = c.first;
        pdf.totalLeftOut = c.total;
        // The flag and the notice must agree: a text exactly when something was left out.
        EXPECT_EQ(pdf.isCut(), !c.text.isEmpty());
        EXPECT_EQ(PrintReportPdf::cutText(pdf), c.text);
    }
}

// Columns together wider than the page are narrowed in proportion: every column stays on the
// page, each keeping its share of the width.
TEST_F(PrintReportPdfTest, ColumnsWiderThanThePageAreNarrowedInProportion)
{
    ReportTable table;
    table.titles = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    // 1200 points for 555.28 of content, so the scale is about 0.463 and the columns become
    // 138.82, 277.64 and 138.82 wide.
    table.columnWidths = {300, 600, 300};
    table.textRows = {{QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")}};
    table.cellAlignments = {{0, Qt::AlignLeft}, {1, Qt::AlignLeft}, {2, Qt::AlignRight}};
    const std::optional<ReportPdf> pdf = build(a4Page(), table);
    ASSERT_TRUE(pdf);
    const QList<Word> words = wordsOf(write(*pdf), 1);
    const auto left = wordNamed(words, QStringLiteral("左"));
    const auto middle = wordNamed(words, QStringLiteral("中"));
    const auto right = wordNamed(words, QStringLiteral("右"));
    ASSERT_TRUE(left && middle && right);
    const double content = kA4Width - 2 * kA4Margin;
    // Scaled to the content width: 1/4, 1/2 and 1/4 of it, texts inside their padding.
    EXPECT_NEAR(left->box.left(), kA4Margin + 3, 1);
    // 20 + 138.82 + 3 of padding = 161.82. The right-aligned text of the last column ends at
    // 575.28 - 3 = 572.28.
    EXPECT_NEAR(middle->box.left(), kA4Margin + content / 4 + 3, 1);
    EXPECT_NEAR(right->box.right(), kA4Width - kA4Margin - 3, 1);
}

// Body cells follow their column's alignment, centred in the row's height; with no rows there is
// no alignment and the header cells are centred.
TEST_F(PrintReportPdfTest, CellsAlignAsTheirColumnsAndAHeaderWithoutRowsIsCentred)
{
    const double tableLeft = (kA4Width - 450) / 2; // 150 + 100 + 200, centred
    const std::optional<ReportPdf> rows = build(a4Page(), rowsTable(1));
    ASSERT_TRUE(rows);
    const QList<Word> words = wordsOf(write(*rows), 1);
    const auto name = wordNamed(words, QStringLiteral("行0001"));
    const auto number = wordNamed(words, QStringLiteral("1"));
    // The note's text is the same as its column title, so wordNamed would answer the header cell.
    // Asking for a top below 60 points skips the header row and finds the body cell.
    const auto note = std::find_if(words.begin(), words.end(),
                                   [](const Word &w) { return w.text == QStringLiteral("备注") && w.box.top() > 60; });
    ASSERT_TRUE(name && number);
    ASSERT_NE(note, words.end());
    // With the table's left edge at 72.64 the name starts at 75.64, the number ends at 72.64 + 250
    // - 3 = 319.64, and the note is centred on 72.64 + 350 = 422.64.
    EXPECT_NEAR(name->box.left(), tableLeft + 3, 1);
    EXPECT_NEAR(number->box.right(), tableLeft + 250 - 3, 1);
    EXPECT_NEAR(note->box.center().x(), tableLeft + 350, 1);
    // The header row takes the columns' alignment too.
    const auto numberTitle = wordNamed(words, QStringLiteral("数量"));
    ASSERT_TRUE(numberTitle);
    EXPECT_NEAR(numberTitle->box.right(), tableLeft + 250 - 3, 1);

    const std::optional<ReportPdf> empty = build(a4Page(), rowsTable(0));
    ASSERT_TRUE(empty);
    const QList<Word> header = wordsOf(write(*empty), 1);
    // The centres of the columns, measured from the table's left edge: half of 150, then 150 + 50,
    // then 250 + 100.
    for (const auto &[title, centre] :
         {std::pair{QStringLiteral("名称"), tableLeft + 75}, std::pair{QStringLiteral("数量"), tableLeft + 200},
          std::pair{QStringLiteral("备注"), tableLeft + 350}}) {
        const auto w = wordNamed(header, title);
        ASSERT_TRUE(w) << title.toStdString();
        EXPECT_NEAR(w->box.center().x(), centre, 1) << title.toStdString();
    }
}

// A text wider than its column wraps inside the cell, and the row grows to hold it.
TEST_F(PrintReportPdfTest, ALongCellWrapsInsideItsColumn)
{
    ReportTable table = rowsTable(2);
    table.textRows[0][2] = QStringLiteral("这是一条很长的备注文字需要在单元格里换行才能放下全部内容");
    const std::optional<ReportPdf> pdf = build(a4Page(), table);
    ASSERT_TRUE(pdf);
    const QList<Word> words = wordsOf(write(*pdf), 1);
    const double tableLeft = (kA4Width - 450) / 2;
    double noteBottom = 0;
    QString note;
    // Each wrapped line comes back as a word of its own, so the lines are joined again in reading
    // order. The footer's page number lies in the same range of x and is kept out by its height;
    // the column title and the second row's note are kept out by their text.
    for (const Word &w : words) {
        // The note's column, above the footer.
        if (w.box.left() >= tableLeft + 250 && w.box.bottom() < kA4Height - 40 && w.text != QStringLiteral("备注")) {
            // The right edge of the note's column is tableLeft + 450 = 522.64, so no line may
            // reach beyond 520.64.
            EXPECT_LE(w.box.right(), tableLeft + 450 - 2) << w.text.toStdString();
            note += w.text;
            noteBottom = std::max(noteBottom, w.box.bottom());
        }
    }
    // Checking the start and the end of the joined text shows that wrapping lost neither the first
    // nor the last line.
    EXPECT_TRUE(note.startsWith(QStringLiteral("这是一条很长的备注"))) << note.toStdString();
    EXPECT_TRUE(note.endsWith(QStringLiteral("全部内容"))) << note.toStdString();
    const auto second = wordNamed(words, QStringLiteral("行0002"));
    ASSERT_TRUE(second);
    EXPECT_GT(second->box.top(), noteBottom) << "the next row starts under the wrapped note";
}

// A grid whose columns are all left out of the print gives its title and footer, not pages of
// empty rows.
TEST_F(PrintReportPdfTest, ATableWithoutColumnsPrintsNoRows)
{
    ReportTable table;
    // 500 rows with no cells would take several pages if they were given any height.
    for (int i = 0; i < 500; ++i)
        table.textRows.append(QStringList());
    const std::optional<ReportPdf> pdf = build(a4Page(), table);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->pageCount, 1);
    EXPECT_FALSE(pdf->isCut());
    const QString path = write(*pdf);
    EXPECT_EQ(factsOf(path).pages, 1);
    EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("销售日报")));
}

TEST_F(PrintReportPdfTest, WithoutAPrintFontThereIsNoDocument)
{
    // SetUp has just confirmed that the font is there, so the reset is the one thing that differs
    // from the tests that get a document.
    FontUtil::resetForTest();
    EXPECT_FALSE(build(a4Page(), rowsTable(2)).has_value());
}

// ---- the table of a report grid, and the window

namespace {

// A report grid: the sum footer on, a group over two columns, and the columns a print leaves out.
class PrintReportFormTest : public FormGridFixture
{
protected:
    void SetUp() override
    {
        FormGridFixture::SetUp();
        // A printer remembered by an earlier run could change how the window starts, so the key is
        // removed both before and after the test.
        Prefs::getInstance().remove(PrintReportForm::printerKey.toString());
        Firm::data.userName = kMaker;
        // The size is global to PrintModel. It is kept here for TearDown and set to 10, the
        // starting point for the 10.5 expected after one click on plus.
        m_fontSize = PrintModel::printFontSize();
        PrintModel::setPrintFontSize(10);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, because its parameters hold a
        // plain pointer to the grid's controller.
        m_form.reset();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        Firm::data = FirmData{};
        PrintModel::setPrintFontSize(m_fontSize);
        Prefs::getInstance().remove(PrintReportForm::printerKey.toString());
        FormGridFixture::TearDown();
    }

    // Columns chosen to cover one rule each. Four are printed; the other three are left out for
    // different reasons: hidden in the grid, print switched off, and an image type. No width is
    // set on the gift column, which shows the default of 200 in the table.
    static std::vector<DataColumnPtr> reportColumns()
    {
        auto qty = DataColumn::make(QStringLiteral("数量"), QStringLiteral("qty"), DataColumnType::intType());
        // The first column has a total of its own, 1 + 2 + 3 = 6, which must give way to the label
        // "合计".
        qty->showTotal = true;
        qty->textAlign = DataColumnTextAlign::End;
        qty->width = 80;
        auto name = DataColumn::make(QStringLiteral("名称"), QStringLiteral("name"), DataColumnType::text());
        name->width = 150;
        auto amount = DataColumn::make(QStringLiteral("金额"), QStringLiteral("amount"), DataColumnType::doubleType(3));
        amount->showTotal = true;
        amount->textAlign = DataColumnTextAlign::Right;
        amount->width = 120;
        auto zero = DataColumn::make(QStringLiteral("赠品"), QStringLiteral("gift"), DataColumnType::intType());
        zero->showTotal = true;
        zero->textAlign = DataColumnTextAlign::Center;
        auto hidden = DataColumn::make(QStringLiteral("隐藏"), QStringLiteral("secret"), DataColumnType::text());
        hidden->hide = true;
        auto notPrinted = DataColumn::make(QStringLiteral("不打印"), QStringLiteral("memo"), DataColumnType::text());
        notPrinted->print = false;
        auto photo = DataColumn::make(QStringLiteral("图片"), QStringLiteral("photo"), DataColumnType::image());
        return {qty, name, amount, zero, hidden, notPrinted, photo};
    }

    FormGrid::Params reportParams()
    {
        FormGrid::Params p = params(0);
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(reportColumns());
        // The group covers two columns that are not neighbours, with the name column between them.
        // Their printed titles take the group's title as a prefix: "本期" and "数量" give "本期数量".
        p.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(std::vector<DataColumnGroupPtr>{
            DataColumnGroup::make(QStringLiteral("本期"), {QStringLiteral("qty"), QStringLiteral("amount")})});
        p.showSumFooter = true;
        return p;
    }

    // Three goods, the last one's amount masked.
    void loadReport()
    {
        // The gift amounts are 0 to show that a zero prints as an empty cell. The masked amount is
        // a text in a decimal column.
        pages[1] = Json::array({
            Json{{"qty", 1}, {"name", "甲"}, {"amount", 100.123}, {"gift", 0}, {"secret", "s"}, {"memo", "m"}},
            Json{{"qty", 2}, {"name", "乙"}, {"amount", 23.333}, {"gift", 0}, {"secret", "s"}, {"memo", "m"}},
            Json{{"qty", 3}, {"name", "丙"}, {"amount", "***"}, {"gift", 0}, {"secret", "s"}, {"memo", "m"}},
        });
        show(reportParams(), 900, 400);
        waitLoaded();
        ASSERT_EQ(controller().rows().size(), size_t(3));
    }

    // The window over the report grid, shown in a window of its own as the main window shows it.
    PrintReportForm *openForm(PrintReportForm::Params p = {})
    {
        // These two are set here whatever the caller passed; the caller's other parameters, such
        // as header lines, are kept.
        p.title = QStringLiteral("商品销售报表");
        p.gridController = &controller();
        m_form = std::make_unique<PrintReportForm>(std::move(p));
        m_form->resize(1260, 800);
        // Dialogs opened from the window need it as their root; the column test later finds its
        // dialog among the window's children.
        DialogEnv::setRoot(m_form.get());
        DialogEnv::setDesktopMode(true);
        m_form->show();
        QApplication::processEvents();
        return m_form.get();
    }

    // The window's last document written out.
    QString written(const PrintReportForm &form)
    {
        const QString path = m_dir.filePath(QStringLiteral("window-%1.pdf").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Without a document the file stays empty, poppler then finds no words in it, and
        // wordHeight answers 0.
        if (form.pdfBytes())
            f.write(*form.pdfBytes());
        return path;
    }
    // The height of a word on the first page of the window's document.
    double wordHeight(const PrintReportForm &form, const QString &text)
    {
        const auto w = wordNamed(wordsOf(written(form), 1), text);
        return w ? w->box.height() : 0;
    }

    PrintFontScope m_fonts;
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<PrintReportForm> m_form;
    double m_fontSize = 10;
};

} // namespace

TEST_F(PrintReportFormTest, TheTableHoldsThePrintableColumnsTheRowsAndTheTotals)
{
    loadReport();
    const ReportTable table = PrintReportForm::tableOf(controller(), std::nullopt);
    // The group's title is joined to the titles of its own columns, and the hidden, unprinted and
    // image columns are gone.
    EXPECT_EQ(table.titles, (QStringList{QStringLiteral("本期数量"), QStringLiteral("名称"), QStringLiteral("本期金额"),
                                         QStringLiteral("赠品")}));
    EXPECT_EQ(table.columnWidths, (QList<double>{80, 150, 120, 200}));
    ASSERT_EQ(table.textRows.size(), 4);
    EXPECT_EQ(table.textRows[0],
              (QStringList{QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("100.123"), QString()}));
    // A masked amount shows as the grid's decimal column shows it: empty.
    EXPECT_EQ(table.textRows[2][2], QString());
    // The total row: "合计" over the first column's own total, 0 empty, the masked amount left out
    // of the sum and 123.456 written with two decimals.
    EXPECT_TRUE(table.hasTotalRow);
    // 100.123 + 23.333 = 123.456. The cells above keep the column's three decimals, while the
    // total is rounded to two.
    EXPECT_EQ(table.textRows[3], (QStringList{QStringLiteral("合计"), QString(), QStringLiteral("123.46"), QString()}));
    EXPECT_EQ(table.cellAlignments.value(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(table.cellAlignments.value(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(table.cellAlignments.value(2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(table.cellAlignments.value(3), Qt::AlignHCenter | Qt::AlignVCenter);

    // Rows the report gives are printed instead of the grid's, whatever the grid holds.
    const std::vector<DataRowPtr> given{controller().rows()[1]};
    // The total row is added to given rows as well, so one row makes two entries.
    const ReportTable chosen = PrintReportForm::tableOf(controller(), given);
    ASSERT_EQ(chosen.textRows.size(), 2);
    EXPECT_EQ(chosen.textRows[0][1], QStringLiteral("乙"));
    EXPECT_EQ(chosen.textRows[1][0], QStringLiteral("合计"));

    // No rows: the header row only, with the total row, and no alignment.
    const ReportTable none = PrintReportForm::tableOf(controller(), std::vector<DataRowPtr>{});
    EXPECT_EQ(none.textRows.size(), 1);
    EXPECT_TRUE(none.cellAlignments.isEmpty());
}

// A number column whose formatter writes its own text (a share) prints that text; one whose
// formatter gives a number prints it with the column's decimals.
TEST_F(PrintReportFormTest, AFormattersTextIsPrintedAsItIs)
{
    auto share = DataColumn::make(QStringLiteral("占比"), QStringLiteral("share"), DataColumnType::doubleType(2));
    // The formatter returns a text although the column is numeric: 0.4 * 100 rounds to 40, so the
    // cell reads "40%" and must not pass through the decimal formatting again.
    share->formatter = [](const DataCell &cell) -> QVariant {
        return QString::number(qRound(cell.value().toDouble() * 100)) + QLatin1Char('%');
    };
    auto doubled = DataColumn::make(QStringLiteral("两倍"), QStringLiteral("half"), DataColumnType::doubleType(2));
    // Returns a number, 1.25 * 2 = 2.5, which still has to be written with the column's decimals.
    doubled->formatter = [](const DataCell &cell) -> QVariant { return cell.value().toDouble() * 2; };
    FormGrid::Params p = params(0);
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(std::vector<DataColumnPtr>{share, doubled});
    pages[1] = Json::array({Json{{"share", 0.4}, {"half", 1.25}}});
    show(std::move(p), 600, 300);
    waitLoaded();
    const ReportTable table = PrintReportForm::tableOf(controller(), std::nullopt);
    ASSERT_EQ(table.textRows.size(), 1);
    EXPECT_EQ(table.textRows[0], (QStringList{QStringLiteral("40%"), doubled->formattedValueForType(2.5)}));
    // The expected text comes from the column itself, so this guards against both sides of the
    // comparison being empty.
    EXPECT_FALSE(table.textRows[0][1].isEmpty());
}

TEST_F(PrintReportFormTest, TheWindowPreviewsTheReportAndRebuildsItAfterAFontChange)
{
    loadReport();
    // Installed before the window exists, so the preview's delay runs on this clock and passes
    // when the test advances it, not with real time.
    ManualClock::install();
    PrintReportForm *form = openForm({.headerLines = QStringList{QStringLiteral("2026-12-01~2026-12-19")}});
    ASSERT_TRUE(form->pdfBytes().has_value());
    ASSERT_TRUE(form->preview());
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    // The delay is over at once, but drawing the page finishes later, so the result is waited for.
    EXPECT_EVENTUALLY(form->preview()->pages().size() == 1 && !form->preview()->rastering());
    EXPECT_FALSE(form->cutNotice()->isVisible());
    // Compares addresses: the window must point at the entry in the shared list, not at an equal
    // copy.
    EXPECT_EQ(form->pageType(), &PAGE_TYPES()[PrintReportForm::kStartPaper]);
    form->grab().save(artefactPath(QStringLiteral("print_report_form.png")));

    const double before = wordHeight(*form, QStringLiteral("甲"));
    ASSERT_GT(before, 0);
    // The font panel's plus button: the size goes up and the document is written again.
    auto *plus = form->findChild<QWidget *>(QStringLiteral("fontSizePlus"));
    ASSERT_TRUE(plus);
    QTest::mouseClick(plus, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(PrintModel::printFontSize(), 10.5);
    // The size goes from 10 to 10.5, a factor of 1.05. The tolerance of 1% is well below that 5%
    // step, so an unchanged document fails.
    EXPECT_NEAR(wordHeight(*form, QStringLiteral("甲")), before * 1.05, before * 0.01);
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    EXPECT_EVENTUALLY(!form->preview()->rastering() && form->preview()->pages().size() == 1);
    ManualClock::uninstall();
    // TearDown removes the printer key but not this one, so the test clears it itself.
    Prefs::getInstance().remove(QStringLiteral("desktopFontSize"));
}

// The preview's change button opens the grid's column dialog with the print settings only; a
// column left out of the print there and saved leaves the table and the document.
TEST_F(PrintReportFormTest, ColumnsLeftOutOfThePrintInTheDialogLeaveTheDocument)
{
    loadReport();
    ManualClock::install();
    PrintReportForm *form = openForm();
    ASSERT_TRUE(form->preview());
    ASSERT_TRUE(form->table().titles.contains(QStringLiteral("名称")));
    auto *change = form->preview()->findChild<QWidget *>(QStringLiteral("pdfPreviewChange"));
    ASSERT_TRUE(change);
    QTest::mouseClick(change, Qt::LeftButton);
    QApplication::processEvents();
    FormGridConfigDialog *dialog = form->findChild<FormGridConfigDialog *>();
    ASSERT_TRUE(dialog);
    FormGridConfigLine *name = dialog->lineOf(QStringLiteral("name"));
    ASSERT_TRUE(name && name->printBox());
    // In this mode a line has a print box and no box for showing the column in the grid.
    EXPECT_FALSE(name->showBox()) << "print settings only";
    QTest::mouseClick(name->printBox()->box(), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("configSave")), Qt::LeftButton);
    // Saving finishes some time after the click, so the new table is waited for before the
    // document is read.
    EXPECT_EVENTUALLY(!form->table().titles.contains(QStringLiteral("名称")));
    EXPECT_EQ(form->table().titles,
              (QStringList{QStringLiteral("本期数量"), QStringLiteral("本期金额"), QStringLiteral("赠品")}));
    const QString text = pageText(written(*form), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("名称"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("甲")));
    EXPECT_TRUE(text.contains(QStringLiteral("本期金额")));
    ManualClock::uninstall();
}
