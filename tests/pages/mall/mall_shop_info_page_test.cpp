#include "pages/mall/mall_shop_info_page.h"

#include "pages/mall/view/mall_shop_widget.h"
#include "shop_editor_fixture.h"
#include "util/qstring_print.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"

#include <QLabel>

namespace {

// The load and both kinds of save share this path, so requests have to be told apart by method.
const QString kPath = QStringLiteral("mall/shop/info");
// The picture the stored record names; a test that replaces or clears it expects exactly this name
// to be deleted.
const QString kOld = QStringLiteral("mall/42/old-shop.png");

class MallShopInfoPageTest : public ShopEditorFixture
{
protected:
    // Saves succeed unless a test sets another answer. The load has no answer here, so a test
    // calls serveShop before it opens the page.
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        storedPicture(kOld);
        saveAnswer(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
    }

    // Null data stands for a shop that was never saved.
    void serveShop(Json data) { server.onJson("GET", kPath, Json{{"retCode", 0}, {"msg", "ok"}, {"data", data}}); }
    // Serves both as the loaded record and as the body expected from an untouched save, so firm_id
    // and logo have to survive the round trip too.
    static Json storedShop()
    {
        return Json{{"address", "一路1号"},         {"firm_id", 42},      {"logo", "mall/42/logo.png"},
                    {"name", "澄汇小店"},           {"profile", "好货"},  {"shop_image", kOld.toStdString()},
                    {"tel", "0571-88888888"}};
    }
    // Answers POST and PUT alike, so a save by the wrong method still completes and shows up in
    // the counts of saves(). A later call replaces the answer for the saves that follow.
    void saveAnswer(Json answer)
    {
        server.onJson("POST", kPath, answer);
        server.onJson("PUT", kPath, answer);
    }

    // Without a row the save is a POST with a null home_id; with one it is a PUT carrying the
    // row's id.
    MallShopInfoPage *openPage(std::optional<MallHomeData> row = std::nullopt)
    {
        auto *page = openScreen(new MallShopInfoPage(std::move(row)));
        EXPECT_EVENTUALLY(page && page->loaded());
        settle();
        return page;
    }

    QString fieldText(MallShopInfoPage *page, MallShopInfoPage::Field f) const
    {
        return page->field(f)->editor()->text();
    }

    // The answer to the question is set before Alt+S raises it. This returns without waiting for
    // the save, so callers wait for its effect themselves.
    void save(bool confirm = true)
    {
        ui->answerConfirm(confirm);
        QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier);
    }
    QList<Json> saves(const char *method) const { return server.bodiesTo(QString::fromLatin1(method), kPath); }

    void pickPicture(MallShopInfoPage *page, const QString &file)
    {
        // Queued before the tap that asks for a file.
        chosen << file;
        SelectFullWidthImage *slot = page->pictureSlot();
        QWidget *target = slot->addButton();
        if (!target) {
            // A stored picture: tapped once it has loaded and the slot has its final size.
            EXPECT_EVENTUALLY(slot->picture() && !slot->picture()->image().isNull());
            settle();
            target = slot->findChild<QWidget *>(QStringLiteral("selectImagePicture"));
            // findChild also returns hidden widgets, so a visible match is preferred; the first
            // match stays only if none is visible.
            for (QWidget *w : slot->findChildren<QWidget *>(QStringLiteral("selectImagePicture")))
                if (w->isVisible())
                    target = w;
        }
        click(target);
        EXPECT_EVENTUALLY(page->picture().source == ImgSource::file);
        settle();
    }
};

TEST_F(MallShopInfoPageTest, LoadedRecordFillsTheFormAndAnUntouchedPictureKeepsItsName)
{
    serveShop(storedShop());
    auto *page = openPage();
    EXPECT_EQ(fieldText(page, MallShopInfoPage::Name), QStringLiteral("澄汇小店"));
    EXPECT_EQ(fieldText(page, MallShopInfoPage::Tel), QStringLiteral("0571-88888888"));
    EXPECT_EQ(fieldText(page, MallShopInfoPage::Profile), QStringLiteral("好货"));
    EXPECT_EQ(fieldText(page, MallShopInfoPage::Address), QStringLiteral("一路1号"));
    EXPECT_EQ(page->picture().source, ImgSource::net);
    EXPECT_EQ(page->picture().fileKey, kOld);
    EXPECT_EVENTUALLY(page->pictureSlot()->picture() && page->pictureSlot()->picture()->kind() == LoadImage::Kind::Net);
    grabTo(QStringLiteral("shop_info_page"));

    // Cancelling the question sends nothing.
    save(false);
    // Gives a request sent by mistake time to arrive before its absence is checked.
    settle();
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认保存吗？")});
    EXPECT_TRUE(saves("POST").isEmpty());

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(saves("POST").size(), 1);
    const Json body = saves("POST").first();
    // Opened without a row, hence the null home_id; the rest is the record as loaded.
    EXPECT_EQ(body.dump(), (Json{{"home_id", nullptr}, {"shop_info", storedShop()}}).dump());
    EXPECT_TRUE(saves("PUT").isEmpty());
    EXPECT_TRUE(uploadedNames().isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("店铺信息保存成功!")));
}

TEST_F(MallShopInfoPageTest, ReplacedPictureGetsANewNameAndTheOldOneGoesAfterTheSave)
{
    serveShop(storedShop());
    MallHomeData row;
    row.id = 17;
    row.typeId = 5;
    auto *page = openPage(row);
    // Typed texts go as typed, spaces kept.
    QWidget *name = page->field(MallShopInfoPage::Name)->editor()->field();
    // Focus and select all, so that the typed text replaces the loaded name instead of adding to
    // it.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    typeText(name, QStringLiteral(" new "));
    pickPicture(page, pictureFile(QStringLiteral("front.png")));

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves("PUT").size(), 1);
    const Json body = saves("PUT").first();
    EXPECT_EQ(body["home_id"], 17);
    const QString sent = QString::fromStdString(body["shop_info"]["shop_image"].get<std::string>());
    EXPECT_TRUE(isNewName(sent, QStringLiteral("png"))) << sent.toStdString();
    EXPECT_EQ(body["shop_info"]["name"], " new ");
    EXPECT_EQ(uploadedNames(), QStringList{sent});
    // Awaited on its own, because the page closing does not show that the delete has arrived.
    EXPECT_EVENTUALLY(deletedNames() == QStringList{kOld});
    // The picture was stored before the record named it, the old one deleted after it.
    const auto &all = server.requests();
    // Index of the first matching request, or -1 if there is none.
    const auto firstOf = [&all](auto match) {
        for (qsizetype i = 0; i < all.size(); ++i)
            if (match(all[i]))
                return i;
        return qsizetype(-1);
    };
    // The method matters: the load is a GET on the same path and comes earlier.
    const qsizetype saved = firstOf([](const auto &r) { return r.path == kPath && r.method == u"PUT"; });
    const qsizetype upload = firstOf([](const auto &r) { return r.path.startsWith(QLatin1String("cos/")); });
    const qsizetype deleted = firstOf([](const auto &r) { return r.path == QLatin1String("other/cos/delete"); });
    // A missing upload would be -1 and pass as earlier than the save. The other two need no such
    // check: with upload at 3, a save or delete at -1 fails its comparison.
    ASSERT_GE(upload, 0);
    EXPECT_LT(upload, saved);
    EXPECT_LT(saved, deleted);
}

TEST_F(MallShopInfoPageTest, ClearedPictureSendsAnEmptyNameAndDeletesTheOldOne)
{
    serveShop(storedShop());
    auto *page = openPage();
    // The badge belongs to a shown picture, so it is awaited before the tap.
    EXPECT_EVENTUALLY(page->pictureSlot()->deleteBadge() && page->pictureSlot()->deleteBadge()->isVisible());
    click(page->pictureSlot()->deleteBadge());
    EXPECT_EVENTUALLY(page->picture().isEmpty());

    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves("POST").size(), 1);
    EXPECT_EQ(saves("POST").first()["shop_info"]["shop_image"], "");
    EXPECT_EVENTUALLY(deletedNames() == QStringList{kOld});
    EXPECT_TRUE(uploadedNames().isEmpty());
}

// A refused save takes its fresh picture away again, and the next save names and stores it afresh.
TEST_F(MallShopInfoPageTest, RefusedSaveTakesItsPictureAwayAndTheNextSaveNamesItAfresh)
{
    serveShop(nullptr); // a shop never saved
    auto *page = openPage();
    EXPECT_EQ(fieldText(page, MallShopInfoPage::Name), QString());
    pickPicture(page, pictureFile(QStringLiteral("first.png")));
    // Set after the page has opened; only saves are refused, not the load.
    saveAnswer(Json{{"retCode", -1}, {"msg", "店铺信息有误"}});

    save();
    EXPECT_EVENTUALLY(saves("POST").size() == 1);
    // The message alone could show while the save is still running, so the end of saving is
    // awaited as well before the deletes are checked.
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("店铺信息有误")) && !page->saving());
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(top(), page);
    const Json first = saves("POST").first();
    // With no stored record there is nothing to carry over, so these go as null.
    EXPECT_EQ(first["shop_info"]["firm_id"], nullptr);
    EXPECT_EQ(first["shop_info"]["logo"], nullptr);
    const QString refused = QString::fromStdString(first["shop_info"]["shop_image"].get<std::string>());
    EXPECT_EQ(uploadedNames(), QStringList{refused});
    EXPECT_EQ(deletedNames(), QStringList{refused}) << "named by nothing once the shop was refused";

    saveAnswer(Json{{"retCode", 0}, {"msg", "ok"}});
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves("POST").size(), 2);
    const QString name = QString::fromStdString(saves("POST").last()["shop_info"]["shop_image"].get<std::string>());
    EXPECT_TRUE(isNewName(name, QStringLiteral("png"))) << name.toStdString();
    EXPECT_NE(first["shop_info"]["shop_image"], saves("POST").last()["shop_info"]["shop_image"]);
    // One pick, two uploads: the refused save's picture was deleted, so the second save has to
    // store the file again.
    EXPECT_EQ(uploadedNames(), (QStringList{refused, name}));
    // Nothing was stored before, so nothing more is deleted.
    EXPECT_EQ(deletedNames(), QStringList{refused});
}

TEST_F(MallShopInfoPageTest, ShopWidgetShowsOnlyWhatTheRecordHas)
{
    // SetUp stores only the shop picture; the logo needs its own for the load awaited below.
    storedPicture(QStringLiteral("mall/42/logo.png"), Qt::darkYellow);
    // The name label exists even for an empty record, while the other parts are not created at
    // all.
    auto *empty = place(new MallShopWidget(MallShopData{}));
    EXPECT_EQ(empty->name()->text(), QString());
    EXPECT_EQ(empty->logo(), nullptr);
    EXPECT_EQ(empty->tel(), nullptr);
    EXPECT_EQ(empty->profile(), nullptr);
    EXPECT_EQ(empty->shopImageBox(), nullptr);
    EXPECT_EQ(empty->address(), nullptr);

    auto shop = MallShopData::fromJson(storedShop());
    ASSERT_TRUE(shop.ok());
    auto *full = place(new MallShopWidget(*shop));
    full->setFixedWidth(360);
    ASSERT_NE(full->logo(), nullptr);
    EXPECT_EQ(full->name()->text(), QStringLiteral("澄汇小店"));
    EXPECT_EQ(full->tel()->text(), QStringLiteral("0571-88888888"));
    EXPECT_EQ(full->profile()->text(), QStringLiteral("好货"));
    EXPECT_EQ(full->address()->text(), QStringLiteral("一路1号"));
    EXPECT_EVENTUALLY(full->shopImage() && !full->shopImage()->image().isNull());
    EXPECT_EVENTUALLY(!full->logo()->image().isNull());
    // The waits above do not end the test when they fail, so this stops it before the pointer is
    // used.
    ASSERT_NE(full->shopImage(), nullptr);
    // The picture host converts by URL suffix: the shop picture is asked for as WebP, the logo as
    // a centred 200x200 crop.
    EXPECT_TRUE(full->shopImage()->netUrl().endsWith(QStringLiteral("?imageMogr2/format/webp")));
    EXPECT_TRUE(full->logo()->netUrl().endsWith(QStringLiteral("?imageMogr2/crop/200x200/gravity/center")));
    grabTo(QStringLiteral("shop_widget"));
}

} // namespace
