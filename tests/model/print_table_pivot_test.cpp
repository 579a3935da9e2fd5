/*
 * Checks the two table layouts that regroup the SKU lines of a goods: sizes spread across columns,
 * and nested levels of spec, colour and size. Each test takes a ready row from pivotRow or
 * layeredRow, builds it over a small goods list and compares the printed texts, with the row flags
 * or heights where these matter. The spread layout also writes back into the goods list and the
 * row's columns, so one test inspects those after the build. In the layered layout the goods' own
 * counts steer which levels appear.
 */
#include "model/print_table_fixture.h"

namespace {

class PrintTablePivotTest : public PrintTableTest
{
protected:
    // Goods code and name, then colour, the sizes spread across, quantity and amount.
    static PrintRow pivotRow()
    {
        PrtTemplateDataRowField size = col(QStringLiteral("size_name"), QStringLiteral("横排展示"),
                                           QStringLiteral("尺码"), QStringLiteral("item_list"));
        // The name is what prints, while this id is what the sizes are keyed by; it returns as
        // "key" in the horzList checked below.
        size.pivotKey = QStringLiteral("size_id");
        PrtTemplateDataRowField qty = lineCol(QStringLiteral("qty"), QStringLiteral("数量"));
        qty.formatType = QStringLiteral("qty");
        PrtTemplateDataRowField total = lineCol(QStringLiteral("total"), QStringLiteral("金额"));
        total.formatType = QStringLiteral("total");
        return tableRow({goodsCol(QStringLiteral("code")), goodsCol(QStringLiteral("name")),
                         lineCol(QStringLiteral("color_name"), QStringLiteral("颜色")), size, qty, total},
                        TableStyle::DETAIL, false);
    }

    // Number, name, the summed quantity, amount and price; colour and size as the levels.
    static PrintRow layeredRow()
    {
        PrtTemplateDataRowField qty = lineCol(QStringLiteral("qty"));
        qty.formatType = QStringLiteral("qty");
        PrtTemplateDataRowField total = lineCol(QStringLiteral("total"));
        total.formatType = QStringLiteral("total");
        PrtTemplateDataRowField price = lineCol(QStringLiteral("price"));
        price.formatType = QStringLiteral("price");
        PrtTemplateDataRowField spec = lineCol(QStringLiteral("spec_name"));
        spec.pivotKey = QStringLiteral("spec_id");
        PrtTemplateDataRowField color = lineCol(QStringLiteral("color_name"));
        color.pivotKey = QStringLiteral("color_id");
        PrtTemplateDataRowField size = lineCol(QStringLiteral("size_name"));
        size.pivotKey = QStringLiteral("size_id");
        return tableRow({goodsCol(QStringLiteral("row_no")), goodsCol(QStringLiteral("name")), spec, color, size, qty,
                         total, price},
                        TableStyle::LEVEL, false);
    }

    // These numbers belong to the goods object, not to its lines, and have to agree with the lines
    // given beside them. Extra members supply the sums for the head row.
    static Json counts(int specs, int colors, int sizes, const Json &more = Json::object())
    {
        Json c = {{"spec_count", specs}, {"color_count", colors}, {"size_count", sizes}};
        c.update(more);
        return c;
    }

    // The result has one entry per row in print order, so a flag's position can be matched with
    // the same position in the expected texts.
    static QList<bool> flags(const QList<PrintRow> &rows, bool PrintRow::*flag)
    {
        QList<bool> out;
        for (const PrintRow &row : rows)
            out.append(row.*flag);
        return out;
    }
};

TEST_F(PrintTablePivotTest, SizesSpreadAcrossWithOneRowPerColour)
{
    PrintRow row = pivotRow();
    // The lines arrive with colours and sizes mixed. Red collects S 5, M 2 and L 3, so its row
    // ends in 10 pieces and an amount of 100.
    Json entries =
        list({goods("A1", "Shirt",
                    {sku(2, "White", 1, "S", 1, 10), sku(1, "Red", 2, "M", 2, 10), sku(1, "Red", 3, "L", 3, 10),
                     sku(2, "White", 2, "M", 4, 10), sku(1, "Red", 1, "S", 5, 10), sku(2, "White", 3, "L", 6, 10)}),
              goods("B2", "Cap", {sku(1, "Red", 2, "M", 2, 10), sku(1, "Red", 1, "S", 1, 10)})});
    const QList<PrintRow> rows = build(row, entries);
    // Cap has no L, yet its rows keep a blank third size cell, because columns are shared by the
    // whole table and Shirt needs three.
    EXPECT_EQ(texts(rows), QStringList({"A1|Shirt|颜色|S|M|L|数量|金额", "||Red|5|2|3|10|100", "||White|1|4|6|11|110",
                                        "B2|Cap|颜色|S|M||数量|金额", "||Red|1|2||3|30"}));
    EXPECT_EQ(flags(rows, &PrintRow::horzHeadRow), QList<bool>({true, false, false, true, false}));

    // The goods keep their sorted lines and their headings.
    QStringList order;
    // The build sorts the item_list in place, by colour id and then size id: Red has id 1 and
    // precedes White although White came first.
    for (const Json &line : entries[0]["item_list"])
        order.append(
            QString::fromStdString(line["color_name"].get<std::string>() + line["size_name"].get<std::string>()));
    EXPECT_EQ(order, QStringList({"RedS", "RedM", "RedL", "WhiteS", "WhiteM", "WhiteL"}));
    EXPECT_EQ(entries[1]["horzList"], Json::parse(R"([{"key":1,"value":"S"},{"key":2,"value":"M"}])"));
    // The size column now counts as three, the largest number of sizes of one goods, while its
    // neighbour still counts as one.
    EXPECT_EQ(row.row.field[3].count, 3);
    EXPECT_EQ(row.row.field[4].count, 1);
}

TEST_F(PrintTablePivotTest, GiftLinesOfAColourMakeTheirOwnRow)
{
    PrintRow row = pivotRow();
    // The gift line comes first and has the same colour and size as the next one. It must not be
    // added to it: the ordinary row shows S 2, not 3, and the gift row follows.
    Json entries = list({goods("C3", "Hat",
                               {sku(1, "Red", 1, "S", 1, 10, {{"cart_state", 1}}), sku(1, "Red", 1, "S", 2, 10),
                                sku(1, "Red", 2, "M", 1, 10)})});
    EXPECT_EQ(texts(build(row, entries)),
              QStringList({"C3|Hat|颜色|S|M|数量|金额", "||Red|2|1|3|30", "||Red|1||1|10"}));
}

TEST_F(PrintTablePivotTest, LayeredGoodsPrintGroupsAndTheirSizes)
{
    PrintRow row = layeredRow();
    Json entries = list(
        {goods("A1", "Shirt",
               {sku(1, "Red", 1, "S", 2, 10), sku(1, "Red", 2, "M", 1, 12), sku(1, "Red", 3, "L", 0, 10),
                sku(2, "White", 1, "S", 3, 10), sku(2, "White", 2, "M", 1, 10)},
               counts(1, 2, 3, {{"qty", 7}, {"total", 72}, {"price", 10}})),
         goods("B2", "Cap", {sku(0, "", 0, "", 1, 5)}, counts(1, 0, 0, {{"qty", 1}, {"total", 5}, {"price", 5}}))});
    const QList<PrintRow> rows = build(row, entries);
    // Red sums to 2 + 1 + 0 = 3 pieces and 32 in amount, and its differing prices print as a
    // range. L has quantity 0 and is left out of the detail. Groups take running numbers too, so
    // Cap is 4, not 2.
    EXPECT_EQ(texts(rows), QStringList({"1|Shirt|7|72|10", "Red|2|3|32|10~12", "Sx2，Mx1，", "White|3|4|40|10",
                                        "Sx3，Mx1，", "4|Cap|1|5|5"}));
    // Cap has no colours or sizes, so it prints as one plain row without the head flag.
    EXPECT_EQ(flags(rows, &PrintRow::levelHeadRow), QList<bool>({true, false, false, false, false, false}));
    EXPECT_EQ(flags(rows, &PrintRow::levelDetailRow), QList<bool>({false, false, true, false, true, false}));
}

TEST_F(PrintTablePivotTest, LayeredThirdLevelJoinsTheDetail)
{
    PrintRow row = layeredRow();
    Json entries = list({goods("A1", "Shirt",
                               {sku(1, "Red", 1, "S", 2, 10, {{"spec_name", "Cotton"}}),
                                sku(1, "Red", 2, "M", 1, 10, {{"spec_name", "Cotton"}}),
                                sku(2, "White", 1, "S", 3, 10, {{"spec_id", 2}, {"spec_name", "Linen"}})},
                               counts(2, 2, 2))});
    // With two specs the groups are specs, and colour joins size in the detail as "Red.S". This
    // goods carries no sums of its own, so its head row leaves them blank while the groups still
    // add up their lines.
    EXPECT_EQ(texts(build(row, entries)),
              QStringList({"1|Shirt|||", "Cotton|2|3|30|10", "Red.Sx2，Red.Mx1，", "Linen|3|3|30|10", "White.Sx3，"}));
}

TEST_F(PrintTablePivotTest, LayeredHeadRowTakesTheFirstRowHeight)
{
    for (const qint64 height : {0, 1}) {
        SCOPED_TRACE(height);
        PrintRow row = layeredRow();
        row.row.firstRowHeight = height;
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10)}, counts(1, 1, 1)),
                             goods("B2", "Cap", {sku(0, "", 0, "", 1, 5)}, counts(1, 0, 0))});
        QList<int> heights;
        for (const PrintRow &r : build(row, entries))
            heights.append(r.rowHeight);
        // The height goes to the opening row of each goods, including Cap, which has no levels;
        // the group and detail rows in between stay at 0.
        EXPECT_EQ(heights, QList<int>({int(height), 0, 0, int(height)}));
    }
}

} // namespace
