/*
 * Checks what a change of partner does to a bill, and how prices and discounts typed or fetched
 * reach its SKU lines. The fixture shares one bill per test and answers the address, staff and
 * account requests; a test sets the bill type and lines first, then changes the partner and reads
 * both the bill and the requests the server recorded. The type decides whether a question is asked
 * and what is reloaded, and the answer decides whether prices are fetched line by line. The later
 * tests call the price and discount methods of a line directly, without a partner change.
 */
#include "bill_fixture.h"

namespace {

const QString kTrack = QStringLiteral("base/price/track");
const QString kOwners = QStringLiteral("base/owner/list");
const QString kAddress = QStringLiteral("base/customer/address");
const QString kAccount = QStringLiteral("report/account/total");

BillGoodsDataSpec variant(qint64 id, double price, double discount = 1)
{
    BillGoodsDataSpec s;
    s.id = id;
    s.name = QStringLiteral("V%1").arg(id);
    s.price = price;
    s.discount = discount;
    return s;
}

// A SKU line of a variant, colour and size in a kind, priced 5 with discount `discount`.
GoodsSku &addSku(CartGoods &line, qint64 specId, qint64 colorId, qint64 state = 0, double discount = 1,
                 qint64 sizeId = 0)
{
    // The keys of skuIds are 0 for the variant, 1 for the size and 2 for the colour, which is not
    // the order of this helper's parameters.
    auto sku = std::make_shared<GoodsSku>(&line);
    sku->skuIds = {{0, specId}, {1, sizeId}, {2, colorId}};
    // The kinds used here are 0 for a normal SKU line, 1 for a gift and 2 for an exchange-in;
    // pricing treats each differently.
    sku->cartState = state;
    sku->price = 5;
    sku->cartPrice = 5;
    sku->discount = discount;
    sku->setQty(2);
    line.itemList.append(sku);
    // The list keeps a share of the SKU line, so the reference stays good after the local pointer
    // is gone.
    return *sku;
}

CartGoods &addGoods(BM &bm, qint64 goodsId, QList<BillGoodsDataSpec> specs = {})
{
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = goodsId;
    line->name = QStringLiteral("G%1").arg(goodsId);
    // Differs from the bill's warehouse 5 set in SetUp, so a request shows which of the two it was
    // built from.
    line->whseId = 1;
    line->specList = std::move(specs);
    bm.goodsList.append(line);
    return *line;
}

TpData partner(qint64 id, std::optional<qint64> levelId = std::nullopt, std::optional<qint64> ownerId = std::nullopt)
{
    TpData tp;
    tp.id = id;
    tp.name = QStringLiteral("客户%1").arg(id);
    tp.levelId = levelId;
    tp.ownerId = ownerId;
    return tp;
}

class BmPartnerTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        bm.setWarehouse(whse(5, QStringLiteral("主仓")));
        // The default address is deliberately second: selecting 71 shows that the def_address mark
        // is followed, not the order of the list.
        server.onJson("GET", kAddress, ok(Json::array({Json{{"id", 70}}, Json{{"id", 71}, {"def_address", true}}})));
        server.onJson("GET", kOwners, ok(Json::array({Json{{"id", 9}, {"name", "李四"}}})));
        server.onJson("GET", kAccount, ok(Json{{"debt", 80.0}}));
    }

    // Runs the event loop until changeTp has ended, so a test can read the bill and the recorded
    // requests right afterwards.
    void change(const TpData &tp) { QCoro::waitFor(bm.changeTp(tp)); }

    BM bm;
};

TEST_F(BmPartnerTest, ThePartnerAlreadySetChangesNothing)
{
    bm.typeId = 4;
    addGoods(bm, 100);
    bm.customer = partner(55, 3, 9);
    // The same id with another level counts as the same partner. Level 3 stays, and the goods on
    // the bill raise no question.
    change(partner(55, 4));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(bm.customer.levelId, 3);
}

TEST_F(BmPartnerTest, SalesPartnerWithoutGoodsReloadsAddressStaffAndAccountWithoutAsking)
{
    bm.typeId = 4;
    change(partner(55, 3, 9));
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(bm.customer.id, 55);
    EXPECT_EQ(bm.selectAddr.id, 71);
    EXPECT_EQ(bm.owner.id, 9);
    EXPECT_EQ(bm.owner.name, QStringLiteral("李四"));
    EXPECT_EQ(bm.foreDebt, 80.0);
    const auto staff = server.requestsTo(kOwners);
    // Guards the staff[0] reads below, and shows that the staff member is looked up once, by the
    // partner's ownerId.
    ASSERT_EQ(staff.size(), 1);
    EXPECT_EQ(staff[0].query.queryItemValue(QStringLiteral("id")), QStringLiteral("9"));
    EXPECT_EQ(staff[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(staff[0].query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("40"));
    EXPECT_TRUE(server.requestsTo(kTrack).isEmpty());

    // A partner without a staff member keeps the bill's.
    change(partner(56, 3));
    // Still the single request of the first change: partner 56 has no ownerId, so there is nobody
    // to look up and owner 9 stays.
    EXPECT_EQ(server.requestsTo(kOwners).size(), 1);
    EXPECT_EQ(bm.owner.id, 9);
}

// One row for each combination of bill type and answer, with what should follow. The three flags
// are separate because a refusal stops only the re-pricing, not the reloads.
struct QuestionCase
{
    const char *name;
    qint64 type;
    bool answer;
    QString question; // empty: none asked
    bool repriced;
    bool addressReloaded;
    bool accountReloaded;
};

void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.name;
}

class BmPartnerQuestionTest : public BmPartnerTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(BmPartnerQuestionTest, AsksByFamilyAndRepricesOnlyOnYes)
{
    const QuestionCase &c = GetParam();
    // The answer offers 8 and 0.9 in every row, so a row that keeps 5 and 1 shows that no price
    // was applied, not that none was on offer.
    server.onJson("GET", kTrack, ok(Json::array({Json{{"specId", 10}, {"price", 8.0}, {"discount", 0.9}}})));
    bm.typeId = c.type;
    CartGoods &line = addGoods(bm, 100, {variant(10, 5)});
    GoodsSku &sku = addSku(line, 10, 0);
    ui->answerConfirm(c.answer);
    change(partner(55, 3));

    if (c.question.isEmpty()) {
        EXPECT_TRUE(ui->confirms.isEmpty());
    } else {
        ASSERT_EQ(ui->confirms.size(), 1);
        EXPECT_EQ(ui->confirms[0], c.question);
        // The question is put with defOk false, so agreeing to overwrite all prices is not the
        // default choice.
        EXPECT_FALSE(ui->confirmOptions[0].defOk);
    }
    EXPECT_EQ(sku.cartPrice, c.repriced ? 8.0 : 5.0);
    EXPECT_EQ(sku.discount, c.repriced ? 0.9 : 1.0);
    // The line takes the partner's level only together with its prices; after a refusal it has
    // none, as before. The explicit optional gives both branches of the choice one type.
    EXPECT_EQ(line.levelId, c.repriced ? std::optional<qint64>(3) : std::nullopt);
    EXPECT_EQ(server.requestsTo(kAddress).size(), c.addressReloaded ? 1 : 0);
    EXPECT_EQ(server.requestsTo(kAccount).size(), c.accountReloaded ? 1 : 0);
}

const QString kSaleQuestion =
    QStringLiteral("重选了客户，单据所有货品单价和金额会根据客户报价类型及历史跟踪价更新，确认全部更新吗？");
const QString kPurchaseQuestion = QStringLiteral("重选了供应商，单据所有货品单价会根据历史跟踪价更新，确认更新吗？");

// Types 4 and 6 get the customer question and reload address and account; 1 and 2 get the supplier
// question and reload the account only. Type 7 asks and reloads nothing, even with a yes prepared.
const QuestionCase kQuestions[] = {
    {"SaleAccepted", 4, true, kSaleQuestion, true, true, true},
    {"SaleDeclinedStillReloads", 6, false, kSaleQuestion, false, true, true},
    {"PurchaseAccepted", 1, true, kPurchaseQuestion, true, false, true},
    {"PurchaseReturnDeclined", 2, false, kPurchaseQuestion, false, false, true},
    {"TransferAsksNothing", 7, true, QString(), false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Families, BmPartnerQuestionTest, ::testing::ValuesIn(kQuestions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmPartnerTest, RepricingTakesTrackedPricesByVariantAndKeepsGiftsAndExchangeDiscounts)
{
    // Three edge cases in one answer: variant 10 comes twice and its first row counts, variant 11
    // has null for price and discount, and variant 12 is not mentioned at all.
    server.onJson("GET", kTrack,
                  ok(Json::array({Json{{"specId", 10}, {"price", 12.346}, {"discount", 0.876}},
                                  Json{{"specId", 11}, {"price", nullptr}, {"discount", nullptr}},
                                  Json{{"specId", 10}, {"price", 99.0}, {"discount", 0.5}}})));
    bm.typeId = 4;
    bm.customer = partner(55, 3);
    CartGoods &line = addGoods(bm, 100, {variant(10, 5, 0.7), variant(11, 6, 0.7), variant(12, 7, 0.7)});
    // The line's own warehouse is 2, yet the request checked below carries 5, that of the bill.
    line.whseId = 2;
    GoodsSku &red = addSku(line, 10, 1);
    GoodsSku &blue = addSku(line, 10, 2);
    GoodsSku &gift = addSku(line, 10, 3, 1, 0.5);
    GoodsSku &exchange = addSku(line, 10, 4, 2, 0.6);
    GoodsSku &untracked = addSku(line, 11, 1);
    GoodsSku &missing = addSku(line, 12, 1, 0, 0.7);
    CartGoods &second = addGoods(bm, 101);

    // Level 7 is passed in and wins over the customer's own level 3. The totals are refreshed too,
    // with each SKU line rounded before the sum: 2 × 12.35 × 0.88 = 21.736 counts as 21.74, so the
    // bill comes to 70.30, where rounding only at the end would give 70.29.
    QCoro::waitFor(bm.refreshCartGoodsPrice(7));

    for (GoodsSku *sku : {&red, &blue}) {
        // Tracked values are rounded to two decimals: 12.346 becomes 12.35 and 0.876 becomes 0.88.
        EXPECT_EQ(sku->price, 12.35);
        EXPECT_EQ(sku->cartPrice, 12.35);
        EXPECT_EQ(sku->discount, 0.88);
    }
    // A gift keeps both price and discount, while an exchange-in takes the new price and keeps its
    // discount of 0.6.
    EXPECT_EQ(gift.price, 5);
    EXPECT_EQ(gift.discount, 0.5);
    EXPECT_EQ(exchange.cartPrice, 12.35);
    EXPECT_EQ(exchange.discount, 0.6);
    // A null in the answer is a value, price 0 and discount 1, whereas the unmentioned variant 12
    // keeps its 5 and 0.7.
    EXPECT_EQ(untracked.price, 0);
    EXPECT_EQ(untracked.discount, 1);
    EXPECT_EQ(missing.price, 5);
    EXPECT_EQ(missing.discount, 0.7);
    EXPECT_EQ(line.specList[0].price, 12.35);
    EXPECT_EQ(line.specList[0].discount, 0.88);
    EXPECT_EQ(line.specList[1].price, 0);
    EXPECT_EQ(line.specList[1].discount, 1);
    EXPECT_EQ(line.specList[2].price, 7);
    EXPECT_EQ(line.levelId, 7);
    // A line without variants or SKU lines still gets the level, and still costs a request of its
    // own.
    EXPECT_EQ(second.levelId, 7);
    // The bill totals follow: 2 × 12.35 × 0.88 twice, gift 2 × 5 × 0.5, exchange 2 × 12.35 × 0.6,
    // untracked 0, untouched 2 × 5 × 0.7.
    EXPECT_DOUBLE_EQ(bm.cartTotal, roundTo(21.74 + 21.74 + 5 + 14.82 + 0 + 7, 2));

    const auto sent = server.requestsTo(kTrack);
    // One request for each goods line, in list order, however many SKU lines it has.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("bill_type_id")), QStringLiteral("4"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("goods_id")), QStringLiteral("100"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("tp_id")), QStringLiteral("55"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("tp_level_id")), QStringLiteral("7"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("5"));
    EXPECT_EQ(sent[1].query.queryItemValue(QStringLiteral("goods_id")), QStringLiteral("101"));

    // The box opens with the number of lines as its value, 2, then moves once per line counting
    // from 0, and closes at the end.
    ASSERT_EQ(ui->progress.size(), 4);
    EXPECT_EQ(ui->progress[0].kind, QStringLiteral("open"));
    EXPECT_EQ(ui->progress[0].message, QStringLiteral("正在刷更新货品价格..."));
    EXPECT_EQ(ui->progress[0].value, 2);
    EXPECT_EQ(ui->progress[1].message, QStringLiteral("正在更新第0行数据..."));
    EXPECT_EQ(ui->progress[1].value, 0);
    EXPECT_EQ(ui->progress[2].message, QStringLiteral("正在更新第1行数据..."));
    EXPECT_EQ(ui->progress[2].value, 1);
    EXPECT_EQ(ui->progress[3].kind, QStringLiteral("close"));
}

TEST_F(BmPartnerTest, FailedTrackRequestKeepsPricesChangesTheLevelAndClosesTheBox)
{
    server.onJson("GET", kTrack, Json{{"retCode", -1}, {"msg", "价格查询失败"}});
    PriceLevelData p;
    p.id = 4;
    p.type = QStringLiteral("P");
    PriceLevelData s;
    s.id = 6;
    s.type = QStringLiteral("S");
    // The purchase level stands first in the list, so taking the first entry regardless of type
    // would give 4 instead of 6.
    Firm::priceLevelList = {p, s};
    bm.typeId = 4;
    CartGoods &line = addGoods(bm, 100, {variant(10, 5)});
    GoodsSku &sku = addSku(line, 10, 0, 0, 0.9);
    ui->answerConfirm(true);
    // A partner without a level of its own is priced at the sale's fallback level: the first
    // sales level, never the purchase price.
    change(partner(55));

    const auto sent = server.requestsTo(kTrack);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("tp_level_id")), QStringLiteral("6"));
    EXPECT_EQ(sku.price, 5);
    EXPECT_EQ(sku.discount, 0.9);
    EXPECT_EQ(line.specList[0].price, 5);
    // The level is written although the price request failed, while prices and discounts keep
    // their old values.
    EXPECT_EQ(line.levelId, 6);
    EXPECT_FALSE(ui->progressOpen);
    ASSERT_FALSE(ui->progress.isEmpty());
    EXPECT_EQ(ui->progress.last().kind, QStringLiteral("close"));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("价格查询失败"));
}

TEST_F(BmPartnerTest, ClearingThePartnerLeavesAnEmptyOneWithoutAccount)
{
    bm.customer = partner(55, 3);
    // Given a value first, so that its absence after clearTp is the work of clearTp.
    bm.tpAccount = AcntTotalData{};
    bm.clearTp();
    EXPECT_FALSE(bm.customer.id.has_value());
    EXPECT_EQ(bm.customer.name, QString());
    EXPECT_EQ(bm.customer.debt, 0.0);
    EXPECT_FALSE(bm.customer.levelId.has_value());
    EXPECT_FALSE(bm.tpAccount.has_value());
}

struct LinePriceCase
{
    const char *name;
    qint64 type;
    QString text;
    double cartPrice; // of the normal and the exchange-in line
    double price;     // their list price
    double specPrice;
};

void PrintTo(const LinePriceCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinePriceTest : public BmPartnerTest, public ::testing::WithParamInterface<LinePriceCase>
{
};

TEST_P(LinePriceTest, OnePriceForTheWholeLine)
{
    const LinePriceCase &c = GetParam();
    bm.typeId = c.type;
    // Set beforehand to show that typing a price drops the promotion hint, which belonged to the
    // old prices.
    bm.promoteTips = QStringLiteral("满减");
    CartGoods &line = addGoods(bm, 100, {variant(10, 5), variant(11, 5)});
    GoodsSku &normal = addSku(line, 10, 0);
    GoodsSku &exchange = addSku(line, 11, 0, 2);
    GoodsSku &gift = addSku(line, 10, 1, 1);
    line.updateGoodsPrice(c.text);
    for (GoodsSku *sku : {&normal, &exchange}) {
        EXPECT_EQ(sku->cartPrice, c.cartPrice);
        EXPECT_EQ(sku->price, c.price);
    }
    EXPECT_EQ(gift.cartPrice, 5);
    EXPECT_EQ(gift.price, 5);
    // Both variants take the typed price, not just one, except for the bill type that leaves list
    // prices alone.
    EXPECT_EQ(line.specList[0].price, c.specPrice);
    EXPECT_EQ(line.specList[1].price, c.specPrice);
    EXPECT_TRUE(bm.promoteTips.isEmpty());
}

// Type 12 changes the deal price to 7.5 and leaves the list and variant prices at 5. Text that is
// no number gives 0; the previous price is not kept.
const LinePriceCase kLinePrices[] = {
    {"SaleTakesListAndDeal", 4, QStringLiteral("7.5"), 7.5, 7.5, 7.5},
    {"CostAdjustmentOnlyDeal", 12, QStringLiteral("7.5"), 7.5, 5, 5},
    {"UnreadableTextIsZero", 4, QStringLiteral("abc"), 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Entries, LinePriceTest, ::testing::ValuesIn(kLinePrices),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmPartnerTest, VariantPriceReachesOnlyMatchingSkuLinesOfThePresentKind)
{
    bm.typeId = 4;
    bm.promoteTips = QStringLiteral("满减");
    CartGoods &line = addGoods(bm, 100, {variant(10, 5), variant(11, 5)});
    GoodsSku &red = addSku(line, 10, 1, 0, 1, 7);
    GoodsSku &redOtherSize = addSku(line, 10, 1, 0, 1, 8);
    GoodsSku &blue = addSku(line, 10, 2, 0, 1, 7);
    GoodsSku &gift = addSku(line, 10, 1, 1, 1, 7);
    GoodsSku &exchange = addSku(line, 10, 1, 2, 1, 7);
    GoodsSku &other = addSku(line, 11, 1, 0, 1, 7);

    // The arguments are price, variant, colour and size. Only red matches all of variant 10,
    // colour 1 and size 7 in kind 0; each of the others differs in one of them or in its kind.
    line.updateGoodsCartPrice(9, 10, 1, 7);
    EXPECT_EQ(red.cartPrice, 9);
    EXPECT_EQ(red.price, 9);
    for (GoodsSku *kept : {&redOtherSize, &blue, &gift, &exchange, &other})
        EXPECT_EQ(kept->cartPrice, 5);
    EXPECT_EQ(line.specList[0].price, 9);
    EXPECT_EQ(line.specList[1].price, 5);
    EXPECT_TRUE(bm.promoteTips.isEmpty());

    // Colour and size 0 match every SKU line of the variant in the present kind.
    line.updateGoodsCartPrice(4, 10, 0, 0);
    // Red, which was at 9, comes down to 4 with the rest, while the gift and the exchange-in are
    // still passed over.
    for (GoodsSku *sku : {&red, &redOtherSize, &blue})
        EXPECT_EQ(sku->cartPrice, 4);
    EXPECT_EQ(gift.cartPrice, 5);
    EXPECT_EQ(exchange.cartPrice, 5);
}

TEST_F(BmPartnerTest, LineDiscountGoesToNormalSkuLinesAndEmptyMeansNone)
{
    bm.typeId = 4;
    CartGoods &line = addGoods(bm, 100, {variant(10, 5)});
    GoodsSku &normal = addSku(line, 10, 0);
    GoodsSku &gift = addSku(line, 10, 1, 1, 0.5);
    GoodsSku &exchange = addSku(line, 10, 2, 2, 0.6);
    line.setGoodsDiscount(QStringLiteral("0.8"));
    EXPECT_EQ(line.discount, 0.8);
    EXPECT_EQ(normal.discount, 0.8);
    EXPECT_EQ(gift.discount, 0.5);
    EXPECT_EQ(exchange.discount, 0.6);
    // Empty text resets the discount to 1, which is no discount, rather than to 0, which would
    // make the goods free.
    line.setGoodsDiscount(QString());
    EXPECT_EQ(line.discount, 1);
    EXPECT_EQ(normal.discount, 1);

    // The discount asked is that of the SKU line in the line's present kind.
    normal.discount = 0.7;
    EXPECT_EQ(line.getGoodsSkuDiscount(10, 0, 0), 0.7);
    EXPECT_EQ(line.getGoodsSkuDiscount(10), 0.7);
    // Colour 2 exists only as an exchange-in, and the line's present kind is still normal, so
    // nothing matches and the result is 1.
    EXPECT_EQ(line.getGoodsSkuDiscount(10, 2), 1);
    // Switching the line's kind makes the same SKU line visible: the question that gave 1 now
    // gives 0.6.
    line.cartState = 2;
    EXPECT_EQ(line.getGoodsSkuDiscount(10, 2, 0), 0.6);
    EXPECT_EQ(line.getGoodsSkuDiscount(99), 1);
}

} // namespace
