#pragma once

#include "forms/bill/bill_form_state.h"

#include <QPointer>

#include <memory>
#include <vector>

#include "widgets/grid/form_grid.h"

// A bill form whose body is one grid of the bill's lines and whose one button saves the bill.
// The head pickers and the footer widgets are the forms' own: billHeaders and billFooter are
// where they go.
class LinesBillForm : public BillFormState
{
    Q_OBJECT
public:
    explicit LinesBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~LinesBillForm() override;

    FormGrid *grid() const { return m_grid; }
    // Sends the bill with the status it is to have; after the server took it, the base's
    // after-save process.
    QCoro::Task<void> save(qint64 targetStatus);

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody() override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;

    // The grid's columns and its key for the stored layout.
    virtual std::vector<DataColumnPtr> lineColumns() const = 0;
    virtual QString gridConfigKey() const = 0;
    // The bill's lines as the grid's records.
    virtual QList<Json> lineRecords() const = 0;

    // Columns of the money lines of a bill: name, code and amount.
    static std::vector<DataColumnPtr> moneyColumns();

private:
    QPointer<FormGrid> m_grid;
    bool m_saving = false;
};
