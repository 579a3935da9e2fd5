#include "pages/bill/cart/bill_scanner_page.h"

#include "util/translate.h"

BillScannerPage::BillScannerPage(const Args &args) : PendingScreen(tt(QStringLiteral("扫码录入"))), m_args(args)
{
}
