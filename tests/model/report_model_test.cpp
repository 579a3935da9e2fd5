#include "model/report_model.h"
#include "util/time_utils.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// The map's keys and values as "key=value" texts, in map order.
QString itemsOf(const Json &params)
{
    QStringList items;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const Json &v = it.value();
        const QString text =
            v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
        items << QString::fromStdString(it.key()) + u'=' + text;
    }
    return items.join(u'&');
}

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

struct CommonParamsCase
{
    const char *name;
    std::function<void(ReportDrawerData &)> filter;
    QString searchStr;
    QString expected;
};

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
                             d.status = 0;
                             d.settle = 0;
                             d.source = 0;
                         },
                         {},
                         "status=0&settle=0&source=0"},
        CommonParamsCase{"AllStatesSendNothing",
                         [](ReportDrawerData &d) {
                             d.status = 3;
                             d.settle = 3;
                             d.source = 2;
                         },
                         {},
                         {}},
        CommonParamsCase{"LowerQuantityBoundAsTyped", [](ReportDrawerData &d) { d.minQty = "5"; }, {}, "min_qty=5"},
        CommonParamsCase{"PartnersJoinedInListOrder",
                         [](ReportDrawerData &d) {
                             d.tpList = {partner(7), partner(3), partner(9)};
                         },
                         {},
                         "tp_id_list=7,3,9"},
        CommonParamsCase{"AttributeMapWithAnEmptyListIsSent",
                         [](ReportDrawerData &d) {
                             d.attrDict = Json{{"3", Json::array()}};
                         },
                         {},
                         "attr_dict={\"3\":[]}"},
        CommonParamsCase{
            "EmptyAttributeMapSendsNothing", [](ReportDrawerData &d) { d.attrDict = Json::object(); }, {}, {}},
        CommonParamsCase{"WarehouseAndClassOfZeroMeanAll",
                         [](ReportDrawerData &d) {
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
    Json params{{"page", 1}, {"q", "kept"}};
    model.buildCommonParams(params);
    model.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "page=1&q=kept&status=1");
    model.buildCommonParams(params, "new");
    EXPECT_EQ(itemsOf(params), "page=1&q=new&status=1");

    // Typed bounds travel as the texts typed, not as numbers.
    model.drawerData->minQty = "05";
    model.buildCommonParams(params);
    EXPECT_EQ(params["min_qty"], Json("05"));
}

TEST(ReportModelTest, ModelsSharingAFilterSeeEachOthersChanges)
{
    ReportModel first;
    ReportModel second(first.drawerData);
    first.drawerData->comment = "shared";
    Json params = Json::object();
    second.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "comment=shared");
}

TEST(ReportModelTest, ThirtyDayRangeStartsThirtyDaysBackAtMidnight)
{
    TimeUtils::setClock([] { return at(2024, 5, 1, 0, 10, 0, 123); });
    ReportModel model;
    model.drawerData->begDate = at(2020, 1, 1);
    model.init30DayRange();
    TimeUtils::setClock({});
    // April has 30 days: thirty days before the first of May is the first of April.
    EXPECT_EQ(model.drawerData->begDate, at(2024, 4, 1, 0, 0, 0, 0));
    EXPECT_EQ(model.drawerData->endDate, at(2024, 5, 1, 23, 59, 59, 0));
    Json params = Json::object();
    model.buildCommonParams(params);
    EXPECT_EQ(itemsOf(params), "start_time=2024-04-01 00:00:00.000&end_time=2024-05-01 23:59:59.000");
}

} // namespace
