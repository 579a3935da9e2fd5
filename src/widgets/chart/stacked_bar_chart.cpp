#include "widgets/chart/stacked_bar_chart.h"

#include "widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QLabel>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTipTextSize = 13;
constexpr int kTipGap = 8;

// The smallest of 1, 2 and 5 times a power of ten that is at least raw.
double roundStep(double raw)
{
    if (!(raw > 0))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * magnitude >= raw * (1 - 1e-9))
            return f * magnitude;
    return 10 * magnitude;
}

} // namespace

StackedBarChart::StackedBarChart(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(m_params.animationMs);
    if (m_params.linearAnimation)
        m_chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    const QColor axisText = currentTheme().components.textColor;
    m_series = new QStackedBarSeries;
    m_chart->addSeries(m_series);

    auto *bottom = new QBarCategoryAxis;
    bottom->setLabelsVisible(bool(m_params.groupLabel));
    bottom->setLabelsFont(sysFont(m_params.axisTextSize));
    bottom->setLabelsColor(axisText);
    bottom->setGridLineVisible(false);
    bottom->setLinePen(QPen(m_params.bottomBorder, 1));
    m_chart->addAxis(bottom, Qt::AlignBottom);
    m_series->attachAxis(bottom);
    auto *left = new QValueAxis;
    left->setLabelsVisible(m_params.valueLabels);
    left->setLabelsFont(sysFont(m_params.axisTextSize));
    left->setLabelsColor(axisText);
    left->setLabelFormat(QStringLiteral("%g"));
    left->setGridLineVisible(false);
    left->setTickCount(m_params.valueLabels ? 5 : 2);
    left->setLinePen(QPen(m_params.leftBorder, 1));
    m_chart->addAxis(left, Qt::AlignLeft);
    m_series->attachAxis(left);

    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("stackedBarView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setFixedHeight(m_params.height);
    // Its height is fixed: it must not ask the layouts around it for room it cannot take.
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_view);

    m_tip = new QLabel(m_view);
    m_tip->setObjectName(QStringLiteral("stackedBarTip"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setFont(sysFont(kTipTextSize));
    m_tip->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, %1); color: white; padding: 6px; "
                                        "border-radius: 4px; }")
                             .arg(qAlpha(m_params.tooltipBackground)));
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->hide();
    // A touch is a press: the bar pressed shows its tooltip until another bar is pressed.
    connect(m_series, &QStackedBarSeries::pressed, this, [this](int index, QBarSet *) { showTip(index); });
    connect(m_series, &QStackedBarSeries::hovered, this, [this](bool on, int index, QBarSet *) {
        if (on)
            showTip(index);
    });
}

void StackedBarChart::setGroups(const QList<QList<double>> &groups, double top)
{
    m_series->clear();
    m_tip->hide();
    m_groups = int(groups.size());
    m_top = top > 0 ? top : 1;
    for (int s = 0; s < m_params.colours.size(); ++s) {
        auto *set = new QBarSet(QString());
        set->setColor(m_params.colours[s]);
        set->setBorderColor(m_params.colours[s]);
        for (const QList<double> &g : groups)
            *set << std::max(0.0, g.value(s));
        m_series->append(set);
    }
    m_labels.clear();
    QStringList categories;
    for (int i = 0; i < m_groups; ++i) {
        if (!m_params.groupLabel) {
            categories << QString::number(i);
            continue;
        }
        m_labels << m_params.groupLabel(i);
        // The axis keeps one group per distinct text: a label seen before (the same month of
        // another year) gets invisible marks until it is new.
        QString category = m_labels.last();
        while (categories.contains(category))
            category += QChar(0x200B);
        categories << category;
    }
    if (auto *bottom = qobject_cast<QBarCategoryAxis *>(m_chart->axes(Qt::Horizontal).value(0))) {
        bottom->clear();
        bottom->append(categories);
    }
    if (auto *left = qobject_cast<QValueAxis *>(m_chart->axes(Qt::Vertical).value(0))) {
        left->setRange(0, m_top);
        if (m_params.valueLabels) {
            // Labels at round steps from 0 (about four of them), the axis still ending at the top.
            left->setTickType(QValueAxis::TicksDynamic);
            left->setTickAnchor(0);
            left->setTickInterval(roundStep(m_top / 4));
        }
    }
}

QList<double> StackedBarChart::segments(int group) const
{
    QList<double> out;
    if (group < 0 || group >= m_groups)
        return out;
    for (QBarSet *set : m_series->barSets())
        out << set->at(group);
    return out;
}

QPoint StackedBarChart::barCentre(int group) const
{
    double height = 0;
    for (double v : segments(group))
        height += v;
    const QPointF scene = m_chart->mapToPosition(QPointF(group, height / 2), m_series);
    return m_view->mapTo(this, m_view->mapFromScene(scene));
}

void StackedBarChart::showTip(int group)
{
    const QString text = m_params.tooltip && group >= 0 && group < m_groups ? m_params.tooltip(group) : QString();
    if (text.isEmpty()) {
        m_tip->hide();
        return;
    }
    m_tip->setText(text);
    m_tip->adjustSize();
    const QPointF top = m_chart->mapToPosition(QPointF(group, 0), m_series);
    QPoint at = m_view->mapFromScene(top);
    at.setX(std::clamp(at.x() - m_tip->width() / 2, 0, std::max(0, m_view->width() - m_tip->width())));
    at.setY(std::clamp(kTipGap, 0, std::max(0, m_view->height() - m_tip->height())));
    m_tip->move(at);
    m_tip->show();
    m_tip->raise();
}
