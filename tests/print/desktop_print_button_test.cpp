/*
 * Clicks the printer panel and the row of four output buttons, with print jobs going to PDF files
 * in a temporary folder. The fixture installs a list of made-up printers and a factory that
 * records each queue name and hands out a QPrinter writing to a numbered file, so a file appearing
 * is the sign that a job was printed. Dialogs open under m_root, where the tests find and answer
 * them. Of the four buttons, print-now alone remembers the printer and logs the bill at the test
 * server. A derived fixture adds a local SMTP server for the mail button.
 */
#include "model/model_fixture.h"

#include "print/desktop_print_button.h"
#include "print/qt_print_service.h"
#include "print/select_desktop_printer.h"
#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "support/eventually.h"
#include "support/loopback_mail.h"
#include "support/test_paths.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/choice_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// Handed to the row as its printer key, so the tests can read back or remove what the row stored.
const QString kKey = QStringLiteral("desktopBillPrinter");
// Followed through the row's outputs: the title inside the PDF, the print dialog's title, the
// proposed file name, the mail subject and the attachment name.
const QString kTitle = QStringLiteral("销售单 打印");

QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.drawText(QPointF(100, 100), QStringLiteral("销售单"));
    // Ending the painter finishes the document; before that the buffer does not hold a complete
    // PDF.
    p.end();
    return bytes;
}

// Asks the external pdfinfo tool, waiting up to ten seconds. The prefix "Title:" is six
// characters, so mid(6) leaves the padded value and trimmed() strips the padding. A missing tool
// or a document without a title gives an empty string, which cannot match kTitle.
QString pdfTitle(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(10000);
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return QString();
}

// Whether the widget, as drawn, has a pixel of the colour.
bool drawsIn(QWidget *w, const QColor &colour)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, so blended pixels at the edge of a letter do not count; one
            // pixel of the full colour is enough.
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// The url is built from the name, so a test can tell which printer a job went to: Counter prints
// on queue-Counter.
SystemPrinter printerNamed(const QString &name, bool isDefault = false, bool available = true)
{
    SystemPrinter p;
    p.url = QStringLiteral("queue-") + name;
    p.name = name;
    p.isDefault = isDefault;
    p.available = available;
    return p;
}

// The desktop backend with printers of the test's own; its prints go to PDF files.
class FilePrinters : public QtPrintService
{
public:
    // The list goes through sortedPrinters(), so the order in the chooser does not depend on the
    // order in which a test filled it.
    QList<SystemPrinter> printers() override { return sortedPrinters(list); }
    QList<SystemPrinter> list;
};

// Sets up the window, server, printers and row that the tests share. The size of queues also
// numbers the output files, so clearing it starts again at printed-1.pdf.
class DesktopPrintTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Removed here and in TearDown, so a printer remembered by one test does not reach the
        // next.
        Prefs::getInstance().remove(kKey);
        server.onJson("POST", "bill/action/log", ok());
        m_root = std::make_unique<QWidget>();
        m_root->resize(700, 400);
        auto *column = new QVBoxLayout(m_root.get());
        column->setContentsMargins(20, 10, 20, 10);
        m_root->show();
        // Dialogs are attached to this root, which is why chooser() and the other lookups search
        // below m_root.
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        // The real printer chooser; the other dialogs stay scripted.
        uiSeam().choose = [](const QString &title, const QList<UiChoice> &choices) {
            return ChoiceDialog::choose(title, choices);
        };
        // Deliberately out of order, with one default and one unavailable printer: the chooser is
        // expected to list Office, Counter and 仓库标签, and to leave Broken out.
        printers.list = {printerNamed(QStringLiteral("仓库标签")), printerNamed(QStringLiteral("Office"), true),
                         printerNamed(QStringLiteral("Broken"), false, false), printerNamed(QStringLiteral("Counter"))};
        // The service is a member of this fixture and is passed by pointer, so TearDown has to
        // uninstall it before the fixture is destroyed.
        PrintService::install(&printers);
        QtPrintService::setPrinterFactoryForTest([this](const QString &queue) {
            // Recorded before the file name is made, so the first job finds a size of 1 and writes
            // printed-1.pdf.
            queues << queue;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printedFile(queues.size()));
            return printer;
        });
    }

    void TearDown() override
    {
        // Dialogs a test left open are closed while the printers and the window still exist. The
        // events run afterwards so that whatever waited on a dialog can finish before those are
        // taken away.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        }
        QApplication::processEvents();
        // The factory lambda points into this fixture and must not outlive it.
        QtPrintService::setPrinterFactoryForTest({});
        PrintService::install(nullptr);
        fileDialogSeam() = FileDialogSeam{};
        m_root.reset();
        DialogEnv::setRoot(nullptr);
        Prefs::getInstance().remove(kKey);
        ModelFixture::TearDown();
    }

    QString printedFile(int n) const { return m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(n)); }

    // A bill id of nullopt makes the row a report's. The row becomes a child of m_root through the
    // layout, so it is destroyed with the window unless a test deletes it earlier.
    DesktopPrintButton *makeRow(std::optional<SystemPrinter> printer, std::optional<qint64> billId = 5)
    {
        DesktopPrintButton::Params p;
        p.printer = std::move(printer);
        // Counts each request for the document and reads pdf at that moment, so a test can change
        // pdf and click the same row again.
        p.buildPdf = [this]() -> QCoro::Task<std::optional<QByteArray>> {
            ++builds;
            std::optional<QByteArray> built = pdf; // a copy: co_return would move from the member
            co_return built;
        };
        p.title = kTitle;
        p.printerKey = kKey;
        p.onSelectPrinter = [this](const SystemPrinter &chosen) { told << chosen.name; };
        p.pageFormat = [] { return PrintPageFormat{595.28, 841.89, 20, 20, 15, 15}; };
        p.billId = billId;
        p.email = QStringLiteral("buyer@example.test");
        auto *row = new DesktopPrintButton(std::move(p));
        m_root->layout()->addWidget(row);
        QApplication::processEvents();
        return row;
    }

    // Searches afresh on each call, so null means that no chooser is open; the tests wait on this
    // both for its opening and for its closing.
    ChoiceDialog *chooser() const { return m_root->findChild<ChoiceDialog *>(); }
    QList<StandinServer::Request> logs() const { return server.requestsTo(QStringLiteral("bill/action/log")); }

    std::unique_ptr<QWidget> m_root;
    QTemporaryDir m_dir;
    FilePrinters printers;
    QStringList queues;
    QStringList told;
    int builds = 0;
    std::optional<QByteArray> pdf = onePagePdf();
};

// Follows the panel from its labels to the chooser and back. The choice reaches the owner through
// onSelect, while the panel goes on showing the old name until it is given a new one.
TEST_F(DesktopPrintTest, ThePanelShowsThePrinterAndAClickChoosesAmongTheAvailableOnes)
{
    std::optional<SystemPrinter> selected;
    auto *panel = new SelectDeskTopPrinter({.printerName = QStringLiteral("Counter"),
                                            .printCount = 3,
                                            .onSelect = [&](const SystemPrinter &p) { selected = p; }});
    m_root->layout()->addWidget(panel);
    auto *row = makeRow(printerNamed(QStringLiteral("Counter")));
    // The stretch takes up the spare height of the window, so it is not shared out between the
    // panel and the row.
    static_cast<QVBoxLayout *>(m_root->layout())->addStretch();
    QApplication::processEvents();
    EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("printerHeader"))->text(), "选择打印机");
    EXPECT_EQ(panel->countLabel()->text(), "本单已打印 3 次");
    EXPECT_TRUE(panel->countLabel()->isVisible());
    EXPECT_EQ(panel->printerButton()->valueText()->text(), "Counter");
    EXPECT_EQ(panel->printerButton()->height(), 40);
    EXPECT_EQ(row->printNowButton()->toolTip(), "按选择的打印机及纸张立即打印");
    EXPECT_EQ(row->dialogButton()->params().tooltip, "打开系统打印配置，再进行打印");
    EXPECT_EQ(row->pdfButton()->params().tooltip, "将打印内容输出到pdf文件");
    EXPECT_EQ(row->mailButton()->params().tooltip, "将pdf文件发送到对方邮箱");
    m_root->grab().save(artefactPath(QStringLiteral("desktop_printer_panel.png")));

    QTest::mouseClick(panel->printerButton()->valueArea(), Qt::LeftButton);
    ChoiceDialog *dialog = nullptr;
    // The assignment inside the condition is repeated at each check, so dialog holds the chooser
    // once the wait succeeds. The wait does not end the test when it fails, hence the ASSERT
    // before the pointer is used.
    EXPECT_EVENTUALLY((dialog = chooser()) != nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("choiceTitle"))->text(),
              "请选择已安装和连接好的本地或网络打印机...");
    QStringList names;
    for (const ChoiceButton *b : dialog->buttons())
        names << b->textLabel()->text();
    EXPECT_EQ(names, (QStringList{"Office", "Counter", "仓库标签"})) << "the default first, the unavailable left out";
    EXPECT_LT(dialog->buttons()[0]->textLabel()->x(), 20) << "no empty icon column before the names";
    EXPECT_FALSE(dialog->buttons()[0]->markIcon());
    ASSERT_NE(dialog->buttons()[1]->markIcon(), nullptr) << "the printer in use is marked";
    // The mark is more than an icon: the name of the printer in use is also drawn in the theme's
    // primary colour, and the other name is not.
    EXPECT_TRUE(drawsIn(dialog->buttons()[1]->textLabel(), currentTheme().dialog.primary));
    EXPECT_FALSE(drawsIn(dialog->buttons()[0]->textLabel(), currentTheme().dialog.primary));
    m_root->grab().save(artefactPath(QStringLiteral("desktop_printer_chooser.png")));
    QTest::mouseClick(dialog->buttons()[2], Qt::LeftButton);
    EXPECT_EVENTUALLY(selected.has_value());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->url, "queue-仓库标签");
    EXPECT_EQ(panel->printerButton()->valueText()->text(), "Counter") << "the owner redraws the panel";

    // Dismissed: nothing is chosen. A report's panel has no count line; no name shows the hint.
    selected.reset();
    panel->setPrintCount(std::nullopt);
    panel->setPrinterName(std::nullopt);
    EXPECT_FALSE(panel->countLabel()->isVisible());
    EXPECT_EQ(panel->printerButton()->valueText()->text(), "点击选择打印机");
    QTest::mouseClick(panel->printerButton()->valueArea(), Qt::LeftButton);
    EXPECT_EVENTUALLY(chooser() != nullptr);
    // The key goes to the focused widget, or to the window when nothing has the focus, because a
    // key event needs a real target.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_root.get(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(chooser() == nullptr);
    EXPECT_FALSE(selected);
}

// The same click runs for a bill and for a report. Both print, store the printer and report it;
// only the bill sends a log request.
TEST_F(DesktopPrintTest, PrintNowPrintsOnTheRememberedPrinterWithoutADialogAndLogsABillOnly)
{
    struct Case
    {
        const char *name;
        std::optional<qint64> billId;
        int logs;
    };
    for (const Case &c : {Case{"a bill", 5, 1}, Case{"a report", std::nullopt, 0}}) {
        SCOPED_TRACE(c.name);
        // The cases share the server and the lists, so both start empty. Clearing queues also
        // makes the second case write printed-1.pdf again.
        server.clearRequests();
        queues.clear();
        told.clear();
        seam->toasts.clear();
        const SystemPrinter remembered = printerNamed(QStringLiteral("Counter"));
        auto *row = makeRow(remembered, c.billId);
        QTest::mouseClick(row->printNowButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(QFile::exists(printedFile(1)));
        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(queues, QStringList{"queue-Counter"});
        EXPECT_EQ(pdfTitle(printedFile(1)), kTitle);
        // The whole printer is stored as JSON, not just its name, and this happens even though the
        // row was already given that printer.
        EXPECT_EQ(Prefs::getInstance().getObject(kKey), std::optional<Json>(remembered.toJson()));
        EXPECT_EQ(told, QStringList{"Counter"});
        ASSERT_FALSE(seam->toasts.isEmpty());
        EXPECT_EQ(seam->toasts.back().message, "正在打印...");
        EXPECT_EVENTUALLY_EQ(int(logs().size()), c.logs);
        if (c.logs) {
            EXPECT_EQ(logs()[0].bodyJson(),
                      (Json{{"bill_id", 5}, {"action_type", "print"}, {"action_name", "电脑端单据打印"}}));
        }
        delete row;
        // The next case waits for this same file to appear; a leftover would end that wait before
        // anything was printed.
        QFile::remove(printedFile(1));
    }
}

// The print is awaited: the bill is logged only once the printing system took the job. A printer
// that will not start says why, and the bill is not counted as printed.
TEST_F(DesktopPrintTest, PrintNowLogsOnlyAPrintThePrintingSystemTook)
{
    // Takes the place of the factory from SetUp. For Jammed the output path lies in a folder that
    // does not exist, so the printer cannot open its file and the job fails to start.
    QtPrintService::setPrinterFactoryForTest([this](const QString &queue) {
        queues << queue;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // A queue that cannot take the job: its output goes nowhere.
        printer->setOutputFileName(queue == u"queue-Jammed" ? m_dir.filePath(QStringLiteral("missing/dir/out.pdf"))
                                                           : printedFile(queues.size()));
        return printer;
    });
    auto *jammed = makeRow(printerNamed(QStringLiteral("Jammed")), 5);
    QTest::mouseClick(jammed->printNowButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(seam->tips, QStringList{QStringLiteral("打印失败：打印机无法开始打印")});
    EXPECT_EQ(queues, QStringList{"queue-Jammed"});
    // Gives a late log request some time to arrive before the log is expected to be empty.
    QTest::qWait(50);
    EXPECT_TRUE(logs().isEmpty()) << "a print the printer refused is not counted";

    // A print taken is logged.
    auto *counter = makeRow(printerNamed(QStringLiteral("Counter")), 5);
    QTest::mouseClick(counter->printNowButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(int(logs().size()), 1);
    // The refused job took the first place in queues, so the accepted one is number 2.
    EXPECT_TRUE(QFile::exists(printedFile(2)));
    // Still the one message from the refused job; the accepted print adds none.
    EXPECT_EQ(seam->tips.size(), 1);
    delete jammed;
    delete counter;
}

// The first click has to ask, and the answer is printed on, stored and kept by the row. A second
// click on the same row goes straight to the printer.
TEST_F(DesktopPrintTest, WithoutAPrinterPrintNowAsksOnceAndThenKeepsTheChosenOne)
{
    auto *row = makeRow(std::nullopt);
    QTest::mouseClick(row->printNowButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(chooser() != nullptr);
    ASSERT_NE(chooser(), nullptr);
    for (const ChoiceButton *b : chooser()->buttons())
        EXPECT_FALSE(b->markIcon()) << "no printer is in use yet";
    // The default printer comes first, so button 0 is Office.
    QTest::mouseClick(chooser()->buttons()[0], Qt::LeftButton);
    EXPECT_EVENTUALLY(QFile::exists(printedFile(1)));
    EXPECT_EQ(queues, QStringList{"queue-Office"});
    EXPECT_EQ(Prefs::getInstance().getObject(kKey), std::optional<Json>(printerNamed("Office", true).toJson()));
    EXPECT_EQ(told, QStringList{"Office"});

    QTest::mouseClick(row->printNowButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(QFile::exists(printedFile(2)));
    EXPECT_EQ(chooser(), nullptr) << "asked only once";
    // Each of the two prints logs the bill, which is number 5 by default here.
    EXPECT_EVENTUALLY_EQ(int(logs().size()), 2);

    // A dismissed chooser ends it: nothing built, stored, printed or logged.
    Prefs::getInstance().remove(kKey);
    // The first row has kept Office, so a new row is needed, along with the removed preference, to
    // be asked again.
    auto *fresh = makeRow(std::nullopt);
    builds = 0;
    QTest::mouseClick(fresh->printNowButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(chooser() != nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_root.get(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(chooser() == nullptr);
    QApplication::processEvents();
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey));
    // The two jobs from the first half; the dismissed chooser added none.
    EXPECT_EQ(queues.size(), 2);
    EXPECT_EQ(logs().size(), 2);
}

// A failed build (nullopt) and an empty document are treated alike. The four buttons still ask for
// the document, then stop before any dialog, print job or request.
TEST_F(DesktopPrintTest, ADocumentWithoutPagesIsNeitherPrintedSavedMailedNorLogged)
{
    int saveAsked = 0;
    // Returns a usable path, so a button that did ask would go on to save, and the counter shows
    // whether it asked at all.
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> {
        ++saveAsked;
        co_return m_dir.filePath(QStringLiteral("saved.pdf"));
    };
    int mailAsked = 0;
    SysEmail::hooks().mailDialog = [&](const MailDraft &, QObject *) -> QCoro::Task<QString> {
        ++mailAsked;
        co_return QString();
    };
    auto *row = makeRow(printerNamed(QStringLiteral("Counter")));
    for (const auto &[name, built] : QList<std::pair<const char *, std::optional<QByteArray>>>{
             {"no bytes", std::nullopt}, {"empty", QByteArray()}}) {
        SCOPED_TRACE(name);
        // The row reads pdf when a button is clicked, so one row serves both cases.
        pdf = built;
        builds = 0;
        for (QWidget *button :
             QList<QWidget *>{row->printNowButton(), row->dialogButton(), row->pdfButton(), row->mailButton()})
            QTest::mouseClick(button, Qt::LeftButton);
        // One build per button shows that the clicks were acted on, so the absences checked below
        // mean that each button stopped after building. The events then run once more to let a
        // following step show itself.
        EXPECT_EVENTUALLY_EQ(builds, 4);
        QApplication::processEvents();
        EXPECT_TRUE(queues.isEmpty());
        EXPECT_EQ(m_root->findChild<QPrintDialog *>(), nullptr);
        EXPECT_EQ(saveAsked, 0);
        EXPECT_EQ(mailAsked, 0);
        EXPECT_TRUE(logs().isEmpty());
    }
    // The mail hook refers to local variables of this test and TearDown does not reset it, so it
    // is cleared here.
    SysEmail::hooks() = SysEmail::Hooks{};
}

TEST_F(DesktopPrintTest, TheDialogAndPdfButtonsOutputTheDocumentAndNeverLog)
{
    auto *row = makeRow(printerNamed(QStringLiteral("Counter")));
    QTest::mouseClick(row->dialogButton(), Qt::LeftButton);
    QPrintDialog *dialog = nullptr;
    // A print dialog that exists but is not yet shown does not count, because its button is
    // clicked next.
    EXPECT_EVENTUALLY((dialog = m_root->findChild<QPrintDialog *>()) != nullptr && dialog->isVisible());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), kTitle);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QPushButton *print = nullptr;
    for (QAbstractButton *b : buttons->buttons()) {
        // Picked by role and not by text, so the wording of the button does not matter.
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            print = qobject_cast<QPushButton *>(b);
    }
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    // Printing from the dialog also ends in a file named by the test's factory, so the result is
    // checked in the same way as for print-now.
    EXPECT_EVENTUALLY(QFile::exists(printedFile(1)));
    EXPECT_EQ(pdfTitle(printedFile(1)), kTitle);

    QStringList proposed;
    const QString saveTo = m_dir.filePath(QStringLiteral("saved.pdf"));
    // Records the proposed name but answers with a path of its own, so the name and the written
    // file are checked separately.
    fileDialogSeam().saveFile = [&](QString, QString name, QString) -> QCoro::Task<QString> {
        proposed << name;
        co_return saveTo;
    };
    QTest::mouseClick(row->pdfButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(QFile::exists(saveTo));
    EXPECT_EQ(proposed, QStringList{kTitle + ".pdf"});
    QFile saved(saveTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), *pdf);

    // Lets anything still queued run before the absence of a log request and of a stored printer
    // is checked.
    QApplication::processEvents();
    EXPECT_TRUE(logs().isEmpty());
    EXPECT_TRUE(Prefs::getInstance().getObject(kKey) == std::nullopt) << "only 立即打印 remembers a printer";
}

// Adds a local SMTP server to the print fixture, so the mail button can be followed up to the
// message received. The server is started once for the suite and prepared anew for each test.
class DesktopPrintMailTest : public DesktopPrintTest
{
protected:
    static void SetUpTestSuite() { LoopbackMail::startSuite(); }
    static void TearDownTestSuite() { LoopbackMail::stopSuite(); }
    void SetUp() override
    {
        DesktopPrintTest::SetUp();
        // Comes after the base SetUp and uses its temporary folder. If the server is not running,
        // the test body is skipped.
        ASSERT_TRUE(LoopbackMail::setUp(m_dir.path())) << "the SMTP test server did not start";
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, while the base fixture is still whole.
        LoopbackMail::tearDown();
        DesktopPrintTest::TearDown();
    }
    static LoopbackSmtp &smtp() { return LoopbackMail::smtp(); }
};

// Goes from the mail button through the prefilled dialog to the message the SMTP server received,
// and compares the attachment with the document byte for byte.
TEST_F(DesktopPrintMailTest, TheMailCarriesTheDocumentAsTitleDotPdf)
{
    auto *row = makeRow(printerNamed(QStringLiteral("Counter")));
    QTest::mouseClick(row->mailButton(), Qt::LeftButton);
    SendEmailDialog *dialog = nullptr;
    EXPECT_EVENTUALLY((dialog = m_root->findChild<SendEmailDialog *>()) != nullptr && dialog->isVisible());
    ASSERT_NE(dialog, nullptr);
    const auto edits = dialog->findChildren<QLineEdit *>();
    // The fields are told apart by position, address first and subject second, so their number is
    // checked before they are indexed.
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "buyer@example.test");
    EXPECT_EQ(edits[1]->text(), kTitle);
    QPushButton *send = nullptr;
    for (auto *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("发送邮件"))
            send = b;
    }
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    // Sending goes on after the click returns, so the message is read only once the server has
    // one.
    EXPECT_EVENTUALLY(!smtp().received().isEmpty());
    const Json m = smtp().message(1);
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m["rcpt_tos"], Json::array({"buyer@example.test"}));
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()), kTitle + ".pdf");
    // The attachment comes back as base64 text inside JSON and is decoded before it is compared.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), *pdf);
    // Mailing a bill does not count as printing it, so no log request is sent.
    EXPECT_TRUE(logs().isEmpty());
}

} // namespace
