#include "pages/config/cancel_register_page.h"

#include "util/translate.h"

CancelRegisterPage::CancelRegisterPage() : PendingScreen(tt(QStringLiteral("注销商户")))
{
}
