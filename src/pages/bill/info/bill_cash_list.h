#pragma once

#include <QWidget>

class BM;

// The money received or paid through each account, with the write-off.
class BillCashList : public QWidget
{
    Q_OBJECT
public:
    explicit BillCashList(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};
