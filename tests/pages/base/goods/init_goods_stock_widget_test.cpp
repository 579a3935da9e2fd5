#include "pages/base/goods/init_goods_stock_widget.h"

#include "model/goods_model_fixture.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr qint64 kPiece = 100; // the unit's default package, rate 1
constexpr qint64 kBox = 101;   // a box of 12
constexpr qint64 kMain = 7;    // warehouses
constexpr qint64 kBranch = 8;
const QString kEvent = InitGoodsStockWidget::kUpdateEvent.toString();

UnitDataSpecList package(qint64 id, const char *name, double rate, bool select)
{
    UnitDataSpecList s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    s.unitRate = rate;
    s.select = select;
    return s;
}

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

GoodsInfoDataIniStock stock(qint64 whseId, qint64 spec, qint64 color, qint64 size, double qty)
{
    GoodsInfoDataIniStock s;
    s.id = 500 + whseId;
    s.whseId = whseId;
    s.specId = spec;
    s.colorId = color;
    s.sizeId = size;
    s.qty = qty;
    return s;
}

const SkuGroupDataSkuList red = sku(21, "红");
const SkuGroupDataSkuList blue = sku(22, "蓝");
const SkuGroupDataSkuList small = sku(31, "S");

} // namespace

// The section on a card in a shown window, over a model and a stock controller as the goods page
// holds them; saves go through the real client to the stand-in. The firm shows quantities with
// three decimals and prices with two; the goods' unit "盒" has the piece (used) and a box of 12.
class InitGoodsStockWidgetTest : public GoodsModelFixture
{
protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        FirmConfigValues numbers = twoDecimalsIsoDates();
        numbers.decimalQty = 3;
        setSessionConfig(numbers);
        Firm::config->decimalQty = 3;
        Firm::config->decimalPrice = 2;
        Firm::warehouseList = {whse(kMain, "主仓")};
        UnitData unit;
        unit.id = 10;
        unit.name = QStringLiteral("盒");
        unit.unitType = 3;
        unit.defaultSpecId = kPiece;
        unit.specList = {package(kPiece, "个", 1, true), package(kBox, "箱", 12, false)};
        model.setSelectUnit(unit);
        server.onJson("GET", "base/goods/duplicate_check", ok());
        model.nameCtrl = QStringLiteral("杯");
        model.codeCtrl = QStringLiteral("B-01");
    }

    void TearDown() override
    {
        window.reset();
        Firm::warehouseList.clear();
        GoodsModelFixture::TearDown();
    }

    // The page's load: the matrix from the model, then the section.
    InitGoodsStockWidget *show()
    {
        stockCtl.buildStockData(model);
        window = std::make_unique<QWidget>();
        window->resize(520, 420);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *section = new InitGoodsStockWidget(model, stockCtl);
        layout->addWidget(FieldCard::column({section}));
        layout->addStretch(1);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return section;
    }

    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static QLineEdit *line(InitGoodsStockWidget *section)
    {
        return qobject_cast<QLineEdit *>(section->qtyField()->editor()->field());
    }

    static void openGrid(InitGoodsStockWidget *section)
    {
        ASSERT_NE(section->toggleButton(), nullptr);
        QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
        ASSERT_NE(section->grid(), nullptr);
        section->grid()->resize(section->width(), section->grid()->height());
        QApplication::processEvents();
    }

    // Types text into the cell of a warehouse and a row key, as a user taps it and types.
    void typeInCell(GridEditor *grid, qint64 whseId, const QString &rowKey, const QString &text)
    {
        const QList<GridColumn> &columns = stockCtl.columns;
        int column = -1, row = -1;
        for (int c = 1; c < columns.size(); ++c)
            if (columns[c].key == QString::number(whseId))
                column = c;
        const QList<GridRow> &rows = stockCtl.rows;
        for (int r = 1; r < rows.size(); ++r)
            if (rows[r].key == rowKey)
                row = r;
        ASSERT_GT(column, 0);
        ASSERT_GT(row, 0);
        QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(column, row).center());
        ASSERT_NE(grid->cellEditor(), nullptr);
        type(grid->cellEditor()->field(), text);
    }

    std::optional<GoodsListData> savePageWay(std::optional<qint64> id)
    {
        // The page sends the opening stock only when the section changed it.
        Json prices = Json{{"100", {{"1", 20.0}, {"3", 8.0}}}, {"101", {{"1", 200.0}, {"3", 80.0}}}};
        return QCoro::waitFor(model.saveGoodsInfo(
            id, std::move(prices), stockCtl.changed ? std::optional<Json>(stockCtl.bodyJson()) : std::nullopt));
    }

    Json sentStock() const
    {
        const auto sent = server.requestsTo("base/goods/info");
        return sent.isEmpty() ? Json("not sent") : sent.last().bodyJson()["ini_stock"];
    }

    void grab(const char *name) const
    {
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(artefactPath(QString::fromLatin1(name))));
    }

    void useBox() { model.selectUnit().specList[1].select = true; }

    GoodsInfoModel model;
    GridEditorController stockCtl;
    std::unique_ptr<QWidget> window;
};

TEST_F(InitGoodsStockWidgetTest, OneWarehouseAndOneSkuTypedFiveIsSavedUnderTheSkuKey)
{
    InitGoodsStockWidget *section = show();
    ASSERT_TRUE(section->singleMode());
    ASSERT_NE(section->qtyField(), nullptr);
    EXPECT_EQ(section->toggleButton(), nullptr);
    EXPECT_FALSE(stockCtl.changed);

    type(line(section), "5");
    grab("init_goods_stock_single.png");
    EXPECT_TRUE(stockCtl.changed);
    EXPECT_EQ(stockCtl.bodyJson(), (Json{{"100,0,0", {{"7", 5.0}}}}));
    ASSERT_EQ(model.iniStockList.size(), 1);
    const GoodsInfoDataIniStock &entry = model.iniStockList[0];
    EXPECT_EQ(entry.id, 0);
    EXPECT_EQ(entry.whseId.get(), kMain);
    EXPECT_EQ(entry.specId.get(), kPiece);
    EXPECT_EQ(entry.colorId.get(), 0);
    EXPECT_EQ(entry.sizeId.get(), 0);
    EXPECT_EQ(entry.qty, 5);

    server.onJson("POST", "base/goods/info", okAnswer(Json{{"id", 55}, {"name", "杯"}, {"status", 1}}));
    ASSERT_TRUE(savePageWay(std::nullopt).has_value());
    EXPECT_EQ(sentStock(), (Json{{"100,0,0", {{"7", 5.0}}}}));
    EXPECT_TRUE(ui->confirms.isEmpty()); // the purchase price was given
}

// Which SKU the single field books to: the default package when the goods uses it, else the first
// used one; the chosen colour and size complete the key.
TEST_F(InitGoodsStockWidgetTest, TheSingleFieldBooksToTheDefaultPackageWhenUsedElseTheFirstUsed)
{
    struct Case
    {
        const char *name;
        bool pieceUsed, boxUsed;
        QList<SkuGroupDataSkuList> colors, sizes;
        const char *key;
    } cases[] = {
        {"default used", true, false, {}, {}, "100,0,0"},
        {"default unused", false, true, {}, {}, "101,0,0"},
        {"a colour and a size", true, false, {red}, {small}, "100,21,31"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.iniStockList.clear();
        stockCtl = GridEditorController{};
        model.selectUnit().specList[0].select = c.pieceUsed;
        model.selectUnit().specList[1].select = c.boxUsed;
        model.setGoodsSku(2, c.colors);
        model.setGoodsSku(1, c.sizes);
        InitGoodsStockWidget *section = show();
        ASSERT_TRUE(section->singleMode());
        type(line(section), "3");
        EXPECT_EQ(stockCtl.bodyJson(), (Json{{c.key, {{"7", 3.0}}}}));
        // A rebuild from the entries keeps what was typed.
        StateNotify::inst().publish(kEvent);
        EXPECT_EQ(stockCtl.bodyJson(), (Json{{c.key, {{"7", 3.0}}}}));
    }
}

// A loaded goods shows its quantity; typing replaces it in the same entry. An entry left over
// for a colour no longer chosen is not the one the field edits: the typed quantity survives the
// next rebuild, and the old entry stays out of what is sent. The field follows its SKU.
TEST_F(InitGoodsStockWidgetTest, TheFieldEditsTheEntryOfItsSku)
{
    model.goodsInfo.id = 31;
    model.setGoodsSku(2, {red});
    model.iniStockList = {stock(kMain, kPiece, 99, 0, 9), stock(kMain, kPiece, 21, 0, 2.5)};
    InitGoodsStockWidget *section = show();
    EXPECT_EQ(line(section)->text(), QStringLiteral("2.5"));

    type(line(section), "6");
    ASSERT_EQ(model.iniStockList.size(), 2);
    EXPECT_EQ(model.iniStockList[0].qty, 9);
    EXPECT_EQ(model.iniStockList[1].qty, 6);
    StateNotify::inst().publish(kEvent);
    EXPECT_EQ(stockCtl.bodyJson(), (Json{{"100,21,0", {{"7", 6.0}}}}));
    EXPECT_EQ(line(section)->text(), QStringLiteral("6"));

    // Another colour instead: the field shows what that colour holds, and red's entry waits.
    model.setGoodsSku(2, {blue});
    StateNotify::inst().publish(kEvent);
    EXPECT_EQ(line(section)->text(), QString());
    EXPECT_EQ(stockCtl.bodyJson(), Json::object());
    model.setGoodsSku(2, {red});
    StateNotify::inst().publish(kEvent);
    EXPECT_EQ(line(section)->text(), QStringLiteral("6"));
}

TEST_F(InitGoodsStockWidgetTest, WithoutAWarehouseNothingIsShownOrSent)
{
    Firm::warehouseList = {};
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several);
        model.setGoodsSku(2, several ? QList<SkuGroupDataSkuList>{red, blue} : QList<SkuGroupDataSkuList>{});
        InitGoodsStockWidget *section = show();
        EXPECT_EQ(section->singleMode(), !several);
        EXPECT_EQ(section->qtyField(), nullptr);
        EXPECT_EQ(section->toggleButton(), nullptr);
        StateNotify::inst().publish(kEvent);
        EXPECT_EQ(section->qtyField(), nullptr);
        EXPECT_FALSE(stockCtl.changed);
    }
    server.onJson("POST", "base/goods/info", okAnswer(Json{{"id", 55}, {"name", "杯"}, {"status", 1}}));
    ASSERT_TRUE(savePageWay(std::nullopt).has_value());
    EXPECT_TRUE(sentStock().is_null());
}

// In the grid 2 boxes of 12 count 24; 0 typed over a stocked cell drops its entry but is sent as 0,
// and an empty cell's 0 cleared makes an entry of 0.
TEST_F(InitGoodsStockWidgetTest, TheGridBooksEachCellAndTheTotalCountsPackageRates)
{
    Firm::warehouseList = {whse(kMain, "主仓"), whse(kBranch, "分仓")};
    useBox();
    model.goodsInfo.id = 31;
    model.iniStockList = {stock(kBranch, kPiece, 0, 0, 1.235)};
    InitGoodsStockWidget *section = show();
    ASSERT_FALSE(section->singleMode());
    EXPECT_EQ(section->qtyField(), nullptr);
    EXPECT_EQ(section->grid(), nullptr); // closed at the start
    EXPECT_EQ(section->totalLabel()->text(), roundToQty(1.235));
    openGrid(section);
    GridEditor *grid = section->grid();

    typeInCell(grid, kMain, "101,0,0", "2");
    EXPECT_EQ(section->total(), 24 + 1.235);
    EXPECT_EQ(section->totalLabel()->text(), roundToQty(25.235));
    EXPECT_TRUE(stockCtl.changed);
    ASSERT_EQ(model.iniStockList.size(), 2);
    EXPECT_EQ(model.iniStockList[1].goodsId, 31);
    EXPECT_EQ(model.iniStockList[1].whseId.get(), kMain);
    EXPECT_EQ(model.iniStockList[1].specId.get(), kBox);
    grab("init_goods_stock_grid.png");

    typeInCell(grid, kBranch, "100,0,0", "0");
    EXPECT_EQ(model.iniStockList.size(), 1);
    typeInCell(grid, kBranch, "101,0,0", "");
    QTest::keyClick(grid->cellEditor()->field(), Qt::Key_Backspace);
    ASSERT_EQ(model.iniStockList.size(), 2);
    EXPECT_EQ(model.iniStockList[1].qty, 0);
    EXPECT_EQ(section->total(), 24);
    const Json sent = stockCtl.bodyJson();
    EXPECT_EQ(sent["100,0,0"], (Json{{"7", 0.0}, {"8", 0.0}}));
    EXPECT_EQ(sent["101,0,0"], (Json{{"7", 2.0}, {"8", 0.0}}));
    EXPECT_EQ(sent.size(), 2);

    // Closing hides the grid and keeps what it holds.
    QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(section->grid(), nullptr);
    EXPECT_EQ(stockCtl.bodyJson(), sent);
}

TEST_F(InitGoodsStockWidgetTest, ACellShowsTheQuantityDecimals)
{
    Firm::warehouseList = {whse(kMain, "主仓"), whse(kBranch, "分仓")};
    model.iniStockList = {stock(kBranch, kPiece, 0, 0, 1.235)};
    InitGoodsStockWidget *section = show();
    openGrid(section);
    GridEditor *grid = section->grid();
    QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(2, 1).center());
    ASSERT_NE(grid->cellEditor(), nullptr);
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("1.235"));
}

// Opening the grid rebuilds it from the model but is no change: an edited goods whose stock was
// not touched sends none.
TEST_F(InitGoodsStockWidgetTest, OpeningTheGridOfAnUntouchedGoodsChangesNothing)
{
    Firm::warehouseList = {whse(kMain, "主仓"), whse(kBranch, "分仓")};
    model.goodsInfo.id = 31;
    model.iniStockList = {stock(kMain, kPiece, 0, 0, 4)};
    InitGoodsStockWidget *section = show();
    model.iniStockList.append(stock(kBranch, kPiece, 0, 0, 6)); // after the page built the matrix
    openGrid(section);
    EXPECT_EQ(stockCtl.values.value("100,0,0").value("8"), 6);
    QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    openGrid(section);
    EXPECT_FALSE(stockCtl.changed);

    server.onJson("PUT", "base/goods/info", okAnswer(Json{{"id", 31}, {"name", "杯"}, {"status", 1}}));
    ASSERT_TRUE(savePageWay(31).has_value());
    EXPECT_TRUE(sentStock().is_null());
}

// A second colour, published by the SKU section, turns the field into the total and the grid;
// the rebuilt stock is sent, without the entries of SKUs that are no rows.
TEST_F(InitGoodsStockWidgetTest, ASecondColourSwitchesToTheGridAndSendsOnlyItsRows)
{
    model.goodsInfo.id = 31;
    model.setGoodsSku(2, {red});
    model.iniStockList = {stock(kMain, kPiece, 21, 0, 4), stock(kMain, kPiece, 99, 0, 9)};
    InitGoodsStockWidget *section = show();
    ASSERT_TRUE(section->singleMode());

    model.setGoodsSku(2, {red, blue});
    StateNotify::inst().publish(kEvent);
    EXPECT_FALSE(section->singleMode());
    EXPECT_EQ(section->qtyField(), nullptr);
    ASSERT_NE(section->toggleButton(), nullptr);
    EXPECT_TRUE(stockCtl.changed);
    EXPECT_EQ(section->total(), 4);
    EXPECT_EQ(model.iniStockList.size(), 2); // the model keeps what the matrix leaves out
    grab("init_goods_stock_total.png");

    openGrid(section);
    QStringList rows;
    for (const GridRow &r : stockCtl.rows)
        rows << r.title;
    EXPECT_EQ(rows, (QStringList{"", "个,红", "个,蓝"}));

    server.onJson("PUT", "base/goods/info", okAnswer(Json{{"id", 31}, {"name", "杯"}, {"status", 1}}));
    ASSERT_TRUE(savePageWay(31).has_value());
    EXPECT_EQ(sentStock(), (Json{{"100,21,0", {{"7", 4.0}}}, {"100,22,0", {{"7", 0.0}}}}));
}

// The page rebuilds its body by making new sections before the old ones go: the new section
// keeps the event, and once it ends too nobody is called.
TEST_F(InitGoodsStockWidgetTest, AnOldSectionsEndLeavesTheNewOneListening)
{
    auto oldOne = std::make_unique<InitGoodsStockWidget>(model, stockCtl);
    GridEditorController newCtl;
    auto newOne = std::make_unique<InitGoodsStockWidget>(model, newCtl);
    oldOne.reset();

    StateNotify::inst().publish(kEvent);
    EXPECT_TRUE(newCtl.changed);
    EXPECT_EQ(newCtl.rows.size(), 2);
    EXPECT_FALSE(stockCtl.changed);

    newOne.reset();
    newCtl = GridEditorController{};
    StateNotify::inst().publish(kEvent);
    EXPECT_FALSE(newCtl.changed);
    EXPECT_TRUE(newCtl.rows.isEmpty());
}
