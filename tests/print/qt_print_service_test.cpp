/*
 * Prints small generated PDFs through QtPrintService and judges the result by the file that comes
 * out. The fixture swaps the service's printer for a QPrinter that writes a PDF into a temporary
 * directory and notes which queue was asked for. Title, page count and page size are then read
 * back with the pdfinfo tool, which has to be installed, and the position of the content by
 * rendering the pages and probing single pixels. The list of printers is compared with what Qt
 * itself reports for the machine.
 */
#include "print/qt_print_service.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// A document of `pages` pages of the given size in points, each with a black square of 72 points
// whose top left corner is 72 points from the page's top left corner.
QByteArray squaresPdf(QSizeF pagePoints, int pages)
{
    // At a resolution of 72 one painter unit is one point, and without margins the origin is the
    // corner of the page. ExactMatch keeps the size from snapping to a similar standard one.
    // Orientation stays Portrait even for a wide page, because pagePoints is already turned.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts on its first page, so a new one is begun only before the second and
        // later pages.
        if (i > 0)
            writer.newPage();
        p.fillRect(QRectF(72, 72, 72, 72), Qt::black);
    }
    // Ending the painter writes the closing part of the PDF; before that the bytes are no complete
    // document.
    p.end();
    return bytes;
}

// poppler's account of a PDF file: "Title", "Pages", "Page size", ... as pdfinfo prints them.
QMap<QString, QString> pdfInfo(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(10000);
    QMap<QString, QString> out;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        // The split is at the first colon, so a value that has colons itself, such as a time,
        // stays whole. If pdfinfo cannot be started the map is empty, and the comparisons in the
        // test fail.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            out.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return out;
}

// The grey level of the printed page at a point given in points from its top left corner.
int greyAt(QPdfDocument &printed, int page, QPointF points)
{
    // The page is rendered at its size in points, rounded to whole pixels, so a point's
    // coordinates serve as pixel coordinates.
    const QSizeF size = printed.pagePointSize(page);
    const QImage image = printed.render(page, size.toSize());
    return qGray(image.pixel(qRound(points.x()), qRound(points.y())));
}

class QtPrintServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QtPrintService::setPrinterFactoryForTest([this](const QString &queue) {
            queues << queue;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output());
            return printer;
        });
    }
    // The factory captures the fixture, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { QtPrintService::setPrinterFactoryForTest({}); }

    QString output() const { return dir.filePath(QStringLiteral("printed.pdf")); }

    QTemporaryDir dir;
    QStringList queues;
    QtPrintService service;
};

struct PaperCase
{
    const char *name;
    QSizeF document; // the pages as laid out
    QSizeF paper;    // what the job asks for
    // The turned case sets this and also gives a paper that is already wide. The expected 842 x
    // 595 shows that the flag does not swap the sides a second time.
    bool landscape;
    int pages;
    QString pageSize; // as pdfinfo gives the printed file's (the file printer rounds to whole points)
};

TEST_F(QtPrintServiceTest, ADirectPrintPutsEveryPageOnTheNamedQueueAsLaidOut)
{
    // An infinite height stands for paper without an end. The printed page then takes the height
    // of the document, 408.19 points, reported as 408.
    const double roll = std::numeric_limits<double>::infinity();
    const QList<PaperCase> cases{
        {"A4 upright, two pages", {595.28, 841.89}, {595.28, 841.89}, false, 2, "595 x 842 pts (A4)"},
        {"A4 turned", {841.89, 595.28}, {841.89, 595.28}, true, 1, "842 x 595 pts (A4)"},
        {"a roll as tall as its page", {136.06, 408.19}, {136.06, roll}, false, 1, "136 x 408 pts"},
    };
    for (const PaperCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases print to the same path. Without the removal, a job that wrote nothing would be
        // judged by the file of the case before.
        QFile::remove(output());
        queues.clear();
        const PrintJob job{squaresPdf(c.document, c.pages), QStringLiteral("销售单 打印"), c.paper,
                           QMarginsF(10, 10, 10, 10), c.landscape};
        SystemPrinter printer;
        printer.url = QStringLiteral("office-laser");
        ASSERT_TRUE(QCoro::waitFor(service.printDirect(printer, job)).ok());
        // One entry, even for two pages: the printer is opened once for the job, not once for each
        // page.
        EXPECT_EQ(queues, QStringList{"office-laser"});

        const auto info = pdfInfo(output());
        EXPECT_EQ(info.value("Title"), "销售单 打印");
        EXPECT_EQ(info.value("Pages"), QString::number(c.pages));
        EXPECT_EQ(info.value("Page size"), c.pageSize);

        QPdfDocument printed;
        printed.load(output());
        ASSERT_EQ(printed.pageCount(), c.pages);
        // The square covers 72 to 144 both ways. Content moved up by more than 12 points or left
        // by more than 32 darkens one of the outer probes, and a move down or right by more than
        // 36 uncovers the middle. On the roll, 136 points wide, the page cuts off the square's
        // right edge, but x = 108 is still inside.
        for (int page = 0; page < c.pages; ++page) {
            EXPECT_LT(greyAt(printed, page, {108, 108}), 60) << "the square, page " << page;
            EXPECT_GT(greyAt(printed, page, {108, 60}), 200) << "above the square, page " << page;
            EXPECT_GT(greyAt(printed, page, {40, 108}), 200) << "left of the square, page " << page;
        }
    }
}

// Each job must report failure and also leave no file. The directory is new for each test, so a
// file there could only come from one of these jobs.
TEST_F(QtPrintServiceTest, NothingThatIsNoDocumentWithPagesIsPrinted)
{
    const QList<std::pair<const char *, QByteArray>> cases{
        {"no bytes", QByteArray()},
        {"no PDF", QByteArray("not a document")},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        const PrintJob job{bytes, QStringLiteral("x"), {595.28, 841.89}, {}, false};
        EXPECT_FALSE(QCoro::waitFor(service.printDirect(SystemPrinter{}, job)).ok());
        EXPECT_FALSE(QFile::exists(output()));
    }
}

TEST_F(QtPrintServiceTest, ThePrintersAreTheSystemQueuesWithTheDefaultFirst)
{
    const QList<SystemPrinter> printers = service.printers();
    QStringList urls;
    for (const SystemPrinter &p : printers)
        urls << p.url;
    QStringList queues = QPrinterInfo::availablePrinterNames();
    // Both lists are sorted because the service puts the default first, so its order may differ
    // from Qt's. A machine without printers passes with two empty lists.
    urls.sort();
    queues.sort();
    EXPECT_EQ(urls, queues);
    for (int i = 1; i < printers.size(); ++i)
        EXPECT_FALSE(printers.at(i).isDefault) << "only the first may be the default";
}

} // namespace
