/*
 * Fills a ListFormBase with the attribute types: the constructor sets the columns, toolbar and
 * buttons, and setUpGrid gives the grid its loader and row actions. Rows travel as the JSON of
 * AttrTypeData, and openType turns a grid row back into that record for the editor. The add, edit
 * and delete coroutines run without being awaited, so they take a life watch at the start and test
 * it after a wait before touching the grid. Changes show up by reloading through m_gridCtrl.
 */
#include "forms/base/attr/attr_list_form.h"

#include "model/attr_model.h"
#include "pages/base/attribute/attr_info_page.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

namespace {

DataColumnPtr column(const char *title, const char *field, double width)
{
    // The title is a translation key in UTF-8, while the field is a Latin-1 key that has to match
    // a member of the row's JSON.
    DataColumnPtr c =
        DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), DataColumnType::text());
    c->width = width;
    return c;
}

} // namespace

// trcheck: shown
std::vector<DataColumnPtr> AttrListForm::listColumns()
{
    std::vector<DataColumnPtr> cols;
    cols.push_back(column("类型名称", "name", 200));
    DataColumnPtr multi = column("多选属性", "multi", 140);
    multi->formatter = [](const DataCell &cell) -> QVariant {
        // A null cell is shown as single choice, like false.
        return !cell.value().isNull() && cell.value().toBool() ? tt(QStringLiteral("多选")) : tt(QStringLiteral("单选"));
    };
    cols.push_back(multi);
    cols.push_back(column("明细", "attr_names", 600));
    return cols;
}
// trcheck: end

AttrListForm::AttrListForm()
    : ListFormBase({.prefix = QStringLiteral("attrList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}})
{
    setObjectName(QStringLiteral("AttrListForm"));
    m_tabCols = listColumns();
    addToolbar({.id = kModule});
    addExportAndPrint(tt(QStringLiteral("属性资料")));
    addAddButton([this] { addType(); }); // not awaited
}

AttrListForm::~AttrListForm() = default;

void AttrListForm::setUpGrid(FormGrid::Params &p)
{
    // The sort field and direction are dropped, so the rows stand in the order that loadAttrType
    // returns them.
    p.loadGridData = [this](int page, int pageSize, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, pageSize);
    };
    setRowActions(
        p, [this](DataRowPtr row) { openType(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteType(std::move(row)); }); // not awaited
}

QCoro::Task<FormGridPage> AttrListForm::loadPage(int page, int pageSize)
{
    // A failed load was told by the client and adds no rows.
    const QList<AttrTypeData> types = co_await AttrModel::loadAttrType(page, pageSize);
    QList<Json> rows;
    rows.reserve(types.size());
    for (const AttrTypeData &type : types)
        rows.append(type.toJson());
    co_return rows;
}

QCoro::Task<void> AttrListForm::addType()
{
    const Alive alive = m_life.watch();
    AttrInfoPage::Args args;
    args.action = InfoAction::ADD;
    args.type.multi = false;
    const QVariant answer = co_await FormRoutes::inst().to<AttrInfoPage>(std::move(args), {.width = kAddWidth});
    // An editor left without a true answer means that nothing was added, so the list keeps its
    // place and is not reloaded.
    if (!alive || !answer.toBool())
        co_return;
    m_gridCtrl->buildGridData(true); // not awaited
}

QCoro::Task<void> AttrListForm::openType(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    // The record is rebuilt from the row's values; a row that does not read as an attribute type
    // opens no editor.
    Result<AttrTypeData> type = AttrTypeData::fromJson(gridRowMap(*row));
    if (!type)
        co_return;
    AttrInfoPage::Args args;
    args.action = InfoAction::EDIT;
    args.type = std::move(type.value());
    co_await FormRoutes::inst().to<AttrInfoPage>(std::move(args));
    // The editor saved every change as it went, whichever way it was left.
    if (alive)
        m_gridCtrl->buildGridData(true); // not awaited
}

QCoro::Task<void> AttrListForm::deleteType(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const std::optional<qint64> id = gridRowInt(*row, QStringLiteral("id"));
    if (!id)
        co_return;
    const QString name = gridRowText(*row, QStringLiteral("name"));
    // The wait stands left of the ||, so alive is read after the dialog has closed. Swapping the
    // two would test the form's state from before the wait.
    if (!co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {name})) || !alive)
        co_return;
    // The first call goes without the force flag. An answer of -1 leads to the second question,
    // and any other code goes straight to the reload.
    qint64 code = co_await AttrModel::deleteAttrType(*id);
    if (!alive)
        co_return;
    if (code == -1) {
        // Goods use the type: deleting it takes their values of it too.
        const bool force = co_await showConfirmDialog(
            tt(QStringLiteral("有货品使用了此类属性，确认删除此类属性及所有货品涉及的属性?")));
        if (!alive || !force)
            co_return;
        code = co_await AttrModel::deleteAttrType(*id, true);
        if (!alive)
            co_return;
    }
    // A refusal has no message of its own: the reload shows the type still there.
    m_gridCtrl->buildGridData(true); // not awaited
}
