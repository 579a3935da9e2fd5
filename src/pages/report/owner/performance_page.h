#pragma once

#include "entity/report/performance_entity.h"
#include "util/enums.h"
#include "widgets/date/date_scope.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>

#include <optional>

class DateScopePageSelector;
class DoughnutChart;
class ExIconButton;
class PageController;
class QLabel;
class PeriodPagesView;
class QVBoxLayout;

// The phone layout's staff ranking for a period by one of five metrics: how many were counted
// and the metric's sum, a ring of each member's share and one card per member, which opens that
// member's performance. Every metric choice turns the order round. Read only.
class PerformancePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PerformancePage";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 309;
    static constexpr int kChartSize = 100;
    static constexpr qint64 kFirstSpanSeconds = 2'592'000; // the first load covers 30 days
    static constexpr int kFirstPageCount = 6;

    PerformancePage();
    ~PerformancePage() override;

    int metricIndex() const { return m_metric; }
    bool ascending() const { return m_asc; }
    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }
    TimeScopeType periodType() const { return m_type; }
    const QList<PerformanceData> &rows() const { return m_rows; }
    double sum() const { return m_sum; }
    bool loading() const { return m_loading; }
    DateScopePageSelector *periodBar() const { return m_period; }
    ExIconButton *metricButton() const { return m_metricButton; }
    DoughnutChart *chart() const { return m_chart; }

    // Loads the ranking of the chosen metric (sortIndex, when given, becomes it), direction and
    // period. One load at a time: a load asked meanwhile runs when it has ended, and the answer it
    // overtook is not shown.
    QCoro::Task<void> loadRanking(std::optional<int> sortIndex = std::nullopt);
    // The metric sheet under the header bar; a pick turns the order round and loads.
    QCoro::Task<void> chooseMetric();
    // Opens the member's performance for the current period.
    void openMember(int index);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    void onPeriod(const DateScopeList &list, int index, TimeScopeType type);
    void redraw();
    void rebuildPages();
    QWidget *buildCard(int index) const;
    QWidget *buildMetricLabel() const;
    // The row's figure under the chosen metric as shown on its card.
    QString metricText(const PerformanceData &row) const;
    bool masksMetric() const;

    int m_metric = 0;
    bool m_asc = false;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    TimeScopeType m_type = TimeScopeType::scope;
    int m_pageIndex = 0;
    DateScopeList m_pages;
    QList<PerformanceData> m_rows;
    double m_sum = 0.0;
    bool m_loading = false;
    bool m_loadWanted = false;

    PageController *m_controller = nullptr;
    // Parts of the body, made anew with it.
    QWidget *m_headerBar = nullptr;
    ExIconButton *m_metricButton = nullptr;
    DateScopePageSelector *m_period = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_sumCaption = nullptr;
    QLabel *m_sumText = nullptr;
    DoughnutChart *m_chart = nullptr;
    PeriodPagesView *m_pagesView = nullptr;
};
