#pragma once

#include "entity/report/performance_entity.h"
#include "widgets/editor/click_item.h"

#include <QDateTime>
#include <QString>

class DoughnutChart;
class QLabel;
class TotalText;

// One staff member's row of the staff-sales block: the name, the sales amount as a total and a
// ring of the member's share of the block total (the sum of every member's sales). A tap opens
// the member's performance for the block's period.
class OwnerSaleRow : public ClickArea
{
    Q_OBJECT
public:
    struct Params
    {
        PerformanceData member;
        double blockTotal = 0;
        QDateTime start;
        QDateTime end;
        int index = 0; // the row's place, which picks its ring colour
    };

    static constexpr int kRingSize = 46;

    explicit OwnerSaleRow(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    QLabel *nameLabel() const { return m_name; }
    TotalText *amountText() const { return m_amount; }
    DoughnutChart *ring() const { return m_ring; }
    // The text in the ring's centre.
    QString shareText() const;

    // The member's part of the block total; 0 when the total is 0.
    static double share(double amount, double total);
    // The share in hundredths, rounded to the firm's total decimals, with "%"; "0%" for a total of 0.
    static QString percentText(double amount, double total);

private:
    Params m_params;
    QLabel *m_name = nullptr;
    TotalText *m_amount = nullptr;
    DoughnutChart *m_ring = nullptr;
    QLabel *m_centre = nullptr;
};
