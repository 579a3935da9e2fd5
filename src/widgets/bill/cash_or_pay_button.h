#pragma once

#include <QWidget>

class BM;
class ExButton;

// The shortcut from a sales or purchase bill to the money bill of its partner: "去收款" opens a
// new receipt (type 14) for a sales-side bill (4, 5, 6), "去付款" a new payment (type 13) for a
// purchase-side bill (1, 2, 3). Other types show nothing and take no room.
class CashOrPayDeskTopButton : public QWidget
{
    Q_OBJECT
public:
    explicit CashOrPayDeskTopButton(const BM &bm, QWidget *parent = nullptr);

    // The money bill type it opens for a bill type: 14, 13, or none (0).
    static qint64 targetType(qint64 billType);
    // The caption for a bill type; empty when it shows nothing.
    static QString caption(qint64 billType);

    ExButton *button() const { return m_button; }

private:
    void open();

    const BM &m_bm;
    ExButton *m_button = nullptr;
};

// The phone layout's twin beside the partner summary of a placed sales or purchase bill: a
// rounded "去收款" or "去付款" that opens the phone bill page for a new receipt or payment of the
// bill's partner. The navigation's rights check judges the money bill's module by its type.
class CashOrPayButton : public QWidget
{
    Q_OBJECT
public:
    explicit CashOrPayButton(const BM &bm, QWidget *parent = nullptr);

    // None for a bill type that shows nothing.
    ExButton *button() const { return m_button; }

private:
    void open();

    const BM &m_bm;
    ExButton *m_button = nullptr;
};
