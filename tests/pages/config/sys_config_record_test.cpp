/*
 * Checks the functions behind the system settings without opening a page: the mapping between
 * stored bill rounding values and list entries, the time zone and currency texts, and the record
 * that a save sends. The first three tests call functions that take all they need as arguments.
 * The last one fills the login state in Firm and ENV, takes a SysConfigWork copy from it, builds
 * the record and reads it as JSON. That login state is static and shared between tests, so the
 * fixture clears it after each one.
 */
#include "pages/config/sys_config_record.h"

#include "model/firm.h"
#include "support/default_goods_setup.h"
#include "util/env.h"
#include "util/json.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

namespace {

class SysConfigRecordTest : public ::testing::Test
{
protected:
    // Also runs when an ASSERT ends a test early, so a half-finished test leaves no defaults
    // behind for the next.
    void TearDown() override
    {
        Firm::config.reset();
        Firm::defaultPriceLevel.reset();
        Firm::defaultCustomer.reset();
        Firm::defaultSupplier.reset();
        Firm::defaultWarehouse.reset();
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
        ENV::fontScale = 1.0;
    }
};

TEST_F(SysConfigRecordTest, BillRoundMapsValuesToEntriesAndBack)
{
    const struct
    {
        qint64 value;
        // The rows from 0 to 5 have an entry equal to their value; the negative ones go on as 5 -
        // value, so -2 gives 5 + 2 = 7.
        int entry;
    } rows[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {-1, 6}, {-2, 7}, {-3, 8}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(billRoundEntry(r.value), r.entry);
        EXPECT_EQ(billRoundValue(r.entry), r.value);
    }
}

TEST_F(SysConfigRecordTest, TimeZoneTextDropsAWholeFractionAndSignsPositives)
{
    const struct
    {
        double utc;
        // A negative number brings its own minus, so a sign is added to positives alone. -0.0
        // equals 0.0 but can print as "-0", hence its own row.
        const char *text;
    } rows[] = {{8.0, "UTC +8小时"}, {5.5, "UTC +5.5小时"}, {-3.0, "UTC -3小时"}, {0.0, "UTC 0小时"},
                {-0.0, "UTC 0小时"}, {-9.5, "UTC -9.5小时"}, {5.75, "UTC +5.75小时"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.utc);
        EXPECT_EQ(utcText(r.utc), QString::fromUtf8(r.text));
    }
}

TEST_F(SysConfigRecordTest, CurrencySampleFollowsThePosition)
{
    // Position 0 puts the symbol before the number and 1 after it; the separator changes too, from
    // a space to a full-width colon.
    EXPECT_EQ(currencySample(QStringLiteral("¥"), 0), QStringLiteral("示例 ¥1234"));
    EXPECT_EQ(currencySample(QStringLiteral("¥"), 1), QStringLiteral("示例：1234¥"));
    EXPECT_EQ(currencySample(QString(), 0), QStringLiteral("示例 1234"));
}

// The copy starts from the login state; the record carries the default price level of the login
// state at the moment it is built, trimmed SKU names, reals for counts and zone, and null ids for
// defaults the login state lacks.
TEST_F(SysConfigRecordTest, RecordIsBuiltFromTheCopyAndTheLoginState)
{
    Result<FirmDataConfig> cfg = FirmDataConfig::fromJson(
        Json{{"permit_minus_stock", 2}, {"batch_goods_flow", 1}, {"decimal_qty", 3}, {"decimal_total", 2},
             {"decimal_price", 4}, {"decimal_discount", 0}, {"spec_type_name", "规格"}, {"color_type_name", "颜色"},
             {"size_type_name", "尺码"}, {"bill_round", -2}, {"utc", 5.5}, {"currency", "€"}});
    ASSERT_TRUE(bool(cfg));
    Firm::config = *cfg;
    // Gives the unit id 10 and the class id 5. Customer and warehouse stay unset, which the empty
    // reference and the null ids below rely on.
    setDefaultGoodsUnitAndClass();
    ENV::fontScale = 14.0 / 15.0;

    SysConfigWork w = SysConfigWork::fromLoginState();
    EXPECT_EQ(w.minusStock, 2);
    EXPECT_EQ(w.batchGoodsFlow, 1);
    EXPECT_EQ(w.unit, (SysConfigRef{10, QStringLiteral("个")}));
    EXPECT_EQ(w.goodsClass, (SysConfigRef{5, QStringLiteral("默认")}));
    EXPECT_EQ(w.customer, SysConfigRef{});
    EXPECT_DOUBLE_EQ(w.fontScale, 14.0 / 15.0);
    // Keys the answer lacked take the login state's defaults.
    EXPECT_TRUE(w.colorTypeOpen);
    EXPECT_EQ(w.printBillControl, 0);

    Json sent = w.record({QStringLiteral(" 规格"), QStringLiteral("颜色 "), QStringLiteral(" 尺 码 ")}).toJson();
    EXPECT_TRUE(sent["price_level_id"].is_null());
    // Set after w was taken: the same copy yields null before this line and 7 after it.
    Firm::defaultPriceLevel = firmPriceLevel(1, 7, "批发价", "S");
    sent = w.record({QStringLiteral("规格"), QStringLiteral("颜色"), QStringLiteral("尺 码")}).toJson();
    EXPECT_EQ(sent["price_level_id"], 7);
    EXPECT_EQ(sent["minus_stock"], 2);
    EXPECT_TRUE(sent["default_cust_id"].is_null());
    EXPECT_TRUE(sent["default_whse_id"].is_null());
    EXPECT_EQ(sent["default_unit_id"], 10);
    EXPECT_EQ(sent["size_type_name"], "尺 码");
    EXPECT_EQ(sent["bill_round"], -2);
    EXPECT_EQ(sent["currency"], "€");
    // Comparing values would not tell 0 from 0.0, so the number's type and the written text are
    // checked as well.
    EXPECT_TRUE(sent["decimal_discount"].is_number_float());
    EXPECT_EQ(sent["decimal_qty"], 3.0);
    const std::string wire = writeJsonText(sent);
    EXPECT_NE(wire.find("\"decimal_discount\":0.0"), std::string::npos) << wire;
    EXPECT_NE(wire.find("\"utc\":5.5"), std::string::npos) << wire;
    // A default that is null still counts as a key, so this number changes just when a setting is
    // added or dropped.
    EXPECT_EQ(sent.size(), 29u);
}

} // namespace
