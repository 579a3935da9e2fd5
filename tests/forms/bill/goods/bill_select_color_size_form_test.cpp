#include "forms/bill/goods/bill_select_color_size_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "forms/bill/goods/goods_picker_head.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/window_provider.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

Json stockRecord(qint64 spec, qint64 color, qint64 size, double qty, double price = 3, double dual = 0)
{
    return Json{{"spec_id", spec}, {"color_id", color}, {"size_id", size}, {"qty", qty},
                {"price", price},  {"dual_qty", dual},  {"order_qty", 0}};
}

Json distribute(qint64 whseId, const char *name, double qty)
{
    return Json{{"whse_id", whseId}, {"whse_name", name}, {"qty", qty}, {"price", 1}, {"total", qty}};
}

BillGoodsDataColor color(qint64 id, const char *name)
{
    BillGoodsDataColor c;
    c.id = id;
    c.name = QString::fromUtf8(name);
    return c;
}

BillGoodsDataSize size(qint64 id, const char *name)
{
    BillGoodsDataSize s;
    s.id = id;
    s.name = QString::fromUtf8(name);
    return s;
}

constexpr qint64 kSpec = 10;
constexpr qint64 kBlue = 3;
constexpr qint64 kRed = 7;

class BillSelectColorSizeFormTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        root()->resize(1200, 800);
        server.onJson("GET", "report/stock/goods_distribute",
                      ok(Json::array({distribute(5, "南仓", 30), distribute(2, "北仓", 12)})));
        stockAnswer(Json::array({stockRecord(kSpec, kBlue, 1, 6), stockRecord(kSpec, kRed, 2, 9)}));
        bm = std::make_unique<BM>();
        bm->typeId = 1;
        goods = std::make_shared<CartGoods>(bm.get());
        goods->id = 7;
        goods->code = QStringLiteral("D01");
        goods->name = QStringLiteral("连衣裙");
        goods->whseId = 5;
        goods->whseName = QStringLiteral("南仓");
        goods->defaultSpecId = kSpec;
        BillGoodsDataSpec spec;
        spec.id = kSpec;
        spec.name = QStringLiteral("件");
        spec.price = 5;
        spec.unitRate = 1;
        spec.costPrice = 2;
        goods->specList = {spec};
        goods->colorList = {color(kRed, "红"), color(kBlue, "蓝")};
        goods->sizeList = {size(1, "S"), size(2, "M"), size(3, "L")};
        bm->goodsList.append(goods);
    }

    void TearDown() override
    {
        if (result && !result->isReady()) {
            Routes::inst().back();
            settle();
        }
        result.reset();
        form = nullptr;
        goods.reset();
        bm.reset();
        BillScreenFixture::TearDown();
    }

    void stockAnswer(Json records, bool held = false)
    {
        server.on("GET", "report/stock/goods_detail", [records, held](const StandinServer::Request &) {
            StandinServer::Reply reply = StandinServer::Reply::json(ok(records));
            reply.held = held;
            return reply;
        });
    }

    // A SKU line of the goods for a colour and size.
    GoodsSku *addSku(qint64 colorId, qint64 sizeId, double qty, double price = 5)
    {
        SkuKey key{{0, kSpec}, {2, colorId}, {1, sizeId}};
        GoodsSku *sku = goods->addSku(key, SkuNames{{0, QStringLiteral("件")}, {2, QString()}, {1, QString()}});
        sku->qty = qty;
        sku->price = sku->cartPrice = price;
        return sku;
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            clock.endFrame();
            QApplication::processEvents();
        }
    }

    // Opens the picker and waits for its table and, unless told otherwise, for the first focus.
    void open(bool waitRows = true, bool pastFirstFocus = true)
    {
        result = std::make_unique<QCoro::Task<std::optional<bool>>>(
            BillSelectColorSizeForm::open(goods.get(), bm.get(), &clock));
        form = qobject_cast<BillSelectColorSizeForm *>(Routes::inst().navigatorKey()->top());
        ASSERT_NE(form, nullptr);
        settle();
        if (waitRows)
            waitLoaded();
        if (pastFirstFocus) {
            clock.advance(BillSelectColorSizeForm::kFirstFocusDelayMs);
            settle();
        }
    }
    void waitLoaded()
    {
        EXPECT_EVENTUALLY(form->controller().isInit && !form->controller().isLoading() &&
                          !form->controller().rows().empty());
        settle();
    }

    // The answer of the picker once it has closed.
    std::optional<bool> answer()
    {
        EXPECT_EVENTUALLY(result->isReady());
        return result->isReady() ? QCoro::waitFor(std::move(*result)) : std::nullopt;
    }

    DataGridStateManager *sm() const { return form->formGrid()->stateManager(); }
    DataRowPtr row(int i) const { return sm()->rowState().refRows()[i]; }
    double value(int rowIdx, const QString &field) const
    {
        const DataCell *c = row(rowIdx)->cell(field);
        return c ? c->value().toDouble() : -999;
    }
    QList<double> sizes(int rowIdx) const
    {
        return {value(rowIdx, "size_1"), value(rowIdx, "size_2"), value(rowIdx, "size_3")};
    }
    qint64 colorOf(int rowIdx) const { return row(rowIdx)->cell("color_id")->value().toLongLong(); }

    // The part of the grid that shows a cell of the field, and the cell's centre in it.
    std::pair<QWidget *, QPoint> cellAt(int rowIdx, const QString &field) const
    {
        for (DataGridStackName part :
             {DataGridStackName::BodyRows, DataGridStackName::RightFrozenRows, DataGridStackName::LeftFrozenRows}) {
            auto *rows = dynamic_cast<DataRowsPart *>(form->formGrid()->grid()->part(part));
            DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return {rows, c->rect().center().toPoint()};
        }
        ADD_FAILURE() << "no cell " << field.toStdString() << " in row " << rowIdx;
        return {nullptr, QPoint()};
    }
    // A click as the window system delivers it.
    void clickCell(int rowIdx, const QString &field)
    {
        auto [part, at] = cellAt(rowIdx, field);
        ASSERT_NE(part, nullptr);
        const QPoint p = part->mapTo(root(), at);
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, p);
        clock.advance(400); // past the double-click time
        settle();
    }
    void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(k), modifiers);
        settle();
        clock.advance(1);
        settle();
    }
    // Types into a cell: a click makes it current, the first character opens its editor.
    void typeInto(int rowIdx, const QString &field, const QString &text, bool submit = true)
    {
        clickCell(rowIdx, field);
        for (QChar ch : text)
            key(ch.toLatin1());
        if (submit)
            key(Qt::Key_Return);
    }
    void saveWithAltS() { key(Qt::Key_S, Qt::AltModifier); }

    GoodsSku *skuOf(qint64 colorId, qint64 sizeId) const { return goods->findSkuFromId(colorId, sizeId, kSpec); }

    ManualGridScheduler clock;
    std::unique_ptr<BM> bm;
    std::shared_ptr<CartGoods> goods;
    BillSelectColorSizeForm *form = nullptr;
    std::unique_ptr<QCoro::Task<std::optional<bool>>> result;
};

// Rows follow the colour ids whatever the order of the colour list; the stock beside a quantity is
// the first record of that colour and size of any package; stock is asked for once, with the line's
// warehouse, and the stock bar once.
TEST_F(BillSelectColorSizeFormTest, RowsFollowColourIdsAndShowTheFirstStockRecord)
{
    stockAnswer(
        Json::array({stockRecord(99, kBlue, 1, 4), stockRecord(kSpec, kBlue, 1, 6), stockRecord(kSpec, kRed, 2, 9)}));
    for (const bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red listed first" : "blue listed first");
        goods->colorList =
            redFirst ? QList{color(kRed, "红"), color(kBlue, "蓝")} : QList{color(kBlue, "蓝"), color(kRed, "红")};
        server.clearRequests();
        open();
        ASSERT_EQ(sm()->shownRowCount(), 2);
        EXPECT_EQ(colorOf(0), kBlue);
        EXPECT_EQ(colorOf(1), kRed);
        EXPECT_EQ(row(0)->cell("color_name")->value().toString(), QStringLiteral("蓝"));
        const auto requests = server.requestsTo("report/stock/goods_detail");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].query.queryItemValue("whse_id"), "5");
        EXPECT_EQ(requests[0].query.queryItemValue("goods_id"), "7");
        EXPECT_EQ(server.requestsTo("report/stock/goods_distribute").size(), 1);

        // The item's stock is that of its own package; the cell shows the first record of any package.
        const BillGoodsItem &blueS = form->itemList()[0];
        EXPECT_EQ(blueS.stockQty, 6);
        EXPECT_EQ(blueS.costPrice, 3);
        EXPECT_EQ(form->stock().findAnySpec(kBlue, 1)->qty, 4);
        EXPECT_EQ(form->itemList()[1].costPrice, 2) << "no record: the package's cost price";
        if (redFirst)
            shot(QStringLiteral("bill_select_color_size_form"));
        Routes::inst().back();
        EXPECT_EQ(answer(), std::nullopt);
    }
}

// All rows come with the first page; a scroll to the end asks for the next page, which answers
// nothing, so no colour shows twice and the stock is not asked again.
TEST_F(BillSelectColorSizeFormTest, LaterPagesAnswerNoRows)
{
    QList<BillGoodsDataColor> colors;
    for (int i = 60; i >= 1; --i)
        colors << color(i, "c");
    goods->colorList = colors;
    open();
    ASSERT_EQ(sm()->shownRowCount(), 60);
    auto *body = form->formGrid()->grid()->part(DataGridStackName::BodyRows);
    for (int i = 0; i < 40; ++i) {
        QWheelEvent e(QPointF(50, 50), QPointF(body->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &e);
        settle();
    }
    EXPECT_EVENTUALLY(form->controller().isLastPage() && !form->controller().isLoading());
    EXPECT_GE(form->controller().page(), 2) << "the next page was asked for";
    EXPECT_EQ(sm()->shownRowCount(), 60);
    EXPECT_EQ(colorOf(0), 1);
    EXPECT_EQ(colorOf(59), 60);
    EXPECT_EQ(server.requestsTo("report/stock/goods_detail").size(), 1);
}

// After the first frame the window takes the card's height + 30, centred; 500 ms later the first
// size cell of the first row takes the focus. A slow load has no row then: the focus is skipped.
TEST_F(BillSelectColorSizeFormTest, FitsItsWindowAndFocusesTheFirstSizeCellLater)
{
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow load" : "quick load");
        stockAnswer(Json::array({stockRecord(kSpec, kBlue, 1, 6)}), slow);
        open(!slow, false);
        const WindowProvider *provider = WindowProvider::of(form);
        ASSERT_NE(provider, nullptr);
        const int card = std::min(int(provider->maxHeight() / 1.2), 2 * 31 + 253);
        EXPECT_EQ(form->cardHeight(), card);
        EXPECT_EQ(provider->windHeight, card + GoodsPickerHead::kOverhang);
        EXPECT_EQ(provider->top, (provider->maxHeight() - provider->windHeight) / 2);
        EXPECT_EVENTUALLY_EQ(form->height(), card + GoodsPickerHead::kOverhang);

        clock.advance(BillSelectColorSizeForm::kFirstFocusDelayMs - 1);
        settle();
        EXPECT_EQ(sm()->cellState().currentCell(), nullptr);
        clock.advance(1);
        settle();
        if (slow) {
            EXPECT_EQ(sm()->cellState().currentCell(), nullptr);
            // The request may still be on its way on a busy machine: release it once it is held.
            EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
            server.releaseHeld();
            waitLoaded();
        } else {
            ASSERT_NE(sm()->cellState().currentCell(), nullptr);
            EXPECT_EQ(sm()->cellState().currentCell()->field(), "size_1");
            EXPECT_EQ(sm()->cellState().currentRowIdx(), 0);
        }
        Routes::inst().back();
        EXPECT_EQ(answer(), std::nullopt);
    }
}

// n in "手" sets n in every size of the row; "加" and "减" step every size by one, "手" taking the
// last size's new value, and "减" goes below zero. Nothing reaches the line before the save.
TEST_F(BillSelectColorSizeFormTest, HandAddAndSubtractChangeEverySizeOfTheRow)
{
    addSku(kBlue, 1, 1);
    addSku(kBlue, 3, 3, 4);
    open();
    EXPECT_EQ(sizes(0), (QList<double>{1, 0, 3}));
    EXPECT_EQ(value(0, "row_qty"), 4);

    clickCell(0, "batch_add");
    EXPECT_EQ(sizes(0), (QList<double>{2, 1, 4}));
    EXPECT_EQ(value(0, "hand_qty"), 4);
    EXPECT_EQ(value(0, "row_qty"), 7);

    typeInto(1, "hand_qty", "2");
    EXPECT_EQ(sizes(1), (QList<double>{2, 2, 2}));
    EXPECT_EQ(value(1, "row_qty"), 6);

    clickCell(1, "batch_dec");
    clickCell(1, "batch_dec");
    clickCell(1, "batch_dec");
    EXPECT_EQ(sizes(1), (QList<double>{-1, -1, -1})) << "no lower bound";
    EXPECT_EQ(value(1, "hand_qty"), -1);

    EXPECT_EQ(skuOf(kBlue, 1)->qty, 1) << "nothing is written before the save";
    EXPECT_EQ(skuOf(kRed, 1), nullptr);
    shot(QStringLiteral("bill_select_color_size_steps"));

    saveWithAltS();
    EXPECT_EQ(answer(), std::optional<bool>(true));
    EXPECT_EQ(skuOf(kBlue, 1)->qty, 2);
    EXPECT_EQ(skuOf(kBlue, 2)->qty, 1);
    EXPECT_EQ(skuOf(kBlue, 3)->qty, 4);
    EXPECT_EQ(skuOf(kBlue, 3)->cartPrice, 4) << "no price typed: a line keeps its own";
    ASSERT_NE(skuOf(kRed, 2), nullptr);
    EXPECT_EQ(skuOf(kRed, 2)->qty, -1);
}

// Copy one row and paste it into another: its sizes, total and "手" follow, and the save writes them.
TEST_F(BillSelectColorSizeFormTest, CopyAndPasteARow)
{
    addSku(kBlue, 2, 5);
    open();
    clickCell(0, "batch_add");
    clickCell(0, "batch_copy");
    clickCell(1, "batch_paste");
    EXPECT_EQ(sizes(1), (QList<double>{1, 6, 1}));
    EXPECT_EQ(value(1, "row_qty"), 8);
    EXPECT_EQ(value(1, "hand_qty"), 1);
    clickCell(0, "batch_paste");
    EXPECT_EQ(sizes(0), (QList<double>{1, 6, 1})) << "pasting a row onto itself changes nothing";

    click(form->saveButton());
    EXPECT_EQ(answer(), std::optional<bool>(true));
    for (qint64 sizeId : {1, 2, 3}) {
        ASSERT_NE(skuOf(kRed, sizeId), nullptr);
        EXPECT_EQ(skuOf(kRed, sizeId)->qty, sizeId == 2 ? 6 : 1);
        // A new SKU line takes the item's stock and cost: red M has a record, red S none.
        EXPECT_EQ(skuOf(kRed, sizeId)->stockQty, sizeId == 2 ? 9 : 0);
        EXPECT_EQ(skuOf(kRed, sizeId)->billCostPrice, sizeId == 2 ? 3 : 2);
    }
}

// 0 typed for an existing SKU removes its line on a save, except on a stock take, where the counted
// 0 stays with its difference against the book stock of the picker's warehouse, which the line takes.
// Sizes never entered stay absent.
TEST_F(BillSelectColorSizeFormTest, ZeroRemovesAnExistingSkuExceptOnAStockTake)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool kept;
    };
    for (const Case &c : {Case{"purchase", 1, false}, Case{"stock take", 10, true}}) {
        SCOPED_TRACE(c.name);
        bm->typeId = c.type;
        goods->itemList.clear();
        GoodsSku *blueS = addSku(kBlue, 1, 4);
        blueS->stockQty = 2; // held on the line from another warehouse
        addSku(kBlue, 2, 1);
        open();
        // Saved while the cell is still being edited: the cell is submitted first.
        typeInto(0, "size_1", "0", false);
        ASSERT_TRUE(sm()->editingState().isEditing());
        saveWithAltS();
        EXPECT_EQ(answer(), std::optional<bool>(true));
        GoodsSku *after = skuOf(kBlue, 1);
        if (!c.kept) {
            EXPECT_EQ(after, nullptr);
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->qty, 0);
            EXPECT_EQ(after->stockQty, 6) << "the book stock of the picker's warehouse";
            EXPECT_EQ(after->diffQty, -6);
        }
        ASSERT_NE(skuOf(kBlue, 2), nullptr);
        EXPECT_EQ(skuOf(kBlue, 2)->qty, 1);
        EXPECT_EQ(skuOf(kRed, 1), nullptr) << "never entered: no line, even on a stock take";
        EXPECT_EQ(skuOf(kBlue, 3), nullptr);
    }
}

// A typed price becomes the price and deal price of every saved SKU line, the unchanged ones with
// a quantity included; Alt+S saves from the price editor too.
TEST_F(BillSelectColorSizeFormTest, ATypedPriceGoesToEverySavedSkuLine)
{
    addSku(kBlue, 1, 1, 5);
    open();
    TextEditor *price = form->priceEditor()->editor();
    EXPECT_EQ(price->text(), "5");
    typeInto(1, "size_2", "2");
    EXPECT_EQ(value(1, "row_qty"), 2);
    price->field()->setFocus();
    QTest::keyClick(price->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price->field(), QStringLiteral("8.5"));
    settle();
    QTest::keyClick(price->field(), Qt::Key_S, Qt::AltModifier);
    settle();
    EXPECT_EQ(answer(), std::optional<bool>(true));
    for (GoodsSku *sku : {skuOf(kBlue, 1), skuOf(kRed, 2)}) {
        ASSERT_NE(sku, nullptr);
        EXPECT_EQ(sku->price, 8.5);
        EXPECT_EQ(sku->cartPrice, 8.5);
    }
    EXPECT_EQ(skuOf(kRed, 2)->qty, 2);
    EXPECT_EQ(goods->itemList.size(), 2);
}

// Choosing another warehouse reloads the stock for it and drops what was entered; the stock bar
// is not asked again, and the save moves the line to that warehouse.
TEST_F(BillSelectColorSizeFormTest, AnotherWarehouseDropsUnsavedEntries)
{
    addSku(kBlue, 1, 1);
    open();
    typeInto(0, "hand_qty", "3");
    ASSERT_EQ(sizes(0), (QList<double>{3, 3, 3}));
    EXPECT_EVENTUALLY_EQ(form->head()->stockBar()->entries().size(), 2);
    stockAnswer(Json::array({stockRecord(kSpec, kBlue, 1, 40)}));
    click(form->head()->stockBar()->entries()[1]);
    EXPECT_EVENTUALLY_EQ(server.requestsTo("report/stock/goods_detail").size(), 2);
    waitLoaded();
    EXPECT_EQ(form->currWhseId(), 2);
    EXPECT_EQ(server.requestsTo("report/stock/goods_detail").last().query.queryItemValue("whse_id"), "2");
    EXPECT_EQ(sizes(0), (QList<double>{1, 0, 0}));
    EXPECT_EQ(form->stock().findAnySpec(kBlue, 1)->qty, 40);
    EXPECT_EQ(server.requestsTo("report/stock/goods_distribute").size(), 1);

    saveWithAltS();
    EXPECT_EQ(answer(), std::optional<bool>(true));
    EXPECT_EQ(goods->whseId, 2);
    EXPECT_EQ(goods->whseName, QStringLiteral("北仓"));
    EXPECT_EQ(skuOf(kBlue, 1)->qty, 1);
    EXPECT_EQ(skuOf(kBlue, 1)->stockQty, 40);
}

// A warehouse chosen during a load is remembered, the latest only, and loaded when that load ends.
TEST_F(BillSelectColorSizeFormTest, AWarehouseChosenDuringALoadIsLoadedAfterIt)
{
    server.onJson("GET", "report/stock/goods_distribute",
                  ok(Json::array({distribute(5, "南仓", 30), distribute(2, "北仓", 12), distribute(4, "东仓", 1)})));
    stockAnswer(Json::array({stockRecord(kSpec, kBlue, 1, 6)}), true);
    open(false);
    EXPECT_EVENTUALLY_EQ(form->head()->stockBar()->entries().size(), 3);
    ASSERT_TRUE(form->controller().isLoading());
    click(form->head()->stockBar()->entries()[1]);
    click(form->head()->stockBar()->entries()[2]);
    settle();
    EXPECT_EQ(server.requestsTo("report/stock/goods_detail").size(), 1);
    stockAnswer(Json::array({stockRecord(kSpec, kBlue, 1, 11)}));
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(server.requestsTo("report/stock/goods_detail").size(), 2);
    waitLoaded();
    settle();
    EXPECT_EQ(server.requestsTo("report/stock/goods_detail").size(), 2);
    EXPECT_EQ(server.requestsTo("report/stock/goods_detail").last().query.queryItemValue("whse_id"), "4");
    EXPECT_EQ(form->stock().findAnySpec(kBlue, 1)->qty, 11);
}

// Esc and the close button close without a result and leave the goods line as it was.
TEST_F(BillSelectColorSizeFormTest, EscAndCloseLeaveTheLineAsItWas)
{
    addSku(kBlue, 1, 1);
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close button");
        open();
        clickCell(0, "batch_add");
        clickCell(0, "size_2");
        if (esc)
            key(Qt::Key_Escape);
        else
            click(form->head()->closeButton());
        EXPECT_EQ(answer(), std::nullopt);
        EXPECT_EQ(goods->itemList.size(), 1);
        EXPECT_EQ(skuOf(kBlue, 1)->qty, 1);
    }
}

// A failed stock request leaves an empty stock list: nothing shown beside the quantities, cost
// prices from the package.
TEST_F(BillSelectColorSizeFormTest, AFailedStockRequestShowsNoStock)
{
    server.onJson("GET", "report/stock/goods_detail", Json{{"retCode", -1}, {"msg", "失败"}, {"data", nullptr}});
    open();
    EXPECT_TRUE(form->stock().records().isEmpty());
    ASSERT_EQ(form->itemList().size(), 6);
    for (const BillGoodsItem &item : form->itemList()) {
        EXPECT_EQ(item.stockQty, 0);
        EXPECT_EQ(item.costPrice, 2);
    }
}

// A minus typed into a size or "手" goes in only on bill type 19.
TEST_F(BillSelectColorSizeFormTest, NegativeQuantitiesOnlyOnBillType19)
{
    struct Case
    {
        qint64 type;
        double size;
        double hand;
    };
    for (const Case &c : {Case{1, 2, 3}, Case{19, -2, -3}}) {
        SCOPED_TRACE(c.type);
        bm->typeId = c.type;
        open();
        typeInto(1, "hand_qty", "-3");
        typeInto(0, "size_1", "-2");
        EXPECT_EQ(value(0, "size_1"), c.size);
        EXPECT_EQ(value(1, "hand_qty"), c.hand);
        EXPECT_EQ(sizes(1), (QList<double>{c.hand, c.hand, c.hand}));
        Routes::inst().back();
        EXPECT_EQ(answer(), std::nullopt);
    }
}

} // namespace
