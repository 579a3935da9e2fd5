#include "forms/bill/money_bill_form.h"

MoneyBillForm::MoneyBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("MoneyBillForm"));
}

std::vector<DataColumnPtr> MoneyBillForm::lineColumns() const { return moneyColumns(); }

QString MoneyBillForm::gridConfigKey() const { return QStringLiteral("money_bill_form_1%1").arg(args().typeId); }

QList<Json> MoneyBillForm::lineRecords() const { return bm().moneyList(); }

void MoneyBillForm::dispose() { bm().clearCache(); }
