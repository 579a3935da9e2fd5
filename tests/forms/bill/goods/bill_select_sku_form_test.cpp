#include "forms/bill/goods/bill_select_sku_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "forms/bill/goods/goods_picker_head.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Goods 7 in two packages (件, and 盒 of ten), two colours and two sizes.
Json goodsInfo(qint64 unitType, bool colours, bool sizes)
{
    Json g{{"id", 7},
           {"code", "A01"},
           {"name", "T恤"},
           {"default_spec_id", 10},
           {"default_spec_name", "件"},
           {"unit_type", unitType},
           {"unit_name", "件"},
           {"def_price", 18},
           {"spec_count", 2},
           {"spec",
            Json::array({Json{{"id", 10}, {"name", "件"}, {"price", 20}, {"unit_rate", 1}, {"cost_price", 8}},
                         Json{{"id", 11}, {"name", "盒"}, {"price", 190}, {"unit_rate", 10}}})},
           {"stock", Json::array({Json{{"spec_id", 10}, {"color_id", 0}, {"size_id", 0}, {"qty", 25}}})}};
    if (colours) {
        g["color"] = Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}});
        g["color_count"] = 2;
    }
    if (sizes) {
        g["size"] = Json::array({Json{{"id", 31}, {"name", "S"}}, Json{{"id", 32}, {"name", "M"}}});
        g["size_count"] = 2;
    }
    return Json::array({g});
}

Json stock(qint64 spec, qint64 color, qint64 size, double qty, double orderQty = 0, double price = 8.5)
{
    return Json{{"goods_id", 7}, {"whse_id", 1},         {"spec_id", spec}, {"color_id", color},
                {"size_id", size}, {"qty", qty}, {"order_qty", orderQty}, {"price", price}};
}

// The stock of warehouse 1 by SKU; colour 0 holds stock kept without a colour.
Json warehouseOneStock()
{
    return Json::array({stock(10, 21, 31, 5, 2), stock(10, 21, 32, 3, 1), stock(10, 22, 31, 4),
                        stock(10, 0, 31, 7), stock(10, 0, 32, 1)});
}

Json distribute()
{
    return Json::array({Json{{"whse_id", 1}, {"whse_name", "南仓"}, {"qty", 20}},
                        Json{{"whse_id", 2}, {"whse_name", "北仓"}, {"qty", 6}}});
}

class BillSelectSkuFormTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        server.onJson("GET", "report/stock/goods_distribute", ok(distribute()));
        server.onJson("GET", "report/stock/goods_detail", ok(warehouseOneStock()));
    }

    void TearDown() override
    {
        task.reset();
        line.reset();
        BillScreenFixture::TearDown();
    }

    // A goods line of goods 7 in warehouse 1, with the counts a search result carries.
    void makeLine(qint64 unitType = 2, bool colours = true, bool sizes = true)
    {
        server.onJson("GET", "bill/goods/info", ok(goodsInfo(unitType, colours, sizes)));
        line = std::make_shared<CartGoods>(&bm);
        line->id = 7;
        line->code = QStringLiteral("A01");
        line->name = QStringLiteral("T恤");
        line->whseId = 1;
        line->whseName = QStringLiteral("南仓");
        line->unitType = unitType;
        line->specCount = 2;
        line->colorCount = colours ? 2 : 0;
        line->sizeCount = sizes ? 2 : 0;
        bm.goodsList << line;
    }

    // Opens the picker and waits for its first list.
    void open(std::optional<int> selectType = std::nullopt, DataRowPtr row = {})
    {
        // The pointer rests beside the window: a row under it would be highlighted.
        QTest::mouseMove(root(), QPoint(2, 2));
        task = std::make_unique<QCoro::Task<std::optional<bool>>>(BillSelectSkuForm::open(
            {.bm = &bm,
             .goods = line,
             .row = std::move(row),
             .selectType = selectType,
             .onSelected = [this](const FormGoodsItem &item) { selected << item; }}));
        picker = visible<BillSelectSkuForm>(QStringLiteral("billSelectSkuForm"));
        ASSERT_NE(picker, nullptr);
        EXPECT_EVENTUALLY_EQ(picker->rows().size(), 2);
        // Shown and laid out, as the user sees them.
        EXPECT_EVENTUALLY(picker->rows().last()->isVisible() && picker->rows().last()->y() > 0);
        ASSERT_TRUE(picker->isAncestorOf(QApplication::focusWidget())) << "the picker takes the keys";
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, mods);
    }

    // The offscreen platform moves no pointer without a button held: the move comes as the window
    // system hands it over.
    static void hover(QWidget *w)
    {
        const QPointF at(30, 10);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    std::optional<bool> result()
    {
        EXPECT_EVENTUALLY(task->isReady());
        if (!task->isReady())
            return std::nullopt;
        return QCoro::waitFor(std::move(*task));
    }

    QStringList column(const char *name) const
    {
        QStringList out;
        for (QWidget *row : picker->rows())
            out << row->findChild<QLabel *>(QString::fromLatin1(name))->text().trimmed();
        return out;
    }

    QWidget *inRow(int row, const char *name) const
    {
        return picker->rows().at(row)->findChild<QWidget *>(QString::fromLatin1(name));
    }

    GoodsSku *skuOf(qint64 spec, qint64 color, qint64 size) const
    {
        SkuKey key{{0, spec}, {1, size}, {2, color}};
        return line->findSku(key);
    }

    BM bm;
    std::shared_ptr<CartGoods> line;
    std::unique_ptr<QCoro::Task<std::optional<bool>>> task;
    BillSelectSkuForm *picker = nullptr;
    QList<FormGoodsItem> selected;
};

// Colour, size, then package: stock is looked up for the ids chosen so far, quantities are entered
// on the package list only and written into the goods line at once; Esc and the right button step
// back one list; Enter on a row that has a quantity saves without adding to it.
TEST_F(BillSelectSkuFormTest, WalksColourSizeSpecWithQuantitiesOnTheSpecList)
{
    bm.typeId = 4;
    makeLine();
    open();
    EXPECT_EQ(picker->typeList(), (QList<int>{2, 1, 0}));
    EXPECT_EQ(find<QLabel>(QStringLiteral("skuTitle"))->text(), QStringLiteral("请选择颜色..."));
    EXPECT_FALSE(picker->showQty());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("skuBack"))->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("skuSkip"))->isVisible());
    EXPECT_EQ(column("skuName"), (QStringList{QStringLiteral("红"), QStringLiteral("蓝")}));
    // No package is chosen yet: the colour's stock over every package and size.
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("8"), QStringLiteral("4")}));
    EXPECT_EQ(column("skuOrderStock"), (QStringList{QStringLiteral("3"), QStringLiteral("0")}));
    // Without a package the goods' default price.
    EXPECT_EQ(column("skuPrice"), (QStringList{QStringLiteral("18"), QStringLiteral("18")}));
    EXPECT_EQ(inRow(0, "skuQty"), nullptr);
    EXPECT_EQ(picker->rows().at(0)->height(), qRound(30 * ENV::fontScale));
    const QColor tint = currentTheme().scheme.surfaceTint;
    EXPECT_EQ(picker->rows().at(0)->palette().color(QPalette::Window), tint) << "the highlighted row";
    EXPECT_NE(picker->rows().at(1)->palette().color(QPalette::Window), tint);
    EXPECT_EQ(find<QWidget>(QStringLiteral("skuBand"))->palette().color(QPalette::Window), QColor(0xF3, 0xF3, 0xF3));
    EXPECT_EQ(picker->rows().at(0)->findChild<QLabel *>(QStringLiteral("skuStock"))->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFFEEA300));
    shot(QStringLiteral("bill_select_sku_form_colour"));

    key(Qt::Key_Down);
    EXPECT_EQ(picker->selectIndex(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(picker->selectIndex(), 1) << "nothing after the last row";
    key(Qt::Key_Up);
    key(Qt::Key_Right);
    EXPECT_TRUE(line->itemList.isEmpty()) << "no quantities before the last list";
    key(Qt::Key_Return);
    EXPECT_EQ(picker->currType(), 1);
    EXPECT_EQ(column("skuName"), (QStringList{QStringLiteral("S"), QStringLiteral("M")}));
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("5"), QStringLiteral("3")}));

    // The right button steps back to the colours; the colour is chosen again.
    const QPoint onFirstRow = picker->rows().at(0)->mapTo(picker, QPoint(20, 10));
    QTest::mousePress(picker->rows().at(0), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(picker->currType(), 2);
    QTest::mouseRelease(picker, Qt::RightButton, {}, onFirstRow);
    key(Qt::Key_Enter);
    key(Qt::Key_Enter);
    ASSERT_EQ(picker->currType(), 0);
    EXPECT_TRUE(picker->showQty());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("skuBack"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("skuSkip"))->isVisible());
    EXPECT_EQ(column("skuName"), (QStringList{QStringLiteral("件"), QStringLiteral("盒")}));
    // The box of ten reads the stock of the default package in boxes.
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("5"), QStringLiteral("0.5")}));
    EXPECT_EQ(column("skuOrderStock"), (QStringList{QStringLiteral("2"), QStringLiteral("0.2")}));
    EXPECT_EQ(column("skuPrice"), (QStringList{QStringLiteral("20"), QStringLiteral("190")}));

    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    GoodsSku *piece = skuOf(10, 21, 31);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->qty, 1);
    EXPECT_EQ(piece->stockQty, 5);
    EXPECT_EQ(piece->billCostPrice, 8.5);
    EXPECT_EQ(piece->skuNames, (SkuNames{{0, QStringLiteral("件")}, {1, QStringLiteral("S")}, {2, QStringLiteral("红")}}));
    EXPECT_EQ(qobject_cast<QLabel *>(static_cast<ExIconButton *>(inRow(0, "skuQty"))->textWidget())->text(),
              QStringLiteral("1"));
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    shot(QStringLiteral("bill_select_sku_form_spec"));

    // Esc steps back to the sizes and forgets the package; the quantities stay.
    key(Qt::Key_Escape);
    EXPECT_EQ(picker->currType(), 1);
    EXPECT_FALSE(picker->confirmItem().specId.has_value());
    key(Qt::Key_Return);
    ASSERT_EQ(picker->currType(), 0);
    EXPECT_EQ(picker->itemList().at(0).qty, 1);
    EXPECT_EQ(picker->itemList().at(1).qty, 1);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_EQ(line->itemList.size(), 2);
    EXPECT_EQ(skuOf(11, 21, 31)->qty, 1) << "a row with a quantity is saved as it is";
    EXPECT_EQ(line->qty, 11) << "the totals are recomputed: one piece and one box of ten";
    EXPECT_EQ(startedTo(QStringLiteral("report/stock/goods_distribute")), 1);
}

// Skipping the colour saves colour 0 with no name; the later lists count only the stock kept
// without a colour.
TEST_F(BillSelectSkuFormTest, SkippedColourCountsColourlessStock)
{
    bm.typeId = 1;
    makeLine();
    open();
    click(find<QWidget>(QStringLiteral("skuSkip")));
    ASSERT_EQ(picker->currType(), 1);
    EXPECT_EQ(picker->confirmItem().colorId, std::optional<qint64>(0));
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("7"), QStringLiteral("1")}));
    key(Qt::Key_Return);
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("7"), QStringLiteral("0.7")}));
    for (const FormGoodsItem &item : picker->itemList()) {
        EXPECT_EQ(item.colorId, std::optional<qint64>(0));
        EXPECT_TRUE(item.colorName.isEmpty());
    }
    key(Qt::Key_Return);
    EXPECT_EQ(result(), std::optional<bool>(true));
    ASSERT_EQ(line->itemList.size(), 1);
    const GoodsSku &sku = *line->itemList.first();
    EXPECT_EQ(sku.skuId(0), 10);
    EXPECT_EQ(sku.skuId(1), 31);
    EXPECT_EQ(sku.skuId(2), 0);
    EXPECT_EQ(sku.skuName(2), QString());
    EXPECT_EQ(sku.qty, 1);
    EXPECT_EQ(sku.stockQty, 7);
}

// The keys on a package-only goods, by bill type and status.
struct QtyCase
{
    const char *name;
    qint64 billType;
    qint64 status;
    QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::optional<bool> answer;
    std::optional<double> qty; // of the SKU line of package 件; none: no SKU line
    double stockQty = 0;
};
void PrintTo(const QtyCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSelectSkuQty : public BillSelectSkuFormTest, public ::testing::WithParamInterface<QtyCase>
{
};

TEST_P(BillSelectSkuQty, KeysChangeTheGoodsLine)
{
    const QtyCase &c = GetParam();
    bm.typeId = c.billType;
    bm.status = c.status;
    server.onJson("GET", "report/stock/goods_detail", ok(Json::array({stock(10, 0, 0, 5, 2)})));
    makeLine(2, false, false);
    open();
    ASSERT_EQ(picker->typeList(), QList<int>{0});
    for (const auto &[k, mods] : c.keys)
        key(k, mods);
    EXPECT_EQ(result(), c.answer);
    GoodsSku *sku = skuOf(10, 0, 0);
    EXPECT_EQ(sku ? std::optional<double>(sku->qty) : std::nullopt, c.qty);
    if (sku && c.qty)
        EXPECT_EQ(sku->stockQty, c.stockQty);
    if (sku && c.billType == 10)
        EXPECT_EQ(sku->diffQty, *c.qty - c.stockQty);
    EXPECT_EQ(line->itemList.size(), c.qty ? 1 : 0);
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
INSTANTIATE_TEST_SUITE_P(
    Keys, BillSelectSkuQty,
    ::testing::Values(
        QtyCase{"enterAddsOne", 4, 0, {{Qt::Key_Return, none}}, true, 1, 5},
        QtyCase{"altSAddsNothing", 4, 0, {{Qt::Key_S, Qt::AltModifier}}, true, std::nullopt},
        QtyCase{"stockTakeEnterCountsZero", 10, 0, {{Qt::Key_Return, none}}, true, 0, 5},
        QtyCase{"placedBillUnchanged", 4, 1, {{Qt::Key_Right, none}, {Qt::Key_Return, none}}, true, std::nullopt},
        QtyCase{"neverBelowZero", 4, 0, {{Qt::Key_Left, none}, {Qt::Key_S, Qt::AltModifier}}, true, std::nullopt},
        QtyCase{"belowZeroOnType19", 19, 0, {{Qt::Key_Left, none}, {Qt::Key_S, Qt::AltModifier}}, true, -1, 5},
        QtyCase{"backToZeroRemovesTheLine",
                4,
                0,
                {{Qt::Key_Right, none}, {Qt::Key_Left, none}, {Qt::Key_S, Qt::AltModifier}},
                true,
                std::nullopt},
        QtyCase{"orderBookStockWithOrders", 6, 0, {{Qt::Key_Right, none}, {Qt::Key_S, Qt::AltModifier}}, true, 1, 7},
        QtyCase{"escOnFirstListKeepsChanges", 4, 0, {{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Escape, none}},
                false, 2, 5}),
    [](const auto &info) { return std::string(info.param.name); });

// Past the rows in view the arrows scroll the list by one row: down once the row left is beyond
// the third from the bottom of the view, up again once it is within three of the end.
TEST_F(BillSelectSkuFormTest, ArrowsScrollALongList)
{
    bm.typeId = 4;
    Json info = goodsInfo(2, false, false);
    Json specs = Json::array();
    for (int i = 0; i < 20; ++i)
        specs.push_back(Json{{"id", 100 + i}, {"name", QStringLiteral("规格%1").arg(i).toStdString()}, {"price", 1}});
    info[0]["spec"] = specs;
    makeLine(2, false, false);
    server.onJson("GET", "bill/goods/info", ok(info));
    QTest::mouseMove(root(), QPoint(2, 2));
    task = std::make_unique<QCoro::Task<std::optional<bool>>>(BillSelectSkuForm::open({.bm = &bm, .goods = line}));
    picker = visible<BillSelectSkuForm>(QStringLiteral("billSelectSkuForm"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EVENTUALLY_EQ(picker->rows().size(), 20);
    // The window is 700 high: the list shows (700 × 0.8 − 220) ÷ 30 = 11 rows.
    auto *view = picker->findChild<MousePanScrollView *>(QStringLiteral("skuScroll"));
    ASSERT_NE(view, nullptr);
    QScrollArea *scroll = view->scrollArea();
    EXPECT_EQ(scroll->height(), 340);
    QScrollBar *bar = scroll->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    for (int i = 0; i < 9; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(picker->selectIndex(), 9);
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(bar->value(), 30);
    key(Qt::Key_Down);
    EXPECT_EQ(bar->value(), 60);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(picker->selectIndex(), 9);
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(result(), std::optional<bool>(false));
}

// A stock take of goods in several packages counts every package into the one SKU line of the
// default package, in base units, against the book stock of that SKU.
TEST_F(BillSelectSkuFormTest, StockTakeSumsPackagesIntoTheDefaultSpec)
{
    bm.typeId = 10;
    server.onJson("GET", "report/stock/goods_detail", ok(Json::array({stock(10, 0, 0, 25)})));
    makeLine(3, false, false);
    open();
    EXPECT_EQ(column("skuName"), (QStringList{QStringLiteral("件（1:1）"), QStringLiteral("盒（10:1）")}));
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("25"), QStringLiteral("2.5")}));
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(line->itemList.size(), 1);
    const GoodsSku &sku = *line->itemList.first();
    EXPECT_EQ(sku.skuId(0), 10);
    EXPECT_EQ(sku.skuName(0), QStringLiteral("件"));
    EXPECT_EQ(sku.qty, 21);
    EXPECT_EQ(sku.stockQty, 25);
    EXPECT_EQ(sku.diffQty, -4);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_EQ(line->itemList.size(), 1);
}

// Single mode lists the one dimension without quantities, starting from the row's SKU; the arrows
// ← → change nothing and Enter hands the highlighted item to the caller.
TEST_F(BillSelectSkuFormTest, SingleModeHandsTheItemToTheCaller)
{
    bm.typeId = 4;
    makeLine();
    auto row = DataRow::make({DataCell(QStringLiteral("spec_id"), 10), DataCell(QStringLiteral("spec_name"), QStringLiteral("件")),
                              DataCell(QStringLiteral("color_id"), 21), DataCell(QStringLiteral("color_name"), QStringLiteral("红")),
                              DataCell(QStringLiteral("size_id"), 31), DataCell(QStringLiteral("size_name"), QStringLiteral("S"))});
    open(2, row);
    EXPECT_EQ(picker->typeList(), QList<int>{2});
    EXPECT_FALSE(picker->showQty());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("skuSkip"))->isVisible());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("skuHelp"))->text().contains(QStringLiteral("→")));
    // The red and blue of package 件 in size S.
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("5"), QStringLiteral("4")}));
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_TRUE(line->itemList.isEmpty());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].idMap(), (SkuKey{{0, 10}, {1, 31}, {2, 22}}));
    EXPECT_EQ(selected[0].colorName, QStringLiteral("蓝"));
    EXPECT_EQ(selected[0].stockQty, 4);
    EXPECT_EQ(selected[0].price, 20);
}

// The mouse: the pointer highlights a row, the buttons and the quantity dialog change the
// highlighted row, a click on a row accepts it; the close button ends without an answer and
// keeps what was entered.
TEST_F(BillSelectSkuFormTest, MouseEntersQuantitiesAndTheCloseButtonGivesNone)
{
    bm.typeId = 4;
    makeLine(2, false, false);
    open();
    hover(picker->rows().at(1));
    EXPECT_EQ(picker->selectIndex(), 1);
    hover(picker->rows().at(0));
    EXPECT_EQ(picker->selectIndex(), 0);

    click(inRow(0, "skuPlus"));
    click(inRow(0, "skuPlus"));
    click(inRow(0, "skuMinus"));
    ASSERT_NE(skuOf(10, 0, 0), nullptr);
    EXPECT_EQ(skuOf(10, 0, 0)->qty, 1);

    click(inRow(1, "skuQty"));
    EXPECT_EQ(picker->selectIndex(), 1);
    QWidget *dialog = nullptr;
    EXPECT_EVENTUALLY((dialog = visible(QStringLiteral("inputDialog"))) != nullptr);
    ASSERT_NE(dialog, nullptr);
    auto *field = qobject_cast<QLineEdit *>(visible<TextEditor>(QStringLiteral("inputField"))->field());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    typeText(field, QStringLiteral("3"));
    click(visible(QStringLiteral("inputOk")));
    EXPECT_EVENTUALLY(skuOf(11, 0, 0) != nullptr);
    ASSERT_NE(skuOf(11, 0, 0), nullptr);
    EXPECT_EQ(skuOf(11, 0, 0)->qty, 3);

    click(picker->head()->closeButton());
    EXPECT_EQ(result(), std::nullopt);
    EXPECT_EQ(line->itemList.size(), 2) << "what was entered stays";
}

// A click on a row accepts it: a row without a quantity takes one.
TEST_F(BillSelectSkuFormTest, ClickOnARowAcceptsIt)
{
    bm.typeId = 4;
    makeLine(2, false, false);
    open();
    // On the name, outside the quantity cell.
    QTest::mouseClick(picker->rows().at(1), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(result(), std::optional<bool>(true));
    ASSERT_NE(skuOf(11, 0, 0), nullptr);
    EXPECT_EQ(skuOf(11, 0, 0)->qty, 1);
}

// Another warehouse in the stock bar reloads the stock of the list shown; the bar itself is not
// reloaded, and a save moves the goods line to that warehouse.
TEST_F(BillSelectSkuFormTest, AnotherWarehouseReloadsTheStock)
{
    bm.typeId = 4;
    server.on("GET", "report/stock/goods_detail", [](const StandinServer::Request &r) {
        const bool second = r.query.queryItemValue(QStringLiteral("whse_id")) == QStringLiteral("2");
        return StandinServer::Reply::json(
            ok(second ? Json::array({stock(10, 0, 0, 6)}) : Json::array({stock(10, 0, 0, 5)})));
    });
    makeLine(2, false, false);
    open();
    EXPECT_EQ(column("skuStock"), (QStringList{QStringLiteral("5"), QStringLiteral("0.5")}));
    key(Qt::Key_Down);
    BillGoodsStockBar *bar = picker->head()->stockBar();
    EXPECT_EVENTUALLY_EQ(bar->entries().size(), 2);
    click(bar->entries().at(1));
    EXPECT_EVENTUALLY_EQ(column("skuStock"), (QStringList{QStringLiteral("6"), QStringLiteral("0.6")}));
    EXPECT_EQ(picker->selectIndex(), 0) << "the first row is highlighted again";
    EXPECT_EQ(picker->currWhseId(), std::optional<qint64>(2));
    key(Qt::Key_Return);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_EQ(line->whseId, std::optional<qint64>(2));
    EXPECT_EQ(line->whseName, QStringLiteral("北仓"));
    EXPECT_EQ(skuOf(10, 0, 0)->stockQty, 6);
    EXPECT_EQ(startedTo(QStringLiteral("report/stock/goods_distribute")), 1);
    EXPECT_EQ(startedTo(QStringLiteral("report/stock/goods_detail")), 2);
}

} // namespace
