/*
 * Tests FSwitch through its drag methods, through real mouse events and through its parent's
 * setter. A Reports object collects what the switch tells its owner, so each test can compare the
 * value, the thumb's offset and the reports. The offset runs from 0 (off) to rightEnd() (on) and
 * changes at once, while the drawn thumb and the track colour follow by animation and are
 * therefore polled.
 */
#include "support/eventually.h"
#include "widgets/picture_test_support.h"
#include "widgets/switch/f_switch.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

struct Reports
{
    QList<bool> values;
    // The returned function holds this, so the Reports must stay in place and outlive the switch;
    // the tests declare it first for that reason.
    std::function<void(bool)> sink()
    {
        return [this](bool v) { values << v; };
    }
};

// Returns a switch whose window is exposed, ready for mouse events. The check is an EXPECT because
// a fatal ASSERT cannot be used in a function that returns a value.
std::unique_ptr<FSwitch> shownSwitch(double height, bool value, Reports &reports)
{
    auto sw = std::make_unique<FSwitch>(height, reports.sink(), value);
    sw->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(sw.get()));
    return sw;
}

} // namespace

// The travel is what the track leaves over: at height 30, 40 - 27.1 - 2 * 1.6667 = 9.5667.
// Switched on, the thumb rests at that offset.
TEST(FSwitch, GeometryFollowsTheHeightWithAFortyWideTrack)
{
    Reports r;
    FSwitch sw(30, r.sink(), false);
    EXPECT_EQ(sw.sizeHint(), QSize(40, 30));
    EXPECT_NEAR(sw.inset(), 1.6667, 1e-4);
    EXPECT_NEAR(sw.thumbDiameter(), 27.1, 1e-9);
    EXPECT_NEAR(sw.rightEnd(), 9.5667, 1e-4);
    EXPECT_DOUBLE_EQ(sw.fixOffset(), 0);
    FSwitch on(20, r.sink(), true);
    EXPECT_DOUBLE_EQ(on.fixOffset(), on.rightEnd());
}

// A release snaps to the end on the side of the midpoint; it reports only a change of value.
TEST(FSwitch, ReleaseSnapsByTheMidpoint)
{
    struct Row
    {
        const char *name;
        double height;
        bool start;
        double moveTo; // the offset the drag leaves the thumb at
        bool expected;
    };
    // At height 30 the midpoint is 9.5667 / 2 = 4.783, so 4.8 and 4.7 fall on either side of it.
    // The same limit holds when the drag starts from the on end.
    const Row rows[] = {
        {"h30 at 4.8 snaps on", 30, false, 4.8, true},
        {"h30 at 4.7 snaps off", 30, false, 4.7, false},
        {"h20 just past the midpoint", 20, false, 9.86, true},
        {"h20 right end", 20, false, 100, true},
        {"on, pulled to 4.7, snaps off", 30, true, 4.7, false},
        {"on, pulled back only to 4.8, stays on", 30, true, 4.8, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Reports r;
        FSwitch sw(row.height, r.sink(), row.start);
        sw.beginDrag();
        EXPECT_TRUE(sw.dragging());
        // dragBy() takes a distance, not a position. From the on end at height 30, reaching 4.7
        // means moving by 4.7 - 9.5667 = -4.8667.
        sw.dragBy(row.moveTo - sw.fixOffset());
        // The offset stops at the right end: the row asking for 100 gets rightEnd().
        EXPECT_DOUBLE_EQ(sw.fixOffset(), std::min(row.moveTo, sw.rightEnd()));
        sw.endDrag();
        EXPECT_FALSE(sw.dragging());
        EXPECT_EQ(sw.value(), row.expected);
        EXPECT_DOUBLE_EQ(sw.fixOffset(), row.expected ? sw.rightEnd() : 0);
        if (row.expected == row.start)
            EXPECT_TRUE(r.values.isEmpty());
        else
            EXPECT_EQ(r.values, QList<bool>{row.expected});
    }
}

// Real mouse drags: the thumb travels with the pointer and is held to the track.
TEST(FSwitch, MouseDragSwitchesByWhereItIsReleased)
{
    struct Row
    {
        const char *name;
        bool start;
        QList<int> path; // x positions the pointer passes, starting at the press; y is the middle
        bool expected;
        QList<bool> reports;
    };
    // Only the distance from the press counts, not where on the track it began. From 14 to 18 is
    // 4, short of 4.783, so the switch stays off; from 26 to 22 leaves 5.567, and going on to 27
    // brings the thumb back to the right end.
    const Row rows[] = {
        {"to the right end switches on", false, {14, 20, 30, 39}, true, {true}},
        {"short of the midpoint stays off", false, {14, 18}, false, {}},
        {"there and back stays off", false, {14, 30, 16}, false, {}},
        {"on, dragged to the left end, switches off", true, {26, 15, 2}, false, {false}},
        {"on, wiggled, stays on", true, {26, 22, 27}, true, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Reports r;
        auto sw = shownSwitch(30, row.start, r);
        const int y = 15;
        QTest::mousePress(sw.get(), Qt::LeftButton, {}, QPoint(row.path.first(), y));
        for (int x : row.path.mid(1)) {
            QTest::mouseMove(sw.get(), QPoint(x, y));
            // The first move already starts the drag, and the offset must stay on the track even
            // where the pointer runs past it, as from 14 to 39.
            EXPECT_TRUE(sw->dragging());
            EXPECT_GE(sw->fixOffset(), 0);
            EXPECT_LE(sw->fixOffset(), sw->rightEnd());
        }
        QTest::mouseRelease(sw.get(), Qt::LeftButton, {}, QPoint(row.path.last(), y));
        EXPECT_FALSE(sw->dragging());
        EXPECT_EQ(sw->value(), row.expected);
        EXPECT_EQ(r.values, row.reports);
    }
}

TEST(FSwitch, TapAlwaysReportsAndDrawsTheNewEnd)
{
    Reports r;
    auto sw = shownSwitch(30, false, r);
    // Read before the click, so that the later comparison proves the colour really changed.
    const QColor off = sw->trackColor();
    QTest::mouseClick(sw.get(), Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_TRUE(sw->value());
    // The logical offset is at the new end straight after the click, so it needs no waiting.
    EXPECT_DOUBLE_EQ(sw->fixOffset(), sw->rightEnd());
    // The thumb and the colour get there after their animations.
    EXPECT_EVENTUALLY_EQ(sw->thumbRect().left(), sw->trackRect().left() + sw->inset() + sw->rightEnd());
    EXPECT_EVENTUALLY_EQ(sw->trackColor(), FSwitchStyle::current().openColor);
    EXPECT_NE(off, sw->trackColor());
    keepGrab(*sw, "f_switch_on");
    // Both taps land on the same spot and still give false, then true: a tap flips the value
    // wherever it hits.
    QTest::mouseClick(sw.get(), Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseClick(sw.get(), Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(r.values, (QList<bool>{true, false, true}));
}

// Cancelling ends the drag without snapping or reporting. The thumb stays 4 from the left, the
// distance from 14 to 18, until setValue() puts it at an end.
TEST(FSwitch, CancelledDragLeavesTheThumbUntilTheParentRebuilds)
{
    Reports r;
    auto sw = shownSwitch(30, false, r);
    QTest::mousePress(sw.get(), Qt::LeftButton, {}, QPoint(14, 15));
    QTest::mouseMove(sw.get(), QPoint(18, 15));
    ASSERT_TRUE(sw->dragging());
    // While it is dragged the thumb is drawn wider by kDragGrow; thumbDiameter() itself does not
    // include that.
    EXPECT_DOUBLE_EQ(sw->thumbRect().width(), sw->thumbDiameter() + FSwitch::kDragGrow);
    sw->cancelDrag();
    EXPECT_FALSE(sw->dragging());
    EXPECT_DOUBLE_EQ(sw->fixOffset(), 4);
    EXPECT_FALSE(sw->value());
    EXPECT_TRUE(r.values.isEmpty());
    sw->setValue(true);
    EXPECT_DOUBLE_EQ(sw->fixOffset(), sw->rightEnd());
    EXPECT_TRUE(r.values.isEmpty()) << "a rebuild by the parent is not a change by the user";
}

// The 40 by 20 track is placed inside a 100 by 40 widget: right aligned it starts at 100 - 40 =
// 60, by default at (100 - 40) / 2 = 30, and in both cases (40 - 20) / 2 = 10 from the top.
TEST(FSwitch, AlignmentPlacesTheTrack)
{
    Reports r;
    FSwitch right(20, r.sink(), false, {.alignment = Qt::AlignRight | Qt::AlignVCenter});
    right.resize(100, 40);
    EXPECT_EQ(right.trackRect(), QRectF(60, 10, 40, 20));
    FSwitch centred(20, r.sink(), false);
    centred.resize(100, 40);
    EXPECT_EQ(centred.trackRect(), QRectF(30, 10, 40, 20));
}
