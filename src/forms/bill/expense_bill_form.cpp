#include "forms/bill/expense_bill_form.h"

#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/firm.h"

ExpenseBillForm::ExpenseBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("ExpenseBillForm"));
}

std::vector<DataColumnPtr> ExpenseBillForm::lineColumns() const
{
    return moneyColumns();
}

QString ExpenseBillForm::gridConfigKey() const
{
    return QStringLiteral("expense_bill_form_1%1").arg(args().typeId);
}

QList<Json> ExpenseBillForm::lineRecords() const
{
    return bm().moneyList();
}

QList<QWidget *> ExpenseBillForm::billHeaders()
{
    return {new ComboShop(bm(), headProvider()), new ComboOwner(bm(), headProvider()),
            new ComboTp(bm(), headProvider(), [this](const TpData &tp) { applyPartner(tp); }), // not awaited
            new BillCommentEditor(bm(), headProvider())};
}

// Attachments first and the other information last, each under its switch.
QList<QWidget *> ExpenseBillForm::billFooter()
{
    QList<QWidget *> footer;
    footer << attachWidget();
    if (configFlag(bm().typeId, &BillConfigData::showPay))
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    footer.removeAll(nullptr);
    return footer;
}
