/*
 * Runs a whole grid in a window and checks where its parts lie, when it reports that it is loaded,
 * and how focus, keys and drags act on its state. Most tests fill in settings, call show() with
 * columns and rows, and then read geometry through rectOf(), the widgets through grid->part() and
 * the state through sm. After a change to size, direction or settings they call settle() before
 * reading again. The drag test leaves that out on purpose, as it checks what holds before any
 * further event round.
 */
#include "grid_view_test_support.h"

#include "widgets/grid/data_grid/manager/state/layout_state.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"

#include <QLabel>

using N = DataGridStackName;

class DataGridTest : public GridViewFixture
{
};

// The header asks for 1000 in a grid 400 high and gets 40 percent, 160. The layout rectangle, the
// widget itself and the layout state must agree on that number, since the parts below are placed
// from it: the rows start after the 30 of the titles and 1 more pixel.
TEST_F(DataGridTest, AHugeHeaderGetsFortyPercentAndTheRowsFollowIt)
{
    settings.callbacks.createHeader = [](DataGridStateManager &) -> QWidget * {
        auto *tall = new QLabel(QStringLiteral("header"));
        tall->setFixedHeight(1000);
        return tall;
    };
    show(textColumns(3), {}, 800, 400);
    EXPECT_EQ(rectOf(N::Header).height(), 160);
    EXPECT_EQ(grid->part(N::Header)->height(), 160);
    EXPECT_EQ(sm->layoutState().headerHeight(), 160);
    EXPECT_EQ(rectOf(N::HeaderDivider).top(), 160);
    EXPECT_EQ(rectOf(N::BodyColumns).top(), 160);
    EXPECT_EQ(rectOf(N::BodyRows).top(), 160 + 30 + 1);
    // Without a sum footer the rows reach the grid's bottom edge.
    EXPECT_EQ(rectOf(N::BodyRows).bottom(), 400);
    EXPECT_EQ(grid->part(N::Footer), nullptr);
    EXPECT_EQ(grid->part(N::SumTotalText), nullptr);
    EXPECT_EQ(grid->part(N::FooterDivider), nullptr);
}

TEST_F(DataGridTest, TheSumLabelIsAsWideAsTheStartFrozenColumnsAndAtLeast45)
{
    settings.configuration.enableSumFooter = true;
    show(textColumns(4, 100), {}, 800, 400);
    // No column is frozen yet, so the label falls back to its minimum of 45.
    EXPECT_EQ(rectOf(N::SumTotalText).width(), 45);
    EXPECT_EQ(rectOf(N::SumTotalText).height(), 30);
    EXPECT_EQ(rectOf(N::SumTotalText).top(), rectOf(N::Footer).top());
    EXPECT_EQ(rectOf(N::Footer).bottom(), 400);
    EXPECT_EQ(rectOf(N::BodyRows).bottom(), rectOf(N::Footer).top());

    sm->columnState().toggleFrozenColumn(col(0), DataColumnFrozen::Start);
    // The width is written straight to the field, so the resizing listeners are told by hand on
    // the next line. 120 differs from the initial 100, which shows that the label follows the
    // current width and not the one at freezing time.
    col(0)->width = 120;
    sm->layoutState().notifyResizingListeners();
    settle();
    EXPECT_EQ(rectOf(N::SumTotalText).width(), 120);
}

// Start and End are logical sides. The parts called Left and Right keep holding the start-frozen
// and end-frozen columns when the direction flips; only their places are swapped.
TEST_F(DataGridTest, RightToLeftMirrorsTheFrozenParts)
{
    auto cols = textColumns(5, 100);
    cols[0]->frozen = DataColumnFrozen::Start;
    cols[4]->frozen = DataColumnFrozen::End;
    show(cols, textRows(cols, 3), 800, 400);
    ASSERT_TRUE(grid->part(N::LeftFrozenColumns));
    EXPECT_EQ(rectOf(N::LeftFrozenColumns).left(), 0);
    EXPECT_EQ(rectOf(N::RightFrozenColumns).right(), 801); // one pixel past the edge, as laid out

    grid->setLayoutDirection(Qt::RightToLeft);
    settle();
    EXPECT_TRUE(sm->layoutState().isRTL());
    // The start-frozen titles at the right edge, the body after the end-frozen part at the left.
    EXPECT_EQ(rectOf(N::LeftFrozenColumns).right(), 800);
    EXPECT_EQ(rectOf(N::RightFrozenColumns).left(), 0);
    // The end-frozen column is 100 wide and one more pixel separates it from the body.
    EXPECT_EQ(rectOf(N::BodyRows).left(), 101);
}

TEST_F(DataGridTest, TooNarrowForItsFrozenColumnsTheGridDropsTheFrozenParts)
{
    auto cols = textColumns(4, 200);
    cols[0]->frozen = DataColumnFrozen::Start;
    show(cols, textRows(cols, 2), 800, 300);
    ASSERT_TRUE(grid->part(N::LeftFrozenRows));
    // The frozen column alone takes 200 of these 250, leaving 50 for the rest. The frozen parts
    // are then gone, with part() returning null, so code should ask for a part again after a
    // resize instead of keeping the pointer.
    grid->resize(250, 300);
    settle();
    EXPECT_FALSE(sm->layoutState().showFrozenColumn());
    EXPECT_EQ(grid->part(N::LeftFrozenRows), nullptr);
    EXPECT_EQ(grid->part(N::LeftFrozenColumns), nullptr);
    EXPECT_EQ(grid->part(N::LeftFrozenDivider), nullptr);
}

TEST_F(DataGridTest, LoadedOnceAfterTheFirstFrameAndSelectModesTakeTheFocus)
{
    struct Case
    {
        const char *name;
        DataGridMode mode;
        // Whether a current cell is expected after loading; the two select modes start on the
        // first cell and normal mode starts without one.
        bool current;
    };
    for (const Case c : {Case{"normal", DataGridMode::Normal, false}, Case{"select", DataGridMode::Select, true},
                         Case{"one tap", DataGridMode::SelectWithOneTap, true}}) {
        SCOPED_TRACE(c.name);
        int loaded = 0;
        // Captures this pass's counter by reference, so the callback is set anew for each case
        // before the grid is built from the settings.
        settings.callbacks.onLoaded = [&](const DataGridOnLoadedEvent &e) {
            ++loaded;
            EXPECT_NE(e.stateManager, nullptr);
        };
        auto cols = textColumns(2);
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(cols);
        settings.rows = std::make_shared<std::vector<DataRowPtr>>(textRows(cols, 3));
        settings.mode = c.mode;
        auto w = std::make_unique<QWidget>();
        w->resize(600, 300);
        // Built by hand instead of through show(), so that the count can be read between
        // construction and the first frame. The window is the parent and deletes the grid at the
        // end of each pass.
        auto *g = new DataGrid(settings, nullptr, w.get(), &clock);
        g->resize(600, 300);
        EXPECT_EQ(loaded, 0); // never during construction
        w->show();
        QApplication::setActiveWindow(w.get());
        // A widget has keyboard focus only in an active window, so without this wait the
        // hasFocus() check below could fail for reasons outside the grid.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        clock.endFrame();
        // A second frame shows that the event is not raised again: the count must still be 1.
        clock.endFrame();
        EXPECT_EQ(loaded, 1);
        DataCell *current = g->stateManager()->cellState().currentCell();
        EXPECT_EQ(current != nullptr, c.current);
        if (c.current) {
            EXPECT_EQ(current->field(), "a");
            EXPECT_TRUE(g->hasFocus());
            EXPECT_TRUE(g->stateManager()->focusState().keepFocus());
        }
    }
}

TEST_F(DataGridTest, ARebuiltGridTakesOnlyTheNewConfiguration)
{
    auto cols = textColumns(3);
    show(cols, textRows(cols, 2));
    DataGridSettings again = settings;
    // One column here against three in the running grid. The count stays 3 afterwards, while the
    // row height of 44 and the footer from the same settings do take effect.
    again.columns = std::make_shared<std::vector<DataColumnPtr>>(textColumns(1));
    again.configuration.style.rowHeight = 44;
    again.configuration.enableSumFooter = true;
    // show() may already have raised notifications, so only the growth from here on counts.
    const int before = notifications;
    grid->setSettings(again);
    settle();
    EXPECT_GT(notifications, before);
    EXPECT_EQ(sm->layoutState().rowHeight(), 44);
    EXPECT_EQ(sm->shownColumnCount(), 3);
    EXPECT_TRUE(grid->part(N::Footer));
}

TEST_F(DataGridTest, KeysOnTheGridMoveTheCurrentCell)
{
    auto cols = textColumns(3);
    show(cols, textRows(cols, 3));
    sm->cellState().setCurrentCell(row(0)->cell("a"), 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    // The clock is moved on after each key before the position is read.
    clock.advance(5);
    EXPECT_EQ(sm->cellState().currentCellPosition()->rowIdx, 1);
    // Qt normally uses Tab to pass the focus to the next widget; here it has to move from column 0
    // to 1 and leave the focus on the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    clock.advance(5);
    EXPECT_EQ(sm->cellState().currentCellPosition()->columnIdx, 1);
    EXPECT_TRUE(grid->hasFocus()); // Tab stayed in the grid
}

TEST_F(DataGridTest, TheGridKeepsTheFocusWhileTheKeyboardFocusIsInside)
{
    auto cols = textColumns(2);
    show(cols, textRows(cols, 2));
    // A second place for the focus to go. It must be visible and accept focus, or setFocus() on it
    // would not take the focus from the grid.
    auto *outside = new QWidget(window.get());
    outside->setFocusPolicy(Qt::StrongFocus);
    outside->setGeometry(0, 0, 1, 1);
    outside->show();
    grid->setFocus();
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(sm->focusState().keepFocus());
    outside->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sm->focusState().keepFocus());
}

TEST_F(DataGridTest, ADragOfTheBodySidewaysMovesTitlesAndFooterInTheSameFrame)
{
    settings.configuration.enableSumFooter = true;
    auto cols = textColumns(12, 100);
    // Twelve columns of 100 make 1200 in a grid 800 wide, so there is room to scroll by 120
    // without reaching the end.
    show(cols, textRows(cols, 5), 800, 300);
    auto *rows = dynamic_cast<DataRowsPart *>(grid->part(N::BodyRows));
    auto *titles = dynamic_cast<DataColumnsStrip *>(grid->part(N::BodyColumns));
    auto *footer = dynamic_cast<DataSumFooter *>(grid->part(N::Footer));
    // dynamic_cast gives null when a part is missing or of another class, so the test stops here
    // before any of the pointers is used.
    ASSERT_TRUE(rows && titles && footer);

    // A user's pan: press on a cell, move 120 to the left, release. No event round in between.
    const QPoint from(400, 40);
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, from);
    for (int dx = 10; dx <= 120; dx += 10)
        QTest::mouseMove(rows, from - QPoint(dx, 0));
    // The whole distance counts, with nothing held back for a drag threshold. The offsets are read
    // while the button is still down, so titles and footer must follow during the drag and not
    // only on release.
    EXPECT_EQ(sm->scrollState().scroll()->horizontalOffset(), 120);
    EXPECT_EQ(titles->scrollOffset(), 120);
    EXPECT_EQ(footer->scrollPixels(), 120);
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, from - QPoint(120, 0));

    // Where the footer draws its second cell in that frame.
    EXPECT_EQ(footer->cellRect("b").left(), 100 - 120);
}
