#include "pages/base/owner/owner_list_page.h"

#include "util/translate.h"

OwnerListPage::OwnerListPage() : PendingScreen(tt(QStringLiteral("员工管理")))
{
}
