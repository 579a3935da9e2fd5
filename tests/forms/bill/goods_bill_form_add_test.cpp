#include "forms/bill/goods_bill_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/goods/bill_select_batch_form.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods/bill_select_sku_form.h"
#include "forms/bill/goods/goods_picker_head.h"
#include "forms/bill/goods/multi_select_goods_form.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "util/prefs.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace {

// Goods `id` with `stock` of its one package of `rate` pieces in warehouse 1.
Json goodsInfo(qint64 id, double stock = 0, double rate = 1)
{
    return boxGoodsInfo(id, stock, rate);
}

// A goods of one package in two colours (21, 22) and `sizes` sizes (31, 32, ...).
Json dressInfo(qint64 id, int sizes)
{
    Json g = goodsInfo(id);
    g["color"] = Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}});
    g["color_count"] = 2;
    Json list = Json::array();
    for (int i = 0; i < sizes; ++i)
        list.push_back(Json{{"id", 31 + i}, {"name", QStringLiteral("S%1").arg(i).toStdString()}});
    g["size"] = list;
    g["size_count"] = sizes;
    return g;
}

BillGoodsData record(const Json &info)
{
    return BillGoodsData::fromJson(info).value();
}

qint64 cellId(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row->cell(QString::fromLatin1(field));
    return cell ? cell->value().toLongLong() : 0;
}

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row->cell(QString::fromLatin1(field));
    return cell ? cell->value().toString() : QStringLiteral("<none>");
}

// A row of "base/goods/list" with its SKUs expanded, as the multi-select form lists goods.
Json goodsListRow(qint64 id, qint64 colorId, qint64 sizeId)
{
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"status", 1},
                {"create_time", "2026-03-01 10:00:00"},
                {"photo", ""},
                {"unit_name", "盒"},
                {"spec_id", 10},
                {"spec_name", "盒"},
                {"unit_rate", 1},
                {"color_id", colorId},
                {"color_name", colorId == 21 ? "红" : "蓝"},
                {"size_id", sizeId},
                {"size_name", QStringLiteral("S%1").arg(sizeId - 31).toStdString()},
                {"type", 0},
                {"stock_qty", 5}};
}

class GoodsBillFormAddTest : public BillFormFixture
{
protected:
    // The stock batches of goods 6 as "report/stock/goods_batch" answers them: 120 pieces of "B2" at 2.
    static Json batchesOfGoods6()
    {
        return ok(Json::array({Json{{"id", 31},
                                    {"code", "B2"},
                                    {"prod_date", "2026-01-01"},
                                    {"qty", 120},
                                    {"input_qty", 120},
                                    {"price", 2},
                                    {"spec_id", 10}}}));
    }

    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {7, 10, 12}) {
            addBillConfig(type);
            addModule(300 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
        }
        server.on("GET", "bill/goods/info", [this](const StandinServer::Request &r) {
            const auto it = infos.find(r.query.queryItemValue(QStringLiteral("id")).toLongLong());
            return StandinServer::Reply::json(ok(it == infos.end() ? Json::array() : Json::array({it->second})));
        });
        server.onJson(
            "GET", "report/stock/goods_distribute",
            ok(Json::array({Json{{"whse_id", 1}, {"whse_name", "南仓"}, {"qty", 40}, {"price", 1}, {"total", 40}}})));
        server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
        server.on("GET", "base/goods/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(goodsRows)); });
        server.on("GET", "base/goods/combo/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(comboRows)); });
        for (const QString &key :
             {MultiSelectGoodsForm::kFilterKey, MultiSelectGoodsForm::kClassWidthKey,
              MultiSelectGoodsForm::kGoodsGridKey, MultiSelectGoodsForm::kComboGridKey, QStringLiteral("SearchGoods")})
            Prefs::getInstance().remove(key);

        placeWorkAreaInNavigator();
    }

    void TearDown() override
    {
        BillFormFixture::TearDown();
    }

    // A new bill of the type in warehouse 1 (with a customer where the type needs one), its grid
    // showing the entry row alone.
    GoodsBillForm *open(qint64 type) { return openGoodsDraft(type); }

    // The user goes to the entry row and picks the goods there, as from the search overlay.
    static void pickOnEntryRow(GoodsBillForm *form, const BillGoodsData &goods)
    {
        FormGridController &ctrl = form->gridCtrl();
        ctrl.setFocusCell(QStringLiteral("name"), ctrl.rows().back());
        (void)form->addSelectGoods(ctrl, goods);
    }

    static std::vector<qint64> rowAutoIds(GoodsBillForm *form)
    {
        std::vector<qint64> out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out.push_back(cellId(row, "auto_id"));
        return out;
    }

    static void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget holds the focus";
        QTest::keyClick(focus, Qt::Key(k), modifiers);
        QApplication::processEvents();
    }

    template <class T> static T *top() { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    // The multi-select window, open over the form with its first page of goods shown.
    MultiSelectGoodsForm *openMultiSelect(GoodsBillForm *form, int goodsRows)
    {
        (void)form->openMultiSelectGoods(form->gridCtrl());
        EXPECT_EVENTUALLY(top<MultiSelectGoodsForm>() != nullptr);
        MultiSelectGoodsForm *picker = top<MultiSelectGoodsForm>();
        if (picker)
            EXPECT_EVENTUALLY(picker->goodsCtrl().isInit && !picker->goodsCtrl().isLoading() &&
                              int(picker->goodsCtrl().rows().size()) == goodsRows);
        QApplication::processEvents();
        return picker;
    }

    // A click as the window system delivers it, on a shown cell of one of the picker's grids.
    void clickCell(FormGrid *grid, int rowIdx, const QString &field)
    {
        for (DataGridStackName side : {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows}) {
            auto *part = dynamic_cast<DataRowsPart *>(grid->grid()->part(side));
            DataBaseRow *r = part ? part->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                const QPoint at = part->mapTo(m_window.get(), c->rect().center().toPoint());
                QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
    }

    static std::vector<std::pair<qint64, qint64>> rowColourSizes(GoodsBillForm *form)
    {
        std::vector<std::pair<qint64, qint64>> out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out.emplace_back(cellId(row, "color_id"), cellId(row, "size_id"));
        return out;
    }

    std::map<qint64, Json> infos;
    Json goodsRows = Json::array();
    Json comboRows = Json::array();
};

// Each pick of a goods of one SKU is a line of its own above the entry row; the quantity is the
// whole stock on a cost adjustment and none on a stock take, whose difference is then the book
// stock taken away; the goods is remembered once among the goods chosen lately.
TEST_F(GoodsBillFormAddTest, AGoodsOfOneSkuPickedTwiceIsTwoLinesAboveTheEntryRow)
{
    struct Case
    {
        qint64 type;
        double qty;
        double diff;
    };
    for (const Case &c : {Case{9, 0, 0}, Case{12, 8, 0}, Case{10, 0, -8}}) {
        SCOPED_TRACE(c.type);
        infos[5] = goodsInfo(5, 8);
        GoodsBillForm *form = open(c.type);
        ASSERT_NE(form, nullptr);
        BM &bm = form->bm();

        pickOnEntryRow(form, record(infos[5]));
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
        pickOnEntryRow(form, record(infos[5]));
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(3));

        ASSERT_EQ(bm.goodsList.size(), 2);
        EXPECT_NE(bm.goodsList[0]->autoId, bm.goodsList[1]->autoId);
        EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{bm.goodsList[0]->autoId, bm.goodsList[1]->autoId, 0}));
        for (const auto &line : bm.goodsList) {
            ASSERT_EQ(line->itemList.size(), 1);
            EXPECT_DOUBLE_EQ(line->itemList[0]->qty, c.qty);
            EXPECT_DOUBLE_EQ(line->itemList[0]->diffQty, c.diff);
        }
        EXPECT_EQ(cellText(form->gridCtrl().rows()[0], "name"), QStringLiteral("货品5"));
        ASSERT_EQ(form->searchGoodsList().size(), 1);
        EXPECT_EQ(form->searchGoodsList()[0].id.get(), 5);
        if (c.type == 9)
            shot(m_window.get(), QStringLiteral("goods_bill_two_lines"));
    }
}

// Picked on the row of another goods, a goods goes to a line of its own above the entry row and
// the row keeps its goods; a typed new goods turns the entry row into its line and a new entry row
// follows.
TEST_F(GoodsBillFormAddTest, AnotherGoodsOnALinesRowAndATypedNewGoodsMakeLinesOfTheirOwn)
{
    infos[5] = goodsInfo(5);
    infos[6] = goodsInfo(6);
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    pickOnEntryRow(form, record(infos[5]));
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(2));
    const qint64 first = form->bm().goodsList[0]->autoId;

    ctrl.setFocusCell(QStringLiteral("name"), ctrl.rows()[0]);
    (void)form->addSelectGoods(ctrl, record(infos[6]));
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(3));
    ASSERT_EQ(form->bm().goodsList.size(), 2);
    EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{first, form->bm().goodsList[1]->autoId, 0}));
    EXPECT_EQ(cellText(ctrl.rows()[0], "name"), QStringLiteral("货品5"));
    EXPECT_EQ(cellText(ctrl.rows()[0], "code"), QStringLiteral("G005"));
    EXPECT_EQ(cellText(ctrl.rows()[1], "name"), QStringLiteral("货品6"));
    EXPECT_EQ(form->bm().goodsList[0]->itemList.size(), 1);

    BillGoodsData typed;
    typed.id = 0;
    typed.defaultSpecId = 0;
    typed.isNewGoods = true;
    typed.code = QStringLiteral("N01");
    typed.name = QStringLiteral("新品");
    typed.unitName = QStringLiteral("只");
    typed.defaultSpecName = QStringLiteral("只");
    pickOnEntryRow(form, typed);
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(4));
    ASSERT_EQ(form->bm().goodsList.size(), 3);
    const CartGoods &line = *form->bm().goodsList[2];
    EXPECT_TRUE(line.newGoods);
    EXPECT_EQ(line.whseId, std::optional<qint64>(1));
    EXPECT_TRUE(line.itemList.isEmpty());
    EXPECT_EQ(cellId(ctrl.rows()[2], "auto_id"), line.autoId);
    EXPECT_EQ(cellText(ctrl.rows()[2], "name"), QStringLiteral("新品"));
    EXPECT_EQ(cellText(ctrl.rows()[2], "unit_name"), QStringLiteral("只"));
    EXPECT_EQ(cellId(ctrl.rows()[3], "auto_id"), 0);
    DataGridStateManager *grid = ctrl.stateManager;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cellState().currentColumnField(), std::optional<QString>(QStringLiteral("spec_name")));
    EXPECT_EQ(grid->cellState().currentRowIdx(), std::optional<int>(2));
    EXPECT_TRUE(grid->editingState().isEditing());
    EXPECT_EQ(form->searchGoodsList().size(), 2) << "a typed new goods is not remembered";
}

// The goods chosen lately hold each goods once, newest first, and never more than fifty.
TEST_F(GoodsBillFormAddTest, TheGoodsChosenLatelyHoldFiftyGoodsEachOnce)
{
    for (qint64 id = 1; id <= 52; ++id)
        infos[id] = goodsInfo(id);
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    for (qint64 id = 1; id <= 52; ++id) {
        pickOnEntryRow(form, record(infos[id]));
        EXPECT_EVENTUALLY(form->bm().goodsList.size() == id && form->gridCtrl().rows().size() == size_t(id + 1));
        if (HasFailure())
            return;
    }
    pickOnEntryRow(form, record(infos[30]));
    EXPECT_EVENTUALLY_EQ(form->bm().goodsList.size(), 53);

    const QList<BillGoodsData> &recent = form->searchGoodsList();
    ASSERT_EQ(recent.size(), 50);
    QList<qint64> ids;
    for (const BillGoodsData &g : recent)
        ids << g.id.get();
    EXPECT_EQ(ids.first(), 30);
    EXPECT_EQ(ids[1], 52);
    EXPECT_EQ(ids.last(), 3) << "the oldest went first";
    EXPECT_EQ(ids.count(30), 1);
}

// The colour-and-size picker takes 80 % of the window, or less for few sizes: 500 and 80 a size.
// Closed before any SKU line was made, it takes the new line away again and the grid is as it was.
TEST_F(GoodsBillFormAddTest, TheColourAndSizePickerFitsItsSizesAndClosedUnsavedLeavesTheBillAsItWas)
{
    Firm::data.tradeId = 1;
    m_window->resize(1000, 760);
    QApplication::processEvents();
    struct Case
    {
        int sizes;
        int width;
    };
    for (const Case &c : {Case{10, 800}, Case{2, 660}}) {
        SCOPED_TRACE(c.sizes);
        infos[7] = dressInfo(7, c.sizes);
        GoodsBillForm *form = open(9);
        ASSERT_NE(form, nullptr);
        pickOnEntryRow(form, record(infos[7]));
        EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() != nullptr);
        BillSelectColorSizeForm *picker = top<BillSelectColorSizeForm>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EVENTUALLY(picker->controller().isInit && !picker->controller().rows().empty());
        EXPECT_EQ(form->bm().goodsList.size(), 1) << "the line is taken while the picker is open";
        EXPECT_EQ(picker->width(), c.width);
        if (c.sizes == 2)
            shot(m_window.get(), QStringLiteral("goods_bill_color_size_picker"));

        click(picker->head()->closeButton());
        EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() == nullptr);
        EXPECT_EVENTUALLY(form->bm().goodsList.isEmpty());
        EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{0}));
        EXPECT_EQ(cellText(form->gridCtrl().rows()[0], "name"), QString());
    }
}

// Three SKUs of one goods ticked in the multi-select window are one line of three SKU lines of one
// piece each, above the entry row. Choosing the SKUs of that line again puts its rows back in SKU
// order where its first row was, even when the picker is closed without saving (it keeps what
// was entered), and leaves the other lines' rows alone.
TEST_F(GoodsBillFormAddTest, MultiSelectedSkusAreOneLineWhoseRowsComeBackInSkuOrderInPlace)
{
    Firm::data.tradeId = 1;
    infos[7] = dressInfo(7, 2);
    infos[5] = goodsInfo(5);
    goodsRows = Json::array({goodsListRow(7, 22, 32), goodsListRow(7, 21, 31), goodsListRow(7, 22, 31)});
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    MultiSelectGoodsForm *picker = openMultiSelect(form, 3);
    ASSERT_NE(picker, nullptr);
    for (int i = 0; i < 3; ++i)
        clickCell(picker->goodsGrid(), i, FormGridController::checkField);
    ASSERT_EQ(picker->chosenGoods().skuCount(), 3);
    key(Qt::Key_S, Qt::AltModifier);

    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(4));
    EXPECT_EVENTUALLY(ToastHost::toasts().isEmpty());
    BM &bm = form->bm();
    ASSERT_EQ(bm.goodsList.size(), 1);
    const CartGoods &line = *bm.goodsList[0];
    ASSERT_EQ(line.itemList.size(), 3);
    for (const auto &sku : line.itemList)
        EXPECT_DOUBLE_EQ(sku->qty, 1);
    EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{line.autoId, line.autoId, line.autoId, 0}));
    EXPECT_EQ(rowColourSizes(form), (std::vector<std::pair<qint64, qint64>>{{22, 32}, {21, 31}, {22, 31}, {0, 0}}));
    EXPECT_DOUBLE_EQ(bm.sumQty, 3);
    shot(m_window.get(), QStringLiteral("goods_bill_multi_selected"));

    pickOnEntryRow(form, record(infos[5]));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(5));
    const qint64 other = bm.goodsList[1]->autoId;

    (void)form->selectGoodsSku(form->gridCtrl(), form->gridCtrl().rows()[1], 7);
    EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() != nullptr);
    BillSelectColorSizeForm *sizes = top<BillSelectColorSizeForm>();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EVENTUALLY(sizes->controller().isInit && !sizes->controller().rows().empty());
    click(sizes->head()->closeButton());

    EXPECT_EVENTUALLY_EQ(rowColourSizes(form),
                         (std::vector<std::pair<qint64, qint64>>{{21, 31}, {22, 31}, {22, 32}, {0, 0}, {0, 0}}));
    EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{line.autoId, line.autoId, line.autoId, other, 0}));
    EXPECT_EQ(cellText(form->gridCtrl().rows()[3], "name"), QStringLiteral("货品5"));
    EXPECT_EQ(bm.goodsList.size(), 2);
}

// Two sets of a combo whose member needs three pieces add that member with six, tagged as a kit
// line, above the entry row; the import is announced for ten seconds and the notice goes when it
// ends.
TEST_F(GoodsBillFormAddTest, TwoSetsOfAComboAddItsMemberTimesThree)
{
    m_window->resize(1500, 800);
    infos[5] = goodsInfo(5);
    comboRows = Json::array({Json{{"id", 2},
                                  {"code", "T02"},
                                  {"name", "套件2"},
                                  {"status", 1},
                                  {"create_time", "2026-03-01 10:00:00"},
                                  {"photo", ""},
                                  {"combo_count", 1},
                                  {"combo_names", "货品5×3"},
                                  {"qty", 3}}});
    server.on("GET", "base/goods/combo/detail", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(ok(Json::array(
            {Json{{"id", 5}, {"qty", 3}, {"spec_id", 10}, {"spec_name", "盒"}, {"unit_rate", 1}, {"type", 0}}})));
        reply.held = true;
        return reply;
    });
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    MultiSelectGoodsForm *picker = openMultiSelect(form, 0);
    ASSERT_NE(picker, nullptr);
    click(picker->findChild<TextTabBar *>(QStringLiteral("multiSelectTabs"))->tab(1));
    EXPECT_EVENTUALLY(!picker->comboCtrl().isLoading() && picker->comboCtrl().rows().size() == 1);
    QApplication::processEvents();
    clickCell(picker->comboGrid(), 0, QStringLiteral("add"));
    clickCell(picker->comboGrid(), 0, QStringLiteral("add"));
    EXPECT_EVENTUALLY_EQ(picker->selectedCount(), 2.0);
    key(Qt::Key_S, Qt::AltModifier);

    EXPECT_EVENTUALLY(server.heldCount() == 1);
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 10000);
    server.releaseHeld();

    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
    EXPECT_EVENTUALLY(ToastHost::toasts().isEmpty());
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    const CartGoods &line = *form->bm().goodsList[0];
    EXPECT_EQ(line.type, 2);
    ASSERT_EQ(line.itemList.size(), 1);
    EXPECT_DOUBLE_EQ(line.itemList[0]->qty, 6);
    EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{line.autoId, 0}));
}

// A batch chosen for a new line carries the batch's stock and its stock price per piece on a sales
// bill; on a transfer it prices the SKU line (list and deal price); on a cost adjustment only its
// list price. The row shows the batch.
TEST_F(GoodsBillFormAddTest, AChosenBatchPricesTheLineAsTheBillTypeWants)
{
    Firm::config->batchGoodsFlow = 1;
    server.onJson("GET", "report/stock/goods_batch", batchesOfGoods6());
    Json info = goodsInfo(6, 0, 12);
    info["batch_state"] = true;
    infos[6] = info;
    struct Case
    {
        qint64 type;
        double price;
        double cartPrice;
        double batchCost;
        double batchStock;
    };
    // 120 pieces in stock at 2 a piece are 10 boxes of 12 at 24 a box.
    for (const Case &c : {Case{4, 60, 60, 2, 10}, Case{7, 24, 24, 0, 0}, Case{12, 24, 60, 0, 0}}) {
        SCOPED_TRACE(c.type);
        GoodsBillForm *form = open(c.type);
        ASSERT_NE(form, nullptr);
        pickOnEntryRow(form, record(infos[6]));
        const auto shownPicker = [this]() -> BillSelectBatchForm * {
            for (auto *p : m_window->findChildren<BillSelectBatchForm *>(QStringLiteral("billSelectBatchForm")))
                if (p->isVisible())
                    return p;
            return nullptr;
        };
        EXPECT_EVENTUALLY(shownPicker() && !shownPicker()->isLoading() && shownPicker()->highlighted().has_value());
        ASSERT_NE(shownPicker(), nullptr);
        key(Qt::Key_Return);

        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
        ASSERT_EQ(form->bm().goodsList.size(), 1);
        const CartGoods &line = *form->bm().goodsList[0];
        ASSERT_EQ(line.itemList.size(), 1);
        const GoodsSku &sku = *line.itemList[0];
        ASSERT_EQ(sku.batchs.size(), 1);
        const GoodsBatch &batch = *sku.batchs[0];
        EXPECT_EQ(batch.code, QStringLiteral("B2"));
        EXPECT_DOUBLE_EQ(sku.price, c.price);
        EXPECT_DOUBLE_EQ(sku.cartPrice, c.cartPrice);
        if (c.type == 4) {
            EXPECT_DOUBLE_EQ(batch.billCostPrice, c.batchCost);
            EXPECT_DOUBLE_EQ(batch.stockQty, c.batchStock);
        }
        EXPECT_EQ(line.whseId, std::optional<qint64>(1));
        const DataRowPtr row = form->gridCtrl().rows()[0];
        EXPECT_EQ(cellId(row, "auto_id"), line.autoId);
        EXPECT_EQ(cellId(row, "batch_id"), batch.id);
        EXPECT_EQ(cellText(row, "batch_code"), QStringLiteral("B2"));
    }

    // Without a warehouse there are no batches to choose from.
    GoodsBillForm *form = open(4);
    ASSERT_NE(form, nullptr);
    form->bm().setWarehouse(WhseData{});
    ToastHost::dismissAll();
    EXPECT_EQ(QCoro::waitFor(form->onSelectBatch(-1, -1, nullptr)), std::nullopt);
    EXPECT_EQ(ToastHost::toasts().size(), 1);
}

// A batch goods of one SKU on a sale without the batch picker: its row comes once the line's stock
// batches are in, so a batch typed into the row finds its stock.
TEST_F(GoodsBillFormAddTest, ABatchGoodsRowWaitsForTheStockBatches)
{
    Firm::config->batchGoodsFlow = 0;
    server.on("GET", "report/stock/goods_batch", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(batchesOfGoods6());
        reply.held = true;
        return reply;
    });
    Json info = goodsInfo(6, 0, 12);
    info["batch_state"] = true;
    infos[6] = info;
    GoodsBillForm *form = open(4);
    ASSERT_NE(form, nullptr);
    pickOnEntryRow(form, record(infos[6]));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(1)) << "no row before the batches are in";
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    EXPECT_EQ(form->bm().goodsList[0]->stockBatchList.size(), 1);
    EXPECT_EQ(cellId(form->gridCtrl().rows()[0], "auto_id"), form->bm().goodsList[0]->autoId);
}

// The serial numbers entered for a SKU line set its quantity to their count: numbers of a sale
// must be in stock, an exchange-in line takes any number back into stock and counts negative.
TEST_F(GoodsBillFormAddTest, SerialNumbersSetTheQuantityAndExchangeInCountsNegative)
{
    Json info = goodsInfo(8, 5);
    info["sn_state"] = true;
    infos[8] = info;
    server.onJson("GET", "report/stock/goods_sn", ok(Json::array({"S1", "S2"})));
    struct Case
    {
        qint64 cartState;
        QStringList typed;
        double qty;
    };
    for (const Case &c : {Case{0, {"S1", "X9"}, 1}, Case{2, {"A1", "A2"}, -2}}) {
        SCOPED_TRACE(c.cartState);
        GoodsBillForm *form = open(4);
        ASSERT_NE(form, nullptr);
        pickOnEntryRow(form, record(infos[8]));
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
        ASSERT_EQ(form->bm().goodsList.size(), 1);
        GoodsSku *sku = form->bm().goodsList[0]->itemList.value(0).get();
        ASSERT_NE(sku, nullptr);
        sku->setCartState(c.cartState);
        const int asked = int(server.requestsTo("report/stock/goods_sn").size());

        (void)form->onSelectSn(form->gridCtrl(), form->gridCtrl().rows()[0]);
        const auto shownPage = [this]() -> CartSnInputPage * {
            for (auto *p : m_window->findChildren<CartSnInputPage *>(QStringLiteral("cartSnInputPage")))
                if (p->isVisible())
                    return p;
            return nullptr;
        };
        EXPECT_EVENTUALLY(shownPage() != nullptr);
        CartSnInputPage *page = shownPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(int(server.requestsTo("report/stock/goods_sn").size()), asked + 1);
        const auto query = server.requestsTo("report/stock/goods_sn").last().query;
        EXPECT_EQ(query.queryItemValue("goods_id"), "8");
        EXPECT_EQ(query.queryItemValue("whse_id"), "1");
        EXPECT_EQ(query.queryItemValue("spec_id"), "10");
        auto *input = page->findChild<TextEditor *>(QStringLiteral("snInput"));
        auto *line = input ? qobject_cast<QLineEdit *>(input->field()) : nullptr;
        ASSERT_NE(line, nullptr);
        for (const QString &number : c.typed) {
            QTest::keyClicks(line, number);
            QTest::keyClick(line, Qt::Key_Return);
            QApplication::processEvents();
        }
        QTest::keyClick(line, Qt::Key_S, Qt::AltModifier);

        EXPECT_EVENTUALLY_EQ(sku->qty, c.qty);
        const QStringList kept = c.cartState == 2 ? c.typed : QStringList{"S1"};
        EXPECT_EQ(sku->snList, kept);
        EXPECT_EQ(cellText(form->gridCtrl().rows()[0], "sku_sn_list"), kept.join(u','));
        EXPECT_DOUBLE_EQ(form->bm().sumQty, c.qty);
    }

    // A typed new goods has no SKU line until its package is entered: no page opens.
    GoodsBillForm *form = open(4);
    ASSERT_NE(form, nullptr);
    BillGoodsData typed;
    typed.id = 0;
    typed.defaultSpecId = 0;
    typed.isNewGoods = true;
    typed.name = QStringLiteral("新品");
    pickOnEntryRow(form, typed);
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
    ToastHost::dismissAll();
    QCoro::waitFor(form->onSelectSn(form->gridCtrl(), form->gridCtrl().rows()[0]));
    EXPECT_EQ(ToastHost::toasts().size(), 1);
    for (auto *page : m_window->findChildren<CartSnInputPage *>())
        EXPECT_FALSE(page->isVisible());
}

// A goods of two packages opens the SKU picker, 800 wide; closed, it leaves no line. A cost
// adjustment of goods kept in several packages takes the default package without a picker. A sale
// without a customer takes nothing and says why.
TEST_F(GoodsBillFormAddTest, WhichPickerAGoodsOfSeveralSkusOpens)
{
    Json twoPackages = goodsInfo(9, 4);
    twoPackages["spec_count"] = 2;
    twoPackages["spec"].push_back(Json{{"id", 11}, {"name", "件"}, {"price", 6}, {"unit_rate", 1}});
    infos[9] = twoPackages;

    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    pickOnEntryRow(form, record(infos[9]));
    EXPECT_EVENTUALLY(top<BillSelectSkuForm>() != nullptr);
    BillSelectSkuForm *picker = top<BillSelectSkuForm>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->width(), 800);
    EXPECT_EQ(form->bm().goodsList.size(), 1);
    click(picker->head()->closeButton());
    EXPECT_EVENTUALLY(form->bm().goodsList.isEmpty());
    EXPECT_EQ(rowAutoIds(form), (std::vector<qint64>{0}));

    twoPackages["unit_type"] = 3;
    infos[9] = twoPackages;
    GoodsBillForm *adjust = open(12);
    ASSERT_NE(adjust, nullptr);
    pickOnEntryRow(adjust, record(infos[9]));
    EXPECT_EVENTUALLY_EQ(adjust->gridCtrl().rows().size(), size_t(2));
    EXPECT_EQ(top<BillSelectSkuForm>(), nullptr);
    ASSERT_EQ(adjust->bm().goodsList.size(), 1);
    ASSERT_EQ(adjust->bm().goodsList[0]->itemList.size(), 1);
    EXPECT_EQ(adjust->bm().goodsList[0]->itemList[0]->skuId(0), std::optional<qint64>(10));

    GoodsBillForm *sale = open(4);
    ASSERT_NE(sale, nullptr);
    sale->bm().customer = TpData{};
    infos[5] = goodsInfo(5);
    pickOnEntryRow(sale, record(infos[5]));
    EXPECT_EVENTUALLY_EQ(ToastHost::toasts().size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(sale->bm().goodsList.isEmpty());
    EXPECT_EQ(rowAutoIds(sale), (std::vector<qint64>{0}));
    EXPECT_EQ(server.requestsTo("bill/goods/info").size(), 2) << "nothing is asked for the sale";
}

// The form's tab closed while a picker it opened is still up: closing the picker afterwards
// changes nothing and breaks nothing.
TEST_F(GoodsBillFormAddTest, ATabClosedUnderAnOpenPickerIsLeftAlone)
{
    Firm::data.tradeId = 1;
    infos[7] = dressInfo(7, 2);
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    QPointer<GoodsBillForm> alive(form);
    pickOnEntryRow(form, record(infos[7]));
    EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() != nullptr);
    BillSelectColorSizeForm *picker = top<BillSelectColorSizeForm>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EVENTUALLY(picker->controller().isInit && !picker->controller().rows().empty());

    tabs().removeAt(tabs().indexOfContent(form));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EVENTUALLY(alive.isNull());
    click(picker->head()->closeButton());
    EXPECT_EVENTUALLY(top<BillSelectColorSizeForm>() == nullptr);
    QApplication::processEvents();
}

} // namespace
