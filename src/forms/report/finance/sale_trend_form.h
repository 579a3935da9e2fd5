#pragma once

#include "entity/home/sale_trend_entity.h"
#include "forms/list_form_base.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <optional>

class DateSelector;
class QChartView;
class QLabel;
class QLineSeries;
class SuperRichText;
class TextTabBar;

// Sales and money received day by day or month by month: the two sums of the whole period, both
// as lines of a chart, and the grid of the pages loaded with their totals. A row opens the bills
// of its day or month. The period stays empty until the first lines fill it, so that the server
// chooses the first span.
class SaleTrendForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 310;
    static constexpr int kPageSize = 20;
    static constexpr int kChartHeight = 200;
    static constexpr int kAnimationMs = 150;
    static constexpr int kLineWidth = 2;
    static constexpr QRgb kAmber = 0xFFFFC107;
    static constexpr QRgb kBorderColor = 0xFFDDDDDD;
    static inline const QString kGridKey = QStringLiteral("sale_trend_form");

    SaleTrendForm();
    ~SaleTrendForm() override;

    // The period a line's date stands for, from its first moment to its last: a day ("yyyy-MM-dd")
    // in the day dimension, a month ("yyyy-MM") in the month dimension; none when unreadable.
    static std::optional<std::pair<QDateTime, QDateTime>> lineSpan(const QString &date, const QString &dateType);
    // The bottom label of a line's date: "MM-dd" by day, "yyyy-MM" by month; the text itself when
    // it cannot be read.
    static QString axisLabel(const QString &date, const QString &dateType);

    // "day" or "month".
    const QString &dateType() const { return m_dateType; }
    // The period's lines, oldest first.
    const QList<SaleTrendData> &lines() const { return m_lines; }
    double saleSum() const { return m_saleSum; }
    double cashSum() const { return m_cashSum; }
    const QList<QPointF> &salePoints() const { return m_salePoints; }
    const QList<QPointF> &cashPoints() const { return m_cashPoints; }
    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }

    TextTabBar *dimensionTabs() const { return m_tabs; }
    // None while the last answer had no lines.
    QWidget *periodRow() const { return m_periodRow; }
    DateSelector *startSelector() const { return m_startSelector; }
    DateSelector *endSelector() const { return m_endSelector; }
    SuperRichText *saleText() const { return m_saleText; }
    SuperRichText *cashText() const { return m_cashText; }
    // The rounded box; it holds the chart while there are points.
    QWidget *chartBox() const { return m_chartBox; }
    QChartView *chart() const { return m_chartView; }
    // The shown lines of sales and receipts (none without a chart).
    QLineSeries *saleSeries() const { return m_saleSeries; }
    QLineSeries *cashSeries() const { return m_cashSeries; }

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    QCoro::Task<void> openRow(DataRowPtr row);
    void chooseDimension(int index);
    void chooseStart(const QDateTime &day);
    void chooseEnd(const QDateTime &day);
    // Fills an empty end of the period from the oldest (start) and newest (end) stored lines.
    void fillPeriod();
    void redraw();
    QWidget *buildPeriodRow();
    QWidget *buildChart();

    QString m_dateType = QStringLiteral("day");
    double m_saleSum = 0;
    double m_cashSum = 0;
    QList<QPointF> m_salePoints;
    QList<QPointF> m_cashPoints;
    QList<SaleTrendData> m_lines;
    // Every line of the period as the server listed them, newest first: the grid's pages.
    QList<SaleTrendData> m_periodLines;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;

    TextTabBar *m_tabs = nullptr;
    QWidget *m_periodSlot = nullptr;
    QWidget *m_periodRow = nullptr;
    DateSelector *m_startSelector = nullptr;
    DateSelector *m_endSelector = nullptr;
    SuperRichText *m_saleText = nullptr;
    SuperRichText *m_cashText = nullptr;
    QWidget *m_chartBox = nullptr;
    QChartView *m_chartView = nullptr;
    QLineSeries *m_saleSeries = nullptr;
    QLineSeries *m_cashSeries = nullptr;
};
