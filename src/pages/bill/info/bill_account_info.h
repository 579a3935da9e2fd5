#pragma once

#include "pages/bill/info/bill_sub_pages.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class MousePanScrollView;
class QVBoxLayout;
class SubjectItem;

// Account changes (17) and transfers (18): the head card, the account lines with their sum and
// the way into the account editor, who made and processed the bill, and the bar of delete,
// print, back to draft and the two saving steps. The head redraws on the head notifier, the
// column on the body notifier, the bar on the footer notifier.
class BillAccountInfo : public QWidget
{
    Q_OBJECT
public:
    // Without the page's head and footer notifiers the body keeps its own.
    BillAccountInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                    BillDeleted onDeleted = {}, BillSaved onSaved = {}, QWidget *parent = nullptr);
    ~BillAccountInfo() override;

    MousePanScrollView *scrollView() const { return m_scroll; }
    QWidget *functionBar() const { return m_bar; }
    // The shop names have been taken from the first page of shops.
    bool shopsLoaded() const { return m_shopsLoaded; }

    // "选择账户": the account editor, then its entries become lines.
    QCoro::Task<void> chooseAccounts();
    // The amount entry of a line.
    QCoro::Task<void> editLine(SubjectItem *item);
    void removeLine(SubjectItem *item);

    QCoro::Task<void> deleteBill();
    void print();
    QCoro::Task<void> rollback();
    QCoro::Task<void> save(qint64 status);

private:
    void init();
    QCoro::Task<void> loadData();
    void rebuildHead();
    void rebuildBody();
    void rebuildFooter();
    QWidget *buildAccountCard();
    QWidget *buildLine(const std::shared_ptr<SubjectItem> &item, bool draft);
    QWidget *buildInfo();
    // Re-sums the lines and the bill and redraws the column.
    void linesChanged();

    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BillFooterProvider &m_footer;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;

    bool m_shopsLoaded = false;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_bodySlot = nullptr;
    QVBoxLayout *m_barSlot = nullptr;
    QWidget *m_bar = nullptr;
};
