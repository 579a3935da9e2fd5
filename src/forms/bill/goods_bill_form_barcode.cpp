// The barcode field under a draft goods bill's grid and the goods it adds.
#include "forms/bill/goods_bill_form.h"

QWidget *GoodsBillForm::barcodeScanInputWidget(FormGridController &)
{
    return nullptr;
}

QCoro::Task<void> GoodsBillForm::addBarCodeGoods(FormGridController &, BillGoodsData)
{
    co_return;
}
