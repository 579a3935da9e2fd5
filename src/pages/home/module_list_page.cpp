#include "pages/home/module_list_page.h"

#include "util/translate.h"

ModuleListPage::ModuleListPage() : PendingScreen(tt(QStringLiteral("全部模块")))
{
}
