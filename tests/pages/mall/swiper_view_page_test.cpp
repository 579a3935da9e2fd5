#include "pages/mall/widgets/swiper_view_page.h"

#include "shop_editor_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/media/select_image.h"
#include "widgets/theme/theme.h"

namespace {

// New carousels are posted and stored ones put to this same path, so the checks tell them apart by
// method.
const QString kSave = QStringLiteral("mall/swiper");
const QString kStatus = QStringLiteral("mall/widget/status");

class SwiperViewPageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        // By default both kinds of save are accepted. A test that wants a refusal calls
        // answerSaves again, and the latest answer is the one served.
        answerSaves(Json{{"retCode", 0}, {"msg", "ok"}, {"data", 9}});
        server.onJson("PUT", kStatus, Json{{"retCode", 0}, {"msg", "ok"}});
    }
    void answerSaves(Json answer)
    {
        server.onJson("POST", kSave, answer);
        server.onJson("PUT", kSave, answer);
    }

    // A stored carousel of n pictures "mall/42/s<i>.png" with their ids and links.
    MallSwiperEntity stored(int n, double ratio = 0.5)
    {
        // The ids and links are set here, so the nulls expected in a saved body show that the page
        // drops them instead of passing them through. The hue grows by 50 a picture and must stay
        // under 360, which holds for up to eight pictures.
        Json images = Json::array();
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("mall/42/s%1.png").arg(i);
            storedPicture(name, QColor::fromHsv(i * 50, 160, 200));
            images.push_back(
                Json{{"image_id", 100 + i}, {"image_url", name.toStdString()}, {"link_id", 7}, {"link_type", "goods"}});
        }
        auto swiper = MallSwiperEntity::fromJson(
            Json{{"auto_play", true}, {"id", 31}, {"image_list", images}, {"ratio", ratio}, {"style", 1}});
        EXPECT_TRUE(swiper.ok());
        return *swiper;
    }
    // The id and status given here must come back in the save body: row(9, 0) is saved with id 9
    // and status 0.
    static MallHomeData row(qint64 id, qint64 status)
    {
        MallHomeData r;
        r.id = id;
        r.typeId = 2;
        r.status = status;
        return r;
    }
    // A carousel without an id, as for one never saved. Its ratio 0.33 is the first entry of the
    // ratio list.
    static MallSwiperEntity fresh()
    {
        MallSwiperEntity s;
        s.style = 0;
        s.ratio = 0.33;
        return s;
    }

    // In these tests a page without a row saves by POST with id 0 and status 1, and one with a row
    // saves by PUT with the row's own id and status.
    SwiperViewPage *openPage(MallSwiperEntity swiper, std::optional<MallHomeData> r = std::nullopt)
    {
        auto *page = openScreen(new SwiperViewPage(std::move(swiper), std::move(r)));
        settle();
        return page;
    }

    // Counts filled slots only. The empty slot has a name of its own and is found by addSlot(),
    // which gives null while that slot is hidden.
    QList<SelectImage *> pictureSlots() const { return shown<SelectImage>(QStringLiteral("swiperPicture")); }
    SelectImage *addSlot() const { return visible<SelectImage>(QStringLiteral("swiperAddPicture")); }
    CheckBoxList *ratios() const { return visible<CheckBoxList>(QStringLiteral("swiperRatio")); }

    void addPicture(const QString &file)
    {
        // The count is taken and the file queued before the click, because the click opens the
        // dialog, which takes its answer from `chosen`. The new slot appears only once that answer
        // has been handled, hence the wait.
        const qsizetype before = pictureSlots().size();
        chosen << file;
        ASSERT_NE(addSlot(), nullptr);
        click(addSlot()->addButton());
        EXPECT_EVENTUALLY(pictureSlots().size() == before + 1);
    }
    void removePicture(int index)
    {
        ASSERT_GT(pictureSlots().size(), index);
        click(pictureSlots().at(index)->deleteBadge());
        EXPECT_EQ(question(), QStringLiteral("确认删除图片吗？"));
        answerQuestion(true);
        // The question must be gone before the test goes on, or the next click could meet it
        // instead of the page.
        EXPECT_EVENTUALLY(visible(QStringLiteral("confirmMessage")) == nullptr);
        settle();
    }
    void save() { click(visible(QStringLiteral("swiperSave"))); }
    QList<Json> saves(const char *method) const { return server.bodiesTo(QString::fromLatin1(method), kSave); }
    // Position in the request log of the first match, used to compare the order of two requests. A
    // prefix is enough because uploaded names are generated. With no match it gives -1, which is
    // less than every real index, so the callers also check that the earlier request was made.
    qsizetype indexOfFirst(const QString &method, const QString &prefix) const
    {
        const auto &all = server.requests();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].method == method && all[i].path.startsWith(prefix))
                return i;
        return -1;
    }
};

// The new pictures are stored before the carousel that names them.
TEST_F(SwiperViewPageTest, NewCarouselIsRefusedEmptyAndSavedByPostWithItsPicturesStoredFirst)
{
    auto *page = openPage(fresh());
    EXPECT_EQ(ratios()->selectedIndexes(), QList<int>{0});
    EXPECT_EQ(visible(QStringLiteral("swiperDeleteAll")), nullptr);
    EXPECT_TRUE(pictureSlots().isEmpty());

    save();
    settle();
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("轮播图为空，不能保存")));
    // The refusal is local: an empty carousel sends no save at all.
    EXPECT_TRUE(server.requestsTo(kSave).isEmpty());

    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    addPicture(pictureFile(QStringLiteral("b.png"), Qt::blue));
    // The card style and the 3:4 ratio.
    click(visible(QStringLiteral("swiperStyleCard")));
    settle();
    click(ratios()->item(2));
    settle();
    EXPECT_EQ(page->swiper().style, 1);
    EXPECT_EQ(page->swiper().ratio, 0.75);
    grabTo(QStringLiteral("swiper_view_page"));

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(saves("POST").size(), 1);
    EXPECT_TRUE(saves("PUT").isEmpty());
    const Json body = saves("POST").first();
    EXPECT_EQ(body["id"], 0);
    EXPECT_EQ(body["status"], 1);
    const Json &swiper = body["swiper"];
    // The whole list of keys is compared, so a field added to or lost from the body fails the
    // test.
    QStringList keys;
    for (const auto &[k, v] : swiper.items())
        keys << QString::fromStdString(k);
    EXPECT_EQ(keys, (QStringList{"auto_play", "id", "image_list", "ratio", "style"}));
    EXPECT_EQ(swiper["ratio"], 0.75);
    EXPECT_EQ(swiper["style"], 1);
    ASSERT_EQ(swiper["image_list"].size(), 2u);
    QStringList names;
    for (const Json &item : swiper["image_list"]) {
        // The address is copied from the item itself, so this line checks the other fields and
        // that there are no extra ones. The address is checked by isNewName below.
        EXPECT_EQ(item.dump(), (Json{{"image_id", nullptr}, {"image_url", item["image_url"]}, {"link_id", nullptr},
                                     {"link_type", nullptr}})
                                   .dump());
        names << QString::fromStdString(item["image_url"].get<std::string>());
        EXPECT_TRUE(isNewName(names.last(), QStringLiteral("png"))) << names.last().toStdString();
    }
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("保存成功！")));
    // Both lists are sorted, so this compares which names were stored and not the order in which
    // the uploads arrived.
    QStringList uploaded = uploadedNames();
    uploaded.sort();
    names.sort();
    EXPECT_EQ(uploaded, names);
    EXPECT_LT(indexOfFirst(QStringLiteral("PUT"), QStringLiteral("cos/")), indexOfFirst(QStringLiteral("POST"), kSave));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
}

TEST_F(SwiperViewPageTest, SixPicturesHideTheEmptySlotAndARemovedOneIsDeletedOnlyAfterTheSave)
{
    auto *page = openPage(stored(6, 0.6), row(9, 0));
    // A ratio none of the listed shows "1:1" and is kept.
    EXPECT_EQ(ratios()->selectedIndexes(), QList<int>{3});
    // Six pictures is the limit: the empty slot goes away at six and comes back at five.
    EXPECT_EQ(pictureSlots().size(), 6);
    EXPECT_EQ(addSlot(), nullptr);
    EXPECT_NE(visible(QStringLiteral("swiperDeleteAll")), nullptr);

    removePicture(1);
    EXPECT_EQ(pictureSlots().size(), 5);
    EXPECT_NE(addSlot(), nullptr);
    // Removing a picture only notes its name. The stored object stays until a save has been
    // accepted, since the server's carousel still uses it.
    EXPECT_EQ(page->deleteList(), QStringList{QStringLiteral("mall/42/s1.png")});
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());

    // A refused save keeps the page and moves no picture.
    answerSaves(Json{{"retCode", 3}, {"msg", "稍后再试"}});
    save();
    // The request is logged before the page has dealt with the answer. Waiting for busy() to end
    // as well makes the checks below see the page after the refusal.
    EXPECT_EVENTUALLY(saves("PUT").size() == 1 && !page->busy());
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());

    answerSaves(Json{{"retCode", 0}, {"msg", "ok"}});
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    // One refused and one accepted save, so last() is the accepted body.
    ASSERT_EQ(saves("PUT").size(), 2);
    EXPECT_TRUE(saves("POST").isEmpty());
    const Json body = saves("PUT").last();
    EXPECT_EQ(body["id"], 9);
    EXPECT_EQ(body["status"], 0);
    EXPECT_EQ(body["swiper"]["ratio"], 0.6);
    EXPECT_EQ(body["swiper"]["id"], 31);
    EXPECT_EQ(body["swiper"]["auto_play"], true);
    // The remaining pictures keep their order, and the removed s1 leaves no gap.
    Json expected = Json::array();
    for (int i : {0, 2, 3, 4, 5})
        expected.push_back(Json{{"image_id", nullptr},
                                {"image_url", QStringLiteral("mall/42/s%1.png").arg(i).toStdString()},
                                {"link_id", nullptr},
                                {"link_type", nullptr}});
    EXPECT_EQ(body["swiper"]["image_list"].dump(), expected.dump());
    EXPECT_EVENTUALLY(deletedNames() == QStringList{QStringLiteral("mall/42/s1.png")});
    EXPECT_LT(indexOfFirst(QStringLiteral("PUT"), kSave), indexOfFirst(QStringLiteral("DELETE"), QStringLiteral("other/cos/delete")));
    // Pictures already in the store are named again in the save but not uploaded again.
    EXPECT_TRUE(uploadedNames().isEmpty());
}

TEST_F(SwiperViewPageTest, LeavingAfterRemovingAPictureDeletesNothing)
{
    openPage(stored(2), row(9, 1));
    removePicture(0);
    EXPECT_EQ(pictureSlots().size(), 1);
    QTest::keyClick(top(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    // Leaving gives no result, while a save or a full delete gives true.
    EXPECT_FALSE(outcome->result.isValid());
    // Lets a late request arrive before the checks that there was none.
    settle();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    EXPECT_TRUE(server.requestsTo(kSave).isEmpty());
}

TEST_F(SwiperViewPageTest, DeletingTheWholeCarouselHidesItsRowAndDeletesItsPictures)
{
    openPage(stored(2), row(9, 1));
    // This question is answered through `ui`, unlike the one for a single picture, which is
    // answered on the screen. The first answer is no and must send nothing.
    ui->answerConfirm(false);
    click(visible(QStringLiteral("swiperDeleteAll")));
    settle();
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认删除当前轮播图？")});
    EXPECT_TRUE(server.requestsTo(kStatus).isEmpty());

    ui->answerConfirm(true);
    click(visible(QStringLiteral("swiperDeleteAll")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(server.bodiesTo(QStringLiteral("PUT"), kStatus).size(), 1);
    // The id is the row's 9 and not the carousel's own 31. Status 2 goes to the status path, and
    // no save is sent.
    EXPECT_EQ(server.bodiesTo(QStringLiteral("PUT"), kStatus).first().dump(), (Json{{"id", 9}, {"status", 2}}).dump());
    EXPECT_EVENTUALLY(deletedNames() == (QStringList{QStringLiteral("mall/42/s0.png"), QStringLiteral("mall/42/s1.png")}));
    EXPECT_TRUE(server.requestsTo(kSave).isEmpty());
}

} // namespace
