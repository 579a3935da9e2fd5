/*
 * Tests which rows a grid shows for a given set of filter rows. A filter row names a column, or
 * all columns, and a text to look for; a grid row is shown if it passes every one of them. Most
 * tests build rows such as a0, a1 and b0, b1, set the filters and compare the column "a" of what
 * is left. Side effects on the current cell, notifications and the popup's starting rows are
 * covered too.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"

class FilteringTest : public GridFixture
{
protected:
    void filter(std::vector<DataRowPtr> rows) { sm->filteringRowState().setFilterWithFilterRows(rows); }
    // Makes a filter row for "field contains text", the one kind of filter used here.
    static DataRowPtr f(const QString &field, const QString &text)
    {
        return FilterHelper::createFilterRow(field, DataFilterKind::Contains, text);
    }
    // Lists column "a" of the shown rows in order, so one comparison covers both which rows pass
    // and their order.
    QStringList shownA() const
    {
        QStringList out;
        for (const auto &r : sm->rowState().rows())
            out << r->cell("a")->value().toString();
        return out;
    }
};

TEST_F(FilteringTest, ContainsIgnoresCaseAndMatchesPatternCharactersLiterally)
{
    auto a = DataColumn::make("A", "a", DataColumnType::text());
    std::vector<DataRowPtr> rows;
    for (const char *v : {"xAbx", "ab", "a.c", "abc", "[x]"})
        rows.push_back(DataRow::make({DataCell("a", QString(v))}));
    build({a}, rows);
    filter({f("a", "AB")});
    EXPECT_EQ(shownA(), (QStringList{"xAbx", "ab", "abc"}));
    // Read as a regular expression the dot would match each of the values, and "[x" below would
    // not be a valid pattern.
    filter({f("a", ".")});
    EXPECT_EQ(shownA(), (QStringList{"a.c"}));
    filter({f("a", "[x")});
    EXPECT_EQ(shownA(), (QStringList{"[x]"}));
}

TEST_F(FilteringTest, AllFilterRowsMustMatchAndAllColumnsLooksAtEveryFilterableCell)
{
    buildText(2, 12);
    cell(3, "b")->setValue(QStringLiteral("zz"));
    // "1" in a keeps rows 1, 10 and 11. The second filter names no column and finds "b1" in their
    // b cells, so the three pass both.
    filter({f("a", "1"), f(FilterHelper::filterFieldAllColumns(), "b1")});
    EXPECT_EQ(shownA(), (QStringList{"a1", "a10", "a11"}));
    // No filter row names b, but the one for all columns makes it count as filtered.
    EXPECT_TRUE(sm->filteringRowState().isFilteredColumn(*col(1)));
}

TEST_F(FilteringTest, AFilterRowOnAnUnfilterableColumnLetsNoRowPass)
{
    buildText(2, 3);
    col(1)->enableFilterMenuItem = false;
    // Row 1 does contain "b1", yet nothing is shown: a filter on a column that may not be filtered
    // fails each row instead of being ignored.
    filter({f("b", "b1")});
    EXPECT_EQ(sm->shownRowCount(), 0);
}

TEST_F(FilteringTest, SettingAFilterClearsTheCurrentCellAndNewRowsStayVisible)
{
    buildText(2, 4);
    setCurrent(1, "a");
    row(0)->state = DataRowState::Updated;
    filter({f("a", "a1")});
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    EXPECT_EQ(row(0)->state, DataRowState::None);
    EXPECT_EQ(shownA(), (QStringList{"a1"}));
    // Appends the single row a50. It does not contain "a1" but is shown all the same, so a newly
    // added row does not vanish at once.
    sm->rowState().appendRows(textRows({col(0), col(1)}, 1, 50));
    EXPECT_EQ(shownA(), (QStringList{"a1", "a50"}));
}

TEST_F(FilteringTest, RemovingColumnsFromFilterRowsKeepsAllColumnRowsAndRefiltersQuietly)
{
    buildText(2, 12);
    filter({f("a", "1"), f(FilterHelper::filterFieldAllColumns(), "0")});
    // Reset after the filter was set, so that the count covers the removal alone. The false passed
    // there keeps it from notifying, though the rows are filtered again.
    notifications = 0;
    sm->filteringRowState().removeColumnsInFilterRows({col(0)}, false);
    EXPECT_EQ(notifications, 0);
    ASSERT_EQ(sm->filteringRowState().filterRows().size(), 1u);
    EXPECT_EQ(shownA(), (QStringList{"a0", "a10"}));
}

TEST_F(FilteringTest, PopupStartsWithOneRowForTheColumnOrTheExistingRows)
{
    buildText(2, 3);
    DataFilterPopupStart start = sm->filteringRowState().filterPopupStart(col(1));
    ASSERT_EQ(start.rows.size(), 1u);
    EXPECT_TRUE(start.startEditing);
    EXPECT_EQ(start.rows[0]->cell("column")->value().toString(), "b");
    // With filters present the popup starts with both of them, not just the one for the column
    // asked about, and does not go into editing.
    filter({f("a", "a"), f("b", "b")});
    start = sm->filteringRowState().filterPopupStart(col(1));
    EXPECT_EQ(start.rows.size(), 2u);
    EXPECT_FALSE(start.startEditing);
}
