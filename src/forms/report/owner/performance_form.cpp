/*
 * Shows the staff performance list together with a summary of count, total, doughnut and legend.
 * Choosing a measure or a period stores the choice in m_sortIndex and m_asc or in m_start and
 * m_end and asks the grid controller for a reload; loadPage() then fetches the rows, adds up m_sum
 * and calls redraw(). The summary and the grid rows therefore come from the same answer.
 * m_sortIndex is an index into sortTable() and decides the requested order, the measure that is
 * summed and the button's label at once.
 */
#include "forms/report/owner/performance_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "model/owner_model.h"
#include "model/user_rights.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_metrics.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/layout/offset_height.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSortGlyph = 0xE164;
constexpr int kSummaryGap = 20;
constexpr int kLegendGap = 50;
constexpr int kLegendSpacing = 10;
constexpr int kSwatch = 12;
constexpr int kShareInset = 25;
// A pair of these encloses the part of a summary text that bigValueText() draws in the large
// style.
const QString kMark = QStringLiteral("┋");
const QString kProfitKey = PerformanceMetrics::kProfitKey;

// A fixed gap in the tool bar beside its own spacing.
QWidget *gap(int width)
{
    // The 16 is taken off the wanted width, with 0 as the least: gap(20) would be 4 wide, while
    // the gap(10) and gap(15) used below come to 0.
    auto *w = new QWidget;
    w->setFixedWidth(std::max(0, width - 16));
    return w;
}

SuperRichText *bigValueText()
{
    const TextStyle &big = TST::bigPrimaryBold();
    return new SuperRichText({MarkerText(kMark, RichTextStyle{big.size, int(big.weight), big.color})}, QString(),
                             SuperRichText::Options{.style = RichTextStyle{13, std::nullopt, std::nullopt}});
}

} // namespace

const QList<PerformanceForm::SortEntry> &PerformanceForm::sortTable()
{
    return PerformanceMetrics::table();
}

double PerformanceForm::share(double value, double sum)
{
    return PerformanceMetrics::share(value, sum);
}

// A sum of 0 is caught first because the division has no meaning there. For 25 out of 200 the
// figure is 25 / 200 * 100 = 12.5, which roundToTotal() then formats.
QString PerformanceForm::shareText(double value, double sum)
{
    if (sum == 0)
        return QStringLiteral("0%");
    return roundToTotal(value / sum * 100) + QStringLiteral("%");
}

PerformanceForm::PerformanceForm()
    : ListFormBase(Setup{QStringLiteral("performance"), kGridKey, kPageSize, {ActionColumn::number}})
{
    setObjectName(QStringLiteral("PerformanceForm"));
    // Where the firm has set no number of decimals, 2 is used.
    const int qty = int(Firm::cfg().decimalQty.optional().value_or(2));
    const int total = int(Firm::cfg().decimalTotal.optional().value_or(2));
    DataColumnPtr profit = ReportColumns::decimal(QStringLiteral("销售利润"), kProfitKey, total, 110, false, false);
    // Profits are cost figures: without the cost right they are masked.
    if (!UserRights::viewCostPrice())
        ReportColumns::maskCost(*profit);
    m_tabCols = {
        ReportColumns::text(QStringLiteral("员工"), QStringLiteral("name"), 200, false),
        ReportColumns::decimal(QStringLiteral("销售笔数"), QStringLiteral("sale_bill_count"), 0, 100, false, false),
        ReportColumns::decimal(QStringLiteral("销售数量"), QStringLiteral("sale_qty"), qty, 110, false, false),
        ReportColumns::decimal(QStringLiteral("销售金额"), QStringLiteral("sale_total"), total, 110, false, false),
        ReportColumns::decimal(QStringLiteral("退货数量"), QStringLiteral("back_qty"), qty, 110, false, false),
        ReportColumns::decimal(QStringLiteral("退货金额"), QStringLiteral("back_total"), total, 110, false, false),
        profit,
    };

    const QPointer<PerformanceForm> self(this);
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    ExIconButton::Params sort;
    sort.icon = kSortGlyph;
    sort.iconSize = 16;
    sort.color = currentTheme().primary;
    sort.text = buildSortButtonLabel();
    sort.width = kSortButtonWidth;
    sort.onPressed = [self] {
        if (self)
            self->openSortSheet(); // not awaited
    };
    m_sortButton = bar->add(new ExIconButton(std::move(sort)), QStringLiteral("performanceSort"));
    bar->add(gap(10), QStringLiteral("performanceSortGap"));
    DateScopeCombo::Params period;
    period.type = TimeScopeType::all;
    period.count = kPeriodCount;
    period.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (self)
            self->choosePeriod(std::move(start), std::move(end));
    };
    m_period = bar->add(new DateScopeCombo(std::move(period)), QStringLiteral("performancePeriod"));
    bar->add(gap(15), QStringLiteral("performancePeriodGap"));
    addExportAndPrint(tt(QStringLiteral("员工业绩统计")));

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("performanceSummary"));
    auto *row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(10);
    m_count = bigValueText();
    m_count->setObjectName(QStringLiteral("performanceCount"));
    m_sumText = bigValueText();
    m_sumText->setObjectName(QStringLiteral("performanceSum"));
    figures->addWidget(m_count);
    figures->addWidget(m_sumText);
    figures->addStretch(1);
    row->addLayout(figures);
    row->addSpacing(kSummaryGap);
    m_doughnut = new DoughnutChart({.size = kDoughnutSize, .holeSize = 0.4, .spacing = 3, .animationMs = 150});
    m_doughnut->setObjectName(QStringLiteral("performanceDoughnut"));
    row->addWidget(m_doughnut, 0, Qt::AlignTop);
    row->addSpacing(kLegendGap);
    m_legend = new QWidget;
    m_legend->setObjectName(QStringLiteral("performanceLegend"));
    m_legendLayout = new WrapLayout(kLegendSpacing, kLegendSpacing, m_legend);
    row->addWidget(m_legend, 1);
    layout()->addWidget(summary);
    // Fills the summary before any answer is there: a count of 0, a sum of 0 and an empty legend.
    redraw();
}

PerformanceForm::~PerformanceForm() = default;

QList<QWidget *> PerformanceForm::legendItems() const
{
    QList<QWidget *> items;
    for (int i = 0; i < m_legendLayout->count(); ++i)
        if (QWidget *w = m_legendLayout->itemAt(i)->widget())
            items << w;
    return items;
}

// Looks the value up by the measure's JSON key, so the one index serves the request and the sum
// alike. A value that cannot be read as a number counts as 0 and adds nothing to the sum.
double PerformanceForm::measureOf(const PerformanceData &row) const
{
    const Json map = row.toJson();
    return ReportColumns::numberOf(map, sortTable()[m_sortIndex].key).value_or(0);
}

QWidget *PerformanceForm::buildSortButtonLabel() const
{
    TextStyle style = TST::primaryBold();
    QLabel *label = buttonLabel(sortTable()[m_sortIndex].title, style);
    label->setObjectName(QStringLiteral("performanceSortTitle"));
    return label;
}

QCoro::Task<void> PerformanceForm::openSortSheet()
{
    const QPointer<PerformanceForm> self(this);
    const std::optional<int> chosen = co_await PerformanceMetrics::pick(m_sortButton, -kSheetGap, m_sortIndex);
    // A sheet closed without a choice leaves measure, direction and rows as they were.
    if (!self || !chosen)
        co_return;
    // Index and direction are set before the label and the reload that depend on them. m_asc
    // starts as false, so the first choice asks for ascending order, the second for descending,
    // and so on.
    m_sortIndex = *chosen;
    // Every choice turns the order round, of the same measure or of another.
    m_asc = !m_asc;
    m_sortButton->setText(buildSortButtonLabel());
    m_gridCtrl->buildGridData(true); // not awaited
}

void PerformanceForm::choosePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    // loadPage() reads both ends when it runs, so they are stored before the reload is asked for.
    m_start = std::move(start);
    m_end = std::move(end);
    m_gridCtrl->buildGridData(true); // not awaited
    // Draws the rows at hand; the figures of the new period appear when loadPage() calls redraw()
    // again.
    redraw();
}

void PerformanceForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<PerformanceForm> self(this);
    p.showSumFooter = false;
    p.loadGridData = guardedLoader(this, &PerformanceForm::loadPage);
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self && row)
            self->openRow(row); // not awaited
    };
}

QCoro::Task<FormGridPage> PerformanceForm::loadPage(int page)
{
    // The answer holds every staff member at once: a further page has nothing more to show.
    if (page > 1)
        co_return FormGridPage(QList<Json>());
    const QPointer<PerformanceForm> self(this);
    // The end comes before the start in this call; swapping them would compile, since both have
    // the same type. A failed request is treated as an empty list, so the summary falls back to 0
    // people and a sum of 0.
    QList<PerformanceData> rows =
        (co_await OwnerModel::performanceList(m_end, sortTable()[m_sortIndex].key, m_start, std::nullopt, m_asc))
            .value_or(QList<PerformanceData>{});
    if (!self)
        co_return FormGridPage(QList<Json>());
    m_rows = std::move(rows);
    // Added up from 0 for each answer with the measure chosen now, and before redraw(), which
    // needs it for the shares.
    m_sum = 0;
    for (const PerformanceData &r : std::as_const(m_rows))
        m_sum += measureOf(r);
    redraw();
    QList<Json> maps;
    maps.reserve(m_rows.size());
    for (const PerformanceData &r : std::as_const(m_rows))
        maps.append(r.toJson());
    co_return FormGridPage(std::move(maps));
}

// The row is taken by value, which keeps it alive while the coroutine waits for the detail page. A
// row that cannot be read back as a record opens nothing.
QCoro::Task<void> PerformanceForm::openRow(DataRowPtr row)
{
    Result<PerformanceData> data = PerformanceData::fromJson(gridRowMap(*row));
    if (!data)
        co_return;
    co_await Routes::inst().to<PerformanceInfoPage>({.data = std::move(*data), .startTime = m_start, .endTime = m_end});
}

void PerformanceForm::redraw()
{
    const SortEntry &entry = sortTable()[m_sortIndex];
    m_count->setText(tt(QStringLiteral("统计人数")) + QStringLiteral(" \n") + kMark + QString::number(m_rows.size()) +
                     kMark);
    // Without the cost right the profit total is replaced by ***; for the other measures the sum
    // stays readable.
    const bool masked = entry.key == kProfitKey && !UserRights::viewCostPrice();
    m_sumText->setText(entry.title + QStringLiteral("\n") + kMark +
                       (masked ? QStringLiteral("***") : roundToCurrency(m_sum)) + kMark);

    QList<DoughnutChart::Section> sections;
    // takeAt() only removes the entry from the layout, so widget and entry have to be deleted
    // separately. The widget goes by deleteLater(), which leaves it alive until control is back in
    // the event loop.
    while (QLayoutItem *item = m_legendLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The position in the list picks the colour, and section, swatch, name and share of a row all
    // use that one, which is what ties the legend to the doughnut.
    for (int i = 0; i < m_rows.size(); ++i) {
        const QColor colour = RankPalette::of(i);
        const double value = measureOf(m_rows[i]);
        // With a sum of 0 share() gives 1 for every row, so three staff members with a value of 0
        // get three equal sections while their texts read 0%.
        sections.append({share(value, m_sum), colour});

        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("performanceLegendItem"));
        item->setFixedSize(kLegendItemWidth, kLegendItemHeight);
        auto *line = new QHBoxLayout(item);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *swatch = new QWidget;
        swatch->setObjectName(QStringLiteral("performanceLegendSwatch"));
        swatch->setFixedSize(kSwatch, kSwatch);
        // A plain child widget does not paint its palette's Window colour unless this is on.
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, colour);
        swatch->setPalette(pal);
        line->addWidget(swatch);
        line->addSpacing(10);
        auto *name = new ElidedLabel(m_rows[i].name.optional().value_or(QString()));
        name->setObjectName(QStringLiteral("performanceLegendName"));
        name->setFont(sysFont(13));
        QPalette namePal = name->palette();
        namePal.setColor(QPalette::WindowText, colour);
        name->setPalette(namePal);
        line->addWidget(name, 1);
        QLabel *pct = plainLabel(shareText(value, m_sum), 13, colour);
        pct->setObjectName(QStringLiteral("performanceLegendShare"));
        pct->setContentsMargins(kShareInset, 0, 0, 0);
        line->addWidget(pct);
        m_legendLayout->addWidget(item);
    }
    m_doughnut->setSections(sections);
}
