#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class BM;
class BillSubject;
class FormGrid;
class FormGridController;
class QLabel;
class SaveAndCancel;
class TextTabBar;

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

    static constexpr int kPageSize = 40;
    static constexpr int kPaymentWidth = 320;

    explicit ExpensesInfoForm(Params params, QWidget *parent = nullptr);
    ~ExpensesInfoForm() override;

    // Opens the form as a modal dialog `width` wide; finishes when it closes, true after a save
    // (onSaved has run then).
    static QCoro::Task<bool> open(Params params, int width);

    // The form's copies of the fee and income groups: the same lines as the groups handed in,
    // the fees without the bill's preferential and rounding line.
    const BillSubject &expenses() const;
    const BillSubject &income() const;

    FormGrid *feeGrid() const;
    FormGrid *paymentGrid() const;
    FormGrid *incomeGrid() const;
    FormGridController &feeCtrl() const;
    FormGridController &paymentCtrl() const;
    FormGridController &incomeCtrl() const;
    TextTabBar *tabBar() const;
    QLabel *hintLabel() const;
    // None on a saved bill.
    QWidget *clearButton() const;
    QWidget *closeButton() const;
    SaveAndCancel *buttons() const;
    bool isFeeTab() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
