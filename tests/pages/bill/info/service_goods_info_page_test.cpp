#include "pages/bill/info/service_goods_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/goods_info_model.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>

class ServiceGoodsInfoPageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::optional<GoodsListData> result;
    };

    static QCoro::Task<void> run(ServiceGoodsInfoPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await ServiceGoodsInfoPage::edit(args);
        out->closed = true;
    }

    ServiceGoodsInfoPage *open(ServiceGoodsInfoPage::Args args)
    {
        outcome = std::make_shared<Outcome>();
        run(args, outcome);
        ServiceGoodsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) !=
                          nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->loaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    bool titled(const QString &text) const
    {
        for (const QLabel *l : shown<QLabel>(QString()))
            if (l->text() == text)
                return true;
        return false;
    }

    std::shared_ptr<Outcome> outcome;
};

// The page loads the service goods by its id, shows its fields under its title and saves them
// through the goods model, closing with the saved goods.
TEST_F(ServiceGoodsInfoPageTest, LoadsEditsAndSavesAServiceGoods)
{
    server.onJson("GET", "base/goods/info",
                  ok(Json::array({Json{{"id", 8},
                                       {"code", "S008"},
                                       {"name", "上门安装"},
                                       {"unit_id", 1},
                                       {"unit_default_spec_id", 10},
                                       {"unit_name", "次"},
                                       {"class_name", "服务"},
                                       {"type", 1},
                                       {"status", 1}}})));
    server.onJson("GET", "base/unit/spec_list", ok(Json::array({Json{{"id", 10}, {"name", "次"}, {"unit_rate", 1}}})));
    server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
    server.onJson("GET", "base/goods/duplicate_check", ok());
    server.onJson("PUT", "base/goods/info", ok(Json{{"id", 8}, {"name", "上门安装调试"}, {"code", "S008"}}));
    ServiceGoodsInfoPage *page = open({8});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(server.requestsTo("base/goods/info").size(), 1);
    EXPECT_EQ(server.requestsTo("base/goods/info")[0].query.queryItemValue("id"), QStringLiteral("8"));
    EXPECT_TRUE(titled(QStringLiteral("服务商品详情")));
    auto *name = visible<ItemEditor>(QStringLiteral("serviceName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->editor()->text(), QStringLiteral("上门安装"));
    click(name->editor()->field());
    QTest::keyClick(name->editor()->field(), Qt::Key_End);
    typeText(name->editor()->field(), QStringLiteral("调试"));
    EXPECT_EQ(page->model().nameCtrl, QStringLiteral("上门安装调试"));

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    const auto saved = server.requestsTo("base/goods/info");
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].method, QStringLiteral("PUT"));
    EXPECT_EQ(saved[1].bodyJson().value("name", ""), "上门安装调试");
    EXPECT_EQ(saved[1].bodyJson().value("type", -1), 1);
    ASSERT_TRUE(outcome->result);
    EXPECT_EQ(outcome->result->name, QStringLiteral("上门安装调试"));
    EXPECT_EQ(outcome->result->unitName, QStringLiteral("次"));
    EXPECT_EQ(outcome->result->className, QStringLiteral("服务"));
}

// Without an id the page adds a service goods; a handed model is edited as it is; leaving without
// a save answers nothing.
TEST_F(ServiceGoodsInfoPageTest, NewGoodsAndHandedModel)
{
    ServiceGoodsInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(titled(QStringLiteral("添加服务型商品")));
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
    EXPECT_EQ(page->model().goodsInfo.type, 1);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result);

    GoodsInfoModel model;
    model.nameCtrl = QStringLiteral("保养");
    page = open({.goodsId = 9, .infoModel = &model});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(&page->model(), &model);
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty()) << "a handed model is not loaded again";
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("serviceName"))->editor()->text(), QStringLiteral("保养"));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);

    EXPECT_TRUE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{}).ok());
    EXPECT_EQ(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 8}})->goodsId, 8);
    EXPECT_FALSE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", "八"}}).ok());
}
