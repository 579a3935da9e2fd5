/*
 * Checks how the grid's size decides what is shown and how the scroll offset follows the current
 * cell. The tests set a layout, attach scroll positions where the body rows would be, move the
 * cell and read the offsets from the shared scroll groups. Most of the arithmetic rests on three
 * sizes: columns 200 wide, title and filter rows 30 high, and data rows taking 31 each.
 */
#include "grid_test_support.h"

class LayoutScrollTest : public GridFixture
{
};

// With one frozen column the limit is 200 + 122 = 322, and the width has to exceed it, so 322
// fails. Failing clears the column's own frozen flag, which is why widening to 2000 brings nothing
// back. With two frozen columns the limit is 522, and 523 passes.
TEST_F(LayoutScrollTest, FrozenPartsNeedMoreThanTheirWidthPlus122AndStayGoneOnceTooNarrow)
{
    buildText(3, 1);
    col(0)->frozen = DataColumnFrozen::Start; // 200 wide
    layout(322, 400);
    EXPECT_FALSE(sm->layoutState().showFrozenColumn());
    EXPECT_EQ(col(0)->frozen, DataColumnFrozen::None);
    layout(2000, 400);
    EXPECT_FALSE(sm->layoutState().showFrozenColumn());

    // Fresh columns are needed, because the narrow layout has changed the old ones.
    buildText(3, 1);
    col(0)->frozen = DataColumnFrozen::Start;
    col(2)->frozen = DataColumnFrozen::End;
    layout(523, 400);
    EXPECT_TRUE(sm->layoutState().showFrozenColumn());
    EXPECT_EQ(sm->layoutState().scrollOffsetByFrozenColumn(), 2);
    EXPECT_EQ(sm->columnState().columnIndexesByShowFrozen(), (std::vector<int>{0, 1, 2}));
    // Although it is the third column, its position is counted from the start of its own frozen
    // part.
    EXPECT_EQ(col(2)->startPosition, 0);
}

TEST_F(LayoutScrollTest, SameLayoutTwiceDoesNotReLayOut)
{
    buildText(2, 1);
    int resized = 0;
    // The notifier belongs to the current engine, so the connection has to follow the build.
    QObject::connect(&sm->layoutState().resizingNotifier(), &DataSignal::fired, [&] { ++resized; });
    layout(800, 400);
    layout(800, 400);
    EXPECT_EQ(resized, 1);
}

TEST_F(LayoutScrollTest, HeightsFollowHeaderFooterAndFilterRow)
{
    buildText(2, 1);
    EXPECT_EQ(sm->layoutState().headerHeight(), 0);
    EXPECT_EQ(sm->layoutState().footerHeight(), 0);
    settings.callbacks.createHeader = [](DataGridStateManager &) -> QWidget * { return nullptr; };
    settings.configuration.enableSumFooter = true;
    buildText(2, 1);
    EXPECT_EQ(sm->layoutState().headerHeight(), 31);
    EXPECT_EQ(sm->layoutState().footerHeight(), 31);
    sm->layoutState().setShowColumnFilter(true);
    sm->layoutState().setShowColumnFilter(true);
    sm->layoutState().setShowLoading(false);
    // Only the first call changes anything: the filter row is already shown at the second, and
    // loading was already off.
    EXPECT_EQ(notifications, 1);
    layout(800, 400);
    // From 400 go the header with 31, the titles with 30, the filter row with 30 and the footer
    // with 31, leaving 278.
    EXPECT_EQ(sm->layoutState().rowContainerHeight(), 400 - 31 - 30 - 30 - 31);
}

TEST_F(LayoutScrollTest, MovingDownPastTheViewBringsTheRowsBottomToTheViewsBottom)
{
    buildText(2, 40);
    layout(800, 30 + 310); // the rows area shows exactly rows 0 to 9
    // Forty rows of 31 make 1240, so the greatest offset is 1240 - 310 = 930.
    attachBody(0, 40 * 31 - 310, 800, 310);
    setCurrent(9, "a");
    sm->keyboardState().moveCurrentCell(DataMoveDirection::Down);
    // Row 10 ends at 11 * 31 = 341, so the view moves by 31, just enough to show it.
    EXPECT_EQ(sm->scrollState().scroll()->verticalOffset(), 341 - 310);
    sm->keyboardState().moveCurrentCell(DataMoveDirection::Up);
    // Row 9 spans 279 to 310 and lies inside the view of 31 to 341, so nothing scrolls.
    EXPECT_EQ(sm->scrollState().scroll()->verticalOffset(), 341 - 310);
    sm->scrollState().scroll()->vertical.jumpTo(300);
    sm->keyboardState().moveCurrentCell(DataMoveDirection::Up);
    // With the view starting at 300, row 8 begins above it at 248, and its top is brought to the
    // top of the view.
    EXPECT_EQ(sm->scrollState().scroll()->verticalOffset(), 8 * 31);
}

TEST_F(LayoutScrollTest, MovingRightToACutOffColumnScrollsItIntoViewWithFrozenAllowance)
{
    buildText(6, 1);
    col(0)->frozen = DataColumnFrozen::Start;
    col(5)->frozen = DataColumnFrozen::End;
    layout(1000, 400); // body shows 600 px: b, c, d (and nothing of e)
    // The body holds b to e, 800 wide in a view of 600. The extra 2 is the allowance for the
    // frozen parts on both sides; without it the maximum offset would cut the move short of 202.
    attachBody(800 - 600 + 2, 0, 600, 400 - 30);
    setCurrent(0, "d");
    sm->keyboardState().moveCurrentCell(DataMoveDirection::Right);
    EXPECT_EQ(sm->cellState().currentColumnField(), "e");
    EXPECT_EQ(sm->scrollState().scroll()->horizontalOffset(), 800 - 600 + 2);
}

// An offset of 180 goes back to the maximum of 100 and one of -50 to 0. The animation lasts 300
// ms, so at 299 it is still short of its goal, and the linked footer arrives together with the
// body.
TEST_F(LayoutScrollTest, OverscrolledBodyAnimatesBackOnTheNextViewportUpdate)
{
    for (auto [from, to] : {std::pair{180.0, 100.0}, std::pair{-50.0, 0.0}}) {
        SCOPED_TRACE(from);
        buildText(2, 1);
        attachBody(100);
        auto footer = sm->scrollState().scroll()->horizontal.addAndGet();
        footer->attach(AxisDirection::Right)->applyContentDimensions(0, 100);
        bodyH->jumpTo(from);
        // The body is attached and out of range before this call, so the viewport update finds
        // something to correct.
        layout(300, 300);
        EXPECT_TRUE(bodyH->position()->isAnimating());
        clock.advance(299);
        EXPECT_NE(bodyH->offset(), to);
        clock.advance(1);
        EXPECT_EQ(bodyH->offset(), to);
        EXPECT_EQ(footer->offset(), to);
    }
}

TEST_F(LayoutScrollTest, ResizingTellsEveryHorizontalPartToReReadItsPosition)
{
    buildText(3, 1);
    layout(800, 300);
    attachBody();
    auto titles = sm->scrollState().scroll()->horizontal.addAndGet();
    titles->attach(AxisDirection::Right);
    int bodyHeard = 0, titlesHeard = 0;
    QObject::connect(bodyH->position(), &DataScrollPosition::pixelsChanged, [&] { ++bodyHeard; });
    QObject::connect(titles->position(), &DataScrollPosition::pixelsChanged, [&] { ++titlesHeard; });
    // Updating the visibility alone moves nothing and so reaches no position; it takes the
    // resizing notification to make each part read its offset again.
    sm->visibilityLayoutState().updateVisibilityLayout();
    EXPECT_EQ(bodyHeard + titlesHeard, 0);
    sm->layoutState().notifyResizingListeners();
    EXPECT_EQ(bodyHeard, 1);
    EXPECT_EQ(titlesHeard, 1);
    EXPECT_EQ(bodyH->offset(), 0); // re-read, not moved
}
