/*
 * Checks how finance, cash, goods movement and customer report records read incomplete or oddly
 * typed JSON and what they write for the gaps. Wrapper cases pass literal text through answer(),
 * while record cases call a record's fromJson directly. A plain field falls back to its default,
 * an optional one stays empty and is written as null, and a required one is read through get().
 * The table of list wrappers runs each class against the same broken payloads, using RecordCase to
 * hide the class behind one function type.
 */
#include "entity/record_checks.h"

#include "entity/report/acnt_total_entity.h"
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_list_entity.h"
#include "entity/report/cash_total_entity.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "entity/report/cust_sale_list_entity.h"
#include "entity/report/customer_birthday_entity.h"
#include "entity/report/customer_trend_detail_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "entity/report/expire_goods_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_detail_entity.h"
#include "entity/report/finance_total_entity.h"
#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"

#include "generated/debug_capture.h"

namespace {

// Reads the wrapper straight from the whole answer, without the envelope. An empty result means
// that the wrapper itself could not be read; text that is not valid JSON throws in parse instead.
template <class W>
std::optional<W> answer(const char *text)
{
    return JsonConvert::fromJsonAsT<W>(Json::parse(text));
}

TEST(GoodsJxcTest, EmptyObjectHoldsZeroMovementsAndAbsentNames)
{
    auto d = GoodsJxcListData::fromJson(Json::object());
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(*d == GoodsJxcListData());
    const Json w = d->toJson();
    ASSERT_EQ(w.size(), 17u);
    // Two kinds account for the whole record: 5 nulls and 12 real zeros make the 17 keys asserted
    // above. An integer 0 would fall into neither count, so a changed number kind shows up too.
    int nulls = 0, zeros = 0;
    for (const auto &member : w.items()) {
        if (member.value().is_null())
            ++nulls;
        else if (member.value().is_number_float() && member.value().get<double>() == 0.0)
            ++zeros;
    }
    EXPECT_EQ(nulls, 5);
    EXPECT_EQ(zeros, 12);
    EXPECT_EQ(memberKeys(w).front(), "goods_code");
    EXPECT_EQ(memberKeys(w).back(), "final_total");
}

TEST(GoodsJxcTest, LenientValues)
{
    DebugCapture capture;
    auto a = GoodsJxcListData::fromJson(Json::parse(R"({"goods_id":"7.9","pur_qty":"12.5","sale_qty":"abc"})"));
    ASSERT_TRUE(a.ok());
    // Decimals are cut, not rounded: 7.9 gives 7, whether it arrives as text or as a number.
    EXPECT_EQ(a->goodsId, 7);
    EXPECT_DOUBLE_EQ(a->purQty, 12.5);
    EXPECT_DOUBLE_EQ(a->saleQty, 0.0);
    EXPECT_EQ(GoodsJxcListData::fromJson(Json::parse(R"({"goods_id":7.9})"))->goodsId, 7);
    EXPECT_EQ(FinanceTotalData::fromJson(Json::parse(R"({"subject_code":6001})"))->subjectCode, "6001");

    // A goods history entry needs its bill id and type; the rest may be missing.
    auto h = GoodsJxcInfoData::fromJson(Json::parse(R"({"id":"3","type_id":4})"));
    EXPECT_EQ(h->id.get(), 3);
    EXPECT_EQ(h->typeId.get(), 4);
    EXPECT_FALSE(h->date || h->qty || h->tpName);
}

TEST(FinanceRecordsTest, BalanceWrapperHasValuesWhereTheOthersHaveNone)
{
    // The answer has code but no retCode, so the 0 read below is the wrapper's default. The same
    // text leaves FinanceTotalEntity's retCode null, which shows that code is not taken in its
    // place.
    auto balance = answer<FinanceBalanceEntity>(R"({"code":0})");
    ASSERT_TRUE(balance);
    EXPECT_TRUE(balance->data.isEmpty());
    EXPECT_EQ(balance->msg, "");
    EXPECT_EQ(balance->retCode, 0);
    EXPECT_EQ(balance->toJson().dump(), R"({"data":[],"msg":"","retCode":0})");

    auto total = answer<FinanceTotalEntity>(R"({"code":0})");
    ASSERT_TRUE(total);
    EXPECT_FALSE(total->data.has_value());
    EXPECT_EQ(total->toJson().dump(), R"({"data":null,"msg":null,"retCode":null})");
}

// A list payload that is no list, or holds an element that is no record, yields no wrapper.
class BrokenListAnswer : public testing::TestWithParam<RecordCase>
{
};

// The lambda fixes W at compile time, so wrappers of unrelated types fit in one table, and
// kTypeName later becomes part of the test name.
template <class W>
RecordCase noWrapperCase()
{
    return RecordCase{std::string(W::kTypeName), [](const Json &broken) {
                          EXPECT_FALSE(JsonConvert::fromJsonAsT<W>(broken).has_value()) << broken.dump();
                      }};
}

TEST_P(BrokenListAnswer, YieldsNoWrapper)
{
    DebugCapture capture;
    // Three faults are tried: a null after an empty object, an object in place of the list, and a
    // number as an element with retCode missing as well. One bad element is enough to lose the
    // whole answer, code included.
    for (const char *text : {R"({"data":[{},null],"retCode":0})", R"({"data":{},"retCode":0})", R"({"data":[{},5]})"})
        GetParam().check(Json::parse(text));
}

// A wrapper is tested only once it is listed here. CustSaleListEntity does not belong in the
// table, because its data is a page object that holds the rows in ls.
INSTANTIATE_TEST_SUITE_P(ListWrappers, BrokenListAnswer,
                         testing::Values(noWrapperCase<GoodsJxcListEntity>(), noWrapperCase<GoodsJxcInfoEntity>(),
                                         noWrapperCase<FinanceTotalEntity>(), noWrapperCase<FinanceDetailEntity>(),
                                         noWrapperCase<FinanceBalanceEntity>(), noWrapperCase<CashListEntity>(),
                                         noWrapperCase<CashAccountEntity>(), noWrapperCase<CustSaleHistoryEntity>(),
                                         noWrapperCase<CustomerTrendEntity>(), noWrapperCase<CustomerTrendDetailEntity>(),
                                         noWrapperCase<CustomerBirthdayEntity>()),
                         recordCaseName);

TEST(FinanceRecordsTest, SingleRecordPayloadThatIsNoObject)
{
    DebugCapture capture;
    // Unlike a list payload, a single record that cannot be read costs just the data member; msg
    // and retCode are still read.
    auto cash = answer<CashTotalEntity>(R"({"data":"x","msg":"m","retCode":"3"})");
    ASSERT_TRUE(cash);
    EXPECT_FALSE(cash->data.has_value());
    EXPECT_EQ(cash->msg, "m");
    EXPECT_EQ(cash->retCode, 3);
    auto acnt = answer<AcntTotalEntity>(R"({"data":"x","retCode":0})");
    ASSERT_TRUE(acnt);
    EXPECT_FALSE(acnt->data.has_value());
    EXPECT_EQ(acnt->retCode, 0);

    // The partner's earlier debt is 0 when the server sends none.
    auto debt = AcntTotalData::fromJson(Json::parse(R"({"debt":null,"bill_count":"4"})"));
    EXPECT_DOUBLE_EQ(debt->debt, 0.0);
    EXPECT_EQ(debt->billCount, 4);
}

TEST(CustomerSalesTest, PageWithOnlyACount)
{
    auto e = answer<CustSaleListEntity>(R"({"data":{"count":3}})");
    ASSERT_TRUE(e && e->data);
    EXPECT_EQ(e->data->count, 3);
    EXPECT_TRUE(e->data->ls.isEmpty());
    // Writing back adds what the answer lacked: ls has a default and becomes an empty list,
    // whereas the three totals are optional and become null.
    EXPECT_EQ(e->data->toJson().dump(), R"({"count":3,"ls":[],"qty":null,"total":null,"profit":null})");
}

TEST(CustomerSalesTest, SummaryDetailLineDefaults)
{
    auto info = CustSaleInfoData::fromJson(Json::parse(R"({"detail":[{"goods_name":"A","qty":"2"}]})"));
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(info->detail && info->detail->size() == 1);
    const CustSaleInfoDataDetail &line = info->detail->front();
    EXPECT_EQ(line.goodsName, "A");
    EXPECT_DOUBLE_EQ(line.qty, 2.0);
    EXPECT_TRUE(line.colorName.isEmpty() && line.sizeName.isEmpty() && line.specName.isEmpty());
    EXPECT_DOUBLE_EQ(line.price + line.total + line.dualQty, 0.0);
    EXPECT_FALSE(line.id.has_value());
    const Json w = info->toJson();
    int zeros = 0;
    // Each comparison adds 1 or 0. The detail array is not a number, so its lines do not count
    // towards the 11 real fields of the summary itself.
    for (const auto &member : w.items())
        zeros += member.value().is_number_float() && member.value().get<double>() == 0.0;
    EXPECT_EQ(zeros, 11);
    EXPECT_TRUE(CustSaleInfoData().toJson()["detail"].is_null());

    DebugCapture capture;
    EXPECT_FALSE(answer<CustSaleHistoryEntity>(R"({"data":[{"id":1,"type_id":4},5]})"));
    auto ok = answer<CustSaleHistoryEntity>(R"({"data":[{"id":1,"type_id":4}]})");
    ASSERT_TRUE(ok && ok->data);
    EXPECT_EQ(ok->data->front().typeId.get(), 4);
    EXPECT_DOUBLE_EQ(ok->data->front().dualQty, 0.0);
}

TEST(CustomerTrendTest, DormantCountKeyIsMatchedWithItsCapital)
{
    auto exact = CustomerTrendData::fromJson(Json::parse(R"({"Lazy_count":"4","date":null})"));
    EXPECT_DOUBLE_EQ(exact->lazyCount, 4.0);
    EXPECT_EQ(exact->date, "");
    auto lower = CustomerTrendData::fromJson(Json::parse(R"({"lazy_count":4})"));
    // The lower-case key is ignored without an error, leaving the default 0 instead of 4.
    EXPECT_DOUBLE_EQ(lower->lazyCount, 0.0);
    EXPECT_EQ(memberKeys(exact->toJson()).front(), "Lazy_count");

    auto detail = CustomerTrendDetailData::fromJson(Json::object());
    EXPECT_EQ(detail->createTime, "");
    EXPECT_FALSE(detail->recentDate.has_value());
}

TEST(DesktopWarnTest, CountsDefaultToZeroAndCutDecimals)
{
    // The expected text has 0 and not 0.0, so the counts must stay integers.
    auto empty = DesktopWarnData::fromJson(Json::object());
    EXPECT_EQ(empty->toJson().dump(),
              R"({"advent_count":0,"arrears_count":0,"arrears_tp_count":0,"expire_count":0,"lower_count":0,"upper_count":0})");
    EXPECT_EQ(DesktopWarnData::fromJson(Json::parse(R"({"advent_count":"4"})"))->adventCount, 4);
    EXPECT_EQ(DesktopWarnData::fromJson(Json::parse(R"({"advent_count":4.9})"))->adventCount, 4);

    auto e = answer<DesktopWarnEntity>(R"({"data":{"lower_count":2},"msg":"ok","retCode":0})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->data->lowerCount, 2);
    EXPECT_EQ(e->retCode.get(), 0);
}

TEST(ExpireGoodsTest, WrapperWithoutDataKeepsItsTextAndCode)
{
    auto e = answer<ExpireGoodsEntity>(R"({"msg":"","retCode":0})");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->data.has_value());
    // An empty msg was sent and stays empty text, while data was missing and becomes null.
    EXPECT_EQ(e->toJson().dump(), R"({"data":null,"msg":"","retCode":0})");
    EXPECT_EQ(ExpireGoodsData().toJson().dump(), R"({"code":"","expire_date":"","id":0,"name":""})");
}

} // namespace
