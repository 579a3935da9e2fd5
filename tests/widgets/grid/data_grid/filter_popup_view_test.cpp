/*
 * Tests the filter popup as real widgets: it is opened from the filter field with F3, from the
 * filter mark in a title or through filterPopupOpener, and then worked with its header buttons.
 * The fixture shows an owner grid of three text columns and twelve rows and makes its window the
 * root for dialogs. Opening and closing take effect through the clock and the Qt event queue, so
 * both must be run before the popup is looked up or asserted on. A popup left open is closed in
 * TearDown while its window still exists.
 */
#include "title_view_test_support.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/ui/data_grid_popup.h"

class FilterPopupViewTest : public TitleViewFixture
{
protected:
    // Shows the owner grid with its filter fields visible. The dialog root must be set before a
    // popup is opened, and the text direction is changed here so that it is already in place by
    // then.
    void showGrid(Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        auto cols = textColumns(3);
        show(cols, textRows(cols, 12), 900, 600);
        DialogEnv::setRoot(window.get());
        if (direction != Qt::LeftToRight) {
            grid->setLayoutDirection(direction);
            settle();
        }
        sm->layoutState().setShowColumnFilter(true);
        settle();
    }
    // The order matters: routes are closed first, then the event loop finishes the closing, then
    // the root is cleared, and the base fixture cleans up last. Otherwise a popup could outlast
    // the window it belongs to.
    void TearDown() override
    {
        for (DialogRoute *route : DialogRoute::openRoutes())
            route->close();
        QCoreApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        TitleViewFixture::TearDown();
    }
    DataGridPopup *popup() const { return currentDataGridFilterPopup(); }
    // Null while no popup is open. The popup is looked up anew on each call, so no pointer is kept
    // to one that has closed.
    DataGridStateManager *popupGrid() const { return popup() ? popup()->grid()->stateManager() : nullptr; }
    DataGridFilterPopupHeader *header() const
    {
        return popup() ? popup()->findChild<DataGridFilterPopupHeader *>() : nullptr;
    }
    // Clicks the middle of a header button and then runs both the grid's clock and the Qt event
    // queue, as a click may close the popup.
    void press(ExIconButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
        QCoreApplication::processEvents();
    }
    // Reads a cell of the popup's own grid. The popup must be open, as there is no null check.
    QString popupValue(int rowIdx, const QString &field) const
    {
        return popupGrid()->rowState().refRows()[rowIdx]->cell(field)->value().toString();
    }
    void filterBy(std::vector<DataRowPtr> rows)
    {
        sm->filteringRowState().setFilterWithFilterRows(rows);
        settle();
    }
};

TEST_F(FilterPopupViewTest, FromAColumnWithoutFiltersItOpensOnOneRowForThatColumnInEditing)
{
    showGrid();
    DataColumnFilterField *field = strip()->cellOf("b")->filter()->field();
    // The click gives the field the focus that the key press needs. F3 then opens the popup for
    // this column.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClick(field, Qt::Key_F3);
    settle();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->size(), QSize(602, 450));
    EXPECT_EQ(popupGrid()->gridState().mode(), DataGridMode::Popup);
    EXPECT_FALSE(popupGrid()->gridState().configuration().enableSumFooter);
    ASSERT_NE(header(), nullptr);
    // The header stands in the grid's header place.
    EXPECT_TRUE(popup()->grid()->part(DataGridStackName::Header)->isAncestorOf(header()));

    ASSERT_EQ(popupGrid()->shownRowCount(), 1);
    EXPECT_EQ(popupValue(0, FilterHelper::filterFieldColumn()), "b");
    DataCell *current = popupGrid()->cellState().currentCell();
    // Asserted, not just expected, because the next lines use the pointer. The value cell is
    // current so that the user can type the filter text straight away.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->field(), FilterHelper::filterFieldValue());
    EXPECT_EQ(popupGrid()->cellState().currentCellPosition()->rowIdx, 0);
    EXPECT_TRUE(popupGrid()->editingState().isEditing());
    grab(window.get(), "filter_popup_one_row");
}

TEST_F(FilterPopupViewTest, FromAFilteredTitleItShowsEveryFilterRowWithoutEditing)
{
    showGrid();
    filterBy({FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("1")),
              FilterHelper::createFilterRow(FilterHelper::filterFieldAllColumns(), DataFilterKind::Contains,
                                            QStringLiteral("a"))});
    // The mark has a place in the title's geometry if the column is filtered. It is worked out
    // within the rectangle of the title, so its centre can be clicked in the strip's coordinates.
    const auto mark = strip()->cellOf("b")->title().geometry(strip()->titleRect("b")).filterMark;
    ASSERT_TRUE(mark);
    click(strip(), mark->center().toPoint());
    ASSERT_NE(popup(), nullptr);
    // The row for all columns is listed too, in the order the filters were set, although the popup
    // was opened from "b".
    ASSERT_EQ(popupGrid()->shownRowCount(), 2);
    EXPECT_EQ(popupValue(0, FilterHelper::filterFieldColumn()), "b");
    EXPECT_EQ(popupValue(1, FilterHelper::filterFieldColumn()), FilterHelper::filterFieldAllColumns());
    EXPECT_FALSE(popupGrid()->editingState().isEditing());
    grab(window.get(), "filter_popup_two_rows");
}

TEST_F(FilterPopupViewTest, TheClearButtonEmptiesThePopupThenClosesIt)
{
    showGrid();
    filterBy({FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("1"))});
    ASSERT_EQ(sm->shownRowCount(), 3); // b1, b10, b11
    // Calls the opener directly, with no widget to open from, as this test is about the buttons
    // and not the way in.
    sm->filteringRowState().filterPopupOpener(nullptr, col(1));
    settle();
    ASSERT_NE(popup(), nullptr);
    // The first press removes the filter rows but leaves the popup open. With nothing left to
    // remove, the second press closes it.
    press(header()->clearButton());
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupGrid()->shownRowCount(), 0);
    // The owner grid followed at once.
    EXPECT_FALSE(sm->filteringRowState().hasFilter());
    EXPECT_EQ(sm->shownRowCount(), 12);
    press(header()->clearButton());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

TEST_F(FilterPopupViewTest, RemovingAndAddingRowsFiltersTheOwnerAtOnce)
{
    showGrid();
    // "1" in b leaves rows 1, 10 and 11, and "0" in c leaves rows 0 and 10. Both must match, so
    // row 10 alone is shown.
    filterBy({FilterHelper::createFilterRow(QStringLiteral("b"), DataFilterKind::Contains, QStringLiteral("1")),
              FilterHelper::createFilterRow(QStringLiteral("c"), DataFilterKind::Contains, QStringLiteral("0"))});
    ASSERT_EQ(sm->shownRowCount(), 1); // only row 10 has a 1 in b and a 0 in c
    sm->filteringRowState().filterPopupOpener(nullptr, col(1));
    settle();
    ASSERT_EQ(popupGrid()->shownRowCount(), 2);
    // Without selected rows the current one (the first) goes.
    press(header()->removeButton());
    EXPECT_EQ(popupGrid()->shownRowCount(), 1);
    ASSERT_EQ(sm->filteringRowState().filterRows().size(), 1u);
    EXPECT_EQ(sm->filteringRowState().filterRows()[0]->cell(FilterHelper::filterFieldColumn())->value(), "c");
    EXPECT_EQ(sm->shownRowCount(), 2); // c0, c10
    // A new row has no text yet: it filters nothing.
    press(header()->addButton());
    EXPECT_EQ(popupGrid()->shownRowCount(), 2);
    // A row added with the button starts out on all columns, whatever column the popup was opened
    // for.
    EXPECT_EQ(popupValue(1, FilterHelper::filterFieldColumn()), FilterHelper::filterFieldAllColumns());
    // The popup shows two rows while the owner still has one filter, since a row without text is
    // not passed on.
    EXPECT_EQ(sm->filteringRowState().filterRows().size(), 1u);
}

TEST_F(FilterPopupViewTest, OnlyOnePopupOpensAtATime)
{
    showGrid();
    sm->filteringRowState().filterPopupOpener(nullptr, col(0));
    // Asked for before the first popup has settled, this second request is ignored: one route is
    // open and its row is for "a", the column asked for first.
    sm->filteringRowState().filterPopupOpener(nullptr, col(1));
    settle();
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1);
    EXPECT_EQ(popupValue(0, FilterHelper::filterFieldColumn()), "a");
}

TEST_F(FilterPopupViewTest, ThePopupTakesTheTextDirectionOfItsGrid)
{
    showGrid(Qt::RightToLeft);
    // The popup reads the direction from its owner grid, which showGrid has already turned to
    // right to left.
    sm->filteringRowState().filterPopupOpener(nullptr, col(0));
    settle();
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popupGrid()->layoutState().isRTL());
}

TEST_F(FilterPopupViewTest, TheOwnerGridGoingAwayClosesThePopup)
{
    showGrid();
    sm->filteringRowState().filterPopupOpener(nullptr, col(0));
    settle();
    ASSERT_NE(popup(), nullptr);
    // Deletes the owner while its popup is open, and clears the pointer so that nothing uses the
    // deleted grid afterwards. The popup goes once the event loop has run.
    delete grid;
    grid = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    // Runs the clock on past the deletion, so that a timer or frame callback left behind by either
    // grid would fire here and show itself.
    clock.advance(1000);
    clock.endFrame();
}
