#include "pages/config/account_init_page.h"

#include "util/translate.h"

AccountInitPage::AccountInitPage() : PendingScreen(tt(QStringLiteral("账套初始化")))
{
}
