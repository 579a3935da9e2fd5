/*
 * Drives the engine's key handling through whole press and release pairs and checks where the
 * current cell lands, whether editing goes on and which callbacks fire. Most tests use the bill
 * grid from buildBill(), where b, d and f are the only cells that Enter, Tab and the arrows stop
 * at. The submitted list records cell submissions and selections in one sequence, so a test can
 * check their order as well as their number. Callbacks and configuration are set before the grid
 * is built, because building hands the settings to the engine.
 */
#include "grid_test_support.h"

// Enter moves for bill entry: columns a (read-only), b, c (frozen), d, e (editing off), f.
class KeyboardTest : public GridFixture
{
protected:
    void SetUp() override
    {
        settings.configuration.enterKeyAction = DataGridEnterKeyAction::EditingAndMoveRight;
        settings.callbacks.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) {
            submitted << e.column->field;
        };
        settings.callbacks.onSelectedCell = [this](const DataGridOnSelectedCellEvent &) { submitted << "selected"; };
    }
    // Leaves b, d and f as edit targets: a is read-only, c is frozen and e has editing turned off.
    // The layout is wide enough for c to stay frozen; a narrow one would clear its frozen flag and
    // make it a target too.
    void buildBill(int rows)
    {
        buildText(6, rows);
        col(0)->readOnly = true;
        col(2)->frozen = DataColumnFrozen::Start;
        col(4)->enableEditingMode = false;
        layout(5000, 400);
    }
    QString currentField() const { return sm->cellState().currentColumnField().value_or("none"); }
    // Holds the field of each submitted cell and the word "selected" for each selection, in the
    // order they happened.
    QStringList submitted;
};

// The path is b, d, f in row 0 and then b, d, f in row 1. The first Enter only opens the editor;
// each later one moves and keeps editing on. At the last target Enter stays put and adds no row.
TEST_F(KeyboardTest, EnterStartsEditingThenWalksEditTargetsAndStopsAtTheLastOfTheLastRow)
{
    buildBill(2);
    setCurrent(0, "b");
    // Drops whatever selecting the start cell has logged, so that the list begins with the first
    // Enter.
    submitted.clear();
    key(Qt::Key_Return);
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(currentField(), "b");
    key(Qt::Key_Return);
    EXPECT_EQ(currentField(), "d");
    EXPECT_TRUE(sm->editingState().isEditing());
    key(Qt::Key_Return);
    EXPECT_EQ(currentField(), "f");
    key(Qt::Key_Return); // next row, first column not hidden, read-only or frozen with editing on
    EXPECT_EQ(pos()->rowIdx, 1);
    EXPECT_EQ(currentField(), "b");
    EXPECT_EQ(submitted.mid(0, 2), (QStringList{"b", "selected"})); // leaving an edited cell submits it first
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // last target of the last row
    EXPECT_EQ(pos()->rowIdx, 1);
    EXPECT_EQ(currentField(), "f");
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(settings.rows->size(), 2u);
}

// Right goes from b over c to d and from d over e to f. At f there is no further target, so the
// cell stays and one cannot-move event is sent.
TEST_F(KeyboardTest, ArrowsSkipColumnsThatAreNoEditTargetsAndReportTheEdge)
{
    buildBill(3);
    int cannot = 0;
    element->eventManager()->listener([&](const DataGridEventPtr &e) {
        // The listener hears every kind of event, so the cast picks out the one kind to count.
        cannot += dynamic_cast<DataGridCannotMoveCurrentCellEvent *>(e.get()) != nullptr;
    });
    setCurrent(0, "b");
    key(Qt::Key_Right);
    EXPECT_EQ(currentField(), "d");
    key(Qt::Key_Right);
    EXPECT_EQ(currentField(), "f");
    key(Qt::Key_Right);
    EXPECT_EQ(currentField(), "f");
    EXPECT_EQ(cannot, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(pos()->rowIdx, 1);
    key(Qt::Key_Home);
    EXPECT_EQ(*pos()->columnIdx, 0); // Home goes to the first display column whatever its flags
}

// Left belongs to the caret while a text cell is being edited, so the current cell does not
// change. Down does leave the cell, and it submits the edit before the new cell is selected.
TEST_F(KeyboardTest, ArrowWhileEditingATextCellStaysDownSubmitsAndEndsEditing)
{
    buildBill(3);
    setCurrent(0, "b");
    key(Qt::Key_F2);
    ASSERT_TRUE(sm->editingState().isEditing());
    submitted.clear();
    key(Qt::Key_Left);
    EXPECT_EQ(currentField(), "b");
    EXPECT_TRUE(sm->editingState().isEditing());
    key(Qt::Key_Down);
    EXPECT_EQ(pos()->rowIdx, 1);
    EXPECT_FALSE(sm->editingState().isEditing());
    EXPECT_EQ(submitted, (QStringList{"b", "selected"}));
}

// Tab from d skips e and goes on editing in f. With one row there is nowhere left to go, and the
// second Tab neither moves nor closes the editor.
TEST_F(KeyboardTest, TabMovesWhileEditingAndKeepsEditing)
{
    buildBill(1);
    setCurrent(0, "d");
    key(Qt::Key_F2);
    key(Qt::Key_Tab);
    EXPECT_EQ(currentField(), "f");
    EXPECT_TRUE(sm->editingState().isEditing());
    key(Qt::Key_Tab);
    EXPECT_EQ(currentField(), "f");
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(KeyboardTest, NoCurrentCellMeansNoActionButTheKeyIsSwallowed)
{
    buildBill(2);
    DataKeyManagerEvent e;
    e.key = Qt::Key_Down;
    // True means that the grid consumed the key, even though there was no cell to act on.
    EXPECT_TRUE(element->keyManager()->handleFocusKey(e));
    clock.advance(2);
    EXPECT_FALSE(pos().has_value());
    // skip() makes the next call answer false, which lets the key travel on to other handlers.
    element->keyManager()->eventResult().skip();
    EXPECT_FALSE(element->keyManager()->handleFocusKey(e));
}

// The owner's callback answers false for Return alone. Enter therefore opens no editor, while
// Right is still handled and moves from b to d, so the answer counts per key.
TEST_F(KeyboardTest, OwnerAnsweringFalseKeepsTheGridFromActing)
{
    settings.callbacks.onKeyPressed = [](const DataKeyManagerEvent &e) -> QCoro::Task<bool> {
        co_return e.key != Qt::Key_Return;
    };
    buildBill(2);
    setCurrent(0, "b");
    key(Qt::Key_Return);
    EXPECT_FALSE(sm->editingState().isEditing());
    key(Qt::Key_Right);
    EXPECT_EQ(currentField(), "d");
}

TEST_F(KeyboardTest, EnterMoveDownWithShiftGoesUpAndEdits)
{
    // Replaces the action chosen in SetUp(), and has to come before buildBill() for the engine to
    // be built with it.
    settings.configuration.enterKeyAction = DataGridEnterKeyAction::EditingAndMoveDown;
    buildBill(3);
    setCurrent(1, "b");
    // The first Enter opens the editor in row 1; the second, with Shift, reverses the downward
    // move and reaches row 0 with editing still on.
    key(Qt::Key_Return);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(pos()->rowIdx, 0);
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(KeyboardTest, EnterInSelectModeIsADoubleTap)
{
    int doubleTaps = 0;
    settings.callbacks.onRowDoubleTap = [&](const DataGridOnRowDoubleTapEvent &e) {
        ++doubleTaps;
        EXPECT_TRUE(e.row);
    };
    buildText(2, 2, DataGridMode::Select);
    // The test sets no current cell itself; ending the frame lets the grid's deferred start-up
    // work run before Enter needs a row.
    clock.endFrame();
    key(Qt::Key_Return);
    EXPECT_EQ(doubleTaps, 1);
    EXPECT_FALSE(sm->editingState().isEditing());
}

// A page is 11 rows here, so from row 0 the move would reach row 11; with ten rows it stops at
// index 9.
TEST_F(KeyboardTest, PageDownMovesAPageOfRowsClampedToTheLast)
{
    buildText(2, 10);
    sm->layoutState().setLayout(QSizeF(800, 330)); // rows area 300 high: 11 rows of 27
    settings.configuration.style.rowHeight = 26;
    sm->gridState().applyConfiguration(settings.configuration);
    setCurrent(0, "a");
    key(Qt::Key_PageDown);
    EXPECT_EQ(pos()->rowIdx, 9);
}

// Row 2 is checked beforehand and rows 1 and 2 are selected, so Space reports true for row 1 and
// false for row 2: each row is inverted by itself instead of all taking one value.
TEST_F(KeyboardTest, SpaceInvertsSelectedRowsAndCharactersOpenTheEditor)
{
    std::vector<bool> checks;
    settings.callbacks.onRowChecked = [&](const DataGridOnRowCheckedEvent &e) { checks.push_back(e.isChecked); };
    buildText(2, 4);
    col(0)->enableRowChecked = true;
    sm->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    setCurrent(1, "b");
    row(2)->checked = true;
    key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(sm->selectingState().currentSelectingRows().size(), 2u);
    key(Qt::Key_Space);
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));

    QString typed;
    // Takes the place of an editor widget and receives the text that the opening key hands over.
    sm->editingState().textEditingController = [&](const QString &t) { typed = t; };
    // Ctrl+S carries a control character as its text. It opens the editor, but that character must
    // not end up in the cell.
    key(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    EXPECT_TRUE(sm->editingState().isEditing());
    // The frame ends before typed is read, so a hand-over put off until after the frame would show
    // up here.
    clock.endFrame();
    EXPECT_TRUE(typed.isEmpty());
    key(Qt::Key_Escape);
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    clock.endFrame();
    EXPECT_EQ(typed, "x");
}

// The presses come at 0, 0 and 1 ms. Two of them share a millisecond and count as one move, so
// three presses take the cell from row 0 to row 2. The events go to the key manager directly
// because key() would space them out.
TEST_F(KeyboardTest, MovingKeysAreThrottledToOnePerMillisecond)
{
    buildText(2, 10);
    setCurrent(0, "a");
    DataKeyManagerEvent e;
    e.key = Qt::Key_Down;
    element->keyManager()->handleFocusKey(e);
    element->keyManager()->handleFocusKey(e);
    clock.advance(1);
    element->keyManager()->handleFocusKey(e);
    clock.advance(1);
    EXPECT_EQ(pos()->rowIdx, 2);
}
