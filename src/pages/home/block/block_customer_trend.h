#pragma once

#include "entity/report/customer_trend_entity.h"
#include "pages/home/block/home_block_state.h"
#include "widgets/chart/stacked_bar_chart.h"

#include <QList>
#include <QPointer>
#include <QString>

class SuperRichText;
class TextTabBar;
namespace BlockParts {
class BlockCard;
}

// New, active and dormant customers per month or quarter.
class BlockCustomerTrend : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerTrend(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<CustomerTrendData> &rows() const { return m_rows; }
    const CustomerTrendData &shownRow() const { return m_shown; }
    const QString &dateType() const { return m_dateType; }
    double top() const { return m_top; }

    SuperRichText *header() const { return m_header; }
    TextTabBar *tabs() const { return m_tabs; }
    BlockParts::BlockCard *card() const { return m_card; }
    // The four figures of the shown row, in the order new, active new, active old, dormant.
    QList<SuperRichText *> figures() const;
    // The chart; none while no rows are loaded.
    StackedBarChart *chart() const { return m_chart; }

    // The label under a row's bar: the month number for months, the date itself for quarters.
    static QString barLabel(const QString &date, const QString &dateType);
    // A row's tooltip.
    static QString tooltipText(const CustomerTrendData &row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changeTab(int index);
    void build();
    static void openReport();

    QList<CustomerTrendData> m_rows;
    CustomerTrendData m_shown;
    double m_top = 1;
    QString m_dateType = QStringLiteral("month");
    SuperRichText *m_header = nullptr;
    TextTabBar *m_tabs = nullptr;
    BlockParts::BlockCard *m_card = nullptr;
    QPointer<StackedBarChart> m_chart;
};
