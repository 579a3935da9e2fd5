/*
 * Checks how the home page's block records are read from JSON and written back. Literal answers go
 * through answer() or a record's own fromJson, and the tests look at which members end up set,
 * empty or absent and at the exact text toJson() gives. One parameterised test can serve many
 * record types because a RecordCase pairs a name with a check function that already knows its
 * type. The wider round trips take their samples from JSON files, and filledCases() is the one
 * table behind both those round trips and the test that compares the table with its file.
 */
#include "entity/record_checks.h"

#include "entity/home/block_sale_entity.h"
#include "entity/home/cust_debt_entity.h"
#include "entity/home/customer_lost_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/home/goods_exp_warn_entity.h"
#include "entity/home/goods_rank_entity.h"
#include "entity/home/goods_stock_warn_entity.h"
#include "entity/home/message_entity.h"
#include "entity/home/money_account_entity.h"
#include "entity/home/my_performance_entity.h"
#include "entity/home/news_entity.h"
#include "entity/home/owner_sale_entity.h"
#include "entity/home/sale_trend_entity.h"
#include "entity/home/stock_ratio_entity.h"

#include "generated/debug_capture.h"


namespace {

// An empty result means the wrapper itself could not be read; a wrapper that reads but lacks its
// data still gives a value. W cannot be deduced from the text, so callers name it.
template <class W>
std::optional<W> answer(const char *text)
{
    return JsonConvert::fromJsonAsT<W>(Json::parse(text));
}

TEST(HomeBlockRecordsTest, ListWrapperWithEmptyOrMissingData)
{
    // An empty list and a missing one stay apart: here data holds a list of size 0, while in the
    // bare answer below data holds nothing and is written as null.
    auto e = answer<StockRatioEntity>(R"({"data":[],"msg":"ok","retCode":0})");
    ASSERT_TRUE(e && e->data);
    EXPECT_TRUE(e->data->isEmpty());
    EXPECT_EQ(e->msg, "ok");
    EXPECT_EQ(e->retCode, 0);
    auto bare = answer<StockRatioEntity>(R"({"retCode":0})");
    ASSERT_TRUE(bare);
    // Both members are optionals, so this asks whether they are present, not whether their content
    // is empty or zero.
    EXPECT_FALSE(bare->data || bare->msg);
    EXPECT_EQ(bare->toJson().dump(), R"({"data":null,"msg":null,"retCode":0})");
    EXPECT_EQ(StockRatioEntity().toJson().dump(), R"({"data":null,"msg":null,"retCode":null})");
}

class HomeListWithNullElement : public testing::TestWithParam<RecordCase>
{
};

// The wrapper type is fixed inside the lambda, which captures nothing. That lets cases for
// unrelated types sit in one value list, and W::kTypeName gives each its test name.
template <class W>
RecordCase nullElementCase()
{
    return RecordCase{std::string(W::kTypeName), [](const Json &broken) { EXPECT_FALSE(JsonConvert::fromJsonAsT<W>(broken).has_value()); }};
}

TEST_P(HomeListWithNullElement, YieldsNoWrapper)
{
    DebugCapture capture;
    // One null among the elements is enough to lose the whole wrapper, although msg and retCode
    // are readable. The next input puts text where the list belongs and must end the same way.
    GetParam().check(Json::parse(R"({"data":[null],"msg":"ok","retCode":0})"));
    GetParam().check(Json::parse(R"({"data":"x","retCode":0})"));
}

INSTANTIATE_TEST_SUITE_P(ListWrappers, HomeListWithNullElement,
                         testing::Values(nullElementCase<StockRatioEntity>(), nullElementCase<SaleTrendEntity>(),
                                         nullElementCase<MoneyAccountEntity>(), nullElementCase<GoodsRankEntity>(),
                                         nullElementCase<GoodsExpWarnEntity>(), nullElementCase<CustomerLostEntity>(),
                                         nullElementCase<CustDebtEntity>(), nullElementCase<OwnerSaleEntity>(),
                                         nullElementCase<NewsEntity>(), nullElementCase<MessageEntity>()),
                         recordCaseName);

// Where data is one record rather than a list, a failure inside it stops at data: the wrapper is
// still returned with its other keys read. This is the opposite of the list wrappers above, so a
// change to the shared reading must keep both outcomes.
TEST(HomeBlockRecordsTest, SingleRecordDataThatFailsLeavesDataAbsent)
{
    auto perf = answer<MyPerformanceEntity>(R"({"data":{"sum_total":"12"}})");
    ASSERT_TRUE(perf && perf->data);
    // The amount arrives as the text "12" and is read as the number 12.0.
    EXPECT_DOUBLE_EQ(*perf->data->sumTotal, 12.0);
    EXPECT_TRUE(perf->data->saleList.isEmpty());

    DebugCapture capture;
    // The list element 1 is not an object, so sale_list fails, and with it the data record that
    // holds it; retCode is still read as 0.
    auto bad = answer<MyPerformanceEntity>(R"({"data":{"sale_list":[1]},"retCode":0})");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->data.has_value());
    EXPECT_EQ(bad->retCode, 0);
    // The lower list is readable here, but the null in the upper list discards the whole data
    // record, so no half-filled warning is left behind.
    auto warn = answer<GoodsStockWarnEntity>(R"({"data":{"lower_list":[{"id":1}],"upper_list":[null]},"msg":"m"})");
    ASSERT_TRUE(warn);
    EXPECT_FALSE(warn->data.has_value());
    EXPECT_EQ(warn->msg, "m");
    auto sale = answer<BlockSaleEntity>(R"({"data":[1,2],"retCode":0})");
    ASSERT_TRUE(sale);
    EXPECT_FALSE(sale->data.has_value());
}

TEST(HomeBlockRecordsTest, StockWarningsWithoutListsAndSameLayoutOfBoth)
{
    auto e = answer<GoodsStockWarnEntity>(R"({"data":{}})");
    ASSERT_TRUE(e && e->data);
    EXPECT_TRUE(e->data->lowerList.isEmpty() && e->data->upperList.isEmpty());
    // Lists that were never sent are written as [], not as null, unlike the optional list of the
    // wrappers.
    EXPECT_EQ(e->data->toJson().dump(), R"({"lower_list":[],"upper_list":[]})");
    // The two types are separate but must write the same keys in the same order. The count below
    // fixes the number at 9, so dropping one key from both would still be noticed.
    EXPECT_EQ(GoodsStockWarnDataLowerList().toJson().dump(), GoodsStockWarnDataUpperList().toJson().dump());
    EXPECT_EQ(GoodsStockWarnDataLowerList().toJson().size(), 9u);
}

TEST(HomeBlockRecordsTest, LenientValues)
{
    DebugCapture capture;
    EXPECT_EQ(DesktopTotalData::fromJson(Json::parse(R"({"warn_count":"7"})"))->warnCount, 7);
    // The fraction is cut off, not rounded: 7.9 gives 7, where rounding would give 8.
    EXPECT_EQ(DesktopTotalData::fromJson(Json::parse(R"({"warn_count":7.9})"))->warnCount, 7);
    // Text that is no number leaves the field absent, yet the record itself still reads.
    EXPECT_FALSE(DesktopTotalData::fromJson(Json::parse(R"({"warn_count":"abc"})"))->warnCount.has_value());
    // Conversion also runs the other way: the number 1001 becomes the text "1001".
    EXPECT_EQ(MoneyAccountData::fromJson(Json::parse(R"({"subject_code":1001})"))->subjectCode, "1001");
    EXPECT_DOUBLE_EQ(*MoneyAccountData::fromJson(Json::parse(R"({"pay_total":"-12.5"})"))->payTotal, -12.5);

    // Only the camelCase key sets the class id.
    EXPECT_FALSE(StockRatioData::fromJson(Json::parse(R"({"class_id":3})"))->classId.has_value());
    EXPECT_EQ(StockRatioData::fromJson(Json::parse(R"({"classId":"3"})"))->classId, 3);
    EXPECT_EQ(memberKeys(StockRatioData().toJson()).front(), "classId");
}

struct ReadCase
{
    // The name becomes part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char *name;
    // A piece of raw JSON, quotes included: "1" in quotes is sent as text, a bare 1 as a number.
    const char *value;
    bool read;
};

// GoogleTest finds this by argument type when it prints a parameter; without it the struct would
// be shown as raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class MessageReadFlag : public testing::TestWithParam<ReadCase>
{
};

TEST_P(MessageReadFlag, TrueOnlyForOneAndTrue)
{
    // For TextOne the pieces join to {"read":"1"}. The std::string at the front is needed because
    // two plain character pointers cannot be added.
    auto m = MessageData::fromJson(Json::parse(std::string(R"({"read":)") + GetParam().value + "}"));
    // Unknown text such as "yes" must still give a set flag with the value false, so presence is
    // checked before the value.
    ASSERT_TRUE(m.ok() && m->isRead.has_value());
    EXPECT_EQ(*m->isRead, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, MessageReadFlag,
                         testing::Values(ReadCase{"TextOne", R"("1")", true}, ReadCase{"NumberOne", "1", true},
                                         ReadCase{"TextTrue", R"("true")", true}, ReadCase{"TextZero", R"("0")", false},
                                         ReadCase{"TextFalse", R"("false")", false}, ReadCase{"TextYes", R"("yes")", false}),
                         [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(HomeBlockRecordsTest, EmptyTodaysSalesWritesNullsInTableOrder)
{
    EXPECT_EQ(BlockSaleData().toJson().dump(), R"({"back_count":null,"back_total":null,"count":null,"qty":null,"total":null})");
    // The block fills an empty record field by field.
    BlockSaleData d;
    d.total = 12.5;
    d.count = 2;
    EXPECT_EQ(d.toJson().dump(), R"({"back_count":null,"back_total":null,"count":2,"qty":null,"total":12.5})");
}

TEST(HomeBlockRecordsTest, NewsImageIsUnsetUntilRead)
{
    auto n = NewsData::fromJson(Json::parse(R"({"id":1,"caption":"c"})"));
    ASSERT_TRUE(n.ok());
    EXPECT_FALSE(n->image.isSet());
    auto withImage = NewsData::fromJson(Json::parse(R"({"image":"a.png"})"));
    EXPECT_EQ(withImage->image.get(), "a.png");
    // Written unset, the image travels as null (and the writer logs the programming error).
    DebugCapture capture;
    EXPECT_TRUE(n->toJson()["image"].is_null());
}

// Fixture answers in table order come back unchanged.
class HomeAnswerWrittenBack : public testing::TestWithParam<RecordCase>
{
};

TEST_P(HomeAnswerWrittenBack, InTableOrder)
{
    // The case name doubles as the file name: goods_stock_warn reads home/goods_stock_warn.json.
    // Renaming a case means renaming its file.
    GetParam().check(readEntityTestJson(QStringLiteral("home/%1.json").arg(QString::fromStdString(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HomeAnswerWrittenBack,
                         testing::Values(answerCase<GoodsStockWarnEntity>("goods_stock_warn"),
                                         answerCase<DesktopTotalEntity>("desktop_total"),
                                         answerCase<SaleTrendEntity>("sale_trend"),
                                         answerCase<MyPerformanceEntity>("my_performance")),
                         recordCaseName);

// A record type added here also needs its sample in home/filled_records.json and a higher count in
// the coverage test below.
std::vector<RecordCase> filledCases()
{
    return {
        filledCase<BlockSaleEntity>(), filledCase<BlockSaleData>(),
        filledCase<CustDebtEntity>(), filledCase<CustDebtData>(),
        filledCase<CustomerLostEntity>(), filledCase<CustomerLostData>(),
        filledCase<DesktopTotalEntity>(), filledCase<DesktopTotalData>(),
        filledCase<GoodsExpWarnEntity>(), filledCase<GoodsExpWarnData>(),
        filledCase<GoodsRankEntity>(), filledCase<GoodsRankData>(),
        filledCase<GoodsStockWarnEntity>(), filledCase<GoodsStockWarnData>(),
        filledCase<GoodsStockWarnDataLowerList>(), filledCase<GoodsStockWarnDataUpperList>(),
        filledCase<MessageEntity>(), filledCase<MessageData>(),
        filledCase<MoneyAccountEntity>(), filledCase<MoneyAccountData>(),
        filledCase<MyPerformanceEntity>(), filledCase<MyPerformanceData>(), filledCase<MyPerformanceDataSaleList>(),
        filledCase<NewsEntity>(), filledCase<NewsData>(),
        filledCase<OwnerSaleEntity>(), filledCase<OwnerSaleData>(),
        filledCase<SaleTrendEntity>(), filledCase<SaleTrendData>(),
        filledCase<StockRatioEntity>(), filledCase<StockRatioData>(),
    };
}

// The file is read once, on the first call, and the same object is then handed to each test.
const Json &filledRecords()
{
    static const Json all = readEntityTestJson(QStringLiteral("home/filled_records.json"));
    return all;
}

class HomeRecordRoundTrip : public testing::TestWithParam<RecordCase>
{
};

TEST_P(HomeRecordRoundTrip, WrittenAndReadBackEqual)
{
    checkFilledCase(GetParam(), filledRecords());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, HomeRecordRoundTrip, testing::ValuesIn(filledCases()), recordCaseName);

TEST(HomeRecordRoundTripTable, CoversEveryFilledRecord)
{
    expectTableCoversFile(filledCases(), filledRecords());
    // The fixed count catches a type removed from the table and the file together, which comparing
    // the two would not show.
    EXPECT_EQ(filledCases().size(), 31u);
}

} // namespace
