/*
 * Shows sales and receipts by day or by month as two sums and a chart of two lines. A tab choice
 * or loadData leads to loadSaleData, which turns one answer into bounds, sums and points. redraw
 * then writes the sums and puts a newly built chart in place of the old one. Rows stay newest
 * first in m_rows, while points and labels are made from the oldest on.
 */
#include "pages/home/block/block_sale_trend.h"

#include "model/finance_model.h"
#include "pages/home/block/block_parts.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/chart/two_line_chart.h"
#include "widgets/editor/click_item.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These strings are both the kind sent to the model and what pointLabel compares with.
const QString kDay = QStringLiteral("day");
const QString kMonth = QStringLiteral("month");
constexpr double kFigureSize = 13.6;
constexpr double kCaptionSize = 12;
constexpr QRgb kBottomBorder = 0xFF353535;
constexpr QRgb kLeftBorder = 0xFFBBBBBB;
constexpr int kAnimationMs = 150;
constexpr int kAxisTextSize = 12;

// A bound grown by a fifth and cut toward zero to whole tens.
double roundBound(double value)
{
    // 123 grows to 147.6 and is cut to 140. Small values fall to 0: 8 grows to 9.6 and is cut to
    // 0, below the value itself, which axisRange makes up for.
    return std::trunc(value * 1.2 / 10) * 10;
}

QWidget *figure(const QString &caption, QLabel *amount)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *top = plainLabel(caption, kCaptionSize, currentTheme().components.textColor);
    top->setAlignment(Qt::AlignCenter);
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(top);
    column->addWidget(amount);
    return box;
}

} // namespace

BlockSaleTrend::BlockSaleTrend(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock202"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const int m = BlockParts::kBlockMargin;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(4);

    m_tabs = new TextTabBar({.titles = {tt(QStringLiteral("日")), tt(QStringLiteral("月"))},
                             .onChange = [this](int index) { loadSaleData(index == 0 ? kDay : kMonth); }});
    m_tabs->setObjectName(QStringLiteral("saleTrendTabs"));
    column->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("销售回款趋势"))), m_tabs));

    auto *card = new BlockParts::BlockCard;
    column->addWidget(card);
    m_saleText = plainLabel(QString(), kFigureSize, currentTheme().primary);
    m_saleText->setObjectName(QStringLiteral("saleTrendSaleSum"));
    m_cashText = plainLabel(QString(), kFigureSize, QColor::fromRgba(BlockParts::kAmber));
    m_cashText->setObjectName(QStringLiteral("saleTrendCashSum"));
    auto *figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 10);
    figures->addWidget(figure(tt(QStringLiteral("累计销售")), m_saleText), 1);
    figures->addWidget(figure(tt(QStringLiteral("累计回款")), m_cashText), 1);
    card->column()->addLayout(figures);

    // The chart takes no touch of its own: a tap anywhere on it opens the whole report.
    m_chartArea = new ClickArea([] {
        BlockParts::openReport({.formRoute = QStringLiteral("SaleTrendForm"), .pageRoute = QStringLiteral("SaleTrendPage")});
    });
    m_chartArea->setObjectName(QStringLiteral("saleTrendChartArea"));
    m_chartArea->setCursor(Qt::PointingHandCursor);
    m_chartArea->setFixedHeight(kChartHeight);
    // redraw adds the chart through this layout, so it must exist before the call that ends the
    // constructor.
    auto *chartBox = new QVBoxLayout(m_chartArea);
    chartBox->setContentsMargins(0, 0, 0, 0);
    card->column()->addWidget(m_chartArea);
    redraw();
}

QCoro::Task<void> BlockSaleTrend::loadData()
{
    return loadSaleData(m_kind);
}

// kind is taken by value so that the coroutine holds its own copy across co_await; a reference to
// m_kind would change with the next tab choice.
QCoro::Task<void> BlockSaleTrend::loadSaleData(QString kind)
{
    const QPointer<BlockSaleTrend> self(this);
    m_kind = kind;
    // A failure keeps what is shown, under the failure notice.
    std::optional<QList<SaleTrendData>> answer = co_await FinanceModel::getSaleTrend(kind, 1, rowCount());
    if (!self || !tookAnswer(answer.has_value()))
        co_return;
    // The chart has a point per period asked for, however many rows come.
    QList<SaleTrendData> rows = BlockParts::drawnRows(std::move(*answer), rowCount());
    const auto [upper, lower] = bounds(rows);
    m_upper = upper;
    m_lower = lower;
    m_saleSum = 0;
    m_cashSum = 0;
    for (const SaleTrendData &row : std::as_const(rows)) {
        m_saleSum += row.saleTotal.value_or(0);
        m_cashSum += row.cashMoney.value_or(0);
    }
    m_rows = std::move(rows);
    m_salePoints.clear();
    m_cashPoints.clear();
    // The newest row comes first: x grows with time.
    for (qsizetype i = m_rows.size() - 1, x = 0; i >= 0; --i, ++x) {
        // Of three rows, m_rows[2], the oldest, lands at x 0 and m_rows[0] at x 2. bottomLabels
        // walks the rows in the same direction, so labels and points match.
        m_salePoints << QPointF(double(x), m_rows[i].saleTotal.value_or(0));
        m_cashPoints << QPointF(double(x), m_rows[i].cashMoney.value_or(0));
    }
    redraw();
}

// The starting values keep zero within the bounds and let an empty list through, which gives 0 and
// 0 after rounding. A highest value of 260 and a lowest of -30 give 310 and -30.
std::pair<double, double> BlockSaleTrend::bounds(const QList<SaleTrendData> &rows)
{
    double upper = 1.0;
    double lower = 0.0;
    for (const SaleTrendData &row : rows) {
        const double sale = row.saleTotal.value_or(0);
        const double cash = row.cashMoney.value_or(0);
        upper = std::max({upper, sale, cash});
        lower = std::min({lower, sale, cash});
    }
    return {roundBound(upper), roundBound(lower)};
}

QString BlockSaleTrend::pointLabel(const SaleTrendData &row, const QString &kind)
{
    const QString date = row.date.value_or(QString());
    // Without this test an empty month date would go on to the parser as a bare "-01".
    if (date.isEmpty())
        return {};
    if (kind == kDay)
        return timeStrToDate(date, QStringLiteral("d")).valueOr(QString());
    // A month row's date has no day, so the first is appended to make a full date; a row for March
    // then reads "03". A date that cannot be parsed gives an empty label.
    return timeStrToDate(date + QStringLiteral("-01"), QStringLiteral("MM")).valueOr(QString());
}

QStringList BlockSaleTrend::bottomLabels() const
{
    QStringList labels;
    // A row without a usable date still adds its empty label, as leaving it out would shift the
    // later labels against their points.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i)
        labels << pointLabel(m_rows[i], m_kind);
    return labels;
}

// Uses the rounded bounds when they span a range that reaches the largest value, as 0 to 140 does
// for 123. Otherwise the top is the largest value itself, but at least 1 above the bottom: a
// single 8 gives 0 to 8, and no rows give 0 to 1, so the axis never has zero height.
std::pair<double, double> BlockSaleTrend::axisRange(const QList<SaleTrendData> &rows)
{
    const auto [upper, lower] = bounds(rows);
    double largest = lower;
    for (const SaleTrendData &row : rows)
        largest = std::max({largest, row.saleTotal.value_or(0), row.cashMoney.value_or(0)});
    if (upper > lower && upper >= largest)
        return {lower, upper};
    return {lower, std::max(largest, lower + 1)};
}

// Until loadSaleData has stored the bounds the axis runs from -1 to 1. After that they serve just
// as the sign of an answer, and the range is worked out from m_rows.
std::pair<double, double> BlockSaleTrend::axisRange() const
{
    if (!m_upper || !m_lower)
        return {-1, 1};
    return axisRange(m_rows);
}

void BlockSaleTrend::redraw()
{
    m_saleText->setText(roundToCurrency(m_saleSum, {.def = QStringLiteral("0")}));
    m_cashText->setText(roundToCurrency(m_cashSum, {.def = QStringLiteral("0")}));

    TwoLineChart::Params p;
    p.first = {.points = m_salePoints, .color = currentTheme().primary, .objectName = QStringLiteral("saleTrendSales")};
    p.second = {.points = m_cashPoints,
                .color = QColor::fromRgba(BlockParts::kAmber),
                .objectName = QStringLiteral("saleTrendReceipts")};
    p.bottomLabels = bottomLabels();
    p.bottomBorder = QColor::fromRgba(kBottomBorder);
    p.leftBorder = QColor::fromRgba(kLeftBorder);
    p.gridLines = true;
    p.lineWidth = 2;
    p.animationMs = kAnimationMs;
    p.axisTextSize = kAxisTextSize;
    p.valueRange = axisRange();
    auto *chart = new TwoLineChart(std::move(p));
    chart->setObjectName(QStringLiteral("saleTrendChart"));
    chart->setAttribute(Qt::WA_TransparentForMouseEvents);
    chart->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_chart) {
        // replaceWidget returns the old chart's layout item, which the caller must delete, and
        // leaves the old chart itself alive, so that is deleted separately. The layout makes the
        // new chart a child of m_chartArea.
        delete m_chartArea->layout()->replaceWidget(m_chart, chart);
        delete m_chart;
    } else {
        m_chartArea->layout()->addWidget(chart);
    }
    m_chart = chart;
}
