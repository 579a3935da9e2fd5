/*
 * Pins down where the goods sales, purchase, stock and partner report records treat gaps and bad
 * values differently. Whole answers are read by answer() and single rows by their own fromJson;
 * written keys are then compared where sales and purchase differ or agree. A fault inside a row or
 * list passes upward until an optional member holds it, so some answers lose just their data and
 * others the whole wrapper. A separate parameterised suite covers the cls flag that tells class
 * rows from goods rows.
 */
#include "entity/record_checks.h"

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

#include "generated/debug_capture.h"

namespace {

template <class W>
std::optional<W> answer(const char *text)
{
    return JsonConvert::fromJsonAsT<W>(Json::parse(text));
}

TEST(GoodsSaleListTest, PageWithoutRowsKeepsAnEmptyListAndAbsentTotals)
{
    // A missing ls and a null ls must behave alike: both give an empty list, not an absent one.
    for (const char *text : {R"({"data":{"count":3}})", R"({"data":{"ls":null}})"}) {
        auto e = answer<GoodsSaleListEntity>(text);
        ASSERT_TRUE(e && e->data) << text;
        EXPECT_TRUE(e->data->ls.isEmpty());
        EXPECT_FALSE(e->data->qty || e->data->total || e->data->profit || e->data->dualQty);
        EXPECT_EQ(e->data->toJson()["ls"], Json::array());
    }
    // A page whose rows are no list yields no page record; the wrapper still reads its code.
    DebugCapture capture;
    auto bad = answer<GoodsSaleListEntity>(R"({"data":{"ls":{"id":1}},"retCode":0})");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->data.has_value());
    EXPECT_EQ(bad->retCode, 0);
}

TEST(GoodsSaleListTest, RowTextDefaultsAndLenientNumbers)
{
    auto row = GoodsSaleListDataL::fromJson(Json::parse(R"({"spec_name":null,"count":"12","qty":"many","id":12.9})"));
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->specName, "");
    EXPECT_EQ(row->count, 12);
    EXPECT_EQ(row->id, 12);
    // The text "many" is no number and qty is optional, so it ends up absent rather than 0.
    EXPECT_FALSE(row->qty.has_value());
    const Json w = row->toJson();
    EXPECT_EQ(w["spec_name"], "");
    EXPECT_TRUE(w["code"].is_null());
    EXPECT_EQ(w.size(), 24u);

    // The purchase row has no profit or cost keys, and its partner defaults to empty text.
    const Json p = GoodsPurListDataLs().toJson();
    // The count is three below the sales row's 24, matching the three keys looked for next.
    EXPECT_EQ(p.size(), 21u);
    EXPECT_FALSE(p.contains("profit") || p.contains("cost_price") || p.contains("cost_total"));
    EXPECT_EQ(p["tp_name"], "");
    EXPECT_TRUE(GoodsSaleListDataL().toJson()["tp_name"].is_null());
}

TEST(GoodsSummaryTest, SalesDetailKeepsAbsentLinesWherePurchaseFails)
{
    auto sale = answer<GoodsSaleInfoEntity>(R"({"data":{"detail":[null,{"id":4,"qty":"2"}]},"retCode":0})");
    ASSERT_TRUE(sale && sale->data && sale->data->detail);
    const auto &lines = *sale->data->detail;
    // ASSERT guards the indexing below. The null keeps its place in the list, so the line with id
    // 4 stays at index 1.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].has_value());
    EXPECT_EQ(lines[1]->id, 4);
    EXPECT_DOUBLE_EQ(lines[1]->qty, 2.0);
    EXPECT_TRUE(sale->data->toJson()["detail"][0].is_null());

    DebugCapture capture;
    // Purchase lines are not optional, so the null fails the list and the summary record with it;
    // the wrapper holds data as an optional and survives with its code.
    auto pur = answer<GoodsPurInfoEntity>(R"({"data":{"detail":[null,{"id":4}]},"retCode":0})");
    ASSERT_TRUE(pur);
    EXPECT_FALSE(pur->data.has_value());
    EXPECT_EQ(pur->retCode, 0);
}

TEST(GoodsSummaryTest, PartnerCountAndDetailDefaults)
{
    auto sale = GoodsSaleInfoData::fromJson(Json::object());
    EXPECT_FALSE(sale->tpCount.has_value());
    EXPECT_FALSE(sale->detail.has_value());
    EXPECT_TRUE(sale->toJson()["detail"].is_null());
    EXPECT_DOUBLE_EQ(sale->saleTotal, 0.0);
    auto pur = GoodsPurInfoData::fromJson(Json::object());
    // The purchase count has a default and is written as 0, where the sales count above stays
    // absent.
    EXPECT_EQ(pur->tpCount, 0);
    EXPECT_EQ(pur->toJson()["tp_count"], 0);

    // Both summary line records write the same keys in the same order.
    EXPECT_EQ(memberKeys(GoodsSaleInfoDataDetail().toJson()), memberKeys(GoodsPurInfoDataDetail().toJson()));
}

TEST(GoodsHistoryTest, RequiredKeysOfSalesAndPurchaseEntries)
{
    auto pur = GoodsPurHistoryData::fromJson(Json::parse(R"({"id":1,"type_id":2})"));
    ASSERT_TRUE(pur.ok());
    EXPECT_TRUE(pur->id.isSet() && pur->typeId.isSet());
    EXPECT_FALSE(pur->date || pur->tpId || pur->tpName);

    auto sale = GoodsSaleHistoryData::fromJson(
        Json::parse(R"({"date":"2026-05-01","id":1,"profit":2,"total":3,"tp_id":4,"type_id":5})"));
    ASSERT_TRUE(sale.ok());
    EXPECT_EQ(sale->typeId.get(), 5);
    EXPECT_DOUBLE_EQ(sale->profit.get(), 2.0);
    // Nothing was sent for tp_name, yet the read succeeded: a required key left out shows through
    // isSet() and not through ok().
    EXPECT_FALSE(sale->tpName.isSet());

    // A history page with an element that is no record yields no wrapper at all.
    DebugCapture capture;
    EXPECT_FALSE(answer<GoodsSaleHistoryEntity>(R"({"data":[{"id":1},null],"retCode":0})"));
    EXPECT_FALSE(answer<GoodsPurHistoryEntity>(R"({"data":{"id":1},"retCode":0})"));
    // An empty list is a valid answer: data is present with no entries, whereas the two answers
    // above give no wrapper.
    auto empty = answer<GoodsPurHistoryEntity>(R"({"data":[],"retCode":0})");
    ASSERT_TRUE(empty && empty->data);
    EXPECT_TRUE(empty->data->isEmpty());
}

// One row of the cls table. value is raw JSON spliced into the object, so a text value must carry
// its own quotes; name becomes part of the test name and must be unique and free of spaces and
// punctuation.
struct ClsCase
{
    const char *name;
    const char *value;
    bool classRow;
};

void PrintTo(const ClsCase &c, std::ostream *os)
{
    *os << c.name;
}

class GoodsTotalClassRowKind : public testing::TestWithParam<ClsCase>
{
};

TEST_P(GoodsTotalClassRowKind, ClsDecidesClassOrGoodsRow)
{
    const std::string text = std::string(R"({"cls":)") + GetParam().value + "}";
    auto row = GoodsTotalClassData::fromJson(Json::parse(text));
    ASSERT_TRUE(row.ok());
    // Asserted first so that the false cases prove a value was read and was not just missing.
    ASSERT_TRUE(row->cls.isSet());
    EXPECT_EQ(row->cls.get(), GetParam().classRow);
}

// Of the two texts tried, "true" counts as true and "yes" as false; the latter is still a set
// value, not an error.
INSTANTIATE_TEST_SUITE_P(Values, GoodsTotalClassRowKind,
                         testing::Values(ClsCase{"JsonTrue", "true", true}, ClsCase{"NumberOne", "1", true},
                                         ClsCase{"TextTrue", R"("true")", true}, ClsCase{"NumberZero", "0", false},
                                         ClsCase{"TextYes", R"("yes")", false}, ClsCase{"JsonFalse", "false", false}),
                         [](const testing::TestParamInfo<ClsCase> &info) { return std::string(info.param.name); });

TEST(GoodsTotalClassTest, OptionalColumnsDefaultToZero)
{
    auto row = GoodsTotalClassData::fromJson(Json::parse(R"({"id":4,"par_id":"0"})"));
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->parId.get(), 0);
    EXPECT_DOUBLE_EQ(row->price, 0.0);
    EXPECT_DOUBLE_EQ(row->dualQty, 0.0);
    EXPECT_FALSE(row->name.isSet());
}

TEST(GoodsPartnerTotalsTest, ContactKeysAreOptionalAndPriceLevelIsNot)
{
    auto row = GoodsTpTotalData::fromJson(Json::parse(R"({"back_count":0,"back_qty":1,"back_total":2,"name":"A","price":3,
        "profit":4,"sale_count":5,"sale_qty":6,"sale_total":7,"tp_id":8})"));
    ASSERT_TRUE(row.ok());
    // The row omits img, tel, debt and level_name. The first three are optional and test as
    // absent, while levelName is required and reports the gap through isSet().
    EXPECT_FALSE(row->img || row->tel || row->debt);
    EXPECT_EQ(row->tpId.get(), 8);
    EXPECT_DOUBLE_EQ(row->backQty.get(), 1.0);
    EXPECT_FALSE(row->levelName.isSet());

    auto count = answer<GoodsTpCountEntity>(R"({"data":{"count":"0","tp_name":"A"},"msg":"ok","retCode":0})");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->data->count, 0);
    EXPECT_DOUBLE_EQ(count->data->total, 0.0);
    EXPECT_EQ(count->msg.get(), "ok");
}

TEST(GoodsStockRecordsTest, WarehouseStockDefaults)
{
    auto row = GoodsStockDistributeData::fromJson(Json::parse(R"({"qty":"5","whse_name":"总仓"})"));
    ASSERT_TRUE(row.ok());
    EXPECT_FALSE(row->whseId.has_value());
    EXPECT_DOUBLE_EQ(row->orderQty, 0.0);
    EXPECT_DOUBLE_EQ(row->qty, 5.0);

    auto empty = answer<GoodsStockDetailEntity>(R"({"data":[],"retCode":0})");
    ASSERT_TRUE(empty && empty->data);
    EXPECT_TRUE(empty->data->isEmpty());
    // No data key at all gives an absent list, which differs from the empty one above; both
    // answers still yield a wrapper.
    auto none = answer<GoodsStockDetailEntity>(R"({"retCode":0})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->data.has_value());
}

} // namespace
