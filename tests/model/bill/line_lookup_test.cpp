/*
 * Checks how a goods line finds, adds and removes its variants, colours, sizes, SKU lines and
 * batches, and which figures, colours and flags follow from them. Most tests build lines in the
 * fixture's bill, change the cart state, bill type or status, and read the results from the line,
 * the SKU line or the bill. The cart state matters throughout: new SKU lines take it from their
 * goods line, and several lookups and removals see just the SKU lines of the current state. Tests
 * that alter the clock or the theme colour set them again at the end, as these are shared beyond
 * the bill.
 */
#include "model/bill/bill_lines_fixture.h"

#include "util/prefs.h"
#include "util/theme_argb.h"
#include "util/time_utils.h"

#include <string>

namespace {

using LineLookupTest = BillLinesTest;

BillGoodsDataColor color(qint64 id, const QString &name)
{
    BillGoodsDataColor c;
    c.id = id;
    c.name = name;
    return c;
}

BillGoodsDataSize size(qint64 id, const QString &name)
{
    BillGoodsDataSize s;
    s.id = id;
    s.name = name;
    return s;
}

TEST_F(LineLookupTest, EmptyVariantNameFindsOnlyTheSingleVariantOfKnownGoods)
{
    struct Case
    {
        const char *name;
        int specs;
        qint64 specCount;
        bool newGoods;
        std::optional<qint64> expected;
    };
    // An empty name is resolved when the list and the stored count both say one variant and the
    // goods are not new. One listed but two counted means there is a variant the list does not
    // hold, so the choice is open.
    const Case cases[] = {
        {"one variant", 1, 1, false, 1},
        {"two variants", 2, 2, false, std::nullopt},
        {"one listed but two counted", 1, 2, false, std::nullopt},
        {"new goods", 1, 1, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<BillGoodsDataSpec> specs;
        for (int i = 1; i <= c.specs; ++i)
            specs.append(spec(i, 5));
        auto line = addLine(specs);
        line->specCount = c.specCount;
        line->newGoods = c.newGoods;
        const auto found = line->findAddSpec(QString());
        // A found variant without an id would read as 0, which keeps it apart from no variant
        // found.
        EXPECT_EQ(found ? std::optional<qint64>(found->id.optional().value_or(0)) : std::nullopt, c.expected);
        // The lookup must not add a variant with an empty name.
        EXPECT_EQ(line->specList.size(), c.specs);
    }
}

TEST_F(LineLookupTest, DimensionsAreFoundIgnoringCaseOrAddedWithIdsCountingDown)
{
    auto line = addLine({spec(7, 5)});
    line->specList[0].name = QStringLiteral("Box");
    line->colorList = {color(3, QStringLiteral("Red"))};
    line->sizeList = {size(4, QStringLiteral("xl"))};

    EXPECT_EQ(line->findAddSpec(QStringLiteral("BOX"))->id.optional(), 7);
    const auto first = line->findAddSpec(QStringLiteral("Bag"));
    const auto second = line->findAddSpec(QStringLiteral("Can"));
    // Added entries get negative ids counting down from -1, apart from the positive ids such as 7
    // that the line already had.
    EXPECT_EQ(first->id.optional(), -1);
    EXPECT_EQ(second->id.optional(), -2);
    EXPECT_EQ(line->maxSpecId, -2);
    ASSERT_EQ(line->specList.size(), 3);
    // Added variants go to the end of the list, with neutral values: price 0, discount 1 and unit
    // rate 1.
    const BillGoodsDataSpec &added = line->specList[1];
    EXPECT_EQ(added.name, QStringLiteral("Bag"));
    EXPECT_DOUBLE_EQ(added.price, 0);
    EXPECT_DOUBLE_EQ(added.discount, 1);
    EXPECT_DOUBLE_EQ(added.unitRate, 1);
    // Asking again in another case finds the entry added above instead of using up -3.
    EXPECT_EQ(line->findAddSpec(QStringLiteral("bag"))->id.optional(), -1);

    EXPECT_EQ(line->findAddColor(QStringLiteral("red"))->id.optional(), 3);
    EXPECT_EQ(line->findAddSize(QStringLiteral("XL"))->id.optional(), 4);
    // A null or empty name yields nothing and adds nothing, so the list sizes checked below count
    // named entries alone.
    EXPECT_FALSE(line->findAddColor(std::nullopt));
    EXPECT_FALSE(line->findAddSize(QString()));
    // Each dimension counts on its own.
    EXPECT_EQ(line->findAddColor(QStringLiteral("Blue"))->id.optional(), -1);
    EXPECT_EQ(line->findAddColor(QStringLiteral("Green"))->id.optional(), -2);
    EXPECT_EQ(line->findAddSize(QStringLiteral("S"))->id.optional(), -1);
    EXPECT_EQ(line->colorList.size(), 3);
    EXPECT_EQ(line->sizeList.size(), 2);
    EXPECT_EQ(line->colorList.last().name, QStringLiteral("Green"));
}

TEST_F(LineLookupTest, SkuLinesAreFoundByIdsAutoIdAndNamesInTheCurrentCartState)
{
    auto line = addLine({spec(1, 5), spec(2, 5)});
    // The key maps dimension to id: 0 is the variant, 1 the size and 2 the colour. This one is
    // variant 1, size 6, colour 9.
    SkuKey normalKey{{0, 1}, {1, 6}, {2, 9}};
    GoodsSku *normal = line->addSku(normalKey, SkuNames{{0, QStringLiteral("S1")}, {2, QStringLiteral("Red")}});
    // The same key under another cart state makes a second SKU line. The state has to be switched
    // before adding, as the new line takes it over.
    line->setCartState(1);
    GoodsSku *gift = line->addSku(normalKey, SkuNames{{0, QStringLiteral("S1")}, {2, QStringLiteral("Red")}});
    line->setCartState(0);

    // Arguments come colour, size, variant.
    EXPECT_EQ(line->findSkuFromId(9, 6, 1), normal);
    // With colour and size swapped, nothing matches.
    EXPECT_EQ(line->findSkuFromId(6, 9, 1), nullptr);
    // The auto id alone is enough: the gift is found although the line is in state 0.
    EXPECT_EQ(line->findSkuFromAutoId(gift->autoId), gift);
    EXPECT_EQ(line->findSkuFromAutoId(99), nullptr);

    // A size entry with an empty name is stored here, yet the search below, which gives no size,
    // still matches.
    normal->skuNames = {{0, QStringLiteral("S1")}, {2, QStringLiteral("Red")}, {1, QString()}};
    gift->skuNames = normal->skuNames;
    EXPECT_EQ(line->findSkuByName(SkuNames{{2, QStringLiteral("Red")}, {0, QStringLiteral("S1")}}), normal);
    // Leaving out a name that is not empty, here the colour, prevents a match.
    EXPECT_EQ(line->findSkuByName(SkuNames{{0, QStringLiteral("S1")}}), nullptr);
    line->setCartState(1);
    EXPECT_EQ(line->findSkuFromId(9, 6, 1), gift);
    EXPECT_EQ(line->findSkuByName(SkuNames{{0, QStringLiteral("S1")}, {2, QStringLiteral("Red")}}), gift);
}

// One text as typed, the cart state it is entered in, and the serials and quantity expected from
// it.
struct SerialCase
{
    const char *name;
    const char *text;
    qint64 cartState;
    QStringList serials;
    double qty;
};

class SerialTextTest : public BillLinesTest, public ::testing::WithParamInterface<SerialCase>
{
};

TEST_P(SerialTextTest, SetsTheSerialsAndTheQuantity)
{
    const SerialCase &c = GetParam();
    bm.typeId = 4;
    auto line = addLine({spec(1, 5)});
    // Starts at quantity 9, so each case also shows that the number of serials replaces the old
    // quantity. In cart state 2 that number turns negative.
    GoodsSku *sku = addSku(*line, 1, 9);
    sku->cartState = c.cartState;
    sku->updateSnListStr(QString::fromUtf8(c.text));
    EXPECT_EQ(sku->snList, c.serials);
    EXPECT_DOUBLE_EQ(sku->qty, c.qty);
}

// Line feeds are dropped first. If a carriage return is present it is the separator and commas
// stay inside the serials; otherwise the text is split at commas, full-width ones included. Blank
// pieces are left out and the others keep their spaces, so "A1, B2,,  " gives "A1" and " B2". If
// no piece remains, as with ",,", the whole text counts as one serial, while a text of spaces
// gives none.
INSTANTIATE_TEST_SUITE_P(Texts, SerialTextTest,
                         ::testing::Values(SerialCase{"FullWidthComma", "A1，B2", 0, {"A1", "B2"}, 2},
                                           SerialCase{"ExchangeInNegates", "A1，B2", 2, {"A1", "B2"}, -2},
                                           SerialCase{
                                               "CarriageReturnLineFeed", "A1\r\nB2\r\nC3", 0, {"A1", "B2", "C3"}, 3},
                                           SerialCase{"LineFeedsOnlyRunTogether", "A1\nB2\nC3", 0, {"A1B2C3"}, 1},
                                           SerialCase{"SpacesOnlyEmpty", "   ", 0, {}, 0},
                                           SerialCase{"PiecesAreNotTrimmed", "A1, B2,,  ", 0, {"A1", " B2"}, 2},
                                           SerialCase{"ReturnsBeforeCommas", "A1,B2\rC3", 0, {"A1,B2", "C3"}, 2},
                                           SerialCase{"OnlySeparatorsKeepTheText", ",,", 0, {",,"}, 1}),
                         [](const ::testing::TestParamInfo<SerialCase> &i) { return std::string(i.param.name); });

TEST_F(LineLookupTest, SerialsSetTheSerialFlagOfNewGoodsOnly)
{
    auto known = addLine({spec(1, 5)});
    GoodsSku *knownSku = addSku(*known, 1);
    // Known goods keep their own serial flag, even when serials are entered for them.
    knownSku->updateSnListStr(QStringLiteral("X1"));
    EXPECT_FALSE(known->snState);

    auto typed = addLine({spec(1, 5)});
    typed->newGoods = true;
    GoodsSku *typedSku = addSku(*typed, 1);
    typedSku->updateSnListStr(QStringLiteral("X1,X2"));
    EXPECT_TRUE(typed->snState);
    // A blank text clears the serials, so the flag goes back to false and the quantity to 0.
    typedSku->updateSnListStr(QStringLiteral(" "));
    EXPECT_FALSE(typed->snState);
    EXPECT_DOUBLE_EQ(typedSku->qty, 0);
}

TEST_F(LineLookupTest, RemovingSkuLinesByPointerOrByIds)
{
    bm.typeId = 4;
    auto line = addLine({spec(1, 5), spec(2, 6)});
    GoodsSku *a = addSku(*line, 1, 1);
    addSku(*line, 2, 1);
    // The picker's removal leaves an emptied goods line in the bill.
    line->removeSku(a);
    line->removeSku(line->itemList.first().get());
    EXPECT_TRUE(line->itemList.isEmpty());
    EXPECT_EQ(bm.goodsList.size(), 1);

    auto other = addLine({spec(1, 5)});
    GoodsSku *sku = addSku(*other, 1, 2);
    sku->snList = {QStringLiteral("S")};
    bm.refreshTotal();
    EXPECT_DOUBLE_EQ(bm.sumTotal, 10);
    // A marker text, to show that the deletion by ids clears the promotion tips.
    bm.promoteTips = QStringLiteral("x");
    // A gift SKU line is not the one of the normal cart state.
    other->setCartState(1);
    other->deleteSkuMap(SkuKey{{0, 1}});
    EXPECT_EQ(other->itemList.size(), 1);
    other->setCartState(0);
    // The weak pointer does not keep the line alive. Once the local pointer is released the bill
    // holds the line, so an expired watch proves that deleting the last SKU line also removed and
    // freed its goods line.
    std::weak_ptr<CartGoods> watch = other;
    other.reset();
    bm.goodsList.last()->deleteSkuMap(SkuKey{{0, 1}});
    EXPECT_TRUE(watch.expired());
    // The line left is the one emptied by pointer in the first half of the test.
    EXPECT_EQ(bm.goodsList.size(), 1);
    EXPECT_TRUE(bm.promoteTips.isEmpty());
    EXPECT_DOUBLE_EQ(bm.sumTotal, 0);
}

TEST_F(LineLookupTest, RemovingBatchesByCodeAndDate)
{
    bm.typeId = 4;
    // A second goods line that must survive the removals; its 1 × 4 is the bill total expected at
    // the end.
    auto keep = addLine({spec(1, 4)});
    addSku(*keep, 1, 1);
    auto line = addLine({spec(1, 10)});
    GoodsSku *sku = addSku(*line, 1);
    sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-03-01"), 3.0);
    sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-03-02"), 2.0);
    sku->findAddBatch(QStringLiteral("B"), std::nullopt, QStringLiteral("2026-03-01"), 4.0);
    // The SKU quantity is the sum of its batches, 3 + 2 + 4.
    EXPECT_DOUBLE_EQ(sku->qty, 9);

    // The code exists but not with this date. Both must match, so nothing is removed.
    sku->removeBatch(QStringLiteral("A"), QStringLiteral("2026-03-09"));
    EXPECT_EQ(sku->batchs.size(), 3);
    EXPECT_DOUBLE_EQ(sku->qty, 9);
    sku->removeBatch(QStringLiteral("A"), QStringLiteral("2026-03-01"));
    ASSERT_EQ(sku->batchs.size(), 2);
    EXPECT_DOUBLE_EQ(sku->qty, 6);
    sku->removeBatchCode(QStringLiteral("A"), QStringLiteral("2026-03-02"));
    ASSERT_EQ(sku->batchs.size(), 1);
    EXPECT_EQ(sku->batchs[0]->code, QStringLiteral("B"));

    std::weak_ptr<CartGoods> watch = line;
    line.reset();
    // Removing the last batch takes the SKU line and its goods line out of the bill too. The raw
    // pointer must not be used after this call.
    sku->removeBatch(QStringLiteral("B"), QStringLiteral("2026-03-01"));
    EXPECT_TRUE(watch.expired());
    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList[0], keep);
    EXPECT_DOUBLE_EQ(bm.sumTotal, 4);
}

TEST_F(LineLookupTest, BatchExpiresOnceItsShelfLifeHasPassed)
{
    auto line = addLine({spec(1, 5)});
    line->expDays = 30;
    GoodsSku *sku = addSku(*line, 1);
    GoodsBatch *dated = sku->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-03-01"), 1.0);
    GoodsBatch *undated = sku->findAddBatch(QStringLiteral("B"), std::nullopt, std::nullopt, 1.0);
    struct Case
    {
        QDateTime now;
        bool expired;
    };
    // The date 2026-03-01 plus 30 days is 2026-03-31 at midnight. That very moment still counts as
    // good; one second later the batch has expired.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 30), QTime(23, 59, 59)), false},
        {QDateTime(QDate(2026, 3, 31), QTime(0, 0, 0)), false},
        {QDateTime(QDate(2026, 3, 31), QTime(0, 0, 1)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        TimeUtils::setClock([t = c.now] { return t; });
        EXPECT_EQ(dated->isExpire(), c.expired);
        // Without a production date there is nothing to count from, so the batch does not expire.
        EXPECT_FALSE(undated->isExpire());
    }
    // Takes the test's time away again, so that later tests do not run on it.
    TimeUtils::setClock({});
}

TEST_F(LineLookupTest, CostAndQuantityFiguresPerCartState)
{
    bm.typeId = 4;
    auto line = addLine({spec(1, 10), spec(2, 60, 6)}, 5);
    // With no quantity on the line the unit cost is 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(line->costPrice(), 0);

    GoodsSku *single = addSku(*line, 1, 4);
    single->billCostPrice = 2;
    GoodsSku *box = addSku(*line, 2, 1);
    box->billCostPrice = 1.5;
    line->setCartState(1);
    GoodsSku *batched = addSku(*line, 1);
    line->setCartState(0);
    ASSERT_EQ(batched->cartState, 1);
    GoodsBatch *b1 = batched->findAddBatch(QStringLiteral("A"), std::nullopt, std::nullopt, 2.0);
    GoodsBatch *b2 = batched->findAddBatch(QStringLiteral("B"), std::nullopt, std::nullopt, 1.0);
    b1->billCostPrice = 3;
    b2->billCostPrice = 4;
    // With batches present this value is ignored: 2 × 3 + 1 × 4 = 10.
    batched->billCostPrice = 100; // the batches' costs count instead
    EXPECT_DOUBLE_EQ(batched->costTotal(), 10);
    // The SKU line's own cost is not multiplied by the unit rate. The goods line does that when
    // summing, which turns 1.5 into 9.
    EXPECT_DOUBLE_EQ(box->costTotal(), 1.5);
    // 4 × 2, 1.5 × 1 in boxes of 6, the gift batches 10.
    EXPECT_DOUBLE_EQ(line->costTotal(), 8 + 9 + 10);
    line->refreshTotal();
    // Counted in base units over all cart states: 4 singles, one box of 6 and 3 gifts.
    EXPECT_DOUBLE_EQ(line->qty, 13);
    EXPECT_DOUBLE_EQ(line->costPrice(), 27.0 / 13);

    EXPECT_TRUE(line->hasCartState(0));
    EXPECT_TRUE(line->hasCartState(1));
    EXPECT_FALSE(line->hasCartState(2));
    // The normal state holds the 4 singles and the box of 6; the 3 batched gifts count under state
    // 1.
    EXPECT_DOUBLE_EQ(line->stateQty(0), 10);
    EXPECT_DOUBLE_EQ(line->stateQty(1), 3);
    EXPECT_DOUBLE_EQ(line->stateQty(2), 0);

    auto again = addLine({spec(1, 10)}, 5);
    addSku(*again, 1, 2);
    auto otherGoods = addLine({spec(1, 10)}, 6);
    addSku(*otherGoods, 1, 50);
    bm.refreshTotal();
    // Sums the goods over all lines of the bill: 13 from the first line and 2 from the second.
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(5), 15);
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(6), 50);
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(7), 0);
}

TEST_F(LineLookupTest, StateColoursFollowTheCartStateAndTheBillStatus)
{
    auto line = addLine({spec(1, 5)});
    GoodsSku *sku = addSku(*line, 1, 1);
    // A value unlike the state colours, so a match can come from the theme alone.
    ThemeArgb::primary = 0xFF112233;
    struct Case
    {
        qint64 state;
        qint64 billStatus;
        std::optional<quint32> color;
    };
    // State 0 takes the theme colour while the bill status is 0 and has no colour in status 1.
    // States 1 and 2 keep their own colours in the other statuses tried.
    const Case cases[] = {
        {0, 0, 0xFF112233},   {1, 0, 0xFF59B21E}, {2, 0, 0xFFF13D92},
        {0, 1, std::nullopt}, {1, 2, 0xFF59B21E}, {2, 1, 0xFFF13D92},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " status " << c.billStatus);
        bm.status = c.billStatus;
        sku->cartState = c.state;
        // The goods line and the SKU line each answer from their own state, so both are set.
        line->cartState = c.state;
        EXPECT_EQ(sku->stateColor(), c.color);
        EXPECT_EQ(line->stateColor(), c.color);
    }
    // The theme colour is a global; without this the test colour would reach the tests that
    // follow.
    ThemeArgb::primary = 0xFF4159C6;
}

TEST_F(LineLookupTest, GoodsNeedTheSkuSheetForSkusTrackingOrUnits)
{
    // One bit per property, so that a case can name what its goods have in a single number.
    enum Flag
    {
        none = 0,
        colors = 1,
        sizes = 2,
        batch = 4,
        exp = 8,
        sn = 16
    };
    struct Case
    {
        const char *name;
        qint64 unitType;
        int flags;
        qint64 billType;
        bool multi;
        bool needed;
    };
    // The two answers differ for unit type 1 alone: such goods need the sheet though they do not
    // count as having several specs. Plain goods need none, not even on a stock take.
    const Case cases[] = {
        {"plain goods", 0, none, 4, false, false},      {"plain goods on a stock take", 0, none, 10, false, false},
        {"several units", 2, none, 4, true, true},      {"stock on the default unit", 3, none, 4, true, true},
        {"unit type one", 1, none, 4, false, true},     {"colours listed", 0, colors, 4, true, true},
        {"sizes counted", 0, sizes, 4, true, true},     {"serials on a cost adjustment", 0, sn, 12, true, true},
        {"batches on a sale", 0, batch, 4, true, true}, {"shelf life on a purchase", 0, exp, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto line = addLine({spec(1, 5)});
        line->unitType = c.unitType;
        if (c.flags & colors)
            line->colorList = {color(1, QStringLiteral("Red"))};
        // Sizes are given as a count with an empty list, while colours above are given as a list;
        // either is enough.
        if (c.flags & sizes)
            line->sizeCount = 2;
        // The masked value becomes true when it is not zero, so the 4 of the batch bit gives true.
        line->batchState = c.flags & batch;
        line->expState = c.flags & exp;
        line->snState = c.flags & sn;
        EXPECT_EQ(line->isMultiSpec(), c.multi);
        EXPECT_EQ(line->needSelectSku(c.billType, false), c.needed);
    }
}

TEST_F(LineLookupTest, DimensionNamesComeFromTheFirmsConfiguration)
{
    Firm::config->specTypeName = QStringLiteral("单位");
    Firm::config->sizeTypeName = QStringLiteral("尺码");
    Firm::config->colorTypeName = QStringLiteral("颜色");
    // The type numbers are those used in the SKU keys: 0 variant, 1 size, 2 colour. A number
    // beyond them gives an empty name.
    EXPECT_EQ(CartGoods::getSkuTypeName(0), QStringLiteral("单位"));
    EXPECT_EQ(CartGoods::getSkuTypeName(1), QStringLiteral("尺码"));
    EXPECT_EQ(CartGoods::getSkuTypeName(2), QStringLiteral("颜色"));
    EXPECT_EQ(CartGoods::getSkuTypeName(3), QString());
}

TEST_F(LineLookupTest, CostsShowOnSalesFamilyBillsWhenChosen)
{
    // The choice is stored in the preferences, not just in this bill, and showCost() combines it
    // with the bill type.
    bm.setShowCost(true);
    EXPECT_TRUE(Prefs::getInstance().getBool(QStringLiteral("showBillGoodsCost")));
    for (qint64 type : {4, 5, 6}) {
        bm.typeId = type;
        EXPECT_TRUE(bm.showCost()) << type;
    }
    bm.typeId = 1;
    // The stored choice is still on here; bill type 1 alone hides the costs.
    EXPECT_FALSE(bm.showCost());
    bm.typeId = 4;
    bm.setShowCost(false);
    EXPECT_FALSE(bm.showCost());
    // The default passed is true, so a false answer proves that the choice was stored and not
    // merely absent.
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("showBillGoodsCost"), true));
}

} // namespace
