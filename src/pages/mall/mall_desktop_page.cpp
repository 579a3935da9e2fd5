#include "pages/mall/mall_desktop_page.h"

#include "util/translate.h"

MallDesktopPage::MallDesktopPage() : PendingScreen(tt(QStringLiteral("商城")))
{
}
