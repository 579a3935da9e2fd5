#include "pages/mall/mall_desktop_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "pages/base/customer/wx_customer_apply_page.h"
#include "pages/mall/goods_shelves_page.h"
#include "pages/mall/mall_share.h"
#include "pages/mall/taking_wechat.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/mall/multi_select_goods_page.h"
#include "platform/wechat.h"
#include "services/image_utils.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

const QString kShareCrop = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");

} // namespace

// The dashboard pushed on the phone layout against the stand-in: `totals` and `shop` are what
// "mall/desktop/info" and "mall/shop/info" answer as "data".
class MallDesktopPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::data.firmId = 88;
        Firm::data.ownerId = 5;
        Firm::data.firmName = QStringLiteral("好店");
        server.on("GET", "mall/desktop/info",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(totals)); });
        server.on("GET", "mall/shop/info",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(shop)); });
        m_theme = currentTheme();
    }

    void TearDown() override
    {
        WeChat::setForTest(nullptr);
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        PhoneScreenFixture::TearDown();
        Firm::mallConfig.reset();
        Firm::moduleList = ModuleMap();
        setCurrentTheme(m_theme);
    }

    // Opens the page and waits for both answers and the redraw they cause.
    MallDesktopPage *openPage()
    {
        const int loads = desktopLoads();
        (void)Routes::inst().to(new MallDesktopPage);
        MallDesktopPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<MallDesktopPage *>(phoneTop())) && page->totals().has_value() &&
                          desktopLoads() == loads + 1 && shopLoads() >= 1 && settled(page));
        return page;
    }

    // The shop's record arrived, when the stand-in has one (none changes nothing).
    bool settled(MallDesktopPage *page) const { return shop.is_null() || page->shopInfo().has_value(); }

    QString text(const char *name) const
    {
        auto *label = visible<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // The badges drawn over the buttons of the names.
    QStringList badged(const QStringList &names) const
    {
        QStringList out;
        for (const QString &name : names)
            if (QWidget *button = visible(name))
                if (QWidget *badge = button->parentWidget()->findChild<QWidget *>(QStringLiteral("mallDeskBadge"));
                    badge && badge->isVisible())
                    out << name;
        return out;
    }

    int desktopLoads() const { return int(server.requestsTo(QStringLiteral("mall/desktop/info")).size()); }
    int shopLoads() const { return int(server.requestsTo(QStringLiteral("mall/shop/info")).size()); }

    Json totals = nullptr;
    Json shop = nullptr;

private:
    ThemeData m_theme;
};

// Without figures the card counts 0 and an amount of 0, no button has a badge and the pills and
// the new-goods lines keep their words around an empty number; with no shop the head shows the
// system's name. A module missing from the firm's list leaves an empty place of the tile's height.
TEST_F(MallDesktopPageTest, WithoutFiguresTheCardCountsZeroAndTheNumbersStayEmpty)
{
    ModuleData design;
    design.id = 707;
    design.name = QStringLiteral("首页设计");
    design.power = true;
    Firm::moduleList.insert(707, design);
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    shot(QStringLiteral("h1-mall-desk-empty"));

    EXPECT_EQ(text("mallDeskSumCount"), QStringLiteral("合计 0 笔"));
    EXPECT_EQ(text("mallDeskSumPay"), QStringLiteral("付款 0 笔"));
    EXPECT_EQ(text("mallDeskSumTotal"), QStringLiteral("金额 ") + roundToCurrency(0.0));
    EXPECT_EQ(text("mallDeskGoodsCount"), QStringLiteral("近30日上新  款"));
    EXPECT_EQ(text("mallDeskGoodsTrade"), QStringLiteral("成交  款, 金额 "));
    const QStringList buttons{"mallDeskAudit", "mallDeskNeedPay", "mallDeskNeedSend", "mallDeskAllBills"};
    EXPECT_TRUE(badged(buttons + QStringList{"mallDeskRegister"}).isEmpty());
    const auto pill = [this](const char *name) {
        auto *button = visible<ExIconButton>(QString::fromLatin1(name));
        return button ? qobject_cast<QLabel *>(button->textWidget())->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(pill("mallDeskVisitors"), QStringLiteral("访客\n人"));
    EXPECT_EQ(pill("mallDeskRegister"), QStringLiteral("注册\n人"));
    EXPECT_EQ(pill("mallDeskTrade"), QStringLiteral("成交\n人"));
    EXPECT_EQ(text("mallDeskShopName"), QStringLiteral("澄汇通"));

    QList<ModuleIcon *> tiles;
    for (ModuleIcon *tile : page->findChildren<ModuleIcon *>())
        if (tile->isVisible())
            tiles << tile;
    ASSERT_EQ(tiles.size(), 12); // 707 to 716 without 710 to 713 counted twice: 3 + 4 + 1 + 4
    int shown = 0;
    for (ModuleIcon *tile : tiles) {
        EXPECT_EQ(tile->height(), ModuleIcon::kHeight);
        shown += tile->button() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

// A badge from a count of 1; "new_cust_in" 1 puts the applications with their badge in the
// registrations' place, any other value (or no shop settings) the registrations.
TEST_F(MallDesktopPageTest, BadgesFromOneAndTheApplyPillOnlyWhenVisitorsMustApply)
{
    totals = Json{{"sum_count", 7},    {"sum_pay", 5},        {"sum_total", 1234.5},    {"sum_need_audit", 2},
                  {"sum_need_pay", 0}, {"visitor_count", 11}, {"visitor_apply", 3},     {"register_count", 4},
                  {"trade_count", 2},  {"goods_count", 6},    {"goods_trade_count", 1}, {"goods_total", 88}};
    struct Case
    {
        std::optional<qint64> newCustIn; // none: no shop settings loaded
        bool apply;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.newCustIn.value_or(-1));
        Firm::mallConfig.reset();
        if (c.newCustIn) {
            Result<FirmDataMallConfig> config = FirmDataMallConfig::fromJson(
                Json{{"freight_type", 0}, {"new_cust_in", *c.newCustIn}, {"new_cust_price_level", 0}});
            ASSERT_TRUE(config) << config.error().message.toStdString();
            Firm::mallConfig = std::move(config).value();
        }
        MallDesktopPage *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(text("mallDeskSumCount"), QStringLiteral("合计 7 笔"));
        EXPECT_EQ(text("mallDeskSumPay"), QStringLiteral("付款 5 笔"));
        EXPECT_EQ(text("mallDeskSumTotal"), QStringLiteral("金额 ") + roundToCurrency(1234.5));
        EXPECT_EQ(text("mallDeskGoodsCount"), QStringLiteral("近30日上新 6 款"));
        EXPECT_EQ(text("mallDeskGoodsTrade"), QStringLiteral("成交 1 款, 金额 ") + roundToCurrency(88.0));
        EXPECT_EQ(visible(QStringLiteral("mallDeskApply")) != nullptr, c.apply);
        EXPECT_EQ(visible(QStringLiteral("mallDeskRegister")) != nullptr, !c.apply);
        const QStringList expected =
            c.apply ? QStringList{"mallDeskAudit", "mallDeskApply"} : QStringList{"mallDeskAudit"};
        EXPECT_EQ(badged({"mallDeskAudit", "mallDeskNeedPay", "mallDeskNeedSend", "mallDeskAllBills", "mallDeskApply",
                          "mallDeskRegister", "mallDeskVisitors", "mallDeskTrade"}),
                  expected);
        if (c.apply) {
            auto *button = visible<ExIconButton>(QStringLiteral("mallDeskApply"));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(qobject_cast<QLabel *>(button->textWidget())->text(), QStringLiteral("申请加入\n3人"));
            shot(QStringLiteral("h1-mall-desk-figures"));
        }
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

// An order button asks its route by name with its arguments and reloads the figures once that
// screen closes; the real table has no such screen, so the user is told and the figures reload at
// once.
TEST_F(MallDesktopPageTest, AnOrderButtonAsksItsRouteAndReloadsAfterwards)
{
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    click(visible(QStringLiteral("mallDeskNeedPay")));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("模块没有找到或不支持在此处使用")) && desktopLoads() == 2);
    EXPECT_EQ(phoneTop(), page);

    QList<QVariant> asked;
    QList<RouteEntry> table = appRouteTable();
    table << RouteEntry{QStringLiteral("/MallBillListPage"),
                        [&asked](QWidget *, const QVariant &arguments) -> QWidget * {
                            asked << arguments;
                            auto *screen = new QLabel(QStringLiteral("orders"));
                            screen->setObjectName(QStringLiteral("ordersStandIn"));
                            return screen;
                        }};
    Routes::setRoutes(table);
    struct Case
    {
        const char *button;
        QVariant arguments;
    };
    const Case cases[] = {{"mallDeskAudit", QVariantMap{{"state", 0}}},
                          {"mallDeskNeedPay", QVariantMap{{"state", 3}}},
                          {"mallDeskNeedSend", QVariantMap{{"state", 1}}},
                          {"mallDeskAllBills", QVariant()}};
    int loads = desktopLoads();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        asked.clear();
        EXPECT_EVENTUALLY(visible(QString::fromLatin1(c.button)) != nullptr);
        click(visible(QString::fromLatin1(c.button)));
        EXPECT_EVENTUALLY(phoneTop() && phoneTop()->objectName() == QStringLiteral("ordersStandIn"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], c.arguments);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(desktopLoads(), loads);
        PageRoutes::inst().back();
        ++loads;
        EXPECT_EVENTUALLY(phoneTop() == page && desktopLoads() == loads);
    }
}

// The pills open the visitor queue; the picture opens the shop's information, which reloads the
// shop when it was saved.
TEST_F(MallDesktopPageTest, VisitorsPillAndShopPictureOpenTheirScreens)
{
    shop = Json{{"name", "小店"}, {"shop_image", "mall/88/a.png"}};
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text("mallDeskShopName"), QStringLiteral("小店"));
    EXPECT_EQ(page->shopImg().path, QStringLiteral("mall/88/a.png"));
    EXPECT_EQ(page->shopImg().source, ImgSource::net);

    server.onJson("GET", "mina/apply/list", ok(Json::array()));
    click(visible(QStringLiteral("mallDeskVisitors")));
    EXPECT_EVENTUALLY(qobject_cast<WxCustomerApplyPage *>(phoneTop()) != nullptr);
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page);

    click(visible(QStringLiteral("mallDeskShopPicture")));
    EXPECT_EVENTUALLY(qobject_cast<MallShopInfoPage *>(phoneTop()) != nullptr);
    shop = Json{{"name", "新店名"}, {"shop_image", "mall/88/b.png"}};
    // Only a reload of the dashboard's own shows the new name.
    PageRoutes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(phoneTop() == page && text("mallDeskShopName") == QStringLiteral("新店名"));
    EXPECT_EQ(page->shopImg().path, QStringLiteral("mall/88/b.png"));
}

// A shop without a picture asks first: "直接分享" shares with the service's picture, "去设置" opens
// the shop's information and a dismissed question shares nothing. A picture without a name shares
// at once under the firm's name.
TEST_F(MallDesktopPageTest, SharingAsksForAPictureAndNamesTheCard)
{
    const QString defaultPicture =
        ServerArea::currArea().picRoot() + QStringLiteral("/sys/share/mall_share.jpg") + kShareCrop;
    struct Case
    {
        const char *name;
        Json shop;
        const char *answer; // the question's button; "" dismisses it; none: no question
        bool shared;
        QString title;
        QString picture;
    };
    const Case cases[] = {
        {"direct", Json{{"name", "小店"}}, "cancelButton", true, QStringLiteral("小店"), defaultPicture},
        {"dismissed", Json{{"name", "小店"}, {"shop_image", ""}}, "", false, {}, {}},
        {"to settings", nullptr, "confirmButton", false, {}, {}},
        {"picture, no name", Json{{"shop_image", "mall/88/s.png"}}, nullptr, true, QStringLiteral("好店在线商城"),
         ImageUtils::imageUrl(QStringLiteral("mall/88/s.png"), kShareCrop)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TakingWeChat wechat;
        WeChat::setForTest(&wechat);
        shop = c.shop;
        MallDesktopPage *page = openPage();
        ASSERT_NE(page, nullptr);
        click(visible(QStringLiteral("mallDeskShare")));
        if (c.answer) {
            EXPECT_EVENTUALLY(visible(QStringLiteral("mallDeskShareAsk")) != nullptr);
            EXPECT_EQ(text("mallDeskShareAskTitle"), QStringLiteral("提示"));
            EXPECT_EQ(text("mallDeskShareAskText"), QStringLiteral("你还没有设置你分享商城展示的店铺图片和店铺名称"));
            if (QString::fromLatin1(c.answer) == QStringLiteral("cancelButton")) {
                shot(QStringLiteral("h1-mall-desk-share-ask"));
            }
            if (*c.answer)
                click(visible(QString::fromLatin1(c.answer)));
            else
                for (auto *route : DialogRoute::openRoutes())
                    route->close();
            EXPECT_EVENTUALLY(visible(QStringLiteral("mallDeskShareAsk")) == nullptr);
        }
        if (c.shared) {
            EXPECT_EVENTUALLY(wechat.cards.size() == 1);
            ASSERT_EQ(wechat.cards.size(), 1);
            const WeChatMiniProgramCard &card = wechat.cards[0];
            EXPECT_EQ(card.title, c.title);
            EXPECT_EQ(card.description, QStringLiteral("点击查看详情"));
            EXPECT_EQ(card.path, mallHomePagePath() + QStringLiteral("&ownerId=5"));
            EXPECT_EQ(card.thumbUrl, c.picture);
            EXPECT_EQ(card.hdImageUrl, c.picture);
            EXPECT_EQ(card.userName, DeployConfig::current().miniProgramUserName);
        } else if (QString::fromLatin1(c.answer) == QStringLiteral("confirmButton")) {
            EXPECT_EVENTUALLY(qobject_cast<MallShopInfoPage *>(phoneTop()) != nullptr);
            PageRoutes::inst().back();
            EXPECT_EVENTUALLY(phoneTop() == page);
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(wechat.cards.size(), c.shared ? 1 : 0);
        WeChat::setForTest(nullptr);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

// Without WeChat (as on Linux) the share tells the user.
TEST_F(MallDesktopPageTest, SharingWithoutWeChatTellsTheUser)
{
    shop = Json{{"name", "小店"}, {"shop_image", "mall/88/s.png"}};
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    click(visible(QStringLiteral("mallDeskShare")));
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("分享微信失败，请确认微信已安装或已打开")));
}

// The figures in the dark theme, for a look.
TEST_F(MallDesktopPageTest, DarkThemeShot)
{
    setCurrentTheme(
        ThemeData::build(true, currentTheme().primary, currentTheme().deepPrimary, currentTheme().lightPrimary));
    totals = Json{{"sum_count", 3}, {"sum_pay", 2}, {"sum_total", 99.5}, {"sum_need_send", 1}};
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text("mallDeskSumCount"), QStringLiteral("合计 3 笔"));
    EXPECT_EQ(badged({"mallDeskAudit", "mallDeskNeedPay", "mallDeskNeedSend"}), QStringList{"mallDeskNeedSend"});
    shot(QStringLiteral("h1-mall-desk-dark"));
}

// A refused reload tells the user and keeps the figures shown; an empty shop answer keeps the shop.
TEST_F(MallDesktopPageTest, AFailedReloadKeepsWhatIsShown)
{
    totals = Json{{"sum_count", 4}, {"sum_need_audit", 1}};
    shop = Json{{"name", "小店"}};
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    server.onJson("GET", "mall/desktop/info", Json{{"retCode", -1}, {"msg", "忙"}});
    server.onJson("GET", "mall/shop/info", ok(nullptr));
    const int shops = shopLoads();
    page->loadData(); // not awaited
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("忙")) && shopLoads() == shops + 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(text("mallDeskSumCount"), QStringLiteral("合计 4 笔"));
    EXPECT_EQ(badged({"mallDeskAudit"}), QStringList{"mallDeskAudit"});
    EXPECT_EQ(text("mallDeskShopName"), QStringLiteral("小店"));
}

// The shop's customers and goods lists are no screens of this program: their buttons tell the user
// so and the dashboard stays.
TEST_F(MallDesktopPageTest, CustomerAndGoodsListsAreNotFoundHere)
{
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    int toasts = 0;
    for (const char *name : {"mallDeskRegister", "mallDeskTrade", "mallDeskGoodsList"}) {
        SCOPED_TRACE(name);
        click(visible(QString::fromLatin1(name)));
        ++toasts;
        EXPECT_EVENTUALLY(toastTexts().count(QStringLiteral("模块没有找到或不支持在此处使用")) == toasts);
        EXPECT_EQ(phoneTop(), page);
    }
}

// The add button picks goods and shelves them; only a shelving that was saved reloads the figures,
// and a pull past the start reloads them too.
TEST_F(MallDesktopPageTest, ShelvingNewGoodsAndAPullReloadTheFigures)
{
    MallDesktopPage *page = openPage();
    ASSERT_NE(page, nullptr);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        const int loads = desktopLoads();
        click(visible(QStringLiteral("mallDeskAddGoods")));
        EXPECT_EVENTUALLY(qobject_cast<MultiSelectGoodsPage *>(phoneTop()) != nullptr);
        PageRoutes::inst().back(QVariant::fromValue(QList<qint64>{7, 8}));
        EXPECT_EVENTUALLY(qobject_cast<GoodsShelvesPage *>(phoneTop()) != nullptr);
        PageRoutes::inst().back(saved ? QVariant(true) : QVariant());
        EXPECT_EVENTUALLY(phoneTop() == page);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EVENTUALLY(desktopLoads() == loads + (saved ? 1 : 0));
    }
    const int loads = desktopLoads();
    auto *scroll = visible<MousePanScroll>(QStringLiteral("mallDeskScroll"));
    ASSERT_NE(scroll, nullptr);
    Q_EMIT scroll->pulledPastStart(currentTheme().page.pullThreshold - 1);
    Q_EMIT scroll->pulledPastStart(currentTheme().page.pullThreshold);
    EXPECT_EVENTUALLY(desktopLoads() == loads + 1);
}
