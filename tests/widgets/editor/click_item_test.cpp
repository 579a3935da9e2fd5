/*
 * Tests a titled row that shows a value or a hint and ends in an arrow, a clear button or a widget
 * given by the caller, and then a selecting row that opens a sheet of items and hands on the
 * chosen index. The cases about looks and layout build the row on its own. The others place it
 * under root(), click its real parts and count or record the callbacks. Sheets open and close
 * through the event loop, so those steps are followed by processEvents() or a timed wait before
 * the checks.
 */
#include "widgets/editor/click_item.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/sheet_box.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// In the widget's own coordinates, which is what QTest::mouseClick expects for its position.
QPoint centreOf(const QWidget *w)
{
    return w->rect().center();
}

struct ShowCase
{
    const char *name;
    // Absent and empty are separate inputs, yet both have to show the hint.
    std::optional<QString> value;
    bool canClear;
    // When absent, the row falls back to its own hint, 请选择.
    std::optional<QString> hint;
    QString shown;
    bool hintStyle;
    bool clear; // the clear button stands where the arrow would
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ShowCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClickItemShows : public ::testing::TestWithParam<ShowCase>
{
};

// The value or the hint, in the value's style or the hint's, and the clear button only for a
// value that can be cleared.
TEST_P(ClickItemShows, ValueOrHintAndTheRightEnd)
{
    const ShowCase c = GetParam();
    ClickItem::Params p;
    p.onTap = [] {};
    p.title = QStringLiteral("仓库");
    p.value = c.value;
    p.canClear = c.canClear;
    p.hint = c.hint;
    ClickItem item(p);
    item.resize(400, 50);
    item.show();
    EXPECT_EQ(item.valueText()->plainText(), c.shown);
    const TextStyle value = TST::smallPrimaryBold();
    // The hint differs from the value in colour and weight only; the size check after the branches
    // holds for both.
    if (c.hintStyle) {
        EXPECT_EQ(item.valueTextStyle().color, currentTheme().general.hint);
        EXPECT_EQ(item.valueTextStyle().weight, QFont::Normal);
    } else {
        EXPECT_EQ(item.valueTextStyle(), value);
    }
    EXPECT_EQ(item.valueTextStyle().size, value.size);
    // Just one of the two ends exists at a time, and the getter of the other returns null.
    EXPECT_EQ(item.clearButton() != nullptr, c.clear);
    EXPECT_EQ(item.arrow() != nullptr, !c.clear);
    if (c.clear)
        EXPECT_EQ(item.clearButton()->params().icon, ClickItem::kClearGlyph);
    else
        EXPECT_EQ(item.arrow()->codePoint(), ClickItem::kArrowGlyph);
}

// The clear button needs both canClear and a non-empty value. EmptyClearable has only the first
// and Value only the second, so both end in the arrow; ValueClearable has both. The names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ClickItem, ClickItemShows,
    ::testing::Values(ShowCase{"EmptyClearable", QString(), true, std::nullopt, "请选择", true, false},
                      ShowCase{"Absent", std::nullopt, false, std::nullopt, "请选择", true, false},
                      ShowCase{"OwnHint", std::nullopt, false, QStringLiteral("全部"), "全部", true, false},
                      ShowCase{"Value", QStringLiteral("总仓"), false, std::nullopt, "总仓", false, false},
                      ShowCase{"ValueClearable", QStringLiteral("总仓"), true, std::nullopt, "总仓", false, true}),
    [](const auto &info) { return std::string(info.param.name); });

class ClickItemTaps : public UiRootFixture
{
protected:
    // Replaces onTap and onClear of the given params, so a test that needs its own callbacks has
    // to build the item itself. m_onClear is looked up at the moment of the click, which lets a
    // test set it later, once it has the item to capture.
    ClickItem *build(ClickItem::Params p)
    {
        p.onTap = [this] { ++m_taps; };
        p.onClear = [this] {
            ++m_clears;
            if (m_onClear)
                m_onClear();
        };
        auto *item = new ClickItem(std::move(p), root());
        item->setGeometry(0, 0, 400, 50);
        item->show();
        // Lets the layout settle first, since the tests click at centres taken from the geometry
        // of the parts.
        QApplication::processEvents();
        return item;
    }
    int m_taps = 0;
    int m_clears = 0;
    std::function<void()> m_onClear;
};

// The title, the value and the arrow all tap; the clear button only clears.
TEST_F(ClickItemTaps, TitleValueAndArrowTapTheClearButtonOnlyClears)
{
    ClickItem::Params p;
    p.title = QStringLiteral("客户");
    p.subtitle = QStringLiteral("可不选");
    p.value = QStringLiteral("张三");
    p.canClear = true;
    ClickItem *clearable = build(p);
    QTest::mouseClick(clearable->titleColumn(), Qt::LeftButton, {}, centreOf(clearable->titleColumn()));
    QTest::mouseClick(clearable->valueText(), Qt::LeftButton, {}, centreOf(clearable->valueText()));
    EXPECT_EQ(m_taps, 2);
    // The owner clears the value from the clear button's own press: the arrow comes back and taps.
    m_onClear = [clearable] { clearable->setValue(std::nullopt); };
    // The value is reset while the button's own click is still being handled, and that reset takes
    // the button away. It must therefore outlive its handler; processEvents() then lets any
    // deferred deletion run.
    QTest::mouseClick(clearable->clearButton(), Qt::LeftButton, {}, centreOf(clearable->clearButton()));
    QApplication::processEvents();
    EXPECT_EQ(m_clears, 1);
    // Still the two taps from before: the press on the clear button did not reach the row behind
    // it.
    EXPECT_EQ(m_taps, 2);
    EXPECT_EQ(clearable->valueText()->plainText(), QStringLiteral("请选择"));
    ASSERT_NE(clearable->arrow(), nullptr);
    EXPECT_EQ(clearable->clearButton(), nullptr);
    QTest::mouseClick(clearable->arrow(), Qt::LeftButton, {}, centreOf(clearable->arrow()));
    EXPECT_EQ(m_taps, 3);
}

TEST_F(ClickItemTaps, TrailingReplacesTheEndAndTapsToo)
{
    ClickItem::Params p;
    p.value = QStringLiteral("张三");
    // A value that can be cleared would normally bring the clear button, so this shows that the
    // trailing widget wins over both usual ends.
    p.canClear = true;
    auto *trailing = new QLabel(QStringLiteral("更多"));
    p.trailing = trailing;
    ClickItem *item = build(p);
    EXPECT_EQ(item->clearButton(), nullptr);
    EXPECT_EQ(item->arrow(), nullptr);
    ASSERT_TRUE(trailing->isVisible());
    QTest::mouseClick(trailing, Qt::LeftButton, {}, centreOf(trailing));
    EXPECT_EQ(m_taps, 1);
}

// A press on the value ends the edit of whichever field is being typed in before the owner hears.
TEST_F(ClickItemTaps, ValuePressTakesTheFocusFirst)
{
    auto *field = new QLineEdit(root());
    field->setGeometry(0, 100, 200, 30);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Starts as true so that the test also fails when the tap never arrives.
    bool focusedAtTap = true;
    ClickItem::Params p;
    // Built directly, because build() would replace the onTap that reads the focus.
    auto *item =
        new ClickItem({.onTap = [&] { focusedAtTap = field->hasFocus(); }, .title = QStringLiteral("客户")}, root());
    item->setGeometry(0, 0, 400, 50);
    item->show();
    QTest::mouseClick(item->valueArea(), Qt::LeftButton, {}, centreOf(item->valueArea()));
    EXPECT_FALSE(focusedAtTap);
    EXPECT_FALSE(field->hasFocus());
}

// The title column gives up room so that the value keeps 100; the value area is 50 high unless
// the row has its own height.
TEST(ClickItemLayout, TitleColumnLeavesTheValueAHundredPixels)
{
    struct Row
    {
        int rowWidth;
        int titleWidth;
        int column;
    };
    // The value's 100 comes off first. A row of 300 leaves 200, less than the wanted 250; 500
    // would leave 400, so the title keeps its 250; 80 does not even cover the value, so the title
    // gets 0.
    const Row rows[] = {{300, 250, 200}, {500, 250, 250}, {80, 60, 0}};
    ClickItem::Params p;
    p.onTap = [] {};
    p.title = QStringLiteral("结算账户");
    p.titleWidth = 250;
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *item = new ClickItem(p);
    // The layout hands the item to the host, which deletes it at the end of the test.
    layout->addWidget(item);
    host.show();
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.rowWidth << " wide");
        host.resize(r.rowWidth, 60);
        QApplication::processEvents();
        // A window may not accept every width, and the checks below mean nothing unless the row
        // really got this one.
        ASSERT_EQ(item->width(), r.rowWidth);
        EXPECT_EQ(item->titleColumn()->width(), qMin(r.titleWidth, r.column));
        // QRect::right() is the last pixel inside: a 200 wide column at x 0 ends at 199, so the
        // value has to start at 200. The sum also holds for a column of width 0.
        EXPECT_EQ(item->valueArea()->x(), item->titleColumn()->geometry().right() + 1);
        // The host is 60 high, so this also shows that the value area is not stretched to fill it.
        EXPECT_EQ(item->valueArea()->height(), ClickItem::kDefaultHeight);
    }

    p.height = 40;
    ClickItem low(p);
    low.resize(300, 40);
    low.show();
    EXPECT_EQ(low.height(), 40);
    EXPECT_EQ(low.valueArea()->height(), 40);
}

class ClickSelect : public UiRootFixture
{
protected:
    // Looked up anew at each call; null means that no sheet is open.
    ShowListWidget *sheet() const { return find<ShowListWidget>("listSheetPage"); }
};

// The sheet lists the items with the current one bold and checked; a choice is handed on, and a
// sheet closed without one hands nothing.
TEST_F(ClickSelect, ChoiceIsHandedOnAndDismissalCallsNothing)
{
    QList<int> chosen;
    ClickSelectItem<QString>::Params p;
    p.title = QStringLiteral("显示页号");
    p.items = {QStringLiteral("不显示"), QStringLiteral("左上"), QStringLiteral("右下")};
    p.selectedIndex = 1;
    p.value = p.items[1];
    p.onSelected = [&](int i) { chosen << i; };
    auto *item = new ClickSelectItem<QString>(p, root());
    item->setGeometry(0, 0, 400, 50);
    item->show();
    EXPECT_EQ(item->valueTextStyle().size, 13.6);
    EXPECT_EQ(item->valueTextStyle().weight, QFont::Bold);
    EXPECT_EQ(item->valueTextStyle().color, currentTheme().general.indicator);

    QTest::mouseClick(item->valueArea(), Qt::LeftButton, {}, centreOf(item->valueArea()));
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    shot("click_select_sheet");
    const QList<QWidget *> entries = sheet()->items();
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto *text = entries[i]->findChild<SuperRichText *>("clickSelectEntryText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), p.items[i]);
        // The check mark belongs to index 1, the selectedIndex given above, and to no other entry.
        EXPECT_EQ(entries[i]->findChild<ExIcon *>("clickSelectEntryCheck") != nullptr, i == 1);
        EXPECT_EQ(entries[i]->height(), 60);
    }
    QTest::mouseClick(entries[2], Qt::LeftButton);
    // The choice arrives through the event loop after the click, so it is waited for rather than
    // read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chosen.isEmpty(); }, 3000));
    EXPECT_EQ(chosen, QList<int>{2});

    // Opens the sheet a second time from the arrow, which has to work just like a press on the
    // value area.
    QTest::mouseClick(item->arrow(), Qt::LeftButton, {}, centreOf(item->arrow()));
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    // On the desktop a press beside the items closes the sheet without a choice.
    QTest::mouseClick(sheet()->box(), Qt::LeftButton, {}, QPoint(sheet()->box()->width() / 2, 3));
    // The sheet has to be gone before the unchanged list says anything about the dismissal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 3000));
    // Gives a late callback the chance to arrive, so that an unwanted second choice would be seen
    // by the check below.
    QApplication::processEvents();
    EXPECT_EQ(chosen, QList<int>{2});
}

// An item builder draws each entry; without one an absent item reads as "".
TEST_F(ClickSelect, EntriesComeFromTheBuilderOrTheItemsText)
{
    ClickSelectItem<std::optional<int>>::Params p;
    p.items = {5, std::nullopt};
    p.onSelected = [](int) {};
    auto *plain = new ClickSelectItem<std::optional<int>>(p, root());
    plain->setGeometry(0, 0, 400, 50);
    plain->show();
    // Opens the sheet without a click. The task ends once the sheet has been answered, so finish()
    // below makes sure that the first sheet is done before the second one opens.
    auto task = plain->open();
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    QStringList texts;
    for (QWidget *e : sheet()->items())
        texts << e->findChild<SuperRichText *>("clickSelectEntryText")->plainText();
    EXPECT_EQ(texts, (QStringList{"5", ""}));
    QTest::mouseClick(sheet()->items()[0], Qt::LeftButton);
    finish(task);

    p.itemBuilder = [](const std::optional<int> &v, int index) -> QWidget * {
        // Puts both arguments into the text: the absent item at index 1 turns into -1 and reads
        // "1:-1".
        return new QLabel(QStringLiteral("%1:%2").arg(index).arg(v.value_or(-1)));
    };
    auto *built = new ClickSelectItem<std::optional<int>>(p, root());
    auto second = built->open();
    QApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    texts.clear();
    // The builder's widget takes the place of the default text, so plain labels are read here
    // instead of clickSelectEntryText.
    for (QWidget *e : sheet()->items())
        texts << e->findChild<QLabel *>()->text();
    EXPECT_EQ(texts, (QStringList{"0:5", "1:-1"}));
    // Picking an entry closes the sheet, which is what allows the task to end.
    QTest::mouseClick(sheet()->items()[1], Qt::LeftButton);
    finish(second);
}

} // namespace
