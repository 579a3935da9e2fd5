/*
 * Runs a promotion list from its Kind: the grid asks loadPage for rows, and the row actions and
 * the add button lead to deleteRow, editRow and addRecord. These three are coroutines that wait
 * for a dialog, an editor or the server, and each checks after a wait that the form still lives
 * before touching a member. The result then either reloads the grid or changes the one row, as
 * savedRecord and afterChange say. The promotion_columns functions build the read-only columns,
 * whose formatters turn stored values into text.
 */
#include "forms/mall/promotion_list_form.h"

#include "forms/list_form_toolbar.h"

#include "model/firm.h"
#include "util/json_variant.h"
#include "util/language.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QPointer>

#include <algorithm>

namespace promotion_columns {

namespace {

DataColumnPtr make(const char *title, const char *field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
    c->width = width;
    // Cells are not typed into: a record changes through its editor, and the row follows the
    // answer.
    c->readOnly = true;
    return c;
}

} // namespace

DataColumnPtr text(const char *title, const char *field, double width)
{
    return make(title, field, DataColumnType::text(), width);
}

DataColumnPtr integer(const char *title, const char *field, double width, bool showZero)
{
    return make(title, field, DataColumnType::intType(showZero), width);
}

DataColumnPtr money(const char *title, const char *field, double width)
{
    // The decimals are read when the column is made, so a later change of the setting does not
    // reach columns already built.
    return make(title, field, DataColumnType::doubleType(int(Firm::cfg().decimalTotal), true, false, false), width);
}

DataColumnPtr date(const char *title, const char *field, double width)
{
    return make(title, field, DataColumnType::date(), width);
}

DataColumnPtr time(const char *title, const char *field, double width)
{
    return make(title, field, DataColumnType::time(), width);
}

DataColumnPtr dateTime(const char *title, const char *field, double width)
{
    return make(title, field, DataColumnType::dateTime(), width);
}

DataColumnPtr image(const char *title, const char *field, double width)
{
    DataColumnPtr c = make(title, field, DataColumnType::image(), width);
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    c->enableSorting = false;
    c->print = false;
    return c;
}

QString statusText(const QVariant &value)
{
    const std::optional<qint64> status = gridValueInt(value);
    // An absent value compares unequal to 1 and so reads as "停用".
    return tt(status == 1 ? QStringLiteral("启用") : QStringLiteral("停用"));
}

QString goodsScopeText(const QVariant &value)
{
    const std::optional<qint64> scope = gridValueInt(value);
    if (scope == 0)
        return tt(QStringLiteral("全部"));
    if (scope == 1)
        return tt(QStringLiteral("部分参与"));
    // Reached by 2, by any other number and by a value that is no number at all.
    return tt(QStringLiteral("部分不参与"));
}

QString repeatText(const QVariant &type, const QVariant &days)
{
    const QString word = type.isNull() ? QString() : type.toString();
    const QString list = days.isNull() ? QString() : days.toString();
    // Null parts count as empty text, but the blank between them is put in regardless.
    return Language::trans(word) + QLatin1Char(' ') + list;
}

DataColumnPtr status(bool printed)
{
    DataColumnPtr c = text("状态", "status", 80);
    c->print = printed;
    c->formatter = [](const DataCell &cell) -> QVariant { return statusText(cell.value()); };
    return c;
}

DataColumnPtr goodsScope()
{
    DataColumnPtr c = text("货品范围", "select_goods_type", 100);
    c->formatter = [](const DataCell &cell) -> QVariant { return goodsScopeText(cell.value()); };
    return c;
}

DataColumnPtr repeatRule()
{
    DataColumnPtr c = text("循环方式", "repeat_type", 260);
    c->formatter = [](const DataCell &cell) -> QVariant {
        // The cell holds only the repeat word; the days come from another key of the same row.
        return repeatText(cell.value(), gridRowValue(cell.row(), QStringLiteral("repeat_days")));
    };
    return c;
}

} // namespace promotion_columns

// The base is initialized before m_kind, so it copies what it needs out of `kind` while that is
// still whole; the move comes after. `remove` alone decides whether rows get the edit and delete
// actions.
PromotionListForm::PromotionListForm(Kind kind, QWidget *parent)
    : ListFormBase({.prefix = kind.prefix,
                    .gridKey = kind.gridKey,
                    .pageSize = kPageSize,
                    .actionColumns = kind.remove ? QList<ActionColumn>{ActionColumn::number, ActionColumn::modify,
                                                                       ActionColumn::del}
                                                 : QList<ActionColumn>{ActionColumn::number}},
                   parent),
      m_kind(std::move(kind))
{
    // columns must be set: calling an empty std::function throws.
    m_tabCols = m_kind.columns();
}

PromotionListForm::~PromotionListForm() = default;

void PromotionListForm::buildToolbar(QWidget *filter)
{
    ListFormToolbar *bar = addToolbar({.id = m_kind.module});
    if (filter)
        bar->add(filter, objectNamePrefix() + QStringLiteral("Filter"));
    addExportAndPrint(tt(m_kind.title));
    if (m_kind.remove)
        addAddButton([this] { addRecord(); }); // not awaited
}

void PromotionListForm::setUpGrid(FormGrid::Params &p)
{
    p.loadGridData = guardedLoader(this, &PromotionListForm::loadPage);
    // A Kind with both remove and open gets the row actions, and its open is never called from
    // here.
    if (m_kind.remove) {
        setRowActions(
            p, [this](DataRowPtr row) { editRow(std::move(row)); }, // not awaited
            [this](DataRowPtr row) { deleteRow(std::move(row)); }); // not awaited
    } else if (m_kind.open) {
        const QPointer<PromotionListForm> self(this);
        p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
            if (self && row)
                self->m_kind.open(*row);
        };
    }
}

QCoro::Task<FormGridPage> PromotionListForm::loadPage(int page, int pageSize)
{
    co_return co_await m_kind.load(page, pageSize);
}

void PromotionListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

bool PromotionListForm::isShown(const DataRowPtr &row) const
{
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    // Compares pointers, not ids: if a reload put a new row object in place of this one, the old
    // one no longer counts as shown, even for the same record.
    return row && std::find(rows.begin(), rows.end(), row) != rows.end();
}

bool PromotionListForm::savedTrue(const QVariant &answer) const
{
    // The type is checked because toBool() alone would also accept a text "true" or a number 1. An
    // editor closed without an answer gives an invalid value, hence false.
    return answer.typeId() == QMetaType::Bool && answer.toBool();
}

// The row is taken by value, so the coroutine holds its own pointer through the waits.
QCoro::Task<void> PromotionListForm::deleteRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row || !m_kind.remove)
        co_return;
    // Name and id are read before the dialog opens, so the record deleted is the one the question
    // names.
    const QString name = gridRowText(row, QStringLiteral("name"));
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除%s吗?"), {name}));
    if (!alive || !yes)
        co_return;
    const bool deleted = co_await m_kind.remove(id);
    // A refused delete leaves the row in place.
    if (!alive || !deleted)
        co_return;
    if (m_kind.afterChange == AfterChange::Reload)
        reload();
    else if (isShown(row))
        m_gridCtrl->deleteRow({row});
}

QCoro::Task<void> PromotionListForm::editRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row || !m_kind.edit)
        co_return;
    const QVariant answer = co_await m_kind.edit(row.get());
    if (!alive)
        co_return;
    // Without savedRecord there is no record to write into the row, so only a reload can show the
    // change, whatever afterChange says.
    if (!m_kind.savedRecord) {
        if (savedTrue(answer))
            reload();
        co_return;
    }
    const std::optional<Json> saved = m_kind.savedRecord(answer);
    if (!saved)
        co_return;
    if (m_kind.afterChange == AfterChange::Reload) {
        reload();
        co_return;
    }
    // The row may have gone meanwhile (a reload); the next load shows the saved record then.
    if (isShown(row))
        m_gridCtrl->updateRow(jsonVariant(*saved).toMap(), row);
}

QCoro::Task<void> PromotionListForm::addRecord()
{
    const Alive alive = m_life.watch();
    if (!m_kind.edit)
        co_return;
    const QVariant answer = co_await m_kind.edit(nullptr);
    if (!alive)
        co_return;
    // The answer is judged by the same rule as in editRow, but a returned record only counts as a
    // sign of success: its values are not used.
    const bool saved = m_kind.savedRecord ? m_kind.savedRecord(answer).has_value() : savedTrue(answer);
    if (!saved)
        co_return;
    // Awaited, unlike in reload(), so that the focus is set after the load. The form may go during
    // this wait too, hence the second check.
    static_cast<void>(co_await m_gridCtrl->buildGridData(true));
    if (alive && m_kind.savedRecord)
        m_gridCtrl->setFocus();
}
