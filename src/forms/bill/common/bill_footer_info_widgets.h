#pragma once

#include "util/life_guard.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class BillFooterProvider;
class DateTimeEditor;
class ExIconButton;
class QHBoxLayout;
class QLabel;
class SelectImageList;
struct CustomerAddressData;

// The footer widgets of the desktop bill forms that carry a bill's delivery and paperwork data:
// address, courier number, delivery company, invoice state, attachments and the other
// information. Each reads the bill at every redraw and writes a change into it at once; none
// keeps a copy of the bill's values. Only two changes reach the server at once, both on saved
// bills: the delivery address and the invoice state.
//
// A widget with nothing to show stays hidden (takes no room); a locked one is drawn and ignores
// taps. Each takes the bill and the form's footer notifier, which is told when a change shows in
// another footer widget too.

namespace bill_footer {
// Whether the courier, delivery and attachment values may still change: a draft, or a placed
// sales bill that is not shipped yet.
bool editableHead(const BM &bill);
// The shown text of an invoice state (none: empty).
QString invoiceText(std::optional<qint64> invoice);
} // namespace bill_footer

// The delivery address of a sales-side bill: picked from the customer's addresses, which can be
// added and edited on the way.
class CustomerAddressWidget : public QWidget
{
    Q_OBJECT
public:
    CustomerAddressWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }
    // The goods have left (status 2): a new address is asked about before it is chosen.
    bool shipped() const;

private:
    QCoro::Task<void> tap();
    // A placed bill is told of its new address at once; a draft carries it with its next save.
    void sendAddress();

    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The courier (tracking) number, with the tracking button once a number is present.
class BillCourierWidget : public QWidget
{
    Q_OBJECT
public:
    // The most characters a courier number takes.
    static constexpr int kMaxLength = 20;

    BillCourierWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }
    ExIconButton *trackButton() const { return m_track; }
    bool locked() const;

private:
    QCoro::Task<void> input();
    QCoro::Task<void> track();

    BM &m_bill;
    BillFooterProvider &m_footer;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    ExIconButton *m_track = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The delivery company's name; the last one typed starts the next sales bill.
class BillDeliveryWidget : public QWidget
{
    Q_OBJECT
public:
    BillDeliveryWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }
    bool locked() const;

private:
    QCoro::Task<void> input();

    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The invoice state; changeable on saved bills too, which the server hears of at once.
class BillInvoiceWidget : public QWidget
{
    Q_OBJECT
public:
    BillInvoiceWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    void redraw();
    ExIconButton *valueButton() const { return m_value; }

private:
    QCoro::Task<void> choose();

    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    bool m_busy = false;
    LifeGuard m_life;
};

// The bill's attached pictures, edited in the bill's own list; uploaded when the bill is saved.
class BillAttachWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxCount = 6;
    static constexpr double kThumbSize = 30;

    BillAttachWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    SelectImageList *imageList() const { return m_images; }

private:
    BM &m_bill;
    SelectImageList *m_images = nullptr;
};

// One row of small texts: maker, creation time (editable on a draft), the people and times of
// the status steps and the print count.
class BillOtherInfoWidget : public QWidget
{
    Q_OBJECT
public:
    BillOtherInfoWidget(BM &bill, BillFooterProvider &footer, QWidget *parent = nullptr);

    // The texts shown, in order (the creation time as its title and value).
    QStringList texts() const;
    DateTimeEditor *createTimeEditor() const { return m_createTime; }

private:
    BM &m_bill;
    QHBoxLayout *m_row = nullptr;
    DateTimeEditor *m_createTime = nullptr;
};
