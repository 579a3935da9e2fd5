#include "pages/mall/mall_config_page.h"

#include "util/translate.h"

MallConfigPage::MallConfigPage() : PendingScreen(tt(QStringLiteral("商城设置")))
{
}
