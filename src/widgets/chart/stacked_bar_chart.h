#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QList>
#include <QRgb>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QChart;
class QChartView;
class QLabel;
class QStackedBarSeries;

// Bars of stacked segments, one bar per group from left to right, without labels or grid lines;
// a touch on a bar shows its tooltip, white text on translucent black, over the chart.
class StackedBarChart : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        // One colour per segment, bottom to top.
        QList<QColor> colours;
        int height = 150;
        QColor bottomBorder = QColor::fromRgba(0xFF353535);
        QColor leftBorder = QColor::fromRgba(0xFFBBBBBB);
        QRgb tooltipBackground = 0xAA000000;
        int animationMs = 150;
        // The lines of a group's tooltip; none shows no tooltip.
        std::function<QString(int group)> tooltip;
        // Every bar's tooltip stands over it all the time, in tipStyle on no background and at
        // most tipMaxWidth wide, instead of showing on a touch.
        bool tipsAlwaysShown = false;
        TextStyle tipStyle{10};
        int tipMaxWidth = 120;
        // Bars of this many pixels; none: the chart's own share of each group's room.
        std::optional<int> barWidth;
        // A press released on a bar.
        std::function<void(int group)> onBarReleased;
        // The label under each group; none shows no labels along the bottom.
        std::function<QString(int group)> groupLabel;
        // The value axis's own number labels at the left.
        bool valueLabels = false;
        double axisTextSize = 12;
        std::optional<QColor> axisTextColor; // none: the theme's text colour
        // Changes move at an even pace rather than slowing down at the end.
        bool linearAnimation = false;
    };

    explicit StackedBarChart(Params params, QWidget *parent = nullptr);

    // groups[i] holds the segment heights of bar i, bottom to top (a negative one draws as 0);
    // top is the value at the chart's top edge (at most 0: 1).
    void setGroups(const QList<QList<double>> &groups, double top);

    // The segment heights of a bar as drawn; empty outside the bars.
    QList<double> segments(int group) const;
    int groupCount() const { return m_groups; }
    // The labels shown under the groups (empty without groupLabel).
    const QStringList &groupLabels() const { return m_labels; }
    double top() const { return m_top; }
    // Where bar group's middle stands in this widget (to touch it).
    QPoint barCentre(int group) const;
    // The bar under point (in this widget); -1 when none.
    int groupAt(const QPoint &point) const;

    QChartView *view() const { return m_view; }
    QStackedBarSeries *series() const { return m_series; }
    // The tooltip shown now (hidden when none).
    QLabel *tooltip() const { return m_tip; }
    // The tips always shown over the bars, by group.
    const QList<QLabel *> &fixedTips() const { return m_fixedTips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTip(int group);
    // Puts the fixed tips at their bars and sizes the bars, after the plot moved.
    void placeBarParts();

    Params m_params;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QStackedBarSeries *m_series = nullptr;
    QLabel *m_tip = nullptr;
    QList<QLabel *> m_fixedTips;
    int m_groups = 0;
    double m_top = 1;
    QStringList m_labels;
};
