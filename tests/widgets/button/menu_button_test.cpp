/*
 * Drives MenuButton through real clicks: a tap loads the entries, a popup lists them, and a chosen
 * entry is reported by index and may change the button's label. The entries can come from a
 * coroutine, so the helpers wait for the menu to be visible before they read or click it. The
 * tests keep apart the items the button holds, which give the label, and the entries loaded for
 * one opening, which fill the menu. The two may differ in length, and several cases rest on that.
 */
#include "widgets/button/menu_button.h"

#include "support/eventually.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

class MenuButtons : public UiRootFixture
{
protected:
    // Whatever icon the caller sets is overwritten. The button becomes a child of root(), so a
    // test need not delete it, though it may do so earlier.
    MenuButton *make(MenuButton::Params params)
    {
        params.icon = 58951;
        auto *button = new MenuButton(std::move(params), root());
        button->move(20, 20);
        button->show();
        return button;
    }

    // Taps the button and waits for its menu.
    static QWidget *open(MenuButton *button)
    {
        // Loading may suspend, so the menu need not exist when the click returns. Null comes back
        // if none is visible within 3000 ms, and callers assert on that before using the result.
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([button] { return button->menu() && button->menu()->isVisible(); }, 3000))
            return nullptr;
        return button->menu();
    }

    // Entries are found by object name and read through their "text" property, so the helper does
    // not depend on their widget class.
    static QStringList entries(QWidget *menu)
    {
        QStringList out;
        for (QWidget *w : menu->findChildren<QWidget *>("menuEntry"))
            out << w->property("text").toString();
        return out;
    }

    // A failed ASSERT_LT leaves only this helper, before the list is indexed; the calling test
    // goes on and fails at its later checks.
    static void choose(QWidget *menu, int index)
    {
        const auto list = menu->findChildren<QWidget *>("menuEntry");
        ASSERT_LT(index, list.size());
        QTest::mouseClick(list[index], Qt::LeftButton);
    }

    // The label's text as the button draws it, or none.
    static std::optional<QString> shownLabel(MenuButton *button)
    {
        auto *label = qobject_cast<QLabel *>(button->textWidget());
        if (!label)
            return std::nullopt;
        return label->text();
    }
};

} // namespace

TEST_F(MenuButtons, FirstLabel)
{
    struct Row
    {
        const char *name;
        QStringList items;
        int selectedIndex;
        bool showSelected;
        std::optional<QString> expected;
    };
    // An index outside the items falls back to the prompt, both below (-1) and above (1 with a
    // single item). With showSelected off there is no label at all, even for a valid index.
    const Row rows[] = {
        {"entry within the items", {"总仓", "门店"}, 1, true, "门店"},
        {"no items", {}, 0, true, "请选择"},
        {"index -1", {"总仓"}, -1, true, "请选择"},
        {"index past the end", {"总仓"}, 1, true, "请选择"},
        {"no label asked for", {"总仓"}, 0, false, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *button = make({.items = row.items, .selectedIndex = row.selectedIndex, .showSelected = row.showSelected});
        EXPECT_EQ(button->label(), row.expected);
        EXPECT_EQ(shownLabel(button), row.expected);
        // Each button sits at the same place under the same root, so it is removed before the next
        // row builds its own.
        delete button;
    }
}

// As a stock menu does: the entries are loaded at each opening, and the parent hands the
// loaded entries back as the items when one is chosen.
TEST_F(MenuButtons, LoadedEntriesBecomeTheItemsAndAShorterListKeepsTheLabel)
{
    QStringList loaded = {"总仓", "门店"};
    std::optional<QStringList> handBack; // what the parent redraws the button with; none: the loaded entries
    QList<int> chosen;
    // Declared ahead of the assignment because onSelected captures it by reference; by the time an
    // entry is chosen it points to the finished button.
    MenuButton *button = nullptr;
    button = make({.items = {},
                   .selectedIndex = 0,
                   .onSelected =
                       [&](int i) {
                           chosen << i;
                           // Runs inside the button's own report of the choice. The label expected
                           // afterwards, the entry at index 1, exists only because these items
                           // were handed over here: the button started with none.
                           button->setItems(handBack.value_or(loaded));
                       },
                   .onLoadItems = [&]() -> QCoro::Task<QStringList> {
                       co_return QStringList(loaded); // a copy: the list is read again afterwards
                   }});
    ASSERT_EQ(button->label(), QString("请选择"));

    QWidget *menu = open(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), loaded);
    EXPECT_EQ(menu->findChildren<QWidget *>("menuEntry").first()->height(), MenuButton::kEntryHeight);
    // The list opens under the button's bottom-left corner.
    const QWidget *first = menu->findChildren<QWidget *>("menuEntry").first();
    // The first entry's top edge must meet the button's bottom edge exactly; only the vertical
    // position is compared.
    EXPECT_EQ(first->mapToGlobal(QPoint(0, 0)).y(), button->mapToGlobal(QPoint(0, button->height())).y());
    shot("menu_button_open");
    if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
        menu->grab().save(dir + "/menu_button_list.png");
    choose(menu, 1);
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_EQ(button->label(), QString("门店"));
    EXPECT_EQ(shownLabel(button), QString("门店"));
    shot("menu_button_chosen");

    // The parent redraws with fewer items than the next load offers.
    handBack = QStringList{"总仓"};
    // Now the button holds one item while the next load offers three. Choosing index 2 is valid
    // for the menu but past the items, so the choice is still reported and the label stays as the
    // earlier choice left it.
    button->setItems(*handBack);
    loaded = {"总仓", "门店", "仓库三"};
    menu = open(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu).size(), 3) << "the menu lists the loaded texts even when the items are older";
    choose(menu, 2);
    EXPECT_EQ(chosen, (QList<int>{1, 2})) << "the choice is reported";
    EXPECT_EQ(button->label(), QString("门店")) << "an index past the items keeps the label";
}

// Items handed again replace what the next opening offers, also after the menu was opened once.
TEST_F(MenuButtons, NewItemsAreOfferedAtTheNextOpening)
{
    auto *button = make({.items = {"全部机构"}, .selectedIndex = 0});
    QWidget *menu = open(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), QStringList{"全部机构"});
    choose(menu, 0);
    button->setItems({"全部机构", "总店", "分店"});
    menu = open(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), (QStringList{"全部机构", "总店", "分店"}));
    // The count follows the new items, three instead of the one the button was made with.
    EXPECT_EQ(button->menuTextList().size(), 3);
}

TEST_F(MenuButtons, EmptyItemsLeaveNoLabelAfterAChoice)
{
    QList<int> chosen;
    // Neither items nor showSelected are given. The menu still offers the loaded entry and reports
    // index 0, but there is no item to take a label from.
    auto *button = make({.onSelected = [&](int i) { chosen << i; },
                         .onLoadItems = []() -> QCoro::Task<QStringList> { co_return QStringList{"甲"}; }});
    QWidget *menu = open(button);
    ASSERT_NE(menu, nullptr);
    choose(menu, 0);
    EXPECT_EQ(chosen, QList<int>{0});
    EXPECT_EQ(button->label(), std::nullopt);
    EXPECT_EQ(shownLabel(button), std::nullopt);
}

TEST_F(MenuButtons, DismissedMenuOrVanishedButtonDoNothing)
{
    QList<int> chosen;
    auto *button = make({.items = {"甲", "乙"}, .selectedIndex = 0, .onSelected = [&](int i) { chosen << i; }});
    QWidget *menu = open(button);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), (QStringList{"甲", "乙"}));
    QTest::keyClick(menu, Qt::Key_Escape);
    // Closing may either drop the menu or just hide it, so both count as dismissed.
    EXPECT_EVENTUALLY(button->menu() == nullptr || !button->menu()->isVisible());
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(button->label(), QString("甲"));

    // The button leaves the screen while its entries load: no menu is shown.
    bool loadEnded = false;
    auto *slow = make({.items = {"甲"}, .onLoadItems = [&]() -> QCoro::Task<QStringList> {
                           // The sleep makes the load suspend, so the click returns and the button
                           // is deleted before the entries are ready. Without it the load could
                           // finish inside the click.
                           co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                           loadEnded = true;
                           co_return QStringList{"乙"};
                       }});
    QTest::mouseClick(slow, Qt::LeftButton);
    delete slow;
    EXPECT_EVENTUALLY(loadEnded);
    // Lets whatever the finished load has queued run first, so that a menu opened late would be
    // caught by the scan below.
    QApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && !top->findChildren<QWidget *>("menuEntry").isEmpty());
}
