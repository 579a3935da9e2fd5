#pragma once

// Registers the named dialogs of the spreadsheet imports, which the spreadsheet model opens by
// name: the upload result and the bill-line import's instructions and result.
void installExcelDialogs();

// Each file registers its own.
void installExcelUploadDialogs();
void installBillImportDialogs();
