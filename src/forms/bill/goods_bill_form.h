#pragma once

#include "forms/bill/lines_bill_form.h"

// The goods bill form (purchase, sales and stock bills): the bill's goods lines, one row per
// variant line.
class GoodsBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsBillForm";

    explicit GoodsBillForm(BillFormArgs args, QWidget *parent = nullptr);

protected:
    // The bill's cached lines and money lines go with the tab.
    void dispose() override;
    // A new draft is offered the bill lost before it was saved.
    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra = {}) override;
    QList<QWidget *> billHeaders() override;
    QList<QWidget *> billFooter() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;
};
