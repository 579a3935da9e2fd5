// The page builder against real PDFs: what poppler reads back from the pages (texts, page count,
// page sizes, fonts), and what the pages look like rasterised by QtPdf (strokes, QR codes).
#include "print/print_bill_pdf.h"

#include "network/http_fixture.h"
#include "print/print_widgets.h"
#include "services/image_utils.h"
#include "util/device_utils.h"
#include "util/firm_config_scope.h"
#include "util/font_util.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <vector>

namespace {

// The same id is used by layOut to file the rows in billPrintRows and by the builder calls to ask
// for them. If the two differed, the builder would be asked for a bill that was never laid out.
constexpr qint64 kBillId = 7;
// These three are indexes into PAGE_TYPES() and also go into the template's pageType, so
// reordering that list would silently move the tests to other papers.
constexpr int kA4 = 4;
constexpr int kRoll58 = 0;
constexpr int kForm241 = 5;

// Blocks for up to 30 seconds and returns standard output only. A tool that cannot be started
// gives an empty string, so the failure shows up in the caller's expectations, for example as a
// page count of -1.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The key names a member of the JSON objects made by goodsLines; "row_no" is the exception, as
// those lines carry no such member. The pivot key "sum" is given to the quantity column alone.
PrtTemplateDataRowField column(const char *key, const char *title, qint64 flex, const char *format = "",
                               const char *pivotKey = "")
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.entity = QStringLiteral("goods");
    f.key = QString::fromUtf8(key);
    f.title = QString::fromUtf8(title);
    f.flexValue = flex;
    f.style = QStringLiteral("一级明细");
    f.formatType = QString::fromUtf8(format);
    f.pivotKey = QString::fromUtf8(pivotKey);
    f.align = 0;
    return f;
}

// The prefix goes into exValue and is printed directly before the field's value: the prefix "单号："
// with the code "XS-20261218-001" reads back as "单号：XS-20261218-001".
PrtTemplateDataRow textRow(const char *entity, const char *key, const char *prefix)
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.entity = QString::fromUtf8(entity);
    f.key = QString::fromUtf8(key);
    f.style = QStringLiteral("普通文本");
    f.exValue = QString::fromUtf8(prefix);
    f.align = 0;
    PrtTemplateDataRow row;
    row.rowType = QStringLiteral("text");
    row.firstRowHeight = 0;
    row.field = {f};
    return row;
}

// Tests fill this with designated initialisers and name just what differs from the defaults. C++
// requires those names in declaration order, so moving a member here can stop the tests from
// compiling.
struct BillShape
{
    int paper = kA4;
    int printType = 2;
    // Style 1 opens and closes a table with "━", styles 2 and 3 with "┏" and "┗". Style 3 is the
    // one checked for grid lines starting with "┣".
    int border = 2;
    int pageNo = 0;
    bool totals = false;
    int qrFlex = -1; // a QR code row of that flex weight; none below 0
};

// A head row with the bill's code, the goods table (number, name, quantity summed into page
// subtotals, amount) and a tail row with the comment.
PrtTemplateData billTemplate(const BillShape &shape)
{
    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.firstRowHeight = 0;
    table.rowTableStyle = 0;
    table.rowTableBorder = shape.border;
    table.rowTableHideTitle = false;
    table.field = {column("row_no", "序号", 1), column("name", "货品名称", 4), column("qty", "数量", 2, "qty", "sum"),
                   column("total", "金额", 2, "total")};
    // The total belongs to the table row, not to the template, and it sums the same "qty" key that
    // the third column prints.
    if (shape.totals) {
        TmpDataRowTotal qty;
        qty.cols = QStringLiteral("2");
        qty.entity = QStringLiteral("goods");
        qty.key = QStringLiteral("qty");
        qty.formatType = QStringLiteral("qty");
        qty.style = QStringLiteral("普通文本");
        table.total = QList<TmpDataRowTotal>{qty};
    }
    PrtTemplateData t;
    t.id = 1;
    t.pageType = shape.paper;
    // Taken from the shared paper entry, so that the template and the paper agree on the width
    // whichever paper the shape picks.
    t.pageWidth = PAGE_TYPES()[shape.paper].paperWidth;
    t.printType = shape.printType;
    t.pageNo = shape.pageNo;
    // The order matters to the tests that cut the template down: one keeps just row 1 as the
    // table, another removes row 0 to drop the head.
    t.row = {textRow("bill", "code", "单号："), table, textRow("bill", "comment", "备注：")};
    // A weight of 0 still adds the row; a negative one leaves it out. The row is appended last, so
    // the indexes of the three rows before it do not change.
    if (shape.qrFlex >= 0) {
        PrtTemplateDataRowField qr;
        qr.type = QStringLiteral("qrcode");
        qr.value = QStringLiteral("https://shop.example.test/bill/7");
        qr.flexValue = shape.qrFlex;
        qr.height = 100;
        qr.align = 1;
        PrtTemplateDataRow row;
        row.rowType = QStringLiteral("image");
        row.firstRowHeight = 0;
        row.field = {qr};
        t.row.append(row);
    }
    return t;
}

// Goods lines "货品1", "货品2", … each of quantity 2 and amount 5.
Json goodsLines(int count)
{
    Json list = Json::array();
    // Numbering starts at 1, so the last name ends in the count itself: 90 lines end with "货品90",
    // which the tests look for to prove that the bill was printed to its end.
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"code", "G" + std::to_string(i)},
                            {"name", QStringLiteral("货品%1").arg(i).toStdString()},
                            {"photo", ""},
                            {"cart_state", 0},
                            {"qty", 2},
                            {"total", 5.0},
                            {"item_list", Json::array()}});
    return list;
}

// The papers are shared for the run: the page settings a test copies into them go at its end.
class PapersKept
{
public:
    // Copies, not a shared list: the entries stay where they are, for whoever points at them.
    PapersKept() : m_papers(PAGE_TYPES().cbegin(), PAGE_TYPES().cend()) {}
    ~PapersKept()
    {
        // Entry i goes back to index i, so the list must keep its size and order while a test
        // runs.
        for (size_t i = 0; i < m_papers.size(); ++i)
            PAGE_TYPES()[qsizetype(i)] = m_papers[i];
    }

private:
    std::vector<PrintPageType> m_papers;
};

// PrintModel is shared by the whole process, so what one test sets there would reach the next.
// SetUp saves the font settings before changing them and TearDown puts them back; googletest runs
// TearDown even when an assertion in SetUp has failed.
class PrintBillPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceUtils::setDesktopForTest(true);
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        // A fixed size and character scale keep the page breaks stable. Expectations such as three
        // pages for 170 goods lines depend on them, and the stroke test repeats the 10 in its own
        // arithmetic.
        PrintModel::setPrintFontSize(10);
        PrintModel::setEnglishCharScale(1.2);
        // Runs an event loop until the coroutine has finished, so the font is in place before the
        // test body builds a document.
        QCoro::waitFor(FontUtil::setFontPath());
        ASSERT_TRUE(FontUtil::printFontBytes()) << "the build makes the shipped print font";
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        PrintModel &m = PrintModel::instance();
        // Tests share one bill id, so rows left here could be taken for the next test's bill.
        m.clearBillPrintData();
        m.moduleData = Json::object();
        m.lastFieldCells.clear();
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        // An empty optional withdraws the override rather than forcing the opposite value.
        DeviceUtils::setDesktopForTest(std::nullopt);
    }

    // Lays the bill out with the template and copies the template's page settings into its paper,
    // as the print window does.
    PrintPageType *layOut(const PrtTemplateData &tmpl, int goods)
    {
        // The steps build on one another: the template is set first, then the data, then the rows
        // are built from both, and the finished rows are filed under the bill's id. One call
        // serves the PDF and the preview, which both take the same template, paper and id.
        PrintModel &m = PrintModel::instance();
        m.initTemplate(tmpl);
        m.templateMode = false;
        m.moduleData = Json::object();
        m.moduleData["bill"] = Json{{"code", "XS-20261218-001"}, {"comment", "月底结清 office——"}};
        m.moduleData["goods"] = goodsLines(goods);
        QCoro::waitFor(m.buildPrintRowList());
        m.billPrintRows[kBillId] = m.printRows;
        // A reference into the shared list, not a copy. The settings written below therefore
        // outlast this call, and the returned pointer belongs to the list, so callers must not
        // delete it.
        PrintPageType &paper = PAGE_TYPES()[tmpl.pageType];
        paper.printType = int(tmpl.printType);
        paper.pageDiv = 1;
        paper.pageNo = int(tmpl.pageNo);
        return &paper;
    }

    QByteArray pdfOf(const PrtTemplateData &tmpl, int goods)
    {
        PrintPageType *paper = layOut(tmpl, goods);
        return QCoro::waitFor(PrintBillPdf::buildPdfBytes(tmpl, paper, kBillId));
    }

    // The returned path lies in the temporary directory and is valid only as long as the fixture
    // lives.
    QString save(const QByteArray &pdf, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        // Closing flushes the data, so the copy below and the poppler tools find the whole file.
        f.close();
        // Kept beside the build for a look at the pages.
        QFile::remove(artefactPath(name));
        // QFile::copy does not overwrite, so without the removal above the copy of an earlier run
        // would stay in place.
        QFile::copy(path, artefactPath(name));
        return path;
    }

    // Gives -1 when pdfinfo prints no page line, which keeps an unreadable file apart from a
    // document with zero pages.
    static int pageCount(const QString &pdf)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The first and last page are the same number, which limits the text to one page, and the
    // closing "-" sends it to standard output, where run collects it. UTF-8 has to match the
    // decoding done there.
    static QString pageText(const QString &pdf, int page)
    {
        return run("pdftotext",
                   {"-enc", "UTF-8", "-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }
    static bool hasBoxGlyph(const QString &text)
    {
        // The range is the Unicode block Box Drawing, which holds the rule characters such as "━",
        // "┏" and "┣".
        for (const QChar c : text)
            if (c.unicode() >= 0x2500 && c.unicode() <= 0x257F)
                return true;
        return false;
    }

    QTemporaryDir m_dir;
    // Built before SetUp and destroyed after TearDown, so it copies the papers before layOut
    // changes them and restores them once the test is over.
    PapersKept m_papers;
    FirmConfigScope m_config{numberConfig(0)};
    double m_fontSize = 0;
    double m_charScale = 0;
};

TEST_F(PrintBillPdfTest, PagedBillRepeatsHeadTailHeaderAndPageLabelOnEveryPage)
{
    const PrtTemplateData tmpl = billTemplate({.printType = 2, .border = 2, .pageNo = 2});
    const QString pdf = save(pdfOf(tmpl, 170), QStringLiteral("bill_paged.pdf"));
    // Fatal because the loop below and the "/3" in the expected labels both rest on this count.
    ASSERT_EQ(pageCount(pdf), 3);
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QStringLiteral("单据打印"))) << "the document's title";

    QString all;
    QStringList seenGoods;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = pageText(pdf, page);
        all += text;
        EXPECT_TRUE(text.contains(QStringLiteral("单号：XS-20261218-001"))) << text.toStdString();
        // Ligatures and digits after letters read back as the characters printed.
        EXPECT_TRUE(text.contains(QStringLiteral("备注：月底结清 office——"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("货品名称")));
        EXPECT_TRUE(text.contains(QStringLiteral("页:%1/3").arg(page)));
        // The digits are required, so the column title "货品名称" repeated on each page is not counted
        // as a goods line.
        const auto goods = QRegularExpression(QStringLiteral("货品(\\d+)")).globalMatch(text);
        for (auto it = goods; it.hasNext();)
            seenGoods << it.next().captured(1);
    }
    // A line lost at a page break or printed again after it would change the count; the two checks
    // below add that the first and last lines stand where they should.
    EXPECT_EQ(seenGoods.size(), 170) << "every goods line is printed once";
    EXPECT_EQ(seenGoods.first(), QStringLiteral("1"));
    EXPECT_EQ(seenGoods.last(), QStringLiteral("170"));
    EXPECT_FALSE(hasBoxGlyph(all)) << "box characters are strokes, not text";

    const QString fonts = run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansCJKsc"))) << fonts.toStdString();
    // name, type, encoding, then the embedded, subset and text-map flags.
    const QRegularExpression fontLine(QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    int listed = 0;
    for (const QString &line : fonts.split(QLatin1Char('\n'))) {
        // The pattern is anchored at the end of the line because type and encoding may contain
        // spaces. The headings of the listing do not match and are skipped.
        const QRegularExpressionMatch m = fontLine.match(line);
        if (!m.hasMatch())
            continue;
        ++listed;
        EXPECT_EQ(m.captured(1), QStringLiteral("yes")) << "embedded: " << line.toStdString();
        EXPECT_EQ(m.captured(3), QStringLiteral("yes")) << "with its text map: " << line.toStdString();
    }
    // Without this the loop above would pass on an empty font list.
    EXPECT_GE(listed, 1) << fonts.toStdString();
}

TEST_F(PrintBillPdfTest, PagedWithSubtotalsSumsEachPageOwnLines)
{
    const PrtTemplateData tmpl = billTemplate({.printType = 3, .border = 3, .totals = true});
    const QString pdf = save(pdfOf(tmpl, 100), QStringLiteral("bill_subtotals.pdf"));
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 2);
    int printed = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pageText(pdf, page);
        int lines = 0;
        // The increment consumes the match, so the loop just counts goods names.
        for (auto it = QRegularExpression(QStringLiteral("货品\\d+")).globalMatch(text); it.hasNext(); it.next())
            ++lines;
        printed += lines;
        const QRegularExpressionMatch sub = QRegularExpression(QStringLiteral("小计\\s+(\\d+)")).match(text);
        if (page < pages) {
            ASSERT_TRUE(sub.hasMatch()) << text.toStdString();
            // With a quantity of 2 on each line, a page of 40 lines must show 80. A sum running on
            // from earlier pages would be larger than that.
            EXPECT_EQ(sub.captured(1).toInt(), 2 * lines) << "the quantities of this page's lines only";
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("小计"))) << "the last page ends with the bill's total";
        }
    }
    EXPECT_EQ(printed, 100);
}

TEST_F(PrintBillPdfTest, ContinuousFormIsOnePageOfWholeSheets)
{
    const PrtTemplateData tmpl = billTemplate({.paper = kForm241, .printType = 0, .border = 2});
    const QString pdf = save(pdfOf(tmpl, 90), QStringLiteral("bill_continuous.pdf"));
    ASSERT_EQ(pageCount(pdf), 1);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(run("pdfinfo", {pdf}));
    ASSERT_TRUE(size.hasMatch());
    // The height of one sheet in points. The measured height is rounded to the nearest number of
    // sheets: a page of 1582 points divided by 790.87 gives 2.0003, hence 2 sheets, and 2 × 790.87
    // = 1581.73 lies within the tolerance of one point.
    const double sheet = 790.8661417322835;
    const double height = size.captured(2).toDouble();
    const double sheets = std::round(height / sheet);
    EXPECT_GE(sheets, 2) << "the bill is longer than one sheet";
    // PDF page sizes are whole points.
    EXPECT_NEAR(height, sheets * sheet, 1.0);
    // customHeight is not among the settings layOut copies. It holds the unrounded height, hence
    // the much tighter tolerance than for the size read from the PDF.
    EXPECT_NEAR(PAGE_TYPES()[kForm241].customHeight, sheets * sheet, 1e-6);
    const QString text = pageText(pdf, 1);
    // The last goods line and the tail row together show that nothing was cut off at the foot of
    // the long page.
    EXPECT_TRUE(text.contains(QStringLiteral("货品90")));
    EXPECT_TRUE(text.contains(QStringLiteral("备注：月底结清")));
}

TEST_F(PrintBillPdfTest, TemplateWithoutIdGivesNoPages)
{
    PrtTemplateData tmpl = billTemplate({});
    PrintPageType *paper = layOut(tmpl, 3);
    // Cleared after the layout, so the bill's rows exist and the absent id is the one difference
    // from a normal build.
    tmpl.id.reset();
    EXPECT_TRUE(QCoro::waitFor(PrintBillPdf::buildPdfBytes(tmpl, paper, kBillId)).isEmpty());
    const std::unique_ptr<PrintPreviewColumn> preview =
        QCoro::waitFor(PrintBillPdf::buildPreviewWidgets(tmpl, paper, kBillId));
    // The preview is still an object, just one without pages, so it can be used without a null
    // check, while the PDF comes back as empty bytes.
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->pages().isEmpty());
}

TEST_F(PrintBillPdfTest, PreviewHasThePdfPagesAndLabels)
{
    const PrtTemplateData tmpl = billTemplate({.printType = 2, .border = 3, .pageNo = 4});
    PrintPageType *paper = layOut(tmpl, 120);
    const QString pdf =
        save(QCoro::waitFor(PrintBillPdf::buildPdfBytes(tmpl, paper, kBillId)), QStringLiteral("bill_grid.pdf"));
    const std::unique_ptr<PrintPreviewColumn> preview =
        QCoro::waitFor(PrintBillPdf::buildPreviewWidgets(tmpl, paper, kBillId));
    ASSERT_TRUE(preview);
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 2);
    // Fatal because the loop indexes the preview's pages by the PDF's page count.
    ASSERT_EQ(preview->pages().size(), pages);
    for (int i = 0; i < pages; ++i) {
        auto *page = qobject_cast<PrintPageWidget *>(preview->pages().at(i));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->label(), QStringLiteral("页:%1/%2").arg(i + 1).arg(pages));
    }
    preview->setDisplayWidth(int(preview->naturalWidth() * 1.5));
    EXPECT_EQ(preview->pages().first()->width(), int(std::ceil(preview->naturalWidth() * 1.5)));
    EXPECT_TRUE(preview->pages().first()->grab().save(artefactPath(QStringLiteral("bill_preview_page1.png"))));
}

// The first cell text of each drawn row of a preview page.
QStringList firstValues(const PrintPageWidget &page)
{
    QStringList out;
    // A row without cells adds an empty string instead of being skipped, so positions in the list
    // remain the row positions on the page.
    for (const PrintPageElement &e : page.page().elements)
        out << (e.row.cells.isEmpty() ? QString() : e.row.cells.first()->value);
    return out;
}

TEST_F(PrintBillPdfTest, TablesAreClosedAtEveryPageFootAndReopenedAtTheNextHead)
{
    struct Case
    {
        int border;
        const char *open;
        const char *close;
    };
    for (const Case &c : {Case{1, "━", "━"}, Case{2, "┏", "┗"}, Case{3, "┏", "┗"}}) {
        SCOPED_TRACE(c.border);
        // Titles hidden: nothing is repeated, so every page edge is the builder's own.
        PrtTemplateData tmpl = billTemplate({.printType = 2, .border = c.border});
        // Keeps the table as the only row, so the first and last rows of a page belong to the
        // table and not to the head or tail text.
        tmpl.row = {tmpl.row.at(1)};
        tmpl.row.first().rowTableHideTitle = true;
        PrintPageType *paper = layOut(tmpl, 150);
        const std::unique_ptr<PrintPreviewColumn> preview =
            QCoro::waitFor(PrintBillPdf::buildPreviewWidgets(tmpl, paper, kBillId));
        const QList<QWidget *> pages = preview->pages();
        ASSERT_GE(pages.size(), 2);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            const QStringList values = firstValues(*qobject_cast<PrintPageWidget *>(pages.at(i)));
            // Opening rule, at least one row of content and closing rule; this also makes the
            // access to row 1 below valid.
            ASSERT_GE(values.size(), 3);
            EXPECT_TRUE(values.first().startsWith(QString::fromUtf8(c.open))) << values.first().toStdString();
            EXPECT_TRUE(values.last().startsWith(QString::fromUtf8(c.close))) << values.last().toStdString();
            if (c.border == 3)
                EXPECT_FALSE(values.at(1).startsWith(QStringLiteral("┣"))) << "no page starts with a grid line";
        }
    }
}

// The pages of pdf rasterised by QtPdf at scale times 72 dpi.
QImage rasterPage(const QByteArray &pdf, int page, double scale)
{
    // The document reads from this buffer instead of copying it, so the buffer is declared first
    // and is destroyed after the document.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    // An unreadable document or a page past the end gives a null image, which callers check for
    // with isNull.
    if (doc.status() != QPdfDocument::Status::Ready || page >= doc.pageCount())
        return {};
    // Page sizes are in points, so the scale is also the number of pixels per point: at scale 8 a
    // length of 10 points covers 80 pixels.
    const QSizeF points = doc.pagePointSize(page);
    const QImage rendered = doc.render(page, (points * scale).toSize());
    // The page is rendered on a transparent ground: put it on white paper.
    QImage paper(rendered.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    // The painter is a temporary and ends with this statement, so painting is finished before the
    // image is returned.
    QPainter(&paper).drawImage(0, 0, rendered);
    return paper;
}

bool darkPixel(QRgb p)
{
    // Half grey is the limit, so faint antialiased edges of a black stroke do not add to its
    // measured thickness.
    return qGray(p) < 128;
}

// The thickness in pixels of the first dark run down column x.
int firstRunThickness(const QImage &image, int x)
{
    // The column must lie inside the image. One without a dark pixel gives 0, as the first loop
    // then runs to the bottom.
    int y = 0;
    while (y < image.height() && !darkPixel(image.pixel(x, y)))
        ++y;
    int n = 0;
    while (y < image.height() && darkPixel(image.pixel(x, y))) {
        ++n;
        ++y;
    }
    return n;
}

TEST_F(PrintBillPdfTest, RollStrokesAreThickerThanA4Strokes)
{
    // Tables without head rows: the first thing down a page is the table's top rule.
    const auto thickness = [this](int paper, const char *name) {
        PrtTemplateData tmpl = billTemplate({.paper = paper, .printType = 0, .border = 2});
        tmpl.row.removeFirst();
        const QByteArray pdf = pdfOf(tmpl, 3);
        save(pdf, QString::fromLatin1(name));
        const QImage image = rasterPage(pdf, 0, 8);
        EXPECT_FALSE(image.isNull());
        // Read after pdfOf, because maxCharLength belongs to the layout just made and differs
        // between papers. The sum below works in points and is turned into pixels by the factor 8,
        // which must equal the raster scale; a maxCharLength of 40 would give 40 × 10 / 2 × 0.3 =
        // 60 points, or 480 pixels right of the margin.
        const PrintPageType &p = PAGE_TYPES()[paper];
        // A quarter into the goods name column: inside a run of the rule, clear of any text.
        const int x = int((p.mLeft + PrintModel::instance().maxCharLength * 10 / 2 * 0.3) * 8);
        return image.isNull() ? 0 : firstRunThickness(image, x);
    };
    const int roll = thickness(kRoll58, "roll58.pdf");
    const int a4 = thickness(kA4, "a4_rule.pdf");
    // 0.8 × 8 is 6.4 pixels and 0.3 × 8 is 2.4, so the limits of 5 and 4 leave room for
    // antialiasing and still keep the two strokes apart.
    EXPECT_GE(roll, 5) << "0.8 points at 8 pixels a point";
    EXPECT_LE(a4, 4) << "0.3 points at 8 pixels a point";
    EXPECT_GT(roll, a4);
}

TEST_F(PrintBillPdfTest, QrCodeOfTheRowReadsBack)
{
    const PrtTemplateData tmpl = billTemplate({.paper = kRoll58, .printType = 0, .border = 0, .qrFlex = 1});
    const QByteArray pdf = pdfOf(tmpl, 2);
    const QString path = save(pdf, QStringLiteral("roll58_qr.pdf"));
    ASSERT_EQ(pageCount(path), 1) << "a roll is one page as long as what is printed on it";
    // One byte per pixel is the layout that the luminance format below expects.
    const QImage image = rasterPage(pdf, 0, 4).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(image.isNull());
    // The view refers to the image's pixels without owning them, so the image must live until
    // decoding is done. The stride is passed because QImage pads its lines to four bytes, which
    // can make them longer than the width.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(QString::fromStdWString(result.text()), QStringLiteral("https://shop.example.test/bill/7"));
}

// Template pictures come from the picture host as WebP.
class PrintBillPdfPictureTest : public HttpFixture
{
protected:
    // This fixture does not derive from PrintBillPdfTest, so the papers need their own guard here,
    // and the test itself sets the desktop flag and loads the font.
    PapersKept m_papers;
};

TEST_F(PrintBillPdfPictureTest, TemplateImageIsFetchedAsWebpAndDrawn)
{
    DeviceUtils::setDesktopForTest(true);
    QCoro::waitFor(FontUtil::setFontPath());
    // A picture cached by an earlier test would be drawn without a request, and the count of one
    // below would fail.
    ImageUtils::clearNetCacheForTest();
    server.setGate({});
    servePicturesFromStandin();
    // The picture is twice as wide as it is high, like the field of 200 by 100 it is drawn in.
    QImage red(60, 30, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    server.onPicture(QStringLiteral("template/1/logo.png"), red);

    PrtTemplateDataRowField image;
    image.type = QStringLiteral("image");
    image.exValue = QStringLiteral("template/1/logo.png");
    image.flexValue = 1;
    image.height = 100;
    image.width = 200;
    image.align = 1;
    PrtTemplateDataRow row;
    row.rowType = QStringLiteral("image");
    row.firstRowHeight = 0;
    row.field = {image};
    PrtTemplateData tmpl;
    tmpl.id = 2;
    tmpl.pageType = kRoll58;
    tmpl.pageWidth = 58;
    tmpl.row = {row};

    PrintModel &m = PrintModel::instance();
    m.initTemplate(tmpl);
    m.moduleData = Json::object();
    QCoro::waitFor(m.buildPrintRowList());
    m.billPrintRows[kBillId] = m.printRows;
    const QByteArray pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(tmpl, &PAGE_TYPES()[kRoll58], kBillId));
    // Done before the assertions, since a failing ASSERT leaves the test at once and the rows
    // would stay in the shared model.
    m.clearBillPrintData();

    ASSERT_EQ(server.requestsTo(QStringLiteral("template/1/logo.png")).size(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("template/1/logo.png")).first().query.toString(QUrl::FullyDecoded),
              QStringLiteral("imageMogr2/format/webp"));
    const QImage page = rasterPage(pdf, 0, 2);
    ASSERT_FALSE(page.isNull());
    // The page holds nothing but the picture row, so its centre falls inside the picture. The
    // limits around the source colour (220, 0, 0) allow for small changes from encoding and
    // scaling.
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    EXPECT_GT(middle.red(), 180);
    EXPECT_LT(middle.green(), 60) << "the picture is drawn in the middle of its row";
    DeviceUtils::setDesktopForTest(std::nullopt);
}

} // namespace
