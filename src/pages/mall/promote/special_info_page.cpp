#include "pages/mall/promote/special_info_page.h"

#include "util/translate.h"

SpecialInfoPage::SpecialInfoPage() : PendingScreen(tt(QStringLiteral("特价促销")))
{
}
