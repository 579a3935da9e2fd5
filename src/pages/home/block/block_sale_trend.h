#pragma once

#include "entity/home/sale_trend_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <optional>
#include <utility>

class ClickArea;
class QLabel;
class TextTabBar;
class TwoLineChart;

// Sales and receipts by day or month as two lines.
class BlockSaleTrend : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kChartHeight = 200;

    explicit BlockSaleTrend(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
    // Loads the rows of the period kind ("day" or "month") and redraws.
    QCoro::Task<void> loadSaleData(QString kind);

    // The value axis's bounds from rows as the trend draws them: the largest and smallest of the
    // sales and receipts (starting from 1 and 0), grown by a fifth and cut to whole tens.
    static std::pair<double, double> bounds(const QList<SaleTrendData> &rows);
    // The bottom label of a row: its day of month ("day") or month number ("month"); empty when
    // its date is empty or does not read.
    static QString pointLabel(const SaleTrendData &row, const QString &kind);

    QString kind() const { return m_kind; }
    int rowCount() const { return m_kind == QStringLiteral("day") ? 30 : 12; }
    std::optional<double> upperBound() const { return m_upper; }
    std::optional<double> lowerBound() const { return m_lower; }
    double saleSum() const { return m_saleSum; }
    double cashSum() const { return m_cashSum; }
    const QList<QPointF> &salePoints() const { return m_salePoints; }
    const QList<QPointF> &cashPoints() const { return m_cashPoints; }
    // The bottom labels, oldest first; none until rows are loaded.
    QStringList bottomLabels() const;
    // The value axis drawn for rows: their bounds, or, when the lines would not fit between them,
    // from the lower bound up to the largest value shown, at least one unit high.
    static std::pair<double, double> axisRange(const QList<SaleTrendData> &rows);
    // The axis drawn now: -1 to 1 until rows are loaded.
    std::pair<double, double> axisRange() const;

    TextTabBar *tabs() const { return m_tabs; }
    ClickArea *chartArea() const { return m_chartArea; }
    TwoLineChart *chart() const { return m_chart; }
    QLabel *saleLabel() const { return m_saleText; }
    QLabel *cashLabel() const { return m_cashText; }

private:
    void redraw();

    QString m_kind = QStringLiteral("day");
    QList<SaleTrendData> m_rows;
    std::optional<double> m_upper;
    std::optional<double> m_lower;
    double m_saleSum = 0;
    double m_cashSum = 0;
    QList<QPointF> m_salePoints;
    QList<QPointF> m_cashPoints;

    TextTabBar *m_tabs = nullptr;
    QLabel *m_saleText = nullptr;
    QLabel *m_cashText = nullptr;
    ClickArea *m_chartArea = nullptr;
    TwoLineChart *m_chart = nullptr;
};
