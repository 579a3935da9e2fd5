#include "widgets/list/context_menu.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

class ContextMenus : public UiRootFixture
{
protected:
    // `count` entries of `height` each; a press on entry i closes the menu with i.
    static ContextMenuBuilder entries(int count, int height)
    {
        return [count, height](QWidget *menu) {
            QList<QWidget *> out;
            for (int i = 0; i < count; ++i) {
                auto *entry = new QPushButton(QStringLiteral("项%1").arg(i));
                entry->setObjectName(QStringLiteral("entry%1").arg(i));
                entry->setFixedHeight(height);
                QObject::connect(entry, &QPushButton::clicked, menu, [menu, i] { popDialog(menu, i); });
                out << entry;
            }
            return out;
        };
    }

    QWidget *menuBox() const { return find<QWidget>("contextMenu"); }
    QRect menuRect() const
    {
        QWidget *box = menuBox();
        return box ? QRect(box->mapTo(root(), QPoint(0, 0)), box->size()) : QRect();
    }

    // The menu has gone, its fade included.
    bool menuGone() const
    {
        return QTest::qWaitFor([this] { return menuBox() == nullptr; }, 3000);
    }
};

TEST_F(ContextMenus, StandsInsideTheWindowAndCorrectsItsHeightOnceTheEntriesAreMeasured)
{
    // The window is 1000 × 700; the menu is 160 wide, and an entry counts 24 until it is measured.
    struct Case
    {
        const char *name;
        QPoint at;
        int entries;
        int entryHeight;
        QRect before; // as first laid out
        QRect after;  // once every entry has reported its height
    };
    const Case cases[] = {
        {"at the pointer", {100, 120}, 5, 30, {100, 120, 160, 128}, {100, 120, 160, 158}},
        {"50 from the right edge", {950, 120}, 5, 30, {840, 120, 160, 128}, {840, 120, 160, 158}},
        {"near the bottom", {300, 650}, 5, 30, {300, 572, 160, 128}, {300, 542, 160, 158}},
        {"in the bottom right corner", {990, 690}, 3, 20, {840, 620, 160, 80}, {840, 632, 160, 68}},
        {"taller than the window", {100, 120}, 30, 30, {100, 0, 160, 700}, {100, 0, 160, 700}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showContextMenu(entries(c.entries, c.entryHeight), root()->mapToGlobal(c.at));
        EXPECT_EQ(menuRect(), c.before);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menuRect() == c.after; }, 3000))
            << menuRect().y() << " " << menuRect().height();
        if (c.entries == 5 && c.at.x() == 950) {
            // Looked at once its fade is over.
            EXPECT_TRUE(QTest::qWaitFor([this] { return topRoute() && !topRoute()->graphicsEffect(); }, 3000));
            shot("context_menu");
        }
        key(Qt::Key_Escape);
        EXPECT_TRUE(menuGone());
    }
}

TEST_F(ContextMenus, RightPressOpensAtThePointerAndTheBarrierTakesTheClick)
{
    int underClicks = 0;
    auto *under = new QPushButton(QStringLiteral("下面"), root());
    under->setGeometry(600, 400, 120, 40);
    under->show();
    QObject::connect(under, &QPushButton::clicked, [&] { ++underClicks; });

    auto *label = new QLabel(QStringLiteral("分类"));
    auto *menu = new ContextMenu({.child = label, .builder = entries(3, 30)}, root());
    menu->setGeometry(50, 50, 200, 45);
    menu->show();
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(menuRect().topLeft(), QPoint(70, 60));

    // A press beside the menu, on the button under it, closes the menu and does not reach the
    // button. The window picks the widget under the pointer, as it does for a user's click.
    const QPoint onUnder = under->geometry().center();
    QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {}, onUnder);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(underClicks, 0);
    // While the menu fades out, the next click is the button's.
    QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {}, onUnder);
    EXPECT_EQ(underClicks, 1);
    EXPECT_TRUE(menuGone());

    // A press on the menu's own padding keeps it open.
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(20, 10));
    ASSERT_NE(menuBox(), nullptr);
    QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {}, menuRect().topLeft() + QPoint(80, 2));
    EXPECT_NE(topRoute(), nullptr);
    QTest::mouseClick(find<QPushButton>("entry1"), Qt::LeftButton);
    EXPECT_TRUE(menuGone());
}

TEST_F(ContextMenus, LongPressOpensTheMenuInsteadOfTapping)
{
    int taps = 0;
    ExIconButton::Params p;
    p.text = buttonLabel(QStringLiteral("一级分类"));
    p.onPressed = [&] { ++taps; };
    auto *button = new ExIconButton(p);
    // A long-press time of 0 makes the press long at the next turn of the event loop; one that
    // never ends makes every click a tap.
    auto *held = new ContextMenu({.child = button, .builder = entries(2, 30), .longPressMs = 0}, root());
    held->setGeometry(100, 300, 200, 45);
    held->show();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_TRUE(QTest::qWaitFor([this] { return menuBox() != nullptr; }, 3000));
    EXPECT_EQ(menuRect().topLeft(), QPoint(130, 320));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(taps, 0);
    EXPECT_NE(topRoute(), nullptr) << "the release of the long press stays with it";
    tapBarrier();
    EXPECT_TRUE(menuGone());

    ExIconButton::Params q = p;
    q.text = buttonLabel(QStringLiteral("二级分类"));
    auto *tapped = new ExIconButton(q);
    auto *quick = new ContextMenu({.child = tapped, .builder = entries(2, 30), .longPressMs = 3600 * 1000}, root());
    quick->setGeometry(400, 300, 200, 45);
    quick->show();
    QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(topRoute(), nullptr);
}

TEST_F(ContextMenus, ShowModalAnswersWhatItIsClosedWithAndNoneAtTheBarrier)
{
    auto build = [] {
        auto *page = new QWidget;
        auto *panel = new QPushButton(QStringLiteral("选这个"), page);
        panel->setObjectName(QStringLiteral("modalPanel"));
        panel->setGeometry(300, 300, 120, 40);
        QObject::connect(panel, &QPushButton::clicked, panel, [panel] { popDialog(panel, QStringLiteral("picked")); });
        return ModalPage{page, panel};
    };
    auto picked = showModal(build);
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_EQ(topRoute()->accessibleName(), QStringLiteral("Dismiss"));
    QTest::mouseClick(find<QPushButton>("modalPanel"), Qt::LeftButton);
    EXPECT_EQ(finish(picked), QVariant(QStringLiteral("picked")));

    auto dismissed = showModal(build);
    tapBarrier();
    EXPECT_FALSE(finish(dismissed).isValid());
}

} // namespace
