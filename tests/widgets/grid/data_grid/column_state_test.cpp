/*
 * Checks the column state of a grid by calling it directly, then reading back the order of columns
 * and rows, the flags on the columns and the callbacks fired. A test sets its callbacks, builds
 * columns and rows, and calls layout() where the grid's width matters. The frozen cases share one
 * sum: the grid's width less the width being added must be above the frozen width already there
 * plus 122. Several tests also check the notifications count, so that one action, such as
 * inserting two columns, counts once.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/filter_helper.h"

#include <numeric>
#include <random>

class ColumnStateTest : public GridFixture
{
protected:
    // Hidden columns are absent from columns(), so they are absent here too: with the third of
    // three columns hidden this gives "a" and "b".
    QStringList order() const
    {
        QStringList out;
        for (const auto &c : sm->columnState().columns())
            out << c->field;
        return out;
    }
    // Cells are read as text, so a missing value comes out as "". Equal values look the same in
    // the result, which is why the tests of ties read a second, distinct column instead.
    QStringList rowOrder(const QString &field) const
    {
        QStringList out;
        for (const auto &r : sm->rowState().rows())
            out << r->cell(field)->value().toString();
        return out;
    }
};

TEST_F(ColumnStateTest, ThreeClicksGiveDescendingAscendingAndBaseOrderWithOneSortedEventEach)
{
    // Each event carries the sort the column had before the click, so the list runs one step
    // behind the column: None, Descending, Ascending, while the column goes Descending, Ascending,
    // None.
    std::vector<DataColumnSort> olds;
    settings.callbacks.onSorted = [&](const DataGridOnSortedEvent &e) { olds.push_back(e.oldSort); };
    auto n = DataColumn::make("N", "n", DataColumnType::intType());
    std::vector<DataRowPtr> rows;
    // 2, 3, 1 is neither ascending nor descending, so a return to the base order can't be mistaken
    // for either sorted one.
    for (int v : {2, 3, 1})
        rows.push_back(DataRow::make({DataCell("n", qint64(v))}));
    build({n}, rows);
    auto values = [&] {
        QList<qint64> out;
        for (const auto &r : sm->rowState().rows())
            out << r->cell("n")->value().toLongLong();
        return out;
    };
    sm->columnState().toggleSortColumn(n);
    EXPECT_EQ(values(), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(n->sort, DataColumnSort::Descending);
    sm->columnState().toggleSortColumn(n);
    EXPECT_EQ(values(), (QList<qint64>{1, 2, 3}));
    // The third click has to bring back the loaded order 2, 3, 1, so sorting must not lose it.
    sm->columnState().toggleSortColumn(n);
    EXPECT_EQ(values(), (QList<qint64>{2, 3, 1}));
    EXPECT_EQ(n->sort, DataColumnSort::None);
    EXPECT_EQ(olds, (std::vector<DataColumnSort>{DataColumnSort::None, DataColumnSort::Descending,
                                                 DataColumnSort::Ascending}));
    EXPECT_EQ(notifications, 3);
}

TEST_F(ColumnStateTest, SortKeepsTheCurrentCellAndPutsMissingValuesFirstAscending)
{
    auto d = DataColumn::make("D", "d", std::make_shared<DataColumnTypeDate>("yyyy-MM-dd"));
    std::vector<DataRowPtr> rows;
    // "bad" can't be read as a date, so its cell has no value and shows as "". It sits between the
    // two real dates so that both directions have to move it.
    for (const char *v : {"2024-01-03", "bad", "2024-01-01"})
        rows.push_back(DataRow::make({DataCell("d", QString::fromLatin1(v))}));
    build({d}, rows);
    // The current cell is the row of 2024-01-01, loaded last. Ascending puts the missing value
    // before it, so the row goes from index 2 to index 1 and the current cell must go with it.
    setCurrent(2, "d");
    sm->columnState().sortAscending(d);
    EXPECT_EQ(rowOrder("d"), (QStringList{"", "2024-01-01", "2024-01-03"}));
    // The position is worked out again from the current cell before pos() is read, as the sort has
    // changed the index of its row.
    sm->cellState().updateCurrentCellPosition();
    EXPECT_EQ(pos()->rowIdx, 1);
    sm->columnState().sortDescending(d);
    EXPECT_EQ(rowOrder("d").last(), "");
}

TEST_F(ColumnStateTest, SortingAColumnClearsTheOtherAndTrueSortGoesToTheOwner)
{
    std::vector<std::pair<QString, DataColumnSort>> asked;
    settings.callbacks.onColumnSortCallback = [&](const DataColumnPtr &c, DataColumnSort s) {
        asked.emplace_back(c->field, s);
    };
    buildText(2, 3);
    // With trueSort the grid marks the column as sorted and asks the owner through the callback,
    // but leaves the rows alone. Sorting "a" first makes this visible: the rows must stay at a2,
    // a1, a0 even though the mark on "a" is cleared.
    col(1)->trueSort = true;
    sm->columnState().toggleSortColumn(col(0));
    EXPECT_EQ(rowOrder("a"), (QStringList{"a2", "a1", "a0"}));
    sm->columnState().toggleSortColumn(col(1));
    EXPECT_EQ(col(0)->sort, DataColumnSort::None);
    EXPECT_EQ(col(1)->sort, DataColumnSort::Descending);
    EXPECT_EQ(rowOrder("a"), (QStringList{"a2", "a1", "a0"})); // the owner sorts
    // One entry, not two: the sort of "a" was done by the grid itself and did not go to this
    // callback.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(QStringLiteral("b"), DataColumnSort::Descending));
}

// The worked examples of moving columns across frozen sides.
struct MoveCase
{
    // Also becomes the last part of the test's name, where GoogleTest takes letters, digits and
    // underscores but no spaces.
    const char *name;
    // Indices in the order the columns are built, so 0 is "a" and 5 is "f".
    int column;
    // The side the moved column is frozen on before the move. The target is unfrozen in these
    // cases, so the moved column has to end unfrozen as well.
    DataColumnFrozen columnFrozen;
    int target;
    QStringList expected;
};
// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failure would
// show the raw bytes of the struct.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class MoveColumnTest : public ColumnStateTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MoveColumnTest, Moves)
{
    const MoveCase &c = GetParam();
    buildText(6, 1);
    // Wide enough that the frozen width rule can't stop a move: six columns of 200 take 1200 of
    // the 5000.
    layout(5000, 400);
    // Set on the column itself rather than through toggleFrozenColumn(), so that the single
    // notification expected below belongs to the move.
    col(c.column)->frozen = c.columnFrozen;
    sm->columnState().moveColumn(col(c.column), col(c.target));
    EXPECT_EQ(order(), c.expected);
    EXPECT_EQ(col(c.column)->frozen, col(c.target)->frozen);
    EXPECT_EQ(notifications, 1);
}

// The side a column comes from decides where it lands. "b", frozen at the end, counts as coming
// from the right and lands just before "e"; "f", frozen at the start, counts as coming from the
// left and lands just after "c". With no change of side, "a" takes index 3, where "d" was, and "d"
// shifts back by one.
INSTANTIATE_TEST_SUITE_P(
    FrozenSides, MoveColumnTest,
    ::testing::Values(
        MoveCase{"EndFrozenOntoLaterUnfrozenGoesBefore", 1, DataColumnFrozen::End, 4, {"a", "c", "d", "b", "e", "f"}},
        MoveCase{
            "StartFrozenOntoEarlierUnfrozenGoesAfter", 5, DataColumnFrozen::Start, 2, {"a", "b", "c", "f", "d", "e"}},
        MoveCase{"SameSideTakesTheTargetsPlace", 0, DataColumnFrozen::None, 3, {"b", "c", "d", "a", "e", "f"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ColumnStateTest, MovingOntoOrFromAHiddenColumnDoesNothing)
{
    buildText(3, 1);
    col(2)->hide = true;
    // The flag alone does not take the column out of the shown list; this call brings the list in
    // line with it. The count of 0 at the end covers this call as well as both moves.
    sm->columnState().updateAfterHideColumn(false);
    sm->columnState().moveColumn(col(0), col(2));
    sm->columnState().moveColumn(col(2), col(0));
    EXPECT_EQ(order(), (QStringList{"a", "b"}));
    EXPECT_EQ(notifications, 0);
}

TEST_F(ColumnStateTest, FreezingFollowsTheFrozenWidthRule)
{
    buildText(4, 1);
    for (int i = 0; i < 4; ++i)
        col(i)->width = i == 3 ? 300 : 200;
    // Both 200 wide columns fit: 800 - 200 = 600 is above 0 + 122 for the first and above 200 +
    // 122 = 322 for the second. That leaves 400 frozen, so the 300 wide column has to beat 400 +
    // 122 = 522.
    layout(800, 400);
    sm->columnState().toggleFrozenColumn(col(0), DataColumnFrozen::Start);
    sm->columnState().toggleFrozenColumn(col(1), DataColumnFrozen::End);
    EXPECT_EQ(sm->columnState().leftFrozenColumnsWidth() + sm->columnState().rightFrozenColumnsWidth(), 400);
    sm->columnState().toggleFrozenColumn(col(3), DataColumnFrozen::Start); // 800 - 300 is not above 522
    EXPECT_EQ(col(3)->frozen, DataColumnFrozen::None);
    // The column is frozen at the end while the start is asked for. A frozen column is released
    // whatever side is named, rather than moved across.
    sm->columnState().toggleFrozenColumn(col(1), DataColumnFrozen::Start); // unfreezing always works
    EXPECT_EQ(col(1)->frozen, DataColumnFrozen::None);
}

TEST_F(ColumnStateTest, ResizeHonoursMinimumSwitchAndFrozenLimit)
{
    buildText(2, 1);
    layout(400, 300);
    col(0)->width = 60;
    // 60 - 30 would be 30. The width stops at the minimum of 40 instead of the whole resize being
    // refused.
    sm->columnState().resizeColumn(col(0), -30);
    EXPECT_EQ(col(0)->width, 40);
    col(1)->enableDropToResize = false;
    sm->columnState().resizeColumn(col(1), 50);
    EXPECT_EQ(col(1)->width, 200);
    col(0)->width = 200;
    col(0)->frozen = DataColumnFrozen::Start;
    // 350 is just enough to keep the column frozen, as it is above 200 + 122 = 322, yet leaves no
    // room for 50 more.
    layout(350, 300);
    sm->columnState().resizeColumn(col(0), 50); // 350 - 50 is not above 322
    EXPECT_EQ(col(0)->width, 200);
    // Shrinking passes by the same sum, 350 + 20 = 370 against 322, so a frozen column in a tight
    // grid can still be made narrower.
    sm->columnState().resizeColumn(col(0), -20);
    EXPECT_EQ(col(0)->width, 180);
}

TEST_F(ColumnStateTest, HidingTheCurrentColumnClearsTheCellShowingAFrozenColumnThatNoLongerFits)
{
    buildText(3, 2);
    layout(400, 300);
    setCurrent(0, "b");
    sm->columnState().hideColumn(col(1), true);
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    // Both flags are set while "b" is hidden, so nothing has checked yet whether the two fit side
    // by side.
    col(1)->frozen = DataColumnFrozen::End;
    col(0)->frozen = DataColumnFrozen::Start;
    // Showing "b" runs the check: 400 - 200 = 200 is not above the 200 of "a" plus 122. The column
    // is still shown, but loses its frozen side.
    sm->columnState().hideColumn(col(1), false);
    EXPECT_FALSE(col(1)->hide);
    EXPECT_EQ(col(1)->frozen, DataColumnFrozen::None);
}

TEST_F(ColumnStateTest, InsertingTwoFrozenColumnsWhereOnlyOneFits)
{
    buildText(1, 2);
    layout(450, 300); // 450 - 200 is above 122, 450 - 400 is not
    auto x = DataColumn::make("X", "x", DataColumnType::intType());
    auto y = DataColumn::make("Y", "y", DataColumnType::text());
    x->frozen = y->frozen = DataColumnFrozen::Start;
    // The new columns are judged in list order and each one kept adds to the frozen width, so "x"
    // takes the room and "y" comes in unfrozen.
    sm->columnState().insertColumns(1, {x, y});
    EXPECT_EQ(x->frozen, DataColumnFrozen::Start);
    EXPECT_EQ(y->frozen, DataColumnFrozen::None);
    // Rows that were there before get a cell for the new column, filled with the default of its
    // type and tied to the column itself. For an integer column that is 0, held as qint64.
    EXPECT_EQ(cell(1, "x")->value(), QVariant(qint64(0)));
    EXPECT_EQ(cell(1, "x")->column(), x.get());
    EXPECT_EQ(notifications, 1);
}

TEST_F(ColumnStateTest, RemovingAColumnRemovesItsCellsGroupEntriesAndFilterRows)
{
    // "a" is in both groups on purpose: "G" has fields left after the removal and stays, while "H"
    // would be empty and has to go.
    settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(std::vector<DataColumnGroupPtr>{
        DataColumnGroup::make("G", {"a", "b", "c"}), DataColumnGroup::make("H", {"a"})});
    buildText(3, 4);
    sm->filteringRowState().setFilterWithFilterRows(
        {FilterHelper::createFilterRow(QStringLiteral("a"), DataFilterKind::Contains, QStringLiteral("a1"))}, false);
    sm->rowState().refRows().hasFilter();
    sm->columnState().removeColumns({col(0)});
    EXPECT_FALSE(row(0)->hasCell("a"));
    EXPECT_EQ(sm->columnGroupState().columnGroups().size(), 1u);
    EXPECT_EQ(sm->columnGroupState().columnGroups()[0]->fields, (QStringList{"b", "c"}));
    EXPECT_TRUE(sm->filteringRowState().filterRows().empty());
    // The filter on "a" let through just the row holding "a1". With its column gone the filter
    // goes too, and all four rows count again.
    EXPECT_EQ(sm->rowState().refRows().length(), 4);
    EXPECT_EQ(notifications, 1);
}

TEST_F(ColumnStateTest, GroupsAreSplitIntoRunsOfAdjacentColumns)
{
    // "c" is left out between "b" and "d", which breaks "G1" into two runs. "a" is named by both
    // groups, and the first in the list wins.
    auto g1 = DataColumnGroup::make("G1", {"a", "b", "d"});
    auto g2 = DataColumnGroup::make("G2", {"a"});
    settings.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(std::vector<DataColumnGroupPtr>{g1, g2});
    buildText(4, 0);
    EXPECT_EQ(col(0)->group, g1);
    EXPECT_FALSE(col(2)->group);
    auto pairs = DataColumnGroupHelper::separateLinkedGroup({g1, g2}, sm->columnState().columns());
    // The runs are "a" and "b" under "G1", then "c" alone, then "d" under "G1" again. A column
    // without a group gets one made for it with expandedColumn set, and the second run of "G1" has
    // "-d" added to its key so that the two runs can be told apart.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].columns.size(), 2u);
    EXPECT_EQ(pairs[1].group->title, "c");
    EXPECT_TRUE(pairs[1].group->expandedColumn);
    EXPECT_EQ(pairs[2].key, g1->key + "-d");
    EXPECT_TRUE(DataColumnGroupHelper::separateLinkedGroup({}, sm->columnState().columns()).empty());
    EXPECT_EQ(DataColumnGroupHelper::maxDepth({}), 1);
}

TEST_F(ColumnStateTest, NumberSortIsStableAndPlacesMissingValuesAtTheEnds)
{
    auto d = DataColumn::make("D", "d", DataColumnType::doubleType(2));
    // Returns no value for numbers below zero, which makes "gone1" and "gone2" the missing ones.
    // -0.0 is not below zero, so "zero" keeps its value and sorts as 0.
    d->formatter = [](const DataCell &c) { return c.value().toDouble() < 0 ? QVariant() : c.value(); };
    auto tag = DataColumn::make("T", "t", DataColumnType::text());
    std::vector<DataRowPtr> rows;
    const std::vector<std::pair<double, const char *>> values{{2.5, "x"},     {-1, "gone1"}, {1.25, "y"},   {2.5, "z"},
                                                              {-0.0, "zero"}, {-1, "gone2"}, {1e300, "big"}};
    for (const auto &[v, t] : values)
        rows.push_back(DataRow::make({DataCell("d", v), DataCell("t", QString(t))}));
    // A whole number in a decimal column, as an answer may give it, sorts among the decimals.
    rows.push_back(DataRow::make({DataCell("d", qint64(2)), DataCell("t", QStringLiteral("two"))}));
    build({d, tag}, rows);
    sm->columnState().sortAscending(d);
    EXPECT_EQ(rowOrder("t"), (QStringList{"gone1", "gone2", "zero", "y", "two", "x", "z", "big"}));
    // Descending is not the ascending list turned round: "x" still comes before "z", and "gone1"
    // before "gone2", because equal rows keep their loaded order both ways.
    sm->columnState().sortDescending(d);
    EXPECT_EQ(rowOrder("t"), (QStringList{"big", "x", "z", "two", "y", "zero", "gone1", "gone2"}));
}

TEST_F(ColumnStateTest, IntegerSortKeepsLargeValuesApart)
{
    auto n = DataColumn::make("N", "n", DataColumnType::intType());
    std::vector<DataRowPtr> rows;
    // A double can't hold 9007199254740993, which is 2^53 + 1, and would round it to the value
    // after it in this list. Compared as doubles the two would tie and keep their loaded order,
    // larger first, so the sort has to compare them as integers.
    for (qint64 v : {qint64(9007199254740993), qint64(9007199254740992), qint64(-5)})
        rows.push_back(DataRow::make({DataCell("n", v)}));
    build({n}, rows);
    sm->columnState().sortAscending(n);
    EXPECT_EQ(row(1)->cell("n")->value().toLongLong(), 9007199254740992);
    EXPECT_EQ(row(2)->cell("n")->value().toLongLong(), 9007199254740993);
}

// Thousands of rows, with values that differ in every digit of their keys (signs, exponents,
// mantissa bits) and repeat often, in the order std::stable_sort gives both ways.
TEST_F(ColumnStateTest, NumberSortOfManyRowsMatchesAStableSort)
{
    auto d = DataColumn::make("D", "d", DataColumnType::doubleType(2));
    auto i = DataColumn::make("I", "i", DataColumnType::intType());
    // The fixed seed repeats the same data on each run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    std::vector<std::pair<double, qint64>> values;
    for (int k = 0; k < 5000; ++k) {
        // A whole number from -100 to 99. With so few choices among 5000 rows, ties are certain.
        const double pick = double(rng() % 200) - 100;
        // Two places at most, as the column keeps them.
        const double scaled = k % 3 == 0 ? pick / 100.0 : k % 3 == 1 ? pick * 1e9 + 0.25 * (k % 4) : pick;
        // At most 63 * 2^55, which stays below 2^61 and so fits a qint64. Odd rows are negative.
        values.emplace_back(scaled, qint64(rng() % 64) * (qint64(1) << (rng() % 56)) * (k % 2 ? -1 : 1));
    }
    std::vector<DataRowPtr> rows;
    // "k" has no column of its own. It carries the loaded index of the row, by which the result is
    // compared and the loaded order restored.
    for (size_t k = 0; k < values.size(); ++k)
        rows.push_back(
            DataRow::make({DataCell("d", values[k].first), DataCell("i", values[k].second), DataCell("k", qint64(k))}));
    build({d, i}, rows);
    for (const bool descending : {false, true}) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << (column ? "integers" : "decimals") << (descending ? " descending" : ""));
            std::vector<qint64> expected(values.size());
            std::iota(expected.begin(), expected.end(), 0);
            const auto less = [&](qint64 a, qint64 b) {
                const auto &va = values[size_t(a)], &vb = values[size_t(b)];
                return column ? va.second < vb.second : va.first < vb.first;
            };
            // Descending swaps the arguments instead of reversing the result, as a reversal would
            // also turn round the ties.
            std::stable_sort(expected.begin(), expected.end(),
                             [&](qint64 a, qint64 b) { return descending ? less(b, a) : less(a, b); });
            const DataColumnPtr &c = column ? i : d;
            descending ? sm->columnState().sortDescending(c) : sm->columnState().sortAscending(c);
            std::vector<qint64> got;
            for (const auto &r : sm->rowState().rows())
                got.push_back(r->cell("k")->value().toLongLong());
            EXPECT_EQ(got, expected);
            // Back to the loaded order, so that ties are judged from it.
            std::vector<DataRowPtr> &list = sm->rowState().refRows().mutableOriginalList();
            // The indices in "k" are all different, so a plain sort gives one result. The list is
            // changed in place, hence the refresh() after it.
            std::sort(list.begin(), list.end(), [](const DataRowPtr &a, const DataRowPtr &b) {
                return a->cell("k")->value().toLongLong() < b->cell("k")->value().toLongLong();
            });
            sm->rowState().refRows().refresh();
        }
    }
}

// Columns that come before the grid was ever laid out (a grid that loads its rows while hidden)
// leave the frozen columns frozen until a real width says whether they fit.
TEST_F(ColumnStateTest, ColumnsTakenBeforeTheFirstLayoutKeepTheFrozenOnesUntilAWidthIsKnown)
{
    struct Case
    {
        const char *name;
        double width;
        DataColumnFrozen frozen;
    };
    const std::vector<Case> cases{{"fits", 600, DataColumnFrozen::Start}, {"too narrow", 250, DataColumnFrozen::None}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto number = DataColumn::make("#", "n", DataColumnType::intType());
        number->width = 100;
        number->frozen = DataColumnFrozen::Start;
        auto name = DataColumn::make("A", "a", DataColumnType::text());
        build({number, name}, {});
        auto plain = DataColumn::make("C", "c", DataColumnType::text());
        auto pinned = DataColumn::make("X", "x", DataColumnType::text());
        pinned->width = 50;
        pinned->frozen = DataColumnFrozen::Start;
        // No layout() has run yet, so there is no width to judge by and the frozen columns must be
        // left as they are.
        sm->columnState().insertColumns(2, {plain, pinned});
        EXPECT_EQ(number->frozen, DataColumnFrozen::Start);
        EXPECT_EQ(pinned->frozen, DataColumnFrozen::Start);

        layout(c.width, 300); // 600 is above 100 + 50 + 122, 250 is not
        // When the frozen columns don't fit together, all of them are released. At 250 the first
        // alone would pass, as 250 is above 100 + 122, yet it loses its side along with the
        // second.
        EXPECT_EQ(number->frozen, c.frozen);
        EXPECT_EQ(pinned->frozen, c.frozen);
        EXPECT_EQ(sm->layoutState().showFrozenColumn(), c.frozen == DataColumnFrozen::Start);
    }
}
