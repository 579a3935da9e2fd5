/*
 * Ranks the staff by one chosen metric over a period and draws the ranking as a sum, a ring and a
 * list of cards. A new metric or period is stored in the members first, then loadRanking asks the
 * server; its answer fills m_rows and m_sum, and redraw writes them into the widgets buildBody
 * made. redraw ends in rebuildPages, which makes the cards, and a pressed card opens the member's
 * own page with his row and the period. Requests do not overlap: changes during one lead to a
 * single further request.
 */
#include "pages/report/owner/performance_page.h"

#include "model/firm.h"
#include "model/owner_model.h"
#include "model/user_rights.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_metrics.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/card/label_card.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/module/module_icon.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSortGlyph = 0xE164;
constexpr int kBadge = 15;
constexpr int kRadius = 9;
constexpr int kSheetGap = 0;

} // namespace

using PerformanceMetrics::figure;
using PerformanceMetrics::profitText;

PerformancePage::PerformancePage()
{
    setObjectName(QStringLiteral("PerformancePage"));
    // Starts with the span that ends now. The page entries are empty and only give a count; until
    // onPeriod brings a list, requests use m_start and m_end as set here.
    const QDateTime now = TimeUtils::now();
    m_start = now.addSecs(-kFirstSpanSeconds);
    m_end = now;
    for (int i = 0; i < kFirstPageCount; ++i)
        m_pages.append(DateScopeEntry{});
    m_controller = new PageController(0, this);
}

PerformancePage::~PerformancePage() = default;

QWidget *PerformancePage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addStretch();
    line->addWidget(plainLabel(tt(QStringLiteral("员工业绩")), currentTheme().page.titleSize, currentTheme().page.text,
                               QFont::Bold));
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch();
    return box;
}

QCoro::Task<void> PerformancePage::loadData()
{
    // A load started here goes back to metric 0, the sale total; the direction in m_asc is kept.
    co_await loadRanking(0);
}

// Without an index the present metric stays. The metric is stored before the check for a running
// load, so the repeated request uses the latest choice; three choices during one request cost one
// more request, not three.
QCoro::Task<void> PerformancePage::loadRanking(std::optional<int> sortIndex)
{
    if (sortIndex)
        m_metric = *sortIndex;
    if (m_loading) {
        m_loadWanted = true;
        co_return;
    }
    const QPointer<PerformancePage> self(this);
    m_loading = true;
    // A failed request counts as an empty ranking, so the count and sum drop to 0 rather than
    // keeping figures of another metric or period.
    QList<PerformanceData> rows = (co_await OwnerModel::performanceList(
                                       m_end, PerformanceMetrics::table()[m_metric].key, m_start, std::nullopt, m_asc))
                                      .value_or(QList<PerformanceData>{});
    if (!self)
        co_return;
    // Cleared before the repeat below, which would otherwise take itself for a second load and
    // only set the flag.
    m_loading = false;
    // A choice made meanwhile loads again; this answer belongs to the one before.
    if (std::exchange(m_loadWanted, false)) {
        co_await loadRanking();
        co_return;
    }
    m_rows = std::move(rows);
    m_sum = 0.0;
    // m_metric is still the one requested, since a change during the wait would have set
    // m_loadWanted and left above. The sum must be complete before redraw, which divides by it.
    const QString key = PerformanceMetrics::table()[m_metric].key;
    for (const PerformanceData &row : std::as_const(m_rows))
        m_sum += PerformanceMetrics::valueOf(row, key);
    redraw();
}

QCoro::Task<void> PerformancePage::chooseMetric()
{
    const QPointer<PerformancePage> self(this);
    const std::optional<int> picked = co_await PerformanceMetrics::pick(m_headerBar, kSheetGap, m_metric);
    if (!self || !picked)
        co_return;
    // Every choice turns the order round, of the same metric or of another.
    m_asc = !m_asc;
    // The direction is turned before this call because the request reads m_asc.
    co_await loadRanking(*picked);
}

// Stores the new period before anything is drawn, as rebuildPages reads these members. Another
// number of pages or another type needs the pages rebuilt; with 7 pages before and after, a step
// from page 0 to 2 only moves the view. The cards still show the old ranking until loadRanking has
// its answer.
void PerformancePage::onPeriod(const DateScopeList &list, int index, TimeScopeType type)
{
    // The bar tells the period shown again when its page view settles: nothing changed.
    if (list == m_pages && index == m_pageIndex && type == m_type)
        return;
    const bool pagesChanged = list.size() != m_pages.size() || type != m_type;
    m_pages = list;
    m_pageIndex = index;
    m_type = type;
    if (index >= 0 && index < list.size()) {
        m_start = list[index].start;
        m_end = list[index].end;
    } else {
        // With no entry at this index both ends are left open, and the request goes out without a
        // period.
        m_start.reset();
        m_end.reset();
    }
    if (pagesChanged)
        rebuildPages();
    else if (m_pagesView)
        m_pagesView->setCurrentPage(index);
    loadRanking(); // not awaited
}

// The row is copied into the arguments, so the opened page keeps its figures when this ranking is
// loaded again.
void PerformancePage::openMember(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    Routes::inst().to<PerformanceInfoPage>(
        {.data = m_rows[index], .startTime = m_start, .endTime = m_end}); // not awaited
}

bool PerformancePage::masksMetric() const
{
    return PerformanceMetrics::table()[m_metric].key == PerformanceMetrics::kProfitKey && !UserRights::viewCostPrice();
}

// The mask is tested first, so a hidden figure never reaches the text. Profit is written with its
// sign; the other metrics do not ask for one.
QString PerformancePage::metricText(const PerformanceData &row) const
{
    if (masksMetric())
        return QStringLiteral("***");
    const QString &key = PerformanceMetrics::table()[m_metric].key;
    const double value = PerformanceMetrics::valueOf(row, key);
    if (key == PerformanceMetrics::kProfitKey)
        return roundToTotal(value, {.def = QStringLiteral("0"), .sign = true});
    return roundToTotal(value);
}

QWidget *PerformancePage::buildMetricLabel() const
{
    const TextStyle &style = TST::primaryBold();
    QLabel *label = plainLabel(PerformanceMetrics::table()[m_metric].title, style.size, style.color, style.weight);
    label->setObjectName(QStringLiteral("performanceMetricTitle"));
    return label;
}

// Can run before or after the first answer, as redraw at the end fills the new widgets from
// whatever rows are held. The period bar and the page view share m_controller, which belongs to
// the page and not to this body, so it outlives a rebuild of the body.
QWidget *PerformancePage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);

    m_headerBar = new QWidget;
    m_headerBar->setObjectName(QStringLiteral("performanceHeaderBar"));
    auto *bar = new QHBoxLayout(m_headerBar);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(6);
    const QPointer<PerformancePage> self(this);
    ExIconButton::Params metric;
    metric.icon = kSortGlyph;
    metric.iconSize = 16;
    metric.color = currentTheme().primary;
    metric.text = buildMetricLabel();
    metric.onPressed = [self] {
        if (self)
            self->chooseMetric(); // not awaited
    };
    m_metricButton = new ExIconButton(std::move(metric));
    m_metricButton->setObjectName(QStringLiteral("performanceMetric"));
    bar->addWidget(m_metricButton);
    DateScopePageSelector::Params period;
    period.controller = m_controller;
    period.start = m_start;
    period.end = m_end;
    period.count = int(m_pages.size());
    period.visibleTitles = 3;
    period.alignment = Qt::AlignRight | Qt::AlignVCenter;
    period.type = m_type;
    period.list = m_pages;
    period.onChange = [self](const DateScopeList &list, int index, TimeScopeType type) {
        if (self)
            self->onPeriod(list, index, type);
    };
    m_period = new DateScopePageSelector(std::move(period));
    m_period->setObjectName(QStringLiteral("performancePeriod"));
    bar->addWidget(m_period, 1);
    column->addWidget(m_headerBar);

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("performanceSummary"));
    auto *row = new QHBoxLayout(summary);
    row->setContentsMargins(6, 2, 6, 2);
    const TextStyle &big = TST::bigPrimaryBold();
    // Adds one caption over one value, centred in height, and hands both labels back through its
    // reference parameters. It captures the locals by reference, so it must not be kept beyond
    // this function.
    const auto figureColumn = [&](QLabel *&caption, QLabel *&value, const char *name) {
        auto *c = new QVBoxLayout;
        c->setSpacing(6);
        caption = plainLabel(QString(), 13, currentTheme().page.text);
        value = plainLabel(QString(), big.size, big.color, big.weight);
        value->setObjectName(QString::fromLatin1(name));
        c->addStretch(1);
        c->addWidget(caption);
        c->addWidget(value);
        c->addStretch(1);
        row->addLayout(c, 1);
    };
    QLabel *countCaption = nullptr;
    QLabel *count = nullptr;
    figureColumn(countCaption, count, "performanceCount");
    countCaption->setText(tt(QStringLiteral("统计人数")));
    m_count = count;
    QLabel *sumCaption = nullptr;
    QLabel *sum = nullptr;
    figureColumn(sumCaption, sum, "performanceSum");
    m_sumCaption = sumCaption;
    m_sumText = sum;
    m_chart = new DoughnutChart({.size = kChartSize, .holeSize = 0.4, .spacing = 0, .animationMs = 150});
    m_chart->setObjectName(QStringLiteral("performanceChart"));
    row->addWidget(m_chart, 0, Qt::AlignVCenter);
    auto *summaryCard = FieldCard::column({summary});
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(10, 0, 10, 0);
    summaryRow->addWidget(summaryCard);
    column->addLayout(summaryRow);

    m_pagesView = new PeriodPagesView(m_controller, PeriodPagesView::Height::followContent);
    m_pagesView->setObjectName(QStringLiteral("performancePages"));
    column->addWidget(m_pagesView);
    column->addStretch(1);
    // Must come last: redraw uses the labels, the ring and the page view made above.
    redraw();
    return body;
}

void PerformancePage::redraw()
{
    // Before the body exists there is nothing to write to; the rows stay in m_rows and buildBody
    // draws them later.
    if (!m_count)
        return;
    const PerformanceMetric &metric = PerformanceMetrics::table()[m_metric];
    m_metricButton->setText(buildMetricLabel());
    m_count->setText(QString::number(m_rows.size()));
    m_sumCaption->setText(metric.title);
    m_sumText->setText(masksMetric() ? QStringLiteral("***") : roundToCurrency(m_sum));
    // Section i and card i take the same palette colour. With a sum of 400, rows of 300 and 100
    // get shares of 0.75 and 0.25.
    QList<DoughnutChart::Section> sections;
    for (int i = 0; i < m_rows.size(); ++i)
        sections.append(
            {PerformanceMetrics::share(PerformanceMetrics::valueOf(m_rows[i], metric.key), m_sum), RankPalette::of(i)});
    m_chart->setSections(sections);
    rebuildPages();
}

void PerformancePage::rebuildPages()
{
    if (!m_pagesView)
        return;
    // The count is set before the page is chosen below, so that the index falls within it.
    m_pagesView->setPageCount(int(m_pages.size()));
    m_pagesView->setSwipeEnabled(m_type == TimeScopeType::section);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("performancePage"));
    auto *cards = new QVBoxLayout(content);
    cards->setContentsMargins(10, 0, 10, 0);
    cards->setSpacing(1);
    for (int i = 0; i < m_rows.size(); ++i)
        cards->addWidget(buildCard(i));
    cards->addStretch(1);
    m_pagesView->setContent(content);
    m_pagesView->setCurrentPage(m_pageIndex);
}

// Colour and badge follow the place in the ranking, not the person, so they change with the order.
// The press handler keeps only the index; that works because loadRanking redraws the cards as soon
// as it replaces m_rows, with no wait between.
QWidget *PerformancePage::buildCard(int index) const
{
    const PerformanceData &row = m_rows[index];
    const QColor colour = RankPalette::of(index);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *badge = new LabelCard(
        {.text = QString::number(index + 1), .fontSize = 10, .borderRadius = 3, .color = Qt::white, .bkColor = colour});
    badge->setObjectName(QStringLiteral("performanceRank"));
    badge->setFixedSize(kBadge, kBadge);
    badge->label()->setAlignment(Qt::AlignCenter);
    top->addWidget(badge);
    top->addWidget(plainLabel(row.name.optional().value_or(QString()), 14, colour, QFont::Bold), 1);
    QLabel *value = plainLabel(PerformanceMetrics::table()[m_metric].title + tt(QStringLiteral("：")) + metricText(row),
                               13, colour, QFont::Bold);
    value->setObjectName(QStringLiteral("performanceCardMetric"));
    top->addWidget(value);
    column->addLayout(top);
    const auto pair = [&](QLabel *left, QLabel *right) {
        auto *line = new QHBoxLayout;
        line->addWidget(left, 1);
        line->addWidget(right, 1);
        column->addLayout(line);
    };
    pair(figure(QStringLiteral("销售数量"), roundToQty(row.saleQty.optional().value_or(0))),
         figure(QStringLiteral("销售金额"), roundToCurrency(row.saleTotal.optional().value_or(0))));
    pair(figure(QStringLiteral("退货数量"), roundToQty(row.backQty.optional().value_or(0))),
         figure(QStringLiteral("退货金额"), roundToCurrency(row.backTotal.optional().value_or(0))));
    QLabel *profit = figure(QStringLiteral("销售利润"), profitText(row.profit.optional().value_or(0)));
    profit->setObjectName(QStringLiteral("performanceCardProfit"));
    pair(figure(QStringLiteral("销售笔数"), QString::number(row.saleBillCount.optional().value_or(0))), profit);

    // The cards read as one block: rounded at its top and at its bottom.
    CornerRadii corners;
    // Of three cards the first gets the upper corners, the second none and the third the lower
    // ones; a single card meets both tests and is rounded all round.
    if (index == 0) {
        corners.topLeft = kRadius;
        corners.topRight = kRadius;
    }
    if (index == m_rows.size() - 1) {
        corners.bottomLeft = kRadius;
        corners.bottomRight = kRadius;
    }
    ExIconButton::Params p;
    p.text = face;
    p.alignment = Qt::Alignment();
    p.padding = QMargins(12, 10, 12, 10);
    p.backgroundColor = currentTheme().page.card;
    p.borderRadius = corners;
    // The cast is needed because this builder is const while openMember is not.
    const QPointer<PerformancePage> self(const_cast<PerformancePage *>(this));
    p.onPressed = [self, index] {
        if (self)
            self->openMember(index);
    };
    auto *card = new ExIconButton(std::move(p));
    card->setObjectName(QStringLiteral("performanceCard"));
    return card;
}
