/*
 * Puts a themed DataGrid inside a plain widget and ties it to a controller that loads its rows
 * page by page. The constructor adds the grid's own action columns to the shared column list,
 * builds the configuration and callbacks, and creates the inner grid without rows. Only when that
 * grid reports itself loaded does the state manager become known; the controller is bound then and
 * asked for the first page. From there on taps, sorting, scrolling and the gear pass through here
 * to the controller or to the caller's handlers. The coroutines watch the widget's life, since it
 * may be destroyed while they wait.
 */
#include "widgets/grid/form_grid.h"

#include "util/env.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "util/translate_sense.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace {
constexpr double kActionWidth = 40;
constexpr double kCheckWidth = 35;
constexpr double kGearSize = 18;
constexpr double kTitleTextSize = 13;
constexpr double kRowHeight = 30;
constexpr double kScrollbarThickness = 7;
constexpr int kFilterDebounceMs = 300;
// Paging asks for the next page this close to the end of the rows.
constexpr double kPagingSlack = 10;

// A column the user cannot move, edit, sort, resize, filter or print: the grid's own.
DataColumnPtr actionColumn(const QString &title, const QString &field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(title, field, std::move(type));
    c->width = width;
    c->minWidth = width;
    c->frozen = DataColumnFrozen::Start;
    // onDoubleTap() passes over cells of sys columns, so a double click on an action glyph does
    // not reach the caller's double-tap handlers.
    c->sys = true;
    c->print = false;
    c->readOnly = true;
    c->enableColumnDrag = false;
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableDropToResize = false;
    c->enableFilterMenuItem = false;
    c->textAlign = DataColumnTextAlign::Center;
    c->titleTextAlign = DataColumnTextAlign::Center;
    return c;
}

// Every cell of the column shows one glyph of the icon font.
DataColumnPtr glyphColumn(const QString &title, const QString &field, int glyph, double size)
{
    DataColumnPtr c = actionColumn(title, field, DataColumnType::dynamic(), kActionWidth);
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    c->renderer = glyphCellRenderer(glyph, size);
    return c;
}

// Lets addActionColumns() run again over a list that already went through it: a field found here
// is not inserted twice. Null entries in the list are passed over.
bool hasField(const std::vector<DataColumnPtr> &columns, const QString &field)
{
    return std::any_of(columns.begin(), columns.end(), [&](const DataColumnPtr &c) { return c && c->field == field; });
}

// Looked up afresh for each configuration, so a grid gets the texts tt() gives at the moment it is
// built.
DataGridLocaleText localeText()
{
    DataGridLocaleText t;
    t.unfreezeColumnText = tt(QStringLiteral("解冻列"));
    t.freezeColumnToStartText = tt(QStringLiteral("冻结列至起点"));
    t.freezeColumnToEndText = tt(QStringLiteral("冻结列至终点"));
    t.autoFitColumnText = tt(QStringLiteral("自动列宽"));
    t.hideColumnText = tt(QStringLiteral("隐藏列"));
    t.setColumnsText = tt(QStringLiteral("设置列"));
    t.setFilterText = tt(QStringLiteral("设置过滤器"));
    t.resetFilterText = tt(QStringLiteral("重置过滤器"));
    t.columnTitleText = tt(QStringLiteral("列标题"));
    t.filterColumnText = tt(QStringLiteral("列"));
    t.filterTypeText = tt(QStringLiteral("类型"));
    t.filterValueText = tt(QStringLiteral("值"));
    t.filterAllColumnsText = tt(QStringLiteral("全部列"));
    t.filterContainsText = tt(QStringLiteral("包含"));
    t.filterEqualsText = tt(QStringLiteral("等于"));
    t.filterStartsWithText = tt(QStringLiteral("开始于"));
    t.filterEndsWithText = tt(QStringLiteral("结束于"));
    t.filterGreaterThanText = tt(QStringLiteral("大于"));
    t.filterGreaterThanOrEqualToText = tt(QStringLiteral("大于等于"));
    t.filterLessThanText = tt(QStringLiteral("小于"));
    t.filterLessThanOrEqualToText = tt(QStringLiteral("小于等于"));
    // Each weekday under its own name: 二 is Tuesday and 四 Thursday; 日 is Sunday here, a day
    // elsewhere.
    t.sundayText = ttSense(QStringLiteral("星期日"), QStringLiteral("日"));
    t.mondayText = tt(QStringLiteral("一"));
    t.tuesdayText = tt(QStringLiteral("二"));
    t.wednesdayText = tt(QStringLiteral("三"));
    t.thursdayText = tt(QStringLiteral("四"));
    t.fridayText = tt(QStringLiteral("五"));
    t.saturdayText = tt(QStringLiteral("六"));
    t.hourText = tt(QStringLiteral("时"));
    t.minuteText = tt(QStringLiteral("分"));
    t.loadingText = tt(QStringLiteral("加载中"));
    return t;
}
} // namespace

// Changes the given vector in place; the order within actions plays no part. With number and check
// asked for over the columns a, b, check is inserted first (check, a, b) and number after it
// (number, check, a, b).
void FormGrid::addActionColumns(std::vector<DataColumnPtr> &columns, const QList<ActionColumn> &actions)
{
    // Each is put at the front in this order, so the grid starts number, modify, del, top, check.
    for (const ActionColumn member :
         {ActionColumn::check, ActionColumn::top, ActionColumn::del, ActionColumn::modify, ActionColumn::number}) {
        if (!actions.contains(member))
            continue;
        DataColumnPtr c;
        switch (member) {
        case ActionColumn::number:
            // The continue belongs to the for loop, not the switch: it skips the insert at the
            // end. A break here would put the still null c into the list.
            if (hasField(columns, FormGridController::rowNumberField))
                continue;
            c = actionColumn(QString(), FormGridController::rowNumberField, DataColumnType::intType(false),
                             kActionWidth);
            c->cellPadding = QMarginsF(2, 2, 2, 2);
            c->titlePadding = QMarginsF(0, 0, 0, 0);
            break;
        case ActionColumn::modify:
            if (hasField(columns, FormGridController::modifyField))
                continue;
            c = glyphColumn(FormGridController::actionTitle(FormGridController::modifyField),
                            FormGridController::modifyField, kModifyGlyph, 16);
            break;
        case ActionColumn::del:
            if (hasField(columns, FormGridController::delField))
                continue;
            c = glyphColumn(FormGridController::actionTitle(FormGridController::delField), FormGridController::delField,
                            kDeleteGlyph, 16);
            break;
        case ActionColumn::top:
            if (hasField(columns, FormGridController::topField))
                continue;
            c = glyphColumn(FormGridController::actionTitle(FormGridController::topField), FormGridController::topField,
                            kTopGlyph, 18);
            break;
        case ActionColumn::check:
            if (hasField(columns, FormGridController::checkField))
                continue;
            c = actionColumn(QString(), FormGridController::checkField, DataColumnType::dynamic(), kCheckWidth);
            c->enableRowChecked = true;
            c->cellPadding = QMarginsF(0, 0, 0, 0);
            c->titlePadding = QMarginsF(0, 0, 0, 0);
            break;
        }
        columns.insert(columns.begin(), c);
    }
}

// Theme and font scale are read when this runs and fixed into the result; nothing here follows a
// later change of either.
DataGridConfiguration FormGrid::configuration(const Params &params)
{
    const ThemeData &theme = currentTheme();
    const bool dark = theme.dark;
    // A scheme may leave surfaceTint unset; the primary colour then stands in for both the
    // activated and the disabled colour below.
    const QColor surfaceTint = theme.scheme.surfaceTint.isValid() ? theme.scheme.surfaceTint : theme.primary;
    const QColor lineColor = QColor::fromRgba(dark ? 0xFF191919 : 0xFFE5E5E5);
    const double scale = ENV::fontScale;

    DataGridConfiguration c;
    c.enterKeyAction = DataGridEnterKeyAction::EditingAndMoveRight;
    DataGridStyleConfig &s = c.style;
    s.gridBackgroundColor = theme.general.card;
    s.oddRowColor = theme.general.card;
    s.editingCellColor = theme.general.card;
    // A copy, because the dark theme halves the alpha and the theme's own colour must stay as it
    // is for its other users.
    QColor activeBorder = theme.deepPrimary;
    if (dark)
        activeBorder.setAlphaF(0.5);
    s.activatedBorderColor = activeBorder;
    s.inactivatedBorderColor = theme.primary;
    s.activatedColor = surfaceTint;
    s.disabledFieldColor = surfaceTint;
    s.gridBorderColor = lineColor;
    s.borderColor = lineColor;
    s.columnBackgroundColor = theme.general.secondaryHeader;
    s.iconColor = theme.scheme.onSurface;
    s.checkedColor = theme.general.highlight;
    s.dragTargetColumnColor = theme.general.unselectedControl;
    // The icon size and the three heights take the font scale here: at 1.5 an icon is 19.5 and a
    // row 45. The text sizes below are handed over unscaled.
    s.iconSize = 13 * scale;
    s.rowHeight = kRowHeight * scale;
    s.columnHeight = kRowHeight * scale;
    s.columnFilterHeight = kRowHeight * scale;
    s.columnTextStyle = DataTextStyle{theme.components.textColor, kTitleTextSize, 400};
    s.cellTextStyle = params.cellTextStyle.value_or(DataTextStyle{theme.components.textColor, 13, 400});
    // A caller may give a style with a size but no colour; the theme's text colour then fills the
    // gap.
    if (!s.cellTextStyle.color.isValid())
        s.cellTextStyle.color = theme.components.textColor;
    c.scrollbar.thickness = kScrollbarThickness;
    c.columnFilter.debounceMilliseconds = kFilterDebounceMs;
    c.columnSize.autoSizeMode = DataAutoSizeMode::None;
    c.columnSize.resizeMode = DataResizeMode::Normal;
    c.localeText = localeText();
    c.enableSumFooter = params.showSumFooter;
    return c;
}

FormGrid::FormGrid(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_controller(m_params.controller)
{
    // Without a controller the grid still comes up, but empty: the methods below test for null
    // before using it, and onGridLoaded() returns before any load and before the caller's
    // onLoaded.
    ERP_ASSERT(m_controller, m_controller = nullptr);
    // The same vector goes to the inner grid here and to the controller in onGridLoaded(), so both
    // work on one list of columns. A caller that gives none gets a new empty one.
    if (!m_params.columns)
        m_params.columns = std::make_shared<std::vector<DataColumnPtr>>();
    if (!m_params.columnGroups)
        m_params.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>();
    // Has to come before the loop below, which looks for the number column this may add, and
    // before the settings take the list.
    addActionColumns(*m_params.columns, m_params.actionColumns);
    // The gear belongs to whichever form grid shows the title, so that a grid built again over
    // the same columns finds its own.
    for (const DataColumnPtr &c : *m_params.columns) {
        // A title widget already set is kept, be it the caller's or one from an earlier grid over
        // the same columns. The lambda captures no grid, so it stays usable after this one is
        // gone.
        if (c && c->field == FormGridController::rowNumberField && !c->titleWidget)
            c->titleWidget = [](DataColumn &) -> QWidget * {
                ExIconButton::Params p;
                p.icon = kGearGlyph;
                p.iconSize = kGearSize;
                p.padding = QMargins(0, 0, 0, 0);
                p.iconPadding = QMargins(0, 0, 0, 0);
                p.tooltip = tt(QStringLiteral("列配置"));
                auto *gear = new ExIconButton(std::move(p));
                gear->setObjectName(QStringLiteral("formGridGear"));
                QPointer<ExIconButton> guard(gear);
                gear->setOnPressed([guard] {
                    // Climbs the parents when pressed, not when built, since the button need not
                    // be under its grid yet while this function makes it. A guard that has turned
                    // null ends the loop at once.
                    for (QWidget *w = guard ? guard->parentWidget() : nullptr; w; w = w->parentWidget()) {
                        if (auto *grid = qobject_cast<FormGrid *>(w)) {
                            // The returned task is dropped. A QCoro task starts at once and runs
                            // on without being awaited, so onGear() has to watch the widget's life
                            // itself.
                            grid->onGear();
                            return;
                        }
                    }
                });
                return gear;
            };
    }

    DataGridSettings settings;
    settings.columns = m_params.columns;
    settings.rows = std::make_shared<std::vector<DataRowPtr>>();
    settings.columnGroups = m_params.columnGroups;
    settings.configuration = configuration(m_params);
    settings.mode = m_params.mode;
    settings.callbacks = callbacks();
    settings.sumTotalText = m_params.totalLabel.value_or(tt(QStringLiteral("合计：")));
    QWidget *emptyView = m_params.emptyWidget;
    // Cleared once handed over, so m_params keeps no raw pointer to a widget that may be deleted
    // before this one.
    m_params.emptyWidget = nullptr;
    m_grid = new DataGrid(std::move(settings), emptyView, this, m_params.scheduler);
    m_grid->setObjectName(QStringLiteral("formGridGrid"));
    if (m_params.cornerWidget) {
        m_corner = m_params.cornerWidget;
        m_params.cornerWidget = nullptr;
        m_corner->setParent(this);
        // setParent() hides a widget, even one that was visible before, so it has to be shown
        // again.
        m_corner->show();
    }
    placeCorner();
}

FormGrid::~FormGrid()
{
    // Cut by hand at the start: Qt would drop this connection only in the QObject base destructor,
    // when the members listenScroll() reads are already gone.
    disconnect(m_scrollListener);
    // The controller outlives the grid; what it holds of this grid must not be used any more.
    if (m_controller && m_stateManager && m_controller->stateManager == m_stateManager) {
        m_controller->menuSheet.close();
        m_controller->afterConfigSaved = nullptr;
        m_controller->stateManager = nullptr;
    }
}

// The caller's own handlers go straight to the inner grid. The others are lambdas over a QPointer,
// which turns null when this widget is destroyed, so a late event is dropped. Where they also test
// isInit, an event that comes before the controller is ready is dropped too.
DataGridCallbacks FormGrid::callbacks()
{
    DataGridCallbacks cb;
    cb.onChanged = m_params.onChanged;
    cb.onRowChecked = m_params.onRowChecked;
    cb.onAddRow = m_params.onAddRow;
    cb.rowColorCallback = m_params.rowColorCallback;
    cb.onKeyPressed = m_params.onKeyPressed;
    cb.onFocusedCell = m_params.onFocusedCell;
    cb.onSelectedCell = m_params.onSelectedCell;
    cb.onCellSubmitted = m_params.onCellSubmitted;
    cb.onRowTextColorCallback = m_params.rowTextStyleCallback;
    cb.onColumnTotalCallback = m_params.columnTotalCallback;
    cb.onGetSelectColumnListCallback = m_params.selectColumnListCallback;

    QPointer<FormGrid> self(this);
    cb.onLoaded = [self](const DataGridOnLoadedEvent &event) {
        if (self)
            self->onGridLoaded(event);
    };
    cb.onRowDoubleTap = [self](const DataGridOnRowDoubleTapEvent &event) {
        if (self)
            self->onDoubleTap(event);
    };
    cb.onRowSecondaryTap = [self](const DataGridOnRowSecondaryTapEvent &event) {
        if (self && self->m_controller && self->m_controller->isInit)
            self->m_controller->onRightClickGrid(event);
    };
    cb.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        if (self)
            self->onCellTap(event);
    };
    cb.onSorted = [self](const DataGridOnSortedEvent &event) {
        if (self && self->m_controller && self->m_controller->isInit && event.column)
            self->m_controller->onSorted(event.column);
    };
    cb.onColumnResized = [self](const DataColumnPtr &column) {
        if (self && self->m_controller && self->m_controller->isInit && column)
            self->m_controller->onColumnResized(column);
    };
    cb.onColumnsMoved = [self](const DataColumnPtr &, const DataColumnPtr &) {
        if (self && self->m_controller && self->m_controller->isInit)
            self->m_controller->onColumnsMoved();
    };
    // A trueSort column is sorted by the loader: the sort starts again at page 1.
    cb.onColumnSortCallback = [self](const DataColumnPtr &column, DataColumnSort sort) {
        if (self && self->m_controller && column)
            self->m_controller->buildGridData(true, column->field, sort);
    };
    return cb;
}

// Binds the controller, loads the first page, returns to a stored place if there is one, and only
// then tells the caller. The event is taken by value because the coroutine goes on after the call
// that started it has returned, and still needs the event for onLoaded at the end.
QCoro::Task<void> FormGrid::onGridLoaded(DataGridOnLoadedEvent event)
{
    // Taken before the first wait. After each co_await it must be tested before a member is
    // touched, as the widget may have been destroyed meanwhile.
    const Alive alive = m_life.watch();
    m_stateManager = event.stateManager;
    if (!m_stateManager || !m_controller)
        co_return;
    m_stateManager->selectingState().setSelectingMode(DataGridSelectingMode::Row);
    m_stateManager->focusState().setKeepFocus(true);

    FormGridBinding binding;
    binding.onRowsLoaded = m_params.onRowsLoaded;
    binding.afterRefresh = m_params.afterRefresh;
    binding.beforeRefresh = m_params.beforeRefresh;
    binding.columns = m_params.columns;
    binding.context = this;
    binding.loadGridData = m_params.loadGridData;
    binding.pageSize = m_params.pageSize;
    binding.rightMenuBuilder = m_params.rightMenuBuilder;
    binding.saveConfigKey = m_params.saveConfigKey;
    binding.stateManager = m_stateManager;
    m_controller->init(std::move(binding));
    QPointer<FormGrid> self(this);
    m_controller->afterConfigSaved = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->afterConfigSaved();
    };

    if (DataGridScrollController *scroll = m_stateManager->scrollState().scroll())
        m_scrollListener = connect(&scroll->vertical, &LinkedScrollControllerGroup::offsetChanged, this,
                                   [this](double) { listenScroll(); });

    // The failure of the first load was shown by whoever asked; the grid stays empty.
    static_cast<void>(co_await m_controller->buildGridData(true));
    if (!alive)
        co_return;
    // The exchange empties m_startPlace, so the place is returned to once and a later load of the
    // grid does not jump again.
    if (const std::optional<Place> start = std::exchange(m_startPlace, std::nullopt)) {
        // The rows above the place first, a page at a time as scrolling down would load them.
        while (int(m_controller->rows().size()) < start->rows && !m_controller->isLastPage()) {
            // With a place of 120 rows and full pages of 50, the first load leaves 50 rows, so
            // this runs twice and stops at 150. The last page or a failed load ends it sooner.
            const Result<void> more = co_await m_controller->buildGridData(false);
            if (!alive)
                co_return;
            if (!more)
                break;
        }
        if (DataGridScrollController *scroll = m_stateManager->scrollState().scroll()) {
            // There may be fewer rows now than when the place was taken, so each offset is capped:
            // 900 with a maximum of 600 goes to 600. A vertical jump that changes the offset also
            // reaches listenScroll(), which may ask for a further page.
            scroll->vertical.jumpTo(std::min(start->top, scroll->maxScrollVertical()));
            scroll->horizontal.jumpTo(std::min(start->left, scroll->maxScrollHorizontal()));
        }
    }
    // Called last, with the rows in and the place restored. A failed load does not hold it back.
    if (m_params.onLoaded)
        m_params.onLoaded(event);
}

// Gives what onGridLoaded() needs to come back to this view: the offsets and the number of rows
// held, since an offset far down cannot be reached with only the first page loaded. Before the
// grid has loaded, the result is a default Place.
FormGrid::Place FormGrid::place() const
{
    Place out;
    if (!m_stateManager || !m_controller)
        return out;
    if (DataGridScrollController *scroll = m_stateManager->scrollState().scroll()) {
        out.top = scroll->verticalOffset();
        out.left = scroll->horizontalOffset();
    }
    out.rows = int(m_controller->rows().size());
    return out;
}

void FormGrid::listenScroll()
{
    // A pageSize of 0 turns paging off, so scrolling loads nothing.
    if (m_params.pageSize == 0 || !m_stateManager || !m_controller)
        return;
    DataGridScrollController *scroll = m_stateManager->scrollState().scroll();
    if (!scroll)
        return;
    // Paging starts a title row's height plus the slack before the end. With a title row of 30 and
    // a maximum offset of 600, the next page is asked for from offset 560 on (560 + 30 + 10), but
    // not at 559.
    const double reach = scroll->verticalOffset() + m_stateManager->layoutState().columnHeight() + kPagingSlack;
    if (reach >= scroll->maxScrollVertical())
        m_controller->buildGridData(false);
}

// Finds the row by pointer, not by content, among the controller's present rows. Gives -1 when the
// row is not among them or there is no controller.
int FormGrid::shownIndex(const DataRowPtr &row) const
{
    if (!m_controller)
        return -1;
    // Held in a local vector so that begin() and end() belong to the same object, even if rows()
    // builds a new one for each call.
    const std::vector<DataRowPtr> shown = m_controller->rows();
    const auto it = std::find(shown.begin(), shown.end(), row);
    return it == shown.end() ? -1 : int(it - shown.begin());
}

// onRowDoubleTap takes precedence; onRowDoubleTapColumn is called only when the first is not set.
// Neither is held back by an index of -1, unlike the modify tap in onCellTap().
void FormGrid::onDoubleTap(const DataGridOnRowDoubleTapEvent &event)
{
    if (!event.cell || !event.cell->column() || event.cell->column()->sys || !event.row)
        return;
    const int index = shownIndex(event.row);
    if (m_params.onRowDoubleTap)
        m_params.onRowDoubleTap(event.row, index);
    else if (m_params.onRowDoubleTapColumn)
        m_params.onRowDoubleTapColumn(event.row, index, event.cell->column()->shared_from_this());
}

void FormGrid::onCellTap(const DataGridOnCellTapEvent &event)
{
    DataColumn *column = event.cell ? event.cell->column() : nullptr;
    // The cell hands out a plain pointer. Taking a share keeps the row alive until this method
    // ends, even if the delete handler removes it from the grid.
    DataRowPtr row = event.cell && event.cell->row() ? event.cell->row()->shared_from_this() : nullptr;
    if (column && row && m_stateManager) {
        if (column->field == FormGridController::delField) {
            if (m_params.onDeleteRow)
                m_params.onDeleteRow(row);
        } else if (column->field == FormGridController::modifyField) {
            // The tap comes before the grid moves its current cell, so the index is the tapped
            // row's own: a first tap on a fresh grid opens its row too, and an owner writing the
            // answer back by index writes it into the row that was opened.
            const int rowIdx = shownIndex(row);
            // A row that is no longer among the controller's rows opens nothing.
            if (rowIdx >= 0) {
                if (m_params.onModifyRow) {
                    m_params.onModifyRow(row, rowIdx);
                } else if (m_params.onRowDoubleTapColumn) {
                    // Without onModifyRow the tap falls back to this handler, which gets the
                    // modify column as its column. onRowDoubleTap is not tried here.
                    m_params.onRowDoubleTapColumn(row, rowIdx, column->shared_from_this());
                }
            }
        }
    }
    // Runs for every tap, including one already handled above as delete or modify.
    if (m_params.onCellTap)
        m_params.onCellTap(event);
}

QCoro::Task<void> FormGrid::onGear()
{
    const Alive alive = m_life.watch();
    if (!m_controller || !m_controller->isInit)
        co_return;
    // A result of 1 reloads the grid with the saved columns, 2 only asks the user to open the
    // module again, and with any other value nothing happens.
    const int result = co_await m_controller->configGridColumnData();
    if (!alive)
        co_return;
    if (result == 2) {
        uiToast(tt(QStringLiteral("请重新打开当前模块还原列初始配置")));
    } else if (result == 1) {
        co_await afterConfigSaved();
        // Tested again because afterConfigSaved() waits for a load. alive stands first so that
        // m_params is not read from a destroyed widget.
        if (alive && m_params.afterColumnConfig)
            m_params.afterColumnConfig();
    }
}

// Reached in two ways: from onGear() and through the hook that onGridLoaded() leaves in the
// controller.
QCoro::Task<void> FormGrid::afterConfigSaved()
{
    const Alive alive = m_life.watch();
    if (!m_controller)
        co_return;
    m_controller->retakeOriginColumns();
    // The result is dropped on purpose of the flow below: the grid is refreshed whether or not the
    // load succeeded.
    static_cast<void>(co_await m_controller->buildGridData(true));
    if (!alive || !m_stateManager)
        co_return;
    // refreshGrid() may hold no function; the state manager's listeners are told instead.
    if (const auto &refresh = m_stateManager->gridState().refreshGrid())
        refresh();
    else
        m_stateManager->notifyListeners();
}

// Gives null when no gear is on show. That includes a grid whose window is hidden, because
// isVisible() is false under a hidden parent.
QWidget *FormGrid::gearButton() const
{
    // A title built again leaves its old gear to be deleted later: the shown one is the gear.
    for (QWidget *gear : findChildren<QWidget *>(QStringLiteral("formGridGear")))
        if (gear->isVisible())
            return gear;
    return nullptr;
}

void FormGrid::setMode(DataGridMode mode)
{
    m_params.mode = mode;
    if (m_stateManager)
        m_stateManager->gridState().setMode(mode);
}

void FormGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCorner();
}

// Lays out both children by hand, from the constructor and on each resize: the inner grid fills
// the area inside the padding and the corner widget lies over its bottom left.
void FormGrid::placeCorner()
{
    const QRect area = rect().marginsRemoved(m_params.padding);
    if (m_grid)
        m_grid->setGeometry(area);
    if (m_corner) {
        const QSize size = m_corner->sizeHint().expandedTo(m_corner->minimumSize());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: with an area from 0
        // to 99 and a corner 30 high, the top is 99 + 1 - 30 = 70 and the corner covers 70 to 99.
        m_corner->setGeometry(area.left(), area.bottom() + 1 - size.height(), size.width(), size.height());
        // Grid and corner are siblings that overlap, so the corner must be on top to be seen.
        m_corner->raise();
    }
}
