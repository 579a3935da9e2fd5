#include "forms/bill/goods_bill_form.h"

#include "forms/bill/goods/bill_select_batch_form.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods/bill_select_sku_form.h"
#include "forms/bill/goods/multi_select_goods_form.h"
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

namespace {

const DataCell *cellOf(const DataRow &row, const QString &field)
{
    return row.cellById(dataFieldId(field));
}

// A whole number held by a row's cell; 0 when the cell is absent, null or not a number.
qint64 rowId(const DataRow &row, const QString &field)
{
    const DataCell *cell = cellOf(row, field);
    return cell ? cell->value().toLongLong() : 0;
}

QString rowText(const DataRow &row, const QString &field)
{
    const DataCell *cell = cellOf(row, field);
    return cell && cell->value().isValid() ? cell->value().toString() : QString();
}

// A row's values as the grid's cells hold them.
QVariantMap rowValues(const Json &record)
{
    QVariantMap values;
    if (!record.is_object())
        return values;
    for (auto it = record.begin(); it != record.end(); ++it)
        values.insert(QString::fromStdString(it.key()), jsonVariant(it.value()));
    return values;
}

// The entry row under a draft's lines: a goods line and SKU line that belong to no bill line.
Json blankRow(BM &bm, bool expand)
{
    CartGoods goods(&bm, 0);
    goods.id = 0;
    goods.expand = expand;
    const GoodsSku sku(&goods, 0);
    return goods.buildRowData(sku);
}

std::shared_ptr<CartGoods> lineOf(const BM &bm, qint64 autoId)
{
    for (const auto &line : bm.goodsList) {
        if (line->autoId == autoId)
            return line;
    }
    return nullptr;
}

int indexOfRow(const std::vector<DataRowPtr> &rows, const DataRowPtr &row)
{
    if (!row)
        return -1;
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [&row](const DataRowPtr &r) { return r->key() == row->key(); });
    return it == rows.cend() ? -1 : int(it - rows.cbegin());
}

bool isBlankRow(const DataRow &row)
{
    return rowId(row, QStringLiteral("auto_id")) == 0 && rowId(row, QStringLiteral("id")) == 0;
}

// Where goods that do not belong to a row's own line go: above the entry row, else at the end.
int entryRowIndex(const std::vector<DataRowPtr> &rows)
{
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (isBlankRow(*rows[size_t(i)]))
            return i;
    }
    return int(rows.size());
}

// The row at index becomes current on its name cell; the cursor then steps to the next cell and
// its editor opens, so the user goes on typing there.
void editAfterName(FormGridController &ctrl, int index)
{
    const std::vector<DataRowPtr> rows = ctrl.rows();
    if (!ctrl.stateManager || index < 0 || index >= int(rows.size()))
        return;
    ctrl.setFocusCell(QStringLiteral("name"), rows[size_t(index)]);
    ctrl.stateManager->keyboardState().moveCurrentCell(DataMoveDirection::Right);
    ctrl.stateManager->editingState().setEditing(true);
}

// A SKU line added by the multi-select form goes just above the entry row; the grid shows it and
// the cursor rests on the entry row's number, ready for the next goods.
void insertAboveEntryRow(FormGridController &ctrl, const Json &record)
{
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

void removeLineRows(FormGridController &ctrl, qint64 autoId)
{
    std::vector<DataRowPtr> gone;
    for (const DataRowPtr &row : ctrl.rows()) {
        if (rowId(*row, QStringLiteral("auto_id")) == autoId)
            gone.push_back(row);
    }
    if (!gone.empty())
        ctrl.deleteRow(gone);
}

} // namespace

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

CartGoods *GoodsBillForm::findCartGoods(const DataRow &row)
{
    const qint64 autoId = rowId(row, QStringLiteral("auto_id"));
    for (const auto &line : bm().goodsList) {
        if (line->autoId != autoId)
            continue;
        m_skuIdMap = SkuKey{{0, rowId(row, QStringLiteral("spec_id"))},
                            {1, rowId(row, QStringLiteral("size_id"))},
                            {2, rowId(row, QStringLiteral("color_id"))}};
        m_skuNameMap = SkuNames{{0, rowText(row, QStringLiteral("spec_name"))},
                                {1, rowText(row, QStringLiteral("size_name"))},
                                {2, rowText(row, QStringLiteral("color_name"))}};
        return line.get();
    }
    return nullptr;
}

DataRowPtr GoodsBillForm::findSkuRow(FormGridController &ctrl, const GoodsSku &sku, std::optional<qint64> batchId)
{
    if (!sku.goods)
        return nullptr;
    const qint64 goodsAutoId = sku.goods->autoId;
    const QString batchField = QStringLiteral("batch_id");
    for (const DataRowPtr &row : ctrl.rows()) {
        if (rowId(*row, QStringLiteral("auto_id")) != goodsAutoId ||
            rowId(*row, QStringLiteral("sku_auto_id")) != sku.autoId)
            continue;
        if (batchId) {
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
    for (const auto &batch : sku.batchs)
        ctrl.updateRow(rowValues(sku.goods->buildRowData(sku, batch.get())), findSkuRow(ctrl, sku, batch->id));
}
