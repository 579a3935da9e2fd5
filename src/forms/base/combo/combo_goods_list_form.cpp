/*
 * Fills a ListFormBase with the firm's combos: the constructor sets the columns, toolbar and
 * buttons, and setUpGrid connects the loader and the row actions. Rows travel as the JSON of
 * GoodsComboData; editing turns a row back into that record and hands it to the same editor page
 * that adding opens with no record. Add, edit and delete run as coroutines that are not awaited,
 * so they hold a life watch across their waits. They end in reload when the editor returned a
 * combo or the delete succeeded.
 */
#include "forms/base/combo/combo_goods_list_form.h"

#include "entity/base/goods_combo_entity.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"

namespace {

DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
    c->width = width;
    return c;
}

QString cellText(const DataRow &row, const char *field)
{
    // The const_cast is there to call cell() on a const row; the cell is only read here.
    const DataCell *cell = const_cast<DataRow &>(row).cell(QString::fromLatin1(field));
    // A missing cell and a null value both give an empty text, so a caller cannot tell them apart.
    return cell && !cell->value().isNull() ? cell->value().toString() : QString();
}

} // namespace

// trcheck: shown
std::vector<DataColumnPtr> ComboGoodsListForm::listColumns()
{
    // The decimals are read when the columns are made; a later change of the setting does not
    // reach columns that exist already.
    const int qtyDecimals = int(Firm::cfg().decimalQty);
    std::vector<DataColumnPtr> cols;
    cols.push_back(goodsPhotoColumn());
    cols.push_back(column("套件编号", "code", DataColumnType::text(), 80));
    cols.push_back(column("套件名称", "name", DataColumnType::text(), 160));
    cols.push_back(column("包含货品", "combo_names", DataColumnType::text(), 260));
    cols.push_back(column("合计款数", "combo_count", DataColumnType::intType(false), 80));
    cols.push_back(column("合计数量", "qty", DataColumnType::doubleType(qtyDecimals, true), 80));
    cols.push_back(column("备注", "comment", DataColumnType::text(), 100));
    DataColumnPtr status = column("状态", "status", DataColumnType::text(), 80);
    status->print = false;
    status->trueSort = true;
    status->formatter = [](const DataCell &cell) -> QVariant {
        // Only the value 1 shows as in use; null and any other number show as stopped.
        return !cell.value().isNull() && cell.value().toLongLong() == 1 ? tt(QStringLiteral("启用"))
                                                                         : tt(QStringLiteral("停用"));
    };
    cols.push_back(status);
    DataColumnPtr created = column("创建时间", "create_time", DataColumnType::dateTime(), 130);
    created->trueSort = true;
    cols.push_back(created);
    return cols;
}
// trcheck: end

ComboGoodsListForm::ComboGoodsListForm()
    : ListFormBase({.prefix = QStringLiteral("comboList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}})
{
    setObjectName(QStringLiteral("ComboGoodsListForm"));
    // The columns are made once here, so their titles are translated while the form is being
    // built.
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addExportAndPrint(tt(QStringLiteral("套件管理")));
    addAddButton([this] { addCombo(); }); // not awaited
}

ComboGoodsListForm::~ComboGoodsListForm() = default;

void ComboGoodsListForm::setUpGrid(FormGrid::Params &p)
{
    // The server lists combos in its own order: the grid's sort is not sent.
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    setRowActions(
        p, [this](DataRowPtr row) { editCombo(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteCombo(std::move(row)); }); // not awaited
}

QCoro::Task<FormGridPage> ComboGoodsListForm::loadPage(int page, int pageSize)
{
    const QList<GoodsComboData> combos = co_await GoodsListModel::loadComboGoodsList(page, pageSize);
    QList<Json> rows;
    rows.reserve(combos.size());
    for (const GoodsComboData &c : combos)
        rows.append(c.toJson());
    co_return rows;
}

void ComboGoodsListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

QCoro::Task<void> ComboGoodsListForm::addCombo()
{
    const Alive alive = m_life.watch();
    ToOptions options;
    options.width = kEditorWidth;
    // No combo is passed in, which makes the editor start a new one. An empty answer means that
    // nothing was made and the list stays as it is.
    const std::optional<GoodsComboData> made = co_await ComboGoodsInfoPage::edit(std::nullopt, std::move(options));
    if (alive && made)
        reload();
}

QCoro::Task<void> ComboGoodsListForm::editCombo(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    // The map is a local copy, so the creation time filled in below does not change the grid's
    // row.
    Json map = gridRowMap(*row);
    // A row without its creation time is still the combo it shows.
    if (!map.contains("create_time") || !map["create_time"].is_string())
        map["create_time"] = "";
    // Reading can still fail on other members, and then no editor is opened.
    Result<GoodsComboData> combo = GoodsComboData::fromJson(map);
    if (!combo)
        co_return;
    ToOptions options;
    options.width = kEditorWidth;
    // The editor gets the combo as the grid last loaded it; it is not fetched again here.
    const std::optional<GoodsComboData> saved = co_await ComboGoodsInfoPage::edit(*combo, std::move(options));
    if (alive && saved)
        reload();
}

QCoro::Task<void> ComboGoodsListForm::deleteCombo(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const DataCell *id = row->cell(QStringLiteral("id"));
    if (!id || id->value().isNull())
        co_return;
    // The id is copied out before the question, so the delete uses the value from the moment of
    // the click, whatever happens to the grid while the dialog is open.
    const qint64 comboId = id->value().toLongLong();
    const bool yes =
        co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {cellText(*row, "name")}));
    // The form may have gone while the question was open; in that case nothing is deleted, even
    // after a yes.
    if (!alive || !yes)
        co_return;
    // A failed delete leaves the list as it is, without a reload.
    const bool deleted = co_await GoodsListModel::deleteComboGoods(comboId);
    if (alive && deleted)
        reload();
}
