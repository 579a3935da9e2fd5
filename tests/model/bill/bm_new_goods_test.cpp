/*
 * Checks what saving a bill does with goods that exist only on its lines, and with new variants,
 * colours and sizes on goods the firm already has. Each test puts lines on the shared bm, runs
 * saveNewGoods() to its end and compares the ids written back to the lines with the requests the
 * server recorded. For new goods the unit, colour and size ids have to be fetched before the goods
 * are posted, because the posted body contains them. The scripted replies hand out known ids, so
 * each expected id can be traced to the reply it came from.
 */
#include "model/bill/bill_fixture.h"

#include "util/env.h"

#include <qcoro/qcorotask.h>

#include <QUrlQuery>

namespace {

// Describes one SKU of a line. Tests fill it with designated initializers, which must follow the
// order of the fields here.
struct SkuPlan
{
    // Negative ids mark variants the server has not numbered yet; -1 and -2 keep two of them apart
    // on the same line.
    qint64 specId = -1;
    QString specName = QStringLiteral("个");
    double unitRate = 1;
    QString colorName;
    QString sizeName;
    double cartPrice = 5;
    bool withBatch = false;
};

// Variant 303 is not selected and 302 has rate 10, both on purpose: the posted goods must leave
// out 303 and carry the rate typed on the line, 12, for 302.
Json unitJson()
{
    return Json{
        {"id", 30},
        {"unit_type", 3},
        {"default_spec_id", 301},
        {"name", "个"},
        {"spec_list",
         Json::array({Json{{"id", 301}, {"name", "个"}, {"sort_id", 1}, {"unit_rate", 1.0}, {"select", true}},
                      Json{{"id", 302}, {"name", "箱"}, {"sort_id", 2}, {"unit_rate", 10.0}, {"select", true}},
                      Json{{"id", 303}, {"name", "包"}, {"sort_id", 3}, {"unit_rate", 5.0}, {"select", false}}})}};
}

// Keeps the order in which the body is iterated, so comparing with a list also checks the order of
// the fields.
QStringList bodyKeys(const Json &body)
{
    QStringList keys;
    for (const auto &[k, v] : body.items())
        keys << QString::fromStdString(k);
    return keys;
}

class BmNewGoodsTest : public BillFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, because Firm::config is dereferenced below and must hold a value by
        // then.
        BillFixture::SetUp();
        ENV::desktopMode = true;
        Firm::data.modifyGoods = true;
        // Comes back as class_id in the body of each new goods.
        Firm::config->defaultClassId = 66;
        bm.typeId = 1;
        server.onJson("GET", "base/unit/search_add_unit", ok(Json::array({unitJson()})));
        // Colours and sizes get ids by name: 41 "红", 42 "蓝", 51 "L", others 49.
        server.on("GET", "base/sku/search_add", [](const StandinServer::Request &r) {
            const QString name = r.query.queryItemValue(QStringLiteral("sku_name"));
            const qint64 id = name == QStringLiteral("红")   ? 41
                              : name == QStringLiteral("蓝") ? 42
                              : name == QStringLiteral("L")  ? 51
                                                             : 49;
            return StandinServer::Reply::json(Json{
                {"retCode", 0},
                {"msg", "ok"},
                {"data",
                 Json::array({Json{
                     {"firm_id", 88}, {"group_id", 1}, {"id", id}, {"name", name.toStdString()}, {"sort_id", 1}}})}});
        });
        server.on("POST", "base/goods/info", [this](const StandinServer::Request &) {
            // Counts before replying, so the first goods created gets id 901 and the second 902.
            ++created;
            return StandinServer::Reply::json(
                ok(Json{{"id", 900 + created}, {"status", 1}, {"create_time", "2026-03-04 09:30"}}));
        });
        server.onJson("GET", "other/config/default_goods_info", ok(Json::object()));
    }

    // A line of goods the firm does not have yet, with the given SKU lines.
    CartGoods &newLine(const QString &code, const QString &name, QList<SkuPlan> plans, bool batchState = false)
    {
        auto line = std::make_shared<CartGoods>(&bm);
        line->code = code;
        line->name = name;
        line->newGoods = true;
        line->batchState = batchState;
        line->goodsComment = QStringLiteral("说明");
        for (const SkuPlan &p : plans) {
            BillGoodsDataSpec spec;
            spec.id = p.specId;
            spec.name = p.specName;
            spec.unitRate = p.unitRate;
            // SKUs with the same specId share one entry in specList, so two plans with -1 add a
            // single variant.
            if (std::none_of(line->specList.cbegin(), line->specList.cend(),
                             [&](const BillGoodsDataSpec &s) { return s.id.optional() == p.specId; }))
                line->specList.append(spec);
            auto sku = std::make_shared<GoodsSku>(line.get());
            // The keys are 0 for the variant, 1 for the size and 2 for the colour. An id of 0
            // under 1 or 2 means that none has been assigned yet.
            sku->skuIds = {{0, p.specId}, {1, 0}, {2, 0}};
            sku->skuNames = {{0, p.specName}, {1, p.sizeName}, {2, p.colorName}};
            sku->unitRate = p.unitRate;
            sku->cartPrice = p.cartPrice;
            sku->setQty(1);
            // A SKU without this batch on a line with batchState set is what the missing batch
            // case needs.
            if (p.withBatch)
                sku->findAddBatch(QStringLiteral("B1"), std::nullopt, std::nullopt, 1.0);
            line->itemList.append(sku);
        }
        bm.goodsList.append(line);
        // The list shares ownership of the line, so the reference stays valid while other lines
        // are added, and ends with the line's removal from the list.
        return *line;
    }

    bool save() { return QCoro::waitFor(bm.saveNewGoods()); }

    // Each line is built with a pointer to this bill, and a test that runs several cases has to
    // clear its goodsList between them.
    BM bm;
    int created = 0;
};

TEST_F(BmNewGoodsTest, LinesOfTheSameNewGoodsCreateItOnceAndAllTakeItsIds)
{
    // Only this first SKU costs 6 while the others keep the default 5, so the 6.0 in the posted
    // body can have come from nowhere else.
    CartGoods &first =
        newLine(QStringLiteral("N1"), QStringLiteral("新品"),
                {{.colorName = QStringLiteral("红"), .cartPrice = 6},
                 {.specId = -2, .specName = QStringLiteral("箱"), .unitRate = 12, .colorName = QStringLiteral("蓝")}});
    // Same code, another name: another goods.
    CartGoods &other = newLine(QStringLiteral("N1"), QStringLiteral("别的"), {{.colorName = QStringLiteral("红")}});
    // Repeats the code and name of the first line but adds a size and a red box, so the posted
    // goods must combine the SKUs of both lines.
    CartGoods &second = newLine(QStringLiteral("N1"), QStringLiteral("新品"),
                                {{.colorName = QStringLiteral("红")},
                                 {.specId = -2,
                                  .specName = QStringLiteral("箱"),
                                  .unitRate = 12,
                                  .colorName = QStringLiteral("红"),
                                  .sizeName = QStringLiteral("L")}});

    ASSERT_TRUE(save());

    const auto goodsPosts = server.requestsTo("base/goods/info");
    // Three lines lead to two posts, since lines count as the same goods only when both code and
    // name agree.
    ASSERT_EQ(goodsPosts.size(), 2);
    const Json body = goodsPosts[0].bodyJson();
    EXPECT_EQ(bodyKeys(body),
              (QStringList{"name", "code", "unit_id", "class_id", "price", "batch_state", "exp_state", "exp_days",
                           "sn_state", "photo_list", "color_list", "size_list", "comment", "spec_data_list"}));
    // Colours 红 and 蓝 became 41 and 42, listed once each although 红 occurs on both lines, and size
    // L, found only on the second line, became 51. The 箱 entry has the server's id 302 but the
    // line's rate 12.0 instead of the server's 10.0.
    EXPECT_EQ(text(body),
              QStringLiteral(R"({"name":"新品","code":"N1","unit_id":30,"class_id":66,"price":6.0,"batch_state":false,)"
                             R"("exp_state":false,"exp_days":0,"sn_state":false,"photo_list":[],"color_list":[41,42],)"
                             R"("size_list":[51],"comment":"说明","spec_data_list":[)"
                             R"({"id":301,"name":"个","sort_id":1,"unit_rate":1.0,"select":true},)"
                             R"({"id":302,"name":"箱","sort_id":2,"unit_rate":12.0,"select":true}]})"));

    // The unit is asked with the distinct variants, smallest rate first, rates one for one; the
    // empty unit name became the smallest variant's name.
    const auto unitAsks = server.requestsTo("base/unit/search_add_unit");
    ASSERT_EQ(unitAsks.size(), 2);
    EXPECT_EQ(queryKeys(unitAsks[0]), (QStringList{"spec_names", "unit_name", "dual_name", "unit_rates"}));
    EXPECT_EQ(unitAsks[0].query.queryItemValue("spec_names", QUrl::FullyDecoded), QStringLiteral("个,箱"));
    EXPECT_EQ(unitAsks[0].query.queryItemValue("unit_name", QUrl::FullyDecoded), QStringLiteral("个"));
    EXPECT_EQ(unitAsks[0].query.queryItemValue("unit_rates", QUrl::FullyDecoded), QStringLiteral("1.0,12.0"));

    // Each colour and size once per goods, without a goods id.
    QStringList asked;
    for (const auto &r : server.requestsTo("base/sku/search_add")) {
        asked << r.query.queryItemValue("type_id") + QStringLiteral(":") +
                     r.query.queryItemValue("sku_name", QUrl::FullyDecoded);
        EXPECT_FALSE(r.query.hasQueryItem("goods_id") && !r.query.queryItemValue("goods_id").isEmpty());
    }
    // The first three requests belong to the goods merged from two lines, colours before sizes.
    // The last asks for 红 again because names are collected separately for each goods.
    EXPECT_EQ(asked, (QStringList{"2:红", "2:蓝", "1:L", "2:红"}));

    for (const CartGoods *line : {&first, &second}) {
        EXPECT_EQ(line->id, 901);
        EXPECT_FALSE(line->newGoods);
        EXPECT_EQ(line->unitId, 30);
        EXPECT_EQ(line->unitType, 3);
        EXPECT_EQ(line->defaultSpecId, 301);
        EXPECT_EQ(line->defaultSpecName, QStringLiteral("个"));
    }
    EXPECT_EQ(other.id, 902);
    // The temporary variant ids are replaced by way of the name: 个 gives 301 and 箱 gives 302. The
    // size stays 0 where no size name was given.
    EXPECT_EQ(first.itemList[0]->skuIds, (SkuKey{{0, 301}, {1, 0}, {2, 41}}));
    EXPECT_EQ(first.itemList[1]->skuIds, (SkuKey{{0, 302}, {1, 0}, {2, 42}}));
    EXPECT_EQ(second.itemList[1]->skuIds, (SkuKey{{0, 302}, {1, 51}, {2, 41}}));
    // Two goods were created, yet the defaults are reloaded once for the whole save.
    EXPECT_EQ(server.requestsTo("other/config/default_goods_info").size(), 1);
    EXPECT_TRUE(ui->tips.isEmpty());
    ASSERT_FALSE(ui->progress.isEmpty());
    EXPECT_EQ(ui->progress[0].message, QStringLiteral("正在检查构建新商品资料..."));
    EXPECT_EQ(ui->progress[0].value, 3);
    EXPECT_EQ(ui->progress[1].message, QStringLiteral("正在检查新品..."));
    EXPECT_EQ(ui->progress.last().kind, QStringLiteral("close"));
    EXPECT_FALSE(ui->progressOpen);

    // Saving again finds nothing new to create.
    ASSERT_TRUE(save());
    // The count includes the first save, so 2 means the second one posted nothing: the lines now
    // have newGoods false.
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 2);
}

TEST_F(BmNewGoodsTest, WithoutTheGoodsRightNewGoodsStopTheSaveBeforeAnythingIsSent)
{
    Firm::data.modifyGoods = false;
    newLine(QStringLiteral("N1"), QStringLiteral("新品"), {{.colorName = QStringLiteral("红")}});
    EXPECT_FALSE(save());
    // Not even the unit was asked for, so the right is checked ahead of all lookups.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ui->tips, QStringList{QStringLiteral("你没有权限修改商品")});
}

TEST_F(BmNewGoodsTest, AStopEndsTheSaveAndKeepsTheGoodsCreatedBefore)
{
    // Each case places a faulty line between two good ones. An empty message means that the save
    // is expected to succeed.
    struct Case
    {
        const char *name;
        QList<SkuPlan> faulty;
        bool batchState;
        QString unitName;
        std::function<void(StandinServer &)> serve;
        QString message;
        // Not the same as whether goods were created: the line before the faulty one is created in
        // every case, but only a completed save or a refused creation is followed by the reload.
        bool reloadsDefaults;
    };
    // The name is a single space, which must be treated like an empty one.
    const SkuPlan blank{.specName = QStringLiteral(" ")};
    const SkuPlan box{.specId = -2, .specName = QStringLiteral("箱"), .unitRate = 10};
    // The two name cases differ in which check is reached first. With the unit name 件 given, the
    // blank variant name is reported. Without one, the name is taken from the variant with the
    // smallest rate, here the blank one at 1 against 10 for the box, so the unit name is reported
    // although the variant name is blank too.
    const QList<Case> cases = {
        {"batch missing",
         {{.withBatch = true}, {}},
         true,
         {},
         {},
         QStringLiteral("新商品【坏】批次号不能为空，请输入后再保存。"),
         false},
        {"batch given", {{.withBatch = true}}, true, {}, {}, QString(), true},
        {"variant name empty",
         {blank},
         false,
         QStringLiteral("件"),
         {},
         QStringLiteral("新商品【坏】规格名称不能为空，请输入后再保存。"),
         false},
        {"unit name empty",
         {box, blank},
         false,
         {},
         {},
         QStringLiteral("新商品【坏】单位名称不能为空，请输入后再保存。"),
         false},
        {"no unit",
         {{}},
         false,
         QStringLiteral("坏的单位"),
         [](StandinServer &s) {
             // Only the faulty line's unit name gets an empty list, so the good line before it
             // still finds its unit. This handler stays registered for the next case, which leaves
             // the unit name empty and so gets the normal reply.
             s.on("GET", "base/unit/search_add_unit", [](const StandinServer::Request &r) {
                 const bool bad = r.query.queryItemValue("unit_name", QUrl::FullyDecoded) == QStringLiteral("坏的单位");
                 return StandinServer::Reply::json(
                     Json{{"retCode", 0}, {"msg", "ok"}, {"data", bad ? Json::array() : Json::array({unitJson()})}});
             });
         },
         QStringLiteral("新商品【坏】单位规格添加失败，请删除后重新添加。"),
         false},
        {"creation refused",
         {{}},
         false,
         {},
         [](StandinServer &s) {
             // Refuses by goods name, which lets the line before be created and stops the save at
             // the faulty one.
             s.on("POST", "base/goods/info", [](const StandinServer::Request &r) {
                 if (r.bodyJson().value("name", "") == "坏")
                     return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "编码重复"}});
                 return StandinServer::Reply::json(Json{
                     {"retCode", 0}, {"msg", "ok"}, {"data", Json{{"id", 901}, {"status", 1}, {"create_time", ""}}}});
             });
         },
         QStringLiteral("编码重复"),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.goodsList.clear();
        ui.reset(); // the previous script puts the fixture's seam back first
        ui = std::make_unique<ScriptedUiSeam>();
        server.clearRequests();
        // Calling an empty std::function throws, so cases without a script of their own skip this.
        if (c.serve)
            c.serve(server);
        CartGoods &good = newLine(QStringLiteral("A"), QStringLiteral("好"), {{}});
        CartGoods &bad = newLine(QStringLiteral("B"), QStringLiteral("坏"), c.faulty, c.batchState);
        bad.unitName = c.unitName;
        CartGoods &after = newLine(QStringLiteral("C"), QStringLiteral("后"), {{}});

        const bool saved = save();

        EXPECT_EQ(saved, c.message.isEmpty());
        EXPECT_TRUE(good.id.has_value());
        EXPECT_FALSE(good.newGoods);
        EXPECT_EQ(bad.newGoods, !c.message.isEmpty());
        // The line behind the fault shows that the save stops there and does not go on to the
        // remaining goods.
        EXPECT_EQ(after.newGoods, !c.message.isEmpty());
        EXPECT_EQ(ui->tips, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(server.requestsTo("other/config/default_goods_info").size(), c.reloadsDefaults ? 1 : 0);
        EXPECT_FALSE(ui->progressOpen);
        EXPECT_EQ(ui->progress.last().kind, QStringLiteral("close"));
    }
}

TEST_F(BmNewGoodsTest, EmptyLinesGoAndExistingGoodsGetTheirNewVariantsColoursAndSizes)
{
    // Refuses only the variant 拒; any other name is answered with id 77.
    server.on("POST", "base/unit/append_spec", [](const StandinServer::Request &r) {
        if (r.bodyJson().value("spec_name", "") == "拒")
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "规格重复"}});
        return StandinServer::Reply::json(ok(Json{{"id", 77}, {"name", "盒"}, {"unit_rate", 6.0}}));
    });
    CartGoods &held = addLine(bm, 5, QStringLiteral("G5"), 1, 3);
    held.unitId = 12;
    held.itemList[0]->skuIds = {{0, -1}, {1, 0}, {2, 0}};
    held.itemList[0]->skuNames = {{0, QStringLiteral("盒")}, {1, QString()}, {2, QStringLiteral("绿")}};
    held.itemList[0]->unitRate = 6;
    // Adds a second SKU with the same variant and colour names but temporary id -2 instead of -1,
    // and a third whose variant will be refused. The equal names must lead to a single request.
    for (const auto &[spec, color] :
         {std::pair{QStringLiteral("盒"), QStringLiteral("绿")}, std::pair{QStringLiteral("拒"), QString()}}) {
        auto sku = std::make_shared<GoodsSku>(&held);
        sku->skuIds = {{0, -2}, {1, 0}, {2, 0}};
        sku->skuNames = {{0, spec}, {1, QString()}, {2, color}};
        held.itemList.append(sku);
    }
    // Has a unit but no SKUs, so the missing SKUs are the only reason for its removal. The save
    // drops this line and the next two from the list, so their references must not be used
    // afterwards.
    CartGoods &noSku = addLine(bm, 6, QStringLiteral("G6"), 1, 3);
    noSku.itemList.clear();
    noSku.unitId = 12;
    CartGoods &noUnit = addLine(bm, 7, QStringLiteral("G7"), 1, 3);
    // The opposite case: the line is dropped because it lacks a unit id.
    noUnit.unitId.reset();
    // New goods without SKUs are dropped as well, before anything is created for them, as the
    // missing goods post below shows.
    newLine(QStringLiteral("N"), QStringLiteral("空"), {}).unitId = 12;

    ASSERT_TRUE(save());

    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList[0].get(), &held);
    const auto appended = server.requestsTo("base/unit/append_spec");
    // Three SKUs cause two requests: one for 盒, shared by the first two, and one for 拒.
    ASSERT_EQ(appended.size(), 2);
    EXPECT_EQ(text(appended[0].bodyJson()), QStringLiteral(R"({"spec_name":"盒","spec_rate":6.0,"unit_id":12})"));
    const auto colours = server.requestsTo("base/sku/search_add");
    ASSERT_EQ(colours.size(), 1);
    // Existing goods send their id with the colour, unlike new goods, which have none at that
    // point. 绿 is asked for once and gets 49, the id for names without one of their own.
    EXPECT_EQ(colours[0].query.queryItemValue("goods_id"), QStringLiteral("5"));
    EXPECT_EQ(colours[0].query.queryItemValue("type_id"), QStringLiteral("2"));
    EXPECT_EQ(held.itemList[0]->skuIds, (SkuKey{{0, 77}, {1, 0}, {2, 49}}));
    EXPECT_EQ(held.itemList[1]->skuIds, (SkuKey{{0, 77}, {1, 0}, {2, 49}}));
    // A refused variant stays without id; the refusal is the client's toast.
    EXPECT_EQ(held.itemList[2]->skuIds, (SkuKey{{0, -2}, {1, 0}, {2, 0}}));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("规格重复"));
    // Adding variants and colours to existing goods neither posts goods nor reloads the defaults.
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
    EXPECT_TRUE(server.requestsTo("other/config/default_goods_info").isEmpty());
    EXPECT_FALSE(ui->progressOpen);
}

} // namespace
