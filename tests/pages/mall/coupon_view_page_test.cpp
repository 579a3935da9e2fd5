/*
 * Checks the coupon widget's editor: which swatch it frames, whether it shows the preview, and the
 * body it sends by POST for a new widget or by PUT for one with a home row. Two tests open the
 * page through the shop editor fixture and save with Alt+S; the last one runs the phone layout and
 * taps the swatch, the switch and the save button. Colour styles count from 1 and swatches from 0,
 * so style 3 belongs to swatch 2.
 */
#include "pages/mall/widgets/coupon_view_page.h"

#include "shop_editor_fixture.h"
#include "util/qstring_print.h"
#include "widgets/picture_test_support.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

namespace {

const QString kPath = QStringLiteral("mall/coupon/widget_info");

// A failed parse is recorded as a test failure and gives a default entity, so the result is not
// dereferenced.
MallCouponEntity couponsOf(Json widget)
{
    auto read = MallCouponEntity::fromJson(widget);
    EXPECT_TRUE(read.ok());
    return read.ok() ? *read : MallCouponEntity{};
}

// "show_all" is left out on purpose of the data: reading it must give a switch that is on. Style 3
// frames a swatch other than the first.
Json storedWidget()
{
    return Json{{"color_style", 3},
                {"data", Json::array({Json{{"id", 5}, {"name", "满100减10"}, {"reach", 100}, {"reduce", 10}}})}};
}

// Which swatch is framed, from the widgets shown.
int framedSwatch(const QList<QWidget *> &chosen)
{
    // No framed swatch, or several at once, gives -1, which matches no expected index.
    return chosen.size() == 1 ? chosen.first()->property("swatch").toInt() : -1;
}

class CouponViewPageTest : public ShopEditorFixture
{
protected:
    // Both methods succeed by default; a test that wants a refusal registers its own reply
    // afterwards.
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        server.onJson("POST", kPath, Json{{"retCode", 0}, {"msg", "ok"}});
        server.onJson("PUT", kPath, Json{{"retCode", 0}, {"msg", "ok"}});
    }
};

TEST_F(CouponViewPageTest, NewWidgetStartsOnTheFirstSwatchAndSendsNoCoupons)
{
    MallCouponEntity fresh;
    fresh.colorStyle = 1;
    auto *page = openScreen(new CouponViewPage(fresh, std::nullopt));
    settle();
    EXPECT_EQ(framedSwatch(shown<QWidget>(QStringLiteral("couponSwatchChosen"))), 0);
    // Without coupons there is nothing to preview.
    EXPECT_EQ(visible(QStringLiteral("couponPreview")), nullptr);
    EXPECT_TRUE(visible<ItemSwitch>(QStringLiteral("couponShowAll"))->fswitch()->value());

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    EXPECT_TRUE(toastShown(QStringLiteral("保存成功！")));
    ASSERT_EQ(server.bodiesTo(QStringLiteral("POST"), kPath).size(), 1);
    // The dumped texts are compared, so the key order counts too. The missing coupons go out as
    // null, not as an empty array.
    EXPECT_EQ(server.bodiesTo(QStringLiteral("POST"), kPath).first().dump(),
              (Json{{"home_id", nullptr}, {"coupon", {{"color_style", 1}, {"data", nullptr}, {"show_all", true}}}}).dump());
}

TEST_F(CouponViewPageTest, RefusedSaveKeepsThePageOpen)
{
    // The row passed below makes the save a PUT, so this is the reply it meets.
    server.onJson("PUT", kPath, Json{{"retCode", -1}, {"msg", "组件不存在"}});
    MallHomeData row;
    row.id = 12;
    auto *page = openScreen(new CouponViewPage(couponsOf(storedWidget()), row));
    settle();
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("组件不存在")));
    // Lets a close that might follow the toast take place before the page is checked to be still
    // open.
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(top(), page);
}

// The phone layout, tapped with the mouse.
class CouponViewPhoneTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.onJson("PUT", kPath, Json{{"retCode", 0}, {"msg", "ok"}});
    }
};

TEST_F(CouponViewPhoneTest, StoredWidgetFramesItsSwatchAndSavesTheChoiceByPut)
{
    // Stored without "show_all": every coupon is shown.
    MallHomeData row;
    row.id = 12;
    row.typeId = 12;
    // The optional tells a page still open from one that has returned, whatever value it returned.
    // Shared ownership keeps the target alive for the coroutine even if an ASSERT ends the test
    // early.
    auto closed = std::make_shared<std::optional<QVariant>>();
    // The lambda captures nothing: its parameters are copied into the coroutine frame and so last
    // across the co_await.
    auto run = [](MallCouponEntity coupons, MallHomeData r, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to(new CouponViewPage(std::move(coupons), r));
    };
    run(couponsOf(storedWidget()), row, closed);
    CouponViewPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CouponViewPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(framedSwatch(shown<QWidget>(QStringLiteral("couponSwatchChosen"))), 2);
    EXPECT_NE(visible(QStringLiteral("couponPreview")), nullptr);
    auto *showAll = visible<ItemSwitch>(QStringLiteral("couponShowAll"));
    ASSERT_NE(showAll, nullptr);
    EXPECT_TRUE(showAll->fswitch()->value());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    saveShot(*root(), QStringLiteral("coupon_view_page_phone"));

    // The first swatch, and only the usable coupons.
    const auto swatches = shown<QWidget>(QStringLiteral("couponSwatch"));
    ASSERT_EQ(swatches.size(), 2);
    // Moves the frame from swatch 2 to swatch 0, which is saved as style 1.
    click(swatches.first());
    EXPECT_EVENTUALLY(framedSwatch(shown<QWidget>(QStringLiteral("couponSwatchChosen"))) == 0);
    click(visible<ItemSwitch>(QStringLiteral("couponShowAll"))->fswitch());
    EXPECT_EVENTUALLY(!visible<ItemSwitch>(QStringLiteral("couponShowAll"))->fswitch()->value());

    click(visible(QStringLiteral("couponSave")));
    EXPECT_EVENTUALLY(closed->has_value());
    EXPECT_EQ(**closed, QVariant(true));
    ASSERT_EQ(server.bodiesTo(QStringLiteral("PUT"), kPath).size(), 1);
    const Json body = server.bodiesTo(QStringLiteral("PUT"), kPath).first();
    EXPECT_EQ(body["home_id"], 12);
    EXPECT_EQ(body["coupon"]["color_style"], 1);
    EXPECT_EQ(body["coupon"]["show_all"], false);
    // Turning the switch off changes "show_all" alone; the stored coupon is still sent.
    ASSERT_EQ(body["coupon"]["data"].size(), 1u);
    EXPECT_EQ(body["coupon"]["data"][0]["id"], 5);
}

} // namespace
