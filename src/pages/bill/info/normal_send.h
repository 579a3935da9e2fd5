#pragma once

#include <QWidget>

class BM;
class BillBodyProvider;
class BillHeadProvider;

// The delivery data of a phone sales or purchase bill: the customer's address (sales types), the
// courier's tracking number and the logistics company.
class NormalSend : public QWidget
{
    Q_OBJECT
public:
    NormalSend(BM &bm, BillHeadProvider &head, BillBodyProvider &body, QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
};
