/*
 * Runs the bill import dialogs as a user would: the instructions with their sample grid, download
 * and upload, then the result with its failed rows. Dialogs are opened by registered name with a
 * map of arguments, and their answer comes back through a coroutine task that finish() reads: a
 * sheet for an accepted workbook, an invalid variant otherwise. Nothing asks a real user for a
 * file: picks come from a scripted queue, save paths from the fixture's seam, and the workbooks
 * are written to and read from a temporary folder. A test has to close its dialog and finish the
 * task before it opens the next one.
 */
#include "forms/base/excel/bill_import_dialogs.h"

#include "forms/base/excel/excel_dialogs.h"
#include "forms/base/excel/excel_forms.h"
#include "forms/bill/bill_form_fixture.h"
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "network/server_area.h"
#include "support/recording_opener.h"
#include "util/qstring_print.h"
#include "widgets/card/ex_icon.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/media/media_picker.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/dialog_registry.h"

#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The dialogs opened by name over the work area of a bill form's window, with the firm's own names
// for its colours and sizes; the file picker is scripted.
class BillImportDialogsTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // The dialogs must be installed before anything looks them up by name in the registry.
        installExcelDialogs();
        // These two names differ from plain colour and size wording, so finding them in the notes,
        // the grid titles and the sample workbook proves that the firm's settings are used.
        Firm::config->colorTypeName = QStringLiteral("色系");
        Firm::config->sizeTypeName = QStringLiteral("码段");
        // Gives the goods import link of the instructions a module whose form it can open.
        addModule(301, QStringLiteral("ExcelGoodsForm"), std::nullopt);
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override
    {
        // The scripted picker captures this test and would outlive it, so the seam is emptied
        // before the fixture goes down.
        fileDialogSeam() = FileDialogSeam{};
        BillFormFixture::TearDown();
    }

    // The shown widget of that name in the top dialog.
    template <class W = QWidget> W *shown(const QString &name) const
    {
        // Searches the top dialog alone and skips hidden widgets of the same name, which findChild
        // could return. Null means no dialog is open or no such widget is visible, so the tests
        // also use it to show that something is absent.
        DialogRoute *route = topRoute();
        if (!route)
            return nullptr;
        for (W *w : route->findChildren<W *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    static QString labelText(QWidget *w)
    {
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        auto *label = w ? w->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    // The task is returned while the dialog is still open, and the caller keeps it to read the
    // answer later. The type id 4 is the one workbook() takes its titles from, so both must change
    // together.
    QCoro::Task<QVariant> openInstructions()
    {
        auto task = DialogRegistry::find(ExcelModel::importDialogRoute)(QVariantMap{{QStringLiteral("typeId"), 4}});
        EXPECT_EVENTUALLY(shown(QStringLiteral("billImportUpload")) != nullptr);
        return task;
    }

    // counted is the number of rows read, failed ones included; the failures are maps with a title
    // and a row. The wait is for the view button because it is there with failures and without.
    QCoro::Task<QVariant> openResult(int counted, const QVariantList &failures)
    {
        auto task =
            DialogRegistry::find(ExcelModel::importResultRoute)(QVariantMap{{QStringLiteral("typeId"), 4},
                                                                            {QStringLiteral("counted"), counted},
                                                                            {QStringLiteral("failures"), failures}});
        EXPECT_EVENTUALLY(shown(QStringLiteral("billImportResultView")) != nullptr);
        return task;
    }

    // Ends a dialog's task and returns its answer. A dialog that failed to close is recorded as a
    // failure and then closed by force, since waitFor would otherwise wait for it without end. The
    // task is moved from, so this may be called once per task.
    static QVariant finish(QCoro::Task<QVariant> &task)
    {
        EXPECT_EVENTUALLY(task.isReady());
        if (!task.isReady()) {
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

    // The picker answers each pick with the next of picks (an empty list: cancelled).
    void scriptPicks(QList<QStringList> picks)
    {
        // The queue is held by a shared pointer so that the picker can take from it although its
        // captures are const, and so that copies of the picker use up the same queue. Once it is
        // empty, further picks count as cancelled.
        auto queue = std::make_shared<QList<QStringList>>(std::move(picks));
        fileDialogSeam().openFiles = [this, queue](QString, QString filter, bool multiple) -> QCoro::Task<QStringList> {
            m_filters << filter;
            // Stays true once a pick has asked for several files, so one check at the end covers
            // the picks before it.
            m_multiple = m_multiple || multiple;
            co_return queue->isEmpty() ? QStringList() : queue->takeFirst();
        };
    }

    // A workbook of bill lines under the sample's titles (cut to columns when given).
    QString workbook(const QString &name, const QList<ExcelRow> &lines, int columns = 20) const
    {
        ExcelRow titles = ExcelModel::billImportTitles(4);
        // Only the titles are cut, the lines stay whole. 20 columns are A to T of the sample; 19
        // drops the title of T, which makes a layout that the upload refuses.
        titles = titles.mid(0, columns);
        QList<ExcelRow> rows{titles};
        rows << lines;
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(ExcelModel::writeWorkbook(path, rows));
        return path;
    }

    // The style of the run of text at position.
    static QTextCharFormat formatAt(const SuperRichText *text, int position)
    {
        // A run covers its start but not its end: start 15 with length 1 is position 15 alone. A
        // position outside the runs gets a default format, which is not bold.
        for (const QTextLayout::FormatRange &r : text->formats())
            if (position >= r.start && position < r.start + r.length)
                return r.format;
        return {};
    }

    // The folder is removed with its contents when the test object goes.
    QTemporaryDir m_dir;
    // The filter of each pick, in the order asked.
    QStringList m_filters;
    bool m_multiple = false;
};

// The instructions as the user sees them: the head with its help video, the texts with the firm's
// names, the read-only sample grid and the three steps, 70 % of the window wide.
TEST_F(BillImportDialogsTest, InstructionsShowTheHeadTextsSampleAndSteps)
{
    // Must exist before the help is clicked and until its address is read, as it records the
    // address that would be opened.
    RecordingOpener opener;
    auto task = openInstructions();
    auto *dialog = shown(QStringLiteral("billImportDialog"));
    ASSERT_NE(dialog, nullptr);
    // At 70 % of the width, 840 stands for a window 1200 wide, so this number has to follow the
    // window's size.
    EXPECT_EQ(dialog->width(), 840);

    auto *title = shown<QLabel>(QStringLiteral("billImportTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("导入说明"));
    EXPECT_TRUE(title->font().bold());
    auto *help = shown(QStringLiteral("billImportHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->toolTip(),
              QStringLiteral("讲述怎么快速将类似盘点出的货品库存数据导入一张单据中。实现快速单据录入"));
    click(help);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("https://") + ServerArea::currArea().picHost +
                                               QStringLiteral("/sys/help/desktop/bill_import.mp4"));

    // The first sentence is spread over three widgets because its middle part is the link. Joined,
    // they must read as one sentence, spaces included.
    EXPECT_EQ(labelText(shown(QStringLiteral("billImportText1"))) +
                  labelText(shown(QStringLiteral("billImportGoodsLinkText"))) +
                  labelText(shown(QStringLiteral("billImportText1End"))),
              QStringLiteral("1、本导入用于批量录单，如果仅导入货品，可以直接去 货品-> 货品导入  模块进行excel导入。"));
    auto *link = shown<QLabel>(QStringLiteral("billImportGoodsLinkText"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->font().bold());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF4CAF50));
    EXPECT_EQ(shown(QStringLiteral("billImportGoodsLink"))->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(labelText(shown(QStringLiteral("billImportText2"))).startsWith(QStringLiteral("2、可以先点击下部")));
    // Notes 4 to 7 share one label with a line break between them, so index 0 is note 4 and index
    // 3 is note 7. Note 5 is the one that carries the firm's names.
    const QStringList notes = labelText(shown(QStringLiteral("billImportNotes"))).split(u'\n');
    ASSERT_EQ(notes.size(), 4);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("4、")));
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("5、新商品单位名必填，规格不填则用单位名、色系和码段选填。")));
    EXPECT_TRUE(notes[2].startsWith(QStringLiteral("6、")));
    EXPECT_EQ(notes[3], QStringLiteral("7、受单据限制，excel一次导入不超过500行记录，超过分多张单据导入。"));

    // The steps left to right: download, arrow, fill in, arrow, upload.
    const QStringList stepNames{QStringLiteral("billImportDownload"), QStringLiteral("billImportFill"),
                                QStringLiteral("billImportUpload")};
    // Positions are taken relative to the dialog, so they compare even if the steps have different
    // parents.
    QList<int> lefts;
    for (const QString &name : stepNames)
        lefts << shown(name)->mapTo(dialog, QPoint()).x();
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << lefts.size();
    EXPECT_EQ(labelText(shown(QStringLiteral("billImportDownload"))), QStringLiteral("1、下载Excel示例模板"));
    EXPECT_EQ(labelText(shown(QStringLiteral("billImportFill"))), QStringLiteral("2、添加商品到excel模板文件"));
    EXPECT_EQ(labelText(shown(QStringLiteral("billImportUpload"))), QStringLiteral("3、上传添加商品后的Excel文件"));
    EXPECT_EQ(dialog->findChildren<ExIcon *>(QStringLiteral("billImportArrow")).size(), 2);

    auto *grid = shown<FormGrid>(QStringLiteral("billImportSampleGrid"));
    ASSERT_NE(grid, nullptr);
    // The grid fills after it is shown, so its state manager and the six sample rows are waited
    // for before the columns are read.
    EXPECT_EVENTUALLY(grid->stateManager() && grid->stateManager()->rowState().refRows().length() == 6);
    const auto &columns = grid->stateManager()->columnState().columns();
    // 20 sheet columns and the row number in front. Because the row number takes index 0 and has
    // no title, index n is the n-th letter: 1 is A, 6 is F and 20 is T.
    ASSERT_EQ(columns.size(), size_t(21));
    EXPECT_EQ(columns[0]->title, QString());
    EXPECT_EQ(grid->gearButton(), nullptr) << "the sample's columns are not configurable";
    const QList<std::pair<int, QString>> titles{{1, QStringLiteral("A-货号")},      {2, QStringLiteral("B-品名")},
                                                {6, QStringLiteral("F-色系")},      {7, QStringLiteral("G-码段")},
                                                {9, QStringLiteral("I-单价")},      {16, QStringLiteral("P-仓库")},
                                                {18, QStringLiteral("R-自定义一")}, {20, QStringLiteral("T-自定义三")}};
    for (const auto &[at, text] : titles)
        EXPECT_EQ(columns[size_t(at)]->title, text);
    for (const auto &c : columns)
        EXPECT_TRUE(c->readOnly || c->field == FormGridController::rowNumberField) << c->field.toStdString();
    // Gives the text the user sees, passed through the column's own formatting, rather than the
    // raw cell. Fields are the small letters of the sheet columns. The <no column> answer keeps a
    // missing column apart from an empty cell, which the last case below expects.
    const auto shownText = [&](int row, const QString &field) {
        const DataRowPtr r = grid->stateManager()->rowState().refRows()[row];
        for (const auto &c : columns)
            if (c->field == field)
                return c->formattedValueForDisplay(r->cell(c->field));
        return QStringLiteral("<no column>");
    };
    const QList<std::tuple<int, QString, QString>> cells{
        {0, FormGridController::rowNumberField, QStringLiteral("1")},
        {0, QStringLiteral("a"), QStringLiteral("0001")},
        {0, QStringLiteral("d"), QStringLiteral("80MM")},
        {0, QStringLiteral("i"), QStringLiteral("100")},
        {2, QStringLiteral("b"), QStringLiteral("示例商品")},
        {2, QStringLiteral("f"), QStringLiteral("红色")},
        {2, QStringLiteral("g"), QStringLiteral("42")},
        {4, QStringLiteral("e"), QStringLiteral("12")},
        {5, QStringLiteral("j"), QStringLiteral("5.5")},
        {5, QStringLiteral("k"), QStringLiteral("kg")},
        {5, QStringLiteral("l"), QString()},
    };
    for (const auto &[row, field, text] : cells)
        EXPECT_EQ(shownText(row, field), text) << row << " " << field.toStdString();
    saveShot(*m_window, QStringLiteral("bill_import_instructions"));

    // Neither a tap beside it nor Esc closes it; the close button does, without a workbook.
    QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    // Lets a close that was wrongly started run to its end, so that the check after it would
    // notice.
    QApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    click(shown(QStringLiteral("billImportClose")));
    EXPECT_FALSE(finish(task).isValid());
}

// The sample workbook downloads as often as asked, and the dialog stays.
TEST_F(BillImportDialogsTest, TheSampleDownloadLeavesTheDialogOpen)
{
    auto task = openInstructions();
    const QString path = m_dir.filePath(QStringLiteral("sample.xlsx"));
    // The path has to be set before the click, because the download asks for it through the save
    // route.
    seam->answerRoute(path);
    click(shown(QStringLiteral("billImportDownload")));
    EXPECT_EVENTUALLY(QFile::exists(path));
    const Result<XlsxSheet> sheet = XlsxReader::readFile(path);
    ASSERT_TRUE(sheet) << sheet.error().message.toStdString();
    ASSERT_FALSE(sheet->rows.isEmpty());
    // Index 5 is column F, the one the sample grid titles with the firm's colour name.
    EXPECT_EQ(sheet->rows[0].value(5), QStringLiteral("色系"));
    EXPECT_EQ(seam->routes.last().name, ExcelModel::saveRoute);
    EXPECT_FALSE(task.isReady());
    click(shown(QStringLiteral("billImportClose")));
    EXPECT_FALSE(finish(task).isValid());
}

// The link to the goods import closes the dialog without a workbook and opens that form as a tab.
TEST_F(BillImportDialogsTest, TheGoodsImportLinkOpensItsTab)
{
    auto task = openInstructions();
    // Tabs are compared with the number before the click, so tabs that are already open do not
    // matter.
    const int before = tabs().count();
    click(shown(QStringLiteral("billImportGoodsLink")));
    EXPECT_FALSE(finish(task).isValid());
    EXPECT_EQ(tabs().count(), before + 1);
    EXPECT_NE(dynamic_cast<ExcelGoodsForm *>(tabs().selectedContent()), nullptr);
}

// What each pick does: a cancelled pick and a refused layout leave the dialog open for another
// try, a pick without a path and an unreadable file close it without a workbook, an accepted
// workbook closes it with its sheet.
TEST_F(BillImportDialogsTest, EachPickEndsAsItsWorkbookDeserves)
{
    // Goods number, name and unit; the other columns of the line stay empty.
    const ExcelRow line{QStringLiteral("G001"), QStringLiteral("矿泉水550ml"), QStringLiteral("瓶")};
    const QString good = workbook(QStringLiteral("good.xlsx"), {line});
    const QString narrow = workbook(QStringLiteral("narrow.xlsx"), {line}, 19);
    // The ending is one the picker offers, but the content is plain text, so the pick passes and
    // the reading fails.
    const QString text = m_dir.filePath(QStringLiteral("old.xls"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    const QString layoutTips =
        QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！");

    // One run of the upload dialog. In picks, an empty inner list is a cancelled pick and a list
    // with an empty string is a pick without a path. In tips, * accepts whatever text is shown, as
    // long as there is some.
    struct Case
    {
        const char *name;
        QList<QStringList> picks; // one per press of the upload button
        QStringList tips;         // the tips shown, one per pick that shows one
        bool accepted;
        bool closes;
    };
    const Case cases[] = {
        {"cancelled", {{}}, {}, false, false},
        {"no path", {{QString()}}, {}, false, true},
        {"not a workbook", {{text}}, {QStringLiteral("*")}, false, true},
        {"refused then accepted", {{narrow}, {good}}, {layoutTips}, true, true},
        {"accepted", {{good}}, {}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The filters start afresh with each case because the first one is checked below.
        m_filters.clear();
        scriptPicks(c.picks);
        auto task = openInstructions();
        int tipsShown = 0;
        for (qsizetype i = 0; i < c.picks.size(); ++i) {
            click(shown(QStringLiteral("billImportUpload")));
            QApplication::processEvents();
            // Tips are expected from the first presses on: with one tip and two picks, press 0
            // waits for it and press 1 does not. A case must therefore list the picks that show a
            // tip before those that show none.
            const bool expectTips = i < c.tips.size() && tipsShown < c.tips.size();
            if (!expectTips)
                continue;
            // Waits until the top dialog is one that does not contain the instructions, which
            // means the tip has opened over them. Reading the text earlier would give that of the
            // instructions.
            EXPECT_EVENTUALLY(topRoute() &&
                              !topRoute()->findChildren<QWidget *>(QStringLiteral("billImportDialog")).size());
            const QString shownTips = topDialogText();
            if (c.tips[tipsShown] != QStringLiteral("*"))
                EXPECT_TRUE(shownTips.contains(c.tips[tipsShown])) << shownTips.toStdString();
            else
                EXPECT_FALSE(shownTips.isEmpty());
            ++tipsShown;
            // Closing the tip brings the instructions back to the top, where the next press looks
            // for the upload button.
            click(shown(QStringLiteral("tipsButton")));
            QApplication::processEvents();
        }
        EXPECT_EQ(tipsShown, c.tips.size());
        ASSERT_FALSE(m_filters.isEmpty());
        EXPECT_TRUE(m_filters[0].contains(QStringLiteral("*.xls,")) && m_filters[0].contains(QStringLiteral("*.xlsx")))
            << m_filters[0].toStdString();
        EXPECT_FALSE(m_multiple);
        // A pick that leaves the dialog open has to be closed by hand, or finish() would report it
        // and the next case would start with it still there.
        if (!c.closes) {
            EXPECT_FALSE(task.isReady());
            click(shown(QStringLiteral("billImportClose")));
        }
        const QVariant answer = finish(task);
        // An answer counts as a workbook only if it is valid and holds a sheet, so a dialog closed
        // without one compares as false.
        EXPECT_EQ(answer.canConvert<XlsxSheet>() && answer.isValid(), c.accepted);
        if (c.accepted) {
            const XlsxSheet sheet = answer.value<XlsxSheet>();
            // The title row and the one line written above.
            ASSERT_EQ(sheet.rows.size(), 2);
            EXPECT_EQ(sheet.rows[1].mid(0, 3),
                      (QStringList{QStringLiteral("G001"), QStringLiteral("矿泉水550ml"), QStringLiteral("瓶")}));
        }
        EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    }
}

// The result: the summary with its numbers bold and orange, the failures in red, the failed rows
// downloadable again and again, and "查看单据" to close.
TEST_F(BillImportDialogsTest, TheResultSummarisesAndDownloadsTheFailedRows)
{
    // One result to show: the rows counted, the failures among them and what the summary must say
    // about both.
    struct Case
    {
        const char *name;
        int counted;
        QList<ExcelImportFailure> failures;
        QString summary;
        QList<int> marked; // positions in the summary of the orange numbers
    };
    // The first row has a unit but neither number nor name, as its failure says. The second has
    // gaps at index 2 and 3 before the 1 at index 4, which shows later that empty cells keep their
    // place in the download.
    const QStringList first{QStringLiteral(""), QStringLiteral(""), QStringLiteral("瓶")};
    const QStringList second{QStringLiteral("X9"), QStringLiteral("无名"), QString(), QString(), QStringLiteral("1")};
    // Positions count characters from 0. In the first summary the imported 0 stands at 15. In the
    // second, 12 rows less 2 failures leave 10, whose digits stand at 16 and 17, and the failed 2
    // stands at 24. Position 8 is the first digit of the total in both. A change of wording moves
    // these numbers.
    const Case cases[] = {
        {"all taken", 0, {}, QStringLiteral("导入完成，一共 0 行，导入 0 行，全部成功！"), {15}},
        {"two failed",
         12,
         {{QStringLiteral("excel第2行，货号和名称同时为空，不能导入"), first},
          {QStringLiteral("excel第5行，X9 无名规格或单位名称为空，无法导入"), second}},
         QStringLiteral("导入完成，一共 12 行，导入 10 行，失败 2 行。"),
         {16, 17, 24}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList failures;
        // The dialog takes plain maps, not the failure type itself, so the list is turned into
        // them with the keys it reads.
        for (const ExcelImportFailure &f : c.failures)
            failures << QVariantMap{{QStringLiteral("title"), f.title}, {QStringLiteral("row"), f.row}};
        auto task = openResult(c.counted, failures);
        EXPECT_EQ(labelText(shown(QStringLiteral("billImportResultTitle"))), QStringLiteral("单据货品excel导入"));
        EXPECT_EQ(shown(QStringLiteral("billImportResult"))->width(), 600);
        auto *summary = shown<SuperRichText>(QStringLiteral("billImportResultSummary"));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->plainText(), c.summary);
        for (int at : c.marked) {
            const QTextCharFormat f = formatAt(summary, at);
            EXPECT_EQ(f.fontWeight(), QFont::Bold) << at;
            EXPECT_EQ(f.foreground().color(), QColor::fromRgba(0xFFFF9800)) << at;
        }
        // The counted rows are not marked.
        EXPECT_NE(formatAt(summary, 8).fontWeight(), QFont::Bold);
        QStringList lines;
        // The labels are compared with the titles as whole lists, so their order and number count
        // as well as their text.
        for (auto *line : topRoute()->findChildren<QLabel *>(QStringLiteral("billImportResultFailure"))) {
            lines << line->text();
            EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFF44336));
        }
        QStringList titles;
        for (const ExcelImportFailure &f : c.failures)
            titles << f.title;
        EXPECT_EQ(lines, titles);
        // Without failures there is neither a list nor a download, and the two are checked against
        // the same condition.
        EXPECT_EQ(shown(QStringLiteral("billImportResultScroll")) != nullptr, !c.failures.isEmpty());
        // The number of failures in the name keeps the pictures of the two cases apart.
        saveShot(*m_window, QStringLiteral("bill_import_result_") + QString::number(c.failures.size()));

        QWidget *download = shown(QStringLiteral("billImportResultDownload"));
        EXPECT_EQ(download != nullptr, !c.failures.isEmpty());
        if (download) {
            // Twice: the list stays with the dialog.
            for (const QString &name : {QStringLiteral("failed1.xlsx"), QStringLiteral("failed2.xlsx")}) {
                const QString path = m_dir.filePath(name);
                seam->answerRoute(path);
                click(download);
                EXPECT_EVENTUALLY(QFile::exists(path));
                // Reading the file back proves it is a real workbook. It holds three rows, the
                // titles and then the two failed rows in the order given.
                const Result<XlsxSheet> sheet = XlsxReader::readFile(path);
                ASSERT_TRUE(sheet) << sheet.error().message.toStdString();
                ASSERT_EQ(sheet->rows.size(), 3);
                EXPECT_EQ(sheet->rows[0].value(0), QStringLiteral("货号"));
                EXPECT_EQ(sheet->rows[2].value(0), QStringLiteral("X9"));
                EXPECT_EQ(sheet->rows[2].value(4), QStringLiteral("1"));
                EXPECT_EQ(sheet->rows[1].value(2), QStringLiteral("瓶"));
            }
        }
        QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(3, 3));
        // Gives a wrong close time to finish the task before it is checked.
        QApplication::processEvents();
        EXPECT_FALSE(task.isReady()) << "a tap beside it keeps it";
        click(shown(QStringLiteral("billImportResultView")));
        EXPECT_FALSE(finish(task).isValid());
    }
}

// A long list of failures scrolls inside the dialog instead of growing it past the window.
TEST_F(BillImportDialogsTest, ManyFailuresScroll)
{
    QVariantList failures;
    // n runs from 2 to 41, which makes 40 failures, the same number as is counted below. It starts
    // at 2 because row 1 of a sheet holds the titles.
    for (int n = 2; n < 42; ++n)
        failures << QVariantMap{
            {QStringLiteral("title"), QStringLiteral("excel第%1行，货号和名称同时为空，不能导入").arg(n)},
            {QStringLiteral("row"), QStringList()}};
    auto task = openResult(40, failures);
    auto *scroll = shown<QScrollArea>(QStringLiteral("billImportResultScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->height(), 300);
    // A maximum above 0 means the failures are taller than the 300 pixels shown, so there is
    // something to scroll.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(shown(QStringLiteral("billImportResult"))->height(), m_window->height());
    click(shown(QStringLiteral("billImportResultView")));
    EXPECT_FALSE(finish(task).isValid());
}

} // namespace
