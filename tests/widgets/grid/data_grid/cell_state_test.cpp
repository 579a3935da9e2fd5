/*
 * Drives the grid's state objects through `sm` and checks what a change of the current cell does
 * to editing, to the selecting position and to the owner's callbacks. The fixture writes both
 * callbacks into one list of strings, so a test can compare the order of events and not just their
 * presence. Further tests cover row limits, value checks, row filters and new rows.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"

class CellStateTest : public GridFixture
{
protected:
    void SetUp() override
    {
        settings.callbacks.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) {
            log << "submitted:" + e.column->field + "=" + e.value.toString();
            EXPECT_EQ(sm->cellState().currentCell(), e.cell); // the old cell is still current
        };
        // Logs the text in column a of the chosen row, whichever column was chosen: moving to
        // column c of row 1 gives "selected:a1".
        settings.callbacks.onSelectedCell = [this](const DataGridOnSelectedCellEvent &e) {
            log << "selected:" + e.row->cell("a")->value().toString();
        };
    }
    QStringList log;
};

TEST_F(CellStateTest, ChoosingTheCurrentCellAgainTellsNobody)
{
    buildText(2, 2);
    setCurrent(0, "a");
    log.clear();
    notifications = 0;
    setCurrent(0, "a");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(CellStateTest, LeavingAnEditedCellSubmitsItBeforeSelectingTheNewOne)
{
    buildText(3, 3);
    // With column c read-only, the first move must end editing, and the later move out of c must
    // log a selection without a submit.
    col(2)->readOnly = true;
    setCurrent(0, "a");
    sm->editingState().setEditing(true);
    sm->selectingState().setCurrentSelectingPosition(DataGridCellPosition{1, 1});
    log.clear();
    setCurrent(1, "c");
    EXPECT_EQ(log, (QStringList{"submitted:a=a0", "selected:a1"}));
    EXPECT_FALSE(sm->editingState().isEditing());
    EXPECT_FALSE(sm->selectingState().currentSelectingPosition().has_value());
    sm->editingState().setEditing(true); // a read-only cell of an editing column can be put in editing
    log.clear();
    setCurrent(2, "a");
    EXPECT_EQ(log, (QStringList{"selected:a2"}));
}

TEST_F(CellStateTest, OutOfRangeRowIndexesAreIgnored)
{
    buildText(2, 2);
    sm->cellState().setCurrentCell(cell(0, "a"), -1);
    sm->cellState().setCurrentCell(cell(0, "a"), 2);
    EXPECT_FALSE(pos().has_value());
    EXPECT_FALSE(sm->cellState().canNotMoveCell(std::nullopt, DataMoveDirection::Up));
    EXPECT_FALSE(sm->cellState().canMoveCell(DataGridCellPosition{0, 0}, DataMoveDirection::Up));
    // A position is column first, then row, so {0, 1} is the last of two rows.
    EXPECT_FALSE(sm->cellState().canMoveCell(DataGridCellPosition{0, 1}, DataMoveDirection::Down));
}

TEST_F(CellStateTest, ValueChecksCompareTextsAndTimesMustBeValid)
{
    auto t = DataColumn::make("T", "t", DataColumnType::time());
    build({DataColumn::make("A", "a", DataColumnType::text()), t}, {});
    const CellState &cs = sm->cellState();
    EXPECT_FALSE(cs.canChangeCellValue(*col(0), QStringLiteral("1"), qint64(1), nullptr));
    for (const char *ok : {"7:05", "23:59"})
        EXPECT_EQ(cs.filteredCellValue(*t, QString(ok), QStringLiteral("08:00")).toString(), ok);
    // A text that is no time falls back to the old value; the hour may have one digit, the minutes
    // may not.
    for (const char *bad : {"24:00", "7:5", "word"})
        EXPECT_EQ(cs.filteredCellValue(*t, QString(bad), QStringLiteral("08:00")).toString(), "08:00");
}

TEST_F(CellStateTest, SettingARowFilterClearsTheCurrentCellEvenWhenItsRowStays)
{
    buildText(2, 3);
    // Row 1 holds "a1" and so passes the filter below; the cell is lost although its row is still
    // shown.
    setCurrent(1, "a");
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a1"))});
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
}

TEST_F(CellStateTest, NewRowsHaveOneDefaultCellPerShownColumn)
{
    auto n = DataColumn::make("N", "n", DataColumnType::intType());
    auto hidden = DataColumn::make("H", "h", DataColumnType::text());
    hidden->hide = true;
    build({n, hidden}, {});
    DataRowPtr r = sm->rowState().getNewRow();
    ASSERT_EQ(r->cells().size(), 1u);
    EXPECT_EQ(r->cell("n")->value(), QVariant(qint64(0)));
    EXPECT_FALSE(r->sortIdx.has_value());
    // The grid was built without rows, so the count of 1 shows that a call without arguments
    // appends a single row.
    sm->rowState().appendNewRows();
    EXPECT_EQ(sm->shownRowCount(), 1);
}
