#include "pages/bill/info/bill_send_page.h"

#include "model/bill/bm.h"
#include "util/translate.h"

Result<BillSendPage::Args> BillSendPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the shipping view works on an open bill and is not opened by name")};
}

BillSendPage::BillSendPage(const Args &args) : PendingScreen(tt(QStringLiteral("发货"))), m_bm(args.bm) {}
