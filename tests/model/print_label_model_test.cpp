#include "model/bill/bill_fixture.h"

#include "model/print_label_model.h"

namespace {

class PrintLabelModelTest : public BillFixture
{
};

// Labels of a bill's lines: one per SKU line without batches, one per batch, each with the
// prices of its own goods, asked for once.
TEST_F(PrintLabelModelTest, BillLinesGiveOneLabelPerSkuLineOrBatch)
{
    server.onJson("POST", "bill/goods/price",
                  ok(Json::array({Json{{"goods_id", 100}, {"price", 9.5}, {"price_level_id", 1}, {"spec_id", 10}},
                                  Json{{"goods_id", 101}, {"price", 7.0}, {"price_level_id", 1}, {"spec_id", 10}},
                                  Json{{"goods_id", 101}, {"price", 6.0}, {"price_level_id", 2}, {"spec_id", 10}}})));
    BM bm;
    bm.typeId = 1;
    CartGoods &plain = addLine(bm, 100, QStringLiteral("螺丝"), 2, 3);
    plain.code = QStringLiteral("G100");
    plain.barcode = QStringLiteral("690001");
    plain.unitName = QStringLiteral("个");
    plain.goodsComment = QStringLiteral("不锈钢");
    GoodsSku &plainSku = *plain.itemList.first();
    plainSku.skuNames = {{0, QStringLiteral("个")}, {1, QStringLiteral("L")}, {2, QStringLiteral("红")}};
    plainSku.snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
    plainSku.custom1 = QStringLiteral("甲");

    CartGoods &batched = addLine(bm, 101, QStringLiteral("牛奶"), 5, 4);
    batched.expDays = 30;
    batched.goodsDescription = QStringLiteral("冷藏");
    GoodsSku &batchedSku = *batched.itemList.first();
    batchedSku.findAddBatch(QStringLiteral("P1"), std::nullopt, QStringLiteral("2026-03-01"), 2.0);
    batchedSku.findAddBatch(QStringLiteral("P2"), std::nullopt, std::nullopt, 0.0);
    // A line of quantity 0 keeps its label.
    addLine(bm, 102, QStringLiteral("空行"), 0, 1);

    const QList<LabelGoods> labels = QCoro::waitFor(PrintLabelModel::buildGoodsLabelList(bm.goodsList));

    const auto sent = server.requestsTo("bill/goods/price");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue("goods_id_list", QUrl::FullyDecoded), "100,101,102");
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.first().message, QStringLiteral("正在构建标签数据..."));
    EXPECT_EQ(ui->toasts.first().durationMs, 100000);
    EXPECT_GE(ui->toastsDismissed, 1);

    ASSERT_EQ(labels.size(), 4);
    const LabelGoods &first = labels[0];
    EXPECT_EQ(first.id, plain.autoId) << "the line, not the goods";
    EXPECT_EQ(first.specId, 10);
    EXPECT_EQ(first.name, QStringLiteral("螺丝"));
    EXPECT_EQ(first.code, QStringLiteral("G100"));
    EXPECT_EQ(first.barcode, QStringLiteral("690001"));
    EXPECT_EQ(first.unitName, QStringLiteral("个"));
    EXPECT_EQ(first.comment, QStringLiteral("不锈钢"));
    EXPECT_EQ(first.specName, QStringLiteral("个"));
    EXPECT_EQ(first.sizeName, QStringLiteral("L"));
    EXPECT_EQ(first.colorName, QStringLiteral("红"));
    EXPECT_EQ(first.snList, QStringLiteral("SN1,SN2"));
    EXPECT_EQ(first.custom1, QStringLiteral("甲"));
    EXPECT_DOUBLE_EQ(first.qty, 2);
    EXPECT_EQ(first.price, 3.0);
    EXPECT_EQ(first.batchCode, std::nullopt);
    ASSERT_EQ(first.priceList.size(), 1);
    EXPECT_DOUBLE_EQ(first.priceList[0].price, 9.5);

    const LabelGoods &batch = labels[1];
    EXPECT_EQ(batch.id, batched.autoId);
    EXPECT_EQ(batch.batchCode, QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(batch.qty, 2);
    EXPECT_EQ(batch.prodDate, QStringLiteral("2026-03-01"));
    EXPECT_EQ(batch.expDays, QStringLiteral("30天"));
    EXPECT_EQ(batch.expDate, QStringLiteral("2026-03-31"));
    EXPECT_EQ(batch.description, QStringLiteral("冷藏"));
    EXPECT_EQ(batch.priceList.size(), 2);

    const LabelGoods &undated = labels[2];
    EXPECT_EQ(undated.batchCode, QStringLiteral("P2"));
    EXPECT_DOUBLE_EQ(undated.qty, 0);
    EXPECT_EQ(undated.prodDate, QString());
    EXPECT_EQ(undated.expDate, QString());

    EXPECT_EQ(labels[3].name, QStringLiteral("空行"));
    EXPECT_DOUBLE_EQ(labels[3].qty, 0);
    EXPECT_TRUE(labels[3].priceList.isEmpty());
}

} // namespace

// Labels of one goods: one per package x colour x size in that order, each priced at the default
// level's price of its package; a goods without colours or sizes counts one nameless one, a goods
// the server does not give has none.
TEST_F(PrintLabelModelTest, OneGoodsGivesOneLabelPerPackageColourAndSize)
{
    PriceLevelData level;
    level.id = 2;
    level.name = QStringLiteral("零售价");
    level.type = QStringLiteral("R");
    Firm::defaultPriceLevel = level;
    const Json prices = Json::array({Json{{"spec_id", 10}, {"price_level_id", 1}, {"price", 5.0}},
                                     Json{{"spec_id", 10}, {"price_level_id", 2}, {"price", 8.5}},
                                     Json{{"spec_id", 11}, {"price_level_id", 2}, {"price", 96.0}}});
    Json goods{{"id", 7},
               {"code", "G7"},
               {"name", "T恤"},
               {"barcode", "6907"},
               {"photo", "goods/7.jpg"},
               {"unit_id", 1},
               {"unit_name", "件"},
               {"unit_default_spec_id", 10},
               {"comment", "纯棉"},
               {"spec", Json::array({Json{{"id", 10}, {"name", "件"}}, Json{{"id", 11}, {"name", "箱"}, {"unit_rate", 12}},
                                     Json{{"id", 12}, {"name", "包"}, {"unit_rate", 5}}})},
               {"color", Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}})},
               {"size", Json::array({Json{{"id", 31}, {"name", "M"}}, Json{{"id", 32}, {"name", "L"}}})},
               {"attr", Json::array({Json{{"type_id", 4}, {"attr_list", Json::array({Json{{"id", 41}, {"name", "夏季"}}})}}})},
               {"price", prices}};
    server.onJson("GET", "base/goods/info", ok(Json::array({goods})));

    const QList<LabelGoods> labels = QCoro::waitFor(PrintLabelModel::buildGoodsLabel(7));
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("7"));
    ASSERT_EQ(labels.size(), 12);
    QStringList order;
    for (const LabelGoods &l : labels)
        order << l.specName + l.colorName + l.sizeName;
    EXPECT_EQ(order, (QStringList{"件红M", "件红L", "件蓝M", "件蓝L", "箱红M", "箱红L", "箱蓝M", "箱蓝L", "包红M",
                                  "包红L", "包蓝M", "包蓝L"}));
    const LabelGoods &first = labels[0];
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.specId, 10);
    EXPECT_EQ(first.name, QStringLiteral("T恤"));
    EXPECT_EQ(first.code, QStringLiteral("G7"));
    EXPECT_EQ(first.barcode, QStringLiteral("6907"));
    EXPECT_EQ(first.photo, QStringLiteral("goods/7.jpg"));
    EXPECT_EQ(first.unitName, QStringLiteral("件"));
    EXPECT_EQ(first.comment, QStringLiteral("纯棉"));
    EXPECT_EQ(first.description, QString());
    EXPECT_DOUBLE_EQ(first.qty, 1);
    EXPECT_EQ(first.price, 8.5) << "the default level's price, not the first entry's";
    EXPECT_EQ(first.cartPrice, 8.5);
    EXPECT_EQ(first.cartTotal, 8.5);
    ASSERT_EQ(first.attr.size(), 1);
    EXPECT_EQ(first.attr[0].id, 41);
    EXPECT_EQ(first.attr[0].name, QStringLiteral("夏季"));
    EXPECT_EQ(first.attr[0].typeId, 4);
    ASSERT_EQ(first.priceList.size(), 3);
    EXPECT_EQ(first.priceList[2].goodsId, 7);
    EXPECT_EQ(first.priceList[2].specId, 11);
    EXPECT_DOUBLE_EQ(first.priceList[2].price, 96.0);
    EXPECT_EQ(labels[4].price, 96.0);
    EXPECT_EQ(labels[8].price, 0.0) << "a package without a price at the default level";

    goods["color"] = Json::array();
    goods["size"] = Json::array();
    server.onJson("GET", "base/goods/info", ok(Json::array({goods})));
    const QList<LabelGoods> plain = QCoro::waitFor(PrintLabelModel::buildGoodsLabel(7));
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[1].specName, QStringLiteral("箱"));
    EXPECT_EQ(plain[1].colorName, QString());
    EXPECT_EQ(plain[1].sizeName, QString());

    for (const Json &answer : {Json{{"retCode", -1}, {"msg", "服务器忙"}}, ok(Json::array())}) {
        SCOPED_TRACE(answer.dump());
        server.onJson("GET", "base/goods/info", answer);
        EXPECT_TRUE(QCoro::waitFor(PrintLabelModel::buildGoodsLabel(7)).isEmpty());
    }
}
