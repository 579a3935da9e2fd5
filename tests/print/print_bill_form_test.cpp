#include "forms/bill/bill_form_fixture.h"

#include "model/bill/bm.h"
#include "model/print_model.h"
#include "print/desktop_other_print_set.h"
#include "print/desktop_print_button.h"
#include "print/print_bill_form.h"
#include "print/print_bill_pdf.h"
#include "print/template/print_edit_template_page.h"
#include "print/template/print_select_template_page.h"
#include "print/qt_print_service.h"
#include "print/select_desktop_printer.h"
#include "print/select_print_paper.h"
#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "support/eventually.h"
#include "support/loopback_mail.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// The printer is stored under this key as the JSON of a SystemPrinter, so tests plant one with
// putObject before they open the window.
const QString kPrinterKey = QStringLiteral("desktopBillPrinter");
const QString kTemplateKey = QStringLiteral("selectBillTemplateId");
constexpr qint64 kBillId = 77;
// This number reaches the server as bill_type_id=4 and shows up in the title the tests expect,
// "单据4 打印".
constexpr qint64 kSalesType = 4;
// Papers of the table: a roll, the two sheets.
constexpr qint64 kRoll80 = 1;
// These values are both the page_type on the wire and the index into PAGE_TYPES(), so
// PAGE_TYPES()[kA5] is the paper of a template answered with page_type 3.
constexpr qint64 kA5 = 3;
constexpr qint64 kA4 = 4;

// A template of the sales bill as the detail answers it: one text row with the bill's number.
Json templateDetail(qint64 id, qint64 pageType, const char *name, double margin = 12, bool landscape = false)
{
    const Json code{{"type", "field"}, {"entity", "bill"}, {"key", "code"},   {"ex_value", "单号："},
                    {"style", "普通文本"}, {"align", 0},         {"flex_value", 1}};
    const Json row{{"row_type", "text"}, {"first_row_height", 0}, {"field", Json::array({code})}};
    // One margin value goes to all four sides, so checking a single side such as mTop == 12 shows
    // that the template's values reached the paper. The row is what the editor test later counts
    // as its one row tile.
    return Json{{"id", id},
                {"name", name},
                {"bill_type_id", "4"},
                {"page_type", pageType},
                {"page_width", 210},
                {"print_type", 1},
                {"page_div", 1},
                {"margin_left", margin},
                {"margin_right", margin},
                {"margin_top", margin},
                {"margin_bottom", margin},
                {"landscape", landscape},
                {"page_no", 0},
                {"row", Json::array({row})}};
}

// The short form used in lists: it has no margins or rows, so the window has to fetch the detail
// before it can lay anything out.
Json listEntry(qint64 id, qint64 pageType, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"page_type", pageType}, {"bill_type_id", "4"}};
}

// Reads one value from the output of the pdfinfo tool, whose lines look like "Pages: 1"; asking
// for "Pages" gives "1". The result is empty if the tool does not start, takes longer than ten
// seconds or prints no such key.
QString pdfInfo(const QString &path, const QString &key)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(10000);
    // The colon is part of the match, so a key does not match a longer one that merely begins with
    // it: "Page" would not find the "Pages:" line.
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// The url and the name differ on purpose: "Counter" is what the panel shows, while "queue-Counter"
// is what the printer factory is given, so a test can tell which of the two was used to print.
SystemPrinter printerNamed(const QString &name)
{
    SystemPrinter p;
    p.url = QStringLiteral("queue-") + name;
    p.name = name;
    return p;
}

// The desktop backend with one printer of the test's own; its prints go to PDF files.
class FilePrinters : public QtPrintService
{
public:
    QList<SystemPrinter> printers() override { return {printerNamed(QStringLiteral("Counter"))}; }
};

// The print window of a sales bill over the work area, the templates served by the stand-in: the
// list from `list`, each detail from `details` by its id.
class PrintBillFormTest : public BillFormFixture
{
protected:
    // The base fixture comes first because the server and seam used below belong to it. The paper
    // table and font settings are saved before a window can write to them, and the preferences are
    // removed so that no earlier test decides the template or the printer.
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_papers = PAGE_TYPES();
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        for (const QString &key : {kPrinterKey, kTemplateKey, QStringLiteral("desktopFontSize"),
                                   QStringLiteral("englishCharScale")})
            Prefs::getInstance().remove(key);
        // Most tests need the right to edit templates; those about its absence switch it off
        // themselves.
        Firm::data.modifyTemplate = true;
        bill = std::make_unique<BM>();
        bill->id = kBillId;
        bill->typeId = kSalesType;
        bill->code = QStringLiteral("XS-0077");
        bill->printCount = 2;
        bill->customer.id = 3;
        bill->customer.email = QStringLiteral("buyer@example.test");
        // The handler reads the list when a request arrives, not now. A test can therefore change
        // the list while the window is open, and the next reload gets the new state.
        server.on("GET", "other/template/prt/list", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(ok(Json(list)));
        });
        server.on("GET", "other/template/prt/detail", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("template_id")).toLongLong();
            // An id without a detail gets an error reply. Removing an entry from the details is
            // how a test makes a listed template fail to load.
            if (!details.contains(id))
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "模板不存在"}});
            return StandinServer::Reply::json(ok(details.value(id)));
        });
        // These replies are fixed and change nothing in the list or details. After a save or a
        // delete, a test that wants a different reload has to edit the list by hand.
        server.onJson("PUT", "other/template/prt/update", ok(nullptr));
        server.onJson("DELETE", "other/template/prt/list", ok(nullptr));
        server.onJson("POST", "bill/action/log", ok(nullptr));
        // The service is installed as a plain pointer while the fixture keeps ownership, so it
        // must be uninstalled in TearDown before this object goes away.
        printers = std::make_unique<FilePrinters>();
        PrintService::install(printers.get());
        QtPrintService::setPrinterFactoryForTest([this](const QString &queue) {
            // The queue is recorded before the file is named, so the count already includes this
            // print: the first goes to printed-1.pdf, the second to printed-2.pdf.
            queues << queue;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printedFile(int(queues.size())));
            return printer;
        });
    }

    void TearDown() override
    {
        // The factory captures this fixture and the service is owned by it, so both are detached
        // before anything else is taken down.
        QtPrintService::setPrinterFactoryForTest({});
        PrintService::install(nullptr);
        // Tests put lambdas here that refer to their own local variables, which are gone by now.
        fileDialogSeam() = FileDialogSeam{};
        BillFormFixture::TearDown();
        // The bill is dropped after the base teardown, so it still exists while a window that a
        // test left open is being cleared away.
        bill.reset();
        // Choosing a template writes margins, division and orientation into this global table;
        // without the restore the next test would start from them.
        PAGE_TYPES() = m_papers;
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        for (const QString &key : {kPrinterKey, kTemplateKey, QStringLiteral("desktopFontSize"),
                                   QStringLiteral("englishCharScale")})
            Prefs::getInstance().remove(key);
    }

    // A list of the templates with the given papers; template i has id 10 + i.
    void serveTemplates(const QList<qint64> &papers)
    {
        // Both containers are refilled together so that each listed id has a detail. For {kRoll80,
        // kA4, kA5} the ids are 10, 11 and 12, named 模板10 to 模板12.
        list.clear();
        details.clear();
        for (qsizetype i = 0; i < papers.size(); ++i) {
            const qint64 id = 10 + i;
            const std::string name = "模板" + std::to_string(id);
            list << listEntry(id, papers[i], name.c_str());
            details.insert(id, templateDetail(id, papers[i], name.c_str()));
        }
    }

    // Gives the print window only while it is the top screen. Null can therefore mean closed, not
    // yet open or covered by another screen, and form() == f is how tests see that the editor or
    // gallery has gone.
    static PrintBillForm *form()
    {
        RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav ? qobject_cast<PrintBillForm *>(nav->top()) : nullptr;
    }

    template <class Screen> static Screen *topScreen()
    {
        RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav ? qobject_cast<Screen *>(nav->top()) : nullptr;
    }

    // Opens the window as the bill forms do and waits for it.
    PrintBillForm *openForm()
    {
        // The result of the route is dropped, so the window is picked up through form() once it is
        // on top. The expectation does not stop the test, hence the callers' own null checks.
        FormRoutes::inst().to(new PrintBillForm(*bill), ToOptions{.maxWindow = true}); // not awaited
        EXPECT_EVENTUALLY(form() != nullptr && form()->isVisible());
        return form();
    }

    // Opens the window and waits until the template has been laid out and shown.
    PrintBillForm *openShown()
    {
        // Use this only when a template can load. With an empty list no preview appears and the
        // wait below would fail, which is why that test calls openForm.
        PrintBillForm *f = openForm();
        if (!f)
            return nullptr;
        // Both conditions are needed: an idle model alone is also true before the first layout has
        // begun, and a preview alone may be about to be replaced.
        EXPECT_EVENTUALLY(f->preview() != nullptr && !PrintModel::instance().layoutRunning());
        return f;
    }

    // Goes through the real close button, since closing is also when a changed page setup is sent.
    // It does nothing if another screen is on top.
    void closeForm()
    {
        if (!form())
            return;
        click(form()->closeButton());
        EXPECT_EVENTUALLY(form() == nullptr);
        // Runs the pending deleteLater calls now, so that remains of this window do not linger
        // into the next one a loop opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The method matters because one path serves several actions: other/template/prt/list is read
    // with GET, saved with PUT and deleted with DELETE. Requests count from the last
    // clearRequests.
    QList<StandinServer::Request> sent(const char *method, const char *path) const
    {
        QList<StandinServer::Request> out;
        for (const StandinServer::Request &r : server.requestsTo(QString::fromLatin1(path)))
            if (r.method == QLatin1String(method))
                out << r;
        return out;
    }

    // Holds the print model as another layout run would, until the value is reset.
    static std::optional<PrintLayoutTurn> holdLayout()
    {
        // A QCoro task runs at once up to its first real wait. If the model is free, the turn is
        // already in held when the lambda call returns; if it is busy, held is still empty and the
        // check reports it.
        std::optional<PrintLayoutTurn> held;
        (void)[](std::optional<PrintLayoutTurn> &into) -> QCoro::Task<void> {
            into = co_await PrintModel::instance().takeLayoutTurn();
        }(held);
        EXPECT_TRUE(held.has_value()) << "the model was busy";
        return held;
    }

    QString printedFile(int n) const { return m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(n)); }

    // Toasts pile up in the seam, so clear them before waiting for a message that may have been
    // shown earlier in the same test.
    bool toasted(const QString &message) const
    {
        for (const auto &t : seam->toasts)
            if (t.message == message)
                return true;
        return false;
    }

    static QString artefact(const QString &name) { return artefactPath(name + QStringLiteral(".png")); }

    std::unique_ptr<BM> bill;
    // The server's state as the tests see it: the handlers set up above answer from these two
    // containers.
    QList<Json> list;
    QMap<qint64, Json> details;
    std::unique_ptr<FilePrinters> printers;
    // One entry per printer the factory made, so an empty list proves that nothing was sent to a
    // printer.
    QStringList queues;
    QTemporaryDir m_dir;
    // The process-wide values found by SetUp, kept for TearDown to put back.
    QList<PrintPageType> m_papers;
    double m_fontSize = 0;
    double m_charScale = 0;
};

// The round cross closes the window wherever its face is pressed, its upper part under the
// window's title strip included, and Esc closes the window too; the strip still drags the main
// window beside the cross.
TEST_F(PrintBillFormTest, TheCloseCrossTakesClicksOverItsWholeFaceAndEscCloses)
{
    serveTemplates({kA4});
    struct Row
    {
        const char *name;
        int fromTop; // where the press lands, down the cross's face
    };
    // The offsets run from the cross's upper edge to near its lower one, and the check below makes
    // sure that the lowest still lies on its face.
    for (const Row &row : {Row{"top edge", 2}, Row{"under the strip", 20}, Row{"centre", 25}, Row{"bottom edge", 47}}) {
        SCOPED_TRACE(row.name);
        PrintBillForm *f = openShown();
        ASSERT_NE(f, nullptr);
        ExIconButton *cross = f->closeButton();
        QWidget *window = f->window();
        const QPoint at = cross->mapTo(window, QPoint(cross->width() / 2, row.fromTop));
        ASSERT_LT(row.fromTop, cross->height());
        // The click goes to the native window, not to the cross, so Qt decides which widget lies
        // on top at that point. A click sent straight to the cross would succeed even if the title
        // strip covered it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EVENTUALLY(form() == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PrintBillForm *f = openShown();
    ASSERT_NE(f, nullptr);
    QWidget *window = f->window();
    // A press on the strip away from the cross and the title drags: the window moves, nothing closes.
    const QPoint start = window->pos();
    // Half the window's width is far from the cross, and 20 pixels down is the height at which the
    // cross was pressed in the second row, so the same strip is shown both to drag and to let the
    // cross through.
    const QPoint strip = f->mapTo(window, QPoint(f->width() / 2, 20));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, strip);
    QTest::mouseMove(window->windowHandle(), strip + QPoint(40, 30));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, strip + QPoint(40, 30));
    EXPECT_NE(window->pos(), start);
    EXPECT_EQ(form(), f);
    window->move(start);

    // Key presses normally go to the focused widget, so Esc is tried from there; the form itself
    // is the target when nothing has the focus.
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : f, Qt::Key_Escape);
    EXPECT_EVENTUALLY(form() == nullptr);
}

// The rule has three steps: the remembered id if it is in the list, else the first template on a
// sheet, else the first of all. With papers {roll, A5, A4} and 99 remembered, 99 is not listed and
// 10 is a roll, so 11 is loaded.
TEST_F(PrintBillFormTest, TheTemplateToLoadIsTheRememberedOneOfTheListElseTheFirstSheet)
{
    struct Case
    {
        const char *name;
        QList<qint64> papers;
        std::optional<qint64> remembered;
        qint64 loaded;
    };
    const Case cases[] = {
        {"the remembered one", {kRoll80, kA4, kA5}, 12, 12},
        {"remembered of another bill type", {kRoll80, kA5, kA4}, 99, 11},
        {"nothing remembered", {kA4, kA5}, std::nullopt, 10},
        {"rolls only", {kRoll80, 0}, 99, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveTemplates(c.papers);
        if (c.remembered)
            Prefs::getInstance().putInt(kTemplateKey, *c.remembered);
        else
            Prefs::getInstance().remove(kTemplateKey);
        // Cleared before the window opens, so the single detail request counted below belongs to
        // this case and shows that no other template was fetched on the way.
        server.clearRequests();
        PrintBillForm *f = openShown();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->printTemplate().id, std::optional<qint64>(c.loaded));
        const auto detail = sent("GET", "other/template/prt/detail");
        ASSERT_EQ(detail.size(), 1);
        EXPECT_EQ(queryOf(detail[0]), QStringList{QStringLiteral("template_id=%1").arg(c.loaded)});
        EXPECT_EQ(queryOf(sent("GET", "other/template/prt/list").value(0)), QStringList{"bill_type_id=4"});
        // The paper of the template took its page setup, and the panel shows it.
        const qint64 paper = c.papers[c.loaded - 10];
        // The addresses are compared: the form works on the entry of the global table itself, not
        // on a copy. For the first case, template 12 is at index 2 of the papers, which is kA5.
        EXPECT_EQ(f->currPageType(), &PAGE_TYPES()[paper]);
        EXPECT_EQ(f->currPageType()->mTop, 12);
        EXPECT_EQ(f->currPageType()->printType, 1);
        EXPECT_TRUE(f->pageSetup()->isVisible());
        EXPECT_EQ(f->pageSetup()->pageType(), f->currPageType());
        EXPECT_FALSE(f->loadingText()->isVisible());
        EXPECT_TRUE(f->previewBox()->isVisible());
        EXPECT_DOUBLE_EQ(f->fitWidth(),
                         PrintModel::instance().maxCharLength * PrintModel::printFontSize() * 0.8);
        // The entries: the one in use alone is marked.
        ASSERT_EQ(f->templateEntries().size(), c.papers.size());
        for (qsizetype i = 0; i < c.papers.size(); ++i) {
            QWidget *entry = f->templateEntries()[i];
            EXPECT_EQ(entry->findChild<QLabel *>(QStringLiteral("templateEntryText"))->text(),
                      QStringLiteral("模板%1-").arg(10 + i) + PAGE_TYPES()[c.papers[i]].title());
            // The mark is a child widget that exists only in the entry in use, so its presence is
            // compared with the id for each entry.
            EXPECT_EQ(entry->findChild<QWidget *>(QStringLiteral("templateEntryMark")) != nullptr,
                      10 + i == c.loaded);
        }
        if (c.remembered == 12)
            f->grab().save(artefact(QStringLiteral("print_bill_form")));
        closeForm();
    }
}

// An empty list ends the loading before any detail is asked for. The remembered printer is still
// read, so the later lack of a print is due to the missing template and not to a missing printer.
TEST_F(PrintBillFormTest, WithoutTemplatesTheFormToastsKeepsItsLoadingTextAndPrintsNothing)
{
    list.clear();
    Prefs::getInstance().putObject(kPrinterKey, printerNamed(QStringLiteral("Counter")).toJson());
    PrintBillForm *f = openForm();
    ASSERT_TRUE(f);
    EXPECT_EVENTUALLY(toasted(QStringLiteral("模板为空，无法加载打印数据!")));
    EXPECT_TRUE(sent("GET", "other/template/prt/detail").isEmpty());
    EXPECT_TRUE(f->loadingText()->isVisible());
    EXPECT_EQ(f->loadingText()->text(), "正在加载模板打印信息...");
    EXPECT_FALSE(f->pageSetup()->isVisible());
    EXPECT_EQ(f->printer(), std::optional<SystemPrinter>(printerNamed(QStringLiteral("Counter"))));

    // A font change rebuilds nothing before a template is in use.
    const int changes = 0;
    int seen = changes;
    QObject::connect(&PrintModel::instance(), &PrintModel::changed, f, [&seen] { ++seen; });
    click(f->fontPanel()->findChild<QWidget *>(QStringLiteral("fontSizePlus")));
    QApplication::processEvents();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(f->preview(), nullptr);

    // Without a template the document has no pages: nothing is printed, saved or logged.
    int saveAsked = 0;
    // Counts how often the save dialog is asked for. It has to stay at zero: the empty document is
    // noticed before the user is asked for a file name.
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> {
        ++saveAsked;
        co_return m_dir.filePath(QStringLiteral("saved.pdf"));
    };
    seam->toasts.clear();
    click(f->printButton()->printNowButton());
    EXPECT_EVENTUALLY(toasted(QStringLiteral("没有选择打印模板！")));
    click(f->printButton()->pdfButton());
    QApplication::processEvents();
    // Nothing happening can only be judged once any work started by the clicks is over, so the
    // model must be idle and the event loop turned before the checks.
    EXPECT_EVENTUALLY(!PrintModel::instance().layoutRunning());
    QApplication::processEvents();
    EXPECT_TRUE(queues.isEmpty());
    EXPECT_EQ(saveAsked, 0);
    EXPECT_TRUE(sent("POST", "bill/action/log").isEmpty());
}

// Follows a print from the remembered printer through the factory's queue name to the PDF's title,
// and then to the log request.
TEST_F(PrintBillFormTest, PrintNowPrintsOnTheRememberedPrinterUnderTheTypeNameAndLogsThePrint)
{
    serveTemplates({kA4});
    Prefs::getInstance().putObject(kPrinterKey, printerNamed(QStringLiteral("Counter")).toJson());
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->documentTitle(), "单据4 打印");
    EXPECT_EQ(f->printerPanel()->printerButton()->valueText()->text(), "Counter");
    EXPECT_EQ(f->printerPanel()->countLabel()->text(), "本单已打印 2 次");
    const DesktopPrintButton::Params &p = f->printButton()->params();
    EXPECT_EQ(p.title, "单据4 打印");
    EXPECT_EQ(p.email, std::optional<QString>("buyer@example.test"));
    EXPECT_EQ(p.billId, std::optional<qint64>(kBillId));
    EXPECT_EQ(p.printerKey, kPrinterKey);

    click(f->printButton()->printNowButton());
    // The size is checked as well because a file can exist before its contents are written.
    EXPECT_EVENTUALLY(QFile::exists(printedFile(1)) && QFile(printedFile(1)).size() > 0);
    EXPECT_EQ(queues, QStringList{"queue-Counter"});
    EXPECT_EQ(pdfInfo(printedFile(1), QStringLiteral("Title")), "单据4 打印");
    EXPECT_EVENTUALLY_EQ(int(sent("POST", "bill/action/log").size()), 1);
    EXPECT_EQ(sent("POST", "bill/action/log")[0].bodyJson(),
              (Json{{"bill_id", kBillId}, {"action_type", "print"}, {"action_name", "电脑端单据打印"}}));

    // The PDF button saves the same document under the title and logs nothing.
    QStringList proposed;
    const QString saveTo = m_dir.filePath(QStringLiteral("saved.pdf"));
    // Stands in for the save dialog: it notes the proposed file name and answers with a path in
    // the temporary directory.
    fileDialogSeam().saveFile = [&](QString, QString name, QString) -> QCoro::Task<QString> {
        proposed << name;
        co_return saveTo;
    };
    click(f->printButton()->pdfButton());
    EXPECT_EVENTUALLY(QFile::exists(saveTo));
    EXPECT_EQ(proposed, QStringList{"单据4 打印.pdf"});
    EXPECT_EQ(pdfInfo(saveTo, QStringLiteral("Pages")), "1");
    QApplication::processEvents();
    // Still the one request from the print above; a log entry for the saved PDF would make it two.
    EXPECT_EQ(sent("POST", "bill/action/log").size(), 1);
}

// A bill fresh from saving can still have id 0, its real id being in effectBill. With isSaved set,
// 501 is used for the log; with neither, the print button gets no id at all.
TEST_F(PrintBillFormTest, AJustSavedBillIsLoggedUnderTheIdItWasSavedAs)
{
    serveTemplates({kA4});
    bill->id = 0;
    bill->isSaved = true;
    bill->effectBill.id = 501;
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->printButton()->params().billId, std::optional<qint64>(501));
    bill->isSaved = false;
    bill->effectBill.id.reset();
    closeForm();
    PrintBillForm *draft = openShown();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->printButton()->params().billId, std::nullopt) << "a bill never saved is not logged";
}

TEST_F(PrintBillFormTest, DeletingNeedsAnotherTemplateAndDeletesTheOneShown)
{
    struct Case
    {
        const char *name;
        QList<qint64> papers;
        bool right;
        bool confirmed;
        int deletes;
        QString toast;
    };
    // The second template, id 11, is chosen before each delete where there are two, so the
    // confirmation must name 模板11 and its A5 paper. A delete aimed at the first entry would show
    // up as id 10.
    const Case cases[] = {
        {"the only template", {kA4}, true, true, 0, "不能删除全部打印模板"},
        {"one of two", {kA4, kA5}, true, true, 1, ""},
        {"not confirmed", {kA4, kA5}, true, false, 0, ""},
        {"without the right", {kA4, kA5}, false, true, 0, "你没有权限删除打印模板"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveTemplates(c.papers);
        Prefs::getInstance().remove(kTemplateKey);
        Firm::data.modifyTemplate = c.right;
        PrintBillForm *f = openShown();
        ASSERT_TRUE(f);
        // Opening the window has just loaded the list, and that request must not be taken for the
        // reload that follows a delete.
        server.clearRequests();
        seam->toasts.clear();
        if (c.papers.size() > 1)
            seam->answerConfirm(c.confirmed);
        // Another template is chosen while a layout holds the model: the one named and deleted is
        // the one the form shows, whatever the model still holds.
        std::optional<PrintLayoutTurn> held;
        if (c.papers.size() > 1) {
            // While this turn is held, the chosen template cannot reach the model. The form is
            // then at 11 and the model at 10, and a delete that took its id from the model would
            // remove the wrong one.
            held = holdLayout();
            click(f->templateEntries()[1]);
            EXPECT_EVENTUALLY(f->printTemplate().id == std::optional<qint64>(11));
            EXPECT_EQ(PrintModel::instance().printTemplate().id, std::optional<qint64>(10));
        }
        click(f->deleteButton());
        if (c.toast.isEmpty())
            EXPECT_EVENTUALLY(seam->confirms.size() == 1);
        else
            EXPECT_EVENTUALLY(toasted(c.toast));
        QApplication::processEvents();
        // Where there are two templates the question is expected exactly once, even without the
        // right, so that case sees both the confirmation and the refusal toast. The only template
        // is refused without a question.
        if (c.papers.size() > 1) {
            ASSERT_EQ(seam->confirms.size(), 1);
            EXPECT_EQ(seam->confirms.back(),
                      "警告\n\n删除后件不可恢复！\n\n确认删除模板 模板11 " + PAGE_TYPES()[kA5].title() + " 吗？");
        } else {
            EXPECT_TRUE(seam->confirms.isEmpty());
        }
        EXPECT_EVENTUALLY_EQ(int(sent("DELETE", "other/template/prt/list").size()), c.deletes);
        // A delete is followed by one reload of the list; a refused or declined one must leave it
        // alone.
        if (c.deletes) {
            EXPECT_EQ(sent("DELETE", "other/template/prt/list")[0].bodyJson(), (Json{{"id", 11}}));
            EXPECT_EVENTUALLY_EQ(int(sent("GET", "other/template/prt/list").size()), 1);
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(sent("GET", "other/template/prt/list").isEmpty());
        }
        // Lets the layout that was waiting for the turn run to its end, so the window is not
        // closed in the middle of it.
        held.reset();
        EXPECT_EVENTUALLY(!PrintModel::instance().layoutRunning());
        seam->confirms.clear();
        closeForm();
    }
}

// Changes are kept in a single slot and sent on closing. Template 10 is turned to landscape, then
// template 11 gets two parts; the second change takes the slot, so one request goes out, for 11.
TEST_F(PrintBillFormTest, ClosingSendsTheLastChangedPageSetupOnlyAndNothingWithoutChanges)
{
    serveTemplates({kA4, kA5});
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    closeForm();
    EXPECT_TRUE(sent("PUT", "other/template/prt/update").isEmpty()) << "nothing changed";

    f = openShown();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->printTemplate().id, std::optional<qint64>(10));
    click(f->pageSetup()->landscapeButton());
    EXPECT_EVENTUALLY(f->changedTemplate().has_value());
    EXPECT_TRUE(f->changedTemplate()->landscape);
    click(f->templateEntries()[1]);
    EXPECT_EVENTUALLY(f->printTemplate().id == std::optional<qint64>(11) && f->preview() != nullptr &&
                      !PrintModel::instance().layoutRunning());
    EXPECT_FALSE(PAGE_TYPES()[kA4].landscape) << "choosing a template clears landscape of the paper in use";
    // Changes the division of the template now shown, so the pending change moves from id 10 to id
    // 11.
    click(f->pageSetup()->divSketch(2));
    EXPECT_EVENTUALLY(f->changedTemplate() && f->changedTemplate()->id == std::optional<qint64>(11));
    EXPECT_EQ(Prefs::getInstance().getInt(kTemplateKey), std::optional<qint64>(11));
    closeForm();
    EXPECT_EVENTUALLY_EQ(int(sent("PUT", "other/template/prt/update").size()), 1);
    const Json body = sent("PUT", "other/template/prt/update")[0].bodyJson();
    EXPECT_EQ(body["id"], 11);
    EXPECT_EQ(body["page_type"], kA5);
    EXPECT_EQ(body["page_div"], 2);
    EXPECT_EQ(body["margin_top"], 12.0);
    // The update carries the page setup alone; the template's rows are not part of it.
    EXPECT_FALSE(body.contains("row"));
}

TEST_F(PrintBillFormTest, OverlappingRebuildsEachFinishAndTheLastAskedForSetsThePreview)
{
    serveTemplates({kA4});
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    int layouts = 0;
    // The signal is counted as one finished layout, which lets the test tell three rebuilds from
    // one that merged them.
    QObject::connect(&PrintModel::instance(), &PrintModel::changed, f, [&layouts] { ++layouts; });
    // Three changes while another run holds the model: none may start until it lets go.
    std::optional<PrintLayoutTurn> other = holdLayout();
    click(f->pageSetup()->divSketch(2));
    QApplication::processEvents();
    click(f->pageSetup()->modeBoxes().value(3));
    QApplication::processEvents();
    click(f->fontPanel()->findChild<QWidget *>(QStringLiteral("fontSizePlus")));
    QApplication::processEvents();
    EXPECT_EQ(layouts, 0);
    // The form takes a change at once and only the layout waits for the turn, so the form is ahead
    // of the model here.
    EXPECT_EQ(f->printTemplate().pageDiv, 2);
    // The guarded pointer becomes null when the old preview is destroyed, which shows that it was
    // replaced and not merely hidden.
    QPointer<PrintPreviewColumn> before = f->preview();
    other.reset();
    EXPECT_EVENTUALLY(layouts >= 3 && !PrintModel::instance().layoutRunning());
    QApplication::processEvents();
    EXPECT_NE(f->preview(), nullptr);
    EXPECT_TRUE(before.isNull()) << "replaced";
    // The model holds what the last change asked for.
    EXPECT_EQ(PrintModel::instance().printTemplate().printType, 3);
    EXPECT_EQ(PrintModel::instance().printTemplate().pageDiv, 2);
    EXPECT_EQ(f->printTemplate().pageDiv, 2);
    EXPECT_EQ(layouts, 3) << "every rebuild ran";
    closeForm();
    // Several changes to one template still make one request, as they are sent on closing and not
    // when they are made.
    EXPECT_EVENTUALLY_EQ(int(sent("PUT", "other/template/prt/update").size()), 1);
}

// Each step multiplies by 1.2 and is taken only if the new box stays narrower than the limit. With
// a fit of 400 and a limit of 700, 1.2 gives 500 and 1.44 gives 596, but 1.728 would give 711.2,
// so the zoom stays at 1.44.
TEST_F(PrintBillFormTest, ZoomGrowsUpToTheWidestBoxAndShrinksUntilBelowAHalf)
{
    serveTemplates({kA4});
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    const double widest = f->width() - PrintBillForm::kViewSpare;
    const double fit = f->fitWidth();
    double expected = 1;
    // Repeats the rule next to the clicks. Once the limit is met, the expected value stands still,
    // and further clicks must leave the form's zoom alone too.
    for (int i = 0; i < 30; ++i) {
        if (expected * 1.2 * fit + 20 < widest)
            expected *= 1.2;
        click(f->zoomInButton());
    }
    EXPECT_DOUBLE_EQ(f->zoom(), expected);
    EXPECT_GE(expected * 1.2 * fit + 20, widest);
    EXPECT_EQ(f->previewBox()->width(), int(fit * expected) + 20);
    // Thirty steps up at most, and four more below 1, since 1.2 to the power of -4 is about 0.48;
    // forty clicks are therefore enough to reach the stop. The last step may pass below 0.5, but
    // none follows it.
    for (int i = 0; i < 40; ++i)
        click(f->zoomOutButton());
    EXPECT_LT(f->zoom(), 0.5);
    EXPECT_GE(f->zoom() * 1.2, 0.5);
    EXPECT_EQ(f->previewBox()->width(), int(fit * f->zoom()) + 20);
}

TEST_F(PrintBillFormTest, TheEditorNeedsTheRightAndASaveReloadsTheList)
{
    serveTemplates({kA4});
    // The editor asks for the available fields when it opens and saves with PUT to the list path,
    // so both need an answer here.
    server.onJson("GET", "other/template/prt/field", ok(Json::array()));
    server.onJson("PUT", "other/template/prt/list", ok(nullptr));
    Firm::data.modifyTemplate = false;
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    click(f->editButton());
    EXPECT_EVENTUALLY(toasted(QStringLiteral("你没有权限修改打印模板")));
    EXPECT_EQ(form(), f) << "no editor opened";

    Firm::data.modifyTemplate = true;
    server.clearRequests();
    // The two buttons open the same editor. The first round leaves it with Esc and the second
    // saves, so a reload counted in the second round cannot come from the first.
    for (ExIconButton *button : {f->editButton(), f->changeButton()}) {
        click(button);
        EXPECT_EVENTUALLY(topScreen<PrintEditTemplatePage>() != nullptr &&
                          topScreen<PrintEditTemplatePage>()->rowTiles().size() == 1);
        PrintEditTemplatePage *editor = topScreen<PrintEditTemplatePage>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->args().billTypeId, kSalesType);
        EXPECT_EQ(editor->templateName(), "模板10");
        EXPECT_EQ(editor->window()->size(), m_window->size()) << "maximised";
        if (button == f->changeButton())
            m_window->grab().save(artefact(QStringLiteral("print_template_editor")));
        if (button == f->editButton()) {
            // Left without saving: nothing is loaded again.
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_EVENTUALLY(form() == f);
            QApplication::processEvents();
            EXPECT_TRUE(sent("GET", "other/template/prt/list").isEmpty());
            continue;
        }
        click(editor->nameItem()->valueArea());
        EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
        QLineEdit *input = topRoute()->findChild<QLineEdit *>();
        ASSERT_TRUE(input);
        EXPECT_EQ(input->text(), "模板10");
        input->setText(QStringLiteral("新名字")); // typed keys reach a line edit as ASCII only
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EVENTUALLY(editor->templateName() == "新名字");
        list[0]["name"] = "新名字";
        click(editor->saveAction());
        EXPECT_EVENTUALLY(form() == f);
        ASSERT_EQ(sent("PUT", "other/template/prt/list").size(), 1);
        const Json body = sent("PUT", "other/template/prt/list")[0].bodyJson();
        EXPECT_EQ(body["id"], 10);
        EXPECT_EQ(body["name"], "新名字");
        EXPECT_EQ(body["row"].size(), 1u);
        EXPECT_EVENTUALLY_EQ(int(sent("GET", "other/template/prt/list").size()), 1);
        EXPECT_EVENTUALLY(f->templateEntries().size() == 1 &&
                          f->templateEntries()[0]->findChild<QLabel *>(QStringLiteral("templateEntryText"))->text()
                              .startsWith(QStringLiteral("新名字-")));
    }
}

TEST_F(PrintBillFormTest, ATemplateAddedFromTheGalleryIsRememberedAndShown)
{
    serveTemplates({kA4});
    server.onJson("GET", "other/template/sys/list", ok(Json::array({listEntry(900, kA5, "标准单据")})));
    // The reply to the add is the id of the new template, 55. The window has to remember that one
    // and not 900, the gallery's own id.
    server.onJson("POST", "other/template/sys/list", ok(Json(55)));
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    // Stands for an orientation left on the paper in use. Switching to the new template has to
    // clear it, although the new one is on another paper.
    PAGE_TYPES()[kA4].landscape = true;
    click(f->addButton());
    EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() != nullptr &&
                      topScreen<PrintSelectTemplatePage>()->cards().size() == 1);
    PrintSelectTemplatePage *gallery = topScreen<PrintSelectTemplatePage>();
    ASSERT_TRUE(gallery);
    EXPECT_EQ(queryOf(sent("GET", "other/template/sys/list").value(0)), QStringList{});
    m_window->grab().save(artefact(QStringLiteral("print_template_gallery")));
    // The new template is in the list the server answers from now on.
    list << listEntry(55, kA5, "标准单据");
    details.insert(55, templateDetail(55, kA5, "标准单据", 8, true));
    server.clearRequests();
    // The answer is queued before the click, so it is ready when the card asks its question.
    seam->answerConfirm(true);
    click(gallery->cards()[0]);
    // The template id changes before the layout is done, so the wait also covers the preview, the
    // idle model and the reloaded list of two entries.
    EXPECT_EVENTUALLY(form() == f && f->printTemplate().id == std::optional<qint64>(55) && f->preview() &&
                      !PrintModel::instance().layoutRunning() && f->templateEntries().size() == 2);
    EXPECT_EQ(seam->confirms.value(0), "确认添加此打印模板？");
    EXPECT_EQ(sent("POST", "other/template/sys/list")[0].bodyJson(), (Json{{"id", 900}, {"type_id", 4}}));
    EXPECT_EQ(Prefs::getInstance().getInt(kTemplateKey), std::optional<qint64>(55));
    EXPECT_FALSE(PAGE_TYPES()[kA4].landscape);
    EXPECT_TRUE(PAGE_TYPES()[kA5].landscape) << "the new template's own";
    EXPECT_EQ(f->currPageType(), &PAGE_TYPES()[kA5]);
    // Eight is the margin of template 55's detail, while the other templates here use 12, so the
    // value can only come from the new one.
    EXPECT_EQ(f->currPageType()->mLeft, 8);
    EXPECT_TRUE(f->templateEntries()[1]->findChild<QWidget *>(QStringLiteral("templateEntryMark")));

    // Dismissed, the gallery changes nothing.
    server.clearRequests();
    click(f->addButton());
    EXPECT_EVENTUALLY(topScreen<PrintSelectTemplatePage>() != nullptr);
    QTest::keyClick(topScreen<PrintSelectTemplatePage>(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(form() == f);
    QApplication::processEvents();
    EXPECT_TRUE(sent("GET", "other/template/prt/list").isEmpty());
    EXPECT_TRUE(sent("POST", "other/template/sys/list").isEmpty());
}

// The paper entry still holds three parts, as if left by another template. A detail without
// page_div must set it back to one and not inherit the three.
TEST_F(PrintBillFormTest, ATemplateWithoutADivisionIsOnePartPerSheet)
{
    serveTemplates({kA4});
    details[10].erase("page_div");
    PAGE_TYPES()[kA4].pageDiv = 3;
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->currPageType()->pageDiv, 1);
    EXPECT_TRUE(f->pageSetup()->divSketch(1)->selected());
}

TEST_F(PrintBillFormTest, ATemplateThatCannotBeLoadedLeavesTheShownOne)
{
    serveTemplates({kA4, kA5});
    // The listed entry stays as it was, so the failure appears only when the detail arrives.
    details[11]["page_type"] = 42; // no paper of the table
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    QPointer<PrintPreviewColumn> shown = f->preview();
    // The unknown paper is tried first because the second round removes the detail altogether,
    // after which the server answers with its error.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no answer" : "an unknown paper");
        if (missing)
            details.remove(11);
        seam->toasts.clear();
        click(f->templateEntries()[1]);
        EXPECT_EVENTUALLY(toasted(QStringLiteral("无法加载打印模板!")));
        EXPECT_EQ(f->printTemplate().id, std::optional<qint64>(10));
        // Compares the widget itself: had the preview been rebuilt with the same contents, the
        // pointer would differ.
        EXPECT_EQ(f->preview(), shown.data());
    }
}

class PrintBillFormMailTest : public PrintBillFormTest
{
protected:
    // The mail server is shared by the suite's tests and started once, while the account setup
    // below is repeated for each test.
    static void SetUpTestSuite() { LoopbackMail::startSuite(); }
    static void TearDownTestSuite() { LoopbackMail::stopSuite(); }
    void SetUp() override
    {
        PrintBillFormTest::SetUp();
        // Runs after the base SetUp, as the mail setup then works on the preferences and services
        // the base has prepared.
        ASSERT_TRUE(LoopbackMail::setUp(m_dir.path())) << "the SMTP test server did not start";
    }
    void TearDown() override
    {
        LoopbackMail::tearDown();
        PrintBillFormTest::TearDown();
    }
    static LoopbackSmtp &smtp() { return LoopbackMail::smtp(); }
};

TEST_F(PrintBillFormMailTest, TheMailCarriesTheBillsDocumentToItsCustomer)
{
    serveTemplates({kA4});
    PrintBillForm *f = openShown();
    ASSERT_TRUE(f);
    click(f->printButton()->mailButton());
    SendEmailDialog *dialog = nullptr;
    // The search is repeated inside the wait because the dialog appears some turns after the
    // click.
    EXPECT_EVENTUALLY((dialog = m_window->findChild<SendEmailDialog *>()) != nullptr && dialog->isVisible());
    ASSERT_NE(dialog, nullptr);
    const auto edits = dialog->findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "buyer@example.test");
    EXPECT_EQ(edits[1]->text(), "单据4 打印");
    // The button is found by its label, so a changed caption ends the test at the check below.
    QPushButton *send = nullptr;
    for (auto *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("发送邮件"))
            send = b;
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EVENTUALLY(!smtp().received().isEmpty());
    const Json m = smtp().message(1);
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m["rcpt_tos"], Json::array({"buyer@example.test"}));
    ASSERT_EQ(m["attachments"].size(), 1u);
    EXPECT_EQ(QString::fromStdString(m["attachments"][0]["filename"].get<std::string>()), "单据4 打印.pdf");
    // The attachment arrives as base64 text; once decoded it must begin with the PDF signature.
    const QByteArray pdf = QByteArray::fromBase64(QByteArray::fromStdString(m["attachments"][0]["data"].get<std::string>()));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    QApplication::processEvents();
    // Mailing is not a print, so nothing is logged for the bill.
    EXPECT_TRUE(sent("POST", "bill/action/log").isEmpty());
}

} // namespace
