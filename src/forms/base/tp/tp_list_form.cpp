/*
 * Runs the flows of a partner list around one grid, calling virtual steps where customers and
 * suppliers differ. A search or a label change leads to reload(), the grid then asks its loader
 * for rows, and the loader calls the list's loadRows(), which can read the chosen label through
 * labelId(). Ticks gather in m_tickedIds and feed the batch edit and batch delete of the row menu.
 * buildToolbar() must run before setUpGrid(), because it creates the m_body that the label tree is
 * placed in. Coroutines here are started without being awaited, so they check m_life after an
 * await before touching the form.
 */
#include "forms/base/tp/tp_list_form.h"

#include "forms/base/excel/excel_forms.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSearchWidth = 260;
constexpr int kSearchHeight = 32;
constexpr int kImportGlyph = 0xE6A6;

} // namespace

namespace tp_list {

// Without serverSort the column keeps DataColumn's own trueSort setting. The title goes through
// tt() here, so it is translated when the column is made.
DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width, bool serverSort)
{
    DataColumnPtr c = DataColumn::make(tt(QString::fromUtf8(title)), QString::fromLatin1(field), std::move(type));
    c->width = width;
    if (serverSort)
        c->trueSort = true;
    return c;
}

DataColumnPtr statusColumn()
{
    DataColumnPtr c = column("状态", "status", DataColumnType::text(), 80);
    c->print = false;
    // A null cell or a text that is no number also ends up as 停用, since toLongLong() gives 0 for
    // such text.
    c->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toLongLong() == 1 ? tt(QStringLiteral("启用"))
                                                                        : tt(QStringLiteral("停用"));
    };
    return c;
}

// The decimals are read when the column is built; a later change of the setting shows only in
// columns built after it.
DataColumnPtr moneyColumn(const char *title, const char *field, double width)
{
    return column(title, field, DataColumnType::doubleType(int(Firm::cfg().decimalTotal), true), width);
}

} // namespace tp_list

// The base is initialised before m_kind, so its parameters are copied out of kind before kind is
// moved from.
TpListForm::TpListForm(Kind kind, QWidget *parent)
    : ListFormBase({.prefix = kind.prefix,
                    .gridKey = kind.gridKey,
                    .pageSize = kind.pageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::del,
                                      ActionColumn::check}},
                   parent),
      m_kind(std::move(kind))
{
    // One key serves both lists, so a new form opens with the width left by whichever list was
    // destroyed last.
    m_classWidth = Prefs::getInstance().getDouble(kClassWidthKey, kDefaultClassWidth);
}

TpListForm::~TpListForm()
{
    Prefs::getInstance().putDouble(kClassWidthKey, m_classWidth);
}

// The order of the calls is the order of the tools: search, the list's own, print, import, export,
// add. An empty ownTools is allowed and adds nothing.
void TpListForm::buildToolbar(const std::function<void(ListFormToolbar &)> &ownTools)
{
    const QPointer<TpListForm> self(this);
    const QString &prefix = m_kind.prefix;
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = m_kind.module});
    addSearch({.width = kSearchWidth, .height = kSearchHeight}, [this] { reload(); });
    if (ownTools)
        ownTools(*bar);
    bar->addPrint(m_gridCtrl.get(), m_kind.title, prefix + QStringLiteral("Print"));

    ExIconButton::Params p;
    p.icon = kImportGlyph;
    p.iconSize = 18;
    p.color = currentTheme().primary;
    p.padding = QMargins(6, 4, 6, 4);
    p.backgroundColor = ToolbarColors::fill();
    p.borderColor = ToolbarColors::outline();
    p.tooltip = m_kind.importTooltip;
    // Captures copies of the two texts and not the form, so opening the import tab does not depend
    // on this list. The title is translated each time the tab's title function is called.
    p.onPressed = [argument = m_kind.importArgument, title = m_kind.importTabTitle] {
        FormRoutes::inst().newTab([argument] { return new ExcelTpForm({.title = argument}); },
                                  QStringView(ExcelTpForm::routeName).toString(),
                                  QVariantMap{{QStringLiteral("title"), argument}}, [title] { return tt(title); });
    };
    bar->add(new ExIconButton(std::move(p)), prefix + QStringLiteral("Import"));
    bar->addExport(m_gridCtrl.get(), m_kind.title, prefix + QStringLiteral("Excel"));
    addAddButton([this] { addNew(); }); // not awaited
    m_body = addBody();
}

void TpListForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<TpListForm> self(this);
    const QString &prefix = m_kind.prefix;

    // The form may not have its final width yet, so the wider of the form and the navigator
    // counts. With 1200 available the tree may take 1200 - 400 = 800, and a remembered 900 opens
    // at 800; with 300 available the room is 0. m_classWidth itself is not cut here, so a narrow
    // window does not by itself overwrite the remembered width.
    const RouteNavigator *navigator = Routes::inst().navigatorKey();
    const int available = std::max(width(), navigator ? navigator->width() : 0);
    const double room = std::max(0, available - kGridRoom);
    TpLabelTreePanel::Params panel;
    panel.initWidth = std::min(m_classWidth, room);
    panel.maxWidth = room;
    // The node is stored before the reload because the loader reads the filter from it. The
    // QPointer is null once the form is gone, and the callback then does nothing.
    panel.onLabelChanged = [self](const std::optional<TpLabelNode> &node) {
        if (!self)
            return;
        self->m_selectedNode = node;
        self->reload();
    };
    panel.onWidthChanged = [self](double w) {
        if (self)
            self->m_classWidth = w;
    };
    m_labelPanel = new TpLabelTreePanel(std::move(panel));
    m_labelPanel->setObjectName(prefix + QStringLiteral("Labels"));
    m_body->layout()->addWidget(m_labelPanel);

    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadRows(page, size, std::move(field), asc);
    };
    // Both are coroutines that go on after the click handler returns; they take the row pointer by
    // value so that it lives in the coroutine's frame.
    setRowActions(
        p, [this](DataRowPtr row) { openRow(std::move(row)); }, // not awaited
        [this](DataRowPtr row) { deleteOne(std::move(row)); }); // not awaited
    p.onRowChecked = [self](const DataGridOnRowCheckedEvent &event) {
        if (self)
            self->onRowChecked(event.row, event.isChecked);
    };
    p.rightMenuBuilder = [self](const DataRowPtr &row) { return self ? self->rowMenu(row) : QList<QWidget *>(); };
    p.rowTextStyleCallback = [self](const DataRow &row) -> std::optional<DataTextStyle> {
        return self ? self->rowStyle(row) : std::nullopt;
    };
}

// No value means no label filter, which differs from the value 0.
std::optional<qint64> TpListForm::labelId() const
{
    if (!m_selectedNode || !m_selectedNode->children.isEmpty())
        return std::nullopt;
    return m_selectedNode->key.toLongLong(); // a key that is no number gives 0
}

std::optional<CustomerLabelData> TpListForm::selectedLabel() const
{
    const std::optional<qint64> id = labelId();
    if (!id)
        return std::nullopt;
    CustomerLabelData label;
    label.id = *id;
    // A value from labelId() implies a selected node, so no second check is needed: a childless
    // node with key "12" gives id 12 and the node's own text as the name.
    label.name = m_selectedNode->label;
    return label;
}

// Rows sorted on these two columns therefore come in the order of the ids, not of the names shown;
// a field such as "tel" passes unchanged.
QString TpListForm::serverSortField(const QString &field)
{
    if (field == QLatin1String("level_name"))
        return QStringLiteral("level_id");
    if (field == QLatin1String("owner_name"))
        return QStringLiteral("owner_id");
    return field;
}

void TpListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

QCoro::Task<void> TpListForm::reloadToTop()
{
    const Alive alive = m_life.watch();
    // The result is dropped on purpose of the cast, so the grid scrolls up after a failed load
    // too; scrolling waits until the load has ended.
    static_cast<void>(co_await m_gridCtrl->buildGridData(true));
    if (alive)
        m_gridCtrl->scrollToTop();
}

void TpListForm::repaint()
{
    // With no state manager there is nothing to notify, and the call does nothing.
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->notifyListeners();
}

Json TpListForm::rowJson(const DataRow &row)
{
    Json j = Json::object();
    for (const DataCell &cell : row.cells()) {
        const QString field = cell.field();
        // The grid's own columns share this prefix; leaving them out keeps keys that are no record
        // fields away from the fromJson() of the lists.
        if (field.startsWith(QLatin1String("grid_form_column_")))
            continue;
        j[field.toStdString()] = jsonOfVariant(cell.value());
    }
    return j;
}

void TpListForm::onRowChecked(const DataRowPtr &row, bool checked)
{
    m_tickedIds.onRowChecked(row, checked, m_gridCtrl->rows());
}

QWidget *TpListForm::menuEntry(const QString &title, const char *name, std::function<void(TpListForm &)> action)
{
    const QPointer<TpListForm> self(this);
    return m_gridCtrl->formMenuEntry(title, QString::fromLatin1(name), [self, action = std::move(action)] {
        if (self)
            action(*self);
    });
}

QList<QWidget *> TpListForm::rowMenu(const DataRowPtr &row)
{
    QList<QWidget *> items;
    if (!row)
        return items;
    // Actions are stored and run on a later click, so they capture the row pointer by value; the
    // reference parameter would not outlast this call. The form comes in as an argument, after
    // menuEntry() has checked that it still exists.
    const auto entry = [&](const QString &title, const char *name, std::function<void(TpListForm &)> action) {
        items.append(menuEntry(title, name, std::move(action)));
    };
    // Copied into locals so that the actions capture plain numbers and not this.
    const qint64 goodsBill = m_kind.goodsBillType;
    const qint64 moneyBill = m_kind.moneyBillType;
    entry(m_kind.goodsBillEntry, "goodsBillEntry", [row, goodsBill](TpListForm &f) { f.openBill(row, goodsBill); });
    entry(m_kind.moneyBillEntry, "moneyBillEntry", [row, moneyBill](TpListForm &f) { f.openBill(row, moneyBill); });
    entry(tt(QStringLiteral("去对账")), "statementEntry", [row](TpListForm &f) { f.openStatement(row); });
    entry(tt(QStringLiteral("价格跟踪")), "priceTrackEntry", [row](TpListForm &f) { f.openPriceTrack(row); });
    // The two batch entries work on the ticked ids and ignore the row the menu was opened on.
    entry(tt(QStringLiteral("批量修改")), "batchEditEntry", [](TpListForm &f) { f.batchEdit(); });
    entry(tt(QStringLiteral("批量删除")), "batchDeleteEntry", [](TpListForm &f) { f.batchDelete(); });
    addMenuEntries(row, items);
    return items;
}

void TpListForm::addMenuEntries(const DataRowPtr &, QList<QWidget *> &)
{
}

std::optional<DataTextStyle> TpListForm::rowStyle(const DataRow &) const
{
    return std::nullopt;
}

void TpListForm::openBill(const DataRowPtr &row, qint64 type)
{
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        return;
    FormRoutes::inst().goBillForm(type, {.tpId = *id});
}

// The row's own type wins over the kind's: a supplier row without a type opens its statement with
// 0. The arguments and the name are captured by value, so the tab keeps no hold on the row.
void TpListForm::openStatement(const DataRowPtr &row)
{
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        return;
    StatementDetailForm::Args args;
    args.data.id = *id;
    args.data.name = gridRowText(row, "name");
    args.data.type = gridRowInt(row, "type").value_or(m_kind.partnerType);
    FormRoutes::inst().newTab([args] { return new StatementDetailForm(args); },
                              QStringView(StatementDetailForm::routeName).toString(), QVariant(),
                              [name = gridRowText(row, "name")] { return name + tt(QStringLiteral("对账明细")); });
}

void TpListForm::openPriceTrack(const DataRowPtr &row)
{
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        return;
    FormRoutes::inst().newTab([id = *id] { return new PriceTrackForm(PriceTrackForm::Args{.tpId = id}); },
                              QStringView(PriceTrackForm::routeName).toString());
}

// Ends early with a toast when nothing is ticked. If the editor does not report a save, the ticks
// stay for another try.
QCoro::Task<void> TpListForm::batchEdit()
{
    const Alive alive = m_life.watch();
    if (m_tickedIds.isEmpty()) {
        uiToast(m_kind.noTickToast, kNoTickToastMs);
        co_return;
    }
    const bool saved = co_await openBatchEdit(m_tickedIds.ids());
    if (!alive || !saved)
        co_return;
    // Cleared before the reload, so that the edited ids do not stay ticked if the reload fails.
    m_tickedIds.clear();
    reload();
}

QCoro::Task<void> TpListForm::batchDelete()
{
    const Alive alive = m_life.watch();
    if (m_tickedIds.isEmpty())
        co_return;
    // A copy taken before the question: the number the user confirms and the ids sent for deletion
    // stay the same even if ticks change while the dialog is open.
    const QList<qint64> ids = m_tickedIds.ids();
    const bool yes = co_await showConfirmDialog(m_kind.batchDeleteQuestion(ids.size()));
    if (!alive || !yes)
        co_return;
    const bool deleted = co_await TpModel::deleteTpList(ids);
    if (!alive || !deleted)
        co_return;
    m_tickedIds.clear();
    reload();
}

QCoro::Task<bool> TpListForm::mayDelete(DataRowPtr)
{
    co_return true;
}

// Asks mayDelete() first, so a refused row never gets the confirm question, then confirms, deletes
// on the server and only then takes the row out of the grid. A row without an id, a no or a failed
// deletion leaves the grid as it was. There is no reload, so the other rows stay in place.
QCoro::Task<void> TpListForm::deleteOne(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const bool allowed = co_await mayDelete(row);
    if (!alive || !allowed)
        co_return;
    const bool yes = co_await showConfirmDialog(m_kind.deleteQuestion(gridRowText(row, "name")));
    if (!alive || !yes)
        co_return;
    const bool deleted = co_await TpModel::deleteTpList({*id});
    if (!alive || !deleted)
        co_return;
    // The list may have been reloaded meanwhile: only a row still shown leaves.
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    if (std::find(rows.begin(), rows.end(), row) != rows.end())
        m_gridCtrl->deleteRow({row});
}
