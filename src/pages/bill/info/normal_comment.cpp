#include "pages/bill/info/normal_comment.h"

#include "model/bill/bm.h"
#include "pages/bill/info/bill_normal_parts.h"
#include "util/translate.h"

NormalComment::NormalComment(BM &bm, QWidget *firstChild, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingPartCard(this, QStringLiteral("normalComment"), tt(QStringLiteral("备注")), firstChild);
}
