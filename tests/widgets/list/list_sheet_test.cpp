/*
 * Opens list sheets in phone and desktop modes, clicks on them, and checks their geometry and
 * their answer. Each test fills ListSheetArgs and opens the sheet through the fixture, which hands
 * back a task that stays pending while the sheet is open. A click then closes it, and finish gives
 * the chosen value, or nothing when the sheet was dismissed. Positions are compared in the root
 * widget's coordinates, so the expected numbers depend on the root's size.
 */
#include "widgets/list/list_sheet.h"

#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Items 40 high, named by their index.
QWidget *item(int index)
{
    // The fixed height is what makes the expected sizes computable: three items give 120 px of
    // list, forty give 1600.
    auto *label = new QLabel(QStringLiteral("第%1项").arg(index));
    label->setFixedHeight(40);
    return label;
}

} // namespace

class ListSheet : public UiRootFixture
{
protected:
    // Looked up on every call rather than stored, since a test may open several sheets one after
    // another and an old pointer would outlive its page.
    ShowListWidget *page() const { return find<ShowListWidget>("listSheetPage"); }

    QRect boxRect() const { return QRect(page()->box()->mapTo(root(), QPoint()), page()->box()->size()); }

    // Takes the arguments by value, so a caller can change its own copy and open another sheet
    // with it.
    QCoro::Task<std::optional<int>> open(SheetPosition position, ListSheetArgs args)
    {
        auto task = showListSheet(position, std::move(args));
        // Lets the page be shown and laid out before the caller looks for it or measures it.
        QApplication::processEvents();
        return task;
    }

    void tapItem(int index) const
    {
        // An index out of range gives null and fails the assertion below. That assertion leaves
        // only this helper, not the calling test.
        QWidget *w = page()->items().value(index);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void tapAt(QPoint at) const
    {
        // mouseClick delivers to the widget it is given without looking for what lies on top, so
        // childAt picks the topmost child first. Some child must cover the point, as childAt
        // returns null otherwise.
        QTest::mouseClick(root()->childAt(at), Qt::LeftButton, {}, root()->childAt(at)->mapFrom(root(), at));
    }

    // Whether the window shows its own background at `at`, not dimmed.
    bool undimmedAt(QPoint at) const
    {
        const QImage shot = root()->grab().toImage();
        // An exact match is wanted: even a faint dimming layer over the background changes the
        // colour.
        return shot.pixelColor(at) == root()->palette().color(QPalette::Window);
    }
};

// The expected top is the 70 px offset alone, or 70 + 60 = 130 when the add button is there.
struct TopCase
{
    const char *name;
    bool withAdd;
    int boxTop;
};

// The fixture is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ListSheetTop : public ListSheet, public ::testing::WithParamInterface<TopCase>
{
};

// Under a 70 px page header: the strip over it is 71 px, undimmed, and a tap there closes the
// sheet without a choice; the sheet hangs from 70 px, or from 130 with the add button.
TEST_P(ListSheetTop, LeavesTheHeaderUncoveredAndClosesOnATapThere)
{
    const TopCase c = GetParam();
    DialogEnv::setDesktopMode(false);
    int added = 0;
    ListSheetArgs args;
    args.offsetHeight = 70;
    args.itemCount = 3;
    args.builder = item;
    if (c.withAdd)
        args.onAdd = [&] { ++added; };
    auto task = open(SheetPosition::top, args);
    ASSERT_NE(page(), nullptr);
    shot(c.withAdd ? "list_sheet_top_add" : "list_sheet_top");
    const QRect box = boxRect();
    EXPECT_EQ(box.top(), c.boxTop);
    EXPECT_EQ(box.width(), root()->width());
    // Three items of 40 and 20 px that the panel adds around the list: 140.
    EXPECT_EQ(box.height(), 3 * 40 + 20);
    EXPECT_EQ(page()->box()->radius(), CornerRadii::bottom(9));
    EXPECT_TRUE(undimmedAt(QPoint(500, 0)));
    EXPECT_TRUE(undimmedAt(QPoint(500, 69)));
    if (c.withAdd) {
        // The lowered sheet shows where the strip ends: 71 px undimmed, then the dimmed page.
        EXPECT_TRUE(undimmedAt(QPoint(500, 70)));
        EXPECT_FALSE(undimmedAt(QPoint(500, 71)));
    }
    EXPECT_FALSE(undimmedAt(QPoint(500, box.bottom() + 20)));
    if (c.withAdd) {
        auto *add = find<QWidget>("listSheetAdd");
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(QRect(add->mapTo(root(), QPoint()), add->size()),
                  QRect(0, root()->height() - 60, root()->width(), 60));
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(added, 1);
        QApplication::processEvents();
        // The add button runs its callback but leaves the sheet open, so the task must still be
        // pending after the events have run.
        EXPECT_FALSE(task.isReady());
    }
    // Row 35 lies inside the strip over the header, which looks uncovered but still takes the tap.
    tapAt(QPoint(500, 35));
    EXPECT_FALSE(finish(task).has_value());
}

INSTANTIATE_TEST_SUITE_P(Top, ListSheetTop,
                         ::testing::Values(TopCase{"Plain", false, 70}, TopCase{"WithAdd", true, 130}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListSheet, ItemTapsAnswerTheirIndexOnlyWithClickRet)
{
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DialogEnv::setDesktopMode(desktop);
        ListSheetArgs args;
        args.itemCount = 4;
        args.builder = item;
        auto chosen = open(SheetPosition::bottom, args);
        tapItem(2);
        EXPECT_EQ(finish(chosen), 2);

        // The first sheet left clickRet at its default, under which a tap answers. Now taps must
        // leave the sheet open, which is why the loop below can go on finding items on the same
        // page.
        args.clickRet = false;
        auto kept = open(SheetPosition::bottom, args);
        for (int i = 0; i < 4; ++i)
            tapItem(i);
        // Gives a wrongly started close the chance to finish before the task is checked.
        QApplication::processEvents();
        EXPECT_FALSE(kept.isReady());
        // Only the barrier closes it; on the desktop a press on the panel beside the items too.
        if (desktop)
            QTest::mouseClick(page()->box(), Qt::LeftButton, {}, QPoint(page()->box()->width() / 2, 3));
        else
            tapAt(QPoint(500, 5));
        EXPECT_FALSE(finish(kept).has_value());
    }
}

// The mode is not set here: the test relies on starting in desktop mode.
TEST_F(ListSheet, OnTheDesktopThePanelIsCentredAndAtMost400Wide)
{
    auto *title = new QLabel(QStringLiteral("选择纸张"));
    ListSheetArgs args;
    args.itemCount = 3;
    args.builder = item;
    args.titleWidget = title;
    args.onAdd = [] {};
    auto task = open(SheetPosition::bottom, args);
    shot("list_sheet_desktop");
    const QRect box = boxRect();
    EXPECT_EQ(box.width(), 400);
    EXPECT_EQ(box.center(), root()->rect().center());
    EXPECT_EQ(page()->box()->radius(), CornerRadii::all(9));
    // onAdd was given, yet the desktop panel has neither an add button nor the dimming widget.
    EXPECT_EQ(find<QWidget>("listSheetAdd"), nullptr);
    EXPECT_EQ(find<QWidget>("listSheetDim"), nullptr);
    // The title stands above the list at the bottom position.
    EXPECT_LT(title->mapTo(root(), QPoint()).y(), page()->items()[0]->mapTo(root(), QPoint()).y());
    tapAt(QPoint(10, 10));
    EXPECT_FALSE(finish(task).has_value());
}

TEST_F(ListSheet, OnThePhoneBottomTheAddButtonFillsTheSixtyPixelsUnderTheSheet)
{
    DialogEnv::setDesktopMode(false);
    auto *title = new QLabel(QStringLiteral("选择期间"));
    ListSheetArgs args;
    args.itemCount = 2;
    args.builder = item;
    args.onAdd = [] {};
    args.titleWidget = title;
    auto task = open(SheetPosition::bottom, args);
    shot("list_sheet_bottom_add");
    const QRect box = boxRect();
    // QRect::bottom is the last row inside the box, hence the extra 1: with a root 700 px high
    // that is row 639, and the button takes rows 640 to 699.
    EXPECT_EQ(box.bottom(), root()->height() - 1 - 60);
    EXPECT_EQ(page()->box()->radius(), CornerRadii::top(9));
    auto *add = find<QWidget>("listSheetAdd");
    EXPECT_EQ(QRect(add->mapTo(root(), QPoint()), add->size()), QRect(0, root()->height() - 60, root()->width(), 60));
    EXPECT_TRUE(add->findChild<QLabel *>()->text() == QStringLiteral("+ 增加"));
    EXPECT_LT(title->mapTo(root(), QPoint()).y(), page()->items()[0]->mapTo(root(), QPoint()).y());
    tapItem(1);
    EXPECT_EQ(finish(task), 1);
}

TEST_F(ListSheet, HeightIsHeldToEightyPercentLessTheHeader)
{
    DialogEnv::setDesktopMode(false);
    struct Row
    {
        std::optional<double> maxHeight;
        int expected;
    };
    // 0.8 × 700 − 70 = 490.
    for (const Row &r : {Row{std::nullopt, 490}, Row{600, 490}, Row{300, 300}}) {
        SCOPED_TRACE(r.expected);
        ListSheetArgs args;
        args.itemCount = 40;
        args.builder = item;
        args.offsetHeight = 70;
        args.maxHeight = r.maxHeight;
        auto task = open(SheetPosition::top, args);
        EXPECT_EQ(boxRect().height(), r.expected);
        // Forty items need 1600 px, more than any of the limits, so the list has to scroll.
        EXPECT_GT(page()->list()->verticalScrollBar()->maximum(), 0);
        tapAt(QPoint(5, 5));
        EXPECT_FALSE(finish(task).has_value());
    }
}

// The list opens scrolled so that the item two past scrollToIndex is just in view.
TEST_F(ListSheet, ScrollsTwoItemsPastTheAskedOne)
{
    ListSheetArgs args;
    args.itemCount = 30;
    args.builder = item;
    args.maxHeight = 220; // 200 of list: five items
    args.scrollToIndex = 10;
    auto task = open(SheetPosition::bottom, args);
    QScrollBar *bar = page()->list()->verticalScrollBar();
    // The scroll may come only after the list is laid out, so the test waits for the bar to move
    // instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));
    QWidget *viewport = page()->list()->scrollArea()->viewport();
    const QRect shown = viewport->rect();
    // Viewport coordinates already include the scroll offset, so these rectangles compare directly
    // with the visible area.
    auto rectOf = [&](int i) {
        return QRect(page()->items()[i]->mapTo(viewport, QPoint()), page()->items()[i]->size());
    };
    EXPECT_TRUE(shown.contains(rectOf(12)));
    // Item 12 ends at 13 × 40 = 520; with 200 px visible the list stands at 320 and shows items 8
    // to 12.
    EXPECT_EQ(rectOf(12).bottom(), shown.bottom());
    EXPECT_TRUE(shown.contains(rectOf(10)));
    EXPECT_FALSE(shown.intersects(rectOf(13)));
    tapItem(12);
    EXPECT_EQ(finish(task), 12);
}

TEST_F(ListSheet, FixedChildrenAreNotWrappedInTapButtons)
{
    int built = 0;
    auto *button = new QPushButton(QStringLiteral("A4"));
    // The button closes the sheet itself with its own value. As itemCount is 5, a 7 cannot be an
    // item's index.
    QObject::connect(button, &QPushButton::clicked, button, [button] { popDialog(button, 7); });
    auto *plain = new QLabel(QStringLiteral("说明"));
    plain->setFixedHeight(30);
    ListSheetArgs args;
    args.children = QList<QWidget *>{plain, button};
    // A count and a builder are given along with the children to show that the children win: the
    // builder must never run.
    args.itemCount = 5;
    args.builder = [&](int i) {
        ++built;
        return item(i);
    };
    args.clickRet = true;
    DialogEnv::setDesktopMode(false);
    auto task = open(SheetPosition::bottom, args);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(page()->items().isEmpty());
    QTest::mouseClick(plain, Qt::LeftButton);
    QApplication::processEvents();
    // clickRet is on, but a fixed child gets no tap handling, so clicking the plain label closes
    // nothing.
    EXPECT_FALSE(task.isReady());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(finish(task), 7);
}
