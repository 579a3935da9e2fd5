#include "model/bill/bill_fixture.h"

#include "model/print_label_model.h"
#include "services/image_utils.h"
#include "util/prefs.h"

namespace {

// The remembered template id sits in the Prefs singleton and outlasts a single test. It is removed
// before each test so that an old value cannot steer it, and afterwards so that none is passed on.
class PrintLabelModelTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        Prefs::getInstance().remove(kTemplateKey);
    }
    void TearDown() override
    {
        Prefs::getInstance().remove(kTemplateKey);
        BillFixture::TearDown();
    }

    // Has to be the key the model itself uses: with another name the stored 9 would go unread and
    // no request would carry an id.
    static inline const QString kTemplateKey = QStringLiteral("LabelTemplateId");
};

// Labels of a bill's lines: one per SKU line without batches, one per batch, each with the
// prices of its own goods, asked for once.
TEST_F(PrintLabelModelTest, BillLinesGiveOneLabelPerSkuLineOrBatch)
{
    // Goods 100 has a price at one level, 101 at two and 102 at none, which gives price lists of
    // 1, 2 and 0 entries on the labels below.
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
    // The keys choose the label's field: 0 becomes the package name, 1 the size and 2 the colour.
    // Swapping 1 and 2 would print "红" as the size.
    plainSku.skuNames = {{0, QStringLiteral("个")}, {1, QStringLiteral("L")}, {2, QStringLiteral("红")}};
    plainSku.snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
    plainSku.custom1 = QStringLiteral("甲");

    CartGoods &batched = addLine(bm, 101, QStringLiteral("牛奶"), 5, 4);
    // The shelf life belongs to the goods, the production date to the batch. The expiry date needs
    // both: 2026-03-01 plus 30 days is 2026-03-31.
    batched.expDays = 30;
    batched.goodsDescription = QStringLiteral("冷藏");
    GoodsSku &batchedSku = *batched.itemList.first();
    // The line has quantity 5 and this batch 2, so the label's quantity tells which of them was
    // used: the batch's.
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
    // The toast may stay for 100000 ms, that is 100 seconds, so the model has to dismiss it itself
    // instead of waiting for it to run out.
    EXPECT_EQ(ui->toasts.first().durationMs, 100000);
    EXPECT_GE(ui->toastsDismissed, 1);

    // The plain line gives 1 label, the two batches 2 and the line of quantity 0 another 1. The
    // check is fatal because the indexes below reach 3.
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
    // The price comes from the bill line, 3; the server's 9.5 goes into the price list alone.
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
    // Without a production date the 30 days have nothing to count from, so the expiry date stays
    // empty too.
    EXPECT_EQ(undated.prodDate, QString());
    EXPECT_EQ(undated.expDate, QString());

    EXPECT_EQ(labels[3].name, QStringLiteral("空行"));
    EXPECT_DOUBLE_EQ(labels[3].qty, 0);
    // Goods missing from the price answer keep their label and get an empty list.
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
    // Level 2 is not the level of the first price entry, so code that took a package's first price
    // would give 5 instead of 8.5.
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
    // 3 packages x 2 colours x 2 sizes. The size changes fastest, so a label's index is package *
    // 4 + colour * 2 + size, and the indexes 4 and 8 below are the first labels of the second and
    // third package.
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
    // The answer nests attributes in groups by type; the label holds them flat, with the group's
    // type id 4 copied to the attribute.
    ASSERT_EQ(first.attr.size(), 1);
    EXPECT_EQ(first.attr[0].id, 41);
    EXPECT_EQ(first.attr[0].name, QStringLiteral("夏季"));
    EXPECT_EQ(first.attr[0].typeId, 4);
    // The list holds the goods' prices for all packages and levels, not just this label's. The
    // entries in the answer carry no goods id, so the model fills in 7.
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
    // An empty colour or size list counts as one entry; as zero it would make the product 3 x 0 x
    // 0 and leave no label.
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[1].specName, QStringLiteral("箱"));
    EXPECT_EQ(plain[1].colorName, QString());
    EXPECT_EQ(plain[1].sizeName, QString());

    // An error answer and a successful one without goods end alike in an empty list, so a caller
    // has to check for that before taking the first label.
    for (const Json &answer : {Json{{"retCode", -1}, {"msg", "服务器忙"}}, ok(Json::array())}) {
        SCOPED_TRACE(answer.dump());
        server.onJson("GET", "base/goods/info", answer);
        EXPECT_TRUE(QCoro::waitFor(PrintLabelModel::buildGoodsLabel(7)).isEmpty());
    }
}

namespace {

// A null entity or exValue leaves the member as it was constructed, while an empty text sets it.
// The image element relies on this: it has no entity and is bound through exValue.
LabelTemplateDataFields labelElement(const char *type, const char *entity, const char *title = "",
                                     const char *exValue = nullptr)
{
    LabelTemplateDataFields f;
    f.type = QString::fromUtf8(type);
    if (entity)
        f.entity = QString::fromUtf8(entity);
    f.title = QString::fromUtf8(title);
    if (exValue)
        f.exValue = QString::fromUtf8(exValue);
    return f;
}

BillGoodsPriceData priceOf(qint64 specId, qint64 levelId, double price)
{
    BillGoodsPriceData p;
    p.specId = specId;
    p.priceLevelId = levelId;
    p.price = price;
    return p;
}

BillGoodsDataAttr attrOf(qint64 typeId, const char *name)
{
    BillGoodsDataAttr a;
    a.typeId = typeId;
    a.name = QString::fromUtf8(name);
    return a;
}

Json labelTemplate(qint64 id, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"width", 40}, {"height", 30}, {"gap", 2}, {"fields", Json::array()}};
}

} // namespace

// Every element of the template gets its text from each label in turn: bound fields with their
// titles, prices without fixed decimals except a price level's, codes of map keys, the QR code's
// keys each followed by a space, and the goods photo's bytes.
TEST_F(PrintLabelModelTest, PrintDataFillsEveryElementFromEachLabel)
{
    server.setGate({});
    // A picture cached by an earlier test would be used in place of the ones served here.
    ImageUtils::clearNetCacheForTest();
    serveGoodsPhotos();

    LabelGoods first;
    first.id = 1;
    first.specId = 10;
    first.name = QStringLiteral("A1");
    first.code = QStringLiteral("B2");
    first.price = 5;
    first.barcode = QStringLiteral("690123");
    first.photo = QStringLiteral("goods/1/wide.png");
    // The first entry has the wanted level 2 but belongs to package 11, so a search by level alone
    // would print 9. This label has package 10 and gets 3.14159, cut to two decimals as 3.14.
    first.priceList = {priceOf(11, 2, 9), priceOf(10, 2, 3.14159)};
    first.attr = {attrOf(4, "夏季"), attrOf(5, "棉"), attrOf(4, "冬季")};
    first.qty = 1;
    // The second label has no code, barcode, attributes or price list, so its column of expected
    // texts shows what lacking data prints.
    LabelGoods second;
    second.id = 2;
    second.specId = 11;
    second.name = QStringLiteral("N2");
    second.price = 12.50;
    second.batchCode = QStringLiteral("P9");
    second.photo = QStringLiteral("goods/1/broken.png");
    second.qty = 1;

    struct Row
    {
        LabelTemplateDataFields element;
        const char *first;
        const char *second;
    };
    LabelTemplateDataFields fixed = labelElement("text", "name");
    fixed.value = QStringLiteral("固定");
    // The label's map has no such key, so the element keeps its own value, and the title is not
    // put before it.
    LabelTemplateDataFields unbound = labelElement("field", "nokey", "无:");
    unbound.value = QStringLiteral("原样");
    LabelTemplateDataFields unboundQr = labelElement("qrcode", "");
    unboundQr.value = QStringLiteral("原码");
    // Lacking data is handled differently by each element. A level absent from a filled price list
    // prints 0, but with no price list just the title remains. A barcode bound to a known but
    // empty key stays empty, while an unknown key falls back to the goods' barcode. In a QR code
    // an empty value still adds its space, hence the two spaces in "N2  12.5 ", whereas an unknown
    // key adds nothing.
    const QList<Row> rows = {
        {fixed, "固定", "固定"},
        {labelElement("field", "price", "价格:"), "价格:5", "价格:12.5"},
        {labelElement("field", "priceType", "会员价", "2"), "会员价3.14", "会员价"},
        {labelElement("field", "priceType", "批发", "7"), "批发0", "批发"},
        {labelElement("field", "attr", "季节:", "4"), "季节:夏季,冬季", "季节:"},
        {labelElement("field", "code", "编码"), "编码B2", "编码"},
        {unbound, "原样", "原样"},
        {labelElement("barcode", "batch_code"), "", "P9"},
        {labelElement("barcode", "nokey"), "690123", ""},
        {labelElement("qrcode", "name,code,price"), "A1 B2 5 ", "N2  12.5 "},
        {labelElement("qrcode", "name,nokey"), "A1 ", "N2 "},
        {unboundQr, "原码", "原码"},
        {labelElement("image", nullptr, "", "photo"), "goods/1/wide.png", "goods/1/broken.png"},
    };
    auto tmpl = std::make_shared<LabelTemplateData>();
    for (const Row &row : rows)
        tmpl->fields << row.element;
    auto labels = std::make_shared<QList<LabelGoods>>(QList<LabelGoods>{first, second});

    QCoro::waitFor(PrintLabelModel::buildPrintData(labels, tmpl));
    // Again: the fields are rebuilt, not added to.
    QCoro::waitFor(PrintLabelModel::buildPrintData(labels, tmpl));

    ASSERT_EQ((*labels)[0].printFields.size(), rows.size());
    ASSERT_EQ((*labels)[1].printFields.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Each label needs elements of its own. If both pointed to the template's, the first label
        // would show the second's texts.
        EXPECT_EQ((*labels)[0].printFields[i]->value, QString::fromUtf8(rows[i].first));
        EXPECT_EQ((*labels)[1].printFields[i]->value, QString::fromUtf8(rows[i].second));
        // The template's own elements are left with the last label's values.
        EXPECT_EQ(tmpl->fields[i].value, QString::fromUtf8(rows[i].second));
    }
    // The image element is taken to be the last row, so further rows have to go before it.
    const qsizetype image = rows.size() - 1;
    EXPECT_TRUE(labelImageBytes(*(*labels)[0].printFields[image]).has_value());
    EXPECT_FALSE(labelImageBytes(*(*labels)[1].printFields[image]).has_value()) << "bytes that are no picture";
    EXPECT_FALSE(labelImageBytes(tmpl->fields[image]).has_value());
}

// The map that elements are bound to has every key, none as null; picture bytes survive the
// element's JSON.
TEST_F(PrintLabelModelTest, LabelMapAndPictureBytesKeepTheirForm)
{
    LabelGoods label;
    label.id = 3;
    label.price = 12.5;
    label.qty = 2;
    const Json map = label.toMap();
    // The comparison covers the order too, so Json has to keep its keys as inserted; sorted keys
    // would begin with "attr".
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"id", "spec_id", "name", "code", "photo", "attr", "unit_name", "barcode",
                                 "batch_code", "prod_date", "exp_days", "exp_date", "comment", "spec_name",
                                 "color_name", "size_name", "price", "cart_price", "qty", "cart_total", "sn_list",
                                 "price_list", "custom1", "custom2", "custom3", "description"}));
    // Both keys exist, but an unset name is null and an unset package name an empty text, so code
    // that reads the map has to cope with both.
    EXPECT_TRUE(map["name"].is_null());
    EXPECT_EQ(map["spec_name"], "");
    EXPECT_EQ(map["price"], 12.5);

    LabelTemplateDataFields f = labelElement("image", nullptr);
    // The length is given because of the zero byte: without it the array would end after 6 bytes.
    // 0x89 and 0xff are not valid UTF-8 here, so the bytes cannot stand in JSON as plain text.
    const QByteArray bytes("\x89PNG\r\n\0binary\xff", 14);
    setLabelImageBytes(f, bytes);
    const Result<LabelTemplateDataFields> back =
        LabelTemplateDataFields::fromJson(Json::parse(writeJsonText(f.toJson())));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(labelImageBytes(*back), bytes);
    setLabelImageBytes(f, std::nullopt);
    EXPECT_FALSE(labelImageBytes(f).has_value());
}

// The remembered template, else the firm's first (then remembered); a toast and none without any.
TEST_F(PrintLabelModelTest, TemplateIsTheRememberedOneElseTheFirstOfTheFirm)
{
    server.on("GET", "other/template/label/list", [](const StandinServer::Request &r) {
        // The remembered template 9 was deleted; the firm has 3 and 4.
        if (r.query.hasQueryItem("id"))
            return StandinServer::Reply::json(ok(Json::array()));
        return StandinServer::Reply::json(ok(Json::array({labelTemplate(3, "标准"), labelTemplate(4, "小")})));
    });
    Prefs::getInstance().putInt(kTemplateKey, 9);
    const std::optional<LabelTemplateData> fallback = QCoro::waitFor(PrintLabelModel::loadTemplate());
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->id, 3);
    EXPECT_EQ(fallback->width, 40);
    // The fallback is stored, so the next load asks for 3 and no longer for 9.
    EXPECT_EQ(Prefs::getInstance().getInt(kTemplateKey), 3);
    auto sent = server.requestsTo("other/template/label/list");
    // The remembered id is asked for first, and its empty answer leads to a second request for the
    // whole list.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].query.queryItemValue("id"), QStringLiteral("9"));
    EXPECT_FALSE(sent[1].query.hasQueryItem("id"));

    // The remembered one now exists: one request.
    server.clearRequests();
    server.onJson("GET", "other/template/label/list", ok(Json::array({labelTemplate(3, "标准")})));
    EXPECT_EQ(QCoro::waitFor(PrintLabelModel::loadTemplate())->name, QStringLiteral("标准"));
    EXPECT_EQ(server.requestsTo("other/template/label/list").size(), 1);

    for (const Json &none : {ok(Json::array()), ok(Json(nullptr))}) {
        SCOPED_TRACE(none.dump());
        ui->toasts.clear();
        server.onJson("GET", "other/template/label/list", none);
        EXPECT_FALSE(QCoro::waitFor(PrintLabelModel::loadTemplate()).has_value());
        ASSERT_FALSE(ui->toasts.isEmpty());
        EXPECT_EQ(ui->toasts.last().message, QStringLiteral("标签模板加载失败！，请在上部更多模板选择其他模板"));
        // A failed load leaves the stored id alone, so the user's choice survives a time when the
        // server gives no template.
        EXPECT_EQ(Prefs::getInstance().getInt(kTemplateKey), 3);
    }
}

// The labels of a bill whose prices are costs, for a user without the cost right: the line's
// price, deal price and amount and a purchase level's price print "***" on every element, the QR
// code's text too; a sales bill's labels and a user with the right print the figures.
TEST_F(PrintLabelModelTest, WithoutTheCostRightCostsPrintMasked)
{
    server.onJson("POST", "bill/goods/price",
                  ok(Json::array({Json{{"goods_id", 100}, {"price", 9.5}, {"price_level_id", 1}, {"spec_id", 10}},
                                  Json{{"goods_id", 100}, {"price", 6543.21}, {"price_level_id", 3}, {"spec_id", 10}}})));
    PriceLevelData sale;
    sale.id = 1;
    sale.type = QStringLiteral("S");
    PriceLevelData purchase;
    purchase.id = 3;
    purchase.type = QStringLiteral("P");
    // Whether a priceType element is masked depends on the type its level has in this list: level
    // 3 is of type P and is hidden, level 1 is of type S and prints 9.5.
    Firm::priceLevelList = {sale, purchase};
    auto tmpl = std::make_shared<LabelTemplateData>();
    tmpl->fields = {labelElement("field", "price", "价:"),          labelElement("field", "cart_price", "单价:"),
                    labelElement("field", "cart_total", "金额:"),    labelElement("field", "priceType", "进价", "3"),
                    labelElement("field", "priceType", "批发", "1"), labelElement("qrcode", "name,price")};
    // Prints a bill of the given type with one line and returns the texts of its first label.
    // Without labels the result is empty, so the size is checked before an index is used.
    const auto printed = [&](qint64 billType) {
        BM bm;
        bm.typeId = billType;
        addLine(bm, 100, QStringLiteral("螺丝"), 2, 8765.43);
        auto labels = std::make_shared<QList<LabelGoods>>(QCoro::waitFor(PrintLabelModel::buildGoodsLabelList(bm.goodsList)));
        QCoro::waitFor(PrintLabelModel::buildPrintData(labels, tmpl));
        QStringList values;
        if (!labels->isEmpty())
            for (const auto &field : labels->first().printFields)
                values << field->value;
        return values;
    };
    Firm::data.viewCostPrice = false;
    // The figures alone are replaced: titles stay, and the QR text keeps the name and the space
    // after each key.
    EXPECT_EQ(printed(1), (QStringList{"价:***", "单价:***", "金额:***", "进价***", "批发9.5", "螺丝 *** "}));
    const QStringList sales = printed(4);
    ASSERT_EQ(sales.size(), 6);
    EXPECT_EQ(sales[0], QStringLiteral("价:8765.43"));
    EXPECT_FALSE(sales[2].contains(QStringLiteral("***")));
    EXPECT_EQ(sales[3], QStringLiteral("进价***")) << "a purchase level is cost data on any label";
    EXPECT_EQ(sales[5], QStringLiteral("螺丝 8765.43 "));
    Firm::data.viewCostPrice = true;
    const QStringList allowed = printed(1);
    ASSERT_EQ(allowed.size(), 6);
    EXPECT_EQ(allowed[0], QStringLiteral("价:8765.43"));
    EXPECT_EQ(allowed[3], QStringLiteral("进价6543.21"));
    // The list is static, so levels left here would be seen by later tests.
    Firm::priceLevelList.clear();
}
