/*
 * Checks the print table builder column by column and style by style: titles, repeated values,
 * batch splitting, remarks on their own line, gathered values, gift marks, composite patterns,
 * wrapping, malformed data and photos. Most tests loop over a table of named cases, build a fresh
 * row and goods list for each, and compare the printed texts. The summary style gives one row per
 * goods and joins its line values, while the detail style gives one row per line. The photo test
 * adds a local picture host to the same helpers.
 */
#include "model/print_table_fixture.h"

#include "network/http_fixture.h"
#include "services/image_utils.h"

#include <QBuffer>
#include <QImage>

namespace {

TEST_F(PrintTableTest, NoColumnsGiveNoRows)
{
    // A column is planted in the shared model first, so that the last check shows the build
    // emptying the list and not merely finding it empty.
    model().tableFields = {goodsCol(QStringLiteral("code"))};
    PrintRow row = tableRow({}, TableStyle::TOTAL, false);
    Json entries = list({goods("A1", "Shirt")});
    EXPECT_TRUE(build(row, entries).isEmpty());
    EXPECT_TRUE(model().tableRows.isEmpty());
    EXPECT_TRUE(model().tableFields.isEmpty());
}

TEST_F(PrintTableTest, TitleRowByHideFlagStyleAndData)
{
    // A title row needs the hide flag to be present and false; an absent flag hides like true.
    // Spread and layered tables drop the title even then, since their goods carry their own
    // headings, but an empty list brings it back for both.
    const struct
    {
        const char *name;
        std::optional<bool> hide;
        std::optional<TableStyle> style;
        bool pivot;
        bool empty;
        QStringList expected;
    } cases[] = {
        {"AbsentHides", std::nullopt, TableStyle::TOTAL, false, false, {"A1|Shirt"}},
        {"TrueHides", true, TableStyle::TOTAL, false, false, {"A1|Shirt"}},
        {"SummaryShows", false, TableStyle::TOTAL, false, false, {"货号|品名", "A1|Shirt"}},
        {"DetailShows", false, TableStyle::DETAIL, false, false, {"货号|品名", "A1|Shirt"}},
        {"MissingStyleHides", false, std::nullopt, false, false, {"A1|Shirt"}},
        {"LayeredHides", false, TableStyle::LEVEL, false, false, {"A1|Shirt"}},
        {"PivotHides", false, TableStyle::DETAIL, true, false, {"A1|Shirt|S", "||2"}},
        {"EmptyListShowsLayered", false, TableStyle::LEVEL, false, true, {"货号|品名"}},
        {"EmptyListShowsPivot", false, TableStyle::DETAIL, true, true, {"货号|品名|尺码"}},
        {"EmptyListAbsentHides", std::nullopt, TableStyle::TOTAL, false, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PrtTemplateDataRowField> fields{goodsCol(QStringLiteral("code"), QStringLiteral("货号")),
                                              goodsCol(QStringLiteral("name"), QStringLiteral("品名"))};
        // With the size column added, the goods row doubles as the heading "A1|Shirt|S", and the
        // quantity 2 stands under S although there is no quantity column.
        if (c.pivot) {
            PrtTemplateDataRowField size = col(QStringLiteral("size_name"), QStringLiteral("横排展示"),
                                               QStringLiteral("尺码"), QStringLiteral("item_list"));
            size.pivotKey = QStringLiteral("size_id");
            fields.append(size);
        }
        PrintRow row = tableRow(fields, c.style, c.hide);
        Json entries = c.empty ? Json::array() : list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10)})});
        EXPECT_EQ(texts(build(row, entries)), c.expected);
    }
}

TEST_F(PrintTableTest, ColumnsTakeTheirOtherKeyAndTitle)
{
    PrtTemplateDataRowField name = goodsCol(QStringLiteral("name"), QStringLiteral("品名"));
    // The second key and title take the place of the first ones, so the cell reads "Linen shirt"
    // from goods_name and not "Shirt" from name.
    name.exKey = QStringLiteral("goods_name");
    name.exValue = QStringLiteral("Product");
    PrintRow row = tableRow({name}, TableStyle::TOTAL, false);
    Json entries = list({goods("A1", "Shirt", {}, {{"goods_name", "Linen shirt"}})});
    EXPECT_EQ(texts(build(row, entries)), QStringList({"Product", "Linen shirt"}));
    ASSERT_EQ(row.row.field.size(), 1);
    // The replacement is written into the row that was passed in, and the model's tableFields hold
    // the same resolved key.
    EXPECT_EQ(row.row.field[0].key, "goods_name");
    EXPECT_EQ(row.row.field[0].title, "Product");
    EXPECT_EQ(row.row.field[0].count, 1);
    ASSERT_EQ(model().tableFields.size(), 1);
    EXPECT_EQ(model().tableFields[0].key, "goods_name");
}

TEST_F(PrintTableTest, DetailRepeatsGoodsValuesAndNumbersOnlyWhenAsked)
{
    // The repeat setting changes the numbering as well as the values. With 0 the number counts
    // goods, so White has none and Cap is 2; with 1 it counts printed lines, so White is 2 and Cap
    // is 3.
    const struct
    {
        const char *name;
        qint64 repeat;
        QStringList expected;
    } cases[] = {
        {"FirstLineOnly", 0, {"1|A1|Shirt|Red|2", "|||White|3", "2|B2|Cap|Blue|1"}},
        {"EveryLine", 1, {"1|A1|Shirt|Red|2", "2|A1|Shirt|White|3", "3|B2|Cap|Blue|1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField qty = lineCol(QStringLiteral("qty"));
        qty.formatType = QStringLiteral("qty");
        PrintRow row = tableRow({goodsCol(QStringLiteral("row_no")), goodsCol(QStringLiteral("code")),
                                 goodsCol(QStringLiteral("name")), lineCol(QStringLiteral("color_name")), qty},
                                TableStyle::DETAIL);
        row.row.rowTableShowRepeat = c.repeat;
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10), sku(2, "White", 1, "S", 3, 10)}),
                             goods("B2", "Cap", {sku(3, "Blue", 0, "", 1, 5)})});
        EXPECT_EQ(texts(build(row, entries)), c.expected);
    }
}

TEST_F(PrintTableTest, LineOfSeveralBatchesPrintsOneRowPerBatch)
{
    // The first line holds 6 pieces in batches of 1, 2 and 3. Each batch row works out its own
    // amounts from the unit prices: B2 gives 2 x 10 = 20 and 2 x 8 = 16. The line with a single
    // batch stays one row.
    const struct
    {
        const char *name;
        bool masked;
        QStringList expected;
    } cases[] = {
        {"Amounts",
         false,
         {"A1|B1|2026-01-01|2027-01-01|1|1|10|8", "|B2|||2|2|20|16", "|B3|||3|3|30|24", "|C1|||5|5|50|40"}},
        {"MaskedAmountsStayMasked",
         true,
         {"A1|B1|2026-01-01|2027-01-01|1|1|**|**", "|B2|||2|2|**|**", "|B3|||3|3|**|**", "|C1|||5|5|**|**"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PrtTemplateDataRowField> fields{goodsCol(QStringLiteral("code"))};
        for (const char *key : {"batch_code", "batch_date", "exp_date", "qty", "batch_qty", "total", "cart_total"}) {
            PrtTemplateDataRowField f = lineCol(QString::fromLatin1(key));
            if (QByteArray(key).contains("qty"))
                f.formatType = QStringLiteral("qty");
            if (QByteArray(key).contains("total"))
                f.formatType = QStringLiteral("total");
            fields.append(f);
        }
        PrintRow row = tableRow(fields, TableStyle::DETAIL);
        // Masked prices are strings, not numbers, so no product can be formed from them; the mask
        // has to pass through to every batch row.
        const Json price = c.masked ? Json("**") : Json(10);
        const Json cartPrice = c.masked ? Json("**") : Json(8);
        const auto amount = [&](double v) { return c.masked ? Json("**") : Json(v); };
        // The amounts 60 and 48 belong to the whole line. If they were copied unchanged, each of
        // the three batch rows would show them.
        Json three = {{"auto_id", 11},
                      {"qty", 6},
                      {"price", price},
                      {"cart_price", cartPrice},
                      {"total", amount(60)},
                      {"cart_total", amount(48)},
                      {"batchs",
                       {{{"code", "B1"}, {"batch_date", "2026-01-01"}, {"exp_date", "2027-01-01"}, {"qty", 1}},
                        {{"code", "B2"}, {"qty", 2}},
                        {{"code", "B3"}, {"qty", 3}}}}};
        Json one = {{"auto_id", 12},
                    {"qty", 5},
                    {"batch_qty", 5},
                    {"batch_code", "C1"},
                    {"price", price},
                    {"cart_price", cartPrice},
                    {"total", amount(50)},
                    {"cart_total", amount(40)},
                    {"batchs", {{{"code", "C1"}, {"qty", 5}}}}};
        Json entries = list({goods("A1", "Shirt", {three, one})});
        EXPECT_EQ(texts(build(row, entries)), c.expected);
        // Three batch copies plus the untouched second line make four entries, so the caller's
        // list is different after the build.
        EXPECT_EQ(entries[0]["item_list"].size(), 4u) << "the copies replace the line in the goods' own list";
        // The build has to be repeatable on the list it has already changed: a copy must not be
        // split again or lose its batch values.
        EXPECT_EQ(texts(build(row, entries)), c.expected) << "a second build over the same data";
    }
}

TEST_F(PrintTableTest, OwnLineAboveAndBelowTheGoods)
{
    // Expand puts the remark above the goods as bare text, and bottom puts it below with its title
    // in front. In both cases the column keeps an empty cell in the goods row, and an empty remark
    // adds no row. In the detail style the remark appears once per goods, before the first line or
    // after the last.
    const struct
    {
        const char *name;
        TableStyle style;
        WrapType wrap;
        const char *remark;
        bool title;
        QStringList expected;
    } cases[] = {
        {"SummaryAbove", TableStyle::TOTAL, WrapType::expand, "Fragile", false, {"Fragile", "A1|Shirt||Red,White"}},
        {"SummaryEmptyStays", TableStyle::TOTAL, WrapType::expand, "", false, {"A1|Shirt||Red,White"}},
        {"SummaryBelow",
         TableStyle::TOTAL,
         WrapType::bottom,
         "Fragile",
         false,
         {"A1|Shirt||Red,White", "备注：Fragile"}},
        {"SummaryEmptyAddsNothing", TableStyle::TOTAL, WrapType::bottom, "", false, {"A1|Shirt||Red,White"}},
        {"BelowHasNoTitle",
         TableStyle::TOTAL,
         WrapType::bottom,
         "Fragile",
         true,
         {"货号|品名||颜色", "A1|Shirt||Red,White", "备注：Fragile"}},
        {"DetailAboveFirstLine",
         TableStyle::DETAIL,
         WrapType::expand,
         "Fragile",
         false,
         {"Fragile", "A1|Shirt||Red", "|||White"}},
        {"DetailBelowLastLine",
         TableStyle::DETAIL,
         WrapType::bottom,
         "Fragile",
         false,
         {"A1|Shirt||Red", "|||White", "备注：Fragile"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField remark = goodsCol(QStringLiteral("remark"), QStringLiteral("备注"));
        remark.wrap = qint64(c.wrap);
        PrintRow row = tableRow({goodsCol(QStringLiteral("code"), QStringLiteral("货号")),
                                 goodsCol(QStringLiteral("name"), QStringLiteral("品名")), remark,
                                 lineCol(QStringLiteral("color_name"), QStringLiteral("颜色"))},
                                c.style, !c.title);
        // The two lines give "Red,White" in the summary style and two rows in the detail style,
        // which shows on which side of the group the remark lands.
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10), sku(2, "White", 1, "S", 3, 10)},
                                   {{"remark", c.remark}})});
        EXPECT_EQ(texts(build(row, entries)), c.expected);
    }
}

TEST_F(PrintTableTest, SummaryGathersLineValues)
{
    PrtTemplateDataRowField serials = lineCol(QStringLiteral("serials"));
    // This setting makes the arrays of the lines run together into one list: s1 and s2 from the
    // first line, s3 from the second.
    serials.pivotKey = QStringLiteral("join");
    PrintRow row =
        tableRow({goodsCol(QStringLiteral("code")), lineCol(QStringLiteral("color_name")), serials}, TableStyle::TOTAL);
    Json red = sku(1, "Red", 1, "S", 1, 10, {{"serials", {"s1", "s2"}}});
    Json redAgain = sku(1, "Red", 2, "M", 1, 10, {{"serials", {"s3"}}});
    Json unnamed = sku(3, "", 1, "S", 1, 10);
    // The key is removed, not just blank. The two such lines each add an empty item, so Red and
    // two blanks join as "Red,,".
    unnamed.erase("color_name");
    Json unnamedToo = unnamed;
    Json entries = list({goods("A1", "Shirt", {red, redAgain, unnamed, unnamedToo})});
    // Each colour once, a missing one empty each time; the lists of serials end to end.
    EXPECT_EQ(texts(build(row, entries)), QStringList({"A1|Red,,|s1,s2,s3"}));
}

TEST_F(PrintTableTest, GiftAndReturnMarkTheFirstCellAfterTheNumber)
{
    const struct
    {
        const char *name;
        TableStyle style;
        int goodsState;
        int lineState;
        const char *expected;
    } cases[] = {
        {"SummaryGift", TableStyle::TOTAL, 1, 0, "1|A1（赠）|Shirt|Red"},
        {"SummaryReturn", TableStyle::TOTAL, 2, 0, "1|A1（退）|Shirt|Red"},
        {"SummaryNone", TableStyle::TOTAL, 0, 1, "1|A1|Shirt|Red"},
        {"DetailGiftLine", TableStyle::DETAIL, 0, 1, "1|A1（赠）|Shirt|Red"},
        {"DetailReturnLine", TableStyle::DETAIL, 1, 2, "1|A1（退）|Shirt|Red"},
        {"DetailNone", TableStyle::DETAIL, 1, 0, "1|A1|Shirt|Red"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The number column comes first and stays unmarked, so the mark lands on the code. It is
        // added to the printed text only.
        PrintRow row = tableRow({goodsCol(QStringLiteral("row_no")), goodsCol(QStringLiteral("code")),
                                 goodsCol(QStringLiteral("name")), lineCol(QStringLiteral("color_name"))},
                                c.style);
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10, {{"cart_state", c.lineState}})},
                                   {{"cart_state", c.goodsState}})});
        EXPECT_EQ(texts(build(row, entries)), QStringList({c.expected}));
    }
}

TEST_F(PrintTableTest, CompositeColumnFillsItsPattern)
{
    // The keys are split at the comma, and each {n} takes the value of the nth key counted from
    // zero. A placeholder may occur more than once or out of order. Without a sub-entity the
    // values come from the goods, otherwise from each line.
    const struct
    {
        const char *name;
        TableStyle style;
        const char *keys;
        const char *pattern;
        const char *subEntity;
        QStringList expected;
    } cases[] = {
        {"GoodsCodeAndName", TableStyle::TOTAL, "code,name", "{0}-{1}", "", {"A1-Shirt"}},
        {"RepeatedPlaceholder", TableStyle::TOTAL, "code,name", "{1} ({0}, {1})", "", {"Shirt (A1, Shirt)"}},
        {"EachLineInDetail", TableStyle::DETAIL, "color_name,size_name", "{0}/{1}", "item_list", {"Red/S", "White/M"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField f =
            col(QString::fromUtf8(c.keys), QStringLiteral("组合展示"), {}, QString::fromUtf8(c.subEntity));
        f.pivotKey = QString::fromUtf8(c.pattern);
        PrintRow row = tableRow({f}, c.style);
        row.row.rowTableShowRepeat = 1;
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 2, 10), sku(2, "White", 2, "M", 3, 10)})});
        EXPECT_EQ(texts(build(row, entries)), c.expected);
    }
}

TEST_F(PrintTableTest, ContinuationLinesStandDirectlyUnderTheirRow)
{
    // Two equal columns share 24 units, 12 each, and a Chinese character takes two units, so six
    // fit on a line. The 15-character name therefore breaks into 6, 6 and 3. The fixture restores
    // the width afterwards.
    model().maxCharLength = 24;
    // The platform switch must not change the order or the breaks, so both passes expect the same
    // rows.
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "Desktop" : "Phone");
        DeviceUtils::setDesktopForTest(desktop);
        PrintRow row = tableRow({goodsCol(QStringLiteral("code"), QStringLiteral("货号")),
                                 goodsCol(QStringLiteral("name"), QStringLiteral("品名"))},
                                TableStyle::TOTAL, false);
        Json entries = list({goods("A1", "一二三四五六七八九十甲乙丙丁戊"), goods("B2", "甲乙丙丁戊己庚辛")});
        const QList<PrintRow> rows = build(row, entries);
        EXPECT_EQ(texts(rows), QStringList({"货号|品名", "A1|一二三四五六", "|七八九十甲乙", "|丙丁戊",
                                            "B2|甲乙丙丁戊己", "|庚辛"}));
        QList<int> indexes;
        for (const PrintRow &r : rows)
            indexes.append(r.rowIndex);
        // Only the first row of an entry has an index, with the title at 0. Continuation rows have
        // -1, which is how other code can tell them apart.
        EXPECT_EQ(indexes, QList<int>({0, 1, -1, -1, 2, -1}));
    }
}

TEST_F(PrintTableTest, MalformedDataPrintsEmptyCells)
{
    // Each style meets the same bad list. The summary style keeps a row for each entry, even the
    // bare number 42. The detail style prints lines only, so 42 and A1 vanish, and the two bad
    // batches of the last line give two blank rows.
    const struct
    {
        const char *name;
        TableStyle style;
        bool pivot;
        QStringList expected;
    } cases[] = {
        {"Summary", TableStyle::TOTAL, false, {"|", "A1|", "B2|,Red,"}},
        {"Detail", TableStyle::DETAIL, false, {"B2|", "|Red", "|", "|"}},
        {"Pivot", TableStyle::DETAIL, true, {"B2||", "||"}},
        {"Layered", TableStyle::LEVEL, false, {"", "A1", "B2", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PrtTemplateDataRowField> fields{goodsCol(QStringLiteral("code")), lineCol(QStringLiteral("color_name"))};
        if (c.pivot) {
            PrtTemplateDataRowField size =
                col(QStringLiteral("size_name"), QStringLiteral("横排展示"), {}, QStringLiteral("item_list"));
            size.pivotKey = QStringLiteral("size_id");
            fields.append(size);
        }
        PrintRow row = tableRow(fields, c.style);
        // The list mixes a number in place of a goods, a string in place of the item list, a
        // number in place of a line, and batches that are no array or hold no objects. Wrong types
        // have to read as empty values, not raise an error.
        Json entries = Json::parse(R"([42, {"code": "A1", "item_list": "x"},
            {"code": "B2", "item_list": [7, {"batchs": 5, "color_name": "Red"}, {"batchs": [1, 2], "auto_id": 3}]}])");
        EXPECT_EQ(texts(build(row, entries)), c.expected);
        // An object instead of an array gives no rows at all, even though it looks like a single
        // goods.
        Json notAList = Json::object({{"code", "A1"}});
        EXPECT_TRUE(build(row, notAList).isEmpty());
    }
}

// Goods photos from the stand-in picture host: one picture, one missing.
class PrintTablePhotoTest : public HttpFixture, protected PrintTableParts
{
protected:
    void SetUp() override
    {
        // The HTTP fixture is set up first and torn down last, so the picture and model steps run
        // while it is in place.
        HttpFixture::SetUp();
        // Pictures fetched by an earlier test would otherwise be found in the cache, and this test
        // would not show that the build loads them itself.
        ImageUtils::clearNetCacheForTest();
        server.setGate({});
        serveGoodsPhotos();
        enterModel();
    }

    void TearDown() override
    {
        leaveModel();
        ImageUtils::clearNetCacheForTest();
        HttpFixture::TearDown();
    }
};

TEST_F(PrintTablePhotoTest, PhotoCellsHaveTheirPictureBeforeTheyAreLaidOut)
{
    // The detail style prints goods values on the first line only, so Shirt's second row has an
    // empty url. The missing picture keeps its url but gets no bytes.
    const struct
    {
        const char *name;
        TableStyle style;
        QStringList urls; // of each goods row's photo cell
    } cases[] = {
        {"Summary", TableStyle::TOTAL, {"goods/1/wide.png", "goods/1/missing.png", ""}},
        {"DetailFirstLineOnly", TableStyle::DETAIL, {"goods/1/wide.png", "", "goods/1/missing.png", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintRow row = tableRow({goodsCol(QStringLiteral("photo")), goodsCol(QStringLiteral("code")),
                                 lineCol(QStringLiteral("color_name"))},
                                c.style);
        Json entries = list({goods("A1", "Shirt", {sku(1, "Red", 1, "S", 1, 10), sku(2, "White", 1, "S", 1, 10)},
                                   {{"photo", "goods/1/wide.png"}}),
                             goods("B2", "Cap", {sku(1, "Red", 1, "S", 1, 10)}, {{"photo", "goods/1/missing.png"}}),
                             goods("C3", "Hat", {sku(1, "Red", 1, "S", 1, 10)})});
        QStringList urls;
        QList<PrintRow> goodsRows;
        for (const PrintRow &r : build(row, entries))
            if (r.rowIndex >= 0)
                goodsRows.append(r);
        for (const PrintRow &r : std::as_const(goodsRows))
            urls.append(r.cells.at(0)->imageUrl);
        EXPECT_EQ(urls, c.urls);
        // Stops the test here if there are no rows, because the next line reads the first one.
        ASSERT_FALSE(goodsRows.isEmpty());
        const PrintCell &wide = *goodsRows.first().cells.at(0);
        EXPECT_TRUE(wide.bytes.has_value());
        EXPECT_EQ(wide.imageRatio, 0.5);
        // Three equal columns of 96 units give 32 each, a ratio of 0.5 makes the picture 16 units
        // high, and 16 / 2 is 8 lines. This only comes out if the picture arrived before the
        // layout.
        EXPECT_EQ(goodsRows.first().lineCount, 8) << "32 units wide at half the height, two units a line";
        // Starts at 1 because only the first row has a loadable picture; the others have a missing
        // one, a value not repeated or no photo.
        for (qsizetype i = 1; i < goodsRows.size(); ++i)
            EXPECT_FALSE(goodsRows.at(i).cells.at(0)->bytes.has_value()) << i;
    }
}

} // namespace
