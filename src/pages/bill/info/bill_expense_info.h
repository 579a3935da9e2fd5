#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class MousePanScrollView;
class QVBoxLayout;

// Expenses (15) and incomes (16): the fee or income lines with their total, the money
// accounts, partner and comment, and the footer that saves, places, rolls back or deletes.
class BillExpenseInfo : public QWidget
{
    Q_OBJECT
public:
    BillExpenseInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                    BillDeleted onDeleted = {}, BillSaved onSaved = {}, QWidget *parent = nullptr);

    // "收入" on a receiving type, else "费用"; "收款" or "付款".
    QString expTypeName() const { return m_expTypeName; }
    QString cashTypeName() const { return m_cashTypeName; }

    void redraw();
    // The placing of a draft, with its checks and question in order.
    QCoro::Task<void> place();
    // A save with the status; the body notifier and the save callback only on success.
    QCoro::Task<void> save(qint64 status);

    MousePanScrollView *scrollView() const { return m_scroll; }

private:
    QWidget *buildHeadCard();
    QWidget *buildTotalCard();
    QWidget *buildPartnerRow();
    QWidget *buildInfoLines();
    void rebuildFooter();
    QCoro::Task<void> choosePartner();
    QCoro::Task<void> chooseLines();
    QCoro::Task<void> editLine(qsizetype index);
    QCoro::Task<void> rollback();
    QCoro::Task<void> remove();
    void linesChanged();

    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
    QString m_expTypeName;
    QString m_cashTypeName;
    BillHeadProvider *m_head = nullptr;
    BillFooterProvider *m_footer = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    bool m_busy = false;
};
