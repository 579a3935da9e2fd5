#include "pages/bill/info/bill_cash_list.h"

#include "pages/bill/info/bill_normal_parts.h"
#include "util/translate.h"

BillCashList::BillCashList(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingPartCard(this, QStringLiteral("billCashList"), tt(QStringLiteral("结算账户")));
}
