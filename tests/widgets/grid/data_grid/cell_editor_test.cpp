#include "rows_test_support.h"

#include "util/firm_config_scope.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace {

QCoro::Task<bool> answer(bool allowed)
{
    co_return allowed;
}

enum class EditorKind
{
    Text,
    Int,
    Double
};

// The editors in a whole grid: the grid's current cell makes its own editor while the grid edits
// it, and the tests drive that editor with real keys and clicks through the grid's focus handling
// and key route.
class CellEditorTest : public RowsFixture
{
protected:
    // "t" text with a hint, "i" integer right-aligned, "d" decimal with two decimals, "n" decimal
    // with two decimals that takes negatives, "s" select, "m" time (empty in row 0, 08:00 below),
    // "u" text in upper case of at most 3.
    // currencyStyle: the firm's number style (3 writes and reads numbers with a decimal comma).
    // rowCount rows of columns columnWidth wide in a grid 800 wide and height high.
    void showGrid(int currencyStyle = 0, int rowCount = 3, int height = 300, double columnWidth = 110)
    {
        config.emplace(numberConfig(currencyStyle));
        auto t = DataColumn::make(QStringLiteral("T"), QStringLiteral("t"), DataColumnType::text());
        t->hintText = QStringLiteral("请输入名称");
        auto i = DataColumn::make(QStringLiteral("I"), QStringLiteral("i"), DataColumnType::intType());
        i->textAlign = DataColumnTextAlign::Right;
        auto d = DataColumn::make(QStringLiteral("D"), QStringLiteral("d"), DataColumnType::doubleType(2));
        auto n = DataColumn::make(QStringLiteral("N"), QStringLiteral("n"), DataColumnType::doubleType(2, true, true));
        auto s =
            DataColumn::make(QStringLiteral("S"), QStringLiteral("s"), DataColumnType::select(QStringLiteral("name")));
        auto m = DataColumn::make(QStringLiteral("M"), QStringLiteral("m"), DataColumnType::time());
        auto u = DataColumn::make(QStringLiteral("U"), QStringLiteral("u"), DataColumnType::text());
        u->inputFormatter = {[](const QString &, const QString &text) { return text.toUpper(); },
                             [](const QString &, const QString &text) { return text.left(3); }};
        std::vector<DataColumnPtr> cols{t, i, d, n, s, m, u};
        for (auto &c : cols)
            c->width = columnWidth;
        std::vector<DataRowPtr> rows;
        for (int r = 0; r < rowCount; ++r) {
            rows.push_back(DataRow::make({DataCell(QStringLiteral("t"), QStringLiteral("t%1").arg(r)),
                                          DataCell(QStringLiteral("i"), qint64(7 + r)),
                                          DataCell(QStringLiteral("d"), 12.5), DataCell(QStringLiteral("n"), 0.0),
                                          DataCell(QStringLiteral("s"), QStringLiteral("apple")),
                                          DataCell(QStringLiteral("m"), r == 0 ? QString() : QStringLiteral("08:00")),
                                          DataCell(QStringLiteral("u"), QString())}));
        }
        settings.callbacks.onChanged = [this](const DataGridOnChangedEvent &e) { changes.push_back(e); };
        settings.callbacks.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) { submitted.push_back(e); };
        settings.callbacks.onKeyPressed = [this](const DataKeyManagerEvent &e) {
            if (!e.isKeyUpEvent())
                keys.push_back({e.key, e.modifiers, e.focusNode});
            return answer(allowKeys);
        };
        show(cols, rows, 800, height);
    }


    // The editor the body's cell shows, if any.
    DataTextCell *editorOf(int rowIdx, const QString &field) const
    {
        DataBaseCell *c = cellPart(rowIdx, field);
        return c ? qobject_cast<DataTextCell *>(c->editor()) : nullptr;
    }
    // The editors in the grid that are not on their way out.
    std::vector<DataTextCell *> liveEditors() const
    {
        std::vector<DataTextCell *> out;
        for (DataTextCell *e : grid->findChildren<DataTextCell *>())
            if (!e->isHidden())
                out.push_back(e);
        return out;
    }

    // Makes the cell current and starts editing, with the keyboard focus in the grid unless
    // gridFocus is off, and answers the editor the cell made for it, checking that it is of the
    // column's kind and the only one in the grid.
    DataTextCell *open(EditorKind kind, int rowIdx, const QString &field, bool gridFocus = true)
    {
        if (gridFocus && !grid->isAncestorOf(QApplication::focusWidget()))
            grid->setFocus(Qt::OtherFocusReason);
        sm->cellState().setCurrentCell(cellAt(rowIdx, field), rowIdx);
        sm->editingState().setEditing(true);
        settle();
        flushDeletes();
        DataTextCell *e = editorOf(rowIdx, field);
        if (!e) {
            ADD_FAILURE() << "no editor on " << field.toStdString() << rowIdx;
            return nullptr;
        }
        const QMetaObject *expected = kind == EditorKind::Int      ? &DataIntCell::staticMetaObject
                                      : kind == EditorKind::Double ? &DataDoubleCell::staticMetaObject
                                                                   : &DataTextCell::staticMetaObject;
        EXPECT_EQ(e->metaObject(), expected);
        EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{e});
        changes.clear();
        submitted.clear();
        keys.clear();
        return e;
    }

    // A key as the window system delivers it: to the widget with the keyboard focus and, unless
    // that widget takes it, on up its parents; then what the grid deferred runs and the moving
    // keys' window of one millisecond closes.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)));
        QTest::keyClick(focus, k, modifiers);
        settle();
        clock.advance(1);
        settle();
    }
    // Characters typed one by one, each to whatever has the focus by then.
    void type(const QString &text)
    {
        for (QChar ch : text) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)));
            QTest::keyClick(focus, ch.toLatin1());
            settle();
        }
    }
    // The keyboard focus is in this editor.
    static bool focused(const DataTextCell *editor) { return editor && QApplication::focusWidget() == editor; }

    // What a user pastes: the text on the system clipboard, then Ctrl+V in the field.
    static void paste(QWidget *editor, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }

    void TearDown() override
    {
        DataTextCell::isTablet = nullptr;
        RowsFixture::TearDown();
    }

    struct SeenKey
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        DataFocusNode *from;
    };
    std::optional<FirmConfigScope> config;
    std::vector<DataGridOnChangedEvent> changes;
    std::vector<DataGridOnCellSubmittedEvent> submitted;
    std::vector<SeenKey> keys;
    bool allowKeys = true;
};

TEST_F(CellEditorTest, OpensOnTheCellTextWhollySelectedInTheGridsLook)
{
    showGrid();
    auto *editor = open(EditorKind::Int, 0, QStringLiteral("i"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "7");
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->selectedText(), "7");
    EXPECT_FALSE(editor->hasFrame());
    EXPECT_EQ(editor->font(), dataTextFont(sm->gridState().style().cellTextStyle));
    EXPECT_EQ(editor->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), Qt::AlignRight);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->editingStatus(), DataTextCell::EditingStatus::Init);
    EXPECT_TRUE(changes.empty());

    auto *text = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->placeholderText(), QStringLiteral("请输入名称"));
    EXPECT_EQ(text->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), Qt::AlignLeft);
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->selectedText(), "t1");
}

TEST_F(CellEditorTest, ReadOnlyWhenTheColumnSaysSoForTheCell)
{
    showGrid();
    column(QStringLiteral("t"))->checkReadOnlyFn = [](const DataRow &, const DataCell &cell) {
        return cell.value().toString() == QStringLiteral("t2");
    };
    DataTextCell *writable = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(writable);
    EXPECT_FALSE(writable->isReadOnly());

    // The grid edits the read-only cell, but its cell shows no editor; one made over it all the
    // same takes no typing.
    sm->cellState().setCurrentCell(cellAt(2, "t"), 2);
    sm->editingState().setEditing(true);
    settle();
    flushDeletes();
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_TRUE(liveEditors().empty());
    DataTextCell direct(*sm, cellAt(2, "t"), column(QStringLiteral("t")), row(2), body());
    EXPECT_TRUE(direct.isReadOnly());
    QTest::keyClick(&direct, Qt::Key_X);
    EXPECT_EQ(cellAt(2, "t")->value().toString(), "t2");
    EXPECT_TRUE(changes.empty());
}

TEST_F(CellEditorTest, WithoutTheGridsFocusTheEditorLeavesTheFocusAlone)
{
    showGrid();
    auto *outside = new QLineEdit(window.get());
    outside->show();
    outside->setFocus();
    settle();
    ASSERT_FALSE(sm->focusState().keepFocus());
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"), false);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(outside->hasFocus());
}

TEST_F(CellEditorTest, TypingWritesEveryChangeIntoTheCellAtOnce)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    ASSERT_EQ(row(1)->state, DataRowState::None);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "x");
    EXPECT_EQ(row(1)->state, DataRowState::Updated);
    EXPECT_EQ(editor->editingStatus(), DataTextCell::EditingStatus::Changed);
    QTest::keyClicks(editor, QStringLiteral("yz"));
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "xyz");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].value.toString(), "x");
    EXPECT_EQ(changes[0].oldValue.toString(), "t1");
    EXPECT_EQ(changes[2].value.toString(), "xyz");
    EXPECT_EQ(changes[2].rowIdx, 1);
    ASSERT_TRUE(changes[2].offset);
    EXPECT_EQ(*changes[2].offset, QPointF(editor->mapToGlobal(QPoint(0, editor->height()))));

    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "xy");
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(CellEditorTest, TheCellsOwnTextIsNotWrittenAgain)
{
    showGrid();
    auto *editor = open(EditorKind::Int, 0, QStringLiteral("i"));
    ASSERT_TRUE(editor);
    // 7 over the selected 7: the text is the cell's own.
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(row(0)->state, DataRowState::None);
    EXPECT_EQ(editor->editingStatus(), DataTextCell::EditingStatus::Init);

    QTest::keyClick(editor, Qt::Key_5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(75)));
    // Back to the opening text: written, since the cell holds 75 by now.
    QTest::keyClick(editor, Qt::Key_Backspace);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(7)));
}

TEST_F(CellEditorTest, AnEmptiedNumberLeavesZero)
{
    showGrid();
    auto *editor = open(EditorKind::Double, 0, QStringLiteral("d"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(cellAt(0, "d")->value(), QVariant(0.0));
}

struct EditCase
{
    const char *name;
    EditorKind kind;
    const char *field;
    int currencyStyle;
    QString input;
    QString typed;  // the field after the input was typed key by key
    QString pasted; // the field after the input was pasted at once
};

class CellEditorFilterTest : public CellEditorTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(CellEditorFilterTest, TypedAndPastedTextKeepsToTheEditorsPattern)
{
    const EditCase &c = GetParam();
    showGrid(c.currencyStyle);
    {
        SCOPED_TRACE("typed");
        auto *editor = open(c.kind, 0, QString::fromLatin1(c.field));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, c.input);
        EXPECT_EQ(editor->text(), c.typed);
        EXPECT_EQ(editor->cursorPosition(), c.typed.size());
    }
    {
        SCOPED_TRACE("pasted");
        auto *editor = open(c.kind, 1, QString::fromLatin1(c.field));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Backspace);
        paste(editor, c.input);
        EXPECT_EQ(editor->text(), c.pasted);
        EXPECT_EQ(editor->cursorPosition(), c.pasted.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellEditorFilterTest,
    ::testing::Values(EditCase{"IntegerDropsALetter", EditorKind::Int, "i", 0, "12a3", "123", "12"},
                      EditCase{"IntegerRefusesALoneMinus", EditorKind::Int, "i", 0, "-", "", ""},
                      EditCase{"DecimalCutsToTwoDecimals", EditorKind::Double, "d", 0, "12.345", "12.34", "12.34"},
                      EditCase{"DecimalKeepsOnePoint", EditorKind::Double, "d", 0, "1.2.3", "1.23", "1.2"},
                      EditCase{"DecimalWithoutNegativesDropsTheMinus", EditorKind::Double, "d", 0, "-5", "5", ""},
                      EditCase{"DecimalNeedsADigitFirst", EditorKind::Double, "d", 0, ".5", "5", ""},
                      EditCase{"DecimalKeepsATrailingPoint", EditorKind::Double, "d", 0, "12.", "12.", "12."},
                      EditCase{"NegativeDecimalStaysAsTyped", EditorKind::Double, "n", 0, "-12.345", "-12.345",
                               "-12.345"},
                      EditCase{"NegativeDecimalDropsAMinusInside", EditorKind::Double, "n", 0, "1-2", "12", "12"},
                      EditCase{"NegativeDecimalKeepsOneMinus", EditorKind::Double, "n", 0, "--1", "-1", "-1"},
                      EditCase{"CommaDecimalKeepsItsComma", EditorKind::Double, "d", 3, "12,5", "12,5", "12,5"},
                      EditCase{"CommaDecimalDropsAPoint", EditorKind::Double, "d", 3, "12.5", "125", "12"},
                      EditCase{"TextEditorAppliesItsColumnsRules", EditorKind::Text, "u", 0, "abcd", "ABC", "ABC"}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, AMinusGoesInOnlyInFrontOfAnInteger)
{
    showGrid();
    auto *editor = open(EditorKind::Int, 0, QStringLiteral("i"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Minus);
    EXPECT_EQ(editor->text(), "");
    QTest::keyClick(editor, Qt::Key_5);
    EXPECT_EQ(editor->text(), "5");
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Minus);
    EXPECT_EQ(editor->text(), "-5");
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(-5)));
    // A letter ends the number: what follows it goes with it, and the caret stays behind the 5.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(editor->text(), "-5");
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(-5)));
}

TEST_F(CellEditorTest, AFirstCharacterTypedOnTheGridOpensTheEditorWithItUnfiltered)
{
    showGrid();
    sm->cellState().setCurrentCell(cellAt(0, "i"), 0);
    grid->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_FALSE(sm->editingState().isEditing());
    // The key reaches the grid, which starts editing and, after the frame, writes the character
    // into the editor the cell has opened meanwhile.
    QTest::keyClick(grid, Qt::Key_Minus, Qt::NoModifier);
    clock.runPosted();
    ASSERT_TRUE(sm->editingState().isEditing());
    DataTextCell *editor = editorOf(0, "i");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->metaObject(), &DataIntCell::staticMetaObject);
    settle();
    EXPECT_EQ(editor->text(), "-");
    EXPECT_TRUE(focused(editor));
    type(QStringLiteral("42"));
    EXPECT_EQ(editor->text(), "-42");
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(-42)));
}

TEST_F(CellEditorTest, EscRestoresTheOpeningTextAndValueAndEndsEditing)
{
    showGrid();
    for (EditorKind kind : {EditorKind::Text, EditorKind::Int, EditorKind::Double}) {
        const QString field = kind == EditorKind::Text ? "t" : kind == EditorKind::Int ? "i" : "d";
        SCOPED_TRACE(field.toStdString());
        QPointer<DataTextCell> editor = open(kind, 2, field);
        ASSERT_TRUE(editor);
        const QString opening = editor->text();
        const QVariant initial = cellAt(2, field)->value();
        QTest::keyClicks(editor, QStringLiteral("3"));
        ASSERT_NE(cellAt(2, field)->value(), initial);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(editor->text(), opening);
        EXPECT_EQ(gridValueText(cellAt(2, field)->value()), gridValueText(initial));
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(gridValueText(changes.back().value), gridValueText(initial));
        EXPECT_EQ(editor->editingStatus(), DataTextCell::EditingStatus::Init);
        settle();
        EXPECT_FALSE(sm->editingState().isEditing());
        // The cell lets its editor go and shows the value again.
        flushDeletes();
        EXPECT_FALSE(editor);
        EXPECT_TRUE(liveEditors().empty());
    }
}

TEST_F(CellEditorTest, NothingIsWrittenOnceEditingHasEnded)
{
    showGrid();
    QPointer<DataTextCell> editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    sm->editingState().setEditing(false);
    // The cell has let it go; it is deleted once control is back in the event loop.
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isHidden());
    QTest::keyClick(editor, Qt::Key_Q);
    EXPECT_EQ(cellAt(0, "t")->value().toString(), "t0");
    EXPECT_TRUE(changes.empty());
}

struct KeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int caret; // -1: the whole text selected, as just after opening
    enum Route
    {
        KeptByTheText,
        PassedToTheKeyManager,
        TravelsOnToTheGrid
    } route;
};

class CellEditorKeyTest : public CellEditorTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(CellEditorKeyTest, KeysGoWhereTheyBelong)
{
    const KeyCase &c = GetParam();
    allowKeys = false; // only the route is looked at here
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    if (c.caret >= 0)
        editor->setCursorPosition(c.caret);
    QTest::keyClick(editor, c.key, c.modifiers);
    settle();
    switch (c.route) {
    case KeyCase::KeptByTheText:
        EXPECT_TRUE(keys.empty());
        break;
    case KeyCase::PassedToTheKeyManager:
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].key, c.key == Qt::Key_Backtab ? int(Qt::Key_Tab) : int(c.key));
        EXPECT_EQ(keys[0].from, editor->focusNode());
        break;
    case KeyCase::TravelsOnToTheGrid:
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].key, int(c.key));
        EXPECT_EQ(keys[0].from, sm->focusState().gridFocusNode());
        break;
    }
    // Nothing is left marked that would make the grid drop its next key.
    EXPECT_FALSE(sm->keyManager()->eventResult().isSkip());
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(sm->cellState().currentRowIdx(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellEditorKeyTest,
    ::testing::Values(KeyCase{"ArrowUp", Qt::Key_Up, {}, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"ArrowDown", Qt::Key_Down, {}, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"Tab", Qt::Key_Tab, {}, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"F3", Qt::Key_F3, {}, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"Esc", Qt::Key_Escape, {}, -1, KeyCase::PassedToTheKeyManager},
                      KeyCase{"LeftAtTheStart", Qt::Key_Left, {}, 0, KeyCase::PassedToTheKeyManager},
                      KeyCase{"RightAtTheEnd", Qt::Key_Right, {}, 2, KeyCase::PassedToTheKeyManager},
                      KeyCase{"LeftOverTheSelection", Qt::Key_Left, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"RightOverTheSelection", Qt::Key_Right, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"LeftInside", Qt::Key_Left, {}, 1, KeyCase::KeptByTheText},
                      KeyCase{"RightInside", Qt::Key_Right, {}, 1, KeyCase::KeptByTheText},
                      KeyCase{"F2", Qt::Key_F2, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"PageUp", Qt::Key_PageUp, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"PageDown", Qt::Key_PageDown, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"Home", Qt::Key_Home, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"CtrlA", Qt::Key_A, Qt::ControlModifier, -1, KeyCase::KeptByTheText},
                      KeyCase{"Space", Qt::Key_Space, {}, -1, KeyCase::KeptByTheText},
                      KeyCase{"Enter", Qt::Key_Return, {}, -1, KeyCase::TravelsOnToTheGrid},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, -1, KeyCase::TravelsOnToTheGrid}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, TheArrowsMoveTheCaretInsideTheTextAndLeaveItAtItsEnds)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    // Right with the whole text selected only ends the selection.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_FALSE(editor->hasSelectedText());
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(editor->cursorPosition(), 1);
    settle();
    EXPECT_TRUE(keys.empty());
    // At the end of a text column's text the key goes to the grid, which leaves the cell as it is.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Right);
    settle();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("t"));
    EXPECT_TRUE(sm->editingState().isEditing());
}

TEST_F(CellEditorTest, PageKeysAndF2DoNothingWhileEditing)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_PageDown);
    QTest::keyClick(editor, Qt::Key_PageUp);
    QTest::keyClick(editor, Qt::Key_F2);
    settle();
    EXPECT_EQ(sm->cellState().currentRowIdx(), 1);
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(editor->text(), "t1");
    // The grid still hears the next key of its own.
    QTest::keyClick(editor, Qt::Key_Down);
    settle();
    EXPECT_EQ(sm->cellState().currentRowIdx(), 2);
}

TEST_F(CellEditorTest, TabMovesTheCurrentCellAndEditingGoesOn)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
    EXPECT_TRUE(sm->editingState().isEditing());
    // The keyboard focus did not move on to another widget: the new cell's editor has it.
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    DataTextCell *next = editorOf(0, "i");
    EXPECT_TRUE(focused(next));
}

TEST_F(CellEditorTest, ArrowUpLeavesTheCellUpwardsAndEndsEditing)
{
    showGrid();
    auto *editor = open(EditorKind::Double, 1, QStringLiteral("d"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Up);
    settle();
    EXPECT_EQ(sm->cellState().currentRowIdx(), 0);
    EXPECT_FALSE(sm->editingState().isEditing());
    // The cell left is submitted; no cell shows an editor and the grid keeps the keyboard focus.
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].cell, cellAt(1, "d"));
    flushDeletes();
    EXPECT_TRUE(liveEditors().empty());
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(CellEditorTest, EnterIsTheGridsEnterAction)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The grid's move for its Enter action: the next edit target of the row, edited at once.
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(cellAt(0, "t")->value().toString(), "x");
    DataTextCell *next = editorOf(0, "i");
    EXPECT_TRUE(focused(next));
    EXPECT_EQ(next ? next->selectedText() : QString(), "7");
}

TEST_F(CellEditorTest, OnATabletEnterMovesOnByItselfAndKeepsEditing)
{
    DataTextCell::isTablet = [] { return true; };
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_TRUE(sm->focusState().keepFocus());
    settle();
    // The grid did not take the key for its own Enter as well.
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
}

TEST_F(CellEditorTest, TheKeyboardsShiftAndCtrlAreRecordedForTheGrid)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(sm->keyboardState().keyPressed.shift);
    EXPECT_FALSE(sm->keyboardState().keyPressed.ctrl);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(sm->keyboardState().keyPressed.shift);
    EXPECT_TRUE(sm->keyboardState().keyPressed.ctrl);
    QTest::keyClick(editor, Qt::Key_End);
    EXPECT_FALSE(sm->keyboardState().keyPressed.ctrl);
}

TEST_F(CellEditorTest, TheFocusedCellIsReportedWithTheEditorsPlace)
{
    std::vector<DataGridOnFocusedCellEvent> focused;
    settings.callbacks.onFocusedCell = [&](const DataGridOnFocusedCellEvent &e) { focused.push_back(e); };
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    ASSERT_FALSE(focused.empty());
    const DataGridOnFocusedCellEvent &first = focused.back();
    EXPECT_EQ(first.row, row(1));
    EXPECT_EQ(first.cell, cellAt(1, "t"));
    EXPECT_EQ(first.column, column(QStringLiteral("t")));
    EXPECT_EQ(first.offset, QPointF(editor->mapToGlobal(QPoint(0, editor->height()))));

    // A tap in the field: the grid keeps the focus and the owner hears of the cell again.
    focused.clear();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(20, editor->height() / 2));
    EXPECT_TRUE(sm->focusState().keepFocus());
    settle();
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back().cell, cellAt(1, "t"));
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(CellEditorTest, ADoubleClickSelectsTheWholeText)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("one two"));
    QTest::mouseDClick(editor, Qt::LeftButton, {}, QPoint(5, editor->height() / 2));
    EXPECT_EQ(editor->selectedText(), "one two");
}

TEST_F(CellEditorTest, TheEditorTakesTheFocusBackFromTheGrid)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_End);
    grid->setFocus(Qt::OtherFocusReason);
    sm->notifyListeners();
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->selectedText(), "t0");

    // Not from another field inside the grid.
    auto *inside = new QLineEdit(grid);
    inside->show();
    inside->setFocus();
    sm->notifyListeners();
    EXPECT_TRUE(inside->hasFocus());
}

TEST_F(CellEditorTest, TheEditorTextRegistrationLivesAsLongAsTheEditor)
{
    showGrid();
    QPointer<DataTextCell> first = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(sm->editingState().textEditingController);
    // The current cell moves on: the new cell's editor registers itself while the old one is
    // still on its way out, and the old one's going leaves the new registration.
    sm->cellState().setCurrentCell(cellAt(1, "t"), 1);
    sm->editingState().setEditing(true);
    QPointer<DataTextCell> second = editorOf(1, "t");
    ASSERT_TRUE(second);
    ASSERT_TRUE(first);
    settle();
    flushDeletes();
    EXPECT_FALSE(first);
    ASSERT_TRUE(sm->editingState().textEditingController);
    sm->editingState().textEditingController(QStringLiteral("z"));
    EXPECT_EQ(second->text(), "z");
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "z");
    // Editing ends: the editor goes and its registration with it.
    sm->editingState().setEditing(false);
    settle();
    flushDeletes();
    EXPECT_FALSE(second);
    EXPECT_FALSE(sm->editingState().textEditingController);
}

// The whole road through the grid: keys go to whatever has the keyboard focus, clicks to the
// window, and the grid's current cell makes, moves and drops its editor by itself.

TEST_F(CellEditorTest, ACharacterTypedOnTheCurrentCellIsTheEditorsWholeTextAndMarksTheRowAtOnce)
{
    showGrid();
    grid->setFocus();
    sm->cellState().setCurrentCell(cellAt(1, "t"), 1);
    settle();
    ASSERT_FALSE(sm->editingState().isEditing());
    ASSERT_TRUE(liveEditors().empty());
    ASSERT_EQ(row(1)->state, DataRowState::None);
    type(QStringLiteral("q"));
    DataTextCell *editor = editorOf(1, "t");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(focused(editor));
    // Not the cell's text with the character behind it, nor the character selected.
    EXPECT_EQ(editor->text(), "q");
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(editor->cursorPosition(), 1);
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "q");
    EXPECT_EQ(row(1)->state, DataRowState::Updated);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value.toString(), "q");
    EXPECT_EQ(changes[0].oldValue.toString(), "t1");
    type(QStringLiteral("rs"));
    EXPECT_EQ(editor->text(), "qrs");
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "qrs");
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(row(0)->state, DataRowState::None);
    EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{editor});
}

struct EscCase
{
    const char *name;
    const char *field;
    int row;
    QString typed; // on the current cell, the first character opening its editor
};

class CellEditorEscTest : public CellEditorTest, public ::testing::WithParamInterface<EscCase>
{
};

TEST_P(CellEditorEscTest, EscPutsBackWhatTheCellHadWhenItsEditorOpened)
{
    const EscCase &c = GetParam();
    showGrid();
    const QString field = QString::fromLatin1(c.field);
    grid->setFocus();
    sm->cellState().setCurrentCell(cellAt(c.row, field), c.row);
    settle();
    const QVariant initial = cellAt(c.row, field)->value();
    const QString shown = column(field)->formattedValueForDisplay(cellAt(c.row, field));
    changes.clear();
    type(c.typed);
    QPointer<DataTextCell> editor = editorOf(c.row, field);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->text(), c.typed);
    ASSERT_NE(gridValueText(cellAt(c.row, field)->value()), gridValueText(initial));
    const QVariant typedValue = cellAt(c.row, field)->value();

    key(Qt::Key_Escape);
    EXPECT_FALSE(sm->editingState().isEditing());
    EXPECT_EQ(gridValueText(cellAt(c.row, field)->value()), gridValueText(initial));
    // The owner hears of the value going back, as of every change.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(gridValueText(changes.back().value), gridValueText(initial));
    EXPECT_EQ(gridValueText(changes.back().oldValue), gridValueText(typedValue));
    // The cell shows its value again, framed as the current cell, and the grid keeps the focus.
    flushDeletes();
    EXPECT_FALSE(editor);
    EXPECT_TRUE(liveEditors().empty());
    EXPECT_EQ(column(field)->formattedValueForDisplay(cellAt(c.row, field)), shown);
    EXPECT_EQ(cellPart(c.row, field)->frame(), DataCellFrame::Current);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellEditorEscTest,
    ::testing::Values(EscCase{"Text", "t", 1, QStringLiteral("qw")}, EscCase{"Integer", "i", 1, QStringLiteral("-3")},
                      EscCase{"Decimal", "d", 2, QStringLiteral("4.25")},
                      // The time rule refuses an empty text as typed; Esc puts the empty cell back.
                      EscCase{"EmptyTime", "m", 0, QStringLiteral("12:30")},
                      EscCase{"Time", "m", 1, QStringLiteral("12:30")}),
    [](const ::testing::TestParamInfo<EscCase> &info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, ATimeCellTakesOnlyWhatReadsAsATime)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("m"));
    ASSERT_TRUE(editor);
    type(QStringLiteral("12:3"));
    EXPECT_EQ(editor->text(), "12:3");
    EXPECT_EQ(cellAt(1, "m")->value().toString(), "08:00");
    EXPECT_TRUE(changes.empty());
    type(QStringLiteral("0"));
    EXPECT_EQ(cellAt(1, "m")->value().toString(), "12:30");
    ASSERT_EQ(changes.size(), 1u);
    // Emptied, the cell keeps the last time it had.
    editor->selectAll();
    key(Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(cellAt(1, "m")->value().toString(), "12:30");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(CellEditorTest, EnterOpensTheEditorThenTakesItToTheNextInputAndStaysAtTheLastOne)
{
    showGrid();
    grid->setFocus();
    sm->cellState().setCurrentCell(cellAt(0, "m"), 0);
    settle();
    // Not editing: Enter opens the current cell's editor and moves nowhere.
    key(Qt::Key_Return);
    DataTextCell *editor = editorOf(0, "m");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(focused(editor));
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("m"));
    // Editing: the next input of the row, edited at once, then the first input of the next row.
    key(Qt::Key_Return);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("u"));
    EXPECT_TRUE(focused(editorOf(0, "u")));
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sm->cellState().currentRowIdx(), 1);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("t"));
    editor = editorOf(1, "t");
    EXPECT_TRUE(focused(editor));
    EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{editor});
    // The last input of the last row: it stays, and so does its editor.
    QPointer<DataTextCell> last = open(EditorKind::Text, 2, QStringLiteral("u"));
    ASSERT_TRUE(last);
    key(Qt::Key_Return);
    EXPECT_EQ(sm->cellState().currentRowIdx(), 2);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("u"));
    EXPECT_TRUE(sm->editingState().isEditing());
    flushDeletes();
    EXPECT_EQ(editorOf(2, "u"), last.data());
    EXPECT_TRUE(focused(last));
}

TEST_F(CellEditorTest, TabAndShiftTabTakeTheEditorToTheNeighbouringInputs)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *field;
    };
    // Shift+Tab comes as Backtab, as the window system sends it.
    const Step steps[] = {{Qt::Key_Tab, {}, "i"},
                          {Qt::Key_Tab, {}, "d"},
                          {Qt::Key_Backtab, Qt::ShiftModifier, "i"},
                          {Qt::Key_Backtab, Qt::ShiftModifier, "t"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.field);
        key(step.key, step.modifiers);
        flushDeletes();
        EXPECT_EQ(sm->cellState().currentColumnField(), QString::fromLatin1(step.field));
        EXPECT_TRUE(sm->editingState().isEditing());
        DataTextCell *now = editorOf(0, QString::fromLatin1(step.field));
        EXPECT_TRUE(focused(now));
        EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{now});
    }
    // At the row's last input Tab leaves the editor where it is.
    QPointer<DataTextCell> last = open(EditorKind::Text, 0, QStringLiteral("u"));
    ASSERT_TRUE(last);
    key(Qt::Key_Tab);
    flushDeletes();
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("u"));
    EXPECT_EQ(editorOf(0, "u"), last.data());
    EXPECT_TRUE(focused(last));
}

TEST_F(CellEditorTest, ArrowDownLeavesTheEditedCellAndTheNextCharacterOpensTheCellBelow)
{
    showGrid();
    auto *editor = open(EditorKind::Double, 1, QStringLiteral("d"));
    ASSERT_TRUE(editor);
    type(QStringLiteral("3"));
    key(Qt::Key_Down);
    EXPECT_EQ(sm->cellState().currentRowIdx(), 2);
    EXPECT_FALSE(sm->editingState().isEditing());
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].cell, cellAt(1, "d"));
    EXPECT_EQ(submitted[0].value, QVariant(3.0));
    flushDeletes();
    EXPECT_TRUE(liveEditors().empty());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    type(QStringLiteral("5"));
    DataTextCell *below = editorOf(2, "d");
    ASSERT_TRUE(below);
    EXPECT_TRUE(focused(below));
    EXPECT_EQ(below->text(), "5");
    EXPECT_EQ(cellAt(2, "d")->value(), QVariant(5.0));
}

struct ArrowCase
{
    const char *name;
    const char *field;
    Qt::Key key;
    int caret;            // -1: at the end of the text
    const char *endField; // the current cell's column afterwards
    int endCaret;         // the caret afterwards, when the cell stays
};

class CellEditorArrowTest : public CellEditorTest, public ::testing::WithParamInterface<ArrowCase>
{
};

// Inside the text the arrows move the caret; at its ends they reach the grid, which moves the
// current cell out of select and time columns and leaves it in the others.
TEST_P(CellEditorArrowTest, ArrowsMoveTheCaretOrAtTheTextsEndsTheCellByTheColumnsKind)
{
    const ArrowCase &c = GetParam();
    showGrid();
    const QString field = QString::fromLatin1(c.field);
    QPointer<DataTextCell> editor = open(field == "d" ? EditorKind::Double : EditorKind::Text, 1, field);
    ASSERT_TRUE(editor);
    editor->setCursorPosition(c.caret < 0 ? int(editor->text().size()) : c.caret);
    const QString text = editor->text();
    key(c.key);
    flushDeletes();
    EXPECT_EQ(sm->cellState().currentRowIdx(), 1);
    EXPECT_EQ(sm->cellState().currentColumnField(), QString::fromLatin1(c.endField));
    if (field == QLatin1String(c.endField)) {
        EXPECT_TRUE(sm->editingState().isEditing());
        ASSERT_TRUE(editor);
        EXPECT_TRUE(focused(editor));
        EXPECT_EQ(editor->cursorPosition(), c.endCaret);
        EXPECT_EQ(editor->text(), text);
    } else {
        // Leaving the cell ends editing there.
        EXPECT_FALSE(sm->editingState().isEditing());
        EXPECT_FALSE(editor);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CellEditorArrowTest,
                         ::testing::Values(ArrowCase{"TextRightAtTheEnd", "t", Qt::Key_Right, -1, "t", 2},
                                           ArrowCase{"TextLeftAtTheStart", "u", Qt::Key_Left, 0, "u", 0},
                                           ArrowCase{"DecimalLeftAtTheStart", "d", Qt::Key_Left, 0, "d", 0},
                                           ArrowCase{"TimeRightInside", "m", Qt::Key_Right, 2, "m", 3},
                                           ArrowCase{"TimeLeftInside", "m", Qt::Key_Left, 2, "m", 1},
                                           ArrowCase{"TimeRightAtTheEnd", "m", Qt::Key_Right, -1, "u", 0},
                                           ArrowCase{"TimeLeftAtTheStart", "m", Qt::Key_Left, 0, "s", 0},
                                           ArrowCase{"SelectRightAtTheEnd", "s", Qt::Key_Right, -1, "m", 0},
                                           ArrowCase{"SelectLeftInside", "s", Qt::Key_Left, 3, "s", 2}),
                         [](const ::testing::TestParamInfo<ArrowCase> &info) { return std::string(info.param.name); });

TEST_F(CellEditorTest, AClickOnAnotherCellTakesTheEditorThere)
{
    showGrid();
    QPointer<DataTextCell> first = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(first);
    type(QStringLiteral("x"));
    click(body(), centre(cellPart(1, "d")));
    settle();
    flushDeletes();
    EXPECT_FALSE(first);
    EXPECT_EQ(sm->cellState().currentRowIdx(), 1);
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("d"));
    EXPECT_TRUE(sm->editingState().isEditing());
    DataTextCell *editor = editorOf(1, "d");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->metaObject(), &DataDoubleCell::staticMetaObject);
    EXPECT_TRUE(focused(editor));
    EXPECT_EQ(editor->selectedText(), "12.5");
    EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{editor});
    // The cell left behind was submitted with what was typed into it.
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].cell, cellAt(0, "t"));
    EXPECT_EQ(submitted[0].value.toString(), "x");
    // Typing goes on in the new place.
    type(QStringLiteral("7"));
    EXPECT_EQ(cellAt(1, "d")->value(), QVariant(7.0));
    EXPECT_EQ(cellAt(0, "t")->value().toString(), "x");
}

TEST_F(CellEditorTest, TheCellDrawsTheEditingFrameAroundItsEditor)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    const DataGridStyleConfig &style = sm->gridState().style();
    DataBaseCell *cell = cellPart(1, "t");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame(), DataCellFrame::CurrentEditing);
    const QImage shot = body()->grab().toImage();
    shot.save(QStringLiteral("/tmp/editor_frame.png"));
    const QRect r = cell->rect().toAlignedRect();
    const QRect box = editor->geometry();
    // The editor lies inside the frame, in the cell's padding.
    EXPECT_TRUE(cell->contentBox().toAlignedRect().contains(box));
    EXPECT_GT(box.left(), r.left() + 1);
    const int midY = r.center().y();
    // The border all round, one pixel short of the end edge.
    EXPECT_EQ(shot.pixelColor(r.left(), midY), style.activatedBorderColor);
    EXPECT_EQ(shot.pixelColor(r.right() - 1, midY), style.activatedBorderColor);
    EXPECT_EQ(shot.pixelColor(r.center().x(), r.top()), style.activatedBorderColor);
    EXPECT_EQ(shot.pixelColor(r.center().x(), r.bottom()), style.activatedBorderColor);
    // The editing colour inside, between the border and the editor and under the editor's text
    // free part, which lets the cell show through.
    EXPECT_EQ(shot.pixelColor(r.left() + 3, midY), style.editingCellColor);
    EXPECT_EQ(shot.pixelColor(box.right() - 2, box.center().y()), style.editingCellColor);
    // The neighbours keep their plain look.
    EXPECT_EQ(cellPart(1, "i")->frame(), DataCellFrame::Plain);
    EXPECT_EQ(cellPart(0, "t")->frame(), DataCellFrame::Plain);
}

TEST_F(CellEditorTest, WhenTheGridGetsTheFocusBackItsOpenEditorTakesIt)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    type(QStringLiteral("ab"));
    auto *outside = new QLineEdit(window.get());
    outside->setGeometry(0, 290, 50, 10);
    outside->show();
    outside->setFocus();
    settle();
    // Losing the focus submits the cell and leaves the editor open, without the focus.
    EXPECT_FALSE(sm->focusState().keepFocus());
    EXPECT_TRUE(sm->editingState().isEditing());
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(editorOf(1, "t"), editor);
    EXPECT_FALSE(editor->hasFocus());
    // The focus comes back to the grid (as by Tab from the outside field): the editor takes it.
    grid->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(sm->focusState().keepFocus());
    EXPECT_TRUE(focused(editor));
    EXPECT_EQ(editor->selectedText(), "ab");
    type(QStringLiteral("c"));
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "c");
}

TEST_F(CellEditorTest, AnEditorScrolledOutOfSightKeepsItsFocusAndTypingGoesOnWhenItIsBack)
{
    showGrid(0, 60, 300, 300);
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(editor);
    type(QStringLiteral("a"));
    struct Away
    {
        const char *name;
        std::function<void()> go, back;
    };
    const Away aways[] = {
        // The rows far down, as the scrollbar or the program takes them.
        {"down", [&] { jumpV(40 * body()->rowExtent()); }, [&] { jumpV(0); }},
        // Sideways with the wheel, which leaves the current cell as it is.
        {"sideways",
         [&] {
             for (int i = 0; i < 20; ++i)
                 wheel(body(), QPoint(400, 100), 0, -120);
             settle();
         },
         [&] {
             for (int i = 0; i < 20; ++i)
                 wheel(body(), QPoint(400, 100), 0, 120);
             settle();
         }},
    };
    QString expected = QStringLiteral("a");
    for (const Away &away : aways) {
        SCOPED_TRACE(away.name);
        away.go();
        clock.advance(1000);
        settle();
        EXPECT_FALSE(body()->rect().intersects(editor->geometry()));
        EXPECT_EQ(editorOf(0, "t"), editor);
        EXPECT_TRUE(focused(editor));
        EXPECT_TRUE(sm->editingState().isEditing());
        // Typing reaches the cell while it is out of sight...
        type(QStringLiteral("b"));
        expected += QStringLiteral("b");
        EXPECT_EQ(cellAt(0, "t")->value().toString(), expected);
        away.back();
        clock.advance(1000);
        settle();
        // ...and once it is back, where the cell shows it.
        EXPECT_NEAR(vOffset(), 0, 0.5);
        EXPECT_NEAR(hOffset(), 0, 0.5);
        EXPECT_TRUE(cellPart(0, "t")->contentBox().toAlignedRect().contains(editor->geometry()));
        EXPECT_TRUE(focused(editor));
        type(QStringLiteral("c"));
        expected += QStringLiteral("c");
        EXPECT_EQ(editor->text(), expected);
        EXPECT_EQ(cellAt(0, "t")->value().toString(), expected);
    }
    EXPECT_EQ(liveEditors(), std::vector<DataTextCell *>{editor});
}

// The columns of ink a text leaves in an image: the first and the last.
std::pair<int, int> inkColumns(const QImage &image)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The editor as the cell draws its text, on a transparent image of the editor's size.
std::pair<int, int> paintedInk(DataGridStateManager &sm, const DataColumn &column, const QSize &size,
                               const QString &text)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const DataTextStyle &style = sm.gridState().style().cellTextStyle;
    drawDataText(p, QRectF(QPointF(0, 0), QSizeF(size)), text, dataTextFont(style), dataTextColor(style),
                 dataTextAlignment(column.textAlign, Qt::LeftToRight));
    p.end();
    return inkColumns(image);
}

TEST_F(CellEditorTest, TheTextStandsWhereTheCellDrawsIt)
{
    showGrid();
    column(QStringLiteral("u"))->textAlign = DataColumnTextAlign::Center;
    struct Case
    {
        EditorKind kind;
        int row;
        const char *field;
        const char *shot;     // the body with the typed editor
        const char *hintShot; // the body with the emptied editor, which shows its hint
    };
    const Case cases[] = {
        {EditorKind::Int, 0, "i", "/tmp/editor_int.png", nullptr},
        {EditorKind::Text, 1, "t", "/tmp/editor_text.png", "/tmp/editor_text_hint.png"},
        {EditorKind::Text, 2, "u", "/tmp/editor_centred.png", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        DataTextCell *editor = open(c.kind, c.row, QString::fromLatin1(c.field));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Backspace);
        if (c.hintShot)
            body()->grab().save(QString::fromLatin1(c.hintShot));
        QTest::keyClicks(editor, QStringLiteral("1234"));
        body()->grab().save(QString::fromLatin1(c.shot));
        // Without the caret, which only the focused editor draws.
        grid->setFocus();
        QImage shot(editor->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        editor->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto [first, last] = inkColumns(shot);
        const auto [paintedFirst, paintedLast] =
            paintedInk(*sm, *column(editor->cell()->field()), editor->size(), editor->text());
        EXPECT_NEAR(first, paintedFirst, 1);
        EXPECT_NEAR(last, paintedLast, 1);
    }
}

} // namespace
