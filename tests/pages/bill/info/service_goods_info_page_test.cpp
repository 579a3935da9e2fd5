/*
 * Drives the page for adding and editing service goods in the phone layout, through its widgets
 * and keys, and checks the request it sends and the row it gives back. A test calls open(), which
 * starts edit() in a coroutine and waits for the loaded page; the coroutine fills the shared
 * Outcome when the page closes. Saving goes through Alt+S, leaving through Escape. Loading and
 * saving use the same server path, so tests tell them apart by method or by count.
 */
#include "pages/bill/info/service_goods_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/select_unit_widget.h"
#include "support/default_goods_setup.h"
#include "support/test_paths.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

// The firm has the default unit "个" (package 100), the default class "默认" and the price levels
// 1 (sales) and 3 (purchase). The page runs in the phone layout.
class ServiceGoodsInfoPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        setUpGoodsEditorFirm();
        // Gives each test a duplicate check that finds nothing, so a save is not held up by a
        // typed code or name.
        server.onJson("GET", "base/goods/duplicate_check", ok());
    }

    void TearDown() override
    {
        // The screen is torn down while the firm's data is still there, and that data is dropped
        // afterwards.
        PhoneScreenFixture::TearDown();
        leaveGoodsEditorFirm();
    }

    // Null when no visible item has that name. A redraw may replace the editor, so callers look it
    // up again instead of keeping the pointer.
    TextEditor *fieldOf(const char *name) const
    {
        auto *item = visible<ItemEditor>(QString::fromLatin1(name));
        return item ? item->editor() : nullptr;
    }

    void grab(ServiceGoodsInfoPage *page, const char *file) const
    {
        page->window()->grab().save(artefactPath(QString::fromLatin1(file)));
    }

    // Counts requests of any method on this path, the loading GET included. It equals the number
    // of saves only in tests where the page loads nothing, that is, for new goods or a handed
    // model.
    auto saves() const { return server.requestsTo("base/goods/info"); }

    struct Outcome
    {
        // Together the two fields tell three states apart: not closed means the page is still
        // open, closed without a result means it was left unsaved, and closed with a result means
        // it was saved.
        bool closed = false;
        std::optional<GoodsListData> result;
    };

    // The arguments are taken by value and the outcome by shared pointer, so both stay alive in
    // the coroutine while it is suspended, even after open() has returned.
    static QCoro::Task<void> run(ServiceGoodsInfoPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await ServiceGoodsInfoPage::edit(args);
        out->closed = true;
    }

    ServiceGoodsInfoPage *open(ServiceGoodsInfoPage::Args args)
    {
        // Each call gets an Outcome of its own, so a page opened earlier in the same test cannot
        // mark the new one as closed.
        outcome = std::make_shared<Outcome>();
        // The task is not awaited, since it ends only when the page closes and the test has to act
        // on the page until then.
        run(args, outcome);
        ServiceGoodsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) !=
                          nullptr);
        // Tests that use open() thus start on a loaded page. A goods whose load is refused cannot
        // be opened this way.
        if (page)
            EXPECT_EVENTUALLY(page->loaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // The whole text has to match, but any visible label will do, not just the one in the title
    // bar.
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
    // The answer carries neither unit nor class, which matters for the checks on the result at the
    // end.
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
    // The cursor goes to the end first, so the typed text is appended to the loaded name and not
    // put in at the place of the click.
    QTest::keyClick(name->editor()->field(), Qt::Key_End);
    typeText(name->editor()->field(), QStringLiteral("调试"));
    EXPECT_EQ(page->model().nameCtrl, QStringLiteral("上门安装调试"));

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    const auto saved = server.requestsTo("base/goods/info");
    // The two requests are the GET that loaded the goods and the PUT that saved it, so the save is
    // at index 1.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].method, QStringLiteral("PUT"));
    EXPECT_EQ(saved[1].bodyJson().value("name", ""), "上门安装调试");
    // The fallback of -1 makes a missing type fail the check instead of passing for a real value.
    EXPECT_EQ(saved[1].bodyJson().value("type", -1), 1);
    ASSERT_TRUE(outcome->result);
    EXPECT_EQ(outcome->result->name, QStringLiteral("上门安装调试"));
    // Unit and class are not in the save's answer, so the page must have added them from the goods
    // it was editing.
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

    // The page works on this object through a pointer, so it has to outlive the page. The test
    // therefore waits for the page to close before it ends.
    GoodsInfoModel model;
    model.nameCtrl = QStringLiteral("保养");
    page = open({.goodsId = 9, .infoModel = &model});
    ASSERT_NE(page, nullptr);
    // Compares addresses: the page must edit the very object it was handed, not a copy.
    EXPECT_EQ(&page->model(), &model);
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty()) << "a handed model is not loaded again";
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("serviceName"))->editor()->text(), QStringLiteral("保养"));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);

    // The id is optional, so an empty map is accepted and stands for a new goods, while an id of
    // the wrong type is an error and not the same as no id.
    EXPECT_TRUE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{}).ok());
    EXPECT_EQ(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", 8}})->goodsId, 8);
    EXPECT_FALSE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", "八"}}).ok());
    EXPECT_FALSE(ServiceGoodsInfoPage::Args::fromVariant(QVariantMap{{"goodsId", "8"}}).ok())
        << "a number written as text is refused, as every route argument is";
}

// A new service goods starts on its code with the firm's default unit; its price matrix has no
// purchase column; the save POSTs type 1 and answers the default package's prices and the names.
TEST_F(ServiceGoodsInfoPageTest, NewServiceGoodsIsTypedAndPosted)
{
    server.onJson("POST", "base/goods/info", ok(Json{{"id", 70}, {"name", "上门测量"}, {"code", "F-1"}}));
    ServiceGoodsInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(titled(QStringLiteral("添加服务型商品")));
    // The body is drawn again once the new goods is prepared; the code field of the last one has
    // the focus.
    EXPECT_EVENTUALLY(fieldOf("serviceCode") && QApplication::focusWidget() == fieldOf("serviceCode")->field());
    TextEditor *code = fieldOf("serviceCode");
    EXPECT_EQ(page->model().selectUnit().name, QStringLiteral("个"));

    auto *unit = visible<SelectUnitWidget>(QStringLiteral("serviceUnit"));
    ASSERT_TRUE(unit && unit->grid());
    GridEditor *grid = unit->grid();
    QStringList columns;
    for (const GridColumn &c : page->priceController().columns)
        columns << c.title;
    // The firm has price levels 1 and 3, but only level 1, the sales price, becomes a column
    // beside the untitled first one.
    EXPECT_EQ(columns, QStringList({QString(), QStringLiteral("零售价")}));

    typeText(code->field(), QStringLiteral("F-1"));
    click(fieldOf("serviceName")->field());
    typeText(fieldOf("serviceName")->field(), QStringLiteral("上门测量"));
    // This cell ends up in the request as price_list, package 100, level 1. Its editor exists only
    // after the click, so it is asserted before use.
    QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    ASSERT_NE(grid->cellEditor(), nullptr);
    QWidget *cell = grid->cellEditor()->field();
    // The cell is emptied first, so that 35 replaces what it held and is not added to it.
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cell, Qt::Key_Backspace);
    typeText(cell, QStringLiteral("35"));
    grab(page, "service_goods_new.png");

    // The key goes to whatever has the focus, with the price cell still open. The 35 has not been
    // confirmed by leaving the cell, and the save must include it all the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves()[0].method, QStringLiteral("POST"));
    const Json body = saves()[0].bodyJson();
    EXPECT_EQ(body.value("type", -1), 1);
    EXPECT_EQ(body.value("code", ""), "F-1");
    EXPECT_EQ(body.value("name", ""), "上门测量");
    EXPECT_EQ(body["price_list"]["100"]["1"], 35.0);
    ASSERT_TRUE(outcome->result);
    // The server's answer has no prices, so the single entry, level 1 at 35, comes from what was
    // typed.
    ASSERT_TRUE(outcome->result->price.has_value());
    ASSERT_EQ(outcome->result->price->size(), 1);
    EXPECT_EQ(outcome->result->price->at(0).priceId, 1);
    EXPECT_EQ(outcome->result->price->at(0).price, 35.0);
    EXPECT_EQ(outcome->result->unitName, QStringLiteral("个"));
    EXPECT_EQ(outcome->result->className, QStringLiteral("默认"));
}

// A unit without a default package has no prices to show: the saved row carries none, even when
// the matrix has a row for a package numbered 0.
TEST_F(ServiceGoodsInfoPageTest, SavedRowHasNoPricesWithoutADefaultPackage)
{
    server.onJson("PUT", "base/goods/info", ok(Json{{"id", 9}, {"name", "保养"}, {"code", "S009"}}));
    GoodsInfoModel model;
    model.nameCtrl = QStringLiteral("保养");
    model.codeCtrl = QStringLiteral("S009");
    model.goodsInfo.type = 1;
    GoodsInfoDataPrice price;
    // Package 0 at level 1 is a real price of 20. It would be found by mistake if a missing
    // default package were looked up as number 0.
    price.specId = 0;
    price.priceLevelId = 1;
    price.price = 20;
    model.goodsInfo.price = {price};
    UnitDataSpecList package;
    package.id = 0;
    package.name = QStringLiteral("次");
    package.select = true;
    // The unit gets a name and one selected package but no default package, and it is the default
    // that decides which prices the saved row shows.
    UnitData unit;
    unit.name = QStringLiteral("次");
    unit.specList = {package};
    model.setSelectUnit(unit);
    ServiceGoodsInfoPage *page = open({.goodsId = 9, .infoModel = &model});
    ASSERT_NE(page, nullptr);
    // Proves that the matrix does hold the 20 under package 0, so the empty result below is not
    // empty for want of a price.
    EXPECT_EVENTUALLY_EQ(page->priceController().values.value(QStringLiteral("0")).value(QStringLiteral("1")), 20.0);

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    ASSERT_TRUE(outcome->result);
    // An absent list and an empty list both count as having no prices.
    EXPECT_TRUE(outcome->result->price.value_or(QList<GoodsListDataPrice>()).isEmpty());
    EXPECT_EQ(outcome->result->unitName, QStringLiteral("次"));
}

// A save without a name is stopped by the model's check: the message shows, nothing is sent,
// the page stays with what was typed.
TEST_F(ServiceGoodsInfoPageTest, EmptyNameKeepsThePage)
{
    ServiceGoodsInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    TextEditor *code = fieldOf("serviceCode");
    ASSERT_NE(code, nullptr);
    click(code->field());
    typeText(code->field(), QStringLiteral("F-2"));
    // Only the code has been filled in, so the empty name is what stops the save.
    QTest::keyClick(code->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("货品名称不能为空！"));
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(fieldOf("serviceCode")->text(), QStringLiteral("F-2"));
}

// A name wider than the page wraps into two lines and the typing goes on; the status switch sets
// the status and its caption.
TEST_F(ServiceGoodsInfoPageTest, WideNameWrapsAndStatusSwitches)
{
    ServiceGoodsInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    TextEditor *name = fieldOf("serviceName");
    ASSERT_NE(name, nullptr);
    // The field starts as a single-line editor; without this check the later one for a multi-line
    // editor would prove nothing.
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(name->field()), nullptr);
    click(name->field());
    // Gives a length that grows with the page. At a width of 400 it is 300 / 13.6, cut to 22, plus
    // 1, so 23 characters.
    const int room = int((page->width() - 100) / 13.6) + 1;
    typeText(name->field(), QString(room, QChar(u'修')));
    EXPECT_EVENTUALLY(fieldOf("serviceName") && qobject_cast<QPlainTextEdit *>(fieldOf("serviceName")->field()));
    QApplication::processEvents();
    // Wrapping has put another widget in place of the field, so the text goes to the focused
    // widget. It arrives in the name only if the focus moved along.
    typeText(QApplication::focusWidget(), QStringLiteral("理"));
    EXPECT_EQ(page->model().nameCtrl, QString(room, QChar(u'修')) + QStringLiteral("理"));

    EXPECT_EQ(page->model().status, 1);
    auto *status = visible<StatusBar>(QStringLiteral("serviceStatus"));
    ASSERT_NE(status, nullptr);
    page->scrollController->scrollArea()->ensureWidgetVisible(status);
    const int at = page->scrollController->verticalScrollBar()->value();
    // The page has to be scrolled for the last check to mean anything: at 0, a redraw that jumped
    // to the top would go unnoticed.
    EXPECT_GT(at, 0);
    click(status->fswitch());
    EXPECT_EVENTUALLY(page->model().status == 0);
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("serviceStatusCaption")) &&
                      visible<SuperRichText>(QStringLiteral("serviceStatusCaption"))->text().contains(u"停用┋"));
    EXPECT_EQ(page->scrollController->verticalScrollBar()->value(), at) << "the redraw keeps the place";
    grab(page, "service_goods_wrapped_disabled.png");
}

// A goods that does not load keeps the new goods' defaults and is never saved over the stored one.
TEST_F(ServiceGoodsInfoPageTest, UnloadedGoodsIsNotSaved)
{
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "货品不存在"}, {"data", nullptr}});
    // Repeats the start of open() without its wait for loaded(), which a refused answer does not
    // bring about.
    outcome = std::make_shared<Outcome>();
    run({.goodsId = 8}, outcome);
    ServiceGoodsInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ServiceGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // The load must have been asked for before anything is typed, so that the count of 1 below
    // stands for this GET.
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/info").size() == 1);
    EXPECT_EVENTUALLY(fieldOf("serviceName") != nullptr);
    click(fieldOf("serviceName")->field());
    typeText(fieldOf("serviceName")->field(), QStringLiteral("保养"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty() &&
                      ui->toasts.last().message == QStringLiteral("货品信息没有加载，不能保存"));
    // Still just the GET that was refused; a save would have made it 2.
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 1);
    EXPECT_FALSE(outcome->closed);
}
