#pragma once

#include "entity/home/my_performance_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

class ClickArea;
class ExIconButton;
class StackedBarChart;
class SuperRichText;
class TextTabBar;

// The user's own sales by month or quarter.
class BlockMyPerformance : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kChartHeight = 100;
    // The most bars the chart draws.
    static constexpr int kMaxBars = 13;

    // The tabs, in their order: this month, this quarter.
    enum Kind { Month, Quarter };

    explicit BlockMyPerformance(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    // A bar's place on the time axis from its entry's date: the month (1 to 12) or the quarter
    // (1 to 4); none when the date is empty or does not read.
    static std::optional<int> barPlace(const QString &date, Kind kind);
    // The label under a bar at that place: "3月" or "Q2".
    static QString placeLabel(int place, Kind kind);

    Kind kind() const { return m_kind; }
    bool listShown() const { return m_getList; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    const std::optional<MyPerformanceData> &data() const { return m_data; }
    // The bars drawn: their values and labels, in the list's order.
    const QList<double> &barValues() const { return m_bars; }
    const QStringList &barLabels() const { return m_labels; }
    double barMax() const { return m_max; }
    double barMin() const { return m_min; }

    TextTabBar *tabs() const { return m_tabs; }
    StackedBarChart *chart() const { return m_chart; }
    ExIconButton *trendButton() const { return m_trend; }
    SuperRichText *sumText() const { return m_sum; }
    ClickArea *sumArea() const { return m_sumArea; }

    // A bar's tap: the month of its entry, the user's own performance in it (the block itself is
    // not reloaded).
    QCoro::Task<void> openBar(int group);

private:
    void choose(int index);
    void redraw();
    QCoro::Task<void> openOwnPerformance();

    Kind m_kind = Month;
    bool m_getList = false;
    QDateTime m_start;
    QDateTime m_end;
    std::optional<MyPerformanceData> m_data;
    bool m_answered = false;
    QList<double> m_bars;
    QStringList m_labels;
    double m_max = 0;
    double m_min = 0;

    TextTabBar *m_tabs = nullptr;
    QWidget *m_body = nullptr;
    StackedBarChart *m_chart = nullptr;
    ExIconButton *m_trend = nullptr;
    SuperRichText *m_sum = nullptr;
    ClickArea *m_sumArea = nullptr;
};
