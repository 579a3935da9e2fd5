/*
 * Checks that a bill list's filter survives being stored and read back, and that a damaged record
 * is refused as a whole. The filter goes to Json, through the preferences under a test key, and
 * back through a parser that can fail. Dates and times are written in the firm's patterns, so the
 * fixture sets these first and a test may switch them midway. What the filter does not store, such
 * as the users chosen, comes back unset.
 */
#include "model/bill_list_drawer_data.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class BillListDrawerDataTest : public ::testing::Test
{
protected:
    void SetUp() override { usePatterns(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm")); }
    // The preferences outlive the fixture object, so the key is removed to keep one test's filter
    // out of the next.
    void TearDown() override { Prefs::getInstance().remove(kKey); }

    // Puts new firm patterns in force. The old scope is ended before the new one is built, so two
    // never overlap.
    void usePatterns(const QString &date, const QString &time)
    {
        FirmConfigValues v;
        v.dateFormat = date;
        v.timeFormat = time;
        m_config.reset();
        m_config.emplace(v);
    }

    // Through the preferences store, as a list remembers its filter.
    std::optional<BillListDrawerData> storedAndRead(const BillListDrawerData &d)
    {
        // Returns nothing when the stored text cannot be turned into a filter, so a caller must
        // test the result before using it.
        Prefs::getInstance().putObject(kKey, d.toJson());
        return Prefs::getInstance().getObj<BillListDrawerData>(kKey, [](const Json &json) {
            auto read = BillListDrawerData::fromJson(json);
            return read.ok() ? std::optional(std::move(read).value()) : std::nullopt;
        });
    }

    const QString kKey = QStringLiteral("billListFilter_test");
    // Keeps the patterns in force for as long as the test runs; they are needed both for writing
    // and for reading.
    std::optional<FirmConfigScope> m_config;
};

TEST_F(BillListDrawerDataTest, DefaultRecordWritesThirtyKeysInOrderAndReadsBack)
{
    const Json written = BillListDrawerData().toJson();
    const Json expected = Json::parse(R"({"status":3,"settle":3,"source":2,"goods_list":[],"tp_list":[],
        "warehouse":null,"shop_data":null,"owner":null,"goods_class":null,"type_id_list":[],"attr_dict":{},
        "label_id_list":[],"min_qty":"","max_qty":"","min_total":"","max_total":"","beg_date":"","end_date":"",
        "comment":"","delivery_name":"","beg_create_time":"","end_create_time":"","beg_send_time":"",
        "end_send_time":"","warehouse_ex":null,"goods_comment":"","sn_code":"","batch_code":"","custom_str":"",
        "invoice":null})");
    // Texts are compared so that the order of the keys is checked along with the values.
    EXPECT_EQ(writeJsonText(written), writeJsonText(Json(expected)));

    const auto back = storedAndRead(BillListDrawerData());
    ASSERT_TRUE(back);
    EXPECT_EQ(writeJsonText(back->toJson()), writeJsonText(written));
    EXPECT_EQ(back->status, 3);
    EXPECT_EQ(back->source, 2);
    EXPECT_FALSE(back->invoice);
}

TEST_F(BillListDrawerDataTest, StoredFilterKeepsWhatItStoresAndDropsTheUsers)
{
    BillListDrawerData d;
    d.status = 1;
    d.settle = 0;
    d.source = 1;
    d.typeIdList = {std::nullopt};
    d.labelIdList = {7, 8};
    d.attrDict = Json{{"3", {31, 32}}};
    d.snCode = QStringLiteral("SN-1");
    // An invoice of 0 is a choice, unlike the absent one of the default record, and must come back
    // as 0.
    d.invoice = 0;
    // Seconds and a time of day are set on purpose: 13:45:10 comes back as midnight because this
    // is a business date, and 09:30:59 below comes back as 09:30 under HH:mm.
    d.begDate = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10));
    d.endCreateTime = QDateTime(QDate(2024, 5, 2), QTime(9, 30, 59));
    d.warehouseEx = WhseData::fromJson(Json{{"id", 5}, {"name", "B"}}).value();
    UserData user;
    user.id = 12;
    // Placer, sender and spec id are set here only to show that they are not stored.
    d.placer = user;
    d.sender = user;
    d.specId = 4;

    const auto back = storedAndRead(d);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 1);
    EXPECT_EQ(back->settle, 0);
    EXPECT_EQ(back->source, 1);
    // All types: a one-item list holding none.
    EXPECT_EQ(back->typeIdList, (QList<std::optional<qint64>>{std::nullopt}));
    EXPECT_EQ(back->labelIdList, (QList<qint64>{7, 8}));
    EXPECT_EQ(back->attrDict, d.attrDict);
    EXPECT_EQ(back->snCode, QStringLiteral("SN-1"));
    EXPECT_EQ(back->invoice, 0);
    // The business date carries no time of day; the times keep what the time format shows.
    EXPECT_EQ(back->begDate, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(back->endCreateTime, QDateTime(QDate(2024, 5, 2), QTime(9, 30)));
    ASSERT_TRUE(back->warehouseEx);
    EXPECT_EQ(back->warehouseEx->id, 5);
    EXPECT_FALSE(back->placer);
    EXPECT_FALSE(back->sender);
    EXPECT_FALSE(back->specId);
}

TEST_F(BillListDrawerDataTest, AnIncompleteOrUnreadableRecordIsNotUsedAtAll)
{
    // A record that reads back, as the last check confirms; each case below spoils one thing in
    // it, so a refusal has one cause. The invalid QTime makes Qt use midnight.
    const Json whole = [] {
        BillListDrawerData d;
        d.begDate = QDateTime(QDate(2024, 5, 1), QTime());
        return d.toJson();
    }();
    struct Case
    {
        const char *name;
        Json json;
    };
    std::vector<Case> cases;
    // A missing key is not filled from the defaults: the whole record fails.
    for (const char *key : {"status", "type_id_list", "label_id_list", "sn_code", "min_qty"}) {
        Json j = whole;
        j.erase(key);
        cases.push_back({key, j});
    }
    // A number written as text is refused too, both as a plain value and inside a list.
    Json wrongKind = whole;
    wrongKind["settle"] = "3";
    cases.push_back({"TextState", wrongKind});
    Json badItem = whole;
    badItem["type_id_list"] = Json::array({"4"});
    cases.push_back({"TextTypeId", badItem});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(BillListDrawerData::fromJson(c.json).ok());
    }

    // The firm's date format changed: the stored date is neither ISO nor in the new format.
    usePatterns(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm"));
    Json other = whole;
    other["beg_date"] = "2024年05月01日";
    EXPECT_FALSE(BillListDrawerData::fromJson(other).ok());
    // An ISO text is read whatever the format.
    EXPECT_TRUE(BillListDrawerData::fromJson(whole).ok());
}

} // namespace
