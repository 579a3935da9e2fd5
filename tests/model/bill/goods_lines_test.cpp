/*
 * Checks the lines of a bill as a tree: the bill holds goods lines, these hold SKU lines, and
 * these may hold batches. Quantities, differences and removals made at the bottom work their way
 * up, and cost, stock and gift state are handed down when a line is created. The bill type changes
 * the rules, for example masked prices on purchases and stock differences on stock takes, so many
 * tests set it before they act. The last test covers the copy kept of an unfinished bill, which
 * lives in the shared Prefs and is therefore removed at the start and the end.
 */
#include "model/bill/bill_edit.h"
#include "model/bill/bill_lines_fixture.h"

#include "util/prefs.h"
#include "util/pub_function.h"

#include <QSignalSpy>

#include <string>

namespace {

using GoodsLinesTest = BillLinesTest;

// Each level counts for itself: goods lines within the bill, SKU lines within their goods line,
// batches within their SKU line. The negative numbers keep new entries apart from stored ones.
TEST_F(GoodsLinesTest, NewLinesSkuLinesAndBatchesCountDownFromMinusOne)
{
    auto a = addLine({spec(1, 5)});
    auto b = addLine({spec(1, 5)});
    auto c = addLine({spec(1, 5)});
    EXPECT_EQ(a->autoId, -1);
    EXPECT_EQ(b->autoId, -2);
    EXPECT_EQ(c->autoId, -3);
    // Despite its name the counter holds the lowest number given out so far, so the next line
    // would get -4.
    EXPECT_EQ(bm.maxAutoId, -3);
    EXPECT_EQ(addSku(*a, 1)->autoId, -1);
    EXPECT_EQ(addSku(*b, 1)->autoId, -1);
    // A line built with a known id keeps it and leaves the counter alone; otherwise 57 would
    // disturb the numbering of the new lines.
    CartGoods saved(&bm, 57);
    EXPECT_EQ(saved.autoId, 57);
    EXPECT_EQ(bm.maxAutoId, -3);
    GoodsSku *sku = a->itemList.first().get();
    EXPECT_EQ(sku->findAddBatch(QStringLiteral("B1"))->id, -1);
    EXPECT_EQ(sku->findAddBatch(QStringLiteral("B2"))->id, -2);
}

// The mask depends on both the bill type and the cost right: type 1 without the right shows
// asterisks, while type 4 shows its prices even then.
TEST_F(GoodsLinesTest, PriceTextsAreMaskedOnPurchaseSideBillsWithoutTheCostRight)
{
    // Two specs with different prices give a range, lowest first, whatever their order in the
    // list.
    auto line = addLine({spec(1, 12), spec(2, 8.5)});
    bm.typeId = 1;
    Firm::data.viewCostPrice = false;
    EXPECT_EQ(line->price(), QStringLiteral("***"));
    EXPECT_EQ(line->cartPrice(), QStringLiteral("***"));
    bm.typeId = 4;
    EXPECT_EQ(line->price(), roundToPrice(8.5) + QStringLiteral("~") + roundToPrice(12.0));
    Firm::data.viewCostPrice = true;
    bm.typeId = 1;
    EXPECT_EQ(line->price(), roundToPrice(8.5) + QStringLiteral("~") + roundToPrice(12.0));

    auto single = addLine({spec(1, 12)});
    EXPECT_EQ(single->price(), roundToPrice(12.0));
    // Without specs the text is derived from the line's sums: empty as long as there is no
    // quantity, then 10 / 4 = 2.5 for the price and 6 / 4 = 1.5 for the deal price.
    auto none = addLine();
    EXPECT_EQ(none->price(), QString());
    EXPECT_EQ(none->cartPrice(), QString());
    none->qty = 4;
    none->total = 10;
    none->cartTotal = 6;
    EXPECT_EQ(none->price(), roundToPrice(2.5));
    EXPECT_EQ(none->cartPrice(), roundToPrice(1.5));
}

TEST_F(GoodsLinesTest, DealPriceTextComparesPricesPerBaseUnit)
{
    // The box costs 24 for 12 base units and the piece 2 for one, so both come to 2 per base unit
    // and a single price is shown. Raising the box to 36 makes it 36 / 12 = 3 and turns the text
    // into a range.
    auto line = addLine({spec(1, 24, 12), spec(2, 2, 1)});
    addSku(*line, 1, 1);
    addSku(*line, 2, 1);
    EXPECT_EQ(line->cartPrice(), roundToPrice(2.0));
    line->itemList.first()->cartPrice = 36;
    EXPECT_EQ(line->cartPrice(), roundToPrice(2.0) + QStringLiteral("~") + roundToPrice(3.0));
}

TEST_F(GoodsLinesTest, FindSkuCompletesTheKeyAndHonoursTheCartState)
{
    auto line = addLine({spec(5, 9.999), spec(6, 1)});
    GoodsSku *sku = addSku(*line, 5);
    // Price rounded to the price decimals.
    EXPECT_DOUBLE_EQ(sku->price, 10.0);
    EXPECT_DOUBLE_EQ(sku->cartPrice, 10.0);
    // The search completes the caller's key in place: positions 1 and 2 are added, so the key has
    // to be a variable and has three entries afterwards.
    SkuKey key{{0, 5}};
    EXPECT_EQ(line->findSku(key), sku);
    EXPECT_EQ(key.size(), 3);
    SkuKey other{{0, 6}};
    EXPECT_EQ(line->findSku(other), nullptr);

    // A gift SKU line of the same key is not found from the normal goods line.
    auto normal = addLine({spec(5, 3)});
    // Built by hand because a SKU line made the usual way takes over the state of its goods line,
    // and here the two must differ.
    auto gift = std::make_shared<GoodsSku>(normal.get());
    gift->skuIds = SkuKey{{0, 5}, {1, 0}, {2, 0}};
    gift->cartState = 1;
    normal->itemList.append(gift);
    SkuKey k5{{0, 5}};
    EXPECT_EQ(normal->findSku(k5), nullptr);
    // Once the goods line has the same state, the same key finds the gift line.
    normal->cartState = 1;
    EXPECT_EQ(normal->findSku(k5), gift.get());
}

TEST_F(GoodsLinesTest, UnknownSpecStaysWithoutPriceAndSaysSo)
{
    auto line = addLine({spec(1, 3)});
    line->cartState = 1;
    // Spec 9 is not among the specs of the line. The SKU line is still added with its quantity of
    // 2, but price and unit rate keep their defaults and the gift state of the goods line is not
    // taken over.
    GoodsSku *sku = addSku(*line, 9, 2);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.first().message, QStringLiteral("规格查找失败！"));
    EXPECT_DOUBLE_EQ(sku->price, 0);
    EXPECT_DOUBLE_EQ(sku->unitRate, 1);
    EXPECT_EQ(sku->cartState, 0);
    EXPECT_DOUBLE_EQ(sku->qty, 2);
    EXPECT_EQ(line->itemList.size(), 1);
}

TEST_F(GoodsLinesTest, NewSkuLineTakesTheGoodsLineStateAndStockAndCost)
{
    // Both specs give a cost of 24 for their own unit. Per base unit that is 24 / 1 = 24 for the
    // piece and 24 / 12 = 2 for the box.
    auto line = addLine({spec(1, 3, 1, 24.0), spec(2, 30, 12, 24.0)});
    line->cartState = 1;
    BillGoodsDataStock st;
    st.specId = 1;
    st.colorId = 0;
    st.sizeId = 0;
    st.qty = 7;
    st.dualQty = 2;
    st.orderQty = 3;
    st.price = 0;
    line->stockList = {st};
    GoodsSku *sku = addSku(*line, 1);
    EXPECT_EQ(sku->cartState, 1);
    EXPECT_DOUBLE_EQ(sku->stockQty, 7);
    EXPECT_DOUBLE_EQ(sku->stockDualQty, 2);
    // The record's cost is 0: the variant's cost per base unit is taken.
    EXPECT_DOUBLE_EQ(sku->billCostPrice, 24);
    GoodsSku *box = addSku(*line, 2);
    // There is no stock record for spec 2, so the box starts with a stock of 0.
    EXPECT_DOUBLE_EQ(box->stockQty, 0);
    EXPECT_DOUBLE_EQ(box->billCostPrice, 2);

    // Orders add the quantity on order; stock-by-default-variant goods read the default variant.
    bm.typeId = 6;
    line->unitType = 3;
    // The box now reads the record of spec 1: 7 in stock and 3 on order make 10. The figure is in
    // base units and is not divided by the 12 of the box.
    line->defaultSpecId = 1;
    box->updateCostAndStockQty();
    EXPECT_DOUBLE_EQ(box->stockQty, 10);
}

struct DiffCase
{
    std::string name;
    qint64 billType;
    // Expected for the main quantity; the test works out the expectation for the dual quantity
    // from the bill type.
    double expectedDiff;
};

void PrintTo(const DiffCase &c, std::ostream *os)
{
    *os << c.name;
}

class StockTakeDiffTest : public BillLinesTest, public ::testing::WithParamInterface<DiffCase>
{
};

TEST_P(StockTakeDiffTest, QuantitySetterKeepsTheDifferenceOnStockTakesOnly)
{
    bm.typeId = GetParam().billType;
    auto line = addLine({spec(1, 3)});
    GoodsSku *sku = addSku(*line, 1);
    sku->diffQty = 0;
    // Assigning the field changes no difference. The setter called next works it out: 7 - 10 = -3
    // on a stock take, while a sale keeps the 0 set above.
    sku->stockQty = 10;
    sku->setQty(7);
    EXPECT_DOUBLE_EQ(sku->diffQty, GetParam().expectedDiff);
    sku->stockDualQty = 4;
    // The second quantity follows the same rule with its own stock: 1 - 4 = -3.
    sku->setDualQty(1);
    EXPECT_DOUBLE_EQ(sku->diffDualQty, bm.typeId == 10 ? -3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Types, StockTakeDiffTest,
                         ::testing::Values(DiffCase{"StockTake", 10, -3}, DiffCase{"Sale", 4, 0}),
                         [](const ::testing::TestParamInfo<DiffCase> &i) { return i.param.name; });

TEST_F(GoodsLinesTest, BatchesOfAStockTakeKeepTheirDifferencesAndTheSkuSums)
{
    bm.typeId = 10;
    auto line = addLine({spec(1, 3)});
    GoodsSku *sku = addSku(*line, 1);
    // Adding a batch with a quantity also renews the quantity of the SKU line, which from then on
    // is the sum over its batches.
    GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-01-05"), 5.0);
    EXPECT_DOUBLE_EQ(sku->qty, 5);
    a->setStockQty(8);
    EXPECT_DOUBLE_EQ(a->diffQty, -3);
    EXPECT_DOUBLE_EQ(sku->stockQty, 8);
    GoodsBatch *b = sku->findAddBatch(QStringLiteral("B"), std::nullopt, std::nullopt, 2.0);
    b->setStockQty(1);
    EXPECT_DOUBLE_EQ(sku->stockQty, 9);
    EXPECT_DOUBLE_EQ(sku->qty, 7);
    // The SKU difference was last set with the quantity (7 − 8); the next quantity change renews it.
    EXPECT_DOUBLE_EQ(sku->diffQty, -1);
    // The same code and date finds the batch again and sets its quantity.
    EXPECT_EQ(sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-01-05"), 7.0), a);
    // Batch A now has 7 and B has 2, so the SKU line has 9 against a stock of 9 and its difference
    // is 0. Batch A alone is 7 - 8 = -1.
    EXPECT_DOUBLE_EQ(sku->qty, 9);
    EXPECT_DOUBLE_EQ(sku->diffQty, 0);
    EXPECT_DOUBLE_EQ(a->diffQty, -1);
    EXPECT_EQ(a->prodDateText(), QStringLiteral("2026-01-05"));
}

TEST_F(GoodsLinesTest, BatchFiguresFollowTheSkuLine)
{
    auto line = addLine({spec(1, 10)});
    GoodsSku *sku = addSku(*line, 1);
    GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), std::nullopt, std::nullopt, 3.0);
    sku->findAddBatch(QStringLiteral("B"), std::nullopt, std::nullopt, 1.0);
    sku->cartPrice = 8;
    sku->discount = 0.5;
    // The rounding amount belongs to the SKU line and is shared out by quantity: batch A has 3 of
    // 4 pieces and so carries 2 * 3 / 4 = 1.5. Its deal total is 8 * 3 * 0.5 - 1.5 = 10.5.
    sku->round = 2;
    EXPECT_DOUBLE_EQ(a->round(), 1.5);
    EXPECT_DOUBLE_EQ(a->total(), 30);
    EXPECT_DOUBLE_EQ(a->cartTotal(), 8 * 3 * 0.5 - 1.5);
}

TEST_F(GoodsLinesTest, RemovingTheLastBatchRemovesTheSkuAndTheGoodsLine)
{
    bm.typeId = 4;
    auto keep = addLine({spec(1, 4)});
    addSku(*keep, 1, 1);
    auto line = addLine({spec(1, 10)});
    GoodsSku *sku = addSku(*line, 1);
    GoodsBatch *a = sku->findAddBatch(QStringLiteral("A"), std::nullopt, std::nullopt, 3.0);
    GoodsBatch *b = sku->findAddBatch(QStringLiteral("B"), std::nullopt, std::nullopt, 2.0);
    // Read while the batch still exists, since removing it destroys the object.
    const qint64 bId = b->id;
    sku->removeBatchById(a->id);
    EXPECT_DOUBLE_EQ(sku->qty, 2);
    bm.refreshTotal();
    // The kept line gives 4 and the remaining batch 2 * 10 = 20.
    EXPECT_DOUBLE_EQ(bm.sumTotal, 24);
    bm.promoteTips = QStringLiteral("x");
    std::weak_ptr<CartGoods> watch = line;
    // The test gives up its own reference, so that the bill is the last owner and the weak pointer
    // can show whether the line is really released.
    line.reset();
    // This call empties the SKU line, which takes the goods line with it and renews the bill's
    // total without a separate refresh. The pointer sku must not be used after it.
    sku->removeBatchById(bId);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(bm.goodsList.size(), 1);
    EXPECT_TRUE(bm.promoteTips.isEmpty());
    EXPECT_DOUBLE_EQ(bm.sumTotal, 4);
}

// A line without batches, or with other batches, keeps everything when asked to remove a batch
// it does not hold: the goods line stays in the bill with its quantity.
TEST_F(GoodsLinesTest, RemovingABatchTheSkuLineDoesNotHoldChangesNothing)
{
    bm.typeId = 4;
    for (const bool withBatch : {false, true}) {
        SCOPED_TRACE(withBatch ? "with a batch" : "without batches");
        bm.goodsList.clear();
        auto line = addLine({spec(1, 10)});
        GoodsSku *sku = addSku(*line, 1, 4);
        if (withBatch)
            sku->findAddBatch(QStringLiteral("A"), std::nullopt, std::nullopt, 4.0);
        const qsizetype batches = sku->batchs.size();
        const double qty = sku->qty;
        // Local batch numbers start at -1, so neither round has a batch -99.
        sku->removeBatchById(-99);
        // The assertions on the sizes stop the test before the first element of an emptied list
        // would be read.
        ASSERT_EQ(bm.goodsList.size(), 1);
        ASSERT_EQ(line->itemList.size(), 1);
        EXPECT_EQ(line->itemList.first().get(), sku);
        EXPECT_EQ(sku->batchs.size(), batches);
        EXPECT_DOUBLE_EQ(sku->qty, qty);
    }
}

TEST_F(GoodsLinesTest, PostedBatchTakesTheStockBatchFigures)
{
    auto line = addLine({spec(1, 10)});
    GoodsSku *sku = addSku(*line, 1, 4);
    StockGoodsBatchData sb;
    sb.code = QStringLiteral("L7");
    sb.prodDate = QStringLiteral("2026-03-01");
    sb.qty = 12.0;
    sb.price = 2.5;
    sb.specId = 1;
    // The stock batch is looked up by code and production date among the records of the goods
    // line.
    line->stockBatchList = {sb};
    GoodsBatch *batch =
        sku->findPostBatchFromId(QStringLiteral("L7"), QStringLiteral("2026-03-01"), std::nullopt, std::nullopt);
    ASSERT_NE(batch, nullptr);
    // The first batch takes over the 4 already entered on the SKU line, while stock and cost come
    // from the record.
    EXPECT_DOUBLE_EQ(batch->qty, 4);
    EXPECT_DOUBLE_EQ(batch->stockQty, 12);
    EXPECT_DOUBLE_EQ(batch->billCostPrice, 2.5);
    // Renaming it to a batch not in stock clears its stock and cost.
    EXPECT_EQ(sku->findPostBatchFromId(QStringLiteral("L8"), QString(), batch->id, std::nullopt), batch);
    EXPECT_EQ(batch->code, QStringLiteral("L8"));
    EXPECT_DOUBLE_EQ(batch->stockQty, 0);
    EXPECT_DOUBLE_EQ(batch->billCostPrice, 0);
    // Neither a code nor an id gives nothing to find or create, and an id that does not exist
    // creates no batch even when a code is given.
    EXPECT_EQ(sku->findPostBatchFromId(QString(), QString(), std::nullopt, std::nullopt), nullptr);
    EXPECT_EQ(sku->findPostBatchFromId(QStringLiteral("X"), QString(), 999, std::nullopt), nullptr);
}

TEST_F(GoodsLinesTest, SortingFlipsTheDirectionEveryTime)
{
    auto line = addLine({spec(1, 1), spec(2, 1), spec(3, 1)});
    addSku(*line, 1, 2);
    addSku(*line, 2, 5);
    addSku(*line, 3, 1);
    auto order = [&] {
        QList<double> q;
        for (const auto &s : line->itemList)
            q << s->qty;
        return q;
    };
    // sortAsc holds the direction for the next call: a call sorts by it and then turns it round.
    // The first sort is ascending, the second descending.
    line->sortSkuList(QStringLiteral("qty"));
    EXPECT_EQ(order(), (QList<double>{1, 2, 5}));
    line->sortSkuList(QStringLiteral("qty"));
    EXPECT_EQ(order(), (QList<double>{5, 2, 1}));
    EXPECT_TRUE(line->sortAsc);
    // An unknown column leaves the order alone but still turns the direction, which is why the
    // sort by spec that follows runs downward.
    line->sortSkuList(QStringLiteral("unknown"));
    EXPECT_EQ(order(), (QList<double>{5, 2, 1}));
    EXPECT_FALSE(line->sortAsc);
    // Spec names by character codes, descending now.
    line->sortSkuList(QStringLiteral("spec"));
    EXPECT_EQ(order(), (QList<double>{1, 5, 2}));
    // Without a type: colour id, then size id, ascending.
    line->itemList[0]->skuIds = SkuKey{{0, 3}, {1, 2}, {2, 9}};
    line->itemList[1]->skuIds = SkuKey{{0, 2}, {1, 1}, {2, 1}};
    line->itemList[2]->skuIds = SkuKey{{0, 1}, {1, 0}, {2, 1}};
    // The colours are 2, 1 and 0 for the quantities 1, 5 and 2, so ascending colour puts quantity
    // 2 first. The colours all differ, so the size decides nothing here.
    line->sortSkuList();
    EXPECT_EQ(order(), (QList<double>{2, 5, 1}));
}

TEST_F(GoodsLinesTest, DressGoodsNeedTheTradeOneSpecColoursSizesAndNoTracking)
{
    Firm::data.tradeId = 1;
    // From this accepted state one condition is broken at a time and put right again before the
    // next, so each refusal has a single cause.
    auto line = addLine({spec(1, 1)});
    line->colorCount = 2;
    line->sizeList = {BillGoodsDataSize{}};
    EXPECT_TRUE(line->isDressGoods());
    Firm::data.tradeId = 2;
    EXPECT_FALSE(line->isDressGoods());
    Firm::data.tradeId = 1;
    line->specCount = 2;
    EXPECT_FALSE(line->isDressGoods());
    line->specCount = 0;
    line->batchState = true;
    EXPECT_FALSE(line->isDressGoods());
}

TEST_F(GoodsLinesTest, SpecPriceFallsBackFromSkuLineToSpecToDefaultPrice)
{
    auto line = addLine({spec(1, 7.456), spec(2, 3)});
    line->defPrice = 1.23456;
    GoodsSku *sku = addSku(*line, 2);
    sku->cartPrice = 2.3451;
    // A SKU line of the spec answers first, with its deal price rounded from 2.3451 to 2.35. Spec
    // 1 has no SKU line and gives its own price, 7.46 after rounding. The default price for the
    // unknown spec 9 comes back unrounded.
    EXPECT_DOUBLE_EQ(line->getSpecPrice(2), 2.35);
    EXPECT_DOUBLE_EQ(line->getSpecPrice(1), 7.46);
    EXPECT_DOUBLE_EQ(line->getSpecPrice(9), 1.23456);
    // With the second argument 4 the SKU line no longer matches, and the price of the spec
    // answers.
    EXPECT_DOUBLE_EQ(line->getSpecPrice(2, 4), 3);
    // On a gift line the price is 0, even though a SKU line with a deal price exists.
    line->cartState = 1;
    EXPECT_DOUBLE_EQ(line->getSpecPrice(2), 0);
}

TEST_F(GoodsLinesTest, CartStateOfTheGoodsLineFollowsWhenAllSkuLinesAgree)
{
    auto line = addLine({spec(1, 1), spec(2, 1)});
    GoodsSku *a = addSku(*line, 1);
    GoodsSku *b = addSku(*line, 2);
    // Setters just set: the edit they are part of tells the bill's screens.
    QSignalSpy told(bm.notifier(), &BillNotifier::changed);
    // One of two SKU lines has changed, so they disagree and the goods line keeps its state until
    // the second one follows.
    a->setCartState(1);
    EXPECT_EQ(line->cartState, 0);
    b->setCartState(1);
    EXPECT_EQ(line->cartState, 1);
    b->setCartState(1);
    EXPECT_EQ(line->cartState, 1);
    EXPECT_EQ(told.count(), 0);
    // Gift lines keep their discount.
    a->setDiscount(0.5);
    EXPECT_DOUBLE_EQ(a->discount, 1);
}

TEST_F(GoodsLinesTest, LinesAreRemovedAndFoundByAutoId)
{
    auto a = addLine({spec(1, 2)});
    auto b = addLine({spec(1, 3)});
    GoodsSku *sku = addSku(*b, 1, 1);
    // Stands for the goods data kept beside the lines; the two ways of removing a line treat it
    // differently.
    BillGoodsData cached;
    cached.id = *b->id;
    bm.goodsDataList = {cached};
    EXPECT_EQ(bm.findSkuFromId(b->autoId, sku->autoId), sku);
    EXPECT_EQ(bm.findSkuFromId(b->autoId, 99), nullptr);
    EXPECT_EQ(bm.findSkuFromId(99, sku->autoId), nullptr);
    bm.promoteTips = QStringLiteral("p");
    // No line has this id, so nothing is removed, yet the promotion hint is cleared all the same.
    bm.deleteCartGoodsFromAutoId(12345);
    EXPECT_TRUE(bm.promoteTips.isEmpty());
    EXPECT_EQ(bm.goodsList.size(), 2);
    bm.deleteCartGoodsFromAutoId(b->autoId);
    EXPECT_EQ(bm.goodsList.size(), 1);
    // The test still holds the line, so it can be seen that the removal also empties its SKU
    // lines.
    EXPECT_TRUE(b->itemList.isEmpty());
    EXPECT_EQ(bm.goodsDataList.size(), 1); // kept by the removal by auto id
    // Put back without its SKU lines, so that the removal by pointer can be tried on it; that one
    // drops the cached goods data as well.
    bm.goodsList.append(b);
    bm.deleteCartGoods(b.get());
    EXPECT_TRUE(bm.goodsDataList.isEmpty());
    EXPECT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList.first(), a);
}

} // namespace

namespace {

TEST_F(GoodsLinesTest, LostBillCacheKeepsOnlyAnUnsavedDraftWithGoods)
{
    const QString key = QStringLiteral("billLostCache");
    // Prefs is shared by the whole process, and an entry left by another test would spoil the
    // checks that nothing is stored.
    Prefs::getInstance().remove(key);
    bm.typeId = 4;
    // A goods line without SKU lines does not count as content, so the first attempt stores
    // nothing.
    auto empty = addLine({spec(1, 2)});
    bm.saveBillLostCache();
    EXPECT_FALSE(Prefs::getInstance().getObject(key).has_value());

    addSku(*empty, 1, 3);
    bm.isSaved = true;
    bm.saveBillLostCache();
    EXPECT_FALSE(Prefs::getInstance().getObject(key).has_value());
    bm.isSaved = false;
    // An id other than 0 means that the server already has the bill, so no copy is kept.
    bm.id = 12;
    bm.saveBillLostCache();
    EXPECT_FALSE(Prefs::getInstance().getObject(key).has_value());

    bm.id = 0;
    bm.saveBillLostCache();
    const std::optional<Json> stored = Prefs::getInstance().getObject(key);
    ASSERT_TRUE(stored.has_value());
    QStringList keys;
    // Compares the names in their stored order, so a field added, dropped or moved shows up here.
    for (auto it = stored->begin(); it != stored->end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"bill", "customer", "select_addr", "warehouse", "warehouse_ex", "expenses", "cash",
                                 "exp_cash", "goods", "image_files"}));
    // No second warehouse was chosen; it is stored as an empty object and not as null.
    EXPECT_EQ((*stored)["warehouse_ex"], Json::object());
    EXPECT_EQ((*stored)["goods"].size(), 1);
    // The bill being entered is not offered to itself.
    EXPECT_EQ(bm.lostCache, Json::object());
    EXPECT_FALSE(bm.lostCacheOffered());
    Prefs::getInstance().remove(key);
}

} // namespace
