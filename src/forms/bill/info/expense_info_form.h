#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class BM;
class BillSubject;

// The fees and incomes of a goods bill: a fee grid with each fee's cost-bearing mode, the payment
// lines of the fees the firm pays (the bill's own expense-cash group, edited in place) and an
// income grid. A save hands the edited fee and income groups back; the caller writes them into
// the bill.
class ExpensesInfoForm : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        // One line per fee subject ("6403"), with the bill's amount and mode where it has one.
        std::shared_ptr<BillSubject> feeGroup;
        // One line per income subject ("6003"), with the bill's amount.
        std::shared_ptr<BillSubject> incomeGroup;
        BM *bill = nullptr; // outlives the form
        // After a successful save, with the form's fee group and income group.
        std::function<void(const BillSubject &fees, const BillSubject &incomes)> onSaved;
    };

    explicit ExpensesInfoForm(Params params, QWidget *parent = nullptr);
    ~ExpensesInfoForm() override;

    // Opens the form as a modal dialog `width` wide; finishes when it closes, true after a save
    // (onSaved has run then).
    static QCoro::Task<bool> open(Params params, int width);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
