#include "forms/base/owner/owner_list_form.h"

#include "forms/list_form_toolbar.h"
#include "model/owner_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QPointer>

namespace {

constexpr int kSearchWidth = 160;
constexpr int kSearchHeight = 32;

DataColumnPtr column(const char *title, const char *field, double width)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), DataColumnType::text());
    c->width = width;
    return c;
}

// A right: "√" when true, nothing otherwise; the user's calculated columns leave it out.
DataColumnPtr tickColumn(const char *title, const char *field, double width)
{
    DataColumnPtr c = column(title, field, width);
    c->skipCalc = true;
    c->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toBool() ? QStringLiteral("√") : QString();
    };
    return c;
}

} // namespace

OwnerListForm::OwnerListForm(QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("ownerList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}},
                   parent)
{
    setObjectName(QStringLiteral("OwnerListForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addSearch({.width = kSearchWidth,
               .height = kSearchHeight,
               .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("姓名")), tt(QStringLiteral("账号"))})},
              [this] { reload(); });
    addExportAndPrint(tt(QStringLiteral("员工资料")));
    addAddButton([this] { addOwner(); }); // not awaited
}

OwnerListForm::~OwnerListForm() = default;

// trcheck: shown
std::vector<DataColumnPtr> OwnerListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("姓名", "name", 80));
    cols.push_back(column("账号", "code", 100));
    DataColumnPtr type = column("类型", "type", 120);
    // The row's "type" holds its login (see rowOf).
    type->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toBool() ? tt(QStringLiteral("业务员+操作员"))
                                                               : tt(QStringLiteral("业务员"));
    };
    cols.push_back(type);
    cols.push_back(column("所属机构", "shop_name", 100));
    cols.push_back(column("电话", "tel", 100));
    cols.push_back(tickColumn("管理员", "admin", 100));
    cols.push_back(tickColumn("登录系统", "login", 80));
    cols.push_back(tickColumn("查看成本", "view_cost_price", 80));
    cols.push_back(tickColumn("删改商品", "modify_goods", 80));
    cols.push_back(tickColumn("删改往来单位", "modify_tp", 100));
    cols.push_back(tickColumn("删改打印模板", "modify_template", 100));
    cols.push_back(tickColumn("改价格", "modify_sale_price", 80));
    cols.push_back(tickColumn("下单入账", "place_bill", 80));
    cols.push_back(tickColumn("单据收款", "receipt_bill", 80));
    cols.push_back(tickColumn("删除单据", "delete_bill", 80));
    cols.push_back(tickColumn("回溯单据", "modify_bill", 80));
    cols.push_back(tickColumn("查看他人单据", "view_other_bill", 100));
    return cols;
}
// trcheck: end

Json OwnerListForm::rowOf(OwnerData owner)
{
    if (!owner.login.value_or(false)) {
        for (std::optional<bool> *flag :
             {&owner.viewCostPrice, &owner.viewOtherBill, &owner.modifyBill, &owner.modifySalePrice, &owner.deleteBill,
              &owner.placeBill, &owner.receiptBill, &owner.modifyGoods, &owner.modifyTp, &owner.modifyTemplate})
            *flag = false;
    }
    Json row = owner.toJson();
    // The kind column reads the login from a cell of its own.
    row["type"] = owner.login.value_or(false);
    return row;
}

void OwnerListForm::setUpGrid(FormGrid::Params &p)
{
    // The server's order: a sorted column is not passed on.
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    setRowActions(
        p, [this](DataRowPtr row) { editOwner(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteOwner(std::move(row)); }); // not awaited
}

QCoro::Task<FormGridPage> OwnerListForm::loadPage(int page, int pageSize)
{
    OwnerModel::ListArgs args;
    args.page = page;
    args.pageSize = pageSize;
    args.q = searchText();
    const QList<OwnerData> owners = co_await OwnerModel::loadList(args);
    QList<Json> rows;
    rows.reserve(owners.size());
    for (const OwnerData &owner : owners)
        rows.append(rowOf(owner));
    co_return rows;
}

void OwnerListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

QCoro::Task<void> OwnerListForm::addOwner()
{
    const Alive alive = m_life.watch();
    const QVariant answer = co_await Routes::inst().to<OwnerInfoPage>({});
    if (alive && answer.typeId() == QMetaType::Bool && answer.toBool())
        reload();
}

QCoro::Task<void> OwnerListForm::editOwner(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<OwnerData> owner = OwnerData::fromJson(gridRowMap(*row));
    if (!owner)
        co_return;
    const QVariant answer = co_await Routes::inst().to<OwnerInfoPage>({.owner = owner.value()});
    if (alive && answer.typeId() == QMetaType::Bool && answer.toBool())
        reload();
}

QCoro::Task<void> OwnerListForm::deleteOwner(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除员工【%s】"), {gridRowText(row, "name")}));
    if (!alive || !yes)
        co_return;
    // A refusal is the server's message in the request layer's toast; the row stays.
    const bool deleted = co_await OwnerModel::deleteData(*id);
    if (alive && deleted)
        reload();
}
