#include "model/excel_model.h"

// The goods and partner imports: templates built from the firm's settings, filled ones uploaded.

QList<qint64> ExcelModel::getPriceCols(double)
{
    return {};
}

QCoro::Task<void> ExcelModel::downloadExcelGoods()
{
    co_return;
}

QCoro::Task<void> ExcelModel::uploadExcelGoods()
{
    co_return;
}

QCoro::Task<void> ExcelModel::shareExcelTp(QString)
{
    co_return;
}

QCoro::Task<void> ExcelModel::uploadExcelTp(QString)
{
    co_return;
}
