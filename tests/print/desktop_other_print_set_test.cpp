/*
 * Drives the DesktopOtherPrintSet panel with simulated clicks, drags and typing, and checks what
 * reaches PrintModel, FontUtil, the stored preferences and the onChange callback. The fixture
 * wipes the font state and the four preference keys around a test and replaces the file chooser
 * with a queue of paths. A test fills that queue, presses a button by its object name and compares
 * the changes counter with the expected count. Parts are looked up again by name after a change,
 * because the panel draws itself anew and an older pointer may be stale.
 */
#include "support/slider_drag.h"
#include "print/desktop_other_print_set.h"

#include "model/print_model.h"
#include "util/font_util.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/ui_root_fixture.h"

#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "support/test_paths.h"
#include "util/firm_config_scope.h"
#include "util/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

namespace {
// Two different fonts, so that comparing bytes tells which one is loaded.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString kLato = QStringLiteral("/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
const QString kLoadFailed = QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件");

// A file that cannot be opened gives the same empty array as an empty file. SetUp therefore
// insists on non-empty fonts: two failed reads would otherwise compare as equal.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


class DesktopOtherPrintSetTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // Read before anything changes them, so that TearDown can put the same size and ratio
        // back.
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        clear();
        // Plays the file chooser: each call takes one path from the front of chosen, and an empty
        // queue gives an empty list, as a closed chooser does. The filter is recorded before that,
        // so a closed chooser adds an entry too. The lambda holds this, so TearDown has to replace
        // it before the fixture goes.
        fileDialogSeam().openFiles = [this](QString, QString filter, bool multiple) -> QCoro::Task<QStringList> {
            filters << filter;
            EXPECT_FALSE(multiple);
            co_return chosen.isEmpty() ? QStringList() : QStringList{chosen.takeFirst()};
        };
        // A failed ASSERT in SetUp keeps the test body from running, so a machine without these
        // fonts reports this message and not a string of byte mismatches.
        ASSERT_FALSE(fileBytes(kDejaVu).isEmpty()) << "a system font to choose";
        ASSERT_FALSE(fileBytes(kLato).isEmpty()) << "a system font to choose";
    }
    void TearDown() override
    {
        // The panel goes first, while the counter its onChange writes to still exists. Deleting a
        // null pointer does nothing, so a test that never opened a panel is fine here.
        delete m_panel;
        fileDialogSeam() = FileDialogSeam{};
        clear();
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        UiRootFixture::TearDown();
    }
    // Runs at both ends of a test, so nothing stored earlier leaks in and nothing is left behind.
    static void clear()
    {
        FontUtil::resetForTest();
        for (const char *key : {"desktopFontSize", "englishCharScale", "desktopFontPath", "desktopAppendFontPath"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
    }

    // Replaces the panel of an earlier call, so pointers into the old one are dead afterwards.
    // Showing it and running the events matters because press() refuses a part that is not
    // visible.
    DesktopOtherPrintSet *open(bool fontOnly = false)
    {
        delete m_panel;
        m_panel = new DesktopOtherPrintSet({.onChange = [this] { ++changes; }, .fontOnly = fontOnly}, root());
        m_panel->setGeometry(20, 20, 340, 560);
        m_panel->show();
        QApplication::processEvents();
        return m_panel;
    }

    // A part of the panel as it is drawn now (the panel draws itself again after a change).
    template <class T = QWidget> T *part(const QString &name) const
    {
        // The QPointer turns null once the panel is destroyed. Null also comes back for a name
        // that is not drawn at present, which is how the tests prove that a row is absent.
        return m_panel ? m_panel->findChild<T *>(name) : nullptr;
    }
    // The ASSERTs leave this helper alone, not the calling test, which carries on after a missing
    // or hidden part.
    void press(const QString &name)
    {
        QWidget *w = part(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // The marker keeps a missing label apart from one that is there but empty.
    QString text(const QString &name) const
    {
        auto *label = part<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The file names of the lines called name, in order.
    QStringList lines(const QString &name) const
    {
        // The first label found in a line gives its text. A line without a label is skipped, so
        // the result can be shorter than the number of lines.
        QStringList out;
        if (m_panel)
            for (QWidget *line : m_panel->findChildren<QWidget *>(name))
                if (auto *label = line->findChild<QLabel *>())
                    out << label->text();
        return out;
    }
    // An absent key gives nullopt and not a default number, so comparing the result with a number
    // also proves that the key was written.
    std::optional<double> stored(const char *key) const
    {
        const QString k = QString::fromLatin1(key);
        if (!Prefs::getInstance().haveKey(k).value_or(false))
            return std::nullopt;
        return Prefs::getInstance().getDouble(k, -1);
    }
    DesktopOtherPrintSet *panel() const { return m_panel; }
    SliderBarVert *charScale() const { return part<SliderBarVert>(QStringLiteral("charScale")); }

    void shotTo(const QString &name) const
    {
        // Pending layout and paint events run first, so the picture shows the panel in its settled
        // state.
        QApplication::processEvents();
        EXPECT_TRUE(m_panel->grab().save(artefactPath(name + QStringLiteral(".png"))));
    }

    FirmConfigScope firm{twoDecimalsIsoDates()};
    ScriptedUiSeam ui;
    QStringList chosen;
    QStringList filters;
    int changes = 0;

private:
    QPointer<DesktopOtherPrintSet> m_panel;
    double m_fontSize = 10;
    double m_charScale = 1.2;
};

// The changes column counts presses that altered the size, not presses made. From 10 to 16 there
// are 6 / 0.5 = 12 steps, so 14 presses report 12 changes and the last two report none.
TEST_F(DesktopOtherPrintSetTest, FontSizeStepsByHalfAPointWithinFiveToSixteen)
{
    struct Row
    {
        const char *name;
        double start;
        const char *button;
        int presses;
        double size;
        const char *shown;
        int changes;
    };
    // In the last row 15.8 + 0.5 would be 16.3, so the first press lands on 16 and counts as one
    // change; the second finds the size at the top and counts as none.
    const Row rows[] = {
        {"twelve of plus from 10 reach 16; more do nothing", 10, "fontSizePlus", 14, 16, "16", 12},
        {"ten of minus from 10 reach 5; more do nothing", 10, "fontSizeMinus", 12, 5, "5", 10},
        {"from 8.5 the first step is 9", 8.5, "fontSizePlus", 1, 9, "9", 1},
        {"and the next 9.5", 8.5, "fontSizePlus", 2, 9.5, "9.5", 2},
        {"a stored size off the steps stops at the top", 15.8, "fontSizePlus", 2, 16, "16", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PrintModel::setPrintFontSize(row.start);
        // Removed after the start value is set and before the panel opens, so a value found later
        // was written by the panel.
        Prefs::getInstance().remove(QStringLiteral("desktopFontSize"));
        changes = 0;
        open();
        EXPECT_EQ(text("fontSizeValue"), numToStr(row.start));
        for (int i = 0; i < row.presses; ++i)
            press(QString::fromLatin1(row.button));
        EXPECT_DOUBLE_EQ(PrintModel::printFontSize(), row.size);
        // The sizes in the table are multiples of a half and so exact in binary, which allows a
        // plain comparison.
        EXPECT_EQ(stored("desktopFontSize"), row.size);
        EXPECT_EQ(text("fontSizeValue"), QString::fromLatin1(row.shown));
        EXPECT_EQ(changes, row.changes);
    }
}

// Letting go of the handle counts as a choice even at dx 0: the ratio is stored and onChange runs
// once, though the number stays 1.2.
TEST_F(DesktopOtherPrintSetTest, ARatioLetGoIsStoredEvenWhereItWas)
{
    struct Row
    {
        const char *name;
        int dx;
        bool moves;
    };
    const Row rows[] = {{"let go where it was", 0, false},
                        {"dragged a little", 30, true},
                        {"dragged further", 60, true},
                        {"dragged far", 90, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PrintModel::setEnglishCharScale(1.2);
        Prefs::getInstance().remove(QStringLiteral("englishCharScale"));
        changes = 0;
        open();
        ASSERT_NE(charScale(), nullptr);
        // From 1 to 1.4 there are 40 hundredths, which fits one slider position per hundredth and
        // the two decimals shown.
        EXPECT_EQ(charScale()->slider()->maximum(), 40);
        EXPECT_EQ(charScale()->valueButton()->text(), "1.2");
        dragHandle(charScale()->slider(), row.dx);
        const double now = PrintModel::englishCharScale();
        // The small margin keeps a rounding difference around 1.2 from passing as a move.
        EXPECT_EQ(now > 1.2 + 1e-9, row.moves) << now;
        EXPECT_LE(now, 1.4);
        EXPECT_EQ(stored("englishCharScale"), now);
        // One change per drag, whatever its length, not one per position passed.
        EXPECT_EQ(changes, 1);
        // Looked up again, since the change may have replaced the slider that was dragged.
        ASSERT_NE(charScale(), nullptr);
        EXPECT_EQ(charScale()->valueButton()->text(), numToStr(now, {.len = 2}));
        // Reading the shown text back must give the identical double, so no digits beyond the two
        // decimals are kept out of sight.
        EXPECT_EQ(now, charScale()->valueButton()->text().toDouble()) << "the number shown is the number kept";
    }
}

TEST_F(DesktopOtherPrintSetTest, ATypedRatioIsTakenOnlyFromOneToOnePointFour)
{
    struct Row
    {
        const char *typed;
        std::optional<double> taken;
    };
    // The rows share one panel and build on each other. After 1.35 is taken, 1.45 and 0.9 must
    // both leave 1.35 in place; then 1 shows that the lower end belongs to the range.
    const Row rows[] = {{"1.35", 1.35}, {"1.45", std::nullopt}, {"0.9", std::nullopt}, {"1", 1.0}};
    PrintModel::setEnglishCharScale(1.2);
    open();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        const double before = PrintModel::englishCharScale();
        changes = 0;
        ASSERT_NE(charScale(), nullptr);
        QTest::mouseClick(charScale()->valueButton(), Qt::LeftButton);
        ASSERT_NE(topRoute(), nullptr);
        auto *field = topRoute()->findChild<TextEditor *>("inputField");
        ASSERT_NE(field, nullptr);
        QApplication::processEvents();
        // Emptied first, so the typed digits do not join the ratio already in the field.
        field->setText(QString());
        // The keys go to the widget that has the focus, not to field directly, so the events
        // before this must have let the dialog take the focus.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(row.typed));
        key(Qt::Key_Return);
        // A refused number closes the dialog as well. Waiting for that means the model is read
        // after the answer has been dealt with.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        EXPECT_DOUBLE_EQ(PrintModel::englishCharScale(), row.taken.value_or(before));
        EXPECT_EQ(changes, row.taken ? 1 : 0);
        if (row.taken)
            EXPECT_EQ(stored("englishCharScale"), *row.taken);
    }
}

// One panel goes through a junk file, a real font, the same path with new content, a closed
// chooser and the restore button. The changes counter marks the stages: 1, 2, 3, still 3, then 4.
TEST_F(DesktopOtherPrintSetTest, AReplacementFontIsChosenReloadedAndRestored)
{
    const QByteArray shipped = fileBytes(Utils::assetFilePath(QStringLiteral("assets/fonts/AppSans.ttf")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString junk = dir.filePath("junk.ttf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no font");
    // Closing writes the buffered text to disk before the panel reads the file.
    f.close();
    const QString mine = dir.filePath("mine.ttf");
    // A copy in the temporary folder can be swapped for another font later without touching the
    // system's own file.
    ASSERT_TRUE(QFile::copy(kDejaVu, mine));
    open();
    EXPECT_EQ(part(QStringLiteral("replacementFont")), nullptr) << "no name while the built-in font is used";

    // A file that is no font leaves the built-in one in use, and nothing remembered.
    chosen = {junk};
    press(QStringLiteral("replaceFont"));
    // A rejected file still reports a change, so the counter cannot tell success from failure; the
    // path, bytes and preference checked next do that.
    EXPECT_EVENTUALLY_EQ(changes, 1);
    EXPECT_TRUE(FontUtil::printFontPath().isEmpty());
    EXPECT_EQ(FontUtil::printFontBytes(), shipped);
    // value_or(true) makes a lookup without an answer fail here instead of passing as an absent
    // key.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("desktopFontPath")).value_or(true));
    EXPECT_EQ(part(QStringLiteral("replacementFont")), nullptr);

    chosen = {mine};
    press(QStringLiteral("replaceFont"));
    EXPECT_EVENTUALLY_EQ(changes, 2);
    EXPECT_EQ(filters, (QStringList{"*.ttf", "*.ttf"}));
    EXPECT_EQ(FontUtil::printFontPath(), mine);
    EXPECT_EQ(FontUtil::printFontBytes(), fileBytes(kDejaVu));
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("desktopFontPath")), mine);
    EXPECT_EQ(lines(QStringLiteral("replacementFont")), QStringList{"mine.ttf"});
    ASSERT_NE(part(QStringLiteral("restoreFont")), nullptr);
    EXPECT_EQ(part(QStringLiteral("restoreFont"))->toolTip(), "还原默认字体");

    // The font in use chosen again is read again: a file replaced under the same name counts.
    ASSERT_TRUE(QFile::remove(mine));
    // QFile::copy does not overwrite an existing file, so the old one had to be removed first.
    ASSERT_TRUE(QFile::copy(kLato, mine));
    chosen = {mine};
    press(QStringLiteral("replaceFont"));
    EXPECT_EVENTUALLY_EQ(changes, 3);
    EXPECT_EQ(FontUtil::printFontPath(), mine);
    // The path is the same as before, so the bytes are what shows that the file was read again.
    EXPECT_EQ(FontUtil::printFontBytes(), fileBytes(kLato));
    EXPECT_EQ(FontUtil::previewFamily(), "printfont");
    EXPECT_EQ(lines(QStringLiteral("replacementFont")), QStringList{"mine.ttf"});

    // With the queue empty the chooser returns no path. No change will come to wait for, so the
    // events are run once and the counter must stand still.
    chosen.clear();
    press(QStringLiteral("replaceFont"));
    QApplication::processEvents();
    EXPECT_EQ(changes, 3) << "a closed chooser changes nothing";
    EXPECT_EQ(FontUtil::printFontPath(), mine);

    press(QStringLiteral("restoreFont"));
    EXPECT_EVENTUALLY_EQ(changes, 4);
    EXPECT_TRUE(FontUtil::printFontPath().isEmpty());
    // Restoring removes the key altogether; it does not store an empty path.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("desktopFontPath")).value_or(true));
    EXPECT_EQ(FontUtil::printFontBytes(), shipped);
    EXPECT_EQ(part(QStringLiteral("replacementFont")), nullptr);
}

TEST_F(DesktopOtherPrintSetTest, ExtraFontsAreListedOnceEachAndRemovedByTheirLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder under a font's name exists but cannot be read as a file.
    const QString unreadable = dir.filePath("unreadable.ttf");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    const QString missing = dir.filePath("missing.ttf");
    open();

    struct Row
    {
        const char *name;
        QString path;
        QStringList shown;
        int withData;
        QStringList toasts;
    };
    // The rows share one panel and a growing list. withData stays at 1 because Lato is the one
    // file here that yields bytes, while the other two add a line but no data.
    const Row rows[] = {
        {"a system font", kLato, {"Lato-Regular.ttf"}, 1, {}},
        {"the same again keeps one line", kLato, {"Lato-Regular.ttf"}, 1, {}},
        {"a font that cannot be read is kept without data",
         unreadable,
         {"Lato-Regular.ttf", "unreadable.ttf"},
         1,
         {kLoadFailed}},
        {"a missing file is kept without data and without a word",
         missing,
         {"Lato-Regular.ttf", "unreadable.ttf", "missing.ttf"},
         1,
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so the comparison below sees the messages of this row alone.
        ui.toasts.clear();
        const int before = changes;
        chosen = {row.path};
        press(QStringLiteral("appendFont"));
        // Choosing a font that is already listed adds no line but still reports a change.
        EXPECT_EVENTUALLY_EQ(changes, before + 1);
        EXPECT_EQ(lines(QStringLiteral("appendedFont")), row.shown);
        EXPECT_EQ(FontUtil::appendBytes().size(), row.withData);
        QStringList toasts;
        for (const auto &t : ui.toasts)
            toasts << t.message;
        EXPECT_EQ(toasts, row.toasts);
    }
    // appendBytes() holds fonts with data only, so its positions do not match the three stored
    // paths.
    EXPECT_EQ(FontUtil::appendBytes().value(0), fileBytes(kLato));
    EXPECT_EQ(Prefs::getInstance().getStringList(QStringLiteral("desktopAppendFontPath")),
              (QStringList{kLato, unreadable, missing}));

    // Each line's button takes its own font away; the last one empties the preference.
    const QList<QWidget *> buttons = panel()->findChildren<QWidget *>(QStringLiteral("removeAppendFont"));
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->toolTip(), "取消追加字体");
    changes = 0;
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // Checked without waiting: the removal is complete when the click returns, unlike choosing a
    // font.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FontUtil::appendFontPaths(), (QStringList{unreadable, missing}));
    // With Lato gone no data is left, although two paths are still listed.
    EXPECT_TRUE(FontUtil::appendBytes().isEmpty());
    EXPECT_EQ(lines(QStringLiteral("appendedFont")), (QStringList{"unreadable.ttf", "missing.ttf"}));
    for (int left = 2; left > 0; --left) {
        // Fetched again in each round, because a removal redraws the lines and the former buttons
        // may be gone. Two are found, then one.
        const QList<QWidget *> now = panel()->findChildren<QWidget *>(QStringLiteral("removeAppendFont"));
        ASSERT_EQ(now.size(), left);
        QTest::mouseClick(now.last(), Qt::LeftButton);
    }
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(lines(QStringLiteral("appendedFont")).isEmpty());
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("desktopAppendFontPath")).value_or(true));
}

TEST_F(DesktopOtherPrintSetTest, FontOnlyShowsTheHeaderAndTheReplacementRows)
{
    // Both fonts are in place before a panel opens, so the replacement and the extra line have
    // something to show. waitFor blocks until each load is done.
    QCoro::waitFor(FontUtil::setFontPath(kDejaVu));
    QCoro::waitFor(FontUtil::appendFontBytesByFile(kLato));
    struct Row
    {
        const char *name;
        bool fontOnly;
        bool settings; // size, ratio and the extra fonts
    };
    const Row rows[] = {{"whole", false, true}, {"font only", true, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(row.fontOnly);
        EXPECT_EQ(text("otherSetHeader"), "其他设置");
        EXPECT_NE(part(QStringLiteral("replaceFont")), nullptr);
        EXPECT_EQ(lines(QStringLiteral("replacementFont")), QStringList{"DejaVuSans.ttf"});
        EXPECT_NE(part(QStringLiteral("restoreFont")), nullptr);
        // appendedFont must be missing in the font-only panel even though an extra font is loaded,
        // so its absence comes from the mode and not from an empty list.
        for (const char *name : {"fontSizePlus", "fontSizeMinus", "charScale", "appendFont", "appendedFont"})
            EXPECT_EQ(part(QString::fromLatin1(name)) != nullptr, row.settings) << name;
    }
    // The loop ended with the font-only panel, which has no ratio slider, so the whole panel is
    // opened again.
    open();
    ASSERT_NE(charScale(), nullptr);
    auto *title = charScale()->findChild<QLabel *>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "英文占位比");
    EXPECT_EQ(title->toolTip(), "调整某些字体中英文宽度比带来的显示问题");
    shotTo(QStringLiteral("desktop_other_print_set"));
}

// Slash and backslash both separate, whatever platform runs the test, and the last of either kind
// counts: in D:\fonts/mixed\last.ttf that is the backslash before last.ttf. A path with neither is
// returned whole.
TEST(DesktopOtherPrintSetName, IsTheTextAfterTheLastSeparator)
{
    struct Row
    {
        const char *path;
        const char *name;
    };
    const Row rows[] = {
        {"C:\\Windows\\Fonts\\simhei.ttf", "simhei.ttf"},
        {"/usr/share/fonts/a b.ttf", "a b.ttf"},
        {"D:\\fonts/mixed\\last.ttf", "last.ttf"},
        {"plain.ttf", "plain.ttf"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(DesktopOtherPrintSet::fontFileName(QString::fromUtf8(row.path)), QString::fromUtf8(row.name));
    }
}

} // namespace
