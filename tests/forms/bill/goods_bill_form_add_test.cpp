#include "forms/bill/goods_bill_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/goods/bill_select_batch_form.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods/multi_select_goods_form.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "util/prefs.h"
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

// Goods `id` as "bill/goods/info" answers it: one package of `rate` pieces, `stock` of it in
// warehouse 1.
Json goodsInfo(qint64 id, double stock = 0, double rate = 1)
{
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"default_spec_id", 10},
                {"default_spec_name", "盒"},
                {"unit_name", "盒"},
                {"spec_count", 1},
                {"spec", Json::array({Json{{"id", 10}, {"name", "盒"}, {"price", 60}, {"unit_rate", rate}}})},
                {"stock", Json::array({Json{{"spec_id", 10}, {"color_id", 0}, {"size_id", 0}, {"qty", stock}}})}};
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
    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {7, 10, 12}) {
            BillConfigData c;
            c.typeId = type;
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,已审核");
            Firm::billConfigList.insert(type, c);
            addModule(300 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
        }
        server.on("GET", "bill/goods/info", [this](const StandinServer::Request &r) {
            const auto it = infos.find(r.query.queryItemValue(QStringLiteral("id")).toLongLong());
            return StandinServer::Reply::json(ok(it == infos.end() ? Json::array() : Json::array({it->second})));
        });
        server.onJson("GET", "report/stock/goods_distribute",
                      ok(Json::array({Json{{"whse_id", 1}, {"whse_name", "南仓"}, {"qty", 40}, {"price", 1},
                                           {"total", 40}}})));
        server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
        for (const QString &key : {MultiSelectGoodsForm::kFilterKey, MultiSelectGoodsForm::kClassWidthKey,
                                   MultiSelectGoodsForm::kGoodsGridKey, MultiSelectGoodsForm::kComboGridKey,
                                   QStringLiteral("SearchGoods")})
            Prefs::getInstance().remove(key);
    }

    void TearDown() override
    {
        for (int i = 0; i < 3 && Routes::inst().navigatorKey() && DialogRoute::openRoutes().isEmpty() &&
                        Routes::inst().navigatorKey()->top();
             ++i)
            Routes::inst().back();
        QApplication::processEvents();
        Firm::data.tradeId.reset();
        BillFormFixture::TearDown();
    }

    // A new bill of the type in warehouse 1 (with a customer where the type needs one), its grid
    // showing the entry row alone.
    GoodsBillForm *open(qint64 type)
    {
        auto *form = openBill<GoodsBillForm>(type);
        waitLoaded(form, 0);
        if (!form)
            return nullptr;
        form->bm().setWarehouse(BillFixture::whse(1, QStringLiteral("南仓")));
        form->bm().customer.id = 3;
        form->bm().customer.name = QStringLiteral("客户甲");
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(1));
        return form;
    }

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

    std::map<qint64, Json> infos;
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

} // namespace
