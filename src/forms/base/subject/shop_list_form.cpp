#include "forms/base/subject/shop_list_form.h"

#include "util/translate.h"

ShopListForm::ShopListForm() : PendingScreen(tt(QStringLiteral("机构列表")))
{
}
