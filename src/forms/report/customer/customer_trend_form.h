#pragma once

#include "entity/base/customer_level_count_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "forms/list_form_base.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class DoughnutChart;
class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class QVBoxLayout;
class TextTabBar;

// How many customers were new, new and trading, trading and lazy in each month or quarter the
// server covers, as bars and as a grid, and beside them the customers per level as lines and a
// doughnut. No filter: the only choice is the period kind.
class CustomerTrendForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerTrendForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 311;
    static constexpr int kPageSize = 40;
    static constexpr int kChartHeight = 140;
    static constexpr int kDoughnutSize = 200;
    static constexpr int kBarWidth = 10;
    static constexpr int kBarGap = 2;
    static constexpr int kAnimationMs = 150;
    static constexpr QRgb kBorderColor = 0xFFBBBBBB;
    static constexpr QRgb kTooltipColor = 0xAA000000;
    static inline const QString kGridKey = QStringLiteral("customer_trend_form");
    // New, new and trading, trading; the lazy ones take the primary colour.
    static constexpr std::array<QRgb, 3> kSeriesColours{0xFF3BD26B, 0xFFEEA300, 0xFFFB7135};

    CustomerTrendForm();
    ~CustomerTrendForm() override;

    // The level with the largest count, the first of equal ones; none when no count is above 0.
    static std::optional<int> highlightedLevel(const QList<CustomerLevelCountData> &levels);
    // count ÷ allCount × 100 in the firm's amount decimals and "%"; "%" alone when not finite.
    static QString shareText(double count, double allCount);
    // The colour of series 0 (new) to 3 (lazy).
    static QColor seriesColour(int series);

    // "month" or "quarter".
    const QString &dateType() const { return m_dateType; }
    const QList<CustomerTrendData> &trendList() const { return m_trendList; }
    const QList<CustomerLevelCountData> &levelList() const { return m_levelList; }
    std::optional<int> highlighted() const { return m_highlighted; }
    // Whether the level answer came.
    bool levelsLoaded() const { return m_levelsLoaded; }

    TextTabBar *periodTabs() const { return m_tabs; }
    // None while the trend list is empty.
    QChartView *barChart() const { return m_barView; }
    QBarSeries *barSeries() const { return m_bars; }
    // The four lines of the tooltip of a group; empty for an index out of the list.
    QStringList tooltipLines(int index) const;
    // The tooltip shown now (hidden when none).
    QLabel *tooltip() const { return m_tooltip; }
    // None while the trend list is empty.
    QWidget *levelColumn() const { return m_levelColumn; }
    // None without a highlighted level.
    DoughnutChart *doughnut() const { return m_doughnut; }

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<void> loadLevels();
    QCoro::Task<FormGridPage> loadPage(int page);
    void choosePeriod(int index);
    void redraw();
    QWidget *buildBarChart();
    QWidget *buildLegend();
    QWidget *buildLevelColumn();
    DoughnutChart *buildDoughnut();
    void showTooltip(bool on, int index);

    QString m_dateType = QStringLiteral("month");
    QList<CustomerTrendData> m_trendList;
    QList<CustomerLevelCountData> m_levelList;
    std::optional<int> m_highlighted;
    bool m_levelsLoaded = false;

    TextTabBar *m_tabs = nullptr;
    QWidget *m_chartRow = nullptr;
    QVBoxLayout *m_chartColumn = nullptr;
    QWidget *m_chartHolder = nullptr;
    QChartView *m_barView = nullptr;
    QBarSeries *m_bars = nullptr;
    QLabel *m_tooltip = nullptr;
    int m_tooltipIndex = -1;
    QWidget *m_levelColumn = nullptr;
    DoughnutChart *m_doughnut = nullptr;
};
