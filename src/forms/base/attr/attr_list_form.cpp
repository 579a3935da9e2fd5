#include "forms/base/attr/attr_list_form.h"

#include "util/translate.h"

AttrListForm::AttrListForm() : PendingScreen(tt(QStringLiteral("辅助属性")))
{
}
