#include "widgets/chart/doughnut_chart.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QPieSeries>
#include <QPieSlice>

#include <algorithm>

QColor RankPalette::of(qsizetype index)
{
    const qsizetype n = qsizetype(colours.size());
    return QColor::fromRgba(colours[size_t(((index % n) + n) % n)]);
}

DoughnutChart::DoughnutChart(Params params, QWidget *parent) : QWidget(parent), m_params(params)
{
    setFixedSize(m_params.size, m_params.size);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->setBackgroundRoundness(0);
    m_chart->setBackgroundVisible(false);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(m_params.animationMs);
    m_series = new QPieSeries;
    m_series->setPieSize(1.0);
    m_series->setHoleSize(m_params.holeSize);
    m_chart->addSeries(m_series);

    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("doughnutView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_view, 0, 0);
}

void DoughnutChart::setSections(const QList<Section> &sections)
{
    m_series->clear();
    for (const Section &s : sections) {
        auto *slice = new QPieSlice(QString(), std::max(0.0, s.value));
        slice->setColor(s.color);
        slice->setBorderWidth(m_params.spacing);
        slice->setLabelVisible(false);
        m_series->append(slice);
    }
    applyGap();
}

void DoughnutChart::applyGap()
{
    const QColor ground = palette().color(QPalette::Window);
    for (QPieSlice *slice : m_series->slices())
        slice->setBorderColor(ground);
}

void DoughnutChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyGap();
}

void DoughnutChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyGap();
}

void DoughnutChart::setCentre(QWidget *centre)
{
    if (m_centre)
        m_centre->deleteLater();
    m_centre = centre;
    if (!centre)
        return;
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<QGridLayout *>(layout())->addWidget(centre, 0, 0, Qt::AlignCenter);
}
