#include "forms/bill/money_bill_form.h"

#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_footer_money_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/firm.h"

MoneyBillForm::MoneyBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("MoneyBillForm"));
}

std::vector<DataColumnPtr> MoneyBillForm::lineColumns() const
{
    return moneyColumns();
}

QString MoneyBillForm::gridConfigKey() const
{
    return QStringLiteral("money_bill_form_1%1").arg(args().typeId);
}

QList<Json> MoneyBillForm::lineRecords() const
{
    return bm().moneyList();
}

void MoneyBillForm::dispose()
{
    bm().clearCache();
}

QList<QWidget *> MoneyBillForm::billHeaders()
{
    QList<QWidget *> heads;
    if (bm().typeId == 14)
        heads << partnerPicker(true, false);
    else if (bm().typeId == 13)
        heads << partnerPicker(false, false);
    heads << new ComboOwner(bm(), headProvider()) << new ComboShop(bm(), headProvider())
          << new BillCommentEditor(bm(), headProvider());
    return heads;
}

// Attachments first and the other information last, each under its switch.
QList<QWidget *> MoneyBillForm::billFooter()
{
    QList<QWidget *> footer;
    footer << attachWidget();
    const qint64 type = bm().typeId;
    if ((type == 13 || type == 14) && configFlag(type, &BillConfigData::showDiscount))
        footer << new BillPreferentialWidget(bm());
    if (configFlag(type, &BillConfigData::showOther))
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    footer.removeAll(nullptr);
    return footer;
}
