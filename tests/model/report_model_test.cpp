/*
 * Checks the two forms a report filter is turned into: the request parameters added by
 * buildCommonParams and the JSON record that openFilter reads back from the preferences. The
 * filter sits behind a pointer that several models can share, so tests change it through
 * drawerData and then look at what the model builds. The record's dates follow the firm's date
 * format, which a fixture installs for the length of a test. Tests that depend on the current day
 * replace the process-wide clock and have to put it back.
 */
#include "model/report_model.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/time_utils.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// Builds a local time. The milliseconds matter, because QDateTime compares them and the request
// parameters print them.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// The map's keys and values as "key=value" texts, in map order.
QString itemsOf(const Json &params)
{
    // Texts appear bare and other values as JSON, so the number 5 and the text "5" look the same
    // here. Where the kind matters, compare the Json value itself.
    QStringList items;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const Json &v = it.value();
        const QString text =
            v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
        items << QString::fromStdString(it.key()) + u'=' + text;
    }
    return items.join(u'&');
}

// Only the id is set, as the parameters name partners and goods by id alone.
TpData partner(qint64 id)
{
    TpData t;
    t.id = id;
    return t;
}

GoodsListData goods(qint64 id)
{
    GoodsListData g;
    g.id = id;
    return g;
}

// One filter setting and the parameters it has to give. An empty expected text means that no key
// at all is added.
struct CommonParamsCase
{
    const char *name;
    // Applied to the filter of a newly made model, so a case states only what differs from the
    // defaults.
    std::function<void(ReportDrawerData &)> filter;
    QString searchStr;
    QString expected;
};

// Shows the case by name in failure output; a std::function has no readable form of its own.
void PrintTo(const CommonParamsCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommonParamsTest : public ::testing::TestWithParam<CommonParamsCase>
{
};

TEST_P(CommonParamsTest, AddsTheFilterKeysInTableOrder)
{
    ReportModel model;
    GetParam().filter(*model.drawerData);
    Json params = Json::object();
    // The builder adds to the object it is given and returns that same object, which the address
    // check proves; a returned copy would fail.
    Json &same = model.buildCommonParams(params, GetParam().searchStr);
    EXPECT_EQ(&same, &params);
    EXPECT_EQ(itemsOf(params), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, CommonParamsTest,
    ::testing::Values(
        CommonParamsCase{"FreshFilterSendsNothing", [](ReportDrawerData &) {}, {}, {}},
        CommonParamsCase{"SearchTextGoesAsQ", [](ReportDrawerData &) {}, "abc", "q=abc"},
        CommonParamsCase{"ZeroStatesAreSent",
                         [](ReportDrawerData &d) {
                             // 0 is a real state and has to be sent, so the builder cannot treat
                             // it as unset.
                             d.status = 0;
                             d.settle = 0;
                             d.source = 0;
                         },
                         {},
                         "status=0&settle=0&source=0"},
        CommonParamsCase{"AllStatesSendNothing",
                         [](ReportDrawerData &d) {
                             // The value for "all" is 3 for status and settle but 2 for source.
                             // These are also what a fresh filter sends nothing for.
                             d.status = 3;
                             d.settle = 3;
                             d.source = 2;
                         },
                         {},
                         {}},
        CommonParamsCase{"LowerQuantityBoundAsTyped", [](ReportDrawerData &d) { d.minQty = "5"; }, {}, "min_qty=5"},
        CommonParamsCase{"PartnersJoinedInListOrder",
                         [](ReportDrawerData &d) {
                             // The ids are out of numeric order on purpose: 7,3,9 would fail if
                             // the builder sorted them.
                             d.tpList = {partner(7), partner(3), partner(9)};
                         },
                         {},
                         "tp_id_list=7,3,9"},
        CommonParamsCase{"AttributeMapWithAnEmptyListIsSent",
                         [](ReportDrawerData &d) {
                             // The map has a key, so it is not empty, even though the list under
                             // that key is.
                             d.attrDict = Json{{"3", Json::array()}};
                         },
                         {},
                         "attr_dict={\"3\":[]}"},
        CommonParamsCase{
            "EmptyAttributeMapSendsNothing", [](ReportDrawerData &d) { d.attrDict = Json::object(); }, {}, {}},
        CommonParamsCase{"WarehouseAndClassOfZeroMeanAll",
                         [](ReportDrawerData &d) {
                             // Unlike the states above, an id of 0 here stands for no restriction,
                             // so a chosen object with id 0 adds nothing.
                             WhseData w;
                             w.id = 0;
                             d.warehouse = w;
                             GoodsClassData c;
                             c.id = 0;
                             d.goodsClass = c;
                         },
                         {},
                         {}},
        CommonParamsCase{"EveryKeyInTableOrder",
                         [](ReportDrawerData &d) {
                             // The fields are set in exactly the reverse of the expected order, so
                             // the result shows the builder's own order and not that of the
                             // assignments.
                             d.labelIdList = {5, 6};
                             d.typeIdList = {1, 2};
                             d.attrDict = Json{{"a", {1, 2}}};
                             d.source = 1;
                             d.settle = 2;
                             d.status = 1;
                             d.goodsList = {goods(11), goods(12)};
                             ShopListData shop;
                             shop.id = 4;
                             d.shopData = shop;
                             GoodsClassData cls;
                             cls.id = 8;
                             d.goodsClass = cls;
                             d.tpList = {partner(2)};
                             OwnerData owner;
                             owner.id = 6;
                             d.owner = owner;
                             WhseData whse;
                             whse.id = 3;
                             d.warehouse = whse;
                             d.endDate = at(2024, 3, 31, 23, 59, 59);
                             // The 5 ms come out as ".005": the time is written with three digits
                             // of milliseconds, and as ".000" when there are none.
                             d.begDate = at(2024, 3, 1, 0, 0, 0, 5);
                             d.deliveryName = "顺丰";
                             d.comment = "急";
                             d.maxTotal = "9.50";
                             d.minTotal = "1";
                             d.maxQty = "10";
                             d.minQty = "0.5";
                         },
                         "x",
                         "q=x&min_qty=0.5&max_qty=10&min_total=1&max_total=9.50&comment=急&delivery_name=顺丰"
                         "&start_time=2024-03-01 00:00:00.005&end_time=2024-03-31 23:59:59.000&whse_id=3"
                         "&owner_id=6&tp_id_list=2&goods_class_id=8&shop_id=4&goods_id_list=11,12&status=1"
                         "&settle=2&source=1&attr_dict={\"a\":[1,2]}&type_id_list=1,2&label_id_list=5,6"}),
    [](const ::testing::TestParamInfo<CommonParamsCase> &info) { return std::string(info.param.name); });

TEST(ReportModelTest, RepeatedBuildsKeepTheKeysAndAnEarlierQSurvivesAnEmptySearch)
{
    ReportModel model;
    model.drawerData->status = 1;
    // Keys that the builder does not own, such as page, have to survive in their place.
    Json params{{"page", 1}, {"q", "kept"}};
    // The second build overwrites the same keys, so status appears once. Without a search text, q
    // is left alone.
    model.buildCommonParams(params);
    model.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "page=1&q=kept&status=1");
    // Replacing q keeps its position between page and status.
    model.buildCommonParams(params, "new");
    EXPECT_EQ(itemsOf(params), "page=1&q=new&status=1");

    // Typed bounds travel as the texts typed, not as numbers.
    model.drawerData->minQty = "05";
    model.buildCommonParams(params);
    // Compared as Json, since itemsOf would show a number and a text alike. A conversion to a
    // number would lose the leading zero.
    EXPECT_EQ(params["min_qty"], Json("05"));
}

TEST(ReportModelTest, ModelsSharingAFilterSeeEachOthersChanges)
{
    ReportModel first;
    // This model takes over the pointer, not a copy of the filter.
    ReportModel second(first.drawerData);
    first.drawerData->comment = "shared";
    Json params = Json::object();
    second.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "comment=shared");
}

TEST(ReportModelTest, ThirtyDayRangeStartsThirtyDaysBackAtMidnight)
{
    // Ten past midnight with stray milliseconds: the start has to be cut back to 00:00:00.000, not
    // merely moved 30 days.
    TimeUtils::setClock([] { return at(2024, 5, 1, 0, 10, 0, 123); });
    ReportModel model;
    // An earlier start date shows that the call overwrites a period already set.
    model.drawerData->begDate = at(2020, 1, 1);
    model.init30DayRange();
    // An empty function puts the normal clock back; only the call above needs the fixed one.
    TimeUtils::setClock({});
    // April has 30 days: thirty days before the first of May is the first of April.
    EXPECT_EQ(model.drawerData->begDate, at(2024, 4, 1, 0, 0, 0, 0));
    // The range ends with the last second of today, not with the present moment, and its
    // milliseconds are 0.
    EXPECT_EQ(model.drawerData->endDate, at(2024, 5, 1, 23, 59, 59, 0));
    Json params = Json::object();
    model.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "start_time=2024-04-01 00:00:00.000&end_time=2024-05-01 23:59:59.000");
}

// The remembered form of the filter, in a firm whose dates read "dd/MM/yyyy".
class ReportFilterRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A day-first format differs from ISO, so a record written without the firm's format would
        // be noticed.
        FirmConfigValues v;
        v.dateFormat = QStringLiteral("dd/MM/yyyy");
        v.timeFormat = QStringLiteral("HH:mm");
        m_config.emplace(v);
        // Removed before and after each test, as stored preferences could otherwise carry a filter
        // into the next one.
        Prefs::getInstance().remove(kKey);
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        TimeUtils::setClock({});
    }

    // Everything set that is stored, and the three fields that are not.
    static ReportDrawerData full()
    {
        // The shop, the goods class, the upper quantity and the lower total stay unset, so the
        // record is tested with gaps as well.
        ReportDrawerData d;
        d.status = 1;
        d.settle = 0;
        d.source = 1;
        d.goodsList = {goods(11)};
        d.goodsList[0].name = QStringLiteral("雪碧");
        d.tpList = {partner(2)};
        d.warehouse = WhseData::fromJson(Json{{"id", 3}, {"name", "A"}}).value();
        d.owner = OwnerData::fromJson(Json{{"id", 6}, {"name", "张三"}}).value();
        d.typeIdList = {1, 4};
        // Attribute 7 has an empty list, which has to survive writing and reading.
        d.attrDict = Json{{"6", {61, 62}}, {"7", Json::array()}};
        d.labelIdList = {101, 201};
        d.minQty = QStringLiteral("1");
        d.maxTotal = QStringLiteral("9.5");
        d.comment = QStringLiteral("加急");
        d.deliveryName = QStringLiteral("顺丰");
        d.begDate = at(2024, 3, 1);
        d.endDate = at(2024, 3, 31, 23, 59, 59);
        // From here on come the three fields that the record leaves out: specId, placer and
        // sender.
        d.specId = 77;
        UserData u;
        u.id = 12;
        d.placer = u;
        d.sender = u;
        return d;
    }

    const QString kKey = QStringLiteral("reportFilter_test");
    // Holds the firm's formats from SetUp until the fixture object is destroyed.
    std::optional<FirmConfigScope> m_config;
};

TEST_F(ReportFilterRecordTest, WritesTheKeysInOrderWithFirmDatesAndReadsBack)
{
    const Json written = full().toJson();
    QStringList keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys << QString::fromStdString(it.key());
    // Unset fields keep their keys; shop_data, for example, is written as null.
    EXPECT_EQ(keys.join(u','), "status,settle,source,goods_list,tp_list,warehouse,shop_data,owner,goods_class,"
                               "type_id_list,attr_dict,label_id_list,min_qty,max_qty,min_total,max_total,"
                               "beg_date,end_date,comment,delivery_name");
    EXPECT_EQ(written["beg_date"], Json("01/03/2024"));
    // Only the day is written: 31 March 23:59:59 becomes "31/03/2024", and the time is lost.
    EXPECT_EQ(written["end_date"], Json("31/03/2024"));
    EXPECT_EQ(written["shop_data"], Json(nullptr));
    EXPECT_EQ(writeJsonText(written["attr_dict"]), R"({"6":[61,62],"7":[]})");

    Result<ReportDrawerData> back = ReportDrawerData::fromJson(written);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    // Comparing the texts checks the order of the keys too, in one go for all fields.
    EXPECT_EQ(writeJsonText(back.value().toJson()), writeJsonText(written));
    EXPECT_EQ(back.value().begDate, at(2024, 3, 1));
    ASSERT_TRUE(back.value().endDate);
    // Only the day can be compared, because the record does not carry the time of the end date.
    EXPECT_EQ(back.value().endDate->date(), QDate(2024, 3, 31));
    EXPECT_FALSE(back.value().specId);
    EXPECT_FALSE(back.value().placer);
    EXPECT_FALSE(back.value().sender);

    // No period is the empty text, and the empty text is no period.
    const Json fresh = ReportDrawerData().toJson();
    EXPECT_EQ(fresh["beg_date"], Json(""));
    EXPECT_EQ(fresh["end_date"], Json(""));
    Result<ReportDrawerData> freshBack = ReportDrawerData::fromJson(fresh);
    ASSERT_TRUE(freshBack.ok());
    EXPECT_FALSE(freshBack.value().begDate);
    EXPECT_FALSE(freshBack.value().endDate);
    // An ISO date is read as well as the firm's own form.
    Json iso = fresh;
    // With the firm's format set to dd/MM/yyyy, this text can only be read by falling back to ISO.
    iso["beg_date"] = "2024-02-03 10:00:00";
    ASSERT_TRUE(ReportDrawerData::fromJson(iso).ok());
    EXPECT_EQ(ReportDrawerData::fromJson(iso).value().begDate->date(), QDate(2024, 2, 3));
}

TEST_F(ReportFilterRecordTest, AMissingRequiredKeyOrAValueOfAnotherKindFailsTheWholeRecord)
{
    // A record known to be readable; each case spoils or removes a single key, so the result
    // depends on that key alone.
    const Json base = full().toJson();
    struct Case
    {
        const char *key;
        std::optional<Json> value; // none removes the key
        bool reads;
    };
    // Required keys fail when missing. Optional ones may be missing or null but still fail on a
    // value of another kind: attr_dict can be left out, yet an array in its place, or a text where
    // a list of ids belongs, rejects the record.
    const Case cases[] = {
        {"status", std::nullopt, false},
        {"settle", std::nullopt, false},
        {"source", Json("2"), false},
        {"type_id_list", std::nullopt, false},
        {"label_id_list", std::nullopt, false},
        {"label_id_list", Json::array({"a"}), false},
        {"min_qty", std::nullopt, false},
        {"max_total", Json(5), false},
        {"comment", std::nullopt, false},
        {"delivery_name", std::nullopt, false},
        {"attr_dict", Json::array(), false},
        {"attr_dict", Json{{"6", "x"}}, false},
        {"beg_date", Json("not a date"), false},
        {"goods_list", Json("x"), false},
        // Optional keys: missing or null is the default.
        {"goods_list", std::nullopt, true},
        {"tp_list", std::nullopt, true},
        {"warehouse", Json(nullptr), true},
        {"owner", std::nullopt, true},
        {"attr_dict", std::nullopt, true},
        {"beg_date", std::nullopt, true},
        {"end_date", Json(nullptr), true},
    };
    for (const Case &c : cases) {
        // Each case starts from its own copy, so changes do not pile up.
        Json json = base;
        if (c.value)
            json[c.key] = *c.value;
        else
            json.erase(c.key);
        EXPECT_EQ(ReportDrawerData::fromJson(json).ok(), c.reads)
            << c.key << " " << (c.value ? c.value->dump() : std::string("missing"));
    }
    // A record that is not an object at all gives an error result too.
    EXPECT_FALSE(ReportDrawerData::fromJson(Json("text")).ok());
}

TEST_F(ReportFilterRecordTest, CloneKeepsTheSkuButNotTheUsersAndTheBillListFieldsStayFresh)
{
    const ReportDrawerData d = full();
    // The copy for the bill list is of another type, made field by field and not through the JSON
    // record.
    const BillListDrawerData b = d.clone();
    // The SKU is kept here, although the JSON record drops it; placer and sender are dropped by
    // both.
    EXPECT_EQ(b.specId, std::optional<qint64>(77));
    EXPECT_FALSE(b.placer);
    EXPECT_FALSE(b.sender);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.settle, 0);
    EXPECT_EQ(b.source, 1);
    // The bill list holds its type ids as optionals, so {1, 4} has to be converted element by
    // element.
    EXPECT_EQ(b.typeIdList, (QList<std::optional<qint64>>{1, 4}));
    EXPECT_EQ(b.labelIdList, d.labelIdList);
    EXPECT_EQ(writeJsonText(b.attrDict), writeJsonText(d.attrDict));
    ASSERT_EQ(b.goodsList.size(), 1);
    EXPECT_EQ(b.goodsList[0].name, QStringLiteral("雪碧"));
    ASSERT_TRUE(b.owner);
    EXPECT_EQ(b.owner->id, std::optional<qint64>(6));
    EXPECT_EQ(b.begDate, d.begDate);
    // The whole end time is kept, 23:59:59 included, which the record would have lost.
    EXPECT_EQ(b.endDate, d.endDate);
    EXPECT_EQ(b.minQty, "1");
    EXPECT_EQ(b.maxTotal, "9.5");
    EXPECT_EQ(b.comment, d.comment);
    EXPECT_EQ(b.deliveryName, d.deliveryName);
    // Fields that only the bill list has; the report filter offers nothing to fill them with.
    for (const QString &own : {b.goodsComment, b.snCode, b.batchCode, b.customStr})
        EXPECT_TRUE(own.isEmpty());
    EXPECT_FALSE(b.warehouseEx);
    EXPECT_FALSE(b.invoice);
    EXPECT_FALSE(b.begCreateTime);
    EXPECT_FALSE(b.endSendTime);
}

TEST_F(ReportFilterRecordTest, OpeningReadsTheRememberedFilterThenTakesTheLastThirtyDays)
{
    TimeUtils::setClock([] { return at(2026, 5, 1, 9, 0); });
    ReportModel model;
    // Shares the filter so that the checks below can tell whether openFilter fills it in place. A
    // newly allocated filter would leave this model with the old one.
    ReportModel sharing(model.drawerData);
    ReportDrawerData lastYear = full();
    // A period far from the set clock, so a remembered date that slipped through would show.
    lastYear.begDate = at(2025, 1, 1);
    lastYear.endDate = at(2025, 1, 31);
    Prefs::getInstance().putObject(kKey, lastYear.toJson());
    model.openFilter(kKey);
    EXPECT_EQ(sharing.drawerData->status, 1);
    EXPECT_EQ(sharing.drawerData->labelIdList, (QList<qint64>{101, 201}));
    // The remembered period gives way to the last thirty days: 1 May 2026 less 30 days is 1 April.
    EXPECT_EQ(model.drawerData->begDate, at(2026, 4, 1));
    EXPECT_EQ(model.drawerData->endDate, at(2026, 5, 1, 23, 59, 59));

    // A remembered filter that cannot be read leaves a fresh one, which sends no state,
    // settlement or source: only the period.
    Json noLabels = lastYear.toJson();
    // label_id_list is required, so leaving it out makes the whole record unreadable, although its
    // status of 1 and the rest are intact.
    noLabels.erase("label_id_list");
    for (const Json &unreadable : {noLabels, Json("not a filter")}) {
        // A new model for each round, so nothing read earlier can fill the gaps.
        ReportModel opened;
        Prefs::getInstance().putObject(kKey, unreadable);
        opened.openFilter(kKey);
        Json params = Json::object();
        opened.buildCommonParams(params);
        // No status, comment or partner from the broken record comes through, so a failed read is
        // not applied in part.
        EXPECT_EQ(itemsOf(params), "start_time=2026-04-01 00:00:00.000&end_time=2026-05-01 23:59:59.000");
    }
    ReportModel nothingRemembered;
    Prefs::getInstance().remove(kKey);
    nothingRemembered.openFilter(kKey);
    // 3 is the default that sends no status. The period is still set when nothing was remembered.
    EXPECT_EQ(nothingRemembered.drawerData->status, 3);
    EXPECT_TRUE(nothingRemembered.drawerData->begDate.has_value());
}

} // namespace
