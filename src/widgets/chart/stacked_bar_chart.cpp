#include "widgets/chart/stacked_bar_chart.h"

#include "widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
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
constexpr int kLabelRoom = 22;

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
    m_series = new QStackedBarSeries;
    m_chart->addSeries(m_series);

    auto *bottom = new QBarCategoryAxis;
    bottom->setLabelsVisible(false);
    bottom->setGridLineVisible(false);
    bottom->setLinePen(QPen(m_params.bottomBorder, 1));
    m_chart->addAxis(bottom, Qt::AlignBottom);
    m_series->attachAxis(bottom);
    auto *left = new QValueAxis;
    left->setLabelsVisible(false);
    left->setGridLineVisible(false);
    left->setTickCount(2);
    left->setLinePen(QPen(m_params.leftBorder, 1));
    m_chart->addAxis(left, Qt::AlignLeft);
    m_series->attachAxis(left);

    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("stackedBarView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setFixedHeight(m_params.height);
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
    // Room over the bars for their tips and under them for their labels.
    const int tipRoom = m_params.tipsAlwaysShown ? QFontMetrics(m_params.tipStyle.font()).height() + kFixedTipGap : 0;
    const int labelRoom = m_params.bottomLabels.isEmpty() ? 0 : kLabelRoom;
    m_chart->setMargins(QMargins(0, tipRoom, 0, labelRoom));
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
    const auto place = [](QLabel *label, double x, double y, bool above) {
        label->adjustSize();
        const int left = int(std::lround(x)) - label->width() / 2;
        label->move(left, above ? int(std::lround(y)) - label->height() - kFixedTipGap / 2 : int(std::lround(y)) + 2);
    };
    for (int i = 0; i < m_labels.size(); ++i)
        place(m_labels[i], plot.left() + (i + 0.5) * room, plot.bottom(), false);
    for (int i = 0; i < m_fixedTips.size(); ++i) {
        double height = 0;
        for (double v : segments(i))
            height += v;
        const double top = plot.bottom() - std::clamp(height / m_top, 0.0, 1.0) * plot.height();
        place(m_fixedTips[i], plot.left() + (i + 0.5) * room, top, true);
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
    QStringList categories;
    for (int i = 0; i < m_groups; ++i)
        categories << QString::number(i);
    if (auto *bottom = qobject_cast<QBarCategoryAxis *>(m_chart->axes(Qt::Horizontal).value(0))) {
        bottom->clear();
        bottom->append(categories);
    }
    if (auto *left = qobject_cast<QValueAxis *>(m_chart->axes(Qt::Vertical).value(0)))
        left->setRange(0, m_top);

    qDeleteAll(m_labels);
    qDeleteAll(m_fixedTips);
    m_labels.clear();
    m_fixedTips.clear();
    const auto styled = [this](const QString &text, const TextStyle &style) {
        auto *label = new QLabel(m_view);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setFont(style.font());
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, style.color);
        label->setPalette(pal);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
        return label;
    };
    if (!m_params.bottomLabels.isEmpty())
        for (int i = 0; i < m_groups; ++i) {
            QLabel *label = styled(m_params.bottomLabels.value(i), m_params.labelStyle);
            label->setObjectName(QStringLiteral("stackedBarLabel"));
            m_labels << label;
        }
    if (m_params.tipsAlwaysShown)
        for (int i = 0; i < m_groups; ++i) {
            QLabel *tip = styled(m_params.tooltip ? m_params.tooltip(i) : QString(), m_params.tipStyle);
            tip->setObjectName(QStringLiteral("stackedBarFixedTip"));
            tip->setMaximumWidth(m_params.tipMaxWidth);
            tip->setContentsMargins(0, 0, 0, 0);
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
