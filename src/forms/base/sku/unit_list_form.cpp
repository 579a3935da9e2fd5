#include "forms/base/sku/unit_list_form.h"

#include "util/translate.h"

UnitListForm::UnitListForm() : PendingScreen(tt(QStringLiteral("计量单位")))
{
}
