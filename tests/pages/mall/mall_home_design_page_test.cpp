#include "pages/mall/mall_home_design_page.h"

#include "forms/goods/goods_list_form.h"
#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "pages/mall/mall_share.h"
#include "pages/mall/taking_wechat.h"
#include "pages/mall/widgets/album_view_page.h"
#include "pages/mall/widgets/swiper_view_page.h"
#include "pages/route_screen_fixture.h"
#include "platform/wechat.h"
#include "services/image_utils.h"
#include "widgets/button/ex_icon_button.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

Json widgetRow(qint64 id, qint64 type, qint64 status = 1, Json widget = Json::object())
{
    return Json{{"id", id},         {"widget_id", id},         {"type_id", type},   {"status", status},
                {"type_name", "栏目"}, {"goods_cols", 2}, {"goods_rows", 1}, {"widget", std::move(widget)}};
}

Json carousel()
{
    return Json{{"id", 7},
                {"style", 0},
                {"ratio", 0.33},
                {"image_list", Json::array({Json{{"image_url", "mall/1/a.png"}}, Json{{"image_url", "mall/1/b.png"}}})}};
}

// Stands in for the toolbar of a row: what the designer gave it, with the widgets it would own.
struct Toolbar
{
    explicit Toolbar(TitleSwitchWidget::Params p) : params(std::move(p)) {}
    ~Toolbar()
    {
        delete params.title;
        delete params.child;
    }
    TitleSwitchWidget::Params params;
};

} // namespace

// The designer over a desktop window against the stand-in: the rows it lists are `rows`; every
// status change, add and share is answered as accepted unless a test says otherwise.
class MallHomeDesignPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        Firm::data.firmId = 88;
        Firm::data.ownerId = 5;
        Firm::data.firmName = QStringLiteral("好店");
        server.onJson("GET", "mall/shop/info", ok(Json{{"name", ""}, {"shop_image", "mall/88/shop.png"}}));
        server.on("GET", "mall/widget/list", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(ok(rows));
        });
        server.onJson("PUT", "mall/widget/status", ok());
        server.onJson("POST", "mall/search/info", ok());
        server.onJson("POST", "mall/shop/add_widget", ok());
        server.onJson("DELETE", "other/cos/delete", ok());
        server.onJson("POST", "mina/share/page", ok("mall/88/page.png"));
    }

    void TearDown() override
    {
        while (Routes::inst().back())
            QApplication::processEvents();
        RouteScreenFixture::TearDown();
    }

    MallHomeDesignPage *openDesigner()
    {
        MallHomeDesignPage *page = openScreen(new MallHomeDesignPage);
        // The shop's record arrives beside the list and redraws the page.
        EXPECT_EVENTUALLY(page && !page->loading && listLoads() == 1 && page->rowWidgets().size() == qsizetype(rows.size()) &&
                          page->shopImg().path == QStringLiteral("mall/88/shop.png") &&
                          visible(QStringLiteral("mallHomeAddMore")) && visible(QStringLiteral("mallHomeShare")));
        return page;
    }

    int listLoads() const { return int(server.requestsTo(QStringLiteral("mall/widget/list")).size()); }
    QList<Json> statusBodies() const { return server.bodiesTo(QStringLiteral("PUT"), QStringLiteral("mall/widget/status")); }

    Json rows = Json::array();
};

// No row or one row show the hint under the list; two rows show the shelving link instead. The
// dashed add box is there either way.
TEST_F(MallHomeDesignPageTest, TheFooterHintsUntilThereAreTwoRows)
{
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back(widgetRow(i + 1, 1));
        server.clearRequests();
        MallHomeDesignPage *page = openDesigner();
        ASSERT_NE(page, nullptr);
        auto *hint = visible<QLabel>(QStringLiteral("mallHomeHint"));
        EXPECT_EQ(hint != nullptr, count <= 1);
        if (hint)
            EXPECT_EQ(hint->text(), QStringLiteral("你的商城首页太简单，还需增加栏目"));
        EXPECT_EQ(visible(QStringLiteral("mallHomeShelving")) != nullptr, count == 2);
        EXPECT_NE(visible(QStringLiteral("mallHomeAddMore")), nullptr);
        EXPECT_EQ(page->emptyPicture(), nullptr);
        if (count == 2)
            shot(QStringLiteral("h5-mall-home-two-rows"));
        Routes::inst().back();
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != page);
    }
}

// With two rows the link under the list leaves the designer for the shop's goods list, a new
// work-area tab.
TEST_F(MallHomeDesignPageTest, TheShelvingLinkOpensTheShopsGoodsList)
{
    ModuleData goods;
    goods.id = 702;
    goods.name = QStringLiteral("商城货品");
    goods.formNames = QStringLiteral("GoodsListForm");
    goods.formArguments = Json{{"mall", 1}};
    goods.power = true;
    goods.namedRoutes = false;
    Firm::moduleList.insert(702, goods);
    rows = Json::array({widgetRow(1, 1), widgetRow(2, 5)});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    const int tabs = FormRoutes::formTabController().count();
    QWidget *link = nullptr;
    EXPECT_EVENTUALLY((link = visible(QStringLiteral("mallHomeShelving"))) != nullptr);
    click(link);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EVENTUALLY(FormRoutes::formTabController().count() == tabs + 1) << toastTexts().join(u',').toStdString();
    auto *form = qobject_cast<GoodsListForm *>(FormRoutes::formTabController().tabs().last().content.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->mall(), 1);
    // The tab's own requests end before the test does.
    EXPECT_EVENTUALLY(form->gridCtrl().isInit && !form->gridCtrl().isLoading());
}

// Every known type gets a toolbar with the translated name; the search bar alone has no edit
// action; a type outside the table is an empty box without one.
TEST_F(MallHomeDesignPageTest, RowsAreToolbarsButUnknownTypesAreEmptyBoxes)
{
    rows = Json::array({widgetRow(1, 1), widgetRow(2, 2, 1, carousel()), widgetRow(3, 3), widgetRow(4, 99),
                        widgetRow(5, 11, 0)});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    const QList<QWidget *> built = page->rowWidgets();
    ASSERT_EQ(built.size(), 5);
    EXPECT_TRUE(built[3]->objectName() == QStringLiteral("mallHomeEmptyRow") ||
                built[3]->findChild<QWidget *>(QStringLiteral("mallHomeEmptyRow")) != nullptr);
    EXPECT_EQ(page->findChildren<TitleSwitchWidget *>(QStringLiteral("mallHomeRow")).size(), 4);
    for (int i : {0, 1, 2, 4}) {
        SCOPED_TRACE(i);
        Toolbar bar(page->toolbarOf(i));
        EXPECT_EQ(bool(bar.params.onEdit), i != 0);
        EXPECT_EQ(bar.params.status, i == 4 ? 0 : 1);
        EXPECT_NE(bar.params.child, nullptr);
        EXPECT_EQ(qobject_cast<QLabel *>(bar.params.title)->text(), QStringLiteral("栏目"));
    }
    shot(QStringLiteral("h5-mall-home-rows"));
}

// The status actions: the row's own status sends nothing; hiding sends 0 at once and keeps the
// list; the moves and the delete reload from page 1; a refused change keeps the value chosen.
TEST_F(MallHomeDesignPageTest, StatusChangesAreSentAndOnlyMovesAndDeletesReload)
{
    rows = Json::array({widgetRow(11, 1), widgetRow(12, 3)});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);

    Toolbar(page->toolbarOf(0)).params.onStatus(1);
    Toolbar(page->toolbarOf(0)).params.onStatus(0);
    EXPECT_EQ(page->listData[0].status, 0);
    EXPECT_EVENTUALLY(statusBodies().size() == 1);
    EXPECT_EQ(statusBodies()[0].dump(), Json({{"id", 11}, {"status", 0}}).dump());

    // Each move or delete reloads once; the hide before them none (the count would be one more).
    int loads = 1;
    for (const int value : {3, 4, 2}) {
        SCOPED_TRACE(value);
        const int sent = int(statusBodies().size());
        Toolbar(page->toolbarOf(1)).params.onStatus(value);
        ++loads;
        EXPECT_EVENTUALLY(statusBodies().size() == sent + 1 && listLoads() == loads && !page->loading);
        EXPECT_EQ(statusBodies().last().dump(), Json({{"id", 12}, {"status", value}}).dump());
        EXPECT_EQ(server.requestsTo(QStringLiteral("mall/widget/list")).last().query.queryItemValue("page"),
                  QStringLiteral("1"));
    }

    server.onJson("PUT", "mall/widget/status", Json{{"retCode", -1}, {"msg", "不行"}});
    Toolbar(page->toolbarOf(1)).params.onStatus(3);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("不行")));
    EXPECT_EQ(page->listData[1].status, 3);
    EXPECT_EQ(listLoads(), loads);
}

// Deleting a carousel removes its pictures once the server agreed; deleting another kind, or a
// carousel the server would not delete, removes none.
TEST_F(MallHomeDesignPageTest, DeletingACarouselRemovesItsPicturesAfterTheServerAgreed)
{
    rows = Json::array({widgetRow(21, 3, 1, Json{{"image", "mall/1/c.png"}}), widgetRow(22, 2, 1, carousel())});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    const auto removals = [this] { return server.bodiesTo(QStringLiteral("DELETE"), QStringLiteral("other/cos/delete")); };

    Toolbar(page->toolbarOf(0)).params.onStatus(2);
    EXPECT_EVENTUALLY(listLoads() == 2 && !page->loading);

    server.onJson("PUT", "mall/widget/status", Json{{"retCode", -1}, {"msg", "不行"}});
    Toolbar(page->toolbarOf(1)).params.onStatus(2);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("不行")));

    server.onJson("PUT", "mall/widget/status", ok());
    page->listData[1].status = 1;
    Toolbar(page->toolbarOf(1)).params.onStatus(2);
    EXPECT_EVENTUALLY(listLoads() == 3 && !removals().isEmpty());
    ASSERT_EQ(removals().size(), 1);
    EXPECT_EQ(removals()[0].dump(), Json({{"cos_name_list", Json::array({"mall/1/a.png", "mall/1/b.png"})}}).dump());
}

// The add dialog offers the nine kinds in order; a search bar or a shop introduction is added by
// its request alone, with no editor, and the list reloads.
TEST_F(MallHomeDesignPageTest, AddingASearchBarOrShopIntroductionPostsAndReloads)
{
    rows = Json::array({widgetRow(31, 3)});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    struct Case
    {
        int type;
        const char *path;
    };
    int loads = 1;
    for (const Case c : {Case{1, "mall/search/info"}, Case{5, "mall/shop/add_widget"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EVENTUALLY(visible(QStringLiteral("mallHomeAddMore")) != nullptr);
        click(visible(QStringLiteral("mallHomeAddMore")));
        QWidget *body = nullptr;
        EXPECT_EVENTUALLY((body = visible(QStringLiteral("mallAddWidgetBody"))) != nullptr);
        ASSERT_NE(body, nullptr);
        QStringList texts;
        for (const MallHomeDesignPage::WidgetKind &kind : MallHomeDesignPage::addableKinds()) {
            auto *button = body->findChild<ExIconButton *>(QStringLiteral("mallAddKind_%1").arg(kind.type));
            ASSERT_NE(button, nullptr);
            texts << qobject_cast<QLabel *>(button->textWidget())->text();
        }
        EXPECT_EQ(texts, (QStringList{"搜索栏", "轮播图", "宣传册", "分类栏", "优惠券", "特价促销", "限时折扣",
                                      "满减优惠", "店铺介绍"}));
        if (c.type == 1)
            shot(QStringLiteral("h5-mall-home-add-dialog"));
        click(body->findChild<ExIconButton *>(QStringLiteral("mallAddKind_%1").arg(c.type)));
        ++loads;
        EXPECT_EVENTUALLY(server.requestsTo(QString::fromLatin1(c.path)).size() == 1 && listLoads() == loads &&
                          !page->loading);
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        EXPECT_EQ(visible(QStringLiteral("mallAddWidgetBody")), nullptr);
    }
}

// An editor closed with true reloads the list; one left without a value does not.
TEST_F(MallHomeDesignPageTest, AnEditorThatSavedReloads)
{
    rows = Json::array({widgetRow(41, 3), widgetRow(42, 2, 1, carousel())});
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);

    Toolbar(page->toolbarOf(0)).params.onEdit();
    EXPECT_EVENTUALLY(qobject_cast<AlbumViewPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(listLoads(), 1);

    Toolbar(page->toolbarOf(1)).params.onEdit();
    EXPECT_EVENTUALLY(qobject_cast<SwiperViewPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(listLoads() == 2 && !page->loading);
}

// "分享\n预览" on the desktop asks the mini-program code of the shop's home page.
TEST_F(MallHomeDesignPageTest, SharingOnTheDesktopAsksTheCodeOfTheHomePage)
{
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    click(visible(QStringLiteral("mallHomeShare")));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("mina/share/page")).size() == 1);
    const QList<Json> bodies = server.bodiesTo(QStringLiteral("POST"), QStringLiteral("mina/share/page"));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value("page_path", std::string()),
              ("pages/home/index?firmId=88&server=" + ServerArea::currArea().server).toStdString());
}

// In the phone layout the share is a WeChat card.
class MallHomeDesignPhoneTest : public PhoneScreenFixture
{
protected:
    MallHomeDesignPage *openWithShop(const Json &shop)
    {
        server.onJson("GET", "mall/shop/info", ok(shop));
        server.onJson("GET", "mall/widget/list", ok(Json::array()));
        (void)Routes::inst().to(new MallHomeDesignPage);
        MallHomeDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<MallHomeDesignPage *>(phoneTop())) && !page->loading &&
                          page->shopInfo().name.has_value() && visible(QStringLiteral("mallHomeShare")) != nullptr);
        return page;
    }

    void TearDown() override
    {
        WeChat::setForTest(nullptr);
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        PhoneScreenFixture::TearDown();
    }
};

// The card names the shop, or the firm's online shop when the shop has no name; its picture is the
// shop's, or the service's share picture; its page carries the owner.
TEST_F(MallHomeDesignPhoneTest, TheCardNamesTheShopAndShowsItsPicture)
{
    Firm::data.firmId = 88;
    Firm::data.ownerId = 5;
    Firm::data.firmName = QStringLiteral("好店");
    struct Case
    {
        Json shop;
        QString title;
        QString picture;
    };
    const QString crop = QStringLiteral("?imageMogr2/crop/640x640/gravity/center");
    const Case cases[] = {
        {Json{{"name", ""}, {"shop_image", "mall/88/shop.png"}}, QStringLiteral("好店在线商城"),
         ImageUtils::imageUrl(QStringLiteral("mall/88/shop.png"), crop)},
        {Json{{"name", "小店"}}, QStringLiteral("小店"), ServerArea::currArea().picRoot() + QStringLiteral("/sys/share/mall_share.jpg") + crop},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TakingWeChat wechat;
        WeChat::setForTest(&wechat);
        MallHomeDesignPage *page = openWithShop(c.shop);
        ASSERT_NE(page, nullptr);
        click(visible(QStringLiteral("mallHomeShare")));
        EXPECT_EVENTUALLY(wechat.cards.size() == 1);
        ASSERT_EQ(wechat.cards.size(), 1);
        const WeChatMiniProgramCard &card = wechat.cards[0];
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.description, QStringLiteral("点击查看详情"));
        EXPECT_EQ(card.path, mallHomePagePath() + QStringLiteral("&ownerId=5"));
        EXPECT_TRUE(card.path.startsWith(QStringLiteral("pages/home/index?firmId=88&server=")));
        EXPECT_EQ(card.thumbUrl, c.picture);
        EXPECT_EQ(card.hdImageUrl, c.picture);
        EXPECT_EQ(card.userName, DeployConfig::current().miniProgramUserName);
        EXPECT_TRUE(ui->tips.isEmpty());
        WeChat::setForTest(nullptr);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

TEST_F(MallHomeDesignPhoneTest, SharingInThePhoneLayoutTellsWhenWeChatIsMissing)
{
    MallHomeDesignPage *page = openWithShop(Json{{"name", "小店"}});
    ASSERT_NE(page, nullptr);
    shot(QStringLiteral("h5-mall-home-phone"));
    click(visible(QStringLiteral("mallHomeShare")));
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("分享微信失败，请确认微信已安装或已打开")));
}
