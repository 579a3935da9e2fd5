// The goods bill grids' keys and row actions: the key handler, opening a row, fill-down, the
// right-click menu and deleting rows.
#include "forms/bill/goods_bill_form.h"

#include "forms/bill/goods/bill_select_sku_form.h"
#include "forms/bill/goods_bill_rows.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/price_track_model.h"
#include "model/warehouse_model.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/report/price/price_track_edit_page.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace goods_rows;

namespace {

const QString kCode = QStringLiteral("code");
const QString kName = QStringLiteral("name");
const QString kWhseName = QStringLiteral("whse_name");
const QString kWhseExName = QStringLiteral("whse_ex_name");
const QString kFocusOverlayEvent = QStringLiteral("setFocusDesktopGoodsList");

constexpr QRgb kGiftColor = 0xFF59B21E;
constexpr QRgb kExchangeColor = 0xFFF13D92;
constexpr int kMenuEntryHeight = 34;
constexpr int kPriceTrackWidth = 700;

// The text of a cell: a picked list item shows its name.
QString cellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(QStringLiteral("name")).toString();
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}


// Hands out shared ownership, so a dialog can hold the line even if it is deleted from the bill
// meanwhile. Null when no line has that id.
std::shared_ptr<CartGoods> lineOf(const BM &bm, qint64 autoId)
{
    for (const auto &line : bm.goodsList)
        if (line->autoId == autoId)
            return line;
    return nullptr;
}

// Uses the grid's own refresh when one is registered and falls back to a plain repaint otherwise.
void refreshGrid(FormGridController &ctrl)
{
    if (!ctrl.stateManager)
        return;
    if (const auto &refresh = ctrl.stateManager->gridState().refreshGrid())
        refresh();
    else
        ctrl.stateManager->notifyListeners();
}

// Both ids have to be 0. A typed new goods has no goods id either, but its line has an auto_id, so
// its row can be deleted.
bool isBlankRow(const DataRow &row)
{
    return rowInt(row, QStringLiteral("id")) == 0 && rowInt(row, QStringLiteral("auto_id")) == 0;
}

} // namespace

// --- keys ------------------------------------------------------------------------------------

QCoro::Task<bool> GoodsBillForm::onKeyPressGrid(DataKeyManagerEvent event, FormGridController &ctrl)
{
    // Releases only tell the grid which modifiers are down.
    if (event.isKeyUpEvent() || !ctrl.stateManager)
        co_return true;
    DataGridStateManager &grid = *ctrl.stateManager;
    // Without a current cell the name is empty and matches none of the columns tested below.
    const QString field = grid.cellState().currentColumnField().value_or(QString());
    switch (event.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (field == FormGridController::delField) {
            deleteGoodsLine(ctrl);
            co_return true;
        }
        if (field == kWhseName || field == kWhseExName)
            co_return co_await offerNewWarehouse(ctrl, field);
        co_return true;
    case Qt::Key_Insert:
        // A QCoro task starts at once and runs up to its first wait, so the call takes effect
        // although nobody awaits it.
        if (const DataRowPtr row = grid.cellState().currentRow())
            onSelectSn(ctrl, row); // not awaited
        co_return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // Without a visible list the arrows keep their usual meaning in the grid.
        if (!m_overlay || !m_overlay->isVisible())
            co_return true;
        // The keys go to the list before the cell's editor closes: the text typed stays a search
        // and is not taken for a goods of that name.
        QWidget *scope = m_overlay->findChild<QWidget *>(QStringLiteral("overlayKeys"));
        (scope ? scope : m_overlay.data())->setFocus(Qt::OtherFocusReason);
        grid.editingState().setEditing(false);
        // Both keys move the focus into the overlay, but only Down also publishes the event.
        if (event.key == Qt::Key_Down)
            StateNotify::inst().publish(kFocusOverlayEvent, QVariant());
        co_return false;
    }
    case Qt::Key_Escape:
        if (m_overlay) {
            // A later submit of the cell looks the goods up instead of taking the list's one match.
            m_overlayGoodsList.clear();
            closeOverlay();
        }
        co_return true;
    case Qt::Key_Delete: {
        const DataRowPtr row = grid.cellState().currentRow();
        // In other columns Delete is left to the grid and removes no row.
        if (row && grid.cellState().currentCell() && (field == kCode || field == kName))
            confirmDeleteRow(ctrl, row, field); // not awaited: the key is answered before the question
        co_return true;
    }
    default:
        co_return true;
    }
}

// Removes the whole goods line with all its SKU and batch rows, without asking. This differs from
// deleteBillRow, which takes away only what a single row stands for. Bills that are no draft and
// the entry row are left alone.
void GoodsBillForm::deleteGoodsLine(FormGridController &ctrl)
{
    if (!ctrl.stateManager || bm().status != 0)
        return;
    const DataRowPtr row = ctrl.stateManager->cellState().currentRow();
    if (!row)
        return;
    const qint64 autoId = rowInt(*row, QStringLiteral("auto_id"));
    if (autoId == 0)
        return;
    // Every row of the line goes with it: a row left behind would stand for no line of the bill.
    const std::vector<DataRowPtr> rows = ctrl.rows();
    std::vector<DataRowPtr> gone;
    int first = -1;
    // Collects the rows before the line is deleted and remembers where the first of them stood,
    // for placing the cursor later.
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rowInt(*rows[size_t(i)], QStringLiteral("auto_id")) != autoId)
            continue;
        if (first < 0)
            first = i;
        gone.push_back(rows[size_t(i)]);
    }
    bm().deleteCartGoodsFromAutoId(autoId);
    if (!gone.empty())
        ctrl.deleteRow(gone);
    refreshGridColumnHide(ctrl);
    footerProvider().refresh();
    const std::vector<DataRowPtr> left = ctrl.rows();
    // The cursor goes to the row that moved up into the gap. If rows 2 and 3 of five are gone, it
    // lands on index 2 of the three left; if rows 3 and 4 are gone, min(3, 2) gives the last row.
    // Staying in the delete column lets Enter delete the next line.
    if (!left.empty() && first >= 0)
        ctrl.setFocusCell(FormGridController::delField, left[size_t(std::min(first, int(left.size()) - 1))]);
    if (ctrl.stateManager)
        ctrl.stateManager->focusState().setKeepFocus(true);
}

// Asks, saves the warehouse, puts it on the goods line and fetches the stock there. Three waits
// lie in between, so the line is held by its ids and looked up again after them.
QCoro::Task<bool> GoodsBillForm::offerNewWarehouse(FormGridController &ctrl, QString field)
{
    const Alive alive = this->alive();
    if (!ctrl.stateManager)
        co_return false;
    const DataCell *cell = ctrl.stateManager->cellState().currentCell();
    const DataRowPtr row = ctrl.stateManager->cellState().currentRow();
    if (!cell || !row)
        co_return false;
    const CartGoods *goods = findCartGoods(*row);
    const GoodsSku *sku =
        goods ? bm().findSkuFromId(goods->autoId, rowInt(*row, QStringLiteral("sku_auto_id"))) : nullptr;
    // The text is copied out here, because cell and row are not touched again after the first
    // wait.
    const QString text = cellText(cell->value()).trimmed();
    if (!goods || !sku || text.isEmpty())
        co_return false;
    const bool second = field == kWhseExName;
    // The name is already that of the line's warehouse, so there is nothing to add and no question
    // is asked.
    if (text == (second ? goods->whseExName : goods->whseName))
        co_return true;
    const qint64 goodsAutoId = goods->autoId;
    const qint64 skuAutoId = sku->autoId;

    // The order matters: alive is tested only after the dialog has been answered, as the form may
    // close while it is open.
    if (!co_await showConfirmDialog(ttArgs(QStringLiteral("确认增加新仓库资料【%s】？"), {text})) || !alive)
        co_return true;
    const std::optional<WhseData> made = co_await WarehouseModel::saveWhseInfo(text);
    if (!alive || !made)
        co_return true;
    // The firm's list is reloaded from the server as well; until then the new one is in it.
    const bool listed = std::any_of(Firm::warehouseList.cbegin(), Firm::warehouseList.cend(),
                                    [&made](const WhseData &w) { return w.id && w.id == made->id; });
    // Adding it only when its id is missing avoids a second entry if the reloaded list has arrived
    // first.
    if (!listed)
        Firm::warehouseList.append(*made);

    GoodsSku *line = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!line || !line->goods)
        co_return true;
    {
        const BillEdit edit(&bm());
        (second ? line->goods->whseExId : line->goods->whseId) = made->id;
        (second ? line->goods->whseExName : line->goods->whseName) = made->name;
    }
    co_await line->goods->refreshStock(line);
    if (!alive)
        co_return true;
    // The stock fetch was another wait, so the pointer used for it is not trusted any more and the
    // ids are resolved once more.
    if (GoodsSku *again = bm().findSkuFromId(goodsAutoId, skuAutoId); again && again->goods)
        updateCartGoodsRow(ctrl, *again->goods);
    co_return true;
}

// The shared pointer keeps the row itself alive while the question is open, though the grid may
// drop it.
QCoro::Task<void> GoodsBillForm::confirmDeleteRow(FormGridController &ctrl, DataRowPtr row, QString field)
{
    const Alive alive = this->alive();
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前行？")));
    if (!alive || !yes || !ctrl.stateManager)
        co_return;
    // The row asked about, wherever it stands now; gone meanwhile, it is not looked for.
    const int index = indexOfRow(ctrl.rows(), row);
    if (index < 0)
        co_return;
    deleteBillRow(ctrl, row);
    const std::vector<DataRowPtr> left = ctrl.rows();
    // Nothing deleted (the entry row, a bill that is no draft): the cursor stays.
    if (left.empty() || indexOfRow(left, row) >= 0)
        co_return;
    // The row that took the deleted one's place gets the cursor, in the column where Delete was
    // pressed. After the last row was deleted, the new last row gets it.
    ctrl.setFocusCell(field, left[size_t(std::min(index, int(left.size()) - 1))]);
}

// --- opening a row ---------------------------------------------------------------------------

QCoro::Task<void> GoodsBillForm::onOpenRow(DataRowPtr row, DataColumnPtr column, FormGridController &ctrl)
{
    const Alive alive = this->alive();
    if (!row || !column)
        co_return;
    // The entry row and typed new goods have nothing to open.
    const qint64 goodsId = rowInt(*row, QStringLiteral("id"));
    if (goodsId == 0)
        co_return;
    const QString field = column->field;

    if (field == QLatin1String("stock_qty")) {
        if (const qint64 whseId = rowInt(*row, QStringLiteral("whse_id")); whseId != 0) {
            openStockTab(goodsId, whseId);
            co_return;
        }
    }
    if (field == QLatin1String("sku_arrive_qty") && bm().id > 0 &&
        rowNumber(*row, QStringLiteral("sku_arrive_qty")) > 0) {
        co_await openArrivalBills(goodsId);
        co_return;
    }
    if (bm().status != 0)
        co_return;

    CartGoods *goods = findCartGoods(*row);
    const bool skuColumn = field == QLatin1String("color_name") || field == QLatin1String("size_name") ||
                           field == QLatin1String("spec_name");
    // Goods kept by colour and size open a selection for the whole goods. For other goods a double
    // choice is not needed, and one level is picked for this row alone.
    if (goods && goods->isDressGoods() && skuColumn) {
        co_await selectGoodsSku(ctrl, row, goodsId);
        co_return;
    }
    if (skuColumn) {
        if (goods) {
            // The numbers are the level keys of the SKU line: 2 colour, 1 size, 0 package.
            const int type = field == QLatin1String("color_name") ? 2 : field == QLatin1String("size_name") ? 1 : 0;
            co_await selectSingleSkuType(goods->autoId, type, row, ctrl);
        }
        co_return;
    }
    if (field == QLatin1String("batch_code") || field == QLatin1String("prod_date") ||
        field == QLatin1String("exp_date")) {
        const GoodsSku *sku =
            goods ? bm().findSkuFromId(goods->autoId, rowInt(*row, QStringLiteral("sku_auto_id"))) : nullptr;
        if (!goods || !sku)
            co_return;
        // The ids are copied before the batch dialog, which may change or remove the SKU line they
        // belong to.
        const qint64 goodsAutoId = goods->autoId;
        const qint64 skuAutoId = sku->autoId;
        const std::optional<QString> format = column->type ? column->type->format() : std::nullopt;
        co_await onSelectBatch(goodsAutoId, skuAutoId, row, format);
        if (!alive)
            co_return;
        bm().refreshTotal();
        footerProvider().refresh();
        // The SKU line is looked up again, and if it is gone no rows are updated. The sums and
        // footer above are renewed either way.
        if (const GoodsSku *again = bm().findSkuFromId(goodsAutoId, skuAutoId))
            updateSkuRows(ctrl, *again);
        if (ctrl.stateManager)
            ctrl.stateManager->keyboardState().setCurrentCellByDirection(DataMoveDirection::Right);
        co_return;
    }
    if (field == QLatin1String("sku_sn_list")) {
        // Serial numbers are opened only for goods that carry them.
        if (rowFlag(*row, QStringLiteral("sn_state")))
            co_await onSelectSn(ctrl, row);
        co_return;
    }
    if (field == QLatin1String("dual_name")) {
        TipsDialogArgs tips;
        tips.content =
            ttArgs(QStringLiteral("副单位名称不能直接输入，当前货品的基本单位是【%s】，你可以去单位规格模块修改或添加"
                                  "主副单位类型单位，并且货品选择这个单位，然后此处就可以自动带入副单位名称，"
                                  "其实副单位名称留空也可以。"),
                   {goods ? goods->unitName : QString()});
        co_await showTipsDialog(std::move(tips));
    }
}

// Opens the list for one level of one SKU line. The result arrives through onSelected, which
// writes it into the bill and redraws the rows.
QCoro::Task<void> GoodsBillForm::selectSingleSkuType(qint64 goodsAutoId, int type, DataRowPtr row,
                                                     FormGridController &ctrl)
{
    std::shared_ptr<CartGoods> line = lineOf(bm(), goodsAutoId);
    if (!line || !row)
        co_return;
    // A colour choice needs colours: either the list on the line or its count must be above 0.
    // Sizes follow the same rule, and packages are not tested.
    if (type == 2 && std::max<qint64>(line->colorList.size(), line->colorCount) == 0)
        co_return;
    if (type == 1 && std::max<qint64>(line->sizeList.size(), line->sizeCount) == 0)
        co_return;
    // A stock take counts goods of several packages in the default package only.
    if (bm().typeId == 10 && line->unitType == 3)
        co_return;

    const qint64 skuAutoId = rowInt(*row, QStringLiteral("sku_auto_id"));
    const QPointer<GoodsBillForm> self(this);
    FormGridController *grid = &ctrl;
    BillSelectSkuForm::Params params;
    params.bm = &bm();
    params.goods = line;
    params.row = row;
    params.selectType = type;
    // The callback holds ids and a guarded form pointer, not the line or the row. It may run after
    // the form has closed or the line has gone, and then it does nothing.
    params.onSelected = [self, grid, goodsAutoId, skuAutoId](const FormGoodsItem &item) {
        if (!self)
            return;
        BM &bill = self->bm();
        GoodsSku *sku = bill.findSkuFromId(goodsAutoId, skuAutoId);
        if (!sku || !sku->goods)
            return;
        const CartGoods &goods = *sku->goods;
        // The head takes the line's warehouse when it has none, or no line uses its own any more.
        const WhseData &head = bill.warehouse();
        // Compares the head with all lines of the bill. A head without an id is not in use, so the
        // next test replaces it.
        const bool headUsed =
            head.id && std::any_of(bill.goodsList.cbegin(), bill.goodsList.cend(),
                                   [&head](const std::shared_ptr<CartGoods> &g) { return g->whseId == head.id; });
        if (!head.id || *head.id == 0 || !headUsed) {
            WhseData whse;
            whse.id = goods.whseId;
            whse.name = goods.whseName;
            bill.setHeadWarehouse(whse, false);
            self->headProvider().notifyListeners();
        }
        {
            const BillEdit edit(&bill);
            // Both maps are replaced as a whole, so ids and names of the levels stay in step with
            // each other.
            sku->skuIds = item.idMap();
            sku->skuNames = item.nameMap();
            sku->stockQty = item.stockQty;
            sku->stockDualQty = item.stockDualQty;
            if (bill.typeId == 10) {
                // On a stock take the difference follows the new stock figure: 8 counted against a
                // stock of 10 gives -2.
                sku->diffQty = sku->qty - sku->stockQty;
                sku->diffDualQty = sku->dualQty - sku->stockDualQty;
            }
            sku->unitRate = item.unitRate;
            sku->price = item.price;
            // A gift keeps its deal price of 0.
            sku->cartPrice = sku->cartState == 1 ? 0 : item.price;
            sku->billCostPrice = item.costPrice;
        }
        // The sums are renewed before rows and footer, which show them.
        bill.refreshTotal();
        self->updateSkuRows(*grid, *sku);
        refreshGrid(*grid);
        self->footerProvider().refresh();
    };
    // Params has its own share of the line, so the local one is given up before the long wait.
    line.reset();
    co_await BillSelectSkuForm::open(std::move(params));
}

void GoodsBillForm::openStockTab(qint64 goodsId, qint64 whseId)
{
    // The tab opens only where the user's modules allow it; a refused form is deleted.
    StockQueryInfoForm::openTab({goodsId, whseId});
}

QCoro::Task<void> GoodsBillForm::openArrivalBills(qint64 goodsId)
{
    // A bill that was never saved has no executed bills. onOpenRow tests this before calling, but
    // the menu entry does not.
    if (bm().id <= 0)
        co_return;
    const Alive alive = this->alive();
    // An order's executed bills: purchases of a purchase order, sales of a sales order.
    const qint64 openType = bm().typeId == 3 ? 1 : 4;
    const std::optional<qint64> billId = co_await bm().selectOrderExecBill(goodsId);
    if (!alive || !billId)
        co_return;
    GoBillFormArgs args;
    args.billId = *billId;
    FormRoutes::inst().goBillForm(openType, std::move(args));
}

QCoro::Task<void> GoodsBillForm::showPriceTrack(qint64 goodsId)
{
    // A copy, so that prices, tip and page belong to the same partner even if the bill's customer
    // is changed while the prices load.
    const TpData tp = bm().customer;
    if (!tp.id || *tp.id == 0) {
        Toast::show(tt(QStringLiteral("没有选择客户或供应商，无法查看跟踪价")));
        co_return;
    }
    const Alive alive = this->alive();
    const QList<PriceTrackDetailData> found = co_await PriceTrackModel::loadDetailData(goodsId, 1, 1, tp);
    if (!alive)
        co_return;
    // Without any earlier price there is no page to show, only a tip naming the partner.
    if (found.isEmpty()) {
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("此商品没有销售给%s的历史价格数据！"), {tp.name.value_or(QString())});
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    PriceTrackEditPage::Args args;
    args.trackData = found.first();
    args.tpData = tp;
    args.goodsId = goodsId;
    args.canOpenBill = true;
    ScaffoldDialogArgs dialog;
    dialog.title = tt(QStringLiteral("价格跟踪"));
    dialog.width = kPriceTrackWidth;
    co_await showScaffoldDialog(new PriceTrackEditPage(args), std::move(dialog));
}

// --- fill-down -------------------------------------------------------------------------------

void GoodsBillForm::copyColsData(DataRowPtr row, const QString &field, FormGridController &ctrl)
{
    if (!row)
        return;
    // Coming back to the anchor itself does nothing, which also stops the call that results from
    // reopening the editor below.
    if (row == m_copyFromRow && field == m_copyFromField)
        return;
    // An anchor in another column fills nothing and stays.
    if (m_copyFromRow && m_copyFromField != field)
        return;
    if (m_copyFromRow) {
        const std::vector<DataRowPtr> rows = ctrl.rows();
        const int from = indexOfRow(rows, m_copyFromRow);
        const int to = indexOfRow(rows, row);
        const DataColumnPtr column = columnOf(ctrl, field);
        const DataCell *anchor = m_copyFromRow->cell(field);
        // An anchor whose row has left the grid fills nothing: the clicked cell becomes the anchor.
        if (from >= 0 && to >= 0 && column && anchor) {
            // Copied before the loop, since each filled cell is submitted and a submit may rewrite
            // cells, the anchor's included.
            const QVariant value = anchor->value();
            if (to < from) {
                // Both directions leave out the anchor and include the clicked row: from 2 to 5
                // fills 3, 4 and 5, and from 5 to 2 fills 4, 3 and 2.
                for (int i = from - 1; i >= to; --i)
                    updateTmpCell(ctrl, column, rows[size_t(i)], value);
            } else {
                for (int i = from + 1; i <= to; ++i)
                    updateTmpCell(ctrl, column, rows[size_t(i)], value);
            }
            refreshGrid(ctrl);
            // The clicked cell's editor opened on the value it had before: it opens again on the
            // filled one (its own focus comes back here and finds the anchor on this cell).
            DataGridStateManager *grid = ctrl.stateManager;
            // Set before the editor is reopened. With the old anchor still in place, the focus
            // coming back would start the same fill again.
            m_copyFromRow = row;
            m_copyFromField = field;
            if (grid && grid->editingState().isEditing() && grid->cellState().currentRow() == row &&
                grid->cellState().currentColumnField() == field) {
                grid->editingState().setEditing(false);
                grid->editingState().setEditing(true);
            }
            return;
        }
    }
    m_copyFromRow = row;
    m_copyFromField = field;
}

// Fills one cell as if the value had been typed, then brings the row's computed columns up to date
// and submits those that changed.
void GoodsBillForm::updateTmpCell(FormGridController &ctrl, const DataColumnPtr &column, const DataRowPtr &row,
                                  const QVariant &value)
{
    DataCell *cell = row ? row->cell(column->field) : nullptr;
    if (!cell)
        return;
    // The value must be in the cell before the submit, because onCellSubmit reads most fields from
    // the cell and not from its argument.
    cell->setValue(value);
    // Each filled cell passes the rules of a typed one (the entry row empties it, a gift keeps
    // its deal price); what it awaits is not waited for.
    onCellSubmit(ctrl, column, row, cell, value);
    // Loops over a copy of the column list, so a submit that changes the grid's columns cannot
    // disturb the loop.
    for (const DataColumnPtr &calc : std::vector<DataColumnPtr>(*ctrl.columns)) {
        if (!calc || calc->calcList.isEmpty() || !row->cell(calc->field))
            continue;
        const QString result = ctrl.getCalcColumnValue(*calc, *row);
        // Both sides are compared as text, the form in which the result is computed. An unchanged
        // result is not submitted again.
        if (row->cell(calc->field)->value().toString() == result)
            continue;
        ctrl.updateRow(QVariantMap{{calc->field, result}}, row);
        // The value passed is that of the filled column. The branch for computed columns ignores
        // it and reads the result just written to the row.
        if (DataCell *computed = row->cell(calc->field))
            onCellSubmit(ctrl, calc, row, computed, value);
    }
}

// --- the right-click menu ----------------------------------------------------------------------

QList<QWidget *> GoodsBillForm::rightClickMenus(const DataRowPtr &row, FormGridController &ctrl)
{
    QList<QWidget *> items;
    if (!row)
        return items;
    const qint64 goodsId = rowInt(*row, QStringLiteral("id"));
    const qint64 whseId = rowInt(*row, QStringLiteral("whse_id"));
    const qint64 state = rowInt(*row, QStringLiteral("sku_cart_state"));
    const qint64 type = bm().typeId;
    const bool draft = bm().status == 0;
    const QPointer<GoodsBillForm> self(this);
    FormGridController *grid = &ctrl;

    // Each entry closes the menu first, then acts if the form is still there.
    const auto entry = [&](const QString &text, const QColor &color, const char *name,
                           std::function<void(GoodsBillForm &)> action) {
        items.append(grid->formMenuEntry(text, QString::fromLatin1(name),
                                         [self, action = std::move(action)] {
                                             // The menu can outlast the form, and a click then
                                             // does nothing.
                                             if (self)
                                                 action(*self);
                                         },
                                         color, kMenuEntryHeight));
    };
    const QColor text = currentTheme().components.textColor;

    entry(tt(QStringLiteral("货品详情")), text, "goodsInfoEntry", [goodsId, row](GoodsBillForm &) {
        // The entry is also shown for rows without a goods id, but a click has no page to open
        // there.
        if (goodsId == 0)
            return;
        const ToOptions options{.barrierDismissible = true};
        if (rowInt(*row, QStringLiteral("type")) == 1)
            Routes::inst().to<ServiceGoodsInfoPage>({goodsId}, options); // not awaited
        else
            Routes::inst().to<GoodsInfoPage>({goodsId}, options); // not awaited
    });
    entry(tt(QStringLiteral("库存详情")), text, "stockInfoEntry", [goodsId, whseId](GoodsBillForm &form) {
        if (goodsId != 0 && whseId != 0)
            form.openStockTab(goodsId, whseId);
    });
    // Types 3 and 6 are the orders, and the entry appears only once something has arrived.
    if ((type == 3 || type == 6) && goodsId != 0 && rowNumber(*row, QStringLiteral("sku_arrive_qty")) != 0)
        entry(tt(QStringLiteral("到货详情")), text, "arrivalEntry",
              [goodsId](GoodsBillForm &form) { form.openArrivalBills(goodsId); }); // not awaited
    entry(tt(QStringLiteral("价格跟踪")), text, "priceTrackEntry", [goodsId](GoodsBillForm &form) {
        if (goodsId != 0)
            form.showPriceTrack(goodsId); // not awaited
    });
    // State 0 is a normal line, 1 a gift and 2 an exchange-in. Each of the two entries is hidden
    // in the other's state, so a line returns to normal before it can become the other.
    if (draft && state != 2)
        entry(state == 1 ? tt(QStringLiteral("取消赠送")) : tt(QStringLiteral("赠送")), QColor::fromRgba(kGiftColor),
              "giftEntry", [grid, row](GoodsBillForm &form) { form.toggleGift(*grid, row); });
    if (draft && type == 4 && state != 1)
        entry(state == 2 ? tt(QStringLiteral("取消换入")) : tt(QStringLiteral("退换入库")),
              QColor::fromRgba(kExchangeColor), "exchangeEntry",
              [grid, row](GoodsBillForm &form) { form.toggleExchangeIn(*grid, row); });
    return items;
}

// The common frame of the menu's changes: checks first, then the change inside a BillEdit, then
// sums, rows and footer. False means that nothing was touched. idKey names the id that must not be
// 0: with auto_id typed new goods are accepted, with id they are not.
bool GoodsBillForm::changeRowSku(FormGridController &ctrl, const DataRowPtr &row, const QString &idKey,
                                 const std::function<void(GoodsSku &)> &change)
{
    // Bill and row are tested again, because either may have changed between opening the menu and
    // clicking.
    if (!row || bm().status != 0 || rowInt(*row, idKey) == 0 || indexOfRow(ctrl.rows(), row) < 0)
        return false;
    CartGoods *goods = findCartGoods(*row);
    GoodsSku *sku = goods ? goods->findSkuFromAutoId(rowInt(*row, QStringLiteral("sku_auto_id"))) : nullptr;
    if (!sku)
        return false;
    {
        const BillEdit edit(&bm());
        change(*sku);
    }
    bm().refreshTotal();
    updateSkuRows(ctrl, *sku);
    refreshGrid(ctrl);
    footerProvider().refresh();
    return true;
}

void GoodsBillForm::toggleGift(FormGridController &ctrl, const DataRowPtr &row)
{
    // The list price is left alone while the line is a gift, and the way back takes the deal price
    // from it: with a price of 10 the deal price goes from 10 to 0 and back to 10.
    changeRowSku(ctrl, row, QStringLiteral("auto_id"), [](GoodsSku &sku) {
        if (sku.cartState != 0) {
            sku.setCartState(0);
            sku.cartPrice = sku.price;
        } else {
            sku.setCartState(1);
            sku.cartPrice = 0;
        }
    });
}

void GoodsBillForm::toggleExchangeIn(FormGridController &ctrl, const DataRowPtr &row)
{
    const bool changed = changeRowSku(ctrl, row, QStringLiteral("id"), [](GoodsSku &sku) {
        // Exchange-in quantities are kept negative, back to normal positive.
        const bool toNormal = sku.cartState != 0;
        // The absolute value is taken first, so the sign depends on the target state only: 5 and
        // -5 both become -5 on the way in and 5 on the way back.
        const auto turn = [toNormal](double qty) { return toNormal ? std::abs(qty) : -std::abs(qty); };
        sku.setCartState(toNormal ? 0 : 2);
        // Where there are batches, the quantity is turned on each of them; otherwise it is turned
        // on the SKU line, together with the dual quantity.
        if (!sku.batchs.isEmpty()) {
            for (const auto &batch : sku.batchs)
                batch->setQty(turn(batch->qty));
        } else {
            sku.setQty(turn(sku.qty));
            sku.setDualQty(turn(sku.dualQty));
        }
    });
    // The grid's state is reset only after a real change, so a refused click leaves the cursor
    // alone.
    if (changed && ctrl.stateManager)
        ctrl.stateManager->gridState().resetCurrentState();
}

// --- deleting rows ---------------------------------------------------------------------------

void GoodsBillForm::deleteBillRow(FormGridController &ctrl, const DataRowPtr &row)
{
    if (!row || !ctrl.stateManager || !ctrl.stateManager->cellState().currentCell())
        return;
    if (isBlankRow(*row) || bm().status != 0 || indexOfRow(ctrl.rows(), row) < 0)
        return;
    // The ids are read first, since the SKU line has to be looked up again after the deletion.
    const qint64 autoId = rowInt(*row, QStringLiteral("auto_id"));
    const qint64 skuAutoId = rowInt(*row, QStringLiteral("sku_auto_id"));
    GoodsSku *sku = bm().findSkuFromId(autoId, skuAutoId);
    if (!sku) {
        bm().deleteCartGoodsFromAutoId(autoId);
    } else if (const std::optional<qint64> batchId = rowOptionalInt(*row, QStringLiteral("batch_id"))) {
        // The SKU line goes with its last batch, and the goods line with its last SKU line.
        sku->removeBatchById(*batchId);
    } else if (sku->goods) {
        sku->goods->deleteSku(sku);
    }
    // Only this row leaves the grid. Rows of other batches or SKU lines of the same goods stay.
    ctrl.deleteRow({row});
    refreshGridColumnHide(ctrl);
    // Runs after the model has changed and before the footer is refreshed, so the footer shows the
    // sums without the deleted row.
    bm().refreshTotal();
    // The batches left show the SKU line's figures again.
    if (const GoodsSku *left = bm().findSkuFromId(autoId, skuAutoId))
        updateSkuRows(ctrl, *left);
    footerProvider().refresh();
}
