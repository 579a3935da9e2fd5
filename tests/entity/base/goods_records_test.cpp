/*
 * Checks the goods records at their edges: what a missing key becomes, which keys are written and
 * in what order, and what a reader refuses. Most tests parse a small JSON text, look at members
 * and write the record back. Two groups run from tables of cases: goods list rows that gain extra
 * keys for the columns of a grid, and picked combos that turn into bill lines. The last tests
 * follow a picture from its own record into the goods image row that shows it.
 */
#include "entity/base/code_name_entity.h"
#include "entity/base/combo_bill_lines.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/img_data.h"
#include "entity/base/sku_info_entity.h"
#include "entity/base/spec_entity.h"
#include "entity/base/unit_entity.h"
#include "util/json.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order in which the object lists its keys, since the callers compare that order too.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &member : object.items())
        keys.push_back(member.key());
    return keys;
}

TEST(GoodsInfoRecordTest, PlainRecordDefaultsAndUnsetRequiredUnits)
{
    auto read = GoodsInfoData::fromJson(Json::object());
    ASSERT_TRUE(read.ok());
    // Reading an empty object must equal a record that was never read, so the defaults below hold
    // for both.
    EXPECT_TRUE(*read == GoodsInfoData());
    EXPECT_EQ(read->specCount, 1);
    EXPECT_EQ(read->colorCount, 0);
    EXPECT_EQ(read->sizeCount, 0);
    EXPECT_EQ(read->unitType, 0);
    EXPECT_EQ(read->type, 0);
    EXPECT_EQ(read->stockQty, 0.0);
    EXPECT_TRUE(read->photo.isEmpty() && read->video.isEmpty() && read->dualName.isEmpty() && read->comment.isEmpty());
    // The unit ids have no default: a missing key leaves them unset, which is neither 0 nor a
    // failed read.
    EXPECT_FALSE(read->unitId.isSet());
    EXPECT_FALSE(read->unitDefaultSpecId.isSet());
    EXPECT_FALSE(read->status.has_value());
}

TEST(GoodsInfoRecordTest, AGoodsListRowFillsOnlyTheSharedKeys)
{
    // The price comes as a text and is read as the number 12.5. The row also has a "spec_name",
    // which must not keep it from being read as goods info.
    const Json row = Json::parse(R"({"id":9,"name":"衬衫","code":"A-1","photo":"p.jpg","status":1,"def_price":"12.5",
        "stock_qty":3.0,"spec_name":"箱","create_time":"2026-01-01 00:00:00"})");
    auto goods = GoodsInfoData::fromJson(row);
    ASSERT_TRUE(goods.ok()) << goods.error().message.toStdString();
    EXPECT_EQ(*goods->id, 9);
    EXPECT_EQ(*goods->name, "衬衫");
    EXPECT_EQ(*goods->defPrice, 12.5);
    EXPECT_EQ(goods->stockQty, 3.0);
    EXPECT_EQ(*goods->createTime, "2026-01-01 00:00:00");
    EXPECT_TRUE(goods->spec.isEmpty() && goods->color.isEmpty() && goods->iniStock.isEmpty());
    EXPECT_FALSE(goods->unitId.isSet());
    EXPECT_EQ(goods->specCount, 1);
}

TEST(CodeNameRecordTest, EmptyRecordWritesAllThirteenKeys)
{
    const Json w = CodeNameData().toJson();
    // Shows three ways of writing an unset member: names as "", lists as [], ids and the unit type
    // as null.
    EXPECT_EQ(
        writeJsonText(w),
        R"({"code":"","color_list":[],"default_spec_id":null,"default_spec_name":"","dual_name":"",)"
        R"("id":null,"name":"","size_list":[],"spec_list":[],"stock_list":[],"unit_id":null,"unit_name":"","unit_type":null})");
    // A null "data" still gives a wrapper, just one without a record.
    auto none = jsonConvert().convert<CodeNameEntity>(Json::parse(R"({"data":null,"msg":"","retCode":0})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->data.has_value());
    auto match = CodeNameData::fromJson(Json::parse(R"({"id":4})"));
    EXPECT_EQ(*match->id, 4);
    EXPECT_TRUE(match->specList.isEmpty());
}

TEST(UnitRecordTest, MissingListsAndNamesKeepTheirRule)
{
    DebugCapture capture;
    auto unit = UnitData::fromJson(Json::parse(R"({"id":3,"default_spec_id":0,"unit_type":0})"));
    ASSERT_TRUE(unit.ok());
    EXPECT_TRUE(unit->specList.isEmpty());
    // The unset names are written as null while the missing list is written as [], so the two
    // kinds differ after a round trip.
    const Json w = unit->toJson();
    EXPECT_TRUE(w["name"].is_null() && w["spec_names"].is_null() && w["dual_name"].is_null());
    EXPECT_EQ(w["spec_list"], Json::array());

    // An answer without "data" gives no values rather than an incomplete record.
    auto specs = jsonConvert().convert<SpecEntity>(Json::parse(R"({"msg":"","retCode":0})"));
    // Here the wrapper's data is a plain list, empty when the key is missing, unlike the code name
    // wrapper above, where it has no value.
    ASSERT_TRUE(specs);
    EXPECT_TRUE(specs->data.isEmpty());
    auto skus = jsonConvert().convert<SkuInfoEntity>(Json::parse(R"({"msg":"","retCode":0})"));
    ASSERT_TRUE(skus);
    EXPECT_TRUE(skus->data.isEmpty());
}

// ---- Goods list rows as grid rows -----------------------------------------------------------

struct GridRowCase
{
    const char *name;
    const char *row; // the goods list row as the server sends it
    // Three lists of numbers in this order: price levels, attribute types, warehouses. They become
    // the keys lvl_, attr_ and stk_ with the number behind.
    GoodsGridColumns columns;
    const char *dynamicKeys; // the keys added to the written row, as a JSON object
};

void PrintTo(const GridRowCase &c, std::ostream *os)
{
    *os << c.name;
}

class GoodsGridRowTest : public ::testing::TestWithParam<GridRowCase>
{
};

// Splits the grid row by position. The first members, as many as the written row has, must match
// it in key, order and value; what follows is gathered and compared as text with the expected
// keys, so their order counts as well.
TEST_P(GoodsGridRowTest, AddsTheDynamicKeysAfterTheWrittenRow)
{
    const GridRowCase &c = GetParam();
    auto row = GoodsListData::fromJson(Json::parse(c.row));
    ASSERT_TRUE(row.ok());
    const Json grid = row->toGridRow(c.columns);
    const Json written = row->toJson();
    Json added = Json::object();
    std::size_t i = 0;
    for (const auto &member : grid.items()) {
        if (i < written.size()) {
            EXPECT_EQ(member.key(), keysOf(written)[i]);
            EXPECT_EQ(member.value(), written[member.key()]);
        } else {
            added[member.key()] = member.value();
        }
        ++i;
    }
    EXPECT_EQ(writeJsonText(added), writeJsonText(Json::parse(c.dynamicKeys)));
}

// Holds the awkward entries on purpose: price 1 twice, attribute type 3 twice, and a type 9 that
// no case asks for.
const char *kFullRow = R"({"id":1,"status":1,"create_time":"t",
    "price":[{"price":10.5,"price_id":1},{"price":8.0,"price_id":2},{"price":9.0,"price_id":1}],
    "attr_list":[{"id":31,"name":"棉","type_id":3},{"id":40,"name":"耐克","type_id":4},{"id":32,"name":"麻","type_id":3},
                 {"id":50,"name":"旧","type_id":9}],
    "whse_list":[{"qty":5.5,"whse_id":2},{"qty":1.0,"whse_id":7}]})";

// The keys follow the order of the columns asked, so {2, 1, 5} gives lvl_2 before lvl_1. Of two
// prices for level 1 the first, 10.5, is taken, while two attributes of type 3 are joined to
// "棉,麻". A column without an entry, such as level 5, adds no key; an entry without a value adds
// its key with null.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsGridRowTest,
    ::testing::Values(
        GridRowCase{"AllThreeKinds",
                    kFullRow,
                    {{2, 1, 5}, {3, 4, 6}, {7, 2, 8}},
                    R"({"lvl_2":8.0,"lvl_1":10.5,"attr_3":"棉,麻","attr_4":"耐克","stk_7":1.0,"stk_2":5.5})"},
        GridRowCase{"PickerWithoutStock", kFullRow, {{1}, {3}, {}}, R"({"lvl_1":10.5,"attr_3":"棉,麻"})"},
        GridRowCase{"ReturnedRowPricesOnly", kFullRow, {{1, 2}, {}, {}}, R"({"lvl_1":10.5,"lvl_2":8.0})"},
        GridRowCase{"RowWithoutLists", R"({"id":1,"status":1,"create_time":"t"})", {{1, 2}, {3}, {2}}, "{}"},
        GridRowCase{"NoColumns", kFullRow, {}, "{}"},
        GridRowCase{"PriceWithoutValue",
                    R"({"id":1,"status":1,"create_time":"t","price":[{"price_id":4}],
                    "whse_list":[{"whse_id":2}]})",
                    {{4}, {}, {2}},
                    R"({"lvl_4":null,"stk_2":null})"}),
    [](const ::testing::TestParamInfo<GridRowCase> &info) { return std::string(info.param.name); });

TEST(GoodsListRecordTest, WrittenRowReadsBackWithAbsentKeysAbsent)
{
    GoodsListData row;
    row.id = 5;
    row.status = 1;
    row.createTime = QStringLiteral("2026-01-01 00:00:00");
    row.name = QStringLiteral("衬衫");
    row.qty = 2.5;
    row.attrList = QList<GoodsListDataAttrList>{GoodsListDataAttrList{31, QStringLiteral("棉"), 3}};
    const Json w = row.toJson();
    // Unset members are written too, as null, so the row has its full number of keys whatever was
    // set. Reading those nulls back leaves the members unset, which the equality below relies on.
    EXPECT_EQ(w.size(), 44u);
    EXPECT_TRUE(w["price"].is_null() && w["whse_list"].is_null() && w["stock_qty"].is_null());
    auto back = GoodsListData::fromJson(w);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(*back == row);
    EXPECT_FALSE(back->price.has_value());

    auto empty = jsonConvert().convert<GoodsListEntity>(Json::parse(R"({"retCode":0})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->data.isEmpty());

    // A filter entry built by hand (only "id" and "name") is still stored: the unset required
    // keys are logged and written as null.
    DebugCapture capture;
    GoodsListData filterEntry;
    filterEntry.id = 8;
    filterEntry.name = QStringLiteral("衬衫");
    const Json stored = filterEntry.toJson();
    EXPECT_TRUE(stored["status"].is_null() && stored["create_time"].is_null());
    EXPECT_EQ(stored["id"], 8);
}

// ---- Combo lines into bill goods lines ----------------------------------------------------

ComboGoodsDetailData comboLine(qint64 goods, std::optional<qint64> spec, std::optional<qint64> color, double qty,
                               qint64 type = 0)
{
    ComboGoodsDetailData d;
    d.id = goods;
    d.specId = spec;
    d.colorId = color;
    d.qty = qty;
    d.type = type;
    // The name is made from the id in the same way as in the expected SKUs below; without a spec
    // it stays empty.
    d.specName = spec ? QStringLiteral("规格%1").arg(*spec) : QString();
    return d;
}

// The combo id is 1 in each pick, so a case with two picks also shows that equal combos are not
// merged.
ComboPick pick(double inputQty, QList<ComboGoodsDetailData> lines)
{
    ComboPick p;
    p.combo.id = 1;
    p.combo.createTime = QStringLiteral("t");
    p.combo.inputQty = inputQty;
    p.lines = std::move(lines);
    return p;
}

ComboBillSku sku(qint64 spec, qint64 color, double qty)
{
    // A spec of 0 gets the empty name that a combo line without a spec has, so the two compare
    // equal.
    return ComboBillSku{spec,      color,     0,  spec ? QStringLiteral("规格%1").arg(spec) : QString(),
                        QString(), QString(), qty};
}

struct ComboCase
{
    const char *name;
    QList<ComboPick> picks;
    QList<ComboBillLine> expected;
};

void PrintTo(const ComboCase &c, std::ostream *os)
{
    *os << c.name;
}

class ComboBillLinesTest : public ::testing::TestWithParam<ComboCase>
{
};

// The sizes are asserted before the elements are compared, as the loops index both lists together.
TEST_P(ComboBillLinesTest, GroupsLinesByGoodsRuns)
{
    const QList<ComboBillLine> got = comboBillLines(GetParam().picks);
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].goodsId, GetParam().expected[i].goodsId);
        EXPECT_EQ(got[i].lineType, GetParam().expected[i].lineType);
        ASSERT_EQ(got[i].skus.size(), GetParam().expected[i].skus.size());
        for (qsizetype j = 0; j < got[i].skus.size(); ++j)
            EXPECT_TRUE(got[i].skus[j] == GetParam().expected[i].skus[j])
                << "sku " << j << " qty " << got[i].skus[j].qty;
    }
}

// A SKU's quantity is that of the combo line times the number of combos: 3 combos with 2 pieces
// give 6, and half a combo with 3 gives 1.5. Goods 10 after goods 20 starts a new line, since only
// neighbours are joined. A SKU named twice within a run is added up: 2 × 1 and 2 × 0.5 give 3.
// Type 1 makes a service line, types 0 and 2 a goods line; 0 or -1 combos give nothing.
INSTANTIATE_TEST_SUITE_P(
    Combos, ComboBillLinesTest,
    ::testing::Values(ComboCase{"NeighbouringSkusOfOneGoodsShareALine",
                                {pick(3, {comboLine(10, 1, 5, 2), comboLine(10, 1, 6, 1), comboLine(20, 2, 0, 4),
                                          comboLine(10, 1, 5, 1)})},
                                {{10, kComboGoodsLine, {sku(1, 5, 6), sku(1, 6, 3)}},
                                 {20, kComboGoodsLine, {sku(2, 0, 12)}},
                                 {10, kComboGoodsLine, {sku(1, 5, 3)}}}},
                      ComboCase{"EachComboStartsItsOwnLine",
                                {pick(1, {comboLine(10, 1, 5, 2)}), pick(2, {comboLine(10, 1, 5, 2)})},
                                {{10, kComboGoodsLine, {sku(1, 5, 2)}}, {10, kComboGoodsLine, {sku(1, 5, 4)}}}},
                      ComboCase{"NothingForAComboNotAboveZero",
                                {pick(0, {comboLine(10, 1, 5, 2)}), pick(-1, {comboLine(11, 1, 5, 2)}),
                                 pick(0.5, {comboLine(12, 1, 0, 3)})},
                                {{12, kComboGoodsLine, {sku(1, 0, 1.5)}}}},
                      ComboCase{"AbsentIdsAreZero",
                                {pick(2, {comboLine(10, std::nullopt, std::nullopt, 1.5)})},
                                {{10, kComboGoodsLine, {sku(0, 0, 3)}}}},
                      ComboCase{"ServiceGoodsByTheLinesType",
                                {pick(1, {comboLine(30, 1, 0, 1, 1), comboLine(31, 1, 0, 1, 2)})},
                                {{30, kComboServiceLine, {sku(1, 0, 1)}}, {31, kComboGoodsLine, {sku(1, 0, 1)}}}},
                      ComboCase{"ASkuNamedTwiceInARunCountsBoth",
                                {pick(2, {comboLine(10, 1, 5, 1), comboLine(10, 1, 5, 0.5)})},
                                {{10, kComboGoodsLine, {sku(1, 5, 3)}}}}),
    [](const ::testing::TestParamInfo<ComboCase> &info) { return std::string(info.param.name); });

// ---- Images ---------------------------------------------------------------------------------

TEST(ImgDataTest, EmptinessAndRoundTrip)
{
    EXPECT_TRUE(ImgData().isEmpty());
    EXPECT_FALSE(ImgData().isNotEmpty());
    EXPECT_TRUE(ImgData::net(QString()).isEmpty());
    EXPECT_TRUE(ImgData::net(QStringLiteral("goods/1.jpg")).isNotEmpty());
    ImgData bytesOnly;
    bytesOnly.source = ImgSource::bytes;
    // The length is passed because the data has a zero byte inside, at which a plain C string
    // would end. The round trip at the end of the test must keep the byte behind it.
    bytesOnly.bytes = QByteArray("\x89PNG\0x", 6);
    EXPECT_TRUE(bytesOnly.isNotEmpty());

    ImgData picked;
    picked.source = ImgSource::file;
    picked.path = QStringLiteral("/tmp/a.jpg");
    picked.exName = QStringLiteral("jpg");
    picked.select = true;
    picked.caption = QStringLiteral("主图");
    const Json w = picked.toJson();
    // The caption is not among the written keys, so it is lost on the way.
    EXPECT_EQ(keysOf(w), (std::vector<std::string>{"source", "path", "file_key", "bytes", "ex_name", "select"}));
    EXPECT_EQ(w["source"], 0);
    EXPECT_TRUE(w["bytes"].is_null());
    auto back = ImgData::fromJson(w);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->caption, "");
    // Cleared to match what was read back; the equality then covers the members that are written.
    picked.caption.clear();
    EXPECT_TRUE(*back == picked);

    auto bytesBack = ImgData::fromJson(bytesOnly.toJson());
    ASSERT_TRUE(bytesBack.ok());
    EXPECT_TRUE(*bytesBack == bytesOnly);
}

TEST(ImgDataTest, ReaderTakesOnlyWhatTheWriterWrites)
{
    const Json good = ImgData::net(QStringLiteral("n.jpg")).toJson();
    // Each pair breaks one key of a good record: it is missing, of the wrong type, or out of range
    // as with the sources 4 and -1. A null stands for leaving the key out.
    const std::vector<std::pair<const char *, Json>> breaks = {
        {"source", nullptr}, {"source", 4}, {"source", -1}, {"source", "1"},    {"file_key", nullptr}, {"file_key", 3},
        {"select", nullptr}, {"select", 1}, {"path", 5},    {"ex_name", false}, {"bytes", "AAEC"}};
    for (const auto &[key, value] : breaks) {
        Json bad = good;
        if (value.is_null() && std::string(key) != "path")
            bad.erase(key);
        else
            bad[key] = value;
        EXPECT_FALSE(ImgData::fromJson(bad).ok()) << key << " = " << value.dump();
    }
    // The unbroken record is read, so the failures above come from the one change made in each.
    EXPECT_TRUE(ImgData::fromJson(good).ok());
}

TEST(GoodsSkuImageRecordTest, ImageDataFromAnAnswerIsDropped)
{
    DebugCapture capture;
    // The picture in this answer has all the keys that the image record writes, and it is dropped
    // all the same. The row is still read, and one debug line tells of it.
    auto entity = jsonConvert().convert<GoodsSkuImageEntity>(Json::parse(
        R"({"data":[{"spec_id":1,"image":"sku.jpg","img_data":{"source":1,"path":"x","file_key":"x","bytes":null,"ex_name":null,"select":false}}]})"));
    ASSERT_TRUE(entity && entity->data);
    const GoodsSkuImageData &sku = entity->data->first();
    EXPECT_FALSE(sku.imgData.has_value());
    EXPECT_EQ(sku.image, "sku.jpg");
    EXPECT_EQ(capture.linesStartingWith("asT<ImgData>").size(), 1);
    // Shown from "image" as a stored picture while nothing was picked.
    EXPECT_TRUE(sku.shownImage() == ImgData::net(QStringLiteral("sku.jpg")));

    // A picked picture travels through the image record's own writer.
    GoodsSkuImageData edited = sku;
    ImgData picked;
    picked.path = QStringLiteral("/tmp/p.png");
    edited.imgData = picked;
    EXPECT_EQ(edited.toJson()["img_data"], picked.toJson());
    // A picked picture goes before the one named in "image", which the row still carries.
    EXPECT_TRUE(edited.shownImage() == picked);
    EXPECT_TRUE(sku.toJson()["img_data"].is_null());
}

} // namespace
