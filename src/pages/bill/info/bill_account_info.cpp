#include "pages/bill/info/bill_account_info.h"

BillAccountInfo::BillAccountInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted, BillSaved onSaved,
                                 QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}
