#include "model/goods_class_model.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "model/goods_model_fixture.h"

#include <functional>

namespace {

// One goods write of the models, run to its end; what it answered does not matter here.
struct GoodsWrite
{
    const char *name;
    std::function<void()> run;
    bool sends = true; // with the right a request goes out (an empty editor stops at its checks)
};

void PrintTo(const GoodsWrite &w, std::ostream *os)
{
    *os << w.name;
}

UnitData unit()
{
    UnitData u;
    u.id = 5;
    u.defaultSpecId = 50;
    u.unitType = 0;
    return u;
}

const GoodsWrite kWrites[] = {
    {"NewGoods",
     [] {
         GoodsInfoModel model;
         (void)QCoro::waitFor(model.saveGoodsInfo(std::nullopt, Json::object(), std::nullopt));
     },
     false},
    {"ChangedGoods",
     [] {
         GoodsInfoModel model;
         (void)QCoro::waitFor(model.saveGoodsInfo(12, Json::object(), std::nullopt));
     },
     false},
    {"ScannedNewGoods",
     [] {
         (void)QCoro::waitFor(GoodsInfoModel::postBarCodeGoods(QStringLiteral("690"), QString(), QStringLiteral("新品"),
                                                               ImgData(), 5, 1, QStringLiteral("瓶")));
     }},
    {"SimpleNewGoods",
     [] {
         (void)QCoro::waitFor(GoodsInfoModel::saveSimpleGoods(QStringLiteral("690"), QStringLiteral("690"), QString(),
                                                              QStringLiteral("新品"), QString(), 5, 1, unit()));
     }},
    {"SpecRename", [] { (void)QCoro::waitFor(GoodsInfoModel::updateGoodsSpec(12, 50, QStringLiteral("箱"), 6)); }},
    {"SpecAppended", [] { (void)QCoro::waitFor(GoodsInfoModel::appendSku(12, 51, QStringLiteral("箱"), 6)); }},
    {"LevelPrice", [] { (void)QCoro::waitFor(GoodsInfoModel::postGoodsPrice(12, 1, 50)); }},
    {"Stopped", [] { (void)QCoro::waitFor(GoodsListModel::stopGoods(QStringLiteral("12"))); }},
    {"ComboDeleted", [] { (void)QCoro::waitFor(GoodsListModel::deleteComboGoods(4)); }},
    {"BatchShelving",
     [] {
         GoodsListModel model;
         GoodsListData row;
         row.id = 12;
         model.selectedGoods = {row};
         (void)QCoro::waitFor(model.batchEditShelves(true, QStringLiteral("1"), 1));
     }},
    {"ShopShelving", [] { (void)QCoro::waitFor(GoodsListModel::batchShelves({12}, 1, QStringLiteral("1"))); }},
    {"ClassAdded", [] { (void)QCoro::waitFor(GoodsClassModel::addClass(0, QStringLiteral("饮料"))); }},
    {"ClassRenamed", [] { (void)QCoro::waitFor(GoodsClassModel::editClass(3, QStringLiteral("饮品"))); }},
    {"ClassToTheTop", [] { (void)QCoro::waitFor(GoodsClassModel::topClass(3, 0)); }},
};

class GoodsRightsTest : public GoodsModelFixture, public ::testing::WithParamInterface<GoodsWrite>
{
protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        server.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer()); });
    }
};

TEST_P(GoodsRightsTest, WithoutTheRightNothingIsSentAndTheUserIsTold)
{
    Firm::data.modifyGoods = false;
    GetParam().run();
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
    EXPECT_EQ(toastTexts(), QStringList{"你没有权限修改商品"});
}

TEST_P(GoodsRightsTest, WithTheRightTheWriteGoesOut)
{
    GetParam().run();
    if (GetParam().sends)
        EXPECT_FALSE(server.requests().isEmpty());
    EXPECT_FALSE(toastTexts().contains("你没有权限修改商品"));
}

INSTANTIATE_TEST_SUITE_P(Models, GoodsRightsTest, ::testing::ValuesIn(kWrites),
                         [](const auto &info) { return std::string(info.param.name); });

class GoodsClassRightTest : public GoodsModelFixture
{
protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        server.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer()); });
    }
};

TEST_F(GoodsClassRightTest, AClassDeletionRefusedForTheRightSaysWhy)
{
    Firm::data.modifyGoods = false;
    // The callers show the refusal in their own dialog, so the model does not toast it as well.
    EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(3)), QStringLiteral("你没有权限修改商品"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(toastTexts().isEmpty());
    Firm::data.modifyGoods = true;
    EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(3)), QString());
    EXPECT_EQ(server.requestsTo("base/goods_class/list").size(), 1);
}

} // namespace
