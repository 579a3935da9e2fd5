/*
 * Checks how a wrapper around a button tells double clicks and right clicks from single presses,
 * with time under the test's control. The fixture swaps the wrapper's shared clock for one that
 * reads a plain counter, so no test waits for real time to pass. The table cases replay timed
 * presses and compare which press completed a double click. The last test sends a double-click
 * event by hand and checks that the button still gets its own clicks.
 */
#include "widgets/mouse/mouse_extra_click.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

namespace {
// One press on the wrapper's cell: at ms on the clock, with button, on item.
struct Press
{
    // Counted from the start of the case, not from the previous press: 1000 then 1299 is a gap of
    // 299 ms.
    qint64 at;
    Qt::MouseButton button = Qt::LeftButton;
    int item = 1;
};
struct ExtraClickCase
{
    const char *name;
    QList<Press> presses;
    QList<int> doubleClickedAt; // index of each press that made a double click
    int rightClicks;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const ExtraClickCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class MouseExtraClickTest : public ::testing::TestWithParam<ExtraClickCase>
{
protected:
    void SetUp() override
    {
        MouseExtraClick::clock = [this] { return now; };
    }
    // The clock is static and its lambda captures this fixture, so it must be cleared before the
    // fixture goes away.
    void TearDown() override { MouseExtraClick::clock = {}; }
    qint64 now = 1'000'000;
};

// Presses on the button inside the cell, at times the test sets on the clock.
TEST_P(MouseExtraClickTest, DoubleAndRightClicks)
{
    const ExtraClickCase &c = GetParam();
    QList<int> doubles;
    int rights = 0;
    // Declared outside the loop because the double-click callback reads it to record which press
    // is being delivered.
    int index = 0;
    auto *button = new QPushButton(QStringLiteral("单元格"));
    MouseExtraClickOptions options;
    options.onDoubleClick = [&](QMouseEvent *e) {
        EXPECT_NE(e, nullptr);
        doubles.append(index);
    };
    options.onRightClick = [&](QMouseEvent *e) {
        // The button is still held, so the callback runs on the press; a release would report no
        // buttons.
        EXPECT_EQ(e->buttons(), Qt::RightButton);
        ++rights;
    };
    options.item = 1;
    MouseExtraClick cell(button, options);
    cell.resize(120, 40);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    const qint64 start = now;
    for (; index < c.presses.size(); ++index) {
        const Press &p = c.presses.at(index);
        // Time and item must both be set before the click, as the callbacks run inside it.
        now = start + p.at;
        cell.setItem(p.item);
        QTest::mouseClick(button, p.button);
    }
    EXPECT_EQ(doubles, c.doubleClickedAt);
    EXPECT_EQ(rights, c.rightClicks);
}

// The limit is exclusive: 299 ms pairs, 300 does not. A press that completes a pair also starts
// the next, so 1000, 1100, 1200 gives doubles at 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Presses, MouseExtraClickTest,
    ::testing::Values(ExtraClickCase{"Apart299", {{1000}, {1299}}, {1}, 0},
                      ExtraClickCase{"Apart300", {{1000}, {1300}}, {}, 0},
                      ExtraClickCase{"OtherItem", {{1000, Qt::LeftButton, 1}, {1100, Qt::LeftButton, 2}}, {}, 0},
                      ExtraClickCase{"RightBetweenKeepsTheTiming", {{1000}, {1100, Qt::RightButton}, {1200}}, {2}, 1},
                      ExtraClickCase{"ThreeQuickPressesTwoDoubles", {{1000}, {1100}, {1200}}, {1, 2}, 0},
                      ExtraClickCase{"MiddleButtonCounts", {{1000, Qt::MiddleButton}, {1100}}, {1}, 0},
                      ExtraClickCase{"RightAlone", {{1000, Qt::RightButton}, {1100, Qt::RightButton}}, {}, 2},
                      ExtraClickCase{"SoonAfterCreationOnANewItem", {{10}}, {}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The wrapper only looks: the child's own clicks work, and a quick second press that the window
// system delivers as a double-click event counts as a press.
TEST_F(MouseExtraClickTest, ChildKeepsItsClicksAndDoubleClickEventsCount)
{
    auto *button = new QPushButton(QStringLiteral("单元格"));
    int clicks = 0;
    int doubles = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    MouseExtraClickOptions options;
    options.onDoubleClick = [&](QMouseEvent *) { ++doubles; };
    options.item = QStringLiteral("a");
    MouseExtraClick cell(button, options);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    QTest::mouseClick(button, Qt::LeftButton);
    now += 120;
    const QPoint at = button->rect().center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&dbl);
    // Calls notify directly because sendEvent would clear the spontaneous flag. No release
    // follows, so clicks stays at 1.
    qApp->notify(button, &dbl);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
}
