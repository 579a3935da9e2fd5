#include "pages/mall/widgets/category_view_page.h"

#include "util/translate.h"

CategoryViewPage::CategoryViewPage(MallCategoryEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("分类栏目")))
{
}
