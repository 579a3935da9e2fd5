/*
 * Runs the filter popup's logic without any widgets: one grid is the owner, and a second grid in
 * Popup mode holds one row for each filter. FilterPopupState links the two. It supplies the
 * popup's columns, rows, configuration and callbacks, and edits in the popup filter the owner grid
 * at once through those callbacks. Filters a test wants to find in the popup must be set on the
 * owner before openPopup, which reads them when it starts.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/manager/filter_popup_state.h"

// The owner grid and a popup grid built the way the view builds it.
class FilterPopupTest : public GridFixture
{
protected:
    // Opens the popup for a column, or for none when given null. The state is made first because
    // the whole settings object is filled from it, and endFrame then lets work that waits for the
    // end of the first frame run.
    void openPopup(const DataColumnPtr &column)
    {
        popup = std::make_unique<FilterPopupState>(*sm, column);
        DataGridSettings s;
        s.columns = std::make_shared<std::vector<DataColumnPtr>>(popup->popupColumns());
        s.rows = std::make_shared<std::vector<DataRowPtr>>(popup->startRows());
        s.configuration = popup->popupConfiguration();
        s.mode = DataGridMode::Popup;
        s.callbacks = popup->popupCallbacks();
        popupElement = std::make_unique<DataGridElement>(s, &popupFocus, &clock);
        popupElement->start();
        clock.endFrame();
    }
    DataGridStateManager &popupGrid() { return *popupElement->stateManager(); }
    // Declared before popupElement and so destroyed after it, because the popup grid's callbacks
    // come from this object.
    std::unique_ptr<FilterPopupState> popup;
    std::unique_ptr<DataGridElement> popupElement;
    DataFocusNode popupFocus;
};

TEST_F(FilterPopupTest, OpeningWithoutFiltersEditsOneRowForTheColumnAndTypingFilters)
{
    // Turned on in the owner to show that the popup's configuration does not take the footer over.
    settings.configuration.enableSumFooter = true;
    buildText(2, 12);
    openPopup(col(1));
    ASSERT_EQ(popupGrid().shownRowCount(), 1);
    EXPECT_FALSE(popupGrid().gridState().configuration().enableSumFooter);
    EXPECT_TRUE(popupGrid().editingState().isEditing());
    DataCell *value = popupGrid().cellState().currentCell();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->field(), "value");
    EXPECT_EQ(popupGrid().columnState().refColumns()[0]->formattedValueForDisplay(
                  popupGrid().rowState().refRows()[0]->cell("column")),
              "B");
    // Changing the cell in the popup is all the test does; the owner is filtered by the popup's
    // callback.
    popupGrid().editingState().changeCellValue(value, QStringLiteral("b1"));
    EXPECT_EQ(sm->shownRowCount(), 3); // b1, b10, b11
}

TEST_F(FilterPopupTest, ClearRemovesRowsAndUnfiltersThenCloses)
{
    buildText(2, 12);
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a1"))});
    openPopup(col(0));
    // Opened on an existing filter row, the popup does not start in editing, unlike when it makes
    // a new row itself.
    EXPECT_FALSE(popupGrid().editingState().isEditing());
    int closed = 0;
    popup->clearFilterRows([&] { ++closed; });
    EXPECT_EQ(popupGrid().shownRowCount(), 0);
    EXPECT_FALSE(sm->filteringRowState().hasFilter());
    EXPECT_EQ(sm->shownRowCount(), 12);
    // With no rows left to remove, the second call runs the close callback. The first call did
    // not, so the count is 1 and not 2.
    popup->clearFilterRows([&] { ++closed; });
    EXPECT_EQ(closed, 1);
}

TEST_F(FilterPopupTest, RemoveWithoutSelectedRowsRemovesTheCurrentRow)
{
    buildText(2, 12);
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("1")),
         FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("0"))});
    openPopup(nullptr);
    popup->addFilterRow();
    // The two existing filters and the empty row just added.
    EXPECT_EQ(popupGrid().shownRowCount(), 3);
    // Makes the row for "b" current. No row is selected, so removeFilterRows takes this one and
    // leaves the filter on "a" and the empty row.
    popupGrid().cellState().setCurrentCell(popupGrid().rowState().refRows()[1]->cell("value"), 1);
    popup->removeFilterRows();
    EXPECT_EQ(popupGrid().shownRowCount(), 2);
    ASSERT_EQ(sm->filteringRowState().filterRows().size(), 1u); // the empty added row does not count
    EXPECT_EQ(sm->shownRowCount(), 3);                          // a1, a10, a11
}
