#include "pages/bill/info/normal_money.h"

#include "model/bill/bm.h"
#include "pages/bill/info/bill_normal_parts.h"
#include "util/translate.h"
#include "widgets/screen/bill_notifiers.h"

NormalMoney::NormalMoney(BM &bm, BillBodyProvider &body, QWidget *parent) : QWidget(parent), m_bm(bm), m_body(body)
{
    pendingPartCard(this, QStringLiteral("normalMoney"), tt(QStringLiteral("金额")));
}
