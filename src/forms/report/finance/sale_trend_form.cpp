/*
 * Shows sales and payments received over a period as a grid, two sums and a two-line chart.
 * loadPage drives it: page 1 fetches the whole period, computes sums and points, fills open dates
 * and calls redraw, while later pages are cut from the lines kept in m_periodLines. A new date or
 * a switch between day and month only stores the choice and reloads the grid, which leads back to
 * loadPage. m_periodLines keeps the server's order and m_lines the reverse; chart points and
 * labels both follow the index of m_lines.
 */
#include "forms/report/finance/sale_trend_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "model/finance_model.h"
#include "model/firm.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/chart/two_line_chart.h"
#include "widgets/date/date_selector.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// figure() sets this mark on both sides of an amount, and figureText() ties the amount's style to
// it, so both must use the same character.
const QString kMark = QStringLiteral("┋");
constexpr int kFigureGap = 30;
constexpr int kDimensionGap = 60;

// A fixed gap in the tool bar beside its own spacing.
QWidget *gap(int width)
{
    auto *w = new QWidget;
    // A gap of 30 gives a widget 14 wide and one of 60 gives 44; anything under 16 stops at 0, as
    // a width cannot be negative.
    w->setFixedWidth(std::max(0, width - 16));
    return w;
}

// Starts with an empty text; redraw fills it with the result of figure(), and the style set here
// then applies to the marked amount.
SuperRichText *figureText(const RichTextStyle &amount, const QString &name)
{
    auto *text = new SuperRichText(
        {MarkerText(kMark, amount)}, QString(),
        SuperRichText::Options{.style = RichTextStyle{13, std::nullopt, std::nullopt}, .textAlign = Qt::AlignCenter});
    text->setObjectName(name);
    return text;
}

// The caption stands on the first line and the rounded amount on the second, enclosed in marks so
// that only the amount takes the special style.
QString figure(const QString &caption, double amount)
{
    return tt(caption) + QStringLiteral("\n") + kMark + roundToCurrency(amount) + kMark;
}

// A day as the server writes it, "yyyy-MM-dd", and nothing else: a lenient reader would take a
// month "2024-13" as January of the next year.
std::optional<QDateTime> readDate(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    // Midnight in local time. The callers turn it into the span they need.
    return QDateTime(day, QTime(0, 0));
}

} // namespace

// trcheck: shown
SaleTrendForm::SaleTrendForm()
    : ListFormBase(Setup{QStringLiteral("saleTrend"), kGridKey, kPageSize, {ActionColumn::number}})
{
    setObjectName(QStringLiteral("SaleTrendForm"));
    // Two decimals when the firm has no setting for prices.
    const int price = Firm::cfg().decimalPrice.optional().value_or(2);
    m_tabCols = {
        ReportColumns::text(QStringLiteral("业务日期"), QStringLiteral("date"), 100, false),
        ReportColumns::decimal(QStringLiteral("销售金额"), QStringLiteral("sale_total"), price, 80, true, false),
        ReportColumns::decimal(QStringLiteral("回款金额"), QStringLiteral("cash_money"), price, 80, true, false),
    };

    const QPointer<SaleTrendForm> self(this);
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    // Keeps a fixed place in the toolbar for the date row, which redraw builds anew and which is
    // absent while there are no lines.
    m_periodSlot = bar->add(new QWidget, QStringLiteral("saleTrendPeriodSlot"));
    auto *slotLine = new QHBoxLayout(m_periodSlot);
    slotLine->setContentsMargins(0, 0, 0, 0);
    bar->add(gap(kFigureGap), QStringLiteral("saleTrendPeriodGap"));

    const TextStyle &primary = TST::primaryBold();
    m_saleText = bar->add(
        figureText(RichTextStyle{primary.size, int(QFont::Bold), primary.color}, QStringLiteral("saleTrendSaleSum")),
        QStringLiteral("saleTrendSale"));
    bar->add(gap(kFigureGap), QStringLiteral("saleTrendSaleGap"));
    m_cashText = bar->add(
        figureText(RichTextStyle{14.2, int(QFont::Bold), QColor::fromRgba(kAmber)}, QStringLiteral("saleTrendCashSum")),
        QStringLiteral("saleTrendCash"));
    bar->add(gap(kDimensionGap), QStringLiteral("saleTrendCashGap"));

    auto *dimension = new QWidget;
    auto *dimensionLine = new QHBoxLayout(dimension);
    dimensionLine->setContentsMargins(0, 0, 0, 0);
    dimensionLine->setSpacing(0);
    dimensionLine->addWidget(plainLabel(tt(QStringLiteral("统计维度")) + tt(QStringLiteral("：")), 14));
    TextTabBar::Params tabs;
    // The order matters: chooseDimension takes index 1 as month and any other as day.
    tabs.titles = {tt(QStringLiteral("日")), tt(QStringLiteral("月"))};
    tabs.onChange = [self](int index) {
        if (self)
            self->chooseDimension(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("saleTrendTabs"));
    dimensionLine->addWidget(m_tabs);
    bar->add(dimension, QStringLiteral("saleTrendDimension"));

    m_chartBox = new QFrame;
    m_chartBox->setObjectName(QStringLiteral("saleTrendChartBox"));
    m_chartBox->setFixedHeight(kChartHeight);
    m_chartBox->setStyleSheet(QStringLiteral("QFrame#saleTrendChartBox { background: %1; border-radius: 8px; }")
                                  .arg(currentTheme().general.card.name(QColor::HexArgb)));
    auto *boxLine = new QVBoxLayout(m_chartBox);
    boxLine->setContentsMargins(8, 8, 8, 4);
    layout()->addWidget(m_chartBox);
    // Needs the slot, both texts and the chart box made above. With no lines loaded yet it writes
    // the sums and leaves the slot and the box empty.
    redraw();
}
// trcheck: end

SaleTrendForm::~SaleTrendForm() = default;

// The first and last moment a line stands for: "2024-02" as a month runs from 1 to 29 February,
// "2024-02-05" as a day covers that day alone. Text that does not fit the given kind yields
// nothing, so callers must check.
std::optional<std::pair<QDateTime, QDateTime>> SaleTrendForm::lineSpan(const QString &date, const QString &dateType)
{
    if (dateType == u"month") {
        const std::optional<QDateTime> first = readDate(date + QStringLiteral("-01"));
        if (!first)
            return std::nullopt;
        return std::pair{TimeUtils::monthStart(*first), TimeUtils::monthEnd(*first)};
    }
    const std::optional<QDateTime> day = readDate(date);
    if (!day)
        return std::nullopt;
    return std::pair{TimeUtils::dayStart(*day), TimeUtils::dayEnd(*day)};
}

// A day "2024-03-05" becomes "03-05" and a month "2024-03" stays "2024-03". Text that cannot be
// read is shown as it came, so the axis still has a label for each point.
QString SaleTrendForm::axisLabel(const QString &date, const QString &dateType)
{
    const bool month = dateType == u"month";
    const std::optional<QDateTime> day = readDate(month ? date + QStringLiteral("-01") : date);
    if (!day)
        return date;
    return formatDate(*day, month ? QStringLiteral("yyyy-MM") : QStringLiteral("MM-dd"));
}

void SaleTrendForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<SaleTrendForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &SaleTrendForm::loadPage);
    // openRow follows the pointer unchecked, so a null row has to be stopped here.
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self && row)
            self->openRow(row); // not awaited
    };
}

QCoro::Task<FormGridPage> SaleTrendForm::loadPage(int page, int pageSize)
{
    const QPointer<SaleTrendForm> self(this);
    // A page size of 0 or less falls back to kPageSize; otherwise the loops below would return no
    // rows at all.
    const int size = pageSize > 0 ? pageSize : kPageSize;
    // No total comes from the server: the footer sums every loaded row, a further page's too.
    if (m_gridCtrl->stateManager)
        m_gridCtrl->stateManager->layoutState().updateTotals = true;
    if (page > 1) {
        // The first page read the whole period; the grid takes the rest of it from there.
        QList<Json> rows;
        // With a size of 50 and 120 lines, page 2 starts at index 50, page 3 gives the last 20 and
        // page 4 is empty. Nothing is fetched here, so these rows belong to the same answer as the
        // sums and the chart.
        for (qsizetype i = qsizetype(page - 1) * size; i < m_periodLines.size() && rows.size() < size; ++i)
            rows.append(m_periodLines[i].toJson());
        co_return FormGridPage(std::move(rows));
    }
    // The figures and the chart cover the whole period, not the page the grid shows first.
    const std::optional<QList<SaleTrendData>> period =
        co_await FinanceModel::getSaleTrendPeriod(m_dateType, size, m_start, m_end);
    // The form may have been closed during the await; the members below must not be touched then.
    if (!self)
        co_return FormGridPage(QList<Json>());
    // A failed page gives no lines, as a failed first page always did: no figures from a part.
    m_periodLines = period.value_or(QList<SaleTrendData>());
    // The server lists the newest line first; the chart runs from the oldest on the left.
    m_lines = m_periodLines;
    // Only the copy is reversed. The grid pages are still cut from m_periodLines in the server's
    // order.
    std::reverse(m_lines.begin(), m_lines.end());
    // Cleared at each first page, or a reload would add its amounts and points to those of the
    // last one.
    m_saleSum = 0;
    m_cashSum = 0;
    m_salePoints.clear();
    m_cashPoints.clear();
    for (int i = 0; i < m_lines.size(); ++i) {
        // A missing amount counts as 0 but still gets its point, so that position i on the axis
        // keeps matching line i.
        const double sale = m_lines[i].saleTotal.value_or(0);
        const double cash = m_lines[i].cashMoney.value_or(0);
        m_saleSum += sale;
        m_cashSum += cash;
        m_salePoints.append(QPointF(i, sale));
        m_cashPoints.append(QPointF(i, cash));
    }
    // Has to come before redraw, which builds the date selectors from m_start and m_end.
    fillPeriod();
    redraw();
    QList<Json> rows;
    for (qsizetype i = 0; i < m_periodLines.size() && rows.size() < size; ++i)
        rows.append(m_periodLines[i].toJson());
    co_return FormGridPage(std::move(rows));
}

void SaleTrendForm::fillPeriod()
{
    // Without lines there is nothing to derive dates from, so open ends stay open.
    if (m_lines.isEmpty())
        return;
    // A month line stands for its whole month: from its first day to its last.
    if (!m_start) {
        // m_lines runs from the oldest line, so its first one gives the start. Only an open end is
        // filled: a date the user chose stands, and a filled one is sent with later loads too.
        if (const auto span = lineSpan(m_lines.first().date.value_or(QString()), m_dateType))
            m_start = TimeUtils::dayStart(span->first);
    }
    if (!m_end) {
        // For a month "2024-02" the span ends late on 29 February, and dayStart brings that back
        // to midnight of the same day. For a day line the span's first moment is already that
        // midnight.
        if (const auto span = lineSpan(m_lines.last().date.value_or(QString()), m_dateType))
            m_end = m_dateType == u"month" ? TimeUtils::dayStart(span->second) : span->first;
    }
}

void SaleTrendForm::chooseDimension(int index)
{
    const QString kind = index == 1 ? QStringLiteral("month") : QStringLiteral("day");
    // Choosing the current kind again would only repeat the same request.
    if (kind == m_dateType)
        return;
    // Set before the reload, since loadPage sends this member to the server and the labels and
    // spans are read by it as well.
    m_dateType = kind;
    m_gridCtrl->buildGridData(true); // not awaited
}

void SaleTrendForm::chooseStart(const QDateTime &day)
{
    // Stored first for the same reason: the reload takes no dates as arguments.
    m_start = day;
    m_gridCtrl->buildGridData(true); // not awaited
}

void SaleTrendForm::chooseEnd(const QDateTime &day)
{
    m_end = day;
    m_gridCtrl->buildGridData(true); // not awaited
}

QCoro::Task<void> SaleTrendForm::openRow(DataRowPtr row)
{
    // The kind is the current one, while the row may still be from before a switch. An old day
    // "2024-02-05" taken as a month becomes "2024-02-05-01", which cannot be read, so nothing
    // opens.
    const std::optional<std::pair<QDateTime, QDateTime>> span =
        lineSpan(gridRowText(*row, QStringLiteral("date")), m_dateType);
    if (!span)
        co_return;
    co_await FormRoutes::inst().to<SaleTrendDetailPage>(
        {.startTime = span->first, .endTime = span->second, .type = m_dateType});
}

void SaleTrendForm::redraw()
{
    m_saleText->setText(figure(QStringLiteral("累计销售"), m_saleSum));
    m_cashText->setText(figure(QStringLiteral("累计回款"), m_cashSum));

    // Hidden at once but deleted from the event loop, so a date selector inside it is not
    // destroyed while it may still be handling its own change.
    if (m_periodRow) {
        m_periodRow->hide();
        m_periodRow->deleteLater();
    }
    // The selectors are children of the old row and go with it, so their pointers are cleared too;
    // buildPeriodRow sets them again.
    m_periodRow = nullptr;
    m_startSelector = nullptr;
    m_endSelector = nullptr;
    if (!m_lines.isEmpty()) {
        m_periodRow = buildPeriodRow();
        m_periodSlot->layout()->addWidget(m_periodRow);
    }

    if (m_chartView) {
        m_chartView->hide();
        m_chartView->deleteLater();
    }
    m_chartView = nullptr;
    // Both series were taken from the chart being dropped and must not be used after it.
    m_saleSeries = nullptr;
    m_cashSeries = nullptr;
    // An empty period leaves the box without a chart. Both point lists are filled in the same
    // loop, so testing one is enough.
    if (!m_salePoints.isEmpty())
        m_chartBox->layout()->addWidget(buildChart());
}

QWidget *SaleTrendForm::buildPeriodRow()
{
    const QPointer<SaleTrendForm> self(this);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("saleTrendPeriod"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *caption = plainLabel(tt(QStringLiteral("统计时段")), 13);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    auto *dates = new QHBoxLayout;
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(0);
    DateSelector::Params start;
    // fillPeriod has already replaced open ends with the dates of the oldest and newest line, so
    // the selectors show the period actually covered.
    start.value = m_start;
    start.height = 28;
    start.onChange = [self](const QDateTime &day) {
        if (self)
            self->chooseStart(day);
    };
    m_startSelector = new DateSelector(std::move(start));
    m_startSelector->setObjectName(QStringLiteral("saleTrendStart"));
    DateSelector::Params end;
    end.value = m_end;
    end.height = 28;
    end.onChange = [self](const QDateTime &day) {
        if (self)
            self->chooseEnd(day);
    };
    m_endSelector = new DateSelector(std::move(end));
    m_endSelector->setObjectName(QStringLiteral("saleTrendEnd"));
    dates->addWidget(m_startSelector);
    dates->addWidget(plainLabel(QStringLiteral(" ~ "), 13));
    dates->addWidget(m_endSelector);
    column->addLayout(dates);
    return row;
}

QWidget *SaleTrendForm::buildChart()
{
    TwoLineChart::Params p;
    p.first = {m_salePoints, currentTheme().primary, QStringLiteral("saleTrendSaleLine")};
    // The same amber as the payments sum in the toolbar, so the colour ties the line to its
    // figure.
    p.second = {m_cashPoints, QColor::fromRgba(kAmber), QStringLiteral("saleTrendCashLine")};
    // One label for each line in the order of m_lines, so label i stands under the points whose x
    // is i.
    for (const SaleTrendData &d : std::as_const(m_lines))
        p.bottomLabels << axisLabel(d.date.value_or(QString()), m_dateType);
    p.bottomBorder = QColor::fromRgba(kBorderColor);
    p.leftBorder = QColor::fromRgba(kBorderColor);
    p.shadow = true;
    p.valueTips = true;
    p.lineWidth = kLineWidth;
    p.animationMs = kAnimationMs;
    auto *view = new TwoLineChart(std::move(p));
    m_chartView = view;
    // Taken from the view just built; redraw clears them together with it.
    m_saleSeries = view->firstSeries();
    m_cashSeries = view->secondSeries();
    m_chartView->setObjectName(QStringLiteral("saleTrendChart"));
    return m_chartView;
}
