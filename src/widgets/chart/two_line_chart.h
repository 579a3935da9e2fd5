#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QLineSeries;

// Two lines over the same points x = 0, 1, 2, …, one bottom label per point and a left axis of
// round steps up to the largest value. The sales trends of both layouts draw it.
class TwoLineChart : public QChartView
{
    Q_OBJECT
public:
    struct Line
    {
        QList<QPointF> points;
        QColor color;
        QString objectName;
        bool roundCap = true;
    };
    struct Params
    {
        Line first;
        Line second;
        QStringList bottomLabels;
        QColor bottomBorder;
        QColor leftBorder;
        // Grid lines in both directions.
        bool gridLines = false;
        // A faint blurred stroke beneath each line.
        bool shadow = false;
        // The value of the point under the pointer as a tooltip.
        bool valueTips = false;
        int lineWidth = 2;
        int animationMs = 150;
        int axisTextSize = 11;
        // A fixed value axis from first to second, labelled in even steps; none: round steps
        // from 0 up to the largest value.
        std::optional<std::pair<double, double>> valueRange;
    };

    explicit TwoLineChart(Params params, QWidget *parent = nullptr);

    QLineSeries *firstSeries() const { return m_first; }
    QLineSeries *secondSeries() const { return m_second; }
    const Params &params() const { return m_params; }

private:
    Params m_params;
    QLineSeries *m_first = nullptr;
    QLineSeries *m_second = nullptr;
};
