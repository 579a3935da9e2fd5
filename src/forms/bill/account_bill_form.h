#pragma once

#include "forms/bill/lines_bill_form.h"

// The account form (bill types 17 and 18): the bill's account lines.
class AccountBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountBillForm";

    explicit AccountBillForm(BillFormArgs args, QWidget *parent = nullptr);

protected:
    QList<QWidget *> billHeaders() override;
    QList<QWidget *> billFooter() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;
};
