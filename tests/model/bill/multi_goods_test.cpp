/*
 * Checks how one SKU is matched by ids and how chosen SKUs are grouped under their goods. A helper
 * builds rows as the grid would hand them over, and the same kind of row is used to add, look up
 * and remove. The steps on the choice build on each other, so their order matters.
 */
#include "model/bill/multi_goods.h"

#include <gtest/gtest.h>

namespace {

// The ids are Json rather than numbers so that a caller can pass null, 2.0 or "3"; names and unit
// rate are the same in all rows, so rows differ by ids alone.
Json skuRow(qint64 id, Json specId, Json colorId, Json sizeId)
{
    return Json{{"id", id},          {"spec_id", specId},  {"color_id", colorId}, {"size_id", sizeId},
                {"spec_name", "箱"}, {"color_name", "红"}, {"size_name", "L"},    {"unit_rate", 6}};
}

TEST(MultiGoods, EqualIdComparesTheSpecAndOnlyTheColourAndSizeGiven)
{
    const MultiSku sku{1, 2, 3, QStringLiteral("箱"), QStringLiteral("红"), QStringLiteral("L"), 6};
    struct Case
    {
        const char *name;
        qint64 spec;
        std::optional<qint64> color;
        std::optional<qint64> size;
        bool equal;
    };
    const Case cases[] = {
        {"spec only", 1, std::nullopt, std::nullopt, true},
        {"another spec", 9, std::nullopt, std::nullopt, false},
        {"all three", 1, 2, 3, true},
        {"another colour", 1, 9, 3, false},
        {"another size", 1, 2, 9, false},
        {"size left out", 1, 2, std::nullopt, true},
        {"colour left out", 1, std::nullopt, 3, true},
        {"colour left out, another size", 1, std::nullopt, 9, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sku.equalId(c.spec, c.color, c.size), c.equal);
    }
}

TEST(MultiGoods, TheChoiceGroupsSkusByGoodsWhateverFormTheIdsCameIn)
{
    // Ids come as the grid holds them: absent, null, reals or texts.
    const Json plain{{"id", 5}, {"spec_name", "个"}};
    EXPECT_EQ(MultiSku::fromRow(plain), (MultiSku{0, 0, 0, QStringLiteral("个"), {}, {}, 1}));
    EXPECT_EQ(MultiSku::fromRow(skuRow(5, 2.0, "3", nullptr)),
              (MultiSku{2, 3, 0, QStringLiteral("箱"), QStringLiteral("红"), QStringLiteral("L"), 6}));

    MultiGoodsChoice choice;
    choice.add(skuRow(5, 1, 0, 0));
    choice.add(skuRow(5, 2, nullptr, nullptr));
    choice.add(skuRow(5, 2, 0, 0)); // the same SKU again
    choice.add(skuRow(6, 1, 0, 0));
    // Four adds leave three SKUs: specs 1 and 2 under goods 5, spec 1 under goods 6. Null and 0
    // for colour and size make the same SKU, so the third add changes nothing.
    ASSERT_EQ(choice.goods().size(), 2);
    EXPECT_EQ(choice.goods()[0].skuList.size(), 2);
    EXPECT_EQ(choice.skuCount(), 3);
    EXPECT_TRUE(choice.contains(skuRow(5, 2.0, "0", 0)));
    EXPECT_FALSE(choice.contains(skuRow(6, 2, 0, 0)));

    choice.remove(skuRow(5, 1, 0, 0));
    choice.remove(skuRow(5, 2, 0, 0));
    choice.remove(skuRow(7, 1, 0, 0)); // never chosen: nothing happens
    // Goods 5 leaves the choice with its last SKU, which moves goods 6 to the front.
    ASSERT_EQ(choice.goods().size(), 1);
    EXPECT_EQ(choice.goods()[0].id, 6);
}

} // namespace
