#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class BillBodyProvider;
class QVBoxLayout;
class TotalRoundWidget;
class TotalText;

// What a phone sales or purchase bill amounts to: goods total, whole-bill discount, fees and
// incomes, and the deal amount, with the controls that change them. Reads every figure from the
// bill at each redraw (on the body notifier) and tells that notifier after every change it makes.
class NormalMoney : public QWidget
{
    Q_OBJECT
public:
    NormalMoney(BM &bm, BillBodyProvider &body, QWidget *parent = nullptr);

    void redraw();
    // "打折优惠": the rights check, the discount dialog, and its answer applied to the bill.
    QCoro::Task<void> editDiscount();
    // "费用收支": the fee and income lines page; its confirmation recomputes the bill.
    QCoro::Task<void> editExpenses();

    // None when not shown.
    TotalText *goodsTotal() const { return m_goodsTotal; }
    QWidget *discountLine() const { return m_discountLine; }
    QWidget *expensesLine() const { return m_expensesLine; }
    TotalText *dealTotal() const { return m_dealTotal; }
    TotalRoundWidget *roundWidget() const { return m_round; }

private:
    QWidget *buildCard(bool discount, bool expenses);
    void changed();

    BM &m_bm;
    BillBodyProvider &m_body;
    QVBoxLayout *m_column = nullptr;
    TotalText *m_goodsTotal = nullptr;
    QWidget *m_discountLine = nullptr;
    QWidget *m_expensesLine = nullptr;
    TotalText *m_dealTotal = nullptr;
    TotalRoundWidget *m_round = nullptr;
    bool m_busy = false;
};
