#include "forms/base/tp/price_level_form.h"

#include "util/translate.h"

PriceLevelForm::PriceLevelForm() : PendingScreen(tt(QStringLiteral("报价类型")))
{
}
