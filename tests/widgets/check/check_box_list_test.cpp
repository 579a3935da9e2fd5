/*
 * Drives a check box list with mouse presses and compares the whole sequence of selections it
 * reports. The fixture supplies the items and a recording callback, while each test chooses the
 * mode and the starting selection. A report holds the complete selection after a press, in the
 * order the items were chosen.
 */
#include "widgets/check/check_box_list.h"

#include "widgets/check/ex_check_box.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class CheckBoxLists : public UiRootFixture
{
protected:
    // Overwrites items and onChanged in whatever the test passes, so a test can set only the other
    // parameters.
    CheckBoxList *make(CheckBoxList::Params params)
    {
        params.items = {"现金", "微信", "支付宝"};
        params.onChanged = [this](const QList<int> &chosen) { reports << chosen; };
        auto *list = new CheckBoxList(std::move(params), root());
        list->resize(400, 40);
        list->show();
        return list;
    }
    // A real press on item i: on its box, or on its label.
    static void tap(CheckBoxList *list, int i, bool onLabel = false)
    {
        if (onLabel)
            QTest::mouseClick(list->label(i), Qt::LeftButton);
        else
            QTest::mouseClick(list->item(i)->box(), Qt::LeftButton);
    }

    // GoogleTest builds a new fixture for each test, so this starts empty every time.
    QList<QList<int>> reports;
};

} // namespace

TEST_F(CheckBoxLists, MultipleChoiceTogglesEachTappedItem)
{
    auto *list = make({.textStyle = TextStyle{13, QFont::Normal, QColor(0x33, 0x33, 0x33)},
                       .selectedColor = QColor(Qt::red),
                       .multiple = true});
    EXPECT_TRUE(list->selectedIndexes().isEmpty());
    tap(list, 2);
    tap(list, 0, true);
    tap(list, 2);
    // Item 2 is chosen, item 0 is appended after it, and the second press on 2 removes it and
    // leaves {0}.
    EXPECT_EQ(reports, (QList<QList<int>>{{2}, {2, 0}, {0}}));
    EXPECT_TRUE(list->item(0)->value());
    EXPECT_FALSE(list->item(2)->value());
    EXPECT_EQ(list->label(0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(list->label(2)->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(list->item(0)->box()->checkedColor(), QColor(Qt::red));
    shot("check_box_list");
}

TEST_F(CheckBoxLists, SingleChoiceKeepsTheChosenItem)
{
    auto *list = make({.initialIndex = 1});
    EXPECT_EQ(list->selectedIndexes(), QList<int>{1});
    tap(list, 1);
    tap(list, 2, true);
    // Pressing the chosen item 1 reports {1} again instead of clearing it; pressing 2 then
    // replaces it.
    EXPECT_EQ(reports, (QList<QList<int>>{{1}, {2}}));
    EXPECT_FALSE(list->item(1)->value());
    EXPECT_TRUE(list->item(2)->value());
    EXPECT_EQ(list->label(2)->palette().color(QPalette::WindowText), RGB::primary);
}

TEST_F(CheckBoxLists, StartsFromTheGivenIndexesAndListsEachOnceAfterAChange)
{
    auto *list = make({.initialIndex = 0, .selectedIndexes = QList<int>{1, 1, 2}, .tooltips = {"a"}, .multiple = true});
    EXPECT_EQ(list->selectedIndexes(), (QList<int>{1, 1, 2})) << "the given indexes win over the initial one";
    tap(list, 0);
    // The starting {1, 1, 2} is kept as given until the first change, which drops the repeated 1
    // and appends the pressed 0.
    EXPECT_EQ(reports, (QList<QList<int>>{{1, 2, 0}}));
    EXPECT_EQ(list->item(0)->toolTip(), "a");
    EXPECT_EQ(list->item(2)->toolTip(), "") << "an item past the tooltips has none";
}
