/*
 * Tests the groups that keep several scroll positions at one offset, as the titles, body and
 * footer of the grid need. A controller taken from a group gets its position on attach(); moving
 * one position drives the others through a LinkedScrollActivity, which makes them followers until
 * the move is over. The tests cover drags, wheel steps, jumps, animations and flings, the
 * direction a follower reports, and what happens when parts or the group itself go away. Time
 * comes from a manual clock, so each animation can be checked at an exact millisecond.
 */
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/model/data_grid_scroll_controller.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Controller = std::unique_ptr<LinkedScrollController>;

class LinkedScrollTest : public ::testing::Test
{
protected:
    // A part taking a controller from the group and laying its position out like a host would.
    Controller part(LinkedScrollControllerGroup &group, AxisDirection axis = AxisDirection::Down, double max = 1000,
                    double viewport = 300)
    {
        // The controller has no position until attach(), and the position has no extent until it
        // is given dimensions, so the steps keep this order. The caller owns the controller, and
        // the position lives no longer than it.
        Controller c = group.addAndGet();
        DataScrollPosition *p = c->attach(axis);
        p->applyViewportDimension(viewport);
        p->applyContentDimensions(0, max);
        return c;
    }
    static std::vector<double> offsets(const std::vector<LinkedScrollController *> &cs)
    {
        std::vector<double> out;
        for (auto *c : cs)
            out.push_back(c->offset());
        return out;
    }
    // Every notification of a position, by kind.
    static void record(DataScrollPosition *p, std::vector<ScrollNotification::Kind> &out)
    {
        // `out` is captured by reference and has to outlive the connection, which lasts as long as
        // the position does.
        QObject::connect(p, &DataScrollPosition::notification,
                         [&out](const ScrollNotification &n) { out.push_back(n.kind); });
    }

    // Declared before the groups, which are constructed with it, so it is also destroyed after
    // them.
    ManualGridScheduler clock;
    LinkedScrollControllerGroup horizontal{clock};
    LinkedScrollControllerGroup vertical{clock};
};

} // namespace

// Starting from 0, a drag by -120 gives 120, since dragging content back raises the offset. The
// wheel adds 50 to make 170, and the two jumps set 400 and 10. Each result is read before the
// clock moves, which proves that followers move within the same call and not on a later tick.
TEST_F(LinkedScrollTest, MovingAnyMemberMovesEveryAttachedMemberInTheSameFrame)
{
    Controller titles = part(horizontal, AxisDirection::Right);
    Controller body = part(horizontal, AxisDirection::Right);
    Controller footer = part(horizontal, AxisDirection::Right);
    Controller unattached = horizontal.addAndGet();
    const std::vector<LinkedScrollController *> all{titles.get(), body.get(), footer.get()};

    const std::vector<std::pair<const char *, std::function<void()>>> moves{
        {"drag the body", [&] { body->position()->drag()->update(-120); }},
        {"wheel on the footer", [&] { footer->position()->pointerScroll(50); }},
        {"program jumps the titles", [&] { titles->jumpTo(400); }},
        {"group jumps", [&] { horizontal.jumpTo(10); }},
    };
    double expected[] = {120, 170, 400, 10};
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(moves[i].first);
        moves[i].second(); // no frame passes
        EXPECT_EQ(offsets(all), std::vector<double>(3, expected[i]));
        // A second later the offsets are unchanged, so no leftover activity carries the parts
        // further.
        clock.advance(1000);
        EXPECT_EQ(offsets(all), std::vector<double>(3, expected[i]));
    }
    // A controller that was never attached has no position to move and reads 0, whatever its group
    // does.
    EXPECT_EQ(unattached->offset(), 0);

    // Every frame of an animation of one member finds them all at one offset.
    body->animateTo(900, 200, GridCurves::ease);
    // Thirteen frames of 16 ms make 208 ms, just past the animation's 200, so the last frame finds
    // it finished at 900.
    for (int frame = 0; frame < 13; ++frame) {
        clock.advance(16);
        EXPECT_EQ(titles->offset(), body->offset());
        EXPECT_EQ(footer->offset(), body->offset());
    }
    EXPECT_EQ(body->offset(), 900);

    // Vertically: the left frozen rows carry the body rows and the right frozen rows.
    Controller bodyRows = part(vertical), leftRows = part(vertical), rightRows = part(vertical);
    leftRows->position()->pointerScroll(93);
    EXPECT_EQ(offsets({bodyRows.get(), leftRows.get(), rightRows.get()}), (std::vector<double>{93, 93, 93}));
}

// A new part has to open where the others stand, or a rebuilt body would appear shifted against
// its titles. The offset is kept by the attached parts, so it survives as long as one of them
// does.
TEST_F(LinkedScrollTest, NewPartsStartAtTheGroupsOffsetAndRebuiltOnesJoinIt)
{
    Controller first = part(vertical);
    EXPECT_EQ(first->offset(), 0); // the first part of an empty group
    first->jumpTo(120);
    Controller second = vertical.addAndGet();
    // The controller knows the group's offset before it is attached, and the new position starts
    // from it instead of jumping there afterwards.
    EXPECT_EQ(second->initialScrollOffset(), 120);
    EXPECT_EQ(second->attach(AxisDirection::Down)->pixels(), 120);

    // The body rows are disposed while the group stands at 300, and built again.
    DataGridScrollController grid(clock);
    Controller titles = part(grid.horizontal, AxisDirection::Right);
    Controller body = part(grid.horizontal, AxisDirection::Right);
    grid.bodyRowsHorizontal = body.get();
    titles->jumpTo(300);
    EXPECT_EQ(grid.maxScrollHorizontal(), 1000);
    body.reset();
    // Destroying the controller clears the grid's pointer to it, so later reads give 0 instead of
    // following a dangling pointer.
    EXPECT_EQ(grid.bodyRowsHorizontal, nullptr);
    EXPECT_EQ(grid.maxScrollHorizontal(), 0);
    // The titles are the one part left, and they hold the 300 that the rebuilt body takes up.
    EXPECT_EQ(grid.horizontal.controllers().size(), 1u);
    Controller rebuilt = part(grid.horizontal, AxisDirection::Right);
    // The pointer was cleared with the old controller, and a rebuilt part has to be registered
    // again before the grid reads its extent.
    grid.bodyRowsHorizontal = rebuilt.get();
    EXPECT_EQ(rebuilt->offset(), 300);
    EXPECT_EQ(grid.horizontalOffset(), 300);

    // A group whose parts are all gone starts again at 0.
    titles.reset();
    rebuilt.reset();
    EXPECT_FALSE(grid.horizontal.hasAttached());
    EXPECT_EQ(grid.horizontalOffset(), 0);
    // The temporary controller lives until the end of the statement, long enough for its offset to
    // be read.
    EXPECT_EQ(part(grid.horizontal, AxisDirection::Right)->offset(), 0);
}

// Three linked parts move at each step, but listeners are told once for the group. The drags give
// 10, 15, 15 and 0; the update by 0 and the forced notification add nothing to the list.
TEST_F(LinkedScrollTest, OffsetListenersHearEachDistinctOffsetOnce)
{
    Controller a = part(vertical), b = part(vertical), c = part(vertical);
    std::vector<double> heard;
    QObject::connect(&vertical, &LinkedScrollControllerGroup::offsetChanged, [&](double o) { heard.push_back(o); });
    auto drag = b->position()->drag();
    drag->update(-10);
    drag->update(-5);
    drag->update(0);
    vertical.notifyListeners(); // everybody re-reads; the offset did not change
    drag->update(15);
    EXPECT_EQ(heard, (std::vector<double>{10, 15, 0}));
}

TEST_F(LinkedScrollTest, SettingAPositionToItsOwnValueChangesNothingAndTellsNobody)
{
    Controller a = part(vertical), b = part(vertical);
    a->jumpTo(40);
    // Lets the jump come to rest first, so that what is recorded afterwards comes from the two
    // calls below alone.
    clock.advance(100);
    DataScrollPosition *p = a->position();
    std::vector<ScrollNotification::Kind> kinds;
    record(p, kinds);
    int moved = 0;
    QObject::connect(p, &DataScrollPosition::pixelsChanged, [&] { ++moved; });
    QObject::connect(b->position(), &DataScrollPosition::pixelsChanged, [&] { ++moved; });
    // Neither call may start a notification, a direction or a link. If an equal value counted as a
    // move, parts that set each other's offset could keep answering one another.
    EXPECT_EQ(p->setPixels(40), 0);
    p->forcePixels(40);
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(p->userScrollDirection(), ScrollDirection::Idle);
    EXPECT_EQ(dynamic_cast<LinkedScrollActivity *>(b->position()->activity()), nullptr); // not made a follower
}

// First one real drag, then a link built by hand with two drivers, because two parts driving the
// same follower in chosen directions are hard to get from drags alone.
TEST_F(LinkedScrollTest, AFollowerTakesTheCommonDirectionOfItsDriversOrIdle)
{
    Controller a = part(vertical), b = part(vertical), c = part(vertical);
    auto *follower = static_cast<LinkedScrollPosition *>(c->position());
    // One driver moving back: the follower moves back too.
    a->jumpTo(200);
    clock.advance(1000);
    auto drag = a->position()->drag();
    // Dragging by +30 lowers the offset from 200 to 170, and the follower reports the same
    // direction as the part being dragged.
    drag->update(30);
    EXPECT_EQ(follower->userScrollDirection(), ScrollDirection::Reverse);
    EXPECT_EQ(follower->pixels(), 170);

    struct Row
    {
        const char *name;
        ScrollDirection first, second, expected;
    };
    for (const Row &r : {Row{"disagree", ScrollDirection::Forward, ScrollDirection::Reverse, ScrollDirection::Idle},
                         Row{"agree", ScrollDirection::Reverse, ScrollDirection::Reverse, ScrollDirection::Reverse}}) {
        SCOPED_TRACE(r.name);
        auto activity = std::make_unique<LinkedScrollActivity>(*follower);
        // The follower takes ownership of the activity in beginActivity(), so this plain pointer
        // is the only way left to reach it. It must not be used after the last unlink(), which
        // replaces the activity.
        LinkedScrollActivity *raw = activity.get();
        follower->beginActivity(std::move(activity));
        auto *first = static_cast<LinkedScrollPosition *>(a->position());
        auto *second = static_cast<LinkedScrollPosition *>(b->position());
        raw->link(first);
        raw->link(second);
        first->updateUserScrollDirection(r.first);
        second->updateUserScrollDirection(r.second);
        // The direction is worked out from the drivers at the time of the move, so both have to be
        // linked and given their directions before it.
        raw->moveTo(60, false);
        EXPECT_EQ(follower->userScrollDirection(), r.expected);
        EXPECT_EQ(follower->pixels(), 60);
        raw->unlink(first);
        raw->unlink(second); // left without drivers, the follower rests
        EXPECT_EQ(follower->userScrollDirection(), ScrollDirection::Idle);
        EXPECT_EQ(dynamic_cast<LinkedScrollActivity *>(follower->activity()), nullptr);
    }
}

// The callback must come exactly once, after the last attached part arrives. The animation takes
// 300 ms: at 299 nothing is reported, at 300 it is, and another second brings no repeat. The
// controller without a position is not waited for, as it could never finish.
TEST_F(LinkedScrollTest, AnimateToCompletesOnlyWhenEveryAttachedPartHasFinished)
{
    Controller a = part(vertical), b = part(vertical), c = part(vertical);
    Controller detached = vertical.addAndGet();
    int done = 0;
    vertical.animateTo(200, [&] { ++done; });
    clock.advance(299);
    EXPECT_EQ(done, 0);
    EXPECT_LT(a->offset(), 200);
    // All three are compared with the first one's offset because the value halfway depends on the
    // curve.
    EXPECT_EQ(offsets({a.get(), b.get(), c.get()}), std::vector<double>(3, a->offset()));
    clock.advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(offsets({a.get(), b.get(), c.get()}), (std::vector<double>{200, 200, 200}));
    clock.advance(1000);
    EXPECT_EQ(done, 1);

    // Nothing attached: done at once, after the caller returns.
    LinkedScrollControllerGroup empty(clock);
    empty.animateTo(50, [&] { ++done; });
    // Still 1: with nothing to animate the callback is posted and not called inside animateTo(),
    // so a caller never finds it running before its own statement is over.
    EXPECT_EQ(done, 1);
    clock.runPosted();
    EXPECT_EQ(done, 2);

    // A part disposed in the middle counts as finished; the parts it carried rest together.
    vertical.animateTo(0, [&] { ++done; });
    clock.advance(100);
    // Removed 100 ms into the animation. Unless its share counted as finished, the group would
    // wait forever and the callback would never come.
    a.reset();
    clock.advance(200);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(b->offset(), c->offset());
    EXPECT_FALSE(b->position()->isScrolling());
}

// At first a drives b. Once b is grabbed it becomes the driver with a drag of its own, and its
// next move makes a the follower. Both parts are never followers of each other.
TEST_F(LinkedScrollTest, TakingHoldOfAFollowerTurnsTheLinkAround)
{
    Controller a = part(vertical), b = part(vertical);
    auto dragA = a->position()->drag();
    dragA->update(-100);
    EXPECT_NE(dynamic_cast<LinkedScrollActivity *>(b->position()->activity()), nullptr);
    auto dragB = b->position()->drag();
    EXPECT_EQ(b->position()->activity()->isUserDrag(), true);
    EXPECT_EQ(dynamic_cast<LinkedScrollActivity *>(b->position()->activity()), nullptr);
    dragB->update(-50);
    // The first drag left both parts at 100, and this one adds 50.
    EXPECT_EQ(a->offset(), 150);
    EXPECT_NE(dynamic_cast<LinkedScrollActivity *>(a->position()->activity()), nullptr);
    dragA->update(-500); // its activity was replaced: the old drag is dead
    EXPECT_EQ(a->offset(), 150);
    // Released without speed, so there is no fling, and the follower comes to rest together with
    // its driver.
    dragB->end(0);
    EXPECT_FALSE(a->position()->isScrolling());
    EXPECT_FALSE(b->position()->isScrolling());
}

// Users cannot pass the ends: a drag of 700 over an extent of 500 stops at 500 and reports the
// rest as overscroll, and a wheel step of -1000 stops at 0. A jump by the program may go past the
// end, but is brought back over time.
TEST_F(LinkedScrollTest, UserMovesStopAtTheExtentsAndProgramOvershootSpringsBack)
{
    Controller a = part(vertical, AxisDirection::Down, 500), b = part(vertical, AxisDirection::Down, 500);
    std::vector<ScrollNotification::Kind> kinds;
    record(a->position(), kinds);
    auto drag = a->position()->drag();
    drag->update(-700);
    EXPECT_EQ(offsets({a.get(), b.get()}), (std::vector<double>{500, 500}));
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), ScrollNotification::Kind::Overscroll), kinds.end());
    drag->end(0);
    a->position()->pointerScroll(-1000);
    EXPECT_EQ(a->offset(), 0);

    a->jumpTo(560); // the program may put it past the end; at rest it goes back
    // The follower goes out of range with its driver; holding it at its own limit would break the
    // common offset.
    EXPECT_EQ(b->offset(), 560);
    clock.advance(2000);
    EXPECT_EQ(offsets({a.get(), b.get()}), (std::vector<double>{500, 500}));
    EXPECT_FALSE(a->position()->isScrolling());

    // Content that shrinks under a resting position brings it back into range as well.
    a->position()->applyContentDimensions(0, 200);
    // Both parts are given the new extent, as a host laying out all its parts would do.
    b->position()->applyContentDimensions(0, 200);
    clock.advance(2000);
    EXPECT_EQ(offsets({a.get(), b.get()}), (std::vector<double>{200, 200}));
}

// The release speed has the sign of the drag, so a negative one keeps raising the offset. From
// 100, a speed of 2000 adds about 2000 / 4 = 500 and ends near 600; the tolerance of 10 covers the
// tail where the fling is cut off.
TEST_F(LinkedScrollTest, AQuickReleaseFlingsOnAndAStillOneDoesNot)
{
    Controller a = part(vertical, AxisDirection::Down, 5000), b = part(vertical, AxisDirection::Down, 5000);
    auto drag = a->position()->drag();
    drag->update(-100);
    drag->end(-2000); // content moving up at 2000 px/s: the offset keeps growing
    EXPECT_TRUE(a->position()->isScrolling());
    clock.advance(100);
    const double coasting = a->offset();
    EXPECT_GT(coasting, 100);
    EXPECT_EQ(b->offset(), coasting);
    clock.advance(5000);
    EXPECT_FALSE(a->position()->isScrolling());
    EXPECT_NEAR(a->offset(), 100 + 2000 / 4.0, 10); // friction takes v0 / 4 in all
    EXPECT_EQ(b->offset(), a->offset());

    const double rest = a->offset();
    drag = a->position()->drag();
    drag->update(-10);
    // Half the least fling speed: the part stays where the drag left it, 10 further on.
    drag->end(-DataScrollPosition::kMinFlingVelocity / 2);
    EXPECT_FALSE(a->position()->isScrolling());
    clock.advance(1000);
    EXPECT_EQ(a->offset(), rest + 10);

    // A fling towards the end stops there.
    drag = a->position()->drag();
    // At this speed friction alone would carry the offset far beyond the extent, so the limit of
    // 5000 is what stops it.
    drag->end(-100000);
    clock.advance(10000);
    EXPECT_EQ(a->offset(), 5000);
}

TEST_F(LinkedScrollTest, DisposingInAnyOrderLeavesNoDanglingLinks)
{
    // Held by pointer so that the test can destroy the group while its controllers still exist.
    auto group = std::make_unique<LinkedScrollControllerGroup>(clock);
    Controller a = part(*group), b = part(*group), c = part(*group);
    auto drag = a->position()->drag();
    drag->update(-20);
    a.reset(); // the driver goes: its followers come to rest
    EXPECT_FALSE(b->position()->isScrolling());
    // The drag object outlives the position it moved. Its update must do nothing, so b stays at
    // 20.
    drag->update(-20); // the position is gone
    EXPECT_EQ(b->offset(), 20);
    // The two parts left still form a link: c drags by 10 and b follows to 30.
    c->position()->drag()->update(-10);
    EXPECT_EQ(b->offset(), 30);
    group.reset(); // the group goes before its parts
    // Without the group nothing connects the parts any more, so b moves to 70 alone and c stays at
    // 30. The initial offset falls back to 0, as there is no group to ask.
    b->jumpTo(70);
    EXPECT_EQ(b->offset(), 70);
    EXPECT_EQ(c->offset(), 30);
    EXPECT_EQ(b->initialScrollOffset(), 0);
}

// The engine can run before any view exists. Jumps and animations then have no position to act on
// and are not remembered, and offsets and extents read 0, so callers need no check of their own.
TEST_F(LinkedScrollTest, TheEngineReadsZeroWithoutAView)
{
    DataGridScrollController grid(clock);
    grid.vertical.jumpTo(300);
    grid.horizontal.animateTo(40);
    clock.advance(400);
    EXPECT_EQ(grid.verticalOffset(), 0);
    EXPECT_EQ(grid.horizontalOffset(), 0);
    EXPECT_EQ(grid.maxScrollVertical(), 0);
    EXPECT_EQ(grid.maxScrollHorizontal(), 0);
    // An attached body that has not been laid out yet has no extent either.
    Controller v = grid.vertical.addAndGet();
    v->attach(AxisDirection::Down);
    // Registered but without dimensions. The lookup gives null for such a position, which keeps
    // callers from computing with an extent that is not known yet.
    grid.bodyRowsVertical = v.get();
    EXPECT_EQ(grid.bodyRowsVerticalPosition(), nullptr);
    EXPECT_EQ(grid.maxScrollVertical(), 0);
}
