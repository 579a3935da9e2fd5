/*
 * Checks what the state manager does to rows, columns and settings when a grid is built, rebuilt,
 * loaded, reset and disposed. Building prepares the owner's rows in place: sort indexes are filled
 * in and cell values are brought to their column's type. The loaded callback and the first current
 * cell wait for the end of the first frame, which the tests trigger by hand through a clock.
 * Expected notification counts show which of these steps stay silent.
 */
#include "grid_test_support.h"

#include "widgets/grid/data_grid/helper/grid_format.h"

class StateManagerTest : public GridFixture
{
};

TEST_F(StateManagerTest, EmptyGridHasNoRowsNoGroupsAndSendsNothingWhileBuilt)
{
    build({DataColumn::make("A", "a", DataColumnType::text())}, {});
    EXPECT_EQ(sm->rowState().refRows().length(), 0);
    EXPECT_FALSE(sm->columnGroupState().hasColumnGroups());
    EXPECT_FALSE(sm->columnGroupState().showColumnGroups());
    EXPECT_EQ(notifications, 0);
}

TEST_F(StateManagerTest, TheRowListIsTheOwnersList)
{
    buildText(2, 3);
    // The manager works on the owner's own list rather than a copy: one appended row makes the
    // owner's size go from 3 to 4, and its last entry is the very object the grid holds.
    sm->rowState().appendRows(textRows({col(0), col(1)}, 1, 3));
    EXPECT_EQ(settings.rows->size(), 4u);
    EXPECT_EQ(settings.rows->back().get(), row(3).get());
}

TEST_F(StateManagerTest, SortIndexesAreKeptWhenTheFirstRowHasOneElseNumberedFromZero)
{
    auto a = DataColumn::make("A", "a", DataColumnType::text());
    auto rows = textRows({a}, 3);
    // Only the first row decides. It has an index, so the list is taken as numbered already: 7 and
    // 3 stay, and the third row is left without one.
    rows[0]->sortIdx = 7;
    rows[1]->sortIdx = 3;
    build({a}, rows);
    EXPECT_EQ(*row(0)->sortIdx, 7);
    EXPECT_EQ(*row(1)->sortIdx, 3);
    EXPECT_FALSE(row(2)->sortIdx.has_value());

    auto b = DataColumn::make("B", "b", DataColumnType::text());
    std::vector<DataRowPtr> fresh = textRows({b}, 3);
    // Here the first row has no index, so the rows are numbered 0, 1, 2.
    DataGridStateManager::initializeRows({b}, fresh);
    EXPECT_EQ(*fresh[2]->sortIdx, 2);
}

TEST_F(StateManagerTest, PreparationNormalisesFormattedColumnsOnly)
{
    auto dec = DataColumn::make("D", "d", DataColumnType::doubleType(2, true));
    auto date = DataColumn::make("T", "t", std::make_shared<DataColumnTypeDate>("yyyy-MM-dd"));
    auto text = DataColumn::make("X", "x", DataColumnType::text());
    auto integer = DataColumn::make("I", "i", DataColumnType::intType());
    auto mk = [](QVariant d, QVariant t, QVariant x, QVariant i) {
        std::vector<DataCell> cells;
        cells.emplace_back("d", d);
        cells.emplace_back("t", t);
        cells.emplace_back("x", x);
        cells.emplace_back("i", i);
        return DataRow::make(std::move(cells));
    };
    // The decimal column turns "0" into the number 0, rounds 1.23456 to 1.23 and reads "word" as
    // 0. The date loses its time part and an unreadable one becomes empty. The integer column cuts
    // "12.7" to 12 and reads "x" as 0, while the text column keeps its values, even the number
    // 3.14159.
    build({dec, date, text, integer}, {mk(QStringLiteral("0"), QStringLiteral("2024-03-05T10:20:00"),
                                          QStringLiteral("12.345"), QStringLiteral("12.7")),
                                       mk(1.23456, QStringLiteral("bad"), 3.14159, QStringLiteral("x")),
                                       mk(QStringLiteral("word"), QVariant(), 1, 5)});
    EXPECT_EQ(cell(0, "d")->value(), QVariant(0.0));
    EXPECT_EQ(cell(1, "d")->value(), QVariant(1.23));
    EXPECT_EQ(cell(2, "d")->value(), QVariant(0.0));
    // QVariant's == takes the text "0" for 0.0: the prepared cells must hold numbers.
    for (int r : {0, 1, 2})
        EXPECT_EQ(cell(r, "d")->value().metaType(), QMetaType::fromType<double>()) << "row " << r;
    EXPECT_EQ(cell(0, "i")->value().metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(cell(0, "t")->value(), QVariant(QStringLiteral("2024-03-05")));
    EXPECT_EQ(cell(1, "t")->value(), QVariant(QString()));
    EXPECT_EQ(cell(0, "x")->value(), QVariant(QStringLiteral("12.345")));
    EXPECT_EQ(cell(1, "x")->value(), QVariant(3.14159));
    EXPECT_EQ(cell(0, "i")->value(), QVariant(qint64(12)));
    EXPECT_EQ(cell(1, "i")->value(), QVariant(qint64(0)));
    // Preparation also links each cell to its column and row.
    EXPECT_EQ(cell(0, "d")->column(), dec.get());
    EXPECT_EQ(cell(0, "d")->row(), row(0).get());
}

TEST_F(StateManagerTest, DisposedManagerSendsNothingAndResetCanStayQuiet)
{
    buildText(2, 2);
    setCurrent(0, "a");
    notifications = 0;
    // Passing false clears the current cell without telling listeners.
    sm->gridState().resetCurrentState(false);
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    EXPECT_EQ(notifications, 0);
    sm->dispose();
    // After dispose a notification request is dropped, so the counter stays at 0.
    sm->notifyListeners();
    EXPECT_EQ(notifications, 0);
}

TEST_F(StateManagerTest, HandleOnSelectedOnlyInSelectModes)
{
    int selected = 0;
    settings.callbacks.onSelected = [&](const DataGridOnSelectedEvent &) { ++selected; };
    buildText(1, 2);
    // The grid is in its default mode here, so the call does not reach the callback.
    sm->gridState().handleOnSelected();
    EXPECT_EQ(selected, 0);
}

TEST_F(StateManagerTest, ConfigurationFiltersShownColumnsByContainsAndANewOneNotifies)
{
    auto a = DataColumn::make("A", "a", DataColumnType::text());
    auto hidden = DataColumn::make("H", "h", DataColumnType::text());
    hidden->hide = true;
    build({a, hidden}, {});
    EXPECT_EQ(a->defaultFilter, DataFilterKind::Contains);
    // Hidden columns are passed over when default filters are handed out.
    EXPECT_FALSE(hidden->defaultFilter.has_value());
    DataGridConfiguration next;
    next.enableSumFooter = true;
    next.localeText.filterContainsText = QStringLiteral("包含");
    // Rebuilding with new settings replaces the configuration and notifies once.
    element->rebuild(DataGridSettings{.configuration = next});
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(sm->gridState().configuration().enableSumFooter);
    // The copy does not carry the footer switch over, although it is on in next.
    EXPECT_FALSE(next.copyWith(next.style).enableSumFooter);
    EXPECT_EQ(DataGridColumnSizeConfig(), DataGridColumnSizeConfig());
    // Equal keys must have equal hashes, or a hash lookup would miss them.
    EXPECT_EQ(qHash(DataGridColumnSizeConfig()), qHash(DataGridColumnSizeConfig()));
}

TEST_F(StateManagerTest, LoadedOnceAfterTheFirstFrameAndSelectModeTakesFirstCell)
{
    int loaded = 0;
    settings.callbacks.onLoaded = [&](const DataGridOnLoadedEvent &e) {
        ++loaded;
        EXPECT_EQ(e.stateManager, element->stateManager());
    };
    buildText(2, 3, DataGridMode::Select);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    clock.endFrame();
    // A second frame must not report the load again.
    clock.endFrame();
    EXPECT_EQ(loaded, 1);
    // Select mode makes the first cell current and takes the focus by itself; normal mode leaves
    // both alone.
    EXPECT_EQ(sm->cellState().currentCell(), cell(0, "a"));
    EXPECT_TRUE(focus.hasFocus());
}

TEST_F(StateManagerTest, NormalModeTakesNoCellAndNoFocus)
{
    buildText(2, 3);
    clock.endFrame();
    EXPECT_EQ(sm->cellState().currentCell(), nullptr);
    EXPECT_FALSE(focus.hasFocus());
}
