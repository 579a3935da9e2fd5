#include "pages/mall/mall_goods_design_page.h"

#include "pages/route_screen_fixture.h"
#include "util/firm_config_scope.h"
#include "widgets/picture_test_support.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

const QString kPath = QStringLiteral("mall/widget/goods");
const QString kQuestion = QStringLiteral("保存后，小程序商城所有涉及商品的显示都将按此配置进行控制，确认继续吗?");

Json answerWith(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// A design the server kept, without "show_stock".
Json storedDesign()
{
    // Holds both forms of unset: "show_stock" is absent and "show_description" is null. Both are
    // expected to show as on and to be sent back as null.
    return Json{{"firm_id", 42},         {"show_attr", false},   {"show_comment", true},
                {"show_name", true},     {"show_photos", false}, {"show_price", true},
                {"show_promote", false}, {"show_swiper", true},  {"show_description", nullptr}};
}

// The body a save sends for a design: every key in the record's order, unset ones null.
Json sentBody(Json design)
{
    // Fills gaps with null: storedDesign() gives "show_stock": null, and an empty object gives ten
    // nulls, "firm_id" among them. A key the page starts sending must be added to this list, or
    // the text comparisons fail.
    Json record = Json::object();
    for (const char *key : {"firm_id", "show_attr", "show_comment", "show_name", "show_photos", "show_price",
                            "show_promote", "show_stock", "show_swiper", "show_description"})
        record[key] = design.contains(key) ? design[key] : Json(nullptr);
    return Json{{"goods_widget", record}};
}

} // namespace

// The goods page design over a desktop window against the stand-in; saves are accepted unless a
// test says otherwise.
class MallGoodsDesignPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        server.onJson("POST", kPath, answerWith(nullptr));
    }

    MallGoodsDesignPage *openPage()
    {
        // loaded() has to turn true after a refused or empty load too, since those cases open the
        // page through here.
        auto *page = open<MallGoodsDesignPage>({}, [](MallGoodsDesignPage *p) { return p->loaded(); });
        settle();
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Each switch as the page shows it, by key.
    static std::map<std::string, bool> shownSwitches(MallGoodsDesignPage *page)
    {
        // The map sorts by key, so comparisons do not depend on the order of switchKeys(). A
        // missing row fails the expectation and is left out of the result rather than
        // dereferenced.
        std::map<std::string, bool> out;
        for (const QString &key : MallGoodsDesignPage::switchKeys()) {
            ItemSwitch *row = page->switchOf(key);
            EXPECT_NE(row, nullptr) << key.toStdString();
            if (row)
                out[key.toStdString()] = row->fswitch()->value();
        }
        return out;
    }

    // Taps the switch of key with the mouse and waits for its new value.
    void tap(MallGoodsDesignPage *page, const QString &key)
    {
        ItemSwitch *row = page->switchOf(key);
        ASSERT_NE(row, nullptr);
        const bool before = row->fswitch()->value();
        click(row->fswitch());
        // Looks the switch up again at each poll instead of using row, so a redraw that replaces
        // the row does no harm. Comparing with the value read before the click makes it work in
        // both directions.
        EXPECT_EVENTUALLY(page->switchOf(key) && page->switchOf(key)->fswitch()->value() != before);
    }

    void save(bool confirm)
    {
        ui->answerConfirm(confirm);
        QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier);
    }
    // Accumulates over the whole test in sending order, so a count includes refused saves and
    // first() is the oldest.
    QList<Json> saves() const { return server.bodiesTo(QStringLiteral("POST"), kPath); }
};

TEST_F(MallGoodsDesignPageTest, UnsetSwitchShowsOnAndIsSentBackUnsetAfterTheQuestion)
{
    server.onJson("GET", kPath, answerWith(storedDesign()));
    MallGoodsDesignPage *page = openPage();
    const std::map<std::string, bool> expected{
        {"show_attr", false},   {"show_comment", true}, {"show_name", true},
        {"show_photos", false}, {"show_price", true},   {"show_promote", false},
        {"show_stock", true},   {"show_swiper", true},  {"show_description", true}};
    EXPECT_EQ(shownSwitches(page), expected);
    // The switch shows on, yet the record keeps no value: showing the default must not write it,
    // or the save would send true instead of null.
    EXPECT_FALSE(page->record().showStock.has_value());

    // Anything but yes sends nothing and keeps the page.
    save(false);
    settle();
    EXPECT_EQ(ui->confirms, QStringList{kQuestion});
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_EQ(top(), page);

    save(true);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first().dump(), sentBody(storedDesign()).dump());
    // No query beside the signature's.
    EXPECT_TRUE(items(sent("POST", "mall/widget/goods").first()).isEmpty());
}

TEST_F(MallGoodsDesignPageTest, SwitchTurnedOffAndOnIsSentTrueAndARefusedSaveKeepsThePage)
{
    server.onJson("GET", kPath, answerWith(storedDesign()));
    MallGoodsDesignPage *page = openPage();
    // The unset switch shows on, so the first tap stores false and the second an explicit true,
    // which is then sent as true and no longer as null.
    tap(page, QStringLiteral("show_stock"));
    // An empty optional does not equal false, so this tells switched off from unset.
    EXPECT_EQ(page->record().showStock, false);
    tap(page, QStringLiteral("show_stock"));
    tap(page, QStringLiteral("show_attr"));

    server.onJson("POST", kPath, Json{{"retCode", -1}, {"msg", "配置有误"}});
    save(true);
    EXPECT_EVENTUALLY(saves().size() == 1);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("配置有误")));
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(top(), page);
    Json changed = storedDesign();
    changed["show_stock"] = true;
    changed["show_attr"] = true;
    EXPECT_EQ(saves().first().dump(), sentBody(changed).dump());
    EXPECT_EQ(shownSwitches(page).at("show_attr"), true);

    // Saves the same page again without touching it; an equal second body shows that the refusal
    // lost none of the edits.
    server.onJson("POST", kPath, answerWith(nullptr));
    save(true);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(saves().last().dump(), sentBody(changed).dump());
}

TEST_F(MallGoodsDesignPageTest, FailedOrEmptyLoadShowsEverySwitchOnAndSendsThemUnset)
{
    const Json answers[] = {Json{{"retCode", -1}, {"msg", "读取失败"}}, answerWith(nullptr)};
    for (const Json &answer : answers) {
        SCOPED_TRACE(answer.dump());
        server.onJson("GET", kPath, answer);
        const qsizetype before = saves().size();
        MallGoodsDesignPage *page = openPage();
        for (const auto &[key, on] : shownSwitches(page))
            EXPECT_TRUE(on) << key;
        save(true);
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_EQ(saves().size(), before + 1);
        EXPECT_EQ(saves().last().dump(), sentBody(Json::object()).dump());
    }
}

TEST_F(MallGoodsDesignPageTest, MockupFollowsTheWidthAndThePriceSampleCarriesTheCurrency)
{
    FirmConfigValues config = numberConfig(0);
    config.currency = QStringLiteral("US$");
    FirmConfigScope firm{config};
    server.onJson("GET", kPath, answerWith(storedDesign()));
    MallGoodsDesignPage *page = openPage();

    ASSERT_NE(page->salePriceSample(), nullptr);
    EXPECT_EQ(page->salePriceSample()->text(), QStringLiteral("US$售价   "));
    EXPECT_EQ(page->formerPriceSample()->text(), QStringLiteral("US$原价 "));
    EXPECT_TRUE(page->salePriceSample()->font().bold());
    EXPECT_TRUE(page->formerPriceSample()->font().strikeOut());
    EXPECT_FALSE(page->salePriceSample()->font().strikeOut());

    // The carousel is 20 narrower than the mock-up, the detail pictures as wide, all square.
    const auto checkSizes = [&](int width) {
        SCOPED_TRACE(width);
        // The caller reads the width once; waiting lets the mock-up be laid out to it before sizes
        // are read. For 400 the carousel must be 380 by 380 and a picture 400 by 400.
        EXPECT_EVENTUALLY(page->mockupWidth() == width);
        settle();
        const auto swipers = shown<QWidget>(QStringLiteral("goodsDesignSwiper"));
        ASSERT_EQ(swipers.size(), 1);
        EXPECT_EQ(swipers.first()->size(), QSize(width - 20, width - 20));
        const auto photos = shown<QWidget>(QStringLiteral("goodsDesignPhoto"));
        // storedDesign() has show_photos and show_attr off, yet three of each part are expected:
        // the mock-up draws them whatever those switches say.
        ASSERT_EQ(photos.size(), 3);
        for (QWidget *photo : photos)
            EXPECT_EQ(photo->size(), QSize(width, width));
        EXPECT_EQ(shown<QWidget>(QStringLiteral("goodsDesignAttr")).size(), 3);
    };
    auto *body = page->findChild<QWidget *>(QStringLiteral("goodsDesignMockup"));
    ASSERT_NE(body, nullptr);
    checkSizes(body->width());
    saveShot(*root(), QStringLiteral("goods_design_desktop"));
    saveShot(*body, QStringLiteral("goods_design_desktop_mockup"));
}

// The phone layout: the page fills a phone's width and the mock-up is laid out to it again after a
// turn; the switches keep what the user set.
class MallGoodsDesignPhoneTest : public PhoneScreenFixture
{
};

TEST_F(MallGoodsDesignPhoneTest, MockupIsLaidOutToThePhoneWidthAndKeepsTheSwitchesAcrossARelayout)
{
    server.onJson("GET", kPath, answerWith(storedDesign()));
    (void)Routes::inst().to<MallGoodsDesignPage>({});
    MallGoodsDesignPage *page = nullptr;
    // Polls from phoneTop() down: the && chain keeps page from being used while null, and the
    // lower bound on the width passes over a layout not yet fitted to the phone.
    EXPECT_EVENTUALLY((page = qobject_cast<MallGoodsDesignPage *>(phoneTop())) && page->loaded() &&
                      page->switchOf(QStringLiteral("show_name")) && page->mockupWidth() > 300);
    ASSERT_NE(page, nullptr);
    auto *body = page->findChild<QWidget *>(QStringLiteral("goodsDesignMockup"));
    ASSERT_NE(body, nullptr);
    // Above 370 here and below 360 after the resize: the two bounds cannot both hold without a new
    // layout.
    EXPECT_EVENTUALLY(page->mockupWidth() == body->width() && body->width() > 370);
    const auto checkSizes = [&](int width) {
        SCOPED_TRACE(width);
        // findChildren does not ask for visibility, so parts left over from an earlier layout
        // would raise the counts.
        const auto swipers = page->findChildren<QWidget *>(QStringLiteral("goodsDesignSwiper"));
        ASSERT_EQ(swipers.size(), 1);
        EXPECT_EQ(swipers.first()->size(), QSize(width - 20, width - 20));
        const auto photos = page->findChildren<QWidget *>(QStringLiteral("goodsDesignPhoto"));
        ASSERT_EQ(photos.size(), 3);
        for (QWidget *photo : photos)
            EXPECT_EQ(photo->size(), QSize(width, width));
    };
    checkSizes(body->width());
    saveShot(*root(), QStringLiteral("goods_design_phone"));
    saveShot(*body, QStringLiteral("goods_design_phone_mockup"));

    ItemSwitch *name = page->switchOf(QStringLiteral("show_name"));
    EXPECT_EVENTUALLY(name->isVisible());
    click(name->fswitch());
    EXPECT_EVENTUALLY(page->record().showName == false);
    root()->resize(360, 760);
    // The navigator is fitted by hand to the new rectangle, so this has to follow the resize.
    PageRoutes::inst().navigatorKey()->setGeometry(root()->rect());
    EXPECT_EVENTUALLY(page->mockupWidth() == body->width() && body->width() < 360);
    checkSizes(body->width());
    // Fetched anew, because the relayout may have replaced the row that name points to.
    ASSERT_NE(page->switchOf(QStringLiteral("show_name")), nullptr);
    EXPECT_FALSE(page->switchOf(QStringLiteral("show_name"))->fswitch()->value());
    EXPECT_TRUE(page->switchOf(QStringLiteral("show_stock"))->fswitch()->value());
}
