/*
 * Checks the matrix editor for goods prices and stock on two levels: the controller, which turns
 * goods and firm settings into columns, rows and values, and the widget, which draws them and
 * edits one cell at a time. Data runs from the model and the static Firm fields through
 * buildPriceData() or buildStockData() into controller.values, and typing writes back into that
 * map. Tests therefore set up model and firm, then build, then call show(), which also fills
 * missing cells with 0 and drops rows outside the matrix. Column 0 and row 0 carry titles under an
 * empty key.
 */
#include "widgets/grid/grid_editor.h"

#include "model/firm.h"
#include "model/goods_info_model.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/firm_config_scope.h"
#include "util/pub_function.h"
#include "widgets/card/corner_slash.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/picture_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr qint64 kRetail = 11;    // the default level, a system one
constexpr qint64 kWholesale = 12; // a level of the firm's own
// The level whose column is masked for a user without the cost right and left out for service
// goods.
constexpr qint64 kPurchase = 13;
constexpr qint64 kPiece = 101;
constexpr qint64 kBox = 102;

// The system flag decides whether the column can be removed: a level with sys set gets no remove
// icon.
PriceLevelData level(qint64 id, const char *name, const char *type, bool sys)
{
    PriceLevelData l;
    l.firmId = 1;
    l.id = id;
    l.name = QString::fromUtf8(name);
    l.type = QString::fromLatin1(type);
    l.sys = sys;
    return l;
}

// A package gets rows in the matrix only when select is set. A rate other than 1 shows in the
// price row's title, as in 12:1 for the box.
UnitDataSpecList package(qint64 id, const char *name, double rate, bool select)
{
    UnitDataSpecList s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.unitRate = rate;
    s.select = select;
    return s;
}

// Made as chosen already, since the tests leave a colour or size out by not listing it.
SkuGroupDataSkuList sku(qint64 id, const char *name)
{
    SkuGroupDataSkuList s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.select = true;
    return s;
}

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}

// The two ids name the cell: price(kPiece, kRetail, 5) lands in row "101", column "11".
GoodsInfoDataPrice price(qint64 specId, qint64 levelId, double value)
{
    GoodsInfoDataPrice p;
    p.specId = specId;
    p.priceLevelId = levelId;
    p.price = value;
    return p;
}

// Package, colour and size together form the row key and the warehouse is the column. A 0 stands
// for goods without that property: stock(kPiece, 21, 0, 1, 4) is 4 in row "101,21,0", column "1".
GoodsInfoDataIniStock stock(qint64 specId, qint64 color, qint64 size, qint64 whseId, double qty)
{
    GoodsInfoDataIniStock s;
    s.specId = specId;
    s.colorId = color;
    s.sizeId = size;
    s.whseId = whseId;
    s.qty = qty;
    return s;
}

// Includes the title column, so the expected lists start with an empty text.
QStringList titlesOf(const QList<GridColumn> &columns)
{
    QStringList out;
    for (const auto &c : columns)
        out << c.title;
    return out;
}

// Includes the title row, whose key is empty, so the expected lists start with "".
QStringList keysOf(const QList<GridRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.key;
    return out;
}

// A firm with two price decimals, three price levels and two warehouses; the goods' unit has a
// chosen piece and an unchosen box of 12.
class GridEditorTest : public ::testing::Test
{
protected:
    // The firm's data is static and shared by the whole test program. What is set here is undone
    // in TearDown().
    void SetUp() override
    {
        FirmDataConfig cfg;
        cfg.decimalPrice = 2;
        cfg.decimalQty = 3;
        cfg.defaultPriceLevelId = kRetail;
        Firm::config = cfg;
        Firm::data.viewCostPrice = true;
        Firm::priceLevelList = {level(kRetail, "零售价", "R", true), level(kWholesale, "批发价", "S", false),
                                level(kPurchase, "进货价", "P", true)};
        Firm::warehouseList = {whse(1, "总仓"), whse(2, "分仓")};
        UnitData unit;
        unit.id = 7;
        unit.defaultSpecId = kPiece;
        unit.unitType = 1;
        // The box is there but not chosen, so the matrix has a single data row until chooseBox()
        // is called.
        unit.specList = {package(kPiece, "个", 1, true), package(kBox, "箱", 12, false)};
        model.setSelectUnit(unit);
    }

    // The window goes first, while the controller and the firm's data that its editor works with
    // are still in place.
    void TearDown() override
    {
        window.reset();
        Firm::config.reset();
        Firm::data = FirmData{};
        Firm::priceLevelList.clear();
        Firm::warehouseList.clear();
    }

    // Has to come before the build, because rows are made from the chosen packages at that moment.
    void chooseBox() { model.selectUnit().specList[1].select = true; }

    // Shows an editor over the controller, width wide, and lets the start-up focus change pass.
    GridEditor *show(int width = 600, GridEditor::Params params = {})
    {
        // Replaces the window of an earlier call and destroys the editor in it, so a pointer that
        // call returned must not be used afterwards.
        window = std::make_unique<QWidget>();
        params.controller = &controller;
        params.valueStyle = TextStyle{14.2, QFont::Bold, QColor(0xFF4159C6)};
        params.lineColor = QColor(0xFFE0E0E0);
        params.corner = new CornerSlash({.lineColor = params.lineColor, .onAddPriceType = [] {}, .onAddSpec = [] {}});
        auto *editor = new GridEditor(std::move(params), window.get());
        // As high as the editor asks for, so all rows are within the widget and just the columns
        // may need scrolling.
        editor->setGeometry(0, 0, width, editor->sizeHint().height());
        window->resize(width, editor->height());
        window->show();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        return editor;
    }

    // Column 0 is a widget of its own beside the body. cellRect() gives positions in the widget
    // that draws the cell, so the click has to go to the matching one.
    static void tap(GridEditor *editor, int column, int row)
    {
        QWidget *target = column == 0 ? editor->titleColumn() : editor->body();
        QTest::mouseClick(target, Qt::LeftButton, {}, editor->cellRect(column, row).center());
    }

    // Gives -1 for a missing row or cell, which keeps it apart from a stored 0. Reading by value()
    // adds nothing to the map, where operator[] would create the entry.
    static double value(const GridEditorController &c, const QString &row, const QString &column)
    {
        return c.values.value(row).value(column, -1);
    }

    // Holds the number settings for the test's duration; the test on grouped values changes them
    // through it.
    FirmConfigScope numbers{numberConfig(0, false, 2)};
    GoodsInfoModel model;
    GridEditorController controller;
    // Declared after the controller and so destroyed before it, as the editor inside keeps a
    // pointer to the controller.
    std::unique_ptr<QWidget> window;
};

struct PriceCase
{
    // Becomes part of the test's name, so it must be letters and digits without spaces.
    const char *name;
    bool service;
    bool seesCost;
    QStringList titles; // the first column's empty title included
    // One mask per column, in the order of titles; an empty text means the numbers are shown.
    QStringList masks;
};

// Lets the test framework print the case by its name instead of the bytes of the struct.
void PrintTo(const PriceCase &c, std::ostream *os)
{
    *os << c.name;
}

class GridEditorPriceTest : public GridEditorTest, public ::testing::WithParamInterface<PriceCase>
{
};

TEST_P(GridEditorPriceTest, OneColumnPerLevelAndOneRowPerChosenPackage)
{
    const PriceCase &c = GetParam();
    model.goodsInfo.type = c.service ? 1 : 0;
    // The right is read while the matrix is built, so it has to be set before the next line.
    Firm::data.viewCostPrice = c.seesCost;
    controller.buildPriceData(model);

    EXPECT_EQ(titlesOf(controller.columns), c.titles);
    QStringList masks;
    for (const auto &col : controller.columns)
        masks << col.mask;
    EXPECT_EQ(masks, c.masks);
    // The title row and the piece; the box is not chosen and gets no row.
    ASSERT_EQ(controller.rows.size(), 2);
    EXPECT_EQ(controller.rows[1].title, QStringLiteral("个"));
    EXPECT_EQ(controller.rows[1].key, QString::number(kPiece));
    // The title column has no key, so the loop below also expects it not to be removable.
    EXPECT_TRUE(controller.columns[0].key.isEmpty());
    // Only the firm's own level can be removed.
    for (const auto &col : controller.columns)
        EXPECT_EQ(col.removable, col.key == QString::number(kWholesale)) << col.title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridEditorPriceTest,
    ::testing::Values(
        PriceCase{"ThreeLevelsGiveTwoByFour", false, true, {"", "零售价", "批发价", "进货价"}, {"", "", "", ""}},
        PriceCase{"WithoutTheCostRightPurchaseIsMasked",
                  false,
                  false,
                  {"", "零售价", "批发价", "进货价"},
                  {"", "", "", "***"}},
        PriceCase{"ServiceGoodsHasNoPurchaseLevel", true, true, {"", "零售价", "批发价"}, {"", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridEditorTest, PriceRowsShowTheRateAndValuesKeepEveryRecord)
{
    chooseBox();
    // The third price belongs to package 999, which the goods do not have. It tests what happens
    // to a record without a row.
    model.goodsInfo.price = {price(kPiece, kRetail, 5), price(kBox, kWholesale, 48), price(999, kRetail, 3)};
    controller.buildPriceData(model);

    EXPECT_EQ(keysOf(controller.rows), (QStringList{"", "101", "102"}));
    // The title carries the package's rate to the base unit on a second line, while the piece,
    // with rate 1, shows its name alone.
    EXPECT_EQ(controller.rows[2].title, QStringLiteral("箱\n┋12:1┋"));
    EXPECT_EQ(controller.prices.size(), 3);
    EXPECT_EQ(value(controller, "101", "11"), 5);
    EXPECT_EQ(value(controller, "102", "12"), 48);
    // A package without a row keeps its price until the editor starts over the matrix.
    EXPECT_EQ(value(controller, "999", "11"), 3);

    // Starting the editor trims the values to the matrix: row 999 goes, the 5 stays, and the
    // purchase cell, for which there is no price, reads 0.
    GridEditor *editor = show();
    EXPECT_FALSE(controller.values.contains("999"));
    EXPECT_EQ(value(controller, "101", "11"), 5);
    EXPECT_EQ(value(controller, "101", "13"), 0);
    // Opens the cell so that the saved picture shows an editor in place.
    tap(editor, 1, 1);
    saveShot(*editor->window(), QStringLiteral("grid_editor_price"));
}

struct StockCase
{
    const char *name;
    QList<SkuGroupDataSkuList> colors;
    QList<SkuGroupDataSkuList> sizes;
    // Titles and keys leave out the title row, which the test puts in front of both lists.
    QStringList titles;
    QStringList keys;
};

void PrintTo(const StockCase &c, std::ostream *os)
{
    *os << c.name;
}

class GridEditorStockTest : public GridEditorTest, public ::testing::WithParamInterface<StockCase>
{
};

TEST_P(GridEditorStockTest, RowsFollowTheChosenColoursAndSizes)
{
    const StockCase &c = GetParam();
    // Entry 2 of the map holds the colours and entry 1 the sizes, while in the row titles and keys
    // the colour stands before the size.
    model.skuMap[2] = c.colors;
    model.skuMap[1] = c.sizes;
    controller.buildStockData(model);

    EXPECT_EQ(titlesOf(controller.columns), (QStringList{"", "总仓", "分仓"}));
    QStringList titles;
    for (const auto &r : controller.rows)
        titles << r.title;
    EXPECT_EQ(titles, QStringList{""} + c.titles);
    // The size changes fastest: red with S and M, then blue with S and M. A missing property is 0
    // in the key, so sizes alone give "101,0,31".
    EXPECT_EQ(keysOf(controller.rows), QStringList{""} + c.keys);
}

const SkuGroupDataSkuList red = sku(21, "红");
const SkuGroupDataSkuList blue = sku(22, "蓝");
const SkuGroupDataSkuList small = sku(31, "S");
const SkuGroupDataSkuList medium = sku(32, "M");

INSTANTIATE_TEST_SUITE_P(
    Cases, GridEditorStockTest,
    ::testing::Values(StockCase{"ColoursAndSizes",
                                {red, blue},
                                {small, medium},
                                {"个,红,S", "个,红,M", "个,蓝,S", "个,蓝,M"},
                                {"101,21,31", "101,21,32", "101,22,31", "101,22,32"}},
                      StockCase{"OnlyColours", {red, blue}, {}, {"个,红", "个,蓝"}, {"101,21,0", "101,22,0"}},
                      StockCase{"OnlySizes", {}, {small}, {"个,S"}, {"101,0,31"}},
                      StockCase{"Neither", {}, {}, {"个"}, {"101,0,0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridEditorTest, StockOfAColourNoLongerChosenIsNotSaved)
{
    model.skuMap[2] = {red};
    // The second record belongs to colour 22, which is not chosen. The matrix has no row for its
    // 9.
    model.iniStockList = {stock(kPiece, 21, 0, 1, 4), stock(kPiece, 22, 0, 2, 9)};
    controller.buildStockData(model);

    const GridValues body = controller.bodyData();
    EXPECT_EQ(body.keys(), QStringList{"101,21,0"});
    EXPECT_EQ(body.value("101,21,0").value("1"), 4);
    // No editor was shown, so no cells were filled in: warehouse 2 is absent here instead of
    // standing at 0.
    EXPECT_EQ(controller.bodyJson().dump(), R"({"101,21,0":{"1":4.0}})");
}

TEST_F(GridEditorTest, BodyDataLeavesOutTheTitleRow)
{
    model.goodsInfo.price = {price(kPiece, kRetail, 5)};
    controller.buildPriceData(model);
    // Shown for its effect on the values, as it adds the entries that bodyData() has to leave out
    // again.
    show();
    // The shown editor gave the title row and the first column entries.
    ASSERT_TRUE(controller.values.contains(QString()));
    const GridValues body = controller.bodyData();
    EXPECT_EQ(body.keys(), QStringList{"101"});
    EXPECT_EQ(body.value("101").value("11"), 5);
    EXPECT_FALSE(controller.bodyJson().contains(""));
    // Nor does the title column's cell count as a level.
    EXPECT_EQ(body.value("101").keys(), (QStringList{"11", "12", "13"}));
    // Levels 12 and 13 had no price and are passed on as 0, since the shown editor filled them in.
    EXPECT_EQ(controller.bodyJson()["101"], (Json{{"11", 5.0}, {"12", 0.0}, {"13", 0.0}}));
}

// A long matrix is drawn only where it is exposed; what a part of it repaints must be what the
// whole draws there, for bands that start and end inside rows, on the title row and on lines.
TEST_F(GridEditorTest, APartialRepaintDrawsWhatTheWholeDraws)
{
    // Nine warehouses and the title column make ten columns of 80, 800 pixels in a width of 600,
    // so the body is wider than the view.
    for (int i = 3; i <= 9; ++i)
        Firm::warehouseList.append(whse(i, "仓"));
    UnitDataSpecList &piece = model.selectUnit().specList[0];
    QList<SkuGroupDataSkuList> colors;
    for (int i = 1; i <= 60; ++i)
        colors.append(sku(200 + i, "色"));
    model.skuMap[2] = colors;
    // Nine amounts scattered over rows and columns: i = 1 falls in warehouse 2, i = 8 in warehouse
    // 9, i = 15 in warehouse 7. A cell drawn in the wrong place would differ visibly from its zero
    // neighbours.
    for (int i = 1; i <= 60; i += 7)
        model.iniStockList.append(stock(piece.id, 200 + i, 0, 1 + i % 9, i));
    controller.buildStockData(model);
    GridEditor *editor = show(600);
    // The title row takes 47 and a row 45 plus a line of 1; the last row has no line below it.
    // That makes 2806 pixels.
    ASSERT_EQ(editor->height(), 47 + 60 * 46 - 1);

    for (QWidget *part : {editor->titleColumn(), editor->body()}) {
        // Drawn once in full; the bands are then compared with the same rectangles cut out of this
        // picture.
        const QImage whole = part->grab().toImage();
        for (const QRect band : {QRect(0, 0, 80, 30), QRect(10, 40, 300, 200), QRect(0, 1000, 400, 23),
                                 QRect(30, 2000, 150, 92), QRect(0, part->height() - 60, 500, 60)}) {
            // The title column is just 80 wide, so a band made for the body is cut down: the one
            // from x 10, 300 wide, keeps 70 pixels there.
            QRect r = band.intersected(part->rect());
            // The corner is the owner's widget, whose slash is smoothed at the edges of a band.
            if (part == editor->titleColumn())
                r.setTop(qMax(r.top(), GridEditor::kCornerHeight));
            // A band lying wholly on the corner has no height left after the cut and is passed
            // over.
            if (r.isEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << part->metaObject()->className() << " " << r.y() << "+" << r.height());
            EXPECT_EQ(part->grab(r).toImage(), whole.copy(r));
        }
    }
}

TEST_F(GridEditorTest, DefaultPriceSetsOnlyAnExistingCellOfTheDefaultLevel)
{
    controller.buildPriceData(model);
    // Creates row "101" with a price for another level, so the second call below finds a row but
    // no cell for the default level.
    controller.values["101"]["12"] = 7;
    // A copy to compare with: the calls that find no cell must not create one either, as an added
    // entry would make the maps differ.
    const GridValues before = controller.values;

    controller.setGoodsDefaultPrice(9, kBox); // no row for the box
    EXPECT_EQ(controller.values, before);
    controller.setGoodsDefaultPrice(9, kPiece); // a row, but no default-level cell yet
    EXPECT_EQ(controller.values, before);

    // With the cell in place the same call takes effect, and the 7 of the other level stays as it
    // is.
    controller.values["101"]["11"] = 1;
    controller.setGoodsDefaultPrice(9, kPiece);
    EXPECT_EQ(value(controller, "101", "11"), 9);
    EXPECT_EQ(value(controller, "101", "12"), 7);
}

TEST_F(GridEditorTest, ClearEmptiesTheMatrix)
{
    // One price, so that the lists checked below have something in them before clear().
    model.goodsInfo.price = {price(kPiece, kRetail, 5)};
    controller.buildPriceData(model);
    controller.clear();
    EXPECT_TRUE(controller.values.isEmpty());
    EXPECT_TRUE(controller.prices.isEmpty());
    EXPECT_TRUE(controller.columns.isEmpty());
    EXPECT_TRUE(controller.rows.isEmpty());
}

TEST_F(GridEditorTest, ColumnsShareTheWidthOrScrollAtEighty)
{
    struct Case
    {
        int warehouses; // columns = warehouses + 1
        double width;
        bool scrolls;
    };
    // Four warehouses make 5 columns, and 600 / 5 = 120 is wide enough. Nine make 10, where 600 /
    // 10 = 60 is below the least width of 80, so the columns stay at 80 and scroll.
    for (const Case c : {Case{4, 120, false}, Case{9, 80, true}}) {
        SCOPED_TRACE(c.warehouses);
        Firm::warehouseList.clear();
        for (int i = 1; i <= c.warehouses; ++i)
            Firm::warehouseList.append(whse(i, "仓"));
        controller.buildStockData(model);
        GridEditor *editor = show(600);
        EXPECT_EQ(editor->columnWidth(), c.width);
        EXPECT_EQ(editor->titleColumn()->width(), int(c.width));
        QScrollBar *bar = editor->scrollArea()->horizontalScrollBar();
        EXPECT_EQ(bar->maximum() > 0, c.scrolls);
        if (!c.scrolls)
            continue;
        EXPECT_EQ(bar->maximum(), 80 * 10 - 600);
        // The wheel moves the data columns; the row titles stay.
        QWidget *viewport = editor->scrollArea()->viewport();
        const QPointF at(100, 60);
        // The wheel turns vertically, by one notch towards the user, and the editor has to take
        // this as a movement sideways.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        EXPECT_EQ(bar->value(), 50);
        // The body starts at 80, right of the titles, and has moved left by the 50 of the bar,
        // while the title column below is still at 0.
        EXPECT_EQ(editor->body()->mapTo(editor, QPoint(0, 0)).x(), 80 - 50);
        EXPECT_EQ(editor->titleColumn()->mapTo(editor, QPoint(0, 0)).x(), 0);
    }
}

// The keys of a cell turn the columns too: Page Down and Page Up a page at a time within the ends,
// and Tab or Enter onto a cell beyond the view brings that cell whole into it; the row titles stay.
TEST_F(GridEditorTest, KeysInACellTurnTheColumns)
{
    for (int i = 3; i <= 19; ++i)
        Firm::warehouseList.append(whse(i, "仓"));
    controller.buildStockData(model); // 20 columns of 80 in 600: 1000 to turn
    GridEditor *editor = show(600);
    QScrollBar *bar = editor->scrollArea()->horizontalScrollBar();
    ASSERT_EQ(bar->maximum(), 1000);
    tap(editor, 1, 1);
    ASSERT_NE(editor->cellEditor(), nullptr);
    // Taken once for all the page keys, so turning pages must leave the cell's editor in place.
    QWidget *field = editor->cellEditor()->field();
    struct Case
    {
        Qt::Key key;
        int value;
    };
    // The cases build on each other, from 0 to 500 and 1000 and back. The repeated key at either
    // end checks that the bar stops there instead of going round.
    for (const Case c : {Case{Qt::Key_PageDown, 500}, Case{Qt::Key_PageDown, 1000}, Case{Qt::Key_PageDown, 1000},
                         Case{Qt::Key_PageUp, 500}, Case{Qt::Key_PageUp, 0}, Case{Qt::Key_PageUp, 0}}) {
        SCOPED_TRACE(c.value);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(bar->value(), c.value);
        EXPECT_EQ(editor->titleColumn()->mapTo(editor, QPoint(0, 0)).x(), 0);
    }
    EXPECT_EQ(editor->editColumnKey(), QStringLiteral("1")) << "the edited cell stays";

    const QRect view = editor->scrollArea()->viewport()->rect();
    // The editor's rectangle is relative to the body, so the body's position is added before it is
    // held against the view. Without an open editor the answer is false.
    const auto inView = [editor, view] {
        const TextEditor *cell = editor->cellEditor();
        return cell && view.contains(cell->geometry().translated(editor->body()->pos()));
    };
    for (const Qt::Key step : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(step == Qt::Key_Tab ? "Tab" : "Enter");
        // Back to the first columns, so that the second key starts with the far cells out of view
        // as the first did.
        bar->setValue(0);
        tap(editor, 1, 1);
        for (int column = 2; column <= 19; ++column) {
            // The field is fetched again for each step, as nothing here promises that the former
            // one is still the current one.
            QTest::keyClick(editor->cellEditor()->field(), step);
            // Warehouse ids run from 1 to 19 in column order, so a column's key equals its
            // position. A wrong step ends the test here, before the loop goes on from a false
            // place.
            ASSERT_EQ(editor->editColumnKey(), QString::number(column));
            EXPECT_TRUE(inView()) << column;
        }
        EXPECT_EQ(bar->value(), 1000);
    }
    window->grab().save(artefactPath(QStringLiteral("grid_editor_keys_last_column.png")));
}

// A slow sideways drag over the cells pans the data columns and edits nothing.
TEST_F(GridEditorTest, ADragPansTheDataColumnsWithoutEditing)
{
    for (int i = 3; i <= 9; ++i)
        Firm::warehouseList.append(whse(i, "仓"));
    controller.buildStockData(model);
    GridEditor *editor = show(600);
    QWidget *body = editor->body();
    // Sends the events straight to the body with times of their own, so the speed of the drag does
    // not depend on how fast the test runs.
    const auto mouseAt = [body](QEvent::Type type, QPoint pos, quint64 at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, body->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        e.setTimestamp(at);
        QApplication::sendEvent(body, &e);
    };
    const QPoint start = editor->cellRect(3, 1).center();
    mouseAt(QEvent::MouseButtonPress, start, 1000, Qt::LeftButton);
    // Ten moves of 10 pixels to the left, a second apart by their time stamps: 100 pixels in all.
    for (int step = 1; step <= 10; ++step)
        mouseAt(QEvent::MouseMove, start - QPoint(10 * step, 0), 1000 + 1000 * step, Qt::LeftButton);
    mouseAt(QEvent::MouseButtonRelease, start - QPoint(100, 0), 12000, Qt::NoButton);

    // Ten columns of 80 in 600 leave 200 to turn, so the end of the bar does not cut this drag
    // short.
    EXPECT_GT(editor->scrollArea()->horizontalScrollBar()->value(), 80);
    // The release at the end of the drag must not be taken for a tap, which would have opened a
    // cell.
    EXPECT_EQ(editor->cellEditor(), nullptr);
    EXPECT_TRUE(editor->editColumnKey().isEmpty());
}

TEST_F(GridEditorTest, NoFieldKeepsTheFocusOnceTheEditorShows)
{
    controller.buildStockData(model);
    // Built by hand instead of through show(), because the other field must have the focus before
    // the editor comes into being.
    window = std::make_unique<QWidget>();
    auto *other = new QLineEdit(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    auto *editor = new GridEditor({.controller = &controller, .lineColor = Qt::gray}, window.get());
    editor->setGeometry(0, 40, 400, editor->sizeHint().height());
    editor->show();
    // The focus is taken away some time after the editor shows, so the test waits for it.
    EXPECT_EVENTUALLY(!other->hasFocus());
}

TEST_F(GridEditorTest, HeightsAreTheTitleRowAndOneCellPerRow)
{
    chooseBox();
    controller.buildPriceData(model);
    GridEditor *editor = show();
    // The title row of 47, two rows of 45 and the line of 1 between them: 138.
    EXPECT_EQ(editor->height(), 47 + 45 + 1 + 45);
    EXPECT_EQ(editor->cellRect(1, 1).height(), 45);
    // Row 2 starts below the title row, row 1 and the line between the rows, at 93.
    EXPECT_EQ(editor->cellRect(1, 2).top(), 47 + 45 + 1);
}

// A cell holding more decimals than the editor shows survives a tap through, by mouse and by Enter.
TEST_F(GridEditorTest, TappingThroughACellKeepsItsValue)
{
    // The third decimal is what the editor cannot show. Writing the shown text back on leaving
    // would turn 1.235 into 1.24.
    model.iniStockList = {stock(kPiece, 0, 0, 1, 1.235)};
    controller.buildStockData(model);
    GridEditor *editor = show();

    tap(editor, 1, 1);
    ASSERT_NE(editor->cellEditor(), nullptr);
    EXPECT_EQ(editor->cellEditor()->text(), QStringLiteral("1.24"));
    // Moving to the next cell leaves the first one without a key typed, so the stored number must
    // not be touched.
    tap(editor, 2, 1);
    EXPECT_EQ(value(controller, "101,0,0", "1"), 1.235);

    tap(editor, 1, 1);
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_Return);
    EXPECT_EQ(editor->editColumnKey(), QStringLiteral("2"));
    EXPECT_EQ(value(controller, "101,0,0", "1"), 1.235);
}

TEST_F(GridEditorTest, TypingWritesTheCellAndTellsTheOwner)
{
    controller.buildStockData(model);
    struct Change
    {
        QString column, row, text;
        int rowIndex;
        double value;
    };
    QList<Change> changes;
    GridEditor::Params params;
    params.onChanged = [&](const QString &column, const QString &row, int rowIndex, const QString &text,
                           GridValues &values, const std::function<void()> &refresh) {
        // Reads the new value from the map inside the callback, which proves that it is written
        // before the owner is told.
        changes.append({column, row, text, rowIndex, values[row][column]});
        ASSERT_TRUE(refresh);
    };
    GridEditor *editor = show(600, params);

    tap(editor, 2, 1);
    // Selects the 0 that is there, so the first key replaces it.
    editor->cellEditor()->selectAll();
    QTest::keyClicks(editor->cellEditor()->field(), "2.5");
    // One call for each key: "2", "2." and "2.5".
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.last().column, QStringLiteral("2"));
    EXPECT_EQ(changes.last().row, QStringLiteral("101,0,0"));
    // The index counts the title row, so the first data row is 1.
    EXPECT_EQ(changes.last().rowIndex, 1);
    EXPECT_EQ(changes.last().text, QStringLiteral("2.5"));
    EXPECT_EQ(changes.last().value, 2.5);

    // Emptying the field counts as 0; leaving the cell keeps what was typed.
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_Backspace);
    // The cell is kept with 0 and not removed; a missing entry would read -1 here.
    EXPECT_EQ(value(controller, "101,0,0", "2"), 0);
    QTest::keyClicks(editor->cellEditor()->field(), "7");
    tap(editor, 1, 1);
    EXPECT_EQ(value(controller, "101,0,0", "2"), 7);
}

// Under a grouping number style the editor shows the value without group separators, which the
// number filter would cut at.
TEST_F(GridEditorTest, EditingAGroupedValueKeepsItsThousands)
{
    numbers.change([](FirmConfigValues &v) { v.currencyStyle = 1; });
    // Run after the change of style, so that the formatting checked on the next line follows the
    // new setting.
    ASSERT_TRUE(Currency::init());
    // Makes sure that grouping is really on. Without it the editor's text would have no separators
    // in any case and the test would show nothing.
    ASSERT_EQ(roundToPrice(1234.5), QStringLiteral("1,234.5"));
    model.goodsInfo.price = {price(kPiece, kRetail, 1234.5)};
    controller.buildPriceData(model);
    GridEditor *editor = show();
    tap(editor, 1, 1);
    ASSERT_NE(editor->cellEditor(), nullptr);
    EXPECT_EQ(editor->cellEditor()->text(), QStringLiteral("1234.5"));
    // The tap selected the value; End goes to its last digit to change only that one.
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_End);
    // Takes off the 5, and the 8 typed next makes 1234.8. The thousands survive because the
    // editor's text held no separator.
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_Backspace);
    QTest::keyClicks(editor->cellEditor()->field(), "8");
    EXPECT_EQ(value(controller, "101", "11"), 1234.8);
}

TEST_F(GridEditorTest, TheCellEditorTakesDigitsWithTheInputDecimalsAndNoSign)
{
    controller.buildStockData(model);
    GridEditor::Params params;
    params.inputDecimals = 2;
    GridEditor *editor = show(600, params);
    tap(editor, 1, 1);
    TextEditor *field = editor->cellEditor();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->field()->hasFocus());
    field->selectAll();
    // The sign is refused and so is the third decimal, which leaves 1.23 of "-1.234".
    QTest::keyClicks(field->field(), "-1.234");
    EXPECT_EQ(field->text(), QStringLiteral("1.23"));
    EXPECT_EQ(value(controller, "101,0,0", "1"), 1.23);
    field->selectAll();
    // Eleven digits typed and ten kept: the last one finds no room.
    QTest::keyClicks(field->field(), "12345678901");
    EXPECT_EQ(field->text(), QStringLiteral("1234567890"));
}

TEST_F(GridEditorTest, EnterMovesAlongTheRowThenDownAndStopsAtTheLastCell)
{
    chooseBox();
    controller.buildStockData(model); // two warehouses, rows 个 and 箱
    struct Case
    {
        const char *name;
        int column, row;
        QString nextColumn, nextRow;
        // Whether the field still has the focus after Enter. At the last cell the editor stays
        // open but gives the focus up.
        bool focused;
    };
    GridEditor *editor = show();
    // Enter goes from column 1 to 2, from the end of row 1 to column 1 of row 2, and at the end of
    // row 2 nowhere.
    for (const Case &c :
         {Case{"NextColumn", 1, 1, "2", "101,0,0", true}, Case{"NextRowFirstDataColumn", 2, 1, "1", "102,0,0", true},
          Case{"LastCellStays", 2, 2, "2", "102,0,0", false}}) {
        SCOPED_TRACE(c.name);
        tap(editor, c.column, c.row);
        ASSERT_NE(editor->cellEditor(), nullptr);
        QTest::keyClick(editor->cellEditor()->field(), Qt::Key_Return);
        EXPECT_EQ(editor->editColumnKey(), c.nextColumn);
        EXPECT_EQ(editor->editRowKey(), c.nextRow);
        ASSERT_NE(editor->cellEditor(), nullptr);
        EXPECT_EQ(editor->cellEditor()->field()->hasFocus(), c.focused);
        // Having the right keys is not enough: the editor widget itself must lie on the cell it
        // has moved to.
        EXPECT_EQ(editor->cellEditor()->geometry(),
                  editor->cellRect(c.nextColumn.toInt(), c.nextRow == "101,0,0" ? 1 : 2));
    }
}

// Tab and Shift+Tab step through the cells in reading order as Enter does, the tapped or reached
// cell's value selected so that typing replaces it; at the last cell Tab leaves the matrix
// instead of going round.
TEST_F(GridEditorTest, TabStepsThroughTheCellsWithTheirValueSelected)
{
    chooseBox();
    controller.buildStockData(model); // two warehouses, rows 个 and 箱
    // Puts a value in the second cell, so that the last step can tell typing over it from typing
    // after it.
    controller.values["101,0,0"]["2"] = 5;
    struct Case
    {
        const char *name;
        int column, row;
        Qt::Key key;
        QString nextColumn, nextRow;
    };
    GridEditor *editor = show();
    for (const Case &c : {Case{"TabNextColumn", 1, 1, Qt::Key_Tab, "2", "101,0,0"},
                          Case{"TabNextRow", 2, 1, Qt::Key_Tab, "1", "102,0,0"},
                          Case{"BacktabPreviousRow", 1, 2, Qt::Key_Backtab, "2", "101,0,0"},
                          Case{"TabAtTheLastCellLeaves", 2, 2, Qt::Key_Tab, "2", "102,0,0"}}) {
        SCOPED_TRACE(c.name);
        tap(editor, c.column, c.row);
        ASSERT_NE(editor->cellEditor(), nullptr);
        // Used again after the key press, so the cell editor has to keep the same line edit while
        // it moves to another cell.
        auto *line = qobject_cast<QLineEdit *>(editor->cellEditor()->field());
        ASSERT_NE(line, nullptr);
        // The selection after a tap may come a little later than the click, so it is waited for.
        EXPECT_EVENTUALLY(line->hasFocus() && line->selectedText() == line->text());
        // Back Tab is sent together with Shift, as a keyboard does.
        QTest::keyClick(line, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(editor->editColumnKey(), c.nextColumn);
        EXPECT_EQ(editor->editRowKey(), c.nextRow);
        ASSERT_NE(editor->cellEditor(), nullptr);
        // Checked only where the step led to another cell; Tab at the last cell leaves the keys as
        // they were.
        if (c.nextColumn != QString::number(c.column) || c.nextRow != (c.row == 1 ? "101,0,0" : "102,0,0"))
            EXPECT_EQ(line->selectedText(), line->text()) << "the reached cell's value is selected";
    }
    tap(editor, 1, 1);
    QTest::keyClick(editor->cellEditor()->field(), Qt::Key_Tab);
    ASSERT_FALSE(editor->cellEditor()->text().isEmpty());
    // Replaces the selected 5. Had the selection been lost, the digits would have joined it
    // instead of standing alone as 12.
    QTest::keyClicks(editor->cellEditor()->field(), "12");
    EXPECT_EQ(value(controller, "101,0,0", "2"), 12) << "typed over the 5, not after it";
}

TEST_F(GridEditorTest, AMaskedColumnTakesNoEditorAndKeepsItsValues)
{
    Firm::data.viewCostPrice = false;
    model.goodsInfo.price = {price(kPiece, kPurchase, 1.235)};
    controller.buildPriceData(model);
    GridEditor *editor = show();

    // Opens an ordinary cell first, so that the missing editor after the next tap means it was
    // taken away and not that none had been opened.
    tap(editor, 1, 1);
    ASSERT_NE(editor->cellEditor(), nullptr);
    tap(editor, 3, 1);
    // The masked cell still becomes the current one; it just gets no field to type in.
    EXPECT_EQ(editor->editColumnKey(), QString::number(kPurchase));
    EXPECT_EQ(editor->cellEditor(), nullptr);
    tap(editor, 2, 1);
    // Passing through the masked column writes nothing back, so the third decimal is still there.
    EXPECT_EQ(value(controller, "101", "13"), 1.235);
}

TEST_F(GridEditorTest, TitleTapsReachTheOwner)
{
    controller.buildPriceData(model);
    QList<int> titleTaps, iconTaps;
    QStringList rowTaps;
    GridEditor::Params params;
    params.onTitleTap = [&](int column) { titleTaps.append(column); };
    params.onTitleIconTap = [&](int column) { iconTaps.append(column); };
    params.onRowTitleTap = [&](const GridRow &row, const GridColumn &column) {
        rowTaps.append(row.key + QLatin1Char('/') + column.key);
    };
    GridEditor *editor = show(600, params);

    tap(editor, 1, 0);
    tap(editor, 2, 0);
    // The wholesale level (column 2) is the firm's own and carries the remove icon at its top right.
    const QRect title = editor->cellRect(2, 0);
    QTest::mouseClick(editor->body(), Qt::LeftButton, {}, title.topRight() + QPoint(-8, 8));
    // The same spot on a system level has no icon, so it counts as a tap on the title. That is the
    // last 1 in the list of title taps below.
    QTest::mouseClick(editor->body(), Qt::LeftButton, {}, editor->cellRect(1, 0).topRight() + QPoint(-8, 8));
    tap(editor, 0, 1);

    EXPECT_EQ(titleTaps, (QList<int>{1, 2, 1}));
    EXPECT_EQ(iconTaps, QList<int>{2});
    // Row key, slash and column key; the last is empty because the tap was in the title column.
    EXPECT_EQ(rowTaps, QStringList{"101/"});
    EXPECT_EQ(editor->cellEditor(), nullptr);
}

TEST_F(GridEditorTest, RowTitlesExplainTheirTap)
{
    controller.buildPriceData(model);
    GridEditor *editor = show();
    QWidget *column = editor->titleColumn();
    const QPoint row = editor->cellRect(0, 1).center();
    // The help event is sent directly, which spares the wait for a resting mouse. Its position is
    // in the title column's own coordinates, as cellRect() gives them for column 0.
    QHelpEvent over(QEvent::ToolTip, row, column->mapToGlobal(row));
    QApplication::sendEvent(column, &over);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("点击修改，上面+号新增或删除"));
}

// A matrix the owner rebuilds while the editor shows is laid out at the next redraw; its new
// cells read 0 until edited.
TEST_F(GridEditorTest, ARebuiltMatrixTakesEffectAtTheRedraw)
{
    controller.buildStockData(model);
    GridEditor *editor = show(600);
    // Two warehouses and the title column share 600.
    ASSERT_EQ(editor->columnWidth(), 200);
    for (int i = 3; i <= 9; ++i)
        Firm::warehouseList.append(whse(i, "仓"));
    controller.buildStockData(model);
    // The build changes the controller alone. The widget takes over the new columns in this call.
    editor->refresh();
    EXPECT_EQ(editor->columnWidth(), 80);
    // Nine data columns of 80; the title column is not part of the body.
    EXPECT_EQ(editor->body()->width(), 9 * 80);
    tap(editor, 9, 1);
    ASSERT_NE(editor->cellEditor(), nullptr);
    // The ninth warehouse came with the second build, so its cell has no stock record and shows 0.
    EXPECT_EQ(editor->cellEditor()->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->editColumnKey(), QStringLiteral("9"));
}

} // namespace
