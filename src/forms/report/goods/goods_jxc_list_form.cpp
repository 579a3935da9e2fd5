#include "forms/report/goods/goods_jxc_list_form.h"

#include "util/translate.h"

GoodsJxcListForm::GoodsJxcListForm() : PendingScreen(tt(QStringLiteral("进销存汇总")))
{
}
