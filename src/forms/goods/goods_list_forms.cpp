/*
 * Hands three placeholder screens their titles, each translated by tt once, when the screen is
 * constructed.
 */
#include "forms/goods/goods_list_forms.h"

#include "util/translate.h"

GoodsClassListForm::GoodsClassListForm() : PendingScreen(tt(QStringLiteral("货品分类")))
{
}

ComboGoodsListForm::ComboGoodsListForm() : PendingScreen(tt(QStringLiteral("组合货品")))
{
}

ServiceGoodsListForm::ServiceGoodsListForm() : PendingScreen(tt(QStringLiteral("服务项目")))
{
}
