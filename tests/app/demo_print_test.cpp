/*
 * Prints a seeded sales bill to a PDF file, saves it as a second one, and reads both back with the
 * pdfinfo and pdftotext programs, which must be installed. The fixture keeps copies of the global
 * paper list, font size and character scale and puts them back after the test, along with the
 * printing hooks and preferences. The test must install its own print service after the program
 * has started, because the program installs one too. From there the bill's form leads to the print
 * window, whose buttons produce the files and the log entry that are checked.
 */
#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "model/print_model.h"
#include "print/desktop_print_button.h"
#include "print/print_bill_form.h"
#include "print/print_bill_pdf.h"
#include "print/qt_print_service.h"
#include "support/eventually.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr qint64 kSalesBill = 4;
const QString kPrinterKey = QStringLiteral("desktopBillPrinter");

// Used both for the remembered printer in the preferences and for the list the service offers, so
// the two match.
SystemPrinter counter()
{
    SystemPrinter p;
    p.url = QStringLiteral("queue-Counter");
    p.name = QStringLiteral("Counter");
    return p;
}

// The one printer of the test; what it prints goes to a PDF file.
class FilePrinters : public QtPrintService
{
public:
    QList<SystemPrinter> printers() override { return {counter()}; }
};

// The last argument "-" makes pdftotext write to standard output. If the program is missing or
// takes longer than ten seconds, the result is whatever could be read, possibly nothing, and the
// caller's text checks fail.
QString pdfText(const QString &path)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    run.waitForFinished(10000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Looks for a line that starts with the key and a colon. For "Pages" and the line "Pages:   1",
// mid(6) leaves the blanks and the 1, and trimmed() gives "1". Without such a line the result is a
// null string.
QString pdfInfo(const QString &path, const QString &key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(10000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// A saved sales bill of the demo firm opened in its form, printed from its print window on the
// remembered printer: the window shows the firm's template laid out with the bill, the printer
// gets the document, and the service counts the print.
class DemoPrintTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // These are copies of program-wide settings, taken before the program starts and can
        // change them.
        m_papers = PAGE_TYPES();
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        // The printer is remembered before the program starts. A template choice left in the
        // preferences is removed, so that it cannot decide which template the print window shows.
        Prefs::getInstance().putObject(kPrinterKey, counter().toJson());
        Prefs::getInstance().remove(QStringLiteral("selectBillTemplateId"));
    }

    void TearDown() override
    {
        // The factory and the service refer to locals of the test body, which are gone by now.
        // Both hooks are therefore cleared before the base fixture is taken down.
        QtPrintService::setPrinterFactoryForTest({});
        PrintService::install(nullptr);
        Prefs::getInstance().remove(kPrinterKey);
        Prefs::getInstance().remove(QStringLiteral("selectBillTemplateId"));
        DemoFixture::TearDown();
        // Restored after the base teardown, so a change made to these settings while the program
        // shuts down does not last either.
        PAGE_TYPES() = m_papers;
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
    }

    // QTemporaryDir deletes the folder and the PDF files in it when the fixture is destroyed.
    QTemporaryDir m_printed;
    QList<PrintPageType> m_papers;
    double m_fontSize = 0;
    double m_charScale = 0;
};

TEST_F(DemoPrintTest, ASalesBillIsPreviewedAndPrintedOnTheRememberedPrinter)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    // The program installed its printing service; the test's prints go to a file instead.
    FilePrinters printers;
    PrintService::install(&printers);
    const QString printedFile = m_printed.filePath(QStringLiteral("printed.pdf"));
    // The printer name is ignored: whichever printer is asked for, the output goes to the same PDF
    // file.
    QtPrintService::setPrinterFactoryForTest([&](const QString &) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printedFile);
        return printer;
    });

    // Ordering by id makes the test pick the same bill on each run over the same data.
    QSqlQuery seeded = db().exec(
        QStringLiteral("SELECT id, code FROM bill WHERE type_id = ? AND status > 0 ORDER BY id LIMIT 1"), {kSalesBill});
    ASSERT_TRUE(seeded.next());
    const qint64 billId = seeded.value(0).toLongLong();
    const QString code = seeded.value(1).toString();
    FormRoutes::inst().goBillForm(kSalesBill, {.billId = billId});
    GoodsBillForm *form = nullptr;
    // The cast gives null while another kind of tab is selected, which keeps the wait going. The
    // id and the goods lines are checked too, because a form can exist before its bill has been
    // loaded.
    EXPECT_EVENTUALLY((form = dynamic_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent())) &&
                      form->bm().id == billId && !form->bm().goodsList.isEmpty() && ToastHost::toasts().isEmpty());
    ASSERT_TRUE(form);

    QWidget *printButton = nullptr;
    EXPECT_EVENTUALLY((printButton = part("billPrintButton")) != nullptr);
    clickThroughWindow(printButton);
    PrintBillForm *window = nullptr;
    // The pages are read below, so the wait also lasts until the layout has finished.
    EXPECT_EVENTUALLY((window = qobject_cast<PrintBillForm *>(Routes::inst().navigatorKey()->top())) &&
                      window->preview() && !PrintModel::instance().layoutRunning());
    ASSERT_TRUE(window);
    // The demo firm's first sheet template of a sales bill, with the bill's lines on its pages.
    EXPECT_EQ(window->printTemplate().name, QStringLiteral("销售单（A4）"));
    EXPECT_GE(window->templateEntries().size(), 2);
    ASSERT_FALSE(window->preview()->pages().isEmpty());
    EXPECT_TRUE(window->previewBox()->isVisible());
    const QString picture = shot(root.get(), QStringLiteral("demo_print_bill"));
    EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();

    // The bill may already have print entries, so the count before the click is the base: with 2
    // entries before, 3 are expected after.
    const qint64 printsBefore =
        db().scalar(QStringLiteral("SELECT count(*) FROM bill_log WHERE bill_id = ? AND action_type = 'print'"),
                    {billId})
            .toLongLong();
    clickThroughWindow(window->printButton()->printNowButton());
    // A file can exist before anything has been written to it, so its size is checked as well.
    EXPECT_EVENTUALLY(QFile::exists(printedFile) && QFileInfo(printedFile).size() > 0);
    EXPECT_EQ(pdfInfo(printedFile, QStringLiteral("Title")), QStringLiteral("销售单 打印"));
    EXPECT_EQ(pdfInfo(printedFile, QStringLiteral("Pages")), QStringLiteral("1"));
    // The entry is made by the service and may come later than the file, so the query is repeated
    // until the count fits.
    EXPECT_EVENTUALLY_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM bill_log WHERE bill_id = ? AND action_type = 'print'"),
                    {billId})
            .toLongLong(),
        printsBefore + 1);

    // The same document saved as a file reads as the bill: its number and its goods.
    const QString savedFile = m_printed.filePath(QStringLiteral("saved.pdf"));
    // Answers the request for a file name with a fixed path, so no dialog waits for a user. The
    // function refers to a local of this test, which is why the seam is put back as soon as the
    // file is there.
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> { co_return savedFile; };
    click(window->printButton()->pdfButton());
    EXPECT_EVENTUALLY(QFile::exists(savedFile) && QFileInfo(savedFile).size() > 0);
    fileDialogSeam() = FileDialogSeam{};
    const QString text = pdfText(savedFile);
    EXPECT_TRUE(text.contains(code)) << text.toStdString();
    EXPECT_TRUE(text.contains(form->bm().goodsList.first()->name)) << text.toStdString();
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();

    // The one request belongs to the print above; a second would mean that saving the PDF had been
    // counted as a print.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/action/log")).size(), 1) << "saving logs nothing";

    click(window->closeButton());
    EXPECT_EVENTUALLY(qobject_cast<PrintBillForm *>(Routes::inst().navigatorKey()->top()) == nullptr);
}

} // namespace
