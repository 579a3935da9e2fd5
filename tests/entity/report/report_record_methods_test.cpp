// Hand-written members of records declared with the stock and statement records; the tests run
// once those declarations are built.
#include "entity/record_checks.h"

#if __has_include("entity/report/stock_goods_batch_entity.h")
#include "entity/report/stock_goods_batch_entity.h"
#endif
#if __has_include("entity/report/tp_acnt_bill_entity.h")
#include "entity/report/tp_acnt_bill_entity.h"
#endif

namespace {

#if __has_include("entity/report/stock_goods_batch_entity.h")
// One row of the rate table: the JSON a batch is read from and the quantity expected of it.
// Another BatchCase with other fields exists in report_records_test.cpp; the unnamed namespaces
// keep the two types apart.
struct BatchCase
{
    const char *name;
    const char *batch;
    double stockQty;
};

// gtest finds this through the argument's namespace and prints the case name in a failure;
// otherwise it would dump the bytes of the struct.
void PrintTo(const BatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class BatchStockInEntryUnit : public testing::TestWithParam<BatchCase>
{
};

TEST_P(BatchStockInEntryUnit, QtyOverUnitRate)
{
    // The result must be asserted before it is dereferenced, which is why the check below is an
    // ASSERT and ends the test.
    auto batch = StockGoodsBatchData::fromJson(Json::parse(GetParam().batch));
    ASSERT_TRUE(batch.ok());
    EXPECT_DOUBLE_EQ(batch->stockQty(), GetParam().stockQty);
}

// The quantity is divided by the rate, 10 / 2.5 = 4 and, from text, 9 / 12 = 0.75. A rate of zero
// or a missing one leaves the quantity as it is, and only the key unitRate counts.
INSTANTIATE_TEST_SUITE_P(Rates, BatchStockInEntryUnit,
                         testing::Values(BatchCase{"RateTwoAndAHalf", R"({"qty":10,"unitRate":2.5})", 4.0},
                                         BatchCase{"RateOne", R"({"qty":10,"unitRate":1})", 10.0},
                                         BatchCase{"RateZero", R"({"qty":10,"unitRate":0})", 10.0},
                                         BatchCase{"RateMissing", R"({"qty":10})", 10.0},
                                         BatchCase{"RateAsText", R"({"qty":"9","unitRate":"12"})", 0.75},
                                         BatchCase{"RateBelowOne", R"({"qty":3,"unitRate":0.5})", 6.0},
                                         BatchCase{"SnakeKeyIsNotTheRate", R"({"qty":10,"unit_rate":2})", 10.0}),
                         [](const testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

TEST(BatchStockInEntryUnitTest, FollowsARateSetByThePicker)
{
    auto batch = StockGoodsBatchData::fromJson(Json::parse(R"({"qty":12})"));
    ASSERT_TRUE(batch.ok());
    StockGoodsBatchData b = *batch;
    // The row was read without a rate, so a quantity fixed at reading time would stay 12. Getting
    // 12 / 6 = 2 shows that stockQty() works from the current field.
    b.unitRate = 6;
    EXPECT_DOUBLE_EQ(b.stockQty(), 2.0);
}
#endif

#if __has_include("entity/report/tp_acnt_bill_entity.h")
struct BillTextCase
{
    const char *name;
    const char *bill;
    const char *text;
};

void PrintTo(const BillTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriteOffBillText : public testing::TestWithParam<BillTextCase>
{
};

TEST_P(WriteOffBillText, IsTheWriterObjectAsJsonText)
{
    auto bill = TpAcntBillData::fromJson(Json::parse(GetParam().bill));
    ASSERT_TRUE(bill.ok());
    // Compared as text and not as parsed JSON, so key order, number format and escaping all count.
    EXPECT_EQ(bill->toString().toStdString(), GetParam().text);
}

// The input order does not matter: "select" comes first in the full bill and last in its text.
// Amounts are written as doubles, 20 as 20.0, and when missing as 0.0, while missing texts and
// states become null and a missing "select" becomes false.
INSTANTIATE_TEST_SUITE_P(
    Bills, WriteOffBillText,
    testing::Values(
        BillTextCase{"Full",
                     R"({"select":true,"id":7,"code":"XS-01","date":"2026-05-01","type_id":4,"status":1,"settle":1,"final_total":100,
                         "cash_money":40.5,"write_money":20,"un_total":39.5,"shop_name":"总店"})",
                     R"({"cash_money":40.5,"code":"XS-01","date":"2026-05-01","final_total":100.0,"id":7,"settle":1,"status":1,)"
                     R"("type_id":4,"write_money":20.0,"un_total":39.5,"shop_name":"总店","select":true})"},
        BillTextCase{"AbsentValuesAsNull", R"({"id":8,"type_id":5})",
                     R"({"cash_money":0.0,"code":null,"date":null,"final_total":0.0,"id":8,"settle":null,"status":null,)"
                     R"("type_id":5,"write_money":0.0,"un_total":0.0,"shop_name":null,"select":false})"},
        BillTextCase{"QuoteInText", R"({"id":9,"type_id":5,"code":"A\"B"})",
                     R"({"cash_money":0.0,"code":"A\"B","date":null,"final_total":0.0,"id":9,"settle":null,"status":null,)"
                     R"("type_id":5,"write_money":0.0,"un_total":0.0,"shop_name":null,"select":false})"}),
    [](const testing::TestParamInfo<BillTextCase> &info) { return std::string(info.param.name); });
#endif

} // namespace
