#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QWidget>

class BillBodyProvider;

// Expenses (15) and incomes (16).
class BillExpenseInfo : public QWidget
{
    Q_OBJECT
public:
    BillExpenseInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {}, BillSaved onSaved = {},
                    QWidget *parent = nullptr);

private:
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};
