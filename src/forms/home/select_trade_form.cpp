#include "forms/home/select_trade_form.h"

SelectDemoTradeForm::SelectDemoTradeForm(QWidget *parent) : QWidget(parent)
{
}
