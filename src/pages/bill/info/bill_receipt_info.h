#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class MousePanScrollView;
class QVBoxLayout;

// The body of the phone bill page for payments (13) and receipts (14): one scrolling column of
// the head card, the money and write-off block, the comment and who made and processed the bill,
// over the bar of the bill's actions. The head card redraws on the head notifier, the column on
// the body notifier, the bar on the footer notifier and with the column.
class BillReceiptInfo : public QWidget
{
    Q_OBJECT
public:
    // Without the page's footer notifier the body keeps one of its own.
    BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                    BillDeleted onDeleted = {}, BillSaved onSaved = {}, QWidget *parent = nullptr);
    ~BillReceiptInfo() override;

    MousePanScrollView *scrollView() const { return m_scroll; }
    QWidget *headCard() const { return m_headCard; }
    // None while the bill was just saved.
    QWidget *functionBar() const { return m_bar; }

    // The bar's actions, as its buttons run them.
    QCoro::Task<void> deleteBill();
    QCoro::Task<void> rollback();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> process();
    void print();
    QCoro::Task<void> share();

private:
    void rebuildHead();
    void rebuildBody();
    void rebuildBar();
    QWidget *buildHeadCard();
    QWidget *buildInfoLines();
    // After a successful save or rollback: the redraw and the caller's callback.
    void afterSave();

    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BillFooterProvider *m_footer;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;

    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_bodySlot = nullptr;
    QVBoxLayout *m_barSlot = nullptr;
    QWidget *m_headCard = nullptr;
    QWidget *m_bar = nullptr;
    // The customer row keeps its search and in-place list across head redraws; the row of shop,
    // staff and date below it hides while that list is open.
    QPointer<QWidget> m_partnerRow;
    QPointer<QWidget> m_partnerBelow;
    // While an action runs, a second press does nothing.
    bool m_busy = false;
};
