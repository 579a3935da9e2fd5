#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// The dialog of an unreachable phone printer: the message, then "扫描新的打印机" (closes with
// true) over "退出" (closes with false). Only its buttons close it. Registered under
// MobilePrinter::failDialogName, opened with {"message": text}.
QCoro::Task<QVariant> printFailDialog(QVariant arguments);

// Registers the dialog for the printer holder.
void installPrintFailDialog();
