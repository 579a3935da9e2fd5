#include "forms/base/warehouse/warehouse_list_form.h"

#include "util/translate.h"

WarehouseListForm::WarehouseListForm() : PendingScreen(tt(QStringLiteral("仓库列表")))
{
}
