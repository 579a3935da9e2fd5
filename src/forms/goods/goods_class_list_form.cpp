#include "forms/goods/goods_class_list_form.h"

#include "util/translate.h"

GoodsClassListForm::GoodsClassListForm() : PendingScreen(tt(QStringLiteral("货品分类")))
{
}
