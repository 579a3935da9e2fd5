#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

// The two named dialogs of reading a workbook of bill lines into a bill, registered under
// ExcelModel::importDialogRoute and ExcelModel::importResultRoute.

// The instructions with the sample grid and the three steps. {"typeId"}: the bill's type, for the
// sample workbook. Answers the accepted sheet (an XlsxSheet), or an invalid QVariant when it was
// closed without one.
QCoro::Task<QVariant> billImportDialog(QVariant arguments);

// The summary of a finished import. {"typeId", "counted", "failures": [{"title", "row": [texts]}]};
// the failed rows can be downloaded as often as the user likes. Answers nothing.
QCoro::Task<QVariant> billImportResultDialog(QVariant arguments);
