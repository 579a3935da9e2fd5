#pragma once

#include <QWidget>

class BM;
class BillBodyProvider;

// What a phone sales or purchase bill amounts to: goods total, whole-bill discount, fees and
// incomes, and the deal amount, with the controls that change them.
class NormalMoney : public QWidget
{
    Q_OBJECT
public:
    NormalMoney(BM &bm, BillBodyProvider &body, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillBodyProvider &m_body;
};
