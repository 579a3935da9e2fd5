/*
 * Pins how stock, statement, price and performance records read loose JSON: numbers sent as text,
 * fractions in integer fields, missing keys, and nulls inside lists. Single rows go through the
 * class's own fromJson, whole answers through JsonConvert::fromJsonAsT, because a faulty row costs
 * some answers only their data and others the entire result. Two tables cover the computed stock
 * quantity and the JSON text of a bill. The tests share no state and can run in any order.
 */
#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/statement_detail_entity.h"
#include "entity/report/statement_list_entity.h"
#include "entity/report/stock_class_entity.h"
#include "entity/report/stock_goods_batch_entity.h"
#include "entity/report/stock_goods_sn_entity.h"
#include "entity/report/stock_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "entity/report/stock_trend_entity.h"
#include "entity/report/stock_warn_list_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BatchCase
{
    const char *name;
    const char *json;
    double expected;
    // Defined inside the struct, it is found only through its argument, which is how gtest looks
    // for it; failures then show the case name.
    friend void PrintTo(const BatchCase &c, std::ostream *os) { *os << c.name; }
};

class BatchStockQtyTest : public ::testing::TestWithParam<BatchCase>
{
};

TEST_P(BatchStockQtyTest, IsTheStockInTheUnitOfTheBillLine)
{
    auto batch = StockGoodsBatchData::fromJson(Json::parse(GetParam().json));
    ASSERT_TRUE(batch.ok());
    EXPECT_DOUBLE_EQ(batch->stockQty(), GetParam().expected);
}

// Expected values are qty / unitRate, as in 7.5 / 0.5 = 15 with both sent as text. The last case
// keeps 6 and not 6 / 3 = 2, since unit_rate is another key.
INSTANTIATE_TEST_SUITE_P(
    Rates, BatchStockQtyTest,
    ::testing::Values(BatchCase{"RateTwoAndAHalf", R"({"id":1,"input_qty":0,"qty":10,"unitRate":2.5})", 4},
                      BatchCase{"RateOne", R"({"id":1,"input_qty":0,"qty":10,"unitRate":1})", 10},
                      BatchCase{"RateZeroMeansNoDivision", R"({"id":1,"input_qty":0,"qty":10,"unitRate":0})", 10},
                      BatchCase{"RateMissingIsOne", R"({"id":1,"input_qty":0,"qty":10})", 10},
                      BatchCase{"RateAsTextBelowOne", R"({"id":1,"input_qty":0,"qty":"7.5","unitRate":"0.5"})", 15},
                      BatchCase{"SnakeCaseRateIsNotRead", R"({"id":1,"input_qty":0,"qty":6,"unit_rate":3})", 6}),
    [](const auto &info) { return std::string(info.param.name); });

struct TextCase
{
    const char *name;
    const char *json;
    const char *expected;
    friend void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }
};

class TpAcntBillTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TpAcntBillTextTest, IsTheWrittenRecordAsJsonText)
{
    auto bill = TpAcntBillData::fromJson(Json::parse(GetParam().json));
    ASSERT_TRUE(bill.ok());
    // An exact text comparison: a field moved in the writer's order fails here even if its value
    // is right.
    EXPECT_EQ(bill->toString().toStdString(), GetParam().expected);
}

// The full row also shows conversion on the way through: select "1" comes out as true and type_id
// "4" as the number 4. The small amount 1e-7 must keep its exponent form and not turn into 0.0.
INSTANTIATE_TEST_SUITE_P(
    Rows, TpAcntBillTextTest,
    ::testing::Values(
        TextCase{"FullRow",
                 R"({"select":"1","shop_name":"总店","un_total":70.5,"write_money":20,"type_id":"4","status":1,)"
                 R"("settle":1,"id":9,"final_total":100.5,"date":"2024-05-06","code":"XS-1","cash_money":10})",
                 R"({"cash_money":10.0,"code":"XS-1","date":"2024-05-06","final_total":100.5,"id":9,"settle":1,)"
                 R"("status":1,"type_id":4,"write_money":20.0,"un_total":70.5,"shop_name":"总店","select":true})"},
        TextCase{"OnlyTheIds", R"({"id":3,"type_id":13})",
                 R"({"cash_money":0.0,"code":null,"date":null,"final_total":0.0,"id":3,"settle":null,"status":null,)"
                 R"("type_id":13,"write_money":0.0,"un_total":0.0,"shop_name":null,"select":false})"},
        TextCase{"TextWithQuote", R"({"id":1,"type_id":14,"code":"A\"B","write_money":1e-7})",
                 R"({"cash_money":0.0,"code":"A\"B","date":null,"final_total":0.0,"id":1,"settle":null,"status":null,)"
                 R"("type_id":14,"write_money":1e-7,"un_total":0.0,"shop_name":null,"select":false})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StockRecordsTest, NumberKindsOfTheWarningAndTrendRows)
{
    // The same 2.5 goes into two fields: the integer orderQty keeps 2, the floating qty keeps 2.5.
    auto warn = StockWarnListData::fromJson(Json::parse(R"({"order_qty":2.5,"qty":2.5,"lower_limit":"3"})"));
    EXPECT_EQ(warn->orderQty, 2);
    EXPECT_EQ(warn->qty, 2.5);
    EXPECT_EQ(warn->lowerLimit, 3);
    EXPECT_EQ(StockWarnListData::fromJson(Json::parse(R"({"order_qty":"3"})"))->orderQty, 3);
    EXPECT_EQ(StockWarnListData::fromJson(Json::parse(R"({"order_qty":4.0})"))->orderQty, 4);

    auto trend = StockTrendData::fromJson(Json::parse(R"({"id":1,"upper_limit":12.5})"));
    EXPECT_EQ(trend->upperLimit, 12.5);
    EXPECT_EQ(trend->lowerLimit, 0.0);

    // An empty object is a valid row. Its defaults differ: specCount starts at 1, colorCount at 0,
    // and goodsId stays without a value instead of becoming 0.
    auto info = StockInfoData::fromJson(Json::object());
    EXPECT_EQ(info->specCount, 1);
    EXPECT_EQ(info->colorCount, 0);
    EXPECT_FALSE(info->goodsId.has_value());
    EXPECT_TRUE(info->whseList.isEmpty() && info->specList.isEmpty());
    EXPECT_EQ(StockInfoData::fromJson(Json::parse(R"({"unit_type":"3","sn_state":"1"})"))->unitType, 3);
    // 2.9 gives 2, so the fraction is cut off and not rounded.
    EXPECT_EQ(StockInfoData::fromJson(Json::parse(R"({"unit_type":2.9})"))->unitType, 2);

    // The flag may arrive as a number, as text or as a boolean; the streamed cls tells which
    // spelling failed.
    for (const char *cls : {"1", "\"1\"", "true"}) {
        const std::string row = std::string(R"({"cls":)") + cls + "}";
        EXPECT_TRUE(StockClassData::fromJson(Json::parse(row))->cls.get()) << cls;
    }
}

TEST(StockRecordsTest, WhereAFaultInsideAListEndsTheReading)
{
    // The stock detail: only its data is lost; the stock query: the whole answer.
    auto detail = JsonConvert::fromJsonAsT<StockInfoEntity>(
        Json::parse(R"({"msg":"m","retCode":0,"data":{"goods_id":1,"whse_list":[null]}})"));
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->data.has_value());
    EXPECT_EQ(detail->msg, "m");
    EXPECT_EQ(detail->retCode, 0);
    // A null in place of the list reads as an empty list and keeps the data; only a null as an
    // element is a fault.
    auto kept = JsonConvert::fromJsonAsT<StockInfoEntity>(Json::parse(R"({"data":{"goods_id":1,"whse_list":null}})"));
    ASSERT_TRUE(kept && kept->data);
    EXPECT_TRUE(kept->data->whseList.isEmpty());
    EXPECT_FALSE(JsonConvert::fromJsonAsT<StockListEntity>(
        Json::parse(R"({"retCode":0,"data":[{"id":1,"whse_list":[null]}]})")));

    // The serials keep the order they were sent in, SN2 before SN1. One null among them loses the
    // whole answer.
    auto serials = JsonConvert::fromJsonAsT<StockGoodsSnEntity>(Json::parse(R"({"data":["SN2","SN1"],"retCode":0})"));
    ASSERT_TRUE(serials && serials->data);
    EXPECT_EQ(*serials->data, (QStringList{"SN2", "SN1"}));
    EXPECT_FALSE(JsonConvert::fromJsonAsT<StockGoodsSnEntity>(Json::parse(R"({"data":["SN2",null]})")));

    // The 1 in goods_list is no object, so the data is dropped, yet retCode is still read and
    // converted from the text "2".
    auto perf = JsonConvert::fromJsonAsT<PerformanceInfoEntity>(
        Json::parse(R"({"msg":"x","retCode":"2","data":{"bill_list":[],"goods_list":[1]}})"));
    ASSERT_TRUE(perf);
    EXPECT_FALSE(perf->data.has_value());
    EXPECT_EQ(perf->retCode, 2);

    // The null sits two lists deep and still ends the whole answer, whereas a null for detail
    // itself gives an empty list below.
    EXPECT_FALSE(JsonConvert::fromJsonAsT<PriceTrackDetailEntity>(Json::parse(R"({"data":[{"detail":[null]}]})")));
    auto track = PriceTrackDetailData::fromJson(Json::parse(R"({"detail":null})"));
    EXPECT_TRUE(track->detail.isEmpty());
    EXPECT_EQ(track->levelType, "");
}

TEST(StatementRecordsTest, DefaultsOfThePartnerAndBillRows)
{
    auto partner = StatementListData::fromJson(Json::object());
    EXPECT_EQ(partner->billCount, 0);
    EXPECT_EQ(partner->debt, 0.0);
    EXPECT_EQ(partner->email, "");
    EXPECT_FALSE(partner->id.has_value());
    // An integer sent as 2.0 is accepted, and the text values beside it do not stop the row from
    // being read.
    EXPECT_EQ(StatementListData::fromJson(Json::parse(R"({"type":2.0,"discount":"0.95","sys":"1"})"))->type, 2);

    // Built directly and not read from JSON, so this pins the member defaults. Amounts and
    // unitName start as plain values, while typeId and code start as absent.
    const StatementDetailDataBillList row;
    EXPECT_TRUE(row.detail.isEmpty());
    EXPECT_EQ(row.writeMoney, 0.0);
    EXPECT_EQ(row.unitName, "");
    EXPECT_FALSE(row.typeId.isSet());
    EXPECT_FALSE(row.code.has_value());

    auto statement = JsonConvert::fromJsonAsT<StatementDetailEntity>(
        Json::parse(R"({"retCode":0,"data":{"bill_list":null,"prev_debt":"5"}})"));
    ASSERT_TRUE(statement && statement->data);
    // Here a null list stays absent, unlike whse_list in the stock detail, which becomes empty.
    // Code using billList has to check for a value first.
    EXPECT_FALSE(statement->data->billList.has_value());
    EXPECT_EQ(statement->data->toJson()["bill_list"], Json());
    // A null element inside bill_list costs the answer its data, but the result itself and its msg
    // remain.
    auto broken =
        JsonConvert::fromJsonAsT<StatementDetailEntity>(Json::parse(R"({"msg":"m","data":{"bill_list":[null]}})"));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->data.has_value());
    EXPECT_EQ(broken->msg, "m");

    // The text "12.7" is first read as a number and then cut to 12. The missing name remains
    // unset, which isSet() tells apart from a value that was sent.
    auto staff = PerformanceData::fromJson(Json::parse(R"({"id":4,"sale_bill_count":"12.7"})"));
    EXPECT_EQ(staff->id, 4);
    EXPECT_EQ(staff->saleBillCount.get(), 12);
    EXPECT_FALSE(staff->name.isSet());
}

} // namespace
