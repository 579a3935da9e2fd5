#include "pages/mall/promote/reach_info_page.h"

#include "util/translate.h"

ReachInfoPage::ReachInfoPage() : PendingScreen(tt(QStringLiteral("满额促销")))
{
}
