#include "pages/mall/mall_selection_design_page.h"

#include "util/translate.h"

MallSelectionDesignPage::MallSelectionDesignPage() : PendingScreen(tt(QStringLiteral("商城精选设计")))
{
}
