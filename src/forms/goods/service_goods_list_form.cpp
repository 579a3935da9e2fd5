#include "forms/goods/service_goods_list_form.h"

#include "util/translate.h"

ServiceGoodsListForm::ServiceGoodsListForm() : PendingScreen(tt(QStringLiteral("服务项目")))
{
}
