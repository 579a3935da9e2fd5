// The goods bill grids' keys and row actions: the key handler, opening a row, fill-down, the
// right-click menu and deleting rows.
#include "forms/bill/goods_bill_form.h"

#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"

QCoro::Task<bool> GoodsBillForm::onKeyPressGrid(DataKeyManagerEvent, FormGridController &)
{
    co_return true;
}

QCoro::Task<void> GoodsBillForm::onOpenRow(DataRowPtr, DataColumnPtr, FormGridController &)
{
    co_return;
}

void GoodsBillForm::copyColsData(DataRowPtr, const QString &, FormGridController &) {}

QList<QWidget *> GoodsBillForm::rightClickMenus(const DataRowPtr &, FormGridController &)
{
    return {};
}

void GoodsBillForm::deleteBillRow(FormGridController &, const DataRowPtr &) {}

QCoro::Task<void> GoodsBillForm::selectSingleSkuType(qint64, int, DataRowPtr, FormGridController &)
{
    co_return;
}
