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
