#include "model/attr_model.h"
#include "model/goods_class_model.h"
#include "model/goods_info_model.h"
#include "model/goods_model_fixture.h"
#include "model/sku_model.h"
#include "model/std_model.h"
#include "model/unit_model.h"

#include <QTemporaryDir>
#include <QVariantMap>

namespace {

class GoodsBaseDataModelsTest : public GoodsModelFixture
{
protected:
    // A picture the user picked: a small file in dir.
    static ImgData pickedPicture(const QTemporaryDir &dir)
    {
        const QString file = dir.filePath("scan.png");
        // The destructor closes f on return, which flushes the bytes to disk before a test hands
        // the picture to an upload. The check is EXPECT_TRUE because ASSERT_TRUE contains a plain
        // return and does not compile in a function that returns a value.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
        ImgData picture;
        // Only the local path and the extension are filled in. The store key stays unset, and the
        // tests expect the save to make one.
        picture.path = file;
        picture.exName = QStringLiteral("png");
        return picture;
    }
};

TEST_F(GoodsBaseDataModelsTest, UnitRequestsCarryTheirKeys)
{
    server.onJson("GET", "base/unit/list", ok(Json::array()));
    UnitListOptions o;
    // The sort direction picks the name of the query key and the field becomes its value: name
    // with sortAsc false goes out as desc=name.
    o.sortField = QStringLiteral("name");
    o.sortAsc = false;
    o.q = QStringLiteral("箱");
    QCoro::waitFor(UnitModel::loadList(2, o));
    // Query values compare as strings, so page 2 is "2". The page size of 30 was not set above and
    // is the default of UnitListOptions.
    EXPECT_EQ(queryOf(only("base/unit/list")), (Json{{"page", "2"}, {"page_size", "30"}, {"q", "箱"}, {"desc", "name"}}));

    // An empty id list gives false without a request. The count of two further down proves it: one
    // GET from the list and one DELETE for units 4 and 5.
    EXPECT_FALSE(QCoro::waitFor(UnitModel::deleteUnit({})));
    server.onJson("DELETE", "base/unit/list", ok());
    EXPECT_TRUE(QCoro::waitFor(UnitModel::deleteUnit({4, 5})));
    const auto unitRequests = server.requestsTo("base/unit/list");
    ASSERT_EQ(unitRequests.size(), 2); // the empty list sent nothing
    EXPECT_EQ(unitRequests[1].method, "DELETE");
    // The body names the units twice: id holds the first of the list, id_list all of them.
    EXPECT_EQ(unitRequests[1].bodyJson(), (Json{{"id", 4}, {"id_list", {4, 5}}}));

    // 51 characters is one more than the limit, so the call ends with a tip and nullopt before a
    // request is made.
    EXPECT_EQ(QCoro::waitFor(UnitModel::searchAddUnit("", QString(51, QLatin1Char('x')), "", "")), std::nullopt);
    EXPECT_EQ(ui->tips, QStringList{"单位名称太长，不能超过50个字符"});
    EXPECT_TRUE(server.requestsTo("base/unit/search_add_unit").isEmpty());

    server.onJson("GET", "base/unit/goods_use_spec", ok(Json{{"count", 2}, {"names", "杯,碗"}}));
    const auto use = QCoro::waitFor(UnitModel::goodsUseSpec(100));
    ASSERT_TRUE(use.has_value());
    EXPECT_EQ(use->count.get(), 2);
    // A goods id that is not given is still sent, as an empty value, rather than left out of the
    // query.
    EXPECT_EQ(queryOf(only("base/unit/goods_use_spec")), (Json{{"spec_id", "100"}, {"goods_id", ""}}));

    EXPECT_EQ(UnitType::getTypeName(7), QStringLiteral("多包装"));
    EXPECT_EQ(UnitType::getTypeName(1), QStringLiteral("主副单位"));
}

TEST_F(GoodsBaseDataModelsTest, SavingAUnitPostsANewOneAndPutsAChange)
{
    // The name is checked before the request, and the refusal is a toast here, not a tip. That
    // toast stays in the list, so the success message below is read with last().
    EXPECT_EQ(QCoro::waitFor(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, "", "", Json::array(), 0, {})),
              std::nullopt);
    EXPECT_EQ(toastTexts(), QStringList{"必须输入单位名称"});

    const Json unit{{"id", 12}, {"default_spec_id", 120}, {"unit_type", 2}, {"name", "瓶"}};
    // The server answers with a list of one unit, and the result is taken from that row: id 12.
    server.onJson("POST", "base/unit/list", ok(Json::array({unit})));
    server.onJson("PUT", "base/unit/list", Json{{"retCode", -1}, {"msg", "单位已存在"}});
    const auto saved = QCoro::waitFor(UnitModel::saveUnit(InfoAction::ADD, std::nullopt, "瓶", "",
                                                          Json::array({{{"id", nullptr}, {"name", "瓶"}, {"rate", 1}}}),
                                                          2, {}));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->id.get(), 12);
    EXPECT_EQ(toastTexts().last(), QStringLiteral(" 单位保存成功！"));
    // The new unit has no id yet, so base_unit_id must be present as null. The extra pair of
    // braces around the spec_list row makes it an array holding one object instead of the object
    // itself.
    EXPECT_EQ(server.requests().last().bodyJson(),
              (Json{{"base_unit_name", "瓶"},
                    {"base_unit_id", nullptr},
                    {"dual_name", ""},
                    {"unit_type", 2},
                    {"spec_list", {{{"id", nullptr}, {"name", "瓶"}, {"rate", 1}}}},
                    {"update_goods_spec_id_list", Json::array()}}));
    // Everything travels in the body. A parameter that slipped into the URL would show up here.
    EXPECT_TRUE(queryOf(server.requests().last()).empty());

    // EDIT with unit 12 goes out as PUT and meets the refusal registered for that method. The
    // server's own message becomes the only tip, since the earlier steps spoke through toasts.
    EXPECT_EQ(QCoro::waitFor(UnitModel::saveUnit(InfoAction::EDIT, 12, "瓶", "", Json::array(), 2, {120})),
              std::nullopt);
    EXPECT_EQ(ui->tips, QStringList{"单位已存在"});
}

TEST_F(GoodsBaseDataModelsTest, ClassesAndAttributes)
{
    server.onJson("GET", "base/goods_class/list", ok(Json::array()));
    QCoro::waitFor(GoodsClassModel::loadList());
    EXPECT_TRUE(queryOf(only("base/goods_class/list")).empty());

    // delClass returns the text of the refusal instead of showing it, so the caller has to tell
    // the user. An empty msg is replaced by the general text, any other is handed back as the
    // server wrote it.
    server.onJson("DELETE", "base/goods_class/list", Json{{"retCode", -1}, {"msg", ""}});
    EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(3)), QStringLiteral("删除失败！"));
    server.onJson("DELETE", "base/goods_class/list", Json{{"retCode", -1}, {"msg", "有下级分类"}});
    EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(3)), QStringLiteral("有下级分类"));
    EXPECT_TRUE(ui->toasts.isEmpty());

    server.onJson("POST", "base/goods_class/list", ok(Json::array({Json{{"id", 8}, {"name", "杯"}, {"par_id", 2}}})));
    const auto added = QCoro::waitFor(GoodsClassModel::addClass(2, "杯"));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->id.get(), 8);
    // The parent is class 2, and curr_id is sent as null because the class is new. The returned id
    // 8 comes from the first row of the answered list.
    EXPECT_EQ(server.requests().last().bodyJson(),
              (Json{{"par_id", 2}, {"curr_id", nullptr}, {"name", "杯"}, {"ret_value", true}}));

    server.onJson("GET", "base/attr/list", ok(Json::array()));
    AttrListOptions o;
    // The ids are joined with commas into one parameter, 3,5,8. The default page size is 50 here,
    // against 30 for units.
    o.idList = QList<qint64>{3, 5, 8};
    QCoro::waitFor(AttrModel::getAttrList(o));
    EXPECT_EQ(queryOf(only("base/attr/list")), (Json{{"page", "1"}, {"page_size", "50"}, {"id_list", "3,5,8"}}));

    server.onJson("DELETE", "base/attr/type", Json{{"retCode", -1}, {"msg", "在用"}});
    // The result is the server's code, not a bool: -1 for this refusal, 0 once the delete is
    // accepted.
    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(6)), -1);
    server.onJson("DELETE", "base/attr/type", ok());
    AttrTypeData t;
    t.id = 6;
    // Firm::attrTypeList is the list the models keep in step with the server. It is filled with
    // type 6 so that the accepted delete has an entry to take out.
    Firm::attrTypeList = {t};
    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(6, true)), 0);
    const auto deletes = server.requestsTo("base/attr/type");
    EXPECT_EQ(deletes[0].bodyJson(), (Json{{"id", 6}}));
    // The force key appears only in the call that asked for it; the first body has the id alone.
    EXPECT_EQ(deletes[1].bodyJson(), (Json{{"id", 6}, {"force", true}}));
    EXPECT_TRUE(Firm::attrTypeList.isEmpty());

    server.onJson("POST", "base/attr/type", ok(Json{{"id", 9}}));
    // The list is empty at this point. Adding puts in type 9 with the id from the answer, and the
    // second call renames that same entry, so the size stays 1 and the name ends as 面料.
    EXPECT_EQ(QCoro::waitFor(AttrModel::updateAttrType(true, std::nullopt, "材质")), 9);
    EXPECT_EQ(QCoro::waitFor(AttrModel::updateAttrType(false, 9, "面料")), 9);
    ASSERT_EQ(Firm::attrTypeList.size(), 1);
    EXPECT_EQ(Firm::attrTypeList[0].name, QStringLiteral("面料"));
    EXPECT_FALSE(Firm::attrTypeList[0].multi);
}

TEST_F(GoodsBaseDataModelsTest, SkuRefusalsGoBackOrOpenTheBlockingBill)
{
    server.onJson("POST", "base/sku/list",
                  Json{{"retCode", -1}, {"msg", "颜色在用"}, {"data", {{"id", 70}, {"type_id", 4}}}});
    const Json refusal = QCoro::waitFor(SkuModel::saveData(InfoAction::ADD, std::nullopt, std::nullopt,
                                                           Json::array(), 2, "颜色"));
    // The refusal comes back flattened: the fields of data stand beside msg, and retCode is
    // carried as code. A caller can thus find the blocking record by id and type_id.
    EXPECT_EQ(refusal, (Json{{"id", 70}, {"type_id", 4}, {"msg", "颜色在用"}, {"code", -1}}));
    // A group that was not given is sent as id 0 with an empty name, not as null.
    EXPECT_EQ(only("base/sku/list").bodyJson(),
              (Json{{"type_id", 2}, {"type_name", "颜色"}, {"group_id", 0}, {"group_name", ""}, {"sku_list", Json::array()}}));

    server.onJson("DELETE", "base/sku/list",
                  Json{{"retCode", -1}, {"msg", "被┋销售单┋使用"}, {"data", {{"id", 70}, {"type_id", 4}}}});
    // The dialog's answer has to be queued before the call, because waitFor returns only after the
    // dialog has been answered. Answering view leads on to the bill named in the refusal, type 4
    // and id 70.
    ui->answerRoute(QStringLiteral("view"));
    QCoro::waitFor(SkuModel::deleteSkuGroup(2, 3));
    ASSERT_EQ(ui->routes.size(), 2);
    EXPECT_EQ(ui->routes[0].name, QStringLiteral("DeleteFailDialog"));
    EXPECT_EQ(ui->routes[0].arguments.toMap().value("msg").toString(), QStringLiteral("被┋销售单┋使用"));
    EXPECT_EQ(ui->routes[1].name, QStringLiteral("BillForm"));
    EXPECT_EQ(ui->routes[1].arguments.toMap(), (QVariantMap{{"typeId", 4}, {"billId", 70}}));

    // A refusal that names no bill has nothing to open: its message is told, no dialog opens.
    ui->routes.clear();
    server.onJson("DELETE", "base/sku/list", Json{{"retCode", -3}, {"msg", "没有权限"}, {"data", Json::object()}});
    QCoro::waitFor(SkuModel::deleteSkuGroup(2, 3));
    EXPECT_TRUE(ui->routes.isEmpty());
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("没有权限"));

    server.onJson("GET", "base/std/sku_group", ok(Json::array()));
    QCoro::waitFor(StdModel::loadColorGroupList(2));
    // The call passes only type 2; the model adds the trade id itself.
    EXPECT_EQ(queryOf(only("base/std/sku_group")), (Json{{"type_id", "2"}, {"trade_id", "7"}}));
}

TEST_F(GoodsBaseDataModelsTest, QuickGoodsFromABarcodeUsesTheDefaultUnitAndStoresThePictureFirst)
{
    // The directory removes its files when it is destroyed, so it has to outlive the upload.
    QTemporaryDir dir;
    const ImgData picture = pickedPicture(dir);
    server.onJson("POST", "base/goods/info", ok(Json{{"id", 88}}));

    // The unit name has 51 characters and is refused with a tip, but that does not stop the goods:
    // it is saved with the firm's default unit, id 10, whose variant 100 is named 个.
    const auto goods = QCoro::waitFor(GoodsInfoModel::postBarCodeGoods("6901", "desc", "水杯", picture, 3.5, 1,
                                                                       QString(51, QLatin1Char('u'))));
    ASSERT_TRUE(goods.has_value());
    EXPECT_EQ(ui->tips, QStringList{"单位名称太长，不能超过50个字符"});
    EXPECT_EQ(goods->id.get(), 88);
    EXPECT_EQ(goods->unitId, 10);
    EXPECT_EQ(goods->defaultSpecName, QStringLiteral("个"));
    ASSERT_EQ(goods->spec.size(), 1);
    EXPECT_EQ(goods->spec[0].price, 3.5);

    const Json body = only("base/goods/info").bodyJson();
    const QString photo = QString::fromStdString(body["photo"].get<std::string>());
    EXPECT_TRUE(photo.startsWith("goods/42/") && photo.endsWith(".png")) << photo.toStdString();
    EXPECT_EQ(goods->photo, photo);
    EXPECT_EQ(body["code"], "6901");
    EXPECT_EQ(body["class_id"], 5);
    // Prices are nested by variant and then by level, and the amount is a string: 3.5 for variant
    // 100 becomes {"100": {"1": "3.5"}}.
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", "3.5"}}}}));
    // The picture is in the store before the goods that names it is written.
    ASSERT_EQ(puts().size(), 1);
    // indexOf gives -1 for a missing entry, which would pass as earlier. The size check just above
    // rules that out for the upload.
    EXPECT_LT(order().indexOf("PUT cos"), order().indexOf("POST base/goods/info"));
    EXPECT_EQ(puts()[0].path, "cos/" + photo);
}

// A picture the store refuses leaves the goods unwritten and says so; a goods the server refuses
// takes its fresh picture away again.
TEST_F(GoodsBaseDataModelsTest, QuickGoodsIsWrittenOnlyWithItsPictureStored)
{
    QTemporaryDir dir;
    const ImgData picture = pickedPicture(dir);
    // The first pass lets the store refuse the picture, the second lets the server refuse the
    // goods.
    for (const bool storeRefuses : {true, false}) {
        SCOPED_TRACE(storeRefuses);
        // Both passes share one fixture, so requests, tips and refused names are emptied first.
        // Otherwise the second pass would count the uploads and deletes of the first as well.
        server.clearRequests();
        ui->tips.clear();
        refused.clear();
        // The store key is made during the call, so the test cannot know it beforehand. It is read
        // from the signature request, which comes before the upload, and put in refused in time
        // for the PUT to fail.
        server.on("GET", "other/cos/sign_list", [this, storeRefuses](const StandinServer::Request &r) {
            const QString name = r.query.queryItemValue("cos_name_list", QUrl::FullyDecoded);
            if (storeRefuses)
                refused.insert(name);
            return StandinServer::Reply::json(ok(Json{{"sign", Json{{name.toStdString(), "sig"}}}}));
        });
        server.onJson("POST", "base/goods/info", Json{{"retCode", -1}, {"msg", "条码重复"}});
        EXPECT_EQ(QCoro::waitFor(GoodsInfoModel::postBarCodeGoods("6901", "", "水杯", picture, 1, 1, QString())),
                  std::nullopt);
        ASSERT_EQ(puts().size(), 1);
        // mid(4) cuts off the leading "cos/", leaving the key under which the goods would name the
        // picture.
        const QString name = puts()[0].path.mid(4);
        EXPECT_EQ(server.requestsTo("base/goods/info").size(), storeRefuses ? 0 : 1);
        // The delete goes out in both passes, even when the store has refused the upload, and it
        // is already recorded when the call returns.
        ASSERT_EQ(server.requestsTo("other/cos/delete").size(), 1);
        EXPECT_EQ(server.requestsTo("other/cos/delete")[0].bodyJson(), (Json{{"cos_name_list", {name.toStdString()}}}));
        EXPECT_EQ(ui->tips.contains(QStringLiteral("图片上传失败，请重试")), storeRefuses);
    }
}

TEST_F(GoodsBaseDataModelsTest, QuickGoodsRefusedOrWithoutCodeZeroGivesNothing)
{
    server.onJson("GET", "base/unit/search_add_unit",
                  ok(Json::array({Json{{"id", 12}, {"default_spec_id", 120}, {"unit_type", 0}, {"name", "瓶"}}})));
    // The answer carries an id, yet code 2 is not success, so the call must still give nullopt.
    server.onJson("POST", "base/goods/info", Json{{"retCode", 2}, {"msg", "?"}, {"data", {{"id", 88}}}});
    EXPECT_EQ(QCoro::waitFor(GoodsInfoModel::postBarCodeGoods("6901", "", "水杯", ImgData{}, 1, 1, " 瓶 ")),
              std::nullopt);
    // The unit was entered as " 瓶 " and is looked up without the blanks. The same name serves as
    // unit_name and as spec_names.
    EXPECT_EQ(queryOf(only("base/unit/search_add_unit")),
              (Json{{"spec_names", "瓶"}, {"unit_name", "瓶"}, {"dual_name", ""}, {"unit_rates", ""}}));
    // Unit 12 comes from the lookup; the firm's default, 10, is used only when no usable unit name
    // is given.
    EXPECT_EQ(only("base/goods/info").bodyJson()["unit_id"], 12);

    server.onJson("POST", "base/goods/info", Json{{"retCode", -1}, {"msg", "条码重复"}});
    EXPECT_EQ(QCoro::waitFor(GoodsInfoModel::saveSimpleGoods("1", "1", "", "n", "", 1, 1, *Firm::defaultUnit)),
              std::nullopt);
    // This compares the whole list, so it also shows that the answer with code 2 left no tip of
    // its own.
    EXPECT_EQ(ui->tips, QStringList{"条码重复"});
}

} // namespace
