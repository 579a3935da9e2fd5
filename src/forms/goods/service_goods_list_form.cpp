/*
 * Lists goods of one type in a paged grid and runs the add, edit and delete of its rows. The grid
 * fetches its pages through the loader set in setUpGrid, which goes through the model that also
 * holds the search text, so a search stores its text and reloads. The row actions are coroutines
 * that nobody waits for: they take a life watch before their first wait and ask it after each one
 * before touching a member. Adding and editing load the list again, while deleting changes just
 * the row concerned.
 */
#include "forms/goods/service_goods_list_form.h"

#include "forms/list_form_toolbar.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/route/route_args.h"

#include <QPointer>

#include <algorithm>

namespace {

// The toolbar's id; the goods type that the query asks for is the separate kServiceType.
constexpr qint64 kServiceModule = 110;
constexpr int kSearchWidth = 220;
constexpr int kSearchHeight = 32;
// fromRgb gives an opaque colour whatever the top byte; fromRgba would read these six digits as
// alpha 0.
const QColor kGrey = QColor::fromRgb(0xA5A5A5);

DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width, bool serverSort)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
    c->width = width;
    c->trueSort = serverSort;
    return c;
}

const DataCell *cellOf(const DataRowPtr &row, const char *field)
{
    return row ? row->cell(QString::fromLatin1(field)) : nullptr;
}

// A status that is null or absent does not count as stopped; any other value but 1 does, so 0 and
// 2 both give true.
bool stopped(const DataRow &row)
{
    const DataCell *cell = const_cast<DataRow &>(row).cell(QStringLiteral("status"));
    return cell && !cell->value().isNull() && cell->value().toLongLong() != 1;
}

} // namespace

// The field names are the keys the rows are read by. "status" is also read by stopped() and
// written by deleteGoods, so the three must change together.
std::vector<DataColumnPtr> ServiceGoodsListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("编号", "code", DataColumnType::text(), 80, false));
    cols.push_back(column("名称", "name", DataColumnType::text(), 160, false));
    cols.push_back(column("分类", "class_name", DataColumnType::text(), 100, true));
    cols.push_back(column("单位", "unit_name", DataColumnType::text(), 40, true));
    cols.push_back(column("备注", "comment", DataColumnType::text(), 100, false));
    DataColumnPtr status = column("状态", "status", DataColumnType::text(), 80, true);
    status->print = false;
    // The text is the export's too.
    const auto statusText = [](const QVariant &value) {
        return !value.isNull() && value.toLongLong() == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用"));
    };
    // Both callbacks hold their own copy of statusText, since they are called long after this
    // function has returned.
    status->formatter = [statusText](const DataCell &cell) -> QVariant { return statusText(cell.value()); };
    status->renderer = [statusText](const DataColumnRendererContext &ctx) {
        DataCellView view;
        view.text = statusText(ctx.cell ? ctx.cell->value() : QVariant());
        return view;
    };
    cols.push_back(status);
    cols.push_back(column("创建时间", "create_time", DataColumnType::dateTime(), 130, true));
    return cols;
}

ServiceGoodsListForm::ServiceGoodsListForm(QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("serviceGoods"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}},
                   parent)
{
    setObjectName(QStringLiteral("ServiceGoodsListForm"));
    m_tabCols = listColumns();
    ListFormToolbar *bar = addToolbar({.id = kServiceModule});
    // A guarded pointer turns null with the form, so a search delivered after that does nothing.
    const QPointer<ServiceGoodsListForm> self(this);
    m_search = new SearchEditor(
        {.onSearch =
             [self](const QString &text) {
                 if (!self)
                     return;
                 self->m_model.searchText = text;
                 self->reload();
             },
         .width = kSearchWidth,
         .height = kSearchHeight,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("编号")), tt(QStringLiteral("名称"))})});
    bar->add(m_search, QStringLiteral("serviceGoodsSearch"));
    addExportAndPrint(tt(QStringLiteral("服务商品")));
    addAddButton([this] { addGoods(); }); // not awaited
}

ServiceGoodsListForm::~ServiceGoodsListForm() = default;

void ServiceGoodsListForm::setUpGrid(FormGrid::Params &p)
{
    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    setRowActions(
        p, [this](DataRowPtr row) { editGoods(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteGoods(std::move(row)); }); // not awaited
    // Stopped goods are drawn in grey, as in every goods list.
    p.rowTextStyleCallback = [](const DataRow &row) -> std::optional<DataTextStyle> {
        if (!stopped(row))
            return std::nullopt;
        return DataTextStyle{kGrey, 13, 400};
    };
}

void ServiceGoodsListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

// Compares the row objects, not their ids: the same goods loaded again are a different row and do
// not match.
bool ServiceGoodsListForm::isShown(const DataRowPtr &row) const
{
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    return row && std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The parameters are taken by value, so the coroutine frame keeps them across the wait.
QCoro::Task<FormGridPage> ServiceGoodsListForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                         std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    GoodsPageOptions options;
    options.showClass = true;
    options.gridSortField = std::move(sortField);
    options.gridSortAsc = ascending;
    options.type = kServiceType;
    const QList<GoodsListData> goods = co_await m_model.loadPageData(page, pageSize, std::move(options));
    // With the form gone the rows have no use, but the task must still end with a page, so it
    // returns an empty one.
    if (!alive)
        co_return QList<Json>{};
    QList<Json> rows;
    rows.reserve(goods.size());
    for (const GoodsListData &g : goods)
        rows.append(g.toJson());
    co_return rows;
}

QCoro::Task<void> ServiceGoodsListForm::addGoods()
{
    const Alive alive = m_life.watch();
    const std::optional<GoodsListData> made = co_await ServiceGoodsInfoPage::edit({});
    if (!alive || !made)
        co_return;
    // Waited for, because scrolling sooner would act on the old rows. The form can go during this
    // second wait, so the watch is asked again.
    static_cast<void>(co_await m_gridCtrl->buildGridData(true));
    if (alive)
        m_gridCtrl->scrollToTop();
}

QCoro::Task<void> ServiceGoodsListForm::editGoods(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const DataCell *id = cellOf(row, "id");
    if (!id || id->value().isNull())
        co_return;
    // Without a saved result, as when the page is closed unsaved, the grid stays as it is.
    const std::optional<GoodsListData> saved =
        routeResult<GoodsListData>(co_await Routes::inst().to<ServiceGoodsInfoPage>(
            {.goodsId = id->value().toLongLong()}, {.barrierDismissible = true}));
    if (alive && saved)
        reload();
}

QCoro::Task<void> ServiceGoodsListForm::deleteGoods(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const DataCell *idCell = cellOf(row, "id");
    if (!idCell || idCell->value().isNull())
        co_return;
    // The id and name are copied out before the dialog opens, so what is asked about and what is
    // deleted stay the same even if the grid changes meanwhile.
    const qint64 id = idCell->value().toLongLong();
    const DataCell *nameCell = cellOf(row, "name");
    const QString name = nameCell && !nameCell->value().isNull() ? nameCell->value().toString() : QString();
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除【%s】"), {name}));
    if (!alive || !yes)
        co_return;
    const int outcome = co_await GoodsListModel::deleteGoods({id});
    // A reload during the dialog or the request replaces the rows; the old row is then no longer
    // in the grid and must be neither removed nor updated.
    if (!alive || !isShown(row))
        co_return;
    // Deleted takes the row out, Stopped keeps it with status 0, which stopped() then reports as
    // stopped. Any other outcome leaves the grid untouched.
    if (outcome == GoodsListModel::Deleted) {
        m_gridCtrl->deleteRow({row});
    } else if (outcome == GoodsListModel::Stopped) {
        m_gridCtrl->updateRow(QVariantMap{{QStringLiteral("status"), 0}}, row);
        if (DataGridStateManager *g = m_gridCtrl->stateManager)
            g->notifyListeners();
    }
}
