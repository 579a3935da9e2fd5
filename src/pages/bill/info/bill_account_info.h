#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QWidget>

class BillBodyProvider;

// Account changes (17) and transfers (18).
class BillAccountInfo : public QWidget
{
    Q_OBJECT
public:
    BillAccountInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {}, BillSaved onSaved = {},
                    QWidget *parent = nullptr);

private:
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};
