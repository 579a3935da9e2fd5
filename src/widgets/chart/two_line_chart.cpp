#include "widgets/chart/two_line_chart.h"

#include "model/firm.h"
#include "util/pub_function.h"
#include "widgets/chart/line_value_tip.h"
#include "widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsLayout>
#include <QLineSeries>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTicks = 5;
constexpr int kShadowBlur = 10;

// A nice step for kTicks steps up to top; never finer than the amounts' last decimal, so that
// no two labels read the same.
double niceStep(double top, int decimals)
{
    const double raw = top / kTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = f * magnitude;
        if (step >= raw)
            break;
    }
    return std::max(step, std::pow(10.0, -decimals));
}

} // namespace

TwoLineChart::TwoLineChart(Params params, QWidget *parent) : QChartView(parent), m_params(std::move(params))
{
    const ThemeData &theme = currentTheme();
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    // Room above for the top label, beside for the last bottom one.
    chart->setMargins(QMargins(0, 8, 8, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(m_params.animationMs);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));

    auto *bottom = new QBarCategoryAxis;
    bottom->append(m_params.bottomLabels);
    bottom->setLabelsFont(sysFont(m_params.axisTextSize));
    bottom->setLinePen(QPen(m_params.bottomBorder, 1));
    bottom->setGridLineVisible(m_params.gridLines);
    bottom->setMinorGridLineVisible(false);
    chart->addAxis(bottom, Qt::AlignBottom);

    double top = 0;
    for (const Line *line : {&m_params.first, &m_params.second})
        for (const QPointF &p : line->points)
            top = std::max(top, p.y());
    const int decimals = Firm::cfg().decimalTotal.optional().value_or(2);
    const double step = niceStep(top > 0 ? top : 1, decimals);
    const int steps = std::max(1, int(std::ceil((top > 0 ? top : 1) / step - 1e-9)));
    auto *left = new QCategoryAxis;
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (const auto range = m_params.valueRange; range && range->second > range->first) {
        const double from = range->first;
        const double span = range->second - from;
        // No finer than the amounts' last decimal, so that no two labels read the same.
        const int ticks = std::clamp(int(std::floor(span / std::pow(10.0, -decimals) + 1e-9)), 1, kTicks);
        left->setStartValue(from);
        for (int i = 0; i <= ticks; ++i)
            left->append(roundToTotal(from + span * i / ticks), from + span * i / ticks);
        left->setRange(from, range->second);
    } else {
        left->setStartValue(0);
        for (int i = 0; i <= steps; ++i)
            left->append(roundToTotal(i * step), i * step);
        left->setRange(0, steps * step);
    }
    left->setLabelsFont(sysFont(m_params.axisTextSize));
    left->setLinePen(QPen(m_params.leftBorder, 1));
    left->setGridLineVisible(m_params.gridLines);
    left->setMinorGridLineVisible(false);
    chart->addAxis(left, Qt::AlignLeft);

    const auto addLine = [&](const Line &spec) {
        if (m_params.shadow) {
            // The blurred shadow beneath the line: wide, faint strokes of the theme's shadow colour.
            for (int w = kShadowBlur; w > m_params.lineWidth; w -= 4) {
                auto *shade = new QLineSeries;
                QColor c = theme.general.shadow;
                c.setAlphaF(c.alphaF() * 0.25);
                shade->setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                shade->append(spec.points);
                chart->addSeries(shade);
                shade->attachAxis(bottom);
                shade->attachAxis(left);
            }
        }
        auto *line = new QLineSeries;
        line->setObjectName(spec.objectName);
        line->setPen(QPen(spec.color, m_params.lineWidth, Qt::SolidLine, spec.roundCap ? Qt::RoundCap : Qt::SquareCap,
                          Qt::RoundJoin));
        line->setPointsVisible(false);
        line->append(spec.points);
        chart->addSeries(line);
        line->attachAxis(bottom);
        line->attachAxis(left);
        return line;
    };
    m_first = addLine(m_params.first);
    m_second = addLine(m_params.second);

    // The view starts with an empty chart of its own, which it lets go of, not deletes.
    QChart *first = this->chart();
    setChart(chart);
    delete first;
    if (m_params.valueTips) {
        showLineValueTips(m_first, this);
        showLineValueTips(m_second, this);
    }
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
}
