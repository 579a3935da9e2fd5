/*
 * Checks what clone() carries over at the three levels of a bill: goods line, SKU line and batch.
 * Each test builds an original through the fixture, copies it and compares the two. Copies must be
 * separate objects with back pointers to the right parent, must not join the parent's list, and
 * must leave the original's figures alone. The id counters run downwards, and a clone moves its
 * parent's counter by one even where the copy ends up with the original's id.
 */
#include "model/bill/bill_lines_fixture.h"

namespace {

class LineCloneTest : public BillLinesTest
{
protected:
    // A line with every copied field set, two SKU lines (the second a gift with a batch) and the
    // figures that a copy must not take.
    std::shared_ptr<CartGoods> fullLine()
    {
        // The variants are id 7 at price 10 and id 8 at price 100 with a unit rate of 10; the last
        // argument, 5, is the goods id.
        auto line = addLine({spec(7, 10), spec(8, 100, 10)}, 5);
        line->code = QStringLiteral("C5");
        line->goodsComment = QStringLiteral("说明");
        line->goodsDescription = QStringLiteral("描述");
        line->photo = QStringLiteral("p.png");
        line->barcode = QStringLiteral("690");
        line->unitId = 12;
        line->unitName = QStringLiteral("个");
        line->dualName = QStringLiteral("斤");
        line->unitType = 3;
        line->specCount = 1; // fewer than its variant list
        line->sizeCount = 4;
        line->batchState = line->expState = line->snState = true;
        line->expDays = 30;
        line->warnDays = 5;
        line->defPrice = 9;
        line->stockQty = 40;
        line->defaultSpecId = 7;
        line->defaultSpecName = QStringLiteral("个");
        line->comment = QStringLiteral("行备注");
        line->whseId = 3;
        line->whseName = QStringLiteral("W3");
        line->whseExId = 4;
        line->whseExName = QStringLiteral("W4");
        line->levelId = 2;
        line->newGoods = true;
        line->expand = true;
        line->type = 1;
        line->discount = 0.5;
        line->total = 99;
        line->promoteLimitId = 6;
        line->maxSkuId = -7;

        GoodsSku *normal = addSku(*line, 7, 2);
        normal->setDiscount(0.8);
        normal->snList = {QStringLiteral("S1"), QStringLiteral("S2")};
        normal->custom2 = QStringLiteral("c2");
        normal->calcValues = Json{{"k", 1}};
        normal->round = 0.3;
        GoodsSku *gift = addSku(*line, 8, 0);
        gift->setCartState(1);
        // The SKU line was added with quantity 0, so its quantity comes from this batch of 3.
        GoodsBatch *batch = gift->findAddBatch(QStringLiteral("B1"), std::nullopt, QStringLiteral("2026-01-02"), 3.0);
        batch->billCostPrice = 1.5;
        batch->diffQty = 0.25;
        batch->stockQty = 2;
        gift->stockQty = 7;  // the book stock, not the sum of its batches
        // A new SKU line takes the kind its goods line has at that moment, so setting this earlier
        // would have made the first SKU line a gift as well.
        line->cartState = 1; // the kind being entered, after the SKU lines
        return line;
    }
};

TEST_F(LineCloneTest, ACopiedLineTakesTheNextAutoIdAndItsGoodsDataButNoFigures)
{
    const auto line = fullLine();
    // Read before the copy is made, since cloning lowers the counter and the copy's id is checked
    // against the old value.
    const qint64 billCounter = bm.maxAutoId;
    const qint64 skuIds[] = {line->itemList[0]->autoId, line->itemList[1]->autoId};

    const std::shared_ptr<CartGoods> copy = line->clone();

    EXPECT_EQ(copy->bm, &bm);
    EXPECT_EQ(copy->autoId, billCounter - 1);
    EXPECT_EQ(bm.maxAutoId, billCounter - 1);
    EXPECT_EQ(bm.goodsList.size(), 1); // not added to the bill
    EXPECT_EQ(copy->id, 5);
    EXPECT_EQ(copy->code, line->code);
    EXPECT_EQ(copy->goodsDescription, line->goodsDescription);
    EXPECT_EQ(copy->dualName, line->dualName);
    EXPECT_EQ(copy->unitType, 3);
    // The count follows the two listed variants, not the 1 stored in the original.
    EXPECT_EQ(copy->specCount, 2);
    EXPECT_EQ(copy->sizeCount, 4);
    EXPECT_TRUE(copy->batchState && copy->expState && copy->snState);
    EXPECT_EQ(copy->expDays, 30);
    EXPECT_EQ(copy->warnDays, 5);
    EXPECT_EQ(copy->defPrice, 9);
    EXPECT_EQ(copy->stockQty, 40);
    EXPECT_EQ(copy->comment, line->comment);
    EXPECT_EQ(copy->whseExName, QStringLiteral("W4"));
    EXPECT_EQ(copy->levelId, 2);
    EXPECT_TRUE(copy->newGoods);
    EXPECT_TRUE(copy->expand);
    EXPECT_EQ(copy->type, 1);
    EXPECT_EQ(copy->specList, line->specList);
    // Not copied: kind, discount, totals, promotions.
    EXPECT_EQ(copy->cartState, 0);
    // These are the values of a fresh line; the original holds a discount of 0.5 and a total of
    // 99.
    EXPECT_EQ(copy->discount, 1);
    EXPECT_EQ(copy->total, 0);
    EXPECT_FALSE(copy->promoteLimitId.has_value());

    ASSERT_EQ(copy->itemList.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GoodsSku &s = *copy->itemList[i];
        // Unlike the goods line, the SKU copies keep their originals' ids, while their owner
        // pointer leads to the new line.
        EXPECT_EQ(s.autoId, skuIds[i]);
        EXPECT_EQ(s.goods, copy.get());
        EXPECT_NE(&s, line->itemList[i].get());
        EXPECT_EQ(s.skuIds, line->itemList[i]->skuIds);
        EXPECT_EQ(s.qty, line->itemList[i]->qty);
    }
    const GoodsSku &normal = *copy->itemList[0];
    EXPECT_EQ(normal.discount, 0.8);
    EXPECT_EQ(normal.snList, (QStringList{"S1", "S2"}));
    EXPECT_EQ(normal.custom2, QStringLiteral("c2"));
    EXPECT_EQ(normal.calcValues, (Json{{"k", 1}}));
    EXPECT_EQ(normal.round, 0.3);
    const GoodsSku &gift = *copy->itemList[1];
    EXPECT_EQ(gift.cartState, 1);
    ASSERT_EQ(gift.batchs.size(), 1);
    const GoodsBatch &b = *gift.batchs[0];
    // The batch must point to the copied SKU line; a pointer to the original would send later
    // changes to the wrong line.
    EXPECT_EQ(b.sku, &gift);
    EXPECT_EQ(b.id, line->itemList[1]->batchs[0]->id);
    EXPECT_EQ(b.code, QStringLiteral("B1"));
    EXPECT_EQ(b.prodDateText(), QStringLiteral("2026-01-02"));
    EXPECT_EQ(b.qty, 3);
    EXPECT_EQ(b.stockQty, 2);
    EXPECT_EQ(b.diffQty, 0.25);
    EXPECT_EQ(b.billCostPrice, 1.5);
    // The original keeps its figures and its kind.
    EXPECT_EQ(line->itemList[1]->stockQty, 7);
    EXPECT_EQ(line->cartState, 1);
}

TEST_F(LineCloneTest, SkuCopiesSetQuantitiesAndTheDiscountThroughTheirRules)
{
    struct Case
    {
        const char *name;
        qint64 billType;
        qint64 cartState;
        double discount;
        double diffQty;
    };
    // A gift holding 0.8 is copied with discount 1. On bill type 10 the difference is quantity
    // minus stock, 2 - 5 = -3, while on type 4 it stays 0.
    const Case cases[] = {
        {"normal", 4, 0, 0.8, 0},
        {"gift keeps no discount", 4, 1, 1, 0},
        {"stock take", 10, 0, 0.8, -3}, // quantity 2 against stock 5
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.typeId = c.billType;
        auto line = addLine({spec(7, 10)});
        GoodsSku *sku = addSku(*line, 7);
        // Written straight to the fields, so that the gift case can hold a discount which its copy
        // must not keep.
        sku->discount = 0.8;
        sku->cartState = c.cartState;
        sku->stockQty = 5;
        sku->setQty(2);
        sku->diffQty = 9; // not copied: the copy's own setter decides
        sku->setDualQty(1);
        sku->maxBatchId = -4;
        const qint64 counter = line->maxSkuId;

        const std::shared_ptr<GoodsSku> copy = sku->clone();

        EXPECT_EQ(copy->goods, line.get());
        EXPECT_EQ(line->itemList.size(), 1);
        EXPECT_EQ(copy->autoId, sku->autoId);
        // The copy first draws an id of its own from the line's counter and is then given the
        // original's id, so the counter drops by one although both ids are equal.
        EXPECT_EQ(line->maxSkuId, counter - 1); // the temporary id
        EXPECT_EQ(copy->maxBatchId, -4);
        EXPECT_EQ(copy->qty, 2);
        EXPECT_EQ(copy->dualQty, 1);
        EXPECT_EQ(copy->discount, c.discount);
        EXPECT_EQ(copy->diffQty, c.diffQty);
    }
}

TEST_F(LineCloneTest, ABatchCopyKeepsItsIdAndLeavesItsLineAlone)
{
    bm.typeId = 10;
    auto line = addLine({spec(7, 10)});
    GoodsSku *sku = addSku(*line, 7);
    // The date is written in the batch's own format, so the copy shows the same text only if the
    // format comes along with the date.
    GoodsBatch *batch =
        sku->findAddBatch(QStringLiteral("B"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("02/01/2026"), 4.0);
    batch->setStockQty(1);
    sku->stockQty = 8; // the book stock of the SKU line, not the sum of its batches
    const qint64 counter = sku->maxBatchId;

    const std::shared_ptr<GoodsBatch> copy = batch->clone();

    EXPECT_EQ(copy->sku, sku);
    EXPECT_EQ(sku->batchs.size(), 1);
    EXPECT_EQ(copy->id, batch->id);
    EXPECT_EQ(sku->maxBatchId, counter - 1);
    EXPECT_EQ(copy->fmt, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(copy->prodDateText(), QStringLiteral("02/01/2026"));
    EXPECT_EQ(copy->qty, 4);
    // Quantity 4 against a batch stock of 1 leaves a difference of 3.
    EXPECT_EQ(copy->diffQty, 3);
    // Had the clone passed its figures up to its parent, the 8 here or the quantity of 4 below
    // would have changed.
    EXPECT_EQ(sku->stockQty, 8);
    EXPECT_EQ(sku->qty, 4);
}

} // namespace
