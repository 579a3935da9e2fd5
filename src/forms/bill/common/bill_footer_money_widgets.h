#pragma once

#include "util/life_guard.h"
#include "widgets/bill/bill_service_cash_widget.h"
#include "widgets/bill/total_round_widget.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class BM;
class BillSubject;
class ExIconButton;
class QHBoxLayout;
class SubjectItem;
class SuperRichText;

// The footer widgets of the desktop bill forms that carry a bill's money: the final total with
// its rounding button, the whole-bill discount, the money received or paid, the service fee of an
// assembly, the preferential amount of receipts and payments, and the fees and incomes. Each
// reads the bill at every redraw and writes a change into it at once; none keeps a copy of the
// bill's values. The host builds them anew at every redraw of its footer.
//
// A widget with nothing to show stays hidden (takes no room); a locked one is drawn and ignores
// taps.

// The final total ("成交金额"), with the rounding button after it on sales-side drafts.
class BillTotalWidget : public QWidget
{
    Q_OBJECT
public:
    BillTotalWidget(BM &bill, std::function<void()> onRefresh, QWidget *parent = nullptr);

    SuperRichText *totalText() const { return m_text; }
    // None when the bill shows no rounding button.
    TotalRoundWidget *roundWidget() const { return m_round; }

private:
    SuperRichText *m_text = nullptr;
    TotalRoundWidget *m_round = nullptr;
};

// The whole-bill discount ("打折优惠"): its rate, the promotion and the discount summary; a tap
// opens the discount dialog and hands its answer to the host.
class BillDiscountWidget : public QWidget
{
    Q_OBJECT
public:
    // The rate, the amount taken off, the deal total and the calculation type.
    using OnDiscount = std::function<void(double rate, double round, double cartTotal, qint64 calcType)>;

    BillDiscountWidget(BM &bill, OnDiscount onDiscount, QWidget *parent = nullptr);

    // The shown text; empty when the bill has no discount.
    QString text() const;
    ExIconButton *valueButton() const { return m_value; }
    bool locked() const;

private:
    QCoro::Task<void> tap();

    BM &m_bill;
    OnDiscount m_onDiscount;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The money received or paid on a goods bill, with the deposit, the write-off by a separate
// receipt or payment and the debt; a draft opens the cash panel, a saved bill the bill that
// wrote it off.
class BillCashWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BillCashWidget(BM &bill, QWidget *parent = nullptr);

    void redraw();
    // The tips text as built from the bill.
    QString tips() const;
    QString label() const;
    ExIconButton *valueButton() const { return m_value; }

private:
    QCoro::Task<void> tap();

    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The preferential amount of a receipt or payment ("优惠金额"), typed in a dialog.
class BillPreferentialWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BillPreferentialWidget(BM &bill, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }
    bool locked() const;

private:
    QCoro::Task<void> tap();

    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The fees and incomes of a goods bill ("收支费用"); a tap loads the fee and income subjects,
// fills them with the bill's amounts and opens the fees form. Never locked: on a saved bill the
// fees form decides what may change.
class BillExpenseWidget : public QWidget
{
    Q_OBJECT
public:
    BillExpenseWidget(BM &bill, std::function<void()> onChanged, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }

    // What the fees form hands back becomes the bill's expense lines: the fees with an amount,
    // then the incomes with an amount. The rounding and preferential line goes (the fees form
    // does not hand it back), and so does its rounding amount; then the totals are recomputed,
    // which puts an automatic rounding of the firm back.
    static void applyFees(BM &bill, const BillSubject &fees, const BillSubject &incomes);

private:
    QCoro::Task<void> tap();

    BM &m_bill;
    std::function<void()> m_onChanged;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    std::shared_ptr<BillSubject> m_expense;
    std::shared_ptr<BillSubject> m_income;
    bool m_busy = false;
    LifeGuard m_life;
};
