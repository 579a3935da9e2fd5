/*
 * Follows GoodsInfoModel through an editing page: loading a goods or starting a new one, counting
 * the code on for the next, opening the unit page and removing pictures, and then its static
 * requests. Loading takes two steps, and the second has no id argument, so it depends on what the
 * first one stored. Until a goods is loaded the model edits the firm's shared default unit;
 * loading gives it a unit of its own. Pictures taken out of the page are only noted, and their
 * files are deleted after an accepted save.
 */
#include "model/goods_info_model.h"
#include "model/goods_model_fixture.h"

#include <QVariantMap>

namespace {

// A goods with colours but no sizes, and without status, class or stock limits, so that one load
// covers both the values sent and the defaults for absent ones.
Json goodsAnswer()
{
    return okAnswer(Json::array({Json{{"id", 31},
                                {"name", "保温杯"},
                                {"code", "B-01"},
                                {"def_price", 12.5},
                                {"exp_days", 30},
                                {"moq", 2.0},
                                {"unit_id", 10},
                                {"unit_name", "个"},
                                {"unit_type", 2},
                                {"unit_default_spec_id", 100},
                                {"dual_name", ""},
                                {"photo", "goods/42/main.jpg"},
                                {"photo_list", {"goods/42/d1.jpg"}},
                                {"color", {{{"id", 1}, {"name", "红"}}, {{"id", 2}, {"name", "蓝"}}}},
                                {"attr", {{{"type_id", 6}, {"attr_list", {{{"id", 61}, {"name", "棉"}}}}}}},
                                {"spec", {{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}},
                                          {{"id", 102}, {"name", "大箱"}, {"unit_rate", 12.0}}}},
                                {"ini_stock", {{{"whse_id", 1}, {"spec_id", 100}, {"color_id", 1}, {"size_id", 0}, {"qty", 3.0}}}}}}));
}

// Adds nothing to the fixture; it gives these tests their own suite name and NextCodeTest a base.
class GoodsInfoModelTest : public GoodsModelFixture
{
};

TEST_F(GoodsInfoModelTest, LoadingFillsTheEditorAndRebuildsTheUnitFromTheGoods)
{
    server.onJson("GET", "base/goods/info", goodsAnswer());
    server.onJson("GET", "base/unit/spec_list",
                  ok(Json::array({Json{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}},
                                  Json{{"id", 101}, {"name", "包"}, {"unit_rate", 2.5}},
                                  Json{{"id", 102}, {"name", "箱"}, {"unit_rate", 10.0}}})));
    server.onJson("GET", "base/goods/sku/image", ok(Json::array({Json{{"color_id", 1}, {"image", "goods/42/red.jpg"}}})));

    GoodsInfoModel model;
    // Attribute type 9 is not in the answer. Loading has to replace the earlier choice, not add to
    // it, so 9 must be gone afterwards.
    model.setGoodsAttr(9, {AttrData{}}); // chosen before the goods loaded
    QCoro::waitFor(model.loadGoodsInfo(31));
    // Takes no id: unit 10 and goods 31 in the queries below can only come from the goods loaded
    // just before.
    QCoro::waitFor(model.loadGoodsOtherInfo());
    EXPECT_EQ(apiOrder(), (QStringList{"GET base/goods/info", "GET base/unit/spec_list", "GET base/goods/sku/image"}));
    EXPECT_EQ(queryOf(only("base/unit/spec_list")), (Json{{"unit_id", "10"}}));
    EXPECT_EQ(queryOf(only("base/goods/sku/image")), (Json{{"goods_id", "31"}}));

    EXPECT_EQ(model.nameCtrl, QStringLiteral("保温杯"));
    EXPECT_EQ(model.status, 1); // absent
    EXPECT_EQ(model.expDaysCtrl, QStringLiteral("30"));
    // The whole number 2.0 is shown without decimals.
    EXPECT_EQ(model.moqCtrl, QStringLiteral("2"));
    // A limit the answer lacks becomes empty text, not 0, because a limit of 0 is a value of its
    // own when saving.
    EXPECT_TRUE(model.upperLimitCtrl.isEmpty());
    EXPECT_EQ(model.price, 12.5);
    EXPECT_EQ(model.mainImg, ImgData::net("goods/42/main.jpg"));
    ASSERT_EQ(model.detailImgList.size(), 1);
    EXPECT_EQ(model.detailImgList[0].source, ImgSource::net);
    // Sku type 2 is the colour. The chosen names are joined with a comma for display.
    EXPECT_EQ(*model.skuNameMap.find(2), QStringLiteral("红,蓝"));
    EXPECT_TRUE(model.emptySize());
    EXPECT_FALSE(model.emptyColor());
    EXPECT_EQ(*model.attrNameMap.find(6), QStringLiteral("棉"));
    EXPECT_FALSE(model.attrMap.contains(9));
    ASSERT_EQ(model.iniStockList.size(), 1);
    EXPECT_EQ(model.iniStockList[0].qty, 3.0);
    EXPECT_EQ(model.goodsClass().id.get(), 0);
    EXPECT_EQ(model.skuImageList.size(), 1);

    const UnitData &unit = model.selectUnit();
    // The list has the three variants of the unit, not just the two of the goods. Those the goods
    // uses are marked with select.
    ASSERT_EQ(unit.specList.size(), 3);
    EXPECT_TRUE(unit.specList[0].select);
    EXPECT_FALSE(unit.specList[1].select); // the unit's variant the goods does not use
    EXPECT_TRUE(unit.specList[2].select);
    EXPECT_EQ(unit.specList[2].name, QStringLiteral("大箱")); // the goods' own name and rate
    EXPECT_EQ(unit.specList[2].unitRate, 12.0);
    // A variant is written with its rate counted in the base unit, so 2.5 gives 包(2.5个). The base
    // unit itself, at rate 1, gets no bracket.
    EXPECT_EQ(unit.specNames, QStringLiteral("个,包(2.5个),大箱(12个)"));
    EXPECT_EQ(unit.unitType.get(), 2);
    // The firm's default unit is no longer the one being edited.
    EXPECT_EQ(Firm::defaultUnit->specList.size(), 1);
}

TEST_F(GoodsInfoModelTest, AnEmptyAnswerLeavesTheModelAsItWas)
{
    // The request succeeds but finds no row. The name set below serves as a marker that the fields
    // were not cleared.
    server.onJson("GET", "base/goods/info", ok(Json::array()));
    GoodsInfoModel model;
    model.nameCtrl = QStringLiteral("kept");
    QCoro::waitFor(model.loadGoodsInfo(31));
    EXPECT_EQ(model.nameCtrl, QStringLiteral("kept"));
}

TEST_F(GoodsInfoModelTest, ANewGoodsStartsFromTheFirmDefaultsAndTheUserScope)
{
    AttrTypeData t;
    t.id = 6;
    Firm::attrTypeList = {t};
    // The ids kept for the user are sent as one filter, 6,8. The attribute that comes back, 61, is
    // then filed under its type, 6.
    Firm::data.attrIdList = {6, 8};
    server.onJson("GET", "base/attr/list", ok(Json::array({Json{{"id", 61}, {"name", "棉"}, {"type_id", 6}}})));
    // With sizes switched off in the firm's configuration, colour is the only sku type offered.
    Firm::config->sizeTypeOpen = false;

    GoodsInfoModel model;
    EXPECT_TRUE(model.emptyColor());
    QCoro::waitFor(model.initGoodsInfo(1));
    EXPECT_EQ(model.goodsInfo.type, 1);
    EXPECT_EQ(queryOf(only("base/attr/list")), (Json{{"page", "1"}, {"page_size", "50"}, {"id_list", "6,8"}}));
    EXPECT_EQ(*model.attrNameMap.find(6), QStringLiteral("棉"));
    EXPECT_TRUE(model.attrValueMap.contains(6));
    EXPECT_EQ(model.skuTypeList, (QList<SkuType>{{2, QStringLiteral("颜色")}}));
    // The default variant is marked on the firm's own default unit.
    EXPECT_TRUE(Firm::defaultUnit->specList[0].select);
    // selectUnit() refers to the firm's default unit itself here, not to a copy, so a change made
    // through the model is seen in Firm::defaultUnit at once.
    model.selectUnit().specList[0].select = false;
    EXPECT_FALSE(Firm::defaultUnit->specList[0].select);

    // Setting an empty list counts as having no colour, the same as never having set one.
    model.setGoodsSku(2, {});
    EXPECT_TRUE(model.emptyColor());
}

struct CodeCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    const char *code;
    const char *next;
};

class NextCodeTest : public GoodsInfoModelTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(NextCodeTest, TheNextGoodsCountsTheCodeOn)
{
    GoodsInfoModel model;
    model.codeCtrl = QString::fromUtf8(GetParam().code);
    model.nameCtrl = QStringLiteral("n");
    model.detailImgList = {ImgData::net("goods/42/d.jpg")};
    model.mainImg = ImgData::net("goods/42/m.jpg");
    model.goodsInfo.type = 1;
    // The new code is worked out from the old one, so codeCtrl is the one field here that is
    // carried on. Name, pictures and type go back to their initial values, and the main picture is
    // again one to be picked from a file.
    model.clearNewGoodsInfo();
    EXPECT_EQ(model.codeCtrl, QString::fromUtf8(GetParam().next));
    EXPECT_TRUE(model.nameCtrl.isEmpty());
    EXPECT_TRUE(model.detailImgList.isEmpty());
    EXPECT_TRUE(model.mainImg.fileKey.isEmpty());
    EXPECT_EQ(model.mainImg.source, ImgSource::file);
    EXPECT_EQ(model.goodsInfo.type, 0);
}

// The digits at the end are counted on and keep their width: 0019 becomes 0020. They grow when
// they must, 99 to 100; a code without digits gets a 1, and an empty code stays empty. The number
// in the long case, 12345678901234567899, is above the largest signed 64-bit value, so converting
// the digits to qint64 would break it.
INSTANTIATE_TEST_SUITE_P(Codes, NextCodeTest,
                         ::testing::Values(CodeCase{"padded", "X-0019", "X-0020"}, CodeCase{"grows", "X-9", "X-10"},
                                           CodeCase{"carries", "A99", "A100"}, CodeCase{"noDigits", "ABC", "ABC1"},
                                           CodeCase{"empty", "", ""},
                                           CodeCase{"long", "G12345678901234567899", "G12345678901234567900"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsInfoModelTest, TheUnitPageAnswersTheUnitItSaved)
{
    GoodsInfoModel model;
    UnitData saved;
    saved.id = 44;
    // Plays the page closing with a saved unit. It is queued before specAction opens the page,
    // since the call waits for that result.
    ui->answerRoute(QVariant::fromValue(saved));
    const auto units = QCoro::waitFor(model.specAction(std::nullopt, InfoAction::ADD));
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units[0].id.get(), 44);
    ASSERT_EQ(ui->routes.size(), 1);
    EXPECT_EQ(ui->routes[0].name, QStringLiteral("UnitInfoPage"));
    EXPECT_EQ(ui->routes[0].arguments.toMap().value("action").toString(), QStringLiteral("ADD"));
    // When adding there is no unit to edit, so the argument is missing from the map.
    EXPECT_FALSE(ui->routes[0].arguments.toMap().value("unit").isValid());

    // No answer is queued for this second page, and a page that returns no unit gives an empty
    // list.
    EXPECT_TRUE(QCoro::waitFor(model.specAction(saved, InfoAction::EDIT)).isEmpty());
}

TEST_F(GoodsInfoModelTest, RemovingADetailPictureDeletesItsObjectOnlyOnceASaveIsAccepted)
{
    GoodsInfoModel model;
    model.nameCtrl = QStringLiteral("杯");
    ImgData picked;
    picked.path = QStringLiteral("/tmp/new.jpg");
    picked.fileKey = QStringLiteral("11111111-1111-4111-8111-111111111111.jpg");
    model.detailImgList = {ImgData::net("goods/42/a.jpg"), ImgData::net("goods/42/b.jpg"), picked};
    // Each removal shortens the list: after a.jpg is gone the picked picture has moved from index
    // 2 to index 1, where the next line finds it.
    model.removePhoto(model.detailImgList[0]);
    model.removePhoto(model.detailImgList[1]); // a picked picture: nothing stored under its key
    EXPECT_EQ(model.detailImgList, QList<ImgData>{ImgData::net("goods/42/b.jpg")});
    // Only the picture that was already stored is noted for deletion. The picked one has a key
    // too, but no upload has taken place.
    EXPECT_EQ(model.removedPhotoKeys, QStringList{"goods/42/a.jpg"});
    EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty()) << "an unsaved goods still shows it";

    server.onJson("GET", "base/goods/duplicate_check", ok());
    server.onJson("PUT", "base/goods/info", Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"id", 31}}}});
    ASSERT_TRUE(QCoro::waitFor(model.saveGoodsInfo(31, Json::object())).has_value());
    EXPECT_EQ(only("base/goods/info").bodyJson()["photo_list"], Json::array({"goods/42/b.jpg"}));
    // The save does not wait for the delete request, so the event loop has to run until it
    // arrives, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requestsTo("other/cos/delete").isEmpty(); }, 5000));
    EXPECT_EQ(server.requestsTo("other/cos/delete")[0].bodyJson(), (Json{{"cos_name_list", {"goods/42/a.jpg"}}}));
    // The noted keys are dropped once they are used, so a further save does not ask for the same
    // delete again.
    EXPECT_TRUE(model.removedPhotoKeys.isEmpty());
}

TEST_F(GoodsInfoModelTest, StaticChangesSendTheirBodies)
{
    server.onJson("POST", "base/goods/level/price", ok());
    server.onJson("POST", "base/goods/append_sku", ok());
    // The price is left out and is sent as 0.0. The arguments are goods, level and variant, in
    // another order than in the body.
    EXPECT_TRUE(QCoro::waitFor(GoodsInfoModel::postGoodsPrice(31, 3, 100)));
    EXPECT_EQ(only("base/goods/level/price").bodyJson(),
              (Json{{"goods_id", 31}, {"spec_id", 100}, {"level_id", 3}, {"price", 0.0}}));
    EXPECT_TRUE(QCoro::waitFor(GoodsInfoModel::appendSku(31, 103, QStringLiteral("盒"), 6)));
    EXPECT_EQ(only("base/goods/append_sku").bodyJson(),
              (Json{{"type_id", 0}, {"goods_id", 31}, {"sku_id", 103}, {"sku_name", "盒"}, {"unit_rate", 6.0}}));
    // This test registers no answer for the change; the failure comes back as false.
    EXPECT_FALSE(QCoro::waitFor(GoodsInfoModel::updateGoodsSpec(31, 100, QStringLiteral("只"), 1)));
}

} // namespace
