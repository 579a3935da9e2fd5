#include "forms/base/excel/excel_dialogs.h"

void installBillImportDialogs()
{
}
