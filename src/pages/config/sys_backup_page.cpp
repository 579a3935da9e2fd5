#include "pages/config/sys_backup_page.h"

#include "util/translate.h"

SysBackupPage::SysBackupPage() : PendingScreen(tt(QStringLiteral("账套备份")))
{
}
