#include "grid_view_test_support.h"

#include "util/firm_config_scope.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

using N = DataGridStackName;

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

// The editors over a whole grid: the grid widget gives them its focus handling and its key
// route, and an editor is made over the body the way the current cell makes it.
class CellEditorTest : public GridViewFixture
{
protected:
    // "t" text with a hint, "i" integer right-aligned, "d" decimal with two decimals, "n" decimal
    // with two decimals that takes negatives, "s" select, "u" text in upper case of at most 3.
    // currencyStyle: the firm's number style (3 writes and reads numbers with a decimal comma).
    void showGrid(int currencyStyle = 0)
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
        auto u = DataColumn::make(QStringLiteral("U"), QStringLiteral("u"), DataColumnType::text());
        u->inputFormatter = {[](const QString &, const QString &text) { return text.toUpper(); },
                             [](const QString &, const QString &text) { return text.left(3); }};
        std::vector<DataColumnPtr> cols{t, i, d, n, s, u};
        for (auto &c : cols)
            c->width = 120;
        std::vector<DataRowPtr> rows;
        for (int r = 0; r < 3; ++r) {
            rows.push_back(DataRow::make({DataCell(QStringLiteral("t"), QStringLiteral("t%1").arg(r)),
                                          DataCell(QStringLiteral("i"), qint64(7 + r)),
                                          DataCell(QStringLiteral("d"), 12.5), DataCell(QStringLiteral("n"), 0.0),
                                          DataCell(QStringLiteral("s"), QStringLiteral("apple")),
                                          DataCell(QStringLiteral("u"), QString())}));
        }
        settings.callbacks.onChanged = [this](const DataGridOnChangedEvent &e) { changes.push_back(e); };
        settings.callbacks.onKeyPressed = [this](const DataKeyManagerEvent &e) {
            if (!e.isKeyUpEvent())
                keys.push_back({e.key, e.modifiers, e.focusNode});
            return answer(allowKeys);
        };
        show(cols, rows, 800, 300);
    }

    DataColumnPtr column(const QString &field) const
    {
        for (const auto &c : *settings.columns)
            if (c->field == field)
                return c;
        return nullptr;
    }
    DataCell *cellAt(int rowIdx, const QString &field) const { return row(rowIdx)->cell(field); }

    // Makes the cell current, starts editing and puts the editor over the body, as the cell does.
    DataTextCell *open(EditorKind kind, int rowIdx, const QString &field, bool gridFocus = true)
    {
        DataCell *cell = cellAt(rowIdx, field);
        sm->cellState().setCurrentCell(cell, rowIdx);
        sm->editingState().setEditing(true);
        if (gridFocus)
            grid->setFocus(Qt::OtherFocusReason);
        settle();
        QWidget *host = grid->part(N::BodyRows);
        DataTextCell *e = nullptr;
        switch (kind) {
        case EditorKind::Text:
            e = new DataTextCell(*sm, cell, column(field), row(rowIdx), host);
            break;
        case EditorKind::Int:
            e = new DataIntCell(*sm, cell, column(field), row(rowIdx), host);
            break;
        case EditorKind::Double:
            e = new DataDoubleCell(*sm, cell, column(field), row(rowIdx), host);
            break;
        }
        e->setGeometry(6, 31 * rowIdx, 108, 30);
        e->show();
        settle();
        changes.clear();
        keys.clear();
        return e;
    }

    // What a user pastes: the text on the system clipboard, then Ctrl+V in the field.
    static void paste(QWidget *editor, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }

    void TearDown() override
    {
        DataTextCell::isTablet = nullptr;
        GridViewFixture::TearDown();
    }

    struct SeenKey
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        DataFocusNode *from;
    };
    std::optional<FirmConfigScope> config;
    std::vector<DataGridOnChangedEvent> changes;
    std::vector<SeenKey> keys;
    bool allowKeys = true;
};

TEST_F(CellEditorTest, OpensOnTheCellTextWhollySelectedInTheGridsLook)
{
    showGrid();
    auto *editor = open(EditorKind::Int, 0, QStringLiteral("i"));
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
    EXPECT_FALSE(open(EditorKind::Text, 1, QStringLiteral("t"))->isReadOnly());
    EXPECT_TRUE(open(EditorKind::Text, 2, QStringLiteral("t"))->isReadOnly());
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
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(outside->hasFocus());
}

TEST_F(CellEditorTest, TypingWritesEveryChangeIntoTheCellAtOnce)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 1, QStringLiteral("t"));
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
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, c.input);
        EXPECT_EQ(editor->text(), c.typed);
        EXPECT_EQ(editor->cursorPosition(), c.typed.size());
    }
    {
        SCOPED_TRACE("pasted");
        auto *editor = open(c.kind, 1, QString::fromLatin1(c.field));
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
    auto *editor = new DataIntCell(*sm, cellAt(0, "i"), column(QStringLiteral("i")), row(0), grid->part(N::BodyRows));
    editor->setGeometry(6, 0, 108, 30);
    editor->show();
    settle();
    EXPECT_EQ(editor->text(), "-");
    EXPECT_TRUE(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("42"));
    EXPECT_EQ(editor->text(), "-42");
    EXPECT_EQ(cellAt(0, "i")->value(), QVariant(qint64(-42)));
}

TEST_F(CellEditorTest, EscRestoresTheOpeningTextAndValueAndEndsEditing)
{
    showGrid();
    for (EditorKind kind : {EditorKind::Text, EditorKind::Int, EditorKind::Double}) {
        const QString field = kind == EditorKind::Text ? "t" : kind == EditorKind::Int ? "i" : "d";
        SCOPED_TRACE(field.toStdString());
        auto *editor = open(kind, 2, field);
        const QString opening = editor->text();
        const QVariant initial = cellAt(2, field)->value();
        QTest::keyClicks(editor, QStringLiteral("3"));
        ASSERT_NE(cellAt(2, field)->value(), initial);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(editor->text(), opening);
        EXPECT_EQ(gridValueText(cellAt(2, field)->value()), gridValueText(initial));
        EXPECT_EQ(gridValueText(changes.back().value), gridValueText(initial));
        EXPECT_EQ(editor->editingStatus(), DataTextCell::EditingStatus::Init);
        settle();
        EXPECT_FALSE(sm->editingState().isEditing());
        delete editor;
    }
}

TEST_F(CellEditorTest, NothingIsWrittenOnceEditingHasEnded)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    sm->editingState().setEditing(false);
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
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
    EXPECT_TRUE(sm->editingState().isEditing());
    // The keyboard focus did not move on to another widget.
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(CellEditorTest, ArrowUpLeavesTheCellUpwardsAndEndsEditing)
{
    showGrid();
    auto *editor = open(EditorKind::Double, 1, QStringLiteral("d"));
    QTest::keyClick(editor, Qt::Key_Up);
    settle();
    EXPECT_EQ(sm->cellState().currentRowIdx(), 0);
    EXPECT_FALSE(sm->editingState().isEditing());
}

TEST_F(CellEditorTest, EnterIsTheGridsEnterAction)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The grid's move for its Enter action: the next edit target of the row, edited at once.
    EXPECT_EQ(sm->cellState().currentColumnField(), QStringLiteral("i"));
    EXPECT_TRUE(sm->editingState().isEditing());
    EXPECT_EQ(cellAt(0, "t")->value().toString(), "x");
}

TEST_F(CellEditorTest, OnATabletEnterMovesOnByItselfAndKeepsEditing)
{
    DataTextCell::isTablet = [] { return true; };
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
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
    ASSERT_FALSE(focused.empty());
    const DataGridOnFocusedCellEvent &first = focused.back();
    EXPECT_EQ(first.row, row(1));
    EXPECT_EQ(first.cell, cellAt(1, "t"));
    EXPECT_EQ(first.column, column(QStringLiteral("t")));
    EXPECT_EQ(first.offset, QPointF(editor->mapToGlobal(QPoint(0, 30))));

    // A tap in the field: the grid keeps the focus and the owner hears of the cell again.
    focused.clear();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(20, 15));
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
    QTest::keyClicks(editor, QStringLiteral("one two"));
    QTest::mouseDClick(editor, Qt::LeftButton, {}, QPoint(5, 15));
    EXPECT_EQ(editor->selectedText(), "one two");
}

TEST_F(CellEditorTest, TheEditorTakesTheFocusBackFromTheGrid)
{
    showGrid();
    auto *editor = open(EditorKind::Text, 0, QStringLiteral("t"));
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
    auto *first = open(EditorKind::Text, 0, QStringLiteral("t"));
    ASSERT_TRUE(sm->editingState().textEditingController);
    // A newer editor registers itself before the old one goes; the old one's going leaves it.
    auto *second = open(EditorKind::Text, 1, QStringLiteral("t"));
    delete first;
    ASSERT_TRUE(sm->editingState().textEditingController);
    sm->editingState().textEditingController(QStringLiteral("z"));
    EXPECT_EQ(second->text(), "z");
    EXPECT_EQ(cellAt(1, "t")->value().toString(), "z");
    delete second;
    EXPECT_FALSE(sm->editingState().textEditingController);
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
    QWidget *host = grid->part(N::BodyRows);
    auto *number = open(EditorKind::Int, 0, QStringLiteral("i"));
    QTest::keyClicks(number, QStringLiteral("1234"));
    host->grab().save(QStringLiteral("/tmp/editor_int.png"));
    auto *text = open(EditorKind::Text, 1, QStringLiteral("t"));
    QTest::keyClick(text, Qt::Key_Backspace);
    host->grab().save(QStringLiteral("/tmp/editor_text_hint.png"));
    QTest::keyClicks(text, QStringLiteral("1234"));
    column(QStringLiteral("u"))->textAlign = DataColumnTextAlign::Center;
    auto *centred = open(EditorKind::Text, 2, QStringLiteral("u"));
    QTest::keyClicks(centred, QStringLiteral("1234"));
    // Without the caret, which only the focused editor draws.
    grid->setFocus();
    for (DataTextCell *editor : {number, text, centred}) {
        SCOPED_TRACE(editor->cell()->field().toStdString());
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
