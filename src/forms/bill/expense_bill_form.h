#pragma once

#include "forms/bill/lines_bill_form.h"

// The expense and income form (bill types 15 and 16): the bill's money lines.
class ExpenseBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpenseBillForm";

    explicit ExpenseBillForm(BillFormArgs args, QWidget *parent = nullptr);

protected:
    QList<QWidget *> billHeaders() override;
    QList<QWidget *> billFooter() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;
};
