#include "pages/config/help_center_page.h"

#include "util/translate.h"

HelpCenterPage::HelpCenterPage() : PendingScreen(tt(QStringLiteral("帮助中心")))
{
}
