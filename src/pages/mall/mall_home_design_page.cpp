#include "pages/mall/mall_home_design_page.h"

#include "util/translate.h"

MallHomeDesignPage::MallHomeDesignPage() : PendingScreen(tt(QStringLiteral("商城首页设计")))
{
}
