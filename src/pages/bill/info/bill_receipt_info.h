#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QWidget>

class BillBodyProvider;
class BillHeadProvider;

// Payments (13) and receipts (14).
class BillReceiptInfo : public QWidget
{
    Q_OBJECT
public:
    BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {},
                    BillSaved onSaved = {}, QWidget *parent = nullptr);

private:
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};
