/*
 * Drives a grid's state manager from fixture helpers and checks pasting, cell edits, selection
 * modes and copied text. Clipboard text is first split by
 * DataClipboardTransformation::stringToList into lines of cells, and the editing state then
 * spreads these from the current cell or over the selection. Accepted edits reach a callback that
 * the fixture stores in a list, while a separate counter tells how often listeners were notified.
 * Those two are checked apart, because a change can be reported without any notification.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/data_clipboard_transformation.h"

class SelectionEditingTest : public GridFixture
{
protected:
    // The callback is put into settings before a test body builds its grid, so edits are recorded
    // from the first build on.
    void SetUp() override
    {
        settings.callbacks.onChanged = [this](const DataGridOnChangedEvent &e) { changes.push_back(e); };
    }
    // Events are kept in the order they arrive and are not cleared between steps, so the expected
    // sizes and indexes in a test count from its start.
    std::vector<DataGridOnChangedEvent> changes;
};

TEST_F(SelectionEditingTest, PasteOfTwoLinesFillsFourCellsWithOneNotification)
{
    buildText(4, 3);
    setCurrent(0, "b");
    // Building the grid and choosing the cell may notify as well; the reset makes the later count
    // cover the paste alone.
    notifications = 0;
    sm->editingState().pasteCellValue(DataClipboardTransformation::stringToList("a\tb\nc\td"));
    EXPECT_EQ(text(0, "b"), "a");
    EXPECT_EQ(text(0, "c"), "b");
    EXPECT_EQ(text(1, "b"), "c");
    EXPECT_EQ(text(1, "c"), "d");
    // The block is two cells wide and starts at b, so it ends at c and leaves d as it was.
    EXPECT_EQ(text(0, "d"), "d0");
    EXPECT_EQ(notifications, 1);
    ASSERT_EQ(changes.size(), 4u);
    // A paste has no pointer position to report, so the optional offset stays empty.
    EXPECT_FALSE(changes[0].offset.has_value());
    EXPECT_EQ(row(0)->state, DataRowState::Updated);
}

TEST_F(SelectionEditingTest, PasteRepeatsTextOverASelectionSkipsReadOnlyAndStopsAtTheLastRow)
{
    buildText(4, 5);
    col(2)->readOnly = true;
    setCurrent(1, "a");
    // The position is column 2, row 4. With the current cell at row 1, column a, the selection
    // spans columns a to c and rows 1 to 4.
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{2, 4});
    sm->editingState().pasteCellValue(DataClipboardTransformation::stringToList("x"));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(text(r, "a"), "x");
        EXPECT_EQ(text(r, "b"), "x");
        // Column c lies inside the selection but is read-only, so it keeps c1 to c4 while a and b
        // are overwritten.
        EXPECT_EQ(text(r, "c"), QString("c%1").arg(r));
    }
    EXPECT_EQ(text(0, "a"), "a0");

    // Row 4 is the last of five rows: p lands there, and q and r have no row to go to.
    setCurrent(4, "a");
    sm->editingState().pasteCellValue(DataClipboardTransformation::stringToList("p\nq\nr"));
    EXPECT_EQ(text(4, "a"), "p");
}

TEST_F(SelectionEditingTest, PasteEndingInALineBreakPastesAnEmptyLastLine)
{
    auto n = DataColumn::make("N", "n", DataColumnType::intType());
    std::vector<DataRowPtr> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(DataRow::make({DataCell("n", qint64(9))}));
    build({n}, rows);
    setCurrent(0, "n");
    // The closing line break yields a third, empty line. On an integer column the empty text is
    // cast to 0, and the starting value 9 makes that overwrite visible in row 2.
    sm->editingState().pasteCellValue(DataClipboardTransformation::stringToList("5\n6\n"));
    EXPECT_EQ(cell(0, "n")->value(), QVariant(qint64(5)));
    EXPECT_EQ(cell(1, "n")->value(), QVariant(qint64(6)));
    EXPECT_EQ(cell(2, "n")->value(), QVariant(qint64(0)));
}

TEST_F(SelectionEditingTest, PasteIntoSelectedRowsFillsEveryEditableColumn)
{
    buildText(4, 3);
    col(1)->readOnly = true;
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    setCurrent(0, "a");
    // In row mode the row index of the position matters: together with the current cell in row 0
    // it selects rows 0 and 1.
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{0, 1});
    sm->editingState().pasteCellValue(DataClipboardTransformation::stringToList("5"));
    for (int r : {0, 1})
        EXPECT_EQ((QStringList{text(r, "a"), text(r, "b"), text(r, "c"), text(r, "d")}),
                  (QStringList{"5", QString("b%1").arg(r), "5", "5"}));
    EXPECT_EQ(text(2, "a"), "a2");
}

TEST_F(SelectionEditingTest, ChangeCellValueCastsChecksAndReportsWithoutNotifying)
{
    auto t = DataColumn::make("T", "t", DataColumnType::time());
    auto i = DataColumn::make("I", "i", DataColumnType::intType());
    auto d = DataColumn::make("D", "d", DataColumnType::doubleType(2));
    build({t, i, d},
          {DataRow::make({DataCell("t", QStringLiteral("08:00")), DataCell("i", qint64(7)), DataCell("d", 0.0)})});
    EditingState &es = sm->editingState();
    // "12:5" is no complete time and is refused. The "7" below is cast to the number 7 first and
    // equals the stored value, so neither call reports a change or marks the row.
    es.changeCellValue(cell(0, "t"), QStringLiteral("12:5"));
    es.changeCellValue(cell(0, "i"), QStringLiteral("7"));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(row(0)->state, DataRowState::None);
    es.changeCellValue(cell(0, "t"), QStringLiteral("7:05"), QPointF(3, 4));
    // The cast to an integer cuts the fraction off: 12.7 becomes 12, not 13.
    es.changeCellValue(cell(0, "i"), QStringLiteral("12.7"));
    es.changeCellValue(cell(0, "d"), QStringLiteral("3.5"));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].offset, QPointF(3, 4));
    EXPECT_EQ(cell(0, "i")->value(), QVariant(qint64(12)));
    EXPECT_EQ(changes[2].value, QVariant(3.5));
    EXPECT_EQ(changes[2].oldValue, QVariant(0.0));
    EXPECT_EQ(*changes[2].columnIdx, 2);
    EXPECT_EQ(row(0)->state, DataRowState::Updated);
    // Single edits reach the callback but leave listeners untold, unlike a paste, which notifies
    // once for its whole block.
    EXPECT_EQ(notifications, 0);
}

TEST_F(SelectionEditingTest, RestoringPutsBackTheCellsOwnValueWhereTypingItWouldBeRefused)
{
    auto t = DataColumn::make("T", "t", DataColumnType::time());
    auto i = DataColumn::make("I", "i", DataColumnType::intType());
    auto r = DataColumn::make("R", "r", DataColumnType::text());
    r->readOnly = true;
    // The time starts as an empty text and the number as an invalid value, two states that
    // changeCellValue cannot bring back once they are overwritten.
    build({t, i, r}, {DataRow::make({DataCell("t", QString()), DataCell("i", QVariant()), DataCell("r", "x")})});
    EditingState &es = sm->editingState();
    es.changeCellValue(cell(0, "t"), QStringLiteral("12:30"));
    es.changeCellValue(cell(0, "i"), QStringLiteral("5"));
    ASSERT_EQ(changes.size(), 2u);
    // As typed, the empty time is refused and an empty number becomes 0.
    es.changeCellValue(cell(0, "t"), QString());
    EXPECT_EQ(text(0, "t"), "12:30");
    EXPECT_EQ(changes.size(), 2u);

    // Restoring skips the cast and the time check, so the empty text goes back in and the invalid
    // value stays invalid instead of turning into 0.
    es.restoreCellValue(cell(0, "t"), QString(), QPointF(1, 2));
    es.restoreCellValue(cell(0, "i"), QVariant());
    EXPECT_EQ(text(0, "t"), "");
    EXPECT_FALSE(cell(0, "i")->value().isValid());
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[2].oldValue.toString(), "12:30");
    EXPECT_EQ(changes[2].offset, QPointF(1, 2));
    EXPECT_EQ(changes[3].oldValue, QVariant(qint64(5)));
    // The refusals of every change still hold: the same value, a read-only cell.
    es.restoreCellValue(cell(0, "t"), QString());
    es.restoreCellValue(cell(0, "r"), QStringLiteral("y"));
    EXPECT_EQ(text(0, "r"), "x");
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(notifications, 0);
}

TEST_F(SelectionEditingTest, EditingNeedsACellAnEditingColumnAndNoSelectMode)
{
    buildText(2, 2);
    // No cell is current yet, so the request is ignored.
    sm->editingState().setEditing(true);
    EXPECT_FALSE(sm->editingState().isEditing());
    col(1)->enableEditingMode = false;
    setCurrent(0, "b");
    sm->editingState().setEditing(true);
    EXPECT_FALSE(sm->editingState().isEditing());
    notifications = 0;
    setCurrent(0, "a");
    sm->editingState().setEditing(true);
    EXPECT_TRUE(sm->editingState().isEditing());
    // Moving to the cell and starting to edit send two notifications together.
    EXPECT_EQ(notifications, 2);
}

TEST_F(SelectionEditingTest, RowModeShiftDownSelectsRowsAndCtrlASelectsAll)
{
    buildText(3, 6);
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    setCurrent(2, "a");
    // Each press moves the end of the selection one row down from the start at row 2, so two
    // presses reach row 4 and select rows 2, 3 and 4.
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sm->selectingState().currentSelectingPosition()->rowIdx, 4);
    const auto &sel = sm->selectingState().currentSelectingRows();
    ASSERT_EQ(sel.size(), 3u);
    EXPECT_EQ(sel[0], row(2));
    EXPECT_EQ(sel[2], row(4));
    // Row 2 is already selected, so toggling takes it out and leaves rows 3 and 4.
    sm->selectingState().toggleSelectingRow(2);
    EXPECT_EQ(sm->selectingState().currentSelectingRows().size(), 2u);

    buildText(2, 5);
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    // The fresh grid has no current cell; selecting everything makes the first cell current and
    // takes in all five rows.
    sm->selectingState().setAllCurrentSelecting();
    EXPECT_EQ(sm->cellState().currentCell(), cell(0, "a"));
    EXPECT_EQ(sm->selectingState().currentSelectingRows().size(), 5u);
}

TEST_F(SelectionEditingTest, CellModeCtrlAWhileEditingEndsEditingAndSelectsEverything)
{
    buildText(3, 4);
    setCurrent(2, "b");
    sm->editingState().setEditing(true);
    // Selecting everything must leave editing first, and it moves the current cell from row 2,
    // column b to the first cell.
    sm->selectingState().setAllCurrentSelecting();
    EXPECT_FALSE(sm->editingState().isEditing());
    EXPECT_EQ(sm->cellState().currentCell(), cell(0, "a"));
    EXPECT_TRUE(sm->selectingState().isSelectedCell(*col(2), 3));
}

TEST_F(SelectionEditingTest, HorizontalSelectionReadsLikeText)
{
    buildText(5, 5);
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Horizontal);
    setCurrent(1, "d");
    // The selection runs from column d in row 1 to column b in row 3, as in running text: d and e
    // of row 1, the whole of row 2, then a and b of row 3.
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{1, 3});
    auto selected = [&](int c, int r) { return sm->selectingState().isSelectedCell(*col(c), r); };
    EXPECT_FALSE(selected(2, 1));
    EXPECT_TRUE(selected(3, 1));
    EXPECT_TRUE(selected(4, 1));
    EXPECT_TRUE(selected(0, 2));
    EXPECT_TRUE(selected(1, 3));
    EXPECT_FALSE(selected(2, 3));
    EXPECT_FALSE(selected(0, 0));
    EXPECT_FALSE(selected(0, 4));
}

TEST_F(SelectionEditingTest, CopyTexts)
{
    buildText(3, 3);
    col(1)->formatter = [](const DataCell &c) { return QVariant(c.value().toString().toUpper()); };
    // With no current cell there is nothing to copy, and the result is an empty text.
    EXPECT_EQ(sm->selectingState().currentSelectingText(), "");
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    setCurrent(0, "a");
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{0, 1});
    EXPECT_EQ(sm->selectingState().currentSelectingText(), "a0\tB0\tc0\na1\tB1\tc1");
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Cell);
    setCurrent(1, "b");
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{2, 2});
    EXPECT_EQ(sm->selectingState().currentSelectingText(), "b1\tc1\nb2\tc2");
    // A single current cell without a selection is copied by itself, and an invalid value is
    // written as the word null.
    cell(0, "c")->setValue(QVariant());
    setCurrent(0, "c");
    EXPECT_EQ(sm->selectingState().currentSelectingText(), "null");
}

// Both \r\n and \n end a line, whereas a lone \r stays inside the cell text. Empty input still
// gives one line with one empty cell, and a closing break adds such a line, so a paste has at
// least one cell to write.
TEST(DataClipboardTransformation, SplitsLinesAndCellsKeepingEverything)
{
    EXPECT_EQ(DataClipboardTransformation::stringToList("a\tb\r\nc"), (std::vector<QStringList>{{"a", "b"}, {"c"}}));
    EXPECT_EQ(DataClipboardTransformation::stringToList(""), (std::vector<QStringList>{{""}}));
    EXPECT_EQ(DataClipboardTransformation::stringToList("x\n"), (std::vector<QStringList>{{"x"}, {""}}));
    EXPECT_EQ(DataClipboardTransformation::stringToList("a\rb"), (std::vector<QStringList>{{"a\rb"}}));
}

TEST_F(SelectionEditingTest, LosingFocusWhileEditingSubmitsButKeepsEditing)
{
    int submitted = 0;
    settings.callbacks.onCellSubmitted = [&](const DataGridOnCellSubmittedEvent &) { ++submitted; };
    buildText(2, 2);
    setCurrent(0, "a");
    sm->focusState().setKeepFocus(true);
    sm->focusState().setKeepFocus(true);
    EXPECT_TRUE(focus.hasFocus());
    sm->editingState().setEditing(true);
    // Giving up the focus submits the cell once, yet the editing state stays on.
    sm->focusState().setKeepFocus(false);
    EXPECT_EQ(submitted, 1);
    EXPECT_TRUE(sm->editingState().isEditing());
}
