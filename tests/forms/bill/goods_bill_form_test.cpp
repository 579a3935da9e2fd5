#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/bill_save_ok_widget.h"

#include "entity/bill/bill_import_entity.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/bill/lost_bills.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/mouse/mouse_resize_widget.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace layout = form_grid_layout;

namespace {
// The envelope around a bill answer: the payload sits under "data", next to a retCode of 0. The
// payload is taken by value and moved in, so a temporary is not copied.
Json okAnswer(Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; }

// A missing row or cell gives -999 and not 0, because several tests expect exactly 0 in the entry
// row and must not pass when the cell isn't there.
double cellNumber(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toDouble() : -999;
}

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QStringLiteral("<none>");
}

// Finds a column by its field, hidden or not. nullptr means the grid has no such column at all,
// which is a different result from a column with hide set, so callers check the pointer before
// they look at hide or sort.
DataColumnPtr columnOf(const FormGridController &ctrl, const QString &field)
{
    for (const DataColumnPtr &c : *ctrl.columns)
        if (c->field == field)
            return c;
    return nullptr;
}

// A goods line of the bill with one SKU line of the default package.
CartGoods &addLine(BM &bm, qint64 goodsId, const QString &name, double qty, double price)
{
    // The line is built straight in the model and the grid is not told, so callers rebuild the
    // grid before they look for the new row.
    auto goods = std::make_shared<CartGoods>(&bm);
    goods->id = goodsId;
    goods->name = name;
    goods->code = QStringLiteral("C%1").arg(goodsId);
    goods->defaultSpecId = 10;
    auto sku = std::make_shared<GoodsSku>(goods.get());
    // The first id repeats defaultSpecId, which ties this SKU line to the goods' default package.
    // The two must be changed together.
    sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
    sku->price = price;
    sku->cartPrice = price;
    sku->setQty(qty);
    goods->itemList.append(sku);
    // The list becomes a co-owner of the goods. That keeps the returned reference valid after the
    // local pointer goes, for as long as the line stays in the bill.
    bm.goodsList.append(goods);
    return *goods;
}

// A saved bill of type 9 with two goods, as "bill/info" answers it.
Json savedStockOut(qint64 id, qint64 status)
{
    // Builds one goods row with a single detail. Ids and totals are derived: row 32 with quantity
    // 4 gets detail id 320 and a total of 4 * 2 = 8.
    auto row = [](qint64 rowId, qint64 goodsId, const char *name, double qty) {
        return Json{{"id", rowId},
                    {"goods_id", goodsId},
                    {"goods_name", name},
                    {"goods_code", "G" + std::to_string(goodsId)},
                    {"default_spec_id", 10},
                    {"whse_id", 2},
                    {"qty", qty},
                    {"details", Json::array({Json{{"id", rowId * 10},
                                                  {"spec_id", 10},
                                                  {"qty", qty},
                                                  {"price", 2},
                                                  {"cart_price", 2},
                                                  {"total", qty * 2},
                                                  {"cart_total", qty * 2},
                                                  {"round", 0}}})}};
    };
    // The type is fixed at 9, so the form has to be opened as type 9 as well. The B goods comes
    // before the A goods on purpose: the bill's own order then differs from ascending order by
    // name, and the sorting test can tell them apart.
    return okAnswer(Json{{"type_id", 9},
                                    {"id", id},
                                    {"status", status},
                                    {"code", "CK-001"},
                                    {"date", "2026-03-01 10:00:00"},
                                    {"maker_name", "张三"},
                                    {"whse_id", 2},
                                    {"whse_name", "二号仓"},
                                    {"rows", Json::array({row(31, 100, "B螺丝", 1), row(32, 101, "A螺母", 4)})}});
}

// The bill data of goods `id`, one package 7 "个" at 10.
Json importGoodsJson(qint64 id)
{
    // Package 7, the price of 10 and the name "G" plus id agree with what importRow() builds for
    // the same goods, so an imported line and the goods data fetched for it don't contradict each
    // other.
    return Json{{"id", id},
                {"name", "G" + std::to_string(id)},
                {"code", "C" + std::to_string(id)},
                {"default_spec_id", 7},
                {"default_spec_name", "个"},
                {"price", 10.0},
                {"spec", Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 10.0}, {"unit_rate", 1.0}}})}};
}

// One line of an earlier bill with a single detail. The quantity goes into both the row and the
// detail, and the row id is derived from the goods: goods 5 gives row 50.
BillImportDataRow importRow(qint64 goodsId, double qty)
{
    BillImportDataRowDetail detail;
    detail.specId = 7;
    detail.specName = QStringLiteral("个");
    detail.orderQty = qty;
    detail.price = 10;
    detail.discount = 1;
    BillImportDataRow out;
    out.id = goodsId * 10;
    out.goodsId = goodsId;
    out.goodsName = QStringLiteral("G%1").arg(goodsId);
    out.defaultSpecId = 7;
    out.defaultSpecName = QStringLiteral("个");
    out.orderQty = qty;
    out.detail = {detail};
    return out;
}

// A recent goods as the preferences keep it.
QString recentGoods(qint64 id, const QString &name)
{
    // An empty name is allowed and produces the nameless entry that the recent goods test expects
    // to be dropped.
    return QString::fromStdString(writeJsonText(Json{{"id", id}, {"name", jsonOf(name)}, {"default_spec_id", 10}}));
}
} // namespace

// Adds the set-up of goods bills to the bill fixture, along with helpers that open a form, rebuild
// a grid and click a cell by its field. The window, the tabs and the server come from the base
// class.
class GoodsBillFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {1, 10, 11}) {
            addBillConfig(type);
        }
        addModule(203, QStringLiteral("GoodsBillForm"), Json{{"typeId", 11}});
        // Stored preferences outlast a form. A height of 260 left by the resize test would break
        // the 200 expected from a fresh assembly bill, and leftover recent goods would change what
        // a form reads.
        Prefs::getInstance().remove(QStringLiteral("goodsBillGridHeight"));
        Prefs::getInstance().remove(QStringLiteral("SearchGoods"));
    }

    void TearDown() override
    {
        // The scheduler is set on the class, not on one form, so it would go on pointing at this
        // test's clock after the fixture is destroyed. It is cleared here whether or not the test
        // had set it.
        GoodsBillForm::setTimerScheduler(nullptr);
        BillFormFixture::TearDown();
    }

    // A new bill of the type, opened in its tab, its main grid ready.
    GoodsBillForm *openSalesWithTwoGoods();

    GoodsBillForm *openNew(qint64 type)
    {
        // The form may come back null, which the condition below allows for. The expectations here
        // are not fatal and don't stop the caller, so tests assert the returned pointer before
        // using it.
        auto *form = openBill<GoodsBillForm>(type);
        // 0 is the id of a bill that has not been saved. Tests of saved bills wait for the real
        // id, such as 700.
        waitLoaded(form, 0);
        // An initialised grid can still be without rows. A new bill gets at least its entry row,
        // so waiting for a row makes rows()[0] usable in the tests.
        EXPECT_EVENTUALLY(form && form->gridCtrl().isInit && !form->gridCtrl().rows().empty());
        return form;
    }

    // Blocks until the rows are built again from the model, so the caller can read them on the
    // next line. The ASSERT leaves only this helper, and a failed rebuild does not end the test by
    // itself.
    static void rebuild(FormGridController &ctrl) { ASSERT_TRUE(QCoro::waitFor(ctrl.buildGridData()).ok()); }

    // The rows part of a grid that shows the field's cell of a row, and the cell's centre in it.
    static std::pair<QWidget *, QPoint> cellAt(FormGrid *grid, int rowIdx, const QString &field)
    {
        // Stays null if the cell does not appear in time, which clickCell() checks before it maps
        // the point.
        std::pair<QWidget *, QPoint> found{nullptr, QPoint()};
        const auto find = [&] {
            // One logical row is split over the scrolling part and the two frozen parts, and which
            // part holds a field depends on the column's freezing. The parts are tried in turn,
            // and a part that is absent or lacks the cell is skipped.
            for (DataGridStackName name :
                 {DataGridStackName::BodyRows, DataGridStackName::LeftFrozenRows, DataGridStackName::RightFrozenRows}) {
                auto *rows = dynamic_cast<DataRowsPart *>(grid->grid()->part(name));
                DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
                if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                    found = {rows, c->rect().center().toPoint()};
                    return true;
                }
            }
            // False makes the surrounding wait try again, so a row that is not built yet counts as
            // "not yet" and not as a failure.
            return false;
        };
        // The rows are built once the grid has been laid out.
        EXPECT_EVENTUALLY(find()) << "no cell " << field.toStdString() << " in row " << rowIdx;
        return found;
    }

    // A click on a cell as the window system delivers it.
    void clickCell(FormGrid *grid, int rowIdx, const QString &field)
    {
        auto [part, at] = cellAt(grid, rowIdx, field);
        // Leaves clickCell() only; the test itself carries on and fails at its next check.
        ASSERT_NE(part, nullptr);
        const QPoint p = part->mapTo(m_window.get(), at);
        // The events go to the native window and not to the cell's widget, so Qt itself decides
        // which widget lies under the point and moves the focus as for a real click. A widget
        // covering the cell would receive the click instead.
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    static void typeKey(Qt::Key key, const QString &text = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, Qt::NoModifier);
        Q_UNUSED(text);
        QApplication::processEvents();
    }

    // The forms' own timers, for the tests that set it; it outlives the forms closed at the end.
    ManualGridScheduler clock;
};

// Checks two sides of the entry row: it is a row of the grid but not a line in goodsList, and its
// code cell takes the cursor even though the goods search is refused while the customer is
// missing.
TEST_F(GoodsBillFormTest, ANewSalesBillShowsOnlyTheEntryRowAndWantsACustomerBeforeSearching)
{
    GoodsBillForm *form = openNew(4);
    ASSERT_TRUE(form);
    const auto rows = form->gridCtrl().rows();
    ASSERT_EQ(rows.size(), size_t(1));
    EXPECT_EQ(cellNumber(rows[0], "sku_discount"), 0.0) << "the entry row's discount is 0";
    EXPECT_EQ(cellNumber(rows[0], "id"), 0.0);
    EXPECT_EQ(cellNumber(rows[0], "auto_id"), 0.0);
    EXPECT_TRUE(form->bm().goodsList.isEmpty()) << "the entry row is no line of the bill";
    shot(m_window.get(), QStringLiteral("goods_bill_sales_new"));

    // Onto the code cell without a customer: the one toast of the missing partner, for 2 s.
    ToastHost::dismissAll();
    // Toasts shown while the form was opening have just been dismissed, so the one counted below
    // comes from this click.
    clickCell(form->mainGrid(), 0, QStringLiteral("code"));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().stateManager->cellState().currentColumnField(), QStringLiteral("code"));
    EXPECT_EVENTUALLY_EQ(ToastHost::toasts().size(), 1);
    // The wait above does not end the test when it fails, so the size is asserted again before
    // first() is called on the list.
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 2000);
    EXPECT_EQ(form->overlay(), nullptr) << "no overlay without a customer";
}

// Opens a saved bill with status 1 and checks what that state changes in the grid: no entry row,
// no delete column, a hidden stock column, select mode and sortable titles.
TEST_F(GoodsBillFormTest, APlacedBillIsReadOnlySortableWithoutStockAndSumsUnderItsLabel)
{
    // The form asks for the bill while it opens, so the answer has to be registered first.
    server.onJson("GET", "bill/info", savedStockOut(700, 1));
    auto *form = openBill<GoodsBillForm>(9, GoBillFormArgs{.billId = 700});
    waitLoaded(form, 700);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY(form->gridCtrl().isInit && form->gridCtrl().rows().size() == 2)
        << form->bm().status << " rows " << form->gridCtrl().rows().size() << " lines " << form->bm().goodsList.size()
        << " init " << form->gridCtrl().isInit;
    FormGridController &ctrl = form->gridCtrl();
    const auto rows = ctrl.rows();
    ASSERT_EQ(rows.size(), size_t(2)) << "no entry row on a placed bill";
    EXPECT_EQ(cellText(rows[0], "name"), "B螺丝") << "the bill's own order";
    EXPECT_EQ(form->mainGrid()->grid()->stateManager()->gridState().mode(), DataGridMode::Select);
    EXPECT_EQ(form->mainGrid()->grid()->element().sumTotalText(), "合计：");
    ASSERT_TRUE(columnOf(ctrl, "stock_qty"));
    EXPECT_TRUE(columnOf(ctrl, "stock_qty")->hide) << "the stock column goes on a placed bill";
    EXPECT_EQ(columnOf(ctrl, FormGridController::delField), nullptr) << "no delete column";
    EXPECT_NE(columnOf(ctrl, FormGridController::rowNumberField), nullptr);
    for (const char *field : {"code", "name", "sku_qty", "sku_cart_total"})
        EXPECT_TRUE(columnOf(ctrl, QString::fromLatin1(field))->enableSorting) << field;
    shot(m_window.get(), QStringLiteral("goods_bill_placed"));

    // A click on the name title sorts the rows by name.
    DataBodyColumns *titles = nullptr;
    for (DataGridStackName name : {DataGridStackName::BodyColumns, DataGridStackName::LeftFrozenColumns}) {
        auto *strip = dynamic_cast<DataBodyColumns *>(form->mainGrid()->grid()->part(name));
        // The name column may be in the scrolling strip or in the frozen one. A strip without it
        // answers with an empty rectangle, so the strip that really shows the title is kept.
        if (strip && !strip->titleRect(QStringLiteral("name")).isEmpty())
            titles = strip;
    }
    ASSERT_TRUE(titles);
    const QPoint at = titles->titleRect(QStringLiteral("name")).center();
    QTest::mouseClick(titles, Qt::LeftButton, {}, at);
    QTest::qWait(400); // past the double-click time: a second click is a new one
    // The first click sorts descending. B before A is already descending order, so the rows look
    // the same as before and only the column's sort state can be checked here.
    EXPECT_EVENTUALLY(columnOf(ctrl, "name")->sort == DataColumnSort::Descending);
    QTest::mouseClick(titles, Qt::LeftButton, {}, at);
    EXPECT_EVENTUALLY(columnOf(ctrl, "name")->sort == DataColumnSort::Ascending);
    // Ascending order has to swap the two rows, so this is the check that proves the rows are
    // really sorted.
    EXPECT_EVENTUALLY_EQ(cellText(ctrl.rows()[0], "name"), "A螺母");
}

// The counterpart of the placed bill on the same type 9: the same columns are looked up, and the
// stock column, the delete column, the grid mode and the sorting must all come out the other way.
TEST_F(GoodsBillFormTest, ADraftKeepsItsStockColumnTheBillsOrderAndItsDeleteColumn)
{
    GoodsBillForm *form = openNew(9);
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    ASSERT_TRUE(columnOf(ctrl, "stock_qty"));
    EXPECT_FALSE(columnOf(ctrl, "stock_qty")->hide);
    EXPECT_NE(columnOf(ctrl, FormGridController::delField), nullptr);
    EXPECT_EQ(form->mainGrid()->grid()->stateManager()->gridState().mode(), DataGridMode::Normal);
    EXPECT_EQ(form->mainGrid()->grid()->element().sumTotalText(), "") << "the corner is the barcode field's";
    for (const char *field : {"code", "name", "sku_qty", "sku_cart_total"})
        EXPECT_FALSE(columnOf(ctrl, QString::fromLatin1(field))->enableSorting) << field;
}

// An assembly bill shows two grids with a handle between them. The test follows the height of the
// lower one through free and limited drags, then through closing the form and opening the next.
TEST_F(GoodsBillFormTest, TheAssemblyHandleResizesTheFinishedGoodsGridWithinItsBoundsAndIsKept)
{
    GoodsBillForm *form = openNew(11);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->expandGrid());
    EXPECT_EVENTUALLY(form->gridCtrl2().isInit && !form->gridCtrl2().rows().empty());
    auto *lower = form->findChild<QWidget *>(QStringLiteral("finishedGoodsPart"));
    auto *handle = form->findChild<MouseResizeWidget *>(QStringLiteral("goodsBillResize"));
    auto *body = form->findChild<QWidget *>(QStringLiteral("goodsBillBody"));
    ASSERT_TRUE(lower && handle && body);
    // The height used when none is stored, which holds here because SetUp() removed the stored
    // one.
    EXPECT_EQ(lower->height(), 200);
    EXPECT_NE(form->findChild<QWidget *>(QStringLiteral("materialsStrip")), nullptr);
    EXPECT_NE(form->findChild<QWidget *>(QStringLiteral("finishedStrip")), nullptr);
    m_window->grab().save(QStringLiteral("/tmp/form-shots/assembly.png"));
    shot(m_window.get(), QStringLiteral("goods_bill_assembly"));

    // A drag of the handle with the left button, in steps measured on the screen.
    const auto drag = [&](int dy) {
        // Read afresh for each drag, because the handle moves along with the border it resizes.
        const QPoint start = handle->mapToGlobal(handle->rect().center());
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            // The local position is worked out from the global one at each event, since the handle
            // may have moved since the last. As Qt has it, a move names no button of its own and
            // reports the held ones in buttons, while a release names the left button and reports
            // none held.
            QMouseEvent e(type, QPointF(handle->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &e);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(0, dy), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::NoButton);
        QApplication::processEvents();
    };
    const int bodyHeight = body->height();
    // Room for the first drag: the lower grid at 250 plus the 200 kept for the upper one makes
    // 450. In a lower body the limit would cut that drag short and the 250 below would fail.
    ASSERT_GT(bodyHeight, 450);
    drag(-50);
    EXPECT_EQ(lower->height(), 250) << "dragging up enlarges the lower grid";
    EXPECT_EQ(form->gridHeight(), 250);
    // Far beyond the limit on purpose. With a body of 700, for instance, the lower grid would stop
    // at 500.
    drag(-2000);
    EXPECT_EQ(lower->height(), bodyHeight - 200) << "the upper grid keeps 200";
    drag(5000);
    EXPECT_EQ(lower->height(), 200) << "the lower grid keeps 200";
    // Starts from the limited height, not from where the pointer went in the last drag: 200 + 60 =
    // 260. A form that remembered the overshoot would not move at all here.
    drag(-60);
    EXPECT_EQ(lower->height(), 260);

    tabs().removeAt(tabs().indexOfContent(form));
    EXPECT_EQ(Prefs::getInstance().getDouble(QStringLiteral("goodsBillGridHeight"), 0), 260.0);
    // A second form is opened to show that the stored height is also read back, and not merely
    // written.
    GoodsBillForm *next = openNew(11);
    ASSERT_TRUE(next);
    auto *nextLower = next->findChild<QWidget *>(QStringLiteral("finishedGoodsPart"));
    ASSERT_TRUE(nextLower);
    EXPECT_EQ(nextLower->height(), 260) << "the next assembly bill takes the stored height";
}

// The colour column starts hidden and appears once a line has colours, but a choice the user has
// stored wins over that. Both cases run the same steps and differ only in the stored layout
// record.
TEST_F(GoodsBillFormTest, AColourLineShowsTheColourColumnUnlessTheUserHidIt)
{
    struct Case
    {
        const char *name;
        bool userHid;
        bool shown;
    };
    for (const Case &c : {Case{"shown", false, true}, Case{"hidden by the user", true, false}}) {
        SCOPED_TRACE(c.name);
        Json record = Json::object();
        // The record is keyed by the column's field. Without an entry the user has made no choice,
        // and with hide set in the entry the column must stay hidden even for a line that has
        // colours.
        if (c.userHid) {
            record["color_name"] = layout::shortEntry(DataColumn("颜色", "color_name", DataColumnType::text()));
            record["color_name"]["hide"] = true;
        }
        // Stored before the form is opened, so that the form finds it when it sets up its columns.
        layout::storeRecord(QStringLiteral("goods_bill_form_19"), record);
        GoodsBillForm *form = openNew(9);
        ASSERT_TRUE(form);
        FormGridController &ctrl = form->gridCtrl();
        ASSERT_TRUE(columnOf(ctrl, "color_name"));
        EXPECT_TRUE(columnOf(ctrl, "color_name")->hide);
        CartGoods &line = addLine(form->bm(), 11, QStringLiteral("衬衫"), 1, 5);
        line.colorCount = 2;
        rebuild(ctrl);
        // Compared through the negated hide, so one line serves both cases: with colorCount 2 the
        // column shows in the first case and stays hidden in the second.
        EXPECT_EQ(!columnOf(ctrl, "color_name")->hide, c.shown);
        EXPECT_TRUE(columnOf(ctrl, "size_name")->hide) << "a line without sizes leaves the size column";
        // Nothing of a later line turns a shown column off.
        line.colorCount = 0;
        rebuild(ctrl);
        EXPECT_EQ(!columnOf(ctrl, "color_name")->hide, c.shown);
        // The form is closed and the record removed, so the next case starts with neither an open
        // form nor a stored choice from this one.
        tabs().removeAt(tabs().indexOfContent(form));
        layout::removeLayout(QStringLiteral("goods_bill_form_19"));
    }
}

// Imports three lines into a bill that already has one, and checks the order of the rows, the
// place of the entry row, the cursor and the totals.
TEST_F(GoodsBillFormTest, ImportedLinesGoAboveTheEntryRowInOrder)
{
    // The answer is built from the id asked for, so goods 5, 6 and 7 each get data of their own
    // from one handler.
    server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(ok(Json::array({importGoodsJson(id)})));
    });
    GoodsBillForm *form = openNew(4);
    ASSERT_TRUE(form);
    WhseData whse;
    whse.id = 3;
    whse.name = QStringLiteral("W3");
    form->bm().setWarehouse(whse);
    addLine(form->bm(), 2, QStringLiteral("已有"), 1, 5);
    FormGridController &ctrl = form->gridCtrl();
    rebuild(ctrl);
    // The existing line plus the entry row. The three imported lines bring this to five.
    ASSERT_EQ(ctrl.rows().size(), size_t(2));

    BillImportData earlier;
    earlier.id = 1;
    earlier.typeId = 6;
    earlier.row = {importRow(5, 1), importRow(6, 2), importRow(7, 3)};
    // Blocks until the import has finished, so the rows and totals below can be read without
    // polling.
    QCoro::waitFor(form->importBill({earlier}));

    const auto rows = ctrl.rows();
    ASSERT_EQ(rows.size(), size_t(5));
    QStringList names;
    for (const DataRowPtr &row : rows)
        names << cellText(row, "name");
    EXPECT_EQ(names, (QStringList{"已有", "G5", "G6", "G7", ""}));
    // Row 3 is goods 7, whose quantity of 3 differs from its neighbours', so a quantity given to
    // the wrong line would show.
    EXPECT_EQ(cellNumber(rows[3], "sku_qty"), 3.0);
    EXPECT_EQ(cellNumber(rows[4], "id"), 0.0) << "the entry row stays last";
    EXPECT_EQ(ctrl.stateManager->cellState().currentRow(), rows[4]);
    EXPECT_EQ(ctrl.stateManager->cellState().currentColumnField(), FormGridController::rowNumberField);
    // The existing line counts too: 1 + 1 + 2 + 3 = 7.
    EXPECT_DOUBLE_EQ(form->bm().sumQty, 7.0) << "the totals take the imported lines";
}

// Several forms of the same type are open at once, with buttons of the same object name. The test
// presses the serial number button in one form and checks that the request, the dialog and the
// cursor belong to that form and that the other form's cursor stays put.
TEST_F(GoodsBillFormTest, EachFormHearsOnlyTheButtonsOfItsOwnGrids)
{
    tabs().add(new QLabel(QStringLiteral("home")), QStringLiteral("home"), false);
    GoodsBillForm *a = openNew(9);
    GoodsBillForm *b = openNew(9);
    GoodsBillForm *c = openNew(9);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(b->tabViewId(), c->tabViewId());
    // The first form is closed while the later ones stay open, so the rest also runs with a form
    // gone from among them.
    tabs().removeAt(tabs().indexOfContent(a));
    server.onJson("GET", "report/stock/goods_sn", ok(Json::array()));
    // B's line is of goods 11, C's of goods 12: the serial stock asked for tells whose entry opened.
    for (GoodsBillForm *form : {b, c}) {
        CartGoods &line = addLine(form->bm(), form == b ? 11 : 12, QStringLiteral("手机"), 1, 5);
        line.snState = true;
        line.whseId = 1;
        // Not waited for here. The check for two rows and a visible serial column below covers the
        // rebuild.
        form->gridCtrl().buildGridData();
    }

    // The form opened last goes first and the earlier one second, so buttons tied to just the
    // newest or just the oldest form would fail one of the rounds.
    for (GoodsBillForm *form : {c, b}) {
        SCOPED_TRACE(form == c ? "C" : "B");
        GoodsBillForm *other = form == c ? b : c;
        // The button must be visible to be clicked, which needs its form's tab to be the current
        // one.
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
        EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 2 && !columnOf(form->gridCtrl(), "sku_sn_list")->hide);
        // A rebuild of the grid can delete the button while the wait is polling. QPointer then
        // turns null, where a plain pointer would dangle.
        QPointer<ExIconButton> button;
        EXPECT_EVENTUALLY((button = form->mainGrid()->findChild<ExIconButton *>(QStringLiteral("goodsBillSnButton"))) &&
                          button->isVisible());
        ASSERT_TRUE(button);
        // Parks the other form's cursor on the name cell. If that form also reacted to the button,
        // its cursor would move to the serial column and the last check would notice.
        other->gridCtrl().setFocusCell(QStringLiteral("name"), other->gridCtrl().rows()[0]);
        // The server's log grows over both rounds, so the count before the click is also the index
        // of the new request: 0 in the first round and 1 in the second.
        const qsizetype asked = server.requestsTo("report/stock/goods_sn").size();
        click(button);
        EXPECT_EVENTUALLY(server.requestsTo("report/stock/goods_sn").size() == asked + 1);
        EXPECT_EQ(server.requestsTo("report/stock/goods_sn").value(asked).query.queryItemValue("goods_id"),
                  form == c ? "12" : "11");
        CartSnInputPage *page = nullptr;
        // The lambda is run again at each poll and leaves the page it found in the variable
        // outside. Closed routes are skipped, since they may still be in the list for a while.
        EXPECT_EVENTUALLY([&] {
            for (DialogRoute *route : DialogRoute::openRoutes())
                if (!route->isClosed())
                    if ((page = route->findChild<CartSnInputPage *>()))
                        return true;
            return false;
        }());
        ASSERT_TRUE(page) << "the serial numbers' entry opened";
        for (DialogRoute *route : DialogRoute::openRoutes())
            route->close();
        // Closing is not immediate. The next round must not start while this page is still around,
        // or it could take the old page for its own.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().stateManager->cellState().currentColumnField(),
                             QStringLiteral("sku_sn_list"));
        EXPECT_EQ(form->gridCtrl().stateManager->cellState().currentRow(), form->gridCtrl().rows()[0]);
        EXPECT_EQ(other->gridCtrl().stateManager->cellState().currentColumnField(), QStringLiteral("name"))
            << "the other form did not hear the button";
    }
}

TEST_F(GoodsBillFormTest, ANewDraftIsKeptInTheLostBillCacheEveryTick)
{
    // Set before the form is opened, so that the form's autosave timer runs on this clock and
    // moves only with advance().
    GoodsBillForm::setTimerScheduler(&clock);
    GoodsBillForm *form = openNew(9);
    ASSERT_TRUE(form);
    clock.endFrame();
    EXPECT_EQ(clock.pendingTimers(), 1);
    addLine(form->bm(), 11, QStringLiteral("螺丝"), 3, 2);
    // One millisecond short of the interval nothing may be written yet. The last millisecond is
    // added separately, which pins the tick to exactly kAutosaveMs.
    clock.advance(GoodsBillForm::kAutosaveMs - 1);
    EXPECT_TRUE(LostBills::read().isEmpty());
    clock.advance(1);
    const QList<Json> entries = LostBills::read();
    ASSERT_EQ(entries.size(), 1);
    const Json kept = entries.first();
    // The bill has no id yet, so the entry is matched to it by the client key.
    EXPECT_EQ(LostBills::keyOf(kept), form->bm().clientKey());
    ASSERT_TRUE(kept.contains("goods"));
    ASSERT_EQ(kept["goods"].size(), size_t(1));
    EXPECT_EQ(jsonMemberText(kept["goods"][0], "name"), "螺丝");
    EXPECT_EQ(clock.pendingTimers(), 1) << "the autosave goes on";

    tabs().removeAt(tabs().indexOfContent(form));
    EXPECT_EQ(clock.pendingTimers(), 0) << "closing the tab ends the autosave";
}

// Puts the model into the state after a save, chooses to view the saved bill from the dialog, and
// then checks that further autosave ticks leave the lost bill cache alone.
TEST_F(GoodsBillFormTest, ASavedDraftViewedAfterTheSaveIsNotKeptAsLost)
{
    GoodsBillForm::setTimerScheduler(&clock);
    GoodsBillForm *form = openNew(9);
    ASSERT_TRUE(form);
    clock.endFrame();
    BM &bm = form->bm();
    addLine(bm, 11, QStringLiteral("螺丝"), 3, 2);
    // Stands for the save itself: the flag and the resulting bill are set by hand, so no save
    // request is needed before the follow-up process runs.
    bm.isSaved = true;
    bm.effectBill.id = 950;
    bm.effectBill.typeId = 9;
    // Viewing the bill loads it again by its id, and status 0 makes the answer a draft, so the
    // form stays one that could be autosaved.
    server.onJson("GET", "bill/info", savedStockOut(950, 0));
    (void)form->saveBillOkProcess(std::nullopt, {});
    // The process was started without waiting for it, because its dialog needs a click that this
    // test sends further down. Blocking on it here would keep that click from being sent.
    EXPECT_EVENTUALLY([] {
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed() && route->findChild<BillSaveOkWidget *>())
                return true;
        return false;
    }());
    BillSaveOkWidget *dialog = nullptr;
    for (DialogRoute *route : DialogRoute::openRoutes())
        if (!route->isClosed())
            if (auto *content = route->findChild<BillSaveOkWidget *>())
                dialog = content;
    ASSERT_TRUE(dialog);
    click(dialog->button(BillSaveOkWidget::View));
    // The reload fills the same model the reference was taken from, so its id going from unset to
    // 950 shows that the answer has arrived.
    EXPECT_EVENTUALLY(bm.id == 950 && ToastHost::toasts().isEmpty());
    EXPECT_EQ(bm.status, 0) << "a draft, reloaded";
    // Removed after the reload, so that an entry found at the end could only come from the ticks
    // below.
    Prefs::getInstance().remove(QStringLiteral("billLostCache"));

    // The timer still ticks; what keeps the bill out is the model's rule that a saved bill or
    // one with an id is never written to the cache.
    clock.advance(3 * GoodsBillForm::kAutosaveMs);
    EXPECT_EQ(clock.pendingTimers(), 1);
    EXPECT_EQ(Prefs::getInstance().getObject(QStringLiteral("billLostCache")), std::nullopt);
}

// Recent goods are filtered when a form reads them and written back when it closes. The stored
// list mixes good entries with ones that must be dropped for different reasons.
TEST_F(GoodsBillFormTest, ClosingStoresTheRecentGoodsTheUserMayStillSee)
{
    QStringList stored;
    for (int i = 1; i <= 55; ++i)
        stored << recentGoods(i, QStringLiteral("货品%1").arg(i));
    // The inserted entries sit near the front, within the first 50, so they would be read if they
    // were not rejected. The stored list has 55 + 3 = 58 entries.
    stored.insert(3, QString::fromStdString(writeJsonText(Json{{"id", 90}, {"name", "旧格式"}})));
    stored.insert(5, recentGoods(91, QString()));
    stored.insert(7, QStringLiteral("not json"));
    ASSERT_TRUE(Prefs::getInstance().putStringList(QStringLiteral("SearchGoods"), stored));
    Json allowed = Json::array();
    for (int i = 1; i <= 55; ++i)
        if (i != 2)
            allowed.push_back(i);
    // The server allows goods 1 to 55 except 2. Goods 2 is well formed, so only this answer can
    // remove it.
    server.onJson("GET", "base/goods/power", ok(allowed));

    server.onJson("GET", "bill/info", savedStockOut(700, 1));
    auto *form = openBill<GoodsBillForm>(9, GoBillFormArgs{.billId = 700});
    waitLoaded(form, 700);
    ASSERT_TRUE(form);
    // 50 goods asked about minus the refused one leaves 49, so the three bad entries take no place
    // within the limit. The tab is closed only once the answer has been applied, because the
    // filtered list is the one to be stored.
    EXPECT_EVENTUALLY(!server.requestsTo("base/goods/power").isEmpty() && form->searchGoodsList().size() == 49);
    // Fully decoded, because commas in a query may arrive percent-encoded and the split would then
    // find a single part.
    const QString asked = server.requestsTo("base/goods/power").first().query.queryItemValue("id_list", QUrl::FullyDecoded);
    EXPECT_EQ(asked.split(u',').size(), 50) << "at most 50 recent goods are read";
    tabs().removeAt(tabs().indexOfContent(form));

    const QStringList kept = Prefs::getInstance().getStringList(QStringLiteral("SearchGoods"));
    ASSERT_EQ(kept.size(), 49);
    QList<qint64> ids;
    for (const QString &text : kept) {
        const QByteArray bytes = text.toUtf8();
        // The last argument keeps the parser from throwing on malformed text, and an object
        // without an id reads as 0.
        ids << Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false).value("id", qint64(0));
    }
    EXPECT_EQ(ids.first(), 1);
    EXPECT_FALSE(ids.contains(2)) << "a goods the user may no longer see goes";
    EXPECT_FALSE(ids.contains(90)) << "an entry of another form reads as nothing";
    EXPECT_FALSE(ids.contains(91)) << "a nameless entry goes";
}

// The stand-in lists the goods G005 and G006 (60 each, 12 in stock) for what is typed, and
// answers their data; a sales bill opens with its customer and warehouse set.
GoodsBillForm *GoodsBillFormTest::openSalesWithTwoGoods()
{
    const auto goodsRow = [](qint64 id) {
        return Json{{"id", id},
                    {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                    {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                    {"default_spec_id", 10},
                    {"stock_qty", 12},
                    {"price", 60}};
    };
    // The handler outlives this function, so the row builder is captured by value; a reference
    // would dangle once the helper returns.
    server.on("GET", "bill/goods/list", [goodsRow](const StandinServer::Request &r) {
        const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
        const int page = r.query.queryItemValue("page").toInt();
        Json rows = Json::array();
        // Later pages are empty, which ends the paging of the list. A request without a page
        // number reads as 0 and is answered like the first page.
        if (page <= 1) {
            for (const qint64 id : {5, 6})
                if (QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).contains(q, Qt::CaseInsensitive))
                    rows.push_back(goodsRow(id));
        }
        return StandinServer::Reply::json(ok(rows));
    });
    server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(
            ok(Json::array({Json{{"id", id},
                                 {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                                 {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                                 {"default_spec_id", 10},
                                 {"default_spec_name", "盒"},
                                 {"unit_name", "盒"},
                                 {"spec_count", 1},
                                 {"spec", Json::array({Json{{"id", 10}, {"name", "盒"}, {"price", 60}, {"unit_rate", 1}}})},
                                 {"stock", Json::array({Json{{"spec_id", 10}, {"qty", 12}}})}}})));
    });
    server.onJson("GET", "report/stock/goods_distribute", ok(Json::array()));
    server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
    server.onJson("GET", "bill/goods/top", ok(Json::array()));

    GoodsBillForm *form = openNew(4);
    if (!form)
        return nullptr;
    // The warehouse and the customer are set directly in the model. Without the customer, the
    // click on the entry row would bring up the missing partner toast and no goods list.
    WhseData whse;
    whse.id = 1;
    whse.name = QStringLiteral("南仓");
    form->bm().setWarehouse(whse);
    form->bm().customer.id = 3;
    form->bm().customer.name = QStringLiteral("客户甲");
    return form;
}

// The whole road of a line on a sales bill with a customer: typed into the entry row, found in the
// search list the server answers, chosen with Enter as the one match left, priced, and its
// quantity typed.
TEST_F(GoodsBillFormTest, AGoodsTypedChosenAndCountedBecomesALineOfTheBill)
{
    GoodsBillForm *form = openSalesWithTwoGoods();
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();

    // Into the entry row's name cell: the list follows what is typed there.
    clickCell(form->mainGrid(), 0, QStringLiteral("name"));
    // Keys go to the widget that has the focus, so the test waits until that is one inside the
    // main grid, meaning the cell's editor has opened.
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G"));
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->isVisible() && form->overlay()->goodsList().size() == 2);
    ASSERT_TRUE(form->overlay());
    EXPECT_EQ(form->overlay()->parentWidget(), m_window.get()) << "the list lies over the window";
    shot(m_window.get(), QStringLiteral("goods_bill_overlay"));
    // Typed after the "G" already there, which makes the search "G005".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("005"));
    // Enter is pressed only after both the list shown and the form's own copy are down to one
    // match. Any earlier, the answer for "G" with its two goods could still be in place.
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->goodsList().size() == 1 &&
                      form->overlayGoodsList().size() == 1);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EVENTUALLY(ctrl.rows().size() == 2);
    const auto rows = ctrl.rows();
    ASSERT_EQ(rows.size(), size_t(2));
    EXPECT_EQ(cellText(rows[0], "name"), "货品5");
    EXPECT_EQ(cellNumber(rows[0], "sku_cart_price"), 60.0);
    EXPECT_EQ(cellNumber(rows[1], "id"), 0.0) << "the entry row stays last";
    EXPECT_EVENTUALLY(form->overlay() == nullptr);

    // A quantity of 3 typed into the line's quantity cell.
    clickCell(form->mainGrid(), 0, QStringLiteral("sku_qty"));
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // 3 at the price of 60 makes 180. The model is checked first, then the footer, which has to
    // follow it.
    EXPECT_EVENTUALLY(form->bm().cartTotal == 180.0);
    auto *footer = dynamic_cast<DataSumFooter *>(form->mainGrid()->grid()->part(DataGridStackName::Footer));
    ASSERT_TRUE(footer);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("sku_cart_total")) &&
                      footer->cell(QStringLiteral("sku_cart_total"))->total() == 180.0);
    EXPECT_EQ(form->bm().goodsList.size(), 1) << "the letter typed before the choice made no goods of its own";
    EXPECT_EQ(ctrl.rows().size(), size_t(2));
    shot(m_window.get(), QStringLiteral("goods_bill_sales_line"));
}

// Pointing into the list to choose with the mouse takes the keyboard focus there and ends the
// cell's editing: the text typed is still the search, not a new goods of that name.
TEST_F(GoodsBillFormTest, PointingIntoTheListKeepsTheTypedTextASearch)
{
    // Gives the lookup by code or name an answer, although the test expects that no such request
    // is made.
    server.onJson("GET", "base/goods/code_name", ok(Json::object()));
    GoodsBillForm *form = openSalesWithTwoGoods();
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    clickCell(form->mainGrid(), 0, QStringLiteral("name"));
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G"));
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->isVisible() && form->overlay()->goodsList().size() == 2);
    ASSERT_TRUE(form->overlay());

    // Over the second row of the list.
    const QPoint second(100, int(1.5 * GoodsBillOverlay::kRowHeight));
    // A move to where the pointer already is may bring no event, so it is first sent to a corner
    // outside the list.
    QTest::mouseMove(m_window.get(), QPoint(2, 2)); // from wherever the pointer was left before
    QTest::mouseMove(form->overlay(), second);
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->highlighted() == 1);
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->overlay() &&
                      (QApplication::focusWidget() == form->overlay() ||
                       form->overlay()->isAncestorOf(QApplication::focusWidget())));
    // Lets work queued by the loss of focus run first. The checks below look for things that must
    // not happen and would mean little if they ran too early.
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("base/goods/code_name").isEmpty()) << "no goods is looked up by the search text";
    ASSERT_TRUE(form->overlay()) << "the list stays open";
    ASSERT_EQ(ctrl.rows().size(), size_t(1));
    EXPECT_TRUE(form->bm().goodsList.isEmpty()) << "no typed new goods";

    // The click has to reach the child that lies under the point, so that child is looked up and
    // the point is converted into its own coordinates.
    QWidget *rowWidget = form->overlay()->childAt(second);
    ASSERT_TRUE(rowWidget);
    QTest::mouseClick(rowWidget, Qt::LeftButton, {}, rowWidget->mapFrom(form->overlay(), second));
    EXPECT_EVENTUALLY(ctrl.rows().size() == 2);
    ASSERT_EQ(ctrl.rows().size(), size_t(2));
    // Goods 6 is the second row, so the mouse chose the line it pointed at and not simply the
    // first match.
    EXPECT_EQ(cellText(ctrl.rows()[0], "name"), "货品6");
    EXPECT_EQ(form->bm().goodsList.size(), 1);
}
