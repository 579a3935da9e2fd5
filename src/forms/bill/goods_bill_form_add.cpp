/*
 * Puts goods onto a bill and shows them as grid rows, whether they come from the search overlay,
 * are typed as new, or are picked in the SKU, batch, serial-number and multi-select windows.
 * addSelectGoods is the main path: it hands new goods to insertNewGoods and goods of several SKUs
 * to selectGoodsSku, and asks onSelectBatch where the bill type calls for a batch. Auto ids tie a
 * row to its line, its SKU line and its batch. m_skuIdMap and m_skuNameMap hold the SKU key used
 * last and are shared by these methods, so their content must not be relied on after a co_await.
 */
#include "forms/bill/goods_bill_form.h"

#include "forms/bill/goods/bill_select_batch_form.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods/bill_select_sku_form.h"
#include "forms/bill/goods/multi_select_goods_form.h"
#include "forms/bill/goods_bill_rows.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/goods_info_model.h"
#include "model/stock_model.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/toast/toast.h"

#include <algorithm>

using namespace goods_rows;

namespace {

// A row's values as the grid's cells hold them.
QVariantMap rowValues(const Json &record)
{
    QVariantMap values;
    // A record that is no object gives an empty map, so an update made with it carries no values.
    if (!record.is_object())
        return values;
    for (auto it = record.begin(); it != record.end(); ++it)
        values.insert(QString::fromStdString(it.key()), jsonVariant(it.value()));
    return values;
}

// The entry row under a draft's lines: a goods line and SKU line that belong to no bill line.
Json blankRow(BM &bm, bool expand)
{
    // The line and its SKU line live only for this call and are never added to the bill. Goods id
    // 0 is one of the two zeros isBlankRow looks for.
    CartGoods goods(&bm, 0);
    goods.id = 0;
    goods.expand = expand;
    const GoodsSku sku(&goods, 0);
    return goods.buildRowData(sku);
}

// Finds a line again after a co_await; nullptr means it has left the bill. The shared pointer
// keeps the object alive for the caller even if the line is deleted meanwhile, so holding one does
// not prove that the line is still on the bill.
std::shared_ptr<CartGoods> lineOf(const BM &bm, qint64 autoId)
{
    for (const auto &line : bm.goodsList) {
        if (line->autoId == autoId)
            return line;
    }
    return nullptr;
}

// Both ids must be 0. A typed new goods also has goods id 0, but insertNewGoods writes its line's
// auto id into the row, so it does not pass for the entry row.
bool isBlankRow(const DataRow &row)
{
    return rowInt(row, QStringLiteral("auto_id")) == 0 && rowInt(row, QStringLiteral("id")) == 0;
}

// Where goods that do not belong to a row's own line go: above the entry row, else at the end.
int entryRowIndex(const std::vector<DataRowPtr> &rows)
{
    // Searched from the bottom, so the lowest blank row wins. With four rows and the last one
    // blank the answer is 3; with no blank row it is 4, which is right for inserting at the end
    // but no valid index, so callers that read the row compare it with the size first.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (isBlankRow(*rows[size_t(i)]))
            return i;
    }
    return int(rows.size());
}

// A cell the user can type a value into: a picture or read-only cell would take the keys typed
// after a goods is picked and lose them.
bool takesTypedValue(const DataColumnPtr &column)
{
    return column && !column->hide && !column->readOnly && column->enableEditingMode &&
           column->type->kind() != DataColumnKind::Image;
}

// The row at index becomes current on its name cell; the cursor then steps right to the first
// cell that takes a typed value and its editor opens, so the user goes on typing there.
void editAfterName(FormGridController &ctrl, int index)
{
    const std::vector<DataRowPtr> rows = ctrl.rows();
    if (!ctrl.stateManager || index < 0 || index >= int(rows.size()))
        return;
    ctrl.setFocusCell(QStringLiteral("name"), rows[size_t(index)]);
    DataGridStateManager &grid = *ctrl.stateManager;
    CellState &cells = grid.cellState();
    const std::optional<DataGridCellPosition> start = cells.currentCellPosition();
    if (!start)
        return;
    // The loop remembers the column it stands on, because a move that changes nothing is the only
    // sign of the right edge. With the name in column 3, a picture in 4 and a quantity in 5, the
    // cursor passes 4 and opens the editor in 5.
    std::optional<int> at = start->columnIdx;
    while (true) {
        grid.keyboardState().moveCurrentCell(DataMoveDirection::Right);
        const std::optional<DataGridCellPosition> now = cells.currentCellPosition();
        if (!now || now->columnIdx == at)
            break;
        at = now->columnIdx;
        if (takesTypedValue(cells.currentColumn())) {
            grid.editingState().setEditing(true);
            return;
        }
    }
    // Nothing right of the name takes a value: the cursor stays where it was.
    ctrl.setFocusCell(QStringLiteral("name"), rows[size_t(index)]);
}

// A SKU line added by the multi-select form goes just above the entry row; the grid shows it and
// the cursor rests on the entry row's number, ready for the next goods.
void insertAboveEntryRow(FormGridController &ctrl, const Json &record)
{
    // Relies on the entry row being the last row. With four rows the record goes in at index 3 and
    // the entry row moves to 4; an empty grid gives index 0 instead of -1.
    const std::vector<DataRowPtr> before = ctrl.rows();
    const int at = std::max(0, int(before.size()) - 1);
    ctrl.insertRows({record}, at);
    if (!ctrl.stateManager)
        return;
    ctrl.stateManager->scrollState().moveScrollByRow(DataMoveDirection::Down, at);
    const std::vector<DataRowPtr> after = ctrl.rows();
    if (!after.empty())
        ctrl.setFocusCell(FormGridController::rowNumberField, after.back());
}

// Takes every row of one goods line out of the grid, across its SKU lines and batches, and leaves
// the bill alone. The rows are collected first and deleted in one call, so the list is not changed
// while it is walked. An auto id of 0 would match the entry row too.
void removeLineRows(FormGridController &ctrl, qint64 autoId)
{
    std::vector<DataRowPtr> gone;
    for (const DataRowPtr &row : ctrl.rows()) {
        if (rowInt(*row, QStringLiteral("auto_id")) == autoId)
            gone.push_back(row);
    }
    if (!gone.empty())
        ctrl.deleteRow(gone);
}

} // namespace

// Reads the model only and leaves the grid alone. A SKU line with three batches gives three
// records in batch order; one detached from its goods line gives none.
QList<Json> GoodsBillForm::buildSkuRowList(const GoodsSku &sku) const
{
    QList<Json> rows;
    if (!sku.goods)
        return rows;
    if (sku.batchs.isEmpty()) {
        rows << sku.goods->buildRowData(sku);
        return rows;
    }
    for (const auto &batch : sku.batchs)
        rows << sku.goods->buildRowData(sku, batch.get());
    return rows;
}

// The given row itself becomes the new line's row, so a fresh entry row has to be appended at the
// end. No SKU line is made here: the spec name goes into the row only, and the cursor is left in
// that cell with its editor open.
void GoodsBillForm::insertNewGoods(const QString &code, FormGridController &ctrl, const QString &name, DataRowPtr row,
                                   const QString &specName, const QString &unitName)
{
    if (!row)
        return;
    const bool expand = isExpandCtrl(ctrl);
    BM &bill = bm();
    auto line = std::make_shared<CartGoods>(&bill);
    line->id = 0;
    line->name = name;
    line->code = code;
    line->unitName = unitName;
    // Goods entered one after the other stay in the warehouses of the bill's last line, whichever
    // grid that line belongs to. The bill's own warehouses serve only for the first line; the
    // check also keeps last() off an empty list.
    if (!bill.goodsList.isEmpty()) {
        const CartGoods &last = *bill.goodsList.last();
        line->whseId = last.whseId;
        line->whseName = last.whseName;
        line->whseExId = last.whseExId;
        line->whseExName = last.whseExName;
    } else {
        line->whseId = bill.warehouse().id;
        line->whseName = bill.warehouse().name;
        line->whseExId = bill.warehouseEx().id;
        line->whseExName = bill.warehouseEx().name;
    }
    line->levelId = bill.tpLevelId();
    line->newGoods = true;
    line->defaultSpecId = 0;
    line->expand = expand;
    line->batchState = false;
    line->expState = false;
    line->snState = false;
    // The line joins the bill before the row is written, since the row carries its auto id and
    // findCartGoods finds the line only through a match in the bill.
    bill.addCartGoods(line);

    ctrl.updateRow(QVariantMap{{QStringLiteral("new_goods"), true},
                               {QStringLiteral("auto_id"), line->autoId},
                               {QStringLiteral("code"), code},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("unit_name"), unitName},
                               {QStringLiteral("spec_name"), specName},
                               {QStringLiteral("whse_name"), line->whseName},
                               {QStringLiteral("whse_ex_name"), line->whseExName},
                               {QStringLiteral("batch_state"), false},
                               {QStringLiteral("exp_state"), false},
                               {QStringLiteral("sn_state"), false}},
                   row);
    ctrl.setFocusCell(QStringLiteral("spec_name"), row);
    if (ctrl.stateManager)
        ctrl.stateManager->editingState().setEditing(true);
    ctrl.appendRows({blankRow(bill, expand)});
}

// Besides finding the line it overwrites the current SKU key with the row's ids and names (0 spec,
// 1 size, 2 colour); when no line matches, the old key stays. The pointer belongs to the bill and
// must not be kept across a co_await.
CartGoods *GoodsBillForm::findCartGoods(const DataRow &row)
{
    const qint64 autoId = rowInt(row, QStringLiteral("auto_id"));
    for (const auto &line : bm().goodsList) {
        if (line->autoId != autoId)
            continue;
        m_skuIdMap = SkuKey{{0, rowInt(row, QStringLiteral("spec_id"))},
                            {1, rowInt(row, QStringLiteral("size_id"))},
                            {2, rowInt(row, QStringLiteral("color_id"))}};
        m_skuNameMap = SkuNames{{0, rowText(row, QStringLiteral("spec_name"))},
                                {1, rowText(row, QStringLiteral("size_name"))},
                                {2, rowText(row, QStringLiteral("color_name"))}};
        return line.get();
    }
    return nullptr;
}

// Without a batch id the first row of the SKU line is returned, even when it has several batch
// rows. With one, only the row showing exactly that batch counts.
DataRowPtr GoodsBillForm::findSkuRow(FormGridController &ctrl, const GoodsSku &sku, std::optional<qint64> batchId)
{
    if (!sku.goods)
        return nullptr;
    const qint64 goodsAutoId = sku.goods->autoId;
    const QString batchField = QStringLiteral("batch_id");
    for (const DataRowPtr &row : ctrl.rows()) {
        if (rowInt(*row, QStringLiteral("auto_id")) != goodsAutoId ||
            rowInt(*row, QStringLiteral("sku_auto_id")) != sku.autoId)
            continue;
        if (batchId) {
            // Empty cells are ruled out before the comparison, because toLongLong() turns an
            // invalid or null value into 0, which would then match a batch id of 0.
            const DataCell *cell = cellOf(*row, batchField);
            if (!cell || !cell->value().isValid() || cell->value().isNull() || cell->value().toLongLong() != *batchId)
                continue;
        }
        return row;
    }
    return nullptr;
}

void GoodsBillForm::updateSkuRows(FormGridController &ctrl, const GoodsSku &sku)
{
    if (!sku.goods)
        return;
    // A row missing from the grid stands for the one being edited: the current row takes the data.
    if (sku.batchs.isEmpty()) {
        ctrl.updateRow(rowValues(sku.goods->buildRowData(sku)), findSkuRow(ctrl, sku));
        return;
    }
    // Each batch looks for its own row by batch id. Rows are only rewritten here, not inserted or
    // removed, so a change in the number of batches needs its rows added or deleted elsewhere.
    for (const auto &batch : sku.batchs)
        ctrl.updateRow(rowValues(sku.goods->buildRowData(sku, batch.get())), findSkuRow(ctrl, sku, batch->id));
}

// Works in stages: settle the target row, close the overlay, choose the way for this kind of
// goods, put the line and SKU line into the bill, ask for a batch if needed, then write the row.
// Lines and SKU lines are looked up again after the awaits, and the alive token is tested before
// the form is touched.
QCoro::Task<void> GoodsBillForm::addSelectGoods(FormGridController &ctrl, BillGoodsData goods)
{
    const Alive alive = this->alive();
    if (!checkPartner() || !ctrl.stateManager)
        co_return;
    const bool expand = isExpandCtrl(ctrl);
    DataGridStateManager &grid = *ctrl.stateManager;
    std::vector<DataRowPtr> listed = ctrl.rows();
    // The current row counts only while the grid still lists it; otherwise the last row takes its
    // place, and an empty grid ends the call.
    DataRowPtr target = grid.cellState().currentRow();
    if (indexOfRow(listed, target) < 0)
        target = listed.empty() ? nullptr : listed.back();
    if (!target)
        co_return;

    // The search text typed into the row is wiped, and this has to follow the choice of the
    // target, because the current cell is cleared next. If the row turns out to belong to another
    // goods, its code and name are written back further down.
    ctrl.updateRow(QVariantMap{{QStringLiteral("code"), QString()}, {QStringLiteral("name"), QString()}}, target);
    grid.cellState().clearCurrentCell();
    grid.editingState().setEditing(false);
    m_overlayGoodsList.clear();
    closeOverlay();

    if (goods.isNewGoods) {
        insertNewGoods(goods.code, ctrl, goods.name, target, goods.defaultSpecName, goods.unitName.value_or(QString()));
        co_return;
    }

    const qint64 goodsId = goods.id.optional().value_or(0);
    // Chosen goods come back first in the overlay's "recent" list, each goods once.
    m_searchGoodsList.removeIf([goodsId](const BillGoodsData &g) { return g.id.optional().value_or(0) == goodsId; });
    m_searchGoodsList.prepend(goods);
    while (m_searchGoodsList.size() > 50)
        m_searchGoodsList.removeLast();

    // A goods chosen on a row of another goods' line becomes a line of its own above the entry row;
    // the row keeps its goods.
    qint64 rowAutoId = rowInt(*target, QStringLiteral("auto_id"));
    if (rowAutoId != 0) {
        const std::shared_ptr<CartGoods> own = lineOf(bm(), rowAutoId);
        // A row keeps its line only if the line exists, belongs to this grid and has the same
        // goods. Example: choosing goods 200 on a row holding goods 100 writes the data of 100
        // back into that row, makes the entry row the target and sets rowAutoId to 0, which stands
        // for a new row from here on.
        if (!own || own->expand != expand || own->id.value_or(0) != goodsId) {
            if (own) {
                if (GoodsSku *sku = bm().findSkuFromId(rowAutoId, rowInt(*target, QStringLiteral("sku_auto_id")))) {
                    const DataCell *batchCell = cellOf(*target, QStringLiteral("batch_id"));
                    const GoodsBatch *batch = batchCell && batchCell->value().isValid()
                                                  ? sku->findBatchFromId(batchCell->value().toLongLong())
                                                  : nullptr;
                    ctrl.updateRow(rowValues(own->buildRowData(*sku, batch)), target);
                }
            }
            const int entry = entryRowIndex(listed);
            target = entry < int(listed.size()) ? listed[size_t(entry)] : nullptr;
            rowAutoId = 0;
        }
    }

    // A single colour or size is enough to need the picker, while specs count only from two up. A
    // goods with one spec and three colours goes there; one with one spec and neither colours nor
    // sizes is added directly below.
    if (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0) {
        // Runs on its own; without an entry row the new line's rows go at the end.
        selectGoodsSku(ctrl, target ? target : ctrl.buildEmptyRow({}), goodsId);
        co_return;
    }

    std::shared_ptr<CartGoods> found = co_await bm().findAddGoods(expand, rowAutoId, goodsId);
    if (!alive || !found)
        co_return;
    // Only the auto ids are carried over the awaits that follow, since the user can delete the
    // line while a window is open.
    const qint64 lineAutoId = found->autoId;
    qint64 skuAutoId = 0;
    {
        // The inner block ends the edit object before the next co_await. The key needs only the
        // spec, because goods with colours or sizes have already gone to the picker.
        const BillEdit edit(&bm());
        m_skuIdMap = SkuKey{{0, goods.defaultSpecId.optional().value_or(0)}};
        m_skuNameMap = SkuNames{{0, goods.defaultSpecName}};
        GoodsSku *sku = found->findAddSku(m_skuIdMap, m_skuNameMap);
        if (!sku)
            co_return;
        skuAutoId = sku->autoId;
        // Type 12 starts with the quantity in stock, so 40 in stock gives 40. Type 10, the stock
        // take, starts at 0. Other types keep the quantity findAddSku left.
        if (bm().typeId == 12)
            sku->setQty(sku->stockQty);
        else if (bm().typeId == 10)
            sku->setQty(0);
    }

    std::optional<qint64> batchId;
    if (found->batchState || found->expState) {
        // The line's stock batches are in before its row is: a batch typed into the row takes its
        // stock from them.
        co_await found->fillStockBatchList();
        if (!alive)
            co_return;
        // The line is released before the picker opens and looked up again afterwards. Closing the
        // picker without a choice does not cancel the adding: batchId stays empty and the row is
        // written without a batch.
        if (BT::isSelectBatch(bm().typeId, expand)) {
            found.reset();
            batchId = co_await onSelectBatch(lineAutoId, skuAutoId, target);
            if (!alive)
                co_return;
        }
    }
    found.reset();
    const std::shared_ptr<CartGoods> line = lineOf(bm(), lineAutoId);
    GoodsSku *sku = bm().findSkuFromId(lineAutoId, skuAutoId);
    if (!line || !sku)
        co_return;

    bm().refreshTotal();
    footerProvider().refresh();
    refreshGridColumnHideGoods(ctrl, *line, sku);

    // The rows are read again because the list from before the awaits may be out of date.
    listed = ctrl.rows();
    int at = indexOfRow(listed, target);
    // A row that already belongs to this line is rewritten in place: through its SKU line's rows
    // if the grid shows any, else the target row takes the SKU line.
    if (rowAutoId != 0 && at >= 0) {
        if (findSkuRow(ctrl, *sku))
            updateSkuRows(ctrl, *sku);
        else
            ctrl.updateRow(rowValues(line->buildRowData(*sku, batchId ? sku->findBatchFromId(*batchId) : nullptr)),
                           target);
    } else {
        // The row that asked may have gone while the batch picker was open.
        if (at < 0)
            at = entryRowIndex(listed);
        const GoodsBatch *batch = batchId ? sku->findBatchFromId(*batchId) : nullptr;
        // Inserting at the entry row's index pushes that row down, so it stays free for the next
        // goods. With the entry row at 4, the new row becomes 4, the entry row 5, and the cursor
        // goes to 4.
        ctrl.insertRows({line->buildRowData(*sku, batch)}, at);
    }
    editAfterName(ctrl, at);
}

// Gets the line from the bill, lets the user choose its SKUs in one of two windows (or adds the
// default spec without asking), then replaces the line's rows as one block. The line is in the
// bill while the window is open, so one left without SKU lines is deleted again at the end.
QCoro::Task<void> GoodsBillForm::selectGoodsSku(FormGridController &ctrl, DataRowPtr row, qint64 goodsId)
{
    const Alive alive = this->alive();
    if (!row)
        co_return;
    const bool expand = isExpandCtrl(ctrl);
    qint64 rowAutoId = rowInt(*row, QStringLiteral("auto_id"));
    if (rowAutoId != 0) {
        // Only the row's own goods is chosen again on its line; another goods gets a line of its own.
        const std::shared_ptr<CartGoods> own = lineOf(bm(), rowAutoId);
        if (!own || own->expand != expand || own->id.value_or(0) != goodsId) {
            rowAutoId = 0;
            const std::vector<DataRowPtr> listed = ctrl.rows();
            const int entry = entryRowIndex(listed);
            row = entry < int(listed.size()) ? listed[size_t(entry)] : ctrl.buildEmptyRow({});
        }
    }

    std::shared_ptr<CartGoods> found = co_await bm().findAddGoods(expand, rowAutoId, goodsId);
    if (!alive || !found)
        co_return;
    const qint64 lineAutoId = found->autoId;
    found.reset();

    bool confirmed = false;
    {
        std::shared_ptr<CartGoods> line = lineOf(bm(), lineAutoId);
        if (!line)
            co_return;
        const qint64 type = bm().typeId;
        // Here no window is needed: without colours or sizes the default spec is the only SKU
        // added, and it counts as confirmed.
        if (type == 12 && line->unitType == 3 && line->colorCount <= 0 && line->sizeCount <= 0 &&
            line->colorList.isEmpty() && line->sizeList.isEmpty()) {
            const BillEdit edit(&bm());
            m_skuIdMap = SkuKey{{0, line->defaultSpecId}};
            m_skuNameMap = SkuNames{{0, line->defaultSpecName}};
            line->findAddSku(m_skuIdMap, m_skuNameMap);
            confirmed = true;
        } else if (line->isDressGoods()) {
            if (line->specList.isEmpty()) {
                // The second pointer keeps the line alive while its details load. The line is then
                // looked up again, as it may have left the bill in the meantime.
                const std::shared_ptr<CartGoods> loading = line;
                line.reset();
                co_await loading->loadAndFillInfo();
                if (!alive)
                    co_return;
                line = lineOf(bm(), lineAutoId);
                if (!line)
                    co_return;
            }
            // The window grows by 80 for each size, using the larger of the loaded list and the
            // stated count, up to 80% of the form's window. In a window 1200 wide the limit is
            // 960: four sizes give 820, six would give 980 and are cut to 960. A form not on
            // screen uses 720 as the limit.
            const qreal sizes = qreal(std::max<qint64>(line->sizeList.size(), line->sizeCount));
            const qreal room = isVisible() && window() ? 0.8 * window()->width() : 720.0;
            const qreal width = std::min(room, 500.0 + 80.0 * sizes);
            // The picker works on the line it was given: keep it while the window is open.
            const std::shared_ptr<CartGoods> hold = line;
            line.reset();
            const std::optional<bool> answer =
                co_await BillSelectColorSizeForm::open(hold.get(), &bm(), m_scheduler, width);
            if (!alive)
                co_return;
            confirmed = answer.value_or(false);
            line = lineOf(bm(), lineAutoId);
            if (line) {
                // The bill's warehouse follows the line only when the bill has none or no line is
                // in it any more. With the bill in warehouse 1 and its single line moved to 2, the
                // bill becomes 2; if another line is still in 1, it stays 1.
                const std::optional<qint64> billWhse = bm().warehouse().id;
                const bool anyInBillWhse =
                    billWhse && std::any_of(bm().goodsList.cbegin(), bm().goodsList.cend(),
                                            [&billWhse](const auto &g) { return g->whseId == billWhse; });
                if (!billWhse || !anyInBillWhse) {
                    // The bill takes the line's warehouse; the other lines keep theirs.
                    const BillEdit edit(&bm());
                    // Each line's warehouse is noted before setWarehouse and put back by position
                    // afterwards, so nothing may add, remove or reorder lines in between.
                    QList<std::pair<std::optional<qint64>, QString>> kept;
                    for (const auto &g : bm().goodsList)
                        kept.append({g->whseId, g->whseName});
                    WhseData whse;
                    whse.id = line->whseId;
                    whse.name = line->whseName;
                    bm().setWarehouse(whse);
                    for (qsizetype i = 0; i < bm().goodsList.size() && i < kept.size(); ++i) {
                        bm().goodsList[i]->whseId = kept[i].first;
                        bm().goodsList[i]->whseName = kept[i].second;
                    }
                    headProvider().notifyListeners();
                }
            }
        } else {
            // The parameters share ownership of the line, so it outlives the window even if it is
            // deleted from the bill; the local pointer is dropped and the lookup below decides
            // whether it still counts.
            BillSelectSkuForm::Params params;
            params.bm = &bm();
            params.goods = line;
            params.row = row;
            line.reset();
            const std::optional<bool> answer = co_await BillSelectSkuForm::open(std::move(params));
            if (!alive)
                co_return;
            confirmed = answer.value_or(false);
        }
    }

    const std::shared_ptr<CartGoods> line = lineOf(bm(), lineAutoId);
    if (!line) {
        bm().refreshTotal();
        footerProvider().refresh();
        co_return;
    }
    // The SKU lines' amounts are worked out before their rows are written, so the rows show them.
    bm().refreshTotal();
    // A picker closed without saving keeps what was entered in it, so the rows follow the line
    // whenever it still has SKU lines; otherwise the bill would save lines no row shows.
    if (confirmed || !line->itemList.isEmpty()) {
        if (line->batchState || line->expState) {
            // The stock batches are in before the rows are (as for a goods of one SKU).
            co_await line->fillStockBatchList();
            if (!alive)
                co_return;
            if (lineOf(bm(), lineAutoId) != line) {
                // The line went meanwhile: nothing is left to show.
                footerProvider().refresh();
                co_return;
            }
        }
        refreshGridColumnHideGoods(ctrl, *line);
        std::vector<DataRowPtr> listed = ctrl.rows();
        int at = indexOfRow(listed, row);
        // The picker can change how many SKU lines there are, so the old rows are removed and
        // built anew. The index of the first one is taken before the removal: rows at 2, 3 and 4
        // go, and the new block starts at 2.
        if (rowAutoId != 0) {
            const auto first = std::find_if(listed.cbegin(), listed.cend(), [rowAutoId](const DataRowPtr &r) {
                return rowInt(*r, QStringLiteral("auto_id")) == rowAutoId;
            });
            if (first != listed.cend()) {
                at = int(first - listed.cbegin());
                removeLineRows(ctrl, rowAutoId);
            }
        }
        if (at < 0)
            at = entryRowIndex(ctrl.rows());
        // Sorted before the records are built, so the rows come out in the order of the line's SKU
        // list.
        line->sortSkuList();
        QList<Json> records;
        for (const auto &sku : line->itemList)
            records << buildSkuRowList(*sku);
        ctrl.insertRows(records, at);
        editAfterName(ctrl, at);
    }
    footerProvider().refresh();
    if (line->itemList.isEmpty()) {
        // Nothing was chosen for a new line, or every SKU was taken off: the line goes, and so do
        // any rows still showing it.
        removeLineRows(ctrl, lineAutoId);
        bm().deleteCartGoods(line.get());
    }
}

// Answers nothing when the bill has no warehouse, the window is closed without a choice, the line
// or SKU line is gone, or no batch results. The row is not written here; the caller uses the id to
// show the batch.
QCoro::Task<std::optional<qint64>> GoodsBillForm::onSelectBatch(qint64 goodsAutoId, qint64 skuAutoId, DataRowPtr row,
                                                                std::optional<QString> format)
{
    const Alive alive = this->alive();
    if (!bm().warehouse().id) {
        Toast::show(tt(QStringLiteral("必须先选择仓库")));
        co_return std::nullopt;
    }
    std::optional<BillGoodsItem> item;
    {
        // The parameters carry plain pointers, so this shared pointer stays in scope until the
        // window has closed and keeps the line alive.
        const std::shared_ptr<CartGoods> line = lineOf(bm(), goodsAutoId);
        GoodsSku *sku = bm().findSkuFromId(goodsAutoId, skuAutoId);
        if (!line || !sku)
            co_return std::nullopt;
        BillSelectBatchForm::Params params;
        params.bm = &bm();
        params.goods = line.get();
        params.sku = sku;
        params.format = format;
        item = co_await BillSelectBatchForm::select(params);
    }
    if (!alive || !item)
        co_return std::nullopt;
    const std::shared_ptr<CartGoods> line = lineOf(bm(), goodsAutoId);
    GoodsSku *sku = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!line || !sku || (!line->batchState && !line->expState))
        co_return std::nullopt;

    // The row's batch is the one the choice replaces; a row gone from its grid names none.
    std::optional<qint64> rowBatch;
    if (row) {
        // The row can belong to either grid, so the line's own flag picks the controller. The
        // batch id is read only from a row the grid still lists.
        FormGridController &ctrl = line->expand ? gridCtrl2() : gridCtrl();
        if (indexOfRow(ctrl.rows(), row) >= 0) {
            const DataCell *cell = cellOf(*row, QStringLiteral("batch_id"));
            if (cell && cell->value().isValid() && !cell->value().isNull())
                rowBatch = cell->value().toLongLong();
        }
    }

    const BillEdit edit(&bm());
    // The warehouse belongs to the goods line, so choosing a batch from another warehouse moves
    // all SKU lines of that goods there.
    line->whseId = item->whseId;
    line->whseName = item->whseName;
    GoodsBatch *batch = sku->findPostBatchFromId(item->batchCode, item->prodDate, rowBatch, format);
    if (!batch)
        co_return std::nullopt;
    const qint64 type = bm().typeId;
    // On a sale the cost goes on the batch, brought down to one base unit: a price of 120 at a
    // unit rate of 12 gives 10. A rate of 0 leaves the price as it is and avoids the division.
    if (BT::isSaleBill(type)) {
        batch->billCostPrice = item->unitRate == 0 ? item->price : item->price / item->unitRate;
        batch->setStockQty(item->stockQty);
    } else if (QList<qint64>{8, 9, 10, 12, 7, 11, 19}.contains(type)) {
        // For these types the prices go on the SKU line, so its batches share them. Type 12 leaves
        // the cart price untouched.
        sku->price = item->price;
        sku->billCostPrice = item->costPrice;
        if (type != 12)
            sku->cartPrice = item->price;
    }
    co_return batch->id;
}

QCoro::Task<void> GoodsBillForm::onSelectSn(FormGridController &ctrl, DataRowPtr row)
{
    const Alive alive = this->alive();
    if (!row)
        co_return;
    // This call also sets m_skuIdMap to the row's SKU, which is read for the stock query below;
    // both must stay ahead of the first co_await.
    const CartGoods *line = findCartGoods(*row);
    if (!line)
        co_return;
    // The warehouse that counts is the line's own, not the bill's, because the stock of serial
    // numbers is loaded for it.
    if (!line->whseId || *line->whseId == 0) {
        Toast::show(tt(QStringLiteral("必须先选择仓库")));
        co_return;
    }
    const qint64 goodsAutoId = line->autoId;
    const qint64 skuAutoId = rowInt(*row, QStringLiteral("sku_auto_id"));
    QMap<qint64, qint64> skuMap;
    for (const auto &[dimension, id] : m_skuIdMap)
        skuMap.insert(dimension, id);
    const QStringList stock = co_await StockModel::loadSnStock(line->id.value_or(0), skuMap, *line->whseId);
    if (!alive || indexOfRow(ctrl.rows(), row) < 0)
        co_return;

    const QString text = rowText(*row, QStringLiteral("sku_sn_list"));
    // Splitting an empty text would give a list with one empty entry, which would count as one
    // serial number.
    QStringList working = text.isEmpty() ? QStringList() : text.split(u',');
    const GoodsSku *sku = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!sku) {
        Toast::show(tt(QStringLiteral("单位规格还未输入，不能添加序列号!")));
        co_return;
    }
    const qint64 type = bm().typeId;
    // Serial numbers coming into stock cannot be checked against what is already there, so the
    // check is off for these types and for type 4 when the SKU line's cartState is 2.
    const bool inStock = (type == 4 && sku->cartState == 2) || BT::inStockType(type, isExpandCtrl(ctrl));
    CartSnInputPage::Params params;
    // The page edits this list in place. It lives in the coroutine's frame and so remains valid
    // until the page closes, when the result is read from it.
    params.snList = &working;
    params.stockList = stock;
    params.checkStock = !inStock;
    params.editable = bm().status == 0;
    co_await CartSnInputPage::open(params);
    if (!alive)
        co_return;

    GoodsSku *edited = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!edited)
        co_return;
    {
        const BillEdit edit(&bm());
        edited->snList = working;
        // The quantity follows from the number of serial numbers: three give 3, or -3 when
        // cartState is 2, and an empty list gives 0.
        const double count = double(working.size());
        edited->setQty(edited->cartState == 2 ? -count : count);
        bm().refreshTotal();
    }
    // The open editor is closed before the row is rewritten with the new list and quantity.
    if (ctrl.stateManager)
        ctrl.stateManager->editingState().setEditing(false);
    updateSkuRows(ctrl, *edited);
    footerProvider().refresh();
}

// Each picked goods gets a new line, even if the bill already has that goods, and each member of a
// combo is added as ordinary goods. Lines are made one at a time, so the rows appear in the order
// picked.
QCoro::Task<void> GoodsBillForm::openMultiSelectGoods(FormGridController &ctrl)
{
    const Alive alive = this->alive();
    if (!checkPartner())
        co_return;
    const bool expand = isExpandCtrl(ctrl);
    const std::optional<MultiSelectResult> picked = co_await MultiSelectGoodsForm::select(bm());
    if (!alive)
        co_return;
    Toast::show(tt(QStringLiteral("正在导入数据，请稍后...")),
                ToastOptions{.durationMs = 10000, .position = ToastPosition::Center});
    const bool stockTake = bm().typeId == 10;

    // One SKU line of a line just made: its quantity set as it is, its row above the entry row.
    const auto addSkuRow = [&](CartGoods &line, SkuKey ids, SkuNames names, double qty) {
        const BillEdit edit(&bm());
        m_skuIdMap = std::move(ids);
        m_skuNameMap = std::move(names);
        // A SKU the line already has is rewritten in its own row and its quantity replaced; only a
        // new one gets a row inserted.
        GoodsSku *sku = line.findSku(m_skuIdMap);
        const bool known = sku != nullptr;
        if (!sku)
            sku = line.addSku(m_skuIdMap, m_skuNameMap);
        if (!sku)
            return;
        // The quantity is assigned directly, so a stock take's difference is worked out here: 1
        // counted against 5 in stock gives -4. The line's total follows before the row is built
        // from it.
        sku->qty = qty;
        if (stockTake)
            sku->diffQty = qty - sku->stockQty;
        line.refreshTotal();
        if (known)
            updateSkuRows(ctrl, *sku);
        else
            insertAboveEntryRow(ctrl, line.buildRowData(*sku));
    };

    if (picked) {
        for (const MultiGoods &goods : picked->goods) {
            std::shared_ptr<CartGoods> line = co_await bm().newCartGoods(expand, goods.id);
            if (!alive)
                co_return;
            // A goods for which no line could be made is skipped, and the others are still added.
            if (!line)
                continue;
            bm().addCartGoods(line);
            refreshGridColumnHideGoods(ctrl, *line);
            for (const MultiSku &sku : goods.skuList)
                addSkuRow(*line, SkuKey{{0, sku.specId}, {2, sku.colorId}, {1, sku.sizeId}},
                          SkuNames{{0, sku.specName}, {2, sku.colorName}, {1, sku.sizeName}}, 1);
        }
        for (const GoodsComboData &combo : picked->combo) {
            const QList<ComboGoodsDetailData> members =
                co_await GoodsInfoModel::loadComboDetail(combo.id.optional().value_or(0));
            if (!alive)
                co_return;
            std::shared_ptr<CartGoods> line;
            std::optional<qint64> lastGoods;
            for (const ComboGoodsDetailData &member : members) {
                const qint64 memberId = member.id.optional().value_or(0);
                // Neighbouring members of the same goods share one line: ids 10, 10, 20 make two
                // lines, while 10, 20, 10 make three. The id is noted before the line is made, so
                // if that fails the goods' remaining neighbours are skipped without another try.
                if (!lastGoods || *lastGoods != memberId) {
                    lastGoods = memberId;
                    line = co_await bm().newCartGoods(expand, memberId);
                    if (!alive)
                        co_return;
                    if (line) {
                        bm().addCartGoods(line);
                        line->type = member.type == 1 ? 1 : 2;
                        refreshGridColumnHideGoods(ctrl, *line);
                    }
                }
                if (!line)
                    continue;
                // Members are multiplied by the number of combos entered: two combos with three
                // pieces of a member give 6.
                addSkuRow(*line,
                          SkuKey{{0, member.specId.value_or(0)},
                                 {2, member.colorId.value_or(0)},
                                 {1, member.sizeId.value_or(0)}},
                          SkuNames{{0, member.specName}, {2, member.colorName}, {1, member.sizeName}},
                          combo.inputQty * member.qty);
            }
        }
    }
    // The bill's totals and the footer are brought up to date once, after the last line, and the
    // waiting toast is then taken down early instead of staying its full ten seconds.
    bm().refreshTotal();
    footerProvider().refresh();
    ToastHost::dismissAll();
}
