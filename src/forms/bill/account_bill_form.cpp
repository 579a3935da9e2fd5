#include "forms/bill/account_bill_form.h"

AccountBillForm::AccountBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("AccountBillForm"));
}

std::vector<DataColumnPtr> AccountBillForm::lineColumns() const { return moneyColumns(); }

QString AccountBillForm::gridConfigKey() const { return QStringLiteral("account_bill_form_%1").arg(args().typeId); }

QList<Json> AccountBillForm::lineRecords() const { return bm().moneyList(); }
