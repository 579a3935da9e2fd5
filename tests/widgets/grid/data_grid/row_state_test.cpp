/*
 * Checks that the row list, its sort numbers, the current cell and the check marks stay in step
 * while rows are added, moved, removed, filtered and paged. The tests build a small text grid,
 * drive the state manager, then read back order, numbers, notifications or callbacks. Built rows
 * read "a0", "a1" and so on, while added ones count from 100 unless told otherwise, so a cell's
 * text tells where its row came from.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"

class RowStateTest : public GridFixture
{
protected:
    // Reads the numbers in list order, rows behind a filter included. A row without a number
    // appears as -999, so it fails the comparison rather than dropping out of it.
    std::vector<int> sortIdx() const
    {
        std::vector<int> out;
        for (const auto &r : *settings.rows)
            out.push_back(r->sortIdx.value_or(-999));
        return out;
    }
    std::vector<DataRowPtr> fresh(int n, int from = 100) const { return textRows({col(0), col(1)}, n, from); }
    void filterA(const QString &text)
    {
        sm->filteringRowState().setFilterWithFilterRows(
            {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, text)});
    }
};

TEST_F(RowStateTest, AppendNumbersAfterTheLastShownRowAndShiftsLaterOnes)
{
    buildText(2, 0);
    sm->rowState().appendRows(fresh(3));
    EXPECT_EQ(sortIdx(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(row(0)->state, DataRowState::Added);
    EXPECT_EQ(notifications, 1);
}

// Appended rows are numbered after the last shown row; rows a filter hides beyond it move up,
// and with nothing hidden or sorted the numbering stays in list order.
TEST_F(RowStateTest, AppendAfterFilteredAndAfterPlainRowsKeepsTheNumberingInOrder)
{
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "plain");
        buildText(2, 4);
        // With a0 the only shown row, the new rows take 1 and 2 right behind it, and the hidden
        // a1, a2, a3 go from 1, 2, 3 to 3, 4, 5.
        if (filtered)
            filterA(QStringLiteral("a0"));
        sm->rowState().appendRows(fresh(2));
        EXPECT_EQ(sortIdx(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        std::vector<QString> order;
        for (const auto &r : *settings.rows)
            order.push_back(r->cell(QStringLiteral("a"))->value().toString());
        EXPECT_EQ(order, filtered ? (std::vector<QString>{"a0", "a100", "a101", "a1", "a2", "a3"})
                                  : (std::vector<QString>{"a0", "a1", "a2", "a3", "a100", "a101"}));
    }
}

TEST_F(RowStateTest, PrependNumbersNegativeKeepsTheCurrentCellAndScrolls)
{
    buildText(2, 4);
    layout(800, 400);
    attachBody();
    setCurrent(1, "b");
    DataCell *current = sm->cellState().currentCell();
    notifications = 0;
    sm->rowState().prependRows(fresh(3));
    // Numbering runs down from the first row's 0, so the old rows keep 0 to 3 and need no
    // renumbering.
    EXPECT_EQ(sortIdx(), (std::vector<int>{-3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(pos()->rowIdx, 4);
    EXPECT_EQ(sm->cellState().currentCell(), current);
    // Three new rows of 31 each sit above the old ones; scrolling by 93 keeps the old rows where
    // they were in view.
    EXPECT_EQ(sm->scrollState().scroll()->verticalOffset(), 3 * 31);
    EXPECT_EQ(notifications, 1);
}

TEST_F(RowStateTest, InsertInTheMiddleRenumbersInListOrderAtTheEndWhileSortedLikeAppend)
{
    buildText(2, 4);
    sm->rowState().insertRows(2, fresh(1));
    EXPECT_EQ(text(2, "a"), "a100");
    EXPECT_EQ(sortIdx(), (std::vector<int>{0, 1, 2, 3, 4}));

    // As text, a100 falls between a1 and a2, which is already the list order, so this sort changes
    // no position.
    sm->columnState().sortAscending(col(0)); // a0 a1 a100 a2 a3
    sm->rowState().insertRows(sm->shownRowCount(), fresh(1, 200));
    EXPECT_EQ(text(5, "a"), "a200");
    EXPECT_EQ(*row(5)->sortIdx, 5); // last shown row (a3) has 4
}

TEST_F(RowStateTest, BadInsertsDoNothing)
{
    buildText(2, 2);
    // With two rows the positions 0 to 2 are valid, 2 being the end. An empty list is refused as
    // well, without a notification.
    sm->rowState().insertRows(-1, fresh(1));
    sm->rowState().insertRows(3, fresh(1));
    sm->rowState().insertRows(0, {});
    EXPECT_EQ(settings.rows->size(), 2u);
    EXPECT_EQ(notifications, 0);
}

TEST_F(RowStateTest, RemovingTheCurrentRowClearsTheCellOtherRowsKeepIt)
{
    buildText(2, 5);
    setCurrent(3, "a");
    sm->rowState().removeRows({row(0)});
    EXPECT_EQ(pos()->rowIdx, 2);
    EXPECT_EQ(text(pos()->rowIdx, "a"), "a3");
    // The first removal moved a3 up to index 2, so this call removes the current row itself.
    sm->rowState().removeRows({row(2)});
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    EXPECT_FALSE(pos().has_value());
}

TEST_F(RowStateTest, RemoveReachesHiddenRowsClearLeavesThem)
{
    buildText(2, 4);
    // Must be fetched before the filter, while index 3 still means a3.
    DataRowPtr hidden = row(3);
    filterA("a1");
    ASSERT_EQ(sm->shownRowCount(), 1);
    sm->rowState().removeRows({hidden});
    EXPECT_EQ(settings.rows->size(), 3u);
    sm->rowState().clearRows();
    EXPECT_EQ(settings.rows->size(), 2u); // a0 and a2 stay behind the filter
}

TEST_F(RowStateTest, MoveStaysInsideAndRenumbers)
{
    buildText(2, 10);
    DataRowPtr r1 = row(1), r2 = row(2);
    // A block of two cannot start at 9 in ten rows, so it is pulled back to end on the last row:
    // r1 at 8, r2 at 9.
    sm->rowState().moveRowsByIndex({r1, r2}, 9);
    EXPECT_EQ(row(8), r1);
    EXPECT_EQ(row(9), r2);
    EXPECT_EQ(sortIdx(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RowStateTest, CheckingRowsAndTheTristate)
{
    std::vector<bool> events;
    settings.callbacks.onRowChecked = [&](const DataGridOnRowCheckedEvent &e) { events.push_back(e.isChecked); };
    buildText(1, 3);
    // The tristate is false for no checked row, empty for some and true when all are checked.
    EXPECT_EQ(sm->rowState().tristateCheckedRow(), false);
    sm->rowState().setRowChecked(*row(0), true);
    EXPECT_EQ(sm->rowState().tristateCheckedRow(), std::nullopt);
    sm->rowState().toggleAllRowChecked(true);
    EXPECT_EQ(sm->rowState().tristateCheckedRow(), true);
    // Checking all rows at once raises no per-row event; the single entry comes from
    // setRowChecked.
    EXPECT_EQ(events, (std::vector<bool>{true}));
    DataRowPtr hidden = row(2);
    filterA("a0");
    sm->rowState().setRowChecked(*hidden, false);
    EXPECT_TRUE(hidden->checked);
    EXPECT_EQ(events.size(), 1u);
    buildText(1, 0);
    EXPECT_EQ(sm->rowState().tristateCheckedRow(), false);
}

TEST_F(RowStateTest, PagingCountsPagesShowsTheRangeAndResetsAfterAFilter)
{
    buildText(1, 85);
    EXPECT_EQ(sm->paginationRowState().totalPage(), 3);
    sm->paginationRowState().setPage(3);
    // 85 rows on three pages with 5 on the last, starting at a80, means 40 to a page.
    EXPECT_EQ(sm->shownRowCount(), 5);
    EXPECT_EQ(text(0, "a"), "a80");
    filterA("a1"); // a1, a10..a19: 11 rows
    EXPECT_EQ(sm->paginationRowState().page(), 1);
    EXPECT_EQ(sm->shownRowCount(), 11);
}
