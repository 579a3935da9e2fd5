#include "forms/base/owner/owner_list_form.h"

#include "util/translate.h"

OwnerListForm::OwnerListForm() : PendingScreen(tt(QStringLiteral("员工列表")))
{
}
