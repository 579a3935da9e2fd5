#pragma once

#include "forms/bill/lines_bill_form.h"

// The payment and receipt form (bill types 13 and 14): the bill's money lines.
class MoneyBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MoneyBillForm";

    explicit MoneyBillForm(BillFormArgs args, QWidget *parent = nullptr);

protected:
    // The bill's cached lines and money lines go with the tab.
    void dispose() override;
    QList<QWidget *> billHeaders() override;
    QList<QWidget *> billFooter() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;
};
