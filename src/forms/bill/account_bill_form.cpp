#include "forms/bill/account_bill_form.h"

#include "forms/bill/common/bill_head_pickers.h"

AccountBillForm::AccountBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("AccountBillForm"));
}

std::vector<DataColumnPtr> AccountBillForm::lineColumns() const
{
    return moneyColumns();
}

QString AccountBillForm::gridConfigKey() const
{
    return QStringLiteral("account_bill_form_%1").arg(args().typeId);
}

QList<Json> AccountBillForm::lineRecords() const
{
    return bm().moneyList();
}

QList<QWidget *> AccountBillForm::billHeaders()
{
    return {new ComboShop(bm(), headProvider()), new ComboOwner(bm(), headProvider()),
            new BillCommentEditor(bm(), headProvider())};
}

// Attachments first and the other information last, each under its switch.
QList<QWidget *> AccountBillForm::billFooter()
{
    QList<QWidget *> footer;
    footer << attachWidget();
    footer << otherInfoWidget();
    footer.removeAll(nullptr);
    return footer;
}
