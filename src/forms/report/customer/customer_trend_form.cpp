/*
 * Shows customer counts per month or quarter as bars and grid rows, with the customers per level
 * beside them. Two independent requests feed it: the constructor starts loadLevels, and the grid's
 * loader runs loadPage, which also fills the list behind the bars. Each stores its answer and
 * calls redraw, which rebuilds the whole chart row from whatever has arrived, so the order of the
 * answers does not matter. The pointers to chart widgets therefore hold only until the next
 * redraw. Choosing another period goes through the grid, which asks again.
 */
#include "forms/report/customer/customer_trend_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "model/cust_total_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kTopGap = 30;
constexpr int kLegendWidth = 100;
constexpr int kLevelGap = 100;
constexpr int kAxisTextSize = 11;
constexpr int kTooltipTextSize = 13;
constexpr double kDoughnutHole = 0.6;

// Halves round away from zero, so 2.5 gives "3". NaN and infinity give an empty text, because
// llround has no defined result for them.
QString wholeNumber(double value)
{
    return std::isfinite(value) ? QString::number(qint64(std::llround(value))) : QString();
}

// The series number ties several places together: the colours in seriesColour, the labels in
// tooltipLines and the names in buildLegend follow this same order and must change with it. Any
// number outside 0 to 2 yields the lazy count.
double seriesValue(const CustomerTrendData &row, int series)
{
    switch (series) {
    case 0:
        return row.newCount;
    case 1:
        return row.newTradeCount;
    case 2:
        return row.tradeCount;
    default:
        return row.lazyCount;
    }
}

QLabel *coloured(const QString &text, double size, const QColor &colour, QFont::Weight weight = QFont::Normal)
{
    QLabel *l = plainLabel(text, size, colour, weight);
    return l;
}

} // namespace

// trcheck: shown
CustomerTrendForm::CustomerTrendForm()
    : ListFormBase(Setup{QStringLiteral("customerTrend"), kGridKey, kPageSize, {ActionColumn::number}})
{
    setObjectName(QStringLiteral("CustomerTrendForm"));
    m_tabCols = {
        ReportColumns::text(QStringLiteral("日期"), QStringLiteral("date"), 100, false),
        ReportColumns::decimal(QStringLiteral("新增客户"), QStringLiteral("new_count"), 0, 100, true, false),
        ReportColumns::decimal(QStringLiteral("新增有交易客户"), QStringLiteral("new_trade_count"), 0, 160, true,
                               false),
        ReportColumns::decimal(QStringLiteral("有交易客户"), QStringLiteral("trade_count"), 0, 130, true, false),
        ReportColumns::decimal(QStringLiteral("沉寂客户"), QStringLiteral("Lazy_count"), 0, 120, true, false),
    };

    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    auto *period = new QWidget;
    auto *periodLine = new QHBoxLayout(period);
    periodLine->setContentsMargins(0, 0, 0, 0);
    periodLine->setSpacing(0);
    // The layout is horizontal, so this is space to the left of the caption.
    periodLine->addSpacing(kTopGap);
    periodLine->addWidget(plainLabel(tt(QStringLiteral("统计维度")) + tt(QStringLiteral("：")), 14));
    const QPointer<CustomerTrendForm> self(this);
    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
    tabs.onChange = [self](int index) {
        if (self)
            self->choosePeriod(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("customerTrendTabs"));
    periodLine->addWidget(m_tabs);
    bar->add(period, QStringLiteral("customerTrendPeriod"));

    m_chartRow = new QWidget;
    m_chartRow->setObjectName(QStringLiteral("customerTrendCharts"));
    auto *row = new QHBoxLayout(m_chartRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout()->addWidget(m_chartRow);
    // With both lists still empty this draws only the caption and the legend. redraw needs
    // m_chartRow and its layout, so it and loadLevels, which ends in a redraw, come after these
    // are built.
    redraw();

    loadLevels(); // not awaited
}
// trcheck: end

CustomerTrendForm::~CustomerTrendForm() = default;

std::optional<int> CustomerTrendForm::highlightedLevel(const QList<CustomerLevelCountData> &levels)
{
    // Starting from 0 with a strict comparison settles both edge cases: counts 5, 9, 9 give index
    // 1, and 0, 0 gives none. A missing count is taken as 0.
    std::optional<int> best;
    qint64 largest = 0;
    for (int i = 0; i < levels.size(); ++i) {
        const qint64 count = levels[i].count.value_or(0);
        if (count > largest) {
            largest = count;
            best = i;
        }
    }
    return best;
}

QString CustomerTrendForm::shareText(double count, double allCount)
{
    // The division is in floating point, so an allCount of 0 gives infinity or NaN instead of a
    // crash, and the check below catches both. 30 of 120 gives 25 before rounding.
    const double share = count / allCount * 100;
    return (std::isfinite(share) ? roundToTotal(share) : QString()) + QStringLiteral("%");
}

QColor CustomerTrendForm::seriesColour(int series)
{
    // The table holds three colours, so series 3 and any number out of range fall through to the
    // theme's primary colour.
    if (series >= 0 && series < int(kSeriesColours.size()))
        return QColor::fromRgba(kSeriesColours[size_t(series)]);
    return currentTheme().primary;
}

QCoro::Task<void> CustomerTrendForm::loadLevels()
{
    const QPointer<CustomerTrendForm> self(this);
    QList<CustomerLevelCountData> levels = co_await CustTotalModel::levelCount();
    if (!self)
        co_return;
    // m_highlighted is an index into m_levelList, and buildDoughnut uses it without a range check.
    // The two must be replaced together, before redraw.
    m_levelList = std::move(levels);
    m_highlighted = highlightedLevel(m_levelList);
    m_levelsLoaded = true;
    redraw();
}

void CustomerTrendForm::setUpGrid(FormGrid::Params &p)
{
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &CustomerTrendForm::loadPage);
}

QCoro::Task<FormGridPage> CustomerTrendForm::loadPage(int page)
{
    // The answer holds every period at once: a further page has nothing more to show.
    if (page > 1)
        co_return FormGridPage(QList<Json>());
    // m_dateType is read before the wait, but the form may be gone after it, so self is checked
    // before any member is written.
    const QPointer<CustomerTrendForm> self(this);
    QList<CustomerTrendData> list =
        (co_await CustTotalModel::trendList(m_dateType)).value_or(QList<CustomerTrendData>{});
    if (!self)
        co_return FormGridPage(QList<Json>());
    // This is where the charts get their data: loading the grid also refreshes the bars. A failed
    // request arrives here as an empty list and clears both.
    m_trendList = std::move(list);
    redraw();
    QList<Json> rows;
    rows.reserve(m_trendList.size());
    for (const CustomerTrendData &d : std::as_const(m_trendList))
        rows.append(d.toJson());
    co_return FormGridPage(std::move(rows));
}

void CustomerTrendForm::choosePeriod(int index)
{
    // Index 0 is the month tab and any other index counts as quarter. Picking the kind already
    // shown returns without a new request.
    const QString kind = index == 0 ? QStringLiteral("month") : QStringLiteral("quarter");
    if (kind == m_dateType)
        return;
    // loadPage reads m_dateType when it starts, so the new kind has to be stored before the grid
    // is rebuilt.
    m_dateType = kind;
    m_gridCtrl->buildGridData(true); // not awaited
}

// trcheck: shown
QStringList CustomerTrendForm::tooltipLines(int index) const
{
    // An empty result is also a signal: showTooltip hides the tooltip when it gets no lines.
    if (index < 0 || index >= m_trendList.size())
        return {};
    const CustomerTrendData &d = m_trendList[index];
    // The labels stand in the order of seriesValue, since s picks both the label and the number. A
    // new count of 3 makes the first line "新增：3" when untranslated.
    const char *labels[] = {"新增", "新增交易", "活跃", "沉寂"};
    QStringList lines;
    for (int s = 0; s < 4; ++s)
        lines << tt(QString::fromUtf8(labels[s])) + tt(QStringLiteral("：")) + wholeNumber(seriesValue(d, s));
    return lines;
}
// trcheck: end

void CustomerTrendForm::showTooltip(bool on, int index)
{
    // There is no tooltip while the trend list is empty, because buildBarChart creates it.
    if (!m_tooltip)
        return;
    const QStringList lines = tooltipLines(index);
    // Entering group 3 may be reported before leaving group 2. m_tooltipIndex is then 3, so the
    // late event for 2 does not hide anything.
    if (!on || lines.isEmpty()) {
        // Leaving a group after the next one was entered keeps the next one's tooltip.
        if (index == m_tooltipIndex || lines.isEmpty())
            m_tooltip->hide();
        return;
    }
    m_tooltipIndex = index;
    m_tooltip->setText(lines.join(QLatin1Char('\n')));
    // The label must take its new size before its width and height are used to keep it inside the
    // view.
    m_tooltip->adjustSize();
    QPoint at = m_barView->mapFromGlobal(QCursor::pos()) + QPoint(12, 12);
    // In a view 600 wide, a 90 wide tooltip wanted at x 592 moves back to 510. The inner max keeps
    // the upper bound from dropping below 0 when the tooltip is larger than the view, as
    // std::clamp requires.
    at.setX(std::clamp(at.x(), 0, std::max(0, m_barView->width() - m_tooltip->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, m_barView->height() - m_tooltip->height())));
    m_tooltip->move(at);
    m_tooltip->show();
    m_tooltip->raise();
}

void CustomerTrendForm::redraw()
{
    // The cast relies on the constructor giving m_chartRow a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(m_chartRow->layout());
    // takeAt hands the layout item to the caller, so it is deleted here, while its widget is
    // destroyed later from the event loop. Spacers have no widget, hence the check.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old widgets are on their way out, so every pointer to them is cleared at once. Those
    // whose part is not rebuilt below stay null.
    m_barView = nullptr;
    m_bars = nullptr;
    m_tooltip = nullptr;
    m_tooltipIndex = -1;
    m_levelColumn = nullptr;
    m_doughnut = nullptr;

    auto *chartColumn = new QWidget;
    auto *column = new QVBoxLayout(chartColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = plainLabel(tt(QStringLiteral("客户趋势")), 14, {}, QFont::Bold);
    caption->setObjectName(QStringLiteral("customerTrendCaption"));
    column->addWidget(caption);
    if (!m_trendList.isEmpty())
        column->addWidget(buildBarChart());
    column->addStretch(1);
    row->addWidget(chartColumn, 1);
    row->addWidget(buildLegend());
    row->addSpacing(kLevelGap);
    // The level column reads the last trend entry and must not be built from an empty list.
    if (!m_trendList.isEmpty()) {
        m_levelColumn = buildLevelColumn();
        row->addWidget(m_levelColumn);
    }
    // The doughnut needs only the levels, so it can appear before the trend has arrived, then
    // without its centre text.
    if (m_highlighted) {
        m_doughnut = buildDoughnut();
        row->addWidget(m_doughnut, 0, Qt::AlignTop);
    }
}

QWidget *CustomerTrendForm::buildBarChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimationMs);

    // Ownership runs upwards: the series takes its sets, the chart takes the series and axes, and
    // the view takes the chart. Deleting the view in redraw frees them all.
    m_bars = new QBarSeries;
    // Bars stand side by side in Qt Charts; a border in the ground's colour opens the gap.
    const QColor ground = palette().color(QPalette::Window);
    QStringList dates;
    for (const CustomerTrendData &d : std::as_const(m_trendList))
        dates << d.date;
    // The maximum runs over all four series, because they share one value axis.
    double largest = 0;
    for (int s = 0; s < 4; ++s) {
        auto *set = new QBarSet(QString());
        set->setColor(seriesColour(s));
        set->setBorderColor(ground);
        set->setPen(QPen(ground, kBarGap));
        for (const CustomerTrendData &d : std::as_const(m_trendList)) {
            const double v = seriesValue(d, s);
            *set << v;
            largest = std::max(largest, v);
        }
        m_bars->append(set);
    }
    // The series and each axis must belong to the chart before attachAxis can join them, so the
    // adding calls come first.
    chart->addSeries(m_bars);

    const QPen border(QColor::fromRgba(kBorderColor), 1);
    auto *bottom = new QBarCategoryAxis;
    bottom->append(dates);
    bottom->setLabelsFont(sysFont(kAxisTextSize));
    bottom->setLinePen(border);
    bottom->setGridLineVisible(false);
    chart->addAxis(bottom, Qt::AlignBottom);
    m_bars->attachAxis(bottom);
    auto *left = new QValueAxis;
    // When every count is 0 the axis runs to 1, as a range from 0 to 0 would have no height.
    left->setRange(0, largest > 0 ? largest : 1);
    left->applyNiceNumbers();
    // Whole values without a trailing ".0".
    left->setLabelFormat(QStringLiteral("%g"));
    left->setLabelsFont(sysFont(kAxisTextSize));
    left->setLinePen(border);
    left->setGridLineVisible(false);
    chart->addAxis(left, Qt::AlignLeft);
    m_bars->attachAxis(left);

    m_barView = new QChartView(chart);
    m_barView->setObjectName(QStringLiteral("customerTrendBars"));
    m_barView->setFixedHeight(kChartHeight);
    m_barView->setRenderHint(QPainter::Antialiasing);
    m_barView->setFrameShape(QFrame::NoFrame);
    m_barView->setMouseTracking(true);
    // The viewport is the widget that receives the mouse, so it needs tracking too for hovering to
    // work without a pressed button.
    m_barView->viewport()->setMouseTracking(true);

    // Each bar kBarWidth wide, kBarGap apart, whatever the width a group gets.
    const int count = int(m_trendList.size());
    QBarSeries *bars = m_bars;
    // Qt takes the bar width as a share of the category, so it is worked out again whenever the
    // plot area changes. A group needs 4 × (10 + 2) = 48 pixels: 12 periods over 960 pixels have
    // 80 each, giving 0.6, while 24 periods have 40 each and are held at 1.0.
    connect(chart, &QChart::plotAreaChanged, m_barView, [bars, count](const QRectF &area) {
        // An area without width or a list without entries would make the division below
        // meaningless.
        if (count <= 0 || area.width() <= 0)
            return;
        const double group = 4.0 * (kBarWidth + kBarGap);
        bars->setBarWidth(std::clamp(group / (area.width() / count), 0.05, 1.0));
    });

    m_tooltip = new QLabel(m_barView);
    m_tooltip->setObjectName(QStringLiteral("customerTrendTooltip"));
    m_tooltip->setAlignment(Qt::AlignCenter);
    m_tooltip->setFont(sysFont(kTooltipTextSize));
    // Only the alpha of kTooltipColor is used, 0xAA giving 170; the black is written into the
    // style itself.
    m_tooltip->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, %1); color: white; padding: 6px; "
                                            "border-radius: 4px; }")
                                 .arg(qAlpha(kTooltipColor)));
    // Without this the label would catch the mouse when it lies under the pointer, and the bar
    // below would lose its hover.
    m_tooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tooltip->hide();
    const QPointer<CustomerTrendForm> self(this);
    // The index is the category's position, which equals the position in m_trendList because dates
    // and values were appended in that order.
    connect(m_bars, &QBarSeries::hovered, m_barView, [self](bool on, int index, QBarSet *) {
        if (self)
            self->showTooltip(on, index);
    });
    return m_barView;
}

// trcheck: shown
QWidget *CustomerTrendForm::buildLegend()
{
    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("customerTrendLegend"));
    legend->setFixedWidth(kLegendWidth);
    auto *column = new QVBoxLayout(legend);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(8);
    // The names follow the series order of seriesValue, so that each gets the colour of its bars.
    const char *names[] = {"新客户", "新增交易", "活跃客户", "沉寂客户"};
    for (int s = 0; s < 4; ++s)
        column->addWidget(coloured(tt(QString::fromUtf8(names[s])), 13, seriesColour(s), QFont::Bold));
    column->addStretch(1);
    return legend;
}
// trcheck: end

QWidget *CustomerTrendForm::buildLevelColumn()
{
    auto *levels = new QWidget;
    levels->setObjectName(QStringLiteral("customerTrendLevels"));
    auto *column = new QVBoxLayout(levels);
    column->setContentsMargins(0, 20, 20, 0);
    column->setSpacing(6);
    // The total comes from the last entry of the trend list, so the list must not be empty here;
    // redraw sees to that.
    QLabel *total = plainLabel(ttArgs(QStringLiteral("客户总数 %s 家"), {wholeNumber(m_trendList.last().allCount)}),
                               14, {}, QFont::Bold);
    total->setObjectName(QStringLiteral("customerTrendTotal"));
    column->addWidget(total);
    // Before the level answer the loop adds nothing and only the total is shown. Line i and
    // doughnut section i both take RankPalette::of(i), which lets the lines serve as the
    // doughnut's legend.
    for (int i = 0; i < m_levelList.size(); ++i) {
        const CustomerLevelCountData &l = m_levelList[i];
        QLabel *line =
            coloured(l.levelName.value_or(QString()) + tt(QStringLiteral("：")) + QString::number(l.count.value_or(0)),
                     13, RankPalette::of(i));
        line->setObjectName(QStringLiteral("customerTrendLevel"));
        column->addWidget(line);
    }
    column->addStretch(1);
    return levels;
}

DoughnutChart *CustomerTrendForm::buildDoughnut()
{
    auto *chart = new DoughnutChart({.size = kDoughnutSize, .holeSize = kDoughnutHole, .spacing = 3,
                                     .animationMs = kAnimationMs});
    chart->setObjectName(QStringLiteral("customerTrendDoughnut"));
    QList<DoughnutChart::Section> sections;
    // Levels with a count of 0 or none still get a section, which keeps section numbers equal to
    // level numbers.
    for (int i = 0; i < m_levelList.size(); ++i)
        sections.append({double(m_levelList[i].count.value_or(0)), RankPalette::of(i)});
    chart->setSections(sections);
    // The share needs allCount from the trend list, so the centre stays empty until that has
    // arrived. The redraw after the trend answer then builds a new doughnut with it.
    if (m_highlighted && !m_trendList.isEmpty() && !m_levelList.isEmpty()) {
        const CustomerLevelCountData &level = m_levelList[*m_highlighted];
        const QColor colour = RankPalette::of(*m_highlighted);
        auto *centre = new QWidget;
        centre->setObjectName(QStringLiteral("customerTrendCentre"));
        auto *lines = new QVBoxLayout(centre);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        QLabel *share = coloured(shareText(double(level.count.value_or(0)), m_trendList.last().allCount), 13,
                                 colour, QFont::Bold);
        QLabel *name = coloured(level.levelName.value_or(QString()), 13, colour, QFont::Bold);
        share->setObjectName(QStringLiteral("customerTrendShare"));
        name->setObjectName(QStringLiteral("customerTrendLevelName"));
        share->setAlignment(Qt::AlignCenter);
        name->setAlignment(Qt::AlignCenter);
        lines->addWidget(share);
        lines->addWidget(name);
        chart->setCentre(centre);
    }
    return chart;
}
