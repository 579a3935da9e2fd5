/*
 * Walks the road from the bill centre's list to paper and to a file: the list is opened from the
 * left menu, its print button opens the report window, and the window's table, preview, direct
 * print and PDF export are checked in turn. The fixture replaces the printer and the save dialog,
 * so both outputs land as PDF files in a temporary folder and the requested queue and file name
 * are recorded. The files are then read back with the command line programs pdfinfo and pdftotext,
 * which have to be installed. Page counts are compared with the document the window itself last
 * made.
 */
#include "app/demo_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/home/left_menu_widget.h"
#include "model/firm.h"
#include "print/desktop_print_button.h"
#include "print/pdf_preview.h"
#include "print/print_report_form.h"
#include "print/qt_print_service.h"
#include "support/eventually.h"
#include "util/font_util.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Matched against the "group" property of the left menu's buttons.
constexpr int kBillsGroup = 7;

// Waits at most 30 seconds. A program that cannot be started yields an empty string, which the
// callers see as no match.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The multiline option lets ^ match at the start of each line of the output: "Pages:          3"
// gives 3. A missing or unfinished file gives 0, so the call can be polled.
int pagesOf(const QString &path)
{
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    const auto m = pages.match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Width and height in points as pdfinfo words them: "Page size:      595 x 842 pts (A4)" gives
// "595 x 842".
QString pageSizeOf(const QString &path)
{
    static const QRegularExpression size(QStringLiteral(R"(^Page size:\s+([\d.]+ x [\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    const auto m = size.match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The demo firm's administrator prints the bill centre's list: the report print window previews it,
// prints it on the remembered printer at once and saves it as a PDF file.
class ReportPrintRoadTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        SystemPrinter printer;
        // The url, not the name, is what the printer factory below receives as its queue.
        printer.url = QStringLiteral("office-queue");
        printer.name = QStringLiteral("Office");
        Prefs::getInstance().putObject(PrintReportForm::printerKey.toString(), printer.toJson());
        // Stands in for a real device: the queue asked for is noted and the pages go into a PDF
        // file. The function holds this fixture's pointer, so TearDown has to take it out again.
        QtPrintService::setPrinterFactoryForTest([this](const QString &queue) {
            queues << queue;
            auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
            device->setOutputFormat(QPrinter::PdfFormat);
            device->setOutputFileName(printedFile());
            return device;
        });
        // Answers at once with a fixed path, as if the user had accepted, and keeps the name the
        // program proposed.
        fileDialogSeam().saveFile = [this](QString, QString proposed, QString) -> QCoro::Task<QString> {
            proposedNames << proposed;
            co_return savedFile();
        };
    }
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        QtPrintService::setPrinterFactoryForTest({});
        Prefs::getInstance().remove(PrintReportForm::printerKey.toString());
        DemoFixture::TearDown();
    }

    QString printedFile() const { return m_dir.filePath(QStringLiteral("printed.pdf")); }
    QString savedFile() const { return m_dir.filePath(QStringLiteral("saved.pdf")); }

    // The bill centre with every bill, from the left menu, loaded.
    BillListForm *openBillCentre()
    {
        auto *menu = part<LeftMenuWidget>("leftMenu");
        EXPECT_TRUE(menu);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded by
        // EXPECT and the null return ends the walk.
        if (!menu)
            return nullptr;
        // The group buttons share one object name; the visible one with the right group number is
        // pressed.
        for (auto *button : menu->findChildren<ExIconButton *>(QStringLiteral("menuGroup")))
            if (button->isVisible() && button->property("group").toInt() == kBillsGroup) {
                click(button);
                break;
            }
        EXPECT_EVENTUALLY(menu->shownPanel() != nullptr);
        QWidget *panel = menu->shownPanel();
        auto *all = panel ? panel->findChild<ExIconButton *>(QStringLiteral("bill_all")) : nullptr;
        EXPECT_TRUE(all);
        if (!all)
            return nullptr;
        click(all);
        // The list opens as a tab inside the main window, so it is found through the tab
        // controller and not as the top route.
        EXPECT_EVENTUALLY(dynamic_cast<BillListForm *>(FormRoutes::formTabController().selectedContent()));
        auto *list = dynamic_cast<BillListForm *>(FormRoutes::formTabController().selectedContent());
        // The test reads the first row right away, so the grid must be initialised, done loading
        // and not empty.
        if (list)
            EXPECT_EVENTUALLY(list->gridCtrl().isInit && !list->gridCtrl().isLoading() &&
                              !list->gridCtrl().rows().empty())
                << "the list shows no bills";
        return list;
    }

    // Null unless the print window is the top route, which serves to wait for its opening and for
    // its closing.
    static PrintReportForm *printWindow()
    {
        return qobject_cast<PrintReportForm *>(Routes::inst().navigatorKey()->top());
    }

    // Made anew for each test and removed with the fixture, so a file found in it was written by
    // the running test.
    QTemporaryDir m_dir;
    QStringList queues;
    QStringList proposedNames;
};

} // namespace

TEST_F(ReportPrintRoadTest, TheBillCentrePrintsItsListAsAReport)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    BillListForm *list = openBillCentre();
    ASSERT_TRUE(list);
    const size_t rows = list->gridCtrl().rows().size();
    // A bill number the list shows, to be found in the document.
    const DataRowPtr first = list->gridCtrl().rows().front();
    const DataCell *codeCell = first->cell(QStringLiteral("code"));
    ASSERT_TRUE(codeCell);
    const QString billCode = codeCell->value().toString();
    ASSERT_FALSE(billCode.isEmpty());

    auto *print = part<ExIconButton>("billListPrint");
    ASSERT_TRUE(print);
    click(print);
    EXPECT_EVENTUALLY(printWindow() != nullptr);
    PrintReportForm *form = printWindow();
    ASSERT_TRUE(form);
    // The total row is not counted: 3 bills give 3 here, although a total row ends textRows.
    EXPECT_EQ(form->table().dataRowCount(), int(rows));
    EXPECT_TRUE(form->table().textRows.front().contains(billCode));
    // The list shows its sums: the table ends with the total row.
    EXPECT_TRUE(form->table().hasTotalRow);
    EXPECT_EQ(form->table().textRows.back().front(), QStringLiteral("合计"));
    ASSERT_TRUE(form->printer());
    EXPECT_EQ(form->printer()->name, QStringLiteral("Office"));
    EXPECT_EVENTUALLY(form->preview() != nullptr);
    ASSERT_TRUE(form->preview());
    // The preview draws its pages only after this delay, and the clock does not move by itself.
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    EXPECT_EVENTUALLY(!form->preview()->pages().isEmpty() && !form->preview()->rastering());
    ASSERT_TRUE(form->lastPdf());
    EXPECT_EQ(form->preview()->pages().size(), form->lastPdf()->pageCount);
    EXPECT_FALSE(form->cutNotice()->isVisible());
    const QString picture = shot(root.get(), QStringLiteral("report_print_window"));
    EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();

    // "立即打印" goes to the remembered printer without a dialog.
    ASSERT_TRUE(form->printButtons());
    click(form->printButtons()->printNowButton());
    // The size is asked first, so pdfinfo runs only once there is something to read; a
    // half-written file counts 0 pages and the wait goes on.
    EXPECT_EVENTUALLY(QFileInfo(printedFile()).size() > 0 && pagesOf(printedFile()) > 0);
    // One entry exactly: the document went out once, to the remembered queue.
    EXPECT_EQ(queues, QStringList{QStringLiteral("office-queue")});
    EXPECT_EQ(pagesOf(printedFile()), form->lastPdf()->pageCount);
    // A4 upright, 210 x 297 mm, in whole points.
    EXPECT_EQ(pageSizeOf(printedFile()), QStringLiteral("595 x 842"));

    // Saved as a PDF file, the document reads back with its title and the footer of the logged-in
    // user.
    const QList<DialogRoute *> before = DialogRoute::openRoutes();
    click(form->printButtons()->pdfButton());
    EXPECT_EVENTUALLY(QFileInfo(savedFile()).size() > 0);
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("单据列表.pdf")});
    EXPECT_EQ(pagesOf(savedFile()), form->lastPdf()->pageCount);
    // The "-" makes pdftotext write to its standard output, which run returns.
    const QString text = run(QStringLiteral("pdftotext"), {savedFile(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("单据列表"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("制单人：") + Firm::data.userName)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("页码：1/%1").arg(form->lastPdf()->pageCount))) << text.toStdString();
    // The message that the file was written goes; the print window stays.
    for (auto *route : DialogRoute::openRoutes())
        if (!before.contains(route))
            route->close();
    // The closed message has to be gone before the print window is looked up as the top route.
    QApplication::processEvents();

    // The back button closes the window and leaves the list as it was.
    ASSERT_EQ(printWindow(), form);
    click(part<ExIconButton>("printReportBack"));
    EXPECT_EVENTUALLY(printWindow() == nullptr);
    EXPECT_EQ(list->gridCtrl().rows().size(), rows);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
