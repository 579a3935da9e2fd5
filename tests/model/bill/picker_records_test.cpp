/*
 * Checks the records a goods picker works with: the key and names that identify a SKU, copying an
 * item with some dimensions replaced, and turning zero ids into absent ones. Items are built from
 * a triple of optional ids with fixed names, and the same triple states the ids expected
 * afterwards. An absent id and an id of 0 are different values in an item but read alike in its
 * key, and several tests turn on that difference.
 */
#include "model/bill/picker_records.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using OptId = std::optional<qint64>;

// Given in the order spec, colour, size, which is not the order of the key. Empty braces leave an
// id absent, while 0 is a present value.
struct Ids
{
    OptId spec;
    OptId color;
    OptId size;
};

// The names are filled in even where an id is absent, so a test can see that a change to the ids
// leaves the names alone.
FormGoodsItem itemOf(const Ids &ids)
{
    FormGoodsItem item;
    item.specId = ids.spec;
    item.colorId = ids.color;
    item.sizeId = ids.size;
    item.specName = QStringLiteral("规格");
    item.colorName = QStringLiteral("红");
    item.sizeName = QStringLiteral("XL");
    return item;
}

// Compares optionals, so an absent id does not pass for 0.
void expectIds(const FormGoodsItem &item, const Ids &ids)
{
    EXPECT_EQ(item.specId, ids.spec);
    EXPECT_EQ(item.colorId, ids.color);
    EXPECT_EQ(item.sizeId, ids.size);
}

// A unit rate starts at 1, not 0, since it is a factor; the other numbers start at 0.
void expectDefaultNumbers(const FormGoodsItem &item)
{
    EXPECT_EQ(item.qty, 0);
    EXPECT_EQ(item.price, 0);
    EXPECT_EQ(item.costPrice, 0);
    EXPECT_EQ(item.stockQty, 0);
    EXPECT_EQ(item.stockDualQty, 0);
    EXPECT_EQ(item.stockOrderQty, 0);
    EXPECT_EQ(item.unitRate, 1);
}

TEST(PickerRecordsTest, IdMapOrdersSpecSizeColourWithAbsentAsZero)
{
    struct Row
    {
        const char *name;
        Ids ids;
        // Key 0 is the spec, 1 the size and 2 the colour, so the ids {5, 7, 9} become 5, 9, 7.
        SkuKey expected;
    };
    const Row rows[] = {
        {"spec only", {5, {}, {}}, {{0, 5}, {1, 0}, {2, 0}}},
        {"all three", {5, 7, 9}, {{0, 5}, {1, 9}, {2, 7}}},
        {"colour without size", {5, 7, {}}, {{0, 5}, {1, 0}, {2, 7}}},
        {"size without colour", {5, {}, 9}, {{0, 5}, {1, 9}, {2, 0}}},
        {"nothing", {}, {{0, 0}, {1, 0}, {2, 0}}},
        {"zero ids", {0, 0, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {"new spec", {-1, {}, {}}, {{0, -1}, {1, 0}, {2, 0}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(itemOf(row.ids).idMap(), row.expected);
    }
}

TEST(PickerRecordsTest, NameMapOrdersSpecSizeColour)
{
    const SkuNames expected{{0, QStringLiteral("规格")}, {1, QStringLiteral("XL")}, {2, QStringLiteral("红")}};
    EXPECT_EQ(itemOf({5, 7, 9}).nameMap(), expected);
    // A default item names no dimension, in the same key order as the ids.
    const SkuNames empty{{0, QString()}, {1, QString()}, {2, QString()}};
    EXPECT_EQ(FormGoodsItem{}.nameMap(), empty);
}

TEST(PickerRecordsTest, CloneTakesGivenEntriesKeepsTheRestAndResetsNumbers)
{
    // Each number is set away from its default, so one that clone carried over would show up in
    // expectDefaultNumbers.
    FormGoodsItem source = itemOf({5, 7, 9});
    source.qty = 3;
    source.price = 12.5;
    source.costPrice = 8;
    source.stockQty = 40;
    source.stockDualQty = 4;
    source.stockOrderQty = 2;
    source.unitRate = 10;
    const FormGoodsItem before = source;

    const BillGoodsDataSpec box{.id = 6, .name = QStringLiteral("箱")};
    const BillGoodsDataColor blue{.id = 8, .name = QStringLiteral("蓝")};
    const BillGoodsDataColor noColour{.id = 0, .name = QString()};
    const BillGoodsDataSize small{.id = 10, .name = QStringLiteral("S")};

    struct Row
    {
        const char *name;
        // The dimensions to replace; one left out keeps the id and the name of the source. A given
        // one replaces both together, so blue over {5, 7, 9} gives {5, 8, 9} and the name of blue.
        FormGoodsItem::CloneWith with;
        Ids ids;
        QString specName;
        QString colorName;
        QString sizeName;
    };
    const Row rows[] = {
        {"nothing given", {}, {5, 7, 9}, QStringLiteral("规格"), QStringLiteral("红"), QStringLiteral("XL")},
        {"only colour", {.color = blue}, {5, 8, 9}, QStringLiteral("规格"), QStringLiteral("蓝"), QStringLiteral("XL")},
        {"only spec", {.spec = box}, {6, 7, 9}, QStringLiteral("箱"), QStringLiteral("红"), QStringLiteral("XL")},
        {"only size", {.size = small}, {5, 7, 10}, QStringLiteral("规格"), QStringLiteral("红"), QStringLiteral("S")},
        {"all three",
         {.spec = box, .color = blue, .size = small},
         {6, 8, 10},
         QStringLiteral("箱"),
         QStringLiteral("蓝"),
         QStringLiteral("S")},
        // A given entry of id 0 is taken as it is, not as "not given".
        {"colour of id 0", {.color = noColour}, {5, 0, 9}, QStringLiteral("规格"), QString(), QStringLiteral("XL")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const FormGoodsItem copy = source.clone(row.with);
        expectIds(copy, row.ids);
        EXPECT_EQ(copy.specName, row.specName);
        EXPECT_EQ(copy.colorName, row.colorName);
        EXPECT_EQ(copy.sizeName, row.sizeName);
        expectDefaultNumbers(copy);
    }
    // The item cloned from is left as it was.
    expectIds(source, {5, 7, 9});
    EXPECT_EQ(source.colorName, before.colorName);
    EXPECT_EQ(source.qty, before.qty);
    EXPECT_EQ(source.unitRate, before.unitRate);
}

TEST(PickerRecordsTest, CloneKeepsAnAbsentIdAbsent)
{
    // Only the size is given: the absent spec-side neighbour, the colour, must come through as
    // absent and not as 0.
    const FormGoodsItem copy = itemOf({5, {}, {}}).clone({.size = BillGoodsDataSize{.id = 10, .name = {}}});
    expectIds(copy, {5, {}, 10});
}

TEST(PickerRecordsTest, NullIdMakesZeroIdsAbsent)
{
    struct Row
    {
        const char *name;
        Ids before;
        Ids after;
    };
    const Row rows[] = {
        {"spec 5, colour 0", {5, 0, {}}, {5, {}, {}}}, {"all zero", {0, 0, 0}, {{}, {}, {}}},
        {"none zero", {5, 7, 9}, {5, 7, 9}},           {"only size zero", {5, 7, 0}, {5, 7, {}}},
        {"new spec stays", {-1, 0, 0}, {-1, {}, {}}},  {"all absent", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FormGoodsItem item = itemOf(row.before);
        // Only an id of exactly 0 is dropped: {-1, 0, 0} becomes -1 with colour and size absent,
        // as a negative id marks a new spec. The names are not touched.
        item.nullId();
        expectIds(item, row.after);
        EXPECT_EQ(item.colorName, QStringLiteral("红"));
        // The SKU key still reads the ids made absent as 0.
        EXPECT_EQ(item.idMap(), itemOf(row.before).idMap());
    }
}

TEST(PickerRecordsTest, BillGoodsItemStartsWithAnEmptyKeyAndNoQuantity)
{
    const BillGoodsItem item;
    // An untouched item must have the same shape of key as a default form item, all three
    // dimensions present with 0, or the two would not compare equal.
    EXPECT_EQ(item.idMap, FormGoodsItem{}.idMap());
    EXPECT_EQ(item.nameMap, FormGoodsItem{}.nameMap());
    // No quantity is not a quantity of 0: the picker tells an untouched SKU from one set to 0.
    EXPECT_FALSE(item.qty.has_value());
    EXPECT_EQ(item.unitRate, 1);
    EXPECT_FALSE(item.expired);
}

} // namespace
