#pragma once

#include "util/life_guard.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class ExIconButton;
class MousePanScrollView;
class QHBoxLayout;
class QVBoxLayout;

// The panel in which the user says how much of a goods bill is received or paid now, and into
// which settlement accounts: the bill's final total, deposit and money sum, one row per account
// of the bill's cash group, a tick that fills an account with the rest of the bill, and the debt
// that stays. Every change goes straight into the bill, so the two closing buttons differ only in
// what they answer: "放弃" keeps the amounts typed.
class CashListForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 520;
    static constexpr int kRowHeight = 45;

    explicit CashListForm(BM &bill, QWidget *parent = nullptr);

    // Opens the panel as a modal dialog for the bill; true when closed with "保存", false
    // otherwise (a click beside it closes it as "放弃" does).
    static QCoro::Task<bool> open(BM &bill);

    // Reads the bill again.
    void redraw();

    // One row per line of the cash group, in its order.
    ExIconButton *amountButton(int index) const { return m_amounts.value(index); }
    ExIconButton *tickButton(int index) const { return m_ticks.value(index); }
    ExIconButton *addButton() const { return m_add; }
    ExIconButton *cancelButton() const { return m_cancel; }
    ExIconButton *saveButton() const { return m_save; }

private:
    void toggle(int index);
    QCoro::Task<void> inputAmount(int index);
    QCoro::Task<void> addAccount();
    // Whether the bill is still there; the panel closes when it went.
    bool billThere();
    QWidget *buildRow(int index);

    BM &m_bill;
    Alive m_billAlive;
    QHBoxLayout *m_head = nullptr;
    MousePanScrollView *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QHBoxLayout *m_debt = nullptr;
    QList<ExIconButton *> m_amounts;
    QList<ExIconButton *> m_ticks;
    ExIconButton *m_add = nullptr;
    ExIconButton *m_cancel = nullptr;
    ExIconButton *m_save = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};
