// The bill centre's actions: deleting, the right-click batch actions, adding a bill, the filter
// and the search by bill lines.

#include "forms/bill/bill_list_form.h"

#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/list/bill_list_filter.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QLabel>
#include <QPointer>

namespace {

constexpr int kMergeWidth = 520;
constexpr int kFilterWidth = 480;
constexpr int kAddTypeWidth = 610;
constexpr int kAddTypeHeight = 260;
// Left out of the types offered by addBill, though isGoodsType still counts it as a goods type.
constexpr qint64 kCostAdjustType = 12;

// Decides whether the right-click menu offers the merge entry. A type outside the list gives
// false, and so does the 0 that rightMenu uses when a row has no type_id.
bool isGoodsType(qint64 type)
{
    static const QList<qint64> goods{4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6};
    return goods.contains(type);
}

// Gives an empty string when the value is not an object, the key is missing or the entry is not a
// string; a number is not converted. The object check comes first because find is only tried on an
// object.
QString jsonText(const Json &object, const char *key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Falls back to 0 for a missing key or anything but a whole number, so callers can't tell "absent"
// from a real 0: a record without a status reads as status 0, a draft.
qint64 jsonInt(const Json &object, const char *key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// Works on its own copy, so the caller's colour stays as it was. The opacity runs from 0 to 1 and
// replaces the alpha the colour had.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// The state tag of a found bill. A shop order's is pink, on pale pink once placed; the others stand
// on the fill of their state: a draft's pale green, a placed bill's primary colour under white
// text, a shipped bill's pale amber under dark grey text.
SelectorTag foundStateTag(qint64 type, qint64 source, qint64 status)
{
    const ThemeData &t = currentTheme();
    SelectorTag tag;
    tag.text = BS::getText(type, source, int(status));
    // The default for every status; a status other than 0, 1 or 2 keeps this text colour and gets
    // no fill below.
    tag.color = t.components.textColor;
    if (status == 0) {
        tag.fill = withOpacity(QColor::fromRgba(0xFF59B21E), 0.4);
    } else if (status == 1) {
        tag.fill = t.dark ? withOpacity(t.deepPrimary, 0.5) : t.primary;
        tag.color = Qt::white;
    } else if (status == 2) {
        const QColor shipped = QColor::fromRgba(0xFFFDEBBB);
        tag.fill = t.dark ? withOpacity(shipped, 0.7) : shipped;
        tag.color = QColor::fromRgba(0xFF333333);
    }
    // Must come after the status branches, because it overrides what they set. With source 2 and
    // status 1 the white text on the primary fill becomes pink text with a pink border on pale
    // pink; with status 0 the text and border turn pink but the green fill stays.
    if (source == 2) {
        const QColor shop = QColor::fromRgba(0xFFF13D92);
        tag.color = shop;
        tag.border = shop;
        if (status == 1)
            tag.fill = QColor::fromRgba(0xFFFFE6EB);
    }
    return tag;
}

} // namespace

// Takes the row pointer by value so the row outlives the suspensions. Only a bill with status 0
// gets as far as the confirmation; any other status ends with a message.
QCoro::Task<void> BillListForm::deleteOne(DataRowPtr row)
{
    // Taken before the first co_await, since the form can be destroyed while a dialog or request
    // is pending. After a suspension this must be checked before any member is touched.
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        co_return;
    const qint64 billId = *id;
    const qint64 status = gridRowInt(row, QStringLiteral("status")).value_or(0);
    const QString name = billTypeName(gridRowInt(row, QStringLiteral("type_id")).value_or(0));
    const DataCell *codeCell = row->cell(QStringLiteral("code"));
    const QString code = codeCell ? codeCell->value().toString() : QString();
    if (status != 0) {
        co_await showTipsDialog(
            {.content = name + tt(QStringLiteral("：")) + code + QLatin1Char(' ') +
                        tt(QStringLiteral(
                            "已下单或入账，不能直接删除，如需强制删除，请打开单据进行确认，然后在底部功能按钮找到"
                            "【改为草稿】后再删除。")),
             .title = tt(QStringLiteral("警告"))});
        co_return;
    }
    const DataCell *summaryCell = row->cell(QStringLiteral("summary"));
    const QString summary = summaryCell ? summaryCell->value().toString() : QString();
    const bool yes = co_await showConfirmDialog(name + tt(QStringLiteral("：")) + code + QStringLiteral(" \n") +
                                                summary + QStringLiteral("\n\n") +
                                                tt(QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？")));
    if (!alive || !yes)
        co_return;
    // The model call is static and needs just the id, so the form comes into play again only for
    // removeBill, behind the alive check. When the delete fails the row stays.
    const bool deleted = co_await BillListModel::deleteBill(billId);
    if (alive && deleted)
        removeBill(billId);
}

// The clicked row only decides which entries appear, by its type. The actions themselves take no
// row and work on the checked bills.
QList<QWidget *> BillListForm::rightMenu(const DataRowPtr &row)
{
    QList<QWidget *> items;
    if (!row)
        return items;
    const qint64 type = gridRowInt(row, QStringLiteral("type_id")).value_or(0);
    // A menu entry may be clicked after the form is gone; the pointer is then null and the click
    // does nothing.
    const QPointer<BillListForm> self(this);
    FormGridController *grid = m_gridCtrl.get();
    // The outer lambda captures by reference because it is used only within this function. The
    // inner one runs later, so it holds its own copies of self and the action.
    const auto entry = [&](const QString &title, const char *name, std::function<void(BillListForm &)> action) {
        items.append(grid->formMenuEntry(title, QString::fromLatin1(name), [self, action = std::move(action)] {
            if (self)
                action(*self);
        }));
    };
    // The returned task is dropped here and in the entries below: the coroutine starts at once and
    // runs on by itself, which is why each one guards against the form's end on its own.
    entry(tt(QStringLiteral("批量下单")), "batchPlaceEntry", [](BillListForm &f) { f.batchProcess(1); });
    if (type == 4 || type == 5)
        entry(tt(QStringLiteral("批量发货")), "batchShipEntry", [](BillListForm &f) { f.batchProcess(2); });
    if (isGoodsType(type))
        entry(tt(QStringLiteral("合并复制转换")), "batchMergeEntry", [](BillListForm &f) { f.mergeBills(); });
    entry(tt(QStringLiteral("删除草稿")), "deleteDraftsEntry", [](BillListForm &f) { f.deleteDrafts(); });
    entry(tt(QStringLiteral("清空选择")), "clearSelectionEntry", [](BillListForm &f) { f.clearSelection(); });
    return items;
}

// Moves the checked bills to dstStatus: 1 places them, 2 ships them. Any value but 1 asks the
// shipping question.
QCoro::Task<void> BillListForm::batchProcess(int dstStatus)
{
    const Alive alive = m_life.watch();
    const QString count = QString::number(m_model->selectCount);
    const QString question = dstStatus == 1 ? ttArgs(QStringLiteral("你选择了%s张单据，确认进行【批量下单】吗?"), {count})
                                            : ttArgs(QStringLiteral("你选择了%s张单据，确认进行【批量发货】吗?"), {count});
    const bool yes = co_await showConfirmDialog(question);
    if (!alive || !yes)
        co_return;
    (void)co_await m_model->batchProcessBill(dstStatus);
    if (!alive)
        co_return;
    // Reloaded also after a refusal: the server may have taken some of the bills.
    m_model->billList.clear();
    reload();
}

QCoro::Task<void> BillListForm::mergeBills()
{
    const Alive alive = m_life.watch();
    QList<qint64> types;
    QList<qint64> ids;
    // Both lists are filled in one pass before the dialog opens, so the merge uses the bills
    // checked at that moment. Types repeat, one per bill: checked bills of types 4, 4 and 5 give
    // {4, 4, 5}.
    for (const BillListData &bill : std::as_const(m_model->billList))
        if (bill.isSelected.value_or(false)) {
            types.append(bill.typeId.get());
            ids.append(bill.id.get());
        }
    const std::optional<qint64> target = co_await BillBatchMergePage::show(types, kMergeWidth);
    if (!alive || !target)
        co_return;
    co_await m_model->batchMergeBill(ids, *target);
    if (!alive)
        co_return;
    // Runs whatever the merge came to, as its result is not looked at; only a closed type dialog
    // leaves the list as it was.
    m_model->billList.clear();
    reload();
}

QCoro::Task<void> BillListForm::deleteDrafts()
{
    const Alive alive = m_life.watch();
    // Copies rather than references into the model: removeBill is called while the loop runs, and
    // the model's list may also change during a suspension.
    QList<BillListData> chosen;
    for (const BillListData &bill : std::as_const(m_model->billList))
        if (bill.isSelected.value_or(false))
            chosen.append(bill);
    if (chosen.isEmpty())
        co_return;
    const bool yes =
        co_await showConfirmDialog(ttArgs(QStringLiteral("选择了%s张单据，确认删除吗？"), {QString::number(chosen.size())}));
    if (!alive || !yes)
        co_return;
    for (const BillListData &bill : std::as_const(chosen)) {
        // A bill that is not a draft is reported and skipped without ending the batch. With
        // statuses 0, 1, 0 the first is deleted, the second shows the message, and the third is
        // deleted once that is closed.
        if (bill.status.get() != 0) {
            co_await showTipsDialog(
                {.content =
                     billTypeName(bill.typeId.get()) + tt(QStringLiteral("：")) + bill.code.value_or(QString()) +
                     tt(QStringLiteral("已下单或入账，不能直接删除，需要先改为草稿再删除")) + QStringLiteral("。\n") +
                     tt(QStringLiteral(
                         "为了谨慎起见，请打开单据进行确认，然后在底部功能按钮找到【改为草稿】进行处理后再删除。")),
                 .title = tt(QStringLiteral("提示"))});
            if (!alive)
                co_return;
            continue;
        }
        const bool deleted = co_await BillListModel::deleteBill(bill.id.get());
        if (!alive)
            co_return;
        if (deleted)
            removeBill(bill.id.get());
    }
    // Also unchecks the bills that were skipped or could not be deleted.
    clearSelection();
}

// The selection is kept twice, in the model's bills and in the grid's own state, so both have to
// be cleared together. Without a state manager only the model's part is done.
void BillListForm::clearSelection()
{
    m_model->setSelect(std::nullopt, false);
    DataGridStateManager *g = m_gridCtrl->stateManager;
    if (!g)
        return;
    g->rowState().toggleAllRowChecked(false, false);
    g->selectingState().clearCurrentSelecting(false);
    g->notifyListeners();
}

QCoro::Task<void> BillListForm::addBill()
{
    const Alive alive = m_life.watch();
    // Exactly one type id is needed: {4} goes straight to a type 4 form, {0} asks for the type
    // first, and an empty list or {4, 5} does nothing.
    if (m_args.typeIdList.size() != 1)
        co_return;
    qint64 type = m_args.typeIdList.first();
    if (type == 0) {
        // The list of every type: the user says which bill to start.
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("billListAddTypes"));
        auto *wrap = new WrapLayout(10, 10, box);
        wrap->setContentsMargins(20, 20, 20, 20);
        for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it) {
            const qint64 id = it.key();
            // 0 marks the list of every type and is no type a bill can be started with.
            if (id == kCostAdjustType || id == 0)
                continue;
            ExButton::Params p;
            p.text = it->typeName.value_or(QString());
            p.width = 100;
            p.height = 36;
            p.borderColor = RGB::primary;
            p.style = TST::primary();
            // Closes the dialog with the type id as its result, which the co_await below receives.
            p.onPressed = [box, id] { popDialog(box, QVariant::fromValue(id)); };
            auto *button = new ExButton(std::move(p));
            button->setObjectName(QStringLiteral("addType_%1").arg(id));
            wrap->addWidget(button);
        }
        const QVariant chosen = co_await showScaffoldDialog(
            box, {.height = kAddTypeHeight, .title = tt(QStringLiteral("选择新增的单据类型")), .width = kAddTypeWidth});
        // A dialog closed without a choice gives an invalid QVariant, and no bill is started.
        if (!alive || !chosen.isValid())
            co_return;
        type = chosen.toLongLong();
    }
    FormRoutes::inst().goBillForm(type, GoBillFormArgs{.nextBillList = billList(),
                                                       .onSavedBill = OnSavedBill(this, [this](int) {
                                                           // A new bill has no row here to refresh, so the
                                                           // whole list is read again, whatever code the form
                                                           // reports.
                                                           m_model->billList.clear();
                                                           reload();
                                                       })});
}

QCoro::Task<void> BillListForm::openFilter()
{
    const Alive alive = m_life.watch();
    const bool answered = co_await BillListFilter::show(m_model->drawerData, m_filterKey, kFilterWidth);
    if (!alive || !answered)
        co_return;
    // Reached only when the filter was answered; a dismissed one keeps the loaded bills.
    m_model->billList.clear();
    reload();
}

// None of the callbacks captures the form: they work from the JSON they are given, so no life
// guard is needed here.
QCoro::Task<void> BillListForm::searchByLines()
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("单据列表"));
    o.apiPath = QStringLiteral("bill/search_list");
    o.pageSize = 30;
    o.autoLoad = false;
    o.recentKey = QStringLiteral("SearchBill");
    o.maxRecent = 20;
    o.idKey = QStringLiteral("bill");
    o.nameKey = QStringLiteral("search_str");
    o.itemBuilder = [](const Json &item, const QString &search) {
        UiSelectorRow row;
        // Hits are marked only in the second line, the matched text; the bill's own line is shown
        // as it comes.
        row.text = jsonText(item, "bill_info") + QLatin1Char('\n') + SuperSelector::markHits(jsonText(item, "search_str"), search);
        return row;
    };
    // Each found bill shows its type's icon and its state, as the list's rows do.
    const SuperSelector::RowMarks marks = [](const Json &item) {
        // An item without a bill falls back to an empty object, which jsonInt reads as type 0,
        // source 0 and status 0.
        const auto bill = item.is_object() ? item.find("bill") : item.end();
        const Json record = bill != item.end() ? *bill : Json::object();
        const qint64 type = jsonInt(record, "type_id");
        return SelectorRowMarks{.iconType = type,
                                .tag = foundStateTag(type, jsonInt(record, "source"), jsonInt(record, "status"))};
    };
    o.onSelect = [](const Json &item, const QList<Json> &loaded) {
        const auto bill = item.is_object() ? item.find("bill") : item.end();
        if (bill == item.end())
            return;
        // The bill form steps through the search results loaded so far, not through this form's
        // list. Results without a bill are left out.
        BillList next;
        for (const Json &each : loaded) {
            const auto b = each.is_object() ? each.find("bill") : each.end();
            if (b != each.end())
                next.append(BillListItem{jsonInt(*b, "id"), jsonInt(*b, "type_id")});
        }
        const qint64 type = jsonInt(*bill, "type_id");
        const qint64 id = jsonInt(*bill, "id");
        // The selector is left before the bill form opens, so that going back does not act on the
        // new form. The ids and the list are taken out beforehand, as item and loaded are only
        // references.
        Routes::inst().back();
        FormRoutes::inst().goBillForm(type, GoBillFormArgs{.billId = id, .nextBillList = next});
    };
    (void)co_await SuperSelector::select(std::move(o), marks);
}
