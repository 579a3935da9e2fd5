#pragma once

#include "entity/home/sale_trend_entity.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "widgets/list/paged_load.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class ListFooter;
class MousePanScrollView;
class QLabel;
class QVBoxLayout;
class TextTabBar;
class TwoLineChart;

// Sales and money received per day or per month: the running totals of everything loaded, a
// chart of both and a list that loads further pages when scrolled to its end. Each amount opens
// the bills behind it.
class SaleTrendPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendPage";
    using Args = NoRouteArgs;
    static constexpr int kDayPageSize = 30;
    static constexpr int kMonthPageSize = 12;
    static constexpr int kChartHeight = 200;
    static constexpr int kAnimationMs = 150;

    SaleTrendPage();
    ~SaleTrendPage() override;

    // Loads the next page of dateType ("day" or "month"), or with reBuild starts again from page 1.
    // One load runs at a time; a reload asked for meanwhile runs when it ends, and the running
    // answer is then dropped, so that the rows always belong to the tab shown.
    QCoro::Task<void> loadSaleData(QString dateType, bool reBuild = true);

    // The detail a row's amount opens: its day, or its month from the first to the last day; none
    // when the row's date cannot be read.
    static std::optional<SaleTrendDetailPage::Args> detailArgs(const QString &date, const QString &dateType,
                                                               const QString &kind);
    // The chart's bottom label of a row's date: "MM-dd" by day, "yy-MM" by month; the text itself
    // when it cannot be read.
    static QString axisLabel(const QString &date, const QString &dateType);

    const QString &dateType() const { return m_dateType; }
    const PagedLoad &paging() const { return m_paging; }
    // All rows loaded, in the order received (latest first).
    const QList<SaleTrendData> &rows() const { return m_rows; }
    double saleTotal() const { return m_saleTotal; }
    double cashTotal() const { return m_cashTotal; }
    const QList<QPointF> &salePoints() const { return m_salePoints; }
    const QList<QPointF> &cashPoints() const { return m_cashPoints; }

    TextTabBar *tabBar() const { return m_tabs; }
    MousePanScrollView *list() const { return m_scroll; }
    ListFooter *footer() const { return m_footer; }
    QWidget *chartArea() const { return m_chartArea; }
    // None while there is no sales point.
    TwoLineChart *chart() const { return m_chart; }
    QLabel *saleTotalText() const { return m_saleText; }
    QLabel *cashTotalText() const { return m_cashText; }
    // The list entries shown now, in order.
    QList<QWidget *> entries() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void listenScroll();
    void onTabChanged(int index);
    void goDetail(int index, const QString &kind);
    void rebuildPoints();
    void redraw();
    void redrawChart();
    void redrawList();
    void redrawFooter();
    QWidget *buildEntry(int index);

    QString m_dateType = QStringLiteral("day");
    // The date type of the reload waiting for the running load.
    QString m_wantedType;
    PagedLoad m_paging{kDayPageSize};
    QList<SaleTrendData> m_rows;
    double m_saleTotal = 0;
    double m_cashTotal = 0;
    QList<QPointF> m_salePoints;
    QList<QPointF> m_cashPoints;

    QPointer<QWidget> m_frame;
    TextTabBar *m_tabs = nullptr;
    QLabel *m_saleText = nullptr;
    QLabel *m_cashText = nullptr;
    QWidget *m_chartArea = nullptr;
    TwoLineChart *m_chart = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    ListFooter *m_footer = nullptr;
};
