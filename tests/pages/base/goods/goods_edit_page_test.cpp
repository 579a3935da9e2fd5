#include "pages/base/goods/goods_edit_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/base_field.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/init_goods_stock_widget.h"
#include "pages/base/goods/select_unit_widget.h"
#include "support/default_goods_setup.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/media/select_image.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

Json goodsRow(qint64 id, const char *name, const char *code = "B-01")
{
    return Json{{"id", id}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", name}, {"code", code}};
}

Json loadedGoods()
{
    return Json::array({Json{{"id", 31},
                             {"name", "保温杯"},
                             {"code", "B-01"},
                             {"barcode", "690123"},
                             {"comment", "不锈钢"},
                             {"description", "大容量"},
                             {"photo", "goods/31.jpg"},
                             {"unit_id", 10},
                             {"unit_name", "个"},
                             {"unit_type", 0},
                             {"unit_default_spec_id", 100},
                             {"class_id", 4},
                             {"class_name", "杯具"},
                             {"status", 1},
                             {"batch_state", true},
                             {"spec", {{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}}},
                             {"ini_stock", {{{"spec_id", 100}, {"whse_id", 1}, {"qty", 5}}}},
                             {"price",
                              {{{"spec_id", 100}, {"price_level_id", 1}, {"price", 12.5}},
                               {{"spec_id", 100}, {"price_level_id", 3}, {"price", 8.0}}}}}});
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

// The editor floating over a desktop window, against the stand-in; the firm has one default unit
// "个" with the package 100, the default class 5 and the price levels 1 (sales) and 3 (purchase).
class GoodsEditPageTest : public BillScreenFixture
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
        setUpGoodsEditorFirm();
        server.onJson("GET", "base/goods/duplicate_check", ok());
        server.onJson("GET", "base/unit/spec_list",
                      ok(Json::array({Json{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}})));
        server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
    }

    void TearDown() override
    {
        BillScreenFixture::TearDown();
        leaveGoodsEditorFirm();
        Firm::warehouseList.clear();
    }

    // Opens the editor through its opener and keeps what it answers; the outcome is shared with
    // the awaiting coroutine, which may outlive the fixture.
    GoodsEditPage *open(GoodsEditPage::Args args = {})
    {
        outcome = std::make_shared<Outcome>();
        run(args, outcome);
        GoodsEditPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    static QCoro::Task<void> run(GoodsEditPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await GoodsEditPage::edit(args);
        out->closed = true;
    }

    TextEditor *field(const QString &key) const
    {
        auto *item = visible<ItemEditor>(QStringLiteral("goodsField_") + key);
        return item ? item->editor() : nullptr;
    }

    void retype(const QString &key, const QString &text) const
    {
        TextEditor *e = field(key);
        ASSERT_NE(e, nullptr) << key.toStdString();
        click(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }

    // Types a price into a cell of the price section's matrix (column from 1, row from 1) as the
    // user does.
    void typePrice(int column, int row, const QString &text) const
    {
        auto *unit = visible<SelectUnitWidget>(QStringLiteral("goodsUnit"));
        ASSERT_NE(unit, nullptr);
        GridEditor *grid = unit->grid();
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(column, row).center());
        ASSERT_NE(grid->cellEditor(), nullptr);
        QWidget *cell = grid->cellEditor()->field();
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cell, Qt::Key_Backspace);
        typeText(cell, text);
    }

    // Renames the first package through the price matrix's row title and the package dialog.
    void renamePackage(const QString &name) const
    {
        auto *unit = visible<SelectUnitWidget>(QStringLiteral("goodsUnit"));
        ASSERT_TRUE(unit && unit->grid());
        GridEditor *grid = unit->grid();
        QTest::mouseClick(grid->titleColumn(), Qt::LeftButton, {}, grid->cellRect(0, 1).center());
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("specName"))) != nullptr);
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), name);
        click(visible<QWidget>(QStringLiteral("specConfirm")));
    }

    // The prices of the default package 100, as the price section stores them.
    static void setPrices(GoodsEditPage *page, double sales, double purchase)
    {
        page->priceController().values[QStringLiteral("100")][QStringLiteral("1")] = sales;
        page->priceController().values[QStringLiteral("100")][QStringLiteral("3")] = purchase;
    }

    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }
    void esc() const
    {
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : Routes::inst().navigatorKey()->top();
        QTest::keyClick(target, Qt::Key_Escape);
    }

    QString titleText() const
    {
        auto *t = visible<QLabel>(QStringLiteral("goodsEditTitle"));
        return t ? t->text() : QString();
    }

    QList<StandinServer::Request> saves() const { return server.requestsTo("base/goods/info"); }
    QList<StandinServer::Request> writes() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : saves())
            if (r.method != u"GET")
                out << r;
        return out;
    }

    // A picture of the whole body, the parts scrolled out of view included.
    static void shotBody(GoodsEditPage *page, const QString &name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        page->scrollController->widget()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    std::shared_ptr<Outcome> outcome;
};

// A new goods starts in the class it was given, takes its code, name and prices as entered, is
// posted, and the opener gets the server's record with the default package's prices and the
// chosen class and unit names.
TEST_F(GoodsEditPageTest, NewGoodsIsPostedAndAnsweredWithItsPricesAndNames)
{
    server.onJson("GET", "base/goods_class/list", ok(Json::array({Json{{"id", 8}, {"name", "杯具"}, {"par_id", 2}}})));
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    GoodsEditPage *page = open({.classId = 8});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->model().goodsClass().name == QStringLiteral("杯具"));
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("添加货品"));
    // The code comes first in the built-in field order, so a new goods starts there.
    EXPECT_EVENTUALLY(field(QStringLiteral("货号")) && field(QStringLiteral("货号"))->field()->hasFocus());

    retype(QStringLiteral("货号"), QStringLiteral("A-7"));
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    typePrice(1, 1, QStringLiteral("9.5"));
    typePrice(2, 1, QStringLiteral("4"));
    shot(QStringLiteral("erp-goods-edit-page-new"));
    altS();

    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json body = saves().first().bodyJson();
    EXPECT_EQ(saves().first().method, QStringLiteral("POST"));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["name"], "玻璃杯");
    EXPECT_EQ(body["code"], "A-7");
    EXPECT_EQ(body["class_id"], 8);
    EXPECT_EQ(body["unit_id"], 10);
    // The shown matrix's title column holds a cell in every row too; it is no level and not sent.
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 9.5}, {"3", 4.0}}}}));
    EXPECT_EQ(body["price"], 9.5); // the default level's price of the default package
    // The opening stock was never touched: none is sent.
    EXPECT_TRUE(body["ini_stock"].is_null());

    ASSERT_TRUE(outcome->result.has_value());
    const GoodsListData &saved = *outcome->result;
    EXPECT_EQ(saved.id.get(), 55);
    EXPECT_EQ(saved.name, QStringLiteral("玻璃杯"));
    EXPECT_EQ(saved.className, QStringLiteral("杯具"));
    EXPECT_EQ(saved.unitName, QStringLiteral("个"));
    ASSERT_TRUE(saved.price.has_value());
    ASSERT_EQ(saved.price->size(), 2);
    EXPECT_EQ((*saved.price)[0].priceId, 1);
    EXPECT_EQ((*saved.price)[0].price, 9.5);
    EXPECT_EQ((*saved.price)[1].priceId, 3);
    EXPECT_EQ((*saved.price)[1].price, 4.0);
    EXPECT_TRUE((*saved.price)[0].priceName.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("玻璃杯保存成功!"));
    EXPECT_EQ(ui->toasts.last().durationMs, 1000);
}

// A new goods entered through every section: the POST carries the prices, the used package, the
// colours, the sizes and the opening stock as entered.
TEST_F(GoodsEditPageTest, NewGoodsCarriesWhatEachSectionEntered)
{
    Firm::config->colorTypeOpen = true;
    Firm::config->sizeTypeOpen = true;
    Firm::config->colorTypeName = QStringLiteral("颜色");
    Firm::config->sizeTypeName = QStringLiteral("尺码");
    WhseData main, branch;
    main.id = 1;
    main.name = QStringLiteral("主仓");
    branch.id = 2;
    branch.name = QStringLiteral("分仓");
    Firm::warehouseList = {main, branch};
    server.on("GET", "base/sku/search_add", [](const StandinServer::Request &r) {
        const QString name = r.query.queryItemValue(QStringLiteral("sku_name"), QUrl::FullyDecoded);
        const qint64 id = name == QStringLiteral("红") ? 7 : 9;
        return StandinServer::Reply::json(
            ok(Json::array({Json{{"id", id}, {"name", name.toStdString()}, {"group_id", 1}, {"sort_id", 0}}})));
    });
    server.onJson("POST", "base/goods/info", ok(goodsRow(57, "T恤")));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(visible<QWidget>(QStringLiteral("goodsSku_2")), nullptr);
    ASSERT_NE(visible<QWidget>(QStringLiteral("goodsSku_1")), nullptr);

    retype(QStringLiteral("货号"), QStringLiteral("T-1"));
    retype(QStringLiteral("品名"), QStringLiteral("T恤"));
    typePrice(1, 1, QStringLiteral("30"));
    typePrice(2, 1, QStringLiteral("12"));
    // One colour and one size, each typed into its row's direct input.
    for (const auto &[row, name] : {std::pair{"goodsSku_2", "红"}, std::pair{"goodsSku_1", "L"}}) {
        SCOPED_TRACE(row);
        auto *sku = visible<QWidget>(QString::fromLatin1(row));
        ASSERT_NE(sku, nullptr);
        click(sku->findChild<QWidget *>(QStringLiteral("skuDirectInput")));
        TextEditor *input = nullptr;
        EXPECT_EVENTUALLY((input = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        ASSERT_NE(input, nullptr);
        typeText(input->field(), QString::fromUtf8(name));
        QTest::keyClick(input->field(), Qt::Key_Return);
        const qint64 type = row == std::string("goodsSku_2") ? 2 : 1;
        EXPECT_EVENTUALLY(page->model().skuMap[type].size() == 1);
        input = nullptr;
        EXPECT_EVENTUALLY((input = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        ASSERT_NE(input, nullptr);
        QTest::keyClick(input->field(), Qt::Key_Return);
        EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) == nullptr);
    }
    // The opening stock of the one SKU in the branch warehouse, typed into the section's matrix.
    auto *stock = visible<InitGoodsStockWidget>(QStringLiteral("goodsIniStock"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EVENTUALLY(page->stockController().rows.size() == 2);
    if (!stock->expanded())
        stock->setExpanded(true);
    GridEditor *grid = nullptr;
    EXPECT_EVENTUALLY((grid = stock->grid()) != nullptr);
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(2, 1).center());
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClick(grid->cellEditor()->field(), Qt::Key_A, Qt::ControlModifier);
    typeText(grid->cellEditor()->field(), QStringLiteral("5"));
    shotBody(page, QStringLiteral("erp-goods-edit-page-sections"));
    altS();

    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    const Json body = writes().first().bodyJson();
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 30.0}, {"3", 12.0}}}}));
    ASSERT_EQ(body["spec_data_list"].size(), 1u);
    EXPECT_EQ(body["spec_data_list"][0]["id"], 100);
    EXPECT_EQ(body["color_list"], Json::array({7}));
    EXPECT_EQ(body["size_list"], Json::array({9}));
    EXPECT_EQ(body["ini_stock"]["100,7,9"]["2"], 5.0);
}

// The opening stock goes with the save only once its section marked it changed.
TEST_F(GoodsEditPageTest, OpeningStockIsSentOnlyWhenChanged)
{
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    page->stockController().values[QStringLiteral("100,0,0")][QStringLiteral("1")] = 6;
    page->stockController().changed = true;
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first().bodyJson()["ini_stock"]["100,0,0"]["1"], 6.0);
}

// The model's checks stop a save without a name; nothing is sent and the page stays with what
// was typed. A refused save shows the server's message and answers nothing either.
TEST_F(GoodsEditPageTest, CheckedOrRefusedSaveKeepsThePageAndWhatWasTyped)
{
    server.onJson("POST", "base/goods/info", Json{{"retCode", -1}, {"msg", "货号重复"}, {"data", nullptr}});
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("货号"), QStringLiteral("A-7"));
    altS();
    EXPECT_EVENTUALLY(ui->toasts.size() >= 1);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("货品名称不能为空！"));
    EXPECT_TRUE(saves().isEmpty());

    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    altS();
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("货号重复")));
    EXPECT_EQ(saves().size(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(field(QStringLiteral("品名"))->text(), QStringLiteral("玻璃杯"));
    EXPECT_EQ(field(QStringLiteral("货号"))->text(), QStringLiteral("A-7"));
}

// An edited goods shows what the server holds, and its save changes that goods: PUT with its id
// and the prices as loaded unless changed.
TEST_F(GoodsEditPageTest, EditedGoodsLoadsAndIsPutWithItsId)
{
    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    server.onJson("PUT", "base/goods/info", ok(goodsRow(31, "保温杯 大")));
    GoodsEditPage *page = open({.goodsId = 31});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("货品详情"));
    EXPECT_EQ(field(QStringLiteral("条码"))->text(), QStringLiteral("690123"));
    // An edited goods opens with no field focused.
    for (const char *key : {"货号", "品名", "条码", "备注", "说明"})
        EXPECT_FALSE(field(QString::fromUtf8(key))->field()->hasFocus()) << key;
    shot(QStringLiteral("erp-goods-edit-page-edit"));

    retype(QStringLiteral("品名"), QStringLiteral("保温杯 大"));
    typePrice(2, 1, QStringLiteral("7"));
    // A package of a stored goods is renamed on the server at once.
    server.onJson("PUT", "base/goods/spec", ok());
    renamePackage(QStringLiteral("只"));
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/spec").size() == 1);
    EXPECT_EQ(server.requestsTo("base/goods/spec").first().bodyJson()["goods_id"], 31);
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    const auto put = writes().first();
    EXPECT_EQ(put.method, QStringLiteral("PUT"));
    const Json body = put.bodyJson();
    EXPECT_EQ(body["id"], 31);
    EXPECT_EQ(body["name"], "保温杯 大");
    EXPECT_EQ(body["class_id"], 4);
    EXPECT_EQ(body["photo"], "goods/31.jpg");
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 12.5}, {"3", 7.0}}}}));
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(outcome->result->id.get(), 31);
    EXPECT_EQ(outcome->result->className, QStringLiteral("杯具"));
}

// A copy loads its source, then is a new goods: titled so, without the source's picture and
// opening stock, posted without an id; the rest is the source's.
TEST_F(GoodsEditPageTest, CopyIsANewGoodsWithoutPictureAndOpeningStock)
{
    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    server.onJson("POST", "base/goods/info", ok(goodsRow(77, "保温杯", "B-01")));
    GoodsEditPage *page = open({.goodsId = 31, .isCopy = true});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("添加货品"));
    EXPECT_FALSE(page->currentGoodsId().has_value());
    EXPECT_TRUE(page->model().mainImg.isEmpty());
    EXPECT_TRUE(page->model().iniStockList.isEmpty());
    auto *image = visible<SelectImage>(QStringLiteral("goodsField_主图"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture(), nullptr);
    EXPECT_NE(image->addButton(), nullptr);
    EXPECT_EQ(field(QStringLiteral("备注"))->text(), QStringLiteral("不锈钢"));
    // A package renamed in the copy stays the copy's.
    renamePackage(QStringLiteral("只"));
    EXPECT_EVENTUALLY(page->model().selectUnit().specList[0].name == QStringLiteral("只"));

    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, QStringLiteral("POST"));
    const Json body = writes().first().bodyJson();
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["photo"], "");
    EXPECT_EQ(body["code"], "B-01");
    EXPECT_EQ(body["description"], "大容量");
    EXPECT_EQ(body["batch_state"], true);
    EXPECT_EQ(body["price_list"]["100"]["1"], 12.5);
    EXPECT_EQ(body["spec_data_list"][0]["name"], "只");
    // Nothing of the source is changed on the server.
    EXPECT_EQ(startedTo(QStringLiteral("base/goods/spec")), 0);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(outcome->result->id.get(), 77);
}

// A goods that could not be loaded closes the page without a result and is never saved.
TEST_F(GoodsEditPageTest, GoodsThatFailedToLoadClosesThePage)
{
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "没有找到"}, {"data", nullptr}});
    outcome = std::make_shared<Outcome>();
    run({.goodsId = 31}, outcome);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.has_value());
    EXPECT_EQ(saves().size(), 1); // only the load
    EXPECT_TRUE(server.requestsTo("base/goods/duplicate_check").isEmpty());
}

// Adding one goods after another: the first save asks, "继续" readies the next goods with the code
// raised by one, the later saves ask nothing, and leaving returns the last saved goods.
TEST_F(GoodsEditPageTest, ContinuingRaisesTheCodeAndLeavingReturnsTheLastRecord)
{
    int made = 0;
    server.on("POST", "base/goods/info", [&made](const StandinServer::Request &r) {
        ++made;
        const Json body = r.bodyJson();
        return StandinServer::Reply::json(
            ok(goodsRow(60 + made, body["name"].get<std::string>().c_str(), body["code"].get<std::string>().c_str())));
    });
    GoodsEditPage *page = open({.isAdd = true});
    ASSERT_NE(page, nullptr);

    struct Step
    {
        const char *code;
        const char *name;
        const char *next;
    };
    const Step steps[] = {{"A009", "杯一", "A010"}, {"A99", "杯二", "A100"}, {"ABC", "杯三", "ABC1"}};
    ui->answerConfirm(true);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.code);
        const int before = made;
        retype(QStringLiteral("货号"), QString::fromUtf8(step.code));
        retype(QStringLiteral("品名"), QString::fromUtf8(step.name));
        altS();
        EXPECT_EVENTUALLY(made == before + 1 && field(QStringLiteral("货号")) &&
                          field(QStringLiteral("货号"))->text() == QString::fromUtf8(step.next));
        // The next goods keeps the rest, starts without a name and is typed from its name on.
        EXPECT_EQ(field(QStringLiteral("品名"))->text(), QString());
        EXPECT_EVENTUALLY(field(QStringLiteral("品名"))->field()->hasFocus());
        EXPECT_FALSE(outcome->closed);
        EXPECT_EVENTUALLY(titleText() == QStringLiteral("添加货品"));
    }
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms.first(), QStringLiteral("货品保存成功！是否继续添加新的货品？"));
    EXPECT_EQ(ui->confirmOptions.first().confirmTitle, QStringLiteral("继续"));
    EXPECT_EQ(ui->confirmOptions.first().cancelTitle, QStringLiteral("完成"));
    for (const auto &w : writes())
        EXPECT_EQ(w.method, QStringLiteral("POST"));

    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(ui->confirms.size(), 1); // leaving with a saved record asks nothing
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(outcome->result->id.get(), 63);
    EXPECT_EQ(outcome->result->name, QStringLiteral("杯三"));
}

// "完成" after the first save closes with the record; without the add flag nobody is asked.
TEST_F(GoodsEditPageTest, FinishingOrNoAddFlagClosesWithTheRecord)
{
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    for (const bool isAdd : {true, false}) {
        SCOPED_TRACE(isAdd);
        ui->confirms.clear();
        ui->answerConfirm(false);
        ASSERT_NE(open({.isAdd = isAdd}), nullptr);
        retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
        altS();
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_TRUE(outcome->result.has_value());
        EXPECT_EQ(outcome->result->id.get(), 55);
        EXPECT_EQ(ui->confirms.size(), isAdd ? 1 : 0);
    }
}

// A save that succeeded, then one that the server refused: leaving returns nothing and asks, as
// for any typed new goods.
TEST_F(GoodsEditPageTest, AFailedSaveAfterASuccessLeavesWithNothing)
{
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    ui->answerConfirm(true);
    GoodsEditPage *page = open({.isAdd = true});
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    altS();
    EXPECT_EVENTUALLY(writes().size() == 1 && field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text().isEmpty());
    server.onJson("POST", "base/goods/info", Json{{"retCode", -1}, {"msg", "名称重复"}, {"data", nullptr}});
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    altS();
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("名称重复")));
    ui->answerConfirm(true);
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认放弃输入的内容吗？"));
    EXPECT_FALSE(outcome->result.has_value());
}

// Leaving: a new goods with a typed name or code asks first (other typed fields do not count); an
// edited goods closes at once. Either way the opener gets nothing.
TEST_F(GoodsEditPageTest, LeavingAsksOnlyForATypedNewGoodsAndAnswersNothing)
{
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("备注"), QStringLiteral("只有备注"));
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_FALSE(outcome->result.has_value());

    page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    ui->answerConfirm(false);
    esc();
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认放弃输入的内容吗？"));
    QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    ui->answerConfirm(true);
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.has_value());

    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    page = open({.goodsId = 31});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    retype(QStringLiteral("品名"), QStringLiteral("改过"));
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(ui->confirms.size(), 2);
    EXPECT_FALSE(outcome->result.has_value());
}

// A model the opener loaded is edited as it is: nothing is fetched, and what is typed lands in
// the opener's object.
TEST_F(GoodsEditPageTest, AHandedModelIsUsedAsItIs)
{
    GoodsInfoModel mine;
    QCoro::waitFor(mine.initGoodsInfo());
    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    QCoro::waitFor(mine.loadGoodsInfo(31));
    QCoro::waitFor(mine.loadGoodsOtherInfo());
    const int loads = int(saves().size());
    server.onJson("PUT", "base/goods/info", ok(goodsRow(31, "保温杯 新")));

    GoodsEditPage *page = open({.goodsId = 31, .infoModel = &mine});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(&page->model(), &mine);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    EXPECT_EQ(saves().size(), loads);
    retype(QStringLiteral("品名"), QStringLiteral("保温杯 新"));
    EXPECT_EQ(mine.nameCtrl, QStringLiteral("保温杯 新"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, QStringLiteral("PUT"));
    EXPECT_EQ(writes().first().bodyJson()["price_list"]["100"]["1"], 12.5);
    EXPECT_EQ(mine.nameCtrl, QStringLiteral("保温杯 新"));
}

// The returned prices are the default package's row only; a goods without that row returns none.
TEST_F(GoodsEditPageTest, ReturnedPricesAreTheDefaultPackagesOnly)
{
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    for (const bool withRow : {true, false}) {
        SCOPED_TRACE(withRow);
        GoodsEditPage *page = open();
        ASSERT_NE(page, nullptr);
        retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
        GridValues &values = page->priceController().values;
        if (withRow)
            setPrices(page, 3, 2);
        else
            values.remove(QStringLiteral("100"));
        values[QStringLiteral("200")][QStringLiteral("1")] = 30;
        altS();
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_TRUE(outcome->result.has_value());
        ASSERT_TRUE(outcome->result->price.has_value());
        QList<double> got;
        for (const GoodsListDataPrice &p : *outcome->result->price)
            got << p.price.value_or(-1);
        EXPECT_EQ(got, withRow ? (QList<double>{3, 2}) : QList<double>{});
    }
}

// Which field has the focus on a new goods follows the firm's order of the code and the name.
TEST_F(GoodsEditPageTest, ANewGoodsFocusesTheFirstOfCodeAndName)
{
    struct Case
    {
        const char *name;
        QList<BaseFieldConfigData> fields;
        const char *focused;
    };
    const Case cases[] = {
        {"built-in", BaseField::defaultFieldList(), "货号"},
        {"name first", {fieldOf("品名"), fieldOf("条码"), fieldOf("货号")}, "品名"},
        {"code first", {fieldOf("条码"), fieldOf("货号"), fieldOf("品名")}, "货号"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BaseField::goodsFieldList() = c.fields;
        BaseField::updateState();
        ASSERT_NE(open(), nullptr);
        EXPECT_EVENTUALLY(field(QString::fromUtf8(c.focused)) &&
                          field(QString::fromUtf8(c.focused))->field()->hasFocus());
        esc();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// The basic fields follow the firm's list: its order, only shown entries, no barcode field (nor
// scan button) when the list has none, and the firm's titles through the translation table.
TEST_F(GoodsEditPageTest, BasicFieldsFollowTheFieldList)
{
    BaseField::goodsFieldList() = {fieldOf("说明"), fieldOf("品名"), fieldOf("主图", 0),
                                   fieldOf("货号"), fieldOf("品牌"), fieldOf("备注", 2)};
    BaseField::updateState();
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    QStringList shownKeys;
    QList<QWidget *> all = page->findChildren<QWidget *>();
    std::sort(all.begin(), all.end(), [](QWidget *a, QWidget *b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    for (QWidget *w : all)
        if (w->isVisible() && w->objectName().startsWith(QStringLiteral("goodsField_")))
            shownKeys << w->objectName().mid(11);
    EXPECT_EQ(shownKeys, (QStringList{"说明", "品名", "货号"}));
    EXPECT_EQ(visible<QWidget>(QStringLiteral("goodsBarcodeScan")), nullptr);
}

// The switch rows: each switch sets its flag, the status caption follows it, and the rows with
// extra inputs show them only while on; what is typed there is saved.
TEST_F(GoodsEditPageTest, SwitchRowsSetTheirFlagsAndShowTheirInputs)
{
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    auto toggle = [this](const char *row) {
        QApplication::processEvents();
        auto *bar = visible<StatusBar>(QString::fromLatin1(row));
        ASSERT_NE(bar, nullptr) << row;
        click(bar->fswitch());
    };
    auto *caption = visible<SuperRichText>(QStringLiteral("goodsStatusCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->plainText(), QStringLiteral("启用\n停用后，商品还在，但开单看不到"));
    toggle("goodsStatus");
    EXPECT_EQ(page->model().status, 0);
    EXPECT_EQ(caption->plainText(), QStringLiteral("停用\n停用后，商品还在，但开单看不到"));

    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("goodsUpperLimit")), nullptr);
    toggle("goodsStockWarn");
    EXPECT_TRUE(page->model().stockWarn);
    auto *upper = visible<ItemEditor>(QStringLiteral("goodsUpperLimit"));
    auto *lower = visible<ItemEditor>(QStringLiteral("goodsLowerLimit"));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    click(upper->editor()->field());
    typeText(upper->editor()->field(), QStringLiteral("50x"));
    click(lower->editor()->field());
    typeText(lower->editor()->field(), QStringLiteral("5"));

    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("goodsExpDays")), nullptr);
    toggle("goodsExpiry");
    auto *days = visible<ItemEditor>(QStringLiteral("goodsExpDays"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("goodsWarnDays"))->editor()->text(), QStringLiteral("0"));
    click(days->editor()->field());
    typeText(days->editor()->field(), QStringLiteral("123456"));
    EXPECT_EQ(days->editor()->text(), QStringLiteral("1234"));

    toggle("goodsBatch");
    EXPECT_TRUE(page->model().batchState);
    toggle("goodsSerial");
    toggle("goodsSerial");
    EXPECT_FALSE(page->model().snState);
    // Switching off hides the inputs again, keeping what they hold.
    toggle("goodsStockWarn");
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("goodsUpperLimit")), nullptr);
    toggle("goodsStockWarn");
    shotBody(page, QStringLiteral("erp-goods-edit-page-switches"));

    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    const Json body = writes().first().bodyJson();
    EXPECT_EQ(body["status"], 0);
    EXPECT_EQ(body["stock_warn"], true);
    EXPECT_EQ(body["upper_limit"], 50);
    EXPECT_EQ(body["lower_limit"], 5);
    EXPECT_EQ(body["exp_state"], true);
    EXPECT_EQ(body["exp_days"], 1234);
    EXPECT_EQ(body["batch_state"], true);
    EXPECT_EQ(body["sn_state"], false);
}

// A long name is edited on two lines once it no longer fits on one; the field is swapped in place,
// the sections stay and the typing goes on.
TEST_F(GoodsEditPageTest, ALongNameGrowsToTwoLinesInPlace)
{
    BaseField::goodsFieldList() = {fieldOf("品名"), fieldOf("货号")};
    BaseField::updateState();
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) && field(QStringLiteral("品名"))->field()->hasFocus());
    QWidget *unit = visible<QWidget>(QStringLiteral("goodsUnit"));
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(qobject_cast<QLineEdit *>(field(QStringLiteral("品名"))->field()), nullptr);
    // Past this many characters 13.6 each plus 100 exceed the page's width.
    const int fits = int((page->width() - 100) / 13.6);
    typeText(QApplication::focusWidget(), QString(fits, QChar(u'杯')));
    EXPECT_NE(qobject_cast<QLineEdit *>(field(QStringLiteral("品名"))->field()), nullptr);
    typeText(QApplication::focusWidget(), QStringLiteral("壶"));
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      qobject_cast<QPlainTextEdit *>(field(QStringLiteral("品名"))->field()) != nullptr);
    EXPECT_TRUE(field(QStringLiteral("品名"))->field()->hasFocus());
    // The typing goes on at the end, also once the new field's focus events have all run.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    typeText(QApplication::focusWidget(), QStringLiteral("子"));
    EXPECT_EQ(page->model().nameCtrl, QString(fits, QChar(u'杯')) + QStringLiteral("壶子"));
    EXPECT_EQ(visible<QWidget>(QStringLiteral("goodsUnit")), unit);
    shot(QStringLiteral("erp-goods-edit-page-long-name"));
}

// A scanned barcode of a stored goods, loaded on request, turns the page into an edit of it: the
// next save is a PUT for that goods.
TEST_F(GoodsEditPageTest, ABarcodeOfAStoredGoodsLoadsItOnRequest)
{
    server.onJson("GET", "base/goods/barcode", ok(Json{{"id", 31}}));
    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    server.onJson("PUT", "base/goods/info", ok(goodsRow(31, "保温杯")));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    ui->answerConfirm(true);
    QCoro::waitFor(page->addGoodsFromBarcode(QStringLiteral("690123")));
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("有货品的条码与此条码相同，是否立即加载？"));
    EXPECT_EQ(server.requestsTo("base/goods/barcode").first().query.queryItemValue("barcode"), "690123");
    EXPECT_EQ(page->currentGoodsId(), 31);
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("货品详情"));
    EXPECT_EQ(field(QStringLiteral("品名"))->text(), QStringLiteral("保温杯"));
    EXPECT_TRUE(server.requestsTo("base/cloud/goods").isEmpty());
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, QStringLiteral("PUT"));
    EXPECT_EQ(writes().first().bodyJson()["id"], 31);
}

// Not loading the found goods (or finding none) asks the public goods data, but only while the
// name and the code are both empty; its answer fills the name, the picture and the default price.
TEST_F(GoodsEditPageTest, ABarcodeLooksUpThePublicGoodsDataOnlyForAnEmptyForm)
{
    const QString code = QStringLiteral("6901234567892");
    server.onJson("GET", "base/goods/barcode", ok(Json{{"id", 31}}));
    server.onJson(
        "GET", "base/cloud/goods",
        ok(Json{{"goodsName", "矿泉水"}, {"code", code.toStdString()}, {"img", "http://img/1.jpg"}, {"price", "2.5"}}));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    ui->answerConfirm(false);
    QCoro::waitFor(page->addGoodsFromBarcode(code));
    EXPECT_EQ(field(QStringLiteral("条码"))->text(), code);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("矿泉水"));
    EXPECT_FALSE(page->currentGoodsId().has_value());
    EXPECT_EQ(page->model().mainImg.path, QStringLiteral("http://img/1.jpg"));
    EXPECT_EQ(page->model().mainImg.fileKey, QStringLiteral("http://img/1.jpg"));
    EXPECT_EQ(field(QStringLiteral("货号"))->text(), QString());
    EXPECT_EQ(page->priceController().values[QStringLiteral("100")][QStringLiteral("1")], 2.5);
    EXPECT_EQ(server.requestsTo("base/cloud/goods").size(), 1);

    // With a name typed nothing is looked up.
    server.onJson("GET", "base/goods/barcode", ok(nullptr));
    QCoro::waitFor(page->addGoodsFromBarcode(QStringLiteral("6901234567809")));
    QTest::qWait(20);
    EXPECT_EQ(server.requestsTo("base/cloud/goods").size(), 1);
    EXPECT_EQ(field(QStringLiteral("条码"))->text(), QStringLiteral("6901234567809"));

    // A code too long for the lookup stays in the field with the model's toast.
    const QString tooLong(101, QChar(u'7'));
    QCoro::waitFor(page->addGoodsFromBarcode(tooLong));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("条码太长，不能超过100个字符")));
    EXPECT_EQ(field(QStringLiteral("条码"))->text(), tooLong);
}

// The heading opens the field settings; after they were saved the page shows the new list.
TEST_F(GoodsEditPageTest, FieldSettingsSavedThereRedrawTheFields)
{
    server.onJson("POST", "other/config/base_field", ok());
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("备注"), QStringLiteral("留着"));
    ASSERT_NE(field(QStringLiteral("条码")), nullptr);
    click(visible<QWidget>(QStringLiteral("goodsFieldConfig")));
    QWidget *settings = nullptr;
    EXPECT_EVENTUALLY((settings = Routes::inst().navigatorKey()->top()) &&
                      settings->objectName() == QStringLiteral("GoodsFieldConfigPage"));
    ASSERT_NE(settings, nullptr);
    QWidget *barcodeRow = settings->findChild<QWidget *>(QStringLiteral("fieldRow_条码"));
    ASSERT_NE(barcodeRow, nullptr);
    click(barcodeRow->findChild<FSwitch *>());
    ui->answerConfirm(true);
    QTest::keyClick(settings, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    EXPECT_EVENTUALLY(field(QStringLiteral("备注")) && field(QStringLiteral("条码")) == nullptr);
    EXPECT_EQ(field(QStringLiteral("备注"))->text(), QStringLiteral("留着"));
    const Json sent = server.requestsTo("other/config/base_field").first().bodyJson();
    EXPECT_EQ(sent["field_type"], "goods");
    EXPECT_EQ(sent["field_list"][3]["field_key"], "条码");
    EXPECT_EQ(sent["field_list"][3]["state"], 0);
}

// The route table opens the editor by name with its arguments; a model cannot come by name.
TEST_F(GoodsEditPageTest, ArgumentsAreReadFromAMap)
{
    const auto all = GoodsEditPage::Args::fromVariant(
        QVariantMap{{"goodsId", 31}, {"classId", 8}, {"goodsType", 0}, {"isAdd", true}, {"isCopy", true}});
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->goodsId, 31);
    EXPECT_EQ(all->classId, 8);
    EXPECT_EQ(all->goodsType, 0);
    EXPECT_TRUE(all->isAdd);
    EXPECT_TRUE(all->isCopy);
    EXPECT_EQ(all->infoModel, nullptr);
    const auto none = GoodsEditPage::Args::fromVariant(QVariant());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->goodsId.has_value());
    EXPECT_FALSE(none->isAdd);
    EXPECT_FALSE(none->isCopy);
    EXPECT_FALSE(none->goodsType.has_value());
    // A number written as text is refused, as every route argument is.
    for (const QVariant &bad : {QVariant(QVariantMap{{"goodsId", "x"}}), QVariant(QVariantMap{{"goodsId", "31"}}),
                                QVariant(QVariantMap{{"classId", 8.5}}), QVariant(QVariantMap{{"isCopy", "yes"}}),
                                QVariant(QVariantMap{{"goodsType", "x"}}), QVariant(QVariantMap{{"infoModel", 1}}),
                                QVariant(QStringLiteral("31"))})
        EXPECT_FALSE(GoodsEditPage::Args::fromVariant(bad).ok()) << bad.toString().toStdString();
}

// A found goods that then fails to load leaves the new goods as typed: its save still creates a
// goods and never writes over the found one.
TEST_F(GoodsEditPageTest, AFoundGoodsThatFailsToLoadLeavesTheNewGoods)
{
    server.onJson("GET", "base/goods/barcode", ok(Json{{"id", 31}}));
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "没有找到"}, {"data", nullptr}});
    server.onJson("POST", "base/goods/info", ok(goodsRow(56, "新杯")));
    GoodsEditPage *page = open();
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("品名"), QStringLiteral("新杯"));
    ui->answerConfirm(true);
    QCoro::waitFor(page->addGoodsFromBarcode(QStringLiteral("690123")));
    EXPECT_FALSE(page->currentGoodsId().has_value());
    EXPECT_EQ(field(QStringLiteral("品名"))->text(), QStringLiteral("新杯"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, QStringLiteral("POST"));
    EXPECT_EQ(writes().first().bodyJson()["barcode"], "690123");
}
