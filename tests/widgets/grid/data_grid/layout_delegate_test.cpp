/*
 * Runs the layout delegate with measuring functions in place of real widgets and checks the
 * rectangles it returns. Each part is given as a name and a function that answers its size for the
 * room offered. The delegate also writes what it worked out into the grid's layout state, such as
 * the header height and whether frozen columns fit, so the tests read both the rectangles and that
 * state.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"

using N = DataGridStackName;

class LayoutDelegateTest : public GridFixture
{
protected:
    // Ignores the room offered, so a part can ask for more than there is, and the test sees how
    // the delegate limits it.
    static DataGridLayoutDelegate::Measure fixed(double w, double h)
    {
        return [w, h](const QSizeF &, bool) { return QSizeF(w, h); };
    }
    // Takes all the room offered, so the resulting rectangle shows exactly what the delegate had
    // left for the part.
    static DataGridLayoutDelegate::Measure fill()
    {
        return [](const QSizeF &max, bool) { return max; };
    }
};

TEST_F(LayoutDelegateTest, TallHeaderGetsAtMostFortyPercentAndRowsReachTheBottomWithoutFooter)
{
    // The callback returns no widget, yet setting it is enough for the grid to count as having a
    // header.
    settings.callbacks.createHeader = [](DataGridStateManager &) -> QWidget * { return nullptr; };
    buildText(3, 1);
    DataGridLayoutDelegate d(*sm);
    auto rects = d.layout(QSizeF(800, 500), {{N::Header, fixed(800, 2000)},
                                             {N::HeaderDivider, fill()},
                                             {N::BodyColumns, fixed(600, 30)},
                                             {N::ColumnRowDivider, fill()},
                                             {N::BodyRows, fill()}});
    // The header asks for 2000 but gets 40% of 500, which is 200. Titles of 30 and a divider of 1
    // put the rows at 231, and they fill the rest down to 500.
    EXPECT_EQ(rects[N::Header].height(), 200);
    EXPECT_EQ(sm->layoutState().headerHeight(), 200);
    EXPECT_EQ(rects[N::BodyRows].top(), 200 + 30 + 1);
    EXPECT_EQ(rects[N::BodyRows].bottom(), 500);
    EXPECT_EQ(rects.count(N::Footer), 0u);
}

// In a width of 1000 the start-frozen part, 200 wide, moves to 1000 - 200 = 800, and the
// end-frozen part takes 0 to 200. Its divider of 1 makes the body begin at 201.
TEST_F(LayoutDelegateTest, RightToLeftMirrorsTheFrozenParts)
{
    buildText(4, 1);
    col(0)->frozen = DataColumnFrozen::Start;
    col(3)->frozen = DataColumnFrozen::End;
    sm->layoutState().textDirection = Qt::RightToLeft;
    DataGridLayoutDelegate d(*sm);
    const std::map<N, DataGridLayoutDelegate::Measure> parts{{N::LeftFrozenColumns, fixed(200, 30)},
                                                             {N::RightFrozenColumns, fixed(200, 30)},
                                                             {N::RightFrozenDivider, fill()},
                                                             {N::BodyColumns, fixed(400, 30)},
                                                             {N::BodyRows, fill()}};
    auto rects = d.layout(QSizeF(1000, 400), parts);
    EXPECT_EQ(rects[N::LeftFrozenColumns].left(), 800); // start-frozen titles at the right edge
    EXPECT_EQ(rects[N::RightFrozenColumns].left(), 0);
    EXPECT_EQ(rects[N::BodyRows].left(), 201); // the body starts after the end-frozen part
}

TEST_F(LayoutDelegateTest, SumLabelWidthAndNarrowingSchedulesANotification)
{
    buildText(3, 1);
    DataGridLayoutDelegate d(*sm);
    EXPECT_EQ(d.sumTotalTextWidth(), 45);
    col(0)->width = 120;
    col(0)->frozen = DataColumnFrozen::Start;
    EXPECT_EQ(d.sumTotalTextWidth(), 120);
    // No parts are passed, but the call still updates the layout state: 1000 leaves ample room for
    // the frozen column of 120.
    d.layout(QSizeF(1000, 400), {});
    clock.endFrame();
    ASSERT_TRUE(sm->layoutState().showFrozenColumn());
    notifications = 0;
    // Now 200 is less than 120 + 122, so the frozen column no longer fits. The change is announced
    // only when the frame ends, which keeps listeners from being called in the middle of a layout
    // pass.
    d.layout(QSizeF(200, 400), {});
    EXPECT_EQ(notifications, 0);
    clock.endFrame();
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(sm->layoutState().showFrozenColumn());
}
