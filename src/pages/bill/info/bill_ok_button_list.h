#pragma once

#include <QColor>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;

// What a phone goods bill shows in its place right after a save (or after an order was
// force-completed or restored): the bill's number, the result, and the next steps.
class BillOkButtonList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 200;
    static constexpr int kButtonHeight = 40;
    static constexpr int kWarnsWidth = 220;
    static inline const QColor kWarnsColor = QColor::fromRgba(0xFFFFA000); // amber

    BillOkButtonList(BM &bm, BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer,
                     QWidget *parent = nullptr);

    // The buttons' actions.
    QCoro::Task<void> viewBill();
    void printBill();
    void shareBill();
    void openBillCentre();
    QCoro::Task<void> continueBill();

private:
    void redrawPage();

    BM &m_bm;
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BillFooterProvider &m_footer;
};
