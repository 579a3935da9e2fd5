// The goods share paths of the demo service, through the real client's HTTP stack.
#include "demo_accounts_fixture.h"

#include "entity/base/goods_list_price_entity.h"
#include "model/common_model.h"
#include "model/owner_model.h"
#include "network/api_request.h"

#include <QImage>

#include <ZXing/ReadBarcode.h>

namespace {

// Logs the admin in before each test, so the client calls in the test bodies go out with a valid
// session.
class DemoShareTest : public DemoAccountsFixture
{
protected:
    // The base set-up has to come first, because the login already needs the service and its
    // database.
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    // The check is an EXPECT because ASSERT macros work only in functions returning void. After a
    // failed request the test therefore goes on, and callers must assert the list's size before
    // they index into it.
    static QList<GoodsListPriceData> prices(Json query)
    {
        const auto answer = QCoro::waitFor(
            apiRequest<GoodsListPriceEntity>(Method::GET, QStringLiteral("mina/share/price"), std::move(query)));
        EXPECT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
        return dataList(answer);
    }
};

} // namespace

// A new share makes a scene with a readable code; its prices follow the level asked for; a saved
// scene answers its saved prices when asked by scene.
TEST_F(DemoShareTest, ACodeMakesASceneWhosePricesAreSaved)
{
    const std::optional<Json> code = QCoro::waitFor(CommonModel::buildGoodsAcCode({1, 2}, std::nullopt));
    ASSERT_TRUE(code.has_value());
    // toLongLong() gives 0 for text that is not a number, so the check for a positive id also
    // catches a missing or malformed one.
    const qint64 scene = jsonMemberText(*code, "id").toLongLong();
    ASSERT_GT(scene, 0);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(jsonMemberText(*code, "stream").toLatin1()), "PNG"));
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Lum means one byte per pixel, hence the conversion to Grayscale8. QImage pads each row to a
    // multiple of four bytes, so a picture 33 pixels wide has rows of 36 bytes, and the row length
    // must be passed along. The view does not copy the pixels; grey has to outlive it.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // Reading the picture back proves that the code carries the scene id: for scene 7 the text
    // must be "scene=7".
    EXPECT_EQ(QString::fromStdWString(
                  ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)).text()),
              QStringLiteral("scene=%1").arg(scene));

    const QList<GoodsListPriceData> atOne = prices(Json{{"id_list", "1,2"}, {"level_id", 1}});
    ASSERT_EQ(atOne.size(), 2);
    EXPECT_EQ(atOne[0].id.get(), 1);
    EXPECT_FALSE(atOne[0].priceList.get().isEmpty());
    EXPECT_FALSE(atOne[0].name.get().isEmpty());

    // One row for each goods and spec pair, all priced 3.5. The level price is passed back
    // unchanged, so the saved price can be told apart from it later.
    Json goodsList = Json::array();
    for (const GoodsListPriceData &g : atOne)
        for (const GoodsListPriceDataPriceList &p : g.priceList.get())
            goodsList.push_back(Json{{"goods_id", g.id.get()}, {"spec_id", p.specId.get()}, {"price", 3.5},
                                     {"level_price", p.levelPrice.get()}, {"price_level_id", 1}});
    const auto saved = QCoro::waitFor(apiRequest<Json>(
        Method::POST, QStringLiteral("mina/share/save"), Json::object(),
        Json{{"share_type", 2}, {"owner_id", 1}, {"scene_id", scene}, {"tips", "新品"}, {"goods_list", goodsList},
             {"code_image", "mall/1/x.png"}}));
    ASSERT_TRUE(saved.ok) << saved.msg.value_or(QString()).toStdString();

    // Asks by scene and leaves out the level, so the prices have to come from what was saved.
    const QList<GoodsListPriceData> again = prices(Json{{"id_list", "1,2"}, {"scene_id", scene}});
    ASSERT_EQ(again.size(), 2);
    for (const GoodsListPriceData &g : again) {
        // The saved price must show both on the goods and on each of its specs. 3.5 has an exact
        // binary form, so plain equality is enough.
        EXPECT_EQ(g.price, 3.5);
        for (const GoodsListPriceDataPriceList &p : g.priceList.get())
            EXPECT_EQ(p.price.get(), 3.5);
    }
    // Does not go through prices(), which would report the expected refusal as a failure. The
    // offset of 1000 leads well past the one scene made here.
    const auto unknown = QCoro::waitFor(apiRequest<GoodsListPriceEntity>(
        Method::GET, QStringLiteral("mina/share/price"), Json{{"id_list", "1"}, {"scene_id", scene + 1000}}));
    EXPECT_FALSE(unknown.ok) << "an unknown scene is refused";
}

// The code of a mini-program page is stored under a name of its own per page path, as a readable
// code of that path; a salesperson sent with it must be one of the firm's.
TEST_F(DemoShareTest, APageCodeIsStoredPerPathAndNamesAKnownSalesperson)
{
    // Creates the salesperson first, so that the test has an id the firm really knows.
    const std::optional<OwnerData> owner = QCoro::waitFor(OwnerModel::saveOwnerInfo(QStringLiteral("小周"), {}));
    ASSERT_TRUE(owner && owner->id);
    const QString plain = QStringLiteral("pages/home/index?firmId=1&server=cn");
    // Differs from the plain path only in the added ownerId, which must be enough to give the code
    // a name of its own.
    const QString credited = plain + QStringLiteral("&ownerId=%1").arg(*owner->id);

    const std::optional<QString> first = QCoro::waitFor(CommonModel::buildPageAcCode(plain));
    const std::optional<QString> second = QCoro::waitFor(CommonModel::buildPageAcCode(credited, *owner->id));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->startsWith(QStringLiteral("mall/"))) << first->toStdString();
    for (const auto &[name, path] : {std::pair{*first, plain}, std::pair{*second, credited}}) {
        // Reads the stored picture straight from the table, so what is checked is the object kept
        // under the returned name.
        const QByteArray bytes =
            db().scalar(QStringLiteral("SELECT bytes FROM mall_object WHERE name = ?"), {name}).toByteArray();
        const QImage grey = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_Grayscale8);
        // Covers a missing object and unreadable bytes alike: fromData() then gives a null image,
        // which stays null through the conversion.
        ASSERT_FALSE(grey.isNull()) << name.toStdString();
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine()));
        EXPECT_EQ(QString::fromStdWString(
                      ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)).text()),
                  path);
    }
    // Asked again, the same path keeps its name.
    EXPECT_EQ(QCoro::waitFor(CommonModel::buildPageAcCode(plain)), first);

    // The plain path was accepted twice above, so only the unknown id can be the reason for this
    // refusal.
    EXPECT_FALSE(QCoro::waitFor(CommonModel::buildPageAcCode(plain, *owner->id + 1000)).has_value())
        << "an unknown salesperson is refused";
}
