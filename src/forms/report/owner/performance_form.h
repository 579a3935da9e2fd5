#pragma once

#include "entity/report/performance_entity.h"
#include "forms/list_form_base.h"
#include "pages/report/owner/performance_metrics.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class DateScopeCombo;
class DoughnutChart;
class ExIconButton;
class QLabel;
class SuperRichText;
class WrapLayout;

// Each staff member's sales, returns and profit for a period (all time at opening), ranked by
// one chosen measure, with the staff count, the measure's sum and each one's share of it as a
// doughnut and a legend. A double click opens the staff member's detail for the same period.
class PerformanceForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PerformanceForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 309;
    static constexpr int kPageSize = 50;
    static constexpr int kSortButtonWidth = 120;
    static constexpr int kSheetGap = 16;
    static constexpr int kSheetItemHeight = PerformanceMetrics::kSheetItemHeight;
    static constexpr int kPeriodCount = 15;
    static constexpr int kDoughnutSize = 100;
    static constexpr int kLegendItemWidth = 140;
    static constexpr int kLegendItemHeight = 20;
    static inline const QString kGridKey = QStringLiteral("performance_form");

    using SortEntry = PerformanceMetric;

    PerformanceForm();
    ~PerformanceForm() override;

    // The five measures, translated, in their order.
    static const QList<SortEntry> &sortTable();
    // A row's share of the sum, 1 when the sum is 0.
    static double share(double value, double sum);
    // The legend's share text: share × 100 in the firm's amount decimals and "%"; "0%" when the sum is 0.
    static QString shareText(double value, double sum);

    int sortIndex() const { return m_sortIndex; }
    bool ascending() const { return m_asc; }
    double sum() const { return m_sum; }
    const QList<PerformanceData> &rows() const { return m_rows; }
    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }

    ExIconButton *sortButton() const { return m_sortButton; }
    DateScopeCombo *periodCombo() const { return m_period; }
    SuperRichText *countText() const { return m_count; }
    SuperRichText *sumText() const { return m_sumText; }
    DoughnutChart *doughnut() const { return m_doughnut; }
    // One item per row, in row order.
    QList<QWidget *> legendItems() const;

    // Opens the sort sheet; a choice becomes the chosen measure, flips the direction and reloads.
    QCoro::Task<void> openSortSheet();
    // The value of the chosen measure of a record.
    double measureOf(const PerformanceData &row) const;

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<FormGridPage> loadPage(int page);
    QCoro::Task<void> openRow(DataRowPtr row);
    QWidget *buildSortButtonLabel() const;
    void choosePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void redraw();

    int m_sortIndex = 0;
    bool m_asc = false;
    double m_sum = 0;
    QList<PerformanceData> m_rows;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;

    ExIconButton *m_sortButton = nullptr;
    DateScopeCombo *m_period = nullptr;
    SuperRichText *m_count = nullptr;
    SuperRichText *m_sumText = nullptr;
    DoughnutChart *m_doughnut = nullptr;
    QWidget *m_legend = nullptr;
    WrapLayout *m_legendLayout = nullptr;
};
