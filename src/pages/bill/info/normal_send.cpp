#include "pages/bill/info/normal_send.h"

#include "model/bill/bm.h"
#include "pages/bill/info/bill_normal_parts.h"
#include "util/translate.h"
#include "widgets/screen/bill_notifiers.h"

NormalSend::NormalSend(BM &bm, BillHeadProvider &head, BillBodyProvider &body, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_body(body)
{
    pendingPartCard(this, QStringLiteral("normalSend"), tt(QStringLiteral("物流")));
}
