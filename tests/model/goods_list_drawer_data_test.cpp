/*
 * Checks the goods list's filter record in its two written forms: the JSON kept in Prefs, whose
 * dates follow the firm's date format, and the server query, whose dates have a fixed form.
 * Writing and reading both depend on the format in force, so the fixture installs one before each
 * test and clears the stored key afterwards. Reading is all or nothing: when fromJson fails on one
 * value, remembered() answers with a default record.
 */
#include "model/goods_list_drawer_data.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kKey = QStringLiteral("goodsListFilter_test");

class GoodsListDrawerDataTest : public ::testing::Test
{
protected:
    void SetUp() override { useDateFormat(QStringLiteral("dd/MM/yyyy")); }
    void TearDown() override { Prefs::getInstance().remove(kKey); }

    // May be called again in mid-test. The old scope is destroyed before the new one is built, so
    // two scopes never overlap.
    void useDateFormat(const QString &pattern)
    {
        FirmConfigValues v;
        v.dateFormat = pattern;
        v.timeFormat = QStringLiteral("HH:mm");
        m_config.reset();
        m_config.emplace(v);
    }

    // Every field differs from its default (status 0 and onShelves 1 against 2), so a field lost
    // on the way through JSON shows up as an inequality.
    static GoodsListDrawerData full()
    {
        AttrPackageDataAttrList cotton;
        cotton.id = 61;
        cotton.name = QStringLiteral("棉");
        cotton.select = true;
        AttrPackageData material;
        material.typeId = 6;
        material.typeName = QStringLiteral("材质");
        material.attrList = {cotton};
        GoodsListDrawerData d;
        d.priceMap = Json{{"3", {{"min", ""}, {"max", "50"}}}};
        d.minStock = QStringLiteral("1");
        d.maxStock = QStringLiteral("9");
        d.status = 0;
        d.attrList = {material};
        d.begDate = QDate(2026, 1, 5);
        d.endDate = QDate(2026, 2, 28);
        d.onShelves = 1;
        return d;
    }

    std::optional<FirmConfigScope> m_config;
};

TEST_F(GoodsListDrawerDataTest, DefaultAndFullRecordsWriteInOrderAndReadBackEqual)
{
    // Compared as text because the order of the keys counts too. Unset dates are written as empty
    // strings, and 2 is the default of both status and on_shelves.
    EXPECT_EQ(writeJsonText(GoodsListDrawerData().toJson()),
              R"({"price_map":{},"min_stock":"","max_stock":"","status":2,"attr_list":[],"beg_date":"",)"
              R"("end_date":"","on_shelves":2})");
    EXPECT_EQ(writeJsonText(full().toJson()),
              R"({"price_map":{"3":{"min":"","max":"50"}},"min_stock":"1","max_stock":"9","status":0,)"
              R"("attr_list":[{"attr_list":[{"id":61,"name":"棉","select":true}],"type_id":6,"type_name":"材质"}],)"
              R"("beg_date":"05/01/2026","end_date":"28/02/2026","on_shelves":1})");
    for (const GoodsListDrawerData &d : {GoodsListDrawerData(), full()}) {
        ASSERT_TRUE(Prefs::getInstance().putObject(kKey, d.toJson()));
        EXPECT_EQ(GoodsListDrawerData::remembered(kKey), d);
    }
}

// What a remembered text holds decides whether the whole record reads; one bad value gives the
// defaults, and the stored text stays where it was.
TEST_F(GoodsListDrawerDataTest, ARememberedTextReadsWholeOrNotAtAll)
{
    struct Case
    {
        const char *name;
        const char *stored;
        std::optional<QDate> begDate; // when the record reads
    };
    // ISO dates are read beside the firm's pattern, and a time part is dropped. Null, an empty
    // string and a missing key all mean no date.
    const Case cases[] = {
        {"old_iso_form", R"({"beg_date":"2026-01-05"})", QDate(2026, 1, 5)},
        {"iso_date_time", R"({"beg_date":"2026-01-05T10:30:00"})", QDate(2026, 1, 5)},
        {"firm_format", R"({"beg_date":"05/01/2026"})", QDate(2026, 1, 5)},
        {"null_date", R"({"beg_date":null,"end_date":""})", std::nullopt},
        {"nothing_but_keys_missing", R"({})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = GoodsListDrawerData::fromJson(Json::parse(c.stored));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().begDate, c.begDate);
        // None of these texts holds a status, so the default must come through.
        EXPECT_EQ(read.value().status, 2);
    }

    // Mostly one wrong kind of value per text: a number as text, a fraction, a list in place of an
    // object. The date fits neither ISO nor dd/MM/yyyy, and the two rows with nested lists lack an
    // id, one inside and one outside.
    const char *unreadable[] = {
        R"({"beg_date":"05.01.2026"})",
        R"({"end_date":5})",
        R"({"status":"1"})",
        R"({"on_shelves":1.5})",
        R"({"price_map":{"1":"5"}})",
        R"({"price_map":[]})",
        R"({"attr_list":[3]})",
        R"({"attr_list":[{"type_id":6,"attr_list":[{"name":"棉"}]}]})",
        R"({"attr_list":[{"type_name":"材质","attr_list":[{"id":61}]}]})",
        R"({"min_stock":2})",
        R"([1])",
    };
    for (const char *stored : unreadable) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(GoodsListDrawerData::fromJson(Json::parse(stored)).ok());
    }

    // A remembered date in the firm's old format: the defaults, the text kept.
    ASSERT_TRUE(Prefs::getInstance().putObject(kKey, full().toJson()));
    // The stored "05/01/2026" does not fit this pattern, so the other fields, readable as they
    // are, fall back to defaults as well.
    useDateFormat(QStringLiteral("yyyy.MM.dd"));
    EXPECT_EQ(GoodsListDrawerData::remembered(kKey), GoodsListDrawerData());
    // Must come before the comparison below, because toJson() writes dates in the format in force
    // at that moment.
    useDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Prefs::getInstance().getObject(kKey), full().toJson());
    EXPECT_EQ(GoodsListDrawerData::remembered(kKey), full());
}

// The query keeps its own date form whatever the firm shows dates in.
TEST_F(GoodsListDrawerDataTest, TheQueryDatesStayInTheServersForm)
{
    Json query = Json::object();
    // full() has a price range and a shelf state, yet the stock variant sends neither get_price
    // nor on_shelves; the goods list's own query sends both.
    addGoodsFilter(query, full(), GoodsFilterFor::Stock);
    EXPECT_EQ(query["min_date"], "2026-01-05 00:00:00");
    // The end is the last second of the chosen day, so goods of 28 February still fall in the
    // range.
    EXPECT_EQ(query["max_date"], "2026-02-28 23:59:59");
    EXPECT_FALSE(query.contains("on_shelves"));
    EXPECT_FALSE(query.contains("get_price"));
}

} // namespace
