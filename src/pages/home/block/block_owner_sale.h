#pragma once

#include "entity/report/performance_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QDateTime>
#include <QList>

class ExIconButton;
class OwnerSaleRow;
class QLabel;
class QVBoxLayout;
class TextTabBar;

// Sales per staff member over a chosen period.
class BlockOwnerSale : public HomeBlockState
{
    Q_OBJECT
public:
    // The tabs, in their order; today is chosen at first.
    enum Period { ThisYear, ThisQuarter, ThisMonth, Today };

    explicit BlockOwnerSale(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    // The bounds of a tab's period around now.
    static std::pair<QDateTime, QDateTime> periodOf(Period period);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    double total() const { return m_total; }
    const QList<PerformanceData> &rows() const { return m_rows; }
    TextTabBar *tabs() const { return m_tabs; }
    QLabel *totalLabel() const { return m_totalText; }
    QList<OwnerSaleRow *> rowWidgets() const;
    ExIconButton *moreButton() const { return m_more; }

private:
    void choose(int index);
    void redraw();

    QDateTime m_start;
    QDateTime m_end;
    double m_total = 0;
    QList<PerformanceData> m_rows;

    TextTabBar *m_tabs = nullptr;
    QLabel *m_totalText = nullptr;
    QWidget *m_rowBox = nullptr;
    QVBoxLayout *m_rowColumn = nullptr;
    ExIconButton *m_more = nullptr;
};
