#include "forms/bill/goods_bill_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/goods/bill_select_sku_form.h"
#include "forms/form_grid_clicks.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/report/price/price_track_edit_page.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Goods `id` with 8 of its one package "盒" (id 10) at 60 in the warehouse.
Json goodsInfo(qint64 id)
{
    return boxGoodsInfo(id, 8);
}

// The value of one level (0 package, 1 size, 2 colour) of a SKU's ids or names.
template <class V> V level(const LevelMap<V> &map, int at)
{
    // The first entry with the key wins. A level that the map lacks gives V{}, so a missing id
    // reads as 0, the same as a level stored as 0. With {{0, 10}, {1, 0}, {2, 21}}, level 2 gives
    // 21 and level 1 gives 0.
    for (const auto &[key, value] : map)
        if (key == at)
            return value;
    return V{};
}

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QStringLiteral("<none>");
}

// A missing row or cell gives -1 and not 0, because 0 is a real value here: the entry row is
// recognised by an auto_id of 0.
qint64 cellId(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toLongLong() : -1;
}

// Every text a dialog shows.
QString dialogText(const QWidget *dialog)
{
    // Rich texts come before plain labels, whatever their place on screen, so callers look for a
    // sentence with contains() and do not compare the whole. Without a dialog the result is empty,
    // and such a check fails with an empty text instead of reading through a null pointer.
    QStringList texts;
    if (!dialog)
        return {};
    for (const SuperRichText *t : dialog->findChildren<SuperRichText *>())
        texts << t->text();
    for (const QLabel *l : dialog->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

// The goods bill form in its tab, with the navigator as the window's screen so that the pickers
// and pages it opens float over it; lines are put into the bill and the grid is rebuilt from them,
// then driven with real keys and clicks.
class GoodsBillKeysTest : public BillFormFixture
{
protected:
    // The handlers set here are defaults. A test that registers the same method and path again
    // gets its own answer, as the colour test does for bill/goods/info.
    void SetUp() override
    {
        BillFormFixture::SetUp();
        addModule(402, QStringLiteral("StockQueryInfoForm"), std::nullopt);
        Firm::data.modifySalePrice = true;
        // The ids and names match those that addLine() writes into a line for warehouses 1 and 2,
        // so a line's warehouse is one the firm knows.
        Firm::warehouseList = {BillFixture::whse(1, QStringLiteral("南仓")),
                               BillFixture::whse(2, QStringLiteral("北仓"))};
        // The answer is built from the id in the query, so lines with different goods each get a
        // record of their own. Its list price of 60 differs from the 10 most lines start with,
        // which shows when a price was taken from the server.
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({goodsInfo(id)})));
        });
        server.onJson("GET", "bill/goods/top", ok(Json::array()));
        server.onJson("POST", "bill/goods/stock/info", ok(Json::array()));
        server.onJson("GET", "report/stock/goods_distribute", ok(Json::array()));
        server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
        server.onJson("GET", "report/stock/info", ok(Json{{"goods_id", 1}, {"goods_name", "货品1"}}));

        placeWorkAreaInNavigator();
    }

    // Shift is released while the form and its focus widget still exist, before the base fixture
    // takes them down. The warehouse list is static and would otherwise carry its entries,
    // including one added by a test, into the next test.
    void TearDown() override
    {
        releaseShift();
        Firm::warehouseList.clear();
        BillFormFixture::TearDown();
    }

    // A new draft of the type with the lines made by fill, its grid rebuilt from them.
    GoodsBillForm *open(qint64 type, const std::function<void(BM &)> &fill)
    {
        // A null result means that no draft was opened. Callers check it with ASSERT_TRUE before
        // they use the form.
        GoodsBillForm *form = openGoodsDraft(type);
        if (!form)
            return nullptr;
        // The callback writes only to the model. The totals are worked out after it and the rows
        // built last; without the rebuild the grid would still show the draft as it was opened,
        // with none of these lines.
        fill(form->bm());
        form->bm().refreshTotal();
        EXPECT_TRUE(QCoro::waitFor(form->gridCtrl().buildGridData()).ok());
        QApplication::processEvents();
        return form;
    }

    // A goods line of one SKU line (package 10) in warehouse whseId.
    static CartGoods &addLine(BM &bm, qint64 goodsId, double qty, double price, std::optional<qint64> whseId = 1)
    {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = goodsId;
        goods->name = QStringLiteral("货品%1").arg(goodsId);
        goods->code = QStringLiteral("G%1").arg(goodsId);
        goods->unitName = QStringLiteral("盒");
        goods->defaultSpecId = 10;
        goods->defaultSpecName = QStringLiteral("盒");
        goods->whseId = whseId;
        // Comparing an empty optional with a number is false, so a line without warehouse falls
        // through both cases and gets an empty name, as does an id other than 1 and 2.
        goods->whseName = whseId == 1 ? QStringLiteral("南仓") : whseId == 2 ? QStringLiteral("北仓") : QString();
        addSku(*goods, 10, QStringLiteral("盒"), qty, price);
        // The list now shares ownership, so the reference returned below stays valid for as long
        // as the line is in the bill.
        bm.goodsList.append(goods);
        return *goods;
    }

    // List price and deal price start out equal, so a test that wants a gift has to set cartPrice
    // to 0 itself. Size and colour get id 0 and a null name, which stands for a SKU without
    // either. The returned reference lives as long as the SKU stays in goods.itemList.
    static GoodsSku &addSku(CartGoods &goods, qint64 specId, const QString &specName, double qty, double price)
    {
        auto sku = std::make_shared<GoodsSku>(&goods);
        sku->skuIds = {{0, specId}, {1, 0}, {2, 0}};
        sku->skuNames = {{0, specName}, {1, QString()}, {2, QString()}};
        sku->price = price;
        sku->cartPrice = price;
        sku->setQty(qty);
        goods.itemList.append(sku);
        return *sku;
    }

    // The SKU is looked up in the live model at each call, so it can be used inside a polled
    // condition. Both indexes must be in range, which is why tests assert the list sizes first
    // where lines are deleted. A reference kept across a deletion may dangle.
    static GoodsSku &sku(GoodsBillForm *form, int line, int at = 0)
    {
        return *form->bm().goodsList.at(line)->itemList.at(at);
    }

    // The rows part of the main grid that shows the field's cell of a row, and the cell's centre
    // in window coordinates.
    QPoint cellPoint(GoodsBillForm *form, int rowIdx, const QString &field)
    {
        // The lambda leaves its result here, and the polling below runs it again until the cell
        // has been laid out. If the cell never appears the failure is recorded but the function
        // still returns the null point (0, 0), so a later click lands in the window's corner.
        QPoint found;
        const auto find = [&] {
            // Frozen columns are drawn by parts of their own, so one row is spread over up to
            // three parts. A part that does not exist, or lacks the row or the field, is passed
            // over. The cell's rectangle is relative to its part and has to be mapped to the
            // window.
            for (DataGridStackName name :
                 {DataGridStackName::BodyRows, DataGridStackName::LeftFrozenRows, DataGridStackName::RightFrozenRows}) {
                auto *rows = dynamic_cast<DataRowsPart *>(form->mainGrid()->grid()->part(name));
                DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
                if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                    found = rows->mapTo(m_window.get(), c->rect().center().toPoint());
                    return true;
                }
            }
            return false;
        };
        EXPECT_EVENTUALLY(find()) << "no cell " << field.toStdString() << " in row " << rowIdx;
        return found;
    }

    // A click on a cell as the window system delivers it; with Shift held the key is down first,
    // as the user holds it before clicking.
    void clickCell(GoodsBillForm *form, int rowIdx, const QString &field, Qt::KeyboardModifiers modifiers = {},
                   Qt::MouseButton button = Qt::LeftButton)
    {
        // The events go to the window and not to the grid, so Qt itself finds the widget under the
        // point and moves the focus. A page or menu lying over the cell would get the click
        // instead.
        const QPoint p = cellPoint(form, rowIdx, field);
        QTest::mousePress(m_window->windowHandle(), button, modifiers, p);
        QTest::mouseRelease(m_window->windowHandle(), button, modifiers, p);
        QApplication::processEvents();
    }

    // Shift stays down afterwards. A second call then sends only the click, and the caller uses
    // releaseShift() before ordinary typing.
    void shiftClick(GoodsBillForm *form, int rowIdx, const QString &field)
    {
        pressShift();
        clickCell(form, rowIdx, field, Qt::ShiftModifier);
    }

    // Two presses on one cell, well inside the double-click time.
    void doubleClickCell(GoodsBillForm *form, int rowIdx, const QString &field)
    {
        // The point is worked out once, so both presses land on the same spot even if the first
        // one changes the grid's layout.
        const QPoint p = cellPoint(form, rowIdx, field);
        QWindow *w = m_window->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // Does nothing while Shift is already down, so one held key never sends two presses. The grid
    // must have the focus beforehand, since the press goes to the focus widget.
    void pressShift()
    {
        if (m_shiftDown)
            return;
        QWidget *focus = QApplication::focusWidget();
        // ASSERT leaves only this helper. The flag then stays false, which matches that no press
        // was sent, and the calling test goes on with a recorded failure.
        ASSERT_NE(focus, nullptr);
        QTest::keyPress(focus, Qt::Key_Shift, Qt::ShiftModifier);
        m_shiftDown = true;
        QApplication::processEvents();
    }

    void releaseShift()
    {
        if (!m_shiftDown)
            return;
        // The flag is cleared before the focus is looked up, so the state is reset even when no
        // widget is left to receive the release, and a further call does nothing.
        m_shiftDown = false;
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyRelease(focus, Qt::Key_Shift, Qt::NoModifier);
        QApplication::processEvents();
    }

    // The focus is read anew for each key, because a key may open an editor, a dialog or a list
    // that takes it. With no focus widget the failure is recorded and no key is sent, yet the
    // calling test continues.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget holds the focus";
        QTest::keyClick(focus, k, modifiers);
        QApplication::processEvents();
    }

    // ASCII as key clicks; other text as an input method commits it.
    static void typeText(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget holds the focus";
        // One character outside ASCII sends the whole text as a single commit: "12" becomes two
        // key clicks, while "东仓" arrives in one input method event. An empty text counts as ASCII
        // and sends nothing.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(focus, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(focus, &commit);
        }
        QApplication::processEvents();
    }

    // The focus may be on a widget inside the grid, such as a cell's editor. Tests wait here
    // because the next key goes wherever the focus is, and a key sent too early would reach
    // another widget.
    void waitGridFocus(GoodsBillForm *form)
    {
        EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
    }

    // Makes a cell current without opening its editor, as the arrow keys leave it.
    void selectCell(GoodsBillForm *form, int rowIdx, const QString &field)
    {
        // The click is needed only to bring the focus into the grid; when it is there already, the
        // cell is made current directly. Either way an editor may have opened, so editing is ended
        // before returning.
        FormGridController &ctrl = form->gridCtrl();
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !form->mainGrid()->isAncestorOf(focus)) {
            clickCell(form, rowIdx, field);
            waitGridFocus(form);
        }
        ctrl.setFocusCell(field, ctrl.rows().at(size_t(rowIdx)));
        QApplication::processEvents();
        // Escape is sent only while an editor is open, so the grid gets no stray key when there is
        // nothing to leave.
        if (ctrl.stateManager->editingState().isEditing())
            key(Qt::Key_Escape);
        EXPECT_EVENTUALLY(!ctrl.stateManager->editingState().isEditing());
    }

    static ConfirmDialog *confirmDialog()
    {
        // Only the route opened last is searched, so a confirm dialog under another route is not
        // found. Null stands both for no open route and for a top route without a confirm dialog,
        // which lets tests wait for closing with a comparison to nullptr.
        const auto routes = DialogRoute::openRoutes();
        return routes.isEmpty() ? nullptr : routes.last()->findChild<ConfirmDialog *>();
    }

    // An empty result covers a missing state manager as well as a grid without a current cell, so
    // tests assert it before they read rowIdx.
    static std::optional<DataGridCellPosition> position(FormGridController &ctrl)
    {
        return ctrl.stateManager ? ctrl.stateManager->cellState().currentCellPosition() : std::nullopt;
    }

    static QString currentField(FormGridController &ctrl)
    {
        return ctrl.stateManager ? ctrl.stateManager->cellState().currentColumnField().value_or(QString()) : QString();
    }

    // The form's items of the right-click menu open now, by their object names.
    static QStringList menuTexts(FormGridController &ctrl)
    {
        QStringList out;
        QWidget *panel = ctrl.menuSheet.panel();
        if (!panel)
            return out;
        // The result follows the order of this list, and items absent from the menu leave no gap.
        // A new menu item stays invisible to the tests until its object name is added here.
        for (const char *name :
             {"goodsInfoEntry", "stockInfoEntry", "arrivalEntry", "priceTrackEntry", "giftEntry", "exchangeEntry"})
            if (auto *button = panel->findChild<ExIconButton *>(QString::fromLatin1(name)))
                if (auto *label = qobject_cast<QLabel *>(button->textWidget()))
                    out << label->text();
        return out;
    }

    void tapMenu(FormGridController &ctrl, const char *name) { formgrid::tapMenu(ctrl, name); }

    // True between the Shift press that was sent and its release. Only pressShift() and
    // releaseShift() may change it, or presses and releases stop pairing up.
    bool m_shiftDown = false;
};

// Shift+click copies the anchor's value down or up its column; the cell filled last is the next
// anchor, and its value is the one copied at that moment.
TEST_F(GoodsBillKeysTest, FillDownCopiesTheAnchorDownAndUpFromTheCellFilledLast)
{
    GoodsBillForm *form = open(4, [](BM &bm) {
        for (qint64 id = 1; id <= 7; ++id)
            addLine(bm, id, 1, 10);
    });
    ASSERT_TRUE(form);
    // Seven lines with one SKU each give seven rows, and the empty entry row for the next goods
    // comes last.
    ASSERT_EQ(form->gridCtrl().rows().size(), size_t(8));

    clickCell(form, 2, QStringLiteral("sku_qty"));
    waitGridFocus(form);
    // No Return follows, so the 5 is still in the open editor when the Shift+click comes. The fill
    // has to use this typed value and not the 1 the row started with.
    typeText(QStringLiteral("5"));
    shiftClick(form, 6, QStringLiteral("sku_qty"));
    // The quantities are read from the model and not from the cells, and again at each call, so
    // the polled comparison sees the fill as soon as it is done.
    const auto qtys = [form] {
        std::vector<double> out;
        for (const auto &line : form->bm().goodsList)
            out.push_back(line->itemList.at(0)->qty);
        return out;
    };
    EXPECT_EVENTUALLY_EQ(qtys(), (std::vector<double>{1, 1, 5, 5, 5, 5, 5}));
    EXPECT_EQ(cellText(form->gridCtrl().rows()[4], "sku_qty"), "5");
    // Rows 0 and 1 keep 1 each and rows 2 to 6 hold 5: 2 × 1 + 5 × 5 = 27.
    EXPECT_DOUBLE_EQ(form->bm().sumQty, 27);
    const auto editorText = [] {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor ? editor->text() : QStringLiteral("<no editor>");
    };
    // The clicked cell's editor shows what it was filled with.
    EXPECT_EVENTUALLY_EQ(editorText(), QStringLiteral("5"));
    // Shift has to go up before the plain typing below. It also clears the flag, so that the next
    // shiftClick() sends a fresh press.
    releaseShift();

    // Row 6 is the anchor now: what it holds when the next Shift+click comes is copied up.
    typeText(QStringLiteral("7"));
    // The target lies above the anchor, so the range runs upwards from row 6 to row 0. Rows 0 and
    // 1, which the first fill did not touch, must change too.
    shiftClick(form, 0, QStringLiteral("sku_qty"));
    EXPECT_EVENTUALLY_EQ(qtys(), (std::vector<double>{7, 7, 7, 7, 7, 7, 7}));
    EXPECT_EVENTUALLY_EQ(editorText(), QStringLiteral("7"));
    releaseShift();
    // Leaving the cell keeps the filled value.
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(qtys().front(), 7);
    EXPECT_EQ(cellText(form->gridCtrl().rows()[0], "sku_qty"), "7");
    shot(m_window.get(), QStringLiteral("goods_bill_fill_down"));
}

// An anchor in the quantity column leaves a Shift+click on a price alone and stays where it is.
TEST_F(GoodsBillKeysTest, FillDownIntoAnotherColumnDoesNothingAndKeepsTheAnchor)
{
    GoodsBillForm *form = open(4, [](BM &bm) {
        addLine(bm, 1, 4, 10);
        addLine(bm, 2, 1, 20);
        addLine(bm, 3, 1, 30);
    });
    ASSERT_TRUE(form);
    clickCell(form, 0, QStringLiteral("sku_qty"));
    waitGridFocus(form);
    // The anchor is the quantity cell of row 0. Were the columns not compared, this click could
    // write the 4 into the prices 20 and 30, or fill the quantities of rows 1 and 2.
    shiftClick(form, 2, QStringLiteral("sku_cart_price"));
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(sku(form, 1).cartPrice, 20);
    EXPECT_DOUBLE_EQ(sku(form, 2).cartPrice, 30);
    EXPECT_DOUBLE_EQ(sku(form, 1).qty, 1);

    // Shift is still down, so this sends only a click. It fills rows 1 and 2 with row 0's 4, which
    // works only if the anchor is still in the quantity column; an anchor moved to the price cell
    // would copy nothing here.
    shiftClick(form, 2, QStringLiteral("sku_qty"));
    EXPECT_EVENTUALLY(sku(form, 1).qty == 4 && sku(form, 2).qty == 4);
    EXPECT_DOUBLE_EQ(sku(form, 0).qty, 4);
}

// Each filled cell passes the rules of a typed one: a gift keeps its deal price of 0, and the
// entry row takes nothing.
TEST_F(GoodsBillKeysTest, FillDownKeepsAGiftFreeAndLeavesTheEntryRowEmpty)
{
    GoodsBillForm *form = open(4, [](BM &bm) {
        addLine(bm, 1, 2, 10);
        // The gift sits between two normal lines, so the fill has to pass over it and still reach
        // the line behind it. Its deal price is set by hand because addLine() gave it 10.
        GoodsSku &gift = *addLine(bm, 2, 2, 10).itemList.first();
        gift.setCartState(1);
        gift.cartPrice = 0;
        addLine(bm, 3, 2, 10);
    });
    ASSERT_TRUE(form);
    clickCell(form, 0, QStringLiteral("sku_cart_price"));
    waitGridFocus(form);
    typeText(QStringLiteral("12"));
    // Row 3 is the entry row, so the range covers the three lines and the entry row in one go.
    shiftClick(form, 3, QStringLiteral("sku_cart_price"));
    EXPECT_EVENTUALLY(sku(form, 2).cartPrice == 12);
    EXPECT_DOUBLE_EQ(sku(form, 0).cartPrice, 12);
    EXPECT_DOUBLE_EQ(sku(form, 1).cartPrice, 0) << "the gift stays free";
    // Two normal lines of 2 at 12 and a gift of 2 at 0: 24 + 0 + 24 = 48.
    EXPECT_DOUBLE_EQ(form->bm().cartTotal, 48);
    const DataRowPtr entry = form->gridCtrl().rows().back();
    EXPECT_EQ(cellId(entry, "auto_id"), 0);
    EXPECT_EQ(cellText(entry, "sku_cart_price"), QString()) << "the entry row's cell is emptied again";
    EXPECT_EQ(form->bm().goodsList.size(), 3);
}

// Delete on a code cell asks first; yes deletes the row and leaves the cursor on the code cell of
// the row that moved up, no keeps everything.
TEST_F(GoodsBillKeysTest, DeleteOnTheCodeCellAsksThenKeepsTheCursorInPlace)
{
    GoodsBillForm *form = open(9, [](BM &bm) {
        addLine(bm, 1, 1, 10);
        addLine(bm, 2, 2, 10);
        addLine(bm, 3, 3, 10);
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();

    // The cell must be current without an open editor, as Delete inside an editor would edit its
    // text instead of reaching the grid.
    selectCell(form, 1, QStringLiteral("code"));
    key(Qt::Key_Delete);
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("确认删除当前行？")))
        << dialogText(topRoute()).toStdString();
    // The answer no comes first, so that the unchanged bill can serve for the second round with
    // yes.
    click(confirmDialog() ? confirmDialog()->cancelButton() : nullptr);
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    EXPECT_EQ(form->bm().goodsList.size(), 3);
    EXPECT_EQ(ctrl.rows().size(), size_t(4));

    // The dialog had the focus. The second Delete must not be sent before the grid has it back.
    waitGridFocus(form);
    key(Qt::Key_Delete);
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    click(confirmDialog() ? confirmDialog()->confirmButton() : nullptr);
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(3));
    ASSERT_EQ(form->bm().goodsList.size(), 2);
    EXPECT_EQ(form->bm().goodsList[1]->id, 3);
    // Lines of 1, 2 and 3 without the middle one: 1 + 3 = 4.
    EXPECT_DOUBLE_EQ(form->bm().sumQty, 4);
    ASSERT_TRUE(position(ctrl));
    // The row index stays 1 although the goods under it changes from 2 to 3. With two lines left,
    // row 1 is the last goods row and row 2 is the entry row.
    EXPECT_EQ(position(ctrl)->rowIdx, 1);
    EXPECT_EQ(currentField(ctrl), QStringLiteral("code"));
    EXPECT_EQ(cellId(ctrl.rows()[1], "id"), 3) << "the row that moved up";
}

// Enter on the delete cell takes the whole goods line out of the bill and every row of it out of
// the grid, and the sums follow at once.
TEST_F(GoodsBillKeysTest, EnterOnTheDeleteCellRemovesEveryRowOfTheLineAndRedrawsTheTotals)
{
    GoodsBillForm *form = open(9, [](BM &bm) {
        CartGoods &two = addLine(bm, 1, 2, 10);
        addSku(two, 11, QStringLiteral("箱"), 3, 10);
        addLine(bm, 2, 4, 5);
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    // Goods 1 has two SKU lines and so two rows, goods 2 has one, and the entry row makes four.
    ASSERT_EQ(ctrl.rows().size(), size_t(4));
    // Counting starts after open(), so the redraws of the first build do not count and at least
    // one must come from the deletion.
    int footerRedraws = 0;
    QObject::connect(&form->footerProvider(), &ChangeNotifier::changed, form, [&footerRedraws] { ++footerRedraws; });

    clickCell(form, 0, QStringLiteral("code"));
    waitGridFocus(form);
    // The cursor is put on the second row of goods 1. Row 0 must vanish as well, which sets Enter
    // apart from a tap that takes a single SKU line.
    ctrl.setFocusCell(FormGridController::delField, ctrl.rows()[1]);
    QApplication::processEvents();
    key(Qt::Key_Return);

    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(2));
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    EXPECT_EQ(form->bm().goodsList[0]->id, 2);
    EXPECT_EQ(cellId(ctrl.rows()[0], "id"), 2);
    EXPECT_EQ(cellId(ctrl.rows()[1], "auto_id"), 0) << "the entry row stays last";
    EXPECT_DOUBLE_EQ(form->bm().sumQty, 4);
    EXPECT_GE(footerRedraws, 1);
    auto *footer = dynamic_cast<DataSumFooter *>(form->mainGrid()->grid()->part(DataGridStackName::Footer));
    ASSERT_TRUE(footer);
    // The footer's cell is looked up again at each poll and checked for null, since the footer may
    // not have its cells yet. The sum left is the 4 of goods 2; the deleted line held 2 + 3.
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("sku_qty")) && footer->cell(QStringLiteral("sku_qty"))->total() == 4);
    ASSERT_TRUE(position(ctrl));
    EXPECT_EQ(position(ctrl)->rowIdx, 0) << "the cursor stays on the row that took the line's place";
}

// A tap on the delete cell takes only that row's SKU line; the goods line keeps its other one.
// The entry row is never deleted.
TEST_F(GoodsBillKeysTest, TappingTheDeleteCellRemovesThatRowsSkuLineOnly)
{
    GoodsBillForm *form = open(9, [](BM &bm) {
        CartGoods &two = addLine(bm, 1, 2, 10);
        addSku(two, 11, QStringLiteral("箱"), 3, 10);
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    clickCell(form, 0, QStringLiteral("code"));
    waitGridFocus(form);

    // Rows 0 and 1 are the two SKU lines, so row 2 is the entry row, and the tap must change
    // nothing.
    clickCell(form, 2, FormGridController::delField);
    EXPECT_EQ(ctrl.rows().size(), size_t(3)) << "the entry row stays";

    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(2));
    ASSERT_EQ(form->bm().goodsList.size(), 1);
    ASSERT_EQ(form->bm().goodsList[0]->itemList.size(), 1);
    // The first pair of skuIds is the package level. Package 11 remains, so the SKU of row 0, with
    // package 10 and quantity 2, is the one that went.
    EXPECT_EQ(sku(form, 0).skuIds[0].second, 11);
    EXPECT_DOUBLE_EQ(form->bm().sumQty, 3);
}

// A tap on the delete cell of a batch row takes that batch; the row of the batch left shows the
// SKU line's new figures (on an order, what is still to deliver).
TEST_F(GoodsBillKeysTest, DeletingABatchRowRedrawsTheBatchesLeft)
{
    // The tests on types 4 and 9 need no such step. The config and the module for type 6 are added
    // before the draft is opened.
    addBillConfig(6);
    addModule(206, QStringLiteral("GoodsBillForm"), Json{{"typeId", 6}});
    GoodsBillForm *form = open(6, [](BM &bm) {
        // The SKU line starts at 0 because its quantity is to come from the batches: 2 + 1 = 3.
        CartGoods &line = addLine(bm, 1, 0, 10);
        line.batchState = true;
        GoodsSku &s = *line.itemList.first();
        for (const auto &[id, qty] : {std::pair<qint64, double>{101, 2}, {102, 1}}) {
            auto batch = std::make_shared<GoodsBatch>(&s, id);
            batch->code = QStringLiteral("B%1").arg(id);
            // The batch joins the SKU's list before its quantity is set, so that the SKU line's
            // total can take it into account.
            s.batchs << batch;
            batch->setQty(qty);
        }
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    ASSERT_EQ(ctrl.rows().size(), size_t(3));
    // Row 1 is the batch of 1, yet it shows 3: the figure belongs to the SKU line and is repeated
    // on its batch rows. Deleting one batch therefore makes the other row out of date, and it has
    // to be redrawn.
    EXPECT_EQ(cellText(ctrl.rows()[1], "sku_lack_qty"), QStringLiteral("3"));
    clickCell(form, 0, QStringLiteral("name"));
    waitGridFocus(form);

    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(2));
    ASSERT_EQ(sku(form, 0).batchs.size(), 1);
    EXPECT_EQ(sku(form, 0).batchs.first()->id, 102);
    // Batch 101 with 2 pieces is gone, so the SKU line goes from 3 to the 1 of batch 102.
    EXPECT_DOUBLE_EQ(sku(form, 0).qty, 1);
    EXPECT_EQ(cellId(ctrl.rows()[0], "batch_id"), 102);
    EXPECT_EQ(cellText(ctrl.rows()[0], "sku_lack_qty"), QStringLiteral("1"));
}

// Enter in a warehouse cell: the line's own warehouse asks nothing, an empty cell is consumed, and
// another name is offered as a new warehouse that the line moves to.
TEST_F(GoodsBillKeysTest, EnterInAWarehouseCellOffersANewWarehouseOnlyForAnotherName)
{
    Firm::billConfigList[9].multiStock = true;
    // The POST answers with the new warehouse's id 7, and the GET lists it beside the two known
    // ones, so the form learns the same id whether it reads the reply or loads the list again.
    server.onJson("POST", "base/warehouse/list", ok(Json::array({Json{{"id", 7}, {"name", "东仓"}}})));
    server.onJson("GET", "base/warehouse/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "南仓"}}, Json{{"id", 2}, {"name", "北仓"}},
                                  Json{{"id", 7}, {"name", "东仓"}}})));
    GoodsBillForm *form = open(9, [](BM &bm) {
        addLine(bm, 1, 1, 10, 1);
        addLine(bm, 2, 1, 10, std::nullopt);
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    const QString whse = QStringLiteral("whse_name");

    // Without a warehouse the Enter goes no further: no editor opens.
    selectCell(form, 1, whse);
    key(Qt::Key_Return);
    // That no editor opens cannot be polled for. The short wait gives a late one time to appear
    // before the check.
    QTest::qWait(50);
    EXPECT_FALSE(ctrl.stateManager->editingState().isEditing());
    EXPECT_EQ(confirmDialog(), nullptr);

    // The line's own warehouse: the grid goes on and opens the editor.
    selectCell(form, 0, whse);
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY(ctrl.stateManager->editingState().isEditing());
    EXPECT_EQ(confirmDialog(), nullptr);

    // Another name, confirmed: the warehouse is made on the server and the line moves there.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        editor->selectAll();
    // The old name is selected at this point, so the committed text replaces it; without the
    // selection the cell would hold both names and the question would ask about the wrong one.
    typeText(QStringLiteral("东仓"));
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("确认增加新仓库资料【东仓】？")))
        << dialogText(topRoute()).toStdString();
    // Requests are looked up by path, and both the creation and the reloading of the list use this
    // one, so neither may have happened yet.
    EXPECT_TRUE(server.requestsTo("base/warehouse/list").isEmpty()) << "nothing is sent before the answer";
    click(confirmDialog() ? confirmDialog()->confirmButton() : nullptr);
    EXPECT_EVENTUALLY(form->bm().goodsList[0]->whseId == 7);
    EXPECT_EQ(form->bm().goodsList[0]->whseName, QStringLiteral("东仓"));
    EXPECT_EVENTUALLY(cellText(ctrl.rows()[0], "whse_name") == QStringLiteral("东仓"));
    EXPECT_TRUE(std::any_of(Firm::warehouseList.cbegin(), Firm::warehouseList.cend(),
                            [](const WhseData &w) { return w.id == 7; }));
    EXPECT_EQ(form->bm().warehouse().id, 1) << "the head keeps its warehouse";
    EXPECT_FALSE(server.requestsTo("bill/goods/stock/info").isEmpty()) << "the line's stock is asked again";
}

// Insert asks for the row's serial numbers: a line without warehouse says it needs one first.
TEST_F(GoodsBillKeysTest, InsertAsksForTheSerialNumbersOfTheRow)
{
    GoodsBillForm *form = open(9, [](BM &bm) { addLine(bm, 1, 1, 10, std::nullopt); });
    ASSERT_TRUE(form);
    selectCell(form, 0, QStringLiteral("name"));
    key(Qt::Key_Insert);
    // Gathers the messages on screen at each call, so the check can be polled and does not depend
    // on which other toasts are showing.
    const auto toasts = [] {
        QStringList out;
        for (const QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    };
    EXPECT_EVENTUALLY(toasts().contains(QStringLiteral("必须先选择仓库")));
}

// Escape with the goods list open closes it and forgets its goods; Down hands the keys to it.
TEST_F(GoodsBillKeysTest, EscapeClosesTheOverlayAndForgetsItsListAndDownEntersIt)
{
    server.onJson("GET", "bill/goods/list",
                  ok(Json::array({Json{{"id", 5}, {"code", "G005"}, {"name", "货品5"}, {"default_spec_id", 10}}})));
    // The bill has no lines, so row 0 is the entry row and its name cell is where goods are
    // searched.
    GoodsBillForm *form = open(4, [](BM &) {});
    ASSERT_TRUE(form);

    clickCell(form, 0, QStringLiteral("name"));
    waitGridFocus(form);
    typeText(QStringLiteral("G"));
    EXPECT_EVENTUALLY(form->overlay() && form->overlayGoodsList().size() == 1);
    key(Qt::Key_Escape);
    EXPECT_EVENTUALLY(form->overlay() == nullptr);
    EXPECT_TRUE(form->overlayGoodsList().isEmpty());
    EXPECT_TRUE(form->bm().goodsList.isEmpty());

    // No click comes before this, so the cell must still take text after Escape closed the list. A
    // list that appears again also shows that Escape has not switched the search off.
    typeText(QStringLiteral("G"));
    EXPECT_EVENTUALLY(form->overlay() && form->overlayGoodsList().size() == 1);
    key(Qt::Key_Down);
    // Index 0 is the first goods of the list: Down enters the list at its top and moves the focus
    // there, which ends the editing of the cell. Nothing has been chosen yet, so the bill must
    // stay empty.
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->highlighted() == 0);
    ASSERT_TRUE(form->overlay());
    EXPECT_TRUE(form->overlay()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(form->gridCtrl().stateManager->editingState().isEditing());
    EXPECT_TRUE(form->bm().goodsList.isEmpty()) << "leaving the cell for the list adds nothing";
}

// The gift and exchange-in items of a sales bill follow the row's cart state; other bills have no
// exchange-in.
TEST_F(GoodsBillKeysTest, GiftAndExchangeInItemsFollowTheRowsState)
{
    struct Case
    {
        const char *name;
        qint64 type;
        // The cart state put on the SKU line: 0 is normal, 1 a gift and 2 an exchange-in.
        qint64 state;
        QStringList items;
    };
    const QStringList common{QStringLiteral("货品详情"), QStringLiteral("库存详情"), QStringLiteral("价格跟踪")};
    const QList<Case> cases{
        {"SalesNormal", 4, 0, common + QStringList{QStringLiteral("赠送"), QStringLiteral("退换入库")}},
        {"SalesGift", 4, 1, common + QStringList{QStringLiteral("取消赠送")}},
        {"SalesExchangeIn", 4, 2, common + QStringList{QStringLiteral("取消换入")}},
        {"StockOutNormal", 9, 0, common + QStringList{QStringLiteral("赠送")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsBillForm *form = open(c.type, [&c](BM &bm) {
            GoodsSku &s = *addLine(bm, 1, 2, 10).itemList.first();
            s.setCartState(c.state);
        });
        ASSERT_TRUE(form);
        clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
        EXPECT_EVENTUALLY(form->gridCtrl().menuSheet.panel() != nullptr);
        // The whole list is compared, so an item that should not be offered fails the test just as
        // a missing one does.
        EXPECT_EQ(menuTexts(form->gridCtrl()), c.items);
        // One picture is enough. It waits up to two seconds for the opening animation to end, and
        // the result is dropped because a slow animation spoils only the picture and not the
        // check.
        if (c.state == 0 && c.type == 4) {
            (void)QTest::qWaitFor([form] { return !form->gridCtrl().menuSheet.growAnimation(); }, 2000);
            shot(m_window.get(), QStringLiteral("goods_bill_row_menu"));
        }
        // Menu and tab are closed before the next case, so that its clicks reach its own form and
        // menuSheet.panel() cannot be left over from this one.
        form->gridCtrl().menuSheet.close();
        FormRoutes::inst().closeTab();
        QApplication::processEvents();
    }
}

// The goods details open the page of the row's goods, a service goods its own page.
TEST_F(GoodsBillKeysTest, GoodsDetailsOpenTheServicePageForAServiceGoods)
{
    server.onJson("GET", "base/goods/info", ok(Json::array()));
    GoodsBillForm *form = open(4, [](BM &bm) {
        addLine(bm, 1, 1, 10);
        // Type 1 makes this line's goods a service goods; the other line keeps the default type.
        addLine(bm, 2, 1, 10).type = 1;
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();
    const auto top = [] { return Routes::inst().navigatorKey()->top(); };

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "goodsInfoEntry");
    EXPECT_EVENTUALLY(qobject_cast<GoodsInfoPage *>(top()) != nullptr);
    // The count runs over the whole test: one request after the first page, two after the second.
    // Waiting for it keeps last() from reading an empty list or the earlier request.
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/info").size(), qsizetype(1));
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("1"));
    // The first page has to go before the second right click, as it lies over the grid.
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<GoodsInfoPage *>(top()) == nullptr);

    clickCell(form, 1, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "goodsInfoEntry");
    EXPECT_EVENTUALLY(qobject_cast<ServiceGoodsInfoPage *>(top()) != nullptr);
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/info").size(), qsizetype(2));
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("2"));
}

// On a saved order a line with arrivals offers them: the one bill executed from it opens.
TEST_F(GoodsBillKeysTest, ArrivalDetailsOfAnOrderLineOpenTheBillExecutedFromIt)
{
    server.onJson("GET", "bill/exec_bill",
                  ok(Json::array({Json{{"bill_id", 90}, {"type_id", 4}, {"code", "XS-090"}, {"qty", 2}}})));
    addBillConfig(6);
    addModule(206, QStringLiteral("GoodsBillForm"), Json{{"typeId", 6}});
    GoodsBillForm *form = open(6, [](BM &bm) {
        // The id makes the draft count as a saved order, and it comes back as order_id in the
        // request checked below.
        bm.id = 55;
        // A diffQty of 2 out of 5 marks arrivals on this line. The second line does not set it and
        // serves as the counterexample.
        addLine(bm, 1, 5, 10).itemList.first()->diffQty = 2;
        addLine(bm, 2, 5, 10);
    });
    ASSERT_TRUE(form);
    QList<BillFormArgs> opened;
    // The factory records the arguments and returns no widget, so the test can check what would be
    // opened without building a second form.
    FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [&opened](const BillFormArgs &a) -> QWidget * {
        opened << a;
        return nullptr;
    });
    FormGridController &ctrl = form->gridCtrl();

    clickCell(form, 1, QStringLiteral("name"), {}, Qt::RightButton);
    EXPECT_EVENTUALLY(ctrl.menuSheet.panel() != nullptr);
    EXPECT_FALSE(menuTexts(ctrl).contains(QStringLiteral("到货详情"))) << "nothing arrived for this line";
    ctrl.menuSheet.close();
    QApplication::processEvents();

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    EXPECT_EVENTUALLY(ctrl.menuSheet.panel() != nullptr);
    EXPECT_EQ(menuTexts(ctrl).indexOf(QStringLiteral("到货详情")), 2) << "after the stock details";
    tapMenu(ctrl, "arrivalEntry");
    EXPECT_EVENTUALLY_EQ(opened.size(), qsizetype(1));
    const auto asked = server.requestsTo("bill/exec_bill");
    // ASSERT guards the index below. One request also means that looking at the menu of the other
    // line asked for nothing.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("order_id"), QStringLiteral("55"));
    EXPECT_EQ(asked[0].query.queryItemValue("goods_id"), QStringLiteral("1"));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened[0].typeId, 4) << "a sales order's lines go out on sales bills";
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(90));
    // The recording factory refers to the local list above, so the fixture's own factories are
    // installed again before that list goes out of scope.
    installFactories();
}

// Exchange-in turns the SKU line's quantities negative and back; a gift is free and back at its
// list price. Both redraw the row and the sums.
TEST_F(GoodsBillKeysTest, ExchangeInAndGiftToggleTheLineBackAndForth)
{
    GoodsBillForm *form = open(4, [](BM &bm) {
        GoodsSku &s = *addLine(bm, 1, 3, 10).itemList.first();
        s.setDualQty(1.5);
    });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "exchangeEntry");
    EXPECT_EVENTUALLY(sku(form, 0).cartState == 2);
    EXPECT_DOUBLE_EQ(sku(form, 0).qty, -3);
    EXPECT_DOUBLE_EQ(sku(form, 0).dualQty, -1.5);
    // The price keeps its sign and only the quantity turns: -3 × 10 = -30.
    EXPECT_DOUBLE_EQ(form->bm().cartTotal, -30);
    EXPECT_EQ(cellText(ctrl.rows()[0], "sku_qty"), QStringLiteral("-3"));
    EXPECT_EQ(ctrl.menuSheet.panel(), nullptr) << "the item closes the menu";

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "exchangeEntry");
    EXPECT_EVENTUALLY(sku(form, 0).cartState == 0);
    EXPECT_DOUBLE_EQ(sku(form, 0).qty, 3);
    EXPECT_DOUBLE_EQ(sku(form, 0).dualQty, 1.5);
    EXPECT_DOUBLE_EQ(form->bm().cartTotal, 30);

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "giftEntry");
    EXPECT_EVENTUALLY(sku(form, 0).cartState == 1);
    EXPECT_DOUBLE_EQ(sku(form, 0).cartPrice, 0);
    EXPECT_DOUBLE_EQ(form->bm().cartTotal, 0);
    EXPECT_EQ(cellText(ctrl.rows()[0], "sku_cart_price"), QStringLiteral("0"));

    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "giftEntry");
    EXPECT_EVENTUALLY(sku(form, 0).cartState == 0);
    // The gift had set the deal price to 0 and left the list price alone, so 10 can be taken from
    // there again, and 3 × 10 = 30.
    EXPECT_DOUBLE_EQ(sku(form, 0).cartPrice, 10);
    EXPECT_DOUBLE_EQ(form->bm().cartTotal, 30);
}

// Exchange-in quantities are negative whatever they were, batch by batch where the line has
// batches, and positive again when the line is normal again.
TEST_F(GoodsBillKeysTest, ExchangeInQuantitiesAreNegativeBatchByBatch)
{
    struct Case
    {
        const char *name;
        QList<double> batches; // none: the SKU line's own quantity
        double qty;
        QList<double> exchanged;
    };
    const QList<Case> cases{
        {"NegativeWithoutBatches", {}, -2, {-2}},
        {"Batches", {2, 1}, 3, {-2, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsBillForm *form = open(4, [&c](BM &bm) {
            CartGoods &line = addLine(bm, 1, c.qty, 10);
            GoodsSku &s = *line.itemList.first();
            line.batchState = !c.batches.isEmpty();
            qint64 id = 100;
            for (const double qty : c.batches) {
                auto batch = std::make_shared<GoodsBatch>(&s, ++id);
                batch->code = QStringLiteral("B%1").arg(id);
                s.batchs << batch;
                batch->setQty(qty);
            }
        });
        ASSERT_TRUE(form);
        FormGridController &ctrl = form->gridCtrl();
        const auto quantities = [form, &c] {
            QList<double> out;
            const GoodsSku &s = sku(form, 0);
            // Without batches the result is the SKU line's own quantity and the loop below adds
            // nothing; with batches it is theirs alone, in list order.
            if (c.batches.isEmpty())
                out << s.qty;
            for (const auto &batch : s.batchs)
                out << batch->qty;
            return out;
        };
        clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
        tapMenu(ctrl, "exchangeEntry");
        EXPECT_EVENTUALLY(sku(form, 0).cartState == 2);
        EXPECT_EQ(quantities(), c.exchanged);
        // For the two cases this is -|-2| = -2 and -|3| = -3, the latter being the sum of the
        // batches -2 and -1.
        EXPECT_DOUBLE_EQ(sku(form, 0).qty, -std::abs(c.qty));

        clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
        tapMenu(ctrl, "exchangeEntry");
        EXPECT_EVENTUALLY(sku(form, 0).cartState == 0);
        // Back to normal means positive, not as it was before: the case that started at -2 ends at
        // 2.
        QList<double> positive;
        for (const double q : c.exchanged)
            positive << std::abs(q);
        EXPECT_EQ(quantities(), positive);
        FormRoutes::inst().closeTab();
        QApplication::processEvents();
    }
}

// Price tracking needs the bill's partner; without tracked prices it says so, with them it shows
// the partner's price of the goods in a dialog.
TEST_F(GoodsBillKeysTest, PriceTrackingNeedsAPartnerAndShowsTheTrackedPrice)
{
    GoodsBillForm *form = open(4, [](BM &bm) { addLine(bm, 1, 3, 10); });
    ASSERT_TRUE(form);
    FormGridController &ctrl = form->gridCtrl();

    // A default partner takes the place of any the draft came with. The test later fills in id 3
    // and goes on with the same form.
    form->bm().customer = TpData{};
    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "priceTrackEntry");
    QStringList toasts;
    for (const QWidget *t : ToastHost::toasts())
        toasts << ToastHost::messageOf(t);
    EXPECT_TRUE(toasts.contains(QStringLiteral("没有选择客户或供应商，无法查看跟踪价")))
        << toasts.join('|').toStdString();
    EXPECT_TRUE(server.requestsTo("report/price_track/detail").isEmpty());
    // The message is cleared away so that it is not mistaken for one from the steps below.
    ToastHost::dismissAll();

    form->bm().customer.id = 3;
    form->bm().customer.name = QStringLiteral("客户甲");
    // An empty answer stands for a goods with no tracked price for this partner. The handler
    // registered further down replaces it.
    server.onJson("GET", "report/price_track/detail", ok(Json::array()));
    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "priceTrackEntry");
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("此商品没有销售给客户甲的历史价格数据！")))
        << dialogText(topRoute()).toStdString();
    const auto asked = server.requestsTo("report/price_track/detail");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("goods_id"), "1");
    EXPECT_EQ(asked[0].query.queryItemValue("tp_id"), "3");
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), "1");
    // The dialog lies over the grid and would take the next right click, so the test waits until
    // it is gone.
    topRoute()->close();
    EXPECT_EVENTUALLY(topRoute() == nullptr);

    // The figures fit together: a price of 9.5 at a discount of 0.9 gives the final price 8.55.
    server.onJson("GET", "report/price_track/detail",
                  ok(Json::array({Json{{"goods_id", 1},
                                       {"tp_id", 3},
                                       {"level_name", "零售价"},
                                       {"detail", Json::array({Json{{"spec_id", 10},
                                                                    {"spec_name", "盒"},
                                                                    {"price", 9.5},
                                                                    {"discount", 0.9},
                                                                    {"final_price", 8.55}}})}}})));
    server.onJson(
        "GET", "report/price_track/bill",
        ok(Json::array({Json{
            {"id", 81},
            {"type_id", 4},
            {"code", "XS-081"},
            {"account_time", "2026-02-01 10:00:00"},
            {"comment", ""},
            {"date", "2026-02-01"},
            {"discount", 0.9},
            {"final_total", 85.5},
            {"price", 9.5},
            {"spec_price", Json::array({Json{{"id", 10}, {"name", "盒"}, {"price", 9.5}, {"discount", 0.9}}})}}})));
    clickCell(form, 0, QStringLiteral("name"), {}, Qt::RightButton);
    tapMenu(ctrl, "priceTrackEntry");
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<PriceTrackEditPage *>());
    auto *page = topRoute() ? topRoute()->findChild<PriceTrackEditPage *>() : nullptr;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->args().goodsId, 1);
    EXPECT_EQ(page->args().tpData.id, 3);
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("价格跟踪")));
    // The dialog can be open before its bills have arrived, so both the loaded flag and the one
    // bill of the answer are awaited.
    EXPECT_EVENTUALLY(page->billsLoaded() && page->bills().size() == 1);
    EXPECT_EVENTUALLY(page->findChild<QWidget *>(QStringLiteral("priceTrackBill")) &&
                      page->findChild<QWidget *>(QStringLiteral("priceTrackBill"))->isVisible());
    // Handling events can post new ones for layout and painting, so several rounds are run before
    // the picture is taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    shot(m_window.get(), QStringLiteral("goods_bill_price_track"));
}

// A double click opens what the row has: the stock of a line with a warehouse, the SKU picker of a
// goods with colours; nothing for a line without warehouse or a goods without colours.
TEST_F(GoodsBillKeysTest, DoubleClicksOpenOnlyWhatTheRowHas)
{
    // Row 0 has a warehouse but no colours, row 1 has neither, and row 2 has a warehouse and one
    // colour.
    GoodsBillForm *form = open(9, [](BM &bm) {
        addLine(bm, 1, 1, 10, 1);
        addLine(bm, 2, 1, 10, std::nullopt);
        CartGoods &coloured = addLine(bm, 3, 1, 10, 1);
        BillGoodsDataColor red;
        red.id = 21;
        red.name = QStringLiteral("红");
        coloured.colorList = {red};
        coloured.colorCount = 1;
    });
    ASSERT_TRUE(form);
    // The form's own tab is already counted, so later checks compare with this number and not with
    // zero.
    const int tabsBefore = tabs().count();
    const auto pickerOpen = [] {
        return qobject_cast<BillSelectSkuForm *>(Routes::inst().navigatorKey()->top()) != nullptr;
    };

    doubleClickCell(form, 1, QStringLiteral("stock_qty"));
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), tabsBefore) << "no warehouse, no stock tab";

    doubleClickCell(form, 1, QStringLiteral("color_name"));
    QApplication::processEvents();
    EXPECT_FALSE(pickerOpen()) << "a goods without colours has nothing to pick";

    doubleClickCell(form, 2, QStringLiteral("color_name"));
    EXPECT_EVENTUALLY(pickerOpen());
    auto *picker = qobject_cast<BillSelectSkuForm *>(Routes::inst().navigatorKey()->top());
    ASSERT_TRUE(picker);
    // Type 2 agrees with the colour's level in skuIds.
    EXPECT_EQ(picker->currType(), 2);
    Routes::inst().back();
    EXPECT_EVENTUALLY(!pickerOpen());

    // This step comes last because it brings the new stock tab to the front, and the bill's cells
    // could no longer be clicked.
    doubleClickCell(form, 0, QStringLiteral("stock_qty"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), tabsBefore + 1);
    auto *stock = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->args().goodsId, 1);
    EXPECT_EQ(stock->args().whseId, 1);
}

// A colour picked for one row changes only that SKU line: its colour and list price; the deal
// price follows the list price, except on a gift SKU line, which stays free.
TEST_F(GoodsBillKeysTest, APickedColourRewritesTheSkuLineAndAGiftStaysFree)
{
    // Replaces the fixture's handler so that the goods come with the same two colours the line
    // has; the list price stays the 60 of goodsInfo().
    server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
        Json g = goodsInfo(r.query.queryItemValue(QStringLiteral("id")).toLongLong());
        g["color"] = Json::array({Json{{"id", 21}, {"name", "红"}}, Json{{"id", 22}, {"name", "蓝"}}});
        g["color_count"] = 2;
        return StandinServer::Reply::json(ok(Json::array({g})));
    });
    struct Case
    {
        const char *name;
        bool giftRow; // a second SKU line, a gift, is picked for; else the only, normal one
        double cartPrice;
        double total;
    };
    // The normal line takes the new list price: 2 × 60 = 120. In the other case the normal line
    // keeps 2 × 10 = 20 and the gift adds 1 × 0.
    for (const Case &c : {Case{"Normal", false, 60, 120}, Case{"GiftBesideANormalLine", true, 0, 20}}) {
        SCOPED_TRACE(c.name);
        GoodsBillForm *form = open(4, [&c](BM &bm) {
            CartGoods &line = addLine(bm, 3, 2, 10);
            BillGoodsDataColor red;
            red.id = 21;
            red.name = QStringLiteral("红");
            BillGoodsDataColor blue;
            blue.id = 22;
            blue.name = QStringLiteral("蓝");
            line.colorList = {red, blue};
            line.colorCount = 2;
            if (c.giftRow) {
                GoodsSku &gift = addSku(line, 10, QStringLiteral("盒"), 1, 10);
                // The gift starts out red (21), so picking blue (22) is a change that can be seen.
                // The other SKU line has no colour, which keeps the two apart.
                gift.skuIds = {{0, 10}, {1, 0}, {2, 21}};
                gift.skuNames = {{0, QStringLiteral("盒")}, {1, QString()}, {2, QStringLiteral("红")}};
                gift.setCartState(1);
                gift.cartPrice = 0;
            }
        });
        ASSERT_TRUE(form);
        // The bill has one goods line with a row per SKU line, so this number serves both as the
        // row in the grid and as the index in itemList.
        const int at = c.giftRow ? 1 : 0;
        doubleClickCell(form, at, QStringLiteral("color_name"));
        BillSelectSkuForm *picker = nullptr;
        // The picker is assigned again at each poll, so it stays null if it never opens, and
        // ASSERT_TRUE stops the test there. Its two rows are the two colours, and keys sent before
        // they are loaded would pick nothing.
        EXPECT_EVENTUALLY((picker = qobject_cast<BillSelectSkuForm *>(Routes::inst().navigatorKey()->top())) &&
                          picker->rows().size() == 2);
        ASSERT_TRUE(picker);
        EXPECT_EVENTUALLY(picker->isAncestorOf(QApplication::focusWidget()));
        // Down moves from the first colour to the second and Return takes it, which gives id 22.
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_EVENTUALLY(level(sku(form, 0, at).skuIds, 2) == 22);
        ASSERT_EQ(form->bm().goodsList.first()->itemList.size(), c.giftRow ? 2 : 1) << "no SKU line is added";
        const GoodsSku &picked = sku(form, 0, at);
        EXPECT_EQ(level(picked.skuNames, 2), QStringLiteral("蓝"));
        // The list price rises from 10 to 60 in both cases, for the gift too; only the deal price
        // checked next tells them apart.
        EXPECT_DOUBLE_EQ(picked.price, 60);
        EXPECT_DOUBLE_EQ(picked.cartPrice, c.cartPrice);
        EXPECT_EQ(picked.cartState, c.giftRow ? 1 : 0);
        EXPECT_DOUBLE_EQ(form->bm().cartTotal, c.total);
        EXPECT_EQ(cellText(form->gridCtrl().rows()[size_t(at)], "color_name"), QStringLiteral("蓝"));
        // Goes back until the bottom page is left. It also stops when back() refuses, so a page
        // that will not close cannot keep the loop running.
        while (Routes::inst().navigatorKey()->depth() > 1 && Routes::inst().back())
            QApplication::processEvents();
        // The tab is closed so that the next case opens its draft without this form beside it.
        FormRoutes::inst().closeTab();
        QApplication::processEvents();
    }
}
