// Cell editing of the goods bill grids: what a submitted cell does to the goods line and SKU line
// behind its row, and how typing in the blank row drives the goods search overlay.

#include "forms/bill/goods_bill_form.h"

#include "forms/bill/goods_bill_rows.h"

#include "model/bill/bill_edit.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "util/json_variant.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/toast/toast.h"

#include <cmath>

#include <QApplication>

using namespace goods_rows;

namespace {

// A number typed into a cell; 0 for an empty cell.
double numOf(const QVariant &v)
{
    return DataColumnTypeDouble::toDouble(v);
}

// Tells an empty cell from a typed 0, which numOf cannot do since it gives 0 for both. A string of
// blanks counts as empty too.
bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Numbers typed and numbers kept compare as the same value when they print alike.
bool sameNumber(double a, double b)
{
    // The tolerance grows with the larger number and is at least 1e-9. At 100000 it is 0.0001, so
    // rounding noise in an amount is no change, while 0 against 0.01 is one.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

QVariantMap rowMapOf(const Json &record)
{
    return jsonVariant(record).toMap();
}

// Overwrites the level in place, so a key is not entered twice and the levels keep their order. A
// level the map does not have yet is appended.
template <class V> void setLevel(LevelMap<V> &map, int key, const V &value)
{
    for (auto &[k, v] : map) {
        if (k == key) {
            v = value;
            return;
        }
    }
    map.append({key, value});
}

// The row of the grid with that key, none when it is no longer shown.
DataRowPtr shownRow(FormGridController &ctrl, DataKey key)
{
    // Lets a coroutine keep only the key across a wait and look the row up afterwards, when the
    // grid may have dropped or replaced it.
    for (const DataRowPtr &row : ctrl.rows()) {
        if (row->key() == key)
            return row;
    }
    return nullptr;
}

void repaintGrid(FormGridController &ctrl)
{
    if (ctrl.stateManager)
        ctrl.stateManager->notifyListeners();
}

// Writes a value into one cell and shows it.
void putCell(FormGridController &ctrl, DataCell &cell, const QVariant &value)
{
    // Changes the shown cell only. The bill's line has to be written separately, and a cell can be
    // put back this way without touching the bill.
    cell.setValue(value);
    repaintGrid(ctrl);
}

const QString kCode = QStringLiteral("code");
const QString kName = QStringLiteral("name");

} // namespace

// Code and name come first, because they also work on the blank row, which has no goods line. All
// other fields need a line and go through one chain by field name. The typed value is mostly read
// from the cell or row; the value argument matters for the warehouse columns, where it may be a
// picked list item.
QCoro::Task<void> GoodsBillForm::onCellSubmit(FormGridController &ctrl, DataColumnPtr column, DataRowPtr row,
                                              DataCell *cell, QVariant value)
{
    if (!column || !row || !cell)
        co_return;
    // Taken before the first wait and tested after it: the form may be destroyed while a lookup
    // runs, and then no member may be touched.
    const Alive alive = this->alive();
    const QString field = column->field;
    // Three row values tell the cases apart. The blank row has neither id nor auto_id, while a
    // typed new goods line has an auto_id and the new_goods flag but no goods id.
    const qint64 goodsId = rowInt(*row, QStringLiteral("id"));
    const qint64 autoId = rowInt(*row, QStringLiteral("auto_id"));
    const bool newGoods = rowFlag(*row, QStringLiteral("new_goods"));

    if (field == kCode || field == kName) {
        // The user went into the open list to choose from it: the cell's text is the search, not
        // a goods to add or to create.
        if (m_overlay) {
            // isAncestorOf does not count the widget itself, so focus on the overlay is tested
            // separately from focus on one of its children.
            const QWidget *focus = QApplication::focusWidget();
            if (focus && (focus == m_overlay || m_overlay->isAncestorOf(focus)))
                co_return;
        }
        // The overlay's single match is taken for the blank row, and for a row with a line only
        // while the overlay is open under that very row: what a scan or an older search left in
        // the list must not replace a line on Enter.
        const bool overlayOnRow = m_overlay && ctrl.stateManager && ctrl.stateManager->cellState().currentRow() &&
                                  ctrl.stateManager->cellState().currentRow()->key() == row->key();
        // With two matches, or with a single one that is itself a new goods, nothing is picked for
        // the user. The submit then goes on to the line's own rules or to the lookup by code and
        // name.
        if ((autoId == 0 || overlayOnRow) && m_overlayGoodsList.size() == 1 && !m_overlayGoodsList.first().isNewGoods) {
            co_await addSelectGoods(ctrl, m_overlayGoodsList.first());
            co_return;
        }
        if (autoId != 0) {
            // A line keeps the code and name of its goods record; a typed new goods line takes
            // what was typed (an emptied name is no name).
            CartGoods *goods = findCartGoods(*row);
            if (goods) {
                const QString text = textOf(cell->value()).trimmed();
                if (goods->newGoods && (field == kCode || !text.isEmpty())) {
                    const BillEdit edit(&bm());
                    if (field == kCode)
                        goods->code = text;
                    else
                        goods->name = text;
                }
                // Also runs when nothing was taken, so that text typed over the code or name of a
                // recorded goods gives way to what the line holds.
                updateCartGoodsRow(ctrl, *goods);
            }
            closeOverlay();
            co_return;
        }
        const QString name = rowText(*row, kName).trimmed();
        // A code alone starts no lookup: it stays in the row and is read here once the name is
        // submitted. The pair is then looked up together.
        if (goodsId == 0 && field == kName && !name.isEmpty()) {
            const QString code = rowText(*row, kCode).trimmed();
            const DataKey rowKey = row->key();
            // The cell belongs to the row, so both are let go before the wait. From here on only
            // the key may be used to get back to them.
            row.reset();
            cell = nullptr;
            const std::optional<CodeNameData> found = co_await GoodsListModel::getCodeNameGoods(code, name);
            if (!alive)
                co_return;
            // No result means the lookup failed, and a result without an id means that no such
            // goods exists, so a new one is made. A result with an id inserts nothing.
            if (!found) {
                Toast::show(tt(QStringLiteral("新商品查找失败！")));
            } else if (!found->id) {
                // Only the blank row still shown and still blank becomes the new line.
                DataRowPtr blank = shownRow(ctrl, rowKey);
                if (blank && rowInt(*blank, QStringLiteral("auto_id")) == 0 &&
                    rowInt(*blank, QStringLiteral("id")) == 0)
                    insertNewGoods(code, ctrl, name, blank);
            }
        }
        closeOverlay();
        co_return;
    }

    if (goodsId == 0 && !newGoods) {
        // Only the code and name of the blank row take input.
        putCell(ctrl, *cell, QVariant());
        co_return;
    }

    CartGoods *goods = findCartGoods(*row);
    if (!goods)
        co_return;
    // May be null for a line that has no SKU line yet. The branches below test it one by one, and
    // the unit and package name handlers take null as the case in which a SKU line is to be made.
    GoodsSku *sku = goods->findSkuFromAutoId(rowInt(*row, QStringLiteral("sku_auto_id")));
    const QVariant cellValue = cell->value();
    // An emptied cell arrives here as 0. A price then becomes 0, but the discount and unit rate
    // branches turn it into 1.
    const double number = numOf(cellValue);

    // Sums, footer and every row of the line again after a price, discount or amount change.
    const auto refreshLine = [this, &ctrl](CartGoods &line) {
        // The sums are renewed before the footer is told, so that the footer does not draw the old
        // ones.
        bm().refreshTotal();
        footerProvider().notifyListeners();
        updateCartGoodsRow(ctrl, line);
    };

    // Package and unit names can be typed for new goods only. For a recorded goods the cell is set
    // back to the name that the line holds.
    if (field == QLatin1String("spec_name")) {
        if (goods->newGoods)
            updateSkuName(*goods, sku, row, *cell, ctrl);
        else
            putCell(ctrl, *cell, sku ? QVariant(sku->skuName(0)) : QVariant());
    } else if (field == QLatin1String("color_name") || field == QLatin1String("size_name")) {
        if (goods->newGoods && sku) {
            const BillEdit edit(&bm());
            // The level keys are 0 for the package, 1 for the size and 2 for the colour. The same
            // numbers are used in the SKU keys and names further down.
            setLevel(sku->skuNames, field == QLatin1String("color_name") ? 2 : 1, textOf(cellValue));
        }
    } else if (field == QLatin1String("unit_name")) {
        if (goods->newGoods)
            updateUnitName(*goods, sku, row, *cell, ctrl);
        else
            putCell(ctrl, *cell, goods->unitName);
    } else if (field == QLatin1String("sku_qty")) {
        if (sku)
            updateSkuQty(*row, *sku, *cell, ctrl);
    } else if (field == QLatin1String("sku_dual_qty")) {
        if (sku) {
            {
                const BillEdit edit(&bm());
                sku->setDualQty(number);
                // State 2 is an exchange-in line, whose quantities are kept negative: a typed 3 is
                // stored as -3, and a typed -3 stays -3.
                if (sku->cartState == 2)
                    sku->setDualQty(-std::abs(sku->dualQty));
            }
            updateSkuRows(ctrl, *sku);
        }
    } else if (field == QLatin1String("sku_unit_rate")) {
        if (sku) {
            const BillEdit edit(&bm());
            // An emptied rate means 1, one to one with the base unit, while a typed 0 is stored as
            // 0.
            sku->unitRate = isEmptyValue(cellValue) ? 1 : number;
        }
    } else if (field == QLatin1String("sku_price")) {
        // Passing through the cell without a change must write nothing. With a list price of 10
        // and a deal price of 8, submitting 10 again keeps the 8; typing 12 sets both to 12.
        if (sku && !sameNumber(number, sku->price)) {
            {
                const BillEdit edit(&bm());
                sku->price = number;
                sku->cartPrice = number;
            }
            refreshLine(*goods);
        }
    } else if (field == QLatin1String("sku_cart_price")) {
        // A gift's deal price stays 0.
        if (rowInt(*row, QStringLiteral("sku_cart_state")) != 1 && sku && !sameNumber(number, sku->cartPrice)) {
            {
                const BillEdit edit(&bm());
                // For the other bill types the list price moves along: typing 6 over 5 gives 6 in
                // both. On type 12 the price stays 5 beside the new 6.
                sku->cartPrice = number;
                // A cost adjustment keeps the old cost as the list price.
                if (bm().typeId != 12)
                    sku->price = number;
            }
            refreshLine(*goods);
        }
    } else if (field == QLatin1String("sku_discount")) {
        if (sku && !sameNumber(number, sku->discount)) {
            if (number == 0)
                putCell(ctrl, *cell, 1.0);
            {
                const BillEdit edit(&bm());
                // A discount is a factor, so 0 or an emptied cell is taken as 1, no discount, and
                // the cell was set to 1 above to match.
                sku->setDiscount(number == 0 ? 1.0 : number);
            }
            refreshLine(*goods);
        }
    } else if (field == QLatin1String("sku_round")) {
        if (sku && !sameNumber(number, sku->round)) {
            {
                const BillEdit edit(&bm());
                sku->round = number;
            }
            refreshLine(*goods);
        }
    } else if (field == QLatin1String("sku_cart_total") || field == QLatin1String("sku_total")) {
        if (sku && !sameNumber(number, sku->cartTotal)) {
            // The quantity is looked up in the row's own cell. An amount without a quantity has no
            // price to go with it and is refused.
            if (numOf(rowValue(*row, QStringLiteral("sku_qty"))) == 0) {
                Toast::show(tt(QStringLiteral("必须输入数量")));
                // The refused amount does not stay in the cell as if it were taken.
                updateSkuRows(ctrl, *sku);
            } else {
                sku->updateTotal(true, number);
                refreshLine(*goods);
            }
        }
    } else if (field == QLatin1String("batch_code")) {
        updateBatchCode(*column, row, *cell, *goods, sku, ctrl);
    } else if (field == QLatin1String("prod_date")) {
        if (sku)
            updateProdDate(*column, row, *cell, *goods, *sku, ctrl);
    } else if (field == QLatin1String("sku_sn_list")) {
        if (sku) {
            sku->updateSnListStr(textOf(cellValue));
            // The SKU line splits the text into its list first. The cell then shows that list
            // joined with commas, which may differ from what was typed.
            putCell(ctrl, *cell, sku->snList.join(QLatin1Char(',')));
            bm().refreshTotal();
            updateSkuRows(ctrl, *sku);
            footerProvider().notifyListeners();
            if (goods->newGoods && ctrl.stateManager) {
                if (const auto &refresh = ctrl.stateManager->gridState().refreshGrid())
                    refresh();
                else
                    repaintGrid(ctrl);
            }
        }
    } else if (field == QLatin1String("comment")) {
        const BillEdit edit(&bm());
        // The comment belongs to the goods line and not to the SKU line, so all SKU rows of one
        // goods share it.
        goods->comment = rowText(*row, QStringLiteral("comment"));
    } else if (field == QLatin1String("dual_name")) {
        if (goods->newGoods) {
            const BillEdit edit(&bm());
            goods->dualName = textOf(cellValue).trimmed();
        }
    } else if (field == QLatin1String("custom1") || field == QLatin1String("custom2") ||
               field == QLatin1String("custom3")) {
        updateCustomField(field, *row, sku);
    } else if (field == QLatin1String("whse_name") || field == QLatin1String("whse_ex_name")) {
        if (sku) {
            // Only ids are handed on. The line and its SKU line may be deleted while the stock is
            // fetched, and pointers to them would dangle.
            const qint64 goodsAutoId = goods->autoId;
            const qint64 skuAutoId = sku->autoId;
            row.reset();
            co_await updateMultiWarehouse(field, ctrl, goodsAutoId, skuAutoId, value);
        }
    } else if (column->type && column->type->isCalc()) {
        if (sku) {
            const BillEdit edit(&bm());
            // The result is read from the row, not from the value argument: updateTmpCell submits
            // computed columns with the value that was filled into another column.
            sku->calcValues[field.toStdString()] = jsonOfVariant(rowValue(*row, field));
        }
    }
}

// A row with a batch_id stands for one batch, and the quantity goes to that batch. Without one it
// goes to the SKU line itself.
void GoodsBillForm::updateSkuQty(const DataRow &row, GoodsSku &sku, DataCell &cell, FormGridController &ctrl)
{
    const double qty = numOf(cell.value());
    const std::optional<qint64> batchId = rowOptionalInt(row, QStringLiteral("batch_id"));
    {
        const BillEdit edit(&bm());
        if (!batchId) {
            sku.setQty(qty);
            if (sku.cartState == 2)
                sku.setQty(-std::abs(sku.qty));
        } else if (GoodsBatch *batch = sku.findBatchFromId(*batchId)) {
            batch->setQty(qty);
        } else {
            // The batch the row stood for is gone from the SKU line. Nothing has been written yet,
            // so redrawing the rows from the model takes the typed quantity back.
            Toast::show(tt(QStringLiteral("请重新输入批次")));
            updateSkuRows(ctrl, sku);
            return;
        }

        // One finished goods of one SKU line takes the materials' amount as its own.
        if (bm().typeId == 11 && isExpandCtrl(ctrl) && sku.goods && sku.goods->expand) {
            // Finished goods are the lines with expand set, and the others are materials. All
            // lines are counted afresh, since the amount can be assigned without a split only if
            // there is a single finished line.
            int finished = 0;
            double materials = 0;
            for (const auto &line : bm().goodsList) {
                if (line->expand)
                    ++finished;
                else
                    materials += [&line] {
                        double sum = 0;
                        for (const auto &s : line->itemList)
                            sum += s->cartTotal;
                        return sum;
                    }();
            }
            if (finished == 1 && sku.goods->itemList.size() == 1 && materials != 0 && sku.qty != 0) {
                // Materials of 120 and 80 with a finished quantity of 4 give a price of 50 and an
                // amount of 200. The amount is set directly instead of as price times quantity, so
                // a price such as 100 / 3 adds no rounding error.
                sku.price = sku.cartPrice = materials / sku.qty;
                sku.total = sku.cartTotal = materials;
            }
        }
    }
    bm().refreshTotal();
    updateSkuRows(ctrl, sku);
    footerProvider().notifyListeners();
}

// The unit name is stored in any case, even when emptied. A package and a SKU line are made only
// for a line without a SKU line and with a name to use.
void GoodsBillForm::updateUnitName(CartGoods &goods, GoodsSku *sku, DataRowPtr row, DataCell &cell,
                                   FormGridController &ctrl)
{
    const QString text = textOf(cell.value()).trimmed();
    const BillEdit edit(&bm());
    goods.unitName = text;
    if (sku || text.isEmpty())
        return;
    // A typed new goods without a package gets one named after its unit.
    const std::optional<BillGoodsDataSpec> spec = goods.findAddSpec(text);
    if (!spec)
        return;
    // Has to come before the SKU line is added, because the list is no longer empty afterwards.
    // The first package becomes the default one.
    if (goods.itemList.isEmpty()) {
        goods.defaultSpecId = spec->id;
        goods.defaultSpecName = spec->name;
    }
    GoodsSku *added =
        goods.addSku(SkuKey{{0, spec->id}, {2, 0}, {1, 0}}, SkuNames{{0, spec->name}, {2, QString()}, {1, QString()}});
    // The row receives the data of the new SKU line, so that it stands for that line from now on.
    if (added)
        ctrl.updateRow(rowMapOf(goods.buildRowData(*added)), row);
}

// With a SKU line the text renames it and its package. Without one the text makes a package and a
// SKU line, unless it is empty or names a package the goods already has.
void GoodsBillForm::updateSkuName(CartGoods &goods, GoodsSku *sku, DataRowPtr row, DataCell &cell,
                                  FormGridController &ctrl)
{
    const BillEdit edit(&bm());
    if (sku) {
        // A typed new goods makes each package with its SKU line, under the same id.
        const QString text = textOf(cell.value());
        setLevel(sku->skuNames, 0, text);
        for (BillGoodsDataSpec &spec : goods.specList) {
            // Only the package made together with this SKU line shares its id, so other packages
            // of the goods keep their names.
            if (spec.id.optional() == sku->autoId)
                spec.name = text;
        }
        return;
    }
    const QString text = textOf(cell.value()).trimmed();
    if (text.isEmpty())
        return;
    for (const BillGoodsDataSpec &spec : goods.specList) {
        if (spec.name == text)
            return;
    }
    const std::optional<BillGoodsDataSpec> spec = goods.findAddSpec(text);
    if (!spec)
        return;
    if (goods.itemList.isEmpty()) {
        goods.defaultSpecId = spec->id;
        goods.defaultSpecName = spec->name;
    }
    SkuKey key{{0, spec->id}};
    GoodsSku *found = goods.findAddSku(key, SkuNames{{0, spec->name}});
    if (found)
        ctrl.updateRow(rowMapOf(goods.buildRowData(*found)), row);
}

// A recorded goods takes a batch only if it is kept by batches. A typed new goods has no such
// setting yet, and the typed code decides it.
void GoodsBillForm::updateBatchCode(const DataColumn &column, DataRowPtr row, DataCell &cell, CartGoods &goods,
                                    GoodsSku *sku, FormGridController &ctrl)
{
    const QString code = textOf(cell.value()).trimmed();
    putCell(ctrl, cell, code);
    if (!goods.batchState && !goods.newGoods) {
        putCell(ctrl, cell, QString());
        return;
    }
    if (!sku)
        return;
    const std::optional<QString> format = column.type ? column.type->format() : std::nullopt;
    const QString prodDate = rowText(*row, QStringLiteral("prod_date"));
    {
        const BillEdit edit(&bm());
        if (goods.newGoods) {
            // Typing a code switches batches on, and emptying it switches them off and drops the
            // batch. With a quantity of 5 and a code typed, the line gets one batch of 5.
            goods.batchState = !code.isEmpty();
            // The quantity typed before the batch stays with the line's one batch.
            const double qty = sku->qty;
            sku->batchs.clear();
            if (goods.batchState)
                sku->findAddBatch(code, format, prodDate, qty);
        } else {
            GoodsBatch *batch =
                sku->findPostBatchFromId(code, prodDate, rowOptionalInt(*row, QStringLiteral("batch_id")), format);
            // On type 12 the price is the batch's cost before the change. Without a matching batch
            // there is no such cost, and the price becomes 0.
            if (bm().typeId == 12)
                sku->price = batch ? batch->billCostPrice : 0;
        }
    }
    updateSkuRows(ctrl, *sku);
}

// Nothing is written to the batches until the text has been read as a date. The cell shows the
// typed text first, and an invalid one is replaced by the date still held.
void GoodsBillForm::updateProdDate(const DataColumn &column, DataRowPtr row, DataCell &cell, CartGoods &goods,
                                   GoodsSku &sku, FormGridController &ctrl)
{
    QString text = textOf(cell.value()).trimmed();
    if (!goods.expState && !goods.newGoods) {
        putCell(ctrl, cell, QString());
        return;
    }
    // Emptying the cell leaves the batch and its date as they are.
    if (text.isEmpty())
        return;
    const QString format = column.type ? column.type->format().value_or(QString()) : QString();
    const QString day = QStringLiteral("日");
    // Lets the user leave out the closing day sign: with such a format, text ending in 5 becomes
    // text ending in 5日 and can be parsed.
    if (format.endsWith(day) && !text.endsWith(day))
        text += day;
    putCell(ctrl, cell, text);
    const std::optional<QDateTime> date = TimeUtils::checkToDate(text, format);
    if (!date) {
        TipsDialogArgs tips;
        tips.content =
            ttArgs(QStringLiteral("输入生产日期格式不合法！请输入类似%s的日期格式"), {timeToDate(TimeUtils::now())});
        showTipsDialog(std::move(tips)); // nothing waits for the dialog
        // The batch keeps its date, and the cell shows it again rather than nothing.
        const std::optional<qint64> batchId = rowOptionalInt(*row, QStringLiteral("batch_id"));
        // A row without a batch_id shows the date of the first batch, if there is one.
        const GoodsBatch *held =
            batchId ? sku.findBatchFromId(*batchId) : (sku.batchs.isEmpty() ? nullptr : sku.batchs.first().get());
        putCell(ctrl, cell,
                held && held->prodDate ? formatDate(*held->prodDate, format.isEmpty() ? TimeUtils::dateFormat() : format)
                                       : QString());
        return;
    }
    const QString expDateField = QStringLiteral("exp_date");
    if (row->hasCell(expDateField)) {
        const qint64 expDays = rowInt(*row, QStringLiteral("exp_days"));
        // Expiry is the production date plus the shelf life in days: the 1st with 30 days gives
        // the 31st. The column can be missing from the row, hence the test above.
        putCell(ctrl, *row->cell(expDateField), formatDate(date->addDays(expDays), format));
    }
    const QString code = rowText(*row, QStringLiteral("batch_code"));
    {
        const BillEdit edit(&bm());
        if (goods.newGoods) {
            if (DataCell *days = row->cell(QStringLiteral("exp_days")))
                days->setValue(qint64(0));
            goods.expDays = 0;
            goods.expState = true;
            // The quantity is kept aside while the batches are replaced by a single one with the
            // new date, which takes over the whole quantity.
            const double qty = sku.qty;
            sku.batchs.clear();
            sku.findAddBatch(code, std::nullopt, text, qty);
        } else {
            // The row's batch id goes along with code and date, so that the change is aimed at the
            // batch this row stands for.
            GoodsBatch *batch =
                sku.findPostBatchFromId(code, text, rowOptionalInt(*row, QStringLiteral("batch_id")), format);
            if (bm().typeId == 12)
                sku.price = batch ? batch->billCostPrice : 0;
        }
    }
    updateSkuRows(ctrl, sku);
}

// The caller passes custom1, custom2 or custom3 and nothing else, so the last branch needs no test
// of its own.
void GoodsBillForm::updateCustomField(const QString &field, const DataRow &row, GoodsSku *sku)
{
    if (!sku)
        return;
    {
        const BillEdit edit(&bm());
        const QString text = rowText(row, field);
        if (field == QLatin1String("custom1"))
            sku->custom1 = text;
        else if (field == QLatin1String("custom2"))
            sku->custom2 = text;
        else
            sku->custom3 = text;
    }
    bm().refreshTotal();
}

// Field and value are taken by copy and the line by its ids, because the coroutine outlives the
// submit that started it while the stock is being fetched.
QCoro::Task<void> GoodsBillForm::updateMultiWarehouse(QString field, FormGridController &ctrl, qint64 goodsAutoId,
                                                      qint64 skuAutoId, QVariant value)
{
    const Alive alive = this->alive();
    GoodsSku *sku = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!sku || !sku->goods)
        co_return;
    CartGoods *goods = sku->goods;
    const bool second = field == QLatin1String("whse_ex_name");
    // These references point into the goods line and are good only up to the wait below.
    std::optional<qint64> &lineId = second ? goods->whseExId : goods->whseId;
    QString &lineName = second ? goods->whseExName : goods->whseName;

    const QVariantMap picked = value.toMap();
    if (value.typeId() == QMetaType::QVariantMap && picked.contains(QStringLiteral("id")) &&
        picked.contains(QStringLiteral("name"))) {
        const std::optional<qint64> id = picked.value(QStringLiteral("id")).isNull()
                                             ? std::nullopt
                                             : std::optional<qint64>(picked.value(QStringLiteral("id")).toLongLong());
        const QString name = picked.value(QStringLiteral("name")).toString();
        if (id != lineId) {
            const BillEdit edit(&bm());
            lineId = id;
            lineName = name;
            // The head follows the line when no other line of this grid is left on its warehouse.
            const WhseData &head = second ? bm().warehouseEx() : bm().warehouse();
            // The check runs after the line has moved. With the head on A and two lines on A,
            // moving one to B keeps the head, and moving the second one takes the head to B.
            const bool headEmpty = !head.id || *head.id == 0;
            bool headInUse = false;
            for (const auto &line : bm().goodsList) {
                if (line->expand == goods->expand && (second ? line->whseExId : line->whseId) == head.id)
                    headInUse = true;
            }
            if (headEmpty || !headInUse) {
                WhseData whse;
                for (const WhseData &w : Firm::warehouseList) {
                    if (w.id == id) {
                        whse = w;
                        break;
                    }
                }
                // The full record from the firm's list is used when there is one. Id and name are
                // set regardless, so a warehouse missing from that list still works.
                whse.id = id;
                whse.name = name;
                bm().setHeadWarehouse(whse, second);
                headProvider().notifyListeners();
            }
        }
    } else {
        const QString text = textOf(value);
        // Typed text must match a warehouse name exactly. Without a match the line keeps its
        // warehouse, and the head is not changed by typing in either case.
        for (const WhseData &w : Firm::warehouseList) {
            if (w.name == text) {
                if (w.id != lineId) {
                    const BillEdit edit(&bm());
                    lineId = w.id;
                    lineName = w.name;
                }
                break;
            }
        }
        if (ctrl.stateManager)
            ctrl.stateManager->editingState().setEditing(false);
    }

    co_await goods->refreshStock(sku);
    if (!alive)
        co_return;
    // Looked up again by id: the line may have been deleted during the wait, and the pointer from
    // before it must not be used.
    sku = bm().findSkuFromId(goodsAutoId, skuAutoId);
    if (!sku || !sku->goods)
        co_return;
    updateCartGoodsRow(ctrl, *sku->goods);
}

void GoodsBillForm::onChangeCell(const DataGridOnChangedEvent &event, FormGridController &ctrl)
{
    if (!event.offset || !event.row || !event.column)
        return;
    // Typing in a row that already has a line starts no search.
    if (rowInt(*event.row, QStringLiteral("auto_id")) != 0)
        return;
    if (event.column->field != kCode && event.column->field != kName)
        return;
    const QPointF offset = *event.offset;
    const QString text = textOf(event.value);
    ++m_changeCount;
    GridScheduler &scheduler = m_scheduler ? *m_scheduler : GridScheduler::eventLoop();
    // Only the timer of the last change opens or refreshes the overlay.
    scheduler.startTimer(kOverlayDelayMs, [this, alive = alive(), offset, text, &ctrl] {
        if (!alive)
            return;
        // Each change starts its own timer and the count says how many are pending. Three quick
        // changes bring it to 3; the timers bring it to 2, 1 and 0, and only the last one
        // searches, with the newest text.
        --m_changeCount;
        if (m_changeCount == 0 && !text.isEmpty())
            showGoodsListOverlay(offset, text, ctrl);
    });
    // An emptied cell does not wait for the delay. Its timer still counts, which keeps the timers
    // of earlier text from opening a stale search.
    if (text.isEmpty())
        showGoodsListOverlay(offset, QString(), ctrl);
}
