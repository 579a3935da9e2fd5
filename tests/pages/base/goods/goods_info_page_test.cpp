#include "pages/base/goods/goods_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/goods_info_model.h"
#include "model/goods_total_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "print/print_label_form.h"
#include "print/print_label_page.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/route/floating_window.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

using Reply = StandinServer::Reply;

// A goods of two packages ("个" and a box of 12), two colours and one size, with prices at the
// three levels, stock and an attribute; others copy it with their own id and name.
Json goodsRecord(qint64 id, const char *name)
{
    return Json{{"id", id},
                {"code", "G" + std::to_string(id)},
                {"name", name},
                {"barcode", "6901234"},
                {"photo", "goods/5.jpg"},
                {"unit_id", 1},
                {"unit_default_spec_id", 10},
                {"unit_name", "个"},
                {"unit_type", 3},
                {"class_id", 4},
                {"class_name", "杯具"},
                {"comment", "易碎"},
                {"description", "不锈钢"},
                {"spec", Json::array({Json{{"id", 10}, {"name", "个"}, {"unit_rate", 1}},
                                      Json{{"id", 11}, {"name", "箱"}, {"unit_rate", 12}}})},
                {"color", Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}})},
                {"size", Json::array({Json{{"id", 31}, {"name", "大"}}})},
                {"attr", Json::array({Json{{"type_id", 7}, {"attr_list", Json::array({Json{{"id", 71}, {"name", "夏季"}}})}}})},
                {"price", Json::array({Json{{"spec_id", 10}, {"price_level_id", 1}, {"price", 12.5}},
                                       Json{{"spec_id", 10}, {"price_level_id", 2}, {"price", 15}},
                                       Json{{"spec_id", 10}, {"price_level_id", 3}, {"price", 8}},
                                       Json{{"spec_id", 11}, {"price_level_id", 1}, {"price", 140}}})},
                {"stock_qty", 30},
                {"stock_order_qty", 2},
                {"status", 1},
                {"batch_state", true},
                {"stock_warn", true},
                {"lower_limit", 5},
                {"exp_state", false},
                {"warn_days", 5},
                {"sn_state", false},
                {"type", 0}};
}

PriceLevelData level(qint64 id, const char *type, const char *name)
{
    PriceLevelData l;
    l.id = id;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    return l;
}

BaseFieldConfigData fieldOf(const char *key, int state = 1)
{
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.fieldTitle = f.fieldKey;
    f.fieldType = QStringLiteral("goods");
    f.state = state;
    return f;
}

} // namespace

// The detail page floating over a desktop window, against the stand-in: the firm has the price
// levels 1 (wholesale), 2 (retail) and 3 (purchase), colours and sizes, one attribute type and
// its default warehouse 1; goods are answered by id from `goods`.
class GoodsInfoPageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::optional<GoodsListData> result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The stock and label screens are opened by name.
        Routes::setRoutes(appRouteTable());
        BaseField::resetForTest();
        Firm::data.modifyGoods = true;
        Firm::config->defaultWhseId = 1;
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        Firm::priceLevelList = {level(1, "S", "批发价"), level(2, "R", "零售价"), level(3, "P", "进货价")};
        AttrTypeData season;
        season.id = 7;
        season.name = QStringLiteral("季节");
        Firm::attrTypeList = {season};
        // The work area's tabs that the page opens.
        for (const auto &[id, route] : {std::pair{402, "StockQueryInfoForm"}, std::pair{403, "GoodsJxcInfoForm"}}) {
            ModuleData m;
            m.id = id;
            m.name = QStringLiteral("模块%1").arg(id);
            m.formNames = QString::fromLatin1(route);
            m.power = true;
            m.namedRoutes = false;
            Firm::moduleList.insert(id, m);
        }
        goods[5] = goodsRecord(5, "保温杯");
        goods[7] = goodsRecord(7, "玻璃杯");
        goods[9] = goodsRecord(9, "马克杯");
        server.on("GET", "base/goods/info", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue("id").toLongLong();
            if (!goods.contains(id))
                return Reply::json(ok(Json::array()));
            Reply reply = Reply::json(ok(Json::array({goods[id]})));
            reply.held = holdGoods;
            return reply;
        });
        server.onJson("GET", "base/unit/spec_list",
                      ok(Json::array({Json{{"id", 10}, {"name", "个"}, {"unit_rate", 1}},
                                      Json{{"id", 11}, {"name", "箱"}, {"unit_rate", 12}},
                                      Json{{"id", 12}, {"name", "包"}, {"unit_rate", 6}}})));
        server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
        server.on("GET", "report/goods_jxc/list", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue("goods_id").toLongLong();
            Reply reply = Reply::json(ok(jxc.contains(id) ? Json::array({jxc[id]}) : Json::array()));
            reply.held = holdFigures;
            return reply;
        });
        // The desktop in/out detail lists the goods' bills once its tab is in.
        server.onJson("GET", "report/goods_jxc/history", ok(Json::array()));
        server.on("GET", "report/goods_sale/tp_count", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue("id").toLongLong();
            Reply reply = Reply::json(
                ok(Json{{"count", id == 5 ? 3 : 0}, {"qty", 18}, {"total", 270}, {"tp_name", "甲"}}));
            reply.held = holdFigures;
            return reply;
        });
        server.on("GET", "report/stock/detail", [this](const StandinServer::Request &) {
            Reply reply = Reply::json(ok(stock));
            reply.held = holdFigures;
            return reply;
        });
        jxc[5] = Json{{"goods_id", 5}, {"pur_qty", 40}, {"trans_qty", 3}, {"adj_qty", -1}, {"sale_qty", -20}};
        stock = Json::array({Json{{"id", 1}, {"goods_id", 5}, {"spec_id", 10}, {"price", 7.25}, {"qty", 20},
                                  {"color_id", 21}, {"size_id", 31}, {"whse_id", 1}, {"firm_id", 1}, {"dual_qty", 0},
                                  {"total", 145}},
                             Json{{"id", 2}, {"goods_id", 5}, {"spec_id", 11}, {"price", 84}, {"qty", 10},
                                  {"color_id", 22}, {"size_id", 31}, {"whse_id", 1}, {"firm_id", 1}, {"dual_qty", 0},
                                  {"total", 840}}});
    }

    void TearDown() override
    {
        BillScreenFixture::TearDown();
        Routes::routesList.clear();
        Firm::moduleList = ModuleMap{};
        Firm::attrTypeList.clear();
        BaseField::resetForTest();
    }

    // Opens the page through its opener and keeps what it answers; the outcome is shared with the
    // awaiting coroutine, which may outlive the fixture.
    GoodsInfoPage *open(GoodsInfoPage::Args args)
    {
        outcome = std::make_shared<Outcome>();
        run(std::move(args), outcome);
        GoodsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsInfoPage *>(top())) != nullptr);
        if (page && !holdGoods) {
            EXPECT_EVENTUALLY(page->loaded());
            if (!holdFigures)
                settle(page);
        }
        return page;
    }

    static QCoro::Task<void> run(GoodsInfoPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await GoodsInfoPage::show(std::move(args));
        out->closed = true;
    }

    // Waits for the load and the answers of its three figures.
    void settle(GoodsInfoPage *page)
    {
        EXPECT_EVENTUALLY(page->loaded() && page->pendingFigures() == 0);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QWidget *top() { return Routes::inst().navigatorKey()->top(); }

    // The value of the shown line of a name.
    QString value(const QString &name) const
    {
        if (auto *item = visible<ItemText>(name))
            if (auto *text = qobject_cast<SuperRichText *>(item->valueLabel()))
                return text->plainText();
        if (auto *item = visible<ClickItem>(name))
            if (item->valueText())
                return item->valueText()->plainText();
        return QStringLiteral("<none>");
    }

    // The texts of the shown cells of a name, in creation order.
    QStringList cells(const QString &name) const
    {
        QStringList out;
        for (QLabel *cell : shown<QLabel>(name))
            out << cell->text();
        return out;
    }

    void press(const char *name) const
    {
        auto *button = visible<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        click(button);
    }

    QMap<qint64, Json> goods;
    QMap<qint64, Json> jxc;
    Json stock = Json::array();
    bool holdGoods = false;
    bool holdFigures = false;
    std::shared_ptr<Outcome> outcome;
};

// The whole page of a goods: its basic lines in the firm's field order, the price grid with the
// cost and every level of each package it uses, colours and sizes, stock, the 30-day figures,
// attributes and the other switches; the figures are asked for the goods and the last 30 days.
TEST_F(GoodsInfoPageTest, ShowsTheGoodsWithItsPricesStockAndFigures)
{
    BaseField::setGoodsFieldList({fieldOf("主图"), fieldOf("品名"), fieldOf("货号"), fieldOf("条码", 0),
                                  fieldOf("备注"), fieldOf("说明")});
    goods[5]["stock_dual_qty"] = 0;
    GoodsInfoPage *page = open({5, {5, 7}});
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("5"));
    const auto jxcAsked = server.requestsTo("report/goods_jxc/list");
    ASSERT_EQ(jxcAsked.size(), 1);
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("goods_id"), QStringLiteral("5"));
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("page_size"), QStringLiteral("1"));
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("grp_type"), QStringLiteral("0"));
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("start_time", QUrl::FullyDecoded), QStringLiteral("2026-02-02 00:00:00.000"));
    EXPECT_EQ(jxcAsked[0].query.queryItemValue("end_time", QUrl::FullyDecoded), QStringLiteral("2026-03-04 23:59:59.000"));
    EXPECT_EQ(server.requestsTo("report/goods_sale/tp_count")[0].query.queryItemValue("id"), QStringLiteral("5"));
    const auto stockAsked = server.requestsTo("report/stock/detail");
    EXPECT_EQ(stockAsked[0].query.queryItemValue("goods_id"), QStringLiteral("5"));
    EXPECT_EQ(stockAsked[0].query.queryItemValue("whse_id"), QStringLiteral("1"));

    // The basic card: the shown fields in the firm's order, then unit and class.
    QStringList order;
    for (ItemText *item : shown<ItemText>(QString()))
        if (item->objectName().startsWith(QLatin1String("goodsField_")))
            order << item->objectName().mid(11);
    EXPECT_EQ(order, (QStringList{"品名", "货号", "备注", "说明"}));
    EXPECT_EQ(value("goodsField_品名"), QStringLiteral("保温杯"));
    EXPECT_EQ(value("goodsField_货号"), QStringLiteral("G5"));
    EXPECT_EQ(value("goodsUnit"), QStringLiteral("个"));
    EXPECT_EQ(value("goodsClass"), QStringLiteral("杯具"));
    ASSERT_NE(visible<QWidget>(QStringLiteral("goodsPhoto")), nullptr);

    // The price grid: the packages the goods uses, in the unit's order; the cost from the stock
    // of the default warehouse; a package without a price at a level shows an empty cell.
    EXPECT_EQ(cells(QStringLiteral("goodsSpecCell")), (QStringList{"个", "箱\n12:1"}));
    EXPECT_EQ(cells(QStringLiteral("goodsPriceCell")), (QStringList{"12.5", "15", "8", "140", "", ""}));
    ASSERT_NE(visible<QLabel>(QStringLiteral("goodsCostButton")), nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("goodsCostButton"))->text(), QStringLiteral("7.25"));
    EXPECT_EQ(cells(QStringLiteral("goodsCostCell")), QStringList{"84"});
    const int cellWidth = std::max(69, int((page->scrollController->viewport()->width() - 24) / 5.0 + 0.5));
    for (QLabel *cell : shown<QLabel>(QStringLiteral("goodsPriceCell"))) {
        EXPECT_NEAR(cell->width(), cellWidth, 1);
        EXPECT_GE(cell->height(), 30);
    }

    EXPECT_EQ(value("goodsSku_2"), QStringLiteral("红,蓝"));
    EXPECT_EQ(value("goodsSku_1"), QStringLiteral("大"));
    // 30 pieces of a several-package goods broken down over its packages, then the orders.
    EXPECT_EQ(value("goodsStockTotal"), QStringLiteral("30 个 = 2箱6个 ,订单:2"));
    ASSERT_NE(visible<GreyDivider>(QStringLiteral("goodsJxcBand")), nullptr);
    EXPECT_EQ(value("goodsSaleLine"), QStringLiteral("3 家客户, 18个, 270"));
    EXPECT_EQ(value("goodsJxcLine"), QStringLiteral("进货:40个,调拨:3,调整:-1"));
    EXPECT_EQ(value("goodsAttr_7"), QStringLiteral("夏季"));
    EXPECT_EQ(value("goodsStatus"), QStringLiteral("启用"));
    EXPECT_EQ(value("goodsStockWarn"), QStringLiteral("上限=无，下限=5"));
    EXPECT_EQ(value("goodsBatch"), QStringLiteral("开启"));
    EXPECT_EQ(value("goodsExpiry"), QStringLiteral("关闭提前预警5天"));
    EXPECT_EQ(value("goodsSerial"), QStringLiteral("关闭"));
    EXPECT_NE(visible<QWidget>(QStringLiteral("goodsMallPanel")), nullptr);

    // The cost header explains the cost.
    press("goodsCostTips");
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_TRUE(ui->tips[0].startsWith(QStringLiteral("\n1、进货价：")));
    EXPECT_EQ(ui->tipsOptions[0].title, QStringLiteral("成本价和进货价的区别"));

    root()->resize(1100, 1700);
    shot(QStringLiteral("goods_info_page"));
    root()->grab().save(artefactPath(QStringLiteral("goods_info_page.png")));
}

// The "合计" line and the other card read the goods' own values.
TEST_F(GoodsInfoPageTest, StockLineAndSwitchesFollowTheGoods)
{
    struct Case
    {
        const char *name;
        Json changes;
        const char *stockLine;
        const char *warn;
        const char *expiry;
    };
    const Case cases[] = {
        {"several packages without stock", Json{{"stock_qty", 0}, {"stock_order_qty", 0}}, "0 个  ", "上限=无，下限=5",
         "关闭提前预警5天"},
        {"a main and a secondary unit",
         Json{{"unit_type", 1}, {"dual_name", "箱"}, {"stock_qty", 12}, {"stock_dual_qty", 1}, {"stock_order_qty", 0},
              {"upper_limit", 100}, {"exp_state", true}, {"exp_days", 30}, {"warn_days", 0}},
         "12 个 1 箱", "上限=100，下限=5", "30天  "},
        {"no warning", Json{{"unit_type", 0}, {"stock_warn", false}, {"exp_state", true}, {"exp_days", 7}}, "30 个  ,订单:2",
         "关闭", "7天  提前预警5天"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        goods[5] = goodsRecord(5, "保温杯");
        goods[5].update(c.changes);
        GoodsInfoPage *page = open({5, {}});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(value("goodsStockTotal"), QString::fromUtf8(c.stockLine));
        EXPECT_EQ(value("goodsStockWarn"), QString::fromUtf8(c.warn));
        EXPECT_EQ(value("goodsExpiry"), QString::fromUtf8(c.expiry));
        if (goods[5]["unit_type"] == 1)
            EXPECT_EQ(value("goodsUnit"), QStringLiteral("个，箱"));
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// Without the cost right every cost cell and every purchase level shows "***"; the other levels
// show their prices, and the first cost cell still leads to the stock detail, as a tab.
TEST_F(GoodsInfoPageTest, WithoutTheCostRightCostsAndPurchasePricesShowStars)
{
    Firm::data.viewCostPrice = false;
    GoodsInfoPage *page = open({5, {}});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(cells(QStringLiteral("goodsPriceCell")), (QStringList{"12.5", "15", "***", "140", "", ""}));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("goodsCostButton"))->text(), QStringLiteral("***"));
    EXPECT_EQ(cells(QStringLiteral("goodsCostCell")), QStringList{"***"});

    ui->answerConfirm(false);
    press("goodsCostButton");
    EXPECT_EVENTUALLY_EQ(ui->confirms.size(), qsizetype(1));
    EXPECT_TRUE(ui->confirms[0].startsWith(QStringLiteral("成本价是多次入库的加权平均价")));
    QApplication::processEvents();
    EXPECT_EQ(top(), page) << "no stock detail without a yes";

    const int tabs = FormRoutes::formTabController().count();
    ui->answerConfirm(true);
    press("goodsCostButton");
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(FormRoutes::formTabController().count(), tabs + 1);
    const FormTab &tab = FormRoutes::formTabController().tabs().last();
    EXPECT_EQ(tab.title, QStringLiteral("保温杯库存详情"));
    auto *form = qobject_cast<StockQueryInfoForm *>(tab.content.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->args().goodsId, 5);
    EXPECT_EQ(form->args().whseId, 0);
    // The tab's own requests are answered before the test ends.
    EXPECT_EVENTUALLY(form->loaded());
}

// Previous and next step through the opener's goods, repeats dropped; at the ends, and from a
// goods the list does not hold, they say so; without a list they do nothing.
TEST_F(GoodsInfoPageTest, PreviousAndNextStepThroughTheListWithoutRepeats)
{
    GoodsInfoPage *page = open({9, {5, 7, 5, 9}});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->idList(), (QList<qint64>{5, 7, 9}));
    press("goodsNext");
    EXPECT_EQ(toastTexts().last(), QStringLiteral("没有下一个商品了"));
    press("goodsPrev");
    settle(page);
    EXPECT_EQ(page->goodsId(), 7);
    EXPECT_EQ(value("goodsField_品名"), QStringLiteral("玻璃杯"));
    press("goodsPrev");
    settle(page);
    EXPECT_EQ(value("goodsField_品名"), QStringLiteral("保温杯"));
    const qsizetype toasts = ui->toasts.size();
    press("goodsPrev");
    ASSERT_EQ(ui->toasts.size(), toasts + 1);
    EXPECT_EQ(toastTexts().last(), QStringLiteral("没有上一个商品了"));
    EXPECT_EQ(page->goodsId(), 5);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);

    page = open({4, {5, 7, 9}});
    ASSERT_NE(page, nullptr);
    press("goodsPrev");
    EXPECT_EQ(toastTexts().last(), QStringLiteral("没有上一个商品了"));
    press("goodsNext");
    settle(page);
    EXPECT_EQ(page->goodsId(), 5);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);

    page = open({5, {}});
    ASSERT_NE(page, nullptr);
    const qsizetype asked = server.requestsTo("base/goods/info").size();
    const qsizetype before = ui->toasts.size();
    press("goodsNext");
    press("goodsPrev");
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), asked);
    EXPECT_EQ(ui->toasts.size(), before);
}

// Figures that answer after the user stepped on are dropped, so no goods shows another's; a
// goods without 30-day figures shows neither their heading nor their line.
TEST_F(GoodsInfoPageTest, FiguresOfAGoodsNoLongerShownAreDropped)
{
    holdFigures = true;
    GoodsInfoPage *page = open({5, {5, 7}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 3);
    holdFigures = false;
    press("goodsNext");
    // Goods 7 and its figures are in; the three of goods 5 are still held.
    EXPECT_EVENTUALLY(page->loaded() && page->pendingFigures() == 3);
    EXPECT_EQ(page->goodsId(), 7);
    EXPECT_EQ(server.releaseHeld(), 3);
    settle(page);
    EXPECT_FALSE(page->jxcRecord());
    ASSERT_TRUE(page->tpCount());
    EXPECT_EQ(page->tpCount()->count, 0) << "goods 7's own count, not goods 5's";
    EXPECT_EQ(visible<GreyDivider>(QStringLiteral("goodsJxcBand")), nullptr);
    EXPECT_EQ(value("goodsJxcLine"), QStringLiteral("<none>"));
    EXPECT_EQ(value("goodsSaleLine"), QStringLiteral("<none>"));

    // Stepping back shows the figures of the goods that has them.
    press("goodsPrev");
    settle(page);
    EXPECT_TRUE(page->jxcRecord());
    EXPECT_NE(visible<GreyDivider>(QStringLiteral("goodsJxcBand")), nullptr);
}

// A step while the goods still loads is loaded once that load ends: the page ends showing the goods
// stepped to, and only its figures are asked for.
TEST_F(GoodsInfoPageTest, AStepDuringALoadEndsOnTheGoodsSteppedTo)
{
    holdGoods = true;
    GoodsInfoPage *page = open({5, {5, 7}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    press("goodsNext");
    EXPECT_EQ(page->goodsId(), 7);
    holdGoods = false;
    EXPECT_EQ(server.releaseHeld(), 1);
    settle(page);
    const auto asked = server.requestsTo("base/goods/info");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].query.queryItemValue("id"), QStringLiteral("5"));
    EXPECT_EQ(asked[1].query.queryItemValue("id"), QStringLiteral("7"));
    EXPECT_EQ(page->model().goodsInfo.id, 7);
    EXPECT_EQ(value("goodsField_品名"), QStringLiteral("玻璃杯"));
    const auto figures = server.requestsTo("report/goods_jxc/list");
    ASSERT_EQ(figures.size(), 1);
    EXPECT_EQ(figures[0].query.queryItemValue("goods_id"), QStringLiteral("7"));
}

// A step to a goods the server does not give keeps the goods shown, with its figures, and the
// steps go on from it.
TEST_F(GoodsInfoPageTest, AFailedStepKeepsTheGoodsShown)
{
    goods.remove(7);
    GoodsInfoPage *page = open({5, {5, 7, 9}});
    ASSERT_NE(page, nullptr);
    press("goodsNext");
    settle(page);
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("7"));
    EXPECT_EQ(page->goodsId(), 5);
    EXPECT_EQ(value("goodsField_品名"), QStringLiteral("保温杯"));
    EXPECT_TRUE(page->jxcRecord());
    EXPECT_EQ(server.requestsTo("report/goods_jxc/list").last().query.queryItemValue("goods_id"), QStringLiteral("5"));
    EXPECT_EQ(value("goodsJxcLine"), QStringLiteral("进货:40个,调拨:3,调整:-1"));
}

// A service goods shows its basic card only; "修改" opens the service goods' page on the page's
// own model.
TEST_F(GoodsInfoPageTest, ServiceGoodsShowsItsBasicCardAndEditsOnItsOwnPage)
{
    goods[8] = goodsRecord(8, "上门安装");
    goods[8]["type"] = 1;
    GoodsInfoPage *page = open({8, {}});
    ASSERT_NE(page, nullptr);
    EXPECT_NE(visible<QWidget>(QStringLiteral("goodsBasicCard")), nullptr);
    for (const char *name : {"goodsPriceBand", "goodsStockBand", "goodsOtherBand", "goodsMallPanel", "goodsAttrBand"})
        EXPECT_EQ(visible<QWidget>(QString::fromLatin1(name)), nullptr) << name;
    press("goodsInfoEdit");
    ServiceGoodsInfoPage *service = nullptr;
    EXPECT_EVENTUALLY((service = qobject_cast<ServiceGoodsInfoPage *>(top())) != nullptr);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(&service->model(), &page->model());
    EXPECT_EQ(service->model().nameCtrl, QStringLiteral("上门安装"));
}

// Back and a click beside the window answer what the editor saved last (and the page shows the
// goods again); Esc answers nothing; a goods the editor answers as gone closes the page with it.
TEST_F(GoodsInfoPageTest, BackAndBarrierAnswerTheEditResultEscapeNothing)
{
    server.onJson("GET", "base/goods/duplicate_check", ok());
    for (const char *way : {"barrier", "back", "escape", "gone"}) {
        SCOPED_TRACE(way);
        const bool gone = QLatin1String(way) == QLatin1String("gone");
        server.onJson("PUT", "base/goods/info",
                      ok(Json{{"id", gone ? -1 : 5}, {"name", "保温杯 大"}, {"code", "G5"}, {"status", 1}}));
        GoodsInfoPage *page = open({5, {5}});
        ASSERT_NE(page, nullptr);
        const qsizetype loads = server.requestsTo("base/goods/info").size();
        press("goodsInfoEdit");
        GoodsEditPage *editor = nullptr;
        EXPECT_EVENTUALLY((editor = qobject_cast<GoodsEditPage *>(top())) != nullptr);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(&editor->model(), &page->model());
        QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
        if (gone) {
            EXPECT_EVENTUALLY(outcome->closed);
            ASSERT_TRUE(outcome->result);
            EXPECT_EQ(outcome->result->id.optional(), -1);
            continue;
        }
        EXPECT_EVENTUALLY(top() == page);
        EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/info").size(), loads + 1); // loaded again
        settle(page);
        ASSERT_TRUE(page->editResult());

        if (QLatin1String(way) == QLatin1String("barrier")) {
            DialogRoute *route = DialogRoute::of(page);
            ASSERT_NE(route, nullptr);
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
        } else if (QLatin1String(way) == QLatin1String("back")) {
            page->requestBack();
        } else {
            QTest::keyClick(page, Qt::Key_Escape);
        }
        EXPECT_EVENTUALLY(outcome->closed);
        if (QLatin1String(way) == QLatin1String("escape")) {
            EXPECT_FALSE(outcome->result);
        } else {
            ASSERT_TRUE(outcome->result);
            EXPECT_EQ(outcome->result->id.optional(), 5);
            EXPECT_EQ(outcome->result->name, QStringLiteral("保温杯 大"));
        }
    }
}

// "复制新增" copies the goods in the editor and closes the page once the editor closes, saved or
// not; "分享海报" shares the goods; "打印标签" closes the page and prints its labels.
TEST_F(GoodsInfoPageTest, CopyShareAndLabelActions)
{
    GoodsInfoPage *page = open({5, {}});
    ASSERT_NE(page, nullptr);
    press("goodsCopy");
    GoodsEditPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<GoodsEditPage *>(top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(&editor->model(), &page->model());
    EXPECT_EVENTUALLY(editor->model().nameCtrl == QStringLiteral("保温杯"));
    EXPECT_EVENTUALLY(!editor->currentGoodsId()); // a copy saves a new goods
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result);
    EXPECT_EQ(top(), host);

    page = open({5, {}});
    ASSERT_NE(page, nullptr);
    press("goodsShare");
    GoodsSharePage *share = nullptr;
    EXPECT_EVENTUALLY((share = qobject_cast<GoodsSharePage *>(top())) != nullptr);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->idList(), QList<qint64>{5});
    EXPECT_EVENTUALLY(startedTo(QStringLiteral("mina/share/price")) == 1);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);

    server.onJson("GET", "other/template/label/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "标准"}, {"width", 40}, {"height", 30}, {"gap", 2},
                                        {"fields", Json::array()}}})));
    press("goodsLabel");
    EXPECT_EVENTUALLY(outcome->closed);
    PrintLabelForm *labels = nullptr;
    EXPECT_EVENTUALLY((labels = qobject_cast<PrintLabelForm *>(top())) != nullptr);
    ASSERT_NE(labels, nullptr);
    // The window's template load is let finish before the window goes.
    EXPECT_EVENTUALLY(labels->labelTemplate() != nullptr);
    // Two packages, two colours, one size.
    EXPECT_EQ(labels->labels().size(), 4);
    auto *frame = qobject_cast<FloatingWindowFrame *>(labels->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->squareCorners()) << "a maximised window";
}

// The 30-day line opens the in/out detail as a tab with the page's statistics model; the sales
// line opens the goods' customers over the page.
TEST_F(GoodsInfoPageTest, FigureLinesOpenTheirDetails)
{
    server.onJson("GET", "report/goods_sale/tp",
                  ok(Json::array({Json{{"tp_id", 1}, {"name", "甲商店"}, {"sale_qty", 12}, {"sale_total", 180},
                                       {"back_count", 0}, {"back_qty", 0}, {"back_total", 0}, {"price", 15},
                                       {"profit", 30}, {"sale_count", 2}, {"level_name", "零售价"}}})));
    GoodsInfoPage *page = open({5, {}});
    ASSERT_NE(page, nullptr);
    auto *sales = visible<ClickItem>(QStringLiteral("goodsSaleLine"));
    ASSERT_NE(sales, nullptr);
    click(sales->valueArea());
    GoodsTpTotalPage *customers = nullptr;
    EXPECT_EVENTUALLY((customers = qobject_cast<GoodsTpTotalPage *>(top())) != nullptr);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->args().tpType, QStringLiteral("销售"));
    EXPECT_EQ(customers->args().goodsName, QStringLiteral("保温杯"));
    EXPECT_EQ(customers->args().count, 3);
    EXPECT_EQ(customers->args().goodsId, 5);
    EXPECT_EQ(customers->args().model.get(), &page->stats());
    EXPECT_EVENTUALLY(customers->loaded());
    const auto asked = server.requestsTo("report/goods_sale/tp");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("goods_id"), QStringLiteral("5"));
    EXPECT_EQ(asked[0].query.queryItemValue("start_time", QUrl::FullyDecoded), QStringLiteral("2026-02-02 00:00:00.000"));
    EXPECT_EQ(customers->listData.size(), 1);
    const auto amount = [customers] {
        auto *t = customers->findChild<SuperRichText *>(QStringLiteral("tpTotalAmount"));
        return t ? t->plainText() : QStringLiteral("<none>");
    };
    EXPECT_EVENTUALLY(amount().contains(u"180"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);

    const int tabs = FormRoutes::formTabController().count();
    const GoodsTotalModel *stats = &page->stats();
    auto *days = visible<ClickItem>(QStringLiteral("goodsJxcLine"));
    ASSERT_NE(days, nullptr);
    click(days->valueArea());
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(FormRoutes::formTabController().count(), tabs + 1);
    const FormTab &tab = FormRoutes::formTabController().tabs().last();
    EXPECT_EQ(tab.title, QStringLiteral("保温杯进销存详情"));
    auto *form = qobject_cast<GoodsJxcInfoForm *>(tab.content.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->args().record.purQty, 40);
    EXPECT_EQ(form->args().record.goodsId, 5);
    EXPECT_EQ(form->model().get(), stats) << "the detail shares the page's model";
    ASSERT_TRUE(form->args().model);
    EXPECT_TRUE(form->args().model->drawerData->begDate) << "the model keeps the period";
}

// In the phone layout the stock, in/out and label screens are pushed over the page, which stays.
TEST_F(GoodsInfoPageTest, PhoneLayoutPushesTheDetailPagesOverThePage)
{
    ENV::desktopMode = false;
    DialogEnv::setDesktopMode(false);
    Routes::resetForTest();
    Routes::setRoutes(appRouteTable());
    root()->layout()->addWidget(Routes::inst().navigatorKey());
    Routes::inst().removeUntil(new QWidget);
    QApplication::processEvents();
    Routes::inst().to<GoodsInfoPage>({5, {}}); // not awaited
    GoodsInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    settle(page);

    const auto tapLineOf = [this](const char *name) {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        click(item->valueArea());
    };
    tapLineOf("goodsStockTotal");
    StockQueryInfoPage *stock = nullptr;
    EXPECT_EVENTUALLY((stock = qobject_cast<StockQueryInfoPage *>(top())) != nullptr);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->objectName(), QStringLiteral("StockQueryInfoPage"));
    EXPECT_EQ(stock->args().goodsId, 5);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);

    tapLineOf("goodsJxcLine");
    GoodsJxcInfoPage *jxcPage = nullptr;
    EXPECT_EVENTUALLY((jxcPage = qobject_cast<GoodsJxcInfoPage *>(top())) != nullptr);
    ASSERT_NE(jxcPage, nullptr);
    EXPECT_EQ(jxcPage->objectName(), QStringLiteral("GoodsJxcInfoPage"));
    EXPECT_EQ(jxcPage->args().model.get(), &page->stats());
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("jxcPur")) != nullptr);
    if (auto *pur = visible<SuperRichText>(QStringLiteral("jxcPur")))
        EXPECT_TRUE(pur->text().startsWith(QStringLiteral("本期进货  ┋+40┋"))) << pur->text().toStdString();
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);

    server.onJson("GET", "other/template/label/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "标准"}, {"width", 40}, {"height", 30}, {"gap", 2},
                                        {"fields", Json::array()}}})));
    press("goodsLabel");
    PrintLabelPage *labels = nullptr;
    EXPECT_EVENTUALLY((labels = qobject_cast<PrintLabelPage *>(top())) != nullptr);
    ASSERT_NE(labels, nullptr);
    // The page's template load is let finish before the page goes.
    EXPECT_EVENTUALLY(labels->labelTemplate().id == 1);
    EXPECT_EQ(labels->labels().size(), 4);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);
    ENV::desktopMode = true;
    DialogEnv::setDesktopMode(true);
}

TEST_F(GoodsInfoPageTest, ArgumentsNeedAnIntegerGoodsIdAndMayCarryAList)
{
    EXPECT_EQ(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 5}})->goodsId, 5);
    EXPECT_EQ(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 5}, {"idList", QVariantList{3, 5}}})->idList,
              (QList<qint64>{3, 5}));
    EXPECT_FALSE(GoodsInfoPage::Args::fromVariant(QVariantMap{}).ok());
    EXPECT_FALSE(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", "五"}}).ok());
    EXPECT_FALSE(GoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 5}, {"idList", QVariantList{"五"}}}).ok());

    // The screens it opens by name.
    EXPECT_EQ(GoodsSharePage::Args::fromVariant(QVariantMap{{"idList", QVariantList{5, 7}}})->idList,
              (QList<qint64>{5, 7}));
    EXPECT_FALSE(GoodsSharePage::Args::fromVariant(QVariantMap{}).ok());
    LabelGoods label;
    label.id = 5;
    const auto labels = PrintLabelForm::Args::fromVariant(
        QVariantMap{{"labels", QVariant::fromValue(QList<LabelGoods>{label, label})}});
    ASSERT_TRUE(labels.ok());
    EXPECT_EQ(labels->labels.size(), 2);
    EXPECT_TRUE(PrintLabelForm::Args::fromVariant(QVariantMap{})->labels.isEmpty());
    EXPECT_FALSE(PrintLabelForm::Args::fromVariant(QVariantMap{{"labels", 5}}).ok());
    EXPECT_EQ(PrintLabelPage::Args::fromVariant(
                  QVariantMap{{"labels", QVariant::fromValue(QList<LabelGoods>{label})}})->labels.size(),
              1);
}
