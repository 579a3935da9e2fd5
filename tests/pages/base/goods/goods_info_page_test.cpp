#include "pages/base/goods/goods_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

Json goodsAnswer(int type, int status)
{
    return Json::array(
        {Json{{"id", 5},
              {"code", "G005"},
              {"name", "保温杯"},
              {"barcode", "6901234"},
              {"unit_id", 1},
              {"unit_default_spec_id", 10},
              {"unit_name", "个"},
              {"class_name", "杯具"},
              {"spec", Json::array({Json{{"id", 10}, {"name", "个"}}, Json{{"id", 11}, {"name", "箱"}}})},
              {"color", Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}})},
              {"size", Json::array()},
              {"stock_qty", 12},
              {"status", status},
              {"comment", "易碎"},
              {"description", "不锈钢"},
              {"type", type}}});
}

} // namespace

class GoodsInfoPageTest : public BillScreenFixture
{
protected:
    template <class Page> Page *open(qint64 goodsId)
    {
        Routes::inst().to<Page>({goodsId}, ToOptions{.barrierDismissible = true}); // not awaited
        Page *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<Page *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->loaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // The value of each row shown, by its name.
    QMap<QString, QString> rows() const
    {
        QMap<QString, QString> out;
        for (ItemText *item : shown<ItemText>(QString()))
            if (item->objectName().startsWith(QLatin1String("goods")))
                if (auto *text = qobject_cast<SuperRichText *>(item->valueLabel()))
                    out[item->objectName()] = text->plainText();
        return out;
    }
};

// Goods show their main fields; a service goods has no barcode, colours, sizes or stock.
TEST_F(GoodsInfoPageTest, ShowsTheGoodsMainFieldsAndLeavesOutWhatAServiceHasNot)
{
    server.onJson("GET", "base/goods/info", ok(goodsAnswer(0, 0)));
    GoodsInfoPage *page = open<GoodsInfoPage>(5);
    ASSERT_NE(page, nullptr);
    const auto asked = server.requestsTo("base/goods/info");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("id"), QStringLiteral("5"));
    const QMap<QString, QString> expected{
        {"goodsCode", "G005"},   {"goodsName", "保温杯"},  {"goodsBarcode", "6901234"},    {"goodsUnit", "个"},
        {"goodsClass", "杯具"},  {"goodsSpecs", "个、箱"}, {"goodsColors", "红、蓝"},      {"goodsStock", "12"},
        {"goodsStatus", "停用"}, {"goodsComment", "易碎"}, {"goodsDescription", "不锈钢"},
    };
    EXPECT_EQ(rows(), expected) << "no sizes row for goods without sizes";
    bool titled = false;
    for (const QLabel *l : shown<QLabel>(QString()))
        titled = titled || l->text() == QStringLiteral("货品详情");
    EXPECT_TRUE(titled);
    shot(QStringLiteral("goods_info_page"));

    GoodsInfoData service = page->goods().value();
    service.type = 1;
    service.status = 1;
    QMap<QString, QString> serviceRows;
    for (QWidget *row : goodsInfoRows(service)) {
        if (auto *item = qobject_cast<ItemText *>(row))
            if (auto *text = qobject_cast<SuperRichText *>(item->valueLabel()))
                serviceRows[row->objectName()] = text->plainText();
        delete row;
    }
    EXPECT_EQ(serviceRows.keys(), (QStringList{"goodsClass", "goodsCode", "goodsComment", "goodsDescription",
                                               "goodsName", "goodsSpecs", "goodsStatus", "goodsUnit"}));
    EXPECT_EQ(serviceRows.value("goodsStatus"), QStringLiteral("启用"));
}

// A goods the server does not give (a failed load, an empty answer) leaves the page saying so.
TEST_F(GoodsInfoPageTest, AGoodsNotFoundShowsNoData)
{
    for (const Json &answer : {Json{{"retCode", -1}, {"msg", "服务器忙"}}, ok(Json::array())}) {
        SCOPED_TRACE(answer.dump());
        server.onJson("GET", "base/goods/info", answer);
        GoodsInfoPage *page = open<GoodsInfoPage>(5);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->goods());
        ASSERT_NE(visible<QLabel>(QStringLiteral("goodsNote")), nullptr);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("goodsNote"))->text(), QStringLiteral("暂无数据"));
        EXPECT_TRUE(rows().isEmpty());
        Routes::inst().back();
        QApplication::processEvents();
    }
}

TEST_F(GoodsInfoPageTest, ArgumentsNeedAnIntegerGoodsId)
{
    EXPECT_EQ(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 5}})->goodsId, 5);
    EXPECT_FALSE(GoodsInfoPage::Args::fromVariant(QVariantMap{}).ok());
    EXPECT_FALSE(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", "五"}}).ok());
}
