/*
 * Checks how column types turn stored values into cell text, sort keys and comparison results, and
 * how cells, columns and groups build on that. The two parameterised suites set a number
 * configuration first and then format, because the text of a decimal depends on it. The plain
 * tests below them cover null ordering, sort keys, decimal length, select lists, the cell's cached
 * sort value and the title with its group.
 */
#include "util/firm_config_scope.h"
#include "util/pub_function.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/data_grid/model/data_grid_types.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <gtest/gtest.h>

namespace {
struct ShowCase
{
    const char *name;
    // A factory rather than a finished type: it is called in the test body, so each case gets a
    // type of its own, built after the number configuration is in place.
    std::function<DataColumnTypePtr()> type;
    QVariant value;
    QString shown;
    int style = 0; // the firm's number style
    bool zeroPadding = false;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ShowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShowCase &c, std::ostream *os)
{
    *os << c.name;
}

class ColumnTypeShows : public ::testing::TestWithParam<ShowCase>
{
};

TEST_P(ColumnTypeShows, Text)
{
    const ShowCase &c = GetParam();
    // Has to be a named local: an unnamed temporary would be destroyed at the end of this
    // statement, before the value is formatted.
    FirmConfigScope config(numberConfig(c.style, c.zeroPadding));
    DataColumn column(QStringLiteral("t"), QStringLiteral("f"), c.type());
    EXPECT_EQ(column.formattedValueForType(c.value), c.shown);
}

auto dec2 = [] { return DataColumnType::doubleType(2, true); };
auto signed0 = [] { return DataColumnType::doubleType(0, true, true, true); };
auto ymd = [] { return std::make_shared<DataColumnTypeDate>(QStringLiteral("yyyy-MM-dd")); };

INSTANTIATE_TEST_SUITE_P(
    Kinds, ColumnTypeShows,
    ::testing::Values(
        ShowCase{"DecimalZeroEmpty", dec2, 0.0, ""}, ShowCase{"DecimalTwelveAndAHalf", dec2, 12.5, "12.5"},
        ShowCase{"DecimalZeroPadding", dec2, 12.5, "12.50", 0, true},
        ShowCase{"DecimalGrouping", dec2, 1234.5, "1,234.5", 1},
        ShowCase{"DecimalWordIsEmpty", dec2, QStringLiteral("abc"), ""},
        ShowCase{"DecimalRounds", dec2, 2.345678, "2.35"}, ShowCase{"DecimalSignPositive", signed0, 3.0, "+3"},
        ShowCase{"DecimalSignNegative", signed0, -3.0, "-3"},
        ShowCase{"IntTextAsStored", [] { return DataColumnType::intType(); }, QStringLiteral("0x1"), "0x1"},
        ShowCase{"IntZeroEmpty", [] { return DataColumnType::intType(); }, qint64(0), ""},
        ShowCase{"IntShowZero", [] { return DataColumnType::intType(true); }, qint64(0), "0"},
        ShowCase{"IntNone", [] { return DataColumnType::intType(true); }, QVariant(), ""},
        ShowCase{"DateFromIsoDateTime", ymd, QStringLiteral("2024-03-05T10:20:00"), "2024-03-05"},
        ShowCase{"DateDayFirstUnreadable", ymd, QStringLiteral("05/03/2024"), ""},
        ShowCase{"TextNone", [] { return DataColumnType::text(); }, QVariant(), ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Halves and near-halves at two decimals. A decimal cell writes what the app's numToStr writes
// (halves away from zero, never the even digit), and the grid's preparation stores what the
// app's roundTo gives and then shows that.
struct HalfCase
{
    // Used as the test name's suffix, so it must be unique in the table and hold only letters,
    // digits and underscores; that is why the negative cases spell out Minus.
    const char *name;
    double value;
    const char *shown;
    // The number left in the cell after initializeRows, which can differ from what the shown text
    // suggests: 0.015 shows as "0.02" when raw but is stored as 0.01.
    double prepared;
    const char *shownPrepared;
};
void PrintTo(const HalfCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecimalCellHalves : public ::testing::TestWithParam<HalfCase>
{
};

TEST_P(DecimalCellHalves, RoundAsTheAppDoes)
{
    const HalfCase &c = GetParam();
    FirmConfigScope config(numberConfig(0));
    auto column = DataColumn::make(QStringLiteral("D"), QStringLiteral("d"), DataColumnType::doubleType(2));
    EXPECT_EQ(column->formattedValueForType(c.value), QString::fromLatin1(c.shown));
    // The line above pins the literal text and this one ties it to numToStr, so a change in both
    // places at once is still caught by the table.
    EXPECT_EQ(column->formattedValueForType(c.value), numToStr(c.value, {.len = 2, .emptyZero = true}));

    std::vector<DataRowPtr> rows{DataRow::make({DataCell(QStringLiteral("d"), c.value)})};
    // Rewrites the cell's value in place, so the raw text has to be checked before this and the
    // stored number after it.
    DataGridStateManager::initializeRows({column}, rows);
    const DataCell *cell = rows[0]->cell(QStringLiteral("d"));
    // Exact comparison on purpose, with no tolerance, since neighbouring doubles matter here. It
    // does not tell -0.0 from 0.0, which compare equal.
    EXPECT_EQ(cell->value().toDouble(), c.prepared);
    EXPECT_EQ(cell->value().toDouble(), roundTo(c.value, 2));
    EXPECT_EQ(column->formattedValueForDisplay(cell), QString::fromLatin1(c.shownPrepared));
}

// The exact halves are binary fractions, so nothing is lost before rounding; half-to-even would
// give 0.12 for 0.125. Near 1e15 doubles lie 0.125 apart, so 1e15 + 0.13 falls back to 1e15 +
// 0.125 and the stored value does not change. 1e-7 is not zero and shows "0", but once prepared it
// is zero and shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalCellHalves,
    ::testing::Values(HalfCase{"ExactHalf_0_125", 0.125, "0.13", 0.13, "0.13"},
                      HalfCase{"ExactHalf_0_625", 0.625, "0.63", 0.63, "0.63"},
                      HalfCase{"ExactHalf_1_125", 1.125, "1.13", 1.13, "1.13"},
                      HalfCase{"ExactHalf_Minus0_125", -0.125, "-0.13", -0.13, "-0.13"},
                      HalfCase{"ExactHalf_Minus2_625", -2.625, "-2.63", -2.63, "-2.63"},
                      HalfCase{"ExactHalf_Large", 1e15 + 0.125, "1000000000000000.13", 1e15 + 0.125,
                               "1000000000000000.13"},
                      HalfCase{"JustAbove_0_005", 0.005, "0.01", 0.01, "0.01"},
                      HalfCase{"JustBelow_1_005", 1.005, "1", 1.0, "1"},
                      HalfCase{"JustBelow_2_675", 2.675, "2.67", 2.67, "2.67"},
                      // numToStr rounds f × 100 in double precision, roundTo the exact binary value.
                      HalfCase{"JustBelow_0_015", 0.015, "0.02", 0.01, "0.01"},
                      HalfCase{"Tiny", 1e-7, "0", 0.0, ""}, HalfCase{"TinyNegative", -1e-7, "0", -0.0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST(ColumnType, CompareWithNullOrdersNoneFirst)
{
    // 99 is a result that none of the null branches gives, so seeing -1, 1 or 0 shows that the
    // null check decided, and seeing 99 for 1 and 2 shows that the callback's answer is passed
    // through.
    auto never = [] { return 99; };
    EXPECT_EQ(DataColumnType::compareWithNull(QVariant(), 5, never), -1);
    EXPECT_EQ(DataColumnType::compareWithNull(5, QVariant(), never), 1);
    EXPECT_EQ(DataColumnType::compareWithNull(QVariant(), QVariant(), never), 0);
    EXPECT_EQ(DataColumnType::compareWithNull(1, 2, never), 99);
}

TEST(ColumnType, SortKeysAndComparisonPerKind)
{
    auto i = DataColumnType::intType();
    EXPECT_EQ(i->makeCompareValue(QStringLiteral("")).toLongLong(), 0);
    // As text "10" would sort before "2"; the int type has to compare by number. The decimal check
    // below does the same with 10.5 and 9.
    EXPECT_LT(i->compare(qint64(2), qint64(10)), 0);
    auto d = DataColumnType::doubleType(2);
    EXPECT_GT(d->compare(d->makeCompareValue(QStringLiteral("10.5")), 9.0), 0);
    auto date = std::make_shared<DataColumnTypeDate>(QStringLiteral("yyyy-MM-dd"));
    // An unreadable date gives an invalid key instead of some default date.
    EXPECT_FALSE(date->makeCompareValue(QStringLiteral("nonsense")).isValid());
    EXPECT_LT(date->compare(date->makeCompareValue(QStringLiteral("2024-01-02")),
                            date->makeCompareValue(QStringLiteral("2024-01-10"))),
              0);
    // The dynamic type reports equality even for 1 and 2, so sorting by it puts no order on such
    // values.
    EXPECT_EQ(DataColumnType::dynamic()->compare(1, 2), 0);
    // 'B' is 0x42 and 'a' is 0x61, so capitals come first; a case-insensitive comparison would
    // turn this round.
    EXPECT_LT(DataColumnType::text()->compare(QStringLiteral("B"), QStringLiteral("a")), 0); // code units
}

TEST(ColumnType, DecimalLenSetterOnlyChangesCalcAndText)
{
    auto d = DataColumnType::doubleType(2);
    // Ignored by a decimal type, which keeps the length it was built with, while the calc type
    // below takes the new one.
    d->setDecimalLen(3);
    EXPECT_EQ(d->decimalLen(), 2);
    auto c = DataColumnType::calc();
    c->setDecimalLen(3);
    EXPECT_EQ(c->decimalLen(), 3);
}

TEST(ColumnType, SelectListNarrowsToContainingItemsWhenNoneMatchesExactly)
{
    auto s = DataColumnType::select(QStringLiteral("name"));
    const QList<QVariantMap> items{{{"name", "Red apple"}}, {{"name", "Green"}}, {{"name", "red wine"}}};
    // An exact match keeps the full list and only reports the index, so the other choices remain
    // on offer.
    auto exact = s->chooseItems(items, QStringLiteral("Green"));
    EXPECT_EQ(exact.selectedIndex, 1);
    EXPECT_EQ(exact.items.size(), 3);
    // No item equals "RED", so the list shrinks to those containing it in any letter case, "Red
    // apple" and "red wine", and -1 says that none is selected.
    auto narrowed = s->chooseItems(items, QStringLiteral("RED"));
    EXPECT_EQ(narrowed.selectedIndex, -1);
    EXPECT_EQ(narrowed.items.size(), 2);
    // Three items take 30 each, 90 in all. Fifty would need 1500, which does not fit in 1000 - 100
    // = 900, so the height is capped at 895.
    EXPECT_EQ(DataColumnTypeSelect::panelHeight(3, 1000, 100), 90);
    EXPECT_EQ(DataColumnTypeSelect::panelHeight(50, 1000, 100), 895);
}

TEST(DataCell, EqualValueKeepsTheCachedSortValueADifferentOneDropsIt)
{
    auto column = DataColumn::make(QStringLiteral("D"), QStringLiteral("d"), DataColumnType::date());
    auto row = DataRow::make({DataCell(QStringLiteral("d"), QStringLiteral("2024-01-02"))});
    DataCell *cell = row->cell(QStringLiteral("d"));
    // link receives raw pointers, so column and row are held by the shared locals above until the
    // test ends.
    cell->link(column.get(), row.get());
    // Asked for before the first setValue, so that there is a sort value to keep or drop. After
    // the drop, the next request derives it again from the new text, hence the year 2025.
    EXPECT_TRUE(cell->valueForSorting().isValid());
    cell->setValue(QStringLiteral("2024-01-02"));
    EXPECT_TRUE(cell->hasCachedSortValue());
    cell->setValue(QStringLiteral("2025-01-02"));
    EXPECT_FALSE(cell->hasCachedSortValue());
    EXPECT_EQ(cell->valueForSorting().toDateTime().date().year(), 2025);
}

TEST(DataCell, AValueEqualOnlyByConversionIsStored)
{
    // QVariant's == takes the text "0" for 0.0; the cell must still take the other type.
    DataCell cell(QStringLiteral("d"), QStringLiteral("0"));
    // Each value up to the last equals the one before it by conversion, so the checks look at the
    // metatype; comparing values would pass even if the cell had kept the old one.
    cell.setValue(0.0);
    EXPECT_EQ(cell.value().metaType(), QMetaType::fromType<double>());
    cell.setValue(qint64(0));
    EXPECT_EQ(cell.value().metaType(), QMetaType::fromType<qint64>());
    cell.setValue(QStringLiteral("0"));
    EXPECT_EQ(cell.value().metaType(), QMetaType::fromType<QString>());
    cell.setValue(QVariant());
    EXPECT_FALSE(cell.value().isValid());
}

TEST(DataColumn, TitleWithGroupAndPositionEquality)
{
    auto column = DataColumn::make(QStringLiteral("B"), QStringLiteral("b"), DataColumnType::text());
    EXPECT_EQ(column->titleWithGroup(), "B");
    column->group = DataColumnGroup::make(QStringLiteral("A"), {QStringLiteral("b")});
    EXPECT_EQ(column->titleWithGroup(), "A B");
    // With expandedColumn set, the group's title is left out and the column's own title stands
    // alone.
    column->group->expandedColumn = true;
    EXPECT_EQ(column->titleWithGroup(), "B");
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces. A missing row index equals another missing one but not row 0.
    EXPECT_EQ((DataGridCellPosition{std::nullopt, 1}), (DataGridCellPosition{std::nullopt, 1}));
    EXPECT_NE((DataGridCellPosition{std::nullopt, 1}), (DataGridCellPosition{0, 1}));
}
