#include "forms/base/combo/combo_goods_list_form.h"

#include "util/translate.h"

ComboGoodsListForm::ComboGoodsListForm() : PendingScreen(tt(QStringLiteral("组合货品")))
{
}
