/*
 * Sends key and mouse events to the filter fields under the column titles and checks the text, the
 * focus, the current cell and the filter that result. showWithFilterRow() builds the grid and puts
 * a recorder in place of the popup opener, focusField() and key() act on it, and focused() and
 * current() report in a form the tests compare directly. Typed text reaches the filter after a
 * delay on the test's own clock, so the tests advance `clock` and call settle() before they read
 * the rows.
 */
#include "title_view_test_support.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/helper/filter_helper.h"

class ColumnFilterTest : public TitleViewFixture
{
protected:
    void showWithFilterRow(int columns = 3, int rows = 20)
    {
        auto cols = textColumns(columns);
        show(cols, textRows(cols, rows));
        sm->layoutState().setShowColumnFilter(true);
        settle();
        popups.clear();
        // F3 then leaves just the column's name in `popups` and no popup takes the focus, so a
        // test can tell which column was asked for and how often.
        sm->filteringRowState().filterPopupOpener = [this](DataFocusNode *, const DataColumnPtr &c) {
            popups.push_back(c->field);
        };
    }
    // Null when the column's header cell is not built, as for a column beyond the window, or when
    // the filter row is hidden. Look the field up again after a change of layout instead of
    // keeping the pointer.
    DataColumnFilterField *field(const QString &f) const
    {
        DataBaseColumn *cell = strip()->cellOf(f);
        return cell && cell->filter() ? cell->filter()->field() : nullptr;
    }
    void focusField(const QString &f)
    {
        // The click lands 10 pixels from the left edge, clear of the clear button, which sits in
        // the right half of the field.
        QTest::mouseClick(field(f), Qt::LeftButton, Qt::NoModifier, QPoint(10, field(f)->height() / 2));
        settle();
    }
    // Keys go where the keyboard focus is, and up the widgets from there, as Qt sends them.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Without a focused widget the key goes to the grid, so a lost focus shows up in the later
        // checks and not as a null target here.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(k), mods);
        // Just 2 ms pass, far from the 300 ms after which typed text becomes a filter, so a test
        // using this helper still has to advance the clock to see its text applied.
        clock.advance(2);
        settle();
    }
    QString focused() const
    {
        QWidget *w = QApplication::focusWidget();
        if (w == grid)
            return QStringLiteral("grid");
        // Fields are known by name for columns a, b and c; one further right reports its class
        // name, and a test with more columns compares the widgets themselves.
        for (const QString &f : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            // field() may return null, and without the test on `w` a missing focus would equal a
            // missing field and be reported as "field a".
            if (w && w == field(f))
                return QStringLiteral("field ") + f;
        }
        return w ? w->metaObject()->className() : QStringLiteral("nothing");
    }
    // The row comes from the position and the column from the cell. Nothing is returned when
    // either is missing, so std::nullopt stands for "no current cell" in the comparisons.
    std::optional<std::pair<int, QString>> current() const
    {
        const auto p = sm->cellState().currentCellPosition();
        DataCell *cell = sm->cellState().currentCell();
        if (!p || !cell)
            return std::nullopt;
        return std::make_pair(p->rowIdx, cell->field());
    }
    std::vector<QString> popups;
};

TEST_F(ColumnFilterTest, ThreeQuickLettersFilterOnce300msAfterTheLast)
{
    showWithFilterRow();
    focusField("a");
    const int before = notifications;
    // The letters are sent directly and not through key(), whose 2 ms per call would spoil the
    // exact count. They fall at 0, 100 and 200 ms, so the filter is due at 500: at 499 there is
    // none yet. A delay that did not restart with each letter would have run out at 300.
    QTest::keyClick(field("a"), Qt::Key_A);
    clock.advance(100);
    QTest::keyClick(field("a"), Qt::Key_1);
    clock.advance(100);
    QTest::keyClick(field("a"), Qt::Key_5);
    EXPECT_EQ(field("a")->text(), "a15");
    clock.advance(299);
    EXPECT_FALSE(sm->filteringRowState().hasFilter());
    EXPECT_EQ(notifications, before); // typing alone changes nothing in the grid
    clock.advance(1);
    settle();
    ASSERT_EQ(sm->filteringRowState().filterRows().size(), 1u);
    EXPECT_EQ(sm->filteringRowState().filterRows()[0]->cell(FilterHelper::filterFieldValue())->value(), "a15");
    // The 20 rows hold a0 to a19, and "a15" is contained in one of them.
    EXPECT_EQ(sm->shownRowCount(), 1);
    EXPECT_EQ(row(0)->cell("a")->value(), "a15");
    // The typed text stays while the field has the focus.
    EXPECT_EQ(field("a")->text(), "a15");
    EXPECT_EQ(focused(), "field a");
}

TEST_F(ColumnFilterTest, KeysInTheFieldFollowTheirTable)
{
    // The state a case starts from, prepared before field b gets the focus. NoRows hides every row
    // with a filter on column a, and CurrentCell makes row 3 of column c current.
    enum class Before
    {
        Plain,
        NoRows,
        CurrentCell
    };
    // One key pressed in field b, with `text` typed beforehand, and the focus, current cell and
    // field text expected afterwards.
    struct Case
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        Before before;
        QString focus;
        std::optional<std::pair<int, QString>> current;
        QString textAfter;
    };
    // Where Enter and Down lead from field b: the first row of the same column, even when row 3 of
    // column c was current before. Esc goes there only when there is no current cell to return to.
    const std::pair<int, QString> firstRowB{0, QStringLiteral("b")};
    const Case cases[] = {
        {"enter", Qt::Key_Return, {}, "", Before::Plain, "grid", firstRowB, ""},
        {"numpad enter", Qt::Key_Enter, Qt::KeypadModifier, "", Before::Plain, "grid", firstRowB, ""},
        {"arrow down", Qt::Key_Down, {}, "", Before::Plain, "grid", firstRowB, ""},
        {"enter from a current cell", Qt::Key_Return, {}, "", Before::CurrentCell, "grid", firstRowB, ""},
        {"esc without a current cell", Qt::Key_Escape, {}, "", Before::Plain, "grid", firstRowB, ""},
        {"esc back to the current cell",
         Qt::Key_Escape,
         {},
         "",
         Before::CurrentCell,
         "grid",
         std::make_pair(3, QStringLiteral("c")),
         ""},
        {"enter with no rows", Qt::Key_Return, {}, "", Before::NoRows, "field b", std::nullopt, ""},
        {"esc with no rows", Qt::Key_Escape, {}, "", Before::NoRows, "field b", std::nullopt, ""},
        {"tab", Qt::Key_Tab, {}, "", Before::Plain, "field c", std::nullopt, ""},
        {"shift tab", Qt::Key_Tab, Qt::ShiftModifier, "", Before::Plain, "field a", std::nullopt, ""},
        {"backtab", Qt::Key_Backtab, Qt::ShiftModifier, "", Before::Plain, "field a", std::nullopt, ""},
        {"left in an empty field", Qt::Key_Left, {}, "", Before::Plain, "field a", std::nullopt, ""},
        {"left in a field with text", Qt::Key_Left, {}, "xy", Before::Plain, "field b", std::nullopt, "xy"},
        {"right in an empty field", Qt::Key_Right, {}, "", Before::Plain, "field c", std::nullopt, ""},
        {"shift right in an empty field", Qt::Key_Right, Qt::ShiftModifier, "", Before::Plain, "field a", std::nullopt,
         ""},
        {"right in a field with text", Qt::Key_Right, {}, "xy", Before::Plain, "field b", std::nullopt, "xy"},
        {"arrow up", Qt::Key_Up, {}, "xy", Before::Plain, "field b", std::nullopt, "xy"},
        {"a letter", Qt::Key_X, {}, "", Before::Plain, "field b", std::nullopt, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showWithFilterRow();
        if (c.before == Before::NoRows) {
            // No text contains "zzz", so no row is left. The filter sits on column a to keep field
            // b enabled and empty.
            sm->filteringRowState().setFilterWithFilterRows(
                {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("zzz"))});
            settle();
            ASSERT_EQ(sm->shownRowCount(), 0);
        }
        if (c.before == Before::CurrentCell)
            sm->cellState().setCurrentCell(row(3)->cell("c"), 3);
        focusField("b");
        ASSERT_EQ(focused(), "field b");
        if (!c.text.isEmpty()) {
            QTest::keyClicks(field("b"), c.text);
            // The cursor stands behind the text. For "xy" Left can therefore move it from 2 to 1,
            // while Right has no letter to pass and must still not hand the focus to field c.
            EXPECT_EQ(field("b")->cursorPosition(), c.text.size());
        }
        key(c.key, c.mods);
        EXPECT_EQ(focused(), c.focus);
        // The grid keeps its own record of the focus, and it has to agree with the widget that Qt
        // reports.
        if (c.focus == "grid")
            EXPECT_TRUE(sm->focusState().keepFocus());
        if (c.focus == "grid" || c.before != Before::CurrentCell)
            EXPECT_EQ(current(), c.current);
        EXPECT_EQ(field("b")->text(), c.textAfter);
        // The case is picked by the start of its name, so renaming it would silently drop this
        // check of the cursor.
        if (QString(c.name).startsWith("left in a field"))
            EXPECT_EQ(field("b")->cursorPosition(), c.text.size() - 1);
        EXPECT_TRUE(popups.empty());
        // Destroys the window with its grid, so that no focus, text or filter of this case reaches
        // the next one.
        window.reset();
    }
}

TEST_F(ColumnFilterTest, F3InTheFieldOpensThePopupForItsColumn)
{
    showWithFilterRow();
    focusField("b");
    key(Qt::Key_F3);
    // The whole list is compared, so a second opening caused by the same key would fail as well.
    EXPECT_EQ(popups, std::vector<QString>{"b"});
}

TEST_F(ColumnFilterTest, TabFromTheLastFieldStaysThere)
{
    showWithFilterRow();
    focusField("c");
    // Neither end wraps round to the other, and the focus does not drop into the rows either.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "field c");
    focusField("a");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "field a");
}

TEST_F(ColumnFilterTest, KeysTheFieldTookNeverReachTheGridAndLeaveNoMarkBehind)
{
    showWithFilterRow();
    // With a current cell in place, a letter that slipped through to the grid would have a cell to
    // start editing in.
    sm->cellState().setCurrentCell(row(0)->cell("a"), 0);
    focusField("b");
    key(Qt::Key_X);
    key(Qt::Key_Space);
    EXPECT_EQ(field("b")->text(), "x ");
    EXPECT_FALSE(sm->editingState().isEditing()); // the grid did not start typing into its cell
    EXPECT_EQ(current(), std::make_pair(0, QStringLiteral("a")));
    // Enter moves the current cell from column a to the column of the field, still in row 0.
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), "grid");
    EXPECT_EQ(current(), std::make_pair(0, QStringLiteral("b")));
    // The very next key on the grid moves its cell.
    key(Qt::Key_Down);
    EXPECT_EQ(current(), std::make_pair(1, QStringLiteral("b")));
}

TEST_F(ColumnFilterTest, ArrowUpOnTheFirstRowEntersTheColumnsField)
{
    struct Case
    {
        const char *name;
        // Runs on a grid that is already shown, so each change has to reach the header before the
        // key is pressed.
        std::function<void(DataGridStateManager &)> setUp;
        bool enters;
    };
    const Case cases[] = {
        {"filterable", [](DataGridStateManager &) {}, true},
        {"filtering off",
         [](DataGridStateManager &g) {
             g.columnState().columns()[1]->enableFilterMenuItem = false;
             // Setting the flag on the column tells nobody, so the change is announced by hand.
             g.notifyListeners();
         },
         false},
        {"composite filter",
         [](DataGridStateManager &g) {
             // Both conditions match b1 and b10 to b19. Rows must remain, because the test needs a
             // first row to leave upwards.
             g.filteringRowState().setFilterWithFilterRows(
                 {FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("b")),
                  FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("1"))});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showWithFilterRow();
        c.setUp(*sm);
        settle();
        ASSERT_GT(sm->shownRowCount(), 0);
        sm->cellState().setCurrentCell(row(0)->cell("b"), 0);
        grid->setFocus();
        settle();
        key(Qt::Key_Up);
        if (c.enters) {
            EXPECT_EQ(focused(), "field b");
            // Entering the field gives up the current cell. Row 0 of column b is both the cell
            // left behind and the place where Esc lands from field b when no cell is current.
            EXPECT_EQ(current(), std::nullopt);
            EXPECT_FALSE(sm->focusState().keepFocus());
            // Esc goes back to the cell it came from.
            key(Qt::Key_Escape);
            EXPECT_EQ(focused(), "grid");
            EXPECT_EQ(current(), std::make_pair(0, QStringLiteral("b")));
        } else {
            EXPECT_EQ(focused(), "grid");
            EXPECT_EQ(current(), std::make_pair(0, QStringLiteral("b")));
        }
        window.reset();
    }
}

TEST_F(ColumnFilterTest, CompositeFiltersDisableTheFields)
{
    showWithFilterRow();
    EXPECT_TRUE(field("a")->isEnabled());
    EXPECT_EQ(field("a")->placeholderText(), "Contains");
    EXPECT_EQ(field("a")->fillColor(), QColor::fromRgba(kEditing));

    // Two conditions on one column, as the popup makes them.
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a1")),
         FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("5"))});
    settle();
    EXPECT_FALSE(field("a")->isEnabled());
    EXPECT_EQ(field("a")->placeholderText(), "");
    EXPECT_EQ(field("a")->fillColor(), QColor::fromRgba(kDisabled));
    EXPECT_TRUE(field("b")->isEnabled());
    // The first condition's text shows in the field.
    EXPECT_EQ(field("a")->text(), "a1");
    const QImage img = grab(grid, "filter_row_composite");
    // The field's geometry is relative to its parent, while the picture is of the grid, so the
    // rectangle is moved into the grid's coordinates.
    const QRect fa = field("a")->geometry().translated(field("a")->parentWidget()->mapTo(grid, QPoint(0, 0)));
    // Counts in the right half, because "a1" stands at the left, and 2 pixels inside the edges to
    // stay off the border.
    EXPECT_GT(countColor(img, fa.adjusted(fa.width() / 2, 2, -2, -2), kDisabled), 100);

    // A filter over all columns disables every field.
    sm->filteringRowState().setFilterWithFilterRows({FilterHelper::createFilterRow(
        FilterHelper::filterFieldAllColumns(), DataFilterKind::Contains, QStringLiteral("1"))});
    settle();
    for (const QString &f : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(field(f)->isEnabled());
        EXPECT_EQ(field(f)->placeholderText(), "");
    }
    // An empty list takes the filter away, and the fields can be used again.
    sm->filteringRowState().setFilterWithFilterRows({});
    settle();
    EXPECT_TRUE(field("a")->isEnabled());
}

TEST_F(ColumnFilterTest, TheClearButtonSendsTheEmptyText)
{
    showWithFilterRow();
    focusField("a");
    EXPECT_FALSE(field("a")->clearButton()->isVisible());
    // Both letters are typed without any time passing between them, so a single wait of 300 ms
    // covers them.
    QTest::keyClicks(field("a"), "a1");
    clock.advance(300);
    settle();
    EXPECT_EQ(sm->shownRowCount(), 11); // a1, a10 .. a19
    ASSERT_TRUE(field("a")->clearButton()->isVisible());
    EXPECT_EQ(field("a")->clearButton()->params().iconSize, 16);
    EXPECT_GE(field("a")->clearButton()->width(), 20);
    EXPECT_GT(field("a")->clearButton()->geometry().left(), field("a")->width() / 2); // at the end
    grab(grid, "filter_row_with_text");
    QTest::mouseClick(field("a")->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field("a")->text(), "");
    EXPECT_FALSE(field("a")->clearButton()->isVisible());
    // Clearing is given the same 300 ms as typing before the filter is read.
    clock.advance(300);
    settle();
    EXPECT_FALSE(sm->filteringRowState().hasFilter());
    // The empty text removes the condition altogether; it does not leave one behind that has an
    // empty value.
    EXPECT_TRUE(sm->filteringRowState().filterRows().empty());
    EXPECT_EQ(sm->shownRowCount(), 20);
}

TEST_F(ColumnFilterTest, TheFieldsFocusNodeLivesOnTheColumnWhileTheFieldDoes)
{
    auto cols = textColumns(3);
    show(cols, textRows(cols, 3));
    EXPECT_EQ(col(1)->filterFocusNode, nullptr);
    sm->layoutState().setShowColumnFilter(true);
    settle();
    // The column knows its field through a focus node, and the cast gets at the widget behind it.
    auto *node = dynamic_cast<WidgetFocusNode *>(col(1)->filterFocusNode);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->widget(), field("b"));
    // The filter row taller by its height; the field centred in it, 24 high.
    EXPECT_EQ(strip()->height(), 60);
    // A field of 24 in a filter row of 30 leaves 3 above and 3 below, which puts its top at 33
    // under the 30 high title.
    EXPECT_EQ(field("b")->height(), 24);
    EXPECT_EQ(field("b")->geometry().top(), 30 + 3);
    EXPECT_EQ(strip()->titleRect("b").height(), 30);
    sm->layoutState().setShowColumnFilter(false);
    settle();
    // The column outlives the field, so the pointer has to be cleared when the filter row goes;
    // otherwise it would point to a destroyed node.
    EXPECT_EQ(col(1)->filterFocusNode, nullptr);
    EXPECT_EQ(strip()->cellOf("b")->filter(), nullptr);
    EXPECT_EQ(strip()->height(), 30);
}

TEST_F(ColumnFilterTest, AFilterSetElsewhereShowsInTheFieldOnceItHasNoFocus)
{
    showWithFilterRow();
    // Stands for a filter that comes from anywhere but the field itself.
    auto filterA = [&](const QString &text) {
        sm->filteringRowState().setFilterWithFilterRows(
            {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, text)});
        settle();
    };
    filterA(QStringLiteral("a1"));
    EXPECT_EQ(field("a")->text(), "a1");
    focusField("a");
    // Puts the cursor behind "a1", so that the 2 makes it "a12".
    QTest::keyClick(field("a"), Qt::Key_End);
    QTest::keyClick(field("a"), Qt::Key_2);
    filterA(QStringLiteral("a3"));
    EXPECT_EQ(field("a")->text(), "a12"); // never overwritten while typed in
    // Enter takes the focus away while the typed text is still waiting, as key() lets only 2 ms
    // pass. The field therefore shows the filter in force, "a3", until the wait is over.
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), "grid");
    EXPECT_EQ(field("a")->text(), "a3");
    clock.advance(300); // the typed text arrives after all, and shows
    settle();
    EXPECT_EQ(field("a")->text(), "a12");
}

TEST_F(ColumnFilterTest, WalkingTheFilterRowScrollsToFieldsNotBuiltYet)
{
    showWithFilterRow(12, 5);
    ASSERT_EQ(field("f"), nullptr); // beyond the window: not built
    focusField("e");
    key(Qt::Key_Tab);
    ASSERT_NE(field("f"), nullptr);
    // Compared by widget, because focused() knows no field beyond c.
    EXPECT_EQ(QApplication::focusWidget(), field("f"));
    EXPECT_GT(strip()->scrollOffset(), 0);
    // The field that has the focus stays built, also scrolled out of view.
    sm->scrollState().scroll()->horizontal.jumpTo(1600);
    EXPECT_NE(field("f"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field("f"));
    // Typing shows that the field kept outside the view still takes keys and is more than a
    // leftover object.
    QTest::keyClick(field("f"), Qt::Key_Q);
    EXPECT_EQ(field("f")->text(), "q");
    // Once the focus is back in the rows it goes with the next scroll.
    key(Qt::Key_Return);
    sm->scrollState().scroll()->horizontal.jumpTo(1500);
    EXPECT_EQ(field("f"), nullptr);
}
