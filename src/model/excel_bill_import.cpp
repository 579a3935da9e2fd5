#include "model/excel_model.h"

// Bill lines read from a workbook into the bill being entered.

QCoro::Task<bool> ExcelModel::importExcelBill(BM &, QPointer<QObject>, bool, ImportedLine)
{
    co_return false;
}

ExcelModel::BillWorkbook ExcelModel::openBillWorkbook(const QString &)
{
    return {};
}
