/*
 * Evaluates small formulas through FormGridController::getCalcColumnValue and compares the text it
 * answers. A formula written as a string is split into calc list items, put on a column of the
 * type under test and computed against a row built from a map of cells. Both tests hold a
 * FirmConfigScope while they evaluate, because the result depends on the number settings: the same
 * cell 5 reads "5" in one test and "5.00" in the other.
 */
#include "util/firm_config_scope.h"
#include "widgets/grid/form_grid_controller.h"

#include <gtest/gtest.h>

namespace {

// "2 + 3 * 4": operators are items of their own, "$a" reads the cell of field a, anything else
// is a typed constant (a text, as the editor stores it).
QList<CalcListItem> formula(const QString &text)
{
    QList<CalcListItem> items;
    // Operators need spaces around them: "2+3" would arrive as one typed constant. Skipping empty
    // parts makes an empty text give an empty list.
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The length is checked because contains() looks for a substring, so "+-" would pass as an
        // operator without it. "-2" has two characters and stays a value.
        if (token.size() == 1 && QStringLiteral("+-*/").contains(token))
            items.append(CalcListItem{QString(), CalcListType::Sign, token});
        else if (token.startsWith(QLatin1Char('$')))
            items.append(CalcListItem{token.mid(1), CalcListType::Value, token.mid(1).toUpper()});
        else
            items.append(CalcListItem{QString(), CalcListType::Value, token});
    }
    return items;
}

DataRowPtr rowOf(const QVariantMap &cells)
{
    std::vector<DataCell> out;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        out.emplace_back(it.key(), it.value());
    return DataRow::make(std::move(out));
}

QString evaluate(const QString &text, DataColumnTypePtr type, const QVariantMap &cells = {})
{
    DataColumn column(QStringLiteral("计算"), QStringLiteral("calc"), std::move(type));
    column.calcList = formula(text);
    return FormGridController().getCalcColumnValue(column, *rowOf(cells));
}

TEST(FormGridCalcTest, EvaluatesLeftToRightRoundingEachStepAndJoinsTexts)
{
    FirmConfigScope firm{numberConfig(0, false, 2)};
    struct Case
    {
        const char *name;
        const char *formula;
        DataColumnTypePtr type;
        QVariantMap cells;
        const char *expected;
    };
    const QVariantMap texts{{"a", "abc"}, {"b", "xyz"}, {"g", "1,234.5"}, {"t", "12.5"},
                            {"n", 5},     {"z", 3},     {"flag", true},   {"e", ""}};
    // Worked steps: 2 + 3 = 5, then 5 * 4 = 20. 10 / 3 is rounded to 3.33 before it is multiplied,
    // giving 9.99 and not 10. Without decimals 7 / 2 becomes 4, then 8. In "$a * 2 + 3" the text
    // is kept, 2 + 3 gives 5, and both are joined to "abc5".
    const Case cases[] = {
        {"no precedence", "2 + 3 * 4", DataColumnType::calc(2), {}, "20"},
        {"each step rounded at two decimals", "10 / 3 * 3", DataColumnType::calc(2), {}, "9.99"},
        {"each step rounded at none", "7 / 2 * 2", DataColumnType::calc(0), {}, "8"},
        {"division by zero is 0, shown empty", "1 / 0", DataColumnType::calc(2), {}, ""},
        {"texts are joined", "$a + $b", DataColumnType::calc(2), texts, "abcxyz"},
        {"grouping separator is no number", "$g + 1", DataColumnType::calc(2), texts, "1,234.51"},
        {"a plain numeric text is a number", "$t * 2", DataColumnType::calc(2), texts, "25"},
        {"a missing cell counts 0", "$missing + 7", DataColumnType::calc(2), texts, "7"},
        {"one number operand is formatted", "$n", DataColumnType::calc(2), texts, "5"},
        {"one typed constant is shown as typed", "3.50", DataColumnType::calc(2), {}, "3.50"},
        {"a text stops its operator, the rest is computed", "$a * 2 + 3", DataColumnType::calc(2), texts, "abc5"},
        {"an empty text is no number", "$e + $a", DataColumnType::calc(2), texts, "abc"},
        {"zero in an integer column", "$z - $z", DataColumnType::intType(), texts, "0"},
        {"zero in a calculated column", "$z - $z", DataColumnType::calc(2), texts, ""},
        {"operator last", "2 +", DataColumnType::calc(2), {}, ""},
        {"operator first", "+ 2", DataColumnType::calc(2), {}, ""},
        {"empty formula", "", DataColumnType::calc(2), {}, ""},
        {"a truth value is no operand", "$flag + 1", DataColumnType::calc(2), texts, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(evaluate(QString::fromUtf8(c.formula), c.type, c.cells), QString::fromUtf8(c.expected));
    }
}

TEST(FormGridCalcTest, ZeroPaddingWritesAllDecimalsAndTheFormulaStaysAsItWas)
{
    FirmConfigScope firm{numberConfig(0, true, 2)};
    DataColumn column(QStringLiteral("计算"), QStringLiteral("calc"), DataColumnType::calc(2));
    column.calcList = formula(QStringLiteral("$n / 4"));
    const QList<CalcListItem> before = column.calcList;
    const DataRowPtr row = rowOf({{"n", 5}});
    EXPECT_EQ(FormGridController().getCalcColumnValue(column, *row), QStringLiteral("1.25"));
    // 1.25 fills both decimals by itself, so it takes a whole number to show the padding.
    column.calcList = formula(QStringLiteral("$n"));
    EXPECT_EQ(FormGridController().getCalcColumnValue(column, *row), QStringLiteral("5.00"));
    // The single operand replaced the formula, so it is built again before comparing with the
    // copy. The value is dropped because here the list itself is checked.
    column.calcList = formula(QStringLiteral("$n / 4"));
    (void)FormGridController().getCalcColumnValue(column, *row);
    EXPECT_EQ(column.calcList, before);
}

} // namespace
