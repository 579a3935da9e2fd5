#include "pages/bill/info/service_goods_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/editor/item_editor.h"

#include <QLabel>

class ServiceGoodsInfoPageTest : public BillScreenFixture
{
};

// The service page loads the goods by its id and shows the rows a service has, under its own title.
TEST_F(ServiceGoodsInfoPageTest, ShowsTheServiceRowsUnderItsTitle)
{
    server.onJson("GET", "base/goods/info",
                  ok(Json::array({Json{{"id", 8},
                                       {"code", "S008"},
                                       {"name", "上门安装"},
                                       {"unit_id", 1},
                                       {"unit_default_spec_id", 10},
                                       {"unit_name", "次"},
                                       {"type", 1},
                                       {"status", 1}}})));
    Routes::inst().to<ServiceGoodsInfoPage>({8}, ToOptions{.barrierDismissible = true}); // not awaited
    ServiceGoodsInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->loaded());
    ASSERT_EQ(server.requestsTo("base/goods/info").size(), 1);
    EXPECT_EQ(server.requestsTo("base/goods/info")[0].query.queryItemValue("id"), QStringLiteral("8"));
    ASSERT_TRUE(page->goods());
    EXPECT_EQ(page->goods()->name, QStringLiteral("上门安装"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_NE(visible<ItemText>(QStringLiteral("goodsName")), nullptr);
    EXPECT_EQ(visible<ItemText>(QStringLiteral("goodsBarcode")), nullptr);
    EXPECT_EQ(visible<ItemText>(QStringLiteral("goodsStock")), nullptr);
    bool titled = false;
    for (const QLabel *l : shown<QLabel>(QString()))
        titled = titled || l->text() == QStringLiteral("服务商品详情");
    EXPECT_TRUE(titled);

    EXPECT_FALSE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{}).ok());
}
