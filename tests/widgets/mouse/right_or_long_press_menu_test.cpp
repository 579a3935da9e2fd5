/*
 * Opens menus on items placed in the fixture's root and checks when they appear, where they stand
 * and what closes them. Each item is a button wrapped in a RightOrLongPressMenu whose callbacks
 * write to a log, so a test can compare the order of calls as well as the result. The presses are
 * synthetic and go directly to the button, and menu() tells whether a menu is open.
 */
#include "widgets/mouse/right_or_long_press_menu.h"

#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

class RightOrLongPressMenus : public UiRootFixture
{
protected:
    // An item at `at` in the root with a menu of one "删除" button that closes it.
    RightOrLongPressMenu *item(const QString &name, QPoint at, std::optional<int> longPressMs = 3600 * 1000)
    {
        auto *button = new QPushButton(name);
        button->setObjectName(name);
        QObject::connect(button, &QPushButton::clicked, root(), [this, name] { clicked.append(name); });
        // The default long-press time is an hour, so a left press in a slow run cannot turn into a
        // long one; the long-press test passes 0 instead.
        auto *menu = new RightOrLongPressMenu(
            {.child = button,
             .onBeforeShow = [this, name] { events.append(name + QStringLiteral(":before")); },
             .menuBuilder =
                 [this, name](std::function<void()> close) {
                     events.append(name + QStringLiteral(":build"));
                     auto *entry = new QPushButton(QStringLiteral("删除"));
                     entry->setObjectName(QStringLiteral("menuEntry"));
                     entry->setFixedSize(120, 40);
                     // The lambda holds its own copy of close, which therefore outlives the
                     // builder call.
                     QObject::connect(entry, &QPushButton::clicked, entry, [close] { close(); });
                     return entry;
                 },
             .longPressMs = longPressMs},
            root());
        menu->setGeometry(QRect(at, QSize(100, 30)));
        menu->show();
        return menu;
    }
    static QPoint bottomMiddle(const QWidget *w, const QWidget *root)
    {
        // Uses height(), one past the last row, so the point lies directly beneath the item: one
        // at (50, 50) sized 100 by 30 gives (100, 80). The tests expect the menu's top left corner
        // there.
        return w->mapTo(root, QPoint(w->width() / 2, w->height()));
    }
    QStringList events;
    QStringList clicked;
};

} // namespace

TEST_F(RightOrLongPressMenus, RightClickOpensUnderTheItemAndASecondItemTakesOver)
{
    RightOrLongPressMenu *first = item(QStringLiteral("first"), {50, 50});
    RightOrLongPressMenu *second = item(QStringLiteral("second"), {300, 200});
    QTest::mouseClick(first->child(), Qt::RightButton);
    ASSERT_NE(first->menu(), nullptr);
    EXPECT_EQ(events, (QStringList{"first:before", "first:build"}));
    EXPECT_EQ(first->menu()->mapTo(root(), QPoint(0, 0)), bottomMiddle(first, root()));
    if (qEnvironmentVariableIsSet("ERP_SHOT_DIR")) {
        // Looked at once grown.
        (void)QTest::qWaitFor([&] { return first->overlay().growAnimation() == nullptr; }, 2000);
        shot("right_or_long_press_menu");
    }

    // The press on the second item closes the first menu and opens its own.
    QTest::mouseClick(second->child(), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(first->menu(), nullptr);
    ASSERT_NE(second->menu(), nullptr);
    EXPECT_EQ(second->menu()->mapTo(root(), QPoint(0, 0)), bottomMiddle(second, root()));
    EXPECT_TRUE(clicked.isEmpty());

    // The menu's content closes it through the call it was given.
    QTest::mouseClick(second->menu()->findChild<QPushButton *>("menuEntry"), Qt::LeftButton);
    EXPECT_EQ(second->menu(), nullptr);
}

// The menu only looks at presses: a press outside it closes it and still clicks what lies there.
TEST_F(RightOrLongPressMenus, PressOutsideClosesTheMenuAndReachesTheItemBeneath)
{
    RightOrLongPressMenu *first = item(QStringLiteral("first"), {50, 50});
    item(QStringLiteral("second"), {300, 200});
    QTest::mouseClick(first->child(), Qt::RightButton);
    ASSERT_NE(first->menu(), nullptr);
    // The click is delivered to the second button itself, so the open menu has to notice a press
    // that was not sent to it.
    QTest::mouseClick(find<QPushButton>("second"), Qt::LeftButton);
    EXPECT_EQ(first->menu(), nullptr);
    EXPECT_EQ(clicked, QStringList{"second"});
}

TEST_F(RightOrLongPressMenus, LongPressOpensAQuickTapDoesNot)
{
    RightOrLongPressMenu *quick = item(QStringLiteral("quick"), {50, 50});
    QTest::mouseClick(quick->child(), Qt::LeftButton);
    // Gives pending events a turn after the release, so a menu opened late by the tap would show
    // up here.
    QApplication::processEvents();
    EXPECT_EQ(quick->menu(), nullptr);
    EXPECT_EQ(clicked, QStringList{"quick"});

    // A long-press time of 0 makes a held press long at the next turn of the event loop.
    RightOrLongPressMenu *held = item(QStringLiteral("held"), {300, 200}, 0);
    // Press without release: the button stays down while the wait below runs the event loop. The
    // 3000 ms are an upper limit, not a fixed delay.
    QTest::mousePress(held->child(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return held->menu() != nullptr; }, 3000));
    EXPECT_EQ(events, (QStringList{"held:before", "held:build"}));
    QTest::mouseRelease(held->child(), Qt::LeftButton);
}

TEST_F(RightOrLongPressMenus, OpenMenuClosesWithItsOwner)
{
    RightOrLongPressMenu *first = item(QStringLiteral("first"), {50, 50});
    QTest::mouseClick(first->child(), Qt::RightButton);
    // A QPointer turns null when its widget is destroyed, so it can still be asked after the owner
    // is gone.
    QPointer<QWidget> menu = first->menu();
    ASSERT_FALSE(menu.isNull());
    delete first;
    // A widget given to deleteLater() dies only when its DeferredDelete event is delivered. No
    // event loop runs here to do that, so those events are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}
