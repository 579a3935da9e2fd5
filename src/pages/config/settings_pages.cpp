#include "pages/config/settings_pages.h"

#include "util/translate.h"

HelpCenterPage::HelpCenterPage() : PendingScreen(tt(QStringLiteral("帮助中心")))
{
}

SysBackupPage::SysBackupPage() : PendingScreen(tt(QStringLiteral("数据备份")))
{
}

AccountInitPage::AccountInitPage() : PendingScreen(tt(QStringLiteral("账套初始化")))
{
}

FeedBackPage::FeedBackPage() : PendingScreen(tt(QStringLiteral("意见反馈")))
{
}
