#include "pages/bill/info/bill_expense_info.h"

BillExpenseInfo::BillExpenseInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted, BillSaved onSaved,
                                 QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}
