/*
 * Checks, as one table, what an input filter keeps of a text typed or pasted into a number cell.
 * Each row pairs a filter with a text and the part of it that must remain; the single
 * parameterised test applies the filter and compares, and the row's name becomes the test's name.
 * The small factory functions give the decimal filters that several rows share.
 */
#include "widgets/grid/data_grid/helper/data_input_filter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase
{
    // Used as the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores; googletest rejects spaces and punctuation.
    const char *name;
    DataInputFilter filter;
    QString text;
    // The whole result of apply(), not only its first match; an empty string means that the text
    // is refused entirely.
    QString kept;
};

DataInputFilter twoDecimals()
{
    return DataInputFilter::decimal(QStringLiteral("."), 2, false);
}
// Allowing negatives changes more than the sign. This filter goes on after a character it drops,
// so "1-2" gives "12", whereas the filter without negatives ends at the first mismatch and turns
// "1.2.3" into "1.2".
DataInputFilter twoDecimalsNegative()
{
    return DataInputFilter::decimal(QStringLiteral("."), 2, true);
}
DataInputFilter commaTwoDecimals()
{
    return DataInputFilter::decimal(QStringLiteral(","), 2, false);
}

class DataInputFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DataInputFilterTest, KeepsTheMatchesInOrderAndDropsTheRest)
{
    const FilterCase &c = GetParam();
    // The pattern is printed on failure because the row's name alone does not show which
    // expression the filter was built with.
    EXPECT_EQ(c.filter.apply(c.text), c.kept) << "pattern " << c.filter.pattern().toStdString();
}

// The rows cover half-typed input too: "12." keeps its point, since a filter that refused it would
// stop the user before the first decimal. The separator is literal, so the comma filter cuts
// "12.5" to "12".
INSTANTIATE_TEST_SUITE_P(
    Table, DataInputFilterTest,
    ::testing::Values(FilterCase{"IntegerCutsAtTheFirstNonDigit", DataInputFilter::integer(), "12a3", "12"},
                      FilterCase{"IntegerRefusesALoneMinus", DataInputFilter::integer(), "-", ""},
                      FilterCase{"IntegerKeepsOneLeadingMinus", DataInputFilter::integer(), "-5", "-5"},
                      FilterCase{"IntegerRefusesADoubledMinus", DataInputFilter::integer(), "--5", ""},
                      FilterCase{"IntegerRefusesTextThatStartsWithALetter", DataInputFilter::integer(), "a5", ""},
                      FilterCase{"IntegerDropsADecimalPart", DataInputFilter::integer(), "12.7", "12"},
                      FilterCase{"DecimalCutsToItsDecimals", twoDecimals(), "12.345", "12.34"},
                      FilterCase{"DecimalKeepsOnePoint", twoDecimals(), "1.2.3", "1.2"},
                      FilterCase{"DecimalWithoutNegativesRefusesAMinus", twoDecimals(), "-5", ""},
                      FilterCase{"DecimalNeedsADigitBeforeThePoint", twoDecimals(), ".5", ""},
                      FilterCase{"DecimalKeepsATrailingPoint", twoDecimals(), "12.", "12."},
                      FilterCase{"NegativeDecimalKeepsEveryRunOfDigits", twoDecimalsNegative(), "-12.345", "-12.345"},
                      FilterCase{"NegativeDecimalDropsAMinusInside", twoDecimalsNegative(), "1-2", "12"},
                      FilterCase{"NegativeDecimalKeepsOneOfADoubledMinus", twoDecimalsNegative(), "--1", "-1"},
                      FilterCase{"NegativeDecimalKeepsALoneMinus", twoDecimalsNegative(), "-", "-"},
                      FilterCase{"CommaDecimalKeepsItsComma", commaTwoDecimals(), "12,5", "12,5"},
                      FilterCase{"CommaDecimalCutsAtAPoint", commaTwoDecimals(), "12.5", "12"},
                      FilterCase{"NoDecimalsKeepsTheWholeNumber",
                                 DataInputFilter::decimal(QStringLiteral("."), 0, false), "12.5", "12."},
                      FilterCase{"FourDecimals", DataInputFilter::decimal(QStringLiteral("."), 4, false), "0.123456",
                                 "0.1234"}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

} // namespace
