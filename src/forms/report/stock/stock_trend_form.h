#pragma once

#include "entity/report/stock_trend_entity.h"
#include "forms/list_form_base.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <optional>

class ExCheckBox;
class MenuButton;
class QChartView;
class QtyEditor;
class SelectStockMenu;

// Each goods' stock projected over the coming days from its current stock, its average daily sale
// and the open orders due on each day, with a chart of the selected goods against zero stock or
// one of its limits. The records of each loaded page are kept, so that a change of the number of
// days projects the shown rows again without asking the server.
class StockTrendForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTrendForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 420;
    static constexpr int kPageSize = 30;
    static constexpr int kChartHeight = 200;
    static constexpr int kMinDays = 10;
    static constexpr int kMaxDays = 40;
    static constexpr int kDefaultDays = 20;
    static constexpr QRgb kAboveColor = 0xFF59B21E;
    static constexpr QRgb kBelowColor = 0xFFFB7135;
    static inline const QString kGridKey = QStringLiteral("stock_trend_form");
    static inline const QString kDaysKey = QStringLiteral("futureDays");

    // The line the chart shades against.
    enum class Reference
    {
        zero = 0,
        lower = 1,
        upper = 2
    };

    StockTrendForm();
    ~StockTrendForm() override;

    // One grid row of a record: its figures and "date_0" … "date_" + (days − 1), the projected stock
    // of each day from now. A day takes the first order entry whose date, written in dateFormat,
    // matches; nothing is rounded.
    static QVariantMap buildRowData(const StockTrendData &record, int days, const QDateTime &now,
                                    const QString &dateFormat, std::optional<double> avgSale = std::nullopt);
    // The day number of a day column's field ("date_5" gives 5); none for another field.
    static std::optional<int> dayOf(const QString &field);

    int days() const { return m_days; }
    Reference reference() const { return m_reference; }
    bool onlyOrder() const { return m_onlyOrder; }
    qint64 whseId() const { return m_whseId; }
    const QList<QPointF> &chartPoints() const { return m_points; }
    double chartLow() const { return m_low; }
    double chartHigh() const { return m_high; }
    const DataRowPtr &chartRow() const { return m_chartRow; }
    // The shown chart; none without points.
    QChartView *chart() const { return m_chartView; }
    QtyEditor *dayEditor() const { return m_dayEditor; }
    MenuButton *referenceMenu() const { return m_referenceMenu; }

    // The toolbar's day count buttons.
    void lessDays();
    void moreDays();

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> sortAscending);
    DataColumnPtr dayColumn(int day, bool appended) const;
    const StockTrendData *recordOf(const DataRowPtr &row) const;
    QList<QWidget *> rowMenu(const DataRowPtr &row);
    void onDoubleTap(const DataRowPtr &row, const DataColumnPtr &column);
    QCoro::Task<void> editAverage(DataRowPtr row);
    void stockDetail(const DataRowPtr &row);
    void goodsDetail(const DataRowPtr &row);
    void goOrderBill(const QString &field, const DataRowPtr &row);
    void refilter();
    // Rebuilds the rows from page 1 after a change of the day count.
    QCoro::Task<void> reprojectFromTop();
    void chooseRow(const DataRowPtr &row);
    void refreshTrendLine();
    void redraw();
    QChartView *buildChart();

    int m_days = kDefaultDays;
    Reference m_reference = Reference::zero;
    bool m_onlyOrder = true;
    qint64 m_whseId = 0;
    bool m_fetchDue = true;
    // The records of each loaded page, by page number, and the sort they were asked with.
    QMap<int, QList<StockTrendData>> m_pages;
    std::optional<QString> m_keptSortField;
    std::optional<bool> m_keptSortAscending;

    DataRowPtr m_chartRow;
    QList<QPointF> m_points;
    double m_low = 0;
    double m_high = 0;
    double m_lowerLimit = 0;
    double m_upperLimit = 0;

    MenuButton *m_referenceMenu = nullptr;
    ExCheckBox *m_onlyOrderBox = nullptr;
    SelectStockMenu *m_whseMenu = nullptr;
    QtyEditor *m_dayEditor = nullptr;
    QWidget *m_chartBox = nullptr;
    QChartView *m_chartView = nullptr;
};
