/*
 * Checks how column settings become JSON, rest in Prefs and come back. Writers turn a column into
 * an entry, a record maps field names to entries, and readers apply an entry to an existing column
 * or build a new one from it. The column order is kept apart, as comma-separated text under a
 * second key. Damaged input gets much of the attention: a bad value is passed over while usable
 * ones beside it still count.
 */
#include "widgets/grid/form_grid_layout.h"

#include "util/prefs.h"

#include <gtest/gtest.h>

namespace {

namespace layout = form_grid_layout;

const QString kKey = QStringLiteral("form_grid_layout_test");

// Keys come out in the object's own order, so a comparison checks sequence as well as presence. A
// Json that sorted its members would fail it.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

class FormGridLayoutTest : public ::testing::Test
{
protected:
    // Prefs outlives a test, so an entry left by an interrupted run would spoil the reads that
    // expect nothing stored.
    void SetUp() override { layout::removeLayout(kKey); }
    void TearDown() override { layout::removeLayout(kKey); }
};

TEST_F(FormGridLayoutTest, WritersPutTheirKeysInOrderAndTheWidthKeepsItsFraction)
{
    auto column = DataColumn::make(QStringLiteral("金额"), QStringLiteral("total"), DataColumnType::calc(3));
    column->width = 120;
    column->textAlign = DataColumnTextAlign::Right;
    column->frozen = DataColumnFrozen::End;
    column->showTotal = true;
    column->calcList = {CalcListItem{QStringLiteral("qty"), CalcListType::Value, QStringLiteral("数量")},
                        CalcListItem{QString(), CalcListType::Sign, QStringLiteral("*")}};

    const std::vector<std::string> six{"align", "width", "hide", "print", "frozen", "title"};
    EXPECT_EQ(keysOf(layout::shortEntry(*column)), six);
    std::vector<std::string> full = six;
    full.insert(full.end(), {"decimal_len", "show_total", "calc_list"});
    EXPECT_EQ(keysOf(layout::fullEntry(*column)), full);
    std::vector<std::string> appended = six;
    // An added column's entry also names its field. appendedColumn() gives null without that
    // member, so leaving it out would lose the column when read back.
    appended.insert(appended.end(), {"field", "decimal_len", "show_total", "calc_list"});
    EXPECT_EQ(keysOf(layout::appendedEntry(*column)), appended);

    const Json entry = layout::fullEntry(*column);
    // Enums are stored as numbers, which makes these values part of the saved format: renumbering
    // Right, End or Sign would change what saved layouts mean.
    EXPECT_EQ(entry["align"], 3);
    EXPECT_EQ(entry["frozen"], 2);
    EXPECT_EQ(entry["decimal_len"], 3);
    EXPECT_EQ(entry["calc_list"].size(), 2u);
    EXPECT_EQ(entry["calc_list"][1]["type"], 1);

    Json record = Json::object();
    record["total"] = entry;
    layout::storeRecord(kKey, record);
    const QString stored = Prefs::getInstance().getString(kKey).value_or(QString());
    // The raw text is searched because a parsed 120 equals 120.0, so comparing the records below
    // would not notice a lost fraction.
    EXPECT_TRUE(stored.contains(QStringLiteral("\"width\":120.0"))) << stored.toStdString();
    EXPECT_EQ(layout::readRecord(kKey), record);
}

TEST_F(FormGridLayoutTest, DecimalsComeFromCalculatedDecimalAndTextTypesOnly)
{
    struct Case
    {
        const char *name;
        DataColumnTypePtr type;
        int decimals;
    };
    const Case cases[] = {
        {"calc", DataColumnType::calc(3), 3},      {"double", DataColumnType::doubleType(4), 4},
        {"text", DataColumnType::text(1), 1},      {"int", DataColumnType::intType(), 0},
        {"dynamic", DataColumnType::dynamic(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout::columnDecimals(DataColumn(QStringLiteral("t"), QStringLiteral("f"), c.type)), c.decimals);
    }
}

TEST_F(FormGridLayoutTest, RecordThatIsMissingOrNoObjectReadsEmptyAndUnknownMembersSurvive)
{
    // Nothing stored, text that does not parse and a valid array end alike in an empty object.
    EXPECT_EQ(layout::readRecord(kKey), Json::object());
    Prefs::getInstance().putString(kKey, QStringLiteral("not json"));
    EXPECT_EQ(layout::readRecord(kKey), Json::object());
    layout::storeRecord(kKey, Json::array({1, 2}));
    EXPECT_EQ(layout::readRecord(kKey), Json::object());

    // "later_member" holds no column settings, yet it must come back whole, and still ahead of "a"
    // as written.
    const Json record = Json::parse(R"({"later_member":{"x":[1,2.5]},"a":{"title":"A"}})");
    layout::storeRecord(kKey, record);
    EXPECT_EQ(keysOf(layout::readRecord(kKey)), (std::vector<std::string>{"later_member", "a"}));
    EXPECT_EQ(layout::readRecord(kKey), record);
}

TEST_F(FormGridLayoutTest, EntryAppliesItsValuesAndPassesOverBadOnes)
{
    struct Case
    {
        const char *name;
        const char *entry;
        DataColumnTypePtr type;
        QString title;
        bool hide, print;
        double width;
        // Positions must be integers within the enum: 5, -1 and the real 1.0 are refused, as is
        // 18446744073709551615, which would wrap to -1 in a signed 64-bit number.
        DataColumnFrozen frozen;
        DataColumnTextAlign align;
        bool showTotal;
        // Decimals depend on the total: decimal_len counts once show_total is true or null.
        // Starting from 5, a missing or null length then gives 0, while -1 leaves 5. With
        // "show_total":"yes" unusable, the 2 beside it is ignored too. A doubleType(5) stays at 5
        // even when the entry says 1.
        int decimals;
    };
    using F = DataColumnFrozen;
    using A = DataColumnTextAlign;
    // The column starts as: title "原", shown, printed, 200 wide, not frozen, at the start, no
    // total, 5 decimals (where its type has decimals).
    const Case cases[] = {
        {"all values",
         R"({"align":2,"width":88.5,"hide":true,"print":false,"frozen":1,"title":"新","show_total":true,"decimal_len":3})",
         DataColumnType::calc(5), "新", true, false, 88.5, F::Start, A::Center, true, 3},
        {"total without decimals sets 0", R"({"show_total":true})", DataColumnType::text(5), "原", false, true, 200,
         F::None, A::Start, true, 0},
        {"null total is false", R"({"show_total":null,"decimal_len":null})", DataColumnType::calc(5), "原", false, true,
         200, F::None, A::Start, false, 0},
        {"decimals without total are not read", R"({"decimal_len":1})", DataColumnType::calc(5), "原", false, true, 200,
         F::None, A::Start, false, 5},
        {"decimal type keeps its decimals", R"({"show_total":true,"decimal_len":1})", DataColumnType::doubleType(5),
         "原", false, true, 200, F::None, A::Start, true, 5},
        {"bad values leave the settings",
         R"({"align":5,"width":"wide","hide":1,"print":"no","frozen":-1,"title":7,"show_total":"yes","decimal_len":2})",
         DataColumnType::calc(5), "原", false, true, 200, F::None, A::Start, false, 5},
        {"reals and huge integers are no positions", R"({"align":1.0,"frozen":18446744073709551615,"width":-3})",
         DataColumnType::calc(5), "原", false, true, 200, F::None, A::Start, false, 5},
        {"decimals out of range", R"({"show_total":true,"decimal_len":-1})", DataColumnType::calc(5), "原", false, true,
         200, F::None, A::Start, true, 5},
        {"no object", R"([1,2])", DataColumnType::calc(5), "原", false, true, 200, F::None, A::Start, false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataColumn column(QStringLiteral("原"), QStringLiteral("f"), c.type);
        layout::applyEntry(column, Json::parse(c.entry));
        EXPECT_EQ(column.title, c.title);
        EXPECT_EQ(column.hide, c.hide);
        EXPECT_EQ(column.print, c.print);
        EXPECT_EQ(column.width, c.width);
        EXPECT_EQ(column.frozen, c.frozen);
        EXPECT_EQ(column.textAlign, c.align);
        // One "align" sets cells and title together here, unlike appendedColumn(), which leaves
        // the title at Start.
        EXPECT_EQ(column.titleTextAlign, c.align);
        EXPECT_EQ(column.showTotal, c.showTotal);
        EXPECT_EQ(column.type->decimalLen(), c.decimals);
    }
}

TEST_F(FormGridLayoutTest, AddedColumnIsCalculatedNeverFrozenAndRefusesAnUnreadableFormula)
{
    // "frozen":1 would mean Start in applyEntry(), but an added column comes out unfrozen. The
    // null total gives false, and the one decimal is still read.
    const Json object = Json::parse(
        R"({"align":3,"width":90.0,"hide":false,"print":true,"frozen":1,"title":"毛利","field":"data_column_field_calc_1",
            "decimal_len":1,"show_total":null,"calc_list":[{"field":"a","type":0,"val":"A"},{"field":"","type":1,"val":"+"}]})");
    const DataColumnPtr column = layout::appendedColumn(object);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->field, "data_column_field_calc_1");
    EXPECT_EQ(column->title, "毛利");
    EXPECT_TRUE(column->type->isCalc());
    EXPECT_EQ(column->type->decimalLen(), 1);
    EXPECT_EQ(column->textAlign, DataColumnTextAlign::Right);
    EXPECT_EQ(column->titleTextAlign, DataColumnTextAlign::Start);
    EXPECT_EQ(column->frozen, DataColumnFrozen::None);
    EXPECT_EQ(column->width, 90.0);
    EXPECT_FALSE(column->showTotal);
    ASSERT_EQ(column->calcList.size(), 2);
    EXPECT_EQ(column->calcList[1].val, QVariant(QStringLiteral("+")));

    // Type 2 is unreadable, and that one item empties the whole formula, including the good first
    // operand. The column itself is still made.
    Json badItem = object;
    badItem["calc_list"][1]["type"] = 2;
    EXPECT_TRUE(layout::appendedColumn(badItem)->calcList.isEmpty());
    Json noField = object;
    noField.erase("field");
    EXPECT_EQ(layout::appendedColumn(noField), nullptr);
    EXPECT_EQ(layout::appendedColumn(Json("x")), nullptr);
}

TEST_F(FormGridLayoutTest, OrderReadsPositionsOnceAndRemovingTheLayoutDropsBothEntries)
{
    struct Case
    {
        const char *text;
        std::vector<int> positions;
    };
    // "1,x,1,-3,2" gives 1, then 0 for the unreadable x; the second 1 is dropped as a repeat and
    // -3 as negative, leaving 1, 0, 2. Empty text gives no position, rather than a single 0.
    const Case cases[] = {
        {"2,0", {2, 0}},
        {"1,x,1,-3,2", {1, 0, 2}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Prefs::getInstance().putString(layout::orderKey(kKey), QString::fromUtf8(c.text));
        EXPECT_EQ(layout::readOrder(kKey), c.positions);
    }
    layout::storeOrder(kKey, {0, 1, 2, 5, 3, 4});
    // The suffix is spelled out instead of calling orderKey(), so a change to it is noticed;
    // FormGridFixture clears its saved order under the same one.
    EXPECT_EQ(Prefs::getInstance().getString(kKey + "_sort"), QStringLiteral("0,1,2,5,3,4"));
    // Both entries have to exist before the removal, or the checks below would pass without it
    // doing anything.
    layout::storeRecord(kKey, Json::object({{"a", Json::object()}}));
    layout::removeLayout(kKey);
    EXPECT_FALSE(Prefs::getInstance().getString(kKey).has_value());
    EXPECT_FALSE(Prefs::getInstance().getString(kKey + "_sort").has_value());
    EXPECT_TRUE(layout::readOrder(kKey).empty());
}

} // namespace
