/*
 * Checks report record classes in two ways. The first suite takes a table of cases, one per class,
 * and hands each case together with the parsed filled_records.json to checkFilledCase; a separate
 * test then holds the same table against that file. The second suite goes through whole server
 * answers, each kept in a JSON file of its own, and calls the check stored in the case. The table
 * and the JSON files depend on each other by name, so a class, its object and its fixture file
 * change together.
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
#include "entity/report/goods_pur_history_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_pur_list_entity.h"
#include "entity/report/goods_sale_history_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/goods_total_class_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/report/goods_tp_total_entity.h"


namespace {

// Every report record class, with the object of filled_records.json that sets all its fields.
std::vector<RecordCase> filledCases()
{
    // An answer class is listed first, followed on the same line by the row classes nested in it,
    // such as CustSaleInfoEntity, CustSaleInfoData and CustSaleInfoDataDetail. A nested class has
    // its own case, so a fault in a detail row shows under that row's name and not just as a
    // failure of the outer answer.
    return {
        filledCase<AcntTotalEntity>(), filledCase<AcntTotalData>(),
        filledCase<CashAccountEntity>(), filledCase<CashAccountData>(),
        filledCase<CashListEntity>(), filledCase<CashListData>(),
        filledCase<CashTotalEntity>(), filledCase<CashTotalData>(),
        filledCase<CustSaleHistoryEntity>(), filledCase<CustSaleHistoryData>(),
        filledCase<CustSaleInfoEntity>(), filledCase<CustSaleInfoData>(), filledCase<CustSaleInfoDataDetail>(),
        filledCase<CustSaleListEntity>(), filledCase<CustSaleListData>(), filledCase<CustSaleListDataLs>(),
        filledCase<CustomerBirthdayEntity>(), filledCase<CustomerBirthdayData>(),
        filledCase<CustomerTrendDetailEntity>(), filledCase<CustomerTrendDetailData>(),
        filledCase<CustomerTrendEntity>(), filledCase<CustomerTrendData>(),
        filledCase<DesktopWarnEntity>(), filledCase<DesktopWarnData>(),
        filledCase<ExpireGoodsEntity>(), filledCase<ExpireGoodsData>(),
        filledCase<FinanceBalanceEntity>(), filledCase<FinanceBalanceData>(),
        filledCase<FinanceDetailEntity>(), filledCase<FinanceDetailData>(),
        filledCase<FinanceTotalEntity>(), filledCase<FinanceTotalData>(),
        filledCase<GoodsJxcInfoEntity>(), filledCase<GoodsJxcInfoData>(),
        filledCase<GoodsJxcListEntity>(), filledCase<GoodsJxcListData>(),
        filledCase<GoodsPurHistoryEntity>(), filledCase<GoodsPurHistoryData>(),
        filledCase<GoodsPurInfoEntity>(), filledCase<GoodsPurInfoData>(), filledCase<GoodsPurInfoDataDetail>(),
        filledCase<GoodsPurListEntity>(), filledCase<GoodsPurListData>(), filledCase<GoodsPurListDataLs>(),
        filledCase<GoodsSaleHistoryEntity>(), filledCase<GoodsSaleHistoryData>(),
        filledCase<GoodsSaleInfoEntity>(), filledCase<GoodsSaleInfoData>(), filledCase<GoodsSaleInfoDataDetail>(),
        filledCase<GoodsSaleListEntity>(), filledCase<GoodsSaleListData>(), filledCase<GoodsSaleListDataL>(),
        filledCase<GoodsStockDetailEntity>(), filledCase<GoodsStockDetailData>(),
        filledCase<GoodsStockDistributeEntity>(), filledCase<GoodsStockDistributeData>(),
        filledCase<GoodsTotalClassEntity>(), filledCase<GoodsTotalClassData>(),
        filledCase<GoodsTpCountEntity>(), filledCase<GoodsTpCountData>(),
        filledCase<GoodsTpTotalEntity>(), filledCase<GoodsTpTotalData>(),
    };
}

// Shared by the round trip and the coverage test, which both call it from a running test body. The
// file is therefore not read while gtest registers the cases.
const Json &filledRecords()
{
    // Parsed at the first call and kept until the program ends, so the returned reference stays
    // valid. If the reading throws, the static stays uninitialised and the next call tries again.
    static const Json all = readEntityTestJson(QStringLiteral("report/filled_records.json"));
    return all;
}

class ReportRecordRoundTrip : public testing::TestWithParam<RecordCase>
{
};

TEST_P(ReportRecordRoundTrip, WrittenAndReadBackEqual)
{
    // The whole file is passed, not one object: picking the object that belongs to the case is
    // left to the helper.
    checkFilledCase(GetParam(), filledRecords());
}

// ValuesIn copies the cases, so the temporary vector may go at once. The names made by
// recordCaseName must be unique within the suite, because gtest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(AllClasses, ReportRecordRoundTrip, testing::ValuesIn(filledCases()), recordCaseName);

TEST(ReportRecordRoundTripTable, CoversEveryFilledRecord)
{
    // The suite above runs only what the table lists and cannot notice an object that has no line
    // there; this test looks from the file's side.
    expectTableCoversFile(filledCases(), filledRecords());
}

// Server answers in the tables' key order come back unchanged through the answer path.
class ReportAnswerWrittenBack : public testing::TestWithParam<RecordCase>
{
};

TEST_P(ReportAnswerWrittenBack, InTableOrder)
{
    // The case name is also the file name: "goods_sale_list" reads report/goods_sale_list.json.
    // Renaming a case means renaming its file.
    GetParam().check(readEntityTestJson(QStringLiteral("report/%1.json").arg(QString::fromStdString(GetParam().name))));
}

// Only answer classes stand here, since a fixture holds a full answer and its rows are covered
// through it.
INSTANTIATE_TEST_SUITE_P(Fixtures, ReportAnswerWrittenBack,
                         testing::Values(answerCase<GoodsSaleListEntity>("goods_sale_list"),
                                         answerCase<GoodsSaleInfoEntity>("goods_sale_info"),
                                         answerCase<GoodsPurHistoryEntity>("goods_pur_history"),
                                         answerCase<GoodsTpTotalEntity>("goods_tp_total"),
                                         answerCase<GoodsTotalClassEntity>("goods_total_class"),
                                         answerCase<GoodsStockDetailEntity>("goods_stock_detail"),
                                         answerCase<GoodsJxcListEntity>("goods_jxc_list"),
                                         answerCase<FinanceBalanceEntity>("finance_balance"),
                                         answerCase<CustSaleListEntity>("cust_sale_list"),
                                         answerCase<CustomerTrendEntity>("customer_trend")),
                         recordCaseName);

} // namespace
