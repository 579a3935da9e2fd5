#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class ExButton;

// "调单" beside the partner summary of a sales or purchase draft (types 4, 5, 1, 2) that has a
// partner: copies lines from the partner's orders or earlier bills into the bill. Draws nothing
// otherwise, and follows the head notifier when one is given.
class RebuyButton : public QWidget
{
    Q_OBJECT
public:
    RebuyButton(BM &bm, BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer,
                QWidget *parent = nullptr);

    // Whether the button is drawn for the bill as it is.
    static bool offered(const BM &bm);
    void refresh();
    // Opens the import page and copies what it returns into the bill.
    QCoro::Task<void> rebuy();

    ExButton *button() const { return m_button; }

private:
    BM &m_bm;
    QPointer<BillBodyProvider> m_body;
    QPointer<BillFooterProvider> m_footer;
    ExButton *m_button = nullptr;
    bool m_busy = false;
};
