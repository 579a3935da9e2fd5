#include "forms/bill/expense_bill_form.h"

ExpenseBillForm::ExpenseBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("ExpenseBillForm"));
}

std::vector<DataColumnPtr> ExpenseBillForm::lineColumns() const { return moneyColumns(); }

QString ExpenseBillForm::gridConfigKey() const { return QStringLiteral("expense_bill_form_1%1").arg(args().typeId); }

QList<Json> ExpenseBillForm::lineRecords() const { return bm().moneyList(); }
