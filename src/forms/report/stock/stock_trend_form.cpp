/*
 * Projects the stock of goods over the coming days, from current stock, average daily sale and
 * ordered quantities, and shows it as a grid with a chart of one chosen row. The loader keeps the
 * server's records by page and turns each into a row with one field per day; the grid's columns,
 * the order lookup and the chart all find a day by that field name. Changing the day count
 * projects the kept records again, while a filter change asks the server. Choosing a row or
 * editing its average rebuilds the chart points from the row's cells, whereas a new reference line
 * only redraws them. Work that waits on the server or a dialog checks that the form still exists
 * before it goes on.
 */
#include "forms/report/stock/stock_trend_form.h"

#include "forms/bill/bill_list_form.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/bill_list_drawer_data.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "pages/base/goods/goods_info_page.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/chart/line_value_tip.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_grid_scroll_controller.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shared by dayField, which writes the name, and dayOf, which reads it back. A column whose field
// starts with this prefix and ends in a number is treated as a day column.
const QString kDayPrefix = QStringLiteral("date_");
// Start of the search for the lowest and highest value in refreshTrendLine: the low bound starts
// here and the high bound at its negative, so the first ordinary stock figure replaces both.
constexpr double kBoundStart = 9999999;
constexpr int kAxisTextSize = 11;
constexpr int kTicks = 4;
constexpr int kDayWidth = 65;
constexpr int kAppendedDayWidth = 70;
constexpr QRgb kAboveTop = 0xFF2EBDBD;
constexpr QRgb kAboveBottom = 0xFF94D2F8;
constexpr QRgb kBelowTop = 0xFFEEA300;
constexpr QRgb kBelowBottom = 0xFFFBCE53;
constexpr double kBandOpacity = 0.3;
constexpr int kDropGlyph = 0xE649; // the down chevron after the chosen line
constexpr QRgb kBorderColor = 0xFFDDDDDD;
constexpr QRgb kGridLineColor = 0xFFEEEEEE;

// Day 0 is today, so "date_0" holds today's stock and "date_6" the stock six days ahead.
QString dayField(int day)
{
    return kDayPrefix + QString::number(day);
}

// An unset setting counts as 2 decimals.
int decimalsOf(const Required<qint64> &value)
{
    return int(value.optional().value_or(2));
}

// A cell's number, 0 when it is empty or no number.
double numberIn(const DataRowPtr &row, const QString &field)
{
    const QVariant v = gridRowValue(row, field);
    // Infinity and NaN are turned into 0 as well, because a single such value would spoil the
    // chart's minimum, maximum and axis range.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

// Takes up the spare width of the toolbar, which pushes the export and print buttons added after
// it to the far end.
QWidget *freeSpace()
{
    auto *w = new QWidget;
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

QLinearGradient band(QRgb top, QRgb bottom)
{
    QLinearGradient g(0, 0, 0, 1);
    // With this mode the coordinates 0 to 1 span the painted shape's own height, so the same
    // gradient fits a band of any size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor a = QColor::fromRgba(top);
    QColor b = QColor::fromRgba(bottom);
    a.setAlphaF(kBandOpacity);
    b.setAlphaF(kBandOpacity);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

} // namespace

// The day count has to be read before the columns are built, since the loop below makes one column
// per day and buildRowData later fills the same number of fields.
StockTrendForm::StockTrendForm()
    : ListFormBase(Setup{QStringLiteral("stockTrend"), kGridKey, kPageSize, {ActionColumn::number}})
{
    setObjectName(QStringLiteral("StockTrendForm"));
    // A stored count outside the range the buttons allow is taken as its nearest end.
    m_days = int(std::clamp<qint64>(Prefs::getInstance().getInt(kDaysKey).value_or(kDefaultDays), kMinDays, kMaxDays));

    const int qty = decimalsOf(Firm::cfg().decimalQty);
    const int total = decimalsOf(Firm::cfg().decimalTotal);
    DataColumnPtr code = ReportColumns::text(QStringLiteral("货号"), QStringLiteral("code"), 80);
    code->frozen = DataColumnFrozen::Start;
    DataColumnPtr name = ReportColumns::text(QStringLiteral("品名"), QStringLiteral("name"), 140);
    name->frozen = DataColumnFrozen::Start;
    DataColumnPtr avg = ReportColumns::decimal(QStringLiteral("日均销量"), QStringLiteral("avg_sale"), total, 70, false);
    // Replaces the column's usual drawing with a bold figure in the theme colour. An empty value
    // shows as a rounded 0, while a missing cell gives an empty view.
    avg->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell)
            return view;
        const QVariant &v = ctx.cell->value();
        view.text = roundToPrice(v.isValid() && !v.isNull() ? v.toDouble() : 0.0);
        view.bold = true;
        view.fontSize = 12;
        view.color = currentTheme().primary;
        return view;
    };
    m_tabCols = {
        code,
        name,
        ReportColumns::text(QStringLiteral("单位"), QStringLiteral("unit_name"), 60, false),
        ReportColumns::decimal(QStringLiteral("库上限"), QStringLiteral("upper_limit"), qty, 65, false, false),
        ReportColumns::decimal(QStringLiteral("库下限"), QStringLiteral("lower_limit"), qty, 65, false, false),
        ReportColumns::decimal(QStringLiteral("当前库存"), QStringLiteral("stock_qty"), qty, 100, false, false),
        avg,
    };
    // The fields run from "date_0" to "date_" followed by m_days - 1. moreDays and lessDays rely
    // on this: the next free index is m_days and the last used one is m_days - 1.
    for (int i = 0; i < m_days; ++i)
        m_tabCols.push_back(dayColumn(i, false));

    // The callbacks below hold this guarded pointer instead of the bare form, because they may be
    // called after the form is gone; it then reads as null and they do nothing.
    const QPointer<StockTrendForm> self(this);
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    bar->add(plainLabel(tt(QStringLiteral("参考线")) + tt(QStringLiteral("：")), 14),
             QStringLiteral("stockTrendRefLabel"));
    MenuButton::Params ref;
    // The order matters: onSelected casts the index straight to Reference, so the items must stand
    // in the same order as its values.
    ref.items = {tt(QStringLiteral("零库存")), tt(QStringLiteral("库存下限")), tt(QStringLiteral("库存上限"))};
    ref.selectedIndex = 0;
    ref.icon = kDropGlyph;
    ref.iconSize = 14;
    ref.style = ButtonInfoStyle::RTI;
    ref.showSelected = true;
    ref.selectedTextStyle = TextStyle{14, QFont::Normal, currentTheme().components.textColor};
    ref.menuTextStyle = TextStyle{14, QFont::Normal, Qt::white};
    ref.menuColor = QColor::fromRgba(0xAA000000);
    ref.menuShape = CornerRadii::all(10);
    ref.padding = QMargins(5, 5, 5, 5);
    ref.iconPadding = QMargins(5, 0, 0, 0);
    ref.onSelected = [self](int index) {
        if (!self || index < 0 || index > 2)
            return;
        self->m_reference = Reference(index);
        // The reference changes only where the bands split, not the stock figures, so the points
        // are kept and nothing is loaded.
        self->redraw();
    };
    m_referenceMenu = bar->add(new MenuButton(std::move(ref)), QStringLiteral("stockTrendReference"));

    ExCheckBox::Params only;
    only.title = plainLabel(tt(QStringLiteral("仅显示订货商品")), 14);
    only.value = m_onlyOrder;
    // The server applies this filter, as it does the warehouse and the search text, so a change
    // has to go through refilter and not through a new projection of the kept records.
    only.onChanged = [self](bool on) {
        if (!self)
            return;
        self->m_onlyOrder = on;
        self->refilter();
    };
    m_onlyOrderBox = bar->add(new ExCheckBox(std::move(only)), QStringLiteral("stockTrendOnlyOrder"));

    m_whseMenu = bar->add(new SelectStockMenu({.onSelected =
                                                   [self](qint64 id) {
                                                       if (!self)
                                                           return;
                                                       self->m_whseId = id;
                                                       self->refilter();
                                                   },
                                               .width = 140}),
                          QStringLiteral("stockTrendWhse"));

    bar->add(plainLabel(tt(QStringLiteral("显示天数")), 14), QStringLiteral("stockTrendDaysLabel"));
    QtyEditor::Params days;
    days.onAdd = [self] {
        if (self)
            self->moreDays();
    };
    days.onMinus = [self] {
        if (self)
            self->lessDays();
    };
    // The editor only displays the count. Its buttons call moreDays and lessDays, which check the
    // limits and then write the accepted number back with setQty.
    days.qty = m_days;
    days.textWidth = 40;
    days.alwaysShowMinus = true;
    m_dayEditor = bar->add(new QtyEditor(std::move(days)), QStringLiteral("stockTrendDays"));

    addSearch({.width = 180,
               .hint = ttArgs(tt(QStringLiteral("输入%s%s等找")), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
              [self] {
                  if (self)
                      self->refilter();
              });
    bar->add(freeSpace(), QStringLiteral("stockTrendSpace"));
    addExportAndPrint(tt(QStringLiteral("库存趋势分析")));

    m_chartBox = new QFrame;
    m_chartBox->setObjectName(QStringLiteral("stockTrendChartBox"));
    // The height is fixed, so the grid keeps its size while redraw takes one chart out and puts
    // the next one in, or leaves the box empty.
    m_chartBox->setFixedHeight(kChartHeight);
    auto *boxLine = new QVBoxLayout(m_chartBox);
    boxLine->setContentsMargins(8, 8, 8, 4);
    layout()->addWidget(m_chartBox);
}

// The day count is stored only here, when the form goes, and read again by the next form's
// constructor.
StockTrendForm::~StockTrendForm()
{
    Prefs::getInstance().putInt(kDaysKey, m_days);
}

// The heading is the date day days from now, worked out once when the column is made. An appended
// column is one added later by moreDays; it is wider and keeps the drawing that
// ReportColumns::decimal gave it.
DataColumnPtr StockTrendForm::dayColumn(int day, bool appended) const
{
    const int total = decimalsOf(Firm::cfg().decimalTotal);
    const QDateTime date = TimeUtils::now().addDays(day);
    DataColumnPtr c = ReportColumns::decimal(QString(), dayField(day), total, appended ? kAppendedDayWidth : kDayWidth,
                                             false);
    // A date is no text to translate.
    const QString monthDay = TimeUtils::birthdayFormat();
    // Falls back to "MM-dd" when the configured month and day format is empty, so that the column
    // does not lose its heading.
    c->title = formatDate(date, monthDay.isEmpty() ? QStringLiteral("MM-dd") : monthDay);
    if (appended)
        return c;
    c->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell)
            return view;
        const QVariant &v = ctx.cell->value();
        const double d = v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
        view.text = roundToQty(d);
        // Zero takes the same colour as a shortage: only a stock strictly above 0 counts as
        // available.
        view.color = QColor::fromRgba(d > 0 ? kAboveColor : kBelowColor);
        return view;
    };
    return c;
}

// Each day starts from the day before, takes off the average sale and adds what is ordered for
// that date; today takes nothing off. With 100 in stock, an average of 10 and an order of 30 dated
// two days ahead, the days read 100, 90, 110, 100. The result may fall below 0, which marks a
// shortage. avgSale, when given, replaces the record's own average in both the cell and the
// projection.
QVariantMap StockTrendForm::buildRowData(const StockTrendData &record, int days, const QDateTime &now,
                                         const QString &dateFormat, std::optional<double> avgSale)
{
    const double average = avgSale.value_or(record.avgSale);
    QVariantMap row{
        {QStringLiteral("id"), record.id.optional() ? QVariant(*record.id.optional()) : QVariant()},
        {QStringLiteral("code"), record.code},
        {QStringLiteral("name"), record.name},
        {QStringLiteral("unit_name"), record.unitName},
        {QStringLiteral("stock_qty"), record.stockQty},
        {QStringLiteral("avg_sale"), average},
        {QStringLiteral("upper_limit"), record.upperLimit},
        {QStringLiteral("lower_limit"), record.lowerLimit},
    };
    double value = 0;
    for (int i = 0; i < days; ++i) {
        // Order dates are compared as text, so dateFormat has to be the format in which the
        // record's dates are written; otherwise no order matches and the projection simply falls
        // by the average.
        const QString date = formatDate(now.addSecs(qint64(i) * 24 * 3600), dateFormat);
        double ordered = 0;
        for (const StockTrendDataOrderList &order : record.orderList)
            if (order.date == date) {
                // The search ends at the first entry with this date, so further entries for the
                // same date add nothing.
                ordered = order.qty;
                break;
            }
        value = i == 0 ? record.stockQty + ordered : value - average + ordered;
        row.insert(dayField(i), value);
    }
    return row;
}

// The reverse of dayField: "date_12" gives 12, while "avg_sale" or a name without a number after
// its last underscore gives none. Test the optional itself and not the number, since today is day
// 0.
std::optional<int> StockTrendForm::dayOf(const QString &field)
{
    if (!field.startsWith(kDayPrefix))
        return std::nullopt;
    bool ok = false;
    const int day = field.mid(field.lastIndexOf(u'_') + 1).toInt(&ok);
    return ok ? std::optional<int>(day) : std::nullopt;
}

void StockTrendForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<StockTrendForm> self(this);
    p.loadGridData = guardedLoader(this, &StockTrendForm::loadPage);
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        if (self)
            self->onDoubleTap(row, column);
    };
    p.rightMenuBuilder = [self](const DataRowPtr &row) { return self ? self->rowMenu(row) : QList<QWidget *>(); };
    // Moving between cells of the charted row is ignored, so the chart is rebuilt only when the
    // selection reaches another row.
    p.onSelectedCell = [self](const DataGridOnSelectedCellEvent &event) {
        if (self && event.row && event.row != self->m_chartRow)
            self->chooseRow(event.row);
    };
    p.afterRefresh = [self] {
        if (!self)
            return;
        const std::vector<DataRowPtr> rows = self->m_gridCtrl->rows();
        if (rows.empty())
            return;
        self->m_gridCtrl->setFocusCell(QStringLiteral("name"), rows.front());
        // A reload brings new row objects, so the chart is pointed at the first of them instead of
        // staying with a row of the old list.
        self->chooseRow(rows.front());
    };
}

QCoro::Task<FormGridPage> StockTrendForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                   std::optional<bool> sortAscending)
{
    const QPointer<StockTrendForm> self(this);
    // The direction counts only when a sort field is set: two unsorted requests are the same
    // whatever their direction, but "code" ascending and "code" descending are not.
    const bool sameSort = sortField == m_keptSortField && (!sortField || sortAscending == m_keptSortAscending);
    // A change of the day count alone asks nothing: the kept records are projected again. A filter,
    // a new sort or a page never loaded asks the server.
    if (m_fetchDue || !sameSort || !m_pages.contains(page)) {
        // A fetch of the first page or under a new sort begins a new list, so every kept page
        // goes. A fetch of page 2 under the same sort only adds to the pages already kept.
        if (page <= 1 || !sameSort)
            m_pages.clear();
        // The direction is sent only together with a sort field, and a page size of 0 or less is
        // replaced by the default one.
        QList<StockTrendData> answer =
            co_await StockModel::stockTrendList(sortField ? sortAscending : std::nullopt, sortField, m_onlyOrder, page,
                                                pageSize > 0 ? pageSize : kPageSize, searchText(), m_whseId);
        // The form may have been closed while the answer was on its way. No member may be touched
        // then, so an empty page goes back.
        if (!self)
            co_return FormGridPage(QList<Json>());
        // The page is stored together with the sort it was fetched under, so the next call can
        // tell whether the kept records still fit the request.
        m_pages.insert(page, std::move(answer));
        m_keptSortField = sortField;
        m_keptSortAscending = sortAscending;
    }
    // Taken once for the whole page, so that all its rows start from the same day even when the
    // load runs across midnight.
    const QDateTime now = TimeUtils::now();
    const QString format = TimeUtils::dateFormat();
    QList<Json> rows;
    for (const StockTrendData &record : m_pages.value(page))
        rows.append(jsonOfVariant(buildRowData(record, m_days, now, format)));
    co_return FormGridPage(std::move(rows));
}

// The pointer leads into m_pages and holds only until that map changes, so use it at once and
// never keep it across a co_await. A row without an id, or one whose record is no longer kept,
// gives null.
const StockTrendData *StockTrendForm::recordOf(const DataRowPtr &row) const
{
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        return nullptr;
    for (const QList<StockTrendData> &records : m_pages)
        for (const StockTrendData &record : records)
            if (record.id.optional() == id)
                return &record;
    return nullptr;
}

void StockTrendForm::refilter()
{
    // The flag makes loadPage ask the server although the page is kept under the same sort. It
    // stays set for the pages that follow, until a change of the day count clears it.
    m_fetchDue = true;
    m_gridCtrl->buildGridData(true); // not awaited
}

// Stops at kMinDays. The column has to be named before the count goes down: with 7 days the one to
// remove is "date_6", which is m_days - 1.
void StockTrendForm::lessDays()
{
    if (m_days <= kMinDays)
        return;
    // The projection's last day goes, wherever a saved layout put its column.
    const QString field = dayField(m_days - 1);
    if (m_gridCtrl->stateManager) {
        ColumnState &cs = m_gridCtrl->stateManager->columnState();
        std::vector<DataColumnPtr> gone;
        const FilteredList<DataColumnPtr> &all = cs.refColumns();
        // The columns are collected first and removed afterwards, because removing them inside the
        // loop would shift the list being walked.
        for (int i = 0; i < all.length(); ++i)
            if (all[i]->field == field)
                gone.push_back(all[i]);
        cs.removeColumns(gone);
    }
    // The controller holds a column list of its own beside the grid state's, and the dropped day
    // has to leave both.
    std::erase_if(*m_gridCtrl->columns, [&field](const DataColumnPtr &c) { return c && c->field == field; });
    --m_days;
    // The kept records hold all that a shorter or longer projection needs, so the rebuild can do
    // without the server.
    m_fetchDue = false;
    m_dayEditor->setQty(m_days);
    reprojectFromTop(); // not awaited
}

// Stops at kMaxDays. The column is made before the count goes up, as the old count is the index of
// the new day: with 7 days shown the new field is "date_7".
void StockTrendForm::moreDays()
{
    if (m_days >= kMaxDays)
        return;
    DataColumnPtr added = dayColumn(m_days, true);
    m_gridCtrl->appendColumns({added});
    ++m_days;
    m_fetchDue = false;
    m_dayEditor->setQty(m_days);
    reprojectFromTop(); // not awaited
}

QCoro::Task<void> StockTrendForm::reprojectFromTop()
{
    const QPointer<StockTrendForm> self(this);
    static_cast<void>(co_await m_gridCtrl->buildGridData(true));
    // Back at the first row, as after any reload from page 1: left at the bottom of the first
    // page, the view would never reach the end again to ask for the next one.
    if (!self || !m_gridCtrl->stateManager)
        co_return;
    // Only the vertical position is reset; the horizontal one stays, so the user keeps sight of
    // the day columns.
    if (DataGridScrollController *scroll = m_gridCtrl->stateManager->scrollState().scroll())
        scroll->vertical.jumpTo(0);
}

// The entries act on the given row, but whether the order entry appears depends on the grid's
// current cell: it is offered only when that cell lies in a day column.
QList<QWidget *> StockTrendForm::rowMenu(const DataRowPtr &row)
{
    QList<QWidget *> items;
    if (!row)
        return items;
    const QPointer<StockTrendForm> self(this);
    QString field;
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        if (const DataCell *cell = g->cellState().currentCell())
            field = cell->field();
    items.append(m_gridCtrl->formMenuEntry(tt(QStringLiteral("库存详情")), QStringLiteral("stockDetailEntry"),
                                           [self, row] {
                                               if (self)
                                                   self->stockDetail(row);
                                           }));
    // This asks whether the field names a day at all, so today's column, day 0, passes too.
    if (dayOf(field))
        items.append(m_gridCtrl->formMenuEntry(tt(QStringLiteral("相关订单")), QStringLiteral("orderBillEntry"),
                                               [self, row, field] {
                                                   if (self)
                                                       self->goOrderBill(field, row);
                                               }));
    items.append(m_gridCtrl->formMenuEntry(tt(QStringLiteral("货品详情")), QStringLiteral("goodsDetailEntry"),
                                           [self, row] {
                                               if (self)
                                                   self->goodsDetail(row);
                                           }));
    return items;
}

// Only two kinds of column react: the average opens its editor and a day column opens the orders
// up to that day. A double click elsewhere does nothing.
void StockTrendForm::onDoubleTap(const DataRowPtr &row, const DataColumnPtr &column)
{
    if (!row || !column)
        return;
    if (column->field == u"avg_sale")
        editAverage(row); // not awaited
    else if (dayOf(column->field))
        goOrderBill(column->field, row);
}

// The row is taken by value on purpose: the coroutine is suspended while the dialog is open, and a
// reference to the caller's pointer could be dangling by the time it resumes.
QCoro::Task<void> StockTrendForm::editAverage(DataRowPtr row)
{
    const QPointer<StockTrendForm> self(this);
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("输入日均销量")),
                                 InputDialogArgs{.iniValue = roundToTotal(numberIn(row, QStringLiteral("avg_sale"))),
                                                 .keyboardType = KeyboardType::number(true),
                                                 .maxLength = 10});
    // No value means the dialog was left without an input, and the row stays as it is.
    if (!self || !typed)
        co_return;
    // Looked up after the dialog and not before, since the kept pages may have been replaced while
    // it was open. If the record has gone, the input is dropped.
    const StockTrendData *record = recordOf(row);
    if (!record)
        co_return;
    // The edited average lives in the shown row only: the next rebuild shows the record's again.
    const QVariantMap values =
        buildRowData(*record, m_days, TimeUtils::now(), TimeUtils::dateFormat(), strToDouble(typed->trimmed()));
    m_gridCtrl->updateRow(values, row);
    // The chart draws from the row's cells, so it is stale once the charted row has changed; other
    // rows do not affect it.
    if (row == m_chartRow)
        refreshTrendLine();
}

// The grid's current row goes before the row handed in, which serves only when there is no current
// one.
void StockTrendForm::stockDetail(const DataRowPtr &row)
{
    DataGridStateManager *g = m_gridCtrl->stateManager;
    const DataRowPtr current = g && g->cellState().currentRow() ? g->cellState().currentRow() : row;
    const QVariant qty = gridRowValue(current, QStringLiteral("stock_qty"));
    const std::optional<qint64> id = gridRowInt(current, QStringLiteral("id"));
    // A stock of exactly 0, an empty one or a missing id ends in the message. A negative stock
    // passes and opens the detail.
    if (!qty.isValid() || qty.isNull() || qty.toDouble() == 0 || !id) {
        uiToast(tt(QStringLiteral("当前货品在默认仓库没有库存")));
        return;
    }
    // Without a default warehouse the id is 0, which the detail form takes as every warehouse.
    const qint64 whseId = Firm::defaultWarehouse && Firm::defaultWarehouse->id ? *Firm::defaultWarehouse->id : 0;
    StockQueryInfoForm::openTab({*id, whseId});
}

void StockTrendForm::goodsDetail(const DataRowPtr &row)
{
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        return;
    GoodsInfoPage::show({.goodsId = *id}); // not awaited
}

// Opens the bills holding this goods from the start of today to the end of the chosen day. For
// "date_3" that covers four calendar days, today included, and so all the orders that feed the
// projection up to there.
void StockTrendForm::goOrderBill(const QString &field, const DataRowPtr &row)
{
    const std::optional<int> day = dayOf(field);
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!day || !id)
        return;
    const QDateTime now = TimeUtils::now();
    BillListDrawerData filter;
    filter.begDate = TimeUtils::dayStart(now);
    filter.endDate = TimeUtils::dayEnd(now.addDays(*day));
    GoodsListData goods;
    goods.id = *id;
    filter.goodsList = {goods};
    BillListForm::Args args;
    args.typeIdList = {3, 6};
    args.billStatus = 1;
    args.drawerData = std::move(filter);
    // The arguments are captured by value, since the factory may run after this method has
    // returned.
    FormRoutes::inst().newTab([args] { return new BillListForm(args); }, QStringLiteral("BillListForm"));
}

void StockTrendForm::chooseRow(const DataRowPtr &row)
{
    m_chartRow = row;
    refreshTrendLine();
}

// Reads the day cells of the chosen row into points whose x is the day index and y the stock, and
// finds their lowest and highest value. Call it after any change to the row or the day count;
// redraw alone would show the old points. Without a row the points stay empty and no chart is
// built.
void StockTrendForm::refreshTrendLine()
{
    m_points.clear();
    m_lowerLimit = m_chartRow ? numberIn(m_chartRow, QStringLiteral("lower_limit")) : 0;
    m_upperLimit = m_chartRow ? numberIn(m_chartRow, QStringLiteral("upper_limit")) : 0;
    m_low = kBoundStart;
    m_high = -kBoundStart;
    if (m_chartRow) {
        for (int i = 0; i < m_days; ++i) {
            const double v = numberIn(m_chartRow, dayField(i));
            m_low = std::min(m_low, v);
            m_high = std::max(m_high, v);
            m_points.append(QPointF(i, v));
        }
    }
    // The floor drops to the lower limit so the chart shows how far the stock stays above it.
    if (m_low > m_lowerLimit)
        m_low = m_lowerLimit;
    redraw();
}

void StockTrendForm::redraw()
{
    if (m_chartView) {
        // deleteLater keeps the old view alive until the event loop gets to it. Hidden, it takes
        // no room in the layout beside the new chart in the meantime.
        m_chartView->hide();
        m_chartView->deleteLater();
    }
    m_chartView = nullptr;
    if (!m_points.isEmpty())
        m_chartBox->layout()->addWidget(buildChart());
}

// Needs at least one point, as it reads the last one for the axis range; redraw sees to that. It
// also sets m_chartView, which the next redraw uses to remove this chart.
QChartView *StockTrendForm::buildChart()
{
    const ThemeData &theme = currentTheme();
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 8, 8, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    // The value at which the two coloured bands meet: one of the row's limits, or 0 for the
    // zero-stock line.
    const double reference = m_reference == Reference::lower   ? m_lowerLimit
                             : m_reference == Reference::upper ? m_upperLimit
                                                               : 0.0;
    const QPen border(QColor::fromRgba(kBorderColor), 1);
    const QPen gridLine(QColor::fromRgba(kGridLineColor), 1);

    auto *bottom = new QCategoryAxis;
    // Puts each label at its own value, right under the day's point, instead of in the middle of
    // the interval before it.
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QDateTime today = TimeUtils::now();
    for (const QPointF &p : std::as_const(m_points))
        bottom->append(formatDate(today.addDays(qint64(p.x())), QStringLiteral("MM-dd")), p.x());
    // With a single day the last x is 0, and a range from 0 to 0 would have no width, so the axis
    // spans at least 1.
    bottom->setRange(0, std::max(1.0, m_points.last().x()));
    bottom->setLabelsFont(sysFont(kAxisTextSize));
    bottom->setLinePen(border);
    bottom->setGridLinePen(gridLine);
    chart->addAxis(bottom, Qt::AlignBottom);

    // A flat line still needs a span to draw in.
    const double low = m_low;
    const double high = m_high > m_low ? m_high : m_low + 1;
    auto *left = new QCategoryAxis;
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left->setStartValue(low);
    // Four steps give five labels with both ends included: a range from 0 to 100 is marked at 0,
    // 25, 50, 75 and 100.
    for (int i = 0; i <= kTicks; ++i) {
        const double at = low + (high - low) * i / kTicks;
        left->append(roundToTotal(at), at);
    }
    left->setRange(low, high);
    left->setLabelsFont(sysFont(kAxisTextSize));
    left->setLinePen(border);
    left->setGridLinePen(gridLine);
    chart->addAxis(left, Qt::AlignLeft);

    // The band splits where the line crosses the reference value, so each part takes its own colour.
    QList<QPointF> above;
    QList<QPointF> below;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF p = m_points[i];
        if (i > 0) {
            const QPointF q = m_points[i - 1];
            const double a = q.y() - reference;
            const double b = p.y() - reference;
            // Both comparisons are strict, so a point lying exactly on the reference adds no
            // crossing; it already belongs to both edges. This also keeps a - b from being 0 in
            // the division below.
            if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
                // Linear interpolation between the two days. With reference 0, day 1 at 30 and day
                // 2 at -10, a is 30 and b is -10, so the line crosses at 1 + 30 / 40 = 1.75.
                const QPointF cross(q.x() + (p.x() - q.x()) * a / (a - b), reference);
                above.append(cross);
                below.append(cross);
            }
        }
        // Both edges get a point for every day. On the side where the stock does not lie, the
        // point is held at the reference, so that band has no height there.
        above.append(QPointF(p.x(), std::max(p.y(), reference)));
        below.append(QPointF(p.x(), std::min(p.y(), reference)));
    }
    // Fills the space between an edge and the reference value. The lower line repeats the edge's x
    // values, so both borders cover the same stretch.
    const auto addBand = [&](const QList<QPointF> &edge, QRgb top, QRgb bottomColour, const QString &name) {
        auto *upper = new QLineSeries;
        auto *lower = new QLineSeries;
        upper->append(edge);
        for (const QPointF &p : edge)
            lower->append(p.x(), reference);
        auto *area = new QAreaSeries(upper, lower);
        // The area does not own its edges; they go with it, or every redraw would leave two behind.
        upper->setParent(area);
        lower->setParent(area);
        area->setObjectName(name);
        area->setBrush(band(top, bottomColour));
        area->setPen(Qt::NoPen);
        chart->addSeries(area);
        // Axes can be attached only once the series belongs to the chart, hence after addSeries.
        // Without them the band would not follow the scale of the line.
        area->attachAxis(bottom);
        area->attachAxis(left);
    };
    addBand(above, kAboveTop, kAboveBottom, QStringLiteral("stockTrendAbove"));
    addBand(below, kBelowTop, kBelowBottom, QStringLiteral("stockTrendBelow"));

    auto *line = new QLineSeries;
    line->setObjectName(QStringLiteral("stockTrendLine"));
    line->setPen(QPen(theme.primary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    line->append(m_points);
    chart->addSeries(line);
    line->attachAxis(bottom);
    line->attachAxis(left);
    // The view takes ownership of the chart, and the chart owns its axes and series, so deleting
    // the view in redraw frees them all.
    m_chartView = new QChartView(chart);
    showLineValueTips(line, m_chartView);
    m_chartView->setObjectName(QStringLiteral("stockTrendChart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setFrameShape(QFrame::NoFrame);
    m_chartView->setStyleSheet(QStringLiteral("background: transparent"));
    return m_chartView;
}
