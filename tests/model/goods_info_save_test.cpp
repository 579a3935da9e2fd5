/*
 * Takes GoodsInfoModel::saveGoodsInfo through its stages: local checks, the duplicate check on the
 * server, questions to the user, upload of new pictures, the record itself and at last the
 * deletion of files it no longer names. An id makes the save a PUT, no id a POST. The order
 * matters, because a stage that fails must leave nothing behind from the later ones, and the tests
 * prove this from the recorded requests. SetUp prepares a valid name and code and a duplicate
 * check that finds nothing, so a test needs to set only what it is about.
 */
#include "model/goods_info_model.h"
#include "model/goods_model_fixture.h"

#include <QTemporaryDir>

namespace {

// The record as the server returns it after an accepted save, used for both POST and PUT.
Json savedRow(qint64 id)
{
    return okAnswer(Json{{"id", id}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", "杯"}});
}

// A value has either the firm's own id or, when taken from the standard list, only a stdId. The
// save sorts the two kinds into separate lists of the body.
SkuGroupDataSkuList sku(std::optional<qint64> id, const char *name, std::optional<qint64> stdId = std::nullopt)
{
    SkuGroupDataSkuList v;
    v.id = id;
    v.stdId = stdId;
    v.name = QString::fromUtf8(name);
    return v;
}

class GoodsInfoSaveTest : public GoodsModelFixture
{
protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        // Without data in the answer there is no duplicate, so the save goes on without a
        // question.
        server.onJson("GET", "base/goods/duplicate_check", ok());
        // The blanks are deliberate: the name has to be sent trimmed, as 杯.
        model.nameCtrl = QStringLiteral(" 杯 ");
        model.codeCtrl = QStringLiteral("B-01");
    }

    // By default the price grid is empty and there is no opening stock, which is sent as null.
    std::optional<GoodsListData> save(std::optional<qint64> id = std::nullopt, Json prices = Json::object(),
                                      std::optional<Json> iniStock = std::nullopt)
    {
        return QCoro::waitFor(model.saveGoodsInfo(id, std::move(prices), std::move(iniStock)));
    }

    Json savedBody() const { return only("base/goods/info").bodyJson(); }

    // Built together with the fixture object, so it already exists when SetUp runs, and each test
    // gets a fresh one.
    GoodsInfoModel model;
};

TEST_F(GoodsInfoSaveTest, ANewGoodsIsPostedOnceItsPicturesAreStored)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    // Closed by hand, because f is still in scope during the save and the bytes must be on disk
    // when the upload reads the file.
    f.close();
    model.mainImg.path = file;
    model.mainImg.exName = QStringLiteral("jpg");
    model.detailImgList = {ImgData::net("goods/42/old.jpg")};
    // A stored picture without a path counts as removed although its key is still there. The key
    // must therefore be missing from photo_list.
    model.detailImgList[0].path.reset(); // removed by the user
    // One colour with its own id and one from the standard list: 1 must end up in color_list and
    // 900 in std_color_list.
    model.setGoodsSku(2, {sku(1, "红"), sku(std::nullopt, "蓝", 900)});
    AttrData cotton;
    cotton.id = 61;
    cotton.name = QStringLiteral("棉");
    cotton.typeId = 6;
    model.setGoodsAttr(6, {cotton});
    // Only variants marked with select are sent in spec_data_list.
    model.selectUnit().specList[0].select = true;
    server.onJson("POST", "base/goods/info", savedRow(55));

    const auto saved = save(std::nullopt, Json{{"100", {{"1", 9.5}}}});
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->id.get(), 55);
    // The pictures first: the record never names an object the store lacks.
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(order(), (QStringList{"GET base/goods/duplicate_check", "GET other/cos/sign_list", "PUT cos",
                                    "POST base/goods/info"}));
    // A new goods has no id to leave out of the comparison, so the parameter is empty.
    EXPECT_EQ(queryOf(only("base/goods/duplicate_check")),
              (Json{{"id", ""}, {"name", "杯"}, {"code", "B-01"}, {"barcode", ""}}));

    const Json body = savedBody();
    // The keys are compared in order. The expected order is not alphabetical, so it relies on Json
    // keeping the order of insertion. A field added to the body, or moved within it, has to be
    // changed here too.
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, QString("id,name,code,unit_id,class_id,class_par_id,price,barcode,photo,comment,description,"
                            "attr_list,photo_list,extra_photo_list,price_list,spec_data_list,color_list,size_list,"
                            "std_color_list,std_size_list,status,batch_state,exp_state,sn_state,exp_days,warn_days,"
                            "stock_warn,upper_limit,lower_limit,shelves,moq,video,video_thumbnail,type,"
                            "sku_image_list,ini_stock")
                        .split(','));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["name"], "杯");
    EXPECT_EQ(body["unit_id"], 10);
    EXPECT_EQ(body["class_id"], 5);
    EXPECT_EQ(body["price"], 9.5); // from the grid's default variant and level
    // The upload writes the new key back into the model, so the page and the record name the same
    // object.
    EXPECT_EQ(QString::fromStdString(body["photo"].get<std::string>()), model.mainImg.fileKey);
    EXPECT_TRUE(model.mainImg.fileKey.startsWith("goods/42/"));
    EXPECT_EQ(body["photo_list"], Json::array());
    EXPECT_EQ(body["attr_list"], Json::array({cotton.toJson()}));
    EXPECT_EQ(body["spec_data_list"], Json::array({model.selectUnit().specList[0].toJson()}));
    EXPECT_EQ(body["color_list"], Json::array({1}));
    EXPECT_EQ(body["std_color_list"], Json::array({900}));
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 9.5}}}}));
    // A limit that was not entered is null, which differs from an entered 0.
    EXPECT_TRUE(body["upper_limit"].is_null());
    EXPECT_TRUE(body["ini_stock"].is_null());
    // A stored name in a new goods is another goods' (the one it was copied from): it stays.
    EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty());
    EXPECT_EQ(puts()[0].path, "cos/" + model.mainImg.fileKey);
}

TEST_F(GoodsInfoSaveTest, AnExistingGoodsIsPutAndARefusalStoresNothing)
{
    server.onJson("PUT", "base/goods/info", Json{{"retCode", -1}, {"msg", "名称已存在"}});
    model.mainImg = ImgData::net("goods/42/old.jpg");
    // The main picture is marked as removed, so an accepted save would have a file to delete.
    // After the refusal the stored goods still names it, and no delete may go out.
    model.mainImg.path.reset();
    EXPECT_FALSE(save(31).has_value());
    EXPECT_EQ(savedBody()["id"], 31);
    EXPECT_EQ(ui->tips, QStringList{"名称已存在"});
    // With no new picture to store, the record follows the duplicate check directly, without a
    // signature request or an upload.
    EXPECT_EQ(apiOrder(), (QStringList{"GET base/goods/duplicate_check", "PUT base/goods/info"}));
    EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty());
}

// What the shop data of a goods loaded for editing turn into, saved as that goods (PUT) or as a
// new goods copied from it (POST): the stored files the edit no longer names are deleted only for
// the goods they belong to, and only after the record was accepted.
TEST_F(GoodsInfoSaveTest, ShopFilesLeftOutAreDeletedAfterTheSaveOfTheirOwnGoodsOnly)
{
    // The model is filled alike in both passes, with goodsInfo.id at 31. Only the id given to save
    // differs, and it alone decides whether the files belong to the goods being saved.
    for (const std::optional<qint64> id : {std::optional<qint64>(31), std::optional<qint64>()}) {
        SCOPED_TRACE(id ? "the goods itself" : "a copy");
        // Without this the delete sent in the first pass would be found in the second, where none
        // is allowed.
        server.clearRequests();
        model.goodsInfo.id = 31;
        // The video and its thumbnail keep their keys while the path fields are empty, which marks
        // both as removed.
        model.videoData = VideoData{ImgSource::net, "", "", "goods/42/v.mp4", "", "goods/42/t.png"}; // removed
        model.extraImgList = {ImgData::net("goods/42/e1.jpg"), ImgData::net("goods/42/e2.jpg")};
        // Here the path is present but empty, not reset as in the other tests. Both forms have to
        // count as removed.
        model.extraImgList[0].path = QString(); // emptied in the photo row
        model.detailImgList = {ImgData::net("goods/42/d1.jpg"), ImgData::net("goods/42/d2.jpg")};
        model.removePhoto(model.detailImgList[0]);
        server.onJson(id ? "PUT" : "POST", "base/goods/info", savedRow(id.value_or(56)));
        ASSERT_TRUE(save(id).has_value());
        const Json body = savedBody();
        // A removed video is sent as an empty string, not as null.
        EXPECT_EQ(body["video"], "");
        EXPECT_EQ(body["video_thumbnail"], "");
        EXPECT_EQ(body["extra_photo_list"], Json::array({"goods/42/e2.jpg"}));
        EXPECT_EQ(body["photo_list"], Json::array({"goods/42/d2.jpg"}));
        if (id) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requestsTo("other/cos/delete").isEmpty(); }, 5000));
            // One request carries the files from all sources, in the order video, thumbnail, extra
            // pictures, detail pictures.
            EXPECT_EQ(server.requestsTo("other/cos/delete")[0].bodyJson(),
                      (Json{{"cos_name_list", {"goods/42/v.mp4", "goods/42/t.png", "goods/42/e1.jpg", "goods/42/d1.jpg"}}}));
        } else {
            // The save does not wait for its deletes, so checking for none right away would prove
            // little. Another request gives a stray one time to arrive.
            QCoro::waitFor(model.checkDuplicate(std::nullopt)); // one more round trip
            EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty()) << "the files are the source goods'";
        }
    }
}

TEST_F(GoodsInfoSaveTest, FailedChecksAllSpeakAndTheDuplicateCheckStillRuns)
{
    // Each setting breaks a check: unit type 3 with serial numbers, serial numbers with batches,
    // and a stock warning without limits. A failed check does not end the run, so the user learns
    // of every problem at once.
    model.selectUnit().unitType = 3;
    model.snState = true;
    model.batchState = true;
    model.stockWarn = true;
    // Eleven pictures, one more than the ten allowed. This check speaks through a tip, the other
    // three through toasts.
    for (int i = 0; i < 11; ++i)
        model.detailImgList.append(ImgData::net(QStringLiteral("goods/42/%1.jpg").arg(i)));
    EXPECT_FALSE(save().has_value());
    EXPECT_EQ(toastTexts(), (QStringList{"单位规格为多包装的货品不能开启序列号管理！", "序列号不能和批次保质期同时开启！",
                                         "开启了库存预警\n则请输入库存上下限数量"}));
    EXPECT_EQ(ui->tips, QStringList{"商城图文详情的图片11张，不能超过10张，可点击不需要的图片后删除，或上传拼接好的图片"});
    // The duplicate check is the only request; the record is not sent after a failed check.
    EXPECT_EQ(apiOrder(), QStringList{"GET base/goods/duplicate_check"});
}

struct FirstCheckCase
{
    const char *name;
    const char *goodsName;
    const char *code;
    const char *message;
};

class GoodsFirstChecksTest : public GoodsInfoSaveTest, public ::testing::WithParamInterface<FirstCheckCase>
{
};

// Unlike the later checks, these end the save at once: a single message is shown and not even the
// duplicate check is sent.
TEST_P(GoodsFirstChecksTest, StopBeforeAnyRequest)
{
    model.nameCtrl = QString::fromUtf8(GetParam().goodsName);
    model.codeCtrl = QString::fromUtf8(GetParam().code);
    EXPECT_FALSE(save().has_value());
    EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_TRUE(server.requests().isEmpty());
}

// The name check works on trimmed text, so two blanks count as empty. The long name is five joined
// rows of 40 characters plus one more, 201 in all, just above the limit of 200.
INSTANTIATE_TEST_SUITE_P(
    Names, GoodsFirstChecksTest,
    ::testing::Values(FirstCheckCase{"blankName", "  ", "A", "货品名称不能为空！"},
                      FirstCheckCase{"barInCode", "杯", "A┋1", "货品编号或名称不能包含 | 字符!"},
                      FirstCheckCase{"barInName", "杯┋", "A", "货品编号或名称不能包含 | 字符!"},
                      FirstCheckCase{"longName",
                                     "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                                     "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                                     "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                                     "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
                                     "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一",
                                     "A", "货品名称太长，不能超过200个字符"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsInfoSaveTest, StockLimitsOfZeroMeanNoLimit)
{
    server.onJson("POST", "base/goods/info", savedRow(55));
    model.stockWarn = true;
    model.lowerLimitCtrl = QStringLiteral("5");
    // Zero counts as entered, so the stock warning has its limits, and it is not held against the
    // lower limit of 5. It is sent as 0, not as null.
    model.upperLimitCtrl = QStringLiteral("0");
    ASSERT_TRUE(save().has_value());
    // The progress message is the only toast, so none of the checks complained.
    EXPECT_TRUE(ui->toasts.size() == 1 && ui->toasts[0].message == QStringLiteral("正在保存货品信息..."));
    EXPECT_EQ(savedBody()["lower_limit"], 5);
    EXPECT_EQ(savedBody()["upper_limit"], 0);
}

TEST_F(GoodsInfoSaveTest, RepeatedColourNamesAskForEachMember)
{
    server.onJson("POST", "base/goods/info", savedRow(55));
    // Names are compared without outer blanks and without regard to case, so "Red" and " red" are
    // the same. The user is asked once for each member of the pair, which takes two answers, and
    // each question quotes the name as it was entered.
    model.setGoodsSku(2, {sku(1, "Red"), sku(2, " red"), sku(3, "蓝")});
    // The two sizes also match by name, but as neither has an id they count as one value and raise
    // no question.
    model.setGoodsSku(1, {sku(std::nullopt, "L"), sku(std::nullopt, "l")}); // no ids: the same value
    ui->answerConfirm(true);
    ui->answerConfirm(true);
    ASSERT_TRUE(save().has_value());
    EXPECT_EQ(ui->confirms, (QStringList{"所选【颜色】中存在重复的【Red】，容易对后续使用造成混淆，确认继续保存吗？",
                                         "所选【颜色】中存在重复的【 red】，容易对后续使用造成混淆，确认继续保存吗？"}));
    EXPECT_EQ(ui->confirmOptions[0].cancelTitle, QStringLiteral("返回"));
    EXPECT_EQ(ui->confirmOptions[0].confirmTitle, QStringLiteral("继续"));
    EXPECT_FALSE(ui->confirmOptions[0].defOk);
}

TEST_F(GoodsInfoSaveTest, DecliningADuplicateStopsTheSave)
{
    server.onJson("GET", "base/goods/duplicate_check", ok(Json{{"type", "条码"}, {"name", "旧杯"}}));
    // No answer is queued for the question, which then counts as declined. Its text is built from
    // the type and name in the server's answer.
    EXPECT_FALSE(save().has_value());
    EXPECT_EQ(ui->confirms, QStringList{"当前录入的条码与另外一个货品【旧杯】的条码重复，确认继续保存吗？"});
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
}

struct LimitCase
{
    const char *name;
    int colours;
    int attrs;
    bool saved;
};

class GoodsLimitTest : public GoodsInfoSaveTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(GoodsLimitTest, ListsAboveTheirLimitAreRefused)
{
    server.onJson("POST", "base/goods/info", savedRow(55));
    QList<SkuGroupDataSkuList> colours;
    // Running numbers give each colour a different name, so the question about repeated names does
    // not get in the way. The temporary UTF-8 buffer lives until the end of the statement, by
    // which time sku has copied the text.
    for (int i = 0; i < GetParam().colours; ++i)
        colours << sku(i + 1, QString::number(i).toUtf8().constData());
    model.setGoodsSku(2, colours);
    QList<AttrData> attrs;
    for (int i = 0; i < GetParam().attrs; ++i) {
        AttrData a;
        a.id = i + 1;
        attrs << a;
    }
    model.setGoodsAttr(6, attrs);
    EXPECT_EQ(save().has_value(), GetParam().saved);
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), GetParam().saved ? 1 : 0);
}

// The limits themselves are allowed: 100 colours and 500 attributes are saved, 101 or 501 are not.
INSTANTIATE_TEST_SUITE_P(Sizes, GoodsLimitTest,
                         ::testing::Values(LimitCase{"atLimits", 100, 500, true},
                                           LimitCase{"oneColourTooMany", 101, 0, false},
                                           LimitCase{"oneAttributeTooMany", 0, 501, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsInfoSaveTest, OpeningStockWithoutPurchasePriceAsksPerRow)
{
    server.onJson("POST", "base/goods/info", savedRow(55));
    GoodsInfoDataIniStock a, b;
    a.specId = 100;
    b.specId = 101;
    // One row for each of two variants. The grid used below has a price of 0.0 for variant 100 and
    // none for 101, and both count as missing, so each row asks.
    model.iniStockList = {a, b};
    ui->answerConfirm(true);
    // The first question is accepted and the second declined, which shows that one refusal is
    // enough to stop the save.
    ui->answerConfirm(false);
    EXPECT_FALSE(save(std::nullopt, Json{{"100", {{"3", 0.0}}}}).has_value());
    EXPECT_EQ(ui->confirms.size(), 2);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("输入了期初库存，但没有输入进货价，建议输入进货价再保存"));
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());

    // With a purchase price for each variant nothing is asked.
    ASSERT_TRUE(save(std::nullopt, Json{{"100", {{"3", 2.0}}}, {"101", {{"3", 1.0}}}}).has_value());
    // Still the two questions from the first save, so the second one asked nothing.
    EXPECT_EQ(ui->confirms.size(), 2);
}

TEST_F(GoodsInfoSaveTest, AnAcceptedBatchGoodsTurnsTheFirmSwitchOn)
{
    server.onJson("POST", "base/goods/info", savedRow(55));
    model.batchState = true;
    ASSERT_TRUE(save().has_value());
    // The accepted save changes the shared configuration, but only for the feature the goods uses:
    // serial numbers were not chosen and stay off.
    EXPECT_TRUE(Firm::config->openBatch.get());
    EXPECT_FALSE(Firm::config->openSn.get());
    // The progress message has to be taken away again when the save is done.
    EXPECT_GE(ui->toastsDismissed, 1);
}

} // namespace
