/*
 * Gathers the registration of both groups of import dialogs in one call.
 */
#include "forms/base/excel/excel_dialogs.h"

void installExcelDialogs()
{
    installExcelUploadDialogs();
    installBillImportDialogs();
}
