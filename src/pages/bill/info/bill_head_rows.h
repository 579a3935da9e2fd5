#pragma once

#include <QString>
#include <QWidget>

class BM;
class BillBodyProvider;
class BillHeadProvider;

// The head rows of a phone bill: each shows one head value of the bill, changes it on a draft
// and applies the change to the bill. They stand as plain captions until their own work lands.

// The customer with its in-place partner list; tells the body after a change.
class BillHeadCustomer : public QWidget
{
    Q_OBJECT
public:
    BillHeadCustomer(BM &bm, BillBodyProvider &body, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillBodyProvider &m_body;
};

// The supplier; tells the head after a change.
class BillHeadSupplier : public QWidget
{
    Q_OBJECT
public:
    BillHeadSupplier(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
};

// The warehouse, or with target the bill's second warehouse.
class BillHeadWarehouse : public QWidget
{
    Q_OBJECT
public:
    BillHeadWarehouse(BM &bm, BillHeadProvider &head, bool target = false, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    bool m_target = false;
};

// The staff member, under its title ("业务员" when none is given).
class BillHeadOwner : public QWidget
{
    Q_OBJECT
public:
    BillHeadOwner(BM &bm, BillHeadProvider &head, QString title = QString(), QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    QString m_title;
};

// The shop (business unit).
class BillHeadShop : public QWidget
{
    Q_OBJECT
public:
    BillHeadShop(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
};

// The business date.
class BillHeadDate : public QWidget
{
    Q_OBJECT
public:
    BillHeadDate(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
};

// The bill's state label, laid by the page over its head card, `right` from the card's right edge.
class BillHeadStateWidget : public QWidget
{
    Q_OBJECT
public:
    BillHeadStateWidget(BM &bm, BillHeadProvider &head, int right, QWidget *parent = nullptr);

    int right() const { return m_right; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    int m_right = 0;
};
