#include "forms/base/subject/shop_list_form.h"

#include "model/shop_model.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <algorithm>

namespace {

DataColumnPtr column(const char *title, const char *field)
{
    return DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), DataColumnType::text());
}

} // namespace

// trcheck: shown
std::vector<DataColumnPtr> ShopListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    DataColumnPtr name = column("机构名称", "name");
    name->width = 200;
    cols.push_back(name);
    DataColumnPtr sys = column("系统", "sys");
    sys->skipCalc = true;
    sys->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toBool() ? QStringLiteral("√") : QString();
    };
    cols.push_back(sys);
    return cols;
}
// trcheck: end

ShopListForm::ShopListForm()
    : ListFormBase({.prefix = QStringLiteral("shopList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}})
{
    setObjectName(QStringLiteral("ShopListForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addAddButton([this] { addShop(); }); // not awaited
}

ShopListForm::~ShopListForm() = default;

void ShopListForm::setUpGrid(FormGrid::Params &p)
{
    // The server's order: a sorted column is not passed on.
    p.loadGridData = [this](int page, int pageSize, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, pageSize);
    };
    setRowActions(
        p, [this](DataRowPtr row) { renameShop(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteShop(std::move(row)); });   // not awaited
}

QCoro::Task<FormGridPage> ShopListForm::loadPage(int page, int pageSize)
{
    // A failed load was told by the client and adds no rows.
    const QList<ShopListData> shops = co_await ShopModel::loadList(page, pageSize);
    QList<Json> rows;
    rows.reserve(shops.size());
    for (const ShopListData &shop : shops)
        rows.append(shop.toJson());
    co_return rows;
}

QCoro::Task<std::optional<ShopListData>> ShopListForm::postShopInfo(ShopListData shop)
{
    InputDialogArgs args;
    args.iniValue = shop.name;
    args.autoSelection = false;
    args.textAlign = Qt::AlignLeft;
    args.maxLength = kNameLength;
    const std::optional<QString> name = co_await showInputDialog(tt(QStringLiteral("请输入机构名称")), std::move(args));
    if (!name)
        co_return std::nullopt;
    shop.name = *name;
    // An empty name is refused with a toast before anything is sent.
    co_return co_await ShopModel::saveInfo(shop.name, shop.id);
}

QCoro::Task<void> ShopListForm::addShop()
{
    const Alive alive = m_life.watch();
    ShopListData fresh;
    fresh.name = QString();
    const std::optional<ShopListData> saved = co_await postShopInfo(std::move(fresh));
    if (!alive || !saved)
        co_return;
    m_gridCtrl->appendRows({saved->toJson()});
}

QCoro::Task<void> ShopListForm::renameShop(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<ShopListData> shop = ShopListData::fromJson(gridRowMap(*row));
    if (!shop)
        co_return;
    const std::optional<ShopListData> saved = co_await postShopInfo(std::move(*shop));
    if (!alive || !saved)
        co_return;
    // The list may have been loaded again meanwhile: only a row still shown takes the answer.
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        co_return;
    m_gridCtrl->updateRow(jsonVariant(saved->toJson()).toMap(), row);
}

QCoro::Task<void> ShopListForm::deleteShop(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const bool yes = co_await showConfirmDialog(QStringLiteral("确认删除【%1】").arg(gridRowText(row, "name")));
    if (!alive || !yes)
        co_return;
    // A refusal is the server's message in the request layer's toast; the row stays.
    const bool deleted = co_await ShopModel::deleteShop(*id);
    if (!alive || !deleted)
        co_return;
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    if (std::find(rows.begin(), rows.end(), row) != rows.end())
        m_gridCtrl->deleteRow({row});
}
