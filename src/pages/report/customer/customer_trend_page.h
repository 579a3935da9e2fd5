#pragma once

#include "entity/base/customer_level_count_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class DoughnutChart;
class ExButton;
class MousePanScrollView;
class QLabel;
class StackedBarChart;
class TextTabBar;

// The firm's customers on the phone: how many there are, how they spread over the price levels
// (a ring), and how many were new, active and dormant per month or quarter (stacked bars and a
// table whose counts open the customers behind them).
class CustomerTrendPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerTrendPage";
    using Args = NoRouteArgs;

    static constexpr QRgb kNewColour = 0xFF3BD26B;
    static constexpr QRgb kActiveColour = 0xFFFB7135;
    static constexpr int kRingSize = 110; // hole radius 45 and a ring 10 wide
    static constexpr int kRingGap = 3;

    explicit CustomerTrendPage(const Args &args = {});
    ~CustomerTrendPage() override;

    // The first level with the largest count above running; running when none is larger.
    static int largestLevel(const QList<CustomerLevelCountData> &levels, int running);
    // count ÷ allCount × 100 in the firm's amount decimals; 0 when there are no customers.
    static QString shareText(double count, double allCount);

    // "month" or "quarter".
    const QString &dateType() const { return m_dateType; }
    const QList<CustomerTrendData> &trendList() const { return m_trend; }
    const CustomerTrendData &current() const { return m_current; }
    const QList<CustomerLevelCountData> &levels() const { return m_levels; }
    int largest() const { return m_largest; }
    bool busy() const { return m_running > 0; }

    QCoro::Task<void> loadData();
    void changeTab(int index);
    // Opens the customers behind a count of the table: type "new", "active" or "lazy".
    void openCount(const CustomerTrendData &row, const QString &type);

    // The parts as shown now (for tests).
    TextTabBar *tabs() const { return m_tabs; }
    QLabel *totalLabel() const { return m_total; }
    DoughnutChart *ring() const { return m_ring; }
    StackedBarChart *bars() const { return m_bars; }
    // The table's counts, newest period first, each row new, active, dormant.
    QList<ExButton *> countButtons() const { return m_counts; }
    // The tooltip lines of bar i.
    QString tooltipText(int index) const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void redraw();
    QWidget *buildHead();
    QWidget *buildLevelCard();
    QWidget *buildTrendCard();
    QWidget *buildTable();

    QString m_dateType = QStringLiteral("month");
    QList<CustomerTrendData> m_trend;
    QList<CustomerTrendData> m_reversed;
    CustomerTrendData m_current;
    std::optional<double> m_top;
    QList<CustomerLevelCountData> m_levels;
    int m_largest = 0;
    // An answer for a tab no longer chosen is dropped: each load takes a new number.
    int m_generation = 0;
    int m_running = 0;

    QPointer<QWidget> m_frame;
    MousePanScrollView *m_body = nullptr;
    TextTabBar *m_tabs = nullptr;
    QLabel *m_total = nullptr;
    DoughnutChart *m_ring = nullptr;
    StackedBarChart *m_bars = nullptr;
    QList<ExButton *> m_counts;
};
