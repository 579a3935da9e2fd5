#include "pages/bill/info/bill_receipt_info.h"

BillReceiptInfo::BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BM &bm, BillDeleted onDeleted,
                                 BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)),
      m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}
