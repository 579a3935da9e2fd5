#include "forms/base/tp/supplier_list_form.h"

#include "util/translate.h"

SupplierListForm::SupplierListForm() : PendingScreen(tt(QStringLiteral("供应商资料")))
{
}
