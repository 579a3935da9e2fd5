/*
 * Turns the shared partner list into the supplier list. supplierKind() hands the base its texts
 * and bill numbers, listColumns() gives the table, and the overridden coroutines do the steps the
 * base calls: loading a page, editing a row, adding, batch editing and vetting a deletion. Records
 * travel as SupplierData, which becomes JSON for the grid and is rebuilt from a row's cells for
 * the editor. Coroutines that touch the form after an await take a watch on m_life first, since
 * the form may be closed in the meantime.
 */
#include "forms/base/tp/supplier_list_form.h"

#include "model/firm.h"
#include "pages/base/supplier/batch_edit_supplier_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

namespace {

constexpr qint64 kSupplierModule = 201;

using tp_list::column;

// Runs for each new form, so tt() is applied then. importArgument and importTabTitle stay raw: the
// base passes the first on as a route argument and translates the second when the tab asks for its
// title.
TpListForm::Kind supplierKind()
{
    TpListForm::Kind k;
    k.module = kSupplierModule;
    k.gridKey = SupplierListForm::kGridKey;
    k.pageSize = SupplierListForm::kPageSize;
    k.prefix = QStringLiteral("supplierList");
    k.title = tt(QStringLiteral("供应商资料"));
    k.importArgument = QStringLiteral("供应商");
    k.importTabTitle = QStringLiteral("供应商");
    k.importTooltip = tt(QStringLiteral("供应商导入"));
    k.goodsBillType = 1;
    k.moneyBillType = 13;
    k.goodsBillEntry = tt(QStringLiteral("去进货"));
    k.moneyBillEntry = tt(QStringLiteral("去付款"));
    k.noTickToast = tt(QStringLiteral("请选择供应商后修改"));
    // The count replaces %s, so three ticked suppliers ask 确认删除3个供应商吗?
    k.batchDeleteQuestion = [](qsizetype n) {
        return ttArgs(QStringLiteral("确认删除%s个供应商吗?"), {QString::number(n)});
    };
    k.deleteQuestion = [](const QString &name) { return ttArgs(QStringLiteral("确认删除供应商【%s】"), {name}); };
    // The base falls back on this for the statement when a row carries no type of its own.
    k.partnerType = 0;
    return k;
}

} // namespace

std::vector<DataColumnPtr> SupplierListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    DataColumnPtr name = column("供应商名称", "name", DataColumnType::text(), 300);
    name->minWidth = 220;
    cols.push_back(name);
    cols.push_back(column("联系电话", "tel", DataColumnType::text(), 120));
    cols.push_back(column("电子邮箱", "email", DataColumnType::text(), 150));
    cols.push_back(column("备注", "comment", DataColumnType::text(), 120));
    cols.push_back(column("创建时间", "create_time", DataColumnType::dateTime(), 130));
    cols.push_back(tp_list::moneyColumn("期初应付", "ini_debt", 120));
    cols.push_back(tp_list::moneyColumn("累计应付", "debt", 120));
    cols.push_back(column("属性", "labels", DataColumnType::text(), 160, false));
    cols.push_back(tp_list::statusColumn());
    // The cell holds the supplier's id and the formatter turns it into a mark, so sorting here
    // would order by id, not by the mark.
    DataColumnPtr byDefault = column("系统默认供应商", "id", DataColumnType::text(), 140, false);
    byDefault->enableSorting = false;
    byDefault->skipCalc = true;
    byDefault->print = false;
    // Captured once, when the columns are built: with a default id of 7 the cell holding 7 shows √
    // and others stay empty. A later change of the setting does not reach columns already made.
    const qint64 defaultId = Firm::cfg().defaultSplId.get();
    byDefault->formatter = [defaultId](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toLongLong() == defaultId ? QStringLiteral("√") : QString();
    };
    cols.push_back(byDefault);
    return cols;
}

SupplierListForm::SupplierListForm(QWidget *parent) : TpListForm(supplierKind(), parent)
{
    setObjectName(QStringLiteral("SupplierListForm"));
    setColumns(listColumns());
    buildToolbar({});
}

QCoro::Task<FormGridPage> SupplierListForm::loadRows(int page, int pageSize, std::optional<QString> sortField,
                                                     std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    SupplierListArgs args;
    args.pageSize = pageSize;
    args.searchStr = searchText();
    args.labelId = labelId();
    args.gridSortField = std::move(sortField);
    args.gridSortAsc = ascending;
    const std::optional<QList<SupplierData>> suppliers = co_await m_model.loadList(page, args);
    if (!alive)
        co_return QList<Json>{};
    // The client's toast has told why; a failed reload keeps the rows shown, and their ticks.
    if (!suppliers)
        co_return Error{QStringLiteral("the supplier list did not load")};
    // Pages after the first leave the ticks as they are.
    if (page == 1)
        clearTicked();
    QList<Json> rows;
    rows.reserve(suppliers->size());
    for (const SupplierData &s : *suppliers)
        rows.append(s.toJson());
    co_return rows;
}

QCoro::Task<bool> SupplierListForm::mayDelete(DataRowPtr row)
{
    const std::optional<qint64> id = gridRowInt(row, "id");
    const std::optional<TpData> &byDefault = Firm::defaultSupplier;
    // A refusal needs both ids present and equal; a row without an id, or no default supplier,
    // passes.
    if (!id || !byDefault || !byDefault->id || *byDefault->id != *id)
        co_return true;
    co_await showTipsDialog({.content = ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认供应商，不能删除，"
                                                              "你可以先调整系统设置中的默认供应商，再删除"),
                                               {gridRowText(row, "name")})});
    co_return false;
}

QCoro::Task<void> SupplierListForm::openRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    // If the row's cells do not parse as a supplier, the editor does not open.
    Result<SupplierData> supplier = SupplierData::fromJson(rowJson(*row));
    if (!supplier)
        co_return;
    SupplierInfoPage::Args args;
    args.supplier = std::move(*supplier);
    const QVariant saved = co_await FormRoutes::inst().to<SupplierInfoPage>(args);
    if (!alive || !saved.canConvert<SupplierData>())
        co_return;
    // A reload during the edit may have replaced the rows, so the answer is written only if this
    // very row is still in the grid.
    const std::vector<DataRowPtr> rows = gridCtrl().rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        co_return;
    gridCtrl().updateRow(jsonVariant(saved.value<SupplierData>().toJson()).toMap(), row);
    repaint();
}

QCoro::Task<void> SupplierListForm::addNew()
{
    const Alive alive = m_life.watch();
    SupplierInfoPage::Args args;
    args.continueAdding = true;
    args.initialLabel = selectedLabel();
    const QVariant answer = co_await FormRoutes::inst().to<SupplierInfoPage>(args);
    if (!alive || !answer.canConvert<SupplierData>())
        co_return;
    // Goes in at index 0 whatever the sort or search, then the grid scrolls there so the new row
    // is in view.
    gridCtrl().insertRows({answer.value<SupplierData>().toJson()}, 0);
    gridCtrl().scrollToTop();
    repaint();
}

QCoro::Task<bool> SupplierListForm::openBatchEdit(QList<qint64> ids)
{
    const QVariant saved =
        co_await FormRoutes::inst().to<BatchEditSupplierPage>({.ids = std::move(ids), .editAll = false});
    // An invalid QVariant reads as false, so without an answer the base keeps the ticks and does
    // not reload.
    co_return saved.toBool();
}
