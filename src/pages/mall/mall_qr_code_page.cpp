#include "pages/mall/mall_qr_code_page.h"

#include "util/translate.h"

MallQrCodePage::MallQrCodePage() : PendingScreen(tt(QStringLiteral("商城二维码")))
{
}
