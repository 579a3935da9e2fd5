/*
 * Shows a data grid in a window and checks its cells: the frame they paint, the editor, picture,
 * check box, picker button or extra widget they hold, and the gestures they report. A test
 * prepares columns, rows and callbacks first, shows the grid, then acts through the state manager
 * sm or with mouse events on body(). Gesture times come from clock.advance(), so limits such as
 * 299 against 300 ms are hit exactly without real waiting. Results are read after settle() or
 * event processing, and a check that a widget is destroyed comes after flushDeletes(). Tests that
 * show several grids in a loop reset the window at the end of each round.
 */
#include "rows_test_support.h"

#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/theme/icon_font.h"

#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QToolTip>

#include <typeinfo>

// Adds to the rows fixture what the frame checks need: painted pixels, the style's colours and a
// way to give the grid the focus.
class BaseCellTest : public RowsFixture
{
protected:
    // Grabs the body anew on each call, so it sees the state painted now. The point is in the
    // body's coordinates, the same as DataBaseCell::rect(), and is rounded to the nearest pixel.
    QColor pixelAt(const QPointF &p) const { return body()->grab().toImage().pixelColor(p.toPoint()); }
    const DataGridStyleConfig &style() const { return sm->gridState().style(); }
    // The focus change reaches the grid's state through events, so they are processed before the
    // caller reads a frame.
    void focusGrid()
    {
        grid->setFocus();
        QCoreApplication::processEvents();
        settle();
    }
};

// Runs all cases on one grid, so each round must undo the state of the one before: editing is
// switched off at its start and the selection cleared at its end. The frame is checked twice, as
// the value the cell reports and as the colours at chosen pixels.
TEST_F(BaseCellTest, TheFrameFollowsTheCurrentCellEditingAndTheSelection)
{
    auto cols = textColumns(4, 100);
    // Makes column c read-only through the callback and not through the column's flag; the second
    // case needs it to show that editing a read-only cell keeps the plain Current frame.
    cols[2]->checkReadOnlyFn = [](const DataRow &, const DataCell &) { return true; };
    show(cols, textRows(cols, 5), 800, 400);
    // Somewhere else in the same window for the focus to go, for the case in which the grid has
    // lost it.
    auto *outside = new QWidget(window.get());
    outside->setFocusPolicy(Qt::StrongFocus);
    outside->setGeometry(0, 0, 1, 1);
    outside->show();

    struct Case
    {
        const char *name;
        int row;
        QString field;
        bool editing;
        bool select; // current (0, a) with the selection ending at (2, b)
        bool focus;
        DataCellFrame frame;
    };
    // The cases also fix which state wins: (0, a) is both current and inside the selection and
    // must show the current frame, and editing changes the frame of a writable cell but not of a
    // read-only one.
    const Case cases[] = {
        {"current, editing, writable", 1, "a", true, false, true, DataCellFrame::CurrentEditing},
        {"current, editing, read-only", 1, "c", true, false, true, DataCellFrame::Current},
        {"current, not editing", 1, "a", false, false, true, DataCellFrame::Current},
        {"selected with the focus", 1, "b", false, true, true, DataCellFrame::Selected},
        {"selected without the focus", 1, "b", false, true, false, DataCellFrame::SelectedWithoutFocus},
        {"selected and current", 0, "a", false, true, true, DataCellFrame::Current},
        {"plain", 3, "b", false, false, true, DataCellFrame::Plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sm->editingState().setEditing(false);
        if (c.select) {
            sm->cellState().setCurrentCell(row(0)->cell("a"), 0);
            // The position holds the column index first, then the row: {1, 2} is column b in row
            // 2. With the current cell at (0, a) the selection spans a and b in rows 0 to 2, so
            // (1, b) lies inside it without being current.
            sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{1, 2});
        } else if (c.frame == DataCellFrame::Plain) {
            // The current cell is in another row.
            sm->cellState().setCurrentCell(row(0)->cell("a"), 0);
        } else {
            sm->cellState().setCurrentCell(row(c.row)->cell(c.field), c.row);
        }
        if (c.editing)
            sm->editingState().setEditing(true);
        if (c.focus)
            focusGrid();
        else
            outside->setFocus();
        QCoreApplication::processEvents();
        settle();
        // Confirms the premise of the case first; without it a wrong frame could come from the
        // focus not having moved.
        EXPECT_EQ(sm->focusState().hasFocus(), c.focus);
        DataBaseCell *cell = cellPart(c.row, c.field);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame(), c.frame);
        // The samples lie at half height, away from the top and bottom lines. QRectF::right() is
        // left plus width, one past the last pixel: for a cell from 100 to 200 the last pixel is
        // 199, which is right() - 1, and the one before it is 198.
        const QRectF r = cell->rect();
        const QPointF leftEdge(r.left(), r.center().y());
        const QPointF inside(r.left() + 3, r.center().y());
        const QPointF endEdge(r.right() - 1, r.center().y());
        // Asked of the row itself, so the expectations hold whichever background this row has.
        const QColor rowColour = body()->rowPart(c.row)->decoration();
        switch (c.frame) {
        case DataCellFrame::CurrentEditing:
            EXPECT_EQ(pixelAt(leftEdge), style().activatedBorderColor);
            EXPECT_EQ(pixelAt(inside), style().editingCellColor);
            // One pixel of margin at the right.
            EXPECT_EQ(pixelAt(QPointF(r.right() - 2, r.center().y())), style().activatedBorderColor);
            EXPECT_EQ(pixelAt(endEdge), rowColour);
            break;
        case DataCellFrame::Current:
            EXPECT_EQ(pixelAt(leftEdge), style().activatedBorderColor);
            EXPECT_EQ(pixelAt(inside), rowColour);
            break;
        case DataCellFrame::Selected:
        case DataCellFrame::SelectedWithoutFocus:
            // Losing the focus changes the border of a selected cell and leaves its fill as it
            // was.
            EXPECT_EQ(pixelAt(leftEdge), c.frame == DataCellFrame::Selected ? style().activatedBorderColor
                                                                            : style().inactivatedBorderColor);
            EXPECT_EQ(pixelAt(inside), style().activatedColor);
            break;
        case DataCellFrame::Plain:
            // A plain cell shows the row's colour at its left edge and the border line at its
            // right edge; a framed cell has its border colour at the left edge too.
            EXPECT_EQ(pixelAt(leftEdge), rowColour);
            EXPECT_EQ(pixelAt(endEdge), style().borderColor);
            break;
        }
        sm->selectingState().clearCurrentSelecting();
    }
}

// Every round shows a new grid whose column b has the type under test, starts editing on (1, b),
// checks the class and place of the editor, then stops editing and checks that it is gone.
TEST_F(BaseCellTest, TheEditorFollowsTheColumnTypeAndGoesWhenEditingStops)
{
    struct Case
    {
        const char *name;
        DataColumnTypePtr type;
        // Compared with the exact class of the editor; date, select and calculated columns share
        // the text editor.
        const std::type_info *editor; // none: no editor
        bool readOnly = false;
        bool editingMode = true;
    };
    const Case cases[] = {
        {"integer", DataColumnType::intType(), &typeid(DataIntCell)},
        {"decimal", DataColumnType::doubleType(2), &typeid(DataDoubleCell)},
        {"text", DataColumnType::text(), &typeid(DataTextCell)},
        {"date", DataColumnType::date(), &typeid(DataTextCell)},
        {"select", DataColumnType::select(), &typeid(DataTextCell)},
        {"calculated", DataColumnType::calc(), &typeid(DataTextCell)},
        {"read-only", DataColumnType::text(), nullptr, true},
        {"editing mode off", DataColumnType::text(), nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto cols = textColumns(2, 150);
        // The column is set up before show(), so the grid is built with this type from the start.
        cols[1]->type = c.type;
        cols[1]->readOnly = c.readOnly;
        cols[1]->enableEditingMode = c.editingMode;
        show(cols, textRows(cols, 3), 800, 300);
        sm->cellState().setCurrentCell(row(1)->cell("b"), 1);
        sm->editingState().setEditing(true);
        settle();
        DataBaseCell *cell = cellPart(1, "b");
        ASSERT_TRUE(cell);
        // Without its editing mode the column does not even start editing; read-only, it does.
        EXPECT_EQ(cell->showsEditorFlag(), c.editingMode);
        // A QPointer turns null when its widget is destroyed, which lets the check after editing
        // has stopped tell a deleted editor from one that is merely hidden or detached.
        QPointer<QWidget> editor = cell->editor();
        if (!c.editor) {
            EXPECT_FALSE(editor);
        } else {
            ASSERT_TRUE(editor);
            // typeid on a reference to a polymorphic object gives its dynamic class, so an editor
            // of a class derived from the expected one would not match.
            const QWidget &made = *editor;
            EXPECT_EQ(typeid(made), *c.editor);
            EXPECT_EQ(editor->parentWidget(), body());
            EXPECT_TRUE(editor->isVisible());
            // Inside the frame and the padding, clear of the picker button.
            const QRect box = cell->contentBox().toAlignedRect();
            EXPECT_TRUE(box.contains(editor->geometry()));
            EXPECT_EQ(editor->geometry().left(), box.left());
            // The picker button takes the last 26 pixels of the cell. With a cell ending at 300
            // the editor may reach pixel 274 at most; without a button it fills the content box to
            // its right end.
            if (cell->button() != DataBaseCell::Area::None)
                EXPECT_LE(editor->geometry().right(), int(cell->rect().right()) - 26);
            else
                EXPECT_EQ(editor->geometry().right(), box.right());
        }
        sm->editingState().setEditing(false);
        sm->notifyListeners();
        settle();
        // Has to run before the next check, since the pointer clears when the widget is really
        // destroyed and not when its deletion is merely scheduled.
        flushDeletes();
        EXPECT_FALSE(editor);
        EXPECT_EQ(cell->editor(), nullptr);
        // The current cell loses its background but keeps its border.
        EXPECT_EQ(cell->frame(), DataCellFrame::Current);
        window.reset();
        QCoreApplication::processEvents();
    }
}

// The check box is a separate area of the cell: a press on it flips the row's flag and calls
// onRowChecked with the new state, but must not reach the gesture stream as a tap.
TEST_F(BaseCellTest, TheRowCheckBoxTogglesTheRowAndIsNoTap)
{
    std::vector<DataGridOnRowCheckedEvent> checked;
    settings.callbacks.onRowChecked = [&](const DataGridOnRowCheckedEvent &e) { checked.push_back(e); };
    GestureLog log;
    auto cols = textColumns(3, 120);
    cols[0]->enableRowChecked = true;
    show(cols, textRows(cols, 3), 800, 300);
    log.attach(*sm);
    DataBaseCell *cell = cellPart(1, "a");
    ASSERT_EQ(cell->hitTest(cell->contentBox().center()), DataBaseCell::Area::Content);
    // Seven pixels into the content box at half height lies on the check box, while the middle of
    // the same content box, checked above, still counts as content.
    const QPoint box(int(cell->contentBox().left() + 7), int(cell->rect().center().y()));
    ASSERT_EQ(cell->hitTest(box), DataBaseCell::Area::CheckBox);
    // Column b has no row check box, so even a point near its left end is plain content.
    EXPECT_EQ(cellPart(1, "b")->hitTest(cellPart(1, "b")->contentBox().topLeft() + QPointF(3, 3)),
              DataBaseCell::Area::Content);
    click(body(), box);
    settle();
    EXPECT_TRUE(row(1)->checked);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].row, row(1));
    EXPECT_TRUE(checked[0].isChecked);
    EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 0);
    // The box shows the flag: the active colour fills it.
    QCoreApplication::processEvents();
    EXPECT_EQ(pixelAt(QPointF(cell->contentBox().left() + 4, cell->rect().center().y() - 4)),
              style().activatedBorderColor);
    // Longer than the 300 ms within which two presses make a double click, so the second click
    // stands alone and simply unchecks the row.
    clock.advance(400);
    click(body(), box);
    settle();
    EXPECT_FALSE(row(1)->checked);
    EXPECT_EQ(checked.size(), 2u);
}

// One grid covers the sources of a picture cell: row 1 has a null value and gets the placeholder
// asset, row 2 has an address and gets a net picture, and row 3 lacks the cells from which a file
// name is made.
TEST_F(BaseCellTest, ImageCellsShowThePictureThePlaceholderOrNothing)
{
    auto cols = textColumns(2, 120);
    cols[1]->type = DataColumnType::image();
    auto code = DataColumn::make(QStringLiteral("Code"), QStringLiteral("code"), DataColumnType::text());
    auto name = DataColumn::make(QStringLiteral("Name"), QStringLiteral("name"), DataColumnType::text());
    cols.push_back(code);
    cols.push_back(name);
    auto rows = textRows(cols, 4);
    rows[0]->cell("b")->setValue(QString());
    rows[1]->cell("b")->setValue(QVariant());
    // Nothing needs to load from here: the test looks at the kind and the arguments of the
    // picture, not at its pixels.
    rows[2]->cell("b")->setValue(QStringLiteral("http://127.0.0.1:9/p.png"));
    rows[2]->cell("code")->setValue(QStringLiteral("C7"));
    rows[2]->cell("name")->setValue(QStringLiteral("Tea"));
    rows[3]->removeCell(dataFieldId(QStringLiteral("code")));
    rows[3]->removeCell(dataFieldId(QStringLiteral("name")));
    show(cols, rows, 800, 300);

    EXPECT_EQ(cellPart(0, "b")->image(), nullptr); // an empty text: nothing
    LoadImage *placeholder = cellPart(1, "b")->image();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->kind(), LoadImage::Kind::Asset);
    LoadImage *picture = cellPart(2, "b")->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind(), LoadImage::Kind::Net);
    const LoadImageArgs &args = picture->args();
    EXPECT_EQ(args.path, QStringLiteral("http://127.0.0.1:9/p.png"));
    EXPECT_EQ(args.cosStyle, QStringLiteral("?imageMogr2/crop/50x50/gravity/center"));
    // The full column width passed to textColumns() and the row height, not the smaller content
    // box; the parent widget checked further down does the cutting.
    EXPECT_EQ(args.width, 120);
    EXPECT_EQ(args.height, 30);
    EXPECT_EQ(args.fit, ImageFit::cover);
    EXPECT_EQ(args.ext, QStringLiteral("png"));
    EXPECT_TRUE(args.showDefault);
    EXPECT_TRUE(args.hoverPreview);
    EXPECT_EQ(args.margin, QMargins());
    // The values of the code and name cells joined without a separator: "C7" and "Tea".
    EXPECT_EQ(args.saveFileName, QStringLiteral("C7Tea"));
    // The picture is cut to the cell's content box.
    EXPECT_EQ(picture->parentWidget()->geometry(), cellPart(2, "b")->contentBox().toAlignedRect());
    // Without code and name cells, a fresh random name each time.
    const QString a = DataBaseCell::imageSaveFileName(*row(3));
    const QString b = DataBaseCell::imageSaveFileName(*row(3));
    EXPECT_NE(a, b);
    // Also proves that the name parses as a UUID, because fromString() returns a null UUID for
    // other text and its version is not Random.
    EXPECT_EQ(QUuid::fromString(a).version(), QUuid::Random);

    // A new address: a new picture.
    row(1)->cell("b")->setValue(QStringLiteral("http://127.0.0.1:9/q.png"));
    sm->notifyListeners();
    settle();
    ASSERT_TRUE(cellPart(1, "b")->image());
    // Row 1 held the placeholder until now, so a cell that kept its first image would fail here.
    EXPECT_EQ(cellPart(1, "b")->image()->args().path, QStringLiteral("http://127.0.0.1:9/q.png"));
}

// A button needs three things at once: the normal mode, a date or select column, and a writable
// cell. Row 0 shows the result for the column, row 1 that the per-cell callback can take the
// button away.
TEST_F(BaseCellTest, PickerButtonsOnlyInTheNormalModeOnWritableDateAndSelectColumns)
{
    EXPECT_TRUE(IconFont::has(DataBaseCell::kDateGlyph));
    EXPECT_TRUE(IconFont::has(DataBaseCell::kSelectGlyph));
    struct Case
    {
        const char *name;
        DataGridMode mode;
        DataColumnTypePtr type;
        bool readOnly;
        DataBaseCell::Area row0, row1; // row 1 is read-only by the per-cell callback
    };
    using A = DataBaseCell::Area;
    const Case cases[] = {
        {"date", DataGridMode::Normal, DataColumnType::date(), false, A::DateButton, A::None},
        {"date and time", DataGridMode::Normal, DataColumnType::dateTime(), false, A::None, A::None},
        {"time", DataGridMode::Normal, DataColumnType::time(), false, A::None, A::None},
        {"select", DataGridMode::Normal, DataColumnType::select(), false, A::SelectButton, A::None},
        {"read-only date", DataGridMode::Normal, DataColumnType::date(), true, A::None, A::None},
        {"date in the select mode", DataGridMode::Select, DataColumnType::date(), false, A::None, A::None},
        {"select in the popup mode", DataGridMode::Popup, DataColumnType::select(), false, A::None, A::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GestureLog log;
        auto cols = textColumns(2, 150);
        cols[1]->type = c.type;
        cols[1]->readOnly = c.readOnly;
        auto rows = textRows(cols, 2);
        // Kept as a bare address that the callback compares and never dereferences, to recognise
        // row 1.
        const DataRow *second = rows[1].get();
        // Returns the column's own flag for row 0 and true for row 1 in any case, so a read-only
        // date column has no button in either row.
        cols[1]->checkReadOnlyFn = [second, ro = c.readOnly](const DataRow &r, const DataCell &) {
            return ro || &r == second;
        };
        show(cols, rows, 800, 300, c.mode);
        log.attach(*sm);
        EXPECT_EQ(cellPart(0, "b")->button(), c.row0);
        EXPECT_EQ(cellPart(1, "b")->button(), c.row1);
        if (c.row0 != A::None) {
            DataBaseCell *cell = cellPart(0, "b");
            // Half of 26 pixels from the right edge, the middle of the strip that the editor
            // leaves free for the button.
            const QPoint at(int(cell->rect().right() - 13), int(cell->rect().center().y()));
            EXPECT_EQ(cell->hitTest(at), c.row0);
            // The button's press is its own: no tap on the cell.
            click(body(), at);
            settle();
            EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 0);
        }
        window.reset();
        QCoreApplication::processEvents();
    }
}

// Three clicks 50 ms apart are well inside the double-click time, yet without onRowDoubleTap no
// pair is formed and each one stays a tap.
TEST_F(BaseCellTest, WithoutTheDoubleTapCallbackQuickClicksAreOnlyTaps)
{
    GestureLog log;
    auto cols = textColumns(2, 150);
    // Read-only, so that the first click opens no editor which would take the following clicks
    // away from the cell.
    cols[0]->readOnly = true;
    show(cols, textRows(cols, 3), 800, 300);
    log.attach(*sm);
    const QPoint at = centre(cellPart(1, "a"));
    for (int i = 0; i < 3; ++i) {
        click(body(), at);
        clock.advance(50);
    }
    settle();
    EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 3);
    EXPECT_EQ(log.count(DataGridGestureType::OnDoubleTap), 0);
}

// By the clock the presses come at 0, 299, 599 and 699 ms. The second is 299 ms after the first
// and makes the pair; the third is exactly 300 ms after the second and is too late; the fourth is
// 100 ms after the third but on column b.
TEST_F(BaseCellTest, TwoPressesOnOneCellWithin300MsAreADoubleClick)
{
    std::vector<DataGridOnRowDoubleTapEvent> doubles;
    settings.callbacks.onRowDoubleTap = [&](const DataGridOnRowDoubleTapEvent &e) { doubles.push_back(e); };
    GestureLog log;
    auto cols = textColumns(2, 150);
    cols[0]->readOnly = true;
    cols[1]->readOnly = true;
    show(cols, textRows(cols, 3), 800, 300);
    log.attach(*sm);
    const QPoint a = centre(cellPart(1, "a"));
    const QPoint b = centre(cellPart(1, "b"));
    click(body(), a);
    clock.advance(299);
    // Moved a little but still on the same cell: the pair is judged by cell and not by exact
    // position, and the offset reported below is that of this second press.
    click(body(), a + QPoint(3, 2));
    settle();
    ASSERT_EQ(log.count(DataGridGestureType::OnDoubleTap), 1);
    // The double click comes in addition to the two taps and does not replace them.
    ASSERT_EQ(log.count(DataGridGestureType::OnTapUp), 2);
    const auto dbl = std::find_if(log.entries.begin(), log.entries.end(),
                                  [](const auto &e) { return e.type == DataGridGestureType::OnDoubleTap; });
    EXPECT_EQ(dbl->offset, QPointF(body()->mapToGlobal(a + QPoint(3, 2))));
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].row, row(1));
    EXPECT_EQ(doubles[0].cell, row(1)->cell("a"));
    // 300 ms apart, or on another cell, is no double click.
    clock.advance(300);
    click(body(), a);
    clock.advance(100);
    click(body(), b);
    settle();
    EXPECT_EQ(log.count(DataGridGestureType::OnDoubleTap), 1);
}

// The first click opens the editor under the pointer; the second, on the editor, still counts.
TEST_F(BaseCellTest, ADoubleClickCountsThePressThatLandsOnTheNewEditor)
{
    GestureLog log;
    // Does nothing, but its presence is what switches double-click detection on.
    settings.callbacks.onRowDoubleTap = [](const DataGridOnRowDoubleTapEvent &) {};
    showText(2, 3, 150, 800, 300);
    log.attach(*sm);
    const QPoint at = centre(cellPart(1, "a"));
    click(body(), at);
    settle();
    QWidget *editor = cellPart(1, "a")->editor();
    ASSERT_TRUE(editor);
    // Without this the second click could land on the cell beside the editor, and the test would
    // pass without trying the case it is for.
    ASSERT_TRUE(editor->geometry().contains(at));
    clock.advance(150);
    click(body(), at);
    settle();
    EXPECT_EQ(log.count(DataGridGestureType::OnDoubleTap), 1);
    // The editor took the second click itself.
    EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 1);
}

TEST_F(BaseCellTest, ARightClickIsReportedOnlyWithTheOwnersCallback)
{
    for (bool callback : {false, true}) {
        SCOPED_TRACE(callback);
        GestureLog log;
        int taps = 0;
        // The settings belong to the fixture and outlive the round, so the callback is written in
        // both rounds. The explicit std::function gives the two branches of the conditional a
        // common type; nullptr becomes an empty function.
        settings.callbacks.onRowSecondaryTap = callback ? std::function<void(const DataGridOnRowSecondaryTapEvent &)>(
                                                              [&](const DataGridOnRowSecondaryTapEvent &) { ++taps; })
                                                        : nullptr;
        showText(2, 3, 150, 800, 300);
        log.attach(*sm);
        const QPoint at = centre(cellPart(2, "b"));
        press(body(), at, Qt::RightButton);
        clock.advance(700); // held: still no long press, which is the left button's
        release(body(), at, Qt::RightButton);
        settle();
        EXPECT_EQ(log.count(DataGridGestureType::OnSecondaryTap), callback ? 1 : 0);
        EXPECT_EQ(log.count(DataGridGestureType::OnLongPressTap), 0);
        EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 0);
        EXPECT_EQ(taps, callback ? 1 : 0);
        if (callback)
            EXPECT_EQ(log.entries[0].offset, QPointF(body()->mapToGlobal(at)));
        window.reset();
        QCoreApplication::processEvents();
    }
}

// The same setting that turns on right clicks turns on the long press. The round without it shows
// that holding the button has no effect of its own: the release is then an ordinary tap.
TEST_F(BaseCellTest, ALongPressReportsTheCellsBottomLeftCornerOnlyWithTheCallback)
{
    for (bool callback : {true, false}) {
        SCOPED_TRACE(callback);
        GestureLog log;
        settings.callbacks.onRowSecondaryTap = callback ? std::function<void(const DataGridOnRowSecondaryTapEvent &)>(
                                                              [](const DataGridOnRowSecondaryTapEvent &) {})
                                                        : nullptr;
        showText(2, 3, 150, 800, 300);
        log.attach(*sm);
        DataBaseCell *cell = cellPart(1, "b");
        const QPoint at = centre(cell);
        press(body(), at);
        // The limit is 500 ms: nothing may be reported at 499, and one more millisecond, with the
        // button still down, is enough.
        clock.advance(499);
        EXPECT_EQ(log.count(DataGridGestureType::OnLongPressTap), 0);
        clock.advance(1);
        settle();
        EXPECT_EQ(log.count(DataGridGestureType::OnLongPressTap), callback ? 1 : 0);
        release(body(), at);
        settle();
        // After a long press the release is no tap; without one it is.
        EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), callback ? 0 : 1);
        if (callback) {
            const QPointF topLeft = body()->mapToGlobal(cell->rect().topLeft());
            // The cell is 30 pixels high, so this is its lower left corner, although the press was
            // in the middle.
            EXPECT_EQ(log.entries[0].offset, topLeft + QPointF(0, 30));
            EXPECT_EQ(log.entries[0].field, "b");
            EXPECT_EQ(log.entries[0].rowIdx, 1);
        }
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(BaseCellTest, AValueChangeRepaintsThatCellsRectangleOnly)
{
    showText(4, 10, 100, 800, 400);
    // Lets the paints still pending from showing the grid run first, so that the spy counts just
    // the one caused by the change.
    QCoreApplication::processEvents();
    PaintSpy spy(body());
    DataBaseCell *cell = cellPart(2, "c");
    // Records the rebuild count of every built cell before the change, to prove afterwards that
    // the changed cell went up by one and the others stayed put.
    std::vector<std::pair<DataBaseCell *, int>> counts;
    for (DataBaseRow *r : body()->builtRows())
        for (DataBaseCell *c : r->cells())
            counts.emplace_back(c, c->rebuildCount());
    const int rowRebuilds = body()->rowPart(2)->rebuildCount();
    sm->editingState().changeCellValue(row(2)->cell("c"), QStringLiteral("changed"));
    sm->notifyListeners();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.paints, 1);
    // An exact match: a larger region would mean that neighbours are repainted as well, even if
    // nothing was rebuilt.
    EXPECT_EQ(spy.region, QRegion(cell->rect().toAlignedRect()));
    for (const auto &[c, n] : counts)
        EXPECT_EQ(c->rebuildCount(), n + (c == cell ? 1 : 0));
    EXPECT_EQ(body()->rowPart(2)->rebuildCount(), rowRebuilds);
}

TEST_F(BaseCellTest, TheColumnsWidgetLiesOverTheCellAndKeepsItsPresses)
{
    GestureLog log;
    std::vector<QPointer<QPushButton>> made;
    auto cols = textColumns(2, 150);
    // The function hands back a button without a parent; the check below shows that the body
    // becomes its parent, so its geometry is in the body's coordinates and can be passed to
    // click() directly.
    cols[0]->additionalWidget = [&](DataCell &, DataGridStateManager &) -> QWidget * {
        auto *b = new QPushButton(QStringLiteral("!"));
        b->setFixedSize(20, 20);
        made.push_back(b);
        return b;
    };
    show(cols, textRows(cols, 3), 800, 300);
    log.attach(*sm);
    DataBaseCell *cell = cellPart(1, "a");
    QWidget *extra = cell->additionalWidget();
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->parentWidget(), body());
    EXPECT_TRUE(cell->rect().toAlignedRect().contains(extra->geometry()));
    int clicks = 0;
    QObject::connect(static_cast<QPushButton *>(extra), &QPushButton::clicked, [&] { ++clicks; });
    click(body(), extra->geometry().center());
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.count(DataGridGestureType::OnTapUp), 0);
    // The widget follows the cell and goes with it.
    jumpV(0);
    // Taken from the row that is removed next; the QPointer shows whether the widget was destroyed
    // along with its cell.
    QPointer<QWidget> gone = cellPart(0, "a")->additionalWidget();
    sm->rowState().removeRows({row(0)});
    settle();
    flushDeletes();
    EXPECT_FALSE(gone);
}

// The renderer supplies the text, colour, tooltip and a paint function of its own. The test checks
// that the function is called and that the text is drawn in the given colour.
TEST_F(BaseCellTest, ARendererIsPaintedInPlaceOfTheValueWithItsTooltip)
{
    int painted = 0;
    auto cols = textColumns(2, 150);
    cols[1]->renderer = [&](const DataColumnRendererContext &ctx) {
        DataCellView v;
        v.text = QStringLiteral("WWWWWW");
        v.color = QColor(255, 0, 0);
        v.toolTip = QStringLiteral("row ") + QString::number(ctx.rowIdx);
        v.paint = [&](QPainter &, const QRectF &) { ++painted; };
        return v;
    };
    show(cols, textRows(cols, 3), 800, 300);
    EXPECT_GT(painted, 0);
    DataBaseCell *cell = cellPart(2, "b");
    const QImage img = body()->grab().toImage();
    int red = 0;
    const QRect r = cell->rect().toAlignedRect();
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Counts pixels that are clearly red; the limits leave out the blended edges of the
            // letters. Asking for more than 10 keeps the check independent of the exact font.
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(cell->toolTip(), QStringLiteral("row 2"));
    const QPoint at = centre(cell);
    // Sent directly to the body, so the tooltip shows at once instead of after the hover delay.
    // The body has to find the cell under the point, and row index 2 gives "row 2".
    QHelpEvent help(QEvent::ToolTip, at, body()->mapToGlobal(at));
    QApplication::sendEvent(body(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("row 2"));
    QToolTip::hideText();
}
