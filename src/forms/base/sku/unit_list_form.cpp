#include "forms/base/sku/unit_list_form.h"

#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "model/unit_model.h"
#include "pages/base/unit/unit_info_page.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"

#include <QPointer>

#include <algorithm>

namespace {

DataColumnPtr column(const char *title, const char *field, double width, bool serverSort)
{
    DataColumnPtr c =
        DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), DataColumnType::text());
    c->width = width;
    c->trueSort = serverSort;
    return c;
}

QString kindName(const QVariant &value)
{
    bool ok = false;
    const qint64 kind = value.isNull() ? -1 : value.toLongLong(&ok);
    if (!ok)
        return QString();
    switch (kind) {
    case 0:
        return tt(QStringLiteral("基本单位"));
    case 1:
        return tt(QStringLiteral("主副单位"));
    case 2:
        return tt(QStringLiteral("多规格"));
    case 3:
        return tt(QStringLiteral("多包装"));
    default:
        return QString();
    }
}

Json unitRow(const UnitData &unit)
{
    return unit.toJson();
}

} // namespace

// trcheck: shown
std::vector<DataColumnPtr> UnitListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("单位名称", "name", 200, true));
    DataColumnPtr kind = column("单位类型", "unit_type", 100, true);
    kind->formatter = [](const DataCell &cell) -> QVariant { return kindName(cell.value()); };
    cols.push_back(kind);
    cols.push_back(column("明细规格", "spec_names", 500, false));
    DataColumnPtr id = DataColumn::make(QString(), QStringLiteral("id"), DataColumnType::text());
    id->hide = true;
    id->print = false;
    cols.push_back(id);
    return cols;
}
// trcheck: end

UnitListForm::UnitListForm()
    : ListFormBase(
          {.prefix = QStringLiteral("unitList"),
           .gridKey = kGridKey,
           .pageSize = kPageSize,
           .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify, ActionColumn::check}})
{
    setObjectName(QStringLiteral("UnitListForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addSearch({.width = kSearchWidth, .height = kSearchHeight}, [this] { reload(); });
    addExportAndPrint(tt(QStringLiteral("规格资料")));
    addAddButton([this] { addUnit(); }); // not awaited
}

UnitListForm::~UnitListForm() = default;

void UnitListForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<UnitListForm> self(this);
    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadRows(page, size, std::move(field), asc);
    };
    setRowActions(
        p, [this](DataRowPtr row) { openRow(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteOne(std::move(row)); }); // not awaited
    p.onRowChecked = [self](const DataGridOnRowCheckedEvent &event) {
        if (self)
            self->m_ticked.onRowChecked(event.row, event.isChecked, self->m_gridCtrl->rows());
    };
    p.rightMenuBuilder = [self](const DataRowPtr &row) { return self ? self->rowMenu(row) : QList<QWidget *>(); };
}

QCoro::Task<FormGridPage> UnitListForm::loadRows(int page, int pageSize, std::optional<QString> sortField,
                                                 std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    // Rows loaded again from the top come unticked: a tick must not outlive the row it was on.
    if (page == 1)
        m_ticked.clear();
    UnitModel::ListOptions options;
    options.pageSize = pageSize;
    options.q = searchText();
    options.sortAsc = ascending;
    options.sortField = std::move(sortField);
    const QList<UnitData> units = co_await UnitModel::loadList(page, std::move(options));
    if (!alive)
        co_return QList<Json>{};
    QList<Json> rows;
    rows.reserve(units.size());
    for (const UnitData &u : units)
        rows.append(unitRow(u));
    co_return rows;
}

QCoro::Task<void> UnitListForm::addUnit()
{
    const Alive alive = m_life.watch();
    UnitData fresh;
    fresh.id = 0;
    fresh.name = QString();
    fresh.unitType = 0;
    fresh.defaultSpecId = 0;
    UnitDataSpecList spec;
    spec.id = 0;
    fresh.specList.append(spec);
    const QVariant answer = co_await FormRoutes::inst().to<UnitInfoPage>(
        {.action = InfoAction::ADD, .unit = fresh}, {.height = kEditorHeight, .width = kEditorWidth});
    if (!alive || answer.metaType() != QMetaType::fromType<UnitData>())
        co_return;
    m_gridCtrl->insertRows({unitRow(answer.value<UnitData>())}, 0);
    repaint();
}

QCoro::Task<void> UnitListForm::openRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<UnitData> unit = UnitData::fromJson(gridRowMap(*row));
    if (!unit)
        co_return;
    const QVariant answer = co_await FormRoutes::inst().to<UnitInfoPage>(
        {.action = InfoAction::EDIT, .unit = std::move(*unit)}, {.height = kEditorHeight, .width = kEditorWidth});
    if (!alive || answer.metaType() != QMetaType::fromType<UnitData>())
        co_return;
    // The list may have been loaded again meanwhile: only a row still shown takes the answer.
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        co_return;
    m_gridCtrl->updateRow(jsonVariant(unitRow(answer.value<UnitData>())).toMap(), row);
    repaint();
}

QCoro::Task<void> UnitListForm::deleteOne(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const QString name = gridRowText(row, "name");
    if (Firm::defaultUnit && Firm::defaultUnit->id.optional() == id) {
        co_await uiTips(
            ttArgs(QStringLiteral(
                       "系统设置模块中，指定了【%s】为默认单位，不能删除，你可以先调整系统设置中的默认单位，再删除"),
                   {name}));
        co_return;
    }
    const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除当前单位【%s】及其所有的规格明细"), {name}));
    if (!alive || !yes)
        co_return;
    const bool deleted = co_await UnitModel::deleteUnit({*id});
    if (alive && deleted)
        reload();
}

QCoro::Task<void> UnitListForm::batchDelete()
{
    const Alive alive = m_life.watch();
    if (m_ticked.isEmpty())
        co_return;
    const QList<qint64> asked = m_ticked.ids();
    const bool yes = co_await uiConfirm(
        ttArgs(QStringLiteral("确认删除%s个单位及其所有的规格吗?"), {QString::number(asked.size())}));
    if (!alive || !yes)
        co_return;
    // Only rows still ticked go: a reload while the question was open unticked the others.
    QList<qint64> ids;
    for (qint64 id : asked)
        if (m_ticked.ids().contains(id))
            ids.append(id);
    if (ids.isEmpty())
        co_return;
    const bool deleted = co_await UnitModel::deleteUnit(ids);
    if (!alive || !deleted)
        co_return;
    m_ticked.clear();
    reload();
    repaint();
}

void UnitListForm::clearTicks()
{
    m_gridCtrl->clearSelected();
    m_ticked.clear();
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->selectingState().clearCurrentSelecting();
    repaint();
}

QList<QWidget *> UnitListForm::rowMenu(const DataRowPtr &)
{
    const QPointer<UnitListForm> self(this);
    return {m_gridCtrl->formMenuEntry(tt(QStringLiteral("批量删除")), QStringLiteral("batchDeleteEntry"),
                                      [self] {
                                          if (self)
                                              self->batchDelete(); // not awaited
                                      }),
            m_gridCtrl->formMenuEntry(tt(QStringLiteral("清空选择")), QStringLiteral("clearTickEntry"), [self] {
                if (self)
                    self->clearTicks();
            })};
}

void UnitListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

void UnitListForm::repaint()
{
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->notifyListeners();
}
