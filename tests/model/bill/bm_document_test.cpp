/*
 * Pins down the JSON texts that a bill turns into: the full document, the head record, and the
 * goods and SKU records inside them. The fixture puts settings for bill types 4 and 1 into the
 * shared Firm::billConfigList, and makeSale builds one bill whose numbers recur in the expected
 * texts. Key order matters as much as the values, so the big comparisons are made on whole
 * strings. The smaller tests vary an input such as the unit rate or the bill type and check the
 * few keys it touches.
 */
#include "bill_fixture.h"

namespace {

class BmDocumentTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // Type 4 keeps the rate setting that billConfig gives, and its tests expect names such as
        // 盒(12个). Type 1 has showRateSpec turned off below, so the purchase test expects a bare 盒.
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        BillConfigData purchase = billConfig(1, QStringLiteral("保存,审核"));
        purchase.showRateSpec = false;
        Firm::billConfigList.insert(1, purchase);
    }

    // A sales bill of one boxed goods line with a batch, a cash amount and an expense.
    void makeSale(BM &bm)
    {
        bm.typeId = 4;
        bm.billDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
        bm.createTime = QStringLiteral("2026-03-02 08:05");
        bm.customer.id = 9;
        bm.customer.name = QStringLiteral("客户甲");
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        bm.owner.id = 6;
        bm.owner.name = QStringLiteral("王五");
        bm.comment = QStringLiteral("备注");
        bm.orderIdList = {77};

        // Two boxes at 60 make 120. With the unitRate of 12 set below, the line counts as 24 base
        // units, so the expected texts carry qty 2 on the SKU but 24 on the goods and the bill.
        CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 2, 60);
        goods.code = QStringLiteral("LS");
        goods.unitName = QStringLiteral("个");
        goods.whseName = QStringLiteral("主仓");
        goods.defaultSpecName = QStringLiteral("标准");
        goods.expState = true;
        goods.expDays = 30;
        BillGoodsDataSpec spec;
        spec.id = 10;
        spec.name = QStringLiteral("盒");
        spec.price = 60;
        goods.specList = {spec};
        GoodsSku &sku = *goods.itemList[0];
        // Key 0 is the variant, 1 the size and 2 the colour. The null names must come out as empty
        // strings.
        sku.skuNames = {{0, QStringLiteral("盒")}, {1, QString()}, {2, QString()}};
        sku.unitRate = 12;
        // 4.125 is exact in binary, a true half, and the document shows 4.13: the cost is rounded
        // to two places with this half going up.
        sku.billCostPrice = 4.125;
        auto batch = std::make_shared<GoodsBatch>(&sku, std::nullopt, QStringLiteral("yyyy-MM-dd"));
        batch->code = QStringLiteral("B1");
        batch->setProdDate(QStringLiteral("2026-01-05"));
        batch->qty = 2;
        sku.batchs.append(batch);

        auto cashItem = std::make_shared<SubjectItem>();
        cashItem->code = QStringLiteral("1001");
        cashItem->name = QStringLiteral("现金");
        bm.cash().itemList.append(cashItem);
        bm.cash().setMoney(0, 100);
        auto fee = std::make_shared<SubjectItem>();
        fee->code = QStringLiteral("640301");
        fee->name = QStringLiteral("运费");
        fee->type = 2;
        bm.expenses().itemList.append(fee);
        bm.expenses().setMoney(0, 8);
        // Runs last, because the sums are taken from the lines and money entered above.
        bm.refreshTotal();
    }
};

// Cash and expense subjects land in one list, cash first. The expense of 8 has a key of its own
// and leaves final_total at 120. The 1 passed to billDocument comes back as status.
TEST_F(BmDocumentTest, DocumentOfASalesBillHasExactlyItsKeysInOrder)
{
    BM bm;
    makeSale(bm);
    const QString expected = QString::fromUtf8(
        R"j({"id":0,"status":1,"date":"2026-03-02","type_id":4,"tp_id":9,"create_time":"2026-03-02 08:05",)j"
        R"j("whse_id":1,"whse_ex_id":null,"owner_id":6,"tp_addr_id":null,"delivery_name":"","discount":1.0,)j"
        R"j("round":0.0,"qty":24.0,"total":120.0,"cart_total":120.0,"cash_money":100.0,"order_money":0.0,)j"
        R"j("expenses_money":8.0,"final_total":120.0,"courier_no":"","comment":"备注","summary":"客户甲 螺丝等",)j"
        R"j("goods":[GOODS],)j"
        R"j("subject":[{"name":"现金","code":"1001","money":100.0,"type":0,"link_id":null,"is_select":true,)j"
        R"j("comment":"","shop_name":"","balance":0.0,"new_balance":0.0,"sort_id":null},)j"
        R"j({"name":"运费","code":"640301","money":8.0,"type":2,"link_id":null,"is_select":true,)j"
        R"j("comment":"","shop_name":"","balance":0.0,"new_balance":0.0,"sort_id":null}],)j"
        R"j("attach_info":["attach/88/a.jpg"],"promote_tips":"","write_off_list":[],"shop_id":1,"force_process":0,)j"
        R"j("order_id_list":[77],"invoice":null,"bill_code":""})j");
    const QString goods = QString::fromUtf8(
        R"j({"auto_id":-1,"max_color_id":0,"max_size_id":0,"max_spec_id":0,"max_sku_id":-1,"id":100,"name":"螺丝",)j"
        R"j("code":"LS","photo":"","barcode":"","unit_type":0,"unit_id":null,"unit_name":"个","dual_name":"",)j"
        R"j("spec_count":1,"size_count":0,"color_count":0,"default_spec_id":10,"default_spec_name":"标准",)j"
        R"j("level_id":null,"qty":24.0,"dual_qty":0.0,"diff_qty":0.0,"price":"60","cart_price":"5",)j"
        R"j("round":0.0,"total":120.0,"discount":1.0,"cart_total":120.0,"comment":"","whse_id":1,"whse_name":"主仓",)j"
        R"j("whse_ex_id":null,"whse_ex_name":"","item_list":[SKU],"batch_state":false,"exp_state":true,)j"
        R"j("exp_days":30,"sn_state":false,"expand":false,"promote_limit_id":null,"promote_special_id":null,)j"
        R"j("promote_reach_id":null,"cart_state":0,"type":0,"new_goods":false})j");
    // The j delimiter is needed: 盒(12个) is followed by a quote, where a plain raw string would
    // end. exp_date is the production date plus expDays, so 2026-01-05 plus 30 days gives
    // 2026-02-04.
    const QString sku = QString::fromUtf8(
        R"j({"auto_id":-1,"max_batch_id":-1,"spec_id":10,"size_id":0,"color_id":0,"spec_name":"盒(12个)",)j"
        R"j("size_name":"","color_name":"","qty":2.0,"price":60.0,"cart_price":60.0,"round":0.0,"total":120.0,)j"
        R"j("discount":1.0,"cart_total":120.0,"unit_rate":12.0,)j"
        R"j("batchs":[{"id":-1,"code":"B1","qty":2.0,"prod_date":"2026-01-05","batch_date":"2026-01-05","diff_qty":0.0}],)j"
        R"j("batch_code":"B1","batch_qty":"2","batch_date":"2026-01-05","exp_date":"2026-02-04","sn_list":[],)j"
        R"j("dual_qty":0.0,"diff_qty":0.0,"stock_qty":0.0,"diff_dual_qty":0.0,"cart_state":0,"custom1":"",)j"
        R"j("custom2":"","custom3":"","bill_cost_price":4.13,"rate_price":"5"})j");
    QString want = expected;
    // replace changes the string it is called on, so the const goods text is copied first. The SKU
    // goes into the goods, and the result into the bill.
    want.replace(QStringLiteral("[GOODS]"),
                 u'[' + QString(goods).replace(QStringLiteral("[SKU]"), u'[' + sku + u']') + u']');
    EXPECT_EQ(text(bm.billDocument(1, {QStringLiteral("attach/88/a.jpg")})).toStdString(), want.toStdString());
}

TEST_F(BmDocumentTest, HeadRecordHasItsKeysInOrderAndIsEmptyWithoutAType)
{
    BM bm;
    // A bill whose typeId is not set gives an empty object, not a record of default values.
    EXPECT_EQ(text(bm.billHeadToJson()), QStringLiteral("{}"));
    makeSale(bm);
    // Added to the bill's own debt of 120 - 100 = 20, which leaves the expense of 8 out, so
    // total_debt is 50.
    bm.foreDebt = 30;
    const QString expected = QString::fromUtf8(
        R"j({"date":"2026-03-02","code":"","id":0,"type_id":4,"status":0,"settle":0,"source":0,"type_name":"单据4",)j"
        R"j("discount":1.0,"round":0.0,"sum_total":120.0,"sum_qty":24.0,"sum_spec_qty":2.0,"discount_tips":"",)j"
        R"j("discount_total":0.0,"sum_final_total":120.0,"order_money":0.0,"comment":"备注","bill_debt":20.0,)j"
        R"j("fore_debt":30.0,"sum_custom1":0.0,"sum_custom2":0.0,"sum_custom3":0.0,"total_debt":50.0,)j"
        R"j("delivery_name":"","courier_no":"","promote_tips":"","owner_id":6,"owner_name":"王五","maker_name":"张三",)j"
        R"j("create_time":"2026-03-02 08:05","account_time":"","send_time":"","account_name":"","send_name":"",)j"
        R"j("shop_id":1,"shop_name":"总店","count":1,"max_autoId":-1,"invoice":null,"preferential":0.0,)j"
        R"j("auto_bill_round":0.0})j");
    EXPECT_EQ(text(bm.billHeadToJson()).toStdString(), expected.toStdString());
}

TEST_F(BmDocumentTest, PurchaseLinesHideTheirPriceTextsFromUsersWithoutTheCostRight)
{
    Firm::data.viewCostPrice = false;
    BM bm;
    bm.typeId = 1;
    CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 2, 5);
    goods.itemList[0]->unitRate = 12;
    goods.itemList[0]->skuNames = {{0, QStringLiteral("盒")}};
    bm.refreshTotal();
    const Json line = cartGoodsToJson(goods);
    EXPECT_EQ(line["price"], "***");
    EXPECT_EQ(line["cart_price"], "***");
    EXPECT_EQ(line["item_list"][0]["price"], 5.0);
    // This type does not show rates in variant names.
    EXPECT_EQ(line["item_list"][0]["spec_name"], "盒");
}

// One variant name and unit rate with the spec_name they must produce. name becomes part of the
// test's name, so it has to be unique and limited to letters, digits and underscores.
struct SpecNameCase
{
    const char *name;
    QString specName;
    double rate;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpecNameCase. It makes a failure show the case's name.
void PrintTo(const SpecNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpecNameTest : public BmDocumentTest, public ::testing::WithParamInterface<SpecNameCase>
{
};

TEST_P(SpecNameTest, CarriesTheRateOnce)
{
    BM bm;
    bm.typeId = 4;
    CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 1, 5);
    goods.unitName = QStringLiteral("个");
    goods.itemList[0]->unitRate = GetParam().rate;
    goods.itemList[0]->skuNames = {{0, GetParam().specName}};
    EXPECT_EQ(QString::fromStdString(goodsSkuToJson(*goods.itemList[0])["spec_name"].get<std::string>()),
              GetParam().expected);
}

// A rate of 12 appends (12个), built from the rate and the goods' unitName. A name that already
// ends so is left alone, so 箱(12个) does not become 箱(12个)(12个). Rates of 1 and 0 add nothing.
const SpecNameCase kSpecNames[] = {
    {"NameGetsTheRate", QStringLiteral("箱"), 12, QStringLiteral("箱(12个)")},
    {"NameWithTheRateIsKept", QStringLiteral("箱(12个)"), 12, QStringLiteral("箱(12个)")},
    {"NoNameGivesTheRate", QString(), 12, QStringLiteral("(12个)")},
    {"BaseUnitHasNoRate", QStringLiteral("个"), 1, QStringLiteral("个")},
    {"RateZeroHasNoRate", QStringLiteral("个"), 0, QStringLiteral("个")},
};

INSTANTIATE_TEST_SUITE_P(Names, SpecNameTest, ::testing::ValuesIn(kSpecNames),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmDocumentTest, SkuWithRateZeroSendsAZeroRatePriceAndABatchWithoutDateSendsEmptyDates)
{
    BM bm;
    bm.typeId = 4;
    CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 1, 5);
    // rate_price is the price per base unit, as in 60 / 12 = 5 above. A rate of 0 must give 0 and
    // not a division by zero.
    goods.itemList[0]->unitRate = 0;
    // Has no production date to work from, so its dates are sent as empty strings, not as null.
    auto batch = std::make_shared<GoodsBatch>(goods.itemList[0].get());
    batch->code = QStringLiteral("B2");
    goods.itemList[0]->batchs.append(batch);
    const Json sku = goodsSkuToJson(*goods.itemList[0]);
    EXPECT_EQ(sku["rate_price"], "0");
    EXPECT_EQ(sku["exp_date"], "");
    EXPECT_EQ(sku["batchs"][0]["prod_date"], "");
    EXPECT_EQ(sku["batchs"][0]["batch_date"], "");
}

TEST_F(BmDocumentTest, CalculatedValuesFollowTheSkuKeysAndReplaceSharedOnes)
{
    BM bm;
    bm.typeId = 4;
    CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 1, 5);
    goods.itemList[0]->calcValues = Json{{"profit", 3.5}, {"qty", "一"}};
    const Json sku = goodsSkuToJson(*goods.itemList[0]);
    // The SKU record has 32 keys of its own and profit makes 33; the shared qty replaces a value
    // and adds no key.
    EXPECT_EQ(sku.size(), 33u);
    EXPECT_EQ(sku.items().begin().key(), "auto_id");
    // Holds because Json keeps insertion order; in a sorted object unit_rate would come after
    // profit.
    EXPECT_EQ(std::prev(sku.end()).key(), "profit");
    EXPECT_EQ(sku["qty"], "一");
}

// The bill type decides which subjects feed the summary. For type 15 account 1001 supplies neither
// name nor comment, for type 14 it supplies both, and type 17 gives no summary here. A second
// subject adds 等 even when the parts are empty.
TEST_F(BmDocumentTest, ExpenseSummaryWithoutAnExpenseSubjectLeavesItsPartsEmpty)
{
    BM bm;
    bm.typeId = 15;
    bm.customer.name = QStringLiteral("甲");
    const Json cashA{{"name", "现金"}, {"code", "1001"}, {"comment", "x"}};
    EXPECT_EQ(bm.buildBillSummary({cashA}), QStringLiteral("甲   "));
    EXPECT_EQ(bm.buildBillSummary({cashA, cashA}), QStringLiteral("甲   等"));
    bm.typeId = 14;
    EXPECT_EQ(bm.buildBillSummary({cashA, cashA}), QStringLiteral("甲 现金  x 等"));
    bm.typeId = 17;
    EXPECT_EQ(bm.buildBillSummary({cashA}), QString());
}

} // namespace
