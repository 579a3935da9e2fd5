/*
 * Works the print paper panel by clicking, dragging and typing, then reads back the paper entry it
 * edits. The panel writes straight into the PrintPageType it was given and passes that entry to
 * onChange; the fixture collects the addresses in handed, so a test sees how often it was called
 * and for which entry. PAGE_TYPES() is shared by the whole run, so SetUp copies it and TearDown
 * writes it back. Tips and toasts are read from the scripted seam. The last test paints the page
 * sketch alone into an image and probes single pixels.
 */
#include "support/slider_drag.h"
#include "print/select_print_paper.h"

#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <memory>

namespace {

// These are positions in PAGE_TYPES() and also the item numbers in the paper sheet, so they have
// to follow any change in the table's order.
constexpr int kRoll58 = 0;
constexpr int kA5 = 3;
constexpr int kA4 = 4;
constexpr int kForm241 = 5;


double marginOf(const PrintPageType &paper, SelectPrintPaper::Margin side)
{
    // side is the index, so the order here has to match the values of Margin, and side must be 0
    // to 3.
    const double values[] = {paper.mLeft, paper.mRight, paper.mTop, paper.mBottom};
    return values[side];
}

} // namespace

class PaperPanel : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // The entries are shared for the run; each test starts from the table and puts it back.
        saved = PAGE_TYPES();
    }

    void TearDown() override
    {
        // The panel points into PAGE_TYPES() and sits under root(), so it goes before the base
        // class cleans up and before the entries are restored. A test that deleted its panel has
        // set the pointer to null, and deleting null does nothing.
        delete panel;
        UiRootFixture::TearDown();
        for (int i = 0; i < saved.size(); ++i)
            PAGE_TYPES()[i] = saved[i];
    }

    // Gives the shared entry itself, not a copy. What a test writes before open() is what the
    // panel starts from, and what it reads afterwards is what the panel wrote.
    PrintPageType &paper(int index) { return PAGE_TYPES()[index]; }

    // The panel on paper `index`, shown in the root window; every change is recorded.
    void open(int index, bool showAll = true)
    {
        panel = new SelectPrintPaper(
            {.pageType = &paper(index), .showAll = showAll, .onChange = [this](PrintPageType &p) { handed << &p; }},
            root());
        // Mouse positions need laid-out children, so the panel gets a size, is shown and has its
        // pending events run before a test clicks in it.
        panel->resize(360, 640);
        panel->show();
        QApplication::processEvents();
    }

    // Null while no sheet is open, which is what the tests poll after tapping a button.
    ShowListWidget *sheet() const { return find<ShowListWidget>("listSheetPage"); }

    // Taps an item of the open sheet and waits until the sheet is gone and its answer handed on.
    void tapSheetItem(int index)
    {
        ASSERT_NE(sheet(), nullptr) << "no list sheet is open";
        // value() gives null for an index past the end, so a sheet that is too short fails the
        // assertion below instead of being read out of range.
        QWidget *item = sheet()->items().value(index);
        ASSERT_NE(item, nullptr);
        QApplication::processEvents();
        QTest::mouseClick(item, Qt::LeftButton);
        EXPECT_EVENTUALLY(root()->findChildren<ShowListWidget *>().isEmpty());
        // The answer goes on from the event loop.
        QApplication::processEvents();
    }

    FirmConfigScope firm{twoDecimalsIsoDates()};
    ScriptedUiSeam ui;
    QList<PrintPageType> saved;
    SelectPrintPaper *panel = nullptr;
    QList<PrintPageType *> handed;
};

TEST_F(PaperPanel, ShowsTheValuesOfItsPaperType)
{
    // The entry is changed before open(). Right and top are left alone and show the table's 20.
    PrintPageType &a4 = paper(kA4);
    a4.mLeft = 12.5;
    a4.mBottom = 3;
    a4.printType = 3;
    a4.pageDiv = 2;
    a4.pageNo = 4;
    open(kA4);
    EXPECT_EQ(panel->paperTitle()->text(), a4.title());
    const QStringList margins = {"12.5", "20", "20", "3"};
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(panel->marginSlider(SelectPrintPaper::Margin(side))->valueButton()->text(), margins[side]) << side;
    ASSERT_EQ(panel->modeBoxes().size(), 4);
    // printType counts from 0 as the boxes do, so 3 ticks the last of the four and no other.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(panel->modeBoxes()[mode]->value(), mode == 3) << mode;
    EXPECT_EQ(panel->modeBoxes()[0]->toolTip(), "打印内容连续，上下页间距为0");
    EXPECT_EQ(SelectPrintPaper::modeLabels()[0], "连续    ");
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        const DivPrintPageWidget *sketch = panel->divSketch(count);
        // count is the number of parts, not an index: pageDiv 2 marks the middle sketch.
        const bool on = count == 2;
        EXPECT_EQ(sketch->selected(), on);
        EXPECT_EQ(sketch->sheetPainter().lineScale, on ? 2.5 : 1.0);
        EXPECT_EQ(sketch->captionStyle().color, on ? currentTheme().primary : currentTheme().dialog.grey);
        EXPECT_EQ(sketch->captionStyle().weight, on ? QFont::Bold : QFont::Normal);
    }
    EXPECT_EQ(panel->divSketch(3)->caption(), "三等分");
    EXPECT_TRUE(panel->portraitButton()->font().bold());
    EXPECT_FALSE(panel->landscapeButton()->font().bold());
    EXPECT_EQ(panel->portraitButton()->palette().color(QPalette::ButtonText), currentTheme().primary);
    ASSERT_NE(panel->pageNoItem(), nullptr);
    EXPECT_EQ(panel->pageNoItem()->params().value, "右下");
    saveShot(*panel, "select_print_paper");

    // The owner shows another paper: the panel reads it, and a roll's margins are 0.
    panel->setPageType(&paper(kRoll58));
    EXPECT_EQ(panel->paperTitle()->text(), paper(kRoll58).title());
    EXPECT_EQ(panel->marginSlider(SelectPrintPaper::Left)->valueButton()->text(), "0");
    EXPECT_TRUE(panel->divSketch(1)->selected());
    // Neither showing a paper nor switching to another is an edit, so onChange has not been
    // called.
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(PaperPanel, WithoutShowAllTheModeAndPageNumberRowsAreLeftOut)
{
    open(kA4, false);
    EXPECT_TRUE(panel->modeBoxes().isEmpty());
    EXPECT_EQ(panel->pageNoItem(), nullptr);
    // findChildren also returns hidden widgets, so the boxes must not have been made at all.
    EXPECT_EQ(panel->findChildren<ExCheckBox *>().size(), 0);
    EXPECT_EQ(panel->findChild<QWidget *>("pageNo"), nullptr);
}

// One tap: the entry's state before it, the button, and what must be left after it. changes is
// true just where landscape flips, since a refusal or a tap on the direction in use must not call
// onChange.
struct OrientationCase
{
    const char *name;
    int paper;
    int pageDiv;
    bool landscape;
    bool tapLandscape; // else the portrait button
    QString tip;       // empty: no tips dialog
    bool landscapeAfter;
    bool changes;
};

class PaperOrientation : public PaperPanel, public ::testing::WithParamInterface<OrientationCase>
{
};

TEST_P(PaperOrientation, ChangesOrRefusesWithTheTip)
{
    const OrientationCase c = GetParam();
    paper(c.paper).pageDiv = c.pageDiv;
    paper(c.paper).landscape = c.landscape;
    open(c.paper);
    QTest::mouseClick(c.tapLandscape ? panel->landscapeButton() : panel->portraitButton(), Qt::LeftButton);
    EXPECT_EQ(ui.tips, c.tip.isEmpty() ? QStringList() : QStringList{c.tip});
    EXPECT_EQ(paper(c.paper).landscape, c.landscapeAfter);
    // The division stays as it was, whether the turn was taken or refused.
    EXPECT_EQ(paper(c.paper).pageDiv, c.pageDiv);
    EXPECT_EQ(handed, c.changes ? QList<PrintPageType *>{&paper(c.paper)} : QList<PrintPageType *>{});
    EXPECT_EQ(panel->landscapeButton()->font().bold(), c.landscapeAfter);
}

const QString kRollTip = QStringLiteral("连续打印类纸张不支持页面横向展示");
const QString kOnePartTip = QStringLiteral("只有一等分才能实现横向纸张");

// RollInThreeParts breaks both rules and must give the roll's tip, so the kind of paper counts
// before the division. On a sheet the division decides: A4 in two parts is refused, in one part it
// is turned.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaperOrientation,
    ::testing::Values(OrientationCase{"RollInOnePart", kRoll58, 1, false, true, kRollTip, false, false},
                      OrientationCase{"RollInThreeParts", kRoll58, 3, false, true, kRollTip, false, false},
                      OrientationCase{"SheetInTwoParts", kA4, 2, false, true, kOnePartTip, false, false},
                      OrientationCase{"SheetTurned", kA4, 1, false, true, {}, true, true},
                      OrientationCase{"AlreadyLandscape", kA4, 1, true, true, {}, true, false},
                      OrientationCase{"BackToPortrait", kA5, 1, true, false, {}, false, true},
                      OrientationCase{"AlreadyPortrait", kA5, 1, false, false, {}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaperPanel, EqualPartsAreRefusedInLandscapeAndSetInPortrait)
{
    struct Row
    {
        const char *name;
        bool landscape;
        int tap;
        QString tip;
        int pageDivAfter;
    };
    const Row rows[] = {
        {"landscape refuses 2", true, 2, "现在的纸张方向是横向，不支持2等分。", 1},
        {"landscape refuses 3", true, 3, "现在的纸张方向是横向，不支持3等分。", 1},
        {"landscape keeps 1", true, 1, {}, 1},
        {"portrait takes 2", false, 2, {}, 2},
        {"portrait takes 3", false, 3, {}, 3},
        {"the part in use", false, 1, {}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The entry outlives the panel of each row, so the division set by the last row has to be
        // taken back before the next panel opens.
        paper(kA4).pageDiv = 1;
        paper(kA4).landscape = row.landscape;
        open(kA4);
        // The seam collects tips over the whole test, so each row starts from an empty list.
        ui.tips.clear();
        handed.clear();
        QTest::mouseClick(panel->divSketch(row.tap), Qt::LeftButton, {}, QPoint(10, 95));
        EXPECT_EQ(ui.tips, row.tip.isEmpty() ? QStringList() : QStringList{row.tip});
        EXPECT_EQ(paper(kA4).pageDiv, row.pageDivAfter);
        // The rows start at 1, so an after value of 2 or 3 means a change and one call. A 1 means
        // no call, be it refused or already in use.
        EXPECT_EQ(handed.size(), row.pageDivAfter != 1 ? 1 : 0);
        for (int count = 1; count <= 3; ++count)
            EXPECT_EQ(panel->divSketch(count)->selected(), count == row.pageDivAfter) << count;
        delete panel;
        // Keeps TearDown from deleting the same panel again.
        panel = nullptr;
    }
}

TEST_F(PaperPanel, AMarginReleasedAtItsOldValueCallsNothing)
{
    open(kA4);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        SliderBarVert *slider = panel->marginSlider(SelectPrintPaper::Margin(side));
        // The last offset is 0, so the handle is let go where it was taken up. The moves on the
        // way must not call onChange either.
        dragHandle(slider->slider(), {30, 60, 0});
        EXPECT_DOUBLE_EQ(marginOf(paper(kA4), SelectPrintPaper::Margin(side)), 20);
        EXPECT_TRUE(handed.isEmpty());
    }
}

TEST_F(PaperPanel, AMarginMovedSetsOnlyItsOwnSide)
{
    open(kA4);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        handed.clear();
        // A copy, since the drag writes into the entry itself.
        const PrintPageType before = paper(kA4);
        SliderBarVert *slider = panel->marginSlider(SelectPrintPaper::Margin(side));
        dragHandle(slider->slider(), {20, 40});
        const double moved = marginOf(paper(kA4), SelectPrintPaper::Margin(side));
        // How far the handle's way counts depends on the drawn width of the slider, so the test
        // asks for a whole number above 20 and not for an exact one.
        EXPECT_GT(moved, 20);
        EXPECT_EQ(moved, std::trunc(moved)) << "the slider moves in steps of 1";
        // The drag makes two moves but hands the entry over once.
        EXPECT_EQ(handed, QList<PrintPageType *>{&paper(kA4)});
        for (int other = 0; other < 4; ++other)
            if (other != side)
                EXPECT_EQ(marginOf(paper(kA4), SelectPrintPaper::Margin(other)),
                          marginOf(before, SelectPrintPaper::Margin(other)))
                    << other;
    }
    // The keyboard moves a margin one point.
    handed.clear();
    // Read after the drags above, so it is more than 20 and one step down cannot run into the
    // lower bound of 0.
    const double top = paper(kA4).mTop;
    panel->marginSlider(SelectPrintPaper::Top)->slider()->setFocus();
    key(Qt::Key_Left);
    EXPECT_EQ(paper(kA4).mTop, top - 1);
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(PaperPanel, ATypedMarginIsTakenOnlyWithinZeroToSixty)
{
    open(kA4);
    struct Row
    {
        const char *typed;
        double margin;
        int calls;
    };
    // The rows build on one another. 61 is out of range and leaves the 12.5 of the row before; the
    // second 60 equals the margin in use; neither calls onChange. The bounds 60 and 0 are
    // themselves allowed.
    const Row rows[] = {{"12.5", 12.5, 1}, {"61", 12.5, 0}, {"60", 60, 1}, {"60", 60, 0}, {"0", 0, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        handed.clear();
        QTest::mouseClick(panel->marginSlider(SelectPrintPaper::Bottom)->valueButton(), Qt::LeftButton);
        ASSERT_NE(topRoute(), nullptr);
        auto *field = topRoute()->findChild<TextEditor *>("inputField");
        ASSERT_NE(field, nullptr);
        QApplication::processEvents();
        field->setText(QString());
        // The keys go to the focused widget, so this also needs the dialog to have put the focus
        // in its input.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(row.typed));
        key(Qt::Key_Return);
        // The dialog closes on the refused 61 as well, so this wait holds for each row.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        EXPECT_EQ(paper(kA4).mBottom, row.margin);
        EXPECT_EQ(handed.size(), row.calls);
    }
    EXPECT_EQ(panel->marginSlider(SelectPrintPaper::Bottom)->valueButton()->text(), "0");
}

TEST_F(PaperPanel, ADivisionModeTapSetsAnotherModeOnly)
{
    open(kA4);
    // The rows rely on the table's A4 starting in mode 2; with another start the first two would
    // no longer tap the mode in use.
    ASSERT_EQ(paper(kA4).printType, 2);
    struct Row
    {
        const char *name;
        int mode;
        bool onBox; // the round box itself, else its label
        int after;
        int calls;
    };
    // Each row starts from the mode the one before left: 2, 2, 2, 0, 3, and the last ends at 1.
    // Both the ticked label and the ticked box must leave the mode on, since one of the four is in
    // use at any time.
    const Row rows[] = {
        {"the ticked label", 2, false, 2, 0}, {"the ticked box", 2, true, 2, 0}, {"another label", 0, false, 0, 1},
        {"another box", 3, true, 3, 1},       {"back to 1", 1, false, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        handed.clear();
        ExCheckBox *box = panel->modeBoxes()[row.mode];
        if (row.onBox)
            QTest::mouseClick(box->box(), Qt::LeftButton);
        else
            QTest::mouseClick(box->title(), Qt::LeftButton);
        EXPECT_EQ(paper(kA4).printType, row.after);
        EXPECT_EQ(handed.size(), row.calls);
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_EQ(panel->modeBoxes()[mode]->value(), mode == row.after) << mode;
    }
}

TEST_F(PaperPanel, APageNumberPositionIsChosenFromTheSheet)
{
    open(kA4);
    struct Row
    {
        int position;
        int calls;
    };
    // 3 is new to the entry, 3 again is no change, and 0 is a position like the others, not a sign
    // for none.
    const Row rows[] = {{3, 1}, {3, 0}, {0, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.position);
        handed.clear();
        QTest::mouseClick(panel->pageNoItem()->valueArea(), Qt::LeftButton);
        EXPECT_EVENTUALLY(sheet() != nullptr);
        ASSERT_EQ(sheet()->items().size(), 5);
        tapSheetItem(row.position);
        // Where no call is expected this holds at once; tapSheetItem() has run the event loop by
        // then, so a wrong call had its chance to arrive.
        EXPECT_EVENTUALLY_EQ(handed.size(), qsizetype(row.calls));
        EXPECT_EQ(paper(kA4).pageNo, row.position);
        EXPECT_EQ(panel->pageNoItem()->params().value, SelectPrintPaper::pageNoLabels()[row.position]);
    }
}

TEST_F(PaperPanel, ChoosingAPaperHandsOverThatEntryUnlessItCannotBeLandscape)
{
    struct Row
    {
        const char *name;
        int chosen;
        bool landscape;
        bool handedOver;
    };
    const Row rows[] = {
        {"a sheet", kA5, false, true},
        {"a turned paged sheet", kA4, true, true},
        {"the paper in use", kA4, false, true},
        {"a turned roll", kRoll58, true, false},
        {"a turned continuous form", kForm241, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        paper(row.chosen).landscape = row.landscape;
        // The 7 marks the entry, so a choice that reset its margins would show in the check of
        // mTop below.
        paper(row.chosen).mTop = 7;
        const PrintPageType before = paper(row.chosen);
        open(kA4);
        ui.toasts.clear();
        handed.clear();
        QTest::mouseClick(panel->paperButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(sheet() != nullptr);
        // One line more than there are papers; the extra one goes back.
        ASSERT_EQ(sheet()->items().size(), PAGE_TYPES().size() + 1);
        tapSheetItem(row.chosen);
        // Either an entry is handed over or a toast is shown, so the two sizes add up to 1 in each
        // row.
        EXPECT_EVENTUALLY_EQ(handed.size() + ui.toasts.size(), qsizetype(1));
        if (row.handedOver) {
            EXPECT_EQ(handed, QList<PrintPageType *>{&paper(row.chosen)});
            EXPECT_TRUE(ui.toasts.isEmpty());
        } else {
            EXPECT_TRUE(handed.isEmpty());
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, "该类型纸张不支持页面横向展示");
        }
        EXPECT_EQ(paper(row.chosen).mTop, before.mTop);
        EXPECT_EQ(paper(row.chosen).landscape, before.landscape);
        EXPECT_EQ(panel->pageType(), &paper(kA4)) << "the owner sets the paper it takes";
        delete panel;
        panel = nullptr;
        // kA4 is chosen in two rows and is also the paper each panel opens on, so a landscape flag
        // left behind would spoil the rows after it.
        paper(row.chosen) = saved[row.chosen];
    }
}

TEST_F(PaperPanel, TheLastLineOfThePaperSheetOnlyClosesIt)
{
    open(kA4);
    QTest::mouseClick(panel->paperButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(sheet() != nullptr);
    // Items count from 0, so the line behind the last paper has the table's size as its index.
    const qsizetype last = PAGE_TYPES().size();
    ASSERT_EQ(sheet()->items().size(), last + 1);
    EXPECT_EQ(sheet()->items().value(last)->findChild<SuperRichText *>()->text(), "返回");
    tapSheetItem(int(last));
    QApplication::processEvents();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(PaperPanel, WithoutAPaperTypeThePanelIsDisabled)
{
    panel = new SelectPrintPaper({.onChange = [this](PrintPageType &p) { handed << &p; }}, root());
    panel->show();
    EXPECT_FALSE(panel->isEnabled());
    // Qt disables children along with their parent, and a disabled widget drops mouse events, so
    // these clicks must reach no handler that would use the absent paper.
    QTest::mouseClick(panel->landscapeButton(), Qt::LeftButton);
    QTest::mouseClick(panel->divSketch(2), Qt::LeftButton);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(ui.tips.isEmpty());
}

// The sketch's strokes: the cuts between the parts lie at h x i / count, the lines inside the
// tractor strips 10 from each edge, and the middle of a part stays blank.
TEST(DrawPrintPageTest, StrokesTheCutsOfItsParts)
{
    const int w = 120;
    const int h = 240;
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before any pixel is read.
            QPainter p(&image);
            DrawPrintPage(Qt::black, count, 10).paint(p, QSizeF(w, h));
        }
        // qGray runs from 0 for black to 255 for white, so anything darker than middle grey counts
        // as ink.
        const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // With h = 240 the cut is at 120 for two parts and at 80 and 160 for three; one part has
        // none.
        for (int i = 1; i < count; ++i)
            EXPECT_TRUE(inked(w / 2, h * i / count)) << "cut " << i;
        // The middles are at 120 for one part, at 60 and 180 for two, and at 40, 120 and 200 for
        // three.
        for (int i = 0; i < count; ++i)
            EXPECT_FALSE(inked(w / 2, h * (2 * i + 1) / (2 * count))) << "part " << i;
        // The 5 below the middle keeps the probe off the cut that two parts have at 120, so what
        // it finds is the strip's line.
        EXPECT_TRUE(inked(10, h / 2 + 5));
        EXPECT_TRUE(inked(w - 10, h / 2 + 5));
        EXPECT_TRUE(inked(w / 2, 0)) << "the frame";
        // A ring around (5, 10) is dark 3 above its middle and blank in the middle itself.
        EXPECT_TRUE(inked(5, 10 - 3)) << "a tractor hole";
        EXPECT_FALSE(inked(5, 10)) << "holes are stroked, not filled";
    }
}
