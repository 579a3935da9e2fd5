/*
 * Shows the firm's warehouses page by page and lets the user search, add, edit and delete them.
 * The grid fetches its rows through loadPage(), which reads the search box at each call. Adding
 * and editing open WarehouseInfoPage and write its answer straight into the grid, and a deletion
 * takes out just its row, so none of them reloads the list. After an await these flows check
 * m_life before using the form, and editing and deleting also check with shown() that the row is
 * still in the grid.
 */
#include "forms/base/warehouse/warehouse_list_form.h"

#include "model/firm.h"
#include "model/warehouse_model.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <algorithm>

namespace {

constexpr int kSearchWidth = 160;
constexpr int kSearchHeight = 32;
constexpr double kDefaultWidth = 200;

// A null type stands for text, so a call with just a title and a field gives a text column 200
// wide.
DataColumnPtr column(const char *title, const char *field, std::shared_ptr<DataColumnType> type = nullptr,
                     double width = kDefaultWidth)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field),
                                       type ? std::move(type) : DataColumnType::text());
    c->width = width;
    return c;
}

// Keeps "no id" apart from the id 0: null and "abc" give no value, "12" gives 12. For null, ok is
// never set and stays false.
std::optional<qint64> idOf(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.isNull() ? 0 : value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

WarehouseListForm::WarehouseListForm(QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("warehouseList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}},
                   parent)
{
    setObjectName(QStringLiteral("WarehouseListForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    // The two names fill the two %s in turn, so the untranslated hint reads 输入仓库名称联系电话等找. The
    // callback reloads the grid with the new search text.
    addSearch({.width = kSearchWidth,
               .height = kSearchHeight,
               .hint = ttArgs(QStringLiteral("输入%s%s等找"),
                              {tt(QStringLiteral("仓库名称")), tt(QStringLiteral("联系电话"))})},
              [this] { m_gridCtrl->buildGridData(true); }); // not awaited
    addAddButton([this] { addWarehouse(); });                 // not awaited
}

WarehouseListForm::~WarehouseListForm() = default;

std::vector<DataColumnPtr> WarehouseListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("仓库名称", "name"));
    cols.push_back(column("联系电话", "tel"));
    cols.push_back(column("地址", "address"));
    cols.push_back(column("创建时间", "create_time", DataColumnType::dateTime(), 130));
    DataColumnPtr status = column("状态", "status");
    // An empty optional never equals 1, so a null or unreadable status shows as 停用.
    status->formatter = [](const DataCell &cell) -> QVariant {
        return idOf(cell.value()) == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用"));
    };
    cols.push_back(status);
    // The mark follows the system configuration; what may be deleted follows the user's default.
    DataColumnPtr mark = column("系统默认仓库", "id");
    mark->skipCalc = true;
    // Reads the configuration each time a cell is formatted, so the mark follows a changed setting
    // when the cell is next formatted. The test of id comes first because two empty optionals
    // compare equal: without it, a row with no id would be marked when no default is set.
    mark->formatter = [](const DataCell &cell) -> QVariant {
        const std::optional<qint64> id = idOf(cell.value());
        return id && id == Firm::cfg().defaultWhseId.optional() ? QStringLiteral("√") : QString();
    };
    cols.push_back(mark);
    return cols;
}

void WarehouseListForm::setUpGrid(FormGrid::Params &p)
{
    // The server's order: a sorted column is not passed on.
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    setRowActions(
        p, [this](DataRowPtr row) { openRow(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteOne(std::move(row)); }); // not awaited
}

// Uses nothing of the form after the await, so it needs no watch on m_life.
QCoro::Task<FormGridPage> WarehouseListForm::loadPage(int page, int pageSize)
{
    WarehouseModel::ListArgs args;
    args.page = page;
    args.pageSize = pageSize;
    args.q = searchText();
    const QList<WhseData> list = co_await WarehouseModel::loadList(args);
    QList<Json> rows;
    rows.reserve(list.size());
    for (const WhseData &whse : list)
        rows.append(whse.toJson());
    co_return rows;
}

// Compares row pointers, not ids: a row replaced by a reload counts as gone even if the same
// warehouse is listed again. A null row is never shown.
bool WarehouseListForm::shown(const DataRowPtr &row) const
{
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    return row && std::find(rows.begin(), rows.end(), row) != rows.end();
}

QCoro::Task<void> WarehouseListForm::addWarehouse()
{
    const Alive alive = m_life.watch();
    const QVariant answer = co_await Routes::inst().to<WarehouseInfoPage>({});
    // Only an answer of exactly this type counts, so an invalid QVariant inserts nothing.
    if (!alive || answer.metaType() != QMetaType::fromType<WhseData>())
        co_return;
    m_gridCtrl->insertRows({answer.value<WhseData>().toJson()}, 0);
}

QCoro::Task<void> WarehouseListForm::openRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    // The page edits a record rebuilt from the row's values; if that fails, no page opens and the
    // row stays as it is.
    Result<WhseData> whse = WhseData::fromJson(gridRowMap(*row));
    if (!whse)
        co_return;
    const QVariant answer = co_await Routes::inst().to<WarehouseInfoPage>({.whse = std::move(*whse)});
    if (!alive || answer.metaType() != QMetaType::fromType<WhseData>() || !shown(row))
        co_return;
    m_gridCtrl->updateRow(jsonVariant(answer.value<WhseData>().toJson()).toMap(), row);
}

QCoro::Task<void> WarehouseListForm::deleteOne(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const QString name = gridRowText(row, "name");
    // id is known to have a value here, so a default warehouse without an id matches no row. The
    // tip takes the place of the confirm question.
    if (Firm::defaultWarehouse && Firm::defaultWarehouse->id == id) {
        co_await uiTips(ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认仓库，不能删除，你可以先调整系统设置中"
                                              "的默认仓库，再删除"),
                               {name}));
        co_return;
    }
    const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除仓库【%s】"), {name}));
    if (!alive || !yes)
        co_return;
    // A refusal is shown by the model in the tips dialog; the row stays.
    const bool deleted = co_await WarehouseModel::deleteData(*id);
    // The order matters: shown() reads the grid controller, so alive has to be tested first.
    if (alive && deleted && shown(row))
        m_gridCtrl->deleteRow({row});
}
