#include "widgets/chart/stacked_bar_chart.h"

#include "widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTipTextSize = 13;
constexpr int kTipGap = 8;
constexpr int kFixedTipGap = 4;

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
    const QColor axisText = m_params.axisTextColor.value_or(currentTheme().components.textColor);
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
    if (!m_params.tipsAlwaysShown) {
        // A touch is a press: the bar pressed shows its tooltip until another bar is pressed.
        connect(m_series, &QStackedBarSeries::pressed, this, [this](int index, QBarSet *) { showTip(index); });
        connect(m_series, &QStackedBarSeries::hovered, this, [this](bool on, int index, QBarSet *) {
            if (on)
                showTip(index);
        });
    }
    // The chart's bar items do not take the press, so the release is read off the view itself.
    if (m_params.onBarReleased)
        m_view->viewport()->installEventFilter(this);
    // Room over the bars for their tips.
    const int tipRoom = m_params.tipsAlwaysShown ? QFontMetrics(m_params.tipStyle.font()).height() + kFixedTipGap : 0;
    m_chart->setMargins(QMargins(0, tipRoom, 0, 0));
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeBarParts(); });
}

int StackedBarChart::groupAt(const QPoint &point) const
{
    for (int group = 0; group < m_groups; ++group) {
        double height = 0;
        for (double v : segments(group))
            height += v;
        const QPointF base = m_chart->mapToPosition(QPointF(group, 0), m_series);
        const QPointF top = m_chart->mapToPosition(QPointF(group, height), m_series);
        const double plotWidth = m_chart->plotArea().width();
        const double half = m_groups > 0 ? m_series->barWidth() * plotWidth / m_groups / 2 : 0;
        const QPointF at = m_view->mapToScene(m_view->mapFrom(this, point));
        if (std::abs(at.x() - base.x()) <= half && at.y() >= top.y() - 1 && at.y() <= base.y() + 1)
            return group;
    }
    return -1;
}

bool StackedBarChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int group = mouse->button() == Qt::LeftButton
                              ? groupAt(m_view->viewport()->mapTo(this, mouse->position().toPoint()))
                              : -1;
        if (group >= 0 && m_params.onBarReleased)
            m_params.onBarReleased(group);
    }
    return QWidget::eventFilter(watched, event);
}

void StackedBarChart::placeBarParts()
{
    // From the plot's rectangle alone: the chart fills its view, so scene and view agree, and the
    // bars' animation does not move what is placed.
    const QRectF plot = m_chart->plotArea();
    if (m_groups <= 0 || plot.width() <= 0)
        return;
    const double room = plot.width() / m_groups;
    if (m_params.barWidth)
        m_series->setBarWidth(std::min(1.0, *m_params.barWidth / room));
    const auto place = [](QLabel *label, double x, double y) {
        label->adjustSize();
        label->move(int(std::lround(x)) - label->width() / 2, int(std::lround(y)) - label->height() - kFixedTipGap / 2);
    };
    for (int i = 0; i < m_fixedTips.size(); ++i) {
        double height = 0;
        for (double v : segments(i))
            height += v;
        const double top = plot.bottom() - std::clamp(height / m_top, 0.0, 1.0) * plot.height();
        place(m_fixedTips[i], plot.left() + (i + 0.5) * room, top);
    }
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

    qDeleteAll(m_fixedTips);
    m_fixedTips.clear();
    if (m_params.tipsAlwaysShown)
        for (int i = 0; i < m_groups; ++i) {
            auto *tip = new QLabel(m_view);
            tip->setObjectName(QStringLiteral("stackedBarFixedTip"));
            tip->setTextFormat(Qt::PlainText);
            tip->setText(m_params.tooltip ? m_params.tooltip(i) : QString());
            tip->setFont(m_params.tipStyle.font());
            QPalette pal = tip->palette();
            pal.setColor(QPalette::WindowText, m_params.tipStyle.color);
            tip->setPalette(pal);
            tip->setAlignment(Qt::AlignCenter);
            tip->setAttribute(Qt::WA_TransparentForMouseEvents);
            tip->setMaximumWidth(m_params.tipMaxWidth);
            tip->setContentsMargins(0, 0, 0, 0);
            tip->show();
            m_fixedTips << tip;
        }
    placeBarParts();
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
