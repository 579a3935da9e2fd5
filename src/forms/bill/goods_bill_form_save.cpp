// The goods bill's buttons and the checks its rows pass before a save.
#include "forms/bill/goods_bill_form.h"

QList<QWidget *> GoodsBillForm::billButton()
{
    return LinesBillForm::billButton();
}

QCoro::Task<bool> GoodsBillForm::desktopCheckData()
{
    co_return true;
}
