#include "forms/base/sku/sku_list_form.h"

#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "model/sku_model.h"
#include "pages/base/sku/sku_info_page.h"
#include "print/print_report_button.h"
#include "util/translate.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/sku_type_rename.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/route_args.h"

#include <QLabel>

namespace {

QString firmTypeName(qint64 typeId)
{
    const FirmDataConfig &cfg = Firm::cfg();
    return (typeId == 2 ? cfg.colorTypeName : cfg.sizeTypeName).optional().value_or(QString());
}

QString printTitle(const QString &typeName)
{
    return tt(typeName) + u' ' + tt(QStringLiteral("列表"));
}

} // namespace

std::vector<DataColumnPtr> SkuListForm::listColumns(const QString &typeName)
{
    std::vector<DataColumnPtr> cols;
    DataColumnPtr name = DataColumn::make(tt(typeName) + u' ' + tt(QStringLiteral("组名称")),
                                          QStringLiteral("group_name"), DataColumnType::text());
    name->width = 200;
    cols.push_back(name);
    DataColumnPtr values =
        DataColumn::make(tt(QStringLiteral("明细")), QStringLiteral("sku_str"), DataColumnType::text());
    values->width = 600;
    cols.push_back(values);
    return cols;
}

SkuListForm::SkuListForm(const Args &args)
    : ListFormBase({.prefix = QStringLiteral("skuList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}}),
      m_args(args), m_typeName(firmTypeName(args.typeId))
{
    setObjectName(QStringLiteral("SkuListForm"));
    m_tabCols = listColumns(m_typeName);
    addToolbar({.id = moduleId(), .title = m_typeName, .onTap = [this] {
                    renameType(); // not awaited
                }});
    toolbar()->addExport(m_gridCtrl.get(), tt(m_typeName), QStringLiteral("skuListExcel"));
    toolbar()->addPrint(m_gridCtrl.get(), printTitle(m_typeName), QStringLiteral("skuListPrint"));
    addAddButton([this] { addGroup(); }); // not awaited
}

SkuListForm::~SkuListForm() = default;

qint64 SkuListForm::moduleId() const
{
    return m_args.typeId == 2 ? 105 : 106;
}

void SkuListForm::setUpGrid(FormGrid::Params &p)
{
    p.loadGridData = [this](int page, int pageSize, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, pageSize);
    };
    setRowActions(
        p, [this](DataRowPtr row) { openGroup(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteGroup(std::move(row)); }); // not awaited
}

QCoro::Task<FormGridPage> SkuListForm::loadPage(int page, int pageSize)
{
    const QList<SkuGroupData> groups = co_await SkuModel::loadGroupList(page, pageSize, m_args.typeId);
    QList<Json> rows;
    rows.reserve(groups.size());
    for (const SkuGroupData &g : groups)
        rows.append(g.toJson());
    co_return rows;
}

QCoro::Task<void> SkuListForm::addGroup()
{
    const Alive alive = m_life.watch();
    SkuInfoPage::Args args;
    args.group.groupName = tt(QStringLiteral("未命名"));
    args.action = InfoAction::ADD;
    args.typeId = m_args.typeId;
    args.typeName = m_typeName;
    const QVariant saved = co_await FormRoutes::inst().to<SkuInfoPage>(std::move(args));
    if (!alive || !saved.toBool())
        co_return;
    (void)co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> SkuListForm::openGroup(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<SkuGroupData> group = SkuGroupData::fromJson(gridRowMap(*row));
    if (!group)
        co_return;
    SkuInfoPage::Args args;
    args.group = std::move(*group);
    args.action = InfoAction::EDIT;
    args.typeId = m_args.typeId;
    args.typeName = m_typeName;
    const QVariant saved =
        co_await FormRoutes::inst().to<SkuInfoPage>(std::move(args), ToOptions{.height = kEditorHeight});
    if (!alive || !saved.toBool())
        co_return;
    (void)co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> SkuListForm::deleteGroup(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const std::optional<qint64> groupId = gridRowInt(row, "group_id");
    const bool yes = co_await showConfirmDialog(
        ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {gridRowText(row, "group_name")}));
    if (!alive || !yes || !groupId)
        co_return;
    // The model tells of a refusal itself, and offers the bill when one uses a value.
    co_await SkuModel::deleteSkuGroup(m_args.typeId, *groupId);
    if (!alive)
        co_return;
    (void)co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> SkuListForm::renameType()
{
    const Alive alive = m_life.watch();
    const std::optional<QString> name = co_await renameSkuType(m_args.typeId, m_typeName);
    if (!alive || !name)
        co_return;
    m_typeName = *name;
    showTypeName();
}

void SkuListForm::showTypeName()
{
    if (ListFormToolbar *bar = toolbar()) {
        if (QLabel *label = bar->titleBar()->titleLabel())
            label->setText(m_typeName);
        if (auto *excel = bar->findChild<ExportExcelButton *>(QStringLiteral("skuListExcel")))
            excel->setTitle(tt(m_typeName));
        if (auto *print = bar->findChild<PrintReportButton *>(QStringLiteral("skuListPrint")))
            print->setTitle(printTitle(m_typeName));
    }
}
