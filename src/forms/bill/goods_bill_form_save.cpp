// The goods bill's buttons and the checks its rows pass before a save.
#include "forms/bill/common/bill_action_button.h"
#include "forms/bill/goods_bill_form.h"

#include "entity/bill/bill_config_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/bill_list_model.h"
#include "model/excel_model.h"
#include "model/firm.h"
#include "model/print_label_model.h"
#include "pages/bill/import_bill_page.h"
#include "print/print_bill_form.h"
#include "print/print_label_form.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/real_text.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// The walk's toast stays until the walk ends; it never times out during a long bill.
constexpr int kProgressToastMs = 100000;
// The confirmations list this many row numbers and then the count.
constexpr qsizetype kListedRows = 20;
// More labels than this take long to load: the user confirms first.
constexpr double kManyLabels = 500;

const QString kGoodsBillRoute = QStringLiteral("GoodsBillForm");

void showTips(const QString &message)
{
    TipsDialogArgs args;
    args.content = message;
    showTipsDialog(std::move(args)); // not awaited: the dialog closes by itself
}

// A field of the grid's rows, read row after row: the cells of every row stand in the same
// order, so the place found in one row is tried first in the next.
class RowField
{
public:
    // The field name is turned into an id once, here, so reading a long bill does no name lookup
    // per cell.
    explicit RowField(const char *field) : m_id(dataFieldId(QString::fromLatin1(field))) {}

    // Returns null when the row has no such cell. The pointer leads into the row's own cell, so
    // use it before the row's cells change.
    const QVariant *value(const DataRow &row)
    {
        const DataCell *cell = row.cellById(m_id, m_hint);
        if (!cell)
            return nullptr;
        // The subtraction gives an index only because the found cell lies in the contiguous
        // storage behind row.cells(). A row without the field leaves the earlier hint in place for
        // the next row.
        m_hint = int(cell - row.cells().data());
        return &cell->value();
    }
    // Absent, empty and unreadable values are 0.
    double number(const DataRow &row)
    {
        const QVariant *v = value(row);
        return v ? v->toDouble() : 0;
    }
    QString text(const DataRow &row)
    {
        const QVariant *v = value(row);
        return v ? v->toString() : QString();
    }
    // An absent cell reads as false, and so do a number 0 and the texts "", "0" and "false", by
    // QVariant's own rules.
    bool flag(const DataRow &row)
    {
        const QVariant *v = value(row);
        return v && v->toBool();
    }

private:
    int m_id;
    int m_hint = -1;
};

// Where a walk of the rows stopped: the message, how it is shown and the cell to go to.
struct CheckStop
{
    QString message;
    bool tips = false; // a tips dialog instead of a toast
    const char *field = "";
    DataRowPtr row;
};

// What a walk of a grid's rows found.
struct RowWalk
{
    // When this is set the walk ended early, so the two lists below cover only the rows before it;
    // checkGridRows then reports the stop and ignores them.
    std::optional<CheckStop> stop;
    QList<int> noPrice;   // row numbers, from 1
    QList<int> belowCost; // row numbers, from 1
    QString belowCostName;
};

// The row checks of one grid, in their order, without waiting for anything: each row only sets
// the progress toast's text (when there is one), which is drawn at the next frame.
RowWalk walkRows(const std::vector<DataRowPtr> &rows, qint64 type, bool second, const QString &prefix, bool costMasked,
                 ToastHandle *progress)
{
    // The readers are declared outside the loop because each one carries its hint from row to row;
    // made anew per row they would search from scratch.
    RowField autoId("auto_id");
    RowField specName("spec_name");
    RowField newGoods("new_goods");
    RowField cartPrice("sku_cart_price");
    RowField unitRate("sku_unit_rate");
    RowField cartState("sku_cart_state");
    RowField batchState("batch_state");
    RowField batchCode("batch_code");
    RowField expState("exp_state");
    RowField snState("sn_state");
    RowField snList("sku_sn_list");
    RowField qty("sku_qty");
    RowField costPrice("sku_cost_price");
    RowField goodsType("type");
    RowField name("name");

    // These flags depend on the bill alone, so they are worked out once and only tested in the
    // loop.
    const bool order = BT::isOrderBill(type);
    const bool inStock = BT::inStockType(type, second);
    const bool checksSerials = type != 3 && type != 6 && type != 12;
    const bool checksQty = type != 10 && type != 12 && type != 19;
    const bool sales = BT::isSaleBill(type);
    const auto prefixed = [&prefix](const QString &text) { return prefix.isEmpty() ? text : prefix + u' ' + text; };

    // The row's progress text is the translated text around the row number, split once: a long
    // bill is walked at the pace of its checks, not of its progress texts.
    const QString progressText = tt(QStringLiteral("正在检查第 %s 行数据..."));
    // A translation without "%s" gives -1: the whole text becomes the head, the tail stays empty
    // and the row number is written at the end. Both views point into progressText, which
    // therefore has to outlive the loop.
    const qsizetype numberAt = progressText.indexOf(QStringLiteral("%s"));
    const QStringView progressHead = QStringView(progressText).left(numberAt < 0 ? progressText.size() : numberAt);
    const QStringView progressTail = numberAt < 0 ? QStringView() : QStringView(progressText).mid(numberAt + 2);

    // One buffer for every row's text: the toast copies it, so it is never shared and never
    // allocated again.
    QString line;
    // The 16 extra characters hold any row number, as an int needs at most 11 including a sign.
    line.reserve(progressText.size() + 16);
    RowWalk walk;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Numbers count from 1 over every row, skipped ones included, so number - 1 is an index
        // into the same list when checkGridRows moves the cursor.
        const int n = int(i) + 1;
        if (progress) {
            char digits[16];
            const auto written = std::to_chars(digits, digits + sizeof digits, n);
            // Resizing to 0 empties the text but keeps its capacity. Row 12 of the untranslated
            // text becomes "正在检查第 12 行数据...".
            line.resize(0);
            line.append(progressHead).append(QLatin1String(digits, written.ptr)).append(progressTail);
            progress->setMessage(line);
        }
        const DataRowPtr &rowPtr = rows[i];
        const DataRow &row = *rowPtr;
        // A row with no auto_id cell reads as 0 too and is skipped like the blank one.
        if (autoId.number(row) == 0)
            continue; // the blank entry row
        // Records the first failure and hands back the walk for the caller to return, so a bill
        // with several faults reports the topmost row, and within that row the check that stands
        // first below.
        const auto stop = [&](QString message, const char *field, bool tips = false) {
            walk.stop = CheckStop{std::move(message), tips, field, rowPtr};
            return walk;
        };

        if (specName.text(row).isEmpty() && newGoods.flag(row))
            return stop(prefixed(tt(QStringLiteral("本行货品没有输入规格名称，请输入"))), "spec_name");
        // A missing price does not stop the walk; the row is only noted and asked about later.
        // Rows whose unit rate is 0 or whose state is 1 may have no price.
        if (cartPrice.number(row) == 0 && unitRate.number(row) != 0 && cartState.number(row) != 1)
            walk.noPrice << n;
        const bool batched = batchState.flag(row);
        const QString code = batchCode.text(row);
        // A batched row without a code fails if the bill takes goods in, or if the row's own state
        // is 2. Other rows, such as state 0 on a bill that does not take goods in, pass without a
        // code, and orders skip this check altogether.
        if (batched && !order && code.isEmpty()) {
            if (inStock)
                return stop(prefixed(tt(QStringLiteral("本行货品开启了批次，请双击选择或者输入批次号"))), "batch_code");
            if (cartState.number(row) == 2)
                return stop(prefixed(tt(QStringLiteral("本行货品为退换入库状态，请选择或双击输入入库批次号"))),
                            "batch_code");
        }
        // The opposite case: a code typed on goods without batches is refused, on orders as well.
        if (!code.isEmpty() && !batched)
            return stop(prefixed(tt(QStringLiteral("本行货品没有开启批次，请删除输入的批次号"))), "batch_code");
        if (snState.flag(row) && checksSerials) {
            // Goods with serial numbers may have neither a batch nor an expiry state, so this is
            // refused before the serials themselves are looked at.
            if (batched || expState.flag(row))
                return stop(prefixed(tt(QStringLiteral("本行货品不能同时输入批次和序列号"))), "sku_sn_list");
            const QString serials = snList.text(row);
            if (serials.isEmpty())
                return stop(prefixed(tt(QStringLiteral("开启序列号管理的货品，请输入序列号！"))), "sku_sn_list");
            // Entries marked "-" are not counted; empty entries are.
            QStringList counted;
            // "A1,-A2,A3" counts 2 entries, while "A1,,A3" and "A1,A3," each count 3.
            for (const QString &entry : serials.split(u','))
                if (!entry.startsWith(u'-'))
                    counted << entry;
            const double quantity = qty.number(row);
            // The sign of the quantity is dropped, so -2 needs two serials just as 2 does. A
            // fractional quantity such as 1.5 can match no count and is refused.
            if (double(counted.size()) != std::abs(quantity))
                return stop(ttArgs(QStringLiteral("%s本行序列号个数【%s】和货品数量【%s】不一致！"),
                                   {prefix, QString::number(counted.size()), roundToQty(quantity)}),
                            "sku_sn_list");
            // The set drops equal entries, so a smaller set means a repeat. Entries are compared
            // exactly, with case and spaces; two empty entries are equal to each other, and those
            // marked "-" are not part of the comparison.
            if (QSet<QString>(counted.cbegin(), counted.cend()).size() != counted.size())
                return stop(tt(QStringLiteral("本行存在重复的序列号，请修改调整")), "sku_sn_list", true);
        }
        if (type == 12 && cartPrice.number(row) == 0)
            return stop(tt(QStringLiteral("成本调整单调整的价格不能为零")), "sku_cart_price");
        // Only an exact 0, which includes an absent or unreadable quantity, is refused; negative
        // quantities pass.
        if (checksQty && qty.number(row) == 0)
            return stop(prefixed(tt(QStringLiteral("本行货品没有输入数量"))), "sku_qty");
        // Goods of type 1 are left out of the cost comparison.
        if (sales && goodsType.number(row) != 1) {
            // A cost the user may not see counts as 0: the question would tell it.
            const double cost = costMasked ? 0 : costPrice.number(row);
            // The comparison is strict: a price equal to the cost raises no question. With the
            // cost masked, only a negative price gets here.
            if (cartPrice.number(row) < cost) {
                // Only the first such row gives its name, as the question lists many rows but
                // names one item.
                if (walk.belowCost.isEmpty())
                    walk.belowCostName = name.text(row);
                walk.belowCost << n;
            }
        }
    }
    return walk;
}

// The first row numbers joined with ",", and the count behind "等" when there are more.
std::pair<QString, QString> listedRows(const QList<int> &numbers)
{
    // With 23 rows this gives the first 20 numbers and "等23行", the full count and not the 3 left
    // over. With exactly 20 the second text is empty.
    QStringList shown;
    for (qsizetype i = 0; i < numbers.size() && i < kListedRows; ++i)
        shown << QString::number(numbers[i]);
    const QString more =
        numbers.size() > kListedRows ? ttArgs(QStringLiteral("等%s行"), {QString::number(numbers.size())}) : QString();
    return {shown.join(u','), more};
}

// Lines chosen from an executed order go into the new bill before it is shown.
QCoro::Task<void> importChosenLines(BM &bill, QList<BillImportData> chosen)
{
    // The lines are a by-value parameter, so they live in the coroutine's own frame while it
    // waits. The bill is a reference and has to outlive the import.
    co_await bill.importGoods(std::move(chosen));
    ToastHost::dismissAll();
}

} // namespace

// Builds the row of buttons from the bill's type and status at the time of the call, so it has to
// be called again after either changes. A new draft of type 4, for example, gets labels, Excel
// import, draft and place, but no delete button, because it has no billId yet.
QList<QWidget *> GoodsBillForm::billButton()
{
    const BM &bill = bm();
    const qint64 type = bill.typeId;
    const qint64 status = bill.status;
    const bool order = BT::isOrderBill(type);
    // A missing configuration counts as 0, which offers printing in every status; any other value
    // holds it back until the status is above 0.
    const qint64 printControl = Firm::config ? Firm::config->printBillControl : 0;

    // Every button here says what it does in its tooltip.
    const auto actionButton = [](const char *name, const QString &text, const QString &tooltip, bool emphasised,
                                 std::function<void()> onPressed) {
        // The handlers start QCoro tasks and drop the returned handle; such a task runs on by
        // itself, which is why each handler has to check whether the form still exists after a
        // wait.
        return billActionButton(name, text, emphasised, std::move(onPressed), {.tooltip = tooltip});
    };
    QList<QWidget *> buttons;
    if (printControl == 0 || status > 0)
        buttons << actionButton("billPrintButton", tt(QStringLiteral("打印")), tt(QStringLiteral("预览并打印单据")),
                                false, [this] { printBill(); });
    buttons << actionButton("billLabelButton", tt(QStringLiteral("打印标签")), QString(), false,
                            [this] { printLabels(); });
    if (status == 0)
        buttons << actionButton("billExcelButton", tt(QStringLiteral("Excel导入")), QString(), false,
                                [this] { importExcel(); });
    if (status != 0)
        buttons << actionButton("billRollbackButton", tt(QStringLiteral("改为草稿")),
                                tt(QStringLiteral("将已入账的单据回溯到草稿状态，库存和往来账务进行还原")), false,
                                [this] { rollbackToDraft(); });
    // Deleting needs both a saved bill and draft status, so an entered bill has to be rolled back
    // first.
    if (args().billId && status == 0)
        buttons << actionButton("billDeleteButton", tt(QStringLiteral("删除单据")), QString(), false,
                                [this] { deleteSavedBill(); });
    if (status == 0) {
        buttons << actionButton("billDraftButton", BS::getActionName(type, 0),
                                tt(QStringLiteral("保存单据到草稿，不改变库存及账目，可在单据->全部中找到")), false,
                                [this] { save(0, std::nullopt); });
        const QString place = BS::getActionName(type, 1);
        // Only types 1, 2, 4 and 5 have the added debt mentioned in the tooltip; for the others
        // the text behind the stock change is empty.
        const bool debt = type == 4 || type == 5 || type == 1 || type == 2;
        const QString debtText = debt ? tt(QStringLiteral("，增加往来欠款")) : QString();
        buttons << actionButton("billPlaceButton", place,
                                ttArgs(QStringLiteral("%s后，改变货品库存%s"), {place, debtText}), true,
                                [this, place] { save(1, place); });
    }
    if (order && status == 1) {
        const QString execute = BS::getActionName(type, 2);
        buttons << actionButton("billExecuteButton", execute.isEmpty() ? tt(QStringLiteral("执行")) : execute,
                                tt(QStringLiteral("订单预订的货品到货后，可执行生成进货单或销售单")), false,
                                [this] { executeOrder(); });
        buttons << actionButton("billForceEndButton", tt(QStringLiteral("强制完成")),
                                tt(QStringLiteral("订单剩余未到货/未发货商品，放弃预订，同时将订单改为完成状态。")),
                                false, [this] { forceEndOrder(); });
    }
    // The counterpart of the forced end. While it applies, rollbackToDraft refuses, so this button
    // has to be used first.
    if (order && status == 2 && bill.hasForceEnd())
        buttons << actionButton("billRestoreEndButton", tt(QStringLiteral("取消强制完成")),
                                tt(QStringLiteral("取消订单强制完成状态及强制完成的数量。恢复到原订单状态。")), false,
                                [this] { restoreEndOrder(); });
    if (type == 4 && (status == 0 || status == 1) && configFlag(type, &BillConfigData::showSend)) {
        const QString ship = BS::getActionName(type, 2);
        buttons << actionButton("billShipButton", ship, tt(QStringLiteral("标记货品已出库并在发货途中")), false,
                                [this, ship] { save(2, ship); });
    }
    return buttons;
}

// --- saving -------------------------------------------------------------------------------------

QCoro::Task<bool> GoodsBillForm::desktopCheckData(bool progressToasts)
{
    // Taken before the first wait, because the user can close the form while a question is open.
    // After each wait it is tested before any member of the form is used again.
    const Alive alive = this->alive();
    const bool assembly = bm().typeId == 11;
    // A value still being typed is not in the row yet; without this step the checks would read the
    // old one.
    gridCtrl().forceCurrentCellSubmit();
    if (assembly)
        gridCtrl2().forceCurrentCellSubmit();

    // One handle serves both grids, so the second check goes on in the toast of the first. It is a
    // local, so it can still be dismissed when the form is gone.
    ToastHandle progress;
    if (!co_await checkGridRows(gridCtrl(), progressToasts, progress) || !alive) {
        progress.dismiss();
        co_return false;
    }
    // The second grid is checked only for type 11 and only once the first has passed, so its
    // questions come after all those of the main grid.
    if (assembly && (!co_await checkGridRows(gridCtrl2(), progressToasts, progress) || !alive)) {
        progress.dismiss();
        co_return false;
    }
    ToastHost::dismissAll();
    // New goods are saved last, once no row is refused and each question is answered with yes; the
    // outcome of that save is the outcome of the whole check.
    co_return co_await bm().saveNewGoods();
}

// Walks one grid without a pause, then acts on the findings: a stop shows its message, moves the
// focus to the cell and fails; otherwise the noted rows are put to the user, missing prices first.
// The result is true only if nothing stopped and no question was declined.
QCoro::Task<bool> GoodsBillForm::checkGridRows(FormGridController &ctrl, bool progressToasts, ToastHandle &progress)
{
    const Alive alive = this->alive();
    const qint64 type = bm().typeId;
    const bool second = isExpandCtrl(ctrl);
    const QString prefix = type == 11 && second ? tt(QStringLiteral("成品入库")) : QString();

    if (progressToasts) {
        const QString start = tt(QStringLiteral("开始检查数据..."));
        if (progress.isShown())
            progress.setMessage(start);
        else
            progress = Toast::show(start, ToastOptions{.durationMs = kProgressToastMs});
    }
    // Masked is the starting value, so a grid without a cost column is treated as one whose cost
    // is hidden and the question cannot give the cost away.
    bool costMasked = true;
    for (const DataColumnPtr &column : *ctrl.columns)
        if (column && column->field == QStringLiteral("sku_cost_price"))
            costMasked = column->hideCost;

    // A local copy of the list, so the row numbers from the walk still index the same rows after
    // the wait for the first question.
    const std::vector<DataRowPtr> rows = ctrl.rows();
    const RowWalk walk = walkRows(rows, type, second, prefix, costMasked, progressToasts ? &progress : nullptr);
    if (walk.stop) {
        progress.dismiss();
        if (walk.stop->tips)
            showTips(walk.stop->message);
        else
            Toast::show(walk.stop->message);
        ctrl.setFocusCell(QString::fromLatin1(walk.stop->field), walk.stop->row);
        co_return false;
    }

    // The cursor goes to the price of the first listed row of the main grid before the question.
    const auto pointAt = [&](int number) {
        if (second || number < 1 || size_t(number) > rows.size())
            return;
        if (DataCell *cell = rows[size_t(number) - 1]->cell(QStringLiteral("sku_cart_price")))
            ctrl.moveToCell(cell, number - 1);
    };
    if (!walk.noPrice.isEmpty()) {
        pointAt(walk.noPrice.first());
        const auto [numbers, more] = listedRows(walk.noPrice);
        const bool goOn = co_await showConfirmDialog(
            ttArgs(QStringLiteral("%s第%s行%s没有输入单价，确认继续吗？"), {prefix, numbers, more}));
        if (!alive || !goOn)
            co_return false;
    }
    // A row may be in both lists: a sale row with price 0 and a visible cost of 5 is asked about
    // as unpriced and then as below cost.
    if (!walk.belowCost.isEmpty()) {
        pointAt(walk.belowCost.first());
        const auto [numbers, more] = listedRows(walk.belowCost);
        const bool goOn =
            co_await showConfirmDialog(ttArgs(QStringLiteral("%s第%s行%s【%s】低于成本价销售，确认继续吗？"),
                                              {prefix, numbers, more, walk.belowCostName}));
        if (!alive || !goOn)
            co_return false;
    }
    co_return true;
}

// --- the other buttons ----------------------------------------------------------------------------

QCoro::Task<void> GoodsBillForm::rollbackToDraft()
{
    const Alive alive = this->alive();
    if (BT::isOrderBill(bm().typeId) && bm().status == 2 && bm().hasForceEnd()) {
        showTips(tt(QStringLiteral("请先取消强制完成")));
        co_return;
    }
    // The pending answer itself is passed on, so the waiting for it happens in rollbackAfter.
    co_await rollbackAfter(showConfirmDialog(rollbackQuestion()));
}

QCoro::Task<void> GoodsBillForm::deleteSavedBill()
{
    const Alive alive = this->alive();
    if (!args().billId)
        co_return;
    // The id is copied before the dialog opens, so the bill deleted is the one the user was asked
    // about.
    const qint64 billId = *args().billId;
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？")));
    if (!alive || !confirmed)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(billId);
    if (!alive || !deleted)
        co_return;
    // Set before saveBillOkProcess and only after a successful delete; a failed one leaves the
    // form and its bill as they were.
    bm().isDeleted = true;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::forceEndOrder()
{
    const Alive alive = this->alive();
    ConfirmDialogArgs confirm;
    confirm.defOk = false;
    const bool confirmed = co_await showConfirmDialog(
        tt(QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？")),
        std::move(confirm));
    if (!alive || !confirmed)
        co_return;
    const bool done = co_await BM::forceEnd(QList<qint64>{bm().id});
    if (!alive || !done)
        co_return;
    // Set only after the forced end succeeded, and before the shared closing steps run. The same
    // order holds in restoreEndOrder.
    bm().isSaved = true;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::restoreEndOrder()
{
    const Alive alive = this->alive();
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确定取消订单强制完成相关数据吗？")));
    if (!alive || !confirmed)
        co_return;
    const bool done = co_await BM::restoreEnd(bm().id);
    if (!alive || !done)
        co_return;
    bm().isSaved = true;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::executeOrder()
{
    const Alive alive = this->alive();
    // A missing id and an id of 0 both mean that no customer is chosen.
    if (bm().customer.id.value_or(0) == 0) {
        showTips(tt(QStringLiteral("必须选择客户才能调入单据")));
        co_return;
    }
    ImportBillPage::Args pageArgs;
    // The page works on this form's bill through a plain pointer, so the form has to stay open as
    // long as the page does.
    pageArgs.bm = &bm();
    pageArgs.generate = true;
    ToOptions options;
    options.opaque = false;
    const QVariant result = co_await FormRoutes::inst().to<ImportBillPage>(pageArgs, std::move(options));
    // A page left without a choice returns a value that does not hold the list, and no new bill is
    // opened.
    if (!alive || !result.canConvert<QList<BillImportData>>())
        co_return;
    const QList<BillImportData> chosen = result.value<QList<BillImportData>>();

    const BM &order = bm();
    // An order of type 6 becomes a bill of type 4; every other order type becomes type 1.
    const qint64 newType = order.typeId == 6 ? 4 : 1;
    BillFormArgs formArgs;
    formArgs.typeId = newType;
    formArgs.tpId = order.customer.id;
    formArgs.tpAddrId = order.selectAddr.id;
    formArgs.whse = order.warehouse();
    formArgs.owner = order.owner;
    formArgs.shopId = order.shopId;
    formArgs.shopName = order.shopName;
    formArgs.comment = order.comment;
    // The lambda owns a copy of the lines and is not a coroutine itself; it passes them by value
    // to importChosenLines, so the import does not depend on the lambda or on this form still
    // existing.
    formArgs.importGoods = [chosen](BM &bill) { return importChosenLines(bill, chosen); };
    FormRoutes::inst().newTab(new GoodsBillForm(std::move(formArgs)), kGoodsBillRoute,
                              QVariantMap{{QStringLiteral("typeId"), newType}}, FormRoutes::billTypeTitle(newType));
}

QCoro::Task<void> GoodsBillForm::printBill()
{
    co_await FormRoutes::inst().to(new PrintBillForm(bm()), ToOptions{.maxWindow = true});
}

QCoro::Task<void> GoodsBillForm::printLabels()
{
    const Alive alive = this->alive();
    const BM &bill = bm();
    if (bill.goodsList.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有单据明细")));
        co_return;
    }
    // Positive and negative lines can cancel out, so a bill with lines can still have a sum of 0.
    if (bill.sumQty == 0) {
        Toast::show(tt(QStringLiteral("货品合计数量为0，不能打印标签")));
        co_return;
    }
    // One label per piece, or one per goods line.
    const bool perPiece = Prefs::getInstance().getBool(QStringLiteral("expandLabelQty"), true);
    std::optional<QString> question;
    // The limit is exclusive: 500 labels load at once, 501 ask. Three lines of 200 pieces make 600
    // labels and a question in this mode, but only 3 labels and no question with one label per
    // line.
    if (perPiece && bill.sumQty > kManyLabels)
        question = ttArgs(QStringLiteral("一次打印的标签达到%s张，会导致加载标签内容很慢，确认继续吗?"),
                          {realToQString(bill.sumQty)});
    else if (!perPiece && double(bill.goodsList.size()) > kManyLabels)
        question = ttArgs(QStringLiteral("一次打印的标签达到%s张，可能会加载标签内容很慢，确认继续吗?"),
                          {QString::number(bill.goodsList.size())});
    if (question) {
        const bool goOn = co_await showConfirmDialog(*question);
        if (!alive || !goOn)
            co_return;
    }
    takeFocusAway();
    const QList<LabelGoods> labels = co_await PrintLabelModel::buildGoodsLabelList(bm().goodsList);
    if (!alive)
        co_return;
    co_await FormRoutes::inst().to(new PrintLabelForm(labels), ToOptions{.maxWindow = true});
}

QCoro::Task<void> GoodsBillForm::importExcel()
{
    const Alive alive = this->alive();
    // The grid is chosen once, before the import starts, so moving the focus meanwhile does not
    // send later lines to the other grid.
    FormGridController &ctrl = focusCtrl();
    const bool expand = isExpandCtrl(ctrl);
    const QPointer<GoodsBillForm> self(this);
    const bool imported = co_await ExcelModel::importExcelBill(
        bm(), QPointer<QObject>(this), expand, [self, &ctrl, expand](CartGoods &goods, GoodsSku *sku, GoodsBatch *batch) {
            // The callback can run after the form is closed, so the guarded pointer is tested
            // before anything of the form, the grid included, is touched. Lines without a sku add
            // no row.
            if (!self || !sku)
                return;
            // Marks which grid the line belongs to; the update after the import picks its lines by
            // this mark.
            goods.expand = expand;
            self->refreshGridColumnHideGoods(ctrl, goods, sku);
            // Just above the blank entry row, which stays last.
            const int at = std::max(0, int(ctrl.rows().size()) - 1);
            ctrl.insertRows({goods.buildRowData(*sku, batch)}, at);
            if (ctrl.stateManager)
                ctrl.stateManager->scrollState().moveScrollByRow(DataMoveDirection::Down, at);
        });
    if (alive && imported) {
        // The stock is fetched once for the whole import and not per line. This is another wait,
        // so the form is checked again before its rows are updated.
        co_await bm().refreshBillGoodsStock(expand);
        if (alive) {
            // The loop runs over its own copy of the list, so a change to the bill's list during
            // the updates cannot disturb it.
            const auto lines = bm().goodsList;
            for (const auto &goods : lines)
                if (goods->expand == expand)
                    updateCartGoodsRow(ctrl, *goods);
            // The totals come before the footer, which would otherwise be redrawn from the old
            // sums.
            bm().refreshTotal();
            footerProvider().refresh();
        }
    }
    // Reached on success, on failure and when the form is gone; it uses no member of the form, so
    // it needs no check.
    ToastHost::dismissAll();
}
